/*
 * Plays the records of an enhanced metafile onto a device context. The whole record chain is
 * checked first, so the playing loop can step by record size without further tests. Each record
 * then either changes the play state or draws with it; coordinates pass through one cached matrix
 * made of the world, page and destination mappings. Pens, clip and the like reach the device
 * context only when something is drawn, and while a path is open outlines are collected instead of
 * drawn. Scratch buffers live in the player and keep their capacity between records and plays.
 */
#include "platform/EmfPlayer.h"

#include <QFontInfo>
#include <QImage>
#include <QRawFont>
#include <QRegion>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>

#include "kernel/Codepage.h"
#include "platform/Bitmap.h"
#include "platform/DeviceContext.h"
#include "platform/EmfRecords.h"
#include "platform/qt/FontQt.h"

namespace kv {

namespace {

using namespace emf;

// Far enough outside any device to stay off-screen, near enough that the
// rasteriser's arithmetic never overflows.
constexpr double FarCoordinate = 1 << 26;
constexpr int MaxPenWidth = 8192, MaxFontHeight = 4096, MaxSavedStates = 4096, MaxClipRects = 20000;
constexpr uint32_t MaxTextChars = 8192;
constexpr uint32_t EtoGlyphIndex = 0x10;
// Bounds the temporary bitmap of one blit: 2^26 pixels take 256 MB at four bytes each, and 8192 by
// 8192 is just allowed.
constexpr int64_t MaxBlitPixels = int64_t(1) << 26;
constexpr int CurveSteps = 16;

uint32_t U32At(const uint8_t* p) {
    // The top byte is widened to unsigned before the shift, because 0x80 << 24 does not fit a
    // signed int. The lower three bytes cannot reach the sign bit.
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

// One record; reads outside it give 0 (callers check sizes before trusting a field).
struct TRec {
    const uint8_t* p;
    uint32_t size;
    // The offset is compared first so that size - off cannot go below zero, and no sum is formed
    // that could wrap. With size 32, four bytes at 28 pass and at 29 fail.
    bool Has(uint64_t off, uint64_t len) const { return off <= size && len <= size - off; }
    uint32_t U32(uint64_t off) const { return Has(off, 4) ? U32At(p + off) : 0; }
    int32_t I32(uint64_t off) const { return static_cast<int32_t>(U32(off)); }
    uint16_t U16(uint64_t off) const {
        return Has(off, 2) ? static_cast<uint16_t>(p[off] | (p[off + 1] << 8)) : 0;
    }
    int16_t I16(uint64_t off) const { return static_cast<int16_t>(U16(off)); }
    uint8_t U8(uint64_t off) const { return Has(off, 1) ? p[off] : 0; }
    float F32(uint64_t off) const {
        uint32_t u = U32(off);
        float f;
        // The bits are copied, not converted, so any pattern can come out, infinities and NaN
        // included. Matrices built from these values go through TAffine::Finite before use.
        std::memcpy(&f, &u, 4);
        return f;
    }
};

// x' = a x + c y + e, y' = b x + d y + f (the metafile's XFORM order).
struct TAffine {
    double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;
    // Also refuses huge values, not just infinities and NaN. With entries up to 1e15, products
    // with 32-bit coordinates stay finite, and Pixel can then clamp them.
    bool Finite() const {
        for (double v : {a, b, c, d, e, f})
            if (!std::isfinite(v) || std::fabs(v) > 1e15) return false;
        return true;
    }
};
// first, then second.
TAffine Then(const TAffine& s, const TAffine& t) {
    // Order matters: doubling and then shifting by 10 gives 2x + 10, while shifting first gives 2x
    // + 20.
    return {s.a * t.a + s.b * t.c, s.a * t.b + s.b * t.d,       s.c * t.a + s.d * t.c,
            s.c * t.b + s.d * t.d, s.e * t.a + s.f * t.c + t.e, s.e * t.b + s.f * t.d + t.f};
}

int32_t Pixel(double v) {
    // The test is negated so that NaN, which fails every comparison, also ends here; casting it to
    // an integer would be undefined.
    if (!(v > -FarCoordinate)) return static_cast<int32_t>(-FarCoordinate);
    if (v > FarCoordinate) return static_cast<int32_t>(FarCoordinate);
    // Halves round up on both sides of zero: 2.5 gives 3 and -2.5 gives -2. Shifting a shape by
    // whole pixels therefore does not change how it rounds.
    return static_cast<int32_t>(std::floor(v + 0.5));
}

// A mirroring map swaps the order of two corners, so boxes are rebuilt from the smaller and larger
// coordinates.
TRect Normalized(TPoint p, TPoint q) {
    return {std::min(p.x, q.x), std::min(p.y, q.y), std::max(p.x, q.x), std::max(p.y, q.y)};
}

TRect Intersect(const TRect& a, const TRect& b) {
    TRect r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
            std::min(a.bottom, b.bottom)};
    // Rectangles that do not meet give the default rectangle instead of one with crossed edges.
    return r.IsEmpty() ? TRect{} : r;
}

// The Windows-1252 byte of a UTF-16 unit ('?' when it has none); Symbol fonts
// take the low byte of their private-use range.
char ByteOfUnit(char16_t u, bool symbol) {
    if (symbol) {
        if (u < 0x100) return static_cast<char>(u);
        if (u >= 0xF000 && u <= 0xF0FF) return static_cast<char>(u & 0xFF);
        return '?';
    }
    // Outside 0x80 to 0x9F the code page agrees with Unicode, so the unit is its own byte. Only
    // that block needs the search: the euro sign U+20AC is found at 0x80.
    if (u < 0x80 || (u >= 0xA0 && u < 0x100)) return static_cast<char>(u);
    for (int b = 0x80; b < 0xA0; ++b)
        if (Cp1252ToUnicode(static_cast<unsigned char>(b)) == u) return static_cast<char>(b);
    return '?';
}

// Expects no surrogates; both callers replace or leave them out beforehand. U+00E9 takes the
// two-byte branch: 0xC0 | 3 and 0x80 | 0x29 give C3 A9.
void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

constexpr char32_t Replacement = 0xFFFD;

bool IsHighSurrogate(char32_t u) {
    return u >= 0xD800 && u < 0xDC00;
}
bool IsLowSurrogate(char32_t u) {
    return u >= 0xDC00 && u < 0xE000;
}

// UTF-16 units as UTF-8; an unpaired surrogate becomes U+FFFD.
void Utf16ToUtf8(const std::vector<char16_t>& units, std::string* out) {
    out->clear();
    for (size_t i = 0; i < units.size(); ++i) {
        char32_t u = units[i];
        if (IsHighSurrogate(u) && i + 1 < units.size() && IsLowSurrogate(units[i + 1])) {
            // Each half carries ten bits. D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 =
            // 0x1F600, and the low half is then skipped so that it is not read again as unpaired.
            u = 0x10000 + ((u - 0xD800) << 10) + (units[i + 1] - 0xDC00);
            ++i;
        } else if (IsHighSurrogate(u) || IsLowSurrogate(u)) {
            u = Replacement;
        }
        AppendUtf8(*out, u);
    }
}

// Glyph index -> character of the font a record names (0: no character), empty
// when that very face is not installed: glyph numbers belong to one font file, and
// a substitute numbers its glyphs differently. Built once per face and style.
const std::vector<char32_t>& GlyphCharacters(const TLogFont& font) {
    static std::map<std::string, std::vector<char32_t>> cache;
    const std::string face(font.Face());
    // Weight 0 means no preference and is taken as normal. The key is built from the adjusted
    // weight, so 0 and 400 share one table.
    const int weight = font.weight == 0 ? 400 : std::clamp(font.weight, 100, 900);
    const std::string key = face + '|' + std::to_string(weight) + '|' + (font.italic ? "i" : "");
    // Pictures name few fonts; hostile ones may name many.
    constexpr size_t MaxFaces = 32;
    // Emptying the cache destroys the tables it handed out, so a returned reference holds only
    // until the next call. A face already present does not trigger it.
    if (cache.size() >= MaxFaces && cache.find(key) == cache.end()) cache.clear();
    auto [it, fresh] = cache.try_emplace(key);
    std::vector<char32_t>& map = it->second;
    // An entry made by an earlier failed attempt stays empty and is returned as it is, which
    // spares looking for a missing font again for each text.
    if (!fresh || face.empty()) return map;
    QFont q(QString::fromStdString(face));
    q.setPixelSize(12);
    q.setWeight(static_cast<QFont::Weight>(weight));
    q.setItalic(font.italic != 0);
    // QFontInfo tells the face that was really matched. A different name means a substitute, whose
    // glyph numbers would turn into wrong letters.
    if (QFontInfo(q).family().compare(q.family(), Qt::CaseInsensitive) != 0) return map;
    const QRawFont raw = QRawFont::fromFont(q);
    if (!raw.isValid()) return map;
    // The basic plane at once; the lowest character of a shared glyph wins.
    std::vector<QChar> chars;
    for (char32_t c = 0x20; c < 0x10000; ++c)
        if (!IsHighSurrogate(c) && !IsLowSurrogate(c)) chars.push_back(QChar(static_cast<char16_t>(c)));
    std::vector<quint32> glyphs(chars.size());
    int count = static_cast<int>(glyphs.size());
    if (!raw.glyphIndexesForChars(chars.data(), static_cast<int>(chars.size()), glyphs.data(), &count))
        return map;
    for (int i = 0; i < count && i < static_cast<int>(chars.size()); ++i) {
        const quint32 g = glyphs[static_cast<size_t>(i)];
        // Glyph 0 is the font's missing-glyph shape and stands for no character. Numbers above
        // 0xFFFF cannot be named by the 16-bit indices of a text record.
        if (g == 0 || g > 0xFFFF) continue;
        if (g >= map.size()) map.resize(g + 1, 0);
        if (map[g] == 0) map[g] = chars[static_cast<size_t>(i)].unicode();
    }
    return map;
}

// The characters of glyph-index text; false when the font is not here or no
// glyph maps to a character. Glyphs without one become U+FFFD.
bool GlyphsToUtf8(const TLogFont& font, const std::vector<char16_t>& glyphs, std::string* out) {
    const std::vector<char32_t>& map = GlyphCharacters(font);
    out->clear();
    bool any = false;
    for (char16_t g : glyphs) {
        const char32_t c = g < map.size() ? map[g] : 0;
        any = any || c != 0;
        AppendUtf8(*out, c != 0 ? c : Replacement);
    }
    return any;
}

// Everything a save record keeps and a restore brings back, copied as a whole. The object table
// and the open path lie outside it, so restoring leaves them alone. No clip here means the picture
// itself sets none; the destination still limits drawing.
struct TPlayState : TDrawState {
    TAffine world;
    uint32_t mapMode = 1;
    double winOrgX = 0, winOrgY = 0, vpOrgX = 0, vpOrgY = 0;
    // Starting at 1 lets Xf divide by the window extents even when a picture chooses a scaled mode
    // without setting them.
    double winExtX = 1, winExtY = 1, vpExtX = 1, vpExtY = 1;
    double posX = 0, posY = 0;   // current position, logical
    std::optional<TRegion> clip; // destination pixels
};

// Only the field named by kind means anything; the other two keep their defaults.
struct TObject {
    enum Kind { Pen, Brush, Font } kind = Pen;
    TPen pen;
    TBrush brush;
    TLogFont font;
};

// A view into a record's bytes that owns nothing, so it must not outlive the metafile data.
// ReadDib proves that the rows and palette fit, and Blit keeps x and y inside the bitmap; At
// itself checks only the palette index.
struct TDib {
    const uint8_t* bits = nullptr;
    const uint8_t* palette = nullptr;
    uint32_t paletteSize = 0;
    int32_t width = 0, height = 0;
    bool topDown = false;
    uint64_t stride = 0;
    uint32_t bpp = 0;
    TColorRef At(int32_t x, int32_t y) const {
        // Rows are normally stored from the bottom up: with height 10, row 0 of the picture is
        // stored row 9.
        uint64_t row = topDown ? uint64_t(y) : uint64_t(height - 1 - y);
        const uint8_t* line = bits + row * stride;
        if (bpp >= 24) {
            const uint8_t* px = line + uint64_t(x) * (bpp / 8);
            // The stored byte order is blue, green, red.
            return Rgb(px[2], px[1], px[0]);
        }
        // The leftmost pixel sits in the highest bits. At 4 bits, x = 0 gives shift 4, the high
        // half of the byte, and x = 1 gives shift 0, the low half.
        uint32_t perByte = 8 / bpp, shift = 8 - bpp * (1 + uint32_t(x) % perByte);
        uint32_t index = (line[uint32_t(x) / perByte] >> shift) & ((1u << bpp) - 1);
        if (index >= paletteSize) return 0;
        const uint8_t* q = palette + 4 * index;
        return Rgb(q[2], q[1], q[0]);
    }
};

} // namespace

// Returns 0 when the records chain from the header to an end record within the stated total, and
// 11 otherwise. Play rests on this walk; the fields inside the records are checked later, where
// they are read.
uint16_t CheckEmfRecords(const uint8_t* data, size_t size) {
    if (!data || size < 88) return 11;
    uint32_t headerSize = U32At(data + 4), total = U32At(data + 48);
    if (U32At(data) != EmrHeader || headerSize < 88 || headerSize % 4 || headerSize > size) return 11;
    if (total < headerSize || total > size) return 11;
    size_t pos = headerSize;
    while (total - pos >= 8) {
        uint32_t type = U32At(data + pos), recordSize = U32At(data + pos + 4);
        // The minimum of 8 keeps the walk moving, since a size of 0 would loop for good. The limit
        // of total - pos keeps pos from passing total, so the subtraction in the loop condition
        // cannot wrap.
        if (recordSize < 8 || recordSize % 4 || recordSize > total - pos || type == EmrHeader) return 11;
        if (type == EmrEof) return 0;
        pos += recordSize;
    }
    return 11; // no end record
}

struct TEmfPlayer::TImpl {
    TDeviceContext* dc = nullptr;
    TRegion base;   // what the picture may touch: the destination within the caller's clip
    TRect baseBox;  // its bounds
    TAffine device; // reference-device pixels to destination pixels
    double pxPerMmX = 96 / 25.4, pxPerMmY = 96 / 25.4;
    TPlayState st;
    std::vector<TPlayState> saved;
    std::unordered_map<uint32_t, TObject> objects;
    TAffine xf; // logical to destination, from st
    // The matrix and the selected clip are refreshed lazily. Code that changes the mapping fields
    // or the world matrix must set xfDirty, and code that changes st.clip must set clipDirty, or
    // drawing goes on with the old ones.
    bool xfOk = true, xfDirty = true, clipDirty = true;
    // Scratch space, overwritten freely: ArcPoints, Poly and others start by clearing pts, so
    // nothing kept there survives a call to them.
    std::vector<TPoint> pts, ring, all;
    std::vector<TRect> rects;
    std::vector<uint32_t> counts;
    std::string text;
    std::vector<char16_t> units;
    // The open path: figures of destination points.
    bool inPath = false;
    std::vector<TPoint> pathPts;
    struct TFigure {
        size_t start, count;
        bool closed;
    };
    // Figures refer to pathPts by index, not by pointer, because that vector moves as it grows.
    // They lie in it one after another without gaps, which DrawPath needs when it passes only
    // their counts.
    std::vector<TFigure> figures;

