// The solid window's dialog commands and step builders, run through the real solid
// window: the counts of the polyhedra and the polar tiling against closed forms, the room
// checks at their limits, failures that are never committed, the first-execution flag
// (every command's step replays to the same tables bit for bit), the move of a point
// group, the sphere and coordinates dialogs and the volume text.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/NullDc.h"
#include "engine/dialogs/DoUndoDlg.h"
#include "engine/model/FigureModel.h"
#include "engine/model/History.h"
#include "kernel/Random.h"
#include "solidview/FigrRWin.h"
#include "support/ScriptedMessages.h"

using namespace kv;
using kvtest::CountMessages;
using kvtest::Script;

namespace {

// The solid window without a screen, counting its replays.
class TDialogsSolidWin : public TFigrRWin {
public:
    TDialogsSolidWin() : TFigrRWin(nullptr, "diálogos.kv3") {
        SetReadSettings(false);
        SetWriteSettings(false);
        MoveWindow({0, 0, 500, 500});
        SyncView();
        Random().Seed(1);
    }
    void ReplayHistory(std::string* listing, int replayFlag) override {
        ++replays;
        TFigrRWin::ReplayHistory(listing, replayFlag);
    }
    // A point at (x, y, z) that stays where it was made (group 0).
    int16_t Point(Real x, Real y, Real z) {
        return DialogCommands().DoPointByXYZ(FormatReal(x), FormatReal(y), FormatReal(z), "", 1);
    }
    static std::string FormatReal(Real v) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.21Lg", v);
        return buf;
    }
    int replays = 0;
};

// What the tables hold, to compare a figure before and after a replay bit for bit.
struct TTablesSnapshot {
    int lastPoint = -1, lastFace = -1, lastSurface = -1;
    std::vector<unsigned char> bytes;

    static void Put(std::vector<unsigned char>& out, const Real& v) {
        // The ten bytes of the value; the rest of the storage is padding.
        const auto* p = reinterpret_cast<const unsigned char*>(&v);
        out.insert(out.end(), p, p + 10);
    }
    static void Put(std::vector<unsigned char>& out, int16_t v) {
        const auto* p = reinterpret_cast<const unsigned char*>(&v);
        out.insert(out.end(), p, p + sizeof v);
    }
    explicit TTablesSnapshot(const TFigureModel& f)
        : lastPoint(f.LastPoint()), lastFace(f.LastFace()), lastSurface(f.LastSurface()) {
        for (int i = 0; i <= f.LastPoint(); ++i) {
            bytes.push_back(f.defined[i]);
            Put(bytes, f.points3[i].x);
            Put(bytes, f.points3[i].y);
            Put(bytes, f.points3[i].z);
            Put(bytes, f.defs[i].group);
            Put(bytes, f.attrs[i].labelCode);
        }
        for (int i = 0; i <= f.LastFace(); ++i) {
            const TFaceRec& face = f.faces[i];
            Put(bytes, face.count);
            for (int k = 0; k < face.count; ++k)
                Put(bytes, face.vertices[k]);
        }
        for (int i = 0; i <= f.LastSurface(); ++i) {
            const TSurfaceRec& s = f.surfaces[i];
            Put(bytes, s.kind);
            for (const int16_t p : s.points)
                Put(bytes, p);
            for (const Real& r : s.params)
                Put(bytes, r);
        }
    }
    bool operator==(const TTablesSnapshot&) const = default;
};

// Edges as unordered vertex pairs of the faces' cycles.
int CountEdges(const TFigureModel& f, int firstFace) {
    std::set<std::pair<int, int>> edges;
    for (int i = firstFace; i <= f.LastFace(); ++i) {
        const TFaceRec& face = f.faces[i];
        for (int k = 0; k < face.count; ++k) {
            const int a = face.vertices[k], b = face.vertices[(k + 1) % face.count];
            edges.insert({std::min(a, b), std::max(a, b)});
        }
    }
    return static_cast<int>(edges.size());
}

struct TState {
    int history, lastPoint, lastFace, lastSurface;
    bool operator==(const TState&) const = default;
};
TState StateOf(TFigrRWin& w) {
    const TFigureModel& f = w.Figure();
    return {w.History().Count(), f.LastPoint(), f.LastFace(), f.LastSurface()};
}

// Four points of a sphere's frame: O (centre), N (north pole), Z (longitude 0), Q.
void SphereFrame(TDialogsSolidWin& w) {
    ASSERT_EQ(w.Point(0, 0, 0), 0);
    ASSERT_EQ(w.Point(0, 0, 2), 0);
    ASSERT_EQ(w.Point(2, 0, 0), 0);
    ASSERT_EQ(w.Point(0, 2, 0), 0);
}

} // namespace

// --- counts against closed forms ---------------------------------------------------------------

TEST(SolidDialogCommands, PolyhedraHaveTheirClosedFormCountsAndEulersCharacteristic) {
    struct TCase {
        const char* what;
        int n;
        int points, edges, faces;
    };
    for (const int n : {3, 7, 24}) {
        const TCase cases[] = {
            {"prisma", n, 2 * n, 3 * n, n + 2},
            {"pirâmide", n, n + 1, 2 * n, n + 1},
            {"antiprisma", n, 2 * n, 4 * n, 2 * n + 2},
        };
        for (const TCase& c : cases) {
            SCOPED_TRACE(std::string(c.what) + " " + std::to_string(n));
            TDialogsSolidWin w;
            const std::string sides = std::to_string(n);
            const int16_t code = std::string(c.what) == "prisma"
                                     ? w.DialogCommands().DoRegularPrismPyramid(sides, "1", "2", 0, 1)
                                 : std::string(c.what) == "pirâmide"
                                     ? w.DialogCommands().DoRegularPrismPyramid(sides, "1", "2", 1, 1)
                                     : w.DialogCommands().DoAntiprism(sides, "1", "2");
            ASSERT_EQ(code, 0);
            const TFigureModel& f = w.Figure();
            const int v = f.LastPoint() + 1, e = CountEdges(f, 0), faces = f.LastFace() + 1;
            EXPECT_EQ(v, c.points);
            EXPECT_EQ(e, c.edges);
            EXPECT_EQ(faces, c.faces);
            EXPECT_EQ(v - e + faces, 2);
        }
    }
}

