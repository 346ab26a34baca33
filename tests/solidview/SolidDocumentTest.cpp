// The solid document body (".kv3"): golden bodies written by an independent script
// (tools/golden_solid_doc.py) are read field by field and written back byte for
// byte; every hostile value and every cut of a sound body is refused with 11; through
// the window, a refused file leaves the open figure as it was, a saved figure opens
// again with the same history and coordinates and saves to the same bytes, and the
// format versions 13, 14 and 15 are told apart.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "engine/dialogs/SlideDlg.h"
#include "engine/dialogs/ToolDlg.h"
#include "engine/exec/BasicSteps.h"
#include "engine/exec/CommonRows.h"
#include "engine/exec/Dispatch.h"
#include "engine/exec/ModelReplay.h"
#include "engine/support/ListsFollowTable.h"
#include "solid/exec/SolidExec.h"
#include "solidview/FigrRWin.h"
#include "solidview/doc/SolidKindDocument.h"
#include "solidview/io/SolidDocumentIo.h"
#include "solidview/support/SolidStepRecipes.h"
#include "solidview/support/SolidViewTestWin.h"
#include "solidview/support/SolidWinRig.h"
#include "support/Files.h"
#include "support/Mutate.h"
#include "support/ScriptedMessages.h"

using namespace kv;

