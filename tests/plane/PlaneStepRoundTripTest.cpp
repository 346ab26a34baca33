// Every step type the plane windows can make survives Salvar and Abrir: each made
// once through the window's own command path on a small fixed figure, saved, opened
// in a fresh window of the same kind: the file opens to the same history, points to
// the last bit, object tables and lists, saves to the same bytes, and after one undo
// in both windows they are equal again. Beside it, the types the plane windows
// execute are exactly the recipes' types and a short list no plane command makes.

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/dialogs/DoUndoDlg.h"
#include "engine/exec/Dispatch.h"
#include "engine/support/ListsFollowTable.h"
#include "plane/support/PlaneDocumentParts.h"
#include "plane/support/PlaneStepRecipes.h"
#include "plane/support/PlaneTestWin.h"
#include "support/Files.h"
#include "support/MenuCommands.h"
#include "support/ScriptedMessages.h"

using namespace kv;
using kvtest::Script;
using kvtest::TPlaneTestWin;

namespace {

bool SameBits(Real a, Real b) {
    return std::memcmp(&a, &b, 10) == 0;
}

bool SameLine(const TSegmentRec& s, const TSegmentRec& t) {
    return s.count == t.count && s.shown == t.shown && s.extendedFirst == t.extendedFirst &&
           s.extendedLast == t.extendedLast && s.pen.colour == t.pen.colour && s.pen.width == t.pen.width &&
           s.pen.style == t.pen.style &&
           std::memcmp(s.points, t.points,
                       sizeof(int16_t) * size_t(std::clamp<int>(s.count, 0, MaxPointsOnSegment))) == 0;
}

// What differs between the figures two windows hold, hidden records included; empty
// when nothing does.
std::string FigureDifference(const TFigureModel& a, const TFigureModel& b) {
    std::ostringstream out;
    if (a.LastPoint() != b.LastPoint()) out << "last point " << a.LastPoint() << " " << b.LastPoint() << "; ";
    for (int i = 0; i <= std::min(a.LastPoint(), b.LastPoint()); ++i) {
        if (a.defined[i] != b.defined[i] || a.attrs[i].labelCode != b.attrs[i].labelCode ||
            a.attrs[i].labelShown != b.attrs[i].labelShown || a.attrs[i].mark != b.attrs[i].mark)
            out << "point " << i << " definition or label; ";
        if (!a.defined[i]) continue;
        if (!SameBits(a.points[i].x, b.points[i].x) || !SameBits(a.points[i].y, b.points[i].y))
            out << "point " << i << " at " << double(a.points[i].x) << "," << double(a.points[i].y) << " / "
                << double(b.points[i].x) << "," << double(b.points[i].y) << "; ";
        const TPointDef &p = a.defs[i], &q = b.defs[i];
        if (p.group != q.group || p.parent != q.parent || p.secondParent != q.secondParent ||
            p.polygon != q.polygon || p.spare != q.spare || !SameBits(p.parameter, q.parameter))
            out << "point " << i << " definition record; ";
    }
    const struct {
        const char* name;
        int last[2];
        const TObjectTable<TSegmentRec>* table[2];
    } lines[] = {{"segment", {a.LastSegment(), b.LastSegment()}, {&a.segments, &b.segments}},
                 {"hypercycle", {a.LastHypercycle(), b.LastHypercycle()}, {&a.hypercycles, &b.hypercycles}},
                 {"horocycle", {a.LastHorocycle(), b.LastHorocycle()}, {&a.horocycles, &b.horocycles}}};
    for (const auto& l : lines) {
        if (l.last[0] != l.last[1]) out << "last " << l.name << " " << l.last[0] << " " << l.last[1] << "; ";
        for (int i = 0; i <= std::min(l.last[0], l.last[1]); ++i)
            if (!SameLine((*l.table[0])[i], (*l.table[1])[i])) out << l.name << " " << i << "; ";
    }
    if (a.LastCircle() != b.LastCircle())
        out << "last circle " << a.LastCircle() << " " << b.LastCircle() << "; ";
    for (int i = 0; i <= std::min(a.LastCircle(), b.LastCircle()); ++i) {
        const TCircleRec &c = a.circles[i], &d = b.circles[i];
        if (c.shown != d.shown || c.centre != d.centre || c.count != d.count || c.full != d.full ||
            c.curved != d.curved || !SameBits(c.arcAngle, d.arcAngle) ||
            std::memcmp(c.points, d.points,
                        sizeof(int16_t) * size_t(std::clamp<int>(c.count, 0, MaxPointsOnCircle))) != 0 ||
            !SameBits(a.circleSizes[i].radius, b.circleSizes[i].radius))
            out << "circle " << i << "; ";
    }
    if (a.LastFace() != b.LastFace()) out << "last polygon " << a.LastFace() << " " << b.LastFace() << "; ";
    if (a.GroupCounter() != b.GroupCounter()) out << "group counter; ";
    return out.str();
}

std::vector<uint8_t> HistoryOf(TPlaneTestWin& w) {
    return kvtest::HistoryBytes(w);
}

// What differs between two windows holding one document; empty when nothing does.
std::string DocumentDifference(TPlaneTestWin& made, TPlaneTestWin& opened) {
    std::string d;
    if (HistoryOf(made) != HistoryOf(opened)) d += "history bytes; ";
    d += FigureDifference(made.Figure(), opened.Figure());
    if (kvtest::PlaneDocumentParts(made) != kvtest::PlaneDocumentParts(opened)) d += "document lists; ";
    return d;
}

class TRoundTrip {
public:
    explicit TRoundTrip(bool hyperbolic) : hyperbolic_(hyperbolic) {}

