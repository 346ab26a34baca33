// Every step type the spherical window can make, made once through its own menus,
// dialogs and mouse on a small figure, then saved and opened in a fresh window: the
// file opens with the same history, points to the last bit, object tables and lists;
// the reopened window saves the same bytes; one undo in both leaves them equal again.
// Beside it, the types the window's executors run that no menu, dialog or tool of the
// window makes, each with its reason.

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "SameTables.h"
#include "engine/exec/Dispatch.h"
#include "engine/support/ListsFollowTable.h"
#include "sphere/exec/SphereRows.h"
#include "sphere/support/SphereRecipes.h"
#include "support/Files.h"

namespace kv {
namespace {

using kvtest::Script;
using kvtest::SphRecipes;
using kvtest::TSphRecipe;
using kvtest::TSphRecipeWin;

int CountOfType(TSphRecipeWin& w, int16_t type) {
    int n = 0;
    for (const TStep& s : std::as_const(w.History()).Steps())
        n += s.type == type;
    return n;
}

kvtest::Bytes SaveSphere(TSphRecipeWin& w, const std::string& path) {
    w.SetFileName(path);
    EXPECT_TRUE(w.WriteBody());
    return kvtest::ReadFileBytes(path);
}

int OpenSphereFile(TSphRecipeWin& w, const std::string& path) {
    w.SetFileName(path);
    const int code = w.ReadDocument();
    w.DiscardFile();
    return code;
}

// Two windows show the same document: history, points, tables and the lists beside
// the history.
void ExpectSameSphereDocument(TSphRecipeWin& a, TSphRecipeWin& b) {
    kvtest::ExpectSameHistoryAndPoints(a, b);
    kvtest::ExpectSameTables(a.Figure(), b.Figure());
    EXPECT_EQ(a.Figure().LastFace(), b.Figure().LastFace());
    EXPECT_EQ(b.EngineModel().tracedPoints, a.EngineModel().tracedPoints);
    EXPECT_EQ(b.EngineModel().macro.given, a.EngineModel().macro.given);
    EXPECT_EQ(b.EngineModel().macro.result, a.EngineModel().macro.result);
}

// The types the spherical window's executor table runs: every row but the base
// version's do-nothing, and no sphere row whose executor is not built.
std::set<int> SphereExecutedTypes() {
    TSphRecipeWin w;
    std::set<int> types;
    for (int t = FirstExecutorType; t <= LastExecutorType; ++t) {
        const TExecutorTable::TRow* row = w.Executors().Find(t);
        if (!row || (row->isVirtual && row->suppliedBy == ExecLevelBase)) continue;
        if (row->suppliedBy == ExecLevelFigrSWin && !SphereTypeBuilt(static_cast<int16_t>(t))) continue;
        types.insert(t);
    }
    return types;
}

// Makes the recipe's step on the fixed figure, then saves, opens, saves again and
// undoes once in both windows. Whether a step of the type was committed.
bool SphRoundTrip(const TSphRecipe& r, const std::string& first, const std::string& again) {
    TSphRecipeWin w;
    w.Build();
    const int before = CountOfType(w, r.type);
    Script().Clear();
    r.make(w);
    std::string shown;
    for (const TInteractionRecord& m : Script().Records())
        if (m.kind == TInteractionRecord::Kind::MessageBox) shown += " \"" + m.text + "\"";
    Script().Clear();
    Clipboard::Empty();
    const bool committed = CountOfType(w, r.type) > before;
    EXPECT_TRUE(committed) << "no step of the type was committed; messages:" << shown;
    if (!committed) return false;

    const kvtest::Bytes saved = SaveSphere(w, first);
    TSphRecipeWin reader;
    EXPECT_EQ(OpenSphereFile(reader, first), 0);
    if (reader.History().Count() != w.History().Count()) {
        ADD_FAILURE() << "the document did not open with its history";
        return true;
    }
    ExpectSameSphereDocument(w, reader);
    EXPECT_EQ(SaveSphere(reader, again), saved) << "open then save changed the file";

    w.UndoRedo(0);
    reader.UndoRedo(0);
    ExpectSameSphereDocument(w, reader);
    EXPECT_EQ(SaveSphere(reader, again), SaveSphere(w, first)) << "after one undo";
    return true;
}

int SphFailures() {
    return testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count();
}

// Bit for bit, including the sign of a zero.
bool SphSameBits(const TVec3& a, const TVec3& b) {
    return std::memcmp(&a.x, &b.x, 10) == 0 && std::memcmp(&a.y, &b.y, 10) == 0 &&
           std::memcmp(&a.z, &b.z, 10) == 0;
}

// What a reopened document rests on: replaying the history leaves every point where
// the command put it, to the last bit, however often it runs.
TEST(SphereStepRoundTrip, ReplaysLeaveEveryPointTheCommandsMadeBitForBit) {
    for (const TSphRecipe& r : SphRecipes) {
        SCOPED_TRACE(testing::Message() << r.type << " by " << r.how);
        TSphRecipeWin w;
        w.Build();
        Script().Clear();
        r.make(w);
        Script().Clear();
        Clipboard::Empty();
        const TFigureModel& f = w.Figure();
        const std::vector<TVec3> made(f.points3.begin(), f.points3.begin() + (f.LastPoint() + 1));
        for (int replay = 1; replay <= 2; ++replay) {
            w.ReplayHistory(nullptr, 0);
            ASSERT_EQ(f.LastPoint() + 1, static_cast<int>(made.size()));
            for (int i = 0; i <= f.LastPoint(); ++i) {
                if (!f.defined[i]) continue;
                EXPECT_TRUE(SphSameBits(f.points3[i], made[static_cast<size_t>(i)]))
                    << "point " << i << " after replay " << replay;
            }
        }
    }
}

TEST(SphereStepRoundTrip, EveryTypeMadeByTheWindowSavesOpensAndSavesTheSameBytes) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string first = dir.filePath("feito.kvs").toStdString();
    const std::string again = dir.filePath("de_novo.kvs").toStdString();
    std::map<int, bool> made, roundTrip;
    for (const TSphRecipe& r : SphRecipes) {
        SCOPED_TRACE(testing::Message() << r.type << " by " << r.how);
        const int failuresBefore = SphFailures();
        const bool committed = SphRoundTrip(r, first, again);
        made[r.type] = made[r.type] || committed;
        const bool clean = committed && SphFailures() == failuresBefore;
        roundTrip[r.type] = (roundTrip.count(r.type) ? roundTrip[r.type] : true) && clean;
    }
    int madeCount = 0, tripCount = 0;
    for (const auto& [type, ok] : made)
        madeCount += ok;
    for (const auto& [type, ok] : roundTrip)
        tripCount += ok;
    std::fprintf(stderr, "sphere: %zu types executed, %d made by the window, %d round-trip\n",
                 SphereExecutedTypes().size(), madeCount, tripCount);
}

} // namespace
} // namespace kv

