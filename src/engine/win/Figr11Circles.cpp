// The triangle, point and circle commands of a construction window and the window's
// side of the construction dialogs.
#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/dialogs/AttrDlg.h"
#include "engine/dialogs/CircDlg.h"
#include "engine/dialogs/ConstructionDlgHost.h"
#include "engine/dialogs/RingDlg.h"
#include "engine/exec/BasicSteps.h"
#include "engine/model/Lookups.h"
#include "engine/model/PastedNumbers.h"
#include "engine/win/Figr11Win.h"
#include "kernel/Codepage.h"
#include "kernel/LabelCode.h"
#include "platform/Clipboard.h"
#include "platform/CommandTable.h"
#include "platform/Resources.h"

namespace kv {

namespace {

// Runs the pending intersection step and commits it the way a mouse step is: 0 when
// committed, else the step's code (4 when the history refused it).
int16_t RunRedrawn(TFigr10Win& w) {
    // The caller must have put its step into the history with BeginStep before this runs; the
    // transaction opened here picks up that pending step and carries no data of its own.
    TStepTransaction txn = w.BeginSteps();
    const int16_t code = txn.Run(false);
    // The commit decides the result, not the step's code: a committed step yields 0 even when Run
    // returned something else. On refusal a code of 0 or below is replaced, so a caller can't
    // mistake a failure for success.
    if (txn.Commit(TCommitPolicy::RedrawAtOnce)) return 0;
    return code > 0 ? code : HistoryFullCode;
}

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
constexpr int CmRelative1Id = 794;
constexpr int CmRelative2Id = 795;
constexpr int CmRelative3Id = 796;
constexpr int CmPastePointsId = 734;
constexpr int CmCircleOrArcId = 763;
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

// Codes.
constexpr int16_t CodeNoSuchLine = 105;
constexpr int16_t CodeAlreadyLabelled = 102;
constexpr int16_t CodeOutOfLabels = 116;
constexpr int16_t CodeTooManyLines = 117;
constexpr int16_t CodeDuplicateLabels = 122;
constexpr int16_t CodeNoSuchSegment = 135;

// Characters a generic dialog's text holds (as a step's text field).
constexpr int DialogTextSize = 40;
// The longest text of a pen-attribute step.
constexpr size_t PenTextMax = 120;
// The circle-by-radius step's random number: the new point's angle in 1/10000 turns.
constexpr int RadiusPointPositions = 10000;

// Triangle dialogs: resource names, step types and the initial texts for plane,
// hyperbolic and spherical windows.
struct TTriangleData {
    // Also the dialog template that TGenDlg is opened with.
    const char* resource;
    // The history step begun once the dialog is accepted; it gets the three texts unchanged.
    int16_t stepType;
    // First index is the geometry (0 plane, 1 hyperbolic, 2 spherical), second the dialog field.
    // ConstructTriangleFromData computes the first index, so the order of the inner rows must
    // stay.
    const char* texts[3][3];
};
// The row number is the `kind` argument of ConstructTriangleFromData, which accepts 0 to 4. A row
// added or moved here needs that range check and its callers changed with it.
constexpr TTriangleData TriangleData[] = {
    {"AAADATA", 50, {{"30.0", "40.0", "50.0"}, {"30.0", "40.0", "50.0"}, {"65.0", "70.0", "75.0"}}},
    {"ASADATA", 51, {{"45.0", "5.0", "60.0"}, {"45.0", "5.0", "60.0"}, {"45.0", "5.0", "60.0"}}},
    {"SASDATA", 52, {{"5.0", "60.0", "8.0"}, {"1.0", "60.0", "1.6"}, {"0.785", "60.0", "1.047"}}},
    {"SSSDATA", 53, {{"4.0", "5.0", "6.0"}, {"1.0", "1.3", "1.6"}, {"0.7", "0.9", "1.1"}}},
    {"HLDATA", 67, {{"29.0", "1.0", "20.0"}, {"1.6", "1.0", "1.0"}, {"1.1", "1.0", "0.7"}}},
};

// The labels of a parsed list without the token marks, at most `n` of them.
int PlainLabels(const int16_t* list, int last, int16_t* out, int n) {
    // Order and duplicates are kept. `last` is the index of the last entry, so an empty list with
    // `last` at -1 gives 0. Callers that want exactly two labels ask for three, which lets them
    // notice a surplus one.
    int count = 0;
    for (int i = 0; i <= last && count < n; ++i)
        if (list[i] != LabelListMark) out[count++] = list[i];
    return count;
}

// A cut before position k keeps every label whole: labels run from a letter over
// digits, subscript marks and primes.
bool LabelBoundary(std::string_view text, size_t k) {
    // The two ends of the text always count as boundaries, which also keeps text[k] inside the
    // view. For "A1B'" a cut at 1 is refused because the digit belongs to A, a cut at 2 is fine
    // before B, and a cut at 3 would lose B's prime.
    if (k == 0 || k >= text.size()) return true;
    const char c = text[k];
    return !(c >= '0' && c <= '9') && c != '\'' && c != '_';
}

// Returns the longest prefix of at most `max` characters that ends between labels. "AB12C" with
// max 3 steps back over '2' and '1' and gives "A", since B12 doesn't fit whole. If no label fits
// the result is empty. The view points into the caller's text, which must outlive it.
std::string_view CutAtLabelBoundary(std::string_view text, size_t max) {
    if (text.size() <= max) return text;
    size_t k = max;
    while (k > 0 && !LabelBoundary(text, k))
        --k;
    return text.substr(0, k);
}

// How many listed points two point lists share, up to 2; the first shared one.
int SharedPoints(const int16_t* a, int na, const int16_t* b, int nb, int16_t& first) {
    // Starts at -1 so that `first` has a defined value when the lists share nothing. The
    // intersection commands read the result as: 0, both intersections are new; 1, one is known
    // already; 2, there is nothing left to construct.
    int16_t out[2] = {-1, -1};
    // Negative counts are clamped to 0, so such a list is treated as empty.
    const int n = FirstTwoCommon(a, std::max(na, 0), b, std::max(nb, 0), out);
    first = out[0];
    return n;
}

// Shows a modeless dialog, making it on first use.
template <class Make> void ShowModeless(TDialogTable& dialogs, const std::string& key, Make make) {
    // `make` runs only when the table has no dialog under this key. Start texts captured by a
    // caller's lambda therefore matter on the first showing only; a dialog found again keeps what
    // it holds. The lambda is called before this function returns, so it may capture locals by
    // reference.
    TDlg* dlg = dialogs.Find(key);
    if (!dlg) {
        // The dialog is in the table before Create runs. If creation fails the entry is taken out
        // again, otherwise the next call would find a dialog without a window and try to show it.
        dlg = dialogs.Put(key, make());
        if (!dlg->Create()) {
            dialogs.Remove(key);
            return;
        }
    }
    dlg->ClearHidden();
    dlg->Show();
}

} // namespace

// The window as the construction dialogs see it.
class TFigr11Win::TWindowDlgHost : public TConstructionDlgHost {
public:
    // Keeps a plain reference. The window holds the host in constructionHost_, so the host is not
    // meant to be used after its window is gone.
    explicit TWindowDlgHost(TFigr11Win& window) : w_(window) {}
    TFigureModel& Figure() override;
    bool DescribeCircle(int circle, std::string& out, bool firstPointOnly, bool withMeasures,
                        bool withEquation) override;
    void CircleName(int circle, std::string& out) override;
    TLogFont LabelFont() override;
    int16_t LastStepType() override;
    void UndoStep(int16_t stepType) override;
    void MarkModified() override;
    void ShowError(int16_t code) override;
    void OpenColourPicker(int slot) override;
    void HideColourPicker() override;
    int16_t SlotColour(int slot) override;
    int16_t ApplyPenAttributes(TPenTarget target, std::string_view text, std::span<const int16_t> objects,
                               int16_t width, int16_t style, int16_t colour) override;
    int16_t CopySubfigure(std::string_view points, std::string_view factor, bool rotate) override;
    int16_t DoCircleRing(std::string_view inner, std::string_view outer, int count, int mode) override;
    int16_t DeleteCircle(int circle) override;
    int16_t ConstructSoddyCircles(int a, int b, int c) override;
    int16_t IntersectLineCircle(std::string_view line, int circle) override;
    int16_t IntersectCircles(int a, int b) override;
    int16_t CommonTangents(int a, int b, bool inner) override;
    int16_t TangentsFromPoint(int circle, std::string_view point) override;
    int16_t MakeCircleOrArc(int mode, const TArcTexts& texts, bool option) override;
    TExprEngine& ExprEngine() override;
    void AddMeasure(std::string_view formula, int16_t kind) override;
    void RepaintFigure() override;
    void ShowMeasureHelp() override;

private:
    TFigr11Win& w_;
};

// The deleter is defined here, after the class body, because deleting the host needs the complete
// type; code that sees just a forward declaration could not run its destructor properly.
void TFigr11Win::TDlgHostDeleter::operator()(TWindowDlgHost* host) const {
    delete host;
}

// Makes the host on first demand and returns the same object from then on, so all construction
// dialogs of this window share one host and may keep the reference while they stay open.
TConstructionDlgHost& TFigr11Win::ConstructionDlgHost() {
    if (!constructionHost_) constructionHost_.reset(new TWindowDlgHost(*this));
    return *constructionHost_;
}

// Each command id of this section is bound to one handler here; an id without a line here would
// have no handler from this method.
void TFigr11Win::SetupCircleCommands(TCommandTable& table) {
    table.On(CmTriangleAAAId, &TFigr11Win::CmTriangleAAA);
    table.On(CmTriangleASAId, &TFigr11Win::CmTriangleASA);
    table.On(CmTriangleSASId, &TFigr11Win::CmTriangleSAS);
    table.On(CmTriangleSSSId, &TFigr11Win::CmTriangleSSS);
    table.On(CmTriangleHLId, &TFigr11Win::CmTriangleHL);
    table.On(CmCircumcentreId, &TFigr11Win::CmCircumcentre);
    table.On(CmIncentreId, &TFigr11Win::CmIncentre);
    table.On(CmOrthocentreId, &TFigr11Win::CmOrthocentre);
    table.On(CmCircumcircleId, &TFigr11Win::CmCircumcircle);
    table.On(CmIncircleId, &TFigr11Win::CmIncircle);
    table.On(CmExcircleId, &TFigr11Win::CmExcircle);
    table.On(CmPolarTriangleId, &TFigr11Win::CmPolarTriangle);
    table.On(CmDivideCircleId, &TFigr11Win::CmDivideCircle);
    table.On(CmRelative1Id, &TFigr11Win::CmRelativeCoords1);
    table.On(CmRelative2Id, &TFigr11Win::CmRelativeCoords2);
    table.On(CmRelative3Id, &TFigr11Win::CmRelativeCoords3);
    table.On(CmPastePointsId, &TFigr11Win::CmPastePoints);
    table.On(CmCircleOrArcId, &TFigr11Win::CmCircleOrArc);
    table.On(CmApolloniusId, &TFigr11Win::CmApollonius);
    table.On(CmSoddyId, &TFigr11Win::CmSoddy);
    table.On(CmTangentCirclesId, &TFigr11Win::CmTangentCircles);
    table.On(CmCircleRingId, &TFigr11Win::CmCircleRing);
    table.On(CmCommonTangentsId, &TFigr11Win::CmCommonTangents);
    table.On(CmTangentsId, &TFigr11Win::CmTangents);
    table.On(CmLineCircleId, &TFigr11Win::CmLineCircle);
    table.On(CmCircleCircleId, &TFigr11Win::CmCircleCircle);
    table.On(CmDeleteCircleId, &TFigr11Win::CmDeleteCircle);
    table.On(CmCircleAttributesId, &TFigr11Win::CmCircleAttributes);
    table.On(CmLineAttributesId, &TFigr11Win::CmLineAttributes);
    table.On(CmAttachRegularId, &TFigr11Win::CmAttachRegular);
}

// --- triangles ---------------------------------------------------------------------------------

void TFigr11Win::ConstructTriangleFromData(int kind) {
    // Guards the array index below, which has five rows.
    if (kind < 0 || kind > 4) return;
    const TTriangleData& data = TriangleData[kind];
    // The sphere is asked for first, then the hyperbolic plane; whatever is neither counts as
    // plane. The numbers match the first index of `texts`: an SSS triangle starts with 4, 5, 6 in
    // the plane but with 0.7, 0.9, 1.1 on the sphere.
    const int geometry = Figure().IsSpherical() ? 2 : Figure().IsHyperbolic() ? 1 : 0;
    std::string texts[3];
    for (int i = 0; i < 3; ++i)
        texts[i] = data.texts[geometry][i];
    // The dialog gets pointers to the strings and edits them in place, so after IdOk they hold the
    // user's entries and are passed on to the step as text.
    TGenDlg dlg(this, data.resource, DialogTextSize, &texts[0], &texts[1], &texts[2]);
    if (dlg.Execute() != IdOk) return;
    // Nothing is put into the history until the dialog was accepted, so a cancelled dialog leaves
    // no pending step behind.
    TStep& step = History().BeginStep(data.stepType);
    step.SetTexts(texts[0], texts[1], texts[2]);
    step.SetStyle(3, StyleBoxPen());
    TStepTransaction txn = BeginSteps();
    const int16_t code = txn.Run(true);
    if (!txn.Commit(TCommitPolicy::FitView) && code > 0) ShowCode(code);
    UpdateMenu(0);
}

// Handles several triangles in one entry. The parsed list is read in strides of four, three
// corners and the mark after them: A B C mark D E F mark has last = 7 and gives triangles at i = 0
// and i = 4. Each triangle becomes a step and a transaction of its own, so those committed before
// a failure stay in the figure.
void TFigr11Win::ConstructTriangleCentres(int16_t stepType, int captionString, int variant) {
    std::string text;
    if (!DefinedLabelsText(text, 3)) return;
    TInpDlg dlg(this, LoadString(captionString), LoadString(ListTrianglesPrompt), &text, DialogTextSize);
    if (dlg.Execute() != IdOk) return;
    // The array is one entry longer than the limit given to the parser, and zero-filled. The other
    // label lists in these commands keep the same margin; change both numbers together.
    std::array<int16_t, 100> list{};
    const int last = ParseLabelList(text, list.data(), 99);
    // `last` is an index that counts the marks too, so the list needs at least four entries before
    // any triangle is tried.
    if (last <= 2) {
        ShowCode(CodeNotUnderstood);
        return;
    }
    // Steps 132 and 134, the incircle and the excircle, refer to the side lines as well as to the
    // corners. The lines must already exist in the figure; they are not drawn here.
    const bool sides = stepType == 132 || stepType == 134;
    int16_t code = 0;
    for (int i = 0; i + 2 <= last && code == 0; i += 4) {
        const int16_t a = list[i], b = list[i + 1], c = list[i + 2];
        // A triple with an undefined label is passed over without an error, and the remaining
        // triples are still tried.
        if (!IsPointDefined(a) || !IsPointDefined(b) || !IsPointDefined(c)) continue;
        TStep& step = History().BeginStep(stepType, {a, b, c});
        step.variant = static_cast<uint8_t>(variant);
        if (sides) {
            // The order ab, bc, ca is stored as refs 3, 4 and 5, so it is part of what the step
            // records.
            const int16_t lines[3] = {FindLineThrough(Figure(), a, b), FindLineThrough(Figure(), b, c),
                                      FindLineThrough(Figure(), c, a)};
            if (lines[0] < 0 || lines[1] < 0 || lines[2] < 0) {
                // BeginStep has already made the step pending, and this exit skips the transaction
                // that would deal with it. Without the drop an unfinished step would stay in the
                // history.
                History().DropPending();
                code = CodeNoSuchLine;
                break;
            }
            for (int k = 0; k < 3; ++k)
                step.refs[3 + k] = lines[k];
            // Position 6 lies past refs 0 to 5, which hold the three corners and the three sides.
            step.SetStyle(6, StyleBoxPen());
        } else if (stepType == 131 || stepType == 170) {
            // The circumcircle and the polar triangle draw something and need a pen. The steps for
            // the centres (124, 107 and 128) reach neither branch and get none.
            step.SetStyle(4, StyleBoxPen());
        }
        TStepTransaction txn = BeginSteps();
        code = txn.Run(false);
        // A step that ran well but could not be stored must still end the loop and be reported, so
        // its 0 becomes HistoryFullCode. A code the step itself gave is kept.
        if (!txn.Commit(TCommitPolicy::Redraw) && code == 0) code = HistoryFullCode;
    }
    if (code > 0) ShowCode(code);
}

void TFigr11Win::CmCircumcentre() {
    ConstructTriangleCentres(124, CircumcentreCaption, 0);
}
void TFigr11Win::CmIncentre() {
    ConstructTriangleCentres(107, IncentreCaption, 0);
}
void TFigr11Win::CmOrthocentre() {
    ConstructTriangleCentres(128, OrthocentreCaption, 0);
}
void TFigr11Win::CmCircumcircle() {
    ConstructTriangleCentres(131, CircumcircleCaption, 0);
    // A new circle may have to appear in dialogs that are open. The refresh runs after a cancelled
    // input too, as ConstructTriangleCentres returns nothing to tell the cases apart.
    RefreshObjectDialogs();
}
void TFigr11Win::CmIncircle() {
    ConstructTriangleCentres(132, IncircleCaption, 0);
    RefreshObjectDialogs();
}
void TFigr11Win::CmExcircle() {
    ConstructTriangleCentres(134, ExcircleCaption, 0);
    RefreshObjectDialogs();
}
void TFigr11Win::CmPolarTriangle() {
    ConstructTriangleCentres(170, PolarTriangleCaption, 0);
}

// --- points on circles, relative coordinates, pasted points -------------------------------------

void TFigr11Win::CmDivideCircle() {
    // Needs a circle to divide and a free point. LastPoint is an index, so MaxPoints - 1 means
    // that the last slot is taken.
    if (Figure().LastCircle() < 0 || Figure().LastPoint() >= MaxPoints - 1) return;
    std::string name;
    CircleName(Figure().LastCircle(), name);
    // Offers the newest circle and 60 degrees as the start values. The 102 is the type of step
    // that DoDivideCircle begins.
    ShowLineDialog("CDIVIS", 8, 102, name, "60.0");
}

// Reads pairs of centre and circle point in strides of three, two labels and the mark after them:
// C P mark D Q mark gives pairs at i = 0 and i = 3. Each pair is committed separately, and the
// first nonzero code ends the loop while earlier pairs remain.
int16_t TFigr11Win::DoDivideCircle(const std::string& labels, const std::string& angle) {
    std::array<int16_t, 99> list{};
    const int last = ParseLabelList(labels, list.data(), 98);
    int16_t code = 0;
    for (int i = 0; i + 1 <= last && code == 0; i += 3) {
        const int16_t c = list[i], p = list[i + 1];
        // Pairs with an undefined label are skipped, unlike equal labels or a missing circle,
        // which end the command with a code.
        if (!IsPointDefined(c) || !IsPointDefined(p)) continue;
        if (c == p) {
            code = CodeDuplicateLabels;
            break;
        }
        // The two labels only identify the circle; its index goes into the step next to them.
        const int16_t circle = FindCircleThrough(Figure(), c, p);
        if (circle < 0) {
            code = CodeNoSuchSegment;
            break;
        }
        History().BeginStep(102, {c, p, circle}).SetText(angle);
        TStepTransaction txn = BeginSteps();
        code = txn.Run(false);
        if (!txn.Commit(TCommitPolicy::Redraw) && code == 0) code = HistoryFullCode;
    }
    // The view is fitted once after the last pair, and left alone after a failure.
    if (code == 0) FitViewToFigure(true);
    return code;
}

// `k` is the number of relative coordinates and runs from 1 to 3; the resource name, the dialog
// kind (k + 4, so 5 to 7) and the number of suggested labels (k + 1) all derive from it.
void TFigr11Win::ShowRelativeDialog(int k) {
    if (k < 1 || k > 3 || Figure().LastPoint() >= MaxPoints - 1) return;
    // Spherical windows are left out of `solid`, so they use the same steps as plane windows.
    // DoRelativeCoords makes the same test, and the two must agree.
    const bool solid = Figure().IsThreeDimensional() && !Figure().IsSpherical();
    // The type the dialog's undo looks for has to be the one DoRelativeCoords begins: 401 in
    // space, else 101 for one coordinate and 106 for two.
    const int16_t undoType = solid || k == 3 ? 401 : k == 1 ? 101 : 106;
    std::string labels;
    LastLabelsText(labels, k + 1, k + 1);
    // Each used field starts with 1/(k + 1): "1/2" for one coordinate, "1/3" twice for two, "1/4"
    // three times for three. Fields beyond k stay empty.
    const std::string fraction = "1/" + std::to_string(k + 1);
    const std::string texts[3] = {fraction, k >= 2 ? fraction : "", k >= 3 ? fraction : ""};
    const std::string resource = "RELCOO" + std::to_string(k);
    // Labels and fractions reach a newly made dialog only; one that is still in the table is shown
    // as it was left.
    ShowModeless(Dialogs(), resource, [&] {
        return std::make_unique<TDoUndoDlg>(this, DoUndoHost(), resource, static_cast<int16_t>(k + 4),
                                            undoType, labels, texts[0], texts[1], texts[2]);
    });
}

// Finishes the newest point after a 401 step: its screen position is projected, and its label and
// mark are switched on. It takes the last point of the figure, so it must run directly after a
// successful commit, before another point is added.
void TFigr11Win::ShowNewSolidPoint() {
    const int16_t p = Figure().LastPoint();
    if (p < 0) return;
    ProjectPoints(p);
    Figure().attrs[p].labelShown = 1;
    Figure().attrs[p].mark = PointMarkFilledDot;
}

// Serves all three relative coordinate dialogs. With count 1 it takes a list of pairs, one step
// each; with 2 or 3 it takes a single set of count + 1 points. The texts go into the step unread,
// so a bad number shows up as the code from Run.
int16_t TFigr11Win::DoRelativeCoords(int count, const std::string& labels, const std::string& text1,
                                     const std::string& text2, const std::string& text3) {
    std::array<int16_t, 99> list{};
    const int last = ParseLabelList(labels, list.data(), 98);
    const bool solid = Figure().IsThreeDimensional() && !Figure().IsSpherical();
    int16_t code = 0;
    if (count == 1) {
        for (int i = 0; i + 1 <= last && code == 0; i += 3) {
            const int16_t a = list[i], b = list[i + 1];
            // An unknown label stops the command here, where DoDivideCircle would go on to the
            // next pair. Pairs already committed stay.
            if (!IsPointDefined(a) || !IsPointDefined(b)) {
                code = CodeNotFound;
                break;
            }
            if (a == b) {
                code = CodeDuplicateLabels;
                break;
            }
            // In space two points are enough, and the leading 1 tells step 401 how many
            // coordinates follow. Elsewhere step 101 works on an existing line, so a pair not
            // joined by one is refused.
            if (solid) {
                History().BeginStep(401, {1, a, b}).SetText(text1);
            } else {
                const int16_t line = FindLineThrough(Figure(), a, b);
                if (line < 0) {
                    code = CodeNoSuchSegment;
                    break;
                }
                History().BeginStep(101, {a, b, line}).SetText(text1);
            }
            TStepTransaction txn = BeginSteps();
            code = txn.Run(false);
            // Leaves before ShowNewSolidPoint. Without a commit there is no new point, and the
            // call would change the label and mark of an older one.
            if (!txn.Commit(TCommitPolicy::Redraw)) {
                if (code == 0) code = HistoryFullCode;
                break;
            }
            if (solid) ShowNewSolidPoint();
        }
        // The view is fitted for plane points only; in space each point has been projected on its
        // own in the loop.
        if (code == 0 && !solid) FitViewToFigure(true);
        return code;
    }
    if (solid && (count == 2 || count == 3)) {
        // Exactly k + 1 labels, all of them points.
        std::array<int16_t, 99> plain{};
        // Counts labels without marks, since `last` includes the marks and can't show how many
        // points were named. Both too few and too many are refused, before anything is put into
        // the history.
        const int labelsRead = PlainLabels(list.data(), last, plain.data(), 99);
        if (labelsRead != count + 1 || !AllPointsDefined(count + 1, plain.data())) return CodeNotUnderstood;
        TStep& step =
            History().BeginStep(401, {static_cast<int16_t>(count), list[0], list[1], list[2], list[3]});
        step.SetTexts(text1, text2, text3);
        TStepTransaction txn = BeginSteps();
        code = txn.Run(false);
        if (!txn.Commit(TCommitPolicy::Redraw)) return code ? code : HistoryFullCode;
        ShowNewSolidPoint();
        return 0;
    }
    if (count == 2) {
        // The length is tested first, so that the three entries read after it come from the user's
        // text and not from the zero fill.
        if (last < 2 || !IsPointDefined(list[0]) || !IsPointDefined(list[1]) || !IsPointDefined(list[2]))
            return CodeNotFound;
        TStep& step = History().BeginStep(106, {2, list[0], list[1], list[2]});
        step.SetTexts(text1, text2, "");
        TStepTransaction txn = BeginSteps();
        code = txn.Run(false);
        if (!txn.Commit(TCommitPolicy::Redraw) && code == 0) code = HistoryFullCode;
        return code;
    }
    return 0;
}

// Turns the numbers on the clipboard into points, three per point in a spatial figure and two
// otherwise. Plane points stop at the first failure. Spatial points go on with the next group, so
// there `last` ends up with the outcome of the final group only.
void TFigr11Win::PastePoints() {
    const std::optional<std::string> text = Clipboard::Text();
    if (!text || text->empty()) {
        ShowCode(NothingToDoCode);
        return;
    }
    const bool space = Figure().IsThreeDimensional();
    int16_t last = 0;
    for (const TPastedGroup& group : ReadPastedNumbers(*text, space ? 3 : 2)) {
        // A number too long for a step's field is refused, not cut into another one.
        if (group.code > 0) {
            last = group.code;
            if (space) continue;
            break;
        }
        if (space) {
            last = DoPointByXYZ(group.numbers[0], group.numbers[1], group.numbers[2], "", 2);
        } else {
            last = DoPointByXY(group.numbers[0], group.numbers[1]);
            if (last > 0) break;
        }
    }
    // Just the out-of-range code is shown as it is; any other positive code is reported as nothing
    // to do.
    if (last == DialogCodeOutOfRange) {
        ShowCode(last);
    } else if (last > 0) {
        ShowCode(NothingToDoCode);
    }
}

// --- circles and arcs ---------------------------------------------------------------------------

void TFigr11Win::CmCircleOrArc() {
    // A circle or arc needs an existing point as its centre and room for one more point; otherwise
    // the dialog isn't shown at all.
    if (Figure().LastPoint() < 0 || Figure().LastPoint() >= MaxPoints - 1) return;
    ShowModeless(Dialogs(), "CENRAD", [&] { return std::make_unique<TArcDlg>(this, ConstructionDlgHost()); });
}

// Kind 1 is a circle through a point, 2 a circle by radius, 3 an arc between two points and 4 an
// arc by angle. All labels of a kind are looked up before its BeginStep, so a return with
// CodeNotFound never leaves a pending step.
int16_t TFigr11Win::MakeCircleOrArc(int kind, const TArcTexts& texts, bool option) {
    if (kind < 1 || kind > 4) return 0;
    const int16_t centre = FindLabel(texts.centre);
    if (centre < 0) return CodeNotFound;
    TStep* step = nullptr;
    switch (kind) {
    case 1: {
        const int16_t p = FindLabel(texts.through);
        if (p < 0) return CodeNotFound;
        step = &History().BeginStep(91, {centre, p});
        break;
    }
    case 2: {
        // Drawn once: every replay puts the circle's point at the same place.
        const auto n = static_cast<int16_t>(Random().Next31() % RadiusPointPositions);
        // The remainder is 0 to 9999, which fits the 16-bit reference it is stored in.
        step = &History().BeginStep(92, {centre, n});
        step->SetText(UpperCaseFormula(texts.radius));
        break;
    }
    case 3: {
        const int16_t s = FindLabel(texts.start), e = FindLabel(texts.end);
        if (s < 0 || e < 0) return CodeNotFound;
        step = &History().BeginStep(93, {centre, s, e});
        // The option reaches the step for kind 3 only; the other kinds ignore the argument.
        step->variant = option ? 1 : 0;
        break;
    }
    default: {
        const int16_t s = FindLabel(texts.start);
        if (s < 0) return CodeNotFound;
        step = &History().BeginStep(94, {centre, s});
        step->SetText(UpperCaseFormula(texts.angle));
        break;
    }
    }
    // Position 3 is free in all four cases: the arc between two points uses refs 0 to 2, and the
    // others use just 0 and 1.
    step->SetStyle(3, StyleBoxPen());
    TStepTransaction txn = BeginSteps();
    const int16_t code = txn.Run(false);
    // Below 0: done, with a remark.
    if (code < 0) txn.SetCode(0);
    if (txn.Commit(TCommitPolicy::FitView)) {
        RefreshObjectDialogs();
        return 0;
    }
    return code > 0 ? code : HistoryFullCode;
}

// Suggests the last two points, the older one first, and the ratio 2.0. With a single point in the
// figure the first field stays empty.
void TFigr11Win::CmApollonius() {
    std::string a, b, ratio = "2.0";
    LastLabelsText(b, 1, 1);
    const int last = Figure().LastPoint();
    if (last >= 1) LabelOf(last - 1, a);
    TGenDlg dlg(this, "APOLLO", DialogTextSize, &a, &b, &ratio);
    if (dlg.Execute() != IdOk) return;
    // Both labels are resolved before BeginStep, so an unknown one ends the command with the
    // history untouched.
    const int16_t pa = FindLabel(UpperCaseFormula(a)), pb = FindLabel(UpperCaseFormula(b));
    if (pa < 0 || pb < 0) {
        ShowCode(CodeNotUnderstood);
        return;
    }
    TStep& step = History().BeginStep(129, {pa, pb});
    step.SetStyle(3, StyleBoxPen());
    step.SetText(ratio);
    TStepTransaction txn = BeginSteps();
    const int16_t code = txn.Run(false);
    txn.Commit(TCommitPolicy::Redraw);
    if (code > 0) ShowCode(code);
}

// Takes three circle indices and derives the centres itself. Centres go to refs 0 to 2 and the
// circles to refs 7 to 9, behind the pen that is set at 4. Checking all three circles first keeps
// the history free of a step for a hidden or missing one.
int16_t TFigr11Win::ConstructSoddyCircles(int a, int b, int c) {
    const int circles[3] = {a, b, c};
    int16_t centres[3];
    for (int k = 0; k < 3; ++k) {
        int16_t first = -1;
        if (!CircleDefiningPoints(circles[k], centres[k], first)) return CodeNotFound;
    }
    TStep& step = History().BeginStep(127, {centres[0], centres[1], centres[2]});
    for (int k = 0; k < 3; ++k)
        step.refs[7 + k] = static_cast<int16_t>(circles[k]);
    step.SetStyle(4, StyleBoxPen());
    step.variant = 1;
    TStepTransaction txn = BeginSteps();
    const int16_t code = txn.Run(true);
    // A positive code is a failure and leaves without a commit. Zero and below count as done, and
    // the code is then reset to 0 before the commit, as MakeCircleOrArc does for its remarks.
    if (code > 0) return code;
    txn.SetCode(0);
    if (!txn.Commit(TCommitPolicy::Quiet)) return txn.Code();
    // The quiet commit leaves the drawing to the caller, so the buffer is invalidated here and
    // then the window.
    InvalidateBuffer(0);
    Invalidate();
    RefreshObjectDialogs();
    return 0;
}

void TFigr11Win::CmTangentCircles() {
    const TFigureModel& f = Figure();
    // Checks for room before asking the user anything. The last point index may be at most
    // MaxPoints - 4, which leaves three free slots.
    if (f.LastPoint() < 0 || f.LastPoint() >= MaxPoints - 3 || f.LastCircle() >= f.CircleCap() - 2) return;
    std::string text;
    if (!DefinedLabelsText(text, 3)) return;
    TInpDlg dlg(this, LoadString(TangentCirclesCaption), LoadString(ThreeCentresPrompt), &text, 50);
    if (dlg.Execute() != IdOk) return;
    std::array<int16_t, 51> list{};
    const int last = ParseLabelList(text, list.data(), 50);
    int16_t centres[3];
    // Takes the first three labels wherever the marks stand and ignores any after them; fewer than
    // three is an error.
    if (PlainLabels(list.data(), last, centres, 3) < 3) {
        ShowCode(CodeNotUnderstood);
        return;
    }
    TStep& step = History().BeginStep(133, {centres[0], centres[1], centres[2], 0});
    step.SetStyle(4, StyleBoxPen());
    TStepTransaction txn = BeginSteps();
    const int16_t code = txn.Run(false);
    if (txn.Commit(TCommitPolicy::Redraw)) {
        RefreshObjectDialogs();
    } else {
        ShowCode(code ? code : HistoryFullCode);
    }
}

// The step records its sizes beside the count and mode: with count 4 and mode 1, `points` is 3 * 4
// + 1 = 13 and the last reference is 5. Mode 0 has no extra point and gives 12. The range check
// comes first, so these values are computed from accepted input only.
int16_t TFigr11Win::DoCircleRing(const std::string& inner, const std::string& outer, int count, int mode) {
    if (count < 1 || count > RingMaxCircles || mode < 0 || mode > 2) return DialogCodeOutOfRange;
    const int points = 3 * count + (mode > 0 ? 1 : 0);
    TStep& step = History().BeginStep(169, {static_cast<int16_t>(count), static_cast<int16_t>(mode),
                                            static_cast<int16_t>(points), static_cast<int16_t>(count + 1)});
    step.SetStyle(4, StyleBoxPen());
    step.SetTexts(inner, outer, "");
    TStepTransaction txn = BeginSteps();
    const int16_t code = txn.Run(true);
    if (!txn.Commit(TCommitPolicy::Redraw)) return code ? code : HistoryFullCode;
    // Done only after the commit, when the new circles are part of the figure whose extent is
    // measured.
    FitViewToFigure(true);
    RefreshObjectDialogs();
    return 0;
}

// --- intersections and tangents ------------------------------------------------------------------

bool TFigr11Win::CircleDefiningPoints(int circle, int16_t& centre, int16_t& first) const {
    // The common gate for commands that take a circle by index: it must exist, be shown and have a
    // point on it. `centre` and `first` are written on success only, so callers must not use them
    // after false.
    const TFigureModel& f = Figure();
    // The index test has to come first, as the tests after it read the circle table.
    if (!f.IsCircleIndex(circle) || !f.circles[circle].shown || f.circles[circle].count < 1) return false;
    centre = f.circles[circle].centre;
    first = f.circles[circle].points[0];
    return true;
}

// The line is named by two of its points, the circle by its index. Existing common points are
// looked up before the step is begun, so that no point gets a second label.
int16_t TFigr11Win::IntersectLineCircle(std::string_view line, int circle) {
    std::array<int16_t, 41> list{};
    const int last = ParseLabelList(line, list.data(), 40);
    int16_t ab[3] = {-1, -1, -1};
    // Up to three labels are collected so that a third one is noticed; the entry must name exactly
    // two.
    if (PlainLabels(list.data(), last, ab, 3) != 2) return CodeNotUnderstood;
    const TFigureModel& f = Figure();
    const int16_t segment = FindLineThrough(f, ab[0], ab[1]);
    if (segment < 0) return CodeNotUnderstood;
    int16_t centre = -1, first = -1;
    if (!CircleDefiningPoints(circle, centre, first)) return CodeNotFound;
    const TSegmentRec& s = f.segments[segment];
    const TCircleRec& c = f.circles[circle];
    int16_t shared = -1;
    const int common = SharedPoints(s.points, s.count, c.points, c.count, shared);
    // A line and a circle meet in at most two points, so two shared points mean that both
    // intersections have labels.
    if (common >= 2) return CodeAlreadyLabelled;
    // Puts the two points in the order they have on the line. Typing BA or AB then records the
    // same step.
    if (s.IndexOf(ab[0]) > s.IndexOf(ab[1])) std::swap(ab[0], ab[1]);
    TStep& step =
        History().BeginStep(104, {ab[0], ab[1], centre, first, segment, static_cast<int16_t>(circle)});
    // Hands over the one intersection that is already labelled, or -1 when there is none, so the
    // step can tell it from the new one.
    step.refs[6] = common == 1 ? shared : int16_t{-1};
    return RunRedrawn(*this);
}

// Like IntersectLineCircle, but step 105 gets no reference to a shared point; `shared` is needed
// here only to call the count.
int16_t TFigr11Win::IntersectCircles(int a, int b) {
    int16_t ca = -1, fa = -1, cb = -1, fb = -1;
    if (!CircleDefiningPoints(a, ca, fa) || !CircleDefiningPoints(b, cb, fb)) return CodeNotFound;
    const TCircleRec& x = Figure().circles[a];
    const TCircleRec& y = Figure().circles[b];
    int16_t shared = -1;
    if (SharedPoints(x.points, x.count, y.points, y.count, shared) >= 2) return CodeAlreadyLabelled;
    History().BeginStep(105, {ca, fa, cb, fb, static_cast<int16_t>(a), static_cast<int16_t>(b)});
    return RunRedrawn(*this);
}

// The step type fixes which tables `a` and `b` index, so the order of the two arguments matters:
// 171 is line and hypercycle, 175 line and horocycle. As with circles, two shared points mean
// there is nothing to add, and a single one goes to the step.
int16_t TFigr11Win::IntersectHyperbolicCurves(int16_t stepType, int a, int b) {
    const TFigureModel& f = Figure();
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
        // Everything but 'l', 'c' and 'h' ends here, which for the letters in Tables means 'o'.
        default:
            if (!f.IsHorocycleIndex(index)) return false;
            list = f.horocycles[index].points;
            n = f.horocycles[index].count;
            return true;
        }
    };
    // Indexed by stepType - 171, so the order is fixed by the step types: 177 reads entry 6, a
    // horocycle for `a` and a hypercycle for `b`.
    static constexpr char Tables[7][2] = {{'l', 'h'}, {'c', 'h'}, {'h', 'h'}, {'o', 'o'},
                                          {'l', 'o'}, {'c', 'o'}, {'o', 'h'}};
    // Must stay ahead of the table access below, which has seven entries.
    if (stepType < 171 || stepType > 177) return 0;
    const char* tables = Tables[stepType - 171];
    const int16_t *pa = nullptr, *pb = nullptr;
    int na = 0, nb = 0;
    if (!points(tables[0], a, pa, na) || !points(tables[1], b, pb, nb)) return CodeNotFound;
    int16_t shared = -1;
    const int common = SharedPoints(pa, na, pb, nb, shared);
    if (common >= 2) return CodeAlreadyLabelled;
    TStep& step = History().BeginStep(stepType, {static_cast<int16_t>(a), static_cast<int16_t>(b)});
    // Written only when a shared point exists; otherwise refs[2] stays as BeginStep left it, where
    // the line and circle step writes -1 itself.
    if (common == 1) step.refs[2] = shared;
    return RunRedrawn(*this);
}

