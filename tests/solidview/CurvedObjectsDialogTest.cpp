// The curved-objects dialog of the solid window ("CURVS"): the list and the buttons
// each object allows, the colour codes 5 and 6 becoming steps 382 and 385, "apagar",
// and the two restoring actions that take a step out of the history ("refazer" a step
// 379, the second "transparente" a step 384): numbered again, the redo list emptied,
// refused on a protected document and at the initial-history mark; and a document
// saved after "refazer" read back by the window and by an independent Python reader.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/model/FigureModel.h"
#include "engine/model/History.h"
#include "engine/model/StepTypes.h"
#include "framework/ColWin.h"
#include "solidview/dialogs/CurvDlg.h"
#include "support/ScriptedMessages.h"
#include "support/SolidWinRig.h"

using namespace kv;
using kvtest::Script;

namespace {

constexpr int CurvTestMenuId = 888;

struct TCurvTestWin : kvtest::TSolidRigWin {
    TCurvTestWin() {
        Cleared();
        Script().Clear();
        kvtest::SolidSampleFigure(*this);
    }
    // The sphere is the newest curved object of the sample figure, the cylinder the first.
    int Sphere() { return Figure().LastSurface(); }
    TCurvDlg& OpenCurves() {
        EXPECT_TRUE(Command(CurvTestMenuId));
        TCurvDlg* dlg = CurvDialog();
        EXPECT_NE(dlg, nullptr);
        return *dlg;
    }
    int CountOfType(int16_t type) {
        int n = 0;
        for (const TStep& s : std::as_const(History()).Steps())
            n += s.type == type;
        return n;
    }
    // Every step carries its place in the history as its number.
    bool NumberedInOrder() {
        const auto steps = std::as_const(History()).Steps();
        for (size_t i = 0; i < steps.size(); ++i)
            if (steps[i].number != static_cast<int16_t>(i)) return false;
        return true;
    }
    void Protect() {
        TProtectionBlock& p = Protection();
        p.SetPassword("segredo");
        p.mask = 2;
        p.unlocked = 0;
    }
};

// The types of the history, in order.
std::vector<int16_t> CurvTestTypes(const THistory& h) {
    std::vector<int16_t> types;
    for (const TStep& s : h.Steps())
        types.push_back(s.type);
    return types;
}

} // namespace

TEST(CurvedObjectsDialog, TheMenuItemWaitsForACurvedObject) {
    kvtest::TSolidRigWin empty;
    empty.Cleared();
    empty.FreePoint("0", "0", "0");
    EXPECT_FALSE(empty.QueryCommand(CurvTestMenuId).Enabled());
    TCurvTestWin w;
    EXPECT_TRUE(w.QueryCommand(CurvTestMenuId).Enabled());
}

