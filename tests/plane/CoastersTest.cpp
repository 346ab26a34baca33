// The coasters pastime of the plane window and the lists' line of a circle.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include "framework/Palette.h"
#include "plane/PlaneCoasters.h"
#include "platform/Application.h"
#include "platform/Bitmap.h"
#include "platform/DcRecording.h"
#include "platform/KeyPoll.h"
#include "platform/PaintDc.h"
#include "platform/Resources.h"
#include "support/PlaneTestWin.h"

namespace kv {
namespace {

using kvtest::TPlaneTestWin;

// The plane window as the coasters' host, as the window's own command makes it.
class TCoasterTestHost final : public TCoasterHost {
public:
    explicit TCoasterTestHost(TPlaneTestWin& window) : w_(window) {}
    TPreFigrWin& CoasterWindow() override { return w_; }
    TPlanePaint CoasterPaint(TDeviceContext& dc) override { return w_.PaintContext(dc); }

private:
    TPlaneTestWin& w_;
};

void PlayCoastersOn(TPlaneTestWin& w, TRandom& random, const TCoasterFrameHook& afterFrame) {
    TCoasterTestHost host(w);
    PlayCoasters(host, random, afterFrame);
}

// Every pixel of the two pictures alike.
bool SamePicture(const TBitmap& a, const TBitmap& b) {
    if (a.Width() != b.Width() || a.Height() != b.Height()) return false;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            if (a.Pixel(x, y) != b.Pixel(x, y)) return false;
    return true;
}

// The window's picture as painting shows it now.
TBitmap ShownPicture(TPlaneTestWin& w) {
    TBitmap scratch(1, 1);
    w.Paint(*MakeBitmapDc(scratch));
    const TBitmap* top = w.Layer(w.InvalidateLevel());
    return top ? *top : TBitmap();
}

// Plays with a generator seeded `seed`; a key is queued after `frames` shapes. The
// picture of every frame is kept.
std::vector<TBitmap> Play(TPlaneTestWin& w, uint64_t seed, int frames) {
    TRandom random(seed);
    std::vector<TBitmap> pictures;
    PlayCoastersOn(w, random, [&](const TBitmap& picture, int frame) {
        pictures.push_back(picture);
        if (frame == frames) PushPolledKey({'Q', 0}, &w);
    });
    return pictures;
}

TEST(Coasters, OutlineKeepsTheLargestComponentAlone) {
    struct Case {
        int r, g, b;
        TColorRef outline;
    };
    const Case cases[] = {
        {200, 200, 150, Rgb(200, 0, 0)}, // a tie of red and green goes to red
        {150, 150, 150, Rgb(150, 0, 0)}, {100, 249, 249, Rgb(0, 0, 249)}, // green and blue tie: blue
        {100, 249, 200, Rgb(0, 249, 0)}, {120, 110, 130, Rgb(0, 0, 130)}, {249, 100, 248, Rgb(249, 0, 0)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CoasterOutline(c.r, c.g, c.b), c.outline) << c.r << " " << c.g << " " << c.b;
}

TEST(Coasters, EveryShapeStaysAwayFromTheViewsEdges) {
    TViewState v;
    v.xmin = -3, v.xmax = 7, v.ymin = 10, v.ymax = 14;
    TRandom random(11);
    for (int i = 0; i < 2000; ++i) {
        const TCoasterDisk d = RandomCoasterDisk(v, random);
        const Real room =
            std::min({d.centre.x - v.xmin, v.xmax - d.centre.x, d.centre.y - v.ymin, v.ymax - d.centre.y});
        ASSERT_GT(room, 0) << i;
        ASSERT_LE(d.radius, 0.9L * room + 1e-15L) << i;
        ASSERT_GE(d.radius, 0.7L * room - 1e-15L) << i;
    }
}

TEST(Coasters, EuclideanShapesAreDisksAndPolygonsOutlinedInOneComponent) {
    TPlaneTestWin w;
    TRecordingDc dc;
    TRandom random(5);
    const int shapes = 2000;
    for (int i = 0; i < shapes; ++i)
        DrawRandomShape(w.PaintContext(dc), random);
    ASSERT_EQ(dc.Records().size(), static_cast<size_t>(shapes));
    int disks = 0;
    for (const TDcRecord& r : dc.Records()) {
        const TColorRef fill = r.state.brush.color;
        EXPECT_EQ(r.state.pen.color, CoasterOutline(RgbRed(fill), RgbGreen(fill), RgbBlue(fill)));
        EXPECT_EQ(r.state.pen.width, 0);
        for (int c : {RgbRed(fill), RgbGreen(fill), RgbBlue(fill)}) {
            EXPECT_GE(c, 100);
            EXPECT_LE(c, 249);
        }
        // Inside the 500 x 500 drawing area, give or take the rounding at the far edges
        // (a shape may come within a tenth of a pixel of them; the box leaves out its
        // right and bottom).
        EXPECT_GE(r.box.left, 0);
        EXPECT_GE(r.box.top, 0);
        EXPECT_LE(r.box.right, 501);
        EXPECT_LE(r.box.bottom, 501);
        if (r.op == TDcOp::Ellipse) {
            ++disks;
            continue;
        }
        ASSERT_EQ(r.op, TDcOp::Polygon);
        EXPECT_GE(r.points.size(), 3u);
        EXPECT_LE(r.points.size(), 18u);
    }
    // Two chances in ten.
    EXPECT_GT(disks, shapes / 10 * 2 - 100);
    EXPECT_LT(disks, shapes / 10 * 2 + 100);
    // The pens and brushes selected before come back.
    EXPECT_EQ(dc.State().pen, TPen{});
    EXPECT_EQ(dc.State().brush, TBrush{});
}

TEST(Coasters, ShapesComeFromTheClockUntilAKeyThenPictureAndTitleReturn) {
    TPlaneTestWin w;
    w.Point(1, 1);
    const TBitmap before = ShownPicture(w);
    const std::string title = w.Caption();
    ASSERT_GT(before.Width(), 1);
    const int points = w.Figure().LastPoint();
    TRandom random(3);
    std::vector<std::chrono::steady_clock::time_point> times;
    std::vector<std::string> titles;
    int layersKept = 0, drawn = 0;
    TBitmap last = before;
    PlayCoastersOn(w, random, [&](const TBitmap& picture, int frame) {
        times.push_back(std::chrono::steady_clock::now());
        titles.push_back(w.Caption());
        // Each frame adds to the picture; the window's own cached picture stays as it was.
        if (!SamePicture(picture, last)) ++drawn;
        last = picture;
        if (SamePicture(ShownPicture(w), before)) ++layersKept;
        if (frame == 4) PushPolledKey({'X', 0}, &w);
    });
    ASSERT_EQ(times.size(), 4u);
    EXPECT_EQ(drawn, 4);
    EXPECT_EQ(layersKept, 4);
    for (const std::string& t : titles)
        EXPECT_NE(t.find(LoadString(608)), std::string::npos) << t;
    // Paced by the clock, not drawn as fast as the loop turns.
    EXPECT_GE(times.back() - times.front(), std::chrono::milliseconds(3 * CoasterFrameMilliseconds - 5));
    // The key was used up; picture, title and figure are as before.
    EXPECT_FALSE(PollKeyChord(w).has_value());
    EXPECT_EQ(w.Caption(), title);
    EXPECT_TRUE(SamePicture(ShownPicture(w), before));
    EXPECT_EQ(w.Figure().LastPoint(), points);
}

TEST(Coasters, AKeyQueuedBeforeTheStartEndsThemAfterOneShape) {
    TPlaneTestWin w;
    PushPolledKey({' ', 0}, &w);
    TRandom random(1);
    int frames = 0;
    PlayCoastersOn(w, random, [&](const TBitmap&, int) { ++frames; });
    EXPECT_EQ(frames, 1);
}

TEST(Coasters, AMenuKeyOnlyEndsThem) {
    // F12 would start the coasters again if its command ran, Home would move the view.
    TPlaneTestWin w;
    const TViewState view = w.ViewState();
    for (const TKeyChord key : {TKeyChord{KeyF12, 0}, TKeyChord{KeyHome, 0}}) {
        TRandom random(2);
        int frames = 0;
        PlayCoastersOn(w, random, [&](const TBitmap&, int frame) {
            ++frames;
            if (frame == 2) PushPolledKey(key, &w);
        });
        ProcessPendingEvents();
        EXPECT_EQ(frames, 2);
        EXPECT_EQ(w.ViewState().xmin, view.xmin);
        EXPECT_EQ(w.ViewState().xmax, view.xmax);
    }
}

TEST(Coasters, TheSameSeedGivesTheSameShapes) {
    TPlaneTestWin w;
    const std::vector<TBitmap> a = Play(w, 42, 6);
    const std::vector<TBitmap> b = Play(w, 42, 6);
    const std::vector<TBitmap> c = Play(w, 43, 6);
    ASSERT_EQ(a.size(), 6u);
    ASSERT_EQ(b.size(), 6u);
    ASSERT_EQ(c.size(), 6u);
    for (size_t i = 0; i < a.size(); ++i)
        EXPECT_TRUE(SamePicture(a[i], b[i])) << i;
    EXPECT_FALSE(SamePicture(a.back(), c.back()));
    // Each frame adds a shape.
    EXPECT_FALSE(SamePicture(a[0], a[1]));
}

TEST(Coasters, HyperbolicDisksLieOnAPlainBackgroundCrossedByTwoArcs) {
    TPlaneTestWin w(true);
    // The generator the play draws from, and a twin to find where its first disk went.
    TRandom twin(9);
    const TCoasterDisk d = RandomCoasterDisk(w.ViewState(), twin);
    const Real phi = twin.Uniform(-1.57L, 1.57L);
    const std::vector<TBitmap> pictures = Play(w, 9, 1);
    ASSERT_EQ(pictures.size(), 1u);
    const TBitmap& p = pictures[0];
    const TColorRef background = PaletteColor(7);
    EXPECT_EQ(p.Pixel(0, 0), background);
    EXPECT_EQ(p.Pixel(p.Width() - 1, p.Height() - 1), background);
    // Near the centre the disk is white; the arcs pass (√2 − 1) r from it along ±φ.
    TPoint centre;
    w.WorldToPixel(d.centre, &centre);
    const Real gap = (std::sqrt(2.0L) - 1) * d.radius;
    ASSERT_GT(w.PixelOfX(gap) - w.PixelOfX(0), 6) << "the seed gives too small a disk";
    EXPECT_EQ(p.Pixel(centre.x, centre.y), PaletteColor(1));
    for (int side : {1, -1}) {
        TPoint q;
        w.WorldToPixel(d.centre + TVec2{side * gap * std::cos(phi), side * gap * std::sin(phi)}, &q);
        bool red = false;
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx)
                red = red || p.Pixel(q.x + dx, q.y + dy) == PaletteColor(4);
        EXPECT_TRUE(red) << side;
    }
}

// --- the lists' line of a circle ---

struct TCircleCase {
    bool hyperbolic;
    TVec2 centre;
    Real degrees;
    bool firstOnly, measures, equation;
    std::string expected; // {N} stands for the number N in the window's format
};

std::string Expand(const TPlaneTestWin& w, std::string text) {
    for (size_t at; (at = text.find('{')) != std::string::npos;) {
        const size_t end = text.find('}', at);
        text.replace(at, end - at + 1, w.FormatNumber(std::stold(text.substr(at + 1, end - at - 1))));
    }
    return text;
}

TEST(DescribePlaneCircle, TextsOfTheLists) {
    const TCircleCase cases[] = {
        // About (1, 2) through a point at distance √5: x² + y² − 2x − 4y = 0.
        {false, {1, 2}, 360, false, false, true, "centro A; através de BCD; xx + yy - {2}x - {4}y = {0}"},
        {false, {-1, 0}, 360, false, false, true, "centro A; através de BCD; xx + yy + {2}x - {0}y = {4}"},
        {false, {1, -2}, 90, true, false, false, "centro A; através de B; arco {90} graus"},
        {true, {0.1L, 0.2L}, 360, true, false, false, "centro A; através de B"},
    };
    for (const TCircleCase& c : cases) {
        TPlaneTestWin w(c.hyperbolic);
        const int16_t a = w.Point(c.centre.x, c.centre.y);
        const int16_t b = w.Point(c.centre.x + 1, c.centre.y + 2);
        const int16_t k = w.Circle(a, b, c.degrees);
        w.Figure().circles[k].AddPoint(w.Point(c.centre.x - 2, c.centre.y + 1));
        w.Figure().circles[k].AddPoint(w.Point(c.centre.x + 2, c.centre.y - 1));
        w.Figure().circleSizes[k].radius = c.hyperbolic ? 0.25L : std::sqrt(5.0L);
        std::string text;
        // Through the window, as the engine's lists call it.
        TFigr10Win& engine = w;
        EXPECT_TRUE(engine.DescribeCircle(k, text, c.firstOnly, c.measures, c.equation));
        EXPECT_EQ(text, Expand(w, c.expected)) << c.expected;
    }
}

TEST(DescribePlaneCircle, MeasuresAddCoordinatesAndRadiusAndAHiddenCircleSaysSo) {
    TPlaneTestWin w;
    const int16_t a = w.Point(1, 2);
    const int16_t b = w.Point(2, 4);
    const int16_t k = w.Circle(a, b);
    w.Figure().circleSizes[k].radius = 2.5L;
    w.Figure().circles[k].shown = 0;
    std::string coords;
    w.PointCoordsText(a, coords, true, false, true);
    ASSERT_EQ(coords.front(), '(');
    std::string text;
    EXPECT_FALSE(w.DescribeCircle(k, text, false, true, false));
    EXPECT_EQ(text, "centro A" + coords + "; através de B; raio " + w.FormatNumber(2.5L));
    // An index outside the table writes nothing.
    std::string none;
    EXPECT_FALSE(w.DescribeCircle(k + 1, none, false, true, true));
    EXPECT_FALSE(w.DescribeCircle(-1, none, false, true, true));
    EXPECT_TRUE(none.empty());
}

} // namespace
} // namespace kv
