/*
 * Supplies the screen's measurements and the rounded scaling used with them. An installed
 * description takes precedence over the primary screen, and the struct's defaults serve when there
 * is no GUI application or screen.
 */
#include "platform/DcTypes.h"

#include <QGuiApplication>
#include <QScreen>
#include <cstdlib>
#include <optional>

namespace kv {

namespace {
std::optional<TScreenDescription>& Installed() {
    static std::optional<TScreenDescription> d;
    return d;
}
} // namespace

TScreenDescription ScreenDescription() {
    if (Installed()) return *Installed();
    TScreenDescription d;
    if (QGuiApplication::instance() && QGuiApplication::primaryScreen()) {
        QScreen* s = QGuiApplication::primaryScreen();
        d.widthPixels = s->geometry().width();
        d.heightPixels = s->geometry().height();
        d.logPixelsX = static_cast<int32_t>(s->logicalDotsPerInchX() + 0.5);
        d.logPixelsY = static_cast<int32_t>(s->logicalDotsPerInchY() + 0.5);
        d.widthMm = static_cast<int32_t>(s->physicalSize().width() + 0.5);
        d.heightMm = static_cast<int32_t>(s->physicalSize().height() + 0.5);
        d.bitsPerPixel = s->depth();
        // Some screens report no physical size; it is then derived from the resolution at 25.4 mm
        // per inch. 1280 pixels at 96 per inch give 1280 * 254 / 960, rounded to 339.
        if (d.widthMm <= 0 || d.heightMm <= 0) {
            d.widthMm = MulDiv(d.widthPixels, 254, d.logPixelsX * 10);
            d.heightMm = MulDiv(d.heightPixels, 254, d.logPixelsY * 10);
        }
    }
    return d;
}

void SetScreenDescription(const TScreenDescription& d) {
    Installed() = d;
}
void ClearScreenDescription() {
    Installed().reset();
}

// Works on magnitudes in 64 bits and puts the sign back last: -7 * 1 / 2 becomes (7 + 1) / 2 = 4,
// so -4. A result of -1 can also be a genuine quotient.
int32_t MulDiv(int32_t a, int32_t b, int32_t c) {
    if (c == 0) return -1;
    int64_t p = static_cast<int64_t>(a) * b;
    bool negative = (p < 0) != (c < 0);
    uint64_t up = p < 0 ? static_cast<uint64_t>(-p) : static_cast<uint64_t>(p);
    uint64_t uc = c < 0 ? static_cast<uint64_t>(-static_cast<int64_t>(c)) : static_cast<uint64_t>(c);
    uint64_t q = (up + uc / 2) / uc; // halves away from zero
    if (q > 2147483647u) return -1;
    return negative ? -static_cast<int32_t>(q) : static_cast<int32_t>(q);
}

} // namespace kv
