// What each window kind answers the engine in place of the engine's own, one row per
// window the program opens: the rule that keeps a point another object needs, and
// whether the open object lists wait while a point is dragged. The special windows
// are built on the plane and spherical windows and must keep their answers.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "framework/Dialogs.h"
#include "plane/Figr2Win.h"
#include "solidview/FigrRWin.h"
#include "special/FigrGWin.h"
#include "special/FigrTWin.h"
#include "special/FigrUWin.h"
#include "special/FigrVWin.h"
#include "special/FigrWWin.h"
#include "special/RGBWin.h"
#include "sphere/FigrSWin.h"

using namespace kv;

namespace {

enum class TKindSpace { Plane, Space };

struct TKindRowsCase {
    const char* kind;
    std::function<std::unique_ptr<TFigr11Win>()> make;
    TKindSpace space;
    // Marks a point drag as begun or ended; null when the kind's lists never wait.
    void (*drag)(TFigr11Win&, bool);
};

// A failing row names its kind.
void PrintTo(const TKindRowsCase& c, std::ostream* os) {
    *os << c.kind;
}

template <class W> std::function<std::unique_ptr<TFigr11Win>()> KindRowsMake() {
    return [] { return std::make_unique<W>(nullptr, "janela"); };
}

void KindRowsPlaneDrag(TFigr11Win& w, bool on) {
    static_cast<TFigrDWin&>(w).SetDragging(on);
}
void KindRowsSphereDrag(TFigr11Win& w, bool on) {
    static_cast<TFigrSWin&>(w).SetPointDragging(on);
}

const TKindRowsCase KindRowsCases[] = {
    {"plane", [] { return std::make_unique<TFigr2Win>(nullptr, "plano", false); }, TKindSpace::Plane,
     &KindRowsPlaneDrag},
    {"hyperbolic plane", [] { return std::make_unique<TFigr2Win>(nullptr, "plano", true); },
     TKindSpace::Plane, &KindRowsPlaneDrag},
    {"Voronoi", KindRowsMake<TFigrVWin>(), TKindSpace::Plane, &KindRowsPlaneDrag},
    {"guessing game", KindRowsMake<TFigrGWin>(), TKindSpace::Plane, &KindRowsPlaneDrag},
    {"colour demo", KindRowsMake<TRGBWin>(), TKindSpace::Plane, &KindRowsPlaneDrag},
    {"Euclidean tiling", KindRowsMake<TFigrTWin>(), TKindSpace::Plane, &KindRowsPlaneDrag},
    {"hyperbolic tiling", KindRowsMake<TFigrUWin>(), TKindSpace::Plane, &KindRowsPlaneDrag},
    {"solid", KindRowsMake<TFigrRWin>(), TKindSpace::Space, nullptr},
    {"sphere", KindRowsMake<TFigrSWin>(), TKindSpace::Space, &KindRowsSphereDrag},
    {"spherical tiling", KindRowsMake<TFigrWWin>(), TKindSpace::Space, &KindRowsSphereDrag},
};

class KindRows : public ::testing::TestWithParam<TKindRowsCase> {};

INSTANTIATE_TEST_SUITE_P(Windows, KindRows, ::testing::ValuesIn(KindRowsCases),
                         [](const ::testing::TestParamInfo<TKindRowsCase>& info) {
                             std::string name;
                             for (const char* c = info.param.kind; *c; ++c)
                                 if (*c != ' ') name += *c;
                             return name;
                         });

// Plane kinds: a shown segment keeps its ends (133), a shown circle its centre (134).
// Kinds in space: a shown face keeps its vertices (133), a hidden one does not.
TEST_P(KindRows, APointAnotherObjectNeedsIsKept) {
    std::unique_ptr<TFigr11Win> w = GetParam().make();
    TFigureModel& f = w->Figure();
    const int16_t base = static_cast<int16_t>(f.LastPoint() + 1);
    if (GetParam().space == TKindSpace::Plane) {
        const int16_t a = f.AddPoint(1, 1, 0, -1), b = f.AddPoint(2, 1, 0, -1), c = f.AddPoint(3, 2, 0, -1),
                      free = f.AddPoint(4, 4, 0, -1);
        f.segments[f.AddSegment(a, b)].shown = 1;
        f.circles[f.AddCircle(c, a, 360)].shown = 1;
        EXPECT_EQ(w->PointNeeded(a), 134);
        EXPECT_EQ(w->PointNeeded(b), 133);
        EXPECT_EQ(w->PointNeeded(c), 134);
        EXPECT_EQ(w->PointNeeded(free), 0);
    } else {
        TFaceRec face;
        const int16_t shown[3] = {base, static_cast<int16_t>(base + 1), static_cast<int16_t>(base + 2)};
        face.SetVertices(3, shown);
        f.AddFace(face);
        const int16_t hidden[3] = {static_cast<int16_t>(base + 2), static_cast<int16_t>(base + 3),
                                   static_cast<int16_t>(base + 4)};
        face.SetVertices(3, hidden);
        face.shown = 0;
        f.AddFace(face);
        EXPECT_EQ(w->PointNeeded(base + 1), 133);
        EXPECT_EQ(w->PointNeeded(base + 3), 0);
    }
}

TEST_P(KindRows, TheObjectListsWaitForAPointDragWhereTheKindSaysSo) {
    std::unique_ptr<TFigr11Win> w = GetParam().make();
    int refreshed = 0;
    ASSERT_NE(w->Dialogs().Open("OKMBOX", [] { return std::make_unique<TDlg>(nullptr, "OKMBOX"); }), nullptr);
    w->Dialogs().OnRefresh("OKMBOX", [&refreshed](TDlg&) { ++refreshed; });
    if (GetParam().drag) {
        GetParam().drag(*w, true);
        w->RefreshObjectDialogs();
        EXPECT_EQ(refreshed, 0) << "refreshed during the drag";
        GetParam().drag(*w, false);
    }
    w->RefreshObjectDialogs();
    EXPECT_EQ(refreshed, 1);
    w->Dialogs().Clear();
}

} // namespace
