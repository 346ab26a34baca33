/*
 * Turns menu commands into figure steps and runs them. A typical handler collects texts from a
 * dialog or prompt, checks the figure's room, starts a pending step in the history and fills in
 * its texts, style and variant; a transaction then runs that step and either commits it or gives
 * back what it made. Copies, rotations, dilations and reflections first push the window's image
 * options into the shared image work, and afterwards carry fills over to the images. The image
 * methods near the end execute against the pending step, or against a scratch step when none is
 * pending.
 */
#include "engine/win/Figr11Win.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "engine/dialogs/ConstructionDlgHost.h"
#include "engine/dialogs/CopyDlg.h"
#include "engine/dialogs/DoUndoDlg.h"
#include "engine/dialogs/FillDlg.h"
#include "engine/exec/Transform.h"
#include "platform/CommandTable.h"
#include "platform/Resources.h"

namespace kv {

namespace {

// Commands of the unit figures and transformations.
constexpr int CmSegmentByLengthId = 705;
constexpr int CmRegularPolygonId = 707;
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
constexpr int CmCopySubfigureId = 95;
constexpr int CmRotateId = 752;
constexpr int CmMirrorId = 753;
constexpr int CmDilateId = 754;
constexpr int CmRepeatLastId = 352;
constexpr int CmRandomizeId = 720;
constexpr int CmRandomizeMovableId = 843;
constexpr int CmRestoreViewId = 764;
constexpr int CmFillRegionsId = 788;

// The painting layer of the figure's lines, curves and fills.
constexpr int FigureLayer = 1;

// Strings of the prompts.
constexpr int NewSegmentString = 237; // "segmento novo"
constexpr int LengthString = 244;     // "comprimento"
constexpr int DegreesString = 199;    // "graus"
constexpr int AngleString = 208;      // "ângulo"
constexpr int SidesString = 236;      // "lados"

// Message codes.
constexpr int16_t UnitCodeNotUnderstood = 1;
constexpr int16_t UnitCodeNotFound = 2;
constexpr int16_t UnitCodeNoRoom = 4;
constexpr int16_t UnitCodeTooSmall = 14;
constexpr int16_t UnitCodeOutOfRange = 17;

// The fields of the dialogs hold what a step text field keeps (40 characters).
constexpr int UnitFieldSize = StepTextFieldBytes;
// The room a unit figure needs.
constexpr int PointRoom = MaxPoints;        // the points must stay below 7878
constexpr int LineRoom = 9000;              // n plus the last line index at most this
constexpr int LastSegmentPointIndex = 7876; // a new segment needs two point slots
constexpr int CircleRoom = 1000;            // a random circle needs one more
// Highest index a point may take, so a last point index plus the number of new points may equal it
// but not exceed it.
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
    // The remainder is 0, 1 or 2, which selects a, b or c; a value passed twice would be picked
    // twice as often.
    const int pick = Random31() % 3;
    return pick == 0 ? a : pick == 1 ? b : c;
}

std::string IntText(int n) {
    return std::to_string(n);
}

// The leading integer of a typed count; false when the text holds none.
bool ReadCount(const std::string& text, int& n) {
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
    void SetupWindow() override {
        TRadBtDlg::SetupWindow();
        SetCheck(251, false);
        SetCheck(252, true);
    }
};

} // namespace

// The fill dialog's view of the window.
class TFigr11Win::TUnitFillHost : public TFillDialogHost {
public:
    explicit TUnitFillHost(TFigr11Win& window) : w_(window) {}

    TFigureModel& FillFigure() override { return w_.Figure(); }
    TFillRegionList& FillRegions() override { return w_.Figure().fillRegions; }
    // A slot outside 0 to ColorSlotCount - 1 yields colour 0 instead of reading past the index
    // table.
    int16_t ColourSlotColour(int slot) const override {
        return slot >= 0 && slot < ColorSlotCount ? w_.Colors().indices[static_cast<size_t>(slot)]
                                                  : int16_t{0};
    }
    void OpenColourPicker(int slot) override { w_.EditColorSlot(slot); }
    void HideColourPicker() override { w_.HideColorWindow(); }
    bool DescribeCircle(int circle, std::string& out, bool firstPointOnly, bool withMeasures,
                        bool withEquation) override {
        return w_.DescribeCircle(circle, out, firstPointOnly, withMeasures, withEquation);
    }
    // The buffered figure layer is marked stale before the repaint is requested, since the fills
    // are painted in that layer.
    void FillRegionsChanged() override {
        w_.InvalidateBuffer(FigureLayer);
        w_.Invalidate();
    }
    void MarkModified() override { w_.SetModified(true); }
    bool IsAnimating() const override { return w_.Figure().busy; }

private:
    TFigr11Win& w_;
};

