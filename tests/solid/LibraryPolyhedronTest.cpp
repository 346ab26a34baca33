// The library solids built from the compiled tables with edge 1 in an empty figure:
// every point where the data's vertex lies (up to the placement's translation), the
// data's faces in order, every edge in two faces once each way, the data's volume,
// the colour runs; the mirror image of a chiral solid; replay about a moved first
// vertex; the colour option over the whole palette; the failures and what they reserve.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "AllocationCounter.h"
#include "engine/exec/Dispatch.h"
#include "engine/exec/Replay.h"
#include "kernel/Capacities.h"
#include "kernel/Codepage.h"
#include "solid/exec/LibraryPolyhedron.h"
#include "solid/model/LibraryTables.h"
#include "support/LibrarySolids.h"
#include "support/PolyMeasures.h"
#include "support/SolidRig.h"

using namespace kv;

namespace {

// A library step of solid `index` with edge text `edge`.
TStep LibraryStep(int index, const char* edge, uint8_t flag = 0, Real colourOption = 0) {
    TStep step;
    step.type = PolyLibCodes[index];
    step.SetTexts(edge, "", "");
    step.variant = flag;
    step.reals[5] = colourOption;
    return step;
}

// Runs the builder for the step as a command in the rig: the code.
int16_t LibraryBuild(kvtest::TSolidRig& rig, const TStep& step) {
    rig.executor = [](TExecContext& ctx) {
        TPolyhedronCall call;
        if (!PolyhedronCallFor(ctx.step, call)) return int16_t{-1};
        return BuildLibraryPolyhedron(ctx, call, nullptr);
    };
    return rig.Command(step);
}

// The step run again as a replay (slots kept, tables rebuilt), with its description.
std::string LibraryReplay(kvtest::TSolidRig& rig, TStep step) {
    rig.Fig().ResetObjectTables();
    TExecContext ctx = rig.Context(step, false);
    TPolyhedronCall call;
    EXPECT_TRUE(PolyhedronCallFor(step, call));
    std::string text;
    EXPECT_EQ(BuildLibraryPolyhedron(ctx, call, &text), 0);
    return Cp1252ToUtf8(text);
}

TEST(LibraryPolyhedron, EverySolidIsItsData) {
    const auto solids = kvtest::AllLibrarySolids();
    ASSERT_EQ(solids.size(), static_cast<size_t>(PolyhedronCount));
    for (const TLibrarySolid& s : solids) {
        SCOPED_TRACE(s.index);
        kvtest::TSolidRig rig;
        ASSERT_EQ(LibraryBuild(rig, LibraryStep(s.index, "1")), 0);
        const TFigureModel& m = rig.Fig();
        ASSERT_EQ(m.LastPoint() + 1, s.nv);
        ASSERT_EQ(m.LastFace() + 1, s.nf);
        // Points: the data's vertices moved as one, to the table's double rounding.
        const TVec3 shift = m.points3[0] - s.vertices[0];
        for (int k = 0; k < s.nv; ++k) {
            const TVec3 d = m.points3[k] - s.vertices[k] - shift;
            EXPECT_LT(std::fabs(d.x) + std::fabs(d.y) + std::fabs(d.z), 4e-15L) << "vertex " << k + 1;
        }
        // Faces: the data's, in order; each directed side once, and its reverse once.
        std::map<std::pair<int, int>, int> sides;
        size_t t = 2;
        for (int f = 0; f < s.nf; ++f) {
            const int n = s.faceTable[t];
            ASSERT_EQ(m.faces[f].count, n) << "face " << f;
            for (int j = 0; j < n; ++j) {
                EXPECT_EQ(m.faces[f].vertices[j], s.faceTable[t + 1 + j] - 1) << "face " << f;
                ++sides[{m.faces[f].vertices[j], m.faces[f].vertices[(j + 1) % n]}];
            }
            t += n + 1;
        }
        EXPECT_EQ(static_cast<int>(sides.size()), 2 * s.ne);
        for (const auto& [side, count] : sides) {
            EXPECT_EQ(count, 1);
            EXPECT_EQ(sides.count({side.second, side.first}), 1u);
        }
        EXPECT_NEAR(kvtest::SolidVolume(m, 0, s.nf - 1), s.volume, 1e-12L * s.volume);
        // Colours: the runs, or colour 1 where the solid has none.
        const TSolidColorRuns runs = LibrarySolidTables[s.index].colourRuns;
        int f = 0;
        for (size_t k = 0; k + 1 < runs.size() && runs[k] > 0; k += 2)
            for (int j = 0; j < runs[k]; ++j, ++f)
                EXPECT_EQ(m.faces[f].colour, runs[k + 1]) << "face " << f;
        for (; f < s.nf; ++f)
            EXPECT_EQ(m.faces[f].colour, 1) << "face " << f;
    }
}

// The reflect option gives a chiral solid's point reflection: every vertex's offset
// from the first is negated; the faces stay as they are numbered.
TEST(LibraryPolyhedron, MirroredChiralSolidIsThePointReflection) {
    for (int index : {9, 13, 65, 66, 67, 68, 69}) {
        SCOPED_TRACE(index);
        kvtest::TSolidRig plain, mirrored;
        ASSERT_EQ(LibraryBuild(plain, LibraryStep(index, "1")), 0);
        ASSERT_EQ(LibraryBuild(mirrored, LibraryStep(index, "1", 1)), 0);
        const TFigureModel &a = plain.Fig(), &b = mirrored.Fig();
        ASSERT_EQ(a.LastPoint(), b.LastPoint());
        for (int k = 1; k <= a.LastPoint(); ++k) {
            const TVec3 d = (a.points3[k] - a.points3[0]) + (b.points3[k] - b.points3[0]);
            EXPECT_LT(std::fabs(d.x) + std::fabs(d.y) + std::fabs(d.z), 1e-14L) << k;
        }
    }
    // A solid that is not chiral keeps its coordinates under the option.
    kvtest::TSolidRig plain, flagged;
    ASSERT_EQ(LibraryBuild(plain, LibraryStep(1, "1")), 0);
    ASSERT_EQ(LibraryBuild(flagged, LibraryStep(1, "1", 1)), 0);
    for (int k = 1; k < 8; ++k) {
        const TVec3 d = (plain.Fig().points3[k] - plain.Fig().points3[0]) -
                        (flagged.Fig().points3[k] - flagged.Fig().points3[0]);
        EXPECT_LT(std::fabs(d.x) + std::fabs(d.y) + std::fabs(d.z), 1e-18L) << k;
    }
}

// The cube of edge 2: the unit cube's corners twice over about its first vertex, all
// faces colour 1; a replay after the first vertex was moved moves the whole cube.
TEST(LibraryPolyhedron, CubeOfEdgeTwoAndItsReplayAfterAMove) {
    kvtest::TSolidRig rig;
    const TStep cube = LibraryStep(1, "2");
    ASSERT_EQ(LibraryBuild(rig, cube), 0);
    const auto solids = kvtest::AllLibrarySolids();
    const TLibrarySolid& data = solids[1];
    TFigureModel& m = rig.Fig();
    for (int k = 0; k < 8; ++k) {
        const TVec3 want = m.points3[0] + 2 * (data.vertices[k] - data.vertices[0]);
        const TVec3 d = m.points3[k] - want;
        EXPECT_LT(std::fabs(d.x) + std::fabs(d.y) + std::fabs(d.z), 1e-17L) << k;
    }
    for (int f = 0; f < 6; ++f)
        EXPECT_EQ(m.faces[f].colour, 1);
    EXPECT_NEAR(kvtest::SolidVolume(m, 0, 5), 8, 1e-15L);

    const TVec3 moved = m.points3[0] + TVec3(1, -2, 3);
    m.points3[0] = moved;
    LibraryReplay(rig, cube);
    ASSERT_EQ(m.LastPoint(), 7);
    EXPECT_EQ(m.points3[0].x, moved.x);
    for (int k = 0; k < 8; ++k) {
        const TVec3 d = m.points3[k] - (moved + 2 * (data.vertices[k] - data.vertices[0]));
        EXPECT_LT(std::fabs(d.x) + std::fabs(d.y) + std::fabs(d.z), 1e-17L) << k;
    }
}

// The colour option: the sixth real minus 1 names a palette colour 0..24 for every
// face; anything else keeps the solid's runs (the truncated icosahedron: 12 pentagons
// "rubro" 4, 20 hexagons "branco" 1).
TEST(LibraryPolyhedron, ColourOptionCoversThePalette) {
    const struct {
        Real option;
        int all; // the colour of every face, or -1 for the runs
    } cases[] = {
        {1, 0},     {2, 1},   {25, 24}, {25.9L, 24}, {0, -1},
        {0.5L, -1}, {26, -1}, {-3, -1}, {NAN, -1},   {INFINITY, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<double>(c.option));
        kvtest::TSolidRig rig;
        ASSERT_EQ(LibraryBuild(rig, LibraryStep(5, "1", 0, c.option)), 0);
        for (int f = 0; f < 32; ++f)
            EXPECT_EQ(rig.Fig().faces[f].colour, c.all >= 0 ? c.all : (f < 12 ? 4 : 1)) << "face " << f;
    }
}

// A failed edge reserves the solid's points undefined and makes no face.
TEST(LibraryPolyhedron, FailedEdgeReservesThePoints) {
    const struct {
        const char* edge;
        int16_t code;
    } cases[] = {{"0", 17}, {"-1", 17}, {"0.00000000000000001", 17}, {"1/", 1}, {"", CodeEmptyField}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.edge);
        kvtest::TSolidRig rig;
        rig.Point(0, 0, 0);
        TStep step = LibraryStep(5, c.edge);
        TExecContext ctx = rig.Context(step, true);
        TPolyhedronCall call;
        ASSERT_TRUE(PolyhedronCallFor(step, call));
        EXPECT_EQ(BuildLibraryPolyhedron(ctx, call, nullptr), c.code);
        EXPECT_EQ(rig.Fig().LastPoint(), 60);
        EXPECT_EQ(rig.Fig().LastFace(), -1);
    }
}

