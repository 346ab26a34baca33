// The solid window's library and pyramid commands and its altitude dialogs: the
// library dialog's lists (categories, the J numbers, the semiregular order, the chiral
// positions), a solid built from it as a step with its options, its undo list, the
// pyramid of cubes with its bounds, and the altitude dialogs opened with the labels
// they propose.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/dialogs/DoUndoDlg.h"
#include "solid/model/LibraryTables.h"
#include "support/ScriptedMessages.h"
#include "support/SolidViewTestWin.h"

using namespace kv;
using kvtest::CountMessages;
using kvtest::Script;

namespace {

// The library dialog of a window, opened by its menu command.
TPolyLibDlg& OpenLibraryDialog(kvtest::TSolidViewTestWin& w) {
    EXPECT_TRUE(w.Command(859));
    TPolyLibDlg* dlg = w.PolyLibDialog();
    EXPECT_NE(dlg, nullptr);
    return *dlg;
}

TEST(SolidLibraryDialog, CategoriesListTheirSolids) {
    const struct {
        int category, position;
        int16_t type;     // what the position builds
        const char* text; // what the list shows
        bool chiral;
    } cases[] = {
        {0, 0, 316, "tetraedro regular", false},
        {0, 4, 320, "icosaedro regular", false},
        {1, 0, 324, "cuboctaedro", false},
        {1, 6, 321, "icosaedro truncado", false},
        {1, 9, 326, "cuboctaedro achatado", true},
        {1, 10, 330, "icosidodecaedro achatado", true},
        {1, 12, 325, "rombicosidodecaedro", false},
        {2, 3, 338, "pequeno dodecaedro estrelado", false},
        {3, 0, 501, "J01 pirâmide triangular", false},
        {3, 11, 342, "J12 dipiramide triangular", false},
        {3, 42, 543, "J43 girobirrotunda pentagonal alongada", false},
        {3, 43, 544, "J44 bicupula triangular giroalongada", true},
        {3, 47, 548, "J48 birrotunda pentagonal alongada", true},
        {3, 48, 549, "J49 prisma triangular aumentado", false},
        {3, 91, 592, "J92 hebesfenorrotunda triangular", false},
        {4, 0, 339, "octângulo estrelado", false},
        {4, 1, 322, "dodecaedro rômbico", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const int index = PolyLibIndex(c.category, c.position);
        ASSERT_GE(index, 0);
        EXPECT_EQ(PolyLibCodes[index], c.type);
        EXPECT_EQ(PolyLibEntryText(c.category, c.position), c.text);
        EXPECT_EQ(PolyLibChiral(c.category, c.position), c.chiral);
    }
    // Every solid once over the five lists; nothing outside them.
    std::vector<int> seen(PolyhedronCount, 0);
    int listed = 0;
    for (int category = 0; category < PolyLibCategoryCount; ++category)
        for (int p = 0; p < PolyLibCategorySize(category); ++p, ++listed)
            ++seen[PolyLibIndex(category, p)];
    EXPECT_EQ(listed, PolyhedronCount);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), 1), PolyhedronCount);
    EXPECT_EQ(PolyLibIndex(3, 92), -1);
    EXPECT_EQ(PolyLibIndex(5, 0), -1);
    EXPECT_EQ(PolyLibIndex(0, -1), -1);
}

