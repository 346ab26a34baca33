// The triangle, point and circle commands of the construction windows.

#include "engine/commands/CircleCommands.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "engine/dialogs/ConstructionDlgHost.h"
#include "engine/dialogs/DoUndoDlg.h"
#include "engine/dialogs/RingDlg.h"
#include "engine/exec/BasicSteps.h"
#include "engine/model/FigureModel.h"
#include "engine/model/History.h"
#include "engine/model/Lookups.h"
#include "engine/model/PastedNumbers.h"
#include "engine/model/StepTypes.h"
#include "framework/CommandIds.h"
#include "framework/Dialogs.h"
#include "kernel/LabelCode.h"
#include "kernel/MessageCodes.h"
#include "kernel/Random.h"
#include "platform/Resources.h"

namespace kv {

namespace {

// Commands of this section.
constexpr int CmTriangleAAAId = 700;
constexpr int CmTriangleASAId = 702;
constexpr int CmTriangleSASId = 703;
constexpr int CmTriangleSSSId = 704;
constexpr int CmTriangleHLId = 798;
constexpr int CmCircumcentreId = 767;
constexpr int CmIncentreId = 717;
constexpr int CmOrthocentreId = 723;
constexpr int CmCircumcircleId = 761;
constexpr int CmIncircleId = 762;
constexpr int CmExcircleId = 769;
constexpr int CmPolarTriangleId = 837;
constexpr int CmDivideCircleId = 778;
// The three relative ids must stay consecutive: they are registered as one range, and
// CmRelativeCoords derives its count from the distance to this one, so 794 gives 1, 795 gives 2
// and 796 gives 3.
constexpr int CmRelative1Id = 794;
constexpr int CmRelative2Id = 795;
constexpr int CmRelative3Id = 796;
constexpr int CmPastePointsId = 734;
constexpr int CmApolloniusId = 768;
constexpr int CmSoddyId = 1135;
constexpr int CmTangentCirclesId = 1134;
constexpr int CmCircleRingId = 667;
constexpr int CmCommonTangentsId = 797;
constexpr int CmTangentsId = 803;
constexpr int CmLineCircleId = 781;
constexpr int CmCircleCircleId = 782;
constexpr int CmDeleteCircleId = 758;
constexpr int CmCircleAttributesId = 786;
constexpr int CmLineAttributesId = 784;
constexpr int CmAttachRegularId = 808;

// Strings.
constexpr int CircumcentreCaption = 212;
constexpr int IncentreCaption = 213;
constexpr int OrthocentreCaption = 778;
constexpr int CircumcircleCaption = 277;
constexpr int IncircleCaption = 278;
constexpr int ExcircleCaption = 295;
constexpr int PolarTriangleCaption = 253;
constexpr int ListTrianglesPrompt = 276;
constexpr int TangentCirclesCaption = 697;
constexpr int ThreeCentresPrompt = 699;

// Characters a generic dialog's text holds (as a step's text field).
constexpr int DialogTextSize = 40;
// The longest text of a pen-attribute step.
constexpr size_t PenTextMax = 120;
// The circle-by-radius step's random number: the new point's angle in 1/10000 turns.
constexpr int RadiusPointPositions = 10000;

// Triangle dialogs: resource names, step types and the initial texts for plane,
// hyperbolic and spherical windows.
struct TTriangleData {
    const char* resource;
    int16_t stepType;
    // The first index is the geometry (0 plane, 1 hyperbolic, 2 spherical) and the second the
    // dialog field, so texts[2][0] is the first field's start value in a spherical window.
    const char* texts[3][3];
};
// The row number is the `kind` of ConstructTriangleFromData, so the rows must keep the order of
// the Ids array in CmTriangle. Moving a row in one place alone would open the wrong dialog for a
// command.
constexpr TTriangleData TriangleData[] = {
    {"AAADATA", 50, {{"30.0", "40.0", "50.0"}, {"30.0", "40.0", "50.0"}, {"65.0", "70.0", "75.0"}}},
    {"ASADATA", 51, {{"45.0", "5.0", "60.0"}, {"45.0", "5.0", "60.0"}, {"45.0", "5.0", "60.0"}}},
    {"SASDATA", 52, {{"5.0", "60.0", "8.0"}, {"1.0", "60.0", "1.6"}, {"0.785", "60.0", "1.047"}}},
    {"SSSDATA", 53, {{"4.0", "5.0", "6.0"}, {"1.0", "1.3", "1.6"}, {"0.7", "0.9", "1.1"}}},
    {"HLDATA", 67, {{"29.0", "1.0", "20.0"}, {"1.6", "1.0", "1.0"}, {"1.1", "1.0", "0.7"}}},
};

// The labels of a parsed list without the token marks, at most `n` of them.
int PlainLabels(const int16_t* list, int last, int16_t* out, int n) {
    // `last` is an inclusive index, so a negative one yields no labels. Because the count stops at
    // `n`, a caller that wants exactly two labels passes room for three: a result of 3 then
    // reveals the surplus.
    int count = 0;
    for (int i = 0; i <= last && count < n; ++i)
        if (list[i] != LabelListMark) out[count++] = list[i];
    return count;
}

// A cut before position k keeps every label whole: labels run from a letter over
// digits, subscript marks and primes.
bool LabelBoundary(std::string_view text, size_t k) {
    // Both ends of the text count as boundaries. In between, only the character at k decides: in
    // "A1B2" a cut at 2 falls before B and is accepted, while a cut at 3 falls before the digit 2
    // and would split B2.
    if (k == 0 || k >= text.size()) return true;
    const char c = text[k];
    return !(c >= '0' && c <= '9') && c != '\'' && c != '_';
}

// Shortens a text to at most `max` characters by stepping back from the limit to the nearest
// boundary: "A1B2" with a limit of 3 becomes "A1". A single label longer than the limit leaves an
// empty text. The result is a view into the argument, so it must be used while that text lives.
std::string_view CutAtLabelBoundary(std::string_view text, size_t max) {
    if (text.size() <= max) return text;
    size_t k = max;
    while (k > 0 && !LabelBoundary(text, k))
        --k;
    return text.substr(0, k);
}

// How many listed points two point lists share, up to 2; the first shared one.
int SharedPoints(const int16_t* a, int na, const int16_t* b, int nb, int16_t& first) {
    // Both entries start at -1, so `first` is negative when nothing is shared, and callers can
    // store it in a step as "no common point". Negative counts are treated as empty lists.
    int16_t out[2] = {-1, -1};
    const int n = FirstTwoCommon(a, std::max(na, 0), b, std::max(nb, 0), out);
    first = out[0];
    return n;
}

// The commands that open a modeless circle dialog.
constexpr std::pair<int, TCircleDialog> CircleDialogCommands[] = {
    {CmSoddyId, TCircleDialog::Soddy},
    {CmCircleRingId, TCircleDialog::Ring},
    {CmCommonTangentsId, TCircleDialog::CommonTangents},
    {CmTangentsId, TCircleDialog::Tangents},
    {CmLineCircleId, TCircleDialog::LineCircle},
    {CmCircleCircleId, TCircleDialog::CircleCircle},
    {CmDeleteCircleId, TCircleDialog::DeleteCircle},
};

} // namespace

// Connects the dialog numbers with the methods that carry out their input. The numbers must match
// those given to ShowDoUndoDialog: the relative coordinates use 5 to 7, that is 4 plus the count,
// dividing a circle uses 8 and attaching a polygon 14. The order of the texts is also shared with
// the place where the dialog is filled.
void TCircleCommands::RegisterDialogs(TDialogCommandTable& table, TModuleOf<TCircleCommands> of) {
    TModuleDialogs<TCircleCommands> d(table, of);
    // clang-format off
    for (int k = 1; k <= 3; ++k)
        d.On(4 + k, [k](TCircleCommands& m, const TDialogArgs& a) { return m.DoRelativeCoords(k, a.texts[0], a.texts[1], a.texts[2], a.texts[3]); });
    d.On(8, [](TCircleCommands& m, const TDialogArgs& a) { return m.DoDivideCircle(a.texts[0], a.texts[1]); });
    d.On(14, [](TCircleCommands& m, const TDialogArgs& a) { return m.DoAttachRegularPolygon(a.texts[0], a.texts[1]); });
    // For the ring, `option` carries the number of circles and `extra` the mode; DoCircleRing
    // checks the range of both.
    d.On(23, [](TCircleCommands& m, const TDialogArgs& a) { return m.DoCircleRing(a.texts[0], a.texts[1], a.option, a.extra); });
    // clang-format on
}

// Binds the menu ids to their handlers. Handlers that need to know which command was chosen are
// registered through OnRange, even for a single id, because they take the id as an argument.
void TCircleCommands::Register(TCommandTable& table, TModuleOf<TCircleCommands> of) {
    TModuleCommands<TCircleCommands> m(table, of);
    // The triangle ids have gaps (700, 702 to 704, 798), so each one is registered as a range of
    // its own instead of one span that would claim foreign ids.
    for (int id : {CmTriangleAAAId, CmTriangleASAId, CmTriangleSASId, CmTriangleSSSId, CmTriangleHLId})
        m.OnRange(id, id, &TCircleCommands::CmTriangle);
    m.On(CmCircumcentreId, &TCircleCommands::CmCircumcentre);
    m.On(CmIncentreId, &TCircleCommands::CmIncentre);
    m.On(CmOrthocentreId, &TCircleCommands::CmOrthocentre);
    m.On(CmCircumcircleId, &TCircleCommands::CmCircumcircle);
    m.On(CmIncircleId, &TCircleCommands::CmIncircle);
    m.On(CmExcircleId, &TCircleCommands::CmExcircle);
    m.On(CmPolarTriangleId, &TCircleCommands::CmPolarTriangle);
    m.On(CmDivideCircleId, &TCircleCommands::CmDivideCircle);
    m.OnRange(CmRelative1Id, CmRelative3Id, &TCircleCommands::CmRelativeCoords);
    m.On(CmPastePointsId, &TCircleCommands::PastePoints);
    m.On(CmRadiusCentreId, &TCircleCommands::CmCircleOrArc);
    m.On(CmApolloniusId, &TCircleCommands::CmApollonius);
    m.On(CmTangentCirclesId, &TCircleCommands::CmTangentCircles);
    // Registration and CmCircleDialog read the same table, so a further modeless circle dialog
    // needs just a new row there.
    for (const auto& entry : CircleDialogCommands)
        m.OnRange(entry.first, entry.first, &TCircleCommands::CmCircleDialog);
    m.On(CmCircleAttributesId, &TCircleCommands::CmCircleAttributes);
    m.On(CmLineAttributesId, &TCircleCommands::CmLineAttributes);
    m.On(CmAttachRegularId, &TCircleCommands::CmAttachRegular);
}

void TCircleCommands::CmTriangle(int id) {
    // The position in this array becomes the `kind`: id 703 stands at index 2 and therefore
    // selects the SASDATA row of TriangleData.
    static constexpr int Ids[] = {CmTriangleAAAId, CmTriangleASAId, CmTriangleSASId, CmTriangleSSSId,
                                  CmTriangleHLId};
    for (int kind = 0; kind < 5; ++kind)
        if (Ids[kind] == id) ConstructTriangleFromData(kind);
}

// --- triangles ---------------------------------------------------------------------------------

void TCircleCommands::ConstructTriangleFromData(int kind) {
    // Builds a triangle from three numbers typed in a dialog. The texts go into the step as typed
    // and are not evaluated here; whether they describe a possible triangle comes out when the
    // step is run.
    if (kind < 0 || kind > 4) return;
    const TTriangleData& data = TriangleData[kind];
    // The sphere is asked for first, so a spherical figure gets index 2 whatever the hyperbolic
    // test would say. The index picks start values that suit the geometry.
    const int geometry = host_.Figure().IsSpherical() ? 2 : host_.Figure().IsHyperbolic() ? 1 : 0;
    std::string texts[3];
    for (int i = 0; i < 3; ++i)
        texts[i] = data.texts[geometry][i];
    TGenDlg dlg(host_.DialogParent(), data.resource, DialogTextSize, &texts[0], &texts[1], &texts[2]);
    // Nothing has been begun in the history up to here, so cancelling needs no clean-up.
    if (dlg.Execute() != IdOk) return;
    TStep& step = host_.History().BeginStep(data.stepType);
    step.SetTexts(texts[0], texts[1], texts[2]);
    step.SetStyle(3, host_.StyleBoxPen());
    host_.BeginSteps().RunAndCommit(TCommitPolicy::FitView);
    host_.UpdateMenu(0);
}

// Shared by the centre, circle and polar triangle commands: asks for a list of triangles and adds
// one step per triangle, each committed on its own. Triangles already built therefore stay when a
// later one fails. The step type decides whether side lines and a pen are stored as well.
void TCircleCommands::ConstructTriangleCentres(int16_t stepType, int captionString, int variant) {
    std::string text;
    if (!host_.Figure().DefinedLabelsText(text, 3)) return;
    TInpDlg dlg(host_.DialogParent(), LoadString(captionString), LoadString(ListTrianglesPrompt), &text,
                DialogTextSize);
    if (dlg.Execute() != IdOk) return;
    std::array<int16_t, 100> list{};
    // The limit 99 is the highest index the parser may fill, one less than the array size. The
    // returned value is an index too, not a count.
    const int last = host_.Figure().ParseLabelList(text, list.data(), 99);
    // Three labels and the mark that closes their token take up indices 0 to 3, so a last index of
    // 2 or less cannot hold a full triangle.
    if (last <= 2) {
        host_.ShowCode(CodeCannotUnderstand);
        return;
    }
    // Step types 132 and 134, the incircle and the excircle, also store the three sides, so these
    // must exist as lines in the figure.
    const bool sides = stepType == 132 || stepType == 134;
    int16_t code = 0;
    // Each round takes three labels and steps over the token mark behind them: for "ABC DEF" the
    // triangles start at indices 0 and 4. Any code other than 0 ends the list, a negative remark
    // included.
    for (int i = 0; i + 2 <= last && code == 0; i += 4) {
        const int16_t a = list[i], b = list[i + 1], c = list[i + 2];
        // A triple with an undefined point is passed over without a message, and the list goes on
        // with the next one.
        if (!host_.Figure().IsPointDefined(a) || !host_.Figure().IsPointDefined(b) ||
            !host_.Figure().IsPointDefined(c))
            continue;
        TStep& step = host_.History().BeginStep(stepType, {a, b, c});
        step.variant = static_cast<uint8_t>(variant);
        if (sides) {
            const int16_t lines[3] = {FindLineThrough(host_.Figure(), a, b),
                                      FindLineThrough(host_.Figure(), b, c),
                                      FindLineThrough(host_.Figure(), c, a)};
            if (lines[0] < 0 || lines[1] < 0 || lines[2] < 0) {
                // The step has already been begun at this point, so it must be taken back before
                // leaving; otherwise it would stay pending in the history.
                host_.History().DropPending();
                host_.ShowCode(CodeNoSuchLine);
                return;
            }
            for (int k = 0; k < 3; ++k)
                step.refs[3 + k] = lines[k];
            // The refs 0 to 2 hold the vertices and 3 to 5 the sides in the order ab, bc, ca, so
            // the pen is set with index 6 here, against 4 for the types without sides.
            step.SetStyle(6, host_.StyleBoxPen());
        } else if (stepType == 131 || stepType == 170) {
            step.SetStyle(4, host_.StyleBoxPen());
        }
        // A refusal is told by the transaction and ends the list.
        code = host_.BeginSteps().RunAndCommit(TCommitPolicy::Redraw, false);
    }
}

void TCircleCommands::CmCircumcentre() {
    ConstructTriangleCentres(124, CircumcentreCaption, 0);
}
void TCircleCommands::CmIncentre() {
    ConstructTriangleCentres(107, IncentreCaption, 0);
}
void TCircleCommands::CmOrthocentre() {
    ConstructTriangleCentres(128, OrthocentreCaption, 0);
}
void TCircleCommands::CmCircumcircle() {
    ConstructTriangleCentres(131, CircumcircleCaption, 0);
    // This command adds a circle, so open dialogs that list objects have to be brought up to date.
    // The centre commands leave this call out.
    host_.RefreshObjectDialogs();
}
void TCircleCommands::CmIncircle() {
    ConstructTriangleCentres(132, IncircleCaption, 0);
    host_.RefreshObjectDialogs();
}
void TCircleCommands::CmExcircle() {
    ConstructTriangleCentres(134, ExcircleCaption, 0);
    host_.RefreshObjectDialogs();
}
void TCircleCommands::CmPolarTriangle() {
    ConstructTriangleCentres(170, PolarTriangleCaption, 0);
}

// --- points on circles, relative coordinates, pasted points -------------------------------------

void TCircleCommands::CmDivideCircle() {
    // Needs a circle to propose and at least one free point slot: LastPoint is an index, so
    // MaxPoints - 1 means the table is full.
    if (host_.Figure().LastCircle() < 0 || host_.Figure().LastPoint() >= MaxPoints - 1) return;
    std::string name;
    host_.Figure().CircleName(host_.Figure().LastCircle(), name);
    // The 8 is the dialog number registered for DoDivideCircle and 102 the step type which that
    // method begins; the two texts arrive there as labels and angle.
    host_.ShowDoUndoDialog({"CDIVIS", 8, 102, {name, "60.0"}});
}

// Carries out the divide dialog for a list of pairs, each a centre and a point on its circle,
// using the same angle text for every pair. Each pair is committed separately, so an error stops
// the list but keeps the points made before it. The result is 0 or the code for the dialog to
// show.
int16_t TCircleCommands::DoDivideCircle(const std::string& labels, const std::string& angle) {
    std::array<int16_t, 99> list{};
    const int last = host_.Figure().ParseLabelList(labels, list.data(), 98);
    int16_t code = 0;
    // A pair and its token mark take three entries, so "OA PB" is read at indices 0 and 3.
    for (int i = 0; i + 1 <= last && code == 0; i += 3) {
        const int16_t c = list[i], p = list[i + 1];
        // Undefined labels skip the pair, whereas a repeated label or a missing circle ends the
        // list with a code.
        if (!host_.Figure().IsPointDefined(c) || !host_.Figure().IsPointDefined(p)) continue;
        if (c == p) {
            code = CodeDuplicateLabel;
            break;
        }
        const int16_t circle = FindCircleThrough(host_.Figure(), c, p);
        if (circle < 0) {
            code = CodeNoSuchSegment;
            break;
        }
        host_.History().BeginStep(102, {c, p, circle}).SetText(angle);
        TStepTransaction txn = host_.BeginSteps();
        code = txn.Run(false);
        // A commit can fail although the run reported nothing; the caller then still needs a code
        // other than 0, and lack of room is reported.
        if (!txn.Commit(TCommitPolicy::Redraw) && code == 0) code = CodeNoRoom;
    }
    // The view is fitted once after the whole list, not after every step.
    if (code == 0) host_.FitViewToFigure();
    return code;
}

// Proposes the last k + 1 labels and equal fractions for a point on a segment (k = 1), in a
// triangle (k = 2) or in a tetrahedron (k = 3), then leaves the work to DoRelativeCoords.
void TCircleCommands::CmRelativeCoords(int id) {
    const int k = id - CmRelative1Id + 1;
    if (k < 1 || k > 3 || host_.Figure().LastPoint() >= MaxPoints - 1) return;
    // Asked before the dialog opens, so that the user does not fill in fields for a step that
    // would be refused afterwards. DoRelativeCoords repeats the test for input that reaches it
    // from the dialog.
    if (const int16_t code = RelativeCoordsRefused(k)) {
        host_.ShowCode(code);
        return;
    }
    // A spherical figure is not treated as solid here even when it reports three dimensions;
    // DoRelativeCoords uses the same condition, and the two must agree for the undo type to match
    // the step made.
    const bool solid = host_.Figure().IsThreeDimensional() && !host_.Figure().IsSpherical();
    const int16_t undoType = solid || k == 3 ? 401 : k == 1 ? 101 : 106;
    std::string labels;
    host_.Figure().LastLabelsText(labels, k + 1, k + 1);
    // Equal shares for all k + 1 vertices: k = 1 proposes 1/2, the midpoint, and k = 2 proposes
    // 1/3 twice, which leaves 1/3 for the third vertex and so gives the centroid.
    const std::string fraction = "1/" + std::to_string(k + 1);
    const std::string texts[3] = {fraction, k >= 2 ? fraction : "", k >= 3 ? fraction : ""};
    host_.ShowDoUndoDialog({"RELCOO" + std::to_string(k),
                            static_cast<int16_t>(k + 4),
                            undoType,
                            {labels, texts[0], texts[1], texts[2]}});
}

// Makes the point just created visible in a solid window. It works on the last point of the
// figure, so it has to be called right after the commit, before another step adds points.
void TCircleCommands::ShowNewSolidPoint() {
    const int16_t p = host_.Figure().LastPoint();
    if (p < 0) return;
    host_.ProjectPoints(p);
    host_.Figure().attrs[p].labelShown = 1;
    host_.Figure().attrs[p].mark = PointMarkFilledDot;
}

// The point in a triangle is an affine combination of the vertices, which the plane
// windows place and the sphere does not: its step would make nothing there, so the
// command is refused before anything is asked or committed. Spherical documents that
// hold such a step still open; the step makes nothing when they replay.
int16_t TCircleCommands::RelativeCoordsRefused(int count) {
    return count == 2 && host_.Figure().IsSpherical() ? CodeNoTrianglePointOnSphere : int16_t{0};
}

// Carries out the relative coordinate dialogs. One fraction accepts a list of segments; two or
// three fractions describe a single point. Solid windows use step type 401, which stores the count
// first, while flat ones use 101 for a segment and 106 for a triangle.
int16_t TCircleCommands::DoRelativeCoords(int count, const std::string& labels, const std::string& text1,
                                          const std::string& text2, const std::string& text3) {
    if (const int16_t code = RelativeCoordsRefused(count)) return code;
    std::array<int16_t, 99> list{};
    const int last = host_.Figure().ParseLabelList(labels, list.data(), 98);
    const bool solid = host_.Figure().IsThreeDimensional() && !host_.Figure().IsSpherical();
    int16_t code = 0;
    if (count == 1) {
        // Pairs are separated by a token mark, hence the stride of 3. Unlike in DoDivideCircle, an
        // undefined label here ends the list with a code instead of being skipped.
        for (int i = 0; i + 1 <= last && code == 0; i += 3) {
            const int16_t a = list[i], b = list[i + 1];
            if (!host_.Figure().IsPointDefined(a) || !host_.Figure().IsPointDefined(b)) {
                code = CodeNotFound;
                break;
            }
            if (a == b) {
                code = CodeDuplicateLabel;
                break;
            }
            if (solid) {
                // In space the two points are enough; the leading 1 tells the shared step type how
                // many fractions to expect.
                host_.History().BeginStep(401, {1, a, b}).SetText(text1);
            } else {
                // In flat windows the step refers to the line as well, so two points that are not
                // joined by a line are refused.
                const int16_t line = FindLineThrough(host_.Figure(), a, b);
                if (line < 0) {
                    code = CodeNoSuchSegment;
                    break;
                }
                host_.History().BeginStep(101, {a, b, line}).SetText(text1);
            }
            TStepTransaction txn = host_.BeginSteps();
            code = txn.Run(false);
            // Leaving the loop here also keeps ShowNewSolidPoint from touching an older point when
            // no new one was committed.
            if (!txn.Commit(TCommitPolicy::Redraw)) {
                if (code == 0) code = CodeNoRoom;
                break;
            }
            if (solid) ShowNewSolidPoint();
        }
        // Solid points were already projected one by one in the loop, so the view is fitted for
        // flat figures only.
        if (code == 0 && !solid) host_.FitViewToFigure();
        return code;
    }
    if (solid && (count == 2 || count == 3)) {
        // Exactly k + 1 labels, all of them points.
        std::array<int16_t, 99> plain{};
        // Marks are removed before counting, so "ABC" and "A B C" give the same number of labels.
        // The room of 99 lets surplus labels show up in the count and be refused.
        const int labelsRead = PlainLabels(list.data(), last, plain.data(), 99);
        if (labelsRead != count + 1 || !host_.Figure().AllPointsDefined(count + 1, plain.data()))
            return CodeCannotUnderstand;
        TStep& step =
            host_.History().BeginStep(401, {static_cast<int16_t>(count), list[0], list[1], list[2], list[3]});
        step.SetTexts(text1, text2, text3);
        TStepTransaction txn = host_.BeginSteps();
        code = txn.Run(false);
        if (!txn.Commit(TCommitPolicy::Redraw)) return code ? code : CodeNoRoom;
        ShowNewSolidPoint();
        return 0;
    }
    if (count == 2) {
        if (last < 2 || !host_.Figure().IsPointDefined(list[0]) || !host_.Figure().IsPointDefined(list[1]) ||
            !host_.Figure().IsPointDefined(list[2]))
            return CodeNotFound;
        // The leading 2 is the number of fractions, followed by the three vertices; the third text
        // stays empty because two fractions fix the point.
        TStep& step = host_.History().BeginStep(106, {2, list[0], list[1], list[2]});
        step.SetTexts(text1, text2, "");
        TStepTransaction txn = host_.BeginSteps();
        code = txn.Run(false);
        if (!txn.Commit(TCommitPolicy::Redraw) && code == 0) code = CodeNoRoom;
        return code;
    }
    return 0;
}

// Turns the numbers on the clipboard into points, two numbers per point in the plane and three in
// space. Points made before a failing group stay in the figure. A message appears at most once,
// after the loop.
void TCircleCommands::PastePoints() {
    const std::optional<std::string> text = host_.ClipboardText();
    if (!text || text->empty()) {
        host_.ShowCode(CodeNothingToDo);
        return;
    }
    const bool space = host_.Figure().IsThreeDimensional();
    int16_t last = 0;
    for (const TPastedGroup& group : ReadPastedNumbers(*text, space ? 3 : 2)) {
        // A number too long for a step's field is refused, not cut into another one.
        if (group.code > 0) {
            // `last` keeps the outcome of the group handled most recently, which is what the
            // messages below go by. In space the next group is still tried, while in the plane the
            // first failure ends the paste.
            last = group.code;
            if (space) continue;
            break;
        }
        if (space) {
            last = host_.PointByXYZ(group.numbers[0], group.numbers[1], group.numbers[2]);
        } else {
            last = host_.PointByXY(group.numbers[0], group.numbers[1]);
            if (last > 0) break;
        }
    }
    // An out-of-range number is reported as such; other positive codes are shown as "nothing to
    // do". Zero and negative results stay silent.
    if (last == CodeOutOfRange) {
        host_.ShowCode(last);
    } else if (last > 0) {
        host_.ShowCode(CodeNothingToDo);
    }
}

// --- circles and arcs ---------------------------------------------------------------------------

void TCircleCommands::CmCircleOrArc() {
    // A circle needs an existing point as centre and may add a point of its own, so both an empty
    // and a full point table keep the dialog closed.
    if (host_.Figure().LastPoint() < 0 || host_.Figure().LastPoint() >= MaxPoints - 1) return;
    host_.ShowCircleDialog(TCircleDialog::CircleOrArc);
}

// Builds what the circle dialog asks for: kind 1 is a circle through a point, 2 a circle by
// radius, 3 an arc between two points and 4 an arc by angle. Each case resolves its labels before
// it begins a step, so an unknown label returns without leaving a pending one. The result is 0 or
// a positive code for the dialog.
int16_t TCircleCommands::MakeCircleOrArc(int kind, const TArcTexts& texts, bool option) {
    if (kind < 1 || kind > 4) return 0;
    const int16_t centre = host_.Figure().FindLabel(texts.centre);
    if (centre < 0) return CodeNotFound;
    // Begun before the radius point is drawn, so that a circle given back leaves the
    // generator as it was.
    TStepTransaction txn = host_.BeginSteps();
    TStep* step = nullptr;
    switch (kind) {
    case 1: {
        const int16_t p = host_.Figure().FindLabel(texts.through);
        if (p < 0) return CodeNotFound;
        step = &host_.History().BeginStep(91, {centre, p});
        break;
    }
    case 2: {
        // Drawn once: every replay puts the circle's point at the same place.
        const auto n = static_cast<int16_t>(host_.Random().Next31() % RadiusPointPositions);
        step = &host_.History().BeginStep(92, {centre, n});
        step->SetText(UpperCaseFormula(texts.radius));
        break;
    }
    case 3: {
        const int16_t s = host_.Figure().FindLabel(texts.start), e = host_.Figure().FindLabel(texts.end);
        if (s < 0 || e < 0) return CodeNotFound;
        step = &host_.History().BeginStep(93, {centre, s, e});
        // The option is recorded in the step's variant, so a replay makes the same choice without
        // asking the dialog.
        step->variant = option ? 1 : 0;
        break;
    }
    default: {
        const int16_t s = host_.Figure().FindLabel(texts.start);
        if (s < 0) return CodeNotFound;
        step = &host_.History().BeginStep(94, {centre, s});
        step->SetText(UpperCaseFormula(texts.angle));
        break;
    }
    }
    step->SetStyle(3, host_.StyleBoxPen());
    const int16_t code = txn.Run(false);
    // Below 0: done, with a remark.
    if (code < 0) txn.SetCode(0);
    // The object dialogs are refreshed only after a successful commit, since a circle given back
    // changes nothing they show.
    if (txn.Commit(TCommitPolicy::FitView)) {
        host_.RefreshObjectDialogs();
        return 0;
    }
    return code > 0 ? code : CodeNoRoom;
}

void TCircleCommands::CmApollonius() {
    std::string a, b, ratio = "2.0";
    host_.Figure().LastLabelsText(b, 1, 1);
    const int last = host_.Figure().LastPoint();
    // The last point is proposed as the second label and the one before it as the first; with a
    // single point in the figure the first field starts empty.
    if (last >= 1) host_.Figure().LabelOf(last - 1, a);
    TGenDlg dlg(host_.DialogParent(), "APOLLO", DialogTextSize, &a, &b, &ratio);
    if (dlg.Execute() != IdOk) return;
    // Labels are put into upper case before the lookup, so "a" finds the point A.
    const int16_t pa = host_.Figure().FindLabel(UpperCaseFormula(a)),
                  pb = host_.Figure().FindLabel(UpperCaseFormula(b));
    if (pa < 0 || pb < 0) {
        host_.ShowCode(CodeCannotUnderstand);
        return;
    }
    TStep& step = host_.History().BeginStep(129, {pa, pb});
    step.SetStyle(3, host_.StyleBoxPen());
    step.SetText(ratio);
    host_.BeginSteps().RunAndCommit(TCommitPolicy::Redraw, false);
}

// Takes three circle indices, resolves their centres and begins one step for the circles touching
// all three. All centres are read before the step is begun, so an unusable circle returns without
// a pending step.
int16_t TCircleCommands::ConstructSoddyCircles(int a, int b, int c) {
    const int circles[3] = {a, b, c};
    int16_t centres[3];
    for (int k = 0; k < 3; ++k) {
        int16_t first = -1;
        if (!CircleDefiningPoints(circles[k], centres[k], first)) return CodeNotFound;
    }
    TStep& step = host_.History().BeginStep(127, {centres[0], centres[1], centres[2]});
    // The circles go into refs 7 to 9, apart from the centres in refs 0 to 2; the slots between
    // them are not free, as the pen is set with index 4.
    for (int k = 0; k < 3; ++k)
        step.refs[7 + k] = static_cast<int16_t>(circles[k]);
    step.SetStyle(4, host_.StyleBoxPen());
    step.variant = 1;
    TStepTransaction txn = host_.BeginSteps();
    const int16_t code = txn.Run(true);
    // A positive code is a refusal and returns before the commit. A negative one is a remark and
    // is cleared, so that the commit sees a plain success.
    if (code > 0) return code;
    txn.SetCode(0);
    if (!txn.Commit(TCommitPolicy::Quiet)) return txn.Code();
    // The quiet commit does not draw, so the layer is redrawn here explicitly.
    host_.RedrawLayer(0);
    host_.RefreshObjectDialogs();
    return 0;
}

void TCircleCommands::CmTangentCircles() {
    const TFigureModel& f = host_.Figure();
    // Three new points may be needed, so the last index has to be at least three below the end of
    // the point table.
    if (f.LastPoint() < 0 || f.LastPoint() >= MaxPoints - 3 || f.LastCircle() >= f.CircleCap() - 2) return;
    std::string text;
    if (!host_.Figure().DefinedLabelsText(text, 3)) return;
    TInpDlg dlg(host_.DialogParent(), LoadString(TangentCirclesCaption), LoadString(ThreeCentresPrompt),
                &text, 50);
    if (dlg.Execute() != IdOk) return;
    std::array<int16_t, 51> list{};
    const int last = host_.Figure().ParseLabelList(text, list.data(), 50);
    int16_t centres[3];
    // PlainLabels returns at most 3 here, so further labels after the third are ignored instead of
    // refused.
    if (PlainLabels(list.data(), last, centres, 3) < 3) {
        host_.ShowCode(CodeCannotUnderstand);
        return;
    }
    TStep& step = host_.History().BeginStep(133, {centres[0], centres[1], centres[2], 0});
    step.SetStyle(4, host_.StyleBoxPen());
    const int16_t code = host_.BeginSteps().RunAndCommit(TCommitPolicy::Redraw, false);
    if (code == 0)
        host_.RefreshObjectDialogs();
    else if (code < 0)
        host_.ShowCode(code); // a remark: the transaction tells only refusals
}

int16_t TCircleCommands::DoCircleRing(const std::string& inner, const std::string& outer, int count,
                                      int mode) {
    // Checked before the values are narrowed to 16 bits and stored, because the step's point and
    // circle counts are computed from them.
    if (count < 1 || count > RingMaxCircles || mode < 0 || mode > 2) return CodeOutOfRange;
    // Three points per circle, and one more in modes 1 and 2: six circles in mode 1 make 3 * 6 + 1
    // = 19 points. The step also records count + 1 circles, here 7.
    const int points = 3 * count + (mode > 0 ? 1 : 0);
    TStep& step =
        host_.History().BeginStep(169, {static_cast<int16_t>(count), static_cast<int16_t>(mode),
                                        static_cast<int16_t>(points), static_cast<int16_t>(count + 1)});
    step.SetStyle(4, host_.StyleBoxPen());
    step.SetTexts(inner, outer, "");
    TStepTransaction txn = host_.BeginSteps();
    const int16_t code = txn.Run(true);
    if (!txn.Commit(TCommitPolicy::Redraw)) return code ? code : CodeNoRoom;
    host_.FitViewToFigure();
    host_.RefreshObjectDialogs();
    return 0;
}

// --- intersections and tangents ------------------------------------------------------------------

bool TCircleCommands::CircleDefiningPoints(int circle, int16_t& centre, int16_t& first) {
    // Tells whether a circle can be used by the commands below and returns its centre and its
    // first listed point. Hidden circles and circles without a listed point are refused; the count
    // test also protects the access to points[0].
    const TFigureModel& f = host_.Figure();
    if (!f.IsCircleIndex(circle) || !f.circles[circle].shown || f.circles[circle].count < 1) return false;
    centre = f.circles[circle].centre;
    first = f.circles[circle].points[0];
    return true;
}

int16_t TCircleCommands::IntersectLineCircle(std::string_view line, int circle) {
    std::array<int16_t, 41> list{};
    const int last = host_.Figure().ParseLabelList(line, list.data(), 40);
    int16_t ab[3] = {-1, -1, -1};
    // Room for three labels lets a third one be noticed, so exactly two labels are accepted.
    if (PlainLabels(list.data(), last, ab, 3) != 2) return CodeCannotUnderstand;
    const TFigureModel& f = host_.Figure();
    const int16_t segment = FindLineThrough(f, ab[0], ab[1]);
    if (segment < 0) return CodeCannotUnderstand;
    int16_t centre = -1, first = -1;
    if (!CircleDefiningPoints(circle, centre, first)) return CodeNotFound;
    const TSegmentRec& s = f.segments[segment];
    const TCircleRec& c = f.circles[circle];
    int16_t shared = -1;
    const int common = SharedPoints(s.points, s.count, c.points, c.count, shared);
    // A line and a circle meet in at most two points, so with two common points already in the
    // figure there is nothing left to construct.
    if (common >= 2) return CodeAlreadyLabelled;
    // The two labels are put in the order in which the line lists them, so typing "BA" gives the
    // same step as "AB".
    if (s.IndexOf(ab[0]) > s.IndexOf(ab[1])) std::swap(ab[0], ab[1]);
    TStep& step =
        host_.History().BeginStep(104, {ab[0], ab[1], centre, first, segment, static_cast<int16_t>(circle)});
    // A single known intersection is handed to the step, and -1 says that there is none.
    step.refs[6] = common == 1 ? shared : int16_t{-1};
    return RunRedrawn();
}

int16_t TCircleCommands::IntersectCircles(int a, int b) {
    int16_t ca = -1, fa = -1, cb = -1, fb = -1;
    if (!CircleDefiningPoints(a, ca, fa) || !CircleDefiningPoints(b, cb, fb)) return CodeNotFound;
    const TCircleRec& x = host_.Figure().circles[a];
    const TCircleRec& y = host_.Figure().circles[b];
    int16_t shared = -1;
    if (SharedPoints(x.points, x.count, y.points, y.count, shared) >= 2) return CodeAlreadyLabelled;
    // Both centre and point pairs come first and the two circle indices last. CommonTangents
    // groups the same six values circle by circle for step 137, so the two layouts cannot be
    // exchanged.
    host_.History().BeginStep(105, {ca, fa, cb, fb, static_cast<int16_t>(a), static_cast<int16_t>(b)});
    return RunRedrawn();
}

int16_t TCircleCommands::IntersectHyperbolicCurves(int16_t stepType, int a, int b) {
    const TFigureModel& f = host_.Figure();
    // The point list of object `index` of a table: 'l' lines, 'c' circles,
    // 'h' hypercycles, 'o' horocycles; false when there is no such object.
    auto points = [&f](char table, int index, const int16_t*& list, int& n) {
        switch (table) {
        case 'l':
            if (!f.IsSegmentIndex(index)) return false;
            list = f.segments[index].points;
            n = f.segments[index].count;
            return true;
        case 'c':
            if (!f.IsCircleIndex(index)) return false;
            list = f.circles[index].points;
            n = f.circles[index].count;
            return true;
        case 'h':
            if (!f.IsHypercycleIndex(index)) return false;
            list = f.hypercycles[index].points;
            n = f.hypercycles[index].count;
            return true;
        default:
            if (!f.IsHorocycleIndex(index)) return false;
            list = f.horocycles[index].points;
            n = f.horocycles[index].count;
            return true;
        }
    };
    // Indexed by step type minus 171: type 175 is entry 4, a line with a horocycle. `a` is an
    // index into the first table and `b` into the second, so the caller must pass them in this
    // order.
    static constexpr char Tables[7][2] = {{'l', 'h'}, {'c', 'h'}, {'h', 'h'}, {'o', 'o'},
                                          {'l', 'o'}, {'c', 'o'}, {'o', 'h'}};
    // Guards the table access below; another type does nothing and returns 0.
    if (stepType < 171 || stepType > 177) return 0;
    const char* tables = Tables[stepType - 171];
    const int16_t *pa = nullptr, *pb = nullptr;
    int na = 0, nb = 0;
    if (!points(tables[0], a, pa, na) || !points(tables[1], b, pb, nb)) return CodeNotFound;
    int16_t shared = -1;
    const int common = SharedPoints(pa, na, pb, nb, shared);
    // As with circles, two common points count as fully labelled. One common point is stored in
    // refs[2], so the step knows about it.
    if (common >= 2) return CodeAlreadyLabelled;
    TStep& step = host_.History().BeginStep(stepType, {static_cast<int16_t>(a), static_cast<int16_t>(b)});
    if (common == 1) step.refs[2] = shared;
    return RunRedrawn();
}

// Draws the tangents from a point to a circle, with one step type for a point on the circle and
// another for a point off it. Room and selection are checked before any step is begun, each with
// its own message.
int16_t TCircleCommands::TangentsFromPoint(int circle, std::string_view point) {
    const TFigureModel& f = host_.Figure();
    if (f.LastPoint() >= MaxPoints - 2) return CodeOutOfLabels;
    if (f.LastSegment() + 1 >= f.SegmentCap()) return CodeTooManyLines;
    if (circle < 0) return CodeMakeSelection;
    int16_t centre = -1, first = -1;
    if (!CircleDefiningPoints(circle, centre, first)) return CodeNotFound;
    const int16_t p = host_.Figure().FindLabel(point);
    if (p < 0) return CodeNotFound;
    const auto n = static_cast<int16_t>(circle);
    int16_t code = 0;
    if (f.circles[circle].IndexOf(p) > 0) {
        TStep& step = host_.History().BeginStep(136, {centre, p, n});
        step.SetStyle(3, host_.StyleBoxPen());
        TStepTransaction txn = host_.BeginSteps();
        code = txn.Run(false);
        if (txn.Commit(TCommitPolicy::Redraw)) return 0;
    } else {
        // This step also stores the circle's first point next to its centre; the step for a point
        // on the circle does without it, as the tangent point itself is on the circle.
        TStep& step = host_.History().BeginStep(135, {centre, first, p, n});
        step.SetStyle(4, host_.StyleBoxPen());
        TStepTransaction txn = host_.BeginSteps();
        code = txn.Run(false);
        if (txn.Commit(TCommitPolicy::Redraw)) return 0;
    }
    return code ? code : CodeNoRoom;
}

int16_t TCircleCommands::CommonTangents(int a, int b, bool inner) {
    int16_t ca = -1, fa = -1, cb = -1, fb = -1;
    if (!CircleDefiningPoints(a, ca, fa) || !CircleDefiningPoints(b, cb, fb)) return CodeNotFound;
    TStep& step =
        host_.History().BeginStep(137, {ca, fa, static_cast<int16_t>(a), cb, fb, static_cast<int16_t>(b)});
    // The variant keeps the choice between inner and outer tangents in the step, so that a replay
    // draws the same pair.
    step.variant = inner ? 1 : 0;
    step.SetStyle(6, host_.StyleBoxPen());
    TStepTransaction txn = host_.BeginSteps();
    const int16_t code = txn.Run(false);
    if (txn.Commit(TCommitPolicy::Redraw)) return 0;
    return code ? code : CodeNoRoom;
}

int16_t TCircleCommands::ConnectInPoincareDisk(int circle, std::string_view labels) {
    std::array<int16_t, 41> list{};
    const int last = host_.Figure().ParseLabelList(labels, list.data(), 40);
    int16_t ab[3] = {-1, -1, -1};
    if (PlainLabels(list.data(), last, ab, 3) < 2) return CodeCannotUnderstand;
    // Both points are checked before the step is begun, and equal ones are refused because a
    // single point fixes no connection.
    if (!host_.Figure().IsPointDefined(ab[0]) || !host_.Figure().IsPointDefined(ab[1])) return CodeNotFound;
    if (ab[0] == ab[1]) return CodeDuplicateLabel;
    host_.History().BeginStep(118, {static_cast<int16_t>(circle), ab[0], ab[1]});
    TStepTransaction txn = host_.BeginSteps();
    const int16_t code = txn.Run(false);
    if (txn.Commit(TCommitPolicy::Redraw)) return 0;
    return code ? code : CodeNoRoom;
}

int16_t TCircleCommands::DeleteCircle(int circle) {
    int16_t centre = -1, first = -1;
    if (!CircleDefiningPoints(circle, centre, first)) return CodeNotFound;
    // The centre and the first point are stored together with the index, so the step names the
    // circle by its points too.
    host_.History().BeginStep(143, {centre, first, static_cast<int16_t>(circle)});
    TStepTransaction txn = host_.BeginSteps();
    const int16_t code = txn.Run(false);
    const bool committed = txn.Commit(TCommitPolicy::KeepUnlessNoRoom);
    // Called whether or not the commit succeeded, so the open dialogs match the figure either way.
    host_.RefreshObjectDialogs();
    return committed ? 0 : (code ? code : CodeNoRoom);
}

// --- pens and polygons ----------------------------------------------------------------------------

int16_t TCircleCommands::ApplyPenAttributes(TPenTarget target, std::string_view text,
                                            std::span<const int16_t> objects, int16_t width, int16_t style,
                                            int16_t colour) {
    // Gives a pen to any number of lines or circles by splitting them over several steps, since
    // one step has limited room for objects and text. Each part is committed separately; a failure
    // returns at once and keeps the parts before it.
    if (objects.empty()) return CodeNothingToDo;
    // Broken lines are drawn one pixel wide only.
    if (width > 1 && style >= 1 && style <= 4) style = 0;
    // Circles are named one by one: each step then names exactly its own circles.
    std::vector<std::string> names;
    if (target == TPenTarget::Circles) {
        std::string joined;
        for (int16_t c : objects) {
            names.emplace_back();
            host_.Figure().CircleName(c, names.back());
            joined += names.back();
        }
        // The single names are used only when together they equal the text given. Otherwise the
        // list is cleared and every step carries the text as a whole, shortened if needed.
        if (joined != text) names.clear();
    }
    size_t next = 0;
    int16_t code = 0;
    while (next < objects.size()) {
        std::string stepText;
        size_t end = next;
        while (end < objects.size() && end - next < static_cast<size_t>(PenObjectsPerStep)) {
            if (!names.empty()) {
                // The first name of a step is taken whatever its length, so each step covers at
                // least one circle and the loop ends. With names of three characters, 40 fill the
                // 120 exactly and the next one opens a new step, unless the object limit comes
                // first.
                if (end > next && stepText.size() + names[end].size() > PenTextMax) break;
                stepText += names[end];
            }
            ++end;
        }
        if (names.empty()) stepText = std::string(text);
        // Refs 0 to 3 hold the number of objects, colour, style and width; the objects follow from
        // ref 4, so PenObjectsPerStep must leave room for these four.
        TStep& step = host_.History().BeginStep(StepTypePenAttributes,
                                                {static_cast<int16_t>(end - next), colour, style, width});
        for (size_t k = next; k < end; ++k)
            step.refs[4 + (k - next)] = objects[k];
        step.variant = target == TPenTarget::Lines ? 1 : 0;
        step.SetText(CutAtLabelBoundary(stepText, PenTextMax));
        TStepTransaction txn = host_.BeginSteps();
        code = txn.Run(false);
        if (!txn.Commit(TCommitPolicy::KeepUnlessNoRoom)) return code ? code : CodeNoRoom;
        next = end;
    }
    return code;
}

void TCircleCommands::CmCircleAttributes() {
    if (host_.Figure().LastCircle() < 0) {
        host_.ShowCode(CodeNothingToDo);
        return;
    }
    host_.RunPenDialog(TPenDialog::Circles);
}

void TCircleCommands::CmLineAttributes() {
    if (host_.Figure().LastSegment() < 0) {
        host_.ShowCode(CodeNothingToDo);
        return;
    }
    host_.RunPenDialog(TPenDialog::Lines);
}

void TCircleCommands::CmAttachRegular() {
    std::string line, unused;
    // Without a line to suggest there is nothing to attach a polygon to, and the dialog is not
    // opened.
    if (!SuggestLineLabels(host_.Figure(), line, SuggestOneLine, unused)) return;
    host_.ShowDoUndoDialog({"GLUEREG", 14, 149, {"4", line}});
}

// Attaches a regular polygon with the given number of sides to each listed side. One side failing
// does not stop the others, so a code may come back although some polygons were attached.
int16_t TCircleCommands::DoAttachRegularPolygon(const std::string& sides, const std::string& labels) {
    // Text that does not start with a number gives 0 and falls under the limit of three below,
    // while "6.5" is read as 6.
    const long n = std::strtol(sides.c_str(), nullptr, 10);
    std::array<int16_t, 100> list{};
    const int last = host_.Figure().ParseLabelList(labels, list.data(), 99);
    if (last < 2) return CodeCannotUnderstand;
    // Fewer than three sides is no polygon, and its counts would give back slots
    // the step never took.
    if (n < 3 || n > MaxPoints) return CodeOutOfRange;
    int16_t code = 0;
    bool attached = false;
    // The index moves by one, not by token, so neighbouring labels form chains: "ABC" attaches to
    // AB and then to BC. Pairs containing an entry that is no defined point are skipped.
    for (int i = 0; i + 1 <= last; ++i) {
        const int16_t a = list[i], b = list[i + 1];
        if (!host_.Figure().IsPointDefined(a) || !host_.Figure().IsPointDefined(b)) continue;
        const int16_t line = FindLineThrough(host_.Figure(), a, b);
        TStep& step = host_.History().BeginStep(149, {static_cast<int16_t>(n), a, b, line});
        step.SetStyle(4, host_.StyleBoxPen());
        // The current label setting is written into the step itself, so the step carries it along
        // instead of depending on the setting in force later.
        if (!host_.History().saveLabels) step.refs[39] = 1;
        TStepTransaction txn = host_.BeginSteps();
        const int16_t result = txn.Run(false);
        if (result != 0) {
            code = result;
            // The transaction goes out of scope uncommitted and the next side is tried; `code`
            // remembers the latest failure.
            continue;
        }
        if (!txn.Commit(TCommitPolicy::Quiet)) {
            code = txn.Code();
            break;
        }
        attached = true;
    }
    // The commits above are quiet, so view and drawing are updated once for all polygons, and not
    // at all when none was attached.
    if (attached) {
        host_.FitViewToFigure();
        host_.RedrawLayer(2);
    }
    return code;
}

// --- the circle dialogs -----------------------------------------------------------------------------

void TCircleCommands::CmCircleDialog(int id) {
    for (const auto& [command, dialog] : CircleDialogCommands)
        if (command == id) host_.ShowCircleDialog(dialog);
}

// Runs the step the caller has just begun and commits it with an immediate redraw; the
// intersection commands end with it. A successful commit returns 0 even when the run left a
// remark. If the commit fails, only a positive code is passed on, and anything else is reported as
// lack of room.
int16_t TCircleCommands::RunRedrawn() {
    TStepTransaction txn = host_.BeginSteps();
    const int16_t code = txn.Run(false);
    if (txn.Commit(TCommitPolicy::RedrawAtOnce)) return 0;
    return code > 0 ? code : CodeNoRoom;
}

} // namespace kv
