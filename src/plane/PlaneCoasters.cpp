#include "plane/PlaneCoasters.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <thread>

#include "framework/CommandIds.h"
#include "framework/Palette.h"
#include "platform/Bitmap.h"
#include "platform/DeviceContext.h"
#include "platform/KeyPoll.h"
#include "platform/PaintDc.h"
#include "platform/Resources.h"
#include "platform/Window.h"
#include "view/PreFigrWin.h"

namespace kv {

namespace {

constexpr int PressAnyKeyStatusKind = 8; // string 608
constexpr int BackgroundPalette = 7;     // "musgo"

// Between frames the loop looks for a key at least this often.
constexpr auto PollInterval = std::chrono::milliseconds(5);

// The picture the window shows now, brought up to date.
TBitmap CurrentPicture(TPreFigrWin& w) {
    TBitmap scratch(1, 1);
    if (std::unique_ptr<TDeviceContext> dc = MakeBitmapDc(scratch)) w.Paint(*dc);
    if (const TBitmap* top = w.Layer(w.InvalidateLevel())) return *top;
    TBitmap picture(w.AreaWidth(), w.AreaHeight());
    if (std::unique_ptr<TDeviceContext> dc = MakeBitmapDc(picture)) w.PaintBackground(*dc);
    return picture;
}

// The shapes go on the screen through a window of their own laid over the drawing
// area: the plane window's cached layers stay as they are (some of them are redrawn at
// every paint), and the window itself is not painted while the shapes play.
class TCoasterScreen : public TWindow {
public:
    TCoasterScreen(TPreFigrWin& owner, const TBitmap& picture)
        : TWindow(&owner, std::string()), picture_(picture) {
        MoveWindow({owner.AreaLeft(), owner.AreaTop(), picture.Width(), picture.Height()});
        // An opaque window: what lies under it is not painted again at each frame.
        SetBackgroundColor(0, 0, 0);
        Show();
        Create();
    }
    void Refresh() { Invalidate(); }

protected:
    void EvPaint() override {
        if (std::unique_ptr<TDeviceContext> dc = MakeWindowPaintDc(*this))
            dc->BitBlt(0, 0, picture_.Width(), picture_.Height(), picture_, 0, 0);
    }

private:
    const TBitmap& picture_;
};

} // namespace

void PlayCoasters(TCoasterHost& host, TRandom& random, const TCoasterFrameHook& afterFrame) {
    TPreFigrWin& w = host.CoasterWindow();
    const std::string title = w.Caption();
    TBitmap picture = CurrentPicture(w);
    w.SetStatusTitle(PressAnyKeyStatusKind, 0, 0);
    // Painting puts the document's title back: the prompt stays up all the same.
    const std::string prompt = w.Caption();
    std::unique_ptr<TDeviceContext> dc = MakeBitmapDc(picture);
    if (!dc) {
        w.SetCaption(title);
        return;
    }
    const bool hyperbolic = w.IsHyperbolic();
    if (hyperbolic)
        dc->FillRect({0, 0, picture.Width(), picture.Height()},
                     TBrush::Solid(PaletteColor(BackgroundPalette)));
    w.SetFocus();
    std::unique_ptr<TCoasterScreen> screen;
    if (w.IsCreated()) screen = std::make_unique<TCoasterScreen>(w, picture);

    using Clock = std::chrono::steady_clock;
    const auto frameTime = std::chrono::milliseconds(CoasterFrameMilliseconds);
    const bool created = w.IsCreated();
    auto next = Clock::now();
    for (int frame = 1;;) {
        const auto now = Clock::now();
        if (now >= next) {
            if (hyperbolic)
                DrawRandomHypDisk(host.CoasterPaint(*dc), random);
            else
                DrawRandomShape(host.CoasterPaint(*dc), random);
            if (screen) screen->Refresh();
            if (afterFrame) afterFrame(picture, frame);
            ++frame;
            // A late frame does not make the next ones come in a burst.
            next = std::max(next + frameTime, now);
        }
        if (PollKeyChord(w)) break;
        if (w.Caption() != prompt) w.SetCaption(prompt);
        // A window that went away has nothing left to show.
        if (created && !w.IsCreated()) break;
        std::this_thread::sleep_for(std::min<Clock::duration>(PollInterval, next - Clock::now()));
    }

    dc.reset();
    screen.reset();
    w.Invalidate();
    w.SetCaption(title);
}

} // namespace kv
