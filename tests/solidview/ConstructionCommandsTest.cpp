// The solid window's construction commands without a window: each runs against the
// solid kind's real executors over a model, with scripted dialog answers. Vertex types
// and their circumradii (reference values from tools/ref_vertex_figure.py, mpmath),
// stacked spheres, the hull, the spheres of tetrahedra with their sublists, the curved
// solids with their room, a formula too long for its field, a refused step dropped with
// what it made, and every command's step replayed into the same tables.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "solidview/commands/CommandRoom.h"
#include "solidview/commands/ConstructionCommands.h"
#include "support/ConstructionRig.h"

using namespace kv;
using kvtest::TConstructionRig;

namespace {

// The tables a step left, for comparing a first execution with its replay.
struct TTablesPrint {
    // Last indices, not counts: -1 stands for an empty table, so a figure with points A..D has
    // lastPoint 3.
    int lastPoint, lastFace, lastSurface;
    std::vector<TVec3> points;
    std::vector<std::vector<int16_t>> faces;
    std::vector<TSurfaceRec> surfaces;
};

// The print holds copies rather than references, so it stays valid after ResetObjectTables clears
// the figure and the replay fills it again. Loops run up to and including the last index, and an
// empty table (-1) gives an empty vector.
TTablesPrint PrintOfTables(const TFigureModel& f) {
    TTablesPrint p{f.LastPoint(), f.LastFace(), f.LastSurface(), {}, {}, {}};
    for (int i = 0; i <= f.LastPoint(); ++i)
        p.points.push_back(f.IsPointDefined(i) ? f.points3[i] : TVec3{});
    // The vertex array is cut at count, so what lies in its unused tail cannot make two equal
    // faces differ.
    for (int i = 0; i <= f.LastFace(); ++i)
        p.faces.emplace_back(f.faces[i].vertices, f.faces[i].vertices + f.faces[i].count);
    for (int i = 0; i <= f.LastSurface(); ++i)
        p.surfaces.push_back(f.surfaces[i]);
    return p;
}

// The 80 bits of a long double: the rest of its storage is padding.
bool SameBits(const Real& a, const Real& b) {
    // Compares bytes, not values: 0 and -0 differ here, and a NaN equals itself when its bits
    // agree. The count of 10 fits the x87 extended format; sizeof would bring the padding into the
    // comparison.
    return std::memcmp(&a, &b, 10) == 0;
}

// The order of arguments matters little, but the three size checks must come first: they are
// ASSERTs, which leave this helper on a mismatch, so the loops below can index b with a's sizes. A
// failed ASSERT leaves the helper alone, not the test that called it.
void ExpectSameTables(const TTablesPrint& a, const TTablesPrint& b) {
    ASSERT_EQ(a.lastPoint, b.lastPoint);
    ASSERT_EQ(a.lastFace, b.lastFace);
    ASSERT_EQ(a.lastSurface, b.lastSurface);
    for (size_t i = 0; i < a.points.size(); ++i)
        EXPECT_TRUE(SameBits(a.points[i].x, b.points[i].x) && SameBits(a.points[i].y, b.points[i].y) &&
                    SameBits(a.points[i].z, b.points[i].z))
            << "point " << i;
    // Vertex lists must agree in order and starting vertex too: 0,1,2 and 1,2,0 count as different
    // faces.
    EXPECT_EQ(a.faces, b.faces);
    for (size_t i = 0; i < a.surfaces.size(); ++i) {
        EXPECT_EQ(a.surfaces[i].kind, b.surfaces[i].kind) << i;
        EXPECT_EQ(std::memcmp(a.surfaces[i].points, b.surfaces[i].points, sizeof a.surfaces[i].points), 0)
            << i;
        // The four params are compared one by one because each long double carries padding; the
        // point references above are plain integers without any and can go through memcmp whole.
        for (int k = 0; k < 4; ++k)
            EXPECT_TRUE(SameBits(a.surfaces[i].params[k], b.surfaces[i].params[k])) << i << " " << k;
    }
}

// The rig's history replayed as a window replays it: tables cleared, stored positions
// kept; the first `free` points, made without steps, are made again first.
void ReplayRig(TConstructionRig& rig, int free) {
    // Positions are copied out before the tables are reset. The free points must occupy indices
    // 0..free-1, as they do when a test makes them before its first command: steps refer to points
    // by index, so a point made again elsewhere would change what they build.
    std::vector<TVec3> at;
    for (int i = 0; i < free; ++i)
        at.push_back(rig.Fig().points3[i]);
    rig.Fig().ResetObjectTables();
    for (const TVec3& p : at)
        rig.Point(p.x, p.y, p.z);
    // Steps run in the order of the history, since a later one may use what an earlier one made,
    // as the sphere in a cone needs the cone. Passing false marks the run as a replay.
    for (int i = 0; i < rig.history.Count(); ++i)
        rig.Execute(rig.history[i], false);
}

// A regular tetrahedron's corners as free points A..D, then E..H a second one.
void TwoTetrahedra(TConstructionRig& rig) {
    // Two opposite corners of the cube with half side 1 and their partners give four corners with
    // all edges 2√2 long, e.g. A(1,1,1) to B(1,-1,-1). The second set is the same shifted by 5
    // along x, so the two do not touch. Indices are 0..3 and 4..7.
    for (Real dx : {Real{0}, Real{5}}) {
        rig.Point(dx + 1, 1, 1);
        rig.Point(dx + 1, -1, -1);
        rig.Point(dx - 1, 1, -1);
        rig.Point(dx - 1, -1, 1);
    }
}

// Follows a vertex type from the dialog's answers to the stored step: either a code and nothing
// built, or one step that carries the sizes, the number of points and the circumradius of the
// vertex figure.
TEST(SolidConstruction, VertexTypesAreCheckedAndOrdered) {
    const struct {
        const char* name;
        std::vector<std::string> sizes; // faces, then sizes
        int16_t code;
        // The number of points is 1 for the common vertex plus size - 2 for each face, since
        // neighbouring faces share an edge: 4,4,4 gives 1 + 2 + 2 + 2 = 7, and 3,4,3,4 gives 1 + 1
        // + 2 + 1 + 2 = 7.
        std::vector<int16_t> refs; // references 1..n
        int k;
        // Circumradius of the vertex figure for edge 1. For 4,4,4 the figure is a triangle with
        // sides √2, so the radius is √2/√3 = 0.8165. For 3,3,7 the heptagon's angle of 128.6°
        // exceeds 60° + 60° and the corner cannot close; for 3,3,6 it equals 120° and the corner
        // is flat, which is refused as well.
        long double radius; // tools/ref_vertex_figure.py
    } cases[] = {
        {"3,3,3", {"3", "3", "3", "3"}, 0, {3, 3, 3}, 4, 0.577350269189625764509148780501957456L},
        {"4,4,4", {"3", "4", "4", "4"}, 0, {4, 4, 4}, 7, 0.816496580927726032732428024901963797L},
        {"5,5,5", {"3", "5", "5", "5"}, 0, {5, 5, 5}, 10, 0.93417235896271569645111862354804533L},
        {"3,4,3,4", {"4", "3", "4", "3", "4"}, 0, {3, 4, 3, 4}, 7, 0.866025403784438646763723170752936183L},
        {"3,3,7", {"3", "3", "3", "7"}, 6, {}, 0, 0},
        {"3,3,6 on the bound", {"3", "3", "3", "6"}, 6, {}, 0, 0},
        {"6 faces", {"6"}, 17, {}, 0, 0},
        {"2 faces", {"2"}, 17, {}, 0, 0},
        {"size 25", {"3", "3", "3", "25"}, 17, {}, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TConstructionRig rig;
        std::vector<std::string> answer = c.sizes;
        // The dialog has seven fields: the number of faces, five sizes and one more, the same
        // shape as the arguments of the overload used in the next test. Sizes that a case leaves
        // out become blank fields.
        answer.resize(7);
        rig.answers["ONEV"] = answer;
        EXPECT_EQ(rig.commands.VertexTypeSolid(), c.code);
        if (c.code) {
            // A refusal is told exactly once and leaves neither a step nor a point behind.
            EXPECT_EQ(rig.shown, std::vector<int16_t>{c.code});
            EXPECT_EQ(rig.history.Count(), 0);
            EXPECT_EQ(rig.Fig().LastPoint(), -1);
            continue;
        }
        ASSERT_EQ(rig.history.Count(), 1);
        const TStep& s = rig.history[0];
        EXPECT_EQ(s.refs[0], static_cast<int16_t>(c.refs.size()));
        for (size_t i = 0; i < c.refs.size(); ++i)
            EXPECT_EQ(s.refs[i + 1], c.refs[i]) << i;
        // Reference 10 lies behind the room for the count and five sizes and holds the number of
        // points the step makes.
        EXPECT_EQ(s.refs[10], c.k);
        EXPECT_NEAR(static_cast<double>(s.reals[0]), static_cast<double>(c.radius), 1e-15);
        // The difference is taken in long double before the cast. Near 1 a double resolves about
        // 1e-16, so the check above could not notice a radius that had been rounded to double on
        // the way.
        EXPECT_NEAR(static_cast<double>(s.reals[0] - c.radius), 0.0, 1e-17);
        // The figure began empty, so k points end at index k - 1, and there is one face per size.
        EXPECT_EQ(rig.Fig().LastPoint(), c.k - 1);
        EXPECT_EQ(rig.Fig().LastFace(), static_cast<int>(c.refs.size()) - 1);
    }
}

// No room is told before a bad vertex type.
TEST(SolidConstruction, VertexTypeWithoutRoomSaysSo) {
    TConstructionRig rig;
    // Leaves three free point slots. The type 3,3,7 would need 1 + 1 + 1 + 5 = 8 points, and with
    // room it would answer 6, as in the test above; the 4 shows that room is looked at first. The
    // last two sizes are ignored because the count is 3.
    rig.Fig().ReserveObjects(MaxPoints - 3, 0, 0, 0, 0);
    const std::string sizes[5] = {"3", "3", "7", "3", "3"};
    EXPECT_EQ(rig.commands.VertexTypeSolid("3", sizes, "1"), 4);
}

// Three layers hold 1 + 4 + 9 = 14 spheres in the square pyramid, 1 + 3 + 6 = 10 in the triangular
// one and 27 in the cube. One layer or a negative number is nothing to do (9). Seven layers of a
// cube are 343 spheres, more than the table of 301 curved objects takes (20), and 1625³ would wrap
// 32 bits to -3951671.
TEST(SolidConstruction, StackedSpheresCountTheirLayers) {
    const struct {
        int kind;
        const char* layers;
        int16_t code;
        int spheres;
    } cases[] = {
        {0, "3", 0, 14},    {1, "3", 0, 10},    {2, "3", 0, 27}, {0, "1", 9, 0},
        {2, "1625", 20, 0}, {0, "1625", 20, 0}, {1, "-5", 9, 0}, {2, "7", 20, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << " " << c.layers);
        TConstructionRig rig;
        EXPECT_EQ(rig.commands.SpheresStacked(c.kind, c.layers, "1"), c.code);
        if (c.code) {
            EXPECT_EQ(rig.history.Count(), 0);
            EXPECT_EQ(rig.Fig().LastPoint(), -1);
            EXPECT_EQ(rig.Fig().LastSurface(), -1);
            continue;
        }
        ASSERT_EQ(rig.history.Count(), 1);
        const TStep& s = rig.history[0];
        // The three kinds have consecutive step types, 367 to 369, so the order of kind numbers is
        // tied to the stored types.
        EXPECT_EQ(s.type, 367 + c.kind);
        EXPECT_EQ(s.refs[0], 3);
        // Each sphere takes two points and one curved object: 14 spheres mean 28 points.
        EXPECT_EQ(s.refs[1], 2 * c.spheres);
        EXPECT_EQ(s.refs[2], c.spheres);
        EXPECT_EQ(rig.Fig().LastSurface(), c.spheres - 1);
    }
}

TEST(SolidConstruction, HullAddsTheMissingFacesOnce) {
    TConstructionRig rig;
    TwoTetrahedra(rig);
    // Letters may be typed in either case. A tetrahedron's hull has four triangles, and each
    // becomes a step of its own, hence four steps and last face 3.
    EXPECT_EQ(rig.commands.HullOf("abcd"), 0);
    EXPECT_EQ(rig.Fig().LastFace(), 3);
    EXPECT_EQ(rig.history.Count(), 4);
    EXPECT_EQ(rig.history[0].type, 380);
    // A face step keeps its vertex count in the last reference slot, here 3 for a triangle.
    EXPECT_EQ(rig.history[0].refs[StepRefCount - 1], 3);
    // Nothing is missing the second time.
    EXPECT_EQ(rig.commands.HullOf("ABCD"), 9);
    EXPECT_EQ(rig.history.Count(), 4);
    // Too few points, and four on one plane.
    EXPECT_EQ(rig.commands.HullOf("ABC"), 136);
    rig.Point(0, 0, 7);
    rig.Point(1, 0, 7);
    rig.Point(0, 1, 7);
    rig.Point(1, 1, 7);
    EXPECT_EQ(rig.commands.HullOf("I-L"), 6);
    EXPECT_EQ(rig.Fig().LastFace(), 3);
    // The successful first call shows nothing; the three refusals appear in the order they were
    // met.
    EXPECT_EQ(rig.shown, (std::vector<int16_t>{9, 136, 6}));
}

TEST(SolidConstruction, HullRoomIsCheckedForAllItsFaces) {
    TConstructionRig rig;
    TwoTetrahedra(rig);
    // The face table ends at index 1000, so 998 faces leave three slots for a hull that needs
    // four. Checking face by face would have built three before failing; the test wants none.
    for (int i = 0; i < 998; ++i)
        rig.Face({4, 5, 6});
    EXPECT_EQ(rig.commands.HullOf("ABCD"), 4);
    EXPECT_EQ(rig.history.Count(), 0);
    EXPECT_EQ(rig.Fig().LastFace(), 997);
}

// A hull face the executor refuses is dropped with its code, and the faces before it stay.
TEST(SolidConstruction, HullFaceRefusedIsNotKept) {
    TConstructionRig rig;
    TwoTetrahedra(rig);
    int calls = 0;
    rig.executor = [&](TExecContext& ctx) -> int16_t {
        if (++calls == 3) return 4;
        return rig.table.Execute(ctx.step.type, ctx, nullptr);
    };
    EXPECT_EQ(rig.commands.HullOf("ABCD"), 4);
    EXPECT_EQ(rig.history.Count(), 2);
    EXPECT_EQ(rig.Fig().LastFace(), 1);
    EXPECT_EQ(rig.shown, std::vector<int16_t>{4});
}

// Sublists are judged one by one, not by their total: ABCDE/FGH has eight letters and is still
// refused. In ABCD/EFG/H the first sublist is good, yet no sphere is made, so the whole list is
// checked before the first step. Z names no point, as the rig ends at H.
TEST(SolidConstruction, SpheresOfTetrahedraTakeSublistsOfFour) {
    const struct {
        const char* list;
        int16_t code;
        int spheres;
    } cases[] = {
        {"ABCD/EFGH", 0, 2}, {"ABCD", 0, 1},      {"ABC", 1, 0},        {"ABCDE", 1, 0},
        {"ABC/DEFG", 1, 0},  {"ABCDE/FGH", 1, 0}, {"ABCD/EFG/H", 1, 0}, {"ABCZ", 1, 0},
    };
    for (bool inscribed : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << c.list << (inscribed ? " in" : " about"));
            TConstructionRig rig;
            TwoTetrahedra(rig);
            EXPECT_EQ(rig.commands.SpheresOfTetrahedra(inscribed, c.list), c.code);
            // One step per sphere, so two sublists can be undone or replayed as two steps.
            EXPECT_EQ(rig.history.Count(), c.spheres);
            int made = 0;
            for (int i = 0; i <= rig.Fig().LastSurface(); ++i)
                made += rig.Fig().surfaces[i].kind == 3;
            EXPECT_EQ(made, c.spheres);
        }
    }
}