// Room, selection and labels are checked in turn, each with its own code, and all before
// BeginStep. Then one of two step types is chosen by where the point stands in the circle's list.
int16_t TFigr11Win::TangentsFromPoint(int circle, std::string_view point) {
    const TFigureModel& f = Figure();
    // Asks for two free point slots, so the last index may be at most MaxPoints - 3.
    if (f.LastPoint() >= MaxPoints - 2) return CodeOutOfLabels;
    if (f.LastSegment() + 1 >= f.SegmentCap()) return CodeTooManyLines;
    // Tested apart from CircleDefiningPoints so that a missing selection in the dialog gets its
    // own message instead of "not found".
    if (circle < 0) return CodeMakeSelection;
    int16_t centre = -1, first = -1;
    if (!CircleDefiningPoints(circle, centre, first)) return CodeNotFound;
    const int16_t p = FindLabel(point);
    if (p < 0) return CodeNotFound;
    const auto n = static_cast<int16_t>(circle);
    int16_t code = 0;
    if (f.circles[circle].IndexOf(p) > 0) {
        // Step 136 names the centre, the point and the circle, which leaves position 3 for the
        // pen.
        TStep& step = History().BeginStep(136, {centre, p, n});
        step.SetStyle(3, StyleBoxPen());
        TStepTransaction txn = BeginSteps();
        code = txn.Run(false);
        if (txn.Commit(TCommitPolicy::Redraw)) return 0;
    } else {
        // Step 135 also carries the circle's first point, so its references are one longer and the
        // pen moves to 4.
        TStep& step = History().BeginStep(135, {centre, first, p, n});
        step.SetStyle(4, StyleBoxPen());
        TStepTransaction txn = BeginSteps();
        code = txn.Run(false);
        if (txn.Commit(TCommitPolicy::Redraw)) return 0;
    }
    return code ? code : HistoryFullCode;
}