void TFigr11Win::SetupUnitCommands(TCommandTable& table) {
    table.On(CmSegmentByLengthId, &TFigr11Win::CmSegmentByLength);
    table.On(CmRegularPolygonId, &TFigr11Win::CmRegularPolygon);
    table.On(CmHyperbolicRegularPolygonId, &TFigr11Win::CmHyperbolicRegularPolygon);
    table.On(CmStarPolygonId, &TFigr11Win::CmStarPolygon);
    // Handlers that serve several figures are registered with OnRange, because they need the
    // command id to choose the step type. These ids are not consecutive, so each gets a range of
    // one; 714 and 715 below are neighbours and share a range.
    for (int id : {CmParallelogramId, CmKiteId, CmTrapeziumId})
        table.OnRange(id, id, &TFigr11Win::CmQuadrilateral);
    for (int id : {CmRandomTriangleId, CmRandomRightTriangleId, CmRandomIsoscelesId, CmRandomKiteId,
                   CmRandomRhombusId, CmRandomCircleId})
        table.OnRange(id, id, &TFigr11Win::CmRandomFigure);
    table.OnRange(CmInscribedPolygonId, CmConvexPolygonId, &TFigr11Win::CmRandomPolygon);
    table.On(CmCopySubfigureId, &TFigr11Win::CmCopySubfigure);
    table.On(CmRotateId, &TFigr11Win::CmRotate);
    table.On(CmDilateId, &TFigr11Win::CmDilate);
    table.On(CmMirrorId, &TFigr11Win::CmMirror);
    table.On(CmRepeatLastId, &TFigr11Win::CmRepeatLast);
    table.On(CmRandomizeId, &TFigr11Win::CmRandomize);
    table.On(CmRandomizeMovableId, &TFigr11Win::CmRandomizeMovablePoints);
    table.On(CmRestoreViewId, &TFigr11Win::CmRestoreFigureView);
    table.On(CmFillRegionsId, &TFigr11Win::CmFillRegions);
}

// Called after a rotation, dilation or reflection has been committed and the view fitted; this
// body does nothing.
void TFigr11Win::TransformationDone() {}
void TFigr11Win::RestoreFigureView() {}

// --- the protocol of unit figures --------------------------------------------------------------

namespace {

// Runs the pending unit figure (first execution) and commits and fits it, or gives
// back what it made and shows the code.
void CommitUnitFigure(TFigr11Win& w) {
    TStepTransaction txn = w.BeginSteps();
    const int16_t code = txn.Run(true);
    if (!txn.Commit(TCommitPolicy::FitView) && code > 0) w.ShowCode(code);
    w.UpdateMenu(1);
}

// Random figures: committed whatever the executor returned, unless it had no room.
void CommitRandomFigure(TFigr11Win& w) {
    TStepTransaction txn = w.BeginSteps();
    const int16_t code = txn.Run(true);
    if (txn.Commit(TCommitPolicy::KeepUnlessNoRoom))
        w.FitViewToFigure(true);
    else if (IsRoomRefusal(code))
        w.ShowCode(code); // nothing was made: say why
}

} // namespace

void TFigr11Win::CmSegmentByLength() {
    // Two points are needed: with last index 7875 they become 7876 and 7877, while 7876 is already
    // refused. Testing before the dialogs spares the user from typing values that could not be
    // used.
    if (Figure().LastPoint() >= LastSegmentPointIndex) {
        ShowCode(UnitCodeNotFound);
        return;
    }
    std::string length = "1.0";
    TInpDlg lengthDlg(this, LoadString(NewSegmentString), LoadString(LengthString), &length, UnitFieldSize);
    if (lengthDlg.Execute() != IdOk) return;
    // On the sphere the direction is not asked for, and the step stores this 0.0 as its angle
    // text.
    std::string angle = "0.0";
    if (!Figure().IsSpherical()) {
        const std::string degrees = LoadString(DegreesString);
        TInpDlg angleDlg(this, degrees, LoadString(AngleString) + " (" + degrees + ")", &angle,
                         UnitFieldSize);
        if (angleDlg.Execute() != IdOk) return;
    }
    TStep& step = History().BeginStep(64);
    step.SetTexts(length, angle, "");
    step.SetStyle(UnitStyleRef, StyleBoxPen());
    CommitUnitFigure(*this);
}