    void Reset() {
        st = TPlayState{};
        saved.clear();
        objects.clear();
        // Both caches are stale at the start of a play: the destination may differ, and the device
        // context has not been given this picture's clip.
        xfDirty = clipDirty = true;
        inPath = false;
        pathPts.clear();
        figures.clear();
    }

    // ---- mapping

    const TAffine& Xf() {
        if (!xfDirty) return xf;
        xfDirty = false;
        double kx = 1, ky = 1;
        // Millimetres per logical unit, indexed by map mode 2 to 6: 0.1 mm, 0.01 mm, 0.01 inch,
        // 0.001 inch and 1/1440 inch. At 96 pixels per inch, mode 2 gives about 0.378 pixels a
        // unit. The y factor is negated below because these modes count upwards.
        static const double mmPerUnit[] = {0, 0, 0.1, 0.01, 0.254, 0.0254, 25.4 / 1440};
        if (st.mapMode >= 2 && st.mapMode <= 6) {
            kx = mmPerUnit[st.mapMode] * pxPerMmX;
            ky = -mmPerUnit[st.mapMode] * pxPerMmY;
        } else if (st.mapMode == 7 || st.mapMode == 8) {
            kx = st.vpExtX / st.winExtX;
            ky = st.vpExtY / st.winExtY;
            if (st.mapMode == 7) {
                // Equal scaling takes the smaller factor for both axes and keeps each sign. A 100
                // by 100 window on a 200 by 50 viewport gives 2 and 0.5, so both become 0.5.
                double m = std::min(std::fabs(kx), std::fabs(ky));
                kx = std::copysign(m, kx), ky = std::copysign(m, ky);
            }
        }
        // The offsets make the window origin land exactly on the viewport origin: winOrg * k +
        // vpOrg - winOrg * k.
        TAffine page{kx, 0, 0, ky, st.vpOrgX - st.winOrgX * kx, st.vpOrgY - st.winOrgY * ky};
        xf = Then(Then(st.world, page), device);
        // A zero determinant would flatten everything to a line or a point. Drawing methods ask
        // Mapped() first and skip the record when this is false.
        xfOk = xf.Finite() && (xf.a * xf.d - xf.b * xf.c) != 0;
        return xf;
    }
    bool Mapped() {
        Xf();
        return xfOk;
    }
    bool AxisAligned() {
        const TAffine& m = Xf();
        // Scaling and mirroring count as aligned. A quarter turn does not, since it moves the
        // scale into b and c.
        return m.b == 0 && m.c == 0;
    }
    TPoint Map(double x, double y) {
        const TAffine& m = Xf();
        return {Pixel(m.a * x + m.c * y + m.e), Pixel(m.b * x + m.d * y + m.f)};
    }
    TPoint MapDevice(double x, double y) const {
        // Skips the world and page mappings, for clip regions that are already given in
        // reference-device pixels.
        return {Pixel(device.a * x + device.e), Pixel(device.d * y + device.f)};
    }
    double LinearScale() {
        const TAffine& m = Xf();
        // The root of the area factor, a single scale for widths when the axes differ: 2 across
        // and 8 down give 4.
        return std::sqrt(std::fabs(m.a * m.d - m.b * m.c));
    }

