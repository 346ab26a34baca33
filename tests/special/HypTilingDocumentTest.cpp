// A hyperbolic tiling saved and opened again through the window's own commands comes
// back as it was saved: the same line records through the same points, the same
// curves, the same fills, and the same picture with the lines shown or hidden, also
// after a drag moved the whole tiling.

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "framework/FileMsgWin.h"
#include "plane/support/PlaneTestWin.h"
#include "platform/DcRecording.h"
#include "special/support/TilingTestWin.h"
#include "support/SameRecords.h"
#include "support/ScriptedMessages.h"
#include "view/FillWin.h"

using namespace kv;
using kvtest::THypTilingTestWin;

namespace {

// Vertex 1 (right of the centre) dragged by (dx, dy) pixels.
void DragVertex(THypTilingTestWin& w, int dx, int dy) {
    using kvtest::TPlaneTestWin;
    const TPoint from = w.PixelOf(w.Figure().points[1]);
    const TPoint to{from.x + dx, from.y + dy};
    w.EvLButtonDown(TPlaneTestWin::Info(from, TMouseButton::Left, true));
    w.EvMouseMove(TPlaneTestWin::Info({from.x + dx / 2, from.y + dy / 2}, TMouseButton::None, true));
    w.EvMouseMove(TPlaneTestWin::Info(to, TMouseButton::None, true));
    w.EvLButtonUp(TPlaneTestWin::Info(to, TMouseButton::Left, false));
}

// The figure layer with the point marks over it.
std::vector<TDcRecord> Picture(THypTilingTestWin& w) {
    TRecordingDc dc;
    w.DrawFigureLayer(dc);
    w.DrawTopLayer(dc, -1);
    return dc.Records();
}

size_t LineRecords(const std::vector<TDcRecord>& records) {
    size_t n = 0;
    for (const TDcRecord& r : records)
        n += r.op == TDcOp::Polyline || r.op == TDcOp::Arc || r.op == TDcOp::PolySegments;
    return n;
}

void ExpectSameTables(const TFigureModel& saved, const TFigureModel& opened) {
    ASSERT_EQ(opened.LastPoint(), saved.LastPoint());
    ASSERT_EQ(opened.LastSegment(), saved.LastSegment());
    for (int i = 0; i <= saved.LastPoint(); ++i)
        ASSERT_LT(std::fabs(static_cast<double>(opened.points[i].x - saved.points[i].x)) +
                      std::fabs(static_cast<double>(opened.points[i].y - saved.points[i].y)),
                  1e-15)
            << "point " << i;
    for (int s = 0; s <= saved.LastSegment(); ++s) {
        const TSegmentRec &a = saved.segments[s], &b = opened.segments[s];
        ASSERT_EQ(b.count, a.count) << "line " << s;
        for (int k = 0; k < a.count; ++k)
            ASSERT_EQ(b.points[k], a.points[k]) << "line " << s << " point " << k;
        EXPECT_EQ(b.shown, a.shown) << "line " << s;
        const TModelCurve &ca = saved.segmentCurves[s], &cb = opened.segmentCurves[s];
        ASSERT_EQ(cb.kind, ca.kind) << "line " << s;
        for (int k = 0; k < 3; ++k)
            ASSERT_LT(std::fabs(static_cast<double>(cb.points[k].x - ca.points[k].x)) +
                          std::fabs(static_cast<double>(cb.points[k].y - ca.points[k].y)),
                      1e-12)
                << "line " << s << " curve point " << k;
    }
    ASSERT_EQ(opened.fillRegions.Count(), saved.fillRegions.Count());
    for (int i = 0; i < saved.fillRegions.Count(); ++i)
        for (int k = 0; k < 3; ++k)
            ASSERT_EQ(opened.fillRegions.regions[i].points[k], saved.fillRegions.regions[i].points[k]);
}

TEST(HypTilingDocument, AReopenedTilingHasItsLinesCurvesAndFills) {
    const struct {
        const char* what;
        int p, q, r;
        int dx, dy; // the drag before saving, in pixels
    } cases[] = {
        {"(5,4,3) as laid down", 5, 4, 3, 0, 0},
        {"(5,4,3) dragged up-left", 5, 4, 3, -50, -50},
        {"(7,3,2) dragged right", 7, 3, 2, 80, 10},
    };
    QTemporaryDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        THypTilingTestWin w;
        ASSERT_EQ(w.BuildHyperbolicTiling(c.p, c.q, c.r), 0);
        if (c.dx != 0 || c.dy != 0) DragVertex(w, c.dx, c.dy);
        ASSERT_TRUE(w.Command(CmHideLinesId)); // lines shown
        ASSERT_FALSE(w.HideLines());
        const std::vector<TDcRecord> before = Picture(w);
        const std::string path = dir.filePath(QString("mosaico%1%2.kvh").arg(c.p).arg(c.dx)).toStdString();
        kvtest::Script().Clear();
        kvtest::Script().AnswerFile(path);
        ASSERT_TRUE(w.Command(CmSaveAsId));

        THypTilingTestWin r;
        kvtest::Script().AnswerFile(path);
        ASSERT_TRUE(r.Command(CmOpenId));
        EXPECT_EQ(kvtest::Script().Records().size(), 1u) << "the file dialog, nothing else";
        EXPECT_EQ(kvtest::Script().PendingAnswers(), 0u);
        ExpectSameTables(w.Figure(), r.Figure());
        // The opened window took the place stored in the file; the pictures are
        // compared at the size of the window that saved it.
        r.MoveWindow(w.WindowRect());
        // A new window hides the lines; shown, they are those saved.
        ASSERT_TRUE(r.HideLines());
        const std::vector<TDcRecord> hidden = Picture(r);
        EXPECT_EQ(LineRecords(hidden), 0u);
        ASSERT_TRUE(r.Command(CmHideLinesId));
        const std::vector<TDcRecord> after = Picture(r);
        EXPECT_GT(LineRecords(after), static_cast<size_t>(r.Figure().LastSegment()) / 2);
        EXPECT_TRUE(kvtest::SameRecords(after, before))
            << after.size() << " records against " << before.size() << " before the save";
        // Hidden again, the picture is the saved one's with its lines hidden.
        ASSERT_TRUE(w.Command(CmHideLinesId));
        ASSERT_TRUE(r.Command(CmHideLinesId));
        EXPECT_TRUE(kvtest::SameRecords(Picture(r), Picture(w)));
        // The opened tiling is dragged as the saved one is: every line follows.
        EXPECT_TRUE(r.ReplaysCleanly());
    }
}

} // namespace