// Each circle is stored as centre, point, index, one group after the other, whereas step 105 puts
// both indices at the end. The six references push the pen to position 6.
int16_t TFigr11Win::CommonTangents(int a, int b, bool inner) {
    int16_t ca = -1, fa = -1, cb = -1, fb = -1;
    if (!CircleDefiningPoints(a, ca, fa) || !CircleDefiningPoints(b, cb, fb)) return CodeNotFound;
    TStep& step =
        History().BeginStep(137, {ca, fa, static_cast<int16_t>(a), cb, fb, static_cast<int16_t>(b)});
    step.variant = inner ? 1 : 0;
    step.SetStyle(6, StyleBoxPen());
    TStepTransaction txn = BeginSteps();
    const int16_t code = txn.Run(false);
    if (txn.Commit(TCommitPolicy::Redraw)) return 0;
    return code ? code : HistoryFullCode;
}

int16_t TFigr11Win::ConnectInPoincareDisk(int circle, std::string_view labels) {
    std::array<int16_t, 41> list{};
    const int last = ParseLabelList(labels, list.data(), 40);
    int16_t ab[3] = {-1, -1, -1};
    // Only fewer than two labels is an error; further ones are ignored, where IntersectLineCircle
    // would refuse them.
    if (PlainLabels(list.data(), last, ab, 3) < 2) return CodeNotUnderstood;
    if (!IsPointDefined(ab[0]) || !IsPointDefined(ab[1])) return CodeNotFound;
    if (ab[0] == ab[1]) return CodeDuplicateLabels;
    History().BeginStep(118, {static_cast<int16_t>(circle), ab[0], ab[1]});
    TStepTransaction txn = BeginSteps();
    const int16_t code = txn.Run(false);
    if (txn.Commit(TCommitPolicy::Redraw)) return 0;
    return code ? code : HistoryFullCode;
}