// Building from the dialog: the step's type, edge, mirror flag and colour option; the
// solid's points without labels; the first build of an empty window is not undoable
// from the dialog, the second is.
TEST(SolidLibraryDialog, BuildsStepsWithTheirOptionsAndUndoesThem) {
    kvtest::TSolidViewTestWin w;
    Script().Clear();
    TPolyLibDlg& dlg = OpenLibraryDialog(w);
    ASSERT_EQ(dlg.ItemCount(PolyLibListId), 5);
    EXPECT_FALSE(dlg.IsItemVisible(PolyLibReflectId));
    dlg.UserSelect(PolyLibListId, 1); // cubo
    dlg.UserTypeText(PolyLibEdgeId, "2");
    dlg.UserClick(PolyLibBuildId);
    ASSERT_EQ(w.History().Count(), 1);
    EXPECT_EQ(w.History()[0].type, 317);
    EXPECT_EQ(w.History()[0].FieldText(0), "2");
    EXPECT_EQ(w.History()[0].reals[5], 0);
    ASSERT_EQ(w.Figure().LastPoint(), 7);
    EXPECT_EQ(w.Figure().LastFace(), 5);
    for (int i = 0; i <= 7; ++i)
        EXPECT_EQ(w.Figure().attrs[i].labelShown, 0) << i;
    EXPECT_FALSE(dlg.CanUndo());
    EXPECT_FALSE(dlg.IsItemEnabled(PolyLibUndoId));

    // The snub cube, mirrored, every face in the dialog's colour (1 by default).
    dlg.UserClick(PolyLibFirstCategoryId + 1);
    ASSERT_EQ(dlg.ItemCount(PolyLibListId), 13);
    dlg.UserSelect(PolyLibListId, 9);
    ASSERT_TRUE(dlg.IsItemVisible(PolyLibReflectId));
    dlg.UserClick(PolyLibReflectId);
    dlg.UserClick(PolyLibAllFacesId);
    dlg.UserClick(PolyLibUnitEdgeId);
    EXPECT_EQ(dlg.GetItemText(PolyLibEdgeId), "1.00");
    dlg.UserClick(PolyLibBuildId);
    ASSERT_EQ(w.History().Count(), 2);
    EXPECT_EQ(w.History()[1].type, 326);
    EXPECT_EQ(w.History()[1].variant, 1);
    EXPECT_EQ(w.History()[1].reals[5], 2);
    EXPECT_EQ(w.Figure().LastPoint(), 7 + 24);
    EXPECT_TRUE(dlg.IsItemEnabled(PolyLibUndoId));

    // The box checked, then a solid without a mirror image: no flag.
    dlg.UserSelect(PolyLibListId, 0);
    EXPECT_FALSE(dlg.IsItemVisible(PolyLibReflectId));
    dlg.UserClick(PolyLibBuildId);
    ASSERT_EQ(w.History().Count(), 3);
    EXPECT_EQ(w.History()[2].type, 324);
    EXPECT_EQ(w.History()[2].variant, 0);

    // "desfazer" takes the newest solid back, and then the one before it.
    dlg.UserClick(PolyLibUndoId);
    EXPECT_EQ(w.History().Count(), 2);
    dlg.UserClick(PolyLibUndoId);
    EXPECT_EQ(w.History().Count(), 1);
    EXPECT_FALSE(dlg.IsItemEnabled(PolyLibUndoId)); // the cube, step 0, stays

    // An edge that fails makes no step and shows its code.
    dlg.UserTypeText(PolyLibEdgeId, "0");
    dlg.UserClick(PolyLibBuildId);
    EXPECT_EQ(w.History().Count(), 1);
    EXPECT_EQ(CountMessages(17), 1);
    EXPECT_EQ(w.Figure().LastPoint(), 7);
    // Nor an entry of the undo list: with the cube alone "desfazer" stays greyed.
    EXPECT_FALSE(dlg.IsItemEnabled(PolyLibUndoId));

    // The list takes the window's font slot 6, again at a change of category.
    w.Fonts().logFonts[6].height = 31;
    dlg.UserClick(PolyLibFirstCategoryId + 3);
    ASSERT_NE(dlg.ItemFont(PolyLibListId), nullptr);
    EXPECT_EQ(dlg.ItemFont(PolyLibListId)->height, 31);

    // "fechar" hides it; the command shows the same dialog again.
    dlg.UserClick(IdCancel);
    EXPECT_TRUE(dlg.IsHidden());
    ASSERT_TRUE(w.Command(859));
    EXPECT_EQ(w.PolyLibDialog(), &dlg);
    EXPECT_FALSE(dlg.IsHidden());
    EXPECT_EQ(dlg.Category(), 3);
}