namespace {

using TTriangle = std::array<int, 3>;

TTriangle Sorted(int a, int b, int c) {
    TTriangle t{a, b, c};
    std::sort(t.begin(), t.end());
    return t;
}

// The triangles the drawn lines bound: three points each two of which follow each
// other on a shown line record; coloured as a chessboard from the fundamental
// triangle (points 0, 1, 2), which is coloured.
std::map<TTriangle, bool> DrawnTriangles(const TFigureModel& f) {
    std::map<int, std::set<int>> next;
    for (int s = 0; s <= f.LastSegment(); ++s) {
        const TSegmentRec& r = f.segments[s];
        if (!r.shown) continue;
        for (int k = 0; k + 1 < r.count; ++k) {
            next[r.points[k]].insert(r.points[k + 1]);
            next[r.points[k + 1]].insert(r.points[k]);
        }
    }
    std::map<std::pair<int, int>, std::vector<TTriangle>> bySide;
    std::set<TTriangle> triangles;
    for (const auto& [a, around] : next)
        for (int b : around)
            for (int c : around)
                if (b < c && next[b].count(c)) triangles.insert(Sorted(a, b, c));
    for (const TTriangle& t : triangles)
        for (int i = 0; i < 3; ++i)
            bySide[std::minmax(t[i], t[(i + 1) % 3])].push_back(t);
    std::map<TTriangle, bool> coloured{{Sorted(0, 1, 2), true}};
    std::vector<TTriangle> todo{Sorted(0, 1, 2)};
    while (!todo.empty()) {
        const TTriangle t = todo.back();
        todo.pop_back();
        for (int i = 0; i < 3; ++i)
            for (const TTriangle& u : bySide[std::minmax(t[i], t[(i + 1) % 3])])
                if (coloured.emplace(u, !coloured[t]).second) todo.push_back(u);
    }
    EXPECT_EQ(coloured.size(), triangles.size()) << "the drawn triangles hang together";
    return coloured;
}

// After a drag as after the tiling is laid down, every coloured triangle the lines
// bound has its fill, and the fill is drawn over the triangle (its record's box reaches
// the triangle's corners that are in view); no fill lies outside the lines.
TEST(HypTilingFigure, EveryColouredTriangleTheLinesBoundIsFilledAfterADrag) {
    const struct {
        int p, q, r, dx, dy;
        size_t triangles; // twice the reference's fills: the patch is a chessboard
    } cases[] = {{5, 4, 3, 0, 0, 710}, {5, 4, 3, -50, -50, 710}, {2, 3, 7, 80, 10, 352}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.p << c.q << c.r << " dragged " << c.dx << "," << c.dy);
        THypTilingTestWin w;
        ASSERT_EQ(w.BuildHyperbolicTiling(c.p, c.q, c.r), 0);
        if (c.dx != 0 || c.dy != 0) DragVertex(w, c.dx, c.dy);
        const TFigureModel& f = w.Figure();
        const std::map<TTriangle, bool> drawn = DrawnTriangles(f);
        EXPECT_EQ(drawn.size(), c.triangles);
        std::map<TTriangle, const TFillRegion*> fills;
        for (const TFillRegion& region : f.fillRegions.regions)
            fills[Sorted(region.points[0], region.points[1], region.points[2])] = &region;
        int coloured = 0;
        for (const auto& [t, isColoured] : drawn) {
            if (!isColoured) {
                EXPECT_EQ(fills.count(t), 0u) << "a fill on an uncoloured triangle";
                continue;
            }
            ++coloured;
            ASSERT_EQ(fills.count(t), 1u) << "triangle " << t[0] << " " << t[1] << " " << t[2];
            const TFillRegion& region = *fills[t];
            TRecordingDc dc;
            w.FillPolygonByCodes(dc, std::span<const int16_t>(region.points, FillRegionSlots), region.colour);
            // A triangle a pixel or two across near the rim has no pixel of its own.
            TRect span{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
            for (int v : t) {
                const TPoint at = w.PixelOf(f.points[v]);
                span = {std::min(span.left, at.x), std::min(span.top, at.y), std::max(span.right, at.x),
                        std::max(span.bottom, at.y)};
            }
            if (span.right - span.left <= 2 && span.bottom - span.top <= 2) continue;
            for (int v : t) {
                const TPoint at = w.PixelOf(f.points[v]);
                if (at.x < 1 || at.y < 1 || at.x >= 999 || at.y >= 699) continue;
                ASSERT_EQ(dc.Records().size(), 1u);
                const TRect& box = dc.Records()[0].box;
                // The region's pixels stop a pixel or two short of a sharp corner.
                const int slack = 3;
                EXPECT_TRUE(box.left <= at.x + slack && at.x - slack < box.right && box.top <= at.y + slack &&
                            at.y - slack < box.bottom)
                    << "corner " << v << " at " << at.x << "," << at.y;
            }
        }
        EXPECT_EQ(coloured, f.fillRegions.Count()) << "every fill is one of the lines' triangles";
    }
}

} // namespace