// Centre and first point are read while the circle still exists and are recorded with the step
// beside the index.
int16_t TFigr11Win::DeleteCircle(int circle) {
    int16_t centre = -1, first = -1;
    if (!CircleDefiningPoints(circle, centre, first)) return CodeNotFound;
    History().BeginStep(143, {centre, first, static_cast<int16_t>(circle)});
    TStepTransaction txn = BeginSteps();
    const int16_t code = txn.Run(false);
    const bool committed = txn.Commit(TCommitPolicy::KeepUnlessNoRoom);
    // Refreshed whether or not the commit succeeded, so open dialogs are brought in line with the
    // figure in both cases.
    RefreshObjectDialogs();
    return committed ? 0 : (code ? code : HistoryFullCode);
}

// --- pens and polygons ----------------------------------------------------------------------------

int16_t TFigr11Win::ApplyPenAttributes(TPenTarget target, std::string_view text,
                                       std::span<const int16_t> objects, int16_t width, int16_t style,
                                       int16_t colour) {
    // Splits the objects over as many steps as needed. A step holds at most PenObjectsPerStep
    // objects and a text of at most 120 characters, and each step is committed before the next is
    // begun.
    if (objects.empty()) return NothingToDoCode;
    // Broken lines are drawn one pixel wide only.
    if (width > 1 && style >= 1 && style <= 4) style = 0;
    // Circles are named one by one: each step then names exactly its own circles.
    std::vector<std::string> names;
    if (target == TPenTarget::Circles) {
        std::string joined;
        for (int16_t c : objects) {
            names.emplace_back();
            CircleName(c, names.back());
            joined += names.back();
        }
        // The single names are used only if the caller's text is exactly these names in a row.
        // With any other text they are dropped, and every step carries the caller's text.
        if (joined != text) names.clear();
    }
    size_t next = 0;
    int16_t code = 0;
    while (next < objects.size()) {
        std::string stepText;
        size_t end = next;
        while (end < objects.size() && end - next < static_cast<size_t>(PenObjectsPerStep)) {
            if (!names.empty()) {
                // A name that would overflow the text starts the next step: with three names of 50
                // characters the first step takes two (100) and the second one. The first name of
                // a step is taken even if it is too long, since otherwise the loop would never
                // advance.
                if (end > next && stepText.size() + names[end].size() > PenTextMax) break;
                stepText += names[end];
            }
            ++end;
        }
        if (names.empty()) stepText = std::string(text);
        // Refs 0 to 3 are the number of objects, colour, style and width; the object indices
        // follow from 4.
        TStep& step = History().BeginStep(StepTypePenAttributes,
                                          {static_cast<int16_t>(end - next), colour, style, width});
        for (size_t k = next; k < end; ++k)
            step.refs[4 + (k - next)] = objects[k];
        step.variant = target == TPenTarget::Lines ? 1 : 0;
        // The cut matters for a caller's text or a single name above the limit. It shortens the
        // text only; the indices in the step stay complete.
        step.SetText(CutAtLabelBoundary(stepText, PenTextMax));
        TStepTransaction txn = BeginSteps();
        code = txn.Run(false);
        // A refused step ends the command, but the steps before it stay committed, so part of the
        // objects may have the new pen.
        if (!txn.Commit(TCommitPolicy::KeepUnlessNoRoom)) return code ? code : HistoryFullCode;
        next = end;
    }
    return code;
}

