#include "engine/tools/FigureTools.h"

#include <algorithm>

#include "engine/model/FigureModel.h"
#include "view/Pictures.h"

namespace kv {

namespace {

int16_t ClampedOffset(int value) {
    return static_cast<int16_t>(std::clamp(value, -32768, 32767));
}

TPoint TopLeftOf(TPoint a, TPoint b) {
    return {a.x - b.x, a.y - b.y};
}

// Mode 123: what is under the press decides what moves, in this order: a free text
// label (its box follows the mouse and the label lands at the release), a point's
// label (its offset follows every move) or a measurement text (it follows every move).
// What moved is the document's (labels and texts are stored with it, not in a step):
// the release commits it once as a change without a step, so that undo and redo go
// on over the same steps; a cancel puts everything back and commits nothing.
// The right press renames the point whose label is under the mouse, else attaches
// the measurement text there, else edits or writes a free text label.
class TTextModeTool : public TMouseTool {
public:
    explicit TTextModeTool(TFigureToolHost& host) : host_(host) {}

    bool Press(const TToolInput& in) override {
        if (const TLabelHit hit = host_.TextLabelAt(in.pixel); hit.index >= 0) {
            subject_ = TToolSubject::TextLabel;
            index_ = static_cast<int>(hit.index);
            grab_ = hit.offset;
            size_ = hit.size;
            angle_ = host_.TextLabel(index_).font.escapement;
            start_ = topLeft_ = TopLeftOf(in.pixel, grab_);
            host_.InvalidateLayer(ToolLayerTop);
            return true;
        }
        if (const int16_t p = host_.PointLabelAt(in.pixel); p >= 0) {
            subject_ = TToolSubject::PointLabel;
            index_ = p;
            last_ = in.pixel;
            const TPointAttr& a = host_.Figure().attrs[p];
            pressOffset_ = {a.offsetX, a.offsetY};
            return true;
        }
        if (const int m = host_.MeasureAt(in.pixel); m >= 0) {
            subject_ = TToolSubject::Measure;
            index_ = m;
            pressMeasure_ = host_.Measures()[static_cast<size_t>(m)];
            return true;
        }
        return false;
    }

    void PressRight(const TToolInput& in) override {
        if (!host_.RenamePointAt(in.pixel) && !host_.AttachMeasureAt(in.pixel)) host_.EditTextLabel(in.pixel);
    }

    void Move(const TToolInput& in) override {
        switch (subject_) {
        case TToolSubject::TextLabel:
            topLeft_ = TopLeftOf(in.pixel, grab_);
            host_.InvalidateLayer(ToolLayerTop);
            return;
        case TToolSubject::PointLabel: {
            if (!host_.Figure().IsPointIndex(index_)) return;
            TPointAttr& a = host_.Figure().attrs[index_];
            a.offsetX = ClampedOffset(a.offsetX + in.pixel.x - last_.x);
            a.offsetY = ClampedOffset(a.offsetY + in.pixel.y - last_.y);
            last_ = in.pixel;
            moved_ = true;
            host_.InvalidateLayer(ToolLayerTop);
            return;
        }
        case TToolSubject::Measure:
            if (static_cast<size_t>(index_) < host_.Measures().size() && host_.MoveMeasure(index_, in.pixel))
                moved_ = true;
            return;
        default:
            return;
        }
    }

    void Release(const TToolInput& in) override {
        if (subject_ == TToolSubject::TextLabel) {
            const TPoint end = TopLeftOf(in.pixel, grab_);
            if (end != start_ && host_.LabelBoxLands(end) && host_.MoveTextLabel(index_, end)) moved_ = true;
        }
        host_.InvalidateLayer(ToolLayerTop);
        if (moved_) host_.BeginSteps().CommitChange(TCommitPolicy::RedrawAtOnce);
    }

    void Cancel() override {
        if (subject_ == TToolSubject::PointLabel && host_.Figure().IsPointIndex(index_)) {
            TPointAttr& a = host_.Figure().attrs[index_];
            a.offsetX = static_cast<int16_t>(pressOffset_.x);
            a.offsetY = static_cast<int16_t>(pressOffset_.y);
        } else if (subject_ == TToolSubject::Measure &&
                   static_cast<size_t>(index_) < host_.Measures().size()) {
            host_.Measures()[static_cast<size_t>(index_)] = pressMeasure_;
        }
        host_.InvalidateLayer(ToolLayerTop);
    }

    void DrawOverlay(TDeviceContext& dc) override {
        if (subject_ == TToolSubject::TextLabel) DrawLabelDragBox(dc, topLeft_, size_, angle_);
    }