// "desfazer" is enabled exactly when pressing it takes a solid back: not after
// "&Arquivo > &Novo" (the solids went with the old document), nor when the window's
// own undo or another command has changed the last step; pressed then, it would do
// nothing.
TEST(SolidLibraryDialog, UndoIsEnabledExactlyWhenItTakesASolidBack) {
    enum class TAfter { Nothing, NewDocument, NewDocumentThenTwoSolids, WindowUndo, OtherStep };
    const struct {
        const char* what;
        TAfter after;
        bool enabled;
    } cases[] = {
        {"two solids built here", TAfter::Nothing, true},
        {"then a new document", TAfter::NewDocument, false},
        {"a new document, then two solids", TAfter::NewDocumentThenTwoSolids, true},
        {"the window's undo took the newest back", TAfter::WindowUndo, false},
        {"another step came last", TAfter::OtherStep, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        kvtest::TSolidViewTestWin w;
        Script().Clear();
        TPolyLibDlg& dlg = OpenLibraryDialog(w);
        auto build = [&](int position) {
            dlg.UserSelect(PolyLibListId, position);
            dlg.UserClick(PolyLibBuildId);
        };
        build(1); // the cube, step 0
        build(2); // the octahedron
        build(0); // the tetrahedron
        ASSERT_EQ(w.History().Count(), 3);
        switch (c.after) {
        case TAfter::Nothing:
            break;
        case TAfter::NewDocument:
        case TAfter::NewDocumentThenTwoSolids:
            Script().AnswerDialog("YNCMBOX").Press(89); // "não": the solids go unsaved
            ASSERT_TRUE(w.Command(CmNewId));
            ASSERT_EQ(w.History().Count(), 0);
            if (c.after == TAfter::NewDocumentThenTwoSolids) {
                build(1);
                EXPECT_FALSE(dlg.IsItemEnabled(PolyLibUndoId)) << "step 0 is never taken back";
                build(2);
            }
            break;
        case TAfter::WindowUndo:
            ASSERT_TRUE(w.Command(CmUndoId));
            ASSERT_EQ(w.History().Count(), 2);
            break;
        case TAfter::OtherStep:
            ASSERT_EQ(w.DialogCommands().DoPointByXYZ("1", "2", "3", "", 1), 0);
            ASSERT_EQ(w.History().Count(), 4);
            break;
        }
        EXPECT_EQ(dlg.IsItemEnabled(PolyLibUndoId), c.enabled);
        EXPECT_EQ(dlg.CanUndo(), c.enabled);
        Script().Clear();
        const int before = w.History().Count();
        dlg.UserClick(PolyLibUndoId);
        EXPECT_EQ(w.History().Count(), c.enabled ? before - 1 : before) << "pressed anyway";
        EXPECT_EQ(kvtest::CountMessageBoxes(), 0);
    }
}

// The pyramid of cubes: its counts in the step; too many layers for the tables give 20,
// fewer than one 9; the dialog proposes 3 layers of edge 1.00.
TEST(SolidLibraryDialog, PyramidOfCubesCountsAndBounds) {
    const struct {
        const char* layers;
        int16_t code;
        int points, faces;
    } cases[] = {{"2", 0, 29, 21},         {"1", 0, 8, 6},      {"14", 0, 1373, 981},
                 {"15", 20, 0, 0},         {"0", 9, 0, 0},      {"-3", 9, 0, 0},
                 {"99999", 20, 0, 0},      {"17516", 20, 0, 0}, {"2147483647", 20, 0, 0},
                 {"-2147483648", 20, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.layers);
        kvtest::TSolidViewTestWin w;
        Script().Clear();
        EXPECT_EQ(w.ViewCommands().CubePyramid(c.layers, "1"), c.code);
        if (c.code) {
            EXPECT_EQ(CountMessages(c.code), 1);
            EXPECT_EQ(w.History().Count(), 0);
            continue;
        }
        ASSERT_EQ(w.History().Count(), 1);
        const TStep& step = w.History()[0];
        EXPECT_EQ(step.type, 371);
        EXPECT_EQ(step.refs[1], c.points);
        EXPECT_EQ(step.refs[2], c.faces);
        EXPECT_EQ(w.Figure().LastPoint() + 1, c.points);
        EXPECT_EQ(w.Figure().LastFace() + 1, c.faces);
    }
    kvtest::TSolidViewTestWin w;
    Script().Clear();
    Script().AnswerDialog("CUBEPYR").Press(IdOk);
    ASSERT_TRUE(w.Command(659));
    ASSERT_EQ(w.History().Count(), 1);
    EXPECT_EQ(w.History()[0].refs[0], 3);
    EXPECT_EQ(w.History()[0].FieldText(0), "1.00");
    EXPECT_EQ(w.Figure().LastPoint() + 1, 64);
}

// The edge formulas of the library solid, the pyramid of cubes and the regular face
// go whole into their step's 40-character field; a longer one is refused with 17 and
// makes no step, rather than being cut to another value.
TEST(SolidLibraryDialog, FormulasLongerThanTheirFieldAreRefused) {
    const std::string fits = "1+" + std::string(36, '0') + "+1"; // 40 characters, 2
    const std::string longer = "1+" + std::string(37, '0') + "+1";
    ASSERT_EQ(fits.size(), 40u);
    struct TCase {
        const char* what;
        std::function<int16_t(kvtest::TSolidViewTestWin&, const std::string&)> build;
    } const cases[] = {
        {"library solid",
         [](auto& w, const std::string& edge) { return w.AddLibrarySolidStep(317, edge, -1, false); }},
        {"pyramid of cubes",
         [](auto& w, const std::string& edge) { return w.ViewCommands().CubePyramid("1", edge); }},
        {"regular face",
         [](auto& w, const std::string& edge) { return w.ViewCommands().RegularPolygonFace(5, edge); }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        kvtest::TSolidViewTestWin w;
        Script().Clear();
        ASSERT_EQ(c.build(w, fits), 0);
        ASSERT_EQ(w.History().Count(), 1);
        EXPECT_EQ(w.History()[0].FieldText(0), fits);
        const int points = w.Figure().LastPoint();
        EXPECT_EQ(c.build(w, longer), 17);
        EXPECT_EQ(CountMessages(17), 1);
        EXPECT_EQ(w.History().Count(), 1);
        EXPECT_EQ(w.Figure().LastPoint(), points);
    }
    // Through the dialog: the longer edge shows 17 and builds nothing.
    kvtest::TSolidViewTestWin w;
    Script().Clear();
    TPolyLibDlg& dlg = OpenLibraryDialog(w);
    dlg.UserSelect(PolyLibListId, 1); // cubo
    dlg.UserTypeText(PolyLibEdgeId, longer);
    dlg.UserClick(PolyLibBuildId);
    EXPECT_EQ(w.History().Count(), 0);
    EXPECT_EQ(CountMessages(17), 1);
}

// The altitude items need three (four) points and open their dialog with the labels
// of the first two (three) points and of the last one.
TEST(SolidLibraryDialog, AltitudeDialogsProposeTheirLabels) {
    kvtest::TSolidViewTestWin w;
    Script().Clear();
    for (int k = 0; k < 3; ++k)
        w.Point(k, k * k, 1);
    EXPECT_TRUE(w.QueryCommand(670).Enabled());
    EXPECT_FALSE(w.QueryCommand(671).Enabled());
    w.Point(0, 0, 5);
    EXPECT_TRUE(w.QueryCommand(671).Enabled());
    ASSERT_TRUE(w.Command(670));
    TDoUndoDlg* lines = w.Dialogs().Find<TDoUndoDlg>("ALTI");
    ASSERT_NE(lines, nullptr);
    EXPECT_EQ(lines->GetItemText(211), "AB");
    EXPECT_EQ(lines->GetItemText(212), "D");
    ASSERT_TRUE(w.Command(671));
    TDoUndoDlg* planes = w.Dialogs().Find<TDoUndoDlg>("ALTIFACE");
    ASSERT_NE(planes, nullptr);
    EXPECT_EQ(planes->GetItemText(211), "ABC");
    EXPECT_EQ(planes->GetItemText(212), "D");
    // Its do button runs the feet on planes: D's foot on the plane z = 1.
    planes->UserClick(91);
    ASSERT_EQ(w.History().Count(), 1);
    EXPECT_EQ(w.History()[0].type, 403);
    ASSERT_EQ(w.Figure().LastPoint(), 4);
    EXPECT_EQ(w.Figure().points3[4], TVec3(0, 0, 1));
}

} // namespace