// The length is passed on as text, to be stored in the step. Only the number of sides is converted
// here, and an unreadable one stays 0 and is refused as out of range.
void TFigr11Win::NewRegularPolygon() {
    std::string sides = IntText(RandomCountOf(5, 6, 7)), length = "1.0";
    TGenDlg dlg(this, "REGPOLY", UnitFieldSize, &sides, &length);
    dlg.AddNumberField(211, TNumberKind::Integer);
    if (dlg.Execute() != IdOk) return;
    int n = 0;
    ReadCount(sides, n);
    RegularPolygonStep(n, -1, 0, false, length, "");
}

void TFigr11Win::CmRegularPolygon() {
    NewRegularPolygon();
}

void TFigr11Win::CmHyperbolicRegularPolygon() {
    const bool sphere = Figure().IsSpherical();
    const int c = sphere ? RandomCountOf(5, 4, 7) : RandomCountOf(5, 6, 7);
    // The proposed angle starts from the flat interior angle 180 - 360/n and shifts n by one, as
    // angles are larger on the sphere and smaller in the hyperbolic plane. For 5 sides the flat
    // angle is 108; the sphere gets 180 - 360/6 = 120 and the other case 180 - 360/4 = 90.
    const double degrees = sphere ? 180.0 - 360.0 / (c + 1) : 180.0 - 360.0 / (c - 1);
    char angleText[32];
    std::snprintf(angleText, sizeof angleText, "%4.1f", degrees);
    std::string sides = IntText(c), length = "0.6", angle = angleText;
    // Used in both directions by the dialog. The value left in it goes into the step as its second
    // number, where a plain regular polygon stores -1.
    int choice = 2; // two buttons on entry, the chosen one after
    THypRegPolyDlg dlg(this, "HREGPOLY", &choice, UnitFieldSize, &sides, &length, &angle);
    dlg.AddNumberField(211, TNumberKind::Integer);
    if (dlg.Execute() != IdOk) return;
    int n = 0;
    ReadCount(sides, n);
    RegularPolygonStep(n, static_cast<int16_t>(choice), 0, false, length, angle);
}

void TFigr11Win::CmStarPolygon() {
    std::string sides = IntText(RandomCountOf(5, 7, 9)), skip = "2", length = "1.0";
    TGenDlg dlg(this, "STARPOLY", UnitFieldSize, &sides, &skip, &length);
    dlg.AddNumberField(211, TNumberKind::Integer);
    dlg.AddNumberField(212, TNumberKind::Integer);
    if (dlg.Execute() != IdOk) return;
    int n = 0, k = 0;
    ReadCount(sides, n);
    ReadCount(skip, k);
    // The skip must lie between 1 and n - 1: 7 sides with skip 2 pass, 5 with skip 5 are refused.
    // The test uses the full integers, so a skip too large for int16_t is refused before its
    // narrowed value can reach a step. An unreadable skip stays 0 and is refused too.
    RegularPolygonStep(n, static_cast<int16_t>(k), 1, k < 1 || n <= k, length, "");
}

// Common end of the regular, hyperbolic and star polygon commands, which differ in the second
// number, the variant and the texts. Nothing is added to the history until the checks have passed,
// so a refusal leaves no pending step behind.
void TFigr11Win::RegularPolygonStep(int n, int16_t second, uint8_t variant, bool refused,
                                    std::string_view text1, std::string_view text2) {
    const TFigureModel& f = Figure();
    // Typed counts saturate at 32 bits: compared without adding to them.
    if (refused || n < 3 || n > LineRoom - f.LastSegment()) {
        ShowCode(UnitCodeOutOfRange);
        return;
    }
    if (n > PointRoom - 1 - f.LastPoint()) {
        ShowCode(UnitCodeNotFound);
        return;
    }
    // Both numbers fit int16_t here, because n has passed the room checks and a star's skip is
    // smaller than n.
    TStep& step = History().BeginStep(55, {static_cast<int16_t>(n), second});
    step.variant = variant;
    step.SetTexts(text1, text2, "");
    step.SetStyle(UnitStyleRef, StyleBoxPen());
    CommitUnitFigure(*this);
}