void TFigr11Win::CmCircleAttributes() {
    if (Figure().LastCircle() < 0) {
        ShowCode(NothingToDoCode);
        return;
    }
    // Runs until the user closes it, unlike the dialogs opened by ShowModeless, so a local object
    // is enough.
    TCircAttrDlg dlg(this, ConstructionDlgHost());
    dlg.Execute();
}

void TFigr11Win::CmLineAttributes() {
    if (Figure().LastSegment() < 0) {
        ShowCode(NothingToDoCode);
        return;
    }
    TLineAttrDlg dlg(this, ConstructionDlgHost());
    dlg.Execute();
}

void TFigr11Win::CmAttachRegular() {
    std::string line, unused;
    // Without a line to suggest there is nothing to attach a polygon to, and the dialog isn't
    // opened.
    if (!SuggestLineLabels(Figure(), line, SuggestOneLine, unused)) return;
    ShowLineDialog("GLUEREG", 14, 149, "4", line);
}

int16_t TFigr11Win::DoAttachRegularPolygon(const std::string& sides, const std::string& labels) {
    // Text that is no number gives 0 and is refused below. Digits at the start are enough: "5x"
    // counts as 5.
    const long n = std::strtol(sides.c_str(), nullptr, 10);
    std::array<int16_t, 100> list{};
    const int last = ParseLabelList(labels, list.data(), 99);
    if (last < 2) return CodeNotUnderstood;
    // Fewer than three sides is no polygon, and its counts would give back slots
    // the step never took.
    if (n < 3 || n > MaxPoints) return DialogCodeOutOfRange;
    int16_t code = 0;
    bool attached = false;
    // The index moves by one, so neighbouring labels form a chain: A B C attaches a polygon to AB
    // and another to BC. Pairs with an undefined entry are skipped.
    for (int i = 0; i + 1 <= last; ++i) {
        const int16_t a = list[i], b = list[i + 1];
        if (!IsPointDefined(a) || !IsPointDefined(b)) continue;
        const int16_t line = FindLineThrough(Figure(), a, b);
        TStep& step = History().BeginStep(149, {static_cast<int16_t>(n), a, b, line});
        step.SetStyle(4, StyleBoxPen());
        // Writes the state of the history's saveLabels setting into the step, so it is kept with
        // this step and not only in the setting.
        if (!History().saveLabels) step.refs[39] = 1;
        TStepTransaction txn = BeginSteps();
        const int16_t result = txn.Run(false);
        // A side that fails doesn't stop the others. Its code is returned at the end even if
        // polygons were attached elsewhere; with several failures the last one counts.
        if (result != 0) {
            code = result;
            continue;
        }
        // Here the step ran but could not be stored, so the remaining sides are not tried.
        if (!txn.Commit(TCommitPolicy::Quiet)) {
            code = txn.Code();
            break;
        }
        attached = true;
    }
    // The quiet commits draw nothing, so the view is fitted and repainted once for all the
    // polygons, and only if there is at least one.
    if (attached) {
        FitViewToFigure(true);
        InvalidateBuffer(2);
        Invalidate();
    }
    return code;
}

