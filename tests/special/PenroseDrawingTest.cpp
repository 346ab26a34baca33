// What the Penrose window draws, on the recording device context: the decoration
// arcs of every tile with the radius and sweep of their table, meeting across shared
// edges; the Ammann bars on their lines; the tile colours of the three colour modes;
// hidden tiles; and the PiCTeX export, which holds edges, arcs and bars only and
// compiles with TeX.

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "framework/CommandIds.h"
#include "framework/Palette.h"
#include "platform/Bitmap.h"
#include "platform/DcRecording.h"
#include "special/PenrWin.h"
#include "special/support/PenroseAudit.h"
#include "special/support/PenroseTestWin.h"
#include "support/Files.h"
#include "support/ScriptedMessages.h"
#include "view/Labels.h"
#include "view/TeXDlg.h"
#include "view/TexCheck.h"

using namespace kv;

namespace {

struct TDrawingWin : test::TPenroseTestWin {
    explicit TDrawingWin(TPenroseKind kind) : test::TPenroseTestWin(kind, 700, 600) {}
};

const double Phi = (1 + std::sqrt(5.0)) / 2;

struct TXY {
    double x, y;
};
TXY Sub(TXY a, TXY b) {
    return {a.x - b.x, a.y - b.y};
}
double Len(TXY a) {
    return std::hypot(a.x, a.y);
}

// World points of the tile's corners, as pixels (y down) of the window.
TXY PixelOf(const TPenrWin& w, TVec2 p) {
    return {static_cast<double>(w.WorldToPixelX(p.x)), static_cast<double>(w.WorldToPixelY(p.y))};
}

// Distance of q from the segment ab.
double ToSegment(TXY q, TXY a, TXY b) {
    const TXY d = Sub(b, a);
    double t = ((q.x - a.x) * d.x + (q.y - a.y) * d.y) / (d.x * d.x + d.y * d.y);
    t = std::fmax(0, std::fmin(1, t));
    return Len(Sub(q, {a.x + t * d.x, a.y + t * d.y}));
}

// The arcs of a tile by the table: centre corner, radius and sweep (degrees).
struct TArcShape {
    int centre;
    double radius, sweep;
};
TArcShape ShapeOf(TPenroseKind window, int kind, int curve) {
    const double a = window == TPenroseKind::Kites ? 2 - Phi : (Phi - 1) / 2;
    if (window == TPenroseKind::Kites)
        return kind == 0 ? (curve == 0 ? TArcShape{0, 1 / Phi, 144} : TArcShape{2, 1, 72})
                         : (curve == 0 ? TArcShape{1, 2 - Phi, 216} : TArcShape{3, Phi - 1, 72});
    return kind == 0 ? (curve == 0 ? TArcShape{0, a, 72} : TArcShape{2, 1 - a, 72})
                     : (curve == 0 ? TArcShape{0, a, 144} : TArcShape{2, a, 144});
}

struct TArcDrawn {
    TXY start, end;
};

class PenroseDrawing : public ::testing::TestWithParam<TPenroseKind> {};

// Each arc: every point at its radius from its centre corner, both ends on the
// tile's two edges at that corner, the sweep of the table; arcs of neighbouring
// tiles end at the same point of their shared edge, curve 1 with curve 1.
TEST_P(PenroseDrawing, ArcsFollowTheirTableAndMeetAcrossEdges) {
    const TPenroseKind kind = GetParam();
    TDrawingWin f(kind);
    ASSERT_TRUE(f.w.LoadPattern(kind == TPenroseKind::Kites ? 0 : 1));
    f.w.CmCurves();
    // Shown, the client area takes the window's size: arcs to the pixel.
    f.w.Show();
    f.w.CentreView(false);
    const TPenroseTiling& t = f.w.Tiling();
    const int tiles = t.LastTile() + 1;
    const double ppu = static_cast<double>(f.w.ViewState().pixelsPerUnitX);
    ASSERT_GT(ppu, 15);
    TRecordingDc dc;
    f.w.DrawLayer(1, dc);
    std::vector<const TDcRecord*> arcs;
    for (const TDcRecord& r : dc.Records())
        if (r.op == TDcOp::Polyline && r.points.size() > 8) arcs.push_back(&r);
    ASSERT_EQ(static_cast<int>(arcs.size()), 2 * tiles);
    std::vector<TArcDrawn> drawn[2];
    for (int curve = 0; curve < 2; ++curve) {
        for (int i = 0; i < tiles; ++i) {
            SCOPED_TRACE("curve " + std::to_string(curve) + " tile " + std::to_string(i));
            const TDcRecord& r = *arcs[static_cast<size_t>(curve * tiles + i)];
            EXPECT_EQ(r.state.pen.color, arcs[static_cast<size_t>(curve * tiles)]->state.pen.color);
            const TPenroseTile& x = t.Tile(i);
            const TArcShape s = ShapeOf(kind, x.kind, curve);
            const TXY c = PixelOf(f.w, t.Vertex(x.v[s.centre]));
            for (const TPoint& p : r.points)
                ASSERT_NEAR(Len(Sub({double(p.x), double(p.y)}, c)), s.radius * ppu, 1.5);
            const TXY a{double(r.points.front().x), double(r.points.front().y)};
            const TXY b{double(r.points.back().x), double(r.points.back().y)};
            const TXY prev = PixelOf(f.w, t.Vertex(x.v[(s.centre + 3) % 4]));
            const TXY next = PixelOf(f.w, t.Vertex(x.v[(s.centre + 1) % 4]));
            // One end on each of the two edges at the centre corner.
            EXPECT_LT(std::fmin(ToSegment(a, c, prev) + ToSegment(b, c, next),
                                ToSegment(a, c, next) + ToSegment(b, c, prev)),
                      2.5);
            // The sweep, counter-clockwise in the world (y up).
            const double a0 = std::atan2(-(a.y - c.y), a.x - c.x), a1 = std::atan2(-(b.y - c.y), b.x - c.x);
            double sweep = (a1 - a0) * 180 / M_PI;
            while (sweep < 0)
                sweep += 360;
            // Ends rounded to pixels: a pixel and a half of the radius either way.
            EXPECT_NEAR(sweep, s.sweep, 2 * 1.5 / (s.radius * ppu) * 180 / M_PI);
            drawn[curve].push_back({a, b});
        }
    }
    // Across every shared edge: the ends of each curve on it coincide, or neither tile
    // has one there.
    int meetings = 0;
    for (int e = 0; e <= t.LastEdge(); ++e) {
        const TPenroseEdge& edge = t.Edge(e);
        if (edge.side[0] < 0 || edge.side[1] < 0) continue;
        const TXY p = PixelOf(f.w, t.Vertex(edge.first)), q = PixelOf(f.w, t.Vertex(edge.second));
        for (int curve = 0; curve < 2; ++curve) {
            std::vector<TXY> ends[2];
            for (int s = 0; s < 2; ++s) {
                const TArcDrawn& d = drawn[curve][static_cast<size_t>(edge.side[s])];
                for (TXY end : {d.start, d.end})
                    if (ToSegment(end, p, q) < 1.5) ends[s].push_back(end);
            }
            ASSERT_EQ(ends[0].size(), ends[1].size()) << "edge " << e << " curve " << curve;
            if (ends[0].size() == 1) {
                EXPECT_LT(Len(Sub(ends[0][0], ends[1][0])), 2.5) << "edge " << e;
                ++meetings;
            }
        }
    }
    EXPECT_GT(meetings, t.LastEdge() / 2);
}

INSTANTIATE_TEST_SUITE_P(Windows, PenroseDrawing,
                         ::testing::Values(TPenroseKind::Kites, TPenroseKind::Rhombs), [](const auto& info) {
                             return info.param == TPenroseKind::Kites ? "Kites" : "Rhombs";
                         });

// Every bar lies on the line through p u perpendicular to u, p of its family's list;
// dotted while the option says so.
TEST(PenroseDrawingBars, BarsLieOnTheirLines) {
    TDrawingWin f(TPenroseKind::Kites);
    ASSERT_TRUE(f.w.LoadPattern(0));
    f.w.CmAmmann(CmAmmannAllId);
    const TPenroseTiling& t = f.w.Tiling();
    for (bool dotted : {true, false}) {
        if (f.w.Options().barsDotted != dotted) f.w.CmBarsSolid();
        TRecordingDc dc;
        f.w.DrawLayer(1, dc);
        int bars = 0;
        for (const TDcRecord& r : dc.Records()) {
            if (r.op != TDcOp::Polyline || r.points.size() != 2 || r.state.pen.color == Rgb(0, 0, 0))
                continue;
            ++bars;
            EXPECT_EQ(r.state.pen.style, dotted ? TPenStyle::Dot : TPenStyle::Solid);
            // Both ends on one line of one family, within a pixel.
            const TVec2 a(f.w.PixelToWorldX(r.points[0].x), f.w.PixelToWorldY(r.points[0].y));
            const TVec2 b(f.w.PixelToWorldX(r.points[1].x), f.w.PixelToWorldY(r.points[1].y));
            const double tol = 1.5 * static_cast<double>(f.w.ViewState().unitsPerPixelX);
            bool found = false;
            for (int fam = 0; fam < 5 && !found; ++fam) {
                const TVec2 u = t.Unit(2 * fam + 1);
                for (Real p : t.Family(fam).Positions())
                    found = found || (std::fabs(static_cast<double>(Vec2Dot(&a, &u) - p)) < tol &&
                                      std::fabs(static_cast<double>(Vec2Dot(&b, &u) - p)) < tol);
            }
            EXPECT_TRUE(found) << r.points[0].x << "," << r.points[0].y;
        }
        int positions = 0;
        for (int fam = 0; fam < 5; ++fam)
            positions += static_cast<int>(t.Family(fam).Positions().size());
        EXPECT_GT(bars, positions / 2);
        EXPECT_LE(bars, positions);
    }
}

// The fills of the colour modes; hidden tiles hide their edges too.
TEST(PenroseDrawingColours, ColourModesAndHiddenTiles) {
    TDrawingWin f(TPenroseKind::Kites);
    ASSERT_TRUE(f.w.LoadPattern(3));
    const TPenroseTiling& t = f.w.Tiling();
    for (int mode = 0; mode < 3; ++mode) {
        f.w.SetColourMode(static_cast<int16_t>(mode));
        TRecordingDc dc;
        f.w.DrawLayer(1, dc);
        std::vector<TColorRef> fills;
        int edges = 0;
        for (const TDcRecord& r : dc.Records()) {
            if (r.op == TDcOp::Polygon || r.op == TDcOp::FillRegion) fills.push_back(r.brush.color);
            if (r.op == TDcOp::Polyline && r.points.size() == 2 && r.state.pen.color == Rgb(0, 0, 0)) ++edges;
        }
        ASSERT_EQ(static_cast<int>(fills.size()), t.LastTile() + 1) << mode;
        for (int i = 0; i <= t.LastTile(); ++i) {
            const TColorRef expected = mode == 0   ? f.w.DeviceColor(t.Tile(i).colour, false)
                                       : mode == 1 ? PaletteGrey(t.Tile(i).colour)
                                                   : Rgb(255, 255, 255);
            EXPECT_EQ(fills[static_cast<size_t>(i)], expected) << "mode " << mode << " tile " << i;
        }
        EXPECT_EQ(edges, t.LastEdge() + 1);
    }
    f.w.CmHideTiles();
    f.w.CmCurves();
    TRecordingDc dc;
    f.w.DrawLayer(1, dc);
    int arcs = 0;
    for (const TDcRecord& r : dc.Records()) {
        EXPECT_FALSE(r.op == TDcOp::Polygon || r.op == TDcOp::FillRegion);
        EXPECT_FALSE(r.op == TDcOp::Polyline && r.points.size() == 2 && r.state.pen.color == Rgb(0, 0, 0));
        arcs += r.op == TDcOp::Polyline && r.points.size() > 8;
    }
    EXPECT_EQ(arcs, 2 * (t.LastTile() + 1));
}

// The export: edges, arcs and bars; no fill and no label; it compiles.
TEST(PenrosePictex, ExportHoldsEdgesArcsAndBarsOnly) {
    QTemporaryDir dir;
    TDrawingWin f(TPenroseKind::Kites);
    ASSERT_TRUE(f.w.LoadPattern(3));
    f.w.CmCurves();
    f.w.CmAmmann(CmAmmannFirstId);
    TTextLabel label;
    label.SetText("rotulo");
    label.attachment = AttachFigure;
    label.xLeft = 0;
    label.yTop = 0;
    label.shown = 1;
    f.w.Labels().push_back(label);
    const std::string path = dir.filePath("pipas.tex").toStdString();
    kvtest::Script().Clear();
    kvtest::Script().AnswerFile(path);
    kvtest::Script().AnswerDialog("PICTEX").Click(TeXModeFirstId + 2).Press(IdOk);
    f.w.Command(CmPictexExportId);
    kvtest::Script().Clear();
    const kvtest::Bytes bytes = kvtest::ReadFileBytes(path);
    const std::string text(bytes.begin(), bytes.end());
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.find("rotulo"), std::string::npos);
    EXPECT_EQ(text.find("vshade"), std::string::npos);
    EXPECT_EQ(text.find("hshade"), std::string::npos);
    EXPECT_EQ(text.find("setshadegrid"), std::string::npos);
    EXPECT_NE(text.find("circulararc"), std::string::npos);
    EXPECT_NE(text.find("setdots"), std::string::npos); // the dotted bars
    // Every edge: a plot or a rule between its shortened ends.
    size_t segments = 0;
    for (size_t at = text.find("plot "); at != std::string::npos; at = text.find("plot ", at + 1))
        ++segments;
    for (size_t at = text.find("putrule"); at != std::string::npos; at = text.find("putrule", at + 1))
        ++segments;
    EXPECT_GE(segments, static_cast<size_t>(f.w.Tiling().LastEdge() + 1));
    if (!kvtest::TexAvailable()) {
        if (std::getenv("CI")) FAIL() << "TeX is missing in CI: tools/setup.sh installs it";
        GTEST_SKIP() << "TeX is not installed";
    }
    for (const kvtest::TTexRun& run : kvtest::TexRuns(2))
        kvtest::ExpectTexCompiles("penrose", run, text);
}