    // ---- state onto the device context

    void ApplyClip() {
        if (!clipDirty) return;
        clipDirty = false;
        if (st.clip) {
            // The picture's clip is always cut with base, so no clip record can widen drawing
            // beyond the destination or the caller's own clip.
            TRegion effective = base.Intersected(*st.clip);
            dc->SelectClipRegion(&effective);
        } else {
            dc->SelectClipRegion(&base);
        }
    }
    void ApplyShapeState() {
        TPen p = st.pen;
        // Width 0 stays 0, the thinnest line at any scale. Other widths shrink to 1 at the least:
        // 3 at scale 0.1 rounds to 0 and is raised to 1.
        if (p.width > 0) p.width = std::clamp(Pixel(p.width * LinearScale()), 1, MaxPenWidth);
        dc->SelectPen(p);
        dc->SelectBrush(st.brush);
        dc->SetBkMode(st.bkMode);
        dc->SetBkColor(st.bkColor);
        dc->SetPolyFillMode(st.fillMode);
        const TAffine& m = Xf();
        // A negative determinant turns the page over and with it the sense of rotation. The
        // direction is swapped so that the same part of the ellipse is drawn.
        bool mirrored = m.a * m.d - m.b * m.c < 0;
        TArcDirection dir = st.arcDirection;
        if (mirrored)
            dir =
                dir == TArcDirection::Clockwise ? TArcDirection::CounterClockwise : TArcDirection::Clockwise;
        dc->SetArcDirection(dir);
        dc->SetRop2(st.rop2);
        ApplyClip();
    }

    // ---- outlines

    void AddFigure(const TPoint* p, size_t n, bool closed) {
        if (n == 0) return;
        figures.push_back({pathPts.size(), n, closed});
        pathPts.insert(pathPts.end(), p, p + n);
    }
    // Points in destination pixels: into the open path, or drawn.
    void Emit(const std::vector<TPoint>& p, bool closed) {
        if (inPath) {
            AddFigure(p.data(), p.size(), closed);
            return;
        }
        // State is handed over here, just before drawing, so a run of state records between two
        // shapes costs nothing on the device context.
        ApplyShapeState();
        int n = static_cast<int>(p.size());
        if (closed)
            dc->Polygon(p.data(), n);
        else
            dc->Polyline(p.data(), n);
    }
    // Several closed rings filled as one shape, then outlined one by one.
    void EmitRings(const std::vector<TPoint>& p, const std::vector<uint32_t>& counts, bool fillOnly) {
        if (p.empty()) return;
        ApplyShapeState();
        // One outline through all rings, each joined to the first point and back:
        // the joins are run twice in opposite directions and cover nothing.
        ring.clear();
        // With counts 3 and 3 the outline runs p0 p1 p2 p0 p0, then p3 p4 p5 p3 p0. Filling the
        // rings in one polygon lets the fill mode decide about holes. The counts must add up to no
        // more than the points given.
        size_t at = 0;
        for (uint32_t n : counts) {
            if (n == 0) continue;
            ring.insert(ring.end(), p.begin() + at, p.begin() + at + n);
            ring.push_back(p[at]);
            ring.push_back(p[0]);
            at += n;
        }
        // The joins must not show, so the fill is done with a null pen. The selected pen is handed
        // back by SelectPen and restored for the outlines.
        TPen pen = dc->SelectPen({TPenStyle::Null, 0, 0});
        dc->Polygon(ring.data(), static_cast<int>(ring.size()));
        dc->SelectPen(pen);
        if (fillOnly) return;
        // Without the hollow brush each outline would be filled again and cover the holes.
        TBrush brush = dc->SelectBrush(TBrush::Hollow());
        at = 0;
        for (uint32_t n : counts) {
            if (n >= 2) dc->Polygon(p.data() + at, static_cast<int>(n));
            at += n;
        }
        dc->SelectBrush(brush);
    }

    // Cubic Bézier pieces from p0 (already in pts) through the control points.
    void Flatten(TPoint p0, TPoint c1, TPoint c2, TPoint p3) {
        // Starts at 1 because p0 is already in pts. At the last step t is exactly 1 and u is 0, so
        // the piece ends on p3 and the next one joins without a gap.
        for (int k = 1; k <= CurveSteps; ++k) {
            double t = double(k) / CurveSteps, u = 1 - t;
            double x = u * u * u * p0.x + 3 * u * u * t * c1.x + 3 * u * t * t * c2.x + t * t * t * p3.x;
            double y = u * u * u * p0.y + 3 * u * u * t * c1.y + 3 * u * t * t * c2.y + t * t * t * p3.y;
            pts.push_back({Pixel(x), Pixel(y)});
        }
    }

    // The points of an elliptic arc of the logical box in destination pixels
    // (kind 0 arc, 1 pie, 2 chord, 3 whole ellipse), for rotated mappings and paths.
    void ArcPoints(double l, double t, double r, double b, double xs, double ys, double xe, double ye,
                   int kind) {
        // Cleared before the test for a flat box, so empty pts afterwards tells the caller that
        // there is nothing to draw.
        pts.clear();
        double cx = (l + r) / 2, cy = (t + b) / 2, rx = std::fabs(r - l) / 2, ry = std::fabs(b - t) / 2;
        if (rx <= 0 || ry <= 0) return;
        // Dividing by the radii turns the ellipse into a unit circle, so a ray point need not lie
        // on the curve. In a box 200 by 100, the point (200, 50) gives angle 0 and (100, 0) gives
        // -90 degrees.
        double ts = std::atan2((ys - cy) / ry, (xs - cx) / rx),
               te = std::atan2((ye - cy) / ry, (xe - cx) / rx);
        // Counter-clockwise on a y-down page runs towards smaller angles.
        bool ccw = st.arcDirection == TArcDirection::CounterClockwise;
        double sweep = kind == 3 ? 2 * M_PI : std::fmod(ccw ? ts - te : te - ts, 2 * M_PI);
        // A negative difference is wrapped into one turn, and equal rays mean the whole ellipse.
        // From 0 to -90 degrees the sweep is 90 counter-clockwise but 270 clockwise.
        if (sweep <= 1e-12) sweep += 2 * M_PI;
        double sign = ccw ? -1 : 1;
        // The centre comes first, so closing the polygon draws both straight sides of the pie.
        if (kind == 1) pts.push_back(Map(cx, cy));
        const int steps = 64;
        // A full turn gets 64 pieces and a quarter 16; the least is 2, so a tiny arc still has a
        // middle point.
        int n = std::max(2, static_cast<int>(std::ceil(steps * sweep / (2 * M_PI))));
        for (int k = 0; k <= n; ++k) {
            double a = ts + sign * sweep * k / n;
            pts.push_back(Map(cx + rx * std::cos(a), cy + ry * std::sin(a)));
        }
    }