// --- the circle dialogs -----------------------------------------------------------------------------

void TFigr11Win::CmSoddy() {
    ShowModeless(Dialogs(), "SODDY",
                 [&] { return std::make_unique<TSoddyDlg>(this, ConstructionDlgHost()); });
}

void TFigr11Win::CmCircleRing() {
    ShowModeless(Dialogs(), "CIRRING",
                 [&] { return std::make_unique<TRingDlg>(this, ConstructionDlgHost()); });
}

void TFigr11Win::CmCommonTangents() {
    // The same dialog class serves common tangents (true) and circle intersections (false, in
    // CmCircleCircle). The separate keys keep them as two dialogs that can be open together.
    ShowModeless(Dialogs(), "TANCC",
                 [&] { return std::make_unique<TCircCircDlg>(this, ConstructionDlgHost(), true); });
}

void TFigr11Win::CmTangents() {
    ShowModeless(Dialogs(), "TANBOX", [&] { return std::make_unique<TTanDlg>(this, ConstructionDlgHost()); });
}

void TFigr11Win::CmLineCircle() {
    ShowModeless(Dialogs(), "INTLC",
                 [&] { return std::make_unique<TLCIntDlg>(this, ConstructionDlgHost()); });
}

void TFigr11Win::CmCircleCircle() {
    ShowModeless(Dialogs(), "INTCC",
                 [&] { return std::make_unique<TCircCircDlg>(this, ConstructionDlgHost(), false); });
}