TEST(CurvedObjectsDialog, ListsEveryObjectAndAllowsWhatItsUseAllows) {
    TCurvTestWin w;
    TCurvDlg& dlg = w.OpenCurves();
    EXPECT_EQ(dlg.Caption(), "editar curvas e superfícies");
    const int sphere = w.Sphere();
    ASSERT_EQ(dlg.ItemCount(CurvListId), w.Figure().LastSurface() + 1);
    EXPECT_EQ(dlg.SelectedObject(), 0);
    EXPECT_EQ(w.HighlightedSurface(), 0);
    // The fill colour only where fills show (painted 0, ray traced 3).
    struct TModeCase {
        int16_t mode;
        bool fill;
    } modes[] = {{0, true}, {1, false}, {2, false}, {3, true}};
    for (const TModeCase& c : modes) {
        w.SetDisplayMode(c.mode);
        dlg.SetSelIndex(CurvListId, sphere);
        dlg.SelectionChanged();
        EXPECT_EQ(dlg.IsItemEnabled(CurvFillColourId), c.fill) << c.mode;
        EXPECT_TRUE(dlg.IsItemEnabled(CurvLineColourId)) << c.mode;
    }
    w.SetDisplayMode(0);
    dlg.SelectionChanged();
    EXPECT_EQ(w.HighlightedSurface(), sphere);
    EXPECT_TRUE(dlg.IsItemEnabled(CurvDeleteId));
    EXPECT_FALSE(dlg.IsItemEnabled(CurvRestoreId));
    EXPECT_TRUE(dlg.IsItemEnabled(CurvTransparentId));

    // "apagar": one step 379 naming the sphere's kind and points; listed as unused,
    // the first object in use chosen again.
    const int steps = w.History().Count();
    dlg.UserClick(CurvDeleteId);
    ASSERT_EQ(w.History().Count(), steps + 1);
    const TStep& deleted = w.History()[steps];
    EXPECT_EQ(deleted.type, StepTypeDeleteSurface);
    EXPECT_EQ(deleted.refs[0], w.Figure().surfaces[sphere].kind);
    EXPECT_EQ(deleted.refs[1], w.Figure().surfaces[sphere].points[0]);
    EXPECT_FALSE(w.Figure().surfaces[sphere].inUse);
    EXPECT_EQ(dlg.ItemString(CurvListId, sphere).rfind("não utilizado: ", 0), 0u);
    EXPECT_EQ(dlg.ItemString(CurvListId, 0).rfind("não utilizado", 0), std::string::npos);
    EXPECT_EQ(dlg.SelectedObject(), 0);
    dlg.UserSelect(CurvListId, sphere);
    EXPECT_EQ(w.HighlightedSurface(), -1);
    for (const int id : {CurvDeleteId, CurvLineColourId, CurvFillColourId, CurvTransparentId})
        EXPECT_FALSE(dlg.IsItemEnabled(id)) << id;
    EXPECT_TRUE(dlg.IsItemEnabled(CurvRestoreId));
    // "fechar": hidden, the highlight gone with it.
    dlg.UserSelect(CurvListId, 0);
    EXPECT_EQ(w.HighlightedSurface(), 0);
    dlg.UserClick(IdCancel);
    EXPECT_TRUE(dlg.IsHidden());
    EXPECT_EQ(w.HighlightedSurface(), -1);
    // Opened again: the same dialog, its object highlighted again.
    EXPECT_EQ(&w.OpenCurves(), &dlg);
    EXPECT_EQ(w.HighlightedSurface(), 0);
}

TEST(CurvedObjectsDialog, PickedColoursBecomeFillAndLineSteps) {
    TCurvTestWin w;
    TCurvDlg& dlg = w.OpenCurves();
    const int sphere = w.Sphere();
    dlg.UserSelect(CurvListId, sphere);
    struct TColourCase {
        int button;
        int32_t code;
        int16_t colour;
        int16_t type;
    } cases[] = {{CurvFillColourId, 5, 7, 382}, {CurvLineColourId, 6, 9, 385}};
    for (const TColourCase& c : cases) {
        dlg.UserClick(c.button);
        TColWin* picker = w.ColorWindow();
        ASSERT_NE(picker, nullptr);
        ASSERT_EQ(picker->CallbackCode(), c.code);
        *picker->EditedIndex() = c.colour;
        const int steps = w.History().Count();
        w.ColorChanged(c.code);
        ASSERT_EQ(w.History().Count(), steps + 1) << c.code;
        EXPECT_EQ(w.History()[steps].type, c.type);
        EXPECT_EQ(w.History()[steps].refs[0], sphere);
        EXPECT_EQ(w.History()[steps].refs[1], c.colour);
        // The object stays the chosen one.
        EXPECT_EQ(dlg.SelectedObject(), sphere);
    }
    EXPECT_EQ(w.Figure().surfaces[sphere].fillColour, 7);
    EXPECT_EQ(w.Figure().surfaces[sphere].pen.colour, 9);
}

