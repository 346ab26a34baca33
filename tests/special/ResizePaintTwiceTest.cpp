// Each kind of window given a new size and then painted twice: the size reaches the
// view before any paint (the area, the view's frame and its scales), so the two paints
// draw the same picture and leave the view, the area, the labels and the figure as
// they were. The windows have no native window here, as in a test or a picture made
// off the screen: their new size comes with MoveWindow alone.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <type_traits>

#include "engine/win/Figr10Win.h"
#include "plane/support/PlaneTestWin.h"
#include "platform/Bitmap.h"
#include "platform/PaintDc.h"
#include "solidview/support/SolidWinRig.h"
#include "special/FigrGWin.h"
#include "special/FigrTWin.h"
#include "special/PenrWin.h"
#include "special/support/SpecialTestWin.h"
#include "special/support/TilingTestWin.h"
#include "sphere/support/SphereTestWin.h"
#include "support/ItemEffect.h"
#include "support/PaintTwice.h"
#include "support/ScriptedMessages.h"

namespace kv {
namespace {

// What a paint must leave as it found: the drawing area, the view's frame and scales,
// the frame's labels, and for a construction window its figure and data.
template <class W> std::string ResizeStateDigest(W& w) {
    kvtest::TDigest d;
    const auto real = [&d](Real x) { d.Add(&x, 10); };
    d.Add(w.AreaWidth()).Add(w.AreaHeight());
    const TViewState& v = w.ViewState();
    for (Real x : {v.centre.x, v.centre.y, v.halfWidth, v.halfHeight, v.xmin, v.xmax, v.ymin, v.ymax,
                   v.pixelsPerUnitX, v.pixelsPerUnitY})
        real(x);
    for (const TTextLabel& l : w.Labels()) {
        real(l.xLeft);
        real(l.yTop);
    }
    if constexpr (std::is_base_of_v<TFigr10Win, W>) d.Add(kvtest::PaintStateDigest(w));
    return d.Text();
}

struct TResized {
    std::string before, between, after;
    bool samePicture = false, drawn = false;
    // The view's scales were those of the new area before the first paint.
    bool viewFitsArea = false;
};

template <class W> TResized ResizeAndPaintTwice(W& w, int width, int height) {
    w.MoveWindow({0, 0, width, height});
    TResized r;
    const TViewState& v = w.ViewState();
    r.viewFitsArea = w.AreaWidth() == width && w.AreaHeight() == height &&
                     std::abs((v.xmax - v.xmin) * v.pixelsPerUnitX - width) < 1e-9L &&
                     std::abs((v.ymax - v.ymin) * v.pixelsPerUnitY - height) < 1e-9L;
    TBitmap first(width, height), second(width, height);
    r.before = ResizeStateDigest(w);
    w.InvalidateBuffer(0);
    w.Paint(*MakeBitmapDc(first));
    r.between = ResizeStateDigest(w);
    w.InvalidateBuffer(0);
    w.Paint(*MakeBitmapDc(second));
    r.after = ResizeStateDigest(w);
    r.samePicture = first.Image() == second.Image();
    for (int y = 0; y < first.Height() && !r.drawn; ++y)
        for (int x = 0; x < first.Width() && !r.drawn; ++x)
            r.drawn = first.Pixel(x, y) != first.Pixel(0, 0);
    return r;
}

// A label held in the view frame, off its centre.
void AddFrameLabel(TOLMWint& w) {
    TTextLabel label;
    label.SetText("moldura");
    label.attachment = AttachViewFrame;
    label.shown = 1;
    label.xLeft = 0.5L;
    label.yTop = 1.25L;
    w.Labels().push_back(label);
}

class TResizeGuessWin : public TFigrGWin {
public:
    TResizeGuessWin() : TFigrGWin(nullptr, "guess") {
        kvtest::PrepareSpecialWin(*this, 17);
        GuessNewExample();
    }
};

struct TResizeCase {
    const char* name;
    std::function<TResized(int width, int height)> run;
};

// The window made and painted once at its first size, then resized and painted twice.
template <class W> TResizeCase Case(const char* name, std::function<std::unique_ptr<W>()> make) {
    return {name, [make](int width, int height) {
                std::unique_ptr<W> w = make();
                AddFrameLabel(*w);
                TBitmap once(w->AreaWidth(), w->AreaHeight());
                w->Paint(*MakeBitmapDc(once));
                return ResizeAndPaintTwice(*w, width, height);
            }};
}

TEST(ResizePaintTwice, ANewSizeReachesTheViewBeforeAnyPaint) {
    const TResizeCase cases[] = {
        Case<kvtest::TPlaneTestWin>("plane",
                                    [] {
                                        auto w = std::make_unique<kvtest::TPlaneTestWin>();
                                        const int16_t a = w->Point(-1, 0), b = w->Point(1, 0.5L);
                                        EXPECT_EQ(w->RunStep(111, {a, b, 0, 0, 0}), 0);
                                        w->Circle(a, b);
                                        return w;
                                    }),
        Case<kvtest::TPlaneTestWin>("hyperbolic plane",
                                    [] {
                                        auto w = std::make_unique<kvtest::TPlaneTestWin>(true);
                                        const int16_t a = w->Point(-0.3L, 0), b = w->Point(0.4L, 0.2L);
                                        w->Line(a, b, true, true);
                                        return w;
                                    }),
        Case<TPenrWin>("kites",
                       [] {
                           auto w = std::make_unique<TPenrWin>(nullptr, "sem nome1.kit", TPenroseKind::Kites);
                           w->SetReadSettings(false);
                           w->SetWriteSettings(false);
                           w->MoveWindow({0, 0, 500, 500});
                           EXPECT_TRUE(w->LoadPattern(10));
                           return w;
                       }),
        Case<kvtest::TTilingTestWin>("tiling",
                                     [] {
                                         auto w = std::make_unique<kvtest::TTilingTestWin>();
                                         EXPECT_EQ(w->LibraryTiling(642), 0);
                                         return w;
                                     }),
        Case<TResizeGuessWin>("guessing game", [] { return std::make_unique<TResizeGuessWin>(); }),
        Case<kvtest::TSphereTestWin>("sphere",
                                     [] {
                                         auto w = std::make_unique<kvtest::TSphereTestWin>();
                                         w->Point(0, 0, 1);
                                         w->Point(1, 0, 0);
                                         return w;
                                     }),
        Case<kvtest::TSolidRigWin>("solid",
                                   [] {
                                       auto w = std::make_unique<kvtest::TSolidRigWin>();
                                       w->Cleared();
                                       kvtest::SolidSampleFigure(*w);
                                       return w;
                                   }),
    };
    // Wider and lower, then narrower and taller than the first 500 x 500 (the tiling's
    // 1000 x 700).
    const TWindowRect sizes[] = {{0, 0, 640, 360}, {0, 0, 300, 520}};
    for (const TResizeCase& c : cases)
        for (const TWindowRect& size : sizes) {
            SCOPED_TRACE(testing::Message() << c.name << " " << size.width << "x" << size.height);
            kvtest::Script().Clear();
            const TResized r = c.run(size.width, size.height);
            EXPECT_TRUE(r.viewFitsArea);
            EXPECT_TRUE(r.drawn);
            EXPECT_TRUE(r.samePicture);
            EXPECT_EQ(r.between, r.before);
            EXPECT_EQ(r.after, r.before);
        }
    kvtest::Script().Clear();
}

} // namespace
} // namespace kv
