// The Euclidean tilings window: the tilt table, every preset of "&Unidades" against an
// independent build (tools/ref_tiling_presets.py: points, lines, fills, and the same
// after one undo) with its geometry checked on the window's own figure (edge lengths,
// the vertex configuration in its cyclic order, the lattice, the mirror pair, the
// checkerboard), a preset that runs into the point table's end, and the view that
// stays on the tiles: arrows, PgDn, a reopened tiling and a dragged quadrilateral.

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <span>
#include <utility>
#include <vector>

#include "engine/model/History.h"
#include "engine/model/StepTypes.h"
#include "plane/support/PlaneTestWin.h"
#include "special/support/TilingTestWin.h"
#include "support/ScriptedMessages.h"

using namespace kv;
using kvtest::PanRightCommand, kvtest::UndoCommand, kvtest::ZoomOutCommand;
using kvtest::TTilingTestWin;

namespace {

// One row of expected results for a preset: table sizes just after it is built, then points and
// lines after a single undo. Each row feeds both parameterised tests below, so a changed preset
// needs all six numbers brought up to date together.
struct TPresetCounts {
    int command, points, lines, fills, pointsAfterUndo, linesAfterUndo;
};

// tools/ref_tiling_presets.py
constexpr TPresetCounts ReferenceCounts[] = {
    {640, 1010, 1471, 462, 872, 1267},   {641, 1890, 2771, 882, 1803, 2642},
    {642, 3620, 5335, 1716, 3298, 4857}, {643, 1225, 2380, 1156, 1155, 2242},
    {644, 1024, 1485, 462, 936, 1355},   {645, 1201, 2322, 1122, 1095, 2114},
    {646, 999, 1922, 924, 912, 1751},    {647, 1810, 4383, 2574, 1649, 3988},
    {648, 1810, 4383, 2574, 1649, 3988}, {649, 1035, 2486, 1452, 944, 2263},
    {650, 718, 1727, 1362, 622, 1493},   {651, 682, 1941, 1260, 638, 1813},
    {652, 614, 1159, 546, 570, 1073},
};

// The interior angles about a vertex of each type, in their cyclic order.
const std::map<int, std::vector<int>>& VertexConfigurations() {
    // The keys are step types, not menu commands, and the angles of each entry add up to 360. Type
    // 22, the quadrilateral, has no entry, and at() would throw for it, so BuildTheReferenceFigure
    // returns before its lookup when the preset is a quadrilateral.
    static const std::map<int, std::vector<int>> c = {
        {11, {60, 60, 60, 90, 90}}, {12, {60, 120, 60, 120}},    {13, {60, 60, 60, 60, 60, 60}},
        {14, {120, 120, 120}},      {15, {90, 135, 135}},        {16, {90, 90, 90, 90}},
        {17, {90, 120, 150}},       {18, {60, 90, 120, 90}},     {19, {60, 150, 150}},
        {20, {60, 60, 90, 60, 90}}, {21, {60, 60, 60, 60, 120}},
    };
    return c;
}

// Whether `gaps` is the configuration read from some vertex in either direction.
bool IsCyclicConfiguration(const std::vector<int>& gaps, std::vector<int> config) {
    // A different number of tiles about the vertex can match no rotation, so the size settles it
    // first. Two empty lists give false as well, since the loops then compare nothing.
    if (gaps.size() != config.size()) return false;
    // The first pass tries the rotations of the list as written, the second those of its reverse.
    // With {90, 120, 150} against gaps {150, 120, 90}, the first pass finds nothing; the reversed
    // list matches on its third rotation. Mirrored vertices need this, because the gaps are
    // measured counterclockwise.
    for (int pass = 0; pass < 2; ++pass) {
        for (size_t k = 0; k < config.size(); ++k) {
            // Rotating before comparing still covers the order as given: after config.size()
            // rotations the list is back where it began, which also leaves it whole for the
            // reversal.
            std::rotate(config.begin(), config.begin() + 1, config.end());
            if (gaps == config) return true;
        }
        std::reverse(config.begin(), config.end());
    }
    return false;
}

long double TilingDist(TVec2 a, TVec2 b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

// Coordinates in the preset's parallelogram (its two loops' vectors about the middle of
// the figure), so that "well inside" means the same for every preset.
struct TPresetFrame {
    // The vectors u and w are half the extent of the tiled parallelogram, so its border lies at
    // coordinates -1 and 1 along both. They must not be parallel, or the determinant in Inside is
    // zero.
    TVec2 centre, u, w;
    bool Inside(TVec2 p, long double limit) const {
        // Solves p - centre = a*u + b*w by Cramer's rule. With u = (10, 0), w = (0, 5) and an
        // offset of (7, 2), det is 50, a = 35/50 = 0.7 and b = 20/50 = 0.4: inside for a limit of
        // 0.95, outside for 0.6.
        const long double det = u.x * w.y - u.y * w.x;
        const TVec2 d = p - centre;
        const long double a = (d.x * w.y - d.y * w.x) / det, b = (u.x * d.y - u.y * d.x) / det;
        return std::fabs(a) < limit && std::fabs(b) < limit;
    }
};

// Reads the frame from the steps of a freshly built preset: step 0 is the patch, steps 1 to n are
// the first loop and the next m the second. Call it before any undo, because it needs the first
// step of both loops and the full set of points.
TPresetFrame FrameOf(TTilingTestWin& w, const TTilingPreset& p) {
    const TFigureModel& f = w.Figure();
    const auto steps = w.History().Steps();
    // The first translation of each loop: its reference points give the vector.
    const TStep& first = steps[1];
    // The second loop starts after the patch and the n translations of the first, hence index 1 +
    // n.
    const TStep& second = steps[1 + p.n];
    TPresetFrame frame;
    for (int i = 0; i <= f.LastPoint(); ++i)
        frame.centre = frame.centre + f.points[i];
    // The centre is the mean of the points, not the origin, because loops with an odd number of
    // steps leave the figure lopsided about its patch.
    frame.centre = frame.centre * (1.0L / (f.LastPoint() + 1));
    // A loop of n translations spans about n vectors, so n/2 of them reach from the centre to the
    // border. For n = 10 that makes u five vectors long, and Inside with a limit of 0.6 accepts
    // three vectors to either side.
    frame.u = (f.points[first.refs[1]] - f.points[first.refs[0]]) * (p.n / 2.0L);
    frame.w = (f.points[second.refs[1]] - f.points[second.refs[0]]) * (p.m / 2.0L);
    return frame;
}

// Points are keyed by their coordinates in millionths, rounded to integers, so that a place
// reached by different sums is found by exact lookup: x = 1.5 becomes 1500000. Points with equal
// keys share an entry, which keeps the highest index.
std::map<std::pair<long long, long long>, int> PointKeys(const TFigureModel& f) {
    std::map<std::pair<long long, long long>, int> keys;
    for (int i = 0; i <= f.LastPoint(); ++i)
        keys[{std::llround(f.points[i].x * 1e6L), std::llround(f.points[i].y * 1e6L)}] = i;
    return keys;
}

class TilingPresetFigures : public ::testing::TestWithParam<TPresetCounts> {};

} // namespace

// The expected angles are the nearest equivalents within the type's period. For type 16 that
// period is 90, so 100 becomes 10 and -100 becomes -10. For type 14 it is 120: 70 - 120 = -50 is
// nearer to zero than 70, while 45 stays because 45 - 120 = -75 is farther.
TEST(TilingTilt, ReducedByThePeriodOfTheType) {
    struct TCase {
        int type;
        long double degrees, turned;
    };
    const TCase cases[] = {{16, 100, 10}, {16, -100, -10}, {14, 45, 45}, {14, 70, -50}, {22, 37, 0}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.type);
        SCOPED_TRACE(static_cast<double>(c.degrees));
        EXPECT_NEAR(static_cast<double>(ReduceTiltAngle(c.degrees * Pi80 / 180, c.type) * 180 / Pi80),
                    static_cast<double>(c.turned), 1e-12);
        // For type 22 only the reduction to zero is checked here; that its patch ignores the tilt
        // is shown by the next test, which compares two windows.
        if (c.type == 22) continue;
        // The patch the window builds is turned by that much: its first edge A -> B.
        TTilingTestWin w;
        w.SetTilt(c.degrees * Pi80 / 180);
        ASSERT_EQ(w.SetTilingType(static_cast<int16_t>(c.type), false), 0);
        const TVec2 d = w.Figure().points[1] - w.Figure().points[0];
        EXPECT_NEAR(static_cast<double>(std::atan2(d.y, d.x) * 180 / Pi80), static_cast<double>(c.turned),
                    1e-9);
    }
}