void TFigr11Win::CmQuadrilateral(int id) {
    // Any id other than the parallelogram's and the kite's gives type 63, so a further figure
    // registered for this handler needs its own case here.
    const int16_t type = id == CmParallelogramId ? 56 : id == CmKiteId ? 58 : 63;
    std::string a = "5.0", angle = "60.0", b = "8.0";
    if (Figure().IsHyperbolic()) {
        a = "1.0";
        b = "1.6";
    } else if (Figure().IsSpherical()) {
        a = "0.6";
        angle = "80.0";
        b = "0.8";
    }
    // Must follow the choice by geometry, because it replaces the third value in all of them; a
    // trapezium on the sphere thus proposes 0.6, 80.0 and 3.0.
    if (type == 63) b = "3.0";
    TGenDlg dlg(this, "SASDATA", UnitFieldSize, &a, &angle, &b);
    if (dlg.Execute() != IdOk) return;
    TStep& step = History().BeginStep(type);
    step.SetTexts(a, angle, b);
    step.SetStyle(UnitStyleRef, StyleBoxPen());
    CommitUnitFigure(*this);
}

// No dialog is shown: the step carries only its type and style, and the executor supplies the rest
// on the first execution. An id not named in the chain falls through to type 54, the circle.
void TFigr11Win::CmRandomFigure(int id) {
    const int16_t type = id == CmRandomTriangleId        ? 60
                         : id == CmRandomRightTriangleId ? 61
                         : id == CmRandomIsoscelesId     ? 73
                         : id == CmRandomKiteId          ? 65
                         : id == CmRandomRhombusId       ? 75
                                                         : 54;
    // Only the circle has a room test up front. Last index 998 passes, as the new circle takes
    // 999; last index 999 is refused. For the other types a lack of room is reported by the run.
    if (type == 54 && Figure().LastCircle() + 1 >= CircleRoom) {
        ShowCode(UnitCodeNoRoom);
        return;
    }
    TStep& step = History().BeginStep(type);
    step.SetStyle(UnitStyleRef, StyleBoxPen());
    CommitRandomFigure(*this);
    // A new circle refreshes the object dialogs, while the other figures need just the menu update
    // that CommitRandomFigure leaves out.
    if (type == 54)
        RefreshObjectDialogs();
    else
        UpdateMenu(1);
}

void TFigr11Win::CmRandomPolygon(int id) {
    // Proposes 5, 6 or 7. The prompt accepts from 3 up to 360 or the remaining line room,
    // whichever is less: with last segment index 8900 the limit is 100.
    int32_t n = 5 + Random31() % 3;
    // Each vertex takes a sector of 360 div n degrees, which must keep a degree.
    const int code = PromptInt(this, LoadString(InputCaptionString), LoadString(SidesString), 3,
                               std::min(360, LineRoom - Figure().LastSegment()), n);
    if (code == PromptCancelled) return;
    if (code) {
        ShowCode(UnitCodeOutOfRange);
        return;
    }
    if (Figure().LastPoint() + n > LastCopyPointIndex) {
        ShowCode(UnitCodeNotFound);
        return;
    }
    TStep& step = History().BeginStep(62, {static_cast<int16_t>(n)});
    // The inscribed and the convex polygon share step type 62, and the variant alone tells them
    // apart.
    step.variant = id == CmConvexPolygonId ? 1 : 0;
    step.SetStyle(UnitStyleRef, StyleBoxPen());
    CommitRandomFigure(*this);
    UpdateMenu(1);
}

// --- the copy of a subfigure ----------------------------------------------------------------

void TFigr11Win::CmCopySubfigure() {
    TDlg* dlg =
        Dialogs().Make("COPY", [&] { return std::make_unique<TCopyDlg>(this, ConstructionDlgHost()); });
    if (!dlg->IsCreated() && !dlg->Create()) return;
    // The label range is written again on every opening, so a dialog kept from an earlier use
    // starts from the points defined now.
    std::string range;
    DefinedLabelRange(range);
    dlg->SetItemText(CopyPointsId, range);
    dlg->Show();
    dlg->ClearHidden();
}

