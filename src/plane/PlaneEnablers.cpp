// The enablers of the plane menus, the model switch, AutoExtend and solids on a plane base.

#include <cmath>
#include <utility>

#include "engine/dialogs/CircDlg.h"
#include "engine/dialogs/FillDlg.h"
#include "engine/model/Lookups.h"
#include "framework/WindowFactory.h"
#include "plane/Figr2Win.h"
#include "platform/Resources.h"

namespace kv {

namespace {

// What a command of the plane menus needs of the figure.
enum class TPlaneNeed : uint8_t {
    Points2,
    Points3,
    Segments1,
    Segments2,
    Circles1,
    // The bounce path: three points and something to bounce on.
    BounceTargets,
    AxesShown,
    // A circle to choose and room for the new one.
    CircleWithRoom,
    // Conics are drawn in the Euclidean plane only.
    EuclideanPoints3,
    EuclideanPoints5,
    SuggestedLineAndPoint,
    SuggestedTwoLines,
    SuggestedLineSecondPoint,
    NotHalfPlane,
    // Solids need a polygon and somewhere to build them.
    SolidBase,
};

struct TPlaneRule {
    int command;
    TPlaneNeed need;
};

using N = TPlaneNeed;
constexpr TPlaneRule PlaneRules[] = {
    {806, N::BounceTargets},            // bounce path
    {832, N::AxesShown},                // circle by equation
    {831, N::AxesShown},                // line by equation
    {756, N::Points3},                  // glide reflection
    {665, N::Segments2},                // common perpendicular
    {889, N::CircleWithRoom},           // Poincaré connection
    {779, N::Points2},                  // lines
    {792, N::Points2},                  // rays
    {732, N::Points3},                  // Brocard point
    {725, N::Points3},                  // Fermat point
    {1168, N::EuclideanPoints3},        // three-point conics
    {719, N::EuclideanPoints5},         // five-point conics
    {809, N::SuggestedTwoLines},        // attach a figure
    {775, N::SuggestedLineAndPoint},    // parallels
    {835, N::SuggestedLineAndPoint},    // hypercycle
    {836, N::SuggestedLineSecondPoint}, // horocycle
    {759, N::NotHalfPlane},             // coordinates / centre vertex
    {765, N::Points3},                  // centroid of a polygon
    {766, N::Points3},                  // centroid of vertices
    {753, N::Points3},                  // mirror
    {752, N::Points2},                  // rotate
    {751, N::Points2},                  // translate
    {612, N::SolidBase},                // prism
    {611, N::SolidBase},                // pyramid
    {891, N::Points3},                  // point on a polygon
    {730, N::Segments1},                // random point on a segment
    {731, N::Circles1},                 // random point on a circle
};

constexpr int CmPrismId = 612;
constexpr int CmPyramidId = 611;

// The dialog of a solid on a base: base labels, height, foot label, x and y offsets,
// the foot given by a point (choice 1) or by the offsets (choice 2).
constexpr int SolidFieldChars = 80;
constexpr int SolidMaxBase = 24;
constexpr int SolidFootChoice = 1;
constexpr int SolidOffsetChoice = 2;
constexpr Real SmallestHeight = 1e-16L;
constexpr int PyramidTitleString = 291; // "pirâmide"
constexpr int PrismTitleString = 292;   // "prisma"

constexpr int16_t SolidCancelled = -1;
constexpr int16_t SolidNotUnderstood = 1;
constexpr int16_t SolidNotFound = 2;
constexpr int16_t SolidNotPositive = 14;
constexpr int16_t SolidOutOfRange = 17;

bool Suggested(const TFigureModel& f, int kind) {
    std::string first, second;
    return SuggestLineLabels(f, first, kind, second);
}

// The SOLID dialog starts on its second choice (the offsets).
class TSolidDlg : public TRadBtDlg {
public:
    using TRadBtDlg::TRadBtDlg;

protected:
    void SetupWindow() override {
        TRadBtDlg::SetupWindow();
        SetCheck(252, true);
    }
};

} // namespace

void TFigrEWin::SetupEnablerCommands(TCommandTable& table) {
    for (const TPlaneRule& rule : PlaneRules)
        table.Enabler(rule.command, &TFigrEWin::CePlaneCommand);
    table.On(CmPrismId, &TFigrEWin::CmPrism);
    table.On(CmPyramidId, &TFigrEWin::CmPyramid);
}

std::optional<bool> TFigrEWin::PlaneCommandAllowed(int id) const {
    const TPlaneRule* rule = nullptr;
    for (const TPlaneRule& r : PlaneRules)
        if (r.command == id) rule = &r;
    if (!rule) return std::nullopt;
    const TFigureModel& f = Figure();
    const int points = f.LastPoint() + 1, segments = f.LastSegment() + 1, circles = f.LastCircle() + 1;
    switch (rule->need) {
    case N::Points2:
        return points >= 2;
    case N::Points3:
        return points >= 3;
    case N::Segments1:
        return segments >= 1;
    case N::Segments2:
        return segments >= 2;
    case N::Circles1:
        return circles >= 1;
    case N::BounceTargets: {
        const size_t conics = PlaneModel().conics.size() + PlaneModel().conics5.size();
        return points >= 3 && (conics > 0 || segments > 0 || circles > 0);
    }
    case N::AxesShown:
        return AxesSettings().axesShown;
    case N::CircleWithRoom:
        return circles >= 1 && f.LastCircle() < f.CircleCap();
    case N::EuclideanPoints3:
        return !IsHyperbolic() && points >= 3;
    case N::EuclideanPoints5:
        return !IsHyperbolic() && points >= 5;
    case N::SuggestedLineAndPoint:
        return Suggested(f, SuggestLineAndPoint);
    case N::SuggestedTwoLines:
        return Suggested(f, SuggestTwoLines);
    case N::SuggestedLineSecondPoint:
        return Suggested(f, SuggestLineSecondPoint);
    case N::NotHalfPlane:
        return !IsHalfPlane();
    case N::SolidBase:
        return segments >= 3 && HasSolidBuilder();
    }
    return false;
}

void TFigrEWin::CePlaneCommand(TCommandEnabler& ce) {
    // A command without a handler stays greyed.
    if (!ce.Enabled()) return;
    ce.Enable(PlaneCommandAllowed(ce.Id()).value_or(true));
}

// --- the open dialogs ----------------------------------------------------------------------

void TFigrEWin::AddDialogRefreshes() {
    Dialogs().OnRefresh(PlaneDialogResource(TPlaneDialog::PoincareCircle), [](TDlg& dlg) {
        if (auto* poincare = dynamic_cast<TCircDlg*>(&dlg)) poincare->FillCircleLists();
    });
    Dialogs().OnRefresh("FILLDLG", [](TDlg& dlg) {
        if (auto* fill = dynamic_cast<TFillDlg*>(&dlg); fill && fill->IsVisible() && !fill->IsHidden())
            fill->Refresh();
    });
}

// --- solids on a plane base ----------------------------------------------------------------

bool TFigrEWin::HasSolidBuilder() const {
    return kindFactory_ && kindFactory_->TakesHandOver<TSolidOnBase>(TWindowKind::Solid);
}

int16_t TFigrEWin::BuildSolidFromBase(bool prism) {
    TFigureModel& f = Figure();
    // Without a 3-D window to build in (the command is greyed then) nothing is asked.
    if (f.LastPoint() < 2 || !HasSolidBuilder()) return SolidNotUnderstood;
    std::string base = "ABC", height = "2.72", foot, dx = "0.00", dy = "0.00";
    f.LabelOf(f.LastPoint(), foot);
    int choice = 2;
    TSolidDlg dialog(this, "SOLID", &choice, SolidFieldChars, &base, &height, &foot, &dx, &dy);
    if (dialog.Execute() != IdOk) return SolidCancelled;

    int16_t list[SolidMaxBase + 1];
    const int last = f.ParseLabelList(base, list, SolidMaxBase);
    TSolidOnBase solid;
    solid.prism = prism;
    for (int i = 0; i <= last; ++i)
        if (list[i] != LabelListMark) solid.base.push_back(list[i]);
    if (solid.base.size() < 3) return SolidOutOfRange;
    for (int16_t p : solid.base)
        if (!f.IsPointDefined(p)) return SolidNotFound;
    int16_t footPoint = -1;
    if (choice == SolidFootChoice) {
        footPoint = f.FindLabel(foot);
        // An undefined point has no place to measure from.
        if (!f.IsPointDefined(footPoint)) return SolidNotFound;
    }
    // A number that does not evaluate, or evaluates to no finite value, is not understood.
    const auto number = [&](std::string text, Real& value) {
        TVec3 v;
        if (Evaluate(text, v) > 0 || !std::isfinite(v.x)) return false;
        value = v.x;
        return true;
    };
    Real h = 0;
    if (!number(height, h)) return SolidNotUnderstood;
    if (!(h >= SmallestHeight)) return SolidNotPositive;
    const TVec2 first = f.points[solid.base[0]];
    if (choice == SolidFootChoice) {
        const TVec2 at = f.points[footPoint];
        solid.apexOffset = {at.x - first.x, at.y - first.y, h};
    } else {
        Real x = 0, y = 0;
        if (!number(dx, x) || !number(dy, y)) return SolidNotUnderstood;
        solid.apexOffset = {x, y, h};
    }
    solid.owner = Parent();
    solid.title = LoadString(prism ? PrismTitleString : PyramidTitleString) + ".kv3";
    solid.points = f.points.span();
    solid.attrs = f.attrs.span();
    return kindFactory_->HandOver(TWindowKind::Solid, solid).value_or(SolidNotUnderstood);
}

void TFigrEWin::CmPrism() {
    // A cancelled dialog shows nothing; every refusal reads "não posso entender".
    if (BuildSolidFromBase(true) > 0) ShowCode(SolidNotUnderstood);
}

void TFigrEWin::CmPyramid() {
    if (BuildSolidFromBase(false) > 0) ShowCode(SolidNotUnderstood);
}

} // namespace kv
