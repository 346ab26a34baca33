// Every step type the solid window makes, made once through the window's own commands
// on the sample figure, then saved and opened in a new window: the file opens with the
// same history, the same points to the last bit, the same object tables (segments,
// circles, faces, curved objects, every field of every record) and lists, and the
// opened window saves the same bytes; after one undo in both they are equal again.
// Beside it, the types the solid kind executes that no recipe makes are exactly the
// ones no solid command can make.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <set>
#include <string>

#include "engine/exec/Dispatch.h"
#include "engine/support/ListsFollowTable.h"
#include "solidview/FigrRWin.h"
#include "solidview/support/SolidStepRecipes.h"
#include "support/Files.h"
#include "support/ScriptedMessages.h"

using namespace kv;

namespace {

class SolidStepRoundTrip : public ::testing::TestWithParam<size_t> {
protected:
    void SetUp() override {
        dir_ = std::filesystem::path(::testing::TempDir()) /
               ("solid_trip_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                std::to_string(GetParam()));
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override {
        kvtest::Script().Clear();
        std::filesystem::remove_all(dir_);
    }
    kvtest::Bytes Save(TFigrRWin& w) {
        w.SetFileName(path());
        EXPECT_TRUE(w.WriteBody());
        return kvtest::ReadFileBytes(path());
    }
    std::string path() const { return (dir_ / "passo.kv3").string(); }

    std::filesystem::path dir_;
};

TEST_P(SolidStepRoundTrip, SavedOpensTheSameAndSavesTheSameBytesAlsoAfterAnUndo) {
    const kvtest::TSolidRecipe& recipe = kvtest::SolidStepRecipes()[GetParam()];
    SCOPED_TRACE(std::to_string(recipe.type) + " " + recipe.how);
    kvtest::TSolidRigWin w;
    w.Cleared();
    kvtest::SolidSampleFigure(w);
    // A figure handed over and a condensed history replace the history.
    const bool replaces = recipe.type == 300 || recipe.type == 423;
    const int before = replaces ? 0 : w.History().Count();
    recipe.make(w);
    kvtest::Script().Clear();
    int made = 0;
    for (int i = before; i < w.History().Count(); ++i)
        made += w.History()[i].type == recipe.type;
    ASSERT_GT(made, 0) << "no step of the type was committed";

    const kvtest::Bytes saved = Save(w);
    kvtest::TSolidRigWin opened;
    opened.Cleared();
    opened.SetFileName(path());
    ASSERT_EQ(opened.ReadDocument(), 0);
    opened.DiscardFile();
    kvtest::ExpectSameSolidFigure(w, opened);
    const kvtest::Bytes again = Save(opened);
    EXPECT_EQ(again.size(), saved.size());
    EXPECT_EQ(kvtest::FirstDifference(again, saved), saved.size());

    // One undo in both (a figure handed over from a plane window is its first step,
    // which stays).
    const bool undone = w.UndoRedo(0);
    EXPECT_EQ(opened.UndoRedo(0), undone);
    EXPECT_EQ(undone, recipe.type != 300);
    kvtest::ExpectSameSolidFigure(w, opened);
    const kvtest::Bytes undoneMade = Save(w), undoneOpened = Save(opened);
    EXPECT_EQ(kvtest::FirstDifference(undoneOpened, undoneMade), undoneMade.size());
    EXPECT_EQ(undoneOpened.size(), undoneMade.size());
}

std::string SolidTripName(const ::testing::TestParamInfo<size_t>& info) {
    const kvtest::TSolidRecipe& r = kvtest::SolidStepRecipes()[info.param];
    std::string name = "T" + std::to_string(r.type) + "_";
    for (char c : r.how)
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) name += c;
    return name + "_" + std::to_string(info.param);
}

INSTANTIATE_TEST_SUITE_P(Recipes, SolidStepRoundTrip,
                         ::testing::Range(size_t{0}, kvtest::SolidStepRecipes().size()), SolidTripName);

// A cut whose plane misses every listed solid is refused and changes nothing: the
// curved objects keep the cut points of the cut before it, as the figure opened again
// (where the refused cut never was) has them.
TEST(SolidStepRefusal, ACutThatCutsNothingLeavesTheCurvedObjectsAsTheyWere) {
    kvtest::TSolidRigWin w;
    w.Cleared();
    kvtest::SolidSampleFigure(w);
    kvtest::SolidModeless(w, 851, "NEWSLICE");
    const int steps = w.History().Count();
    ASSERT_EQ(w.History()[steps - 1].type, 448);
    const std::vector<std::string> before = kvtest::SolidTripTables(w.Figure());
    kvtest::SolidModeless(w, 851, "NEWSLICE",
                          {{SliceFirstCoefficientId, "1"},
                           {SliceFirstCoefficientId + 1, "0"},
                           {SliceFirstCoefficientId + 2, "0"},
                           {SliceFirstCoefficientId + 3, "100"}},
                          {}, {SliceByEquationId});
    EXPECT_EQ(w.History().Count(), steps);
    EXPECT_EQ(kvtest::SolidTripTables(w.Figure()), before);
}

// A slot a step reserves where a point of an undone solid stood holds no group: as
// in the figure opened again, which never had that solid (here the line through C and
// D meets the sphere about C, and a second point it does not have keeps its slot).
TEST(SolidStepRefusal, ASlotReservedWhereAnUndoneSolidStoodHoldsNoGroup) {
    kvtest::TSolidRigWin w;
    w.Cleared();
    kvtest::SolidSampleFigure(w);
    const int last = w.Figure().LastPoint();
    kvtest::SolidLibrarySolid(w, 0, 1);
    ASSERT_GT(w.Figure().LastPoint(), last + 2);
    ASSERT_GT(w.Figure().defs[last + 2].group, 0);
    ASSERT_TRUE(w.UndoRedo(0));
    kvtest::SolidModeless(w, 800, "SEGSURF", {{211, "CD"}}, {{293, 3}});
    ASSERT_EQ(w.History()[w.History().Count() - 1].type, 374);
    const TFigureModel& f = w.Figure();
    int reserved = 0;
    for (int i = last + 1; i <= f.LastPoint(); ++i) {
        if (f.defined[i]) continue;
        ++reserved;
        EXPECT_EQ(f.defs[i].group, -1) << i;
        EXPECT_EQ(f.defs[i].parent, -1) << i;
    }
    EXPECT_GT(reserved, 0);
}

// The types the solid kind executes that no recipe makes, each with why no solid
// command makes it.
const struct {
    int16_t type;
    const char* why;
} SolidTypesNoCommandMakes[] = {
    {50, "triangle by three angles (700): not in the solid menu, which offers LAL, LLL and HC"},
    {51, "triangle by ASA (702): not in the solid menu"},
    {56, "quadrilateral: a plane window's unit, not in the solid menu"},
    {58, "quadrilateral: a plane window's unit, not in the solid menu"},
    {63, "quadrilateral: a plane window's unit, not in the solid menu"},
    {91, "circle by centre and point: no solid command makes a circle record"},
    {101, "point on a segment: no solid command makes a segment record"},
    {102, "point on a circle (778): no solid command makes a circle record to put it on"},
    {111, "segment record: the solid window's segments are faces of two vertices (380)"},
    {112, "retracted segment (772): not in the solid menu; no segment records"},
    {116, "line (779): not in the solid menu; no segment records"},
    {117, "ray (792): not in the solid menu; no segment records"},
    {129, "Apollonius circle (768): not in the solid menu"},
    {142, "line deletion (742): no segment record to delete"},
    {143, "circle deletion (758): no circle record to delete"},
    {144, "deletion of all lines (1160): no segment record to delete"},
    {146, "plane rotation and dilation: the solid menu's 752 and 754 make 446 and 444"},
    {147, "plane reflection: the solid menu's 753 makes 447"},
    {160, "line attributes (784): no segment record (\"nada a fazer\")"},
    {169, "circle chain (667): not in the solid menu"},
    {201, "movable point on a segment: a plane window's construction"},
    {202, "movable point on a circle: a plane window's construction"},
    {207, "point on a hypercycle: hyperbolic windows only"},
    {208, "vector sum (673): not in the solid menu, toolbar or dialogs"},
    {209, "point on a horocycle: hyperbolic windows only"},
    {390, "copy of a subfigure (95): not in the solid menu, toolbar or dialogs"},
};

TEST(SolidStepCoverage, EveryExecutedTypeHasARecipeOrIsOneNoSolidCommandMakes) {
    kvtest::TSolidRigWin w;
    const TExecutorTable& table = w.Executors();
    std::set<int> executed;
    for (int type = FirstExecutorType; type <= LastExecutorType; ++type) {
        const TExecutorTable::TRow* row = table.Find(type);
        if (row && !(row->isVirtual && row->suppliedBy == ExecLevelBase)) executed.insert(type);
    }
    std::set<int> made;
    for (const kvtest::TSolidRecipe& r : kvtest::SolidStepRecipes())
        made.insert(r.type);
    std::set<int> unmade;
    for (int type : executed)
        if (!made.count(type)) unmade.insert(type);
    std::set<int> listed;
    for (const auto& t : SolidTypesNoCommandMakes)
        listed.insert(t.type);
    EXPECT_EQ(unmade, listed);
    // Every recipe makes a type the kind executes.
    for (int type : made)
        EXPECT_TRUE(executed.count(type)) << type;
    std::printf("solid kind: %zu types executed, %zu made by recipes, %zu no solid command makes\n",
                executed.size(), made.size(), listed.size());
}

} // namespace
