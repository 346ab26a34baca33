// Painting of the spherical window on the recording backend: how many samples the
// great circles, arcs and circles take, that the solid runs of a figure lie on the
// near side, the outline in the display modes and in PiCTeX, and that painting reads
// the figure without changing it.

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "engine/win/OptionCommands.h"
#include "kernel/Sphere.h"
#include "platform/DcRecording.h"
#include "solid/model/Camera.h"
#include "sphere/paint/SpherePaint.h"
#include "sphere/support/SphereTestWin.h"
#include "support/Files.h"
#include "support/ScriptedMessages.h"
#include "view/Pictex.h"
#include "view/TeXDlg.h"
#include "view/TexCheck.h"

using namespace kv;

namespace {

constexpr Real PaintTestPi = 3.141592653589793238462643383279502884L;

struct TSpherePaintWin : kvtest::TSphereTestWin {
    TSpherePaintWin() { FitViewToScene(); }
    // A segment from a to b with its great-circle record; whole when asked.
    int16_t Arc(TVec3 a, TVec3 b, bool whole) {
        const int16_t p = Point(a.x, a.y, a.z), q = Point(b.x, b.y, b.z);
        const int16_t s = Figure().AddSegment(p, q);
        Figure().segments[s].shown = 1;
        Figure().segments[s].extendedFirst = Figure().segments[s].extendedLast = whole ? 1 : 0;
        EXPECT_TRUE(Figure().SphericalSegmentCurve(s, p, q));
        return s;
    }
    // A circle of angular radius rho about the pole through `degrees`, with its frame.
    int16_t Circle(TVec3 pole, Real rho, Real degrees) {
        TVec3 e =
            Vec3Cross(pole, std::fabs(static_cast<double>(pole.x)) < 0.9 ? TVec3{1, 0, 0} : TVec3{0, 1, 0});
        Vec3Normalize(e);
        const TVec3 first = cosl(rho) * pole + sinl(rho) * e;
        const int16_t c = Point(pole.x, pole.y, pole.z), p = Point(first.x, first.y, first.z);
        const int16_t i = Figure().AddCircle(c, p, degrees);
        Figure().circles[i].shown = 1;
        Figure().circles[i].full = std::fabs(static_cast<double>(degrees)) >= 360 ? 1 : 0;
        TSphCircleFrame& f = Figure().circleFrames[i];
        SphCircleFrame(pole, first, f, f.height);
        return i;
    }
};

// Strokes drawn: each piece between two samples is one two-point polyline.
int SpherePaintPieces(const TRecordingDc& dc) {
    int n = 0;
    for (const TDcRecord& r : dc.Records())
        if (r.op == TDcOp::Polyline) n += static_cast<int>(r.points.size()) - 1;
    return n;
}

TEST(SpherePaintSamples, GreatCirclesArcsAndCirclesTakeTheirCounts) {
    struct TCase {
        const char* what;
        bool circle;
        Real size; // arc length, or angular radius
        int samples;
    } cases[] = {
        {"great circle", false, -1, 101},
        {"arc of 0.1", false, 0.1L, 20},
        {"arc of 2", false, 2, 32},
        {"circle of radius 0.5", true, 0.5L, 50},
        {"circle of radius 0.1", true, 0.1L, 20},
    };
    for (const TCase& c : cases) {
        TSpherePaintWin w;
        w.ViewOptions().mode = SolidModeShown; // every sample seen
        if (c.circle) {
            w.Circle(TVec3{0.6L, 0.8L, 0}, c.size, 360);
        } else if (c.size < 0) {
            w.Arc(TVec3{1, 0, 0}, TVec3{0, 1, 0}, true);
        } else {
            w.Arc(TVec3{0.6L, 0.8L, 0}, TVec3{0.6L * cosl(c.size), 0.8L * cosl(c.size), sinl(c.size)}, false);
        }
        TRecordingDc dc;
        w.DrawArcs(dc);
        w.DrawCircles(dc);
        EXPECT_EQ(SpherePaintPieces(dc), c.samples) << c.what;
    }
    // Either sense of an arc takes as many samples.
    EXPECT_EQ(SphereCircleSamples(0.5L, -360), 50);
    EXPECT_EQ(SphereArcSamples(2 * PaintTestPi, false), 101);
}

// In the painted and dotted modes every solid stroke runs between samples on the near
// side: each stroke's ends are the pixels of samples with O.p > 1, and no stroke
// joins a hidden sample (the equator seen from the default observer projects to an
// ellipse whose near and far halves lie apart).
TEST(SpherePaintSamples, SolidRunsLieOnTheNearSide) {
    for (int16_t mode : {SolidModePainted, SolidModeDotted}) {
        TSpherePaintWin w;
        w.ViewOptions().mode = mode;
        w.Arc(TVec3{1, 0, 0}, TVec3{0, 1, 0}, true);
        TRecordingDc dc;
        w.DrawArcs(dc);
        const TCameraState& camera = w.Camera();
        const TVec3 O = camera.observer;
        std::vector<TPoint> pixels;
        std::vector<bool> seen;
        for (int k = 0; k <= 101; ++k) {
            const Real t = 2 * PaintTestPi * k / 101;
            const TVec3 p{cosl(t), sinl(t), 0};
            int32_t x = 0, y = 0;
            ProjectToPixel(camera, w.View(), p, x, y);
            pixels.push_back(TPoint{x, y});
            seen.push_back(Vec3Dot(O, p) > 1);
        }
        int visiblePieces = 0;
        for (int k = 0; k < 101; ++k)
            visiblePieces += seen[k] && seen[k + 1];
        int solid = 0;
        for (const TDcRecord& r : dc.Records()) {
            if (r.op != TDcOp::Polyline) continue;
            // The sample nearest each end of the stroke.
            int ends[2] = {-1, -1};
            for (int e = 0; e < 2; ++e) {
                const TPoint q = r.points[e == 0 ? 0 : r.points.size() - 1];
                int best = 0;
                long bestD = 1L << 40;
                for (int k = 0; k <= 101; ++k) {
                    const long dx = pixels[k].x - q.x, dy = pixels[k].y - q.y;
                    if (dx * dx + dy * dy < bestD) bestD = dx * dx + dy * dy, best = k;
                }
                EXPECT_LE(bestD, 2) << "a stroke ends off the samples";
                ends[e] = best;
            }
            if (seen[ends[0]] && seen[ends[1]]) ++solid;
            // Painted: hidden strokes are left out altogether.
            if (mode == SolidModePainted) {
                EXPECT_TRUE(seen[ends[0]] && seen[ends[1]]);
            }
        }
        EXPECT_EQ(solid, visiblePieces) << mode;
        EXPECT_GT(visiblePieces, 40);
        EXPECT_LT(visiblePieces, 61);
    }
}

TEST(SpherePaintRecords, InvisibleStyleAndHiddenRecordsAreNotDrawn) {
    TSpherePaintWin w;
    w.ViewOptions().mode = SolidModeShown;
    const int16_t s = w.Arc(TVec3{1, 0, 0}, TVec3{0, 1, 0}, true);
    const int16_t c = w.Circle(TVec3{0, 0, 1}, 0.5L, 360);
    struct TCase {
        int16_t style;
        uint8_t shown;
        bool linesHidden;
        int segmentPieces, circlePieces;
    } cases[] = {{0, 1, false, 101, 50},
                 {SphereInvisibleStyle, 1, false, 0, 0},
                 {0, 0, false, 0, 0},
                 {0, 1, true, 0, 50}};
    for (const TCase& k : cases) {
        w.Figure().segments[s].pen.style = k.style;
        w.Figure().segments[s].shown = k.shown;
        w.Figure().circles[c].pen.style = k.style;
        w.Figure().circles[c].shown = k.shown;
        w.SetHideLines(k.linesHidden);
        TRecordingDc arcs, circles;
        w.DrawArcs(arcs);
        w.DrawCircles(circles);
        EXPECT_EQ(SpherePaintPieces(arcs), k.segmentPieces) << k.style << int{k.shown};
        EXPECT_EQ(SpherePaintPieces(circles), k.circlePieces) << k.style << int{k.shown};
    }
}

// The painted mode shows the near side as a disc of the sphere's colour; the line
// modes draw the limb as a line.
TEST(SpherePaintOutline, DiscWhenPaintedLimbOtherwise) {
    for (int16_t mode : {SolidModePainted, SolidModeDotted, SolidModeShown}) {
        TSpherePaintWin w;
        w.ViewOptions().mode = mode;
        w.Colors().indices[SphereColorSlot] = 5;
        w.Colors().indices[LimbColorSlot] = 7;
        TRecordingDc dc;
        w.DrawSphereOutline(dc);
        int polygons = 0, pieces = 0;
        for (const TDcRecord& r : dc.Records()) {
            if (r.op == TDcOp::Polygon) {
                ++polygons;
                EXPECT_EQ(r.points.size(), 101u);
                EXPECT_EQ(r.brush.color, w.DeviceColor(5, false));
                EXPECT_EQ(r.state.pen.color, w.DeviceColor(7, true));
            }
            if (r.op == TDcOp::Polyline) pieces += static_cast<int>(r.points.size()) - 1;
        }
        EXPECT_EQ(polygons, mode == SolidModePainted ? 1 : 0) << mode;
        // The limb bounds the near side: in the line modes it is drawn whole, every
        // one of its 101 pieces, not broken into dots by rounding.
        if (mode != SolidModePainted) {
            EXPECT_EQ(pieces, 101) << mode;
        }
    }
}

// The background comes from the palette, without reading pixels back.
TEST(SpherePaintOutline, BackgroundFromThePalette) {
    TSpherePaintWin w;
    w.Colors().indices[0] = 3;
    TRecordingDc dc;
    w.PaintBackground(dc);
    ASSERT_FALSE(dc.Records().empty());
    EXPECT_EQ(dc.Records().front().op, TDcOp::FillRect);
    EXPECT_EQ(dc.Records().front().brush.color, PaletteColor(3));
    EXPECT_EQ(w.Colors().paintedBackground, PaletteColor(3));
}

// The PiCTeX limb is left out exactly when its colour is the sphere's or the
// background's.
TEST(SpherePaintOutline, PictexLimbUnlessItMatchesSphereOrBackground) {
    struct TCase {
        int16_t limb, sphere, background;
        bool written;
    } cases[] = {{7, 5, 1, true}, {5, 5, 1, false}, {1, 5, 1, false}, {7, 7, 7, false}, {0, 1, 2, true}};
    for (const TCase& c : cases) {
        TSpherePaintWin w;
        w.Colors().indices[LimbColorSlot] = c.limb;
        w.Colors().indices[SphereColorSlot] = c.sphere;
        w.Colors().indices[0] = c.background;
        TPictexWriter writer(w.View(), [](Real x) { return std::to_string(static_cast<double>(x)); });
        w.AttachPictex(&writer);
        TRecordingDc dc;
        w.DrawSphereOutline(dc);
        w.AttachPictex(nullptr);
        EXPECT_EQ(writer.Text().find("circulararc") != std::string::npos, c.written) << c.limb << c.sphere;
        EXPECT_TRUE(dc.Records().empty());
    }
}

// Painting reads the circles' frames as the steps left them: a frame that no longer
// matches its points is drawn as it stands and is not rewritten, and nothing else of
// the figure changes.
TEST(SpherePaintRecords, PaintingChangesNothingOfTheFigure) {
    TSpherePaintWin w;
    w.Arc(TVec3{1, 0, 0}, TVec3{0, 1, 0}, false);
    const int16_t c = w.Circle(TVec3{0, 0, 1}, 0.5L, 270);
    // The circle's point moves without a replay.
    w.Figure().points3[w.Figure().circles[c].points[0]] = TVec3{0, 1, 0};
    const TSphCircleFrame frame = w.Figure().circleFrames[c];
    const TGreatCircleRec great = w.Figure().segmentGreatCircles[0];
    for (int16_t mode : {SolidModePainted, SolidModeDotted, SolidModeShown}) {
        w.ViewOptions().mode = mode;
        TRecordingDc dc;
        w.DrawFigureLayer(dc);
        w.DrawFigure(dc);
        EXPECT_EQ(std::memcmp(&w.Figure().circleFrames[c], &frame, sizeof frame), 0);
        EXPECT_EQ(std::memcmp(&w.Figure().segmentGreatCircles[0], &great, sizeof great), 0);
    }
}

TEST(SpherePaintPictex, ExportOfAFigureCompiles) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    TSpherePaintWin w;
    // The set-up empties the document: the figure comes after it.
    ASSERT_TRUE(w.Create());
    w.MoveWindow({0, 0, 500, 500});
    w.SyncView();
    w.FitViewToScene();
    w.Colors().indices[LimbColorSlot] = 0;
    w.Arc(TVec3{1, 0, 0}, TVec3{0, 1, 0}, true);
    w.Circle(TVec3{0.6L, 0.8L, 0}, 0.4L, 360);
    const std::string path = dir.filePath("esfera.tex").toStdString();
    kvtest::Script().Clear();
    kvtest::Script().AnswerFile(path);
    kvtest::Script().AnswerDialog("PICTEX").Click(TeXModeFirstId + 0).Press(IdOk);
    ASSERT_TRUE(w.Command(CmPictexExportId));
    kvtest::Script().Clear();
    const kvtest::Bytes bytes = kvtest::ReadFileBytes(path);
    const std::string text(bytes.begin(), bytes.end());
    EXPECT_NE(text.find("circulararc"), std::string::npos) << "the limb";
    EXPECT_NE(text.find("\\plot"), std::string::npos) << text;
    w.Destroy();
    if (!kvtest::TexAvailable()) {
        if (std::getenv("CI")) FAIL() << "TeX is missing in CI: tools/setup.sh installs it";
        GTEST_SKIP() << "TeX is not installed";
    }
    for (const kvtest::TTexRun& run : kvtest::TexRuns(0))
        kvtest::ExpectTexCompiles("sphere", run, text);
}

} // namespace