// Without room for every point and face nothing is built: 4, with the solid's points
// reserved as far as the table takes them.
TEST(LibraryPolyhedron, NoRoomReservesWhatFits) {
    const struct {
        int points, faces; // already in the figure
        int lastPoint;     // after the refusal
    } cases[] = {
        {MaxPoints - 3, 0, MaxPoints - 1}, {MaxPoints - 8, 0, MaxPoints - 1}, {10, MaxFaces - 3, 17}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.points);
        kvtest::TSolidRig rig;
        rig.Fig().ReserveObjects(c.points, 0, 0, 0, 0);
        TFaceRec face;
        const int16_t v[] = {0, 1, 2};
        face.SetVertices(3, v);
        for (int f = 0; f < c.faces; ++f)
            rig.Fig().AddFace(face);
        TStep cube = LibraryStep(1, "1");
        TExecContext ctx = rig.Context(cube, true);
        TPolyhedronCall call;
        ASSERT_TRUE(PolyhedronCallFor(cube, call));
        if (c.points == MaxPoints - 8 && c.faces == 0) {
            // Exactly room for the cube's eight points.
            EXPECT_EQ(BuildLibraryPolyhedron(ctx, call, nullptr), 0);
            continue;
        }
        EXPECT_EQ(BuildLibraryPolyhedron(ctx, call, nullptr), 4);
        EXPECT_EQ(rig.Fig().LastPoint(), c.lastPoint);
        EXPECT_EQ(rig.Fig().LastFace(), c.faces - 1);
    }
}