namespace {

constexpr const char* SolidGoldenScript = "tools/golden_solid_doc.py";
constexpr const char* SolidGoldenPath = "/home/ana/figuras/cubo.kv3";

kvtest::Bytes SolidGolden(const std::string& name) {
    return kvtest::DataFile("document/" + name, SolidGoldenScript);
}

const TExecutorTable& SolidDocTable() {
    static const TExecutorTable table(EngineCommonRows(), SolidExecutorRows());
    return table;
}

// A body read into a fresh model and replayed: 0 or the reader's code.
int ReadSolidBody(const kvtest::Bytes& bytes, TSolidDocModel& m) {
    TBinaryReader r(bytes);
    const int code = ReadSolidDocument(r, m);
    if (code == 0) {
        TSolidKindDocument kind;
        ReplayModel(m, SolidDocTable(), *kind.Hooks(m));
    }
    return code;
}

kvtest::Bytes WriteSolidBody(const TSolidDocModel& m, const char* path = SolidGoldenPath) {
    TBinaryWriter w;
    EXPECT_TRUE(WriteSolidDocument(w, m, path));
    return w.Data();
}

TEST(SolidDocumentBody, EmptyGoldenReadsEveryValueAndWritesBackByteForByte) {
    const kvtest::Bytes golden = SolidGolden("empty.body");
    ASSERT_FALSE(golden.empty());
    TSolidDocModel m;
    ASSERT_EQ(ReadSolidBody(golden, m), 0);
    const TSolidWindowValues& v = m.windowValues;
    EXPECT_EQ(m.figure->LastPoint(), -1);
    EXPECT_EQ(v.decimals, 3);
    EXPECT_EQ(v.mouseMode, 124);
    EXPECT_EQ(m.TViewModel::view.State().pointSize, 5);
    EXPECT_EQ(v.anim.framesPerRange, 200);
    EXPECT_EQ(v.anim.pageSize, 20);
    EXPECT_TRUE(m.axes.opaqueLabels);
    EXPECT_EQ(m.dashed.color, 7);
    EXPECT_EQ(m.view.mode, SolidModeShown);
    EXPECT_EQ(v.labelPosition, SolidLabelsBeside);
    EXPECT_EQ(m.macro.first, 1);
    EXPECT_EQ(m.macro.last, 2);
    EXPECT_EQ(v.pictexMode, 1);
    EXPECT_TRUE(v.showUnits);
    EXPECT_TRUE(m.options.assumeConvex);
    EXPECT_FALSE(m.options.fixedAxisLengths);
    EXPECT_TRUE(m.axes.axesShown);
    EXPECT_TRUE(m.view.labelsInDotted);
    EXPECT_TRUE(m.dashed.colorize);
    EXPECT_TRUE(v.state.copyAttributes);
    EXPECT_FALSE(v.state.fillCopy);
    EXPECT_TRUE(m.view.highlights);
    EXPECT_FALSE(m.graphStored);
    EXPECT_FALSE(m.notesStored);
    const TViewState& view = m.TViewModel::view.State();
    EXPECT_EQ(view.centre.x, 1.5L);
    EXPECT_EQ(view.centre.y, -2.0L);
    EXPECT_EQ(view.halfWidth, 4.0L);
    EXPECT_EQ(view.zoomFactor, 1.25L);
    EXPECT_EQ(v.anim.speed, 0.125L);
    // Ten degrees in the file, radians in the window.
    EXPECT_NEAR(static_cast<double>(m.options.rotationStep), 3.14159265358979323846 / 18, 1e-15);
    EXPECT_EQ(v.measureDialogX, 120);
    EXPECT_EQ(v.measureDialogY, 80);
    EXPECT_EQ(v.animVars[5].minimum, -5.0L);
    EXPECT_EQ(v.animVars[2].value, 0.75L);
    EXPECT_EQ(m.options.axisLengths.z, 5.0L);
    EXPECT_EQ(m.camera.observer.x, 50.0L);
    EXPECT_EQ(m.camera.observer.y, 70.0L);
    EXPECT_EQ(v.heading, "Cubo de teste");
    EXPECT_EQ(WriteSolidBody(m), golden);
}

TEST(SolidDocumentBody, CubeGoldenReplaysItsPointsAndWritesBackByteForByte) {
    const kvtest::Bytes golden = SolidGolden("cube.body");
    ASSERT_GT(golden.size(), SolidPointBlockOffset + 30);
    TSolidDocModel m;
    ASSERT_EQ(ReadSolidBody(golden, m), 0);
    const TFigureModel& f = *m.figure;
    ASSERT_EQ(f.LastPoint(), 7);
    EXPECT_EQ(m.history.Count(), 8);
    // The corners (x, y, z) with each coordinate 0 or 2, x fastest.
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(f.points3[i].x, (i & 1) ? 2.0L : 0.0L) << i;
        EXPECT_EQ(f.points3[i].y, (i & 2) ? 2.0L : 0.0L) << i;
        EXPECT_EQ(f.points3[i].z, (i & 4) ? 2.0L : 0.0L) << i;
    }
    // Block 13 starts at body offset 946: the last corner's x there is 2.
    TBinaryReader at(golden.data() + SolidPointBlockOffset + 7 * 30, 10);
    EXPECT_EQ(at.Real10(), 2.0L);
    ASSERT_EQ(m.highlights.size(), 1u);
    EXPECT_EQ(m.highlights[0].b, 7);
    EXPECT_EQ(m.highlights[0].widthWord, 1003);
    EXPECT_TRUE(m.notesStored);
    EXPECT_EQ(m.notes, "aresta e diagonal");
    EXPECT_EQ(m.macro.given[1], 1);
    const kvtest::Bytes written = WriteSolidBody(m);
    EXPECT_EQ(written, golden) << "first difference at " << kvtest::FirstDifference(written, golden);
}

TEST(SolidDocumentBody, EveryHostileValueIsRefusedWith11) {
    const char* const names[] = {
        "bad_extra_animation_4",
        "bad_extra_animation_neg",
        "bad_mouse_mode_low",
        "bad_mouse_mode_high",
        "bad_display_mode_4",
        "bad_display_mode_neg",
        "bad_label_position",
        "bad_decimals_16",
        "bad_decimals_neg",
        "bad_slider_range_0",
        "bad_slider_page_0",
        "bad_real_nan",
        "bad_real_inf",
        "bad_half_size_0",
        "bad_half_size_neg",
        "bad_zoom_1",
        "bad_heading_unterminated",
        "bad_path_unterminated",
        "bad_label_map_high",
        "bad_label_map_low",
        "bad_point_type_5",
        "bad_point_type_neg",
        "bad_last_point_7878",
        "bad_last_point_neg2",
        "bad_cut_in_notes",
        "bad_trailing_byte",
    };
    for (const char* name : names) {
        const kvtest::Bytes bytes = SolidGolden(std::string(name) + ".body");
        ASSERT_FALSE(bytes.empty()) << name;
        TSolidDocModel m;
        TBinaryReader r(bytes);
        EXPECT_EQ(ReadSolidDocument(r, m), 11) << name;
    }
}