TEST(TilingTilt, TheQuadrilateralIgnoresTheTilt) {
    // Two windows differ in nothing but the tilt set before the patch is laid, so equal text in
    // the first field of step 0 means the tilt left no trace in what the step records.
    TTilingTestWin turned, plain;
    turned.SetTilt(0.7L);
    ASSERT_EQ(turned.SetTilingType(22, false), 0);
    ASSERT_EQ(plain.SetTilingType(22, false), 0);
    EXPECT_EQ(std::string(turned.History().Steps()[0].FieldText(0)),
              std::string(plain.History().Steps()[0].FieldText(0)));
}

TEST(TilingTilt, ThePromptTakesDegreesAndRefusesMeasurements) {
    TTilingTestWin w;
    kvtest::AnswerPrompt("100");
    ASSERT_TRUE(w.Command(CmTiltId));
    EXPECT_NEAR(static_cast<double>(w.Tiling().tilt), static_cast<double>(100 * Pi80 / 180), 1e-15);
    // An angle of the figure is a measurement, not a number of degrees.
    w.LibraryTiling(SquarePresetCommand);
    // Both refused entries still make the command return true, so the refusal shows in two other
    // ways: message 1 appears once per entry, two in total, and the tilt keeps the 100 degrees
    // accepted earlier.
    kvtest::AnswerPrompt("<ABC");
    ASSERT_TRUE(w.Command(CmTiltId));
    kvtest::AnswerPrompt("2+");
    ASSERT_TRUE(w.Command(CmTiltId));
    EXPECT_EQ(kvtest::CountMessages(1), 2);
    EXPECT_NEAR(static_cast<double>(w.Tiling().tilt), static_cast<double>(100 * Pi80 / 180), 1e-15);
}