// The description names the solid, marked "-[...]" with the reflect option.
TEST(LibraryPolyhedron, DescriptionNamesTheSolid) {
    kvtest::TSolidRig rig;
    const TStep plain = LibraryStep(9, "1");
    ASSERT_EQ(LibraryBuild(rig, plain), 0);
    const std::string text = LibraryReplay(rig, plain);
    EXPECT_NE(text.find("cuboctaedro achatado; comprimento da aresta 1"), std::string::npos) << text;
    EXPECT_EQ(text.find("-["), std::string::npos) << text;

    kvtest::TSolidRig other;
    const TStep flagged = LibraryStep(9, "1", 1);
    ASSERT_EQ(LibraryBuild(other, flagged), 0);
    const std::string marked = LibraryReplay(other, flagged);
    EXPECT_NE(marked.find("-[cuboctaedro achatado]; comprimento da aresta 1"), std::string::npos) << marked;
}

// Through the solid kind's rows (the engine's library row handing the step to the
// solid hooks): the command builds the solid, and a replay of the history builds it
// again, described, with nothing left over from the first run.
TEST(LibraryPolyhedron, TheSolidRowsBuildItOnReplay) {
    kvtest::TSolidRig rig;
    ASSERT_EQ(rig.Command(LibraryStep(115, "1.5")), 0);
    TFigureModel& m = rig.Fig();
    ASSERT_EQ(m.LastPoint(), 13);
    ASSERT_EQ(m.LastFace(), 11);
    const std::vector<TVec3> built(m.points3.begin(), m.points3.begin() + 14);
    kv::TReplayer replayer(m, rig.table, rig.env);
    EXPECT_EQ(replayer.Replay(rig.history.Steps()), 1);
    ASSERT_EQ(m.LastPoint(), 13);
    ASSERT_EQ(m.LastFace(), 11);
    for (int k = 0; k < 14; ++k) {
        EXPECT_TRUE(m.IsPointDefined(k)) << k;
        EXPECT_EQ(m.points3[k], built[k]) << k;
    }
    EXPECT_NEAR(kvtest::SolidVolume(m, 0, 11), 1.5L * 1.5L * 1.5L * 16 / (3 * sqrtl(3)), 1e-13L);
    std::string text;
    TStep step = rig.history.Steps()[0];
    TExecContext ctx = rig.Context(step, false);
    m.ResetObjectTables();
    EXPECT_EQ(rig.table.Execute(step.type, ctx, &text), 0);
    EXPECT_NE(Cp1252ToUtf8(text).find("dodecaedro rômbico; comprimento da aresta 1.5"), std::string::npos)
        << text;
}

