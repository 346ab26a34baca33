/*
 * Sets up the first plane level around a TPlaneModel and gathers what the painters read. Passing
 * that model type here is what makes the casts in PlaneModel() valid.
 */
#include "plane/FigrAWin.h"

#include <memory>
#include <utility>

#include "platform/SystemMetrics.h"

namespace kv {

TFigrAWin::TFigrAWin(TWindow* owner, std::string title, bool hyperbolic)
    : TMacWin(owner, std::move(title), TFigureCapacities::Plane(hyperbolic),
              std::make_unique<TPlaneModel>(TFigureCapacities::Plane(hyperbolic))) {}

TFigrAWin::~TFigrAWin() = default;

TPlanePaint TFigrAWin::PaintContext(TDeviceContext& dc) {
    // Figure and lists are pointers into this window while settings are copied, so later setting
    // changes do not reach an existing context.
    TPlanePaint p;
    p.fill = &FillContext(dc);
    p.figure = &Figure();
    p.index = FigureIndex();
    p.lists = &PlaneModel();
    p.hyperbolic = IsHyperbolic();
    p.model = HypModel();
    p.slowMotion = CommandState().slowMotion;
    p.emptyHistory = History().Count() == 0;
    p.positiveAngles = CommandState().positiveAngles;
    p.counterClockwise = CommandState().counterClockwise;
    p.solidArrows = AxesSettings().solidArrows;
    p.hideLines = HideLines();
    p.screenWidth = ScreenWidth();
    return p;
}

} // namespace kv