TEST(SolidDocumentBody, EveryCutOfASoundBodyIsRefused) {
    const kvtest::Bytes golden = SolidGolden("cube.body");
    ASSERT_FALSE(golden.empty());
    // One model for every cut: a refused read leaves it to be dropped, and the
    // reader's answer does not depend on what an earlier cut left in it.
    TSolidDocModel m;
    for (size_t n = 0; n < golden.size(); ++n) {
        TBinaryReader r(golden.data(), n);
        ASSERT_EQ(ReadSolidDocument(r, m), 11) << "cut at " << n;
    }
}

TEST(SolidDocumentBody, SeededMutationsAreRefusedOrReadIntoAFigureThatWritesAndReadsAgain) {
    const kvtest::Bytes golden = SolidGolden("cube.body");
    ASSERT_FALSE(golden.empty());
    std::mt19937 rng(20261215);
    int accepted = 0;
    for (int round = 0; round < 200; ++round) {
        const kvtest::Bytes bytes = kvtest::Mutate(golden, rng);
        TSolidDocModel m;
        const int code = ReadSolidBody(bytes, m);
        ASSERT_TRUE(code == 0 || code == 11) << "round " << round;
        if (code != 0) continue;
        ++accepted;
        // What was read is a document again.
        const kvtest::Bytes written = WriteSolidBody(m);
        TSolidDocModel again;
        ASSERT_EQ(ReadSolidBody(written, again), 0) << "round " << round;
        EXPECT_EQ(again.figure->LastPoint(), m.figure->LastPoint()) << "round " << round;
        EXPECT_EQ(WriteSolidBody(again), written) << "round " << round;
    }
    EXPECT_GT(accepted, 0);
}

// --- through the window ------------------------------------------------------------------------

class SolidDocumentWindow : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::path(::testing::TempDir()) /
               ("solid_doc_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::string Path(const std::string& name) const { return (dir_ / name).string(); }

    int Open(TFigrRWin& w, const std::string& path) {
        w.SetFileName(path);
        const int code = w.ReadDocument();
        w.DiscardFile();
        return code;
    }
    kvtest::Bytes Save(TFigrRWin& w, const std::string& path) {
        w.SetFileName(path);
        EXPECT_TRUE(w.WriteBody());
        return kvtest::ReadFileBytes(path);
    }
    // A golden file copied where the window reads it.
    std::string Golden(const std::string& name) {
        const kvtest::Bytes bytes = SolidGolden(name);
        EXPECT_FALSE(bytes.empty()) << name;
        kvtest::WriteFileBytes(Path(name), bytes);
        return Path(name);
    }
    // A golden body behind this window's header and style block.
    std::string GoldenBody(const std::string& name) {
        TFigrRWin w(nullptr, "header.kv3");
        const std::string header = Path("header.kv3");
        EXPECT_TRUE(w.OpenDocumentForWrite(header));
        EXPECT_TRUE(w.CloseFile());
        kvtest::Bytes bytes = kvtest::ReadFileBytes(header);
        const kvtest::Bytes body = SolidGolden(name);
        bytes.insert(bytes.end(), body.begin(), body.end());
        kvtest::WriteFileBytes(Path(name + ".kv3"), bytes);
        return Path(name + ".kv3");
    }

    std::filesystem::path dir_;
};