// The face table's numbers count on from the point index given; the faces are
// appended closed with colour 1, and a face the table cannot describe stops the run.
TEST(LibraryPolyhedron, FacesFromATableCountOnFromTheLastPoint) {
    const struct {
        std::vector<int16_t> table;
        std::vector<std::vector<int>> faces; // appended after the fixture's face
    } cases[] = {
        {{2, 3, 1, 2, 3, 3, 1, 3, 4}, {{11, 12, 13}, {11, 13, 14}}},
        {{1, 4, 1, 2, 3, 4}, {{11, 12, 13, 14}}},
        {{2, 3, 1, 2, 3, 2, 1, 3}, {{11, 12, 13}}}, // a face of two vertices
        {{3, 3, 1, 2, 3, 3, 1, 3}, {{11, 12, 13}}}, // the last face runs past the table
        {{2, 25, 1, 2, 3}, {}},                     // more vertices than a face holds
        {{}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.table.size());
        kvtest::TSolidRig rig;
        for (int k = 0; k < 16; ++k)
            rig.Point(k % 2, (k / 2) % 2, k / 4);
        rig.Face({0, 1, 2});
        EXPECT_EQ(AddFacesFromTable(rig.hooks, c.table, 10), static_cast<int>(c.faces.size()));
        const TFigureModel& m = rig.Fig();
        ASSERT_EQ(m.LastFace(), static_cast<int>(c.faces.size()));
        for (size_t f = 0; f < c.faces.size(); ++f) {
            const TFaceRec& face = m.faces[1 + f];
            ASSERT_EQ(face.count, static_cast<int>(c.faces[f].size()));
            for (size_t j = 0; j < c.faces[f].size(); ++j)
                EXPECT_EQ(face.vertices[j], c.faces[f][j]);
            EXPECT_EQ(face.vertices[face.count], face.vertices[0]); // closed
            EXPECT_EQ(face.colour, 1);
        }
    }
}

// Colour runs {m, c} colour the next m faces with c, run after run, up to a run whose
// count is not positive and never past the last face.
TEST(LibraryPolyhedron, ColourRunsColourTheFacesInOrder) {
    const struct {
        std::vector<int16_t> runs;
        int first, coloured;
        std::vector<int> colours; // of faces 0..7
    } cases[] = {
        {{4, 7, 2, 9, 0, 3}, 1, 6, {1, 7, 7, 7, 7, 9, 9, 1}},
        {{4, 7, -1, 5, 2, 9}, 0, 4, {7, 7, 7, 7, 1, 1, 1, 1}},
        {{5, 6, 9, 2}, 4, 4, {1, 1, 1, 1, 6, 6, 6, 6}}, // stops at the last face
        {{}, 0, 0, {1, 1, 1, 1, 1, 1, 1, 1}},
        {{3}, 0, 0, {1, 1, 1, 1, 1, 1, 1, 1}}, // a run without its colour
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        kvtest::TSolidRig rig;
        for (int k = 0; k < 3; ++k)
            rig.Point(k, k * k, 0);
        for (int f = 0; f < 8; ++f)
            rig.Face({0, 1, 2});
        EXPECT_EQ(ApplyFaceColorRuns(rig.Fig(), c.first, c.runs), c.coloured);
        for (int f = 0; f < 8; ++f)
            EXPECT_EQ(rig.Fig().faces[f].colour, c.colours[f]) << "face " << f;
    }
}