namespace kv {
namespace {

// Types the window's executors run that none of its menus, dialogs or tools makes.
struct TSphUnmade {
    int first, last;
    const char* why;
};

const TSphUnmade SphUnmade[] = {
    {31, 31, "the spherical tilings window lays its tiling down, and that window saves nothing"},
    {51, 51, "angle-side-angle triangle: no menu item, and no placement on the sphere"},
    {56, 56, "parallelogram: the sphere's Unidades menu has no quadrilaterals"},
    {58, 58, "kite from data: no quadrilaterals either"},
    {63, 63, "isosceles trapezium: no quadrilaterals either"},
    {106, 106, "point in a triangle: Ponto > no Triângulo is refused on the sphere; older documents hold it"},
    {117, 117, "ray: the sphere's Reta menu has no rays"},
    {120, 120, "label renaming: only the colour demonstration and the guessing game make it"},
    {129, 129, "circle of Apollonius: not in the sphere's Circunferência menu"},
    {207, 207, "point on a hypercycle: the hyperbolic plane's"},
    {208, 208, "vector sum: the solid window's"},
    {209, 209, "point on a horocycle: the hyperbolic plane's"},
    {300, 309, "the solid window's solids and faces"},
    {316, 345, "the solid library's polyhedra"},
    {351, 353, "the solid window's cylinders and spheres"},
    {357, 361, "the solid window's circles and spheres"},
    {363, 371, "the solid window's spheres and stacks"},
    {373, 388, "the solid window's intersections and face edits"},
    {390, 390, "the solid window's copies"},
    {401, 403, "the solid window's derived points (the sphere's own are 101 and 115)"},
    {423, 423, "the solid window's retrieved points"},
    {442, 451, "the solid window's normals, transformations and cuts"},
    {455, 456, "the solid window's attached copies and dihedral angles"},
    {501, 511, "the solid library's polyhedra"},
    {514, 516, "the solid library's polyhedra"},
    {518, 550, "the solid library's polyhedra"},
    {552, 562, "the solid library's polyhedra"},
    {564, 583, "the solid library's polyhedra"},
    {585, 592, "the solid library's polyhedra"},
};

TEST(SphereStepRoundTrip, EveryTypeTheWindowRunsIsMadeByItOrListedWithItsReason) {
    const std::set<int> executed = SphereExecutedTypes();
    std::set<int> made, unmade, left;
    for (const TSphRecipe& r : SphRecipes)
        made.insert(r.type);
    for (const TSphUnmade& u : SphUnmade)
        for (int t = u.first; t <= u.last; ++t)
            unmade.insert(t);
    for (int t : executed)
        if (!made.count(t)) left.insert(t);
    EXPECT_EQ(left, unmade);
    for (int t : made)
        EXPECT_TRUE(executed.count(t)) << t << " is made but not run";
}

} // namespace
} // namespace kv

