// The tessellations of the sphere (step 31) as the step makes them, checked by an
// independent script (tools/check_sphere_tess.py: unit points, complete mirrors,
// fills on mirrors with the group's angles and Girard areas, the incidences); the
// counts and labels; a replay that lays the mirrors again and keeps the fills; and
// stored counts from a document or a macro taken only when they are the group's.

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "engine/exec/StepTransaction.h"
#include "sphere/exec/SphereTess.h"
#include "sphere/support/SphereCentresRig.h"
#include "sphere/support/SphereTestWin.h"

using namespace kv;
using kvtest::TSphereCentresRig;

namespace {

struct TSphTessCase {
    int16_t kind, p, q, r;
    int points, lines, fills;
};

constexpr TSphTessCase SphTessCases[] = {
    {0, 2, 2, 3, 8, 4, 6},     {0, 2, 2, 7, 16, 8, 14},     {0, 2, 2, 25, 52, 26, 50},
    {0, 2, 2, 26, 54, 27, 52}, {0, 2, 2, 50, 102, 51, 100}, {1, 2, 3, 3, 14, 6, 12},
    {2, 2, 3, 4, 26, 9, 24},   {3, 2, 3, 5, 62, 15, 60},
};

TStep SphTessStep(const TSphTessCase& c) {
    TStep s(31, {c.kind, c.p, c.q, c.r});
    const std::string name =
        "(" + std::to_string(c.p) + "," + std::to_string(c.q) + "," + std::to_string(c.r) + ")";
    s.SetTexts(name, "", "");
    return s;
}

// The figure as the checker reads it.
void SphTessDump(std::ofstream& out, const TSphTessCase& c, const TFigureModel& m) {
    char line[200];
    out << "group " << c.p << " " << c.q << " " << c.r << "\n";
    for (int i = 0; i <= m.LastPoint(); ++i) {
        const TVec3 v = m.points3[i];
        std::snprintf(line, sizeof line, "point %d %.21Lg %.21Lg %.21Lg\n", i, v.x, v.y, v.z);
        out << line;
    }
    for (int s = 0; s <= m.LastSegment(); ++s) {
        out << "line " << m.segments[s].count;
        for (int k = 0; k < m.segments[s].count; ++k)
            out << " " << m.segments[s].points[k];
        out << "\n";
    }
    for (const TFillRegion& f : m.fillRegions.regions)
        out << "fill " << f.points[0] << " " << f.points[1] << " " << f.points[2] << "\n";
    out << "end\n";
}

bool SphTessCheckerAvailable() {
    return std::system("/usr/bin/python3 -c 'import mpmath' >/dev/null 2>&1") == 0;
}

TEST(SphereTess, TessellationsPassTheIndependentCheck) {
    if (!SphTessCheckerAvailable()) GTEST_SKIP() << "no /usr/bin/python3 with mpmath";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string path = dir.filePath("tess.txt").toStdString();
    std::ofstream out(path);
    int figures = 0;
    for (const TSphTessCase& c : SphTessCases) {
        TSphereCentresRig rig;
        ASSERT_EQ(rig.Command(SphTessStep(c)), 0) << c.r;
        SphTessDump(out, c, rig.Fig());
        // The replay lays the same mirrors over the points it finds.
        rig.Replay();
        SphTessDump(out, c, rig.Fig());
        figures += 2;
    }
    out.close();
    const std::string cmd = std::string("/usr/bin/python3 ") + KORVANE_SOURCE_DIR +
                            "/tools/check_sphere_tess.py " + path + " 2>&1";
    FILE* pipe = popen(cmd.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string report;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe))
        report += buffer;
    const int status = pclose(pipe);
    EXPECT_EQ(status, 0) << report;
    int oks = 0;
    for (size_t at = report.find("ok "); at != std::string::npos; at = report.find("ok ", at + 1))
        ++oks;
    EXPECT_EQ(oks, figures) << report;
}