    void Shape(uint32_t type, const TRec& r) {
        if (!r.Has(8, 16)) return;
        int32_t l = r.I32(8), t = r.I32(12), rt = r.I32(16), b = r.I32(20);
        bool withPoints = type == EmrArc || type == EmrChord || type == EmrPie || type == EmrArcTo;
        if (withPoints && !r.Has(24, 16)) return;
        if (type == EmrRoundRect && !r.Has(24, 8)) return;
        // Types without these fields may end earlier. The reads then give 0, and the values go
        // unused.
        int32_t xs = r.I32(24), ys = r.I32(28), xe = r.I32(32), ye = r.I32(36);
        if (!Mapped()) return;
        if (type == EmrArcTo) {
            ArcPoints(l, t, rt, b, xs, ys, xe, ye, 0);
            if (pts.empty()) return;
            // This record draws a line from the current position to the start of the arc, so that
            // position becomes the first point.
            pts.insert(pts.begin(), Map(st.posX, st.posY));
            double cx = (double(l) + rt) / 2, cy = (double(t) + b) / 2, rx = std::fabs(double(rt) - l) / 2,
                   ry = std::fabs(double(b) - t) / 2;
            double a = std::atan2((ye - cy) / ry, (xe - cx) / rx);
            // The position moves to where the end ray meets the ellipse, not to the ray point
            // itself. In the box 0 to 200 by 0 to 100, an end point of (300, 50) leaves it at
            // (200, 50).
            st.posX = cx + rx * std::cos(a), st.posY = cy + ry * std::sin(a);
            Emit(pts, false);
            return;
        }
        // The device context draws its shapes only in upright boxes and cannot add them to the
        // path kept here. In either case the shape is turned into points.
        if (inPath || !AxisAligned()) {
            if (type == EmrRectangle || type == EmrRoundRect) {
                // Four mapped corners, not a box, so a rotated or sheared rectangle keeps its
                // slant.
                pts.assign({Map(l, t), Map(rt, t), Map(rt, b), Map(l, b)});
            } else {
                int kind = type == EmrEllipse ? 3 : type == EmrArc ? 0 : type == EmrPie ? 1 : 2;
                ArcPoints(l, t, rt, b, xs, ys, xe, ye, kind);
                if (pts.empty()) return;
                // Only a plain arc stays open; pie, chord and ellipse are closed.
                Emit(pts, kind != 0);
                return;
            }
            Emit(pts, true);
            return;
        }
        TRect box = Normalized(Map(l, t), Map(rt, b));
        ApplyShapeState();
        switch (type) {
        case EmrRectangle:
            dc->Rectangle(box.left, box.top, box.right, box.bottom);
            break;
        case EmrEllipse:
            dc->Ellipse(box.left, box.top, box.right, box.bottom);
            break;
        case EmrRoundRect: {
            const TAffine& m = Xf();
            // The record gives the full width and height of the corner ellipse, hence the halving,
            // and a corner takes at most half the box. A width of 40 at scale 2 gives radius 40,
            // which a box 60 wide cuts to 30.
            double rx = std::min(std::fabs(r.I32(24) * m.a) / 2, box.Width() / 2.0);
            double ry = std::min(std::fabs(r.I32(28) * m.d) / 2, box.Height() / 2.0);
            if (rx < 1 || ry < 1) {
                dc->Rectangle(box.left, box.top, box.right, box.bottom);
                break;
            }
            pts.clear();
            // The right and bottom edges lie outside the box, hence the -1. For left 0, right 100
            // and radius 10 the centres are at 89 and 10, so the outline reaches 99. Corners run
            // from top right counter-clockwise, nine points each.
            double cxs[] = {box.right - 1 - rx, box.left + rx, box.left + rx, box.right - 1 - rx};
            double cys[] = {box.top + ry, box.top + ry, box.bottom - 1 - ry, box.bottom - 1 - ry};
            for (int q = 0; q < 4; ++q)
                for (int k = 0; k <= 8; ++k) {
                    double a = (q * 90 + k * 90.0 / 8) * M_PI / 180;
                    pts.push_back({Pixel(cxs[q] + rx * std::cos(a)), Pixel(cys[q] - ry * std::sin(a))});
                }
            dc->Polygon(pts.data(), static_cast<int>(pts.size()));
            break;
        }
        default: {
            TPoint s = Map(xs, ys), e = Map(xe, ye);
            if (type == EmrArc)
                dc->Arc(box.left, box.top, box.right, box.bottom, s.x, s.y, e.x, e.y);
            else if (type == EmrPie)
                dc->Pie(box.left, box.top, box.right, box.bottom, s.x, s.y, e.x, e.y);
            else
                dc->Chord(box.left, box.top, box.right, box.bottom, s.x, s.y, e.x, e.y);
        }
        }
    }

    // Polylines, polygons and curves with 32- or 16-bit points.
    void Poly(uint32_t type, const TRec& r) {
        bool small = type >= EmrPolyBezier16;
        // Folds the 16-bit record types onto the 32-bit ones, which works because both runs are
        // numbered in the same order. Type 86, the 16-bit polygon, becomes 86 - 85 + 2 = 3.
        uint32_t base = small ? type - EmrPolyBezier16 + EmrPolyBezier : type;
        uint32_t n = r.U32(24), unit = small ? 4 : 8;
        // The size is computed in 64 bits. In 32 bits a count of 0x40000000 times 4 would wrap to
        // 0 and pass. This test also keeps the count, and so the work below, within the record's
        // real length.
        if (!r.Has(28, uint64_t(n) * unit) || n == 0 || !Mapped()) return;
        auto at = [&](uint32_t i, double* x, double* y) {
            uint64_t off = 28 + uint64_t(i) * unit;
            *x = small ? r.I16(off) : r.I32(off);
            *y = small ? r.I16(off + 2) : r.I32(off + 4);
        };
        pts.clear();
        double x, y;
        bool continues = base == EmrPolyBezierTo || base == EmrPolylineTo;
        if (continues) pts.push_back(Map(st.posX, st.posY));
        if (base == EmrPolyBezier || base == EmrPolyBezierTo) {
            uint32_t i = 0;
            if (!continues) {
                at(0, &x, &y);
                pts.push_back(Map(x, y));
                i = 1;
            }
            // Points are taken in whole groups of three and leftovers are dropped: with 6 points
            // the first starts the curve, the next three make one piece and the last two go
            // unused.
            for (; i + 3 <= n; i += 3) {
                TPoint c[3];
                for (int k = 0; k < 3; ++k) {
                    at(i + k, &x, &y);
                    c[k] = Map(x, y);
                }
                // Flatten takes its points by value, and that matters here: it appends to pts, so
                // a reference to pts.back() could dangle when the vector grows.
                Flatten(pts.back(), c[0], c[1], c[2]);
            }
        } else {
            for (uint32_t i = 0; i < n; ++i) {
                at(i, &x, &y);
                pts.push_back(Map(x, y));
            }
        }
        if (continues) {
            at(n - 1, &x, &y);
            // The position is kept in logical units, so a later change of mapping moves it with
            // the rest of the drawing.
            st.posX = x, st.posY = y;
            // An open figure at the end of the path is extended instead of starting a new one, so
            // the outline stays in one piece. The first point is left out, being the position
            // where the figure already stands.
            if (inPath && !figures.empty() && !figures.back().closed &&
                figures.back().start + figures.back().count == pathPts.size()) {
                pathPts.insert(pathPts.end(), pts.begin() + 1, pts.end());
                figures.back().count += pts.size() - 1;
                return;
            }
        }
        Emit(pts, base == EmrPolygon);
    }

    void PolyPoly(uint32_t type, const TRec& r) {
        bool small = type >= EmrPolyPolyline16;
        bool polygon = type == EmrPolyPolygon || type == EmrPolyPolygon16;
        uint32_t polys = r.U32(24), total = r.U32(28), unit = small ? 4 : 8;
        // The point counts, four bytes each, come before the points: with two polygons the points
        // begin at 32 + 8 = 40.
        uint64_t pointsAt = 32 + uint64_t(polys) * 4;
        if (polys == 0 || !r.Has(32, uint64_t(polys) * 4) || !r.Has(pointsAt, uint64_t(total) * unit)) return;
        if (!Mapped()) return;
        uint64_t sum = 0;
        counts.clear();
        for (uint32_t i = 0; i < polys; ++i) {
            counts.push_back(r.U32(32 + uint64_t(i) * 4));
            sum += counts.back();
        }
        // The slices of `all` taken below trust the single counts, so these must add up to the
        // number of points that was checked. The sum is 64 bits wide and cannot wrap to a matching
        // value.
        if (sum != total) return;
        all.clear();
        for (uint32_t i = 0; i < total; ++i) {
            uint64_t off = pointsAt + uint64_t(i) * unit;
            all.push_back(small ? Map(r.I16(off), r.I16(off + 2)) : Map(r.I32(off), r.I32(off + 4)));
        }
        // Several polygons are filled together so that inner rings can cut holes. Within a path
        // they are stored as separate closed figures, and DrawPath joins them later.
        if (polygon && !inPath && polys > 1) {
            EmitRings(all, counts, false);
            return;
        }
        size_t at = 0;
        for (uint32_t n : counts) {
            pts.assign(all.begin() + at, all.begin() + at + n);
            at += n;
            // A part with fewer than two points gives no outline, but its points are still stepped
            // over so that the following parts stay aligned.
            if (n >= 2) Emit(pts, polygon);
        }
    }

    // ---- paths

    void DrawPath(bool fill, bool stroke) {
        // Drawing uses up the path: the figures are cleared at the end, so a second paint record
        // finds nothing. The points were mapped when recorded and stay put under a later mapping,
        // while the pen is scaled by the mapping in force now.
        if (figures.empty()) return;
        if (fill) {
            counts.clear();
            for (const TFigure& f : figures)
                counts.push_back(static_cast<uint32_t>(f.count));
            // Filling treats open figures as closed, and outlines are left to the stroke step,
            // which runs second and so lies on top.
            EmitRings(pathPts, counts, true);
        }
        if (stroke) {
            ApplyShapeState();
            TBrush brush = dc->SelectBrush(TBrush::Hollow());
            for (const TFigure& f : figures) {
                int n = static_cast<int>(f.count);
                if (f.closed)
                    dc->Polygon(pathPts.data() + f.start, n);
                else
                    dc->Polyline(pathPts.data() + f.start, n);
            }
            dc->SelectBrush(brush);
        }
        figures.clear();
        pathPts.clear();
    }

    // ---- regions