// Returns a code for the caller to show, or 0. The checks come before the step is started, so a
// bad list or factor leaves the history alone. A commit that fails for a reason other than lack of
// room also returns 0.
int16_t TFigr11Win::CopySubfigure(std::string_view points, std::string_view factor, bool rotate) {
    const std::string vertices = UpperCaseCp1252(points);
    // Only the number of labels parsed matters here, for the room check; the step keeps the label
    // text and not these indices.
    std::vector<int16_t> list(static_cast<size_t>(MaxPoints) + 1);
    const int16_t parsed = ParseLabelList(vertices, list.data(), MaxPoints);
    // The last applicable code wins.
    int16_t code = 0;
    if (parsed < 0) code = UnitCodeNotUnderstood;
    if (Figure().LastPoint() + parsed > LastCopyPointIndex) code = UnitCodeNotFound;
    std::string formula(factor);
    TVec3 value;
    // These tests overwrite an earlier code: an unreadable point list combined with a factor of 0
    // reports UnitCodeTooSmall. The size is tested without its sign, so a factor of -2 is
    // accepted.
    if (Evaluate(formula, value) > 0)
        code = UnitCodeNotUnderstood;
    else if (fabsl(value.x) < SmallestMagnification)
        code = UnitCodeTooSmall;
    if (code) return code;
    TStep step(Figure().IsThreeDimensional() ? StepTypeCopy3D : StepTypeCopy2D);
    if (const int16_t tooLong = SetCopySubfigureTexts(step, factor, vertices)) return tooLong;
    step.variant = rotate ? 1 : 0;
    // The evaluated factor is stored beside its text, and only the x component of the result
    // counts.
    step.reals[0] = value.x;
    step.refs[StepRefCount - 1] = 1;
    SyncImageOptions();
    History().BeginStep(step);
    TStepTransaction txn = BeginSteps();
    const int16_t result = txn.Run(true);
    if (!txn.Commit(TCommitPolicy::KeepUnlessNoRoom)) return IsRoomRefusal(result) ? result : int16_t{0};
    CopyFillToImages();
    FitViewToFigure(true);
    return 0;
}

// --- rotation, dilation and the mirror ------------------------------------------------------

std::string TFigr11Win::TransformSelectionText() const {
    if (History().initialMark >= 0) return "ABC";
    std::string range;
    DefinedLabelRange(range);
    return range;
}

void TFigr11Win::CmRotate() {
    RotateDilateDialog(rotationText_, "1.0");
}

void TFigr11Win::CmDilate() {
    RotateDilateDialog("0.0", dilationText_);
}

// The texts are taken by value, so what the user types does not touch the remembered rotation and
// dilation texts unless the step is committed.
void TFigr11Win::RotateDilateDialog(std::string angle, std::string factor) {
    std::string selection = TransformSelectionText(), centre;
    LabelOf(Figure().LastPoint(), centre);
    TGenDlg dlg(this, "ROTDIL", UnitFieldSize, &selection, &centre, &angle, &factor);
    if (dlg.Execute() != IdOk) return;
    TStep step;
    const int16_t made = MakeRotateDilateStep(Figure(), selection, UpperCaseCp1252(centre), angle, factor,
                                              History().saveLabels, step);
    // StepNotMade ends the command silently, whereas another nonzero code is shown. It has to be
    // tested first, or it would be shown as a message.
    if (made == StepNotMade) return;
    if (made) {
        ShowCode(made);
        return;
    }
    SyncImageOptions();
    History().BeginStep(step);
    TStepTransaction txn = BeginSteps();
    const int16_t code = txn.Run(true);
    if (!txn.Commit(TCommitPolicy::Redraw)) {
        if (code) ShowCode(code);
        return;
    }
    CopyFillToImages();
    FitViewToFigure(true);
    TransformationDone();
    // Both texts are remembered whichever of the two commands opened the dialog, and only after
    // success, so a refused entry does not become the next proposal.
    rotationText_ = angle;
    dilationText_ = factor;
    SetFocus();
}

void TFigr11Win::CmMirror() {
    ShowMirrorDialog();
}

void TFigr11Win::ShowMirrorDialog() {
    std::string mirror;
    // Without two defined labels to propose as the mirror, no dialog is opened.
    if (!DefinedLabelsText(mirror, 2)) return;
    Dialogs().Open("MIRRA", [&] {
        return std::make_unique<TDoUndoDlg>(this, DoUndoHost(), "MIRRA", int16_t{16}, int16_t{147}, mirror,
                                            TransformSelectionText());
    });
}