// A refresh after a step keeps the chosen object and leaves alone a colour picker some
// other dialog opened; choosing an object out of use hides it.
TEST(CurvedObjectsDialog, ARefreshKeepsTheChoiceAndAnotherDialogsPicker) {
    TCurvTestWin w;
    TCurvDlg& dlg = w.OpenCurves();
    const int sphere = w.Sphere();
    ASSERT_TRUE(w.DeleteSurfaceStep(0));
    dlg.UserSelect(CurvListId, sphere);
    w.FreePoint("4", "4", "4");
    w.RefreshObjectDialogs();
    EXPECT_EQ(dlg.SelectedObject(), sphere);
    EXPECT_EQ(w.HighlightedSurface(), sphere);
    // Nothing left in use: the refresh chooses entry 0, out of use, and still leaves
    // the other dialog's picker open.
    for (int i = 1; i <= w.Figure().LastSurface(); ++i) {
        if (!w.Figure().surfaces[i].inUse) continue;
        ASSERT_TRUE(w.DeleteSurfaceStep(i));
    }
    int16_t other = 3;
    w.OpenColorWindow("outro", &other, 0);
    ASSERT_TRUE(w.IsColorWindowOpen());
    w.RefreshObjectDialogs();
    EXPECT_EQ(dlg.SelectedObject(), 0);
    EXPECT_EQ(w.HighlightedSurface(), -1);
    EXPECT_TRUE(w.IsColorWindowOpen());
    dlg.UserSelect(CurvListId, sphere);
    EXPECT_FALSE(w.IsColorWindowOpen());
}

TEST(CurvedObjectsDialog, TransparentTwiceAddsAndThenTakesOutStep384) {
    TCurvTestWin w;
    TCurvDlg& dlg = w.OpenCurves();
    const int sphere = w.Sphere();
    dlg.UserSelect(CurvListId, sphere);
    const std::vector<int16_t> before = CurvTestTypes(w.History());
    dlg.UserClick(CurvTransparentId);
    ASSERT_EQ(w.History().Count(), static_cast<int>(before.size()) + 1);
    const TStep& made = *w.History().Last();
    EXPECT_EQ(made.type, StepTypeToggleTransparency);
    EXPECT_NE(made.variant, 0);
    EXPECT_EQ(made.refs[0], sphere);
    EXPECT_TRUE(w.Figure().surfaces[sphere].transparent);
    // Later steps, one of them undone: the 384 is no longer last and the redo list holds
    // a step.
    w.FreePoint("7", "7", "7");
    w.FreePoint("8", "8", "8");
    ASSERT_TRUE(w.UndoRedo(0));
    ASSERT_EQ(w.History().RedoSteps().size(), 1u);
    w.SetModified(false);
    dlg.UserClick(CurvTransparentId);
    std::vector<int16_t> expected = before;
    expected.push_back(StepTypePointByCoordinates3D);
    EXPECT_EQ(CurvTestTypes(w.History()), expected);
    EXPECT_TRUE(w.NumberedInOrder());
    EXPECT_TRUE(w.History().RedoSteps().empty());
    EXPECT_FALSE(w.Figure().surfaces[sphere].transparent);
    EXPECT_TRUE(w.IsModified());
    // The figure was rebuilt: the later point is there, the undone one is not.
    EXPECT_EQ(w.Figure().points3[w.Figure().LastPoint()].x, 7.0L);
    EXPECT_EQ(dlg.SelectedObject(), sphere);
}

TEST(CurvedObjectsDialog, RefazerRestoresAnObjectDeletedByAnyStep379AndNoOther) {
    // Deleted through the dialog, or through a step 379 made elsewhere, with later
    // steps after it.
    for (const bool throughDialog : {true, false}) {
        SCOPED_TRACE(throughDialog ? "dialog" : "step");
        TCurvTestWin w;
        TCurvDlg& dlg = w.OpenCurves();
        const int sphere = w.Sphere();
        const std::vector<int16_t> before = CurvTestTypes(w.History());
        if (throughDialog) {
            dlg.UserSelect(CurvListId, sphere);
            dlg.UserClick(CurvDeleteId);
        } else {
            ASSERT_TRUE(w.DeleteSurfaceStep(sphere));
        }
        ASSERT_FALSE(w.Figure().surfaces[sphere].inUse);
        // The cylinder too, so that two deletions stand in the history.
        ASSERT_TRUE(w.DeleteSurfaceStep(0));
        w.FreePoint("5", "5", "5");
        ASSERT_EQ(w.CountOfType(StepTypeDeleteSurface), 2);
        dlg.UserSelect(CurvListId, sphere);
        dlg.UserClick(CurvRestoreId);
        EXPECT_TRUE(w.Figure().surfaces[sphere].inUse);
        EXPECT_FALSE(w.Figure().surfaces[0].inUse);
        std::vector<int16_t> expected = before;
        expected.push_back(StepTypeDeleteSurface);
        expected.push_back(StepTypePointByCoordinates3D);
        EXPECT_EQ(CurvTestTypes(w.History()), expected);
        EXPECT_TRUE(w.NumberedInOrder());
        EXPECT_EQ(w.History()[static_cast<int>(before.size())].refs[0], w.Figure().surfaces[0].kind);
        EXPECT_EQ(dlg.ItemString(CurvListId, sphere).rfind("não utilizado", 0), std::string::npos);
    }
    // An object out of use without any step 379: nothing found, nothing changed; one
    // in use is not restored either.
    TCurvTestWin w;
    w.OpenCurves();
    const int steps = w.History().Count();
    w.Figure().surfaces[0].inUse = 0;
    EXPECT_FALSE(w.RestoreSurface(0));
    EXPECT_FALSE(w.RestoreSurface(w.Sphere()));
    EXPECT_FALSE(w.RestoreSurface(w.Figure().LastSurface() + 1));
    EXPECT_EQ(w.History().Count(), steps);
}