TEST(SolidDialogCommands, PolarTilingOfTwelveLevelsAndTwentySectors) {
    TDialogsSolidWin w;
    ASSERT_EQ(w.DialogCommands().DoPolarTiling("12", "20", "1.0", 1), 0);
    const TFigureModel& f = w.Figure();
    EXPECT_EQ(f.LastPoint() + 1, 222);
    EXPECT_EQ(f.LastFace() + 1, 240);
    EXPECT_EQ(CountEdges(f, 0), 460);
    const TStep& s = w.History()[0];
    EXPECT_EQ(s.type, 309);
    EXPECT_EQ(s.refs[0], 1);
    EXPECT_EQ(s.refs[5], 222);
    EXPECT_EQ(s.reals[0], 240);
    // No label on the tiling's points.
    for (int i = 0; i <= f.LastPoint(); ++i) {
        EXPECT_EQ(f.attrs[i].labelShown, 0) << i;
        EXPECT_EQ(f.attrs[i].mark, PointMarkNone) << i;
    }
    // All of them on the sphere of radius 1 about the centre below the north pole.
    const TVec3 centre = f.points3[0] - TVec3(0, 0, 1);
    for (int i = 0; i <= f.LastPoint(); ++i)
        EXPECT_NEAR(static_cast<double>(Vec3Distance(f.points3[i], centre)), 1.0, 1e-15) << i;
}

// --- room and refusals -----------------------------------------------------------------------------