    // A RGNDATA block at off of cb bytes; logical coordinates or reference-device pixels.
    std::optional<TRegion> ReadRegion(const TRec& r, uint64_t off, uint32_t cb, bool logical) {
        if (cb < 32 || !r.Has(off, cb)) return std::nullopt;
        uint32_t headerSize = r.U32(off), count = r.U32(off + 8);
        // The division keeps the rectangle count from wrapping: 64 bytes with a header of 32 hold
        // at most 2 rectangles of 16 bytes. No value means a malformed block, which differs from a
        // region with no rectangles.
        if (headerSize < 32 || headerSize > cb || count > (cb - headerSize) / 16) return std::nullopt;
        if (logical && !Mapped()) return std::nullopt;
        // Under a rotation each rectangle is taken by the box around its corners.
        rects.clear();
        for (uint32_t i = 0; i < count; ++i) {
            uint64_t q = off + headerSize + uint64_t(i) * 16;
            int32_t l = r.I32(q), t = r.I32(q + 4), rt = r.I32(q + 8), b = r.I32(q + 12);
            if (!logical) {
                rects.push_back(Normalized(MapDevice(l, t), MapDevice(rt, b)));
                continue;
            }
            TPoint c[4] = {Map(l, t), Map(rt, t), Map(rt, b), Map(l, b)};
            TRect box{c[0].x, c[0].y, c[0].x, c[0].y};
            for (const TPoint& k : c)
                box = {std::min(box.left, k.x), std::min(box.top, k.y), std::max(box.right, k.x),
                       std::max(box.bottom, k.y)};
            rects.push_back(box);
        }
        return TRegion::FromRects(rects.data(), static_cast<int>(rects.size()));
    }

    void CombineClip(const TRegion& region, TRegionOp op) {
        // Each combination costs the rectangles already there: a clip shredded
        // into very many pieces takes no more changes.
        if (st.clip && st.clip->Region().rectCount() > MaxClipRects) return;
        if (!st.clip) {
            if (op == TRegionOp::Or) return; // everything already
            // With no clip set, the visible box stands for the whole plane, so that excluding a
            // rectangle has something to cut from.
            st.clip = TRegion::FromRect(baseBox);
        }
        st.clip = st.clip->Combined(region, op);
        clipDirty = true;
    }

    void ClipRect(const TRec& r, TRegionOp op) {
        if (!r.Has(8, 16) || !Mapped()) return;
        int32_t l = r.I32(8), t = r.I32(12), rt = r.I32(16), b = r.I32(20);
        if (AxisAligned()) {
            CombineClip(TRegion::FromRect(Normalized(Map(l, t), Map(rt, b))), op);
        } else {
            // A rotated rectangle is clipped by its true outline, not by the box around it.
            TPoint corners[4] = {Map(l, t), Map(rt, t), Map(rt, b), Map(l, b)};
            CombineClip(TRegion::FromPolygon(corners, 4, TFillMode::Winding), op);
        }
    }

    // ---- objects

    static std::optional<TObject> Stock(uint32_t h) {
        TObject o;
        o.kind = TObject::Brush;
        // The top bit only marks a stock handle and is dropped here: 0x80000005 selects case 5,
        // the hollow brush. Callers must test the mark themselves, because a plain handle 5 would
        // match as well.
        switch (h & 0x7FFFFFFF) {
        case 0:
            o.brush = TBrush::Solid(Rgb(255, 255, 255));
            return o;
        case 1:
            o.brush = TBrush::Solid(Rgb(192, 192, 192));
            return o;
        case 2:
            o.brush = TBrush::Solid(Rgb(128, 128, 128));
            return o;
        case 3:
            o.brush = TBrush::Solid(Rgb(64, 64, 64));
            return o;
        case 4:
            o.brush = TBrush::Solid(0);
            return o;
        case 5:
            o.brush = TBrush::Hollow();
            return o;
        case 6:
        case 7:
        case 8:
            o.kind = TObject::Pen;
            o.pen = {(h & 0x7FFFFFFF) == 8 ? TPenStyle::Null : TPenStyle::Solid, 0,
                     (h & 0x7FFFFFFF) == 6 ? Rgb(255, 255, 255) : 0};
            return o;
        case 10:
        case 11:
        case 12:
        case 13:
        case 14:
        case 16:
        case 17:
            o.kind = TObject::Font;
            o.font.SetFace((h & 0x7FFFFFFF) == 10 || (h & 0x7FFFFFFF) == 11 || (h & 0x7FFFFFFF) == 16
                               ? "Courier New"
                               : "Arial");
            // A negative height asks for character height without the line's internal leading.
            // Text scales it like the height of any other font.
            o.font.height = -13;
            return o;
        default:
            return std::nullopt;
        }
    }

    static TPenStyle PenStyleOf(uint32_t s) {
        // Only the low four bits hold the dash style; higher bits carry caps, joins and the pen
        // type. A style of 0x10001 is therefore a dashed pen.
        switch (s & 0xF) {
        case 1:
            return TPenStyle::Dash;
        case 2:
        case 8: // alternate pixels
            return TPenStyle::Dot;
        case 3:
            return TPenStyle::DashDot;
        case 4:
            return TPenStyle::DashDotDot;
        case 5:
            return TPenStyle::Null;
        case 7: // user-defined dashes
            return TPenStyle::Dash;
        default: // solid, inside frame
            return TPenStyle::Solid;
        }
    }

    static TBrush BrushOf(uint32_t style, TColorRef color, uint32_t hatch) {
        color &= 0xFFFFFF;
        switch (style) {
        case 1:
            return TBrush::Hollow();
        case 2:
            // The bound on hatch keeps the cast inside the six standard hatch styles; a larger
            // number becomes a solid brush of the same colour.
            return hatch <= 5 ? TBrush::Hatched(static_cast<THatch>(hatch), color) : TBrush::Solid(color);
        case 0:
            return TBrush::Solid(color);
        default: // patterns: a middle grey stands in
            return TBrush::Solid(Rgb(128, 128, 128));
        }
    }

    void Create(uint32_t handle, TObject o) {
        // Index 0 stands for the metafile itself, and flagged handles name stock objects, so
        // neither may be defined by a record. Any other handle replaces what it held before.
        if (handle == 0 || (handle & StockFlag)) return;
        objects[handle] = std::move(o);
    }

    void Select(uint32_t handle) {
        std::optional<TObject> o;
        if (handle & StockFlag) {
            o = Stock(handle);
        } else if (auto it = objects.find(handle); it != objects.end()) {
            o = it->second;
        }
        // An unknown handle leaves the current selection as it is. Otherwise the object is copied
        // into the state, so deleting or redefining its handle later does not change what is
        // selected.
        if (!o) return;
        if (o->kind == TObject::Pen) st.pen = o->pen;
        if (o->kind == TObject::Brush) st.brush = o->brush;
        if (o->kind == TObject::Font) st.font = o->font;
    }

    TLogFont ReadFont(const TRec& r) {
        TLogFont f;
        f.height = r.I32(12), f.width = r.I32(16), f.escapement = r.I32(20), f.orientation = r.I32(24);
        f.weight = r.I32(28);
        f.italic = r.U8(32), f.underline = r.U8(33), f.strikeOut = r.U8(34), f.charSet = r.U8(35);
        f.outPrecision = r.U8(36), f.clipPrecision = r.U8(37), f.quality = r.U8(38),
        f.pitchAndFamily = r.U8(39);
        std::string face;
        // The name ends at a zero or after 32 units, and it need not be terminated. The last unit
        // lies at 102, the end of the 96 bytes that the caller has checked from offset 8.
        for (int i = 0; i < 32; ++i) {
            char16_t u = r.U16(40 + 2 * i);
            if (u == 0) break;
            face.push_back(ByteOfUnit(u, false));
        }
        f.SetFace(face);
        return f;
    }

    // ---- text

