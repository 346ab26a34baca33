// Visibility of points: the cube's vertices from a table of eyes, random points
// against the independent ray reference (tools/ref_hiddenline.py), the screen grid
// against the plain loop over random scenes with faces and curved objects, the
// nonzero winding rule, points a hair off a face, and the cases the display mode,
// transparency, the drawing area and the eye's near plane decide.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <random>
#include <vector>

#include "kernel/RefTable.h"
#include "solid/model/Camera.h"
#include "solidview/paint/Visibility.h"
#include "support/SolidViewTestWin.h"

using namespace kv;
using kvtest::At;
using kvtest::LoadRefTable;

namespace {

TSolidViewContext VisContext(kvtest::TSolidViewTestWin& w, int16_t mode = SolidModeDotted) {
    TSolidViewContext ctx = w.ViewContext();
    ctx.options.mode = mode;
    return ctx;
}

// The unit cube seen from the eye, the view fitted to it.
void SeenCube(kvtest::TSolidViewTestWin& w, TVec3 eye) {
    w.UnitCube();
    w.Look(eye, {0.5L, 0.5L, 0.5L});
    w.FitViewToScene();
    w.ProjectPoints(-1);
    w.SolidModel().sceneTolerance = 1e-4L;
}

TEST(SolidVisibility, TheCubeShowsExactlyTheVerticesOfItsFrontFaces) {
    const TVec3 eyes[] = {{6, 8, 6},   {-5, 7, 4},      {0.625L, 0.5L, 5},
                          {3, -4, -6}, {-7, -3, 0.75L}, {9, 0.25L, 0.5L}};
    for (const TVec3& eye : eyes) {
        kvtest::TSolidViewTestWin w;
        SeenCube(w, eye);
        const TSolidViewContext ctx = VisContext(w);
        for (int v = 0; v < 8; ++v) {
            const TVec3 p = w.Figure().points3[v];
            // A vertex lies on a front face when, along some axis, it sits on the side
            // of the cube the eye is beyond.
            const bool front = (p.x == 1 ? eye.x > 1 : eye.x < 0) || (p.y == 1 ? eye.y > 1 : eye.y < 0) ||
                               (p.z == 1 ? eye.z > 1 : eye.z < 0);
            EXPECT_EQ(IsPointVisible(ctx, p), front)
                << eye.x << " " << eye.y << " " << eye.z << " vertex " << v;
        }
    }
}

TEST(SolidVisibility, RandomPointsAgreeWithTheRayReferenceAwayFromOutlines) {
    int compared = 0;
    std::unique_ptr<kvtest::TSolidViewTestWin> w;
    std::vector<long double> setting; // scene, observer, centre, tolerance and view of `w`
    for (const auto& r : LoadRefTable("hiddenline.tsv", "point", "solidview")) {
        // Away from outlines and the area's border, where the pixel decides.
        if (r.out.at(1) <= 1.5L || r.out.at(2) <= 1.5L) continue;
        std::vector<long double> now(r.in.begin(), r.in.begin() + 11);
        now.push_back(r.name.rfind("cube", 0) == 0 ? 0 : 1);
        if (!w || now != setting) {
            setting = now;
            w = std::make_unique<kvtest::TSolidViewTestWin>();
            // The reference's pixels are those of a 500 x 500 area.
            ASSERT_EQ(w->View().Area().width, 500);
            ASSERT_EQ(w->View().Area().height, 500);
            if (now.back() == 0)
                w->UnitCube();
            else
                w->TwoBoxes();
            const Real xmin = r.in.at(7), xmax = r.in.at(8), ymin = r.in.at(9), ymax = r.in.at(10);
            w->MutableView().SetViewCentreHalf((xmin + xmax) / 2, (ymin + ymax) / 2, (xmax - xmin) / 2,
                                               (ymax - ymin) / 2, true);
            w->Look(At(r.in, 0), At(r.in, 3));
            w->SolidModel().sceneTolerance = r.in.at(6);
        }
        EXPECT_EQ(IsPointVisible(VisContext(*w), At(r.in, 11)), r.out.at(0) != 0) << r.name;
        ++compared;
    }
    EXPECT_GT(compared, 300);
}

// A seeded scene of boxes, cylinders, hemispheres and discs, some transparent.
void RandomScene(kvtest::TSolidViewTestWin& w, std::mt19937& gen) {
    std::uniform_real_distribution<double> at(-3, 3), size(0.3, 2);
    for (int k = 0; k < 4; ++k) {
        const TVec3 lo(at(gen), at(gen), at(gen));
        w.Box(lo, lo + TVec3(size(gen), size(gen), size(gen)));
    }
    w.Figure().faces[3].transparent = 1;
    for (int k = 0; k < 2; ++k) {
        w.Cylinder({at(gen), at(gen), at(gen)}, size(gen) / 2, size(gen));
        w.Hemisphere({at(gen), at(gen), at(gen)}, size(gen) / 2);
    }
    const int16_t c = w.Point(at(gen), at(gen), at(gen));
    const int16_t n = w.Point(at(gen), at(gen), at(gen));
    w.Figure().AddSurface(TSurfaceRec(6, c, n, -1, -1, size(gen), 0, 0, 0));
}

// RandomScene seen from a random eye; the eye of every fourth scene stands inside it,
// so that objects reach behind the eye.
void LookAtRandomScene(kvtest::TSolidViewTestWin& w, std::mt19937& gen, int scene) {
    std::uniform_real_distribution<double> around(-4, 4), eyeAt(-12, 12);
    RandomScene(w, gen);
    const TVec3 eye = scene % 4 == 3 ? TVec3(around(gen) / 2, around(gen) / 2, around(gen) / 2)
                                     : TVec3(eyeAt(gen), eyeAt(gen), eyeAt(gen));
    w.Look(eye, {0.25L, -0.5L, 0.125L});
    w.SolidModel().sceneTolerance = 1e-4L;
}

TEST(SolidVisibility, TheScreenGridGivesThePlainLoopsAnswers) {
    std::mt19937 gen(49);
    std::uniform_real_distribution<double> around(-4, 4);
    int hidden = 0, total = 0;
    for (int scene = 0; scene < 12; ++scene) {
        kvtest::TSolidViewTestWin w;
        LookAtRandomScene(w, gen, scene);
        TSolidViewContext plain = VisContext(w);
        TVisibilityGrid grid;
        grid.Build(plain);
        TSolidViewContext gridded = plain;
        gridded.grid = &grid;
        for (int k = 0; k < 400; ++k) {
            const TVec3 p(around(gen), around(gen), around(gen));
            const bool want = IsPointVisible(plain, p);
            ASSERT_EQ(IsPointVisible(gridded, p), want) << "scene " << scene << " point " << k;
            hidden += !want;
            ++total;
        }
    }
    // The scenes hide a fair share of the points, so the grid was put to the test.
    EXPECT_GT(hidden, total / 10);
    EXPECT_LT(hidden, total * 9 / 10);
}

TEST(SolidVisibility, APointAHairFromAFaceIsJudgedByItsSideInTheGridToo) {
    // With no step towards the eye, a point a hair in front of a front face of the
    // cube is seen and one a hair behind it is hidden, at distances that double
    // cannot hold (1 - 2^-60 is 1 in double); on the face itself it is seen.
    struct Case {
        TVec3 onFace, outward;
    };
    const Case cases[] = {
        {{1, 0.45L, 0.55L}, {1, 0, 0}}, {{0.45L, 0, 0.55L}, {0, -1, 0}}, {{0.55L, 0.45L, 1}, {0, 0, 1}}};
    const Real hairs[] = {0x1p-62L, 0x1p-60L, 0x1p-54L, 0x1p-40L, 1e-3L};
    for (const TVec3 eye : {TVec3(6, -5, 4), TVec3(7, -0.25L, 3)}) {
        kvtest::TSolidViewTestWin w;
        SeenCube(w, eye);
        w.SolidModel().sceneTolerance = 0;
        const TSolidViewContext plain = VisContext(w);
        TVisibilityGrid grid;
        grid.Build(plain);
        TSolidViewContext gridded = plain;
        gridded.grid = &grid;
        for (const Case& c : cases) {
            // Only the faces the eye is beyond.
            if (Vec3Dot(eye - c.onFace, c.outward) <= 0) continue;
            for (const TSolidViewContext* ctx : {&plain, static_cast<const TSolidViewContext*>(&gridded)}) {
                const char* how = ctx == &plain ? "plain" : "grid";
                EXPECT_TRUE(IsPointVisible(*ctx, c.onFace)) << how;
                for (const Real hair : hairs) {
                    EXPECT_TRUE(IsPointVisible(*ctx, c.onFace + hair * c.outward)) << how << " " << hair;
                    EXPECT_FALSE(IsPointVisible(*ctx, c.onFace - hair * c.outward)) << how << " " << hair;
                }
            }
        }
    }
}

// A window's dotted context and the same with the frame's screen grid built.
struct TGridded {
    explicit TGridded(kvtest::TSolidViewTestWin& w) : plain(VisContext(w)), gridded(plain) {
        grid.Build(plain);
        gridded.grid = &grid;
    }
    TVisibilityGrid grid;
    TSolidViewContext plain, gridded;
};

// The point the observer sees at pixel (x, y) (fractions allowed) of the picture,
// `along` times as far from the eye as the picture plane.
TVec3 PointAtPixel(kvtest::TSolidViewTestWin& w, Real x, Real y, Real along) {
    const TWorldView& view = w.View();
    const TVec3 onPicture = PicturePointTo3D(w.Camera(), view.PixelToWorldX(x), view.PixelToWorldY(y));
    return w.Camera().observer + along * (onPicture - w.Camera().observer);
}

TEST(SolidVisibility, TheGridsPixelInDoubleIsTheExtendedOneOrItDeclines) {
    // Points on rays through pixel places a hair from a half (where the rounding is
    // decided by the last bits) and from a whole pixel: the pixel of the point's step
    // towards the eye in double is the extended projection's, or none at all.
    const Real offsets[] = {0,       0x1p-52L, -0x1p-52L, 0x1p-46L, -0x1p-46L, 1e-11L,
                            -1e-11L, 1e-7L,    -1e-7L,    0.25L,    -0.25L};
    int declined = 0, taken = 0;
    for (const TVec3 eye : {TVec3(6, 8, 6), TVec3(-5, 7, 4), TVec3(3, -4, -6)}) {
        kvtest::TSolidViewTestWin w;
        SeenCube(w, eye);
        const TGridded g(w);
        for (const int base : {37, 250, 411})
            for (const Real half : {0.5L, 0.0L})
                for (const Real offset : offsets)
                    for (const Real along : {0.75L, 1.0L, 2.5L})
                        for (const bool acrossX : {true, false}) {
                            const Real x = acrossX ? base + half + offset : 123.25L;
                            const Real y = acrossX ? 321.75L : base + half + offset;
                            const TVec3 p = PointAtPixel(w, x, y, along);
                            TVec3 toEye = w.Camera().observer - p;
                            ASSERT_TRUE(Vec3SetLength(toEye, w.SolidModel().sceneTolerance));
                            int32_t wantX = 0, wantY = 0, gotX = 0, gotY = 0;
                            ProjectToPixel(w.Camera(), w.View(), p + toEye, wantX, wantY);
                            if (!g.grid.FastPixel(p, gotX, gotY)) {
                                ++declined;
                                // Only a place a hair from a half is left to the extended test.
                                EXPECT_EQ(half, 0.5L) << x << " " << y;
                                EXPECT_LT(fabsl(offset), 1e-9L) << x << " " << y;
                                continue;
                            }
                            ++taken;
                            EXPECT_EQ(gotX, wantX) << x << " " << y << " along " << along;
                            EXPECT_EQ(gotY, wantY) << x << " " << y << " along " << along;
                        }
    }
    EXPECT_GT(declined, 20);
    EXPECT_GT(taken, declined * 3);
}

TEST(SolidVisibility, APointAHairFromTheNearPlaneIsJudgedAsTheExtendedTestJudgesIt) {
    // Points at the near plane's depth and a hair either side, across the view: the
    // grid's depth in double decides only what the extended test decides the same way.
    kvtest::TSolidViewTestWin w;
    SeenCube(w, {6, 8, 6});
    const TGridded g(w);
    const TCameraState& c = w.Camera();
    const Real hairs[] = {0, 0x1p-62L, -0x1p-62L, 0x1p-52L, -0x1p-52L, 0x1p-44L, -0x1p-44L, 1e-6L, -1e-6L};
    int seen = 0, total = 0;
    for (const Real hair : hairs)
        for (const Real across : {0.0L, 0.01L, -0.02L}) {
            // depth (O - p) . view = (fraction + hair) d^2 with view of length d.
            const TVec3 p =
                c.observer - (NearPlaneFraction + hair) * c.view + across * c.right + across * c.up;
            const bool front = InFrontOfEye(c, p);
            EXPECT_EQ(IsPointVisible(g.plain, p), front) << hair << " " << across;
            EXPECT_EQ(IsPointVisible(g.gridded, p), front) << hair << " " << across;
            seen += front;
            ++total;
        }
    EXPECT_GT(seen, 0);
    EXPECT_LT(seen, total);
}

TEST(SolidVisibility, APointWhoseStepLandsAHairFromAFaceIsJudgedByTheStepsSide) {
    // With the step towards the eye, each point is placed so that its step lands a hair
    // in front of or behind a front face of the cube: the grid, working the step out in
    // double, judges as the plain loop does, and by the step's side where the hair is
    // clear of the extended rounding.
    struct Face {
        TVec3 corner, across, up, outward;
    };
    const Face faces[] = {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 0}},
                          {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {0, -1, 0}},
                          {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
    const Real hairs[] = {0x1p-62L, 0x1p-56L, 0x1p-54L, 0x1p-52L, 0x1p-50L, 0x1p-46L, 0x1p-40L, 1e-3L};
    const Real places[] = {0.1L, 0.35L, 0.6L, 0.85L};
    for (const Real tolerance : {1e-4L, 0.0625L})
        for (const TVec3 eye : {TVec3(6, -5, 4), TVec3(7, -0.25L, 3)}) {
            kvtest::TSolidViewTestWin w;
            SeenCube(w, eye);
            w.SolidModel().sceneTolerance = tolerance;
            const TGridded g(w);
            for (const Face& f : faces) {
                // Only the faces the eye is beyond.
                if (Vec3Dot(eye - f.corner, f.outward) <= 0) continue;
                for (const Real a : places)
                    for (const Real b : places)
                        for (const Real hair : hairs)
                            for (const Real sign : {1.0L, -1.0L}) {
                                const TVec3 target =
                                    f.corner + a * f.across + b * f.up + (sign * hair) * f.outward;
                                // p = target - tolerance * unit(eye - p), found by iteration.
                                TVec3 p = target;
                                for (int k = 0; k < 8; ++k) {
                                    TVec3 toEye = eye - p;
                                    ASSERT_TRUE(Vec3SetLength(toEye, tolerance));
                                    p = target - toEye;
                                }
                                const bool plain = IsPointVisible(g.plain, p);
                                EXPECT_EQ(IsPointVisible(g.gridded, p), plain)
                                    << tolerance << " " << a << " " << b << " " << sign * hair;
                                if (hair >= 0x1p-54L) {
                                    EXPECT_EQ(plain, sign > 0) << tolerance << " " << sign * hair;
                                }
                            }
            }
        }
}

TEST(SolidVisibility, SightLinesGrazingACurvedObjectsRimAreJudgedAsThePlainLoopJudgesThem) {
    // A curved object's ball touches it along its rims: sight lines through points a
    // hair inside and outside the rims, from several eyes, must reach the object's own
    // test whenever they could meet it. Some objects stand tilted, and two have frames
    // that are not orthonormal, which no ball may stand for.
    struct Object {
        int16_t kind;
        Real radius, top, height, apex; // apex: > FarAway for a cylinder
        TVec3 axis;
        bool skewFrame;
    };
    const Real cylinder = 2 * FarAway;
    const Object objects[] = {
        {0, 1, 1, 2, cylinder, {0, 0, 1}, false}, {1, 1, 1.5L, 1, -2, {0, 0, 1}, false},
        {1, 2, 0.5L, 3, 4, {1, 2, 2}, false},     {2, 1.25L, 0, 2, 2, {0, 1, 1}, false},
        {3, 1, 0, 0, 0, {0, 0, 1}, false},        {3, 1.5L, 0, 0, 0, {1, 0, 1}, false},
        {6, 1, 0, 0, 0, {0, 0.6L, 0.8L}, false},  {0, 1, 1, 2, cylinder, {0, 0, 1}, true},
        {2, 1.25L, 0, 2, 2, {1, 1, 0.5L}, true},
    };
    const TVec3 eyes[] = {{7, 1, 3}, {-4, 6, 0.5L}, {2, -3, 8}, {0.5L, 0.25L, -6}};
    const Real hairs[] = {1e-12L, -1e-12L, 1e-7L, -1e-7L, 1e-3L, -1e-3L};
    int hidden = 0, total = 0;
    for (const Object& o : objects)
        for (const TVec3& eye : eyes) {
            kvtest::TSolidViewTestWin w;
            const int16_t base = w.Point(0, 0, 0);
            TVec3 axis = o.axis;
            ASSERT_TRUE(Vec3SetLength(axis, o.kind == 3 ? o.radius : o.height));
            const int16_t tip = w.Point(axis.x, axis.y, axis.z);
            const int16_t third = w.Point(1, 0, 0);
            const int16_t k = w.Figure().AddSurface(
                o.kind == 6 ? TSurfaceRec(6, base, tip, third, -1, o.radius, 0, 0, 0)
                            : TSurfaceRec(o.kind, base, tip, -1, -1, o.radius, o.top, o.height, o.apex));
            w.Look(eye, {0, 0, 0.5L});
            w.SolidModel().sceneTolerance = 1e-4L;
            TSurfaceRec& s = w.Figure().surfaces[k];
            // The object's frame as the sight tests read it: the rims in space.
            const TVec3 f0 = s.frame[0], f1 = s.frame[1], f2 = s.frame[2];
            // A frame axis at half length stretches the side to twice the radius that way.
            const Real squeeze = o.skewFrame ? 0.5L : 1;
            s.frame[0] = squeeze * s.frame[0];
            const TGridded g(w);
            std::vector<TVec3> rims;
            for (int step = 0; step < 24; ++step) {
                const Real angle = step * 0.2617993877991494365L;
                const TVec3 round = (cosl(angle) / squeeze) * f0 + sinl(angle) * f1;
                if (o.kind == 6) {
                    TVec3 r = round;
                    Vec3SetLength(r, o.radius);
                    rims.push_back(r);
                } else if (o.kind == 3) {
                    rims.push_back(o.radius * round);
                    rims.push_back(o.radius * (0.6L * round + 0.8L * f2));
                } else {
                    rims.push_back(o.radius * round);
                    rims.push_back(o.height * f2 + o.top * round);
                    rims.push_back(0.5L * o.height * f2 + 0.5L * (o.radius + o.top) * round);
                }
            }
            for (const TVec3& rim : rims)
                for (const Real hair : hairs)
                    for (const Real beyond : {0.25L, 1.5L}) {
                        // Nudged out from the axis and along it, then carried away from the eye.
                        const TVec3 x = rim + hair * (rim + 0.5L * f2);
                        const TVec3 p = x + beyond * (x - eye);
                        const bool want = IsPointVisible(g.plain, p);
                        ASSERT_EQ(IsPointVisible(g.gridded, p), want)
                            << "kind " << o.kind << " eye " << eye.x << " " << eye.y << " " << eye.z
                            << " hair " << hair;
                        hidden += !want;
                        ++total;
                    }
        }
    EXPECT_GT(hidden, total / 5);
    EXPECT_LT(hidden, total * 4 / 5);
}

TEST(SolidVisibility, NonzeroWindingCountsAPointInsideTwoLoopsOfAStar) {
    // A pentagram: its centre is wound twice (inside by the nonzero rule, outside by
    // even-odd); a point of one arm once; a point beyond it not at all.
    const TPoint star[] = {{100, 0}, {159, 181}, {5, 69}, {195, 69}, {41, 181}};
    struct Case {
        TPoint p;
        bool inside;
    };
    const Case cases[] = {{{100, 100}, true},  {{100, 20}, true}, {{20, 75}, true},
                          {{100, 170}, false}, {{0, 0}, false},   {{300, 90}, false}};
    for (const Case& c : cases)
        EXPECT_EQ(PixelInPolygonNonzero(c.p.x, c.p.y, star, 5), c.inside) << c.p.x << "," << c.p.y;
}

TEST(SolidVisibility, ModeTransparencyAreaAndTheEyeDecide) {
    kvtest::TSolidViewTestWin w;
    SeenCube(w, {6, 8, 6});
    const TVec3 behindCube(0.5L, 0.5L, 0.5L);
    EXPECT_FALSE(IsPointVisible(VisContext(w), behindCube));
    // Hidden lines shown: every point in front of the eye is seen.
    EXPECT_TRUE(IsPointVisible(VisContext(w, SolidModeShown), behindCube));
    // A point behind the eye, or inside its near plane, is never seen.
    EXPECT_FALSE(IsPointVisible(VisContext(w, SolidModeShown), TVec3(7, 9, 7)));
    EXPECT_FALSE(IsPointVisible(VisContext(w, SolidModeShown), w.Camera().observer));
    // Transparent faces hide nothing.
    for (int f = 0; f <= w.Figure().LastFace(); ++f)
        w.Figure().faces[f].transparent = 1;
    EXPECT_TRUE(IsPointVisible(VisContext(w), behindCube));
    for (int f = 0; f <= w.Figure().LastFace(); ++f)
        w.Figure().faces[f].transparent = 0;
    // A point whose pixel leaves the drawing area is not hidden by a face...
    w.MutableView().SetViewCentreHalf(40, 40, 1, 1, false);
    w.ProjectPoints(-1);
    EXPECT_TRUE(IsPointVisible(VisContext(w), behindCube));
    // ...but still by a curved object.
    kvtest::TSolidViewTestWin c;
    c.Cylinder({0, 0, 0}, 1, 2);
    c.Look({8, 0, 1}, {0, 0, 1});
    c.MutableView().SetViewCentreHalf(40, 40, 1, 1, false);
    c.SolidModel().sceneTolerance = 1e-4L;
    EXPECT_FALSE(IsPointVisible(VisContext(c), TVec3(-1, 0, 1)));
    EXPECT_TRUE(IsPointVisible(VisContext(c), TVec3(1, 0, 1)));
}

TEST(SolidVisibility, LabelsInTheDottedModeShowEveryPoint) {
    kvtest::TSolidViewTestWin w;
    SeenCube(w, {6, 8, 6});
    TSolidViewContext ctx = VisContext(w);
    UpdateAllPointVisibility(ctx, w.Figure());
    EXPECT_EQ(w.Figure().visible[0], 0); // the corner at the origin
    ctx.options.labelsInDotted = true;
    UpdateAllPointVisibility(ctx, w.Figure());
    EXPECT_EQ(w.Figure().visible[0], 1);
}

TEST(SolidVisibility, TheFlagsOfAWholeTableAreEachPointsOwnAnswer) {
    // The table's flags are worked out run by run, the pixels of a run first: tables of
    // a few runs and a part, with points behind the eye and beside the drawing area.
    std::mt19937 gen(81);
    std::uniform_real_distribution<double> around(-6, 6);
    int hidden = 0, total = 0;
    for (int scene = 0; scene < 8; ++scene) {
        kvtest::TSolidViewTestWin w;
        LookAtRandomScene(w, gen, scene);
        for (int k = 0; k < 150 + 37 * scene; ++k)
            w.Point(around(gen), around(gen), around(gen));
        w.ProjectPoints(-1);
        const TGridded g(w);
        TFigureModel& m = w.Figure();
        std::fill(m.visible.begin(), m.visible.end(), 2);
        UpdateAllPointVisibility(g.gridded, m);
        for (int i = 0; i <= m.LastPoint(); ++i) {
            const bool want = IsPointVisible(g.plain, m.points3[i]);
            ASSERT_EQ(m.visible[i], want ? 1 : 0) << "scene " << scene << " point " << i;
            hidden += !want;
            ++total;
        }
        // Nothing past the table's last point is touched.
        EXPECT_EQ(m.visible[m.LastPoint() + 1], 2);
    }
    EXPECT_GT(hidden, total / 10);
    EXPECT_LT(hidden, total * 9 / 10);
}

TEST(SolidVisibility, PixelsOnAndBesideTheEdgesOfAFacesBoxAreJudgedAsThePlainLoopJudgesThem) {
    // The grid keeps each face's screen box cut to every cell it covers. The view moved a
    // pixel at a time puts the edges of the faces' boxes at every place of a cell, on the
    // cells' borders too; points behind the faces at the pixels on and either side of
    // each edge, and along the rows and columns between. A square and a triangle lie
    // flat, seen at a slant; a wall seen head on is a rectangle of pixels, whose left
    // column and top row are inside it.
    struct Scene {
        bool wall;
        TVec3 eye, centre;
    };
    const Scene scenes[] = {{false, {2.25L, -6, 9}, {2.5L, 1, 0}}, {true, {1, -7, 1}, {1, 3, 1}}};
    int hidden = 0, seen = 0;
    for (const Scene& scene : scenes) {
        kvtest::TSolidViewTestWin w;
        // The faces' plane: its normal and its value there.
        TVec3 normal(0, 0, 1);
        Real level = 0;
        if (scene.wall) {
            normal = TVec3(0, 1, 0), level = 3;
            w.Face({w.Point(0, 3, 0), w.Point(2, 3, 0), w.Point(2, 3, 2), w.Point(0, 3, 2)});
            w.Face(
                {w.Point(2.5L, 3, 2), w.Point(3.5L, 3, 2), w.Point(3.5L, 3, 0.5L), w.Point(2.5L, 3, 0.5L)});
        } else {
            w.Face({w.Point(0, 0, 0), w.Point(2, 0, 0), w.Point(2, 2, 0), w.Point(0, 2, 0)});
            w.Face({w.Point(3, -1, 0), w.Point(5, 0.5L, 0), w.Point(3.5L, 2.5L, 0)});
        }
        const TVec3 eye = scene.eye;
        w.Look(eye, scene.centre);
        w.SolidModel().sceneTolerance = 1e-4L;
        const TWorldView& view = w.View();
        const Real pixel = view.PixelToWorldX(1) - view.PixelToWorldX(0);
        const Real cx = (view.PixelToWorldX(0) + view.PixelToWorldX(view.Area().width)) / 2;
        const Real cy = (view.PixelToWorldY(0) + view.PixelToWorldY(view.Area().height)) / 2;
        const Real halfW = view.Area().width * fabsl(pixel) / 2,
                   halfH = view.Area().height * fabsl(pixel) / 2;
        for (int shift = 0; shift < 20; ++shift) {
            w.MutableView().SetViewCentreHalf(cx + shift * pixel, cy + shift * pixel, halfW, halfH, false);
            w.ProjectPoints(-1);
            const TGridded grid(w);
            for (int face = 0; face <= 1; ++face) {
                const TFaceRec& rec = w.Figure().faces[face];
                TRect box{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
                for (int k = 0; k < rec.count; ++k) {
                    const int32_t x = w.Figure().screenX[rec.vertices[k]];
                    const int32_t y = w.Figure().screenY[rec.vertices[k]];
                    box = TRect{std::min(box.left, x), std::min(box.top, y), std::max(box.right, x),
                                std::max(box.bottom, y)};
                }
                for (int32_t y = box.top - 1; y <= box.bottom + 1; ++y)
                    for (int32_t x = box.left - 1; x <= box.right + 1; ++x) {
                        const bool nearEdge = std::abs(x - box.left) <= 1 || std::abs(x - box.right) <= 1 ||
                                              std::abs(y - box.top) <= 1 || std::abs(y - box.bottom) <= 1;
                        if (!nearEdge) continue;
                        // Twice as far from the eye as the faces' plane along the pixel's ray.
                        const TVec3 ray = PointAtPixel(w, x, y, 1) - eye;
                        const TVec3 p =
                            eye + (2 * (level - Vec3Dot(normal, eye)) / Vec3Dot(normal, ray)) * ray;
                        const bool want = IsPointVisible(grid.plain, p);
                        ASSERT_EQ(IsPointVisible(grid.gridded, p), want)
                            << "wall " << scene.wall << " shift " << shift << " face " << face << " pixel "
                            << x << "," << y;
                        want ? ++seen : ++hidden;
                    }
            }
        }
    }
    EXPECT_GT(hidden, 600);
    EXPECT_GT(seen, 600);
}

TEST(SolidVisibility, TheGridOfAVeryWideOrTallAreaGivesThePlainLoopsAnswers) {
    // Cells of more than 255 pixels, whose places the grid's byte-sized cell boxes cannot
    // hold, in areas wider or taller than 64 such cells.
    std::mt19937 gen(80);
    std::uniform_real_distribution<double> around(-4, 4), eyeAt(-12, 12);
    int hidden = 0, total = 0;
    for (const TViewArea area : {TViewArea{0, 0, 17000, 420, false}, TViewArea{3, 5, 380, 16500, false}}) {
        for (int scene = 0; scene < 3; ++scene) {
            kvtest::TSolidViewTestWin w;
            RandomScene(w, gen);
            w.MutableView().SetArea(area);
            // The scene across the area's short side.
            const Real unit = 6.0L / std::min(area.width, area.height);
            w.MutableView().SetViewCentreHalf(0, 0, area.width * unit, area.height * unit, false);
            w.Look(TVec3(eyeAt(gen), eyeAt(gen), eyeAt(gen)), {0.25L, -0.5L, 0.125L});
            w.SolidModel().sceneTolerance = 1e-4L;
            const TGridded g(w);
            ASSERT_GT(std::max(area.width / g.grid.CellsX(), area.height / g.grid.CellsY()), 255);
            for (int k = 0; k < 300; ++k) {
                const TVec3 p(around(gen), around(gen), around(gen));
                const bool want = IsPointVisible(g.plain, p);
                ASSERT_EQ(IsPointVisible(g.gridded, p), want)
                    << area.width << " scene " << scene << " point " << k;
                hidden += !want;
                ++total;
            }
        }
    }
    EXPECT_GT(hidden, total / 10);
    EXPECT_LT(hidden, total * 9 / 10);
}

} // namespace

// The window's drawing takes the grid its points' flags were judged with only while the
// grid fits: each change to what the grid was built from must make it say so.
TEST(SolidVisibility, TheGridKnowsWhetherItWasBuiltForWhatTheContextShows) {
    struct TCase {
        const char* what;
        std::function<void(kvtest::TSolidViewTestWin&)> change;
        bool fits;
    };
    const TCase cases[] = {
        {"nothing", [](kvtest::TSolidViewTestWin&) {}, true},
        {"the eye",
         [](kvtest::TSolidViewTestWin& w) {
             w.Look({6, 8, 7}, {0.5L, 0.5L, 0.5L});
         },
         false},
        {"the area",
         [](kvtest::TSolidViewTestWin& w) {
             w.MoveWindow({0, 0, 400, 500});
             w.SyncView();
         },
         false},
        {"a corner in space, its pixel kept",
         [](kvtest::TSolidViewTestWin& w) { w.Figure().points3[6].z += 1e-9L; }, false},
        {"a corner's pixel", [](kvtest::TSolidViewTestWin& w) { ++w.Figure().screenX[6]; }, false},
        {"a face hidden", [](kvtest::TSolidViewTestWin& w) { w.Figure().faces[1].shown = 0; }, false},
        {"a face made transparent", [](kvtest::TSolidViewTestWin& w) { w.Figure().faces[1].transparent = 1; },
         false},
        {"a face's plane", [](kvtest::TSolidViewTestWin& w) { w.SolidModel().facePlanes[1].d += 1e-12L; },
         false},
        {"the cylinder's radius",
         [](kvtest::TSolidViewTestWin& w) { w.Figure().surfaces[0].params[0] = 0.3L; }, false},
        {"the cylinder's frame",
         [](kvtest::TSolidViewTestWin& w) { w.Figure().surfaces[0].frame[0].x += 1e-9L; }, false},
        {"the cylinder made transparent",
         [](kvtest::TSolidViewTestWin& w) { w.Figure().surfaces[0].transparent = 1; }, false},
        {"a point added", [](kvtest::TSolidViewTestWin& w) { w.Point(5, 5, 5); }, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        kvtest::TSolidViewTestWin w;
        w.UnitCube();
        w.Cylinder({2, 0, 0}, 0.5L, 1);
        w.Look({6, 8, 6}, {0.5L, 0.5L, 0.5L});
        w.FitViewToScene();
        w.ProjectPoints(-1);
        TVisibilityGrid grid;
        grid.Build(VisContext(w));
        EXPECT_TRUE(grid.BuiltFor(VisContext(w)));
        c.change(w);
        EXPECT_EQ(grid.BuiltFor(VisContext(w)), c.fits);
    }
    // A grid never built fits nothing.
    kvtest::TSolidViewTestWin fresh;
    EXPECT_FALSE(TVisibilityGrid{}.BuiltFor(VisContext(fresh)));
}