TEST_P(TilingPresetFigures, BuildTheReferenceFigure) {
    const TPresetCounts& expected = GetParam();
    const TTilingPreset& preset = *TilingPresetOf(expected.command);
    TTilingTestWin w;
    // A result of zero means that the patch and both loops went through. It is asserted because
    // the comparisons and FrameOf below index into the finished figure and its history.
    ASSERT_EQ(w.LibraryTiling(expected.command), 0);
    EXPECT_EQ(kvtest::CountMessageBoxes(), 0);
    const TFigureModel& f = w.Figure();
    EXPECT_EQ(f.LastPoint() + 1, expected.points);
    EXPECT_EQ(f.LastSegment() + 1, expected.lines);
    EXPECT_EQ(f.fillRegions.Count(), expected.fills);
    // One step lays the patch and each translation adds one more, n in the first loop and m in the
    // second. FrameOf relies on this layout.
    EXPECT_EQ(w.History().Count(), 1 + preset.n + preset.m);
    EXPECT_TRUE(w.ReplaysCleanly());
    // The title, hidden labels, and markers on the quadrilateral's corners only.
    EXPECT_EQ(w.FileName(), LoadString(preset.titleString) + ".kv2");
    for (int i = 0; i <= f.LastPoint(); ++i) {
        EXPECT_EQ(f.attrs[i].labelShown, 0) << i;
        EXPECT_EQ(f.attrs[i].mark, preset.type == StepTypeTessQuadrilateral && i < 4 ? 1 : 0) << i;
    }
    EXPECT_TRUE(w.IsModified());
    // A general quadrilateral has neither a single edge length nor a fixed set of angles, so the
    // geometric checks below do not apply to it.
    if (preset.type == StepTypeTessQuadrilateral) return;

    // Type 16 is laid with unit edges, the other types that reach this point with edges of length
    // 2.
    const long double edge = preset.type == 16 ? 1 : 2;
    for (int s = 0; s <= f.LastSegment(); ++s) {
        // Exactly two points per line is what lets the length check here and the neighbour lists
        // below read points[0] and points[1] as the ends of a single edge.
        ASSERT_EQ(f.segments[s].count, 2) << s;
        ASSERT_NEAR(static_cast<double>(
                        TilingDist(f.points[f.segments[s].points[0]], f.points[f.segments[s].points[1]])),
                    static_cast<double>(edge), 1e-12)
            << "line " << s;
    }
    // The vertex configuration about every vertex well inside the tiled parallelogram.
    const TPresetFrame frame = FrameOf(w, preset);
    // Neighbours are entered from both ends of each line, so a vertex sees every edge that meets
    // it whichever way the line was drawn.
    std::vector<std::vector<int>> neighbours(static_cast<size_t>(f.LastPoint() + 1));
    for (int s = 0; s <= f.LastSegment(); ++s) {
        const int a = f.segments[s].points[0], b = f.segments[s].points[1];
        neighbours[static_cast<size_t>(a)].push_back(b);
        neighbours[static_cast<size_t>(b)].push_back(a);
    }
    int inner = 0;
    for (int v = 0; v <= f.LastPoint(); ++v) {
        // Vertices near the border lack some of their tiles and would show incomplete
        // configurations. The limit of 0.6 keeps to those well away from it.
        if (!frame.Inside(f.points[v], 0.6L)) continue;
        std::vector<long double> dirs;
        for (int q : neighbours[static_cast<size_t>(v)]) {
            const TVec2 d = f.points[q] - f.points[v];
            dirs.push_back(std::atan2(d.y, d.x) * 180 / Pi80);
        }
        // Sorted directions put neighbouring edges next to each other, so the differences between
        // consecutive entries are the interior angles of the tiles in their cyclic order.
        std::sort(dirs.begin(), dirs.end());
        std::vector<int> gaps;
        int sum = 0;
        for (size_t i = 0; i < dirs.size(); ++i) {
            // The index wraps so that the last edge is paired with the first, and adding 720 keeps
            // the value positive before fmod. For directions -90, 0, 90 and 180 the last gap is
            // -90 - 180 + 720 = 450, which reduces to 90.
            long double g = std::fmod(dirs[(i + 1) % dirs.size()] - dirs[i] + 720, 360);
            // A lone edge is paired with itself and would give a gap of 0, while the angle around
            // it is the full turn.
            if (dirs.size() == 1) g = 360;
            gaps.push_back(static_cast<int>(std::lround(g)));
            // The gap is compared with its own rounding, so a tile that is slightly off, at 89.9
            // degrees say, fails here and is not hidden by the integers compared below.
            EXPECT_NEAR(static_cast<double>(g), static_cast<double>(gaps.back()), 1e-9);
            sum += gaps.back();
        }
        ++inner;
        EXPECT_EQ(sum, 360) << "vertex " << v;
        // An edge drawn twice fails here even though the sum stays 360: it adds a gap of 0, and
        // the list is then longer than the configuration.
        ASSERT_TRUE(IsCyclicConfiguration(gaps, VertexConfigurations().at(preset.type))) << "vertex " << v;
    }
    // Without this, a frame that let in hardly any vertices would let the loop pass having checked
    // next to nothing.
    EXPECT_GT(inner, 20);
    // The window's translation vectors map the inner vertices to vertices.
    const auto keys = PointKeys(f);
    const TTilingState& t = w.Tiling();
    ASSERT_GT(t.count, 0);
    for (int k = 0; k < t.count; ++k)
        for (int v = 0; v <= f.LastPoint(); ++v) {
            // The limit is tighter than the 0.6 used above, to leave room for the shift: a vertex
            // moved by one of the vectors must still land where tiles were laid.
            if (!frame.Inside(f.points[v], 0.5L)) continue;
            const TVec2 q = f.points[v] + t.vectors[static_cast<size_t>(k)];
            ASSERT_TRUE(keys.count({std::llround(q.x * 1e6L), std::llround(q.y * 1e6L)}))
                << "vector " << k << " from vertex " << v;
        }
}