TEST_F(SolidDocumentWindow, OpenedCubeHasItsHistoryObserverAndModeAndSavesToTheSameBytesTwice) {
    TFigrRWin w(nullptr, "sem nome1.kv3");
    ASSERT_EQ(Open(w, Golden("cube.kv3")), 0);
    EXPECT_EQ(w.History().Count(), 8);
    EXPECT_EQ(w.Figure().LastPoint(), 7);
    EXPECT_EQ(w.Figure().points3[7].z, 2.0L);
    EXPECT_EQ(w.DisplayMode(), SolidModeShown);
    EXPECT_EQ(w.Decimals(), 3);
    EXPECT_EQ(w.MouseMode(), 124);
    EXPECT_EQ(w.FigureDescription(), "Cubo de teste");
    EXPECT_FALSE(w.IsModified());
    const TVec3 observer = w.Camera().observer;
    const kvtest::Bytes first = Save(w, Path("again.kv3"));
    TFigrRWin reopened(nullptr, "sem nome2.kv3");
    ASSERT_EQ(Open(reopened, Path("again.kv3")), 0);
    EXPECT_EQ(reopened.History().Count(), 8);
    EXPECT_EQ(reopened.Camera().observer.x, observer.x);
    EXPECT_EQ(reopened.Camera().observer.y, observer.y);
    EXPECT_EQ(reopened.Camera().observer.z, observer.z);
    for (int i = 0; i <= 7; ++i) {
        EXPECT_EQ(reopened.Figure().points3[i].x, w.Figure().points3[i].x) << i;
        EXPECT_EQ(reopened.Figure().points3[i].y, w.Figure().points3[i].y) << i;
    }
    const kvtest::Bytes second = Save(reopened, Path("again.kv3"));
    EXPECT_EQ(second, first) << "first difference at " << kvtest::FirstDifference(second, first);
}

TEST_F(SolidDocumentWindow, AFigureBuiltInTheWindowOpensAgainWithItsHistoryCoordinatesObserverAndMode) {
    TFigrRWin w(nullptr, "sem nome1.kv3");
    ASSERT_EQ(w.AddLibrarySolidStep(317, "2", -1, false), 0); // cubo
    ASSERT_EQ(w.AddLibrarySolidStep(317, "1/3", 5, false), 0);
    ASSERT_EQ(w.Figure().LastPoint(), 15);
    w.SetDisplayMode(SolidModeDotted);
    w.Camera().observer = TVec3(61, 79.5L, 59);
    w.SetDecimals(7);
    w.SetFigureDescription("dois cubos");
    const std::string path = Path("dois.kv3");
    const kvtest::Bytes first = Save(w, path);
    ASSERT_FALSE(first.empty());

    TFigrRWin reopened(nullptr, "sem nome2.kv3");
    ASSERT_EQ(Open(reopened, path), 0);
    ASSERT_EQ(reopened.History().Count(), 2);
    EXPECT_EQ(reopened.History()[1].FieldText(0), "1/3");
    ASSERT_EQ(reopened.Figure().LastPoint(), 15);
    EXPECT_EQ(reopened.Figure().LastFace(), w.Figure().LastFace());
    // Every coordinate to the last bit of the 80-bit value.
    for (int i = 0; i <= 15; ++i) {
        const TVec3 a = w.Figure().points3[i], b = reopened.Figure().points3[i];
        EXPECT_TRUE(a.x == b.x && a.y == b.y && a.z == b.z) << i;
    }
    EXPECT_EQ(reopened.Camera().observer.y, 79.5L);
    EXPECT_EQ(reopened.DisplayMode(), SolidModeDotted);
    EXPECT_EQ(reopened.Decimals(), 7);
    EXPECT_EQ(reopened.FigureDescription(), "dois cubos");
    const kvtest::Bytes second = Save(reopened, path);
    EXPECT_EQ(second, first) << "first difference at " << kvtest::FirstDifference(second, first);
}

TEST_F(SolidDocumentWindow, TheDialogsOpenWhenSavedOpenAgainWithTheDocument) {
    TFigrRWin w(nullptr, "sem nome1.kv3");
    w.SetReadSettings(false);
    w.SetWriteSettings(false);
    ASSERT_TRUE(w.Create());
    w.Show();
    ASSERT_EQ(Open(w, GoldenBody("dialogs.body")), 0);
    struct Case {
        int variable;
        bool open;
    };
    for (const Case c :
         {Case{0, true}, Case{1, false}, Case{2, false}, Case{3, false}, Case{4, true}, Case{5, false}}) {
        const TSlideDlg* slider = w.VariableSlider(c.variable);
        EXPECT_EQ(slider != nullptr && slider->IsVisible(), c.open) << c.variable;
    }
    ASSERT_NE(w.Toolbar(), nullptr);
    EXPECT_TRUE(w.Toolbar()->IsVisible());
    // Saved as they stand, they are open in the file again.
    const kvtest::Bytes saved = Save(w, Path("dialogs_saved.kv3"));
    const size_t body = kvtest::ReadFileBytes(Path("header.kv3")).size();
    ASSERT_GT(saved.size(), body + 90);
    EXPECT_EQ(saved[body + 70], 1);
    EXPECT_EQ(saved[body + 73], 1);
    EXPECT_EQ(saved[body + 78], 0);
    EXPECT_EQ(saved[body + 77], 1);
}