// Two spheres about one centre differ only by their radius: "refazer" takes out the
// step that deleted the chosen one, as a replay of that step would find it, not the
// first deletion on the same points.
TEST(CurvedObjectsDialog, RefazerTellsSpheresOnTheSamePointsApart) {
    TCurvTestWin w;
    const int first = w.Sphere();
    kv::TStep bigger(kv::StepTypeSphere, {w.Figure().surfaces[first].points[0], -1, 1});
    bigger.SetTexts("2", "", "");
    ASSERT_EQ(w.RunStep(bigger), 0);
    const int second = w.Figure().LastSurface();
    ASSERT_NE(second, first);
    ASSERT_TRUE(w.DeleteSurfaceStep(second));
    ASSERT_TRUE(w.DeleteSurfaceStep(first));
    ASSERT_FALSE(w.Figure().surfaces[first].inUse);
    ASSERT_FALSE(w.Figure().surfaces[second].inUse);
    EXPECT_TRUE(w.RestoreSurface(first));
    EXPECT_TRUE(w.Figure().surfaces[first].inUse);
    EXPECT_FALSE(w.Figure().surfaces[second].inUse);
    EXPECT_EQ(w.CountOfType(StepTypeDeleteSurface), 1);
    EXPECT_TRUE(w.RestoreSurface(second));
    EXPECT_TRUE(w.Figure().surfaces[second].inUse);
    EXPECT_EQ(w.CountOfType(StepTypeDeleteSurface), 0);
}

TEST(CurvedObjectsDialog, BothRemovalsRefusedWhenProtectedOrAtTheInitialMark) {
    TCurvTestWin w;
    TCurvDlg& dlg = w.OpenCurves();
    const int sphere = w.Sphere();
    ASSERT_TRUE(w.DeleteSurfaceStep(sphere));
    const int deletion = w.History().Count() - 1;
    ASSERT_EQ(w.ToggleTransparencyStep(1, 0), 0);
    const int transparency = w.History().Count() - 1;
    const std::vector<int16_t> types = CurvTestTypes(w.History());

    // Protected, the password asked and cancelled: both refused, nothing rebuilt.
    w.Protect();
    Script().AnswerDialog("ASKPW").Press(IdCancel);
    Script().AnswerDialog("ASKPW").Press(IdCancel);
    dlg.UserSelect(CurvListId, sphere);
    dlg.UserClick(CurvRestoreId);
    dlg.UserSelect(CurvListId, 0);
    dlg.UserClick(CurvTransparentId);
    EXPECT_EQ(CurvTestTypes(w.History()), types);
    EXPECT_FALSE(w.Figure().surfaces[sphere].inUse);
    EXPECT_TRUE(w.Figure().surfaces[0].transparent);

    // Unprotected, but a step at or before the initial-history mark stays.
    Script().Clear();
    w.Protection().mask = 0;
    w.Protection().unlocked = 1;
    struct TMarkCase {
        int16_t mark;
        bool removed;
    } cases[] = {{static_cast<int16_t>(transparency), false}, {static_cast<int16_t>(transparency - 1), true}};
    for (const TMarkCase& c : cases) {
        w.History().initialMark = c.mark;
        EXPECT_EQ(w.RemoveSurfaceTransparency(0), c.removed) << c.mark;
        EXPECT_EQ(w.RestoreSurface(sphere), false) << c.mark; // the deletion lies before every mark here
    }
    EXPECT_FALSE(w.Figure().surfaces[0].transparent);
    w.History().initialMark = static_cast<int16_t>(deletion - 1);
    EXPECT_TRUE(w.RestoreSurface(sphere));
    EXPECT_TRUE(w.Figure().surfaces[sphere].inUse);
    EXPECT_EQ(w.CountOfType(StepTypeDeleteSurface), 0);
    EXPECT_EQ(w.CountOfType(StepTypeToggleTransparency), 0);
    EXPECT_TRUE(Script().Records().empty());
}