    void Text(uint32_t type, const TRec& r) {
        if (!r.Has(8, 68) || !Mapped()) return;
        bool wide = type == EmrExtTextOutW;
        uint32_t n = r.U32(44), offString = r.U32(48), options = r.U32(52);
        int32_t x = r.I32(36), y = r.I32(40);
        // The string offset counts from the start of the record. The range is checked for the full
        // count, before long texts are shortened.
        if (!r.Has(offString, uint64_t(n) * (wide ? 2 : 1))) return;
        ApplyClip();
        TRect box = Normalized(Map(r.I32(56), r.I32(60)), Map(r.I32(64), r.I32(68)));
        // This comes before the test for an empty string, because a record without characters can
        // still be used to paint its box.
        if ((options & 2) && !box.IsEmpty()) dc->FillRect(box, TBrush::Solid(st.bkColor)); // opaque box
        if (n == 0) return;
        n = std::min(n, MaxTextChars);
        const bool symbol = st.font.IsSymbol(), glyphIndices = (options & EtoGlyphIndex) != 0;
        // Glyph indices are 16-bit numbers of the font's own glyph table.
        if (glyphIndices && !wide) return;
        text.clear();
        units.clear();
        for (uint32_t i = 0; wide && i < n; ++i)
            units.push_back(r.U16(offString + 2 * uint64_t(i)));
        // Wide text is drawn as written, whatever its script; Symbol fonts keep their
        // byte codes.
        const bool utf8 = glyphIndices || (wide && !symbol);
        if (glyphIndices) {
            if (!GlyphsToUtf8(st.font, units, &text)) return;
        } else if (utf8) {
            Utf16ToUtf8(units, &text);
        } else {
            for (uint32_t i = 0; i < n; ++i)
                text.push_back(wide ? ByteOfUnit(units[i], symbol) : static_cast<char>(r.U8(offString + i)));
        }
        TLogFont f = st.font;
        const TAffine& m = Xf();
        // The lengths of the mapped unit vectors give the scale under rotation too: a = 0, b = 2,
        // c = -3, d = 0 gives 2 across and 3 down, where a and d alone would give 0.
        double sy = std::hypot(m.c, m.d), sx = std::hypot(m.a, m.b);
        if (f.height != 0) f.height = std::clamp(Pixel(f.height * sy), -MaxFontHeight, MaxFontHeight);
        // A height of 0 would ask for the default size, so a tiny font must not round to it.
        // Height -3 at scale 0.1 rounds to 0 and becomes -1; the sign is kept because it selects
        // how the height is measured.
        if (f.height == 0 && st.font.height != 0) f.height = st.font.height < 0 ? -1 : 1;
        if (f.width != 0) f.width = std::clamp(Pixel(std::fabs(f.width * sx)), 1, MaxFontHeight);
        dc->SelectFont(f);
        dc->SetTextColor(st.textColor & 0xFFFFFF);
        dc->SetBkMode(st.bkMode);
        dc->SetBkColor(st.bkColor);
        // The position is tracked here in logical units, so the device context must not move one
        // of its own. It gets the starting pixel explicitly.
        dc->SetTextAlign(st.textAlign & ~uint32_t(TaUpdateCp));
        TPoint at = (st.textAlign & TaUpdateCp) ? Map(st.posX, st.posY) : Map(x, y);
        bool clipped = (options & 4) != 0;
        if (clipped) {
            // The extra clip lives inside a save and restore pair. The device context thus returns
            // to the clip that ApplyClip selected, which clipDirty still reports as current.
            dc->SaveDC();
            dc->IntersectClipRect(box);
        }
        if (utf8)
            dc->TextOutUtf8(at.x, at.y, text);
        else
            dc->TextOut(at.x, at.y, text);
        if (clipped) dc->RestoreDC(-1);
        if ((st.textAlign & TaUpdateCp) && sx > 0) {
            // The extent is in pixels and the position in logical units: 120 pixels at scale 2
            // move it by 60. Centred text leaves the position where it was.
            double advance = (utf8 ? dc->GetTextExtentUtf8(text) : dc->GetTextExtent(text)).cx / sx;
            uint32_t h = st.textAlign & TaCenter;
            if (h == TaLeft) st.posX += advance;
            if (h == TaRight) st.posX -= advance;
        }
    }

    // ---- bitmaps

    bool ReadDib(const TRec& r, uint32_t offBmi, uint32_t cbBmi, uint32_t offBits, uint32_t cbBits, TDib* d) {
        // On success the result points into the record. Both blocks must lie inside it before any
        // field of the bitmap header is used.
        if (cbBmi < 40 || !r.Has(offBmi, cbBmi) || !r.Has(offBits, cbBits)) return false;
        uint32_t headerSize = r.U32(offBmi), compression = r.U32(offBmi + 16), used = r.U32(offBmi + 32);
        int32_t w = r.I32(offBmi + 4), h = r.I32(offBmi + 8);
        uint32_t bpp = r.U16(offBmi + 14);
        // A negative height marks rows stored from the top down. The smallest integer is refused
        // because its negation does not fit.
        if (headerSize < 40 || headerSize > cbBmi || w <= 0 || h == 0 || h == INT32_MIN) return false;
        bool rgb = compression == 0 || (compression == 3 && bpp == 32);
        if (!rgb || (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24 && bpp != 32)) return false;
        d->width = w, d->height = h < 0 ? -h : h, d->topDown = h < 0, d->bpp = bpp;
        // Rows are padded to four bytes: 5 pixels of 24 bits give (120 + 31) / 32 * 4 = 16 bytes,
        // of which 15 are used.
        d->stride = (uint64_t(w) * bpp + 31) / 32 * 4;
        // Asks how many whole rows the data holds, so no product can overflow. With 40 bytes and
        // rows of 16 there are 2, and a height of 3 is refused.
        if (d->stride > cbBits || uint64_t(d->height) > cbBits / d->stride) return false;
        d->bits = r.p + offBits;
        if (bpp <= 8) {
            // A count of 0 means a full table, 16 entries at 4 bits. A larger count is cut to what
            // the pixels can address.
            uint32_t entries = used == 0 || used > (1u << bpp) ? 1u << bpp : used;
            uint64_t paletteAt = uint64_t(offBmi) + headerSize;
            if (uint64_t(entries) * 4 > cbBmi - headerSize) return false;
            d->palette = r.p + paletteAt, d->paletteSize = entries;
        }
        return true;
    }

    // The source rectangle of the bitmap stretched onto the logical rectangle.
    void Blit(const TDib& dib, int64_t xs, int64_t ys, int32_t ws, int32_t hs, int32_t x, int32_t y,
              int32_t w, int32_t h, uint32_t rop) {
        // A source rectangle that leaves the bitmap draws nothing, since At does not check its
        // coordinates. Testing for positive sizes first keeps the subtractions from overflowing.
        if (ws <= 0 || hs <= 0 || xs < 0 || ys < 0 || xs > dib.width - ws || ys > dib.height - hs) return;
        if (w == 0 || h == 0 || !Mapped() || !AxisAligned()) return;
        TPoint p = Map(x, y), q = Map(double(x) + w, double(y) + h);
        TRect target = Normalized(p, q);
        // Only the visible part is sampled, so the cost follows what can be seen: a target 100000
        // pixels wide over a destination of 800 fills at most 800 columns.
        TRect visible = Intersect(target, st.clip ? Intersect(baseBox, st.clip->Bounds()) : baseBox);
        if (visible.IsEmpty() || int64_t(visible.Width()) * visible.Height() > MaxBlitPixels) return;
        // Normalized loses the order of the corners, so mirroring is read from the mapped points.
        // This covers negative sizes as well as negative scales.
        bool flipX = q.x < p.x, flipY = q.y < p.y;
        TBitmap bitmap(visible.Width(), visible.Height());
        QImage& image = bitmap.Image();
        double kx = double(ws) / target.Width(), ky = double(hs) / target.Height();
        for (int j = 0; j < visible.Height(); ++j) {
            // Samples at pixel centres. Two source rows on four target rows give 0.25, 0.75, 1.25
            // and 1.75, so each row is used twice. The target cannot be empty here, since its
            // visible part is not.
            double v = (visible.top + j - target.top + 0.5) * ky;
            int sy = std::clamp(static_cast<int>(v), 0, hs - 1);
            if (flipY) sy = hs - 1 - sy;
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(j));
            for (int i = 0; i < visible.Width(); ++i) {
                double u = (visible.left + i - target.left + 0.5) * kx;
                int sx = std::clamp(static_cast<int>(u), 0, ws - 1);
                if (flipX) sx = ws - 1 - sx;
                TColorRef c = dib.At(static_cast<int32_t>(xs + sx), static_cast<int32_t>(ys + sy));
                line[i] = qRgb(RgbRed(c), RgbGreen(c), RgbBlue(c));
            }
        }
        TBlitRop mode = TBlitRop::SrcCopy;
        // Operations other than these three are drawn as a plain copy.
        for (TBlitRop known : {TBlitRop::SrcInvert, TBlitRop::SrcAnd, TBlitRop::SrcPaint})
            if (rop == static_cast<uint32_t>(known)) mode = known;
        ApplyClip();
        dc->BitBlt(visible.left, visible.top, visible.Width(), visible.Height(), bitmap, 0, 0, mode);
    }

    // A blit without a source fills with the brush, black or white.
    void PatternBlit(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t rop) {
        if (!Mapped() || !AxisAligned()) return;
        TRect box = Normalized(Map(x, y), Map(double(x) + w, double(y) + h));
        ApplyClip();
        // Other codes draw nothing. The brush comes straight from the state, so only the clip has
        // to be brought up to date beforehand.
        if (rop == 0x00F00021)
            dc->FillRect(box, st.brush);
        else if (rop == 0x00000042)
            dc->FillRect(box, TBrush::Solid(0));
        else if (rop == 0x00FF0062)
            dc->FillRect(box, TBrush::Solid(Rgb(255, 255, 255)));
    }

