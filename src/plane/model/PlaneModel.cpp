#include "plane/model/PlaneModel.h"

#include <algorithm>

namespace kv {

TPlaneModel::TPlaneModel(const TFigureCapacities& capacities) : TEngineModel(capacities) {}

std::unique_ptr<TDocumentModel> TPlaneModel::Blank() const {
    auto blank = std::make_unique<TPlaneModel>(figure->Capacities());
    blank->TakeSettings(*this);
    // Until a document sets them, the window's own values and sizes stand.
    blank->markSizes = markSizes;
    blank->reservedWord = reservedWord;
    blank->windowValues = windowValues;
    return blank;
}

void TPlaneModel::DropKindPointEntriesPast(int lastPoint) {
    const auto gone = [lastPoint](int16_t point) { return point > lastPoint; };
    std::erase_if(marks, [&](const TPlaneMark& m) {
        return gone(m.refs[0]) || gone(m.refs[1]) || (MarkIsAngular(MarkKindOf(m)) && gone(m.refs[2]));
    });
    std::erase_if(conics, [&](const TPlaneConic& c) { return std::ranges::any_of(c.points, gone); });
    std::erase_if(conics5, [&](const TConic5Node& n) { return std::ranges::any_of(n.points, gone); });
    // The path is one entry: without either point it is no path (0 stands for none).
    if (gone(bounce.first) || gone(bounce.second)) {
        bounce.first = bounce.second = 0;
        bounce.shown = false;
        bounce.startKind = TBounceKind::None;
        bounce.startIndex = -1;
    }
}

} // namespace kv
