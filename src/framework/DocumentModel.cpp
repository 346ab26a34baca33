#include "framework/DocumentModel.h"

namespace kv {

TDocumentModel::~TDocumentModel() = default;

std::unique_ptr<TDocumentModel> TDocumentModel::Blank() const {
    auto blank = std::make_unique<TDocumentModel>();
    blank->TakeSettings(*this);
    return blank;
}

void TDocumentModel::TakeSettings(const TDocumentModel& from) {
    // A document always brings its header and style block; until it is read the
    // blank shows what the window shows.
    placement = from.placement;
    colorChangesCount = from.colorChangesCount;
    printLayout = from.printLayout;
    fonts = from.fonts;
    fonts.savedLogFonts.reset();
    colors = from.colors;
}

void ApplyHeaderAndStyle(const TDocHeader& header, const TDocStyleBlock& style, TDocumentModel* model) {
    model->version = header.version;
    model->placement = header.Placement();
    model->colorChangesCount = header.colorChangesCount != 0;
    model->printLayout = header.PrintLayout();
    ApplyStyleBlock(style, &model->fonts, &model->colors);
    model->palette = PaletteBytesOf(style);
}

} // namespace kv