// --- saved after "refazer" ----------------------------------------------------------------------

namespace {

// The Python reader's lines for a file; empty when there is no interpreter.
std::string CurvTestPythonRead(const std::string& path) {
    if (std::system("python3 -c '' >/dev/null 2>&1") != 0) return {};
    const std::string command =
        std::string("python3 ") + KORVANE_SOURCE_DIR + "/tools/read_solid_doc.py '" + path + "' 2>&1";
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[512];
        while (fgets(buffer, sizeof buffer, pipe))
            out += buffer;
        pclose(pipe);
    }
    return out;
}

} // namespace

TEST(CurvedObjectsDialog, ADocumentSavedAfterRefazerOpensWithTheSameHistoryAndEveryLaterList) {
    const std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / "curv_refazer";
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "refazer.kv3").string();

    TCurvTestWin w;
    TCurvDlg& dlg = w.OpenCurves();
    const int sphere = w.Sphere();
    dlg.UserSelect(CurvListId, sphere);
    dlg.UserClick(CurvDeleteId);
    // Later steps after the deletion, and a list after the history.
    w.FreePoint("5", "5", "5");
    w.FreePoint("6", "5", "5");
    w.Highlights().push_back(THighlightNode{0, 1, 3, 4});
    dlg.UserSelect(CurvListId, sphere);
    dlg.UserClick(CurvRestoreId);
    ASSERT_EQ(w.CountOfType(StepTypeDeleteSurface), 0);
    w.SetFileName(path);
    ASSERT_TRUE(w.WriteBody());

    TFigrRWin reopened(nullptr, "sem nome2.kv3");
    reopened.SetFileName(path);
    ASSERT_EQ(reopened.ReadDocument(), 0);
    reopened.DiscardFile();
    ASSERT_EQ(reopened.History().Count(), w.History().Count());
    for (int i = 0; i < w.History().Count(); ++i) {
        const TStep &a = w.History()[i], &b = reopened.History()[i];
        EXPECT_EQ(b.number, i);
        EXPECT_EQ(b.type, a.type) << i;
        for (int k = 0; k < StepRefCount; ++k)
            EXPECT_EQ(b.refs[k], a.refs[k]) << i << " ref " << k;
    }
    EXPECT_EQ(reopened.Figure().LastPoint(), w.Figure().LastPoint());
    EXPECT_EQ(reopened.Figure().LastSurface(), w.Figure().LastSurface());
    EXPECT_TRUE(reopened.Figure().surfaces[sphere].inUse);
    ASSERT_EQ(reopened.Highlights().size(), 1u);
    EXPECT_EQ(reopened.Highlights()[0].colour, 4);

    // The file as an independent reader sees it: one line per step, numbered in order,
    // every list after the history whole and nothing after the last.
    const std::string read = CurvTestPythonRead(path);
    if (read.empty()) GTEST_SKIP() << "no python3";
    std::ostringstream expected;
    for (int i = 0; i < w.History().Count(); ++i) {
        const TStep& s = w.History()[i];
        expected << "step " << i << ' ' << s.type << ' ' << static_cast<int>(s.variant);
        for (int k = 0; k < 5; ++k)
            expected << ' ' << s.refs[k];
        expected << '\n';
    }
    expected << "lists traces=0 labels=0 measures=0 functions=0 pictures=0 highlights=1 notes=-1\n";
    expected << "end " << std::filesystem::file_size(path) << '\n';
    EXPECT_EQ(read, expected.str());
    std::filesystem::remove_all(dir);
}