// qhull's hull of every convex library solid as built: the volume and area of the data,
// and one facet per face (no two faces of these solids lie in one plane).
TEST(LibraryPolyhedron, ConvexSolidsAreTheirHulls) {
    if (!kvtest::QConvexAvailable()) GTEST_SKIP() << "qconvex (qhull-bin) is not installed";
    int convex = 0;
    for (const TLibrarySolid& s : kvtest::AllLibrarySolids()) {
        if (!s.convex) continue;
        SCOPED_TRACE(s.index);
        ++convex;
        kvtest::TSolidRig rig;
        ASSERT_EQ(LibraryBuild(rig, LibraryStep(s.index, "1")), 0);
        const TFigureModel& m = rig.Fig();
        int facets = 0;
        long double area = 0, volume = 0;
        ASSERT_TRUE(
            kvtest::QConvexFacetsAreaVolume(kvtest::PointRange(m, 0, m.LastPoint()), facets, area, volume));
        EXPECT_EQ(facets, s.nf);
        EXPECT_NEAR(volume, s.volume, 1e-9L);
        EXPECT_NEAR(area, s.area, 1e-9L);
        EXPECT_NEAR(kvtest::SolidArea(m, 0, m.LastFace()), s.area, 1e-12L * s.area);
    }
    // All but the four star solids and the stella octangula.
    EXPECT_EQ(convex, PolyhedronCount - 5);
}

// Every built solid as a Wavefront OBJ file in the build folder (library_obj/), for a
// look in a 3-D viewer: the points as built and the faces in their order.
TEST(LibraryPolyhedron, BuiltSolidsAreWrittenAsObjFiles) {
    const std::filesystem::path folder = std::filesystem::current_path() / "library_obj";
    std::filesystem::create_directories(folder);
    for (const TLibrarySolid& s : kvtest::AllLibrarySolids()) {
        kvtest::TSolidRig rig;
        ASSERT_EQ(LibraryBuild(rig, LibraryStep(s.index, "1")), 0);
        const TFigureModel& m = rig.Fig();
        char name[16];
        std::snprintf(name, sizeof name, "%03d.obj", s.index);
        std::ofstream out(folder / name);
        out << "# " << s.name << "\n";
        out.precision(21);
        for (int i = 0; i <= m.LastPoint(); ++i)
            out << "v " << m.points3[i].x << ' ' << m.points3[i].y << ' ' << m.points3[i].z << "\n";
        for (int f = 0; f <= m.LastFace(); ++f) {
            out << 'f';
            for (int j = 0; j < m.faces[f].count; ++j)
                out << ' ' << m.faces[f].vertices[j] + 1;
            out << "\n";
        }
        out.close();
        EXPECT_TRUE(out.good()) << name;
    }
}

// After a first replay, replays of library solids (mirrored and coloured ones too)
// and of a pyramid of cubes allocate nothing.
TEST(LibraryPolyhedron, ReplaysAllocateNothing) {
    kvtest::TSolidRig rig;
    for (const TStep& step : {LibraryStep(5, "1.5"), LibraryStep(13, "1", 1, 3), LibraryStep(19, "2"),
                              LibraryStep(92, "1"), LibraryStep(114, "1")})
        ASSERT_EQ(rig.Command(step), 0);
    TStep pyramid(371, {4, 7 * 16 + 1, 5 * 16 + 1});
    pyramid.SetTexts("1", "", "");
    ASSERT_EQ(rig.Command(pyramid), 0);
    kv::TReplayer replayer(rig.Fig(), rig.table, rig.env);
    const int points = rig.Fig().LastPoint();
    replayer.Replay(rig.history.Steps());
    kvtest::StartCountingAllocations();
    for (int pass = 0; pass < 5; ++pass)
        replayer.Replay(rig.history.Steps());
    EXPECT_EQ(kvtest::StopCountingAllocations(), 0);
    EXPECT_EQ(rig.Fig().LastPoint(), points);
}

} // namespace