void TFigr11Win::CmDeleteCircle() {
    ShowModeless(Dialogs(), "DELCIRC",
                 [&] { return std::make_unique<TDelCircDlg>(this, ConstructionDlgHost()); });
}

// --- the window as the dialogs see it -------------------------------------------------------------

TFigureModel& TFigr11Win::TWindowDlgHost::Figure() {
    return w_.Figure();
}

// The window's text is in code page 1252 and the dialogs take UTF-8, so it is converted on the
// way. The result is appended to `out`, not assigned.
bool TFigr11Win::TWindowDlgHost::DescribeCircle(int circle, std::string& out, bool firstPointOnly,
                                                bool withMeasures, bool withEquation) {
    // Collected separately because `out` may already hold converted text, which a second
    // conversion would garble.
    std::string text;
    const bool inUse = w_.DescribeCircle(circle, text, firstPointOnly, withMeasures, withEquation);
    out += Cp1252ToUtf8(text);
    return inUse;
}

void TFigr11Win::TWindowDlgHost::CircleName(int circle, std::string& out) {
    w_.CircleName(circle, out);
}

TLogFont TFigr11Win::TWindowDlgHost::LabelFont() {
    return w_.Fonts().logFonts[PointLabelFontSlot];
}

// Gives -1 unless the history has at least two entries, so the first entry is never reported as a
// step.
int16_t TFigr11Win::TWindowDlgHost::LastStepType() {
    const THistory& h = w_.History();
    return h.Count() > 1 ? h[h.Count() - 1].type : int16_t{-1};
}