    TToolSubject Subject() const override { return subject_; }
    int Held() const override { return index_; }

private:
    TFigureToolHost& host_;
    TToolSubject subject_ = TToolSubject::None;
    int index_ = -1;
    // The free text label's box.
    TPoint grab_, start_, topLeft_;
    TSize size_;
    int32_t angle_ = 0;
    // The point label's last mouse position and its offset at the press.
    TPoint last_, pressOffset_;
    // The measurement text as it was at the press.
    TTextLabel pressMeasure_;
    // Whether the drag changed the document so far.
    bool moved_ = false;
};

// Mode 124: the picture under the press follows the mouse as a dotted box and lands
// where the button is released inside the drawing area, committed there as a change
// without a step. The right press edits the picture under the mouse, or pastes one,
// as a left press on none does.
class TPictureTool : public TMouseTool {
public:
    explicit TPictureTool(TFigureToolHost& host) : host_(host) {}

    bool Press(const TToolInput& in) override {
        TSize size;
        id_ = host_.PictureAt(in.pixel, &grab_, &size);
        if (id_ < 0) {
            host_.EditPicture(in.pixel);
            return false;
        }
        start_ = TopLeftOf(in.pixel, grab_);
        box_ = {start_.x, start_.y, start_.x + size.cx, start_.y + size.cy};
        host_.InvalidateLayer(ToolLayerTop);
        return true;
    }

    void PressRight(const TToolInput& in) override { host_.EditPicture(in.pixel); }

    void Move(const TToolInput& in) override {
        const TPoint p = TopLeftOf(in.pixel, grab_);
        box_ = {p.x, p.y, p.x + (box_.right - box_.left), p.y + (box_.bottom - box_.top)};
        host_.InvalidateLayer(ToolLayerTop);
    }

    void Release(const TToolInput& in) override {
        host_.InvalidateLayer(ToolLayerTop);
        // Let go outside the drawing area, the picture stays where it was.
        const TPoint end = TopLeftOf(in.pixel, grab_);
        if (end != start_ && host_.InDrawingArea(in.pixel) && host_.MovePicture(id_, end))
            host_.BeginSteps().CommitChange(TCommitPolicy::RedrawAtOnce);
    }

    void Cancel() override { host_.InvalidateLayer(ToolLayerTop); }
    void DrawOverlay(TDeviceContext& dc) override { DrawPictureDragBox(dc, box_); }
    TToolSubject Subject() const override { return TToolSubject::Picture; }
    int Held() const override { return id_; }

private:
    TFigureToolHost& host_;
    int32_t id_ = -1;
    TPoint grab_, start_;
    TRect box_;
};

// The coordinates of the point under the press, beside the mouse until the release.
class TCoordinatesTool : public TMouseTool {
public:
    explicit TCoordinatesTool(TFigureToolHost& host) : host_(host) {}

    bool Press(const TToolInput& in) override {
        point_ = host_.PointNearPixel(in.pixel);
        if (point_ < 0) return false;
        at_ = in.pixel;
        host_.InvalidateLayer(ToolLayerTop);
        return true;
    }
    void Move(const TToolInput& in) override {
        at_ = in.pixel;
        host_.InvalidateLayer(ToolLayerTop);
    }
    void Release(const TToolInput&) override { host_.InvalidateLayer(ToolLayerTop); }
    void Cancel() override { host_.InvalidateLayer(ToolLayerTop); }
    void DrawOverlay(TDeviceContext& dc) override {
        if (host_.Figure().IsPointIndex(point_)) host_.DrawPointCoordinates(dc, point_, at_);
    }
    TToolSubject Subject() const override { return TToolSubject::Coordinates; }
    int Held() const override { return point_; }

private:
    TFigureToolHost& host_;
    int16_t point_ = -1;
    TPoint at_;
};

constexpr TToolRow<TFigureToolHost> EngineRows[] = {
    {MouseModeText, MakeTextModeTool},
    {MouseModePaste, MakePictureTool},
};

} // namespace

std::unique_ptr<TMouseTool> MakeTextModeTool(TFigureToolHost& host, int16_t) {
    return std::make_unique<TTextModeTool>(host);
}

std::unique_ptr<TMouseTool> MakePictureTool(TFigureToolHost& host, int16_t) {
    return std::make_unique<TPictureTool>(host);
}

std::unique_ptr<TMouseTool> MakeCoordinatesTool(TFigureToolHost& host, int16_t) {
    return std::make_unique<TCoordinatesTool>(host);
}

std::span<const TToolRow<TFigureToolHost>> EngineToolRows() {
    return EngineRows;
}

} // namespace kv
