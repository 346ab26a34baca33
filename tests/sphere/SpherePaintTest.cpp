// Painting of the spherical window on the recording backend: how many samples the
// great circles, arcs and circles take, that the solid runs of a figure lie on the
// near side, the outline in the display modes and in PiCTeX, and that painting reads
// the figure without changing it.

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/commands/OptionIds.h"
#include "kernel/Sphere.h"
#include "platform/DcRecording.h"
#include "platform/PaintDc.h"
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

// Pieces drawn: a polyline of k points is k - 1 pieces between samples, a call of
// segments one piece for every two ends.
int SpherePaintPieces(const TRecordingDc& dc) {
    int n = 0;
    for (const TDcRecord& r : dc.Records()) {
        if (r.op == TDcOp::Polyline) n += static_cast<int>(r.points.size()) - 1;
        if (r.op == TDcOp::PolySegments) n += static_cast<int>(r.points.size()) / 2;
    }
    return n;
}

// One piece of a stroke: its two pixels and its pen.
struct TSpherePiece {
    TPoint a, b;
    TPen pen;
    bool operator==(const TSpherePiece&) const = default;
};

std::vector<TSpherePiece> SpherePieces(const TRecordingDc& dc) {
    std::vector<TSpherePiece> pieces;
    for (const TDcRecord& r : dc.Records()) {
        if (r.op == TDcOp::Polyline)
            for (size_t k = 1; k < r.points.size(); ++k)
                pieces.push_back({r.points[k - 1], r.points[k], r.state.pen});
        if (r.op == TDcOp::PolySegments)
            for (size_t k = 1; k < r.points.size(); k += 2)
                pieces.push_back({r.points[k - 1], r.points[k], r.state.pen});
    }
    return pieces;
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
    EXPECT_EQ(SphereArcSamples(2 * kv::Pi80, false), 101);
}