// Read before the window is made, the document's dialogs wait for the window to be
// shown: saved meanwhile they are still open in the file (as the window would show
// them), and once the window is shown they open.
TEST_F(SolidDocumentWindow, TheDialogsOfADocumentReadBeforeTheWindowIsMadeStayInItsSavesAndOpenWhenShown) {
    TFigrRWin w(nullptr, "sem nome1.kv3");
    w.SetReadSettings(false);
    w.SetWriteSettings(false);
    ASSERT_EQ(Open(w, GoldenBody("dialogs.body")), 0);
    const kvtest::Bytes saved = Save(w, Path("dialogs_saved.kv3"));
    const size_t body = kvtest::ReadFileBytes(Path("header.kv3")).size();
    ASSERT_GT(saved.size(), body + 90);
    EXPECT_EQ(saved[body + 70], 1);
    EXPECT_EQ(saved[body + 73], 1);
    EXPECT_EQ(saved[body + 78], 0);
    EXPECT_EQ(saved[body + 77], 1);
    // Opened in a window not yet made, the saved file saves to the same bytes.
    TFigrRWin again(nullptr, "sem nome2.kv3");
    again.SetReadSettings(false);
    again.SetWriteSettings(false);
    ASSERT_EQ(Open(again, Path("dialogs_saved.kv3")), 0);
    EXPECT_EQ(Save(again, Path("dialogs_saved.kv3")), saved);

    ASSERT_TRUE(w.Create());
    w.Show();
    for (const int variable : {0, 4}) {
        const TSlideDlg* slider = w.VariableSlider(variable);
        EXPECT_TRUE(slider != nullptr && slider->IsVisible()) << variable;
    }
    EXPECT_EQ(w.VariableSlider(1), nullptr);
    ASSERT_NE(w.Toolbar(), nullptr);
    EXPECT_TRUE(w.Toolbar()->IsVisible());
}

TEST_F(SolidDocumentWindow, ASaveThatCannotBeWrittenShows412AndLeavesWhatWasThere) {
    TFigrRWin w(nullptr, "sem nome1.kv3");
    const std::string golden = Golden("cube.kv3");
    ASSERT_EQ(Open(w, golden), 0);
    const kvtest::Bytes before = kvtest::ReadFileBytes(golden);
    std::filesystem::create_directories(Path("pasta.kv3"));
    const std::string targets[] = {Path("pasta.kv3"), Path("sem/pasta/cubo.kv3")};
    for (const std::string& target : targets) {
        kvtest::Script().Clear();
        w.SetFileName(target);
        EXPECT_FALSE(w.Save()) << target;
        EXPECT_EQ(kvtest::CountMessages(12), 1) << target;
    }
    EXPECT_TRUE(std::filesystem::is_directory(Path("pasta.kv3")));
    EXPECT_FALSE(std::filesystem::exists(Path("sem")));
    EXPECT_EQ(kvtest::ReadFileBytes(golden), before);
}

TEST_F(SolidDocumentWindow, FormatVersionsThirteenAndFourteenOpenAndFifteenIsRefused) {
    struct Case {
        const char* file;
        int code;
    };
    const Case cases[] = {{"cube.kv3", 0}, {"cube_v13.kv3", 0}, {"cube_v15.kv3", 11}, {"empty.kv3", 0}};
    for (const Case& c : cases) {
        TFigrRWin w(nullptr, "sem nome1.kv3");
        EXPECT_EQ(Open(w, Golden(c.file)), c.code) << c.file;
        if (c.code == 0) {
            EXPECT_EQ(w.History().Count(), std::string(c.file) == "empty.kv3" ? 0 : 8) << c.file;
        }
    }
}