TEST_P(TilingPresetFigures, UndoTakesTheOutermostRowFirst) {
    const TPresetCounts& expected = GetParam();
    const TTilingPreset& preset = *TilingPresetOf(expected.command);
    TTilingTestWin w;
    ASSERT_EQ(w.LibraryTiling(expected.command), 0);
    const TFigureModel& f = w.Figure();
    // The frame and the copy of the points are taken before the undo. The figure is read through a
    // reference, so afterwards its tables show the shortened state, and FrameOf would find neither
    // the full extent nor the last step.
    const TPresetFrame frame = FrameOf(w, preset);
    const int before = f.LastPoint();
    std::vector<TVec2> all(&f.points[0], &f.points[0] + before + 1);
    ASSERT_TRUE(w.Command(UndoCommand));
    EXPECT_EQ(f.LastPoint() + 1, expected.pointsAfterUndo);
    EXPECT_EQ(f.LastSegment() + 1, expected.linesAfterUndo);
    // The points that went are the new points of the last row of the second loop: the
    // rows lie at +1, -1, +2, -2, ... second vectors from the patch's, so the last one is
    // at -M/2 (even M) or at +(M+1)/2, outside every other.
    const long double det = frame.u.x * frame.w.y - frame.u.y * frame.w.x;
    // Gives the position along the second vector, counted in rows. The frame's w is m/2 vectors
    // long, so the coordinate b, which runs from about -1 to 1, is multiplied by m/2: with m = 10,
    // b = 0.4 is row 2.
    auto along = [&](TVec2 p) {
        const TVec2 d = p - frame.centre;
        return (frame.u.x * d.y - frame.u.y * d.x) / det * (preset.m / 2.0L);
    };
    long double patch = 0;
    // The step records the last point index at its end, so the patch owns the indices from 0 up to
    // it. Undo leaves this first step in place.
    const int patchPoints = w.History().Steps()[0].lastPoint + 1;
    for (int i = 0; i < patchPoints; ++i)
        patch += along(all[static_cast<size_t>(i)]) / patchPoints;
    long double gone = 0;
    // The points that went are those from the new end of the table up to the old one. They must
    // come from the copy, as the figure no longer counts them.
    for (int i = f.LastPoint() + 1; i <= before; ++i)
        gone += along(all[static_cast<size_t>(i)]) / (before - f.LastPoint());
    // Following the order +1, -1, +2, -2, a loop of 4 ends at row -2 and a loop of 5 at row +3.
    const long double row = preset.m % 2 == 0 ? -preset.m / 2.0L : (preset.m + 1) / 2.0L;
    // Neighbouring rows lie 1 apart, so a tolerance of 0.5 still tells them apart while allowing
    // for the mean of the new points alone not sitting exactly where the patch's mean does.
    EXPECT_NEAR(static_cast<double>(gone - patch), static_cast<double>(row), 0.5);
}

// Runs both parameterised tests once per row of ReferenceCounts. The suffix, such as Cmd640, names
// the menu command in the test report; gtest requires these suffixes to be unique, so a command
// may appear in the table once.
INSTANTIATE_TEST_SUITE_P(Unidades, TilingPresetFigures, ::testing::ValuesIn(ReferenceCounts),
                         [](const ::testing::TestParamInfo<TPresetCounts>& info) {
                             return "Cmd" + std::to_string(info.param.command);
                         });

TEST(TilingPresetPairs, TheTwo33336AreMirrorImagesWithTheSameRegions) {
    TTilingTestWin left, right;
    ASSERT_EQ(left.LibraryTiling(647), 0);
    ASSERT_EQ(right.LibraryTiling(648), 0);
    const TFigureModel &l = left.Figure(), &r = right.Figure();
    ASSERT_EQ(l.LastPoint(), r.LastPoint());
    // Sets compare the places whatever order the points were made in. The first holds the left
    // figure with x negated, the second the right figure as it is.
    std::set<std::pair<long long, long long>> mirrored, other;
    for (int i = 0; i <= l.LastPoint(); ++i) {
        mirrored.insert({std::llround(-l.points[i].x * 1e6L), std::llround(l.points[i].y * 1e6L)});
        other.insert({std::llround(r.points[i].x * 1e6L), std::llround(r.points[i].y * 1e6L)});
    }
    EXPECT_EQ(mirrored, other);
    // The colours are compared index by index, so the two presets must also make their regions in
    // the same order, a stricter demand than the one on the points.
    ASSERT_EQ(l.fillRegions.Count(), r.fillRegions.Count());
    for (int k = 0; k < l.fillRegions.Count(); ++k)
        EXPECT_EQ(l.fillRegions.regions[k].colour, r.fillRegions.regions[k].colour);
}

TEST(TilingPresetPairs, TheSquaresAreAYellowAndWineCheckerboard) {
    TTilingTestWin w;
    ASSERT_EQ(w.LibraryTiling(SquarePresetCommand), 0);
    EXPECT_EQ(w.FileName(), "tess4444.kv2");
    // Maps each side, as a pair of point indices, to the colours of the squares that have it. The
    // smaller index goes first because two neighbours may run along their common side in opposite
    // directions: 7 to 3 and 3 to 7 both become {3, 7}.
    std::map<std::pair<int, int>, std::vector<int16_t>> sides;
    std::set<int16_t> colours;
    for (const TFillRegion& region : w.Figure().fillRegions.regions) {
        ASSERT_EQ(region.PointCount(), 4);
        colours.insert(region.colour);
        for (int i = 0; i < 4; ++i) {
            const int a = region.points[i], b = region.points[(i + 1) % 4];
            sides[{std::min(a, b), std::max(a, b)}].push_back(region.colour);
        }
    }
    EXPECT_EQ(colours, (std::set<int16_t>{3, 24}));
    int shared = 0;
    for (const auto& [side, c] : sides) {
        // Three squares on one side would mean that tiles overlap. A side with a single square
        // lies on the border and has no neighbour to compare with.
        ASSERT_LE(c.size(), 2u);
        if (c.size() < 2) continue;
        ++shared;
        EXPECT_NE(c[0], c[1]);
    }
    // Ensures that the comparison really took place. If neighbouring squares did not share their
    // point indices, no side would hold two colours and the loop above would pass without
    // comparing anything.
    EXPECT_GT(shared, 2000);
}