// Runs like RotateDilateDialog, but returns the code to its caller instead of showing it.
// StepNotMade becomes 0, so the caller sees no error although the figure is unchanged.
int16_t TFigr11Win::DoReflection(const std::string& mirror, const std::string& selection) {
    TStep step;
    const int16_t made =
        MakeReflectStep(Figure(), UpperCaseCp1252(mirror), selection, History().saveLabels, step);
    if (made == StepNotMade) return 0;
    if (made) return made;
    SyncImageOptions();
    History().BeginStep(step);
    TStepTransaction txn = BeginSteps();
    const int16_t code = txn.Run(true);
    if (!txn.Commit(TCommitPolicy::Redraw)) return code;
    CopyFillToImages();
    FitViewToFigure(true);
    TransformationDone();
    return 0;
}

void TFigr11Win::CmRepeatLast() {
    const TStep* last = History().Last();
    TStep step;
    // Does nothing when the history is empty or its last step has no repetition. The new step is
    // built in a local variable, so it is complete before BeginStep changes the history that last
    // points into.
    if (!last || !RepetitionOf(*last, step)) return;
    SyncImageOptions();
    History().BeginStep(step);
    TStepTransaction txn = BeginSteps();
    const int16_t code = txn.Run(true);
    if (!txn.Commit(TCommitPolicy::KeepUnlessNoRoom)) {
        if (IsRoomRefusal(code)) ShowCode(code);
        return;
    }
    CopyFillToImages();
    FitViewToFigure(true);
    SetFocus();
}

// --- random values ----------------------------------------------------------------------------

void TFigr11Win::CmRandomize() {
    SyncImageOptions();
    // Replaying as a first execution lets the steps choose their random values afresh. The flag
    // must be cleared afterwards, because OnWindowStep passes it on to the image stages that run
    // later.
    SetFirstExecution(true);
    ReplayHistory(nullptr, 1);
    SetFirstExecution(false);
    FitViewToFigure(true);
    ResetMeasurePositions();
    InvalidateBuffer(FigureLayer);
    Invalidate();
}

void TFigr11Win::CmRandomizeMovablePoints() {
    TFigureModel& f = Figure();
    bool changed = false;
    for (int i = 0; i <= f.LastPoint(); ++i) {
        TPointDef& def = f.defs[i];
        // Skips undefined points and those with neither parent, so free points keep their place.
        // One parent is enough for a point to get a new parameter between 0.1 and 0.9.
        if (!f.defined[i] || (def.parent < 0 && def.secondParent < 0)) continue;
        def.parameter = Random().Uniform(MovableLow, MovableHigh);
        changed = true;
    }
    if (!changed) return;
    SyncImageOptions();
    // Replays without setting the first execution flag, unlike CmRandomize, and leaves the view as
    // it is.
    ReplayHistory(nullptr, 1);
    InvalidateBuffer(FigureLayer);
    Invalidate();
}

void TFigr11Win::CmRestoreFigureView() {
    RestoreFigureView();
}

// --- fill regions ---------------------------------------------------------------------------

void TFigr11Win::CmFillRegions() {
    // Created once and kept by the window, because the dialog receives a reference to it and the
    // host has to live as long as the dialog does.
    if (!fillHost_) fillHost_ = std::make_shared<TUnitFillHost>(*this);
    auto* fill = static_cast<TFillDlg*>(
        Dialogs().Make("FILLDLG", [&] { return std::make_unique<TFillDlg>(this, *fillHost_); }));
    if (!fill->IsCreated()) {
        if (!fill->Create()) return;
    } else if (fill->IsHidden()) {
        fill->Refresh();
    }
    fill->Show();
    fill->ClearHidden();
}

void TFigr11Win::AddFillPointAt(TPoint pixel) {
    TFillDlg* fill = FillDialog();
    if (!fill) return;
    TVec2 at;
    PixelToWorld(pixel, &at);
    // The search radius is converted to world units so that it looks the same at any zoom: with a
    // pixel width of 0.01 it is 5 * 0.01 = 0.05. The absolute value keeps it positive whichever
    // way the axis runs.
    const Real pixelWidth = fabsl(PixelToWorldX(1) - PixelToWorldX(0));
    const int16_t point = PointNear(at.x, at.y, FillClickPixels * pixelWidth);
    if (point < 0) return;
    std::string label;
    LabelOf(point, label);
    fill->AddPointLabel(label);
}

