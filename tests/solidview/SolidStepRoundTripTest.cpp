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

// A real as its exact hexadecimal text.
std::string SolidTripReal(Real v) {
    char text[48];
    std::snprintf(text, sizeof text, "%La", v);
    return text;
}

std::string SolidTripPen(const TPenAttr& p) {
    return " pen " + std::to_string(p.colour) + "/" + std::to_string(p.width) + "/" + std::to_string(p.style);
}

template <class T> std::string SolidTripList(const T* values, int n) {
    std::string s;
    for (int i = 0; i < n; ++i)
        s += " " + std::to_string(values[i]);
    return s;
}

// Every field of every record of the tables a solid figure builds, one line each.
std::vector<std::string> SolidTripTables(const TFigureModel& f) {
    std::vector<std::string> out;
    out.push_back("last segment " + std::to_string(f.LastSegment()) + " circle " +
                  std::to_string(f.LastCircle()) + " face " + std::to_string(f.LastFace()) + " surface " +
                  std::to_string(f.LastSurface()) + " group " + std::to_string(f.GroupCounter()));
    for (int i = 0; i <= f.LastPoint(); ++i) {
        const TPointAttr& a = f.attrs[i];
        const TPointDef& d = f.defs[i];
        out.push_back("point " + std::to_string(i) + " label " + std::to_string(a.labelCode) + " shown " +
                      std::to_string(a.labelShown) + " mark " + std::to_string(a.mark) + " group " +
                      std::to_string(d.group) + " parents " + std::to_string(d.parent) + "/" +
                      std::to_string(d.secondParent) + "/" + std::to_string(d.polygon) + "/" +
                      std::to_string(d.spare) + " parameter " + SolidTripReal(d.parameter));
    }
    for (int i = 0; i <= f.LastSegment(); ++i) {
        const TSegmentRec& s = f.segments[i];
        out.push_back("segment " + std::to_string(i) + " shown " + std::to_string(s.shown) + " count " +
                      std::to_string(s.count) + SolidTripList(s.points, MaxPointsOnSegment + 1) +
                      " extended " + std::to_string(s.extendedFirst) + std::to_string(s.extendedLast) +
                      SolidTripPen(s.pen));
    }
    for (int i = 0; i <= f.LastCircle(); ++i) {
        const TCircleRec& c = f.circles[i];
        out.push_back("circle " + std::to_string(i) + " shown " + std::to_string(c.shown) + " centre " +
                      std::to_string(c.centre) + " count " + std::to_string(c.count) +
                      SolidTripList(c.points, MaxPointsOnCircle) + " arc " + SolidTripReal(c.arcAngle) +
                      SolidTripPen(c.pen));
    }
    for (int i = 0; i <= f.LastFace(); ++i) {
        const TFaceRec& r = f.faces[i];
        out.push_back("face " + std::to_string(i) + " shown " + std::to_string(r.shown) + " count " +
                      std::to_string(r.count) + SolidTripList(r.vertices, FaceSlots) + " colour " +
                      std::to_string(r.colour) + " transparent " + std::to_string(r.transparent) +
                      SolidTripPen(r.pen));
    }
    for (int i = 0; i <= f.LastSurface(); ++i) {
        const TSurfaceRec& s = f.surfaces[i];
        std::string line = "surface " + std::to_string(i) + " kind " + std::to_string(s.kind) + " in use " +
                           std::to_string(s.inUse) + " shown " + std::to_string(s.shown) + " defining " +
                           std::to_string(s.definingCount) + " class " + std::to_string(s.classWord) +
                           SolidTripList(s.points, 4) + " fill " + std::to_string(s.fillColour) +
                           " transparent " + std::to_string(s.transparent) + SolidTripPen(s.pen) + " cut " +
                           std::to_string(s.CutOutlineFlag) + " " + std::to_string(s.CutPointCount) +
                           SolidTripList(s.CutPoints, 4) + " conic " + std::to_string(s.ConicArcMode) + " " +
                           std::to_string(s.ConicStepCount);
        for (Real p : s.params)
            line += " " + SolidTripReal(p);
        for (const TVec3& v : s.frame)
            line += " (" + SolidTripReal(v.x) + " " + SolidTripReal(v.y) + " " + SolidTripReal(v.z) + ")";
        out.push_back(line);
    }
    return out;
}

// The two windows hold the same figure: history, points, tables and lists.
void ExpectSameSolidFigure(TFigrRWin& made, TFigrRWin& opened) {
    kvtest::ExpectSameHistoryAndPoints(made, opened);
    const std::vector<std::string> a = SolidTripTables(made.Figure()), b = SolidTripTables(opened.Figure());
    for (size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
        const std::string none = "(none)";
        EXPECT_EQ(i < b.size() ? b[i] : none, i < a.size() ? a[i] : none);
    }
    EXPECT_EQ(opened.EngineModel().macro.given, made.EngineModel().macro.given);
    EXPECT_EQ(opened.EngineModel().macro.result, made.EngineModel().macro.result);
    TBinaryWriter ha, hb;
    WriteHighlights(ha, made.SolidViewModel().highlights);
    WriteHighlights(hb, opened.SolidViewModel().highlights);
    EXPECT_EQ(hb.Data(), ha.Data());
}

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
    ExpectSameSolidFigure(w, opened);
    const kvtest::Bytes again = Save(opened);
    EXPECT_EQ(again.size(), saved.size());
    EXPECT_EQ(kvtest::FirstDifference(again, saved), saved.size());

    // One undo in both (a figure handed over from a plane window is its first step,
    // which stays).
    const bool undone = w.UndoRedo(0);
    EXPECT_EQ(opened.UndoRedo(0), undone);
    EXPECT_EQ(undone, recipe.type != 300);
    ExpectSameSolidFigure(w, opened);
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