// A translation that runs out of point slots stops the preset: its code is shown, what
// it made is given back and no later step is made; every committed step replays.
TEST(TilingPresetFailure, AStepThatFailsStopsThePresetAndIsGivenBack) {
    TTilingTestWin w;
    ASSERT_EQ(w.SetTilingType(16, false), 0);
    // A copy is changed, so the preset table that the other tests read stays as it is.
    TTilingPreset big = *TilingPresetOf(SquarePresetCommand);
    // The first loop alone is made too long for the point table, so the failure comes in the
    // middle of it. The later check that fewer than 1 + big.n steps exist confirms that this loop
    // was cut short.
    big.n = 2000;
    const int16_t code = w.BuildTilingByTranslations(big);
    EXPECT_GT(code, 0);
    EXPECT_EQ(kvtest::CountMessages(code), 1);
    const int steps = w.History().Count();
    EXPECT_LT(steps, 1 + big.n);
    // The failed translation must not linger as a half-made step. Together with the clean replay
    // and the table ends compared below, this shows that the figure holds just what the committed
    // steps made.
    EXPECT_FALSE(w.History().HasPending());
    EXPECT_TRUE(w.ReplaysCleanly());
    // Nothing beyond the last committed step: its recorded ends are the tables' ends.
    const TStep& last = w.History().Steps()[static_cast<size_t>(steps - 1)];
    EXPECT_EQ(w.Figure().LastPoint(), last.lastPoint);
    EXPECT_EQ(w.Figure().LastSegment(), last.lastSegment);
}

// --- the view ---------------------------------------------------------------------------------

namespace {

// The scale picks which limit applies: panning is held to PanBoxScale, while the zoom test passes
// ZoomBoxScale.
bool TilingViewInside(const TTilingTestWin& w, long double scale = PanBoxScale) {
    const TViewState& s = w.ViewState();
    return ViewInsideSafeBox(s.xmin, s.xmax, s.ymin, s.ymax, ScaledBox(w.Tiling().box, scale));
}

// Holding the right arrow: the view never leaves the box, keeps moving and, with the
// preset's frame, shows tiles in every corner.
void ExpectEndlessPanning(TTilingTestWin& w, const TPresetFrame* frame = nullptr, int steps = 1000) {
    ASSERT_TRUE(TilingViewInside(w));
    const long double width = w.ViewState().halfWidth;
    for (int i = 0; i < steps; ++i) {
        const TVec2 before = w.ViewState().centre;
        ASSERT_TRUE(w.Command(PanRightCommand));
        ASSERT_TRUE(TilingViewInside(w)) << "step " << i;
        // The half width must not drift, so a jump back across the tiling is a pure shift and not
        // a change of zoom.
        ASSERT_NEAR(static_cast<double>(w.ViewState().halfWidth), static_cast<double>(width), 1e-12);
        // A view that stopped at the edge of the box would pass the checks above for as long as
        // the loop runs; this one catches it. Either direction counts, since a jump back moves the
        // centre to the left.
        ASSERT_NE(before.x, w.ViewState().centre.x);
        if (!frame) continue;
        const TViewState& s = w.ViewState();
        for (TVec2 corner :
             {TVec2(s.xmin, s.ymin), TVec2(s.xmax, s.ymin), TVec2(s.xmin, s.ymax), TVec2(s.xmax, s.ymax)})
            ASSERT_TRUE(frame->Inside(corner, 0.95L)) << "step " << i << ": a corner without tiles";
    }
}

} // namespace

TEST(TilingView, ArrowsPanWithoutEndOverTheTiles) {
    for (const TTilingPreset& preset : TilingPresets()) {
        SCOPED_TRACE(preset.command);
        TTilingTestWin w;
        ASSERT_EQ(w.LibraryTiling(preset.command), 0);
        // Panning and zooming change the view and not the figure, so one frame serves both runs
        // below.
        const TPresetFrame frame = FrameOf(w, preset);
        ExpectEndlessPanning(w, &frame);
        // Zoomed out as far as it goes, the view still jumps back.
        for (int i = 0; i < 300; ++i)
            ASSERT_TRUE(w.Command(ZoomOutCommand));
        ExpectEndlessPanning(w, &frame, 300);
    }
}

TEST(TilingView, ZoomingOutStopsAtTheSafeBox) {
    TTilingTestWin w;
    ASSERT_EQ(w.LibraryTiling(642), 0);
    long double last = 0;
    int unchanged = 0;
    for (int i = 0; i < 400; ++i) {
        ASSERT_TRUE(w.Command(ZoomOutCommand));
        ASSERT_TRUE(TilingViewInside(w, ZoomBoxScale));
        const long double half = w.ViewState().halfWidth;
        // Counts the presses that left the width exactly as it was. Starting from last = 0, the
        // first press is not counted, and the final check allows at most 99 of the 400 to have
        // changed the width: the limit is reached early and then holds.
        unchanged += half == last;
        last = half;
    }
    EXPECT_GT(unchanged, 300);
}