TEST(SolidDialogCommands, RefusalsComeBeforeAnyStepAndChangeNothing) {
    TDialogsSolidWin w;
    ASSERT_EQ(w.DialogCommands().DoRegularPrismPyramid("3", "1", "1", 0, 1), 0);
    const TState before = StateOf(w);
    const std::string longFormula(41, '1');
    const struct {
        const char* what;
        int16_t code;
        std::function<int16_t()> run;
    } cases[] = {
        {"prisma de 25 lados", 4,
         [&] { return w.DialogCommands().DoRegularPrismPyramid("25", "1", "2", 0, 1); }},
        {"prisma de 2 lados", 4,
         [&] { return w.DialogCommands().DoRegularPrismPyramid("2", "1", "2", 0, 1); }},
        {"pirâmide de 25 lados", 4,
         [&] { return w.DialogCommands().DoRegularPrismPyramid("25", "1", "2", 1, 1); }},
        {"antiprisma de 25 lados", 4, [&] { return w.DialogCommands().DoAntiprism("25", "1", "2"); }},
        {"prisma aleatório de 25 lados", 4, [&] { return w.DialogCommands().DoPrismPyramid("25", 1, 0); }},
        {"lados em texto", 4,
         [&] { return w.DialogCommands().DoRegularPrismPyramid("sete", "1", "2", 0, 1); }},
        {"mosaico de 1 nível", 17, [&] { return w.DialogCommands().DoPolarTiling("1", "20", "1", 1); }},
        {"mosaico de 2 setores", 17, [&] { return w.DialogCommands().DoPolarTiling("12", "2", "1", 1); }},
        {"mosaico sem espaço", 17, [&] { return w.DialogCommands().DoPolarTiling("100", "100", "1", 1); }},
        {"mosaico enorme", 17,
         [&] { return w.DialogCommands().DoPolarTiling("2000000000", "2000000000", "1", 1); }},
        {"aresta longa demais", 17,
         [&] { return w.DialogCommands().DoRegularPrismPyramid("4", longFormula, "2", 0, 1); }},
        {"coordenada longa demais", 17,
         [&] { return w.DialogCommands().DoPointByXYZ(longFormula, "0", "0", "", 1); }},
        {"latitude longa demais", 17,
         [&] { return w.DialogCommands().DoLatitudeCircle("A", "B", longFormula); }},
        {"diedro de 2 lados", 17, [&] { return w.DialogCommands().DoHinge("2", "ABC", "90"); }},
        {"diedro sem plano", 2, [&] { return w.DialogCommands().DoHinge("4", "AB", "90"); }},
        {"anexar sem destino", 2, [&] { return w.DialogCommands().DoAttach("A-F", "ABC", "AB", 1); }},
        // Failures of the step itself are given back with what it reserved.
        {"aresta que não se entende", 1,
         [&] { return w.DialogCommands().DoRegularPrismPyramid("5", "1+", "2", 0, 1); }},
        {"aresta nula", 14, [&] { return w.DialogCommands().DoAntiprism("5", "0", "2"); }},
        {"meridiano sem centro", 2, [&] { return w.DialogCommands().DoMeridian("Z_9", "B", "C", "10"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.run(), c.code);
        EXPECT_EQ(StateOf(w), before);
    }
}

TEST(SolidDialogCommands, APrismOfTwentyFourSidesBuildsAtTheFaceLimitAndOneMoreFaceIsRefused) {
    TDialogsSolidWin w;
    TFigureModel& f = w.Figure();
    // Faces straight into the table: the prism's 26 faces fit exactly after 975 others
    // (last index 974).
    ASSERT_EQ(w.Point(0, 0, 0), 0);
    ASSERT_EQ(w.Point(1, 0, 0), 0);
    ASSERT_EQ(w.Point(0, 1, 0), 0);
    TFaceRec tri;
    const int16_t v[] = {0, 1, 2};
    tri.SetVertices(3, v);
    while (f.LastFace() < 1000 - 26)
        ASSERT_GE(f.AddFace(tri), 0);
    const TState before = StateOf(w);
    f.AddFace(tri); // one face too many
    const TState full = StateOf(w);
    EXPECT_EQ(w.DialogCommands().DoRegularPrismPyramid("24", "1", "2", 0, 1), 4);
    EXPECT_EQ(StateOf(w), full);
    // Back to exactly the room it needs.
    f.GiveBackTo([&] {
        TFigureModel::TTableEnds ends = f.TableEnds();
        ends.last[static_cast<size_t>(TFigureModel::TTable::Faces)] = before.lastFace;
        return ends;
    }());
    ASSERT_EQ(w.DialogCommands().DoRegularPrismPyramid("24", "1", "2", 0, 1), 0);
    EXPECT_EQ(f.LastFace(), 1000);
    EXPECT_EQ(f.LastPoint(), 2 + 48);
}

TEST(SolidDialogCommands, APointByCoordinatesIntoAFullPointTableGives116) {
    TDialogsSolidWin w;
    TFigureModel& f = w.Figure();
    while (f.LastPoint() < MaxPoints - 2)
        ASSERT_GE(f.AddPoint3D(0, 0, 0, 0, -1), 0);
    // The last slot takes one more point.
    ASSERT_EQ(w.DialogCommands().DoPointByXYZ("1", "2", "3", "", 1), 0);
    EXPECT_EQ(f.LastPoint(), MaxPoints - 1);
    const TState full = StateOf(w);
    EXPECT_EQ(w.DialogCommands().DoPointByXYZ("1", "2", "3", "", 1), 116);
    EXPECT_EQ(StateOf(w), full);
}

// --- the first-execution flag ---------------------------------------------------------------------

// Every command's step, run once as the command runs it and then replayed, gives the
// same tables bit for bit: what the first execution draws or places is kept in the step
// or its point slots.
TEST(SolidDialogCommands, EveryCommandsStepReplaysToTheSameTables) {
    const struct {
        const char* what;
        std::function<int16_t(TDialogsSolidWin&)> run;
    } cases[] = {
        {"ponto livre",
         [](TDialogsSolidWin& w) { return w.DialogCommands().DoPointByXYZ("1/3", "2", "3", "", 1); }},
        {"ponto definido",
         [](TDialogsSolidWin& w) { return w.DialogCommands().DoPointByXYZ("1/3", "2", "#", "", 2); }},
        {"ponto na unidade de A",
         [](TDialogsSolidWin& w) { return w.DialogCommands().DoPointByXYZ("1", "2", "3", "A", 3); }},
        {"latitude-longitude",
         [](TDialogsSolidWin& w) {
             return w.DialogCommands().DoPointOnSphere({"A", "B", "C", "43.0", "-71.0"});
         }},
        {"meridiano",
         [](TDialogsSolidWin& w) { return w.DialogCommands().DoMeridian("A", "B", "C", "-71.0"); }},
        {"círculo latitudinal",
         [](TDialogsSolidWin& w) { return w.DialogCommands().DoLatitudeCircle("A", "B", "43.0"); }},
        {"círculo máximo menor",
         [](TDialogsSolidWin& w) { return w.DialogCommands().DoGreatCircle("A", "C", "D", 1); }},
        {"círculo máximo completo",
         [](TDialogsSolidWin& w) { return w.DialogCommands().DoGreatCircle("A", "C", "D", 3); }},
        {"mosaico polar",
         [](TDialogsSolidWin& w) { return w.DialogCommands().DoPolarTiling("5", "7", "1.5", 1); }},
        {"prisma",
         [](TDialogsSolidWin& w) {
             return w.DialogCommands().DoRegularPrismPyramid("7", "1.00", "2.00", 0, 1);
         }},
        {"pirâmide pela altura",
         [](TDialogsSolidWin& w) {
             return w.DialogCommands().DoRegularPrismPyramid("5", "1.00", "2.00", 1, 1);
         }},
        {"pirâmide pela aresta lateral",
         [](TDialogsSolidWin& w) {
             return w.DialogCommands().DoRegularPrismPyramid("5", "1.00", "2.00", 1, 2);
         }},
        {"pirâmide pela altura da face",
         [](TDialogsSolidWin& w) {
             return w.DialogCommands().DoRegularPrismPyramid("5", "1.00", "2.00", 1, 3);
         }},
        {"antiprisma",
         [](TDialogsSolidWin& w) { return w.DialogCommands().DoAntiprism("7", "1.00", "2.00"); }},
        {"prisma aleatório convexo",
         [](TDialogsSolidWin& w) { return w.DialogCommands().DoPrismPyramid("7", 3, 0); }},
        {"pirâmide aleatória inscrita",
         [](TDialogsSolidWin& w) { return w.DialogCommands().DoPrismPyramid("6", 2, 1); }},
        {"ângulo diedral", [](TDialogsSolidWin& w) { return w.DialogCommands().DoHinge("5", "ACD", "60"); }},
        {"esfera pelo raio", [](TDialogsSolidWin& w) { return w.AddSphereByCentre("B", "1.5", "", true); }},
        {"esfera pelo pólo", [](TDialogsSolidWin& w) { return w.AddSphereByCentre("A", "", "D", false); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TDialogsSolidWin w;
        SphereFrame(w);
        // A face on A, C, D for the hinge.
        ASSERT_EQ(c.run(w), 0);
        const TTablesSnapshot made(w.Figure());
        w.ReplayHistory(nullptr, 1);
        EXPECT_TRUE(TTablesSnapshot(w.Figure()) == made);
        w.ReplayHistory(nullptr, 1);
        EXPECT_TRUE(TTablesSnapshot(w.Figure()) == made);
    }
}

// The history as text: each step's type, references, variant, reals' bytes and texts.
std::string DialogRowHistoryText(const THistory& h) {
    std::string out;
    for (int i = 0; i < h.Count(); ++i) {
        const TStep& s = h[i];
        out += std::to_string(s.type) + "/" + std::to_string(s.variant) + ":";
        for (int16_t r : s.refs)
            out += std::to_string(r) + ",";
        for (const Real& v : s.reals) {
            const auto* b = reinterpret_cast<const unsigned char*>(&v);
            for (int k = 0; k < 10; ++k)
                out += std::to_string(b[k]) + ".";
        }
        out += "|" + s.GetText() + "\n";
    }
    return out;
}

// A dialog's "desenhar" hands its texts and radio choice to its type's row: in the solid
// window each dialog type makes what the operation it names makes, called directly on a
// twin window, with the texts in their places and the pyramid's and prism's flags.
TEST(SolidDialogCommands, EachDialogTypeRunsTheOperationItNames) {
    using W = TDialogsSolidWin;
    const struct {
        int type;
        std::array<std::string, 5> texts;
        int option;
        std::function<int16_t(W&)> direct;
    } cases[] = {
        {31,
         {"1/3", "2", "3", "", ""},
         2,
         [](W& w) { return w.DialogCommands().DoPointByXYZ("1/3", "2", "3", "", 2); }},
        {31,
         {"1", "2", "3", "A", ""},
         3,
         [](W& w) { return w.DialogCommands().DoPointByXYZ("1", "2", "3", "A", 3); }},
        {32, {"AC/CD", "B", "", "", ""}, 0, [](W& w) { return w.Altitudes().DoAltitude3D(1, "AC/CD", "B"); }},
        {33, {"ACD", "B", "", "", ""}, 0, [](W& w) { return w.Altitudes().DoAltitude3D(2, "ACD", "B"); }},
        {35,
         {"5", "ACD", "60", "", ""},
         0,
         [](W& w) { return w.DialogCommands().DoHinge("5", "ACD", "60"); }},
        {44,
         {"A", "C", "D", "", ""},
         2,
         [](W& w) { return w.DialogCommands().DoGreatCircle("A", "C", "D", 2); }},
        {45,
         {"A", "B", "C", "-71.0", ""},
         0,
         [](W& w) { return w.DialogCommands().DoMeridian("A", "B", "C", "-71.0"); }},
        {46,
         {"A", "B", "43.0", "", ""},
         0,
         [](W& w) { return w.DialogCommands().DoLatitudeCircle("A", "B", "43.0"); }},
        {47,
         {"A", "B", "C", "43.0", "-71.0"},
         0,
         [](W& w) {
             return w.DialogCommands().DoPointOnSphere({"A", "B", "C", "43.0", "-71.0"});
         }},
        // The prism's dialog has no radio choice: whatever it hands over, the prism takes none.
        {48,
         {"7", "1.00", "2.00", "", ""},
         2,
         [](W& w) { return w.DialogCommands().DoRegularPrismPyramid("7", "1.00", "2.00", 0, 0); }},
        {49,
         {"5", "1.00", "2.00", "", ""},
         2,
         [](W& w) { return w.DialogCommands().DoRegularPrismPyramid("5", "1.00", "2.00", 1, 2); }},
        {50, {"7", "", "", "", ""}, 3, [](W& w) { return w.DialogCommands().DoPrismPyramid("7", 3, 0); }},
        {51, {"6", "", "", "", ""}, 2, [](W& w) { return w.DialogCommands().DoPrismPyramid("6", 2, 1); }},
        {52,
         {"7", "1.00", "2.00", "", ""},
         0,
         [](W& w) { return w.DialogCommands().DoAntiprism("7", "1.00", "2.00"); }},
        {53,
         {"5", "7", "1.5", "", ""},
         1,
         [](W& w) { return w.DialogCommands().DoPolarTiling("5", "7", "1.5", 1); }},
        // The solid window's own: a segment's line meets a plane; the reflection in a plane.
        {9, {"AB", "BCD", "", "", ""}, 0, [](W& w) { return w.Linear().IntersectLinePlane("AB", "BCD"); }},
        {16, {"BCD", "A", "", "", ""}, 0, [](W& w) { return w.Transforms().Reflect("BCD", "A"); }},
        {43, {"BCD", "A", "", "", ""}, 0, [](W& w) { return w.Transforms().Reflect("BCD", "A"); }},
        // The engine's rows in a 3-D window.
        {6,
         {"ABC", "1/3", "1/3", "", ""},
         0,
         [](W& w) { return w.CircleCommands().DoRelativeCoords(2, "ABC", "1/3", "1/3", ""); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        W byDialog, direct;
        SphereFrame(byDialog);
        SphereFrame(direct);
        TDialogArgs args;
        args.texts = c.texts;
        args.option = c.option;
        const int16_t code = c.direct(direct);
        const int frame = byDialog.History().Count();
        EXPECT_EQ(byDialog.DialogCommand(c.type, args), code);
        EXPECT_EQ(code, 0);
        EXPECT_GT(direct.History().Count(), frame) << "the operation made a step";
        EXPECT_EQ(DialogRowHistoryText(byDialog.History()), DialogRowHistoryText(direct.History()));
        EXPECT_TRUE(TTablesSnapshot(byDialog.Figure()) == TTablesSnapshot(direct.Figure()));
    }
}

TEST(SolidDialogCommands, StepsStoreWhatTheDialogsChose) {
    TDialogsSolidWin w;
    SphereFrame(w);
    // Great circles: "menor", "maior", "completo" in reference 3.
    for (const int b : {1, 2, 3}) {
        ASSERT_EQ(w.DialogCommands().DoGreatCircle("A", "C", "D", b), 0);
        EXPECT_EQ(w.History()[w.History().Count() - 1].refs[3], b - 2);
    }
    // The pyramid's third measure.
    ASSERT_EQ(w.DialogCommands().DoRegularPrismPyramid("4", "1", "3", 1, 2), 0);
    EXPECT_EQ(w.History()[w.History().Count() - 1].variant, 1);
    ASSERT_EQ(w.DialogCommands().DoRegularPrismPyramid("4", "1", "3", 1, 3), 0);
    EXPECT_EQ(w.History()[w.History().Count() - 1].refs[1], 1);
    // The point's group: -1 follows its formulas, b = 3 the group of the named point.
    ASSERT_EQ(w.DialogCommands().DoPointByXYZ("1", "1", "1", "", 2), 0);
    EXPECT_EQ(w.History()[w.History().Count() - 1].refs[0], -1);
    const int16_t prismPoint = static_cast<int16_t>(w.Figure().LastPoint());
    ASSERT_EQ(w.DialogCommands().DoRegularPrismPyramid("3", "1", "1", 0, 1), 0);
    std::string label;
    w.Figure().LabelOf(w.Figure().LastPoint(), label);
    const int16_t group = w.Figure().defs[w.Figure().LastPoint()].group;
    ASSERT_GT(group, 0);
    ASSERT_EQ(w.DialogCommands().DoPointByXYZ("1", "1", "1", label, 3), 0);
    EXPECT_EQ(w.History()[w.History().Count() - 1].refs[0], group);
    EXPECT_EQ(w.Figure().defs[w.Figure().LastPoint()].group, group);
    (void)prismPoint;
}

TEST(SolidDialogCommands, AttachCopiesOntoEveryTargetTriangle) {
    TDialogsSolidWin w;
    // A unit square face ABCD and two more triangles' worth of points.
    ASSERT_EQ(w.Point(0, 0, 0), 0);
    ASSERT_EQ(w.Point(1, 0, 0), 0);
    ASSERT_EQ(w.Point(0, 1, 0), 0);
    ASSERT_EQ(w.Point(5, 0, 0), 0);
    ASSERT_EQ(w.Point(6, 0, 0), 0);
    ASSERT_EQ(w.Point(5, 1, 0), 0);
    ASSERT_EQ(w.Point(9, 0, 0), 0);
    ASSERT_EQ(w.Point(10, 0, 0), 0);
    ASSERT_EQ(w.Point(9, 1, 0), 0);
    const int count = w.History().Count();
    ASSERT_EQ(w.DialogCommands().DoAttach("ABC", "ABC", "DEF/GHI", 2), 0);
    EXPECT_EQ(w.History().Count(), count + 2);
    EXPECT_EQ(w.History()[count].type, 455);
    EXPECT_EQ(w.History()[count + 1].refs[3], 6);
    EXPECT_EQ(w.History()[count + 1].refs[6], -1);
    // The copies replay to the same tables.
    const TTablesSnapshot made(w.Figure());
    w.ReplayHistory(nullptr, 1);
    EXPECT_TRUE(TTablesSnapshot(w.Figure()) == made);
    // A sublist of fewer than three points makes nothing; the first copy is made.
    const TState before = StateOf(w);
    EXPECT_EQ(w.DialogCommands().DoAttach("ABC", "ABC", "DEF/GH", 2), 0);
    EXPECT_EQ(w.History().Count(), before.history + 1);
}

// --- the move of a point group ------------------------------------------------------------------------

TEST(SolidDialogCommands, MovePointGroupMovesThePointItsGroupOrTheFigure) {
    TDialogsSolidWin w;
    ASSERT_EQ(w.Point(0, 0, 0), 0);                                              // A, group 0
    ASSERT_EQ(w.DialogCommands().DoRegularPrismPyramid("3", "1", "1", 0, 1), 0); // B.. : one group
    ASSERT_EQ(w.DialogCommands().DoPointByXYZ("7", "7", "7", "", 2), 0); // follows its formulas: group -1
    const TFigureModel& f = w.Figure();
    const int prism = 1, loose = f.LastPoint();
    ASSERT_GT(f.defs[prism].group, 0);
    ASSERT_LT(f.defs[loose].group, 0);
    const TVec3 d(1, 2, 3);
    const struct {
        const char* what;
        int point;
        std::vector<int> moved; // points that move by d; all others stay
    } cases[] = {
        {"grupo 0", 0, {0}},
        {"grupo positivo", prism + 2, {1, 2, 3, 4, 5, 6}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<TVec3> before(f.points3.data(), f.points3.data() + f.LastPoint() + 1);
        const int replays = w.replays;
        ASSERT_EQ(w.MovePointGroup(c.point, f.points3[c.point] + d), 0);
        EXPECT_EQ(w.replays, replays + 1);
        for (int i = 0; i <= f.LastPoint(); ++i) {
            const bool moves = std::find(c.moved.begin(), c.moved.end(), i) != c.moved.end();
            const TVec3 want = moves ? before[static_cast<size_t>(i)] + d : before[static_cast<size_t>(i)];
            EXPECT_NEAR(static_cast<double>(Vec3Distance(f.points3[i], want)), 0, 1e-15) << i;
        }
    }
    // A negative group carries the whole figure; the formula point follows its formulas
    // at the replay, so it stays where they put it.
    std::vector<TVec3> before(f.points3.data(), f.points3.data() + f.LastPoint() + 1);
    ASSERT_EQ(w.MovePointGroup(loose, f.points3[loose] + d), 0);
    for (int i = 0; i < loose; ++i)
        EXPECT_NEAR(static_cast<double>(Vec3Distance(f.points3[i], before[static_cast<size_t>(i)] + d)), 0,
                    1e-15)
            << i;
    EXPECT_EQ(f.points3[loose], TVec3(7, 7, 7));
    // An index that is no point: 2 and no replay.
    const int replays = w.replays;
    EXPECT_EQ(w.MovePointGroup(f.LastPoint() + 1, d), 2);
    EXPECT_EQ(w.MovePointGroup(-1, d), 2);
    EXPECT_EQ(w.replays, replays);
}

// --- the sphere dialog ---------------------------------------------------------------------------------

TEST(SolidDialogCommands, SphereDialogBuildsUndoesAndRefuses) {
    TDialogsSolidWin w;
    Script().Clear();
    ASSERT_EQ(w.Point(1, 2, 3), 0); // A
    ASSERT_TRUE(w.Command(763));
    TSphDlg* dlg = w.SphereDialog();
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(dlg->GetItemText(SphCentreId), "A");
    EXPECT_EQ(dlg->GetItemText(SphRadiusId), "1.00");
    EXPECT_TRUE(dlg->IsChecked(SphByRadiusId));
    dlg->UserTypeText(SphRadiusId, "2");
    dlg->UserClick(SphDrawId);
    const TFigureModel& f = w.Figure();
    ASSERT_EQ(f.LastSurface(), 0);
    EXPECT_EQ(f.surfaces[0].kind, 3);
    EXPECT_EQ(f.LastPoint(), 1); // the point above the centre
    EXPECT_EQ(w.History()[1].refs[2], 1);
    // "desfazer" takes the sphere back; after another kind of step it does nothing.
    dlg->UserClick(SphUndoId);
    EXPECT_EQ(w.History().Count(), 1);
    dlg->UserClick(SphUndoId);
    EXPECT_EQ(w.History().Count(), 1);

    // A failed sphere without a point gives back the one point it reserved.
    const TState before = StateOf(w);
    EXPECT_EQ(w.AddSphereByCentre("A", "1+", "", true), 1);
    EXPECT_EQ(StateOf(w), before);
    EXPECT_EQ(CountMessages(1), 1);
    // Through a point on it: no new point.
    ASSERT_EQ(w.Point(1, 2, 5), 0); // B
    ASSERT_EQ(w.AddSphereByCentre("A", "", "B", false), 0);
    EXPECT_EQ(f.LastPoint(), 1);
    EXPECT_EQ(f.surfaces[f.LastSurface()].params[0], 2);
}

TEST(SolidDialogCommands, SphereRoomAndAMissingCentre) {
    TDialogsSolidWin w;
    Script().Clear();
    ASSERT_EQ(w.Point(0, 0, 0), 0);
    TFigureModel& f = w.Figure();
    // 301 curved objects: the table is full.
    while (f.LastSurface() < 300)
        ASSERT_GE(f.AddSurface(TSurfaceRec(3, 0, -1, -1, -1, 1, 0, 0, 0)), 0);
    const TState full = StateOf(w);
    EXPECT_EQ(w.AddSphereByCentre("A", "1", "", true), 4);
    // A centre that names no point wins over the full table.
    EXPECT_EQ(w.AddSphereByCentre("Q_7", "1", "", true), 2);
    EXPECT_EQ(StateOf(w), full);
    EXPECT_EQ(CountMessages(4), 1);
    EXPECT_EQ(CountMessages(2), 1);
}

// --- the coordinates dialog -------------------------------------------------------------------------------

class SolidCoordDialog : public ::testing::Test {
protected:
    void SetUp() override {
        Script().Clear();
        ASSERT_EQ(w.Point(0, 0, 0), 0);
        ASSERT_EQ(w.Point(4, 2, 1), 0);
        ASSERT_EQ(w.Point(1, 1, 1), 0); // C: the point we move
        w.ShowCoordDialog(2);
        dlg = w.CoordDialog();
        ASSERT_NE(dlg, nullptr);
    }
    TDialogsSolidWin w;
    TCoordDlg* dlg = nullptr;
};

TEST_F(SolidCoordDialog, TypedFormulaMovesThePointAndWidensTheRange) {
    // The range is the scene box's.
    EXPECT_EQ(dlg->Range(0).upper, w.Camera().sceneMax.x);
    EXPECT_LT(dlg->Range(0).upper, 6);
    dlg->UserTypeText(CoordFirstEditId, "2*3");
    dlg->UserClick(CoordApplyId);
    EXPECT_EQ(w.Figure().points3[2], TVec3(6, 1, 1));
    EXPECT_EQ(dlg->Range(0).current, 6);
    EXPECT_EQ(dlg->Range(0).upper, 6);
    EXPECT_EQ(dlg->GetScrollPos(CoordScrollId), 100);
    // A formula that does not evaluate is shown (the evaluator's code) and moves nothing.
    dlg->UserTypeText(CoordFirstEditId + 1, "1+");
    dlg->UserClick(CoordApplyId);
    EXPECT_EQ(kvtest::CountMessageBoxes(), 1);
    EXPECT_EQ(w.Figure().points3[2], TVec3(6, 1, 1));
}

TEST_F(SolidCoordDialog, ScrollEndsGiveTheLimitsExactlyAndFixLeavesThePoint) {
    // The y range of the scene box, then its upper end.
    dlg->UserClick(CoordFirstAxisId + 1);
    const TCoordDlg::TRange y = dlg->Range(1);
    dlg->UserScroll(CoordScrollId, 100);
    dlg->UserEndScroll(CoordScrollId);
    EXPECT_EQ(w.Figure().points3[2].y, y.upper);
    EXPECT_EQ(w.Figure().points3[2].x, 1);
    // "fixar L" here, then the scroll bar to 0: the point stays.
    dlg->UserScroll(CoordScrollId, 37);
    dlg->UserEndScroll(CoordScrollId);
    const TVec3 at = w.Figure().points3[2];
    dlg->UserClick(CoordFixLowId);
    EXPECT_EQ(dlg->GetScrollPos(CoordScrollId), 0);
    dlg->UserScroll(CoordScrollId, 0);
    dlg->UserEndScroll(CoordScrollId);
    EXPECT_EQ(w.Figure().points3[2], at);
    // "fixar R" at the lower limit would leave no range: nothing changes.
    const TCoordDlg::TRange before = dlg->Range(1);
    dlg->UserClick(CoordFixHighId);
    EXPECT_EQ(dlg->Range(1).upper, before.upper);
}

TEST_F(SolidCoordDialog, ScrollNotificationsCoalesceToOneReplayPerFrame) {
    const TCoordDlg::TRange x = dlg->Range(0);
    const int replays = w.replays;
    for (int pos = 1; pos <= 60; ++pos)
        dlg->UserScroll(CoordScrollId, pos);
    // Nothing moved yet: the moves wait for the batch to end.
    EXPECT_EQ(w.replays, replays);
    EXPECT_TRUE(dlg->ScrollPending());
    // A paint only draws: the position still waits.
    kvtest::TNullDc dc;
    w.Paint(dc);
    EXPECT_TRUE(dlg->ScrollPending());
    EXPECT_EQ(w.replays, replays);
    // When the queued events are through, the dialog's timer takes the newest position once.
    QCoreApplication::processEvents();
    EXPECT_FALSE(dlg->ScrollPending());
    EXPECT_EQ(w.replays, replays + 1);
    QCoreApplication::processEvents();
    EXPECT_EQ(w.replays, replays + 1);
    const TVec3 coalesced = w.Figure().points3[2];
    dlg->UserEndScroll(CoordScrollId);
    EXPECT_EQ(w.replays, replays + 1);

    // One notification straight to the same position ends in the same state.
    TDialogsSolidWin other;
    ASSERT_EQ(other.Point(0, 0, 0), 0);
    ASSERT_EQ(other.Point(4, 2, 1), 0);
    ASSERT_EQ(other.Point(1, 1, 1), 0);
    other.ShowCoordDialog(2);
    other.CoordDialog()->UserScroll(CoordScrollId, 60);
    other.CoordDialog()->UserEndScroll(CoordScrollId);
    EXPECT_EQ(other.Figure().points3[2], coalesced);
    EXPECT_EQ(coalesced.x, x.lower + 60 * (x.upper - x.lower) / 100);
    EXPECT_EQ(coalesced.y, 1);
}

// --- helpers of the solid window ------------------------------------------------------------------------

TEST(SolidDialogCommands, VolumeTextOfACubeAndARegularTetrahedron) {
    TDialogsSolidWin w;
    for (int k = 0; k < 8; ++k)
        ASSERT_EQ(w.Point(k & 1, (k >> 1) & 1, (k >> 2) & 1), 0); // A..H
    std::string text = "abcdefgh";
    ASSERT_TRUE(w.VolumeText(text));
    EXPECT_EQ(text, "volume = " + w.FormatNumber(1));
    std::string three = "ABC";
    EXPECT_FALSE(w.VolumeText(three));

    // Corners of a cube of edge 2 that form a regular tetrahedron of edge 2 sqrt 2:
    // a^3 / (6 sqrt 2) = 8/3 (tools/ref_solid_volumes.py).
    TDialogsSolidWin t;
    ASSERT_EQ(t.Point(0, 0, 0), 0);
    ASSERT_EQ(t.Point(2, 2, 0), 0);
    ASSERT_EQ(t.Point(2, 0, 2), 0);
    ASSERT_EQ(t.Point(0, 2, 2), 0);
    Real volume = 0;
    std::string list = "ABCD";
    ASSERT_TRUE(SelectionHullVolume(t.Figure(), list, volume));
    EXPECT_NEAR(static_cast<double>(volume), 2.66666666666666666666666666667, 1e-15);
}

// "&Outros > &Volume ...": the first four labels at set-up, the volume in the caption by
// "calcular" and by Enter, code 1 with fewer than four points and the caption kept.
TEST(SolidDialogCommands, VolumeDialogOfACubeATetrahedronAndTooFewPoints) {
    TDialogsSolidWin w;
    Script().Clear();
    ASSERT_EQ(w.Point(0, 0, 0), 0);
    ASSERT_EQ(w.Point(1, 0, 0), 0);
    EXPECT_FALSE(w.QueryCommand(785).Enabled()); // fewer than three points
    ASSERT_EQ(w.Point(0, 1, 0), 0);
    EXPECT_TRUE(w.QueryCommand(785).Enabled());
    for (int k = 3; k < 8; ++k)
        ASSERT_EQ(w.Point(k & 1, (k >> 1) & 1, (k >> 2) & 1), 0); // D..H
    ASSERT_TRUE(w.Command(785));
    TVolDlg* dlg = w.VolumeDialog();
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(dlg->Caption(), "volume");
    EXPECT_EQ(dlg->GetItemText(VolVerticesId), "ABCD");
    EXPECT_EQ(dlg->GetItemText(VolResultId), "");
    dlg->UserTypeText(VolVerticesId, "a-h");
    dlg->UserClick(VolComputeId);
    EXPECT_EQ(dlg->Caption(), "volume = " + w.FormatNumber(1));
    // The body shows it too: a window manager may cut the caption short.
    EXPECT_EQ(dlg->GetItemText(VolResultId), "volume = " + w.FormatNumber(1));
    // Fewer than four points: code 1, the caption and the body as they were.
    dlg->UserTypeText(VolVerticesId, "ABC");
    dlg->UserClick(VolComputeId);
    EXPECT_EQ(CountMessages(1), 1);
    EXPECT_EQ(dlg->Caption(), "volume = " + w.FormatNumber(1));
    EXPECT_EQ(dlg->GetItemText(VolResultId), "volume = " + w.FormatNumber(1));
    // The text survives hiding and showing.
    dlg->UserClick(IdCancel);
    EXPECT_TRUE(dlg->IsHidden());
    ASSERT_TRUE(w.Command(785));
    EXPECT_EQ(dlg->GetItemText(VolVerticesId), "ABC");

    // A regular tetrahedron of edge 1 on corners of a cube of edge 1/sqrt 2:
    // 1 / (6 sqrt 2) (tools/ref_solid_volumes.py); Enter computes as "calcular".
    TDialogsSolidWin t;
    const Real a = 1 / std::sqrt(2.0L);
    ASSERT_EQ(t.Point(0, 0, 0), 0);
    ASSERT_EQ(t.Point(a, a, 0), 0);
    ASSERT_EQ(t.Point(a, 0, a), 0);
    ASSERT_EQ(t.Point(0, a, a), 0);
    ASSERT_TRUE(t.Command(785));
    TVolDlg* tdlg = t.VolumeDialog();
    ASSERT_NE(tdlg, nullptr);
    tdlg->Command(IdOk);
    const std::string caption = tdlg->Caption();
    const std::string prefix = "volume = ";
    ASSERT_EQ(caption.substr(0, prefix.size()), prefix);
    EXPECT_EQ(caption, prefix + t.FormatNumber(0.117851130197757920733474060351L));
    EXPECT_EQ(tdlg->GetItemText(VolResultId), caption);
    std::string list = "ABCD";
    Real volume = 0;
    ASSERT_TRUE(SelectionHullVolume(t.Figure(), list, volume));
    EXPECT_NEAR(static_cast<double>(volume), 0.117851130197757920733474060351, 1e-15);
}

TEST(SolidDialogCommands, FindSurfacesOfKindAndJitterDirection) {
    TDialogsSolidWin w;
    ASSERT_EQ(w.Point(0, 0, 0), 0);
    TFigureModel& f = w.Figure();
    f.AddSurface(TSurfaceRec(2, 0, -1, -1, -1, 1, 0, 0, 0));
    f.AddSurface(TSurfaceRec(3, 0, -1, -1, -1, 1, 0, 0, 0));
    f.AddSurface(TSurfaceRec(3, 0, -1, -1, -1, 1, 0, 0, 0));
    for (int i = 0; i <= 2; ++i)
        f.surfaces[i].inUse = 1;
    int16_t found[2] = {-1, -1};
    EXPECT_TRUE(w.FindSurfacesOfKind(2, 3, found));
    EXPECT_EQ(found[0], 1);
    EXPECT_EQ(found[1], 2);
    EXPECT_FALSE(w.FindSurfacesOfKind(2, 2, found));
    f.surfaces[1].inUse = 0;
    EXPECT_FALSE(w.FindSurfacesOfKind(2, 3, found));

    // A unit vector stays one and moves by at most 0.05; the window's seed repeats it.
    TRandom a(7), b(7);
    for (int k = 0; k < 100; ++k) {
        TVec3 u(0, 0, 1), v(0, 0, 1);
        JitterDirection(u, a);
        JitterDirection(v, b);
        EXPECT_EQ(u, v);
        EXPECT_NEAR(static_cast<double>(Vec3Distance(u, TVec3())), 1, 1e-15);
        EXPECT_LE(static_cast<double>(Vec3Distance(u, TVec3(0, 0, 1))), 0.051);
    }
}

// --- the dialogs from the menu -------------------------------------------------------------------------

TEST(SolidDialogCommands, MenuDialogsOpenWithTheirDefaultsAndBuild) {
    TDialogsSolidWin w;
    Script().Clear();
    ASSERT_TRUE(w.Command(612));
    auto* prism = w.Dialogs().Find<TDoUndoDlg>("PRISM");
    ASSERT_NE(prism, nullptr);
    EXPECT_EQ(prism->Texts()[0], "7");
    EXPECT_EQ(prism->Texts()[1], "1.00");
    EXPECT_EQ(prism->Texts()[2], "2.00");
    EXPECT_TRUE(prism->Repeat());
    prism->UserClick(DoUndoDoId);
    ASSERT_EQ(w.History().Count(), 1);
    EXPECT_EQ(w.Figure().LastPoint(), 13);
    // Repeat mode: the same texts build a second heptagonal prism.
    prism->UserClick(DoUndoDoId);
    EXPECT_EQ(w.History().Count(), 2);
    prism->UserClick(DoUndoUndoId);
    EXPECT_EQ(w.History().Count(), 1);

    // The sphere commands start from the first shown sphere, else the newest points.
    ASSERT_TRUE(w.Command(630));
    auto* great = w.Dialogs().Find<TDoUndoDlg>("GREAT");
    ASSERT_NE(great, nullptr);
    EXPECT_EQ(great->Texts()[0], "N");
    EXPECT_EQ(great->Texts()[1], "M");
    EXPECT_EQ(great->Texts()[2], "L");
    EXPECT_FALSE(great->Repeat());
    ASSERT_TRUE(w.Command(629));
    auto* latlong = w.Dialogs().Find<TDoUndoDlg>("LATLONG");
    ASSERT_NE(latlong, nullptr);
    EXPECT_EQ(latlong->Texts()[0], "N");
    EXPECT_EQ(latlong->Texts()[1], "M");
    EXPECT_EQ(latlong->Texts()[2], "A");
    EXPECT_EQ(latlong->Texts()[3], "43.0");
    EXPECT_EQ(latlong->Texts()[4], "-71.0");
    latlong->UserClick(DoUndoDoId);
    EXPECT_EQ(w.History()[w.History().Count() - 1].type, 370);
    EXPECT_EQ(CountMessages(0) + kvtest::CountMessageBoxes(), 0);
}

TEST(SolidDialogCommands, EnablersFollowTheFigure) {
    TDialogsSolidWin w;
    const auto enabled = [&w](int id) { return w.QueryCommand(id).Enabled(); };
    EXPECT_TRUE(enabled(612));
    EXPECT_FALSE(enabled(627));
    EXPECT_FALSE(enabled(763));
    EXPECT_FALSE(enabled(809));
    EXPECT_FALSE(enabled(838));
    ASSERT_EQ(w.Point(0, 0, 0), 0);
    EXPECT_TRUE(enabled(763));
    ASSERT_EQ(w.Point(0, 0, 1), 0);
    EXPECT_TRUE(enabled(627));
    EXPECT_FALSE(enabled(628));
    ASSERT_EQ(w.Point(1, 0, 0), 0);
    EXPECT_TRUE(enabled(628));
    EXPECT_TRUE(enabled(629));
    EXPECT_TRUE(enabled(630));
    EXPECT_FALSE(enabled(838));
    ASSERT_EQ(w.DialogCommands().DoRegularPrismPyramid("3", "1", "1", 0, 1), 0);
    EXPECT_TRUE(enabled(838));
    EXPECT_TRUE(enabled(809));
}

// --- the step builders of the intersection dialog ----------------------------------------------

// A builder's step that fails is given back with its code shown, never committed to
// fail again at every replay; one that succeeds is committed and replays the same.
TEST(SolidDialogCommands, IntersectionBuildersCommitOnlyWhatSucceeds) {
    TDialogsSolidWin w;
    Script().Clear();
    ASSERT_EQ(w.Point(0, 0, 0), 0); // A
    ASSERT_EQ(w.Point(3, 0, 0), 0); // B
    ASSERT_EQ(w.Point(0, 0, 9), 0); // C
    ASSERT_EQ(w.AddSphereByCentre("A", "2", "", true), 0);
    ASSERT_EQ(w.AddSphereByCentre("B", "2", "", true), 0);
    ASSERT_EQ(w.AddSphereByCentre("C", "1", "", true), 0);
    TSolidDialogCommands& c = w.DialogCommands();
    const struct {
        const char* what;
        bool succeeds;
        std::function<bool()> run;
    } cases[] = {
        {"esferas que se cortam", true, [&] { return c.IntersectSpheresStep(0, 1); }},
        {"esferas afastadas", false, [&] { return c.IntersectSpheresStep(1, 2); }},
        {"objeto inexistente", false, [&] { return c.IntersectSpheresStep(0, 40); }},
        {"esfera e objeto inexistente", false, [&] { return c.IntersectSphereConeStep(0, 40); }},
        {"esfera e disco inexistente", false, [&] { return c.IntersectSphereDiscStep(0, 40); }},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        const TState before = StateOf(w);
        const int messages = kvtest::CountMessageBoxes();
        EXPECT_EQ(k.run(), k.succeeds);
        if (k.succeeds) {
            EXPECT_EQ(w.History().Count(), before.history + 1);
            EXPECT_EQ(w.History()[before.history].type, 375);
            EXPECT_EQ(w.History()[before.history].FieldText(0), "AD");
            EXPECT_EQ(w.History()[before.history].FieldText(1), "BE");
        } else {
            EXPECT_EQ(StateOf(w), before);
            EXPECT_EQ(kvtest::CountMessageBoxes(), messages + 1);
        }
    }
    const TTablesSnapshot made(w.Figure());
    w.ReplayHistory(nullptr, 1);
    EXPECT_TRUE(TTablesSnapshot(w.Figure()) == made);
}
