// Penrose documents through the window: golden bodies written by an independent
// script (tools/golden_penrose_doc.py) are read field by field and written back byte
// for byte; hostile ones are refused with 11 and leave the open tiling as it was, or
// open safely with their values brought into range; damaged copies of a good file
// either open to a sound tiling or change nothing; random tilings grown through the
// window, drawn, saved and opened again draw the same pixels and save the same bytes.

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/Bitmap.h"
#include "platform/PaintDc.h"
#include "special/PenrWin.h"
#include "special/support/PenroseAudit.h"
#include "special/support/PenroseTestWin.h"
#include "support/Files.h"
#include "support/Mutate.h"
#include "support/ScriptedMessages.h"

using namespace kv;
using kv::test::TPenroseTestWin;

namespace {

constexpr const char* GoldenDocumentScript = "tools/golden_penrose_doc.py";

const TPenroseMove Deuce[] = {{0, 0, 1, 3, 0}, {0, 1, 0, 8, 0}, {1, 0, 0, 3, 0},
                              {2, 1, 1, 3, 0}, {9, 1, 0, 3, 0}, {10, 0, 0, 8, 0}};

// Everything a refused file must leave as it was.
struct TWindowState {
    test::TPenroseState tiling;
    Real cx, cy, halfWidth;
    std::string caption, file;
    bool modified;
    int16_t decimals;
    bool operator==(const TWindowState&) const = default;
};
TWindowState StateOf(const TPenrWin& w) {
    const TViewState& v = w.ViewState();
    return {test::CaptureState(w.Tiling()),
            v.centre.x,
            v.centre.y,
            v.halfWidth,
            w.Caption(),
            w.FileName(),
            w.IsModified(),
            w.Decimals()};
}

// The same tiles at the same places.
void ExpectSameTiles(const TPenroseTiling& a, const TPenroseTiling& b) {
    ASSERT_EQ(a.LastTile(), b.LastTile());
    ASSERT_EQ(a.LastEdge(), b.LastEdge());
    ASSERT_EQ(a.LastVertex(), b.LastVertex());
    for (int t = 0; t <= a.LastTile(); ++t) {
        EXPECT_EQ(a.Tile(t).kind, b.Tile(t).kind);
        EXPECT_EQ(a.Tile(t).colour, b.Tile(t).colour);
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(a.Tile(t).v[k], b.Tile(t).v[k]);
    }
    for (int v = 0; v <= a.LastVertex(); ++v) {
        EXPECT_NEAR(static_cast<double>(a.Vertex(v).x), static_cast<double>(b.Vertex(v).x), 1e-12);
        EXPECT_NEAR(static_cast<double>(a.Vertex(v).y), static_cast<double>(b.Vertex(v).y), 1e-12);
    }
}

class PenroseDocument : public ::testing::Test {
protected:
    void SetUp() override { kvtest::Script().Clear(); }
    std::string Path(const std::string& name) const {
        return dir_.filePath(QString::fromStdString(name)).toStdString();
    }
    static const char* Ext(TPenroseKind kind) { return kind == TPenroseKind::Kites ? ".kit" : ".rho"; }

    std::vector<uint8_t> Save(TPenrWin& w, const std::string& path) {
        w.SetFileName(path);
        EXPECT_TRUE(w.WriteBody());
        return kvtest::ReadFileBytes(path);
    }
    int Open(TPenrWin& w, const std::string& path) {
        w.SetFileName(path);
        const int code = w.ReadDocument();
        w.DiscardFile();
        return code;
    }
    // The common header and style block a fresh window of the kind writes.
    std::vector<uint8_t> Header(TPenroseKind kind) {
        TPenroseTestWin f(kind);
        const std::string path = Path(std::string("header") + Ext(kind));
        EXPECT_TRUE(f.w.OpenDocumentForWrite(path));
        EXPECT_TRUE(f.w.CloseFile());
        return kvtest::ReadFileBytes(path);
    }
    std::vector<uint8_t> Body(const char* name) {
        return kvtest::DataFile(std::string("penrose/") + name, GoldenDocumentScript);
    }
    // A golden body behind the kind's header, as a file; its path.
    std::string Golden(const char* name, TPenroseKind kind = TPenroseKind::Kites) {
        std::vector<uint8_t> bytes = Header(kind);
        const std::vector<uint8_t> body = Body(name);
        EXPECT_FALSE(body.empty()) << name;
        bytes.insert(bytes.end(), body.begin(), body.end());
        const std::string path = Path(std::string(name) + Ext(kind));
        kvtest::WriteFileBytes(path, bytes);
        return path;
    }
    // What a save of the window writes after the header.
    std::vector<uint8_t> SavedBody(TPenrWin& w) {
        const std::vector<uint8_t> bytes = Save(w, Path(std::string("saved") + Ext(w.Kind())));
        const size_t header = Header(w.Kind()).size();
        return bytes.size() < header ? bytes
                                     : std::vector<uint8_t>(bytes.begin() + long(header), bytes.end());
    }