// The 3-D view level alone has no document of its own: a solid's file, which the solid
// window opens, is refused there rather than taken as an empty figure.
TEST_F(SolidDocumentWindow, TheViewLevelAloneRefusesTheSolidsFileAndKeepsItsFigure) {
    const std::string cube = Golden("cube.kv3");
    TFigrRWin solid(nullptr, "sem nome1.kv3");
    ASSERT_EQ(Open(solid, cube), 0);
    kvtest::TSolidViewTestWin view;
    view.UnitCube();
    const int points = view.Figure().LastPoint(), steps = view.History().Count();
    view.SetFileName(cube);
    EXPECT_EQ(view.ReadDocument(), 11);
    view.DiscardFile();
    EXPECT_EQ(view.Figure().LastPoint(), points);
    EXPECT_EQ(view.History().Count(), steps);
}

TEST_F(SolidDocumentWindow, ARefusedFileLeavesTheOpenFigureAsItWas) {
    TFigrRWin w(nullptr, "sem nome1.kv3");
    ASSERT_EQ(Open(w, Golden("cube.kv3")), 0);
    w.SetModified(true);
    const char* const hostile[] = {"bad_display_mode_4", "bad_real_nan", "bad_label_map_high",
                                   "bad_cut_in_notes", "bad_trailing_byte"};
    for (const char* name : hostile) {
        EXPECT_EQ(Open(w, GoldenBody(std::string(name) + ".body")), 11) << name;
        EXPECT_EQ(w.History().Count(), 8) << name;
        EXPECT_EQ(w.Figure().LastPoint(), 7) << name;
        EXPECT_EQ(w.DisplayMode(), SolidModeShown) << name;
        EXPECT_TRUE(w.IsModified()) << name;
    }
    // Version 15 as well: nothing of it is read.
    EXPECT_EQ(Open(w, Golden("cube_v15.kv3")), 11);
    EXPECT_EQ(w.History().Count(), 8);
}

// A cube (points 0..7, faces 0..5, no curved object) and then one step naming an
// object no step before it made, each well inside the tables: refused with 11 and
// the open figure kept. A step naming only what exists before it opens.
TEST_F(SolidDocumentWindow, StepsNamingObjectsThatDoNotExistYetRefuseTheFile) {
    const auto withStep = [&](const char* name, const TStep& step, bool opens) {
        TFigrRWin writer(nullptr, "sem nome1.kv3");
        EXPECT_EQ(writer.AddLibrarySolidStep(317, "2", -1, false), 0); // cubo
        std::vector<TStep> steps;
        for (const TStep& s : writer.History().Steps())
            steps.emplace_back().CopyFrom(s);
        steps.emplace_back().CopyFrom(step);
        steps.back().number = static_cast<int16_t>(steps.size() - 1);
        EXPECT_EQ(writer.History().Assign(std::move(steps)), 0);
        // A save writes only what opens again: the refused file is what it would write.
        writer.SetFileName(Path(name));
        EXPECT_EQ(writer.WriteBody(), opens);
        if (!opens) kvtest::WriteFileBytes(Path(name), writer.SavedContent());
        return Path(name);
    };
    TFigrRWin w(nullptr, "sem nome2.kv3");
    ASSERT_EQ(Open(w, Golden("cube.kv3")), 0);
    w.SetModified(true);
    TStep faceColour(381, {6, 3});
    TStep surfaceColour(382, {0, 3});
    TStep deleted(141, {0, 8});
    TStep listedFace(380, {0, 1, 8});
    listedFace.variant = 1;
    listedFace.refs[StepRefCount - 1] = 3;
    const struct {
        const char* what;
        TStep step;
        int code;
    } cases[] = {
        {"foot on the line through a point past the last", TStep(402, {0, 1, 8}), 11},
        {"colour of face 6", faceColour, 11},
        {"colour of curved object 0", surfaceColour, 11},
        {"deleted point 8", deleted, 11},
        {"face through point 8", listedFace, 11},
        {"foot on the line through points that exist", TStep(402, {0, 1, 7}), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = withStep("passo.kv3", c.step, c.code == 0);
        if (c.code != 0) {
            EXPECT_EQ(Open(w, path), 11);
            EXPECT_EQ(w.History().Count(), 8);
            EXPECT_EQ(w.Figure().LastPoint(), 7);
            EXPECT_TRUE(w.IsModified());
            continue;
        }
        TFigrRWin reader(nullptr, "sem nome3.kv3");
        EXPECT_EQ(Open(reader, path), 0);
        EXPECT_EQ(reader.History().Count(), 2);
    }
}

} // namespace

