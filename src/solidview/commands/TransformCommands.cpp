/*
 * Turns menu choices and dialog answers into history steps that translate, dilate, rotate or
 * reflect points, or construct a plane's normal. Each menu method proposes labels and default
 * numbers, asks its dialog, and passes the answers to the matching builder. The builder resolves
 * the labels to point indices before it begins a step, so bad input leaves the history untouched;
 * then Run executes the pending step and refreshes the window. Reflect handles its own transaction
 * because its code goes back to a dialog, and RepeatLast begins a copy of the last step instead of
 * building one.
 */
#include "solidview/commands/TransformCommands.h"

#include <algorithm>
#include <array>

#include "engine/dialogs/DoUndoDlg.h"
#include "engine/model/FigureModel.h"
#include "engine/model/History.h"
#include "engine/model/StepTypes.h"
#include "framework/CommandIds.h"
#include "kernel/Records.h"

namespace kv {

namespace {

// The axis text is read up to this many labels.
constexpr int RotationAxisEntries = 5;

// A range test: a step type numbered between these two becomes repeatable without any change here.
bool IsRepeatable(int16_t type) {
    return type >= StepTypePerpendicularTranslate && type <= StepTypeReflect3D;
}

} // namespace

// The caller must have begun its step already. The menu is updated before the code is checked, so
// a refused step refreshes it too, while the dialogs and the view follow only a committed one.
int16_t TSpaceTransformCommands::Run() {
    const int16_t code = host_.BeginSteps().RunAndCommit(TCommitPolicy::Redraw);
    host_.UpdateMenu(1);
    if (code != 0) return code;
    host_.RefreshLinearDialog();
    host_.RefreshObjectDialogs();
    host_.FitViewToFigure();
    return 0;
}

// --- the dialogs ------------------------------------------------------------------------------

int16_t TSpaceTransformCommands::CmTranslate() {
    // The texts stand in the order of the dialog's fields, which is also the order of Translate's
    // arguments. With fewer than two defined points to propose, the dialog never opens.
    std::string texts[3] = {"1.0", "", ""};
    if (!host_.Figure().DefinedLabelsText(texts[1], 2)) return CodeCannotSave;
    host_.Figure().DefinedLabelRange(texts[2]);
    if (!host_.AskFields("VECBOX", texts, 0, nullptr)) return CodeCannotSave;
    return Translate(texts[0], texts[1], texts[2]);
}

int16_t TSpaceTransformCommands::CmPerpendicularTranslate() {
    std::string texts[3] = {"", "1.0", ""};
    if (!host_.Figure().DefinedLabelsText(texts[0], 3)) return CodeCannotSave;
    host_.Figure().DefinedLabelRange(texts[2]);
    if (!host_.AskFields("NORMAL", texts, 0, nullptr)) return CodeCannotSave;
    return PerpendicularTranslate(texts[0], texts[1], texts[2]);
}

int16_t TSpaceTransformCommands::CmDilate() {
    TFigureModel& f = host_.Figure();
    // Proposes all defined points as the vertices, the last point as the centre and one half as
    // the factor.
    std::string texts[3] = {"", "", "0.50"};
    f.DefinedLabelRange(texts[0]);
    f.LabelOf(f.LastPoint(), texts[1]);
    if (!host_.AskFields("DIL3D", texts, 0, nullptr)) return CodeCannotSave;
    return Dilate(texts[0], texts[1], texts[2]);
}

int16_t TSpaceTransformCommands::CmRotate() {
    std::string texts[3] = {"", "72.0", ""};
    if (!host_.Figure().DefinedLabelsText(texts[2], 2)) return CodeCannotSave;
    host_.Figure().DefinedLabelRange(texts[0]);
    int choice = static_cast<int>(TRotationAxis::TetrahedronToVertex);
    if (!host_.AskChoice("ROT3D", texts, 4, choice)) return CodeCannotSave;
    // The clamp keeps the cast within the enum: 0 would become 1, and 7 would become 4.
    return Rotate(texts[0], texts[1], texts[2], static_cast<TRotationAxis>(std::clamp(choice, 1, 4)));
}

int16_t TSpaceTransformCommands::CmPlaneNormal() {
    std::string texts[2] = {"", "1.0"};
    if (!host_.Figure().DefinedLabelsText(texts[0], 3)) return CodeCannotSave;
    int choice = 2; // "comprimento BD ="
    if (!host_.AskChoice("CROSSPR", texts, 2, choice)) return CodeCannotSave;
    return PlaneNormal(texts[0], choice == 2, texts[1]);
}

// --- the steps ---------------------------------------------------------------------------------

int16_t TSpaceTransformCommands::Translate(const std::string& multiple, const std::string& vector,
                                           const std::string& vertices) {
    int16_t ab[2];
    if (!NamesExactly(vector, 2, ab)) {
        host_.ShowCode(CodeCannotUnderstand);
        return CodeCannotUnderstand;
    }
    TStep& step = host_.History().BeginStep(StepTypeTranslate3D, {ab[0], ab[1]});
    // The number stays a formula as typed; the vertex list is stored in upper case and is not
    // checked here, so a bad list shows up only when the step runs.
    step.SetTexts(multiple, UpperCaseCp1252(vertices), "");
    return Run();
}

int16_t TSpaceTransformCommands::PerpendicularTranslate(const std::string& plane, const std::string& distance,
                                                        const std::string& vertices) {
    int16_t p[3];
    if (!NamesExactly(plane, 3, p)) {
        host_.ShowCode(CodeCannotUnderstand);
        return CodeCannotUnderstand;
    }
    TStep& step = host_.History().BeginStep(StepTypePerpendicularTranslate, {p[0], p[1], p[2]});
    step.SetTexts(distance, UpperCaseCp1252(vertices), "");
    return Run();
}

int16_t TSpaceTransformCommands::Dilate(const std::string& vertices, const std::string& centre,
                                        const std::string& factor) {
    const int16_t c = host_.Figure().FindLabel(UpperCaseCp1252(centre));
    // One test refuses both an unknown label and a point that is not defined. No message is shown
    // on this path.
    if (!host_.Figure().IsPointDefined(c)) return CodeCannotSave;
    TStep& step = host_.History().BeginStep(StepTypeDilate3D, {c});
    step.SetTexts(factor, UpperCaseCp1252(vertices), "");
    return Run();
}

int16_t TSpaceTransformCommands::Rotate(const std::string& vertices, const std::string& degrees,
                                        const std::string& axis, TRotationAxis choice) {
    const int c = static_cast<int>(choice);
    // At most five labels are read, and only the first four go into the step.
    std::array<int16_t, RotationAxisEntries + 1> list{};
    const int k = host_.Figure().ParseDefinedLabels(axis, list.data(), RotationAxisEntries);
    // Axes 1 to 3 need one point more than their number, axis 4 a whole tetrahedron.
    if ((c < 4 && k <= c) || (c == 4 && k < 4)) {
        host_.ShowCode(CodeCannotUnderstand);
        return CodeCannotUnderstand;
    }
    // Unused references must be -1, since 0 is a valid point index and the array starts zeroed.
    // Axis 1 through points 0 and 5 gives the references 1, 0, 5, -1, -1.
    for (int i = k; i < 4; ++i)
        list[i] = -1;
    TStep& step = host_.History().BeginStep(StepTypeRotate3D,
                                            {static_cast<int16_t>(c), list[0], list[1], list[2], list[3]});
    step.SetTexts(degrees, UpperCaseCp1252(vertices), "");
    return Run();
}

int16_t TSpaceTransformCommands::Reflect(const std::string& plane, const std::string& vertices) {
    int16_t p[3];
    // Returned without ShowCode, because the mirror dialog shows the code itself and the user
    // would otherwise see it twice.
    if (!NamesExactly(plane, 3, p)) return CodeNotFound;
    TStep& step = host_.History().BeginStep(StepTypeReflect3D, {p[0], p[1], p[2]});
    step.SetTexts("", UpperCaseCp1252(vertices), "");
    TStepTransaction txn = host_.BeginSteps();
    const int16_t code = txn.Run(true);
    // When the commit fails, a positive code from the run takes precedence; otherwise the
    // transaction's own code is returned.
    if (!txn.Commit(TCommitPolicy::Redraw)) return code > 0 ? code : txn.Code();
    host_.UpdateMenu(1);
    host_.RefreshLinearDialog();
    host_.RefreshObjectDialogs();
    host_.FitViewToFigure();
    return 0;
}

int16_t TSpaceTransformCommands::PlaneNormal(const std::string& plane, bool scaled,
                                             const std::string& length) {
    int16_t p[3];
    if (!NamesExactly(plane, 3, p)) {
        host_.ShowCode(CodeCannotUnderstand);
        return CodeCannotUnderstand;
    }
    // Reference 3: 0 for a normal of the given length, 1 for the cross product itself.
    TStep& step = host_.History().BeginStep(StepTypePlaneNormal,
                                            {p[0], p[1], p[2], static_cast<int16_t>(scaled ? 0 : 1)});
    // The plane's labels go into the third text, because the second holds the vertices to
    // transform in the other steps and a normal has none.
    step.SetTexts(length, "", UpperCaseCp1252(plane));
    return Run();
}

bool TSpaceTransformCommands::CanRepeat() {
    const TStep* last = host_.History().Last();
    // Last() is null for an empty history, so that case answers false.
    return last && IsRepeatable(last->type);
}

int16_t TSpaceTransformCommands::RepeatLast() {
    if (!CanRepeat()) return CodeCannotSave;
    // The last step is copied before the new one begins, because from then on Last() may no longer
    // mean the original. References and texts carry over unchanged; variant 1 marks the
    // repetition. The type stays the same, so a repetition can itself be repeated.
    TStep copy;
    copy.CopyFrom(*host_.History().Last());
    copy.number = -1;
    copy.variant = 1;
    host_.History().BeginStep(copy);
    return Run();
}

void TSpaceTransformCommands::RegisterDialogs(TDialogCommandTable& table,
                                              TModuleOf<TSpaceTransformCommands> of) {
    TModuleDialogs<TSpaceTransformCommands> d(table, of);
    // clang-format off
    // The mirror dialogs reflect in the plane of three points here.
    for (int type : {16, 43})
        d.On(type, [](TSpaceTransformCommands& m, const TDialogArgs& a) { return m.Reflect(a.texts[0], a.texts[1]); });
    // clang-format on
}

void TSpaceTransformCommands::Register(TCommandTable& table, TModuleOf<TSpaceTransformCommands> of) {
    using C = TSpaceTransformCommands;
    TModuleCommands<C> m(table, of);
    // `points` is the number of points a command needs before it is enabled; 0 means it needs a
    // face instead.
    const struct {
        int id;
        int points;
        int16_t (C::*run)();
    } commands[] = {{CmTranslateId, 2, &C::CmTranslate},
                    {CmSpacePerpendicularTranslateId, 4, &C::CmPerpendicularTranslate},
                    {CmDilateId, 0, &C::CmDilate},
                    {CmRotateId, 0, &C::CmRotate},
                    {CmPlaneNormalId, 3, &C::CmPlaneNormal}};
    for (const auto& c : commands) {
        m.On(c.id, c.run);
        // The number is captured by value because the table is local to this function, while the
        // enabler is called later.
        m.EnabledWhen(c.id, [points = c.points](C& t) {
            const TFigureModel& f = t.host_.Figure();
            // Counts point indices, defined or not: a last point of 2 satisfies a need for 3. The
            // menu methods therefore still check for enough defined labels.
            return points ? f.LastPoint() + 1 >= points : f.LastFace() >= 0;
        });
    }
    // "&Transf > &Espelho ..." is the engine's command, which calls the window's
    // ShowMirrorDialog; its plane is one of the figure's, so it needs a face.
    m.EnabledWhen(CmMirrorId, [](C& t) { return t.host_.Figure().LastFace() >= 0; });
    m.On(CmRepeatId, &C::RepeatLast);
    // The same test guards RepeatLast, so the menu state and the command agree.
    m.EnabledWhen(CmRepeatId, [](C& t) { return t.CanRepeat(); });
}

} // namespace kv