    QTemporaryDir dir_;
};

TEST_F(PenroseDocument, GoldenKitesBodyIsReadFieldByFieldAndWrittenBackByteForByte) {
    const std::string path = Golden("kites.body");
    TPenroseTestWin f(TPenroseKind::Kites);
    TPenrWin& w = f.w;
    ASSERT_EQ(Open(w, path), 0);
    EXPECT_EQ(w.Decimals(), 4);
    EXPECT_EQ(w.Options().buttonMode, 121);
    EXPECT_EQ(w.Tiling().Orientation(), 342);
    EXPECT_EQ(w.PenroseModel().dashed.color, 20);
    EXPECT_EQ(w.PictexOptions().mode, 2);
    EXPECT_EQ(w.PrintLineThickness(), 3);
    EXPECT_EQ(w.Options().colourMode, 1);
    EXPECT_EQ(w.Options().families, (std::array<bool, 5>{true, false, true, false, false}));
    EXPECT_FALSE(w.Options().barsDotted);
    EXPECT_FALSE(w.Options().hideTiles);
    EXPECT_TRUE(w.Options().forced);
    EXPECT_TRUE(w.Options().curves);
    EXPECT_TRUE(w.Options().compatibility);
    EXPECT_TRUE(w.Tiling().Rules().forced);
    EXPECT_EQ(w.ViewState().centre.x, 0.5L);
    EXPECT_EQ(w.ViewState().centre.y, -0.25L);
    EXPECT_EQ(w.ViewState().halfWidth, 3.0L);
    EXPECT_EQ(w.ViewState().zoomFactor, 1.25L);
    EXPECT_EQ(w.Model().notes, "pipas e flechas");
    EXPECT_FALSE(w.IsModified());
    // The moves, their end-of-action bytes, and the tiles they make.
    const TPenroseTiling& t = w.Tiling();
    ASSERT_EQ(t.LastMove(), 5);
    EXPECT_EQ(t.RedoLimit(), 5);
    const uint8_t ends[] = {0, 0, 1, 1, 0, 0};
    for (int m = 0; m <= 5; ++m) {
        EXPECT_EQ(t.Move(m).edge, Deuce[m].edge);
        EXPECT_EQ(t.Move(m).colour, Deuce[m].colour);
        EXPECT_EQ(t.Move(m).endOfAction, ends[m]);
    }
    TPenroseTiling expected(TPenroseKind::Kites);
    ASSERT_TRUE(expected.LoadMoves(342, Deuce, 6));
    ExpectSameTiles(t, expected);
    EXPECT_EQ(test::AuditPenrose(t), "");
    EXPECT_EQ(w.DataText(), "pipas: 4\r\nflechas: 2\r\n\r\nladrilhos: 6\r\narestas: 16\r\nvértices: 11");
    EXPECT_EQ(SavedBody(w), Body("kites.body"));
    EXPECT_EQ(Save(w, Path("again.kit")), kvtest::ReadFileBytes(path));
    // Undo stops where a stored action ends: the three moves with bytes 1, 1, 0 go together.
    w.CmUndo();
    EXPECT_EQ(t.LastMove(), 4);
    w.CmUndo();
    EXPECT_EQ(t.LastMove(), 1);
    EXPECT_TRUE(w.IsModified());
}

// A document read into the window brings its own tiling: the view's point table is
// the vertex table of the tiling read in, never that of the one it replaced.
TEST_F(PenroseDocument, TheViewsPointTableIsTheTilingReadIn) {
    TPenroseTestWin source(TPenroseKind::Kites);
    ASSERT_TRUE(source.w.LoadPattern(10));
    const std::string path = Path("lida.kit");
    Save(source.w, path);

    TPenroseTestWin f(TPenroseKind::Kites);
    const TVec2* before = f.w.Tiling().Vertices();
    ASSERT_EQ(Open(f.w, path), 0);
    ASSERT_NE(f.w.Tiling().Vertices(), before);
    EXPECT_EQ(f.w.PlanePoints().data(), f.w.Tiling().Vertices());
    EXPECT_EQ(f.w.TableSize(), MaxPenrosePoints);
    for (int v = 0; v <= f.w.Tiling().LastVertex(); ++v) {
        EXPECT_TRUE(f.w.IsDefined(v));
        EXPECT_NEAR(static_cast<double>(f.w.PlanePoints()[static_cast<size_t>(v)].x),
                    static_cast<double>(source.w.Tiling().Vertex(v).x), 1e-12);
    }
}

TEST_F(PenroseDocument, GoldenRhombsBodyOpensInTheRhombsWindowOnly) {
    const std::string path = Golden("rhombs.body", TPenroseKind::Rhombs);
    TPenroseTestWin f(TPenroseKind::Rhombs);
    ASSERT_EQ(Open(f.w, path), 0);
    EXPECT_EQ(f.w.Options().buttonMode, 123);
    EXPECT_EQ(f.w.MouseMode(), 123);
    EXPECT_EQ(f.w.Options().colourMode, 0);
    EXPECT_EQ(f.w.Options().families, (std::array<bool, 5>{false, false, false, false, true}));
    EXPECT_TRUE(f.w.Options().barsDotted);
    EXPECT_FALSE(f.w.Options().forced);
    EXPECT_FALSE(f.w.Options().compatibility);
    EXPECT_EQ(f.w.Tiling().LastTile(), 4);
    EXPECT_EQ(test::AuditPenrose(f.w.Tiling()), "");
    EXPECT_EQ(SavedBody(f.w), Body("rhombs.body"));

    // The other Penrose kind's window refuses it and keeps its tiling.
    TPenroseTestWin kites(TPenroseKind::Kites);
    const TWindowState before = StateOf(kites.w);
    EXPECT_EQ(Open(kites.w, path), 11);
    kites.w.SetFileName(before.file);
    EXPECT_TRUE(StateOf(kites.w) == before);
}

TEST_F(PenroseDocument, NoMovesOpensTheFirstEdgeAlone) {
    TPenroseTestWin f(TPenroseKind::Kites);
    ASSERT_EQ(Open(f.w, Golden("no_moves.body")), 0);
    EXPECT_EQ(f.w.Tiling().LastTile(), -1);
    EXPECT_EQ(f.w.Tiling().LastEdge(), 0);
    EXPECT_EQ(f.w.Tiling().LastMove(), -1);
    EXPECT_FALSE(f.w.Tiling().CanUndo());
    EXPECT_FALSE(f.w.Tiling().CanRedo());
    EXPECT_EQ(SavedBody(f.w), Body("no_moves.body"));
}

TEST_F(PenroseDocument, ValuesOutOfRangeAreBroughtIntoIt) {
    TPenroseTestWin f(TPenroseKind::Kites);
    ASSERT_EQ(Open(f.w, Golden("clamped.body")), 0);
    EXPECT_EQ(f.w.Decimals(), 18);
    EXPECT_EQ(f.w.Options().buttonMode, 124);
    EXPECT_EQ(f.w.Options().colourMode, 2);
    EXPECT_EQ(f.w.PictexOptions().mode, 3);
    EXPECT_EQ(f.w.PrintLineThickness(), 0);
    EXPECT_EQ(f.w.PenroseModel().dashed.color, 24);
    EXPECT_TRUE(f.w.Options().families[0]);
    EXPECT_EQ(SavedBody(f.w), Body("clamped_written.body"));
}

// Moves whose fields name nothing attach nothing; the others' tiles stand and the
// stored list is kept as it was.
TEST_F(PenroseDocument, MovesThatNameNothingAttachNothingAndStayInTheList) {
    const std::string path = Golden("edge_beyond.body");
    TPenroseTestWin f(TPenroseKind::Kites);
    ASSERT_EQ(Open(f.w, path), 0);
    EXPECT_EQ(f.w.Tiling().LastMove(), 6);
    TPenroseTiling expected(TPenroseKind::Kites);
    ASSERT_TRUE(expected.LoadMoves(18, Deuce, 3));
    ExpectSameTiles(f.w.Tiling(), expected);
    EXPECT_EQ(test::AuditPenrose(f.w.Tiling()), "");
    EXPECT_EQ(Save(f.w, Path("again.kit")), kvtest::ReadFileBytes(path));
}

struct TViewCase {
    const char* file;
    bool refit;
    Real zoom;
};

class PenroseStoredView : public PenroseDocument, public ::testing::WithParamInterface<TViewCase> {};

// A stored view that is no view refits the tiling; a zoom factor that is no number
// or too small takes 1.01.
TEST_P(PenroseStoredView, OpensWithASoundView) {
    TPenroseTestWin f(TPenroseKind::Kites);
    ASSERT_EQ(Open(f.w, Golden(GetParam().file)), 0);
    const TViewState& v = f.w.ViewState();
    EXPECT_TRUE(std::isfinite(v.halfWidth) && v.halfWidth > 0);
    EXPECT_TRUE(std::isfinite(v.centre.x) && std::isfinite(v.centre.y));
    EXPECT_EQ(v.zoomFactor, GetParam().zoom);
    if (GetParam().refit) {
        for (int i = 0; i <= f.w.Tiling().LastVertex(); ++i)
            EXPECT_TRUE(f.w.IsInView(f.w.Tiling().Vertex(i)));
    } else {
        EXPECT_EQ(v.halfWidth, 3.0L);
        EXPECT_EQ(v.centre.x, 0.5L);
    }
    EXPECT_EQ(f.w.Tiling().LastTile(), 5);
    EXPECT_FALSE(f.w.IsModified());
}

INSTANTIATE_TEST_SUITE_P(Views, PenroseStoredView,
                         ::testing::Values(TViewCase{"half_width_nan.body", true, 1.25L},
                                           TViewCase{"half_width_zero.body", true, 1.25L},
                                           TViewCase{"half_width_negative.body", true, 1.25L},
                                           TViewCase{"centre_infinite.body", true, 1.25L},
                                           TViewCase{"zoom_nan.body", false, 1.01L},
                                           TViewCase{"zoom_tiny.body", false, 1.01L}));

TEST_F(PenroseDocument, HostileBodiesAreRefusedAndChangeNothing) {
    TPenroseTestWin f(TPenroseKind::Kites);
    ASSERT_TRUE(f.w.LoadPattern(11));
    TPenroseTiling& t = f.w.Tiling();
    bool attached = false;
    for (int16_t e = 0; e <= t.LastEdge() && !attached; ++e)
        attached = (t.Edge(e).side[0] < 0) != (t.Edge(e).side[1] < 0) && t.AttachAtEdge(e, 0) == 0;
    ASSERT_TRUE(attached);
    f.w.SetModified(true);
    for (const char* name :
         {"count_6000.body", "count_-2.body", "count_32767.body", "count_-32768.body", "short.body",
          "cut_in_reals.body", "trailing_byte.body", "notes_unterminated.body", "labels_beyond.body"}) {
        SCOPED_TRACE(name);
        const TWindowState before = StateOf(f.w);
        EXPECT_EQ(Open(f.w, Golden(name)), 11);
        f.w.SetFileName(before.file);
        EXPECT_TRUE(StateOf(f.w) == before);
    }
}

TEST_F(PenroseDocument, AGrownTilingSavedAndOpenedAgainIsTheSame) {
    TPenroseTestWin a(TPenroseKind::Rhombs);
    ASSERT_TRUE(a.w.LoadPattern(10));
    a.w.CmForcedTiles();
    TPenroseTiling& t = a.w.Tiling();
    // A few actions, forced tiles among them, and one undone (redo is not saved).
    for (int round = 0; round < 6; ++round)
        for (int16_t e = 0; e <= t.LastEdge(); ++e)
            if ((t.Edge(e).side[0] < 0) != (t.Edge(e).side[1] < 0) &&
                t.AttachAtEdge(e, static_cast<int16_t>(round % 2)) == 0)
                break;
    ASSERT_GT(t.LastTile(), 6);
    a.w.CmUndo();
    ASSERT_TRUE(t.CanRedo());
    a.w.CmAmmann(CmAmmannFirstId + 2);
    a.w.SetViewBox(0.75L, -1.5L, 4, 4, false);
    const std::vector<uint8_t> saved = Save(a.w, Path("grown.rho"));

    TPenroseTestWin b(TPenroseKind::Rhombs);
    ASSERT_EQ(Open(b.w, Path("grown.rho")), 0);
    ExpectSameTiles(b.w.Tiling(), t);
    EXPECT_EQ(b.w.Tiling().RedoLimit(), t.LastMove());
    EXPECT_FALSE(b.w.Tiling().CanRedo());
    EXPECT_EQ(b.w.Options().families, a.w.Options().families);
    EXPECT_TRUE(b.w.Options().forced);
    EXPECT_EQ(b.w.ViewState().centre.x, a.w.ViewState().centre.x);
    EXPECT_EQ(b.w.ViewState().centre.y, a.w.ViewState().centre.y);
    EXPECT_EQ(b.w.ViewState().halfWidth, a.w.ViewState().halfWidth);
    EXPECT_EQ(Save(b.w, Path("again.rho")), saved);
}

// Damaged copies of a good document: each either opens to a tiling that keeps every
// rule, or is refused and leaves the open one as it was.
TEST_F(PenroseDocument, DamagedCopiesOpenSoundlyOrChangeNothing) {
    const std::vector<uint8_t> header = Header(TPenroseKind::Kites);
    const std::vector<uint8_t> body = Body("kites.body");
    TPenroseTestWin f(TPenroseKind::Kites), g(TPenroseKind::Kites);
    std::mt19937 rng(64);
    int opened = 0, refused = 0;
    for (int round = 0; round < 200; ++round) {
        // The header stays whole: the body's readers are under test.
        std::vector<uint8_t> bytes = kvtest::Mutate(body, rng);
        bytes.insert(bytes.begin(), header.begin(), header.end());
        const std::string path = Path("damaged.kit");
        kvtest::WriteFileBytes(path, bytes);
        const TWindowState before = StateOf(f.w);
        const int code = Open(f.w, path);
        ASSERT_TRUE(code == 0 || code == 11) << round;
        if (code == 11) {
            ++refused;
            f.w.SetFileName(before.file);
            EXPECT_TRUE(StateOf(f.w) == before) << round;
            continue;
        }
        ++opened;
        EXPECT_EQ(test::AuditPenrose(f.w.Tiling()), "") << round;
        const TViewState& v = f.w.ViewState();
        EXPECT_TRUE(std::isfinite(v.halfWidth) && v.halfWidth > 0) << round;
        // What opened saves and opens again to the same tiling.
        Save(f.w, Path("resaved.kit"));
        ASSERT_EQ(Open(g.w, Path("resaved.kit")), 0) << round;
        ExpectSameTiles(g.w.Tiling(), f.w.Tiling());
    }
    EXPECT_GT(opened, 20);
    EXPECT_GT(refused, 20);
    kvtest::Script().Clear();
}

} // namespace