// The solids come in pairs: one on typed points and a unit one that makes its own. The unit
// cylinder 632 adds four points where the cylinder 623 adds two, because it must also make the two
// that the other is given.
TEST(SolidConstruction, CurvedSolidsBuildWithTheirDefaults) {
    const struct {
        int command;
        int16_t type;
        int points, surfaces; // what the step adds
    } cases[] = {
        {632, 351, 4, 3}, {623, 351, 2, 3}, {635, 351, 4, 3}, {636, 351, 2, 3},
        {631, 351, 3, 2}, {622, 351, 1, 2}, {620, 360, 1, 1}, {626, 360, 3, 1},
        {625, 365, 2, 2}, {633, 361, 2, 1}, {634, 364, 3, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        TConstructionRig rig;
        rig.Point(0, 0, 0);
        rig.Point(0, 0, 2);
        EXPECT_EQ(rig.commands.CurvedSolid(c.command), 0);
        EXPECT_TRUE(rig.shown.empty());
        ASSERT_EQ(rig.history.Count(), 1);
        EXPECT_EQ(rig.history[0].type, c.type);
        // Points A and B already hold indices 0 and 1, so the last index is 1 plus what the step
        // adds.
        EXPECT_EQ(rig.Fig().LastPoint(), 1 + c.points);
        EXPECT_EQ(rig.Fig().LastSurface(), c.surfaces - 1);
        // One point is too few for the solids on typed points.
        TConstructionRig lone;
        lone.Point(0, 0, 0);
        // PointsNeeded decides the expected answer: commands on two typed points answer 2 with a
        // single point in the figure, while the unit ones build all the same.
        const bool onPoints = TConstructionCommands::PointsNeeded(c.command) == 2;
        EXPECT_EQ(lone.commands.CurvedSolid(c.command), onPoints ? 2 : 0);
    }
}

// Each curved solid with exactly its room builds; one curved object more and it says 4
// without asking anything.
TEST(SolidConstruction, CurvedSolidsCheckTheirRoomFirst) {
    for (const int command : {632, 623, 635, 636, 631, 622, 620, 626, 625, 633, 634, 621, 624, 674, 638}) {
        SCOPED_TRACE(command);
        TRoomNeed need;
        ASSERT_TRUE(CommandRoomNeed(command, 0, 0, need));
        TConstructionRig rig;
        TwoTetrahedra(rig);
        // With a table of 301 curved objects this leaves one slot fewer than needed: a cylinder
        // needs 3, so 299 are added and two slots stay free.
        for (int i = 0; i < 302 - need.surfaces; ++i)
            rig.Fig().AddSurface(TSurfaceRec{});
        // Forget whatever the setup may have recorded, so that the check below sees the command's
        // own questions alone.
        rig.asked.clear();
        int16_t code = 0;
        if (command == 621 || command == 624)
            code = rig.commands.SpheresOfTetrahedra(command == 624, "ABCD");
        else if (command == 674)
            code = rig.commands.DandelinSphere();
        else if (command == 638)
            code = rig.commands.SphereInCone();
        else
            code = rig.commands.CurvedSolid(command);
        EXPECT_EQ(code, 4);
        EXPECT_EQ(rig.history.Count(), 0);
        // The spheres of tetrahedra are handed their list as an argument here, so the check for
        // unasked dialogs covers the other commands.
        if (command != 621 && command != 624) {
            EXPECT_TRUE(rig.asked.empty());
        }
    }
}

// Forty characters are the longest formula the box takes: 41 ones are refused, while a zero
// followed by 39 ones passes.
TEST(SolidConstruction, FormulasLongerThanTheirFieldAreRefused) {
    const std::string longer(41, '1'), fits(40, '1');
    TConstructionRig rig;
    rig.answers["BLOCK"] = {longer, "1", "1"};
    EXPECT_EQ(rig.commands.Box(), 17);
    rig.answers["BLOCK"] = {"0" + fits.substr(1), "1", "1"};
    EXPECT_EQ(rig.commands.Box(), 0);
    rig.answers["CYLI"] = {"1", longer};
    EXPECT_EQ(rig.commands.CurvedSolid(632), 17);
    // No answer is longer than 40 characters, yet three such edges together are refused, so the
    // box's limit does not carry over to the tetrahedron.
    rig.answers["GENTET"] = {fits, fits, fits, "1", "1", "1"};
    EXPECT_EQ(rig.commands.Tetrahedron(), 17);
    EXPECT_EQ(rig.commands.SpheresStacked(0, "2", longer), 17);
    // The one step is the accepted box; the four refusals left nothing in the history.
    EXPECT_EQ(rig.history.Count(), 1);
    EXPECT_EQ(rig.shown, (std::vector<int16_t>{17, 17, 17, 17}));
}

// Every command's step, run once as the command runs it, then replayed over the same
// stored positions, gives the same tables bit for bit.
TEST(SolidConstruction, StepsReplayIntoTheSameTables) {
    const struct {
        const char* name;
        std::function<int16_t(TConstructionRig&)> run;
    } cases[] = {
        {"box", [](TConstructionRig& r) { return r.commands.Box(); }},
        {"tetrahedron", [](TConstructionRig& r) { return r.commands.Tetrahedron(); }},
        {"vertex type", [](TConstructionRig& r) { return r.commands.VertexTypeSolid(); }},
        {"square pyramid of spheres", [](TConstructionRig& r) { return r.commands.SpheresStacked(0); }},
        {"triangular pyramid of spheres", [](TConstructionRig& r) { return r.commands.SpheresStacked(1); }},
        {"cube of spheres", [](TConstructionRig& r) { return r.commands.SpheresStacked(2); }},
        {"hull", [](TConstructionRig& r) { return r.commands.HullOf("ABCDEFGH"); }},
        {"circumspheres",
         [](TConstructionRig& r) { return r.commands.SpheresOfTetrahedra(false, "ABCD/EFGH"); }},
        {"inspheres", [](TConstructionRig& r) { return r.commands.SpheresOfTetrahedra(true, "ABCD/EFGH"); }},
        {"unit cylinder", [](TConstructionRig& r) { return r.commands.CurvedSolid(632); }},
        {"cylinder", [](TConstructionRig& r) { return r.commands.CurvedSolid(623); }},
        {"unit frustum", [](TConstructionRig& r) { return r.commands.CurvedSolid(635); }},
        {"frustum", [](TConstructionRig& r) { return r.commands.CurvedSolid(636); }},
        {"unit cone", [](TConstructionRig& r) { return r.commands.CurvedSolid(631); }},
        {"cone", [](TConstructionRig& r) { return r.commands.CurvedSolid(622); }},
        {"disc", [](TConstructionRig& r) { return r.commands.CurvedSolid(620); }},
        {"unit disc", [](TConstructionRig& r) { return r.commands.CurvedSolid(626); }},
        {"spherical segment", [](TConstructionRig& r) { return r.commands.CurvedSolid(625); }},
        {"unit sphere", [](TConstructionRig& r) { return r.commands.CurvedSolid(633); }},
        {"unit hemisphere", [](TConstructionRig& r) { return r.commands.CurvedSolid(634); }},
        {"sphere in cone",
         [](TConstructionRig& r) {
             // The sphere needs a cone to sit in, so one is built first on the free points. If
             // that fails, -1 makes the case fail at its first check instead of blaming the
             // sphere.
             r.answers["CONEY"] = {"A", "2", "B"};
             if (r.commands.CurvedSolid(622)) return int16_t{-1};
             return r.commands.SphereInCone();
         }},
        {"dandelin sphere",
         [](TConstructionRig& r) {
             r.answers["CONEY"] = {"A", "2", "B"};
             if (r.commands.CurvedSolid(622)) return int16_t{-1};
             // The cutting plane goes through A, C and D, whose positions the loop below sets for
             // this purpose.
             r.answers["DANDELIN"] = {"ACD", "", "", ""};
             return r.commands.DandelinSphere();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TConstructionRig rig;
        // Free points the commands on typed points use, placed so that the Dandelin plane
        // cuts the cone: A..D one tetrahedron, E..H another, the last one over it.
        TwoTetrahedra(rig);
        // Positions are written straight into the table, before the command runs, so no step
        // records them and ReplayRig must carry them over. ABCD is no longer regular but still has
        // volume: the determinant of AB, AC, AD is -0.6, so the hull and the spheres of tetrahedra
        // can still be made.
        rig.Fig().points3[1] = TVec3(0, 0, 3);
        rig.Fig().points3[0] = TVec3(0, 0, 0);
        rig.Fig().points3[2] = TVec3(-1, 0, 1);
        rig.Fig().points3[3] = TVec3(1, 0.2L, 1.5L);
        ASSERT_EQ(c.run(rig), 0);
        const TTablesPrint first = PrintOfTables(rig.Fig());
        // Eight free points, A to H; whatever follows them in the table came from steps and is
        // made again by them.
        ReplayRig(rig, 8);
        ExpectSameTables(first, PrintOfTables(rig.Fig()));
    }
}

// The dialogs' builders keep a step only when its executor accepts it; the refusal is
// shown and the figure and history stay as they were.
TEST(SolidConstruction, DialogBuildersDropRefusedSteps) {
    // A case expects either 0 with one step kept, or some positive code; -1 merely marks a refusal
    // and is not the code itself.
    const struct {
        const char* name;
        std::function<int16_t(TConstructionRig&)> run;
        int16_t code; // 0: accepted
    } cases[] = {
        {"add face", [](TConstructionRig& r) {
             // The rig already holds a face on these three points, so this also shows that a
             // second face on the same points is accepted.
             TFaceRec f;
             const int16_t v[] = {0, 1, 2};
             f.SetVertices(3, v);
             return r.commands.AddOrDeleteFace(f, -1, "ABC");
         }, 0},
        {"face of undefined points", [](TConstructionRig& r) {
             TFaceRec f;
             // Index 40 lies far past the last point, 7, so the real executor has to refuse the
             // face.
             const int16_t v[] = {0, 1, 40};
             f.SetVertices(3, v);
             return r.commands.AddOrDeleteFace(f, -1, "ABO_1");
         }, -1},
        {"delete a face that is not there", [](TConstructionRig& r) {
             return r.commands.AddOrDeleteFace(TFaceRec{}, 7, "");
         }, -1},
        {"transparent face", [](TConstructionRig& r) { return r.commands.ToggleTransparency(0, 0); }, 0},
        {"transparency refused", [](TConstructionRig& r) {
             // Replacing the executor forces a refusal that the real one would not give for this
             // face, to reach the path that takes the step back.
             r.executor = [](TExecContext&) { return int16_t{6}; };
             return r.commands.ToggleTransparency(1, 0);
         }, -1},
        {"deletion of a curved object refused", [](TConstructionRig& r) {
             r.Fig().AddSurface(TSurfaceRec{});
             r.executor = [](TExecContext&) { return int16_t{6}; };
             return r.commands.DeleteSurface(0);
         }, -1},
        {"subdivide", [](TConstructionRig& r) { return r.commands.SubdivideFace(0, 1); }, 0},
        {"subdivision refused", [](TConstructionRig& r) {
             r.executor = [](TExecContext&) { return int16_t{4}; };
             return r.commands.SubdivideFace(0, 0);
         }, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TConstructionRig rig;
        TwoTetrahedra(rig);
        // Made directly in the figure without a step, which is why the history counts below start
        // from zero.
        rig.Face({0, 1, 2});
        TTablesPrint before = PrintOfTables(rig.Fig());
        const int16_t code = c.run(rig);
        // A curved object the case made itself is part of what stays.
        if (rig.Fig().LastSurface() >= 0) before = PrintOfTables(rig.Fig());
        if (c.code == 0) {
            EXPECT_EQ(code, 0);
            EXPECT_EQ(rig.history.Count(), 1);
            continue;
        }
        EXPECT_GT(code, 0);
        // The code returned and the one shown to the user must be the same, and shown once.
        EXPECT_EQ(rig.shown, std::vector<int16_t>{code});
        EXPECT_EQ(rig.history.Count(), 0);
        ExpectSameTables(before, PrintOfTables(rig.Fig()));
    }
    // Deleting a curved object that is not there asks nothing of the executor.
    TConstructionRig rig;
    // With an empty table both the index before the first and the first itself are out of range.
    EXPECT_EQ(rig.commands.DeleteSurface(-1), 12);
    EXPECT_EQ(rig.commands.DeleteSurface(0), 12);
    EXPECT_EQ(rig.history.Count(), 0);
}

// A document written before may hold a refused face step: it replays without effect
// and the steps after it still apply.
TEST(SolidConstruction, StoredRefusedStepsStillReplay) {
    TConstructionRig rig;
    TwoTetrahedra(rig);
    // The step goes into the history without being executed, as if loaded from a document. It
    // names point 40, which does not exist, and stands before the hull's steps, so the replay
    // meets it first.
    TStep bad(380, {0, 1, 40});
    bad.variant = 1;
    bad.refs[StepRefCount - 1] = 3;
    rig.history.BeginStep(bad);
    rig.history.CommitStep();
    ASSERT_EQ(rig.commands.HullOf("ABCD"), 0);
    const TTablesPrint first = PrintOfTables(rig.Fig());
    ReplayRig(rig, 8);
    ExpectSameTables(first, PrintOfTables(rig.Fig()));
    // Four faces, the hull's own: the refused step added none and did not shift the indices of
    // those after it.
    EXPECT_EQ(rig.Fig().LastFace(), 3);
}

TEST(SolidConstruction, CancelledDialogsBuildNothing) {
    TConstructionRig rig;
    // Two points let command 623 get past its need for two typed points and reach its dialog;
    // otherwise it would answer 2 instead of the cancel code 12.
    rig.Point(0, 0, 0);
    rig.Point(0, 0, 2);
    rig.cancel = true;
    EXPECT_EQ(rig.commands.Box(), 12);
    EXPECT_EQ(rig.commands.Tetrahedron(), 12);
    EXPECT_EQ(rig.commands.VertexTypeSolid(), 12);
    EXPECT_EQ(rig.commands.SpheresStacked(2), 12);
    EXPECT_EQ(rig.commands.CurvedSolid(623), 12);
    EXPECT_EQ(rig.commands.CurvedSolid(633), 12);
    EXPECT_EQ(rig.commands.DandelinSphere(), 12);
    EXPECT_EQ(rig.history.Count(), 0);
    // Cancelling is the user's own choice, so code 12 is returned but no message appears.
    EXPECT_TRUE(rig.shown.empty());
}

} // namespace
