#include "plane/PlaneCoasters.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <thread>

#include "engine/win/FigrWin.h"
#include "framework/CommandIds.h"
#include "framework/Palette.h"
#include "kernel/StringIds.h"
#include "platform/Bitmap.h"
#include "platform/DeviceContext.h"
#include "platform/KeyPoll.h"
#include "platform/PaintDc.h"
#include "platform/Resources.h"
#include "platform/Window.h"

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

bool DescribePlaneCircle(const TFigrWin& w, int i, std::string& out, bool firstPointOnly, bool withMeasures,
                         bool withEquation) {
    const TFigureModel& f = w.Figure();
    if (i < 0 || i > f.LastCircle()) return false;
    const TCircleRec& c = f.circles[i];
    const bool centreKnown = c.centre >= 0 && c.centre <= f.LastPoint();
    out += LoadString(StringCentre);
    out += ' ';
    if (centreKnown) w.AppendLabel(out, c.centre);
    if (withMeasures && centreKnown) w.PointCoordsText(c.centre, out, true, false, true);
    out += "; ";
    out += LoadString(StringThroughWord);
    out += ' ';
    const int listed = std::clamp<int>(c.count, 0, MaxPointsOnCircle);
    const int named = firstPointOnly ? std::min(listed, 1) : listed;
    for (int k = 0; k < named; ++k)
        if (c.points[k] >= 0 && c.points[k] <= f.LastPoint()) w.AppendLabel(out, c.points[k]);
    const Real r = f.circleSizes[i].radius;
    if (withMeasures) {
        out += "; ";
        out += LoadString(StringRadiusWord);
        out += ' ';
        out += w.FormatNumber(r);
    }
    if (!c.full) {
        out += "; ";
        out += LoadString(StringArcWord);
        out += ' ';
        out += w.FormatNumber(c.arcAngle);
        out += ' ';
        out += LoadString(StringDegreesWord);
    }
    if (withEquation) {
        const TVec2 centre = centreKnown ? f.points[c.centre] : TVec2{0, 0};
        const Real D = 2 * centre.x, E = 2 * centre.y;
        out += "; xx + yy";
        out += D >= 0 ? " - " : " + ";
        out += w.FormatNumber(std::fabs(D));
        out += E >= 0 ? "x - " : "x + ";
        out += w.FormatNumber(std::fabs(E));
        out += "y = ";
        out += w.FormatNumber(r * r - centre.x * centre.x - centre.y * centre.y);
    }
    return c.shown != 0;
}

} // namespace kv