// --- drawn again ----------------------------------------------------------------------------------

namespace {

// The window's whole picture as a paint leaves it, on a bitmap of its client size.
TBitmap PenrosePaintedPicture(TPenrWin& w) {
    TBitmap picture(w.AreaWidth(), w.AreaHeight());
    {
        std::unique_ptr<TDeviceContext> dc = MakeBitmapDc(picture);
        w.Paint(*dc);
    }
    return picture;
}

// The first pixel where two pictures differ, "" when none.
std::string PenroseFirstOtherPixel(const TBitmap& a, const TBitmap& b) {
    if (a.Width() != b.Width() || a.Height() != b.Height()) return "the sizes differ";
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            if (a.Pixel(x, y) != b.Pixel(x, y))
                return "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ")";
    return "";
}

// One random edit through the window's commands and mouse: a click on a free edge
// (either button), undo or redo, a rotation, a zoom or pan step, the fitted window or
// the last view, an Ammann family or the curves.
void PenroseRandomEdit(TPenrWin& w, std::mt19937& rng) {
    TPenroseTiling& t = w.Tiling();
    switch (rng() % 8) {
    case 0:
    case 1:
    case 2: {
        std::vector<int16_t> free;
        for (int16_t e = 0; e <= t.LastEdge(); ++e)
            if ((t.Edge(e).side[0] < 0) != (t.Edge(e).side[1] < 0)) free.push_back(e);
        if (free.empty()) return;
        const int16_t e = free[rng() % free.size()];
        const TVec2 mid = 0.5L * (t.Vertex(t.Edge(e).first) + t.Vertex(t.Edge(e).second));
        if (!w.IsInView(mid)) w.CentreView(false);
        const TPoint at{static_cast<int>(std::lround(static_cast<double>(w.WorldToPixelX(mid.x)))),
                        static_cast<int>(std::lround(static_cast<double>(w.WorldToPixelY(mid.y))))};
        w.AttachTileAtClick(static_cast<int>(rng() % 2), at);
        return;
    }
    case 3:
        w.Command(rng() % 3 == 0 ? CmRedoId : CmUndoId);
        return;
    case 4:
        kvtest::AnswerPrompt(std::to_string(rng() % 360).c_str());
        w.Command(CmRotateId);
        return;
    case 5: {
        const int view[] = {106, 107, 322, 323, 324, 325, 111, CmRestoreViewId};
        w.Command(view[rng() % std::size(view)]);
        return;
    }
    case 6:
        w.Command(CmAmmannFirstId + static_cast<int>(rng() % 5));
        return;
    default:
        w.Command(CmCurvesId);
        return;
    }
}