// The export proposes the document's own name beside it; an unnamed one "sem nome.tex".
TEST(PenrosePictex, ProposesTheDocumentsOwnName) {
    QTemporaryDir dir;
    for (TPenroseKind kind : {TPenroseKind::Kites, TPenroseKind::Rhombs}) {
        TDrawingWin f(kind);
        const std::string ext = kind == TPenroseKind::Kites ? ".kit" : ".rho";
        kvtest::Script().Clear();
        kvtest::Script().AnswerFileCancel();
        f.w.Command(CmPictexExportId);
        ASSERT_NE(kvtest::Script().Last(), nullptr);
        EXPECT_EQ(kvtest::Script().Last()->file.initialPath, "sem nome.tex");

        kvtest::Script().Clear();
        kvtest::Script().AnswerFile(dir.filePath(QString::fromStdString("pipas" + ext)).toStdString());
        f.w.Command(CmSaveAsId);
        kvtest::Script().AnswerFileCancel();
        f.w.Command(CmPictexExportId);
        ASSERT_NE(kvtest::Script().Last(), nullptr);
        EXPECT_TRUE(kvtest::Script().Last()->file.save);
        EXPECT_EQ(kvtest::Script().Last()->file.initialPath, dir.filePath("pipas.tex").toStdString());
        kvtest::Script().Clear();
    }
}

} // namespace

namespace {

// "Copiar bitmap": the picture with every tile in its colour, whether or not the
// window was painted before.
TEST(PenroseDrawingColours, CopiedBitmapShowsTheTiles) {
    TDrawingWin f(TPenroseKind::Kites);
    f.w.Show();
    ASSERT_TRUE(f.w.LoadPattern(0));
    kvtest::Script().Clear();
    f.w.Command(CmCopyBitmapId);
    kvtest::Script().Clear();
    const TBitmap* b = f.w.CopiedBitmap();
    ASSERT_NE(b, nullptr);
    ASSERT_EQ(b->Width(), f.w.AreaWidth());
    const TPenroseTiling& t = f.w.Tiling();
    for (int i = 0; i <= t.LastTile(); ++i) {
        const TPenroseTile& x = t.Tile(i);
        // The middle of the axis (tail to apex, notch to tip) lies inside the tile.
        const TVec2 c = 0.5L * (t.Vertex(x.v[x.kind]) + t.Vertex(x.v[x.kind + 2]));
        const TXY p = PixelOf(f.w, c);
        EXPECT_EQ(b->Pixel(static_cast<int>(p.x), static_cast<int>(p.y)), f.w.DeviceColor(x.colour, false))
            << i;
    }
}

} // namespace
