/*
 * Turns drawing calls into a growing chain of metafile records in out_. Methods that depend on
 * pen, brush, font or text settings first bring the reader's state up to date through Sync, then
 * widen the bounds and write a record between Begin and End. emitted_ mirrors what the reader
 * holds, one entry per saved level, so that only changes are written, and cache_ finds the handle
 * of an object already created. Finish writes the end record and fills in the header's totals;
 * drawing calls after it write nothing.
 */
#include "platform/EmfWriter.h"

#include <QFontMetrics>
#include <QImage>
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

#include "FontQt.h"
#include "platform/EmfPicture.h"
#include "platform/EmfPlayer.h"
#include "platform/EmfRecords.h"
#include "platform/FileIO.h"

namespace kv {

namespace {
using namespace emf;
// Both carry the high bit of StockFlag, so they are selected without a create record and use up
// none of handles_.
constexpr uint32_t StockNullBrush = 0x80000005, StockNullPen = 0x80000008;
constexpr uint32_t RgnCopy = 5;

// Overwrites four bytes in place, low byte first. It does not extend the vector, so at + 4 must
// not pass its end.
void PutU32(std::vector<uint8_t>& d, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        d[at + i] = static_cast<uint8_t>(v >> (8 * i));
}
uint32_t GetU32(const std::vector<uint8_t>& d, size_t at) {
    return d[at] | (d[at + 1] << 8) | (d[at + 2] << 16) | (static_cast<uint32_t>(d[at + 3]) << 24);
}
// Copies the bit pattern instead of converting the value: 1.0f goes out as 0x3F800000, not as 1.
void Float(TBinaryWriter& w, float f) {
    uint32_t u;
    std::memcpy(&u, &f, 4);
    w.U32(u);
}
void RectL(TBinaryWriter& w, const TRect& r) { // inclusive form
    w.I32(r.left), w.I32(r.top), w.I32(r.right), w.I32(r.bottom);
}
} // namespace

// A handle of 0 means that this writer has selected nothing yet; handles_ starts at 1, so no
// created object has it.
struct TEmfDc::TEmitted : emf::TDrawState {
    bool valid = false;
    uint32_t penHandle = 0, brushHandle = 0, fontHandle = 0;
};

// Objects are created once per distinct value and kept to the end, so that a
// restored state never refers to a deleted object.
struct TEmfDc::TObjectCache {
    std::vector<std::pair<TPen, uint32_t>> pens;
    std::vector<std::pair<TBrush, uint32_t>> brushes;
    std::vector<std::pair<TLogFont, uint32_t>> fonts;
};

// Converts pixels to 0.01 mm, each axis by its own ratio, rounded to the nearest unit. On a screen
// 1600 pixels and 400 mm wide, 800 pixels give 800 * 100 * 400 / 1600 = 20000.
TRect TEmfDc::FrameForPixels(int width, int height, const TScreenDescription& s) {
    auto scale = [](int v, int mm, int px) {
        return static_cast<int32_t>(std::floor(static_cast<double>(v) * 100.0 * mm / px + 0.5));
    };
    return {0, 0, scale(width, s.widthMm, s.widthPixels), scale(height, s.heightMm, s.heightPixels)};
}

TEmfDc::TEmfDc(const TRect& frame, std::u16string description, const TScreenDescription& reference)
    : cache_(std::make_unique<TObjectCache>()), reference_(reference), frame_(frame),
      description_(std::move(description)) {
    // The bottom entry stands for the reader's starting state; Sync and SyncBrush use
    // emitted_.back() without asking whether there is one.
    emitted_.push_back({});
    emitted_.back().valid = true;
    // Header; totals are filled in by Finish.
    size_t h = Begin(EmrHeader);
    // An inverted rectangle stands for empty bounds; Finish overwrites it only when something was
    // added to bounds_.
    RectL(out_, {0, 0, -1, -1});
    RectL(out_, frame_);
    out_.U32(0x464D4520);
    out_.U32(0x10000);
    out_.U32(0); // bytes
    out_.U32(0); // records
    out_.U16(0); // handles
    out_.U16(0);
    out_.U32(static_cast<uint32_t>(description_.size()));
    out_.U32(description_.empty() ? 0 : 108);
    out_.U32(0); // palette entries
    out_.I32(reference_.widthPixels);
    out_.I32(reference_.heightPixels);
    out_.I32(reference_.widthMm);
    out_.I32(reference_.heightMm);
    out_.U32(0), out_.U32(0), out_.U32(0); // pixel format, OpenGL
    out_.I32(reference_.widthMm * 1000);
    out_.I32(reference_.heightMm * 1000);
    for (char16_t c : description_)
        out_.U16(c);
    End(h);
}

TEmfDc::~TEmfDc() = default;

// Writes the type and a size of 0, and returns the start so that End can fill in the size. Records
// do not nest: Sync and CreateBrushObject write records of their own, so they must run before
// Begin.
size_t TEmfDc::Begin(uint32_t type) {
    size_t start = out_.Size();
    out_.U32(type);
    out_.U32(0);
    return start;
}

// Pads the record to a multiple of 4 and counts the padding in its size. A polyline of three
// points takes 8 + 16 + 4 + 3 * 8 = 52 bytes.
void TEmfDc::End(size_t start) {
    while (out_.Size() % 4)
        out_.U8(0);
    PutU32(out_.Data(), start + 4, static_cast<uint32_t>(out_.Size() - start));
    ++records_;
}

// Stored edges are inclusive: a pixel at x = 5, given as 5 to 6, is kept as 5 to 5. The first
// rectangle is taken as it is, since joining it with the initial zeros would drag in the origin.
void TEmfDc::Bounds(const TRect& r) {
    if (r.IsEmpty()) return;
    TRect inclusive{r.left, r.top, r.right - 1, r.bottom - 1};
    if (!haveBounds_)
        bounds_ = inclusive;
    else
        bounds_ = {std::min(bounds_.left, inclusive.left), std::min(bounds_.top, inclusive.top),
                   std::max(bounds_.right, inclusive.right), std::max(bounds_.bottom, inclusive.bottom)};
    haveBounds_ = true;
}

// Returns the handle of an equal brush or creates one under the next handle. Creating does not
// select: SyncBrush does that afterwards, while DoFillRegion only names the handle in its record.
uint32_t TEmfDc::CreateBrushObject(const TBrush& b, uint32_t) {
    TObjectCache& cache = *cache_;
    for (auto& [brush, handle] : cache.brushes)
        if (brush == b) return handle;
    uint32_t handle = handles_++;
    size_t s = Begin(EmrCreateBrushIndirect);
    out_.U32(handle);
    out_.U32(static_cast<uint32_t>(b.style));
    out_.U32(b.color);
    out_.U32(b.style == TBrushStyle::Hatched ? static_cast<uint32_t>(b.hatch) : 0);
    End(s);
    cache.brushes.emplace_back(b, handle);
    return handle;
}

void TEmfDc::SyncBrush(const TBrush& b) {
    TEmitted& e = emitted_.back();
    if (e.brushHandle != 0 && e.brush == b) return;
    uint32_t handle = b.style == TBrushStyle::Null ? StockNullBrush : CreateBrushObject(b, 0);
    size_t s = Begin(EmrSelectObject);
    out_.U32(handle);
    End(s);
    e.brush = b;
    e.brushHandle = handle;
}

// Writes the state records that the next drawing record depends on, and only where state_ differs
// from emitted_.back(), which is updated along the way. A setting the flags leave out stays
// pending until a record needs it.
void TEmfDc::Sync(bool pen, bool brush, bool font, bool text) {
    TEmitted& e = emitted_.back();
    TObjectCache& cache = *cache_;
    auto setValue = [&](uint32_t type, uint32_t value) {
        size_t s = Begin(type);
        out_.U32(value);
        End(s);
    };
    if (pen && (e.penHandle == 0 || !(e.pen == state_.pen))) {
        TPen p = state_.pen;
        // The cache is searched with the adjusted pen, so a dashed and a solid pen of width 3 that
        // are otherwise equal share one object.
        if (p.width > 1 && p.style != TPenStyle::Null) p.style = TPenStyle::Solid; // wide pens draw solid
        uint32_t handle = StockNullPen;
        if (p.style != TPenStyle::Null) {
            handle = 0;
            for (auto& [cached, h] : cache.pens)
                if (cached == p) handle = h;
            if (handle == 0) {
                handle = handles_++;
                size_t s = Begin(EmrCreatePen);
                out_.U32(handle);
                out_.U32(static_cast<uint32_t>(p.style));
                out_.I32(p.width), out_.I32(0);
                out_.U32(p.color);
                End(s);
                cache.pens.emplace_back(p, handle);
            }
        }
        setValue(EmrSelectObject, handle);
        // Keeps the pen as asked for; if the adjusted one were kept, a wide dashed pen would look
        // changed each time and be selected again.
        e.pen = state_.pen;
        e.penHandle = handle;
    }
    if (brush) SyncBrush(state_.brush);
    if (pen || brush) {
        if (e.rop2 != state_.rop2) setValue(EmrSetRop2, static_cast<uint32_t>(e.rop2 = state_.rop2));
        if (e.fillMode != state_.fillMode)
            setValue(EmrSetPolyFillMode, static_cast<uint32_t>(e.fillMode = state_.fillMode));
        if (e.arcDirection != state_.arcDirection)
            setValue(EmrSetArcDirection, static_cast<uint32_t>(e.arcDirection = state_.arcDirection));
    }
    if (font && (e.fontHandle == 0 || !(e.font == state_.font))) {
        uint32_t handle = 0;
        for (auto& [cached, h] : cache.fonts)
            if (cached == state_.font) handle = h;
        if (handle == 0) {
            handle = handles_++;
            const TLogFont& f = state_.font;
            size_t s = Begin(EmrExtCreateFontIndirectW);
            out_.U32(handle);
            out_.I32(f.height), out_.I32(f.width), out_.I32(f.escapement), out_.I32(f.orientation);
            out_.I32(f.weight);
            for (uint8_t b : {f.italic, f.underline, f.strikeOut, f.charSet, f.outPrecision, f.clipPrecision,
                              f.quality, f.pitchAndFamily})
                out_.U8(b);
            // The face keeps its own name (not the substitute), as UTF-16.
            std::u32string face = DrawnText(TLogFont{}, f.Face());
            // Writes exactly 32 units, the last one always 0: a name of 40 units is cut to 31.
            for (int i = 0; i < 32; ++i)
                out_.U16(i < static_cast<int>(face.size()) && i < 31 ? static_cast<uint16_t>(face[i]) : 0);
            End(s);
            cache.fonts.emplace_back(f, handle);
        }
        setValue(EmrSelectObject, handle);
        e.font = state_.font;
        e.fontHandle = handle;
    }
    // Background mode and colour matter only behind text, in the gaps of styled pens and between
    // hatch lines, so a change waits for one of these.
    if (text || (pen && state_.pen.style != TPenStyle::Solid) ||
        (brush && state_.brush.style == TBrushStyle::Hatched)) {
        if (e.bkMode != state_.bkMode)
            setValue(EmrSetBkMode, static_cast<uint32_t>(e.bkMode = state_.bkMode));
        if (e.bkColor != state_.bkColor) setValue(EmrSetBkColor, e.bkColor = state_.bkColor);
    }
    if (text) {
        if (e.textColor != state_.textColor) setValue(EmrSetTextColor, e.textColor = state_.textColor);
        // The reference point is always the one drawn at: the reader keeps no current position.
        uint32_t align = state_.textAlign & ~uint32_t(TaUpdateCp);
        if (e.textAlign != align) setValue(EmrSetTextAlign, e.textAlign = align);
    }
}

namespace {
// Right and bottom lie one past the largest coordinates: the points (2, 3) and (7, 5) give 2, 3,
// 8, 6.
TRect PointBox(const TPoint* p, int n) {
    TRect b{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
    for (int i = 0; i < n; ++i) {
        b.left = std::min(b.left, p[i].x), b.top = std::min(b.top, p[i].y);
        // The box excludes right and bottom; a point at the int limit stays inside it.
        b.right = std::max(b.right, p[i].x == INT_MAX ? INT_MAX : p[i].x + 1);
        b.bottom = std::max(b.bottom, p[i].y == INT_MAX ? INT_MAX : p[i].y + 1);
    }
    return b;
}
} // namespace

void TEmfDc::WritePoly(uint32_t type, bool filled, const TPoint* points, int count) {
    if (finished_) return;
    Sync(true, filled, false, false);
    TRect b = PointBox(points, count);
    Bounds(b);
    size_t s = Begin(type);
    RectL(out_, {b.left, b.top, b.right - 1, b.bottom - 1});
    out_.U32(static_cast<uint32_t>(count));
    for (int i = 0; i < count; ++i)
        out_.I32(points[i].x), out_.I32(points[i].y);
    End(s);
}

// Writes one record, unless a thin pen has a scaled dash pattern; then each segment is cut into
// solid pieces, and the pattern runs on across corners. With lengths 3 and 1 and a scale of 4, a
// segment 20 long gives a dash of 12, a gap of 4 and a dash of 4; the next segment starts with the
// remaining 8 of that dash.
void TEmfDc::DoPolyline(const TPoint* points, int count) {
    int32_t lengths[6];
    const TPen pen = state_.pen;
    const int n = pen.styleScale > 1 && pen.width <= 1 ? PenStyleDashes(pen.style, lengths) : 0;
    if (n == 0 || count < 2) {
        WritePoly(EmrPolyline, false, points, count);
        return;
    }
    // A readers' pen style keeps its dots in device pixels: a scaled one goes as its
    // dashes (and, in opaque mode, its gaps in the background colour) drawn solid,
    // which every reader scales with the picture.
    const bool gaps = state_.bkMode == TBkMode::Opaque;
    int k = 0;                                                      // the pattern's current length
    double left = static_cast<double>(lengths[0]) * pen.styleScale; // of it still to go
    for (int i = 1; i < count; ++i) {
        const double x0 = points[i - 1].x, y0 = points[i - 1].y;
        const double dx = points[i].x - x0, dy = points[i].y - y0, length = std::hypot(dx, dy);
        double at = 0;
        while (at < length) {
            const double to = std::min(length, at + left);
            if (k % 2 == 0 || gaps) {
                // WritePoly takes its pen from state_, so each piece's pen is put there, and the
                // caller's is put back after the loop. Even k is a dash, odd k a gap.
                state_.pen = {TPenStyle::Solid, pen.width, k % 2 == 0 ? pen.color : state_.bkColor};
                const TPoint piece[2] = {{static_cast<int32_t>(std::lround(x0 + dx * at / length)),
                                          static_cast<int32_t>(std::lround(y0 + dy * at / length))},
                                         {static_cast<int32_t>(std::lround(x0 + dx * to / length)),
                                          static_cast<int32_t>(std::lround(y0 + dy * to / length))}};
                // A very short piece can round to a single point and is skipped, but its length
                // still counts in the pattern below.
                if (!(piece[0] == piece[1])) WritePoly(EmrPolyline, false, piece, 2);
            }
            left -= to - at;
            at = to;
            if (left <= 0) {
                k = (k + 1) % n;
                left = static_cast<double>(lengths[k]) * pen.styleScale;
            }
        }
    }
    state_.pen = pen;
}

void TEmfDc::DoPolygon(const TPoint* points, int count) {
    WritePoly(EmrPolygon, true, points, count);
}

void TEmfDc::DoRectangle(const TRect& r) {
    if (finished_) return;
    Sync(true, true, false, false);
    Bounds(r);
    size_t s = Begin(EmrRectangle);
    RectL(out_, r);
    End(s);
}

void TEmfDc::DoEllipse(const TRect& r) {
    if (finished_) return;
    Sync(true, true, false, false);
    Bounds(r);
    size_t s = Begin(EmrEllipse);
    RectL(out_, r);
    End(s);
}

// Kind 0 is an open arc, 1 a pie, any other value a chord. An open arc has no area, so its brush
// is not synced.
void TEmfDc::DoArc(int kind, const TRect& r, TPoint start, TPoint end) {
    if (finished_) return;
    Sync(true, kind != 0, false, false);
    Bounds(r);
    size_t s = Begin(kind == 0 ? EmrArc : kind == 1 ? EmrPie : EmrChord);
    RectL(out_, r);
    out_.I32(start.x), out_.I32(start.y), out_.I32(end.x), out_.I32(end.y);
    End(s);
}

void TEmfDc::DoFillRect(const TRect& r, const TBrush& brush) {
    if (finished_ || brush.style == TBrushStyle::Null) return;
    // A region fill covers exactly the rectangle's pixels.
    DoFillRegion(TRegion::FromRect(r), brush);
}

void TEmfDc::DoSetPixel(int x, int y, TColorRef c) {
    if (finished_) return;
    Bounds({x, y, x + 1, y + 1});
    size_t s = Begin(EmrSetPixelV);
    out_.I32(x), out_.I32(y);
    out_.U32(c);
    End(s);
}

// Writes a 32-byte head and 16 bytes per rectangle: three rectangles take 32 + 48 = 80 bytes.
// Callers put the same sum into their record beforehand, so both must change together. Edges here
// exclude right and bottom, unlike a record's own bounds.
void TEmfDc::WriteRgnData(const TRegion& region) {
    std::vector<TRect> rects = region.Rects();
    TRect b = region.Bounds();
    out_.U32(32);
    out_.U32(1);
    out_.U32(static_cast<uint32_t>(rects.size()));
    out_.U32(static_cast<uint32_t>(rects.size() * 16));
    out_.I32(b.left), out_.I32(b.top), out_.I32(b.right), out_.I32(b.bottom);
    for (const TRect& r : rects)
        out_.I32(r.left), out_.I32(r.top), out_.I32(r.right), out_.I32(r.bottom);
}

void TEmfDc::DoFillRegion(const TRegion& region, const TBrush& brush) {
    if (finished_ || brush.style == TBrushStyle::Null || region.IsEmpty()) return;
    Sync(false, false, false, false);
    // The brush is named by its handle and never selected here, so the background its hatch lines
    // need is brought up to date separately.
    if (brush.style == TBrushStyle::Hatched) {
        TEmitted& e = emitted_.back();
        if (e.bkMode != state_.bkMode) {
            size_t s = Begin(EmrSetBkMode);
            out_.U32(static_cast<uint32_t>(e.bkMode = state_.bkMode));
            End(s);
        }
        if (e.bkColor != state_.bkColor) {
            size_t s = Begin(EmrSetBkColor);
            out_.U32(e.bkColor = state_.bkColor);
            End(s);
        }
    }
    uint32_t handle = CreateBrushObject(brush, 0);
    TRect b = region.Bounds();
    Bounds(b);
    size_t s = Begin(EmrFillRgn);
    RectL(out_, {b.left, b.top, b.right - 1, b.bottom - 1});
    out_.U32(static_cast<uint32_t>(32 + region.Rects().size() * 16));
    out_.U32(handle);
    WriteRgnData(region);
    End(s);
}

// The whole clip is sent each time, as emitted_ does not track it. No clip is written as size 0,
// while a clip without rectangles still has its 32-byte head, so the two stay distinct.
void TEmfDc::DoClipChanged() {
    if (finished_) return;
    size_t s = Begin(EmrExtSelectClipRgn);
    if (!state_.clip) {
        out_.U32(0);
        out_.U32(RgnCopy);
    } else {
        out_.U32(static_cast<uint32_t>(32 + state_.clip->Rects().size() * 16));
        out_.U32(RgnCopy);
        WriteRgnData(*state_.clip);
    }
    End(s);
}

void TEmfDc::DoTextOut(int x, int y, std::string_view bytes) {
    if (finished_ || bytes.empty()) return;
    // Symbol fonts keep their bytes; the reader maps them with the font.
    std::u32string text =
        state_.font.IsSymbol() ? std::u32string(bytes.begin(), bytes.end()) : DrawnText(state_.font, bytes);
    if (state_.font.IsSymbol())
        for (char32_t& c : text)
            c &= 0xFF; // bytes, not sign-extended chars
    WriteText(x, y, text, DrawnQString(state_.font, bytes));
}

void TEmfDc::DoTextOutUtf8(int x, int y, std::string_view utf8) {
    if (finished_ || utf8.empty()) return;
    const QString drawn = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
    std::u32string units; // the record holds UTF-16 code units
    for (QChar c : drawn)
        units += static_cast<char32_t>(c.unicode());
    WriteText(x, y, units, drawn);
}

void TEmfDc::WriteText(int x, int y, const std::u32string& text, const QString& drawn) {
    Sync(false, false, true, true);
    QFont qf = ToQFont(state_.font);
    QFontMetrics m(qf);
    TSize extent{m.horizontalAdvance(drawn), m.ascent() + m.descent()};
    TRect box{x, y, x + extent.cx, y + extent.cy};
    Bounds(box);
    uint32_t n = static_cast<uint32_t>(text.size());
    // The fields before the text take 8 + 16 + 4 + 8 + 8 + 4 + 4 + 4 + 16 + 4 = 76 bytes. The
    // advances start at a multiple of 4: 5 characters take 10 bytes, so they begin at 76 + 12 =
    // 88.
    uint32_t stringOffset = 76;
    uint32_t dxOffset = stringOffset + ((n * 2 + 3) & ~3u);
    size_t s = Begin(EmrExtTextOutW);
    RectL(out_, {box.left, box.top, box.right - 1, box.bottom - 1});
    out_.U32(1); // compatible graphics mode
    Float(out_, 1.0f), Float(out_, 1.0f);
    out_.I32(x), out_.I32(y);
    out_.U32(n);
    out_.U32(stringOffset);
    out_.U32(0); // options
    RectL(out_, {0, 0, -1, -1});
    out_.U32(dxOffset);
    for (char32_t c : text)
        out_.U16(static_cast<uint16_t>(c));
    while ((out_.Size() - s) < dxOffset)
        out_.U8(0);
    for (int i = 0; i < drawn.size(); ++i)
        out_.I32(m.horizontalAdvance(drawn.at(i)));
    End(s);
}

void TEmfDc::DoBitBlt(int x, int y, int w, int h, const TBitmap& source, int sx, int sy, TBlitRop rop) {
    if (finished_) return;
    // Qt fills whatever part of the copy lies outside a valid source image with zero pixels, so
    // the copy still measures w by h.
    QImage part = source.Image().copy(sx, sy, w, h).convertToFormat(QImage::Format_RGB888);
    // Rows are padded to a multiple of 4 bytes: 5 pixels need 15 bytes and take 16.
    uint32_t stride = (static_cast<uint32_t>(w) * 3 + 3) & ~3u;
    uint32_t bitsSize = stride * static_cast<uint32_t>(h);
    Bounds({x, y, x + w, y + h});
    size_t s = Begin(EmrBitBlt);
    RectL(out_, {x, y, x + w - 1, y + h - 1});
    out_.I32(x), out_.I32(y), out_.I32(w), out_.I32(h);
    out_.U32(static_cast<uint32_t>(rop));
    out_.I32(0), out_.I32(0); // source origin inside the bits
    for (float f : {1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f})
        Float(out_, f);
    out_.U32(state_.bkColor);
    out_.U32(0); // RGB colours
    out_.U32(100), out_.U32(40), out_.U32(140), out_.U32(bitsSize);
    // BITMAPINFOHEADER, bottom-up rows of BGR triples.
    out_.U32(40), out_.I32(w), out_.I32(h), out_.U16(1), out_.U16(24), out_.U32(0), out_.U32(bitsSize);
    out_.I32(3780), out_.I32(3780), out_.U32(0), out_.U32(0);
    for (int row = h - 1; row >= 0; --row) {
        const uint8_t* line = part.constScanLine(row);
        for (int i = 0; i < w; ++i)
            out_.U8(line[3 * i + 2]), out_.U8(line[3 * i + 1]), out_.U8(line[3 * i]);
        for (uint32_t pad = static_cast<uint32_t>(w) * 3; pad < stride; ++pad)
            out_.U8(0);
    }
    End(s);
}

// Copies the picture's records into ours between a save and a restore, under a transform onto r.
// emitted_ gets no new level, because the restore brings back the selections it already describes.
void TEmfDc::DoDrawPicture(const TEmfPicture& picture, const TRect& r) {
    if (finished_ || !picture.IsValid()) return;
    const std::vector<uint8_t>& in = picture.Bytes();
    const TEmfHeaderInfo& h = picture.Header();
    // The picture's frame goes onto the target rectangle, as when it is played.
    TPictureBox box;
    if (!PictureBox(h.bounds, h.frame, h.devicePixels, h.deviceMm, &box)) return;
    Bounds(r);
    size_t s = Begin(EmrSaveDc);
    End(s);
    // A point x goes to r.left + (x - box.left) * m11. A box starting at 100 and 400 wide, put
    // onto 50 to 250, has m11 = 0.5 and offset 50 - 100 * 0.5 = 0, so 500 goes to 250.
    double m11 = (double(r.right) - r.left) / box.width, m22 = (double(r.bottom) - r.top) / box.height;
    s = Begin(EmrModifyWorldTransform);
    for (double f : {m11, 0.0, 0.0, m22, r.left - box.left * m11, r.top - box.top * m22})
        Float(out_, static_cast<float>(f));
    out_.U32(2); // left multiply
    End(s);
    // Its records follow, with object handles moved past ours.
    uint32_t base = handles_ - 1;
    // The second field of the picture's header record is its size, so copying starts with the
    // record after it.
    size_t pos = GetU32(in, 4);
    size_t total = std::min<size_t>(h.totalBytes, in.size());
    while (pos + 8 <= total) {
        uint32_t type = GetU32(in, pos), size = GetU32(in, pos + 4);
        // The picture's end record must not be copied, as it would end our file early. A size
        // below 8 could keep the loop from advancing.
        if (size < 8 || size % 4 || pos + size > total || type == EmrEof) break;
        std::vector<uint8_t> rec(in.begin() + pos, in.begin() + pos + size);
        auto shift = [&](size_t at) {
            if (at + 4 <= rec.size()) {
                // With handles_ at 5 the base is 4, so the picture's handle 1 becomes 5. Stock
                // handles and 0 stay as they are.
                uint32_t v = GetU32(rec, at);
                if (!(v & 0x80000000u) && v != 0) PutU32(rec, at, v + base);
            }
        };
        // Object records hold their handle right after type and size, at 8; the two region records
        // hold it after bounds and data size, at 8 + 16 + 4 = 28.
        switch (type) {
        case EmrSelectObject:
        case EmrDeleteObject:
        case EmrCreatePen:
        case EmrCreateBrushIndirect:
        case EmrExtCreateFontIndirectW:
        case EmrCreateMonoBrush:
        case EmrCreateDibPatternBrushPt:
        case EmrExtCreatePen:
        case EmrCreatePalette:
        case EmrSelectPalette:
            shift(8);
            break;
        case EmrFillRgn:
        case EmrFrameRgn:
            shift(28);
            break;
        default:
            break;
        }
        // The record goes in without Begin and End, so it has to be counted here.
        out_.Bytes(rec.data(), rec.size());
        ++records_;
        pos += size;
    }
    // Moves our next handle past the picture's; 65535 is the largest count the header's 16-bit
    // field can hold.
    handles_ = std::min<uint32_t>(65535, handles_ + h.handleCount);
    s = Begin(EmrRestoreDc);
    out_.I32(-1);
    End(s);
    // Outside pictures the world transform is always the identity; saying so
    // again helps readers that do not restore it with the state.
    s = Begin(EmrSetWorldTransform);
    for (float f : {1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f})
        Float(out_, f);
    End(s);
    // The reader's selections are back to what they were before the picture.
}

// Keeps emitted_ in step with the reader's stack. A negative level counts back from the newest
// save, a positive one names a save from 1. With two saves, -1 gives target 2 and writes -1, while
// 1 gives target 1 and writes 1 - 1 - 2 = -2. A level that names no save writes nothing.
void TEmfDc::DoSaveRestore(bool save, int level) {
    if (finished_) return;
    if (save) {
        emitted_.push_back(emitted_.back());
        size_t s = Begin(EmrSaveDc);
        End(s);
        return;
    }
    int n = static_cast<int>(emitted_.size()) - 1; // saved levels
    int target = level < 0 ? n + level + 1 : level;
    if (target < 1 || target > n) return;
    // The entry left on top is what the reader held at that save; target is at least 1, so the
    // bottom entry remains.
    emitted_.resize(target);
    size_t s = Begin(EmrRestoreDc);
    out_.I32(target - 1 - n); // relative
    End(s);
}

// Closes the chain once; later calls return the same bytes. The end record is written first so
// that the totals include it. They go to fixed header offsets: bounds at 8, bytes at 48, records
// at 52, handles at 56.
const std::vector<uint8_t>& TEmfDc::Finish() {
    if (finished_) return bytes_;
    size_t s = Begin(EmrEof);
    out_.U32(0), out_.U32(16), out_.U32(20);
    End(s);
    finished_ = true;
    std::vector<uint8_t>& d = out_.Data();
    if (haveBounds_) {
        PutU32(d, 8, bounds_.left), PutU32(d, 12, bounds_.top);
        PutU32(d, 16, bounds_.right), PutU32(d, 20, bounds_.bottom);
    }
    PutU32(d, 48, static_cast<uint32_t>(d.size()));
    PutU32(d, 52, records_);
    // handles_ also counts the reserved 0: three objects leave it at 4.
    d[56] = static_cast<uint8_t>(handles_ & 0xFF);
    d[57] = static_cast<uint8_t>(handles_ >> 8);
    bytes_ = d;
    return bytes_;
}

bool TEmfDc::SaveToFile(const std::string& path) {
    // Replaced in one step: a failed write leaves the old file.
    return WriteFileAtomically(path, Finish());
}

// Answers for the reference screen that the header describes, so that callers measure for the same
// device.
int TEmfDc::GetDeviceCaps(TDeviceCap cap) const {
    switch (cap) {
    case TDeviceCap::LogPixelsX:
        return reference_.logPixelsX;
    case TDeviceCap::LogPixelsY:
        return reference_.logPixelsY;
    case TDeviceCap::HorzSize:
        return reference_.widthMm;
    case TDeviceCap::VertSize:
        return reference_.heightMm;
    case TDeviceCap::HorzRes:
    case TDeviceCap::PhysicalWidth:
        return reference_.widthPixels;
    case TDeviceCap::VertRes:
    case TDeviceCap::PhysicalHeight:
        return reference_.heightPixels;
    default:
        return TDeviceContext::GetDeviceCaps(cap);
    }
}

} // namespace kv
