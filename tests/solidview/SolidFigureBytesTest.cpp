// Random solid figures, a few hundred of them (seeded), each made of free points,
// cubes, undo and redo, entries in the macro's lists, highlighted segments and steps of
// every type the window makes through its commands (the recipes of the step round trip),
// are saved, opened in a fresh window and saved again: the same bytes. A difference is
// named by the block and value of the body it falls in. Beside them, the two figures
// that showed such differences, each alone.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/support/ListsFollowTable.h"
#include "solidview/FigrRWin.h"
#include "solidview/io/SolidDocumentIo.h"
#include "solidview/support/SolidStepRecipes.h"
#include "solidview/support/SolidWinRig.h"
#include "support/Files.h"
#include "support/ScriptedMessages.h"

using namespace kv;

namespace {

// Figures per test and tests: FigureBytesBatch x FigureBytesBatches seeds in all.
constexpr unsigned FigureBytesBatch = 10, FigureBytesBatches = 30;
constexpr int FigureBytesEdits = 40;

// Where a body offset falls, in the body's own terms (for the failure message).
std::string FigureBytesPlace(size_t at) {
    if (at < 60) return "setting " + std::to_string(at / 2);
    if (at < 90) return "flag " + std::to_string(at - 60);
    if (at < 290) return "real " + std::to_string((at - 90) / 10) + " of block 3";
    if (at < 298) return "the measurements dialog's place";
    if (at < 478) return "animation variable " + std::to_string((at - 298) / 30);
    if (at < 508) return "axis lengths";
    if (at < 538) return "observer " + std::string(1, "xyz"[(at - 508) / 10]);
    if (at < SolidPointBlockOffset) return "the macro lists, heading or path";
    return "point blocks or the lists after them";
}

class SolidFigureBytes : public ::testing::TestWithParam<unsigned> {
protected:
    void SetUp() override {
        dir_ = std::filesystem::path(::testing::TempDir()) /
               ("solid_bytes_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                std::to_string(GetParam()));
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override {
        kvtest::Script().Clear();
        std::filesystem::remove_all(dir_);
    }
    kvtest::Bytes Save(TFigrRWin& w, const std::string& path) {
        w.SetFileName(path);
        EXPECT_TRUE(w.WriteBody());
        return kvtest::ReadFileBytes(path);
    }
    // The header and style block a fresh window writes before the body.
    size_t HeaderSize() {
        TFigrRWin w(nullptr, "header.kv3");
        const std::string path = (dir_ / "header.kv3").string();
        EXPECT_TRUE(w.OpenDocumentForWrite(path));
        EXPECT_TRUE(w.CloseFile());
        return kvtest::ReadFileBytes(path).size();
    }

    std::filesystem::path dir_;
};

TEST_P(SolidFigureBytes, ARandomFigureOpenedAndSavedAgainKeepsItsBytes) {
    const std::vector<kvtest::TSolidRecipe>& recipes = kvtest::SolidStepRecipes();
    std::vector<size_t> commands, library;
    for (size_t i = 0; i < recipes.size(); ++i)
        (recipes[i].how.rfind("Unidades > Poliedro > Classicos", 0) == 0 ? library : commands).push_back(i);
    const size_t header = HeaderSize();
    for (unsigned seed = GetParam() * FigureBytesBatch + 1; seed <= (GetParam() + 1) * FigureBytesBatch;
         ++seed) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        kvtest::TSolidRigWin w;
        w.Cleared();
        std::mt19937 rng(seed);
        if (kvtest::RandomBelow(rng, 2) == 0) kvtest::SolidSampleFigure(w);
        std::uniform_int_distribution<int> coordinate(-5, 5);
        for (int edit = 0; edit < FigureBytesEdits; ++edit) {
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
                kvtest::UndoOrRedo(w, rng);
                break;
            case 3:
                kvtest::RandomEngineListEntry(w.EngineModel(), rng, false);
                break;
            case 4:
                if (f.LastPoint() >= 0)
                    w.SolidViewModel().highlights.push_back(
                        THighlightNode{kvtest::AnyPoint(f, rng), kvtest::AnyPoint(f, rng), 2, 3});
                break;
            default: {
                // Two draws in three one of the commands, else a solid of the library.
                const std::vector<size_t>& from = kvtest::RandomBelow(rng, 3) ? commands : library;
                const kvtest::TSolidRecipe& r = recipes[from[static_cast<size_t>(
                    kvtest::RandomBelow(rng, static_cast<int>(from.size())))]];
                SCOPED_TRACE(r.how);
                r.make(w);
                kvtest::Script().Clear();
                break;
            }
            }
        }
        const std::string path = (dir_ / "figura.kv3").string();
        const kvtest::Bytes saved = Save(w, path);
        TFigrRWin opened(nullptr, "sem nome2.kv3");
        opened.SetFileName(path);
        ASSERT_EQ(opened.ReadDocument(), 0);
        opened.DiscardFile();
        kvtest::Script().Clear();
        const kvtest::Bytes again = Save(opened, path);
        const size_t at = kvtest::FirstDifference(again, saved);
        EXPECT_EQ(again.size(), saved.size());
        EXPECT_EQ(at, saved.size()) << "first difference in "
                                    << (at < header ? "the header" : FigureBytesPlace(at - header));
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, SolidFigureBytes, ::testing::Range(0u, FigureBytesBatches));

// Two figures whose stored values an open once computed anew: a pyramid of cubes placed
// beside a point off the binary grid (a replay reads its frame back from the first cube's
// stored points) and a point made by a quiet commit beside the observer, which an open
// moves away from the grown scene. Saved, opened and saved again: the same points to the
// last bit and the same bytes.
TEST(SolidSceneBytes, AFigureWhoseValuesAnOpenComputesKeepsItsBytes) {
    const struct {
        const char* what;
        std::function<void(kvtest::TSolidRigWin&)> make;
    } cases[] = {
        {"a pyramid of cubes beside a point off the grid",
         [](kvtest::TSolidRigWin& w) {
             w.FreePoint("7/3", "7/3", "1/3");
             w.FitViewToFigure(true); // "Ver > Janela": the scene box takes the point
             kvtest::SolidModal(w, 659);
             ASSERT_EQ(w.History()[w.History().Count() - 1].type, 371);
         }},
        {"a point made quietly beside the observer",
         [](kvtest::TSolidRigWin& w) {
             kvtest::SolidSampleFigure(w);
             w.FreePoint("58", "78", "58");
         }},
    };
    const std::filesystem::path dir =
        std::filesystem::path(::testing::TempDir()) /
        ("solid_scene_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "cena.kv3").string();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        kvtest::TSolidRigWin w;
        w.Cleared();
        c.make(w);
        w.SetFileName(path);
        ASSERT_TRUE(w.WriteBody());
        const kvtest::Bytes saved = kvtest::ReadFileBytes(path);
        kvtest::TSolidRigWin opened("sem nome2.kv3");
        opened.SetFileName(path);
        ASSERT_EQ(opened.ReadDocument(), 0);
        opened.DiscardFile();
        kvtest::ExpectSameSolidFigure(w, opened);
        ASSERT_TRUE(opened.WriteBody());
        const kvtest::Bytes again = kvtest::ReadFileBytes(path);
        EXPECT_EQ(kvtest::FirstDifference(again, saved), saved.size());
        EXPECT_EQ(again.size(), saved.size());
        kvtest::Script().Clear();
    }
    std::filesystem::remove_all(dir);
}

} // namespace