// A version-13 document names curved objects by their index in the curved-object
// table (tools/golden_solid_doc.py: a sphere about point 2 through point 3, the line
// through points 0 and 1 cut with sphere 0, then sphere 0 deleted). The first replay
// rewrites those steps into the current form, the figure comes out whole, and a save
// writes the current form, which opens again to the same steps and points.
TEST_F(SolidDocumentWindow, AVersionThirteenDocumentsCurvedStepsAreRewrittenOnReading) {
    TFigrRWin w(nullptr, "sem nome1.kv3");
    ASSERT_EQ(Open(w, Golden("sphere_v13.kv3")), 0);
    ASSERT_EQ(w.History().Count(), 7);
    const TStep& cut = w.History()[5];
    ASSERT_EQ(cut.type, 374);
    EXPECT_EQ(cut.refs[2], 2) << "the sphere's centre";
    EXPECT_EQ(cut.refs[3], 3) << "the sphere's point";
    const TStep& deletion = w.History()[6];
    ASSERT_EQ(deletion.type, 379);
    const int16_t rewrittenDeletion[] = {3, 2, 3, -1, -1}; // kind sphere, its four defining points
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(deletion.refs[k], rewrittenDeletion[k]) << k;
    EXPECT_EQ(deletion.reals[0], 2.0L) << "the sphere's radius";
    const TFigureModel& f = w.Figure();
    EXPECT_EQ(f.readingVersion, CurrentFormatVersion);
    ASSERT_EQ(f.LastPoint(), 5);
    ASSERT_EQ(f.LastSurface(), 0);
    EXPECT_EQ(f.surfaces[0].inUse, 0);
    for (int i : {4, 5}) {
        ASSERT_TRUE(f.IsPointDefined(i)) << i;
        EXPECT_NEAR(static_cast<double>(fabsl(f.points3[i].x)), 2.0, 1e-15) << i;
        EXPECT_NEAR(static_cast<double>(f.points3[i].y), 0.0, 1e-15) << i;
        EXPECT_NEAR(static_cast<double>(f.points3[i].z), 0.0, 1e-15) << i;
    }
    EXPECT_NE(f.points3[4].x, f.points3[5].x);

    Save(w, Path("again.kv3"));
    TFigrRWin reopened(nullptr, "sem nome2.kv3");
    ASSERT_EQ(Open(reopened, Path("again.kv3")), 0);
    EXPECT_EQ(reopened.History().Count(), 7);
    for (int s : {5, 6})
        for (int k = 0; k < 7; ++k)
            EXPECT_EQ(reopened.History()[s].refs[k], w.History()[s].refs[k]) << s << " " << k;
    ASSERT_EQ(reopened.Figure().LastPoint(), 5);
    for (int i : {4, 5}) {
        EXPECT_EQ(reopened.Figure().points3[i].x, f.points3[i].x) << i;
        EXPECT_EQ(reopened.Figure().points3[i].z, f.points3[i].z) << i;
    }
    EXPECT_EQ(reopened.Figure().surfaces[0].inUse, 0);
}

// A file written before the lists followed the point table names a given point past
// the cube's eight: it opens, and after the replay that entry is gone.
TEST_F(SolidDocumentWindow, AGivenPointPastTheLastGoesWhenTheDocumentIsOpened) {
    TFigrRWin w(nullptr, "sem nome1.kv3");
    ASSERT_EQ(Open(w, GoldenBody("stale_macro_point.body")), 0);
    ASSERT_EQ(w.Figure().LastPoint(), 7);
    EXPECT_EQ(w.EngineModel().macro.given[0], 0);
    EXPECT_EQ(w.EngineModel().macro.GivenCount(), 1);
    Save(w, Path("again.kv3"));
    TFigrRWin reopened(nullptr, "sem nome2.kv3");
    ASSERT_EQ(Open(reopened, Path("again.kv3")), 0);
    EXPECT_EQ(reopened.EngineModel().macro.GivenCount(), 1);
}

namespace {

kvtest::Bytes HighlightBytes(TFigrRWin& w) {
    TBinaryWriter out;
    WriteHighlights(out, w.SolidViewModel().highlights);
    return out.Data();
}

} // namespace

