// What a right click does in every mouse mode of every construction kind, in empty
// space: a point made, a text label or a picture edited, the view or the rotation
// centre moved, or nothing; and that a click that makes a free point checks room
// and label once, refreshes the menu once and tells a full table once.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "kernel/Capacities.h"
#include "kernel/MessageCodes.h"
#include "plane/support/PlaneTestWin.h"
#include "solidview/support/SolidWinRig.h"
#include "special/FigrVWin.h"
#include "sphere/support/SphereTestWin.h"
#include "support/ScriptedMessages.h"
#include "view/MouseModes.h"

using namespace kv;

namespace {

// The window as a right click leaves it, compared with how it was before.
struct TRightState {
    int steps = 0;
    int16_t lastType = -1;
    TVec2 centre;
    TVec3 rotation;
};

// A window of a kind with its menu refreshes counted.
template <class Window> class TCounted : public Window {
public:
    using Window::Window;
    int menus = 0;
    void UpdateMenu(int redraw) override {
        ++menus;
        Window::UpdateMenu(redraw);
    }
};

class TVoronoiRightWin : public TFigrVWin {
public:
    TVoronoiRightWin() : TFigrVWin(nullptr, "sem nome1.vor") {
        SetReadSettings(false);
        SetWriteSettings(false);
        MoveWindow({0, 0, 500, 500});
        SyncView();
    }
};

struct TKind {
    const char* name;
    std::function<std::unique_ptr<TFigr11Win>()> make;
    // The rotation centre, for the kinds that have one.
    TVec3 (*rotation)(TFigr11Win&);
    // What a right click in empty space does in modes 120 .. 128: P a point is
    // made, T the text label editor opens, M the picture editor opens, C the view's
    // centre moves, R the rotation centre moves, - nothing.
    const char* effects;
};

TVec3 NoRotation(TFigr11Win&) {
    return {};
}

TVec3 PlaneRotation(TFigr11Win& w) {
    const TVec2 c = static_cast<TFigrDWin&>(w).RotationCentre();
    return {c.x, c.y, 0};
}

TVec3 SphereRotation(TFigr11Win& w) {
    return static_cast<TFigrSWin&>(w).SphereModel().rotationCentre;
}

//                         modes: 120 121 122 123 124 125 126 127 128
const TKind Kinds[] = {
    {"euclidean", [] { return std::make_unique<kvtest::TPlaneTestWin>(false); }, PlaneRotation, "PP-TMCRPP"},
    {"hyperbolic", [] { return std::make_unique<kvtest::TPlaneTestWin>(true); }, PlaneRotation, "PP-TMCRPP"},
    {"solid",
     [] {
         auto w = std::make_unique<kvtest::TSolidRigWin>();
         w->Cleared();
         return w;
     },
     NoRotation, "---TMC---"},
    // The coordinates mode edits only a point under the mouse; rays are no mode of
    // the sphere.
    {"sphere", [] { return std::make_unique<kvtest::TSphereTestWin>(); }, SphereRotation, "PP-TM-R-P"},
    // Whatever the mode, the right button adds a site.
    {"voronoi", [] { return std::make_unique<TVoronoiRightWin>(); }, PlaneRotation, "PPPPPPPPP"},
};

void PrintTo(const TKind& kind, std::ostream* os) {
    *os << kind.name;
}

TMouseInfo RightAt(TPoint p) {
    return kvtest::TPlaneTestWin::Info(p, TMouseButton::Right, false, true);
}

// The pixel a fraction of the view's half-sizes off its centre: inside the hyperbolic
// disc and the sphere's for small fractions.
TPoint OffCentre(const TFigr11Win& w, Real fx, Real fy) {
    const TViewState& v = w.ViewState();
    TPoint p;
    w.WorldToPixel({v.centre.x + fx * v.halfWidth, v.centre.y + fy * v.halfHeight}, &p);
    return p;
}

TRightState StateOf(TFigr11Win& w, const TKind& kind) {
    TRightState s;
    s.steps = w.History().Count();
    if (s.steps > 0) s.lastType = w.History()[s.steps - 1].type;
    s.centre = w.ViewState().centre;
    s.rotation = kind.rotation(w);
    return s;
}

bool Asked(const char* dialog) {
    for (const TInteractionRecord& r : kvtest::Script().Records())
        if (r.kind == TInteractionRecord::Kind::Dialog && r.name == dialog) return true;
    return false;
}

// A picture of 20 x 20 pixels about the pixel.
void PictureAround(TFigr11Win& w, TPoint p) {
    TPictureNode node;
    node.sequenceId = static_cast<int32_t>(w.Pictures().size());
    node.xLeft = w.PixelToWorldX(p.x - 10);
    node.yTop = w.PixelToWorldY(p.y - 10);
    node.xRight = w.PixelToWorldX(p.x + 10);
    node.yBottom = w.PixelToWorldY(p.y + 10);
    w.Pictures().push_back(node);
}

class RightPress : public ::testing::TestWithParam<TKind> {};

INSTANTIATE_TEST_SUITE_P(Kinds, RightPress, ::testing::ValuesIn(Kinds),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace

TEST_P(RightPress, EveryModeDoesWhatItsToolDoesInEmptySpace) {
    const TKind& kind = GetParam();
    for (int16_t mode = FirstMouseMode; mode <= LastMouseMode; ++mode) {
        const char effect = kind.effects[mode - FirstMouseMode];
        SCOPED_TRACE(std::string(kind.name) + " mode " + std::to_string(mode) + " " + effect);
        kvtest::Script().Clear();
        std::unique_ptr<TFigr11Win> w = kind.make();
        w->SetMouseMode(mode);
        const TPoint click = OffCentre(*w, 0.05L, 0.04L);
        if (mode == MouseModePaste) PictureAround(*w, click);
        kvtest::Script().AnswerDialog("NEWTEXT").Press(IdCancel);
        kvtest::Script().AnswerDialog("METADLG").Press(IdCancel);
        const TRightState before = StateOf(*w, kind);

        w->EvRButtonDown(RightAt(click));

        const TRightState after = StateOf(*w, kind);
        EXPECT_EQ(after.steps, before.steps + (effect == 'P' ? 1 : 0));
        if (effect == 'P') {
            EXPECT_EQ(after.lastType, StepTypeFreePoint);
            EXPECT_EQ(w->Figure().LastPoint(), 0);
        }
        EXPECT_EQ(Asked("NEWTEXT"), effect == 'T');
        EXPECT_EQ(Asked("METADLG"), effect == 'M');
        const bool recentred = after.centre.x != before.centre.x || after.centre.y != before.centre.y;
        EXPECT_EQ(recentred, effect == 'C');
        const bool turned = after.rotation.x != before.rotation.x || after.rotation.y != before.rotation.y ||
                            after.rotation.z != before.rotation.z;
        EXPECT_EQ(turned, effect == 'R');
        EXPECT_EQ(kvtest::CountMessageBoxes(), 0);
    }
}

TEST(RightPressPoint, AClickThatMakesAFreePointRefreshesTheMenuOnceAndAFullTableIsToldOnce) {
    struct Case {
        const char* name;
        std::function<std::unique_ptr<TFigr11Win>()> make;
        std::function<int(TFigr11Win&)> menus;
        // One more labelled point far from both clicks.
        void (*fill)(TFigureModel&);
        // A full table has used every label: the plane tells the table, the sphere
        // the labels.
        int16_t refusal;
    };
    const Case cases[] = {
        {"euclidean", [] { return std::make_unique<TCounted<kvtest::TPlaneTestWin>>(false); },
         [](TFigr11Win& w) { return static_cast<TCounted<kvtest::TPlaneTestWin>&>(w).menus; },
         [](TFigureModel& f) { ASSERT_GE(f.AddPoint(500, 500, 0, -1), 0); }, CodeNoRoom},
        {"sphere", [] { return std::make_unique<TCounted<kvtest::TSphereTestWin>>(); },
         [](TFigr11Win& w) { return static_cast<TCounted<kvtest::TSphereTestWin>&>(w).menus; },
         [](TFigureModel& f) {
             const TVec3 made = f.points3[0];
             ASSERT_GE(f.AddPoint3D(-made.x, -made.y, -made.z, -1, -1), 0);
         },
         CodeOutOfLabels},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kvtest::Script().Clear();
        std::unique_ptr<TFigr11Win> w = c.make();
        w->SetMouseMode(MouseModeSegments);
        const int before = c.menus(*w);
        w->EvRButtonDown(RightAt(OffCentre(*w, 0.05L, 0.04L)));
        ASSERT_EQ(w->History().Count(), 1);
        EXPECT_EQ(c.menus(*w) - before, 1);

        // Every slot taken: one message, no step, no refresh.
        TFigureModel& f = w->Figure();
        while (f.LastPoint() < MaxPoints - 1)
            c.fill(f);
        const int full = c.menus(*w);
        w->EvRButtonDown(RightAt(OffCentre(*w, -0.07L, -0.06L)));
        EXPECT_EQ(w->History().Count(), 1);
        EXPECT_EQ(f.LastPoint(), MaxPoints - 1);
        EXPECT_EQ(kvtest::CountMessages(c.refusal), 1);
        EXPECT_EQ(kvtest::CountMessageBoxes(), 1);
        EXPECT_EQ(c.menus(*w), full);
    }
}
