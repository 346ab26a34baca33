// The solid window's mouse tools: the coordinates dialog of mode 122's left button
// and the coordinates shown by mode 125.

#include "solidview/tools/SolidTools.h"

#include "engine/model/FigureModel.h"

namespace kv {

namespace {

class TCoordDialogPick : public TMouseTool {
public:
    explicit TCoordDialogPick(TSolidToolHost& host) : host_(host) {}

    bool Press(const TToolInput& in) override {
        TFigureToolHost& base = host_.Base();
        const int16_t p = base.PointNearPixel(in.pixel);
        if (p < 0) return false;
        // Points typed by their coordinates belong to no group: their formulas, not
        // the dialog, say where they are (the right button edits those).
        if (base.Figure().defs[p].group < 0) {
            base.ShowCode(CodeCannotMove);
            return false;
        }
        host_.ShowCoordDialog(p);
        return false;
    }
    void PressRight(const TToolInput& in) override { host_.EditTypedPointAt(in.pixel); }
    TToolSubject Subject() const override { return TToolSubject::None; }

private:
    TSolidToolHost& host_;
};

std::unique_ptr<TMouseTool> SolidCoordinatesRow(TSolidToolHost& host, int16_t mode) {
    return WithRightPress(MakeCoordinatesTool(host.Base(), mode),
                          [&host](const TToolInput& in) { host.RecentreViewAt(in.pixel); });
}

constexpr TToolRow<TSolidToolHost> SolidRows[] = {
    {MouseModeDragPoints, MakeCoordDialogPick},
    {MouseModeCoordinates, SolidCoordinatesRow},
};

} // namespace

std::unique_ptr<TMouseTool> MakeCoordDialogPick(TSolidToolHost& host, int16_t) {
    return std::make_unique<TCoordDialogPick>(host);
}

std::span<const TToolRow<TSolidToolHost>> SolidToolRows() {
    return SolidRows;
}

} // namespace kv