    void Bitmap(uint32_t type, const TRec& r) {
        TDib dib;
        switch (type) {
        case EmrBitBlt:
        case EmrStretchBlt: {
            if (!r.Has(8, type == EmrBitBlt ? 92 : 100)) return;
            int32_t x = r.I32(24), y = r.I32(28), w = r.I32(32), h = r.I32(36);
            uint32_t rop = r.U32(40);
            int32_t xs = r.I32(44), ys = r.I32(48);
            uint32_t offBmi = r.U32(84), cbBmi = r.U32(88), offBits = r.U32(92), cbBits = r.U32(96);
            // No bitmap header means that the record has no source and only paints its rectangle.
            if (cbBmi == 0) {
                PatternBlit(x, y, w, h, rop);
                return;
            }
            // A plain blit has no source size of its own and uses the destination's. The
            // stretching record adds one at 100, which is why it must be 8 bytes longer.
            int32_t ws = type == EmrBitBlt ? w : r.I32(100), hs = type == EmrBitBlt ? h : r.I32(104);
            if (ReadDib(r, offBmi, cbBmi, offBits, cbBits, &dib)) Blit(dib, xs, ys, ws, hs, x, y, w, h, rop);
            return;
        }
        case EmrStretchDiBits: {
            if (!r.Has(8, 72)) return;
            int32_t x = r.I32(24), y = r.I32(28), xs = r.I32(32), ys = r.I32(36), ws = r.I32(40),
                    hs = r.I32(44);
            uint32_t offBmi = r.U32(48), cbBmi = r.U32(52), offBits = r.U32(56), cbBits = r.U32(60);
            uint32_t rop = r.U32(68);
            int32_t w = r.I32(72), h = r.I32(76);
            if (!ReadDib(r, offBmi, cbBmi, offBits, cbBits, &dib)) return;
            // Source rows count from the bitmap's bottom.
            Blit(dib, xs, int64_t(dib.height) - ys - hs, ws, hs, x, y, w, h, rop);
            return;
        }
        case EmrSetDiBitsToDevice: {
            if (!r.Has(8, 68)) return;
            int32_t x = r.I32(24), y = r.I32(28), xs = r.I32(32), ys = r.I32(36), ws = r.I32(40),
                    hs = r.I32(44);
            uint32_t offBmi = r.U32(48), cbBmi = r.U32(52), offBits = r.U32(56), cbBits = r.U32(60);
            if (!ReadDib(r, offBmi, cbBmi, offBits, cbBits, &dib)) return;
            // The source row is turned from bottom-based to top-based: height 100, ys 10 and hs 20
            // give row 70. The sum is 64 bits wide, so odd values reach Blit's range test
            // unwrapped. The source size serves as the destination size too.
            Blit(dib, xs, int64_t(dib.height) - ys - hs, ws, hs, x, y, ws, hs,
                 static_cast<uint32_t>(TBlitRop::SrcCopy));
            return;
        }
        default:
            return;
        }
    }

    // ---- the record loop

    void Record(uint32_t type, const TRec& r) {
        switch (type) {
        case EmrPolyBezier:
        case EmrPolygon:
        case EmrPolyline:
        case EmrPolyBezierTo:
        case EmrPolylineTo:
        case EmrPolyBezier16:
        case EmrPolygon16:
        case EmrPolyline16:
        case EmrPolyBezierTo16:
        case EmrPolylineTo16:
            Poly(type, r);
            break;
        case EmrPolyPolyline:
        case EmrPolyPolygon:
        case EmrPolyPolyline16:
        case EmrPolyPolygon16:
            PolyPoly(type, r);
            break;
        case EmrSetWindowExtEx:
        case EmrSetViewportExtEx:
            // A zero extent is ignored: Xf divides by the window's, and a zero viewport would
            // collapse the drawing.
            if (r.Has(8, 8) && r.I32(8) != 0 && r.I32(12) != 0) {
                (type == EmrSetWindowExtEx ? st.winExtX : st.vpExtX) = r.I32(8);
                (type == EmrSetWindowExtEx ? st.winExtY : st.vpExtY) = r.I32(12);
                xfDirty = true;
            }
            break;
        case EmrSetWindowOrgEx:
        case EmrSetViewportOrgEx:
            if (r.Has(8, 8)) {
                (type == EmrSetWindowOrgEx ? st.winOrgX : st.vpOrgX) = r.I32(8);
                (type == EmrSetWindowOrgEx ? st.winOrgY : st.vpOrgY) = r.I32(12);
                xfDirty = true;
            }
            break;
        case EmrScaleViewportExtEx:
        case EmrScaleWindowExtEx:
            // Zero divisors would fail and zero multipliers would leave an extent of 0, so a
            // record with either changes nothing. Extents are doubles, so scaling by 1/3 loses no
            // whole units.
            if (r.Has(8, 16) && r.I32(12) != 0 && r.I32(20) != 0 && r.I32(8) != 0 && r.I32(16) != 0) {
                bool window = type == EmrScaleWindowExtEx;
                (window ? st.winExtX : st.vpExtX) *= double(r.I32(8)) / r.I32(12);
                (window ? st.winExtY : st.vpExtY) *= double(r.I32(16)) / r.I32(20);
                xfDirty = true;
            }
            break;
        case EmrSetMapMode:
            if (r.U32(8) >= 1 && r.U32(8) <= 8) st.mapMode = r.U32(8), xfDirty = true;
            break;
        case EmrSetPixelV:
            if (r.Has(8, 12) && Mapped()) {
                TPoint p = Map(r.I32(8), r.I32(12));
                ApplyClip();
                dc->SetPixel(p.x, p.y, r.U32(16) & 0xFFFFFF);
            }
            break;
        case EmrSetBkMode:
            if (r.U32(8) == 1 || r.U32(8) == 2) st.bkMode = static_cast<TBkMode>(r.U32(8));
            break;
        case EmrSetPolyFillMode:
            if (r.U32(8) == 1 || r.U32(8) == 2) st.fillMode = static_cast<TFillMode>(r.U32(8));
            break;
        case EmrSetRop2: {
            uint32_t v = r.U32(8);
            // Just two combining modes are told apart; the others draw as a plain copy.
            st.rop2 = v == 7 ? TRop2::Xor : v == 10 ? TRop2::NotXor : TRop2::Copy;
            break;
        }
        case EmrSetTextAlign:
            st.textAlign = r.U32(8) & (TaUpdateCp | TaCenter | TaBaseline);
            break;
        case EmrSetTextColor:
            st.textColor = r.U32(8) & 0xFFFFFF;
            break;
        case EmrSetBkColor:
            st.bkColor = r.U32(8) & 0xFFFFFF;
            break;
        case EmrSetArcDirection:
            if (r.U32(8) == 1 || r.U32(8) == 2) st.arcDirection = static_cast<TArcDirection>(r.U32(8));
            break;
        case EmrMoveToEx:
            if (!r.Has(8, 8)) break;
            st.posX = r.I32(8), st.posY = r.I32(12);
            if (inPath && Mapped()) {
                // Each move begins a new figure holding one point, to which the following line
                // records add theirs.
                TPoint p = Map(st.posX, st.posY);
                AddFigure(&p, 1, false);
            }
            break;
        case EmrLineTo:
            if (!r.Has(8, 8) || !Mapped()) break;
            // Continues the last figure while it is open. After a closed one, the else branch
            // starts a new figure from the current position.
            if (inPath && !figures.empty() && !figures.back().closed &&
                figures.back().start + figures.back().count == pathPts.size()) {
                pathPts.push_back(Map(r.I32(8), r.I32(12)));
                ++figures.back().count;
            } else {
                pts.assign({Map(st.posX, st.posY), Map(r.I32(8), r.I32(12))});
                Emit(pts, false);
            }
            // Changed only now, because the branch above still needs the old position as the start
            // of the line.
            st.posX = r.I32(8), st.posY = r.I32(12);
            break;
        case EmrExcludeClipRect:
            ClipRect(r, TRegionOp::Diff);
            break;
        case EmrIntersectClipRect:
            ClipRect(r, TRegionOp::And);
            break;
        case EmrExtSelectClipRgn: {
            uint32_t cb = r.U32(8), mode = r.U32(12);
            if (mode < 1 || mode > 5) break;
            if (cb == 0) {
                // Mode 5 replaces the clip, and replacing it with no region removes it. The other
                // modes have nothing to combine with.
                if (mode == 5) st.clip.reset(), clipDirty = true;
                break;
            }
            std::optional<TRegion> region = ReadRegion(r, 16, cb, false);
            if (!region) break;
            if (mode == 5) {
                st.clip = std::move(region);
                clipDirty = true;
            } else {
                // The cast needs TRegionOp to number its operations as the record does, 1 to 4.
                CombineClip(*region, static_cast<TRegionOp>(mode));
            }
            break;
        }
        case EmrFillRgn:
        case EmrPaintRgn: {
            bool fill = type == EmrFillRgn;
            // The fill record has a brush handle at 28, which pushes its region data to 32; the
            // paint record uses the current brush and has its data at 28.
            std::optional<TRegion> region = ReadRegion(r, fill ? 32 : 28, r.U32(24), true);
            if (!region) break;
            TBrush brush = st.brush;
            if (fill) {
                auto it = objects.find(r.U32(28));
                std::optional<TObject> stock = Stock(r.U32(28));
                // The table is asked first, and a stock brush counts only when the handle carries
                // the flag, as Stock ignores that bit. A handle that names no brush paints
                // nothing.
                if (it != objects.end() && it->second.kind == TObject::Brush)
                    brush = it->second.brush;
                else if ((r.U32(28) & StockFlag) && stock && stock->kind == TObject::Brush)
                    brush = stock->brush;
                else
                    break;
            }
            ApplyShapeState();
            dc->FillRegion(*region, brush);
            break;
        }
        case EmrSaveDc:
            if (saved.size() < MaxSavedStates) saved.push_back(st);
            break;
        case EmrRestoreDc: {
            int64_t n = static_cast<int64_t>(saved.size()), rel = r.I32(8);
            // Negative numbers count back from the newest save, positive ones from the oldest.
            // With 3 saved, -1 gives level 3 and leaves 2; 1 gives the first and leaves none.
            // Level 0 or one beyond the stack is ignored.
            int64_t level = rel < 0 ? n + rel + 1 : rel;
            if (level < 1 || level > n) break;
            st = saved[level - 1];
            saved.resize(level - 1);
            // The restored state may hold another mapping and another clip than those cached.
            xfDirty = clipDirty = true;
            break;
        }
        case EmrSetWorldTransform:
        case EmrModifyWorldTransform: {
            if (!r.Has(8, 24)) break;
            TAffine m{r.F32(8), r.F32(12), r.F32(16), r.F32(20), r.F32(24), r.F32(28)};
            uint32_t mode = type == EmrSetWorldTransform ? 4 : r.U32(32);
            // Mode 1 resets to identity and does not use the matrix, so the matrix may be anything
            // there. In the other modes a matrix that cannot be inverted is ignored. Mode 2
            // applies the new matrix before the current one, mode 3 after it.
            if (mode != 1 && (!m.Finite() || m.a * m.d - m.b * m.c == 0)) break;
            if (mode == 1)
                st.world = TAffine{};
            else if (mode == 2)
                st.world = Then(m, st.world);
            else if (mode == 3)
                st.world = Then(st.world, m);
            else if (mode == 4)
                st.world = m;
            xfDirty = true;
            break;
        }
        case EmrSelectObject:
            Select(r.U32(8));
            break;
        case EmrDeleteObject:
            objects.erase(r.U32(8));
            break;
        case EmrCreatePen:
            if (r.Has(8, 20)) {
                TObject o;
                o.kind = TObject::Pen;
                o.pen = {PenStyleOf(r.U32(12)), std::max(0, r.I32(16)), r.U32(24) & 0xFFFFFF};
                Create(r.U32(8), o);
            }
            break;
        case EmrExtCreatePen:
            if (r.Has(8, 44)) {
                TObject o;
                o.kind = TObject::Pen;
                uint32_t style = r.U32(28);
                bool geometric = (style & 0x10000) != 0;
                // Only geometric pens have a width in logical units. The others get 0, which
                // ApplyShapeState leaves unscaled.
                o.pen = {PenStyleOf(style), geometric ? std::max(0, r.I32(32)) : 0, r.U32(40) & 0xFFFFFF};
                if (r.U32(36) == 1) o.pen.style = TPenStyle::Null; // hollow brush
                Create(r.U32(8), o);
            }
            break;
        case EmrCreateBrushIndirect:
            if (r.Has(8, 16)) {
                TObject o;
                o.kind = TObject::Brush;
                o.brush = BrushOf(r.U32(12), r.U32(16), r.U32(20));
                Create(r.U32(8), o);
            }
            break;
        case EmrCreateMonoBrush:
        case EmrCreateDibPatternBrushPt:
            if (r.Has(8, 4)) {
                TObject o;
                o.kind = TObject::Brush;
                // Style 3 reaches the default case of BrushOf, so the pattern's own pixels are not
                // read.
                o.brush = BrushOf(3, 0, 0);
                Create(r.U32(8), o);
            }
            break;
        case EmrExtCreateFontIndirectW:
            if (r.Has(8, 96)) {
                TObject o;
                o.kind = TObject::Font;
                o.font = ReadFont(r);
                Create(r.U32(8), o);
            }
            break;
        case EmrEllipse:
        case EmrRectangle:
        case EmrRoundRect:
        case EmrArc:
        case EmrChord:
        case EmrPie:
        case EmrArcTo:
            Shape(type, r);
            break;
        case EmrBeginPath:
            // From here until the path ends, Emit collects figures instead of drawing. An earlier
            // path that was not painted is dropped.
            inPath = true;
            figures.clear();
            pathPts.clear();
            break;
        case EmrEndPath:
            // The figures are kept, waiting for a fill or stroke record.
            inPath = false;
            break;
        case EmrCloseFigure:
            if (inPath && !figures.empty()) figures.back().closed = true;
            break;
        case EmrAbortPath:
            inPath = false;
            figures.clear();
            pathPts.clear();
            break;
        case EmrFillPath:
        case EmrStrokeAndFillPath:
        case EmrStrokePath:
            // Painting waits until the path has ended. The combined record differs from both
            // single ones, so both arguments are true for it.
            if (!inPath) DrawPath(type != EmrStrokePath, type != EmrFillPath);
            break;
        case EmrExtTextOutA:
        case EmrExtTextOutW:
            Text(type, r);
            break;
        case EmrBitBlt:
        case EmrStretchBlt:
        case EmrStretchDiBits:
        case EmrSetDiBitsToDevice:
            Bitmap(type, r);
            break;
        default: // comments (EMF+ among them), palettes and the rest
            break;
        }
    }
};