// In the painted and dotted modes every solid piece runs between samples on the near
// side: each piece's ends are the pixels of samples with O.p > 1, and no piece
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
            const Real t = 2 * kv::Pi80 * k / 101;
            const TVec3 p{cosl(t), sinl(t), 0};
            int32_t x = 0, y = 0;
            ProjectToPixel(camera, w.View(), p, x, y);
            pixels.push_back(TPoint{x, y});
            seen.push_back(Vec3Dot(O, p) > 1);
        }
        int visiblePieces = 0;
        for (int k = 0; k < 101; ++k)
            visiblePieces += seen[k] && seen[k + 1];
        // A stroke may be a run of pieces: each piece is judged by its own ends.
        int solid = 0;
        for (const TSpherePiece& piece : SpherePieces(dc)) {
            // The sample nearest each end of the piece.
            int ends[2] = {-1, -1};
            for (int e = 0; e < 2; ++e) {
                const TPoint q = e == 0 ? piece.a : piece.b;
                int best = 0;
                long bestD = 1L << 40;
                for (int k = 0; k <= 101; ++k) {
                    const long dx = pixels[k].x - q.x, dy = pixels[k].y - q.y;
                    if (dx * dx + dy * dy < bestD) bestD = dx * dx + dy * dy, best = k;
                }
                EXPECT_LE(bestD, 2) << "a piece ends off the samples";
                ends[e] = best;
            }
            if (seen[ends[0]] && seen[ends[1]]) ++solid;
            // Painted: hidden pieces are left out altogether.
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

// The figure of the strokes tests: a whole great circle, an arc, a full circle, a
// circle's arc and a circle near the antipode of its centre (small on the picture,
// many short pieces), all with the given pen.
void StrokesFigure(TSpherePaintWin& w, TPenAttr pen) {
    w.Arc(TVec3{1, 0, 0}, TVec3{0, 1, 0}, true);
    w.Arc(TVec3{0.6L, 0.8L, 0}, TVec3{0, 0.6L, 0.8L}, false);
    w.Circle(TVec3{0.6L, 0, 0.8L}, 0.5L, 360);
    w.Circle(TVec3{0, 0.8L, 0.6L}, 0.9L, -270);
    w.Circle(TVec3{-0.6L, -0.64L, -0.48L}, 2.9L, 360);
    for (int i = 0; i <= w.Figure().LastSegment(); ++i)
        w.Figure().segments[i].pen = pen;
    for (int i = 0; i <= w.Figure().LastCircle(); ++i)
        w.Figure().circles[i].pen = pen;
}

// The arcs and circles as the window draws them (its kept strokes) and piece by piece
// without keeping anything.
void DrawKept(TSpherePaintWin& w, TDeviceContext& dc) {
    w.DrawArcs(dc);
    w.DrawCircles(dc);
}
void DrawUnkept(TSpherePaintWin& w, TDeviceContext& dc) {
    TSpherePaint p = w.PaintContext();
    p.kept = nullptr;
    DrawSphereArcs(p, dc);
    DrawSphereCircles(p, dc);
}

// A run of pieces goes to the device as one polyline where the pen is thin and solid,
// piece by piece otherwise; drawn anew or from the kept strokes, the pieces are those
// drawn one by one and so are the pixels, also where curves leave the view.
TEST(SpherePaintStrokes, RunsDrawThePiecesAndPixelsOfOneByOne) {
    struct TPenCase {
        const char* what;
        TPenAttr pen;
        bool batched;
    } pens[] = {{"thin", {0, 1, 0}, true}, {"wide", {3, 3, 0}, false}, {"dotted", {4, 1, 1}, false}};
    for (const TPenCase& pc : pens) {
        // One window through every view and mode: its kept strokes go along.
        TSpherePaintWin w;
        StrokesFigure(w, pc.pen);
        for (bool zoomed : {false, true})
            for (int16_t mode : {SolidModePainted, SolidModeDotted, SolidModeShown}) {
                const std::string what =
                    std::string(pc.what) + (zoomed ? " zoomed" : "") + " mode " + std::to_string(mode);
                w.ViewOptions().mode = mode;
                if (zoomed) {
                    ASSERT_EQ(w.SetViewByCentre(0.3L, 0.2L, 0.45L), 0);
                }
                TRecordingDc unkept, first, again;
                DrawUnkept(w, unkept);
                DrawKept(w, first);
                DrawKept(w, again);
                const std::vector<TSpherePiece> pieces = SpherePieces(unkept);
                ASSERT_GT(pieces.size(), 100u) << what;
                // Zoomed in, curves are cut at the view's sides, one pixel inside them.
                const auto atSide = [](const TSpherePiece& p) {
                    return p.b.x == 1 || p.b.x == 499 || p.b.y == 1 || p.b.y == 499;
                };
                EXPECT_EQ(std::any_of(pieces.begin(), pieces.end(), atSide), zoomed) << what;
                EXPECT_EQ(SpherePieces(first), pieces) << what;
                EXPECT_EQ(SpherePieces(again), pieces) << what;
                const size_t strokes = again.Records().size();
                if (pc.batched)
                    EXPECT_LT(strokes * 4, pieces.size()) << what;
                else
                    EXPECT_EQ(strokes, pieces.size()) << what;

                TBitmap blank(500, 500), kept(500, 500), byPieces(500, 500);
                for (TBitmap* b : {&blank, &kept, &byPieces})
                    b->Fill(Rgb(255, 255, 255));
                DrawKept(w, *MakeBitmapDc(kept));
                DrawUnkept(w, *MakeBitmapDc(byPieces));
                // Equal pictures encode to equal bytes.
                EXPECT_EQ(kept.ToPng(), byPieces.ToPng()) << what;
                EXPECT_NE(byPieces.ToPng(), blank.ToPng()) << what;
            }
    }
}

// Kept strokes are drawn again only while nothing they came from changed: after each
// change below the window draws what a drawing from scratch draws, and each change
// does change that drawing.
TEST(SpherePaintStrokes, KeptStrokesFollowTheFigureTheCameraTheViewAndTheMode) {
    struct TCase {
        const char* what;
        std::function<void(TSpherePaintWin&)> change;
    } cases[] = {
        {"a circle's point moves",
         [](TSpherePaintWin& w) {
             TFigureModel& f = w.Figure();
             const TCircleRec& c = f.circles[0];
             const TVec3 pole = f.points3[c.centre];
             TVec3 first = f.points3[c.points[0]] + TVec3{0.05L, -0.05L, 0};
             Vec3Normalize(first);
             f.points3[c.points[0]] = first;
             TSphCircleFrame& frame = f.circleFrames[0];
             SphCircleFrame(pole, first, frame, frame.height);
         }},
        {"an arc's end moves",
         [](TSpherePaintWin& w) {
             TFigureModel& f = w.Figure();
             const int16_t p = f.segments[1].points[0], q = f.segments[1].LastPoint();
             f.points3[q] = TVec3{0, 0.8L, 0.6L};
             ASSERT_TRUE(f.SphericalSegmentCurve(1, p, q));
         }},
        {"the observer turns", [](TSpherePaintWin& w) { w.CmTurnLeft(); }},
        {"the observer comes nearer", [](TSpherePaintWin& w) { w.ObserverNearer(); }},
        {"the view zooms", [](TSpherePaintWin& w) { ASSERT_EQ(w.SetViewByCentre(0.1L, 0, 0.8L), 0); }},
        {"the area changes",
         [](TSpherePaintWin& w) {
             w.MoveWindow({0, 0, 400, 300});
             w.SyncView();
         }},
        {"the mode changes", [](TSpherePaintWin& w) { w.ViewOptions().mode = SolidModeShown; }},
        {"the pen changes",
         [](TSpherePaintWin& w) {
             w.Figure().circles[0].pen = TPenAttr{5, 2, 0};
             w.Figure().segments[0].pen = TPenAttr{6, 1, 2};
         }},
    };
    for (const TCase& c : cases) {
        TSpherePaintWin w;
        w.ViewOptions().mode = SolidModeDotted;
        StrokesFigure(w, TPenAttr{0, 1, 0});
        TRecordingDc warm, before;
        DrawKept(w, warm);
        DrawUnkept(w, before);
        c.change(w);
        TRecordingDc kept, fresh;
        DrawKept(w, kept);
        DrawUnkept(w, fresh);
        EXPECT_NE(SpherePieces(fresh), SpherePieces(before)) << c.what;
        EXPECT_EQ(SpherePieces(kept), SpherePieces(fresh)) << c.what;
    }
}

// Pairs of random arcs (a third of them whole great circles) and circles (half of them
// whole), drawn from one seed: the large figures of the tests below.
void AddRandomCurves(TSpherePaintWin& w, unsigned seed, int pairs) {
    std::mt19937 rng(seed);
    std::normal_distribution<double> g(0, 1);
    std::uniform_real_distribution<double> radius(0.02, 3.1), sweep(-360, 360);
    const auto any = [&] {
        TVec3 p{g(rng), g(rng), g(rng)};
        Vec3Normalize(p);
        return p;
    };
    for (int k = 0; k < pairs; ++k) {
        w.Arc(any(), any(), k % 3 == 0);
        w.Circle(any(), radius(rng), k % 2 == 0 ? 360 : sweep(rng));
    }
}

// A large figure drawn from its kept strokes (sampled for the screen in double where
// that gives the extended answers) and drawn anew in extended precision: the same
// pieces and the same picture in every mode, as the view turns, comes nearer, zooms
// in where curves leave it, and takes another area.
TEST(SpherePaintStrokes, ALargeFigureDrawsTheSamePiecesFromItsKeptStrokes) {
    TSpherePaintWin w;
    AddRandomCurves(w, 17, 150);
    struct TStep {
        const char* what;
        std::function<void(TSpherePaintWin&)> change;
        size_t fewestPieces;
    } steps[] = {
        {"as fitted", [](TSpherePaintWin&) {}, 5000},
        {"turned",
         [](TSpherePaintWin& w) {
             for (int k = 0; k < 3; ++k)
                 w.CmTurnLeft();
         },
         5000},
        {"nearer",
         [](TSpherePaintWin& w) {
             w.ObserverNearer();
             w.ObserverNearer();
         },
         5000},
        {"a third of the curves moved",
         [](TSpherePaintWin& w) {
             // As a drag of the point they hang on moves them: the rest keep the strokes
             // drawn just before, in the mode drawn first below.
             w.ViewOptions().mode = SolidModePainted;
             TRecordingDc before;
             DrawKept(w, before);
             TFigureModel& f = w.Figure();
             for (int s = 0; s <= f.LastSegment(); s += 3) {
                 const int16_t p = f.segments[s].points[0], q = f.segments[s].LastPoint();
                 TVec3 moved = f.points3[q] + TVec3{0.07L, -0.04L, 0.05L};
                 ASSERT_TRUE(Vec3Normalize(moved));
                 f.points3[q] = moved;
                 ASSERT_TRUE(f.SphericalSegmentCurve(s, p, q));
             }
             for (int c = 1; c <= f.LastCircle(); c += 3) {
                 const TCircleRec& r = f.circles[c];
                 TVec3 first = f.points3[r.points[0]] + TVec3{-0.03L, 0.06L, 0.02L};
                 ASSERT_TRUE(Vec3Normalize(first));
                 f.points3[r.points[0]] = first;
                 TSphCircleFrame& frame = f.circleFrames[c];
                 SphCircleFrame(f.points3[r.centre], first, frame, frame.height);
             }
         },
         5000},
        {"zoomed at the limb", [](TSpherePaintWin& w) { ASSERT_EQ(w.SetViewByCentre(0.7L, 0.3L, 0.25L), 0); },
         500},
        {"zoomed at the centre",
         [](TSpherePaintWin& w) { ASSERT_EQ(w.SetViewByCentre(0.05L, -0.1L, 0.3L), 0); }, 50},
        {"another area",
         [](TSpherePaintWin& w) {
             w.MoveWindow({0, 0, 731, 389});
             w.SyncView();
             w.FitViewToScene();
         },
         5000},
    };
    for (const TStep& step : steps) {
        step.change(w);
        for (int16_t mode : {SolidModePainted, SolidModeDotted, SolidModeShown}) {
            const std::string what = std::string(step.what) + " mode " + std::to_string(mode);
            w.ViewOptions().mode = mode;
            TRecordingDc kept, fresh;
            DrawKept(w, kept);
            DrawUnkept(w, fresh);
            const std::vector<TSpherePiece> pieces = SpherePieces(fresh);
            ASSERT_GT(pieces.size(), step.fewestPieces) << what;
            EXPECT_EQ(SpherePieces(kept), pieces) << what;
            TBitmap fromKept(w.AreaWidth(), w.AreaHeight()), anew(w.AreaWidth(), w.AreaHeight());
            for (TBitmap* b : {&fromKept, &anew})
                b->Fill(Rgb(255, 255, 255));
            DrawKept(w, *MakeBitmapDc(fromKept));
            DrawUnkept(w, *MakeBitmapDc(anew));
            EXPECT_EQ(fromKept.ToPng(), anew.ToPng()) << what;
        }
    }
}

// Curves whose samples lie where double cannot tell the answer: a great circle that
// projects onto the view's left side or its top (the samples' picture coordinate is 0
// give or take a rounding) and great circles that cross it there, the same onto the
// middle of the first pixel column or row, and a circle at the limb's tolerance. Their extended answers fall
// either way by rounding; drawn from kept strokes they are still those, piece by piece.
TEST(SpherePaintStrokes, SamplesAtAViewSideAPixelsHalfOrTheLimbTakeTheExtendedAnswers) {
    const Real pixelHalf = 1.0L / 1024, halfWidth = 250.0L / 512; // 512 pixels a unit
    struct TCase {
        const char* what;
        int across; // 1: the circle's picture x is 0, 2: its y, 0: a circle at the limb
        Real cx, cy, half;
    } cases[] = {
        {"left side", 1, 0.5L, 0, 0.5L},
        {"top side", 2, 0, -0.5L, 0.5L},
        {"first column's middle", 1, halfWidth - pixelHalf, 0, halfWidth},
        {"first row's middle", 2, 0, pixelHalf - halfWidth, halfWidth},
        {"limb tolerance", 0, 0, 0, 0},
    };
    for (const TCase& c : cases) {
        TSpherePaintWin w;
        const TCameraState& camera = w.Camera();
        const TVec3 O = camera.observer;
        if (c.across != 0) {
            // The great circle square to the picture's right (or up) axis lies in the
            // plane through the observer that projects onto x = 0 (or y = 0).
            TVec3 pole = c.across == 1 ? camera.right : camera.up;
            ASSERT_TRUE(Vec3Normalize(pole));
            TVec3 a = Vec3Cross(pole, TVec3{0.3L, -0.5L, 0.8L});
            ASSERT_TRUE(Vec3Normalize(a));
            const TVec3 b = Vec3Cross(pole, a);
            const int16_t s = w.Arc(a, b, true);
            ASSERT_EQ(w.SetViewByCentre(c.cx, c.cy, c.half), 0) << c.what;
            // The samples' picture coordinate across is 0 within roundings.
            const TGreatCircleRec& gc = w.Figure().segmentGreatCircles[s];
            std::vector<TVec2> points(102);
            std::vector<uint8_t> flags(102);
            SampleArc3D(w.ViewContext(), TVec3{}, gc.start, gc.tangent, 0, 2 * kv::Pi80, 101, points.data(),
                        flags.data());
            for (const TVec2& q : points)
                ASSERT_LT(fabsl(c.across == 1 ? q.x : q.y), 1e-15L) << c.what;
            // Great circles that cross that plane steeply at one of their samples: there the
            // picture coordinate is a sum of large terms that cancel.
            TVec3 e1 = Vec3Cross(pole, TVec3{0.6L, 0.2L, -0.7L});
            ASSERT_TRUE(Vec3Normalize(e1));
            const TVec3 e2 = Vec3Cross(pole, e1);
            for (int j = 0; j < 24; ++j) {
                const Real phi = 0.26L * j, beta = 0.3L + 0.05L * j;
                const Real t = 2 * kv::Pi80 * (3 + 4 * j) / 101; // that sample of 101 round
                const TVec3 q = cosl(phi) * e1 + sinl(phi) * e2;
                const TVec3 m = cosl(beta) * pole + sinl(beta) * Vec3Cross(pole, q);
                w.Arc(cosl(t) * q - sinl(t) * m, sinl(t) * q + cosl(t) * m, true);
            }
        } else {
            // O . p = 1 - tolerance all round.
            TVec3 pole = O;
            ASSERT_TRUE(Vec3Normalize(pole));
            const Real rho = acosl((1 - UnitSphereLimbTolerance) / sqrtl(Vec3Dot(O, O)));
            const int16_t i = w.Circle(pole, rho, 360);
            const TSphCircleFrame& f = w.Figure().circleFrames[i];
            for (int k = 0; k < 12; ++k) {
                const Real t = k * kv::Pi80 / 6;
                const TVec3 p = f.centre + cosl(t) * f.radial + sinl(t) * f.binormal;
                ASSERT_LT(fabsl(Vec3Dot(O, p) - (1 - UnitSphereLimbTolerance)), 1e-17L) << c.what;
            }
        }
        for (int16_t mode : {SolidModePainted, SolidModeDotted, SolidModeShown}) {
            w.ViewOptions().mode = mode;
            TRecordingDc kept, fresh;
            DrawKept(w, kept);
            DrawUnkept(w, fresh);
            EXPECT_EQ(SpherePieces(kept), SpherePieces(fresh)) << c.what << " mode " << mode;
        }
    }
}

// Short arcs wholly inside the view, one on the near side and one on the far side of
// the sphere, on the great circle that projects onto the picture's middle column (or
// row) where that is the boundary between two pixels: every sample's pixel is a
// rounding away from the next one, on arcs whose other answers are all sure. Drawn
// from kept strokes they are still the extended ones, piece by piece.
TEST(SpherePaintStrokes, ArcsInsideTheViewAtAPixelsHalfTakeTheExtendedPixels) {
    const Real pixelHalf = 1.0L / 1024, halfWidth = 250.0L / 512; // 512 pixels a unit
    for (const int across : {1, 2}) {
        TSpherePaintWin w;
        const TCameraState& camera = w.Camera();
        TVec3 pole = across == 1 ? camera.right : camera.up;
        ASSERT_TRUE(Vec3Normalize(pole));
        // The observer's direction and the one square to it on the great circle.
        TVec3 a = camera.observer - Vec3Dot(camera.observer, pole) * pole;
        ASSERT_TRUE(Vec3Normalize(a));
        const TVec3 b = Vec3Cross(pole, a);
        const Real phi = 0.2L;
        const TVec3 nearFrom = cosl(phi) * a - sinl(phi) * b, nearTo = cosl(phi) * a + sinl(phi) * b;
        w.Arc(nearFrom, nearTo, false);
        w.Arc(-1 * nearTo, -1 * nearFrom, false);
        ASSERT_GT(Vec3Dot(camera.observer, nearFrom), 1.05L);
        // Picture coordinate 0 falls between the two middle columns (or rows).
        ASSERT_EQ(w.SetViewByCentre(across == 1 ? pixelHalf : 0, across == 2 ? pixelHalf : 0, halfWidth), 0);
        const TViewState& st = w.ViewState();
        for (int s = 0; s <= w.Figure().LastSegment(); ++s) {
            const TGreatCircleRec& gc = w.Figure().segmentGreatCircles[s];
            const int n = SphereArcSamples(gc.angle, false);
            std::vector<TVec2> points(static_cast<size_t>(n) + 1);
            std::vector<uint8_t> flags(static_cast<size_t>(n) + 1);
            ASSERT_FALSE(SampleArc3D(w.ViewContext(), TVec3{}, gc.start, gc.tangent, 0, gc.angle, n,
                                     points.data(), flags.data()))
                << "every sample in view";
            for (const TVec2& q : points) {
                ASSERT_LT(fabsl(across == 1 ? q.x : q.y), 1e-15L);
                // Well inside the view: only the pixel is in doubt.
                ASSERT_LT(fabsl(across == 1 ? q.y : q.x),
                          0.8L * (across == 1 ? st.halfHeight : st.halfWidth));
                const Real at =
                    across == 1 ? (0 - st.xmin) * st.pixelsPerUnitX : (st.ymax - 0) * st.pixelsPerUnitY;
                ASSERT_LT(fabsl(at - floorl(at) - 0.5L), 1e-9L);
            }
        }
        for (int16_t mode : {SolidModePainted, SolidModeDotted, SolidModeShown}) {
            w.ViewOptions().mode = mode;
            TRecordingDc kept, fresh;
            DrawKept(w, kept);
            DrawUnkept(w, fresh);
            const std::vector<TSpherePiece> pieces = SpherePieces(fresh);
            EXPECT_FALSE(pieces.empty()) << across << " mode " << mode;
            EXPECT_EQ(SpherePieces(kept), pieces) << across << " mode " << mode;
        }
    }
}

// FNV-1a over a picture's colours, row by row.
std::string SpherePictureDigest(const TBitmap& b) {
    uint64_t h = 14695981039346656037ull;
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x) {
            const uint32_t c = b.Pixel(x, y);
            for (int k = 0; k < 4; ++k)
                h = (h ^ ((c >> (8 * k)) & 0xFF)) * 1099511628211ull;
        }
    char t[17];
    std::snprintf(t, sizeof t, "%016llx", static_cast<unsigned long long>(h));
    return t;
}