struct TDrawnAgainCase {
    TPenroseKind kind;
    unsigned firstSeed;
};

class PenroseDrawnAgain : public PenroseDocument, public ::testing::WithParamInterface<TDrawnAgainCase> {};

// Random tilings of the kind, each grown, turned, zoomed and panned through the
// window, drawn, saved and opened in a fresh window of the same size: drawn there,
// the same picture to the pixel, and saved again, the same bytes.
TEST_P(PenroseDrawnAgain, AReopenedTilingDrawsAsItDidAndSavesTheSameBytes) {
    const TPenroseKind kind = GetParam().kind;
    for (unsigned seed = GetParam().firstSeed; seed < GetParam().firstSeed + 10; ++seed) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        std::mt19937 rng(seed);
        TPenroseTestWin a(kind);
        a.w.Show();
        ASSERT_TRUE(a.w.Command(CmPenrosePatternFirstId + static_cast<int>(rng() % 12)) ||
                    a.w.Command(CmPenrosePatternFirstId + 10));
        const int edits = 10 + static_cast<int>(rng() % 30);
        for (int edit = 0; edit < edits; ++edit)
            PenroseRandomEdit(a.w, rng);
        kvtest::Script().Clear();
        const TBitmap drawn = PenrosePaintedPicture(a.w);
        const std::vector<uint8_t> saved = Save(a.w, Path(std::string("drawn") + Ext(kind)));

        TPenroseTestWin b(kind);
        b.w.Show();
        ASSERT_EQ(Open(b.w, Path(std::string("drawn") + Ext(kind))), 0);
        b.w.Command(CmCopyBitmapId);
        kvtest::Script().Clear();
        ASSERT_NE(b.w.CopiedBitmap(), nullptr);
        EXPECT_EQ(PenroseFirstOtherPixel(drawn, *b.w.CopiedBitmap()), "") << "copied before a paint";
        const TBitmap again = PenrosePaintedPicture(b.w);
        EXPECT_EQ(PenroseFirstOtherPixel(drawn, again), "");
        EXPECT_EQ(Save(b.w, Path(std::string("again") + Ext(kind))), saved);
        kvtest::Script().Clear();
    }
}

std::vector<TDrawnAgainCase> PenroseDrawnAgainCases() {
    std::vector<TDrawnAgainCase> cases;
    for (TPenroseKind kind : {TPenroseKind::Kites, TPenroseKind::Rhombs})
        for (unsigned first = 1; first <= 41; first += 10)
            cases.push_back({kind, first});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Seeds, PenroseDrawnAgain, ::testing::ValuesIn(PenroseDrawnAgainCases()));

} // namespace