    std::string Path(const char* name) const {
        return dir_.filePath(QString(name) + (hyperbolic_ ? ".kvh" : ".kv2")).toStdString();
    }
    std::vector<uint8_t> Save(TPlaneTestWin& w, const char* name) {
        w.SetFileName(Path(name));
        if (!w.WriteBody()) return {};
        return kvtest::ReadFileBytes(Path(name));
    }
    int Open(TPlaneTestWin& w, const char* name) {
        w.SetFileName(Path(name));
        const int code = w.ReadDocument();
        w.DiscardFile();
        return code;
    }

    // Saves the window, opens the file in a fresh window and compares; then one undo
    // in both and again. What differed, empty when nothing did.
    std::string Check(TPlaneTestWin& made) {
        std::string what;
        const std::vector<uint8_t> saved = Save(made, "made");
        if (saved.empty()) return "not saved";
        const int boxes = kvtest::CountMessageBoxes();
        TPlaneTestWin opened(hyperbolic_);
        if (const int code = Open(opened, "made"); code != 0)
            return "opening refused with " + std::to_string(code);
        // The opened window took the place stored in the file; both are compared at
        // the size of the window that made it.
        opened.MoveWindow(made.WindowRect());
        if (kvtest::CountMessageBoxes() != boxes)
            what += "a message on opening: " + Script().Records().back().text + "; ";
        what += DocumentDifference(made, opened);
        if (Save(opened, "again") != saved) what += "saved again differs; ";
        made.Command(CmUndoId);
        opened.Command(CmUndoId);
        if (const std::string after = DocumentDifference(made, opened); !after.empty())
            what += "after an undo: " + after;
        if (Save(made, "undone") != Save(opened, "undone2")) what += "after an undo the saves differ; ";
        return what;
    }

private:
    bool hyperbolic_;
    QTemporaryDir dir_;
};

// The types a step list holds from index `from` on.
std::set<int> TypesFrom(TPlaneTestWin& w, int from) {
    std::set<int> types;
    for (int i = from; i < w.History().Count(); ++i)
        types.insert(w.History()[i].type);
    return types;
}

// The types the window's executor table runs: every row some level supplies, not
// the base versions of virtual rows, which do nothing, nor the library solids.
std::set<int> ExecutedTypes(TPlaneTestWin& w) {
    std::set<int> types;
    const TExecutorTable& table = w.Executors();
    for (int type = FirstExecutorType; type <= LastExecutorType; ++type) {
        const TExecutorTable::TRow* row = table.Find(type);
        if (!row || FindPolyhedron(type)) continue;
        if (row->isVirtual && row->suppliedBy == ExecLevelBase) continue;
        types.insert(type);
    }
    return types;
}

// The types a plane window executes that no plane menu, mouse tool or dialog makes,
// each with why; where the reason is a command the kind's menus lack, its id (which
// the test finds absent), else 0.
struct TUnmade {
    int type;
    uint8_t kinds;
    int absentCommand;
    const char* why;
};
constexpr uint8_t E = kvtest::RecipeEuclidean, H = kvtest::RecipeHyperbolic, B = kvtest::RecipeBoth;
constexpr TUnmade Unmade[] = {
    {11, B, 0, "tiling 3.3.3.4.4: made by the tilings windows"},
    {12, B, 0, "tiling 3.6.3.6: made by the tilings windows"},
    {13, B, 0, "tiling 3.3.3.3.3.3: made by the tilings windows"},
    {14, B, 0, "hexagonal tiling: made by the tilings windows"},
    {15, B, 0, "tiling 4.8.8: made by the tilings windows"},
    {16, B, 0, "tiling 4.4.4.4: made by the tilings windows"},
    {17, B, 0, "tiling 4.6.12: made by the tilings windows"},
    {18, B, 0, "tiling 3.4.6.4: made by the tilings windows"},
    {19, B, 0, "tiling 3.12.12: made by the tilings windows"},
    {20, B, 0, "tiling 3.3.4.3.4: made by the tilings windows"},
    {21, B, 0, "tiling 3.3.3.3.6: made by the tilings windows"},
    {22, B, 0, "quadrilateral tiling: made by the tilings windows"},
    {30, B, 0, "hyperbolic tiling: made by the hyperbolic tilings window"},
    {50, E, 700, "three angles fix no Euclidean triangle"},
    {51, H, 702, "the hyperbolic triangles are by AAA, SAS, SSS and HC"},
    {57, H, 709, "a random trapezium is Euclidean only"},
    {59, H, 721, "a random parallelogram is Euclidean only"},
    {64, H, 705, "a segment by its length is in the Euclidean menu only"},
    {66, H, 716, "the grid is Euclidean only"},
    {71, H, 871, "a random isosceles trapezium is Euclidean only"},
    {72, H, 872, "a random rectangle is Euclidean only"},
    {90, H, 95, "duplicating is in the Euclidean menu only"},
    {119, E, 0, "the Euclidean parallels are perpendiculars' steps (115)"},
    {125, H, 725, "the Fermat point is Euclidean only"},
    {126, H, 732, "the Brocard point is Euclidean only"},
    {129, H, 768, "the Apollonius circle is Euclidean only"},
    {130, E, 835, "hypercycles are hyperbolic"},
    {134, H, 769, "the excircle is Euclidean only"},
    {138, E, 836, "horocycles are hyperbolic"},
    {139, E, 665, "the common perpendicular is hyperbolic"},
    {148, H, 802, "inversion is Euclidean only"},
    {155, H, 809, "attaching a figure is Euclidean only"},
    {167, H, 663, "circle arrays are Euclidean only"},
    {168, H, 664, "circle arrays are Euclidean only"},
    {169, E, 667, "the circle chain is in the hyperbolic menu only"},
    {171, E, 0, "a Euclidean figure has no hypercycles"},
    {172, E, 0, "a Euclidean figure has no hypercycles"},
    {173, E, 0, "a Euclidean figure has no hypercycles"},
    {174, E, 0, "a Euclidean figure has no horocycles"},
    {175, E, 0, "a Euclidean figure has no horocycles"},
    {176, E, 0, "a Euclidean figure has no horocycles"},
    {177, E, 0, "a Euclidean figure has no hypercycles"},
    {203, H, 1168, "conics are Euclidean only"},
    {205, H, 831, "equations are Euclidean only"},
    {206, H, 832, "equations are Euclidean only"},
    {207, E, 0, "a Euclidean figure has no hypercycles"},
    {209, E, 0, "a Euclidean figure has no horocycles"},
};

std::map<int, const char*> UnmadeFor(bool hyperbolic) {
    std::map<int, const char*> out;
    for (const TUnmade& u : Unmade)
        if (u.kinds & (hyperbolic ? H : E)) out[u.type] = u.why;
    return out;
}

class PlaneStepRoundTrip : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override { Script().Clear(); }
    void TearDown() override { Script().Clear(); }
};

