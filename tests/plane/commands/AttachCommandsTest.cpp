// Attaching copies along sides and the point by coordinates on a host double: each
// pair of defined side points gets its own step, the texts are checked before any
// step is built, only a finite point is kept, and the view widens by doubling
// until the new point shows.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/model/FigureModel.h"
#include "kernel/Capacities.h"
#include "plane/commands/AttachCommands.h"
#include "plane/support/CommandHostRig.h"

using namespace kv;
using kvtest::TCommandRig;

namespace {

class TAttachHostDouble : public kvtest::TStepHostDouble<TAttachHost> {
public:
    TVec2 ViewCentre() const override { return centre; }
    TVec2 ViewHalfSizes() const override { return half; }
    void WidenView(TVec2 c, TVec2 h) override { widened.push_back({c, h}); }
    void FitViewToFigure() override { calls.push_back("fit"); }
    void RedrawTopLayer() override { calls.push_back("top"); }

    TVec2 centre{1, 0}, half{5, 2.5L};
    std::vector<std::pair<TVec2, TVec2>> widened;
    std::vector<std::string> calls;
};

// A, B carried; C, D, E sides, with the line CD; F reserved and undefined.
struct TAttachFixture : ::testing::Test {
    void SetUp() override {
        TCommandRig& r = host.rig;
        a = r.Point(0, 0);
        b = r.Point(1, 0);
        c = r.Point(3, 0);
        d = r.Point(4, 1);
        e = r.Point(5, 0);
        ab = r.Line(a, b);
        cd = r.Line(c, d);
        r.Figure().ReserveObjects(1, 0, 0, 0, 0);
    }
    TAttachHostDouble host;
    TAttachCommands attach{host};
    int16_t a = -1, b = -1, c = -1, d = -1, e = -1, ab = -1, cd = -1;
};

TEST_F(TAttachFixture, EachPairOfDefinedSidePointsGetsItsOwnCopy) {
    ASSERT_EQ(attach.Attach("ab", "CDEF/DE"), 0);
    // CD, DE, (EF: F undefined), then DE of the second list.
    ASSERT_EQ(host.rig.Steps(), 3);
    const struct { int16_t c, d, skipped; } expected[] = {{c, d, ab}, {d, e, -1}, {d, e, -1}};
    for (int i = 0; i < 3; ++i) {
        const TStep& step = host.rig.History().Steps()[static_cast<size_t>(i)];
        EXPECT_EQ(step.type, 155);
        EXPECT_EQ(step.refs[0], a);
        EXPECT_EQ(step.refs[1], b);
        EXPECT_EQ(step.refs[2], expected[i].c);
        EXPECT_EQ(step.refs[3], expected[i].d);
        // A side that already has its line gets no copy of the carried one.
        EXPECT_EQ(step.refs[4], expected[i].skipped) << i;
        EXPECT_EQ(std::string(step.FieldText(0)), "AB");
    }
    EXPECT_EQ(host.rig.firstRuns, std::vector<bool>(3, true));
    EXPECT_EQ(host.calls, (std::vector<std::string>{"fit", "top"}));
    // Without "Salvar legendas" the copies keep their own labels.
    host.rig.History().saveLabels = false;
    ASSERT_EQ(attach.Attach("AB", "CD"), 0);
    EXPECT_EQ(host.rig.LastStep().refs[39], 1);
}

TEST_F(TAttachFixture, RefusalsAndFailuresLeaveNothing) {
    const std::string longSelection(StepTextFieldBytes, 'A');
    const struct {
        std::string selection, sides;
        int16_t code;
    } cases[] = {
        {"A", "CD", 1}, {"AB", "C", 1}, {"AB", "", 1}, {longSelection + "B", "CD", 1}, {"AB", "CF", 2},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(t.selection + " / " + t.sides);
        EXPECT_EQ(attach.Attach(t.selection, t.sides), t.code);
        EXPECT_EQ(host.rig.Steps(), 0);
        EXPECT_TRUE(host.calls.empty());
        EXPECT_TRUE(host.rig.shown.empty()) << "the dialog shows the code";
    }
    // Every copy fails: code 2 and the tables as they were.
    const TFigureModel::TTableEnds ends = host.rig.Figure().TableEnds();
    host.rig.executor = [this](TStep&, bool) {
        host.rig.Figure().ReserveObjects(2, 1, 0, 0, 0);
        return int16_t{4};
    };
    EXPECT_EQ(attach.Attach("AB", "CDE"), 2);
    EXPECT_EQ(host.rig.Figure().TableEnds(), ends);
    // Only the last pair fails: its code, and the first copy stays.
    host.rig.executor = [this](TStep& step, bool) { return static_cast<int16_t>(step.refs[2] == d ? 4 : 0); };
    EXPECT_EQ(attach.Attach("AB", "CDE"), 4);
    EXPECT_EQ(host.rig.Steps(), 1);
}

TEST_F(TAttachFixture, APointByCoordinatesWidensTheViewUntilItShows) {
    const struct {
        TVec2 at;
        bool widened;
        TVec2 half;
    } cases[] = {
        {{3, 2}, false, {}},
        {{6.5L, 0}, true, {10, 5}},
        {{1, -11}, true, {40, 20}},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(static_cast<double>(t.at.x));
        host.widened.clear();
        host.calls.clear();
        host.rig.executor = [&](TStep&, bool) {
            host.rig.Figure().AddPoint(t.at.x, t.at.y, 0, -1);
            return int16_t{0};
        };
        const int steps = host.rig.Steps();
        ASSERT_EQ(attach.PointByXY("x", "y"), 0);
        EXPECT_EQ(host.rig.Steps(), steps + 1);
        EXPECT_EQ(host.rig.LastStep().type, 122);
        EXPECT_FALSE(host.rig.firstRuns.back());
        if (t.widened) {
            ASSERT_EQ(host.widened.size(), 1u);
            EXPECT_EQ(host.widened[0].first, host.centre);
            EXPECT_EQ(host.widened[0].second, t.half);
            EXPECT_TRUE(host.calls.empty());
        } else {
            EXPECT_TRUE(host.widened.empty());
            EXPECT_EQ(host.calls, std::vector<std::string>{"top"});
        }
    }
}

TEST_F(TAttachFixture, OnlyAFinitePointByCoordinatesIsKept) {
    const Real inf = std::numeric_limits<Real>::infinity();
    const struct {
        const char* why;
        int points; // the executor adds so many points at (x, 0)
        Real x;
        int16_t executorCode, code;
    } cases[] = {
        {"an infinite point", 1, inf, 0, 1},
        {"no point", 0, 0, 0, 1},
        {"the executor's refusal", 0, 0, 54, 54},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(t.why);
        const TFigureModel::TTableEnds ends = host.rig.Figure().TableEnds();
        host.rig.executor = [&](TStep&, bool) {
            for (int i = 0; i < t.points; ++i)
                host.rig.Figure().AddPoint(t.x, 0, 0, -1);
            return t.executorCode;
        };
        EXPECT_EQ(attach.PointByXY("1", "2"), t.code);
        EXPECT_EQ(host.rig.Figure().TableEnds(), ends);
        EXPECT_EQ(host.rig.Steps(), 0);
    }
    // Texts a step cannot hold, and a full point table, are refused before a step.
    const std::string tooLong(StepTextFieldBytes, '1');
    EXPECT_EQ(attach.PointByXY(tooLong, "0"), 1);
    EXPECT_EQ(attach.PointByXY("0", tooLong), 1);
    host.rig.Figure().ReserveObjects(MaxPoints, 0, 0, 0, 0);
    EXPECT_EQ(attach.PointByXY("0", "0"), 116);
    EXPECT_TRUE(host.rig.firstRuns.size() == 3u);
}

} // namespace