// True means the click has been used up. That holds even when no point lies near it and no label
// is added, so the caller should not treat it as an ordinary click.
bool TFigr11Win::OfferClickToFillDialog(TPoint pixel) {
    if (TFillDlg* fill = FillDialog(); !fill || !fill->WantsMouseClicks()) return false;
    AddFillPointAt(pixel);
    return true;
}

void TFigr11Win::CopyFillToImages() {
    TFillRegionList& fills = Figure().fillRegions;
    // The kv:: prefix is required, as the member of the same name would otherwise hide the free
    // function. A result of 0 means no fill was added, so the list and the painting can stay as
    // they are.
    if (kv::CopyFillToImages(Figure(), GeometryHooks().Images(), fills, CommandState().fillCopy) == 0) return;
    if (TFillDlg* fill = FillDialog(); fill && fill->IsCreated()) fill->FillRegionList();
    InvalidateBuffer(FigureLayer);
    Invalidate();
}

int TFigr11Win::RemoveDuplicateFillRegions(int from) {
    return kv::RemoveDuplicateFillRegions(Figure().fillRegions, from);
}

// --- the image stages on the window ---------------------------------------------------------

namespace {

// Builds the execution context for one image stage and returns what the stage returns. Within a
// running transformation the stage sees that transformation's pending step; otherwise it gets the
// scratch step, which the window reuses between calls.
template <class Run> auto OnWindowStep(TFigr11Win& w, TStep& scratch, Run&& run) {
    TStep& step = w.History().HasPending() ? w.History().Pending() : scratch;
    TExecContext ctx{w.Figure(), step, w.FirstExecution(), w.Environment(), nullptr};
    return run(ctx);
}

} // namespace

int TFigr11Win::CopyPointsForImages() {
    return OnWindowStep(*this, imageScratch_,
                        [&](TExecContext& ctx) { return GeometryHooks().CopyPointsForImages(ctx); });
}

void TFigr11Win::RotateDilateImages(int16_t centre, Real factor, Real radians) {
    OnWindowStep(*this, imageScratch_, [&](TExecContext& ctx) {
        GeometryHooks().RotateDilateImages(ctx, centre, factor, radians);
        return 0;
    });
}

void TFigr11Win::ReflectImagesEuclidean(int16_t a, int16_t b) {
    OnWindowStep(*this, imageScratch_, [&](TExecContext& ctx) {
        GeometryHooks().ReflectImagesEuclidean(ctx, a, b);
        return 0;
    });
}

void TFigr11Win::ReflectImagesHyperbolic(int16_t a, int16_t b) {
    OnWindowStep(*this, imageScratch_, [&](TExecContext& ctx) {
        GeometryHooks().ReflectImagesHyperbolic(ctx, a, b);
        return 0;
    });
}

void TFigr11Win::ReflectImagesSpherical(int16_t a, int16_t b) {
    OnWindowStep(*this, imageScratch_, [&](TExecContext& ctx) {
        GeometryHooks().ReflectImagesSpherical(ctx, a, b);
        return 0;
    });
}

int16_t TFigr11Win::AddImagePoint(int16_t source, int16_t group, int16_t code, int16_t type, bool reuse) {
    return OnWindowStep(*this, imageScratch_, [&](TExecContext& ctx) {
        return GeometryHooks().AddImagePoint(ctx, source, group, code, type, reuse);
    });
}

int16_t TFigr11Win::CreateImages(int16_t type, bool reuse, int excludedLine) {
    // Comes before the context is built, so the images are created with the present options even
    // if no command has passed them on.
    SyncImageOptions();
    return OnWindowStep(*this, imageScratch_,
                        [&](TExecContext& ctx) { return kv::CreateImages(ctx, type, reuse, excludedLine); });
}

// --- options ----------------------------------------------------------------------------------

void TFigr11Win::SetAlwaysNextLabel(bool on) {
    alwaysNextLabel_ = on;
    SyncImageOptions();
}

// Copies the two options into the image work, which does not follow later changes by itself. A new
// command that creates images should therefore call this before running its step.
void TFigr11Win::SyncImageOptions() {
    TImageWork& work = GeometryHooks().Images();
    work.keepPens = CommandState().copyAttributes;
    work.alwaysNextLabel = alwaysNextLabel_;
}

} // namespace kv