TEST_P(PlaneStepRoundTrip, EveryStepTypeMadeByItsCommandSavesAndOpensTheSame) {
    const bool hyperbolic = GetParam();
    TRoundTrip trip(hyperbolic);
    std::set<int> made, failed;
    for (const kvtest::TPlaneRecipe* r : kvtest::PlaneRecipesFor(hyperbolic)) {
        SCOPED_TRACE(testing::Message() << "type " << r->type << ", " << r->how);
        TPlaneTestWin w(hyperbolic);
        kvtest::RecipeFigure(w);
        const int before = w.History().Count();
        r->make(w);
        const std::set<int> types = TypesFrom(w, before);
        EXPECT_EQ(types.count(r->type), 1u) << "the recipe made no step of its type";
        if (types.count(r->type) == 0) {
            failed.insert(r->type);
            continue;
        }
        made.insert(r->type);
        const std::string difference = trip.Check(w);
        EXPECT_EQ(difference, "");
        if (!difference.empty()) failed.insert(r->type);
    }
    size_t same = 0;
    for (int type : made)
        same += failed.count(type) == 0;
    std::printf("%s window: %zu types made, %zu round-trip\n", hyperbolic ? "hyperbolic" : "Euclidean",
                made.size(), same);
}

TEST_P(PlaneStepRoundTrip, EveryTypeTheWindowExecutesHasARecipeOrAReason) {
    const bool hyperbolic = GetParam();
    TPlaneTestWin w(hyperbolic);
    const std::set<int> executed = ExecutedTypes(w);
    std::set<int> recipes;
    for (const kvtest::TPlaneRecipe* r : kvtest::PlaneRecipesFor(hyperbolic))
        recipes.insert(r->type);
    std::set<int> unmade;
    for (const auto& [type, why] : UnmadeFor(hyperbolic)) {
        unmade.insert(type);
        EXPECT_EQ(recipes.count(type), 0u) << type << " has a recipe and a reason";
    }
    for (const TUnmade& u : Unmade)
        if ((u.kinds & (hyperbolic ? H : E)) && u.absentCommand) {
            EXPECT_EQ(w.FindMenuItem(u.absentCommand), nullptr) << u.type << ": " << u.why;
        }
    std::set<int> left;
    for (int type : executed)
        if (!recipes.count(type)) left.insert(type);
    for (int type : recipes)
        EXPECT_EQ(executed.count(type), 1u) << type << " has a recipe but no executor";
    std::string missing;
    for (int t : left)
        missing += std::to_string(t) + " ";
    EXPECT_EQ(left, unmade) << "executed without recipe: " << missing;
    std::printf("%s window: %zu types executed\n", hyperbolic ? "hyperbolic" : "Euclidean", executed.size());
}