TEST(SphereTess, CountsLabelsAndDescription) {
    for (const TSphTessCase& c : SphTessCases) {
        SCOPED_TRACE(c.r);
        TSphereCentresRig rig;
        TFigureModel& m = rig.Fig();
        m.currentStyle = TPenAttr{3, 2, 0};
        ASSERT_EQ(rig.Command(SphTessStep(c)), 0);
        EXPECT_EQ(m.LastPoint(), c.points - 1);
        EXPECT_EQ(m.LastSegment(), c.lines - 1);
        EXPECT_EQ(m.fillRegions.Count(), c.fills);
        for (int i = 0; i <= m.LastPoint(); ++i) {
            ASSERT_EQ(m.LabelCodeOf(i), i);
            EXPECT_EQ(m.attrs[i].labelShown, 0);
            EXPECT_EQ(m.attrs[i].mark, PointMarkNone);
            EXPECT_EQ(m.defs[i].group, -1);
        }
        for (int s = 0; s <= m.LastSegment(); ++s) {
            EXPECT_TRUE(m.segments[s].extendedFirst && m.segments[s].extendedLast) << s;
            EXPECT_EQ(m.segments[s].pen.colour, 3);
        }
        const TStep& stored = rig.history.Steps()[0];
        EXPECT_EQ(stored.refs[4], c.points - 1);
        EXPECT_EQ(stored.refs[5], c.lines - 1);
    }
    TSphereCentresRig rig;
    ASSERT_EQ(rig.Command(SphTessStep(SphTessCases[0])), 0);
    rig.Fig().ResetObjectTables();
    EXPECT_EQ(rig.DescribeOnFigure(rig.history.Steps()[0]), "ABC...FGH = (2,2,3)");
}

// A replay keeps the fills as they are (a document stores them) and the lines' pens;
// even a redraw of the random figures, which runs every step as a first execution,
// does not build the tessellation again.
TEST(SphereTess, ReplaysKeepTheFillsAndThePens) {
    TSphereCentresRig rig;
    TFigureModel& m = rig.Fig();
    ASSERT_EQ(rig.Command(SphTessStep(SphTessCases[7])), 0);
    m.segments[3].pen = TPenAttr{9, 3, 2};
    const std::vector<TFillRegion> fills = m.fillRegions.regions;
    m.currentStyle = TPenAttr{1, 1, 1};
    rig.Replay();
    EXPECT_EQ(m.LastPoint(), 61);
    EXPECT_EQ(m.LastSegment(), 14);
    EXPECT_EQ(m.fillRegions.Count(), 60);
    EXPECT_EQ(m.segments[3].pen.colour, 9);
    EXPECT_EQ(m.segments[4].pen.colour, 0);
    TStep& step = rig.history.Steps()[0];
    m.ResetObjectTables();
    TExecContext redraw = rig.Context(step, true);
    ASSERT_EQ(rig.table.Execute(31, redraw, nullptr), 0);
    EXPECT_EQ(m.fillRegions.Count(), 60);
    EXPECT_EQ(m.LastPoint(), 61);
    for (int i = 0; i < 60; ++i)
        EXPECT_EQ(m.fillRegions.regions[i].points[0], fills[i].points[0]);
}

