// The unit figures, transformations and fill regions of the construction windows.

#include "engine/commands/UnitCommands.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <vector>

#include "engine/ExprEngine.h"
#include "engine/commands/OptionIds.h"
#include "engine/dialogs/ConstructionDlgHost.h"
#include "engine/dialogs/DoUndoDlg.h"
#include "engine/exec/ExecContext.h"
#include "engine/exec/Transform.h"
#include "engine/model/FigureModel.h"
#include "engine/model/History.h"
#include "engine/model/StepTypes.h"
#include "framework/CommandIds.h"
#include "framework/Dialogs.h"
#include "kernel/MessageCodes.h"
#include "kernel/Random.h"
#include "kernel/StringIds.h"
#include "platform/Resources.h"

namespace kv {

namespace {

// Commands of the unit figures and transformations.
constexpr int CmSegmentByLengthId = 705;
constexpr int CmHyperbolicRegularPolygonId = 876;
constexpr int CmStarPolygonId = 711;
constexpr int CmParallelogramId = 708;
constexpr int CmKiteId = 710;
constexpr int CmTrapeziumId = 883;
constexpr int CmRandomTriangleId = 712;
constexpr int CmRandomRightTriangleId = 713;
constexpr int CmRandomIsoscelesId = 873;
constexpr int CmRandomKiteId = 722;
constexpr int CmRandomRhombusId = 875;
constexpr int CmRandomCircleId = 706;
constexpr int CmInscribedPolygonId = 714;
constexpr int CmConvexPolygonId = 715;
constexpr int CmRandomizeId = 720;
constexpr int CmRandomizeMovableId = 843;
constexpr int CmFillRegionsId = 788;

// The painting layer of the figure's lines, curves and fills.
constexpr int FigureLayer = 1;

// Strings of the prompts.
constexpr int SidesString = 236; // "lados"

// The fields of the dialogs hold what a step text field keeps (40 characters).
constexpr int UnitFieldSize = StepTextFieldBytes;
// The room a unit figure needs.
constexpr int PointRoom = MaxPoints;        // the points must stay below 7878
constexpr int LineRoom = 9000;              // n plus the last line index at most this
constexpr int LastSegmentPointIndex = 7876; // a new segment needs two point slots
constexpr int CircleRoom = 1000;            // a random circle needs one more
constexpr int LastCopyPointIndex = MaxPoints - 1;
// Where the style of a unit figure's step goes.
constexpr int UnitStyleRef = 3;
// A copy's magnification must not be smaller in size.
constexpr Real SmallestMagnification = static_cast<Real>(1e-16);
// The fill dialog's mouse finds points within this many pixel widths.
constexpr int FillClickPixels = 5;
// New parameters of the movable points.
constexpr Real MovableLow = static_cast<Real>(0.1), MovableHigh = static_cast<Real>(0.9);

// A random count among three, from the program's generator (dialog texts are the
// interface's, not the figure's).
int RandomCountOf(int a, int b, int c) {
    // Remainder 0 picks the first count, 1 the second and anything else the third.
    const int pick = Random31() % 3;
    return pick == 0 ? a : pick == 1 ? b : c;
}

std::string IntText(int n) {
    return std::to_string(n);
}

// The leading integer of a typed count; false when the text holds none.
bool ReadCount(const std::string& text, int& n) {
    // On failure n keeps the value the caller gave it. The callers start it at 0, so an unreadable
    // count later fails their range checks without a test of its own.
    const std::optional<int32_t> value = ParseIntegerField(text);
    if (!value) return false;
    n = *value;
    return true;
}

// The HREGPOLY dialog starts on its second choice (the angle).
class THypRegPolyDlg : public TRadBtDlg {
public:
    using TRadBtDlg::TRadBtDlg;

protected:
    // The base class sets its buttons up first; the check is moved from 251 to 252 afterwards, so
    // that nothing in the base setup can undo the choice.
    void SetupWindow() override {
        TRadBtDlg::SetupWindow();
        SetCheck(251, false);
        SetCheck(252, true);
    }
};

} // namespace

// Both dialog types end in DoReflection, whose code goes back to the dialog. The first text is the
// mirror and the second the selection, in the order in which ShowMirrorDialog supplies them.
void TUnitCommands::RegisterDialogs(TDialogCommandTable& table, TModuleOf<TUnitCommands> of) {
    TModuleDialogs<TUnitCommands> d(table, of);
    // clang-format off
    // The mirror dialog of the plane and of the sphere.
    for (int type : {16, 43})
        d.On(type, [](TUnitCommands& m, const TDialogArgs& a) { return m.DoReflection(a.texts[0], a.texts[1]); });
    // clang-format on
}

void TUnitCommands::Register(TCommandTable& table, TModuleOf<TUnitCommands> of) {
    TModuleCommands<TUnitCommands> m(table, of);
    m.On(CmSegmentByLengthId, &TUnitCommands::CmSegmentByLength);
    m.On(CmRegularPolygonId, &TUnitCommands::CmRegularPolygon);
    m.On(CmHyperbolicRegularPolygonId, &TUnitCommands::CmHyperbolicRegularPolygon);
    m.On(CmStarPolygonId, &TUnitCommands::CmStarPolygon);
    // These handlers take the command's id and choose the step type from it, so each id is bound
    // as a range of one instead of with On, whose handlers take no argument.
    for (int id : {CmParallelogramId, CmKiteId, CmTrapeziumId})
        m.OnRange(id, id, &TUnitCommands::CmQuadrilateral);
    for (int id : {CmRandomTriangleId, CmRandomRightTriangleId, CmRandomIsoscelesId, CmRandomKiteId,
                   CmRandomRhombusId, CmRandomCircleId})
        m.OnRange(id, id, &TUnitCommands::CmRandomFigure);
    // 714 and 715 are neighbours, so one range covers both; an id placed between them would be
    // bound here too.
    m.OnRange(CmInscribedPolygonId, CmConvexPolygonId, &TUnitCommands::CmRandomPolygon);
    m.On(CmCopyId, &TUnitCommands::CmCopySubfigure);
    m.On(CmRotateId, &TUnitCommands::CmRotate);
    m.On(CmDilateId, &TUnitCommands::CmDilate);
    m.On(CmMirrorId, &TUnitCommands::CmMirror);
    m.On(CmRepeatId, &TUnitCommands::CmRepeatLast);
    m.On(CmRandomizeId, &TUnitCommands::CmRandomize);
    m.On(CmRandomizeMovableId, &TUnitCommands::CmRandomizeMovablePoints);
    m.On(CmRestoreViewId, &TUnitCommands::CmRestoreFigureView);
    m.On(CmFillRegionsId, &TUnitCommands::CmFillRegions);
}

// --- the protocol of unit figures --------------------------------------------------------------

void TUnitCommands::CommitUnitFigure() {
    // Runs the step the caller has just opened with BeginStep, so its texts and style must be
    // complete before this call. The menu is updated whatever the result is.
    host_.BeginSteps().RunAndCommit(TCommitPolicy::FitView);
    host_.UpdateMenu(1);
}

void TUnitCommands::CommitRandomFigure() {
    // A figure that could not be finished is kept; only a lack of room takes it back.
    if (host_.BeginSteps().RunAndCommit(TCommitPolicy::KeepUnlessNoRoom) == 0) host_.FitViewToFigure();
}

void TUnitCommands::CmSegmentByLength() {
    // Refused before any dialog is shown. With a last point of 7875 the segment takes slots 7876
    // and 7877 and is let through; with 7876 it is not.
    if (host_.Figure().LastPoint() >= LastSegmentPointIndex) {
        host_.ShowCode(CodeNotFound);
        return;
    }
    std::string length = "1.0";
    TInpDlg lengthDlg(host_.DialogParent(), LoadString(StringNewSegment), LoadString(StringLength), &length,
                      UnitFieldSize);
    if (lengthDlg.Execute() != IdOk) return;
    std::string angle = "0.0";
    // A sphere is not asked for an angle: the step then stores the initial "0.0".
    if (!host_.Figure().IsSpherical()) {
        const std::string degrees = LoadString(StringDegreesWord);
        TInpDlg angleDlg(host_.DialogParent(), degrees, LoadString(StringAngle) + " (" + degrees + ")",
                         &angle, UnitFieldSize);
        if (angleDlg.Execute() != IdOk) return;
    }
    // BeginStep hands back the step inside the history, so the texts and the style are written
    // straight into it. Length and angle are stored as typed; nothing here checks that they can be
    // evaluated.
    TStep& step = host_.History().BeginStep(64);
    step.SetTexts(length, angle, "");
    step.SetStyle(UnitStyleRef, host_.StyleBoxPen());
    CommitUnitFigure();
}

void TUnitCommands::NewRegularPolygon() {
    std::string sides = IntText(RandomCountOf(5, 6, 7)), length = "1.0";
    TGenDlg dlg(host_.DialogParent(), "REGPOLY", UnitFieldSize, &sides, &length);
    dlg.AddNumberField(211, TNumberKind::Integer);
    if (dlg.Execute() != IdOk) return;
    // Starting from 0 makes an unreadable count fail the test for at least three sides in
    // RegularPolygonStep.
    int n = 0;
    ReadCount(sides, n);
    // The second reference is -1 because this dialog offers no choice; the hyperbolic command
    // passes its chosen button there and the star its skip.
    RegularPolygonStep(n, -1, 0, false, length, "");
}

// The command goes through the window instead of calling this class's NewRegularPolygon, so the
// window decides which version runs.
void TUnitCommands::CmRegularPolygon() {
    host_.NewRegularPolygon();
}

void TUnitCommands::CmHyperbolicRegularPolygon() {
    const bool sphere = host_.Figure().IsSpherical();
    const int c = sphere ? RandomCountOf(5, 4, 7) : RandomCountOf(5, 6, 7);
    // The suggested angle is that of a flat regular polygon with one side more on the sphere and
    // one side fewer otherwise. For five sides the flat angle is 108 degrees: the sphere gets 180
    // - 360 / 6 = 120, above it, and the other case 180 - 360 / 4 = 90, below it, as the angle
    // sums of these geometries require.
    const double degrees = sphere ? 180.0 - 360.0 / (c + 1) : 180.0 - 360.0 / (c - 1);
    char angleText[32];
    std::snprintf(angleText, sizeof angleText, "%4.1f", degrees);
    std::string sides = IntText(c), length = "0.6", angle = angleText;
    int choice = 2; // two buttons on entry, the chosen one after
    THypRegPolyDlg dlg(host_.DialogParent(), "HREGPOLY", &choice, UnitFieldSize, &sides, &length, &angle);
    dlg.AddNumberField(211, TNumberKind::Integer);
    if (dlg.Execute() != IdOk) return;
    int n = 0;
    ReadCount(sides, n);
    // The typed angle travels as the second text, which the other two polygon commands leave
    // empty.
    RegularPolygonStep(n, static_cast<int16_t>(choice), 0, false, length, angle);
}

void TUnitCommands::CmStarPolygon() {
    std::string sides = IntText(RandomCountOf(5, 7, 9)), skip = "2", length = "1.0";
    TGenDlg dlg(host_.DialogParent(), "STARPOLY", UnitFieldSize, &sides, &skip, &length);
    dlg.AddNumberField(211, TNumberKind::Integer);
    dlg.AddNumberField(212, TNumberKind::Integer);
    if (dlg.Execute() != IdOk) return;
    int n = 0, k = 0;
    ReadCount(sides, n);
    ReadCount(skip, k);
    // The skip must lie from 1 to n - 1: 5 sides with skip 2 pass, 5 with 5 do not, and an
    // unreadable skip stays 0 and is refused. The verdict is passed on instead of shown here, so
    // that the error is told in one place. Narrowing k is harmless to an accepted polygon, because
    // k is then below a count that fits 16 bits.
    RegularPolygonStep(n, static_cast<int16_t>(k), 1, k < 1 || n <= k, length, "");
}

// The common end of the three regular polygon commands. All checks come before BeginStep, so a
// refused polygon leaves the history untouched. Faults in the count or the skip and a lack of line
// room give one code, a lack of point room another.
void TUnitCommands::RegularPolygonStep(int n, int16_t second, uint8_t variant, bool refused,
                                       std::string_view text1, std::string_view text2) {
    const TFigureModel& f = host_.Figure();
    // Typed counts saturate at 32 bits: compared without adding to them.
    if (refused || n < 3 || n > LineRoom - f.LastSegment()) {
        host_.ShowCode(CodeOutOfRange);
        return;
    }
    // The new points would take the indices up to LastPoint() + n, and the highest allowed is
    // PointRoom - 1. With a last point of PointRoom - 6, five more points still fit and six do
    // not.
    if (n > PointRoom - 1 - f.LastPoint()) {
        host_.ShowCode(CodeNotFound);
        return;
    }
    // The count can be narrowed to 16 bits here because the checks above have bounded it.
    TStep& step = host_.History().BeginStep(55, {static_cast<int16_t>(n), second});
    // Variant 1 tells the star polygon from the other two, which share step type 55 with it and
    // pass 0.
    step.variant = variant;
    step.SetTexts(text1, text2, "");
    step.SetStyle(UnitStyleRef, host_.StyleBoxPen());
    CommitUnitFigure();
}

void TUnitCommands::CmQuadrilateral(int id) {
    const int16_t type = id == CmParallelogramId ? 56 : id == CmKiteId ? 58 : 63;
    std::string a = "5.0", angle = "60.0", b = "8.0";
    // The hyperbolic lengths are the plane's 5 and 8 divided by 5, so the suggested shape keeps
    // its proportion and its angle of 60; the sphere gets short lengths and an angle of its own.
    if (host_.Figure().IsHyperbolic()) {
        a = "1.0";
        b = "1.6";
    } else if (host_.Figure().IsSpherical()) {
        a = "0.6";
        angle = "80.0";
        b = "0.8";
    }
    // Comes after the choice by geometry because it replaces the third value in each of them.
    if (type == 63) b = "3.0";
    TGenDlg dlg(host_.DialogParent(), "SASDATA", UnitFieldSize, &a, &angle, &b);
    if (dlg.Execute() != IdOk) return;
    // The dialog has finished before the step is opened, so cancelling leaves nothing pending in
    // the history. The three texts keep the dialog's order: side, angle, side.
    TStep& step = host_.History().BeginStep(type);
    step.SetTexts(a, angle, b);
    step.SetStyle(UnitStyleRef, host_.StyleBoxPen());
    CommitUnitFigure();
}

void TUnitCommands::CmRandomFigure(int id) {
    const int16_t type = id == CmRandomTriangleId        ? 60
                         : id == CmRandomRightTriangleId ? 61
                         : id == CmRandomIsoscelesId     ? 73
                         : id == CmRandomKiteId          ? 65
                         : id == CmRandomRhombusId       ? 75
                                                         : 54;
    // The random circle is the one figure here that is checked for a circle slot. A last circle of
    // 998 leaves slot 999 free and passes; 999 is refused.
    if (type == 54 && host_.Figure().LastCircle() + 1 >= CircleRoom) {
        host_.ShowCode(CodeNoRoom);
        return;
    }
    // The step gets no texts or references: its type and style are all that is set before it runs.
    TStep& step = host_.History().BeginStep(type);
    step.SetStyle(UnitStyleRef, host_.StyleBoxPen());
    CommitRandomFigure();
    if (type == 54)
        host_.RefreshObjectDialogs();
    else
        host_.UpdateMenu(1);
}

void TUnitCommands::CmRandomPolygon(int id) {
    int32_t n = 5 + Random31() % 3;
    // Each vertex takes a sector of 360 div n degrees, which must keep a degree.
    const int code = PromptInt(host_.DialogParent(), LoadString(StringInput), LoadString(SidesString), 3,
                               std::min(360, LineRoom - host_.Figure().LastSegment()), n);
    // Tested ahead of the general test for a nonzero code, so that cancelling ends without a
    // message.
    if (code == PromptCancelled) return;
    if (code) {
        host_.ShowCode(CodeOutOfRange);
        return;
    }
    // The prompt has limited n to 360, so this sum cannot overflow, unlike the freely typed counts
    // in RegularPolygonStep.
    if (host_.Figure().LastPoint() + n > LastCopyPointIndex) {
        host_.ShowCode(CodeNotFound);
        return;
    }
    TStep& step = host_.History().BeginStep(62, {static_cast<int16_t>(n)});
    // The inscribed and the convex polygon share step type 62; the variant is what tells them
    // apart when the step runs.
    step.variant = id == CmConvexPolygonId ? 1 : 0;
    step.SetStyle(UnitStyleRef, host_.StyleBoxPen());
    CommitRandomFigure();
    host_.UpdateMenu(1);
}

// --- the copy of a subfigure ----------------------------------------------------------------

void TUnitCommands::CmCopySubfigure() {
    // The defined points are offered as the selection. Nothing enters the history here;
    // CopySubfigure checks the final texts and makes the step.
    std::string range;
    host_.Figure().DefinedLabelRange(range);
    host_.ShowCopyDialog(range);
}

// Gives its code back to the caller instead of showing it. The tests do not stop at the first
// fault: an unreadable point list together with a factor of 0 reports the factor.
int16_t TUnitCommands::CopySubfigure(std::string_view points, std::string_view factor, bool rotate) {
    // The same upper-case text is parsed for the checks and stored in the step. Of the parsing
    // only the count is used afterwards; the list is dropped.
    const std::string vertices = UpperCaseCp1252(points);
    std::vector<int16_t> list(static_cast<size_t>(MaxPoints) + 1);
    const int16_t parsed = host_.Figure().ParseLabelList(vertices, list.data(), MaxPoints);
    // The last applicable code wins.
    int16_t code = 0;
    if (parsed < 0) code = CodeCannotUnderstand;
    if (host_.Figure().LastPoint() + parsed > LastCopyPointIndex) code = CodeNotFound;
    std::string formula(factor);
    TVec3 value;
    // Only a positive result counts as a failed formula. The size is compared without its sign, so
    // a factor of -2 is accepted, while 0 is refused.
    if (const int16_t result = host_.Environment().evaluator.Evaluate(formula, value); result > 0)
        code = FormulaFault(result);
    else if (fabsl(value.x) < SmallestMagnification)
        code = CodePositiveValue;
    if (code) return code;
    TStep step(host_.Figure().IsThreeDimensional() ? StepTypeCopySubfigure3D : StepTypeCopySubfigure);
    // A text too long for the step ends the copy while the step is still a local object, so the
    // history has not changed.
    if (const int16_t tooLong = SetCopySubfigureTexts(step, factor, vertices)) return tooLong;
    step.variant = rotate ? 1 : 0;
    // The step holds the factor twice: as the typed formula in its texts and as the number it gave
    // now.
    step.reals[0] = value.x;
    step.refs[StepRefCount - 1] = 1;
    // The options must reach the image work before the step runs, or the images would be made with
    // the settings of an earlier call.
    SyncImageOptions();
    host_.History().BeginStep(step);
    TStepTransaction txn = host_.BeginSteps();
    // Run and Commit are called apart so that the code is still at hand when the commit fails. A
    // lack of room is then returned; any other code becomes 0, and the caller sees no error.
    const int16_t result = txn.Run(true);
    if (!txn.Commit(TCommitPolicy::KeepUnlessNoRoom)) return IsRoomRefusal(result) ? result : int16_t{0};
    // Reached only after a successful commit, when the images that receive the fills exist.
    host_.CopyFillToImages();
    host_.FitViewToFigure();
    return 0;
}

// --- rotation, dilation and the mirror ------------------------------------------------------

std::string TUnitCommands::TransformSelectionText() {
    // An initial mark of 0 already counts as set; the fixed "ABC" is then suggested in place of
    // the labels of the defined points.
    if (host_.History().initialMark >= 0) return "ABC";
    std::string range;
    host_.Figure().DefinedLabelRange(range);
    return range;
}

// Rotation and dilation share one dialog and one kind of step. Each command fills its own field
// with the last text used and the other with the neutral value: factor 1.0 here, angle 0.0 in
// CmDilate.
void TUnitCommands::CmRotate() {
    RotateDilateDialog(texts_.rotation, "1.0");
}

void TUnitCommands::CmDilate() {
    RotateDilateDialog("0.0", texts_.dilation);
}

// The texts arrive by value, so the dialog edits copies and the remembered ones stay as they were
// until the transformation has succeeded.
void TUnitCommands::RotateDilateDialog(std::string angle, std::string factor) {
    std::string selection = TransformSelectionText(), centre;
    // The last point is suggested as the centre.
    host_.Figure().LabelOf(host_.Figure().LastPoint(), centre);
    TGenDlg dlg(host_.DialogParent(), "ROTDIL", UnitFieldSize, &selection, &centre, &angle, &factor);
    if (dlg.Execute() != IdOk) return;
    TStep step;
    const int16_t made = MakeRotateDilateStep(host_.Figure(), selection, UpperCaseCp1252(centre), angle,
                                              factor, host_.History().saveLabels, step);
    // StepNotMade is nonzero too but calls for no message, so it is tested before the codes that
    // are shown.
    if (made == StepNotMade) return;
    if (made) {
        host_.ShowCode(made);
        return;
    }
    SyncImageOptions();
    host_.History().BeginStep(step);
    if (const int16_t code = host_.BeginSteps().RunAndCommit(TCommitPolicy::Redraw)) {
        // The transaction tells a refusal; a remark (below 0) is told here.
        if (code < 0) host_.ShowCode(code);
        // Refusal and remark both leave before the fills are copied and the texts remembered, so
        // the next dialog opens with the earlier values.
        return;
    }
    host_.CopyFillToImages();
    host_.FitViewToFigure();
    host_.TransformationDone();
    // Both fields are kept, whichever command opened the dialog: after a rotation by 30 with
    // factor 1.0, the next dilation starts from 1.0.
    texts_.rotation = angle;
    texts_.dilation = factor;
    host_.Activate();
}

void TUnitCommands::CmMirror() {
    host_.ShowMirrorDialog();
}

void TUnitCommands::ShowMirrorDialog() {
    std::string mirror;
    // Without labels to suggest for the mirror, the command ends quietly and no dialog opens.
    if (!host_.Figure().DefinedLabelsText(mirror, 2)) return;
    // Type 16 is what leads the dialog's answer to DoReflection through the table filled in
    // RegisterDialogs.
    host_.ShowDoUndoDialog({"MIRRA", 16, 147, {mirror, TransformSelectionText()}});
}

int16_t TUnitCommands::DoReflection(const std::string& mirror, const std::string& selection) {
    TStep step;
    const int16_t made =
        MakeReflectStep(host_.Figure(), UpperCaseCp1252(mirror), selection, host_.History().saveLabels, step);
    // A step that was not made without an error counts as done for the dialog: 0 is returned and
    // the history stays as it was.
    if (made == StepNotMade) return 0;
    if (made) return made;
    SyncImageOptions();
    host_.History().BeginStep(step);
    TStepTransaction txn = host_.BeginSteps();
    const int16_t code = txn.Run(true);
    // Unlike CopySubfigure, a failed commit passes on whatever code the run gave, not just a lack
    // of room.
    if (!txn.Commit(TCommitPolicy::Redraw)) return code;
    host_.CopyFillToImages();
    host_.FitViewToFigure();
    host_.TransformationDone();
    return 0;
}

void TUnitCommands::CmRepeatLast() {
    const TStep* last = host_.History().Last();
    TStep step;
    // The null test for an empty history must come first, since RepetitionOf reads the last step.
    // It returns false for a step that has no repetition, and the command then does nothing.
    if (!last || !RepetitionOf(*last, step)) return;
    SyncImageOptions();
    // The repetition was built in a local step beforehand. Adding it may move the history's steps,
    // so last must not be used from here on.
    host_.History().BeginStep(step);
    if (host_.BeginSteps().RunAndCommit(TCommitPolicy::KeepUnlessNoRoom) != 0) return;
    host_.CopyFillToImages();
    host_.FitViewToFigure();
    host_.Activate();
}

// --- random values ----------------------------------------------------------------------------

void TUnitCommands::CmRandomize() {
    SyncImageOptions();
    // The replay runs as a first execution, the state in which steps choose their random values.
    // The flag has to be cleared right after it, or later replays and image stages would count as
    // first executions too.
    host_.SetFirstExecution(true);
    host_.Replay(1);
    host_.SetFirstExecution(false);
    host_.FitViewToFigure();
    host_.ResetMeasurePositions();
    host_.RedrawLayer(FigureLayer);
}

void TUnitCommands::CmRandomizeMovablePoints() {
    TFigureModel& f = host_.Figure();
    bool changed = false;
    for (int i = 0; i <= f.LastPoint(); ++i) {
        TPointDef& def = f.defs[i];
        // A point is given a new parameter when it is defined and has at least one parent; one
        // with both parents below 0 is free, and its position does not come from a parameter.
        if (!f.defined[i] || (def.parent < 0 && def.secondParent < 0)) continue;
        def.parameter = host_.Environment().random.Uniform(MovableLow, MovableHigh);
        changed = true;
    }
    // With no such point in the figure, the replay and the redrawing are spared.
    if (!changed) return;
    SyncImageOptions();
    // The parameters were changed in the definitions alone; the replay carries them into the
    // positions of the points and of what depends on them. The first-execution flag stays off, so
    // this is not a fresh draw of the whole figure.
    host_.Replay(1);
    host_.RedrawLayer(FigureLayer);
}

void TUnitCommands::CmRestoreFigureView() {
    host_.RestoreFigureView();
}

// --- fill regions ---------------------------------------------------------------------------

void TUnitCommands::CmFillRegions() {
    host_.ShowFillDialog();
}

void TUnitCommands::AddFillPointAt(TPoint pixel) {
    if (!host_.FillDialogOpen()) return;
    const TVec2 at = host_.WorldAt(pixel);
    // The search works in world units, so the reach is scaled by the width of a pixel: at 0.01
    // units a pixel, 5 pixels become 0.05. A click with no point in reach adds nothing.
    const int16_t point = host_.Figure().PointNear(at.x, at.y, FillClickPixels * host_.PixelWidth());
    if (point < 0) return;
    std::string label;
    host_.Figure().LabelOf(point, label);
    host_.AddFillPointLabel(label);
}

// True means the click is used up, even when no point was near enough to be added, so the caller
// should not handle it as an ordinary click.
bool TUnitCommands::OfferClickToFillDialog(TPoint pixel) {
    if (!host_.FillDialogWantsClicks()) return false;
    host_.AddFillPointAt(pixel);
    return true;
}

void TUnitCommands::CopyFillToImages() {
    TFillRegionList& fills = host_.Figure().fillRegions;
    // The kv:: is needed: inside this method the bare name would find the member itself. A result
    // of 0 means no fill was added, and the list and the layer are left alone.
    if (kv::CopyFillToImages(host_.Figure(), host_.Environment().geometry.Images(), fills,
                             host_.FillCopy()) == 0)
        return;
    host_.RefreshFillList();
    host_.RedrawLayer(FigureLayer);
}

int TUnitCommands::RemoveDuplicateFillRegions(int from) {
    return kv::RemoveDuplicateFillRegions(host_.Figure().fillRegions, from);
}

// --- the image stages on the window ---------------------------------------------------------

TStep& TUnitCommands::ImageStep() {
    // The image stages need a step for their context even when none is pending; the scratch step
    // then stands in. The result is a reference, so what a stage writes goes into the pending step
    // itself.
    return host_.History().HasPending() ? host_.History().Pending() : imageScratch_;
}

int TUnitCommands::CopyPointsForImages() {
    // The context is built afresh for each call, so every stage sees the figure, step and
    // first-execution flag as they are now.
    TExecContext ctx{host_.Figure(), ImageStep(), host_.FirstExecution(), host_.Environment(), nullptr};
    return ctx.Geometry().CopyPointsForImages(ctx);
}

void TUnitCommands::RotateDilateImages(int16_t centre, Real factor, Real radians) {
    TExecContext ctx{host_.Figure(), ImageStep(), host_.FirstExecution(), host_.Environment(), nullptr};
    ctx.Geometry().RotateDilateImages(ctx, centre, factor, radians);
}

void TUnitCommands::ReflectImages(int16_t a, int16_t b) {
    TExecContext ctx{host_.Figure(), ImageStep(), host_.FirstExecution(), host_.Environment(), nullptr};
    ctx.Geometry().ReflectImages(ctx, a, b);
}

int16_t TUnitCommands::AddImagePoint(int16_t source, int16_t group, int16_t code, int16_t type, bool reuse) {
    TExecContext ctx{host_.Figure(), ImageStep(), host_.FirstExecution(), host_.Environment(), nullptr};
    return ctx.Geometry().AddImagePoint(ctx, source, group, code, type, reuse);
}

int16_t TUnitCommands::CreateImages(int16_t type, bool reuse, int excludedLine) {
    // This stage brings the options up to date itself; the stages above use whatever the last
    // synchronisation left.
    SyncImageOptions();
    TExecContext ctx{host_.Figure(), ImageStep(), host_.FirstExecution(), host_.Environment(), nullptr};
    return kv::CreateImages(ctx, type, reuse, excludedLine);
}

// --- options ----------------------------------------------------------------------------------

void TUnitCommands::SetAlwaysNextLabel(bool on) {
    // Passed on at once, so an image stage that does not synchronise by itself already sees the
    // new setting.
    alwaysNextLabel_ = on;
    SyncImageOptions();
}

// The image work belongs to the environment and holds copies of these options. The window's
// attribute option can change without this class being told, so it is read again before each
// operation that may create images.
void TUnitCommands::SyncImageOptions() {
    TImageWork& work = host_.Environment().geometry.Images();
    work.keepPens = host_.CopyAttributes();
    work.alwaysNextLabel = alwaysNextLabel_;
}

} // namespace kv