TEmfPlayer::TEmfPlayer() : impl_(std::make_unique<TImpl>()) {}
// Defaulted here, where TImpl is complete, since destroying the implementation needs its full
// definition.
TEmfPlayer::~TEmfPlayer() = default;

bool PictureBox(const TRect& bounds, const TRect& frame, TSize devicePixels, TSize deviceMm,
                TPictureBox* out) {
    TPictureBox b;
    if (devicePixels.cx > 0 && deviceMm.cx > 0 && devicePixels.cy > 0 && deviceMm.cy > 0) {
        // The values are the file's: all arithmetic in double.
        double kx = double(devicePixels.cx) / deviceMm.cx / 100,
               ky = double(devicePixels.cy) / deviceMm.cy / 100;
        // The frame is in hundredths of a millimetre. A device of 1920 pixels on 480 mm has 4
        // pixels a millimetre, so kx is 0.04 and a frame 2500 wide covers 100 pixels.
        b = {frame.left * kx, frame.top * ky, (double(frame.right) - frame.left) * kx,
             (double(frame.bottom) - frame.top) * ky};
    }
    // Falls back to the bounds when the frame or device size gives no usable box. Bounds include
    // their last pixel, hence the + 1: 0 to 99 is 100 wide.
    if (!(b.width > 0 && b.height > 0))
        b = {double(bounds.left), double(bounds.top), double(bounds.right) - bounds.left + 1,
             double(bounds.bottom) - bounds.top + 1};
    if (!(b.width > 0 && b.height > 0)) return false;
    *out = b;
    return true;
}

uint16_t TEmfPlayer::Play(const uint8_t* data, size_t size, TDeviceContext& dc, const TRect& dest) {
    if (CheckEmfRecords(data, size) != 0) return 11;
    auto i32 = [data](size_t at) { return static_cast<int32_t>(U32At(data + at)); };
    TRect bounds{i32(8), i32(12), i32(16), i32(20)}, frame{i32(24), i32(28), i32(32), i32(36)};
    TSize devicePixels{i32(72), i32(76)}, deviceMm{i32(80), i32(84)};
    // Tested after the record walk, so an unsound picture reports 11 even for an empty target.
    if (dest.IsEmpty()) return 0;

    TImpl& p = *impl_;
    p.Reset();
    p.dc = &dc;
    p.pxPerMmX = p.pxPerMmY = 96 / 25.4; // unless the file tells its device
    if (devicePixels.cx > 0 && deviceMm.cx > 0 && devicePixels.cy > 0 && deviceMm.cy > 0) {
        p.pxPerMmX = double(devicePixels.cx) / deviceMm.cx;
        p.pxPerMmY = double(devicePixels.cy) / deviceMm.cy;
    }
    TPictureBox box;
    if (!PictureBox(bounds, frame, devicePixels, deviceMm, &box)) return 0;
    // PictureBox succeeds only with a positive width and height, so neither division can be by
    // zero.
    double sx = dest.Width() / box.width, sy = dest.Height() / box.height;
    // The offsets put the corner of the box on that of the target: with left 20, scale 2 and
    // target left 100 the offset is 60, and 20 * 2 + 60 = 100.
    p.device = {sx, 0, 0, sy, dest.left - box.left * sx, dest.top - box.top * sy};

    // This refers to live state of the device context. It must be used up before the first record
    // is played, since ApplyClip selects other clips there.
    const std::optional<TRegion>& callerClip = dc.State().clip;
    p.base = callerClip ? callerClip->Intersected(TRegion::FromRect(dest)) : TRegion::FromRect(dest);
    p.baseBox = Intersect(dest, p.base.Bounds());
    int level = dc.SaveDC();
    uint32_t end = U32At(data + 48);
    // Steps without testing sizes, which CheckEmfRecords has done; an end record is sure to come.
    // The limit is the total from the header, not the length of the buffer.
    for (size_t pos = U32At(data + 4); end - pos >= 8;) {
        uint32_t type = U32At(data + pos), recordSize = U32At(data + pos + 4);
        if (type == EmrEof) break;
        p.Record(type, TRec{data + pos, recordSize});
        pos += recordSize;
    }
    // Undoes all that the records selected, so the caller gets its pens, clip and colours back.
    dc.RestoreDC(level);
    // The player outlives this call, but the borrowed device context may not.
    p.dc = nullptr;
    return 0;
}

// For a single drawing: the buffers and the player go when it returns. Repeated drawing is cheaper
// with a TEmfPlayer that is kept.
uint16_t PlayEmf(const std::vector<uint8_t>& bytes, TDeviceContext& dc, const TRect& dest) {
    TEmfPlayer player;
    return player.Play(bytes.data(), bytes.size(), dc, dest);
}

} // namespace kv