// Counts a document or macro gives are taken only when they are the group's and the
// step opens its figure; a group that is none of the five is refused.
TEST(SphereTess, StoredCountsAreCheckedBeforeUse) {
    struct TStoredCase {
        int16_t refs[6];
        int16_t code;
        int points, lines; // what the step leaves in an empty figure
    } cases[] = {
        {{3, 2, 3, 5, 32767, 32767}, 6, -1, -1}, {{3, 2, 3, 5, 61, 32767}, 6, -1, -1},
        {{3, 2, 3, 5, 60, 14}, 6, -1, -1},       {{0, 2, 2, 3, 7, 2}, 6, -1, -1},
        {{0, 2, 2, 51, 103, 51}, 6, -1, -1},     {{0, 2, 2, 2, 5, 2}, 6, -1, -1},
        {{4, 2, 3, 6, 10, 10}, 6, -1, -1},       {{2, 2, 3, 5, 25, 8}, 6, -1, -1},
        {{-1, 2, 3, 3, 13, 5}, 6, -1, -1},       {{1, 2, 3, 3, 13, 5}, 0, 13, 5},
    };
    for (const TStoredCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.refs[0]) + " " + std::to_string(c.refs[3]) + " " +
                     std::to_string(c.refs[4]) + " " + std::to_string(c.refs[5]));
        TSphereCentresRig rig;
        TStep s(31, {c.refs[0], c.refs[1], c.refs[2], c.refs[3], c.refs[4], c.refs[5]});
        EXPECT_EQ(rig.Replayed(s), c.code);
        EXPECT_EQ(rig.Fig().LastPoint(), c.points);
        EXPECT_EQ(rig.Fig().LastSegment(), c.lines);
    }
    // Behind other objects the step keeps its slots and fails; a first execution
    // there makes nothing.
    TSphereCentresRig rig;
    rig.Point({0, 0, 1});
    TStep stored(31, {1, 2, 3, 3, 13, 5});
    EXPECT_EQ(rig.Replayed(stored), 6);
    EXPECT_EQ(rig.Fig().LastPoint(), 14);
    EXPECT_EQ(rig.Fig().LastSegment(), 5);
    TSphereCentresRig other;
    other.Point({0, 0, 1});
    TStep fresh(31, {1, 2, 3, 3});
    TExecContext ctx = other.Context(fresh, true);
    EXPECT_EQ(other.table.Execute(31, ctx, nullptr), 6);
    EXPECT_EQ(other.Fig().LastPoint(), 0);
    EXPECT_EQ(other.Fig().fillRegions.Count(), 0);
}

// A spherical document holding a tessellation opens with its fills and its mirrors
// laid again; one whose step carries counts out of any table opens safely without it.
TEST(SphereTess, DocumentsWithATessellationOpenSafely) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string good = dir.filePath("tess.kvs").toStdString();
    const std::string bad = dir.filePath("tess-bad.kvs").toStdString();
    {
        kvtest::TSphereTestWin writer;
        writer.History().BeginStep(SphTessStep(SphTessCases[6]));
        TStepTransaction txn = writer.BeginSteps();
        ASSERT_EQ(txn.Run(true), 0);
        ASSERT_TRUE(txn.Commit(TCommitPolicy::Redraw));
        ASSERT_EQ(writer.Figure().fillRegions.Count(), 24);
        writer.SetFileName(good);
        ASSERT_TRUE(writer.WriteBody());
        writer.History().Steps()[0].refs[4] = 32767;
        writer.History().Steps()[0].refs[5] = 32767;
        writer.SetFileName(bad);
        ASSERT_TRUE(writer.WriteBody());
        writer.DiscardFile();
    }
    kvtest::TSphereTestWin reader;
    reader.SetFileName(good);
    ASSERT_EQ(reader.ReadDocument(), 0);
    reader.DiscardFile();
    const TFigureModel& m = reader.Figure();
    EXPECT_EQ(m.LastPoint(), 25);
    EXPECT_EQ(m.LastSegment(), 8);
    EXPECT_EQ(m.fillRegions.Count(), 24);
    for (int s = 0; s <= m.LastSegment(); ++s)
        EXPECT_EQ(m.segments[s].count, 8) << s;
    EXPECT_NEAR(static_cast<double>(Vec3Dot(m.points3[6], m.points3[6])), 1.0, 1e-15);

    kvtest::TSphereTestWin other;
    other.SetFileName(bad);
    other.ReadDocument();
    other.DiscardFile();
    EXPECT_LT(other.Figure().LastPoint(), 0);
    EXPECT_LT(other.Figure().LastSegment(), 0);
}

} // namespace
