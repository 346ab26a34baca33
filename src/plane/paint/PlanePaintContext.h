#pragma once
// What the plane's painters read: the window's fill context for the target (view,
// device context, pens, PiCTeX writer), the figure, the plane's own lists and the
// few options the conics, marks and coasters follow. A context is a plain value the
// window makes for each drawing; the routines of paint/ take it and know no window.

#include <cstdint>

#include "engine/model/FigureIndex.h"
#include "engine/model/FigureModel.h"
#include "engine/model/StyleBox.h"
#include "kernel/PenAttr.h"
#include "plane/model/PlaneModel.h"
#include "platform/DcTypes.h"
#include "view/Fill.h"
#include "view/Hyperbolic.h"

namespace kv {

struct TPlanePaint {
    // Made current for the target by the window; its scratch space is reused.
    TFillContext* fill = nullptr;
    const TFigureModel* figure = nullptr;
    // The window's index of the figure (its scratch: a drawing brings it up to the
    // figure and asks it), or null to look at every record.
    TFigureIndex* index = nullptr;
    // The marks and the conics, with what the conics are drawn from (a directrix
    // conic's eccentricity, a five-point conic's shape) computed when the figure
    // changed: a paint reads them and changes nothing.
    const TPlaneModel* lists = nullptr;
    bool hyperbolic = false;
    // The hyperbolic model the figure's points are in.
    THypModel model = THypModel::Disk;
    // Conics and marks wait while the history is replayed slowly or is empty.
    bool slowMotion = false;
    bool emptyHistory = false;
    // The angle measurements' way of counting, which the angle marks follow.
    bool positiveAngles = false;
    bool counterClockwise = false;
    // Arrowheads are filled ("setas sólidas" of the axes).
    bool solidArrows = false;
    // The window's lines are hidden: no segment, ray or line is drawn.
    bool hideLines = false;
    // Mark sizes are tenths of a per cent of the screen's width in pixels.
    int screenWidth = 0;

    TDeviceContext& Dc() const { return *fill->dc; }
    const TWorldView& View() const { return *fill->view; }
    const TViewState& ViewState() const { return fill->view->State(); }
    TPictexWriter* Pictex() const { return fill->pictex; }
    const TFigureModel& Figure() const { return *figure; }
    // Conics and marks are drawn in a Euclidean window with a history, at full speed.
    bool ShowsPlaneLists() const { return !hyperbolic && !slowMotion && !emptyHistory; }
};

// A record is drawn when it is shown and its style is not the invisible one.
inline bool DrawnRecord(bool shown, TPenAttr pen) {
    return shown && pen.style != LineStyleInvisible;
}

// A drawing loop's pen: whatever the objects select, the context gets the pen it
// had before the loop back.
class TPlaneLoopPen {
public:
    explicit TPlaneLoopPen(TDeviceContext& dc);
    ~TPlaneLoopPen();
    TPlaneLoopPen(const TPlaneLoopPen&) = delete;
    TPlaneLoopPen& operator=(const TPlaneLoopPen&) = delete;

private:
    TDeviceContext& dc_;
    TPen old_;
};

// An object's pen (and its PiCTeX line style) selected for the lifetime of the
// object; the device context gets its previous pen back on every path.
class TPlaneObjectPen {
public:
    TPlaneObjectPen(const TFillContext& ctx, TPenAttr attr);
    ~TPlaneObjectPen();
    // The pen stays for the next object; the loop restores the layer's pen.
    void Keep() { keep_ = true; }
    TPlaneObjectPen(const TPlaneObjectPen&) = delete;
    TPlaneObjectPen& operator=(const TPlaneObjectPen&) = delete;

private:
    TDeviceContext& dc_;
    TPictexWriter* writer_;
    TPen old_;
    bool keep_ = false;
};

// The Euclidean straight object a-b with the pen already selected, extended beyond
// a and b as asked to the edges of the view.
void DrawExtendedLine(TFillContext& ctx, TVec2 a, TVec2 b, bool extendedA, bool extendedB);

} // namespace kv
