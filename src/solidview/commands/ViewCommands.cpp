#include "solidview/commands/ViewCommands.h"

#include <cmath>
#include <optional>

#include "engine/exec/StepTransaction.h"
#include "engine/model/FigureModel.h"
#include "engine/model/History.h"
#include "engine/model/StepTypes.h"
#include "framework/CommandIds.h"
#include "framework/Dialogs.h"
#include "kernel/Capacities.h"
#include "solidview/commands/CommandRoom.h"

namespace kv {

namespace {

// Commands of the engine that build plane steps, with the step and the points it needs:
// "&Ponto > &Especial" (circumcentre, incentre, orthocentre) and the circle by centre
// and radius.
struct TPlaneStepCommand {
    int id;
    int16_t type;
    int points;
};
constexpr TPlaneStepCommand PlaneStepCommands[] = {{767, 124, 3}, {717, 107, 3}, {723, 128, 3}, {763, 92, 1}};

// A formula longer than its step field would be cut there and change its value.
bool FitsStepField(const std::string& formula) {
    return formula.size() <= StepTextFieldBytes - 1;
}

} // namespace

int16_t TSolidViewCommands::RunPendingStep() {
    const int16_t code = host_.BeginSteps().RunAndCommit(TCommitPolicy::FitView);
    host_.UpdateMenu(1);
    return code;
}

int16_t TSolidViewCommands::NewRegularPolygon() {
    // The default: 5, 6 or 7 sides of length 1.
    std::string sides = std::to_string(host_.RandomValue() % 3 + 5), length = "1.0";
    if (!host_.AskRegularPolygon(sides, length)) return CodeCannotSave;
    const std::optional<int32_t> n = ParseIntegerField(sides);
    return RegularPolygonFace(n ? *n : 0, length);
}

int16_t TSolidViewCommands::RegularPolygonFace(int sides, const std::string& length) {
    const TFigureModel& f = host_.Figure();
    int16_t code = 0;
    // A face holds 24 vertices: more sides would overrun it. Counts are compared
    // without adding to them (a typed count may be near the 32-bit limit).
    if (sides < 3 || sides > RegularFaceMaxSides || sides > MaxPoints - 1 - f.LastPoint())
        code = CodeOutOfRange;
    else if (f.LastFace() + 1 > f.FaceCap())
        code = CodeNotFound;
    else if (!FitsStepField(length))
        code = CodeOutOfRange;
    if (code != 0) {
        host_.ShowCode(code);
        return code;
    }
    TStep& step = host_.History().BeginStep(StepTypeRegularPolygonFace,
                                            {static_cast<int16_t>(sides), -1, -1, -1, -1, -1});
    step.SetTexts(length, "", "");
    const Real angle = 2 * Pi80 / sides;
    step.reals[0] = cosl(angle);
    step.reals[1] = sinl(angle);
    step.reals[2] = sinl(Pi80 / sides);
    return RunPendingStep();
}

int16_t TSolidViewCommands::EditPointXYZ(int point) {
    THistory& history = host_.History();
    const TFigureModel& f = host_.Figure();
    host_.ResetObjectTables();
    bool found = false, stored = false;
    int16_t code = 0;
    for (int i = 0; i < history.Count() && f.LastPoint() < point; ++i) {
        TStep& step = history[i];
        host_.ReplayStep(step);
        if (step.type != StepTypePointByCoordinates3D || f.LastPoint() != point) continue;
        found = true;
        std::array<std::string, 3> texts;
        for (int k = 0; k < 3; ++k)
            texts[static_cast<size_t>(k)] = std::string(step.FieldText(k));
        if (host_.AskCoordinates(texts)) {
            for (std::string& text : texts) {
                std::string copy = text;
                code = host_.EvaluateText(copy);
                if (code != 0) break;
            }
            if (code == 0) {
                step.SetTexts(texts[0], texts[1], texts[2]);
                host_.MarkModified();
                stored = true;
            }
        }
        break;
    }
    host_.ReplayHistory();
    if (!found) code = CodeNotEditable;
    if (stored) host_.PointEdited(point);
    if (code > 0) host_.ShowCode(code);
    return code;
}

int16_t TSolidViewCommands::AddLibrarySolidStep(int16_t type, const std::string& edge, int colour,
                                                bool mirror) {
    if (!FitsStepField(edge)) {
        host_.ShowCode(CodeOutOfRange);
        return CodeOutOfRange;
    }
    TStep& step = host_.History().BeginStep(type);
    step.variant = mirror ? 1 : 0;
    // The sixth real holds the colour + 1; 0 keeps the solid's own colours.
    step.reals[5] = colour >= 0 ? colour + 1 : 0;
    step.SetTexts(edge, "", "");
    TFigureModel& f = host_.Figure();
    const int first = f.LastPoint() + 1;
    if (const int16_t code = RunPendingStep()) return code;
    // Library solids show their vertices without labels.
    for (int i = first; i <= f.LastPoint(); ++i) {
        f.attrs[i].labelShown = 0;
        f.attrs[i].mark = PointMarkNone;
    }
    host_.RefreshLinearDialog();
    return 0;
}

int16_t TSolidViewCommands::CmCubePyramid() {
    std::string layers = "3", edge = "1.00";
    if (!host_.AskCubePyramid(layers, edge)) return CodeCannotSave;
    return CubePyramid(layers, edge);
}

int16_t TSolidViewCommands::CubePyramid(const std::string& layers, const std::string& edge) {
    const std::optional<int32_t> typed = ParseIntegerField(layers);
    const int64_t d = typed ? *typed : 0;
    int16_t code = CheckCommandRoom(host_.Figure(), SolidCommandId::CubePyramid, d);
    if (code == 0 && d < 1) code = CodeNothingToDo;
    if (code == 0 && !FitsStepField(edge)) code = CodeOutOfRange;
    if (code) {
        host_.ShowCode(code);
        return code;
    }
    const int64_t points = 7 * d * d + 1, faces = 5 * d * d + 1;
    TStep& step = host_.History().BeginStep(
        StepTypePyramidOfCubes,
        {static_cast<int16_t>(d), static_cast<int16_t>(points), static_cast<int16_t>(faces)});
    step.SetTexts(edge, "", "");
    return RunPendingStep();
}

void TSolidViewCommands::CmAltitude(int kind) {
    const TFigureModel& f = host_.Figure();
    const int planePoints = kind == 1 ? 2 : 3;
    if (f.LastPoint() < planePoints) return;
    std::string plane, point;
    for (int i = 0; i < planePoints; ++i) {
        std::string label;
        f.LabelOf(i, label);
        plane += label;
    }
    f.LabelOf(f.LastPoint(), point);
    if (kind == 1)
        host_.ShowDoUndoDialog({"ALTI", DialogAltitudeOnLine, StepTypeFootOnLine, {plane, point}});
    else
        host_.ShowDoUndoDialog({"ALTIFACE", DialogAltitudeOnPlane, StepTypeFootOnPlane, {plane, point}});
}

int16_t TSolidViewCommands::EditClickedPoint(TPoint pixel) {
    const int16_t point = host_.PointAtPixel(pixel);
    const TFigureModel& f = host_.Figure();
    if (point < 0 || !f.IsPointIndex(point) || f.defs[point].group >= 0) return 0;
    return EditPointXYZ(point);
}

void TSolidViewCommands::ShowCoordinateDialog() {
    host_.ShowDoUndoDialog(
        {"XYZINPUT", DialogPointByXYZ, StepTypePointByCoordinates3D, {"0.0", "0.0", "0.0", ""}});
}

void TSolidViewCommands::Register(TCommandTable& table, TModuleOf<TSolidViewCommands> of) {
    using C = TSolidViewCommands;
    TModuleCommands<C> m(table, of);
    m.On(CmCubePyramidId, &C::CmCubePyramid);
    m.OnCall(CmAltitudeId, [](C& c, int) { c.CmAltitude(1); });
    m.OnCall(CmAltitudePlanesId, [](C& c, int) { c.CmAltitude(2); });
    // A foot on a line needs three points, one on a plane four.
    m.EnabledWhen(CmAltitudeId, [](C& c) { return c.host_.Figure().LastPoint() >= 2; });
    m.EnabledWhen(CmAltitudePlanesId, [](C& c) { return c.host_.Figure().LastPoint() >= 3; });
    m.On(CmCoordinatesId, &C::ShowCoordinateDialog);
    m.On(CmPolyLibId, &C::ShowLibraryDialog);
    m.EnabledWhen(CmRegularPolygonId, [](C& c) { return c.host_.KindRunsStep(StepTypeRegularPolygonFace); });
    // Where the kind has no executor of its own for these (the solid window) a step
    // would make nothing and its document would not open again; a level above may
    // give the command a handler and an enabler of its own.
    for (const TPlaneStepCommand& p : PlaneStepCommands)
        m.EnabledWhen(p.id, [p](C& c) {
            return c.host_.KindRunsStep(p.type) && c.host_.Figure().LastPoint() + 1 >= p.points;
        });
}

} // namespace kv