// Random figures of free points and cubes, undone and redone, with entries in the
// macro's lists and highlighted segments between their points, and steps of every
// type the window makes, each through its commands (the recipes of the step round
// trip: one of the other commands or a solid of the library, drawn alike); every
// other figure starts as the sample figure the recipes name. The lists follow the
// point table, and the saved document opens again with the same history, points,
// tables and lists, saves the same bytes, and after one undo in both windows holds
// the same figure again.
TEST_F(SolidDocumentWindow, AfterRandomEditsWithUndoAndRedoTheSavedDocumentOpensTheSame) {
    const std::vector<kvtest::TSolidRecipe>& recipes = kvtest::SolidStepRecipes();
    std::vector<size_t> commands, library;
    for (size_t i = 0; i < recipes.size(); ++i)
        (recipes[i].how.rfind("Unidades > Poliedro > Classicos", 0) == 0 ? library : commands).push_back(i);
    for (unsigned seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        kvtest::TSolidRigWin w;
        w.Cleared();
        if (seed % 2 == 0) kvtest::SolidSampleFigure(w);
        std::mt19937 rng(seed);
        std::uniform_int_distribution<int> coordinate(-5, 5);
        for (int edit = 0; edit < 40; ++edit) {
            const TFigureModel& f = w.Figure();
            switch (kvtest::RandomBelow(rng, 8)) {
            case 0: {
                const std::string x = std::to_string(coordinate(rng)), y = std::to_string(coordinate(rng)),
                                  z = std::to_string(coordinate(rng));
                w.FreePoint(x.c_str(), y.c_str(), z.c_str());
                break;
            }
            case 1:
                w.AddLibrarySolidStep(kvtest::SolidRigCubeType,
                                      std::to_string(1 + kvtest::RandomBelow(rng, 3)), -1, false);
                break;
            case 2:
            case 3:
                kvtest::UndoOrRedo(w, rng);
                break;
            case 4:
                kvtest::RandomEngineListEntry(w.EngineModel(), rng, false);
                break;
            case 5:
            case 6: {
                // Half of the draws one of the commands, half a solid of the library.
                const std::vector<size_t>& from = kvtest::RandomBelow(rng, 2) ? library : commands;
                const kvtest::TSolidRecipe& r = recipes[from[static_cast<size_t>(
                    kvtest::RandomBelow(rng, static_cast<int>(from.size())))]];
                SCOPED_TRACE(r.how);
                r.make(w);
                kvtest::Script().Clear();
                break;
            }
            default:
                if (f.LastPoint() >= 0)
                    w.SolidViewModel().highlights.push_back(
                        THighlightNode{kvtest::AnyPoint(f, rng), kvtest::AnyPoint(f, rng), 2, 3});
                break;
            }
            ASSERT_TRUE(kvtest::EngineListsWithinTable(w.EngineModel())) << "edit " << edit;
            for (const THighlightNode& n : w.SolidViewModel().highlights)
                ASSERT_TRUE(n.a <= f.LastPoint() && n.b <= f.LastPoint()) << "edit " << edit;
        }
        const kvtest::Bytes saved = Save(w, Path("r.kv3"));
        TFigrRWin reopened(nullptr, "sem nome2.kv3");
        ASSERT_EQ(Open(reopened, Path("r.kv3")), 0);
        kvtest::ExpectSameHistoryAndPoints(w, reopened);
        kvtest::ExpectSameSolidFigure(w, reopened);
        EXPECT_EQ(HighlightBytes(reopened), HighlightBytes(w));
        EXPECT_EQ(reopened.EngineModel().macro.given, w.EngineModel().macro.given);
        EXPECT_EQ(reopened.EngineModel().macro.result, w.EngineModel().macro.result);
        // Saved again where it came from (the document keeps its path): the same file.
        const kvtest::Bytes again = Save(reopened, Path("r.kv3"));
        EXPECT_EQ(again.size(), saved.size());
        EXPECT_EQ(kvtest::FirstDifference(again, saved), saved.size());
        // One undo in both: the same figure again.
        EXPECT_EQ(reopened.UndoRedo(0), w.UndoRedo(0));
        kvtest::ExpectSameSolidFigure(w, reopened);
    }
}
