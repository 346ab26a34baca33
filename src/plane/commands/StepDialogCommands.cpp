#include "plane/commands/StepDialogCommands.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "engine/dialogs/DoUndoDlg.h"
#include "engine/model/History.h"
#include "engine/model/Lookups.h"
#include "framework/CommandIds.h"
#include "framework/Dialogs.h"
#include "kernel/Capacities.h"
#include "kernel/LabelCode.h"
#include "kernel/MessageCodes.h"
#include "kernel/StringIds.h"
#include "platform/CommandTable.h"
#include "platform/Resources.h"

namespace kv {

namespace {

constexpr int CmRandomPointOnSegmentId = 730;
constexpr int CmRandomPointOnCircleId = 731;
constexpr int CmPolygonCentroidId = 765;
constexpr int CmVertexCentroidId = 766;
constexpr int CmGlideReflectId = 756;
constexpr int CmInvertId = 802;
constexpr int CmRectCircleArrayId = 663;
constexpr int CmTriCircleArrayId = 664;
constexpr int CmBrocardPointId = 732;
constexpr int CmFermatPointId = 725;

constexpr int RandomPointCaption = 270;     // "ponto qualquer"
constexpr int OnString = 202;               // "sobre"
constexpr int PolygonCentroidCaption = 783; // "centróide do polígono"

// The one-line prompt takes two characters less than its size.
constexpr int PromptSize(int chars) {
    return chars + 2;
}
// The segment's two labels.
constexpr int SegmentLabelChars = 20;
// The centroid's labels go to one text of the step, which keeps 40 characters.
constexpr int CentroidLabelChars = StepTextFieldBytes - 1;
// A label list read from a prompt.
constexpr int ListCapacity = 99;
// Reference 39 of a transformation step: negative lets its images take existing
// points at the same place; 1 keeps them apart ("Salvar legendas" off).
constexpr int ReuseRef = 39;
// The arrays' style triple.
constexpr int ArrayStyleRef = 4;
// The defaults of the array dialogs; the triangular one keeps the columns hidden.
constexpr const char* DefaultRows = "3";
constexpr const char* DefaultColumns = "4";
constexpr const char* DefaultRadius = "1.00";

// The points of the first two labels of a list, defined or not; fewer than two: false.
bool FirstTwoPoints(TFigureModel& model, std::string_view text, int16_t& a, int16_t& b) {
    int16_t list[ListCapacity + 1];
    const int last = model.ParseLabelList(text, list, ListCapacity);
    int16_t found[2];
    int n = 0;
    for (int i = 0; i <= last && n < 2; ++i)
        if (list[i] != LabelListMark) found[n++] = list[i];
    if (n < 2) return false;
    a = found[0];
    b = found[1];
    return true;
}

// Exactly two defined points named by the text.
bool TwoDefinedPoints(TFigureModel& model, std::string_view text, int16_t& a, int16_t& b) {
    int16_t list[4];
    if (model.ParseDefinedLabels(text, list, 3) != 2) return false;
    a = list[0];
    b = list[1];
    return true;
}

// A typed count; a text that is no number counts as 0. Integers saturate at the
// 32-bit limits, so products of two fit in 64 bits.
int64_t TypedCount(const std::string& text) {
    return ParseIntegerField(text).value_or(0);
}

} // namespace

void TStepDialogCommands::Register(TCommandTable& table, TModuleOf<TStepDialogCommands> of) {
    TModuleCommands<TStepDialogCommands> m(table, of);
    m.On(CmRandomPointOnSegmentId, &TStepDialogCommands::CmRandomPointOnSegment);
    m.On(CmRandomPointOnCircleId, &TStepDialogCommands::CmRandomPointOnCircle);
    m.On(CmPolygonCentroidId, &TStepDialogCommands::CmPolygonCentroid);
    m.On(CmVertexCentroidId, &TStepDialogCommands::CmVertexCentroid);
    m.On(CmTranslateId, &TStepDialogCommands::CmTranslate);
    m.On(CmGlideReflectId, &TStepDialogCommands::CmGlideReflect);
    m.On(CmInvertId, &TStepDialogCommands::CmInvert);
    m.On(CmRectCircleArrayId, &TStepDialogCommands::CmRectCircleArray);
    m.On(CmTriCircleArrayId, &TStepDialogCommands::CmTriCircleArray);
    m.On(CmBrocardPointId, &TStepDialogCommands::CmBrocardPoint);
    m.On(CmFermatPointId, &TStepDialogCommands::CmFermatPoint);
}

// --- the protocol --------------------------------------------------------------------------

bool TStepDialogCommands::CommitDialogStep() {
    // Whatever the step reserved or made is given back on failure, even when the
    // tables filled up before the executor could reserve all it meant to.
    return host_.BeginSteps().RunAndCommit(TCommitPolicy::Redraw) == 0;
}

// --- random points -------------------------------------------------------------------------

void TStepDialogCommands::CmRandomPointOnSegment() {
    std::string text;
    if (!host_.Figure().DefinedLabelsText(text, 2)) return;
    TInpDlg dlg(host_.DialogParent(), LoadString(RandomPointCaption),
                LoadString(OnString) + " " + LoadString(StringSegment), &text, PromptSize(SegmentLabelChars));
    if (dlg.Execute() != IdOk) return;
    int16_t a = -1, b = -1, line = -1;
    int16_t code = 0;
    if (!FirstTwoPoints(host_.Figure(), text, a, b))
        code = CodeCannotUnderstand;
    else if (!host_.Figure().IsPointDefined(a) || !host_.Figure().IsPointDefined(b))
        code = CodeNotFound;
    else if ((line = FindLineThrough(host_.Figure(), a, b)) < 0)
        code = CodeNotFound;
    else if (host_.Figure().segments[line].count >= MaxPointsOnSegment)
        // The line could not list the new point.
        code = CodeNoRoom;
    if (code) {
        host_.ShowCode(code);
        return;
    }
    host_.History().BeginStep(81, {a, b, line});
    CommitDialogStep();
}

void TStepDialogCommands::CmRandomPointOnCircle() {
    int16_t circle = -1;
    if (!host_.ChooseCircle(circle) || !host_.Figure().IsCircleIndex(circle)) return;
    const TCircleRec& c = host_.Figure().circles[circle];
    if (c.count >= MaxPointsOnCircle) {
        host_.ShowCode(CodeNoRoom);
        return;
    }
    host_.History().BeginStep(82, {c.centre, c.count > 0 ? c.points[0] : int16_t{-1}, circle});
    CommitDialogStep();
}

// --- centroids -----------------------------------------------------------------------------

void TStepDialogCommands::CentroidCommand(int16_t variant) {
    std::string text;
    if (!host_.Figure().DefinedLabelsText(text, 3)) return;
    TInpDlg dlg(host_.DialogParent(),
                LoadString(variant == 2 ? PolygonCentroidCaption : StringCentroidOfPoint),
                LoadString(StringVertices), &text, PromptSize(CentroidLabelChars));
    if (dlg.Execute() != IdOk) return;
    TStep& step = host_.History().BeginStep(108, {variant});
    step.SetTexts({}, UpperCaseCp1252(text), {});
    if (!CommitDialogStep()) return;
    host_.RedrawTopLayer();
}

// --- transformations -------------------------------------------------------------------------

void TStepDialogCommands::TranslateCommand(bool glide) {
    std::string factor = "1.0", vector, selection;
    if (!host_.Figure().DefinedLabelsText(vector, 2)) return;
    // A figure that starts from given points transforms what the user names.
    if (host_.History().initialMark >= 0)
        selection = "ABC";
    else
        host_.Figure().DefinedLabelRange(selection);
    const char* resource =
        host_.IsHyperbolic() ? (glide ? "HGLIDER" : "TRANSLATE") : (glide ? "GLIDER" : "VECBOX");
    TGenDlg dlg(host_.DialogParent(), resource, StepTextFieldBytes, &factor, &vector, &selection);
    if (dlg.Execute() != IdOk) return;
    int16_t a = -1, b = -1;
    if (!TwoDefinedPoints(host_.Figure(), vector, a, b)) {
        if (glide) host_.ShowCode(CodeInconsistent);
        return;
    }
    // Setting the option again hands the image options to the image pass.
    host_.PrepareImages();
    TStep& step = host_.History().BeginStep(glide ? 150 : 145, {a, b});
    step.SetTexts(factor, UpperCaseCp1252(selection), {});
    if (!host_.History().saveLabels) step.refs[ReuseRef] = 1;
    if (!CommitDialogStep()) return;
    host_.CopyFillToImages();
    host_.FitViewToFigure();
    host_.TransformationDone();
}

void TStepDialogCommands::CmInvert() {
    std::string circle, unused, selection;
    if (!SuggestCircleLabels(host_.Figure(), circle, 0, unused)) {
        host_.ShowCode(CodeNeedsCircle);
        return;
    }
    host_.Figure().DefinedLabelRange(selection);
    TGenDlg dlg(host_.DialogParent(), "INVBOX", StepTextFieldBytes, &selection, &circle);
    if (dlg.Execute() != IdOk) return;
    int16_t o = -1, p = -1;
    int16_t code = 0;
    if (!TwoDefinedPoints(host_.Figure(), circle, o, p))
        code = CodeNotFound;
    else if (o == p)
        // A circle of radius 0 inverts nothing.
        code = CodeDuplicateLabel;
    if (code) {
        host_.ShowCode(code);
        return;
    }
    host_.PrepareImages();
    TStep& step = host_.History().BeginStep(148, {o, p});
    step.SetTexts({}, UpperCaseCp1252(selection), {});
    if (!host_.History().saveLabels) step.refs[ReuseRef] = 1;
    if (!CommitDialogStep()) return;
    host_.CopyFillToImages();
    host_.FitViewToFigure();
    // The images of lines and circles are circles the circle dialogs list.
    host_.RefreshObjectDialogs();
}

// --- arrays of circles -------------------------------------------------------------------------

void TStepDialogCommands::CircleArrayCommand(bool triangular) {
    std::string rows = DefaultRows, columns = DefaultColumns, radius = DefaultRadius;
    TGenDlg dlg(host_.DialogParent(), triangular ? "CIRCTRI" : "CIRCRECT", StepTextFieldBytes, &rows,
                &columns, &radius);
    if (dlg.Execute() != IdOk) return;
    const int64_t n = TypedCount(rows), m = TypedCount(columns);
    if (n <= 0 || m <= 0) {
        host_.ShowCode(CodeNothingToDo);
        return;
    }
    // Typed counts may be as large as 32 bits hold: the product is taken in 64 bits,
    // and the room is tested before anything is narrowed to the step's references.
    const int64_t e = triangular ? n * (n + 1) / 2 : n * m;
    const TFigureModel& f = host_.Figure();
    if (f.LastPoint() + 2 * e >= MaxPoints || f.LastCircle() + e > MaxCircles - 1) {
        host_.ShowCode(CodeTooLarge);
        return;
    }
    // e is at most 1001 here, and so are n and, for the rectangle, m.
    const auto columnsRef = static_cast<int16_t>(std::min<int64_t>(m, MaxPoints));
    TStep& step = host_.History().BeginStep(
        triangular ? 168 : 167,
        {static_cast<int16_t>(n), columnsRef, static_cast<int16_t>(2 * e), static_cast<int16_t>(e)});
    step.SetStyle(ArrayStyleRef, host_.StyleBoxPen());
    step.SetTexts(radius, {}, {});
    if (CommitDialogStep()) host_.FitViewToFigure();
    host_.RefreshObjectDialogs();
}

// --- triangle points -----------------------------------------------------------------------------

void TStepDialogCommands::CmBrocardPoint() {
    host_.ConstructTriangleCentres(126, StringBrocardPoint);
}

void TStepDialogCommands::CmFermatPoint() {
    host_.ConstructTriangleCentres(125, StringFermatPoint);
}

} // namespace kv