// A large figure painted by the window as a repaint paints it (every layer, the
// strokes kept between paints), in the dotted mode whose hidden stretches are
// dashes, as it turns, zooms, has a third of its curves moved and changes mode: each
// picture's digest as the window painted it before its drawing took its shortcuts
// (the strokes' samples worked out in chunks, runs of single dashes drawn as one
// call, the layers drawn straight into the top one), which must not move a pixel.
TEST(SpherePaintStrokes, ALargeFigurePaintsThePicturesItPaintedBefore) {
    TSpherePaintWin w;
    w.ViewOptions().mode = SolidModeDotted;
    AddRandomCurves(w, 23, 200);
    // The curves alone: no point marks, no labels.
    TFigureModel& f = w.Figure();
    for (int i = 0; i <= f.LastPoint(); ++i) {
        f.attrs[i].mark = PointMarkNone;
        f.attrs[i].labelShown = 0;
    }
    const auto moveAThird = [](TSpherePaintWin& w) {
        TFigureModel& f = w.Figure();
        for (int s = 0; s <= f.LastSegment(); s += 3) {
            const int16_t p = f.segments[s].points[0], q = f.segments[s].LastPoint();
            TVec3 moved = f.points3[q] + TVec3{0.07L, -0.04L, 0.05L};
            ASSERT_TRUE(Vec3Normalize(moved));
            f.points3[q] = moved;
            ASSERT_TRUE(f.SphericalSegmentCurve(s, p, q));
        }
    };
    struct TStep {
        const char* what;
        std::function<void(TSpherePaintWin&)> change;
        const char* digest;
    } steps[] = {
        {"as fitted", [](TSpherePaintWin&) {}, "3debcec420fff9dc"},
        {"painted again", [](TSpherePaintWin&) {}, "3debcec420fff9dc"},
        {"turned", [](TSpherePaintWin& w) { w.CmTurnLeft(); }, "772326961e8c69f5"},
        {"zoomed in", [](TSpherePaintWin& w) { w.CmZoomIn(); }, "f013dfc7feaf3045"},
        {"a third moved", moveAThird, "a4834de47310de3c"},
        {"shown mode", [](TSpherePaintWin& w) { w.ViewOptions().mode = SolidModeShown; }, "acb1b7d2f9c6f50c"},
        {"painted mode", [](TSpherePaintWin& w) { w.ViewOptions().mode = SolidModePainted; },
         "5ed85644669aa4bc"},
    };
    TBitmap picture(w.AreaWidth(), w.AreaHeight());
    for (const TStep& step : steps) {
        step.change(w);
        picture.Fill(Rgb(1, 2, 3));
        w.PaintFigure(*MakeBitmapDc(picture), -1);
        EXPECT_EQ(SpherePictureDigest(picture), step.digest) << step.what;
    }
}

} // namespace