void TFigr11Win::TWindowDlgHost::UndoStep(int16_t stepType) {
    w_.UndoRedo(stepType);
}

void TFigr11Win::TWindowDlgHost::MarkModified() {
    w_.SetModified(true);
}

void TFigr11Win::TWindowDlgHost::ShowError(int16_t code) {
    w_.ShowCode(code);
}

void TFigr11Win::TWindowDlgHost::OpenColourPicker(int slot) {
    w_.EditColorSlot(slot);
}

void TFigr11Win::TWindowDlgHost::HideColourPicker() {
    w_.HideColorWindow();
}

// A slot outside the colour table gives 0 instead of reading past its end. The sign is tested
// before the cast, as a negative slot would turn into a huge index.
int16_t TFigr11Win::TWindowDlgHost::SlotColour(int slot) {
    const auto& indices = w_.Colors().indices;
    return slot >= 0 && slot < static_cast<int>(indices.size()) ? indices[static_cast<size_t>(slot)]
                                                                : int16_t{0};
}

int16_t TFigr11Win::TWindowDlgHost::ApplyPenAttributes(TPenTarget target, std::string_view text,
                                                       std::span<const int16_t> objects, int16_t width,
                                                       int16_t style, int16_t colour) {
    return w_.ApplyPenAttributes(target, text, objects, width, style, colour);
}

int16_t TFigr11Win::TWindowDlgHost::CopySubfigure(std::string_view points, std::string_view factor,
                                                  bool rotate) {
    return w_.CopySubfigure(points, factor, rotate);
}

int16_t TFigr11Win::TWindowDlgHost::DoCircleRing(std::string_view inner, std::string_view outer, int count,
                                                 int mode) {
    // The window's method takes std::string references, so the views are copied into temporaries
    // that live until the call returns.
    return w_.DoCircleRing(std::string(inner), std::string(outer), count, mode);
}

int16_t TFigr11Win::TWindowDlgHost::DeleteCircle(int circle) {
    return w_.DeleteCircle(circle);
}

int16_t TFigr11Win::TWindowDlgHost::ConstructSoddyCircles(int a, int b, int c) {
    return w_.ConstructSoddyCircles(a, b, c);
}

int16_t TFigr11Win::TWindowDlgHost::IntersectLineCircle(std::string_view line, int circle) {
    return w_.IntersectLineCircle(line, circle);
}

int16_t TFigr11Win::TWindowDlgHost::IntersectCircles(int a, int b) {
    return w_.IntersectCircles(a, b);
}

int16_t TFigr11Win::TWindowDlgHost::CommonTangents(int a, int b, bool inner) {
    return w_.CommonTangents(a, b, inner);
}

int16_t TFigr11Win::TWindowDlgHost::TangentsFromPoint(int circle, std::string_view point) {
    return w_.TangentsFromPoint(circle, point);
}

int16_t TFigr11Win::TWindowDlgHost::MakeCircleOrArc(int mode, const TArcTexts& texts, bool option) {
    return w_.MakeCircleOrArc(mode, texts, option);
}

TExprEngine& TFigr11Win::TWindowDlgHost::ExprEngine() {
    return w_.Expr();
}

void TFigr11Win::TWindowDlgHost::AddMeasure(std::string_view formula, int16_t kind) {
    w_.AddMeasure(formula, kind, true);
}

void TFigr11Win::TWindowDlgHost::RepaintFigure() {
    // The buffered picture is invalidated before the window is, in the same order as after
    // attaching polygons, so the next paint doesn't rely on the old picture.
    w_.InvalidateBuffer(2);
    w_.Invalidate();
}

void TFigr11Win::TWindowDlgHost::ShowMeasureHelp() {
    w_.ShowHelpText(w_.MeasureHelpName());
}

} // namespace kv