TEST(TilingView, AReopenedTilingPansByItsOwnVectors) {
    QTemporaryDir dir;
    const std::string name = dir.filePath("tess4612.kv2").toStdString();
    TTilingTestWin writer;
    writer.SetTilt(0.3L);
    ASSERT_EQ(writer.LibraryTiling(642), 0);
    writer.SetFileName(name);
    ASSERT_TRUE(writer.WriteBody());

    TTilingTestWin reader;
    // The reader first lays a different tiling without the tilt, so its own vectors and box are
    // wrong for the file. They match the writer's afterwards only if opening derives them afresh
    // from the document.
    ASSERT_EQ(reader.LibraryTiling(651), 0);
    reader.SetFileName(name);
    ASSERT_EQ(reader.ReadDocument(), 0);
    const TTilingState &a = writer.Tiling(), &b = reader.Tiling();
    ASSERT_EQ(b.type, 17);
    ASSERT_EQ(b.count, a.count);
    for (int k = 0; k < a.count; ++k) {
        EXPECT_NEAR(static_cast<double>(b.vectors[k].x), static_cast<double>(a.vectors[k].x), 1e-12);
        EXPECT_NEAR(static_cast<double>(b.vectors[k].y), static_cast<double>(a.vectors[k].y), 1e-12);
    }
    EXPECT_NEAR(static_cast<double>(b.box.xmax), static_cast<double>(a.box.xmax), 1e-12);
    // No frame is passed, so the view is checked against the box but its corners are not tested
    // for tiles.
    ExpectEndlessPanning(reader);
}

TEST(TilingView, ADocumentThatIsNoTilingPansAsThePlane) {
    QTemporaryDir dir;
    const std::string name = dir.filePath("plano.kv2").toStdString();
    kvtest::TPlaneTestWin plane;
    plane.Point(0, 0);
    ASSERT_EQ(plane.RunStep(121, {plane.FreeLabelCode()}), 0);
    plane.SetFileName(name);
    ASSERT_TRUE(plane.WriteBody());

    TTilingTestWin w;
    // The window starts from a tiling so that there are vectors to drop: opening a document
    // without one must bring the count back to 0.
    ASSERT_EQ(w.LibraryTiling(SquarePresetCommand), 0);
    w.SetFileName(name);
    ASSERT_EQ(w.ReadDocument(), 0);
    EXPECT_EQ(w.Tiling().count, 0);
    const TViewState before = w.ViewState();
    ASSERT_TRUE(w.Command(PanRightCommand));
    // With no vectors to jump by, one arrow moves the centre by the fraction panStep of the full
    // width, which is twice halfWidth. For a half width of 5 and a panStep of 0.1 that is 1 unit.
    EXPECT_NEAR(static_cast<double>(w.ViewState().centre.x - before.centre.x),
                static_cast<double>(2 * before.panStep * before.halfWidth), 1e-12);
}

TEST(TilingView, ADraggedCornerGivesTheQuadrilateralNewVectorsAndBox) {
    TTilingTestWin w;
    ASSERT_EQ(w.LibraryTiling(652), 0);
    const TFigureModel& f = w.Figure();
    // These are copies. The figure is live, and its point 0 moves during the drag.
    const TVec2 from = f.points[0];
    const TVec2 to = from + TVec2(0.6L, -0.4L);
    auto at = [&](TVec2 p) { return w.PixelOf(p); };
    using kvtest::TPlaneTestWin;
    w.EvLButtonDown(TPlaneTestWin::Info(at(from), TMouseButton::Left, true));
    w.EvMouseMove(TPlaneTestWin::Info(at(0.5L * (from + to)), TMouseButton::None, true));
    w.EvMouseMove(TPlaneTestWin::Info(at(to), TMouseButton::None, true));
    w.EvLButtonUp(TPlaneTestWin::Info(at(to), TMouseButton::Left, false));
    // The pointer travels about 0.72 units, the length of (0.6, -0.4). Asking for more than 0.3
    // allows for the rounding to pixels and still rules out a drag that did not take hold.
    ASSERT_GT(TilingDist(f.points[0], from), 0.3L) << "the corner was dragged";
    // The arrow comes before the state is read, so the test asks for the new vectors and box by
    // the next pan, not at the moment the button is released.
    ASSERT_TRUE(w.Command(PanRightCommand));
    const TTilingState& t = w.Tiling();
    ASSERT_EQ(t.count, 4);
    // Copies of a quadrilateral repeat along its diagonals, so the vectors follow the corners: C -
    // A is the first and D - B the second.
    const TVec2 ca = f.points[2] - f.points[0], db = f.points[3] - f.points[1];
    EXPECT_NEAR(static_cast<double>(t.vectors[0].x), static_cast<double>(ca.x), 1e-12);
    EXPECT_NEAR(static_cast<double>(t.vectors[1].y), static_cast<double>(db.y), 1e-12);
    // The box is recomputed from the dragged corner and the window's own vectors. Exact equality
    // is expected, because the same function on the same values gives the same result.
    const TSafeBox box = SafeBoxOf(f.points[0], std::span<const TVec2>(t.vectors.data(), 4));
    EXPECT_EQ(t.box.xmin, box.xmin);
    EXPECT_EQ(t.box.ymax, box.ymax);
    ExpectEndlessPanning(w);
}