namespace kv {
namespace {

// Documents whose history holds a step of the solid window that no spherical command
// makes (a box, a library cube, a foot on a chord, a vector sum: points off the
// sphere) are refused with 11 and leave the open figure; such a document used to
// open once and, saved, never again. A point by coordinates, which the window makes,
// opens.
TEST(SphereStepRoundTrip, StepsOfTheSolidWindowAreRefusedOnOpening) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string path = dir.filePath("solido.kvs").toStdString();
    TStep vectorSum(208, {1, 0, 1, 2});
    const struct {
        const char* what;
        TStep step;
        int code;
    } cases[] = {
        {"box", TStep(301), 11},
        {"library cube", TStep(317), 11},
        {"foot on the chord AB from C", TStep(402, {0, 1, 2}), 11},
        {"vector sum", vectorSum, 11},
        {"point by coordinates", TStep(422, {0}), 0},
    };
    TSphRecipeWin reader;
    reader.SetFigureDescription("aberto");
    reader.Point(0, 0, 1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TSphRecipeWin writer;
        for (const TVec3& p : {TVec3{1, 0, 0}, TVec3{0, 1, 0}, TVec3{0, 0, 1}, TVec3{0, 0.6L, 0.8L}})
            writer.Point(p.x, p.y, p.z);
        std::vector<TStep> steps(4);
        for (size_t i = 0; i < 3; ++i)
            steps[i] = TStep(121);
        steps[3].CopyFrom(c.step);
        steps[3].SetTexts("1", "1", "1");
        for (size_t i = 0; i < steps.size(); ++i)
            steps[i].number = static_cast<int16_t>(i);
        ASSERT_EQ(writer.SphereModel().history.Assign(std::move(steps)), 0);
        writer.SetFileName(path);
        // A save writes only what opens again: the refused file is what it would write.
        ASSERT_EQ(writer.WriteBody(), c.code == 0);
        if (c.code != 0) kvtest::WriteFileBytes(path, writer.SavedContent());
        EXPECT_EQ(OpenSphereFile(reader, path), c.code);
        if (c.code == 0) {
            EXPECT_EQ(reader.Figure().LastPoint(), 3);
            EXPECT_EQ(reader.History().Count(), 4);
            return;
        }
        EXPECT_EQ(reader.FigureDescription(), "aberto");
        EXPECT_EQ(reader.Figure().LastPoint(), 0);
    }
}

} // namespace
} // namespace kv

namespace kv {
namespace {

// A turn or mirror image of the figure records the ends of the line and circle tables
// it reached; a stored step may name any end within those tables, also past the
// faces' capacity (a mirror image of 122 great circles did not open again).
TEST(SphereStepRoundTrip, RecordedEndsOfTheLineAndCircleTablesFitTheirCapacities) {
    TSphRecipeWin w;
    const TFigureCapacities caps = w.Figure().Capacities();
    const struct {
        int16_t lastSegment, lastCircle;
        bool fits;
    } cases[] = {
        {122, 31, true},
        {static_cast<int16_t>(caps.faces), static_cast<int16_t>(caps.surfaces), true},
        {static_cast<int16_t>(caps.segments - 1), static_cast<int16_t>(caps.circles - 1), true},
        {static_cast<int16_t>(caps.segments), 0, false},
        {0, static_cast<int16_t>(caps.circles), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.lastSegment << " " << c.lastCircle);
        TStep mirror(147, {0, 1});
        mirror.lastPoint = 40;
        mirror.lastSegment = c.lastSegment;
        mirror.lastCircle = c.lastCircle;
        EXPECT_EQ(StoredStepFits(mirror, w.Executors(), SphereStepShapes(), caps), c.fits);
    }
}

} // namespace
} // namespace kv