// Zoomed far out (or widened to images an inversion threw far away), a window once took
// one pixel's millionth for the distance at which two images are one point: a square
// attached to a side joined all its vertices into one, and a document saved so opened
// to another figure, replayed with the view it was opened in.
TEST_P(PlaneStepRoundTrip, AViewWidenedFarOutJoinsNoDistinctPoints) {
    const bool hyperbolic = GetParam();
    TPlaneTestWin w(hyperbolic);
    kvtest::RecipeFigure(w);
    ASSERT_EQ(w.SetViewByCentre(0, 0, 1e18L), 0);
    const int lines = w.Figure().LastSegment();
    kvtest::RecipeModeless(
        w, 808, {kvtest::Type(211, "4"), kvtest::Type(212, "AB"), kvtest::Click(kvtest::RecipeDo)});
    ASSERT_EQ(w.History().Last()->type, 149);
    const TFigureModel& f = w.Figure();
    ASSERT_GT(f.LastSegment(), lines);
    for (int i = lines + 1; i <= f.LastSegment(); ++i)
        EXPECT_NE(f.segments[i].points[0], f.segments[i].LastPoint()) << "segment " << i;
    TRoundTrip trip(hyperbolic);
    EXPECT_EQ(trip.Check(w), "");
}

// A slot a step claims without filling it (to keep later steps' indices) is a new,
// hidden record, as a replay into fresh tables finds it: after an undo it once kept
// the point list of the object undone, which the reopened figure lacked.
TEST_P(PlaneStepRoundTrip, ASlotClaimedAfterAnUndoIsANewRecord) {
    TPlaneTestWin w(GetParam());
    kvtest::RecipeFigure(w);
    const int lines = w.Figure().LastSegment(), circles = w.Figure().LastCircle();
    const int steps = w.History().Count();
    kvtest::RecipeMenu(w, 771, {"DEF"});
    kvtest::RecipeDrag(w, MouseModeCircles, kvtest::RecipeAt(w, 5), kvtest::RecipeAt(w, 0));
    ASSERT_GT(w.Figure().LastSegment(), lines);
    ASSERT_GT(w.Figure().LastCircle(), circles);
    while (w.History().Count() > steps)
        ASSERT_TRUE(w.Command(CmUndoId));
    ASSERT_EQ(w.Figure().LastSegment(), lines);
    ASSERT_EQ(w.Figure().LastCircle(), circles);
    ASSERT_TRUE(w.Figure().ReserveObjects(0, 1, 1, 0, 0));
    const TSegmentRec& s = w.Figure().segments[lines + 1];
    EXPECT_EQ(s.shown, 0);
    EXPECT_EQ(s.count, 0);
    EXPECT_EQ(s.points[0], -1);
    const TCircleRec& c = w.Figure().circles[circles + 1];
    EXPECT_EQ(c.shown, 0);
    EXPECT_EQ(c.count, 0);
    EXPECT_EQ(c.centre, -1);
}

INSTANTIATE_TEST_SUITE_P(Kinds, PlaneStepRoundTrip, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "Hyperbolic" : "Euclidean");
                         });

} // namespace
