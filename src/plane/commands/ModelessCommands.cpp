/*
 * Turns menu commands into requests for do/undo dialogs with starting texts already filled in. A
 * handler first tests what its construction needs, such as the geometry, free table space or
 * enough points, and returns silently when that is missing. Most then let SuggestLineLabels
 * propose labels from the figure, and OpenDoUndo passes them to the host with the resource name,
 * the dialog command and the step type. No step is made here; that is left to the dialogs.
 */
#include "plane/commands/ModelessCommands.h"

#include "engine/model/FigureModel.h"
#include "engine/model/Lookups.h"
#include "engine/model/StepTypes.h"
#include "framework/CommandIds.h"
#include "plane/commands/AttachCommands.h"
#include "plane/commands/PointCreatorCommands.h"
#include "platform/CommandTable.h"

namespace kv {

namespace {

// Dialog commands of the dialogs opened here (the others are named beside their rows).
constexpr int16_t DialogParallels = 2;

// Of the four text slots of a request these dialogs use the first two, and the others stay empty.
// The texts are taken by value so that they can be moved into the request.
void OpenDoUndo(TCommandHost& host, const char* resource, int16_t command, int16_t undoType,
                std::string text1, std::string text2) {
    host.ShowDoUndoDialog({resource, command, undoType, {std::move(text1), std::move(text2), {}, {}}});
}

} // namespace

void TModelessCommands::Register(TCommandTable& table, TModuleOf<TModelessCommands> of) {
    TModuleCommands<TModelessCommands> m(table, of);
    m.On(CmCoordinatesId, &TModelessCommands::CmPointByCoordinates);
    m.On(CmParallelsId, &TModelessCommands::CmParallels);
    m.On(CmCommonPerpendicularId, &TModelessCommands::CmCommonPerpendicular);
    m.On(CmAttachFigureId, &TModelessCommands::CmAttachFigure);
    m.On(CmPointOnPolygonId, &TModelessCommands::CmPointOnPolygon);
    m.On(CmHypercycleId, &TModelessCommands::CmHypercycle);
    m.On(CmHorocycleId, &TModelessCommands::CmHorocycle);
    m.On(CmPoincareId, &TModelessCommands::CmPoincare);
}

void TModelessCommands::CmPointByCoordinates() {
    // Typed coordinates mean little without the axes to read them against.
    if (!host_.DialogMade("XYINPUT") && !host_.AxesShown()) host_.ShowAxes();
    OpenDoUndo(host_, "XYINPUT", DialogPointByXY, StepTypePointByCoordinates, "0.0", "0.0");
}

void TModelessCommands::CmParallels() {
    std::string line, point;
    // Both labels are filled by this call, so it has to succeed before a dialog is opened with
    // them.
    if (!SuggestLineLabels(host_.Figure(), line, SuggestLineAndPoint, point)) return;
    // The hyperbolic step draws two parallels, the Euclidean one.
    const bool hyperbolic = host_.IsHyperbolic();
    const int more = hyperbolic ? 2 : 1;
    // The same number serves points and lines: 2 and 2 in a hyperbolic window, 1 and 1 in a
    // Euclidean one.
    if (!host_.HasRoomFor(more, more)) return;
    if (hyperbolic)
        OpenDoUndo(host_, "PARA", DialogHypParallels, StepTypeHyperbolicParallels, line, point);
    else
        OpenDoUndo(host_, "PARA", DialogParallels, StepTypePerpendicularOrParallel, line, point);
}

void TModelessCommands::CmCommonPerpendicular() {
    std::string first, second;
    // The geometry is tested first, so a Euclidean window returns before the figure is searched
    // for two lines.
    if (!host_.IsHyperbolic() || !SuggestLineLabels(host_.Figure(), first, SuggestTwoLines, second)) return;
    OpenDoUndo(host_, "COMMPERP", DialogCommonPerpendicular, StepTypeCommonPerpendicular, first, second);
}

void TModelessCommands::CmAttachFigure() {
    std::string carried, side;
    // The first suggestion is the figure to carry and the second the side to attach it to; their
    // order is the order of the dialog's texts.
    if (host_.IsHyperbolic() || !SuggestLineLabels(host_.Figure(), carried, SuggestTwoLines, side)) return;
    OpenDoUndo(host_, "GLUE2", DialogAttachFigure, StepTypeAttachFigure, carried, side);
}

void TModelessCommands::CmPointOnPolygon() {
    // An empty first text would leave the dialog without its list field.
    const TFigureModel& f = host_.Figure();
    // LastPoint is an index, so a value below 2 means fewer than three points, too few for a
    // polygon.
    if (f.LastPoint() < 2) return;
    std::string labels;
    f.LastLabelsText(labels, 3, 3);
    OpenDoUndo(host_, "POLYPT", DialogPointOnPolygon, StepTypePointOnPolygon, labels,
               PolygonPointDefaultParameter);
}

void TModelessCommands::CmHypercycle() {
    const TFigureModel& f = host_.Figure();
    std::string line, point;
    // The last index is compared with the cap, so a table whose last index has reached it counts
    // as full and the dialog is not opened.
    if (!host_.IsHyperbolic() || f.LastHypercycle() >= f.HypercycleCap() ||
        !SuggestLineLabels(f, line, SuggestLineAndPoint, point))
        return;
    OpenDoUndo(host_, "EQUIDIST", DialogHypercycle, StepTypeHypercycle, line, point);
}

void TModelessCommands::CmHorocycle() {
    const TFigureModel& f = host_.Figure();
    std::string line, point;
    // The tests match those for the hypercycle, but the horocycle has its own table and cap and
    // asks for another kind of point suggestion.
    if (!host_.IsHyperbolic() || f.LastHorocycle() >= f.HorocycleCap() ||
        !SuggestLineLabels(f, line, SuggestLineSecondPoint, point))
        return;
    OpenDoUndo(host_, "HOROCYC", DialogHorocycle, StepTypeHorocycle, line, point);
}

} // namespace kv
