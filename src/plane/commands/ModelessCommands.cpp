#include "plane/commands/ModelessCommands.h"

#include "engine/model/FigureModel.h"
#include "engine/model/Lookups.h"
#include "platform/CommandTable.h"

namespace kv {

namespace {

// Dialog commands and the step types their "undo" takes back.
constexpr int16_t DialogPointByXY = 13, StepPointByXY = 122;
constexpr int16_t DialogParallels = 2, StepParallels = 115;
constexpr int16_t DialogHypParallels = 19, StepHypParallels = 119;
constexpr int16_t DialogCommonPerpendicular = 22, StepCommonPerpendicular = 139;
constexpr int16_t DialogAttachFigure = 15, StepAttachFigure = 155;
constexpr int16_t DialogPointOnPolygon = 18, StepPointOnPolygon = 204;
constexpr int16_t DialogHypercycle = 20, StepHypercycle = 130;
constexpr int16_t DialogHorocycle = 21, StepHorocycle = 138;

} // namespace

void TModelessCommands::Register(TCommandTable& table, TPlaneModuleOf<TModelessCommands> of) {
    table.On(CmPointByCoordinatesId, [of](TCommandTarget& t, int) { of(t).CmPointByCoordinates(); });
    table.On(CmParallelsId, [of](TCommandTarget& t, int) { of(t).CmParallels(); });
    table.On(CmCommonPerpendicularId, [of](TCommandTarget& t, int) { of(t).CmCommonPerpendicular(); });
    table.On(CmAttachFigureId, [of](TCommandTarget& t, int) { of(t).CmAttachFigure(); });
    table.On(CmPointOnPolygonId, [of](TCommandTarget& t, int) { of(t).CmPointOnPolygon(); });
    table.On(CmHypercycleId, [of](TCommandTarget& t, int) { of(t).CmHypercycle(); });
    table.On(CmHorocycleId, [of](TCommandTarget& t, int) { of(t).CmHorocycle(); });
    table.On(CmPoincareId, [of](TCommandTarget& t, int) { of(t).CmPoincare(); });
}

void TModelessCommands::CmPointByCoordinates() {
    // Typed coordinates mean little without the axes to read them against.
    if (!host_.DialogMade("XYINPUT") && !host_.AxesShown()) host_.ShowAxes();
    host_.ShowDoUndoDialog("XYINPUT", DialogPointByXY, StepPointByXY, "0.0", "0.0");
}

void TModelessCommands::CmParallels() {
    std::string line, point;
    if (!SuggestLineLabels(host_.Figure(), line, SuggestLineAndPoint, point)) return;
    // The hyperbolic step draws two parallels, the Euclidean one.
    const bool hyperbolic = host_.IsHyperbolic();
    const int more = hyperbolic ? 2 : 1;
    if (!host_.HasRoomFor(more, more)) return;
    if (hyperbolic)
        host_.ShowDoUndoDialog("PARA", DialogHypParallels, StepHypParallels, line, point);
    else
        host_.ShowDoUndoDialog("PARA", DialogParallels, StepParallels, line, point);
}

void TModelessCommands::CmCommonPerpendicular() {
    std::string first, second;
    if (!host_.IsHyperbolic() || !SuggestLineLabels(host_.Figure(), first, SuggestTwoLines, second)) return;
    host_.ShowDoUndoDialog("COMMPERP", DialogCommonPerpendicular, StepCommonPerpendicular, first, second);
}

void TModelessCommands::CmAttachFigure() {
    std::string carried, side;
    if (host_.IsHyperbolic() || !SuggestLineLabels(host_.Figure(), carried, SuggestTwoLines, side)) return;
    host_.ShowDoUndoDialog("GLUE2", DialogAttachFigure, StepAttachFigure, carried, side);
}

void TModelessCommands::CmPointOnPolygon() {
    // An empty first text would leave the dialog without its list field.
    const TFigureModel& f = host_.Figure();
    if (f.LastPoint() < 2) return;
    std::string labels;
    f.LastLabelsText(labels, 3, 3);
    host_.ShowDoUndoDialog("POLYPT", DialogPointOnPolygon, StepPointOnPolygon, labels,
                           PolygonPointDefaultParameter);
}

void TModelessCommands::CmHypercycle() {
    const TFigureModel& f = host_.Figure();
    std::string line, point;
    if (!host_.IsHyperbolic() || f.LastHypercycle() >= f.HypercycleCap() ||
        !SuggestLineLabels(f, line, SuggestLineAndPoint, point))
        return;
    host_.ShowDoUndoDialog("EQUIDIST", DialogHypercycle, StepHypercycle, line, point);
}

void TModelessCommands::CmHorocycle() {
    const TFigureModel& f = host_.Figure();
    std::string line, point;
    if (!host_.IsHyperbolic() || f.LastHorocycle() >= f.HorocycleCap() ||
        !SuggestLineLabels(f, line, SuggestLineSecondPoint, point))
        return;
    host_.ShowDoUndoDialog("HOROCYC", DialogHorocycle, StepHorocycle, line, point);
}

} // namespace kv