// The Euclidean and hyperbolic tilings windows save documents: after a change, closing
// and opening ask first (cancel keeps everything, "não" gives the change up); fresh,
// with the starting tiling, they ask nothing. The spherical one saves nothing and
// never asks.
TEST(TilingSaveQuestion, AWindowThatSavesAsksAfterAChange) {
    const struct {
        const char* what;
        int window; // 0 Euclidean, 1 hyperbolic, 2 spherical
        bool asks;
    } cases[] = {
        {"euclidean, another preset", 0, true},
        {"euclidean, panned", 0, true},
        {"hyperbolic, a tiling", 1, true},
        {"spherical, a tiling", 2, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The owner keeps the window alive while the change holds a plain pointer to its derived
        // type. That pointer is taken before the window is moved into the owner and stays valid
        // until the case ends.
        std::unique_ptr<TFileMsgWin> owner;
        std::function<void()> change;
        if (c.window == 0) {
            auto w = std::make_unique<TTilingTestWin>();
            ASSERT_TRUE(w->Create()); // the set-up lays the starting tiling
            ASSERT_GT(w->Figure().LastPoint(), 0);
            TTilingTestWin* t = w.get();
            // The description also selects the act: a row whose text contains "panned" presses the
            // arrow, the other Euclidean row lays a preset. Rewording a row can therefore change
            // what it tests.
            change = std::string(c.what).find("panned") != std::string::npos
                         ? std::function<void()>([t] { ASSERT_TRUE(t->Command(PanRightCommand)); })
                         : std::function<void()>([t] { ASSERT_EQ(t->LibraryTiling(642), 0); });
            owner = std::move(w);
        } else if (c.window == 1) {
            auto w = std::make_unique<kvtest::THypTilingTestWin>();
            kvtest::THypTilingTestWin* u = w.get();
            change = [u] { ASSERT_EQ(u->BuildHyperbolicTiling(5, 4, 3), 0); };
            owner = std::move(w);
        } else {
            auto w = std::make_unique<kvtest::TSphTilingTestWin>();
            kvtest::TSphTilingTestWin* s = w.get();
            change = [s] { ASSERT_EQ(s->BuildSphericalTiling(3, 0), 0); };
            owner = std::move(w);
        }
        kvtest::Script().Clear();
        EXPECT_TRUE(owner->CanClose());
        EXPECT_TRUE(kvtest::Script().Records().empty()) << "nothing changed yet";
        change();
        // Drops whatever the change itself recorded, so that the records counted below come from
        // closing and opening.
        kvtest::Script().Clear();
        if (!c.asks) {
            EXPECT_TRUE(owner->CanClose());
            EXPECT_TRUE(kvtest::Script().Records().empty());
            continue;
        }
        kvtest::Script().AnswerDialog("YNCMBOX").Press(IdCancel);
        EXPECT_FALSE(owner->CanClose());
        kvtest::Script().AnswerDialog("YNCMBOX").Press(IdCancel);
        owner->Command(CmOpenId);
        // The two records are the question from closing and the one from opening. A file dialog
        // would add a third, which would mean that cancelling had not stopped the open.
        ASSERT_EQ(kvtest::Script().Records().size(), 2u) << "no file was asked for";
        for (const TInteractionRecord& r : kvtest::Script().Records())
            EXPECT_EQ(r.name, "YNCMBOX");
        kvtest::Script().AnswerDialog("YNCMBOX").Press(89); // "não"
        EXPECT_TRUE(owner->CanClose());
        // No answer left over proves that the question was really put; CanClose returning true
        // would not show that on its own.
        EXPECT_EQ(kvtest::Script().PendingAnswers(), 0u);
    }
}

namespace {

// Point `p` dragged by (dx, dy) pixels with the left button.
template <class W> void DragTilingPoint(W& w, int p, int dx, int dy) {
    using kvtest::TPlaneTestWin;
    // The start is worked out once, before the first event, because the drag moves the very point
    // it is read from. The pointer goes by way of the halfway position, (15, 10) for a drag of
    // (30, 20), so the window receives two moves.
    const TPoint from = w.PixelOf(w.Figure().points[p]);
    const TPoint to{from.x + dx, from.y + dy};
    w.EvLButtonDown(TPlaneTestWin::Info(from, TMouseButton::Left, true));
    w.EvMouseMove(TPlaneTestWin::Info({from.x + dx / 2, from.y + dy / 2}, TMouseButton::None, true));
    w.EvMouseMove(TPlaneTestWin::Info(to, TMouseButton::None, true));
    w.EvLButtonUp(TPlaneTestWin::Info(to, TMouseButton::Left, false));
}

// UndoThenRedo and LabelsTwice end where they began, and their rows expect no question: what
// counts is the resulting document, not that a command was given.
enum class TTilingAct { Nothing, Drag, Preset, Undo, UndoThenRedo, Redo, ZoomIn, Labels, LabelsTwice };

} // namespace

// One rule for the tilings windows that save documents: a tiling saved and opened
// again in a fresh window asks before closing exactly when what Salvar would write
// has changed since (a drag, a preset, undo, redo, an option or the view), and not
// after steps that leave it as it was; once saved, it asks nothing again.
TEST(TilingSaveQuestion, AReopenedTilingAsksExactlyWhenWhatSalvarWritesChanged) {
    using A = TTilingAct;
    const struct {
        const char* what;
        bool hyperbolic;
        A act;
        bool asks;
    } cases[] = {
        {"euclidean, nothing", false, A::Nothing, false},
        {"euclidean, a dragged corner", false, A::Drag, true},
        {"euclidean, another preset", false, A::Preset, true},
        {"euclidean, undo", false, A::Undo, true},
        {"euclidean, undo then redo", false, A::UndoThenRedo, false},
        {"euclidean, redo after saving an undo", false, A::Redo, true},
        {"euclidean, zoomed in", false, A::ZoomIn, true},
        {"euclidean, labels on", false, A::Labels, true},
        {"euclidean, labels on and off", false, A::LabelsTwice, false},
        {"hyperbolic, nothing", true, A::Nothing, false},
        {"hyperbolic, a dragged vertex", true, A::Drag, true},
        {"hyperbolic, another group", true, A::Preset, true},
        // The tiling is the document's first step, which is never undone.
        {"hyperbolic, undo", true, A::Undo, false},
        {"hyperbolic, zoomed in", true, A::ZoomIn, true},
        {"hyperbolic, labels on", true, A::Labels, true},
        {"hyperbolic, labels on and off", true, A::LabelsTwice, false},
    };
    constexpr int RedoCommandId = kvtest::RedoCommand, ZoomInCommandId = kvtest::ZoomInCommand;
    constexpr int LabelsCommand = 823;
    QTemporaryDir dir;
    int row = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ++row;
        // The row number keeps the files of the cases apart in the shared directory: the tiling
        // that is reopened, the one saved after an undo, and the final save.
        const std::string path = dir.filePath(QString("%1.kv2").arg(row)).toStdString();
        const std::string undone = dir.filePath(QString("%1 desfeito.kv2").arg(row)).toStdString();
        const std::string saved = dir.filePath(QString("%1 salvo.kv2").arg(row)).toStdString();
        // Gives the kind of window the row asks for, and the casts further down rely on
        // c.hyperbolic for the same choice. The creation is checked with EXPECT because ASSERT
        // cannot return from a lambda that yields a value.
        auto make = [&]() -> std::unique_ptr<TFigrEWin> {
            if (c.hyperbolic) return std::make_unique<kvtest::THypTilingTestWin>();
            auto w = std::make_unique<TTilingTestWin>();
            EXPECT_TRUE(w->Create()); // the set-up lays the starting tiling
            return w;
        };
        {
            // The writer lives only in this block, so the window under test shares nothing with it
            // but the file.
            std::unique_ptr<TFigrEWin> writer = make();
            if (c.hyperbolic)
                ASSERT_EQ(static_cast<kvtest::THypTilingTestWin&>(*writer).BuildHyperbolicTiling(5, 4, 3), 0);
            else
                ASSERT_EQ(static_cast<TTilingTestWin&>(*writer).LibraryTiling(652), 0);
            writer->SetFileName(path);
            ASSERT_TRUE(writer->WriteBody());
        }
        std::unique_ptr<TFigrEWin> w = make();
        kvtest::Script().Clear();
        kvtest::Script().AnswerFile(path);
        w->Command(CmOpenId);
        ASSERT_EQ(w->FileName(), path);
        // The answer to the file dialog is queued before the command, and its record must be the
        // only one. A save question here would mean that the fresh window already took itself for
        // changed.
        ASSERT_EQ(kvtest::Script().Records().size(), 1u)
            << "the file dialog alone: a fresh window asks nothing";
        kvtest::Script().Clear();
        ASSERT_TRUE(w->CanClose());
        ASSERT_TRUE(kvtest::Script().Records().empty()) << "just opened";

        const TFigureModel& f = w->Figure();
        // A corner of the quadrilateral, a vertex of the hyperbolic tiling.
        const int dragged = c.hyperbolic ? 1 : 0;
        const TVec2 vertex = f.points[dragged];
        switch (c.act) {
        case A::Nothing:
            break;
        case A::Drag:
            if (c.hyperbolic)
                DragTilingPoint(static_cast<kvtest::THypTilingTestWin&>(*w), dragged, 30, 20);
            else
                DragTilingPoint(static_cast<TTilingTestWin&>(*w), dragged, 30, 20);
            // Without this check, a drag that missed the vertex would make the row fail later as a
            // missing question and hide the real cause.
            ASSERT_NE(f.points[dragged], vertex) << "the drag moved the vertex";
            break;
        case A::Preset:
            if (c.hyperbolic)
                ASSERT_EQ(static_cast<kvtest::THypTilingTestWin&>(*w).BuildHyperbolicTiling(4, 4, 3), 0);
            else
                ASSERT_EQ(static_cast<TTilingTestWin&>(*w).LibraryTiling(643), 0);
            EXPECT_FALSE(w->IsNamed()) << "a new document: Salvar asks for its name";
            break;
        case A::Undo:
            // The command returns true in the hyperbolic row too, although the tiling stays, so it
            // is the absence of the question that shows nothing was taken back.
            ASSERT_TRUE(w->Command(UndoCommand));
            break;
        case A::UndoThenRedo:
            ASSERT_TRUE(w->Command(UndoCommand));
            ASSERT_TRUE(w->Command(RedoCommandId));
            break;
        case A::Redo:
            // The undo saved, the redo is the change (a file keeps no steps to redo).
            ASSERT_TRUE(w->Command(UndoCommand));
            kvtest::Script().AnswerFile(undone);
            w->Command(CmSaveAsId);
            ASSERT_EQ(w->FileName(), undone);
            ASSERT_TRUE(w->Command(RedoCommandId));
            // An empty redo list confirms that the step came back, so the document now differs
            // from the file just saved without it.
            ASSERT_EQ(w->History().RedoSteps().size(), 0u) << "redone";
            break;
        case A::ZoomIn:
            ASSERT_TRUE(w->Command(ZoomInCommandId));
            break;
        case A::Labels:
            ASSERT_TRUE(w->Command(LabelsCommand));
            break;
        case A::LabelsTwice:
            ASSERT_TRUE(w->Command(LabelsCommand));
            ASSERT_TRUE(w->Command(LabelsCommand));
            break;
        }
        // Clears the records the act may have left, such as the file dialog of the Redo case,
        // before the question is looked for.
        kvtest::Script().Clear();
        if (!c.asks) {
            EXPECT_TRUE(w->CanClose());
            EXPECT_TRUE(kvtest::Script().Records().empty());
            continue;
        }
        kvtest::Script().AnswerDialog("YNCMBOX").Press(IdCancel);
        // Cancelling keeps the window open with its change intact, which the save that follows
        // depends on.
        EXPECT_FALSE(w->CanClose());
        EXPECT_EQ(kvtest::Script().PendingAnswers(), 0u);
        // Saved, there is nothing left to lose.
        kvtest::Script().AnswerFile(saved);
        w->Command(CmSaveAsId);
        ASSERT_EQ(w->FileName(), saved);
        // The file dialog of the save has been recorded, so the script is emptied before checking
        // that closing now asks nothing.
        kvtest::Script().Clear();
        EXPECT_TRUE(w->CanClose());
        EXPECT_TRUE(kvtest::Script().Records().empty()) << "saved";
    }
}
