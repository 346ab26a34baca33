/*
 * Decides whether an enhanced metafile can be handed to the converter, by walking its records
 * without drawing anything. CheckEmfForConverter steps from record to record by the stored sizes,
 * and RecordFits picks the checks for each type. Those are built from small helpers for bitmaps,
 * regions, point lists, texts and object indices, which read through a TRec and test its size
 * before they read. The first failed check refuses the whole file. On success the caller can get a
 * copy that ends at the end-of-file record and has some header fields rewritten.
 */
#include "platform/EmfCheck.h"

#include <cstddef>
#include <cstdlib>

namespace kv {
namespace {

// Record types (the public EMF format).
enum : uint32_t {
    Header = 1,
    PolyBezier = 2,
    PolyLineTo = 6,
    PolyPolyline = 7,
    PolyPolygon = 8,
    SetWindowExtEx = 9,
    SetBrushOrgEx = 13,
    Eof = 14,
    SetPixelV = 15,
    SetColorAdjustment = 23,
    OffsetClipRgn = 26,
    MoveToEx = 27,
    ExcludeClipRect = 29,
    IntersectClipRect = 30,
    ScaleViewportExtEx = 31,
    ScaleWindowExtEx = 32,
    RestoreDc = 34,
    SetWorldTransform = 35,
    ModifyWorldTransform = 36,
    SelectObject = 37,
    CreatePen = 38,
    CreateBrushIndirect = 39,
    DeleteObject = 40,
    AngleArc = 41,
    Ellipse = 42,
    Rectangle = 43,
    RoundRect = 44,
    Arc = 45,
    Chord = 46,
    Pie = 47,
    SelectPalette = 48,
    CreatePalette = 49,
    SetPaletteEntries = 50,
    ResizePalette = 51,
    ExtFloodFill = 53,
    LineTo = 54,
    ArcTo = 55,
    PolyDraw = 56,
    SetArcDirection = 57,
    SetMiterLimit = 58,
    Comment = 70,
    FillRgn = 71,
    FrameRgn = 72,
    InvertRgn = 73,
    PaintRgn = 74,
    ExtSelectClipRgn = 75,
    BitBlt = 76,
    StretchBlt = 77,
    MaskBlt = 78,
    PlgBlt = 79,
    SetDiBitsToDevice = 80,
    StretchDiBits = 81,
    ExtCreateFontIndirectW = 82,
    ExtTextOutA = 83,
    ExtTextOutW = 84,
    PolyBezier16 = 85,
    PolyLineTo16 = 89,
    PolyPolyline16 = 90,
    PolyPolygon16 = 91,
    PolyDraw16 = 92,
    CreateMonoBrush = 93,
    CreateDibPatternBrushPt = 94,
    ExtCreatePen = 95,
    PolyTextOutA = 96,
    PolyTextOutW = 97,
    SmallTextOut = 108,
    AlphaBlend = 114,
    TransparentBlt = 116,
    GradientFill = 118,
};

constexpr uint32_t EmfSignature = 0x464D4520;
constexpr uint32_t EmfPlusComment = 0x2B464D45; // "EMF+"
constexpr uint32_t GlyphIndex = 0x0010;
constexpr uint32_t NoRect = 0x0100;
constexpr uint32_t SmallChars = 0x0200;
constexpr uint32_t PdyOption = 0x2000;
constexpr size_t HeaderBaseBytes = 88;
constexpr uint32_t MaxCount = 1u << 24; // far beyond any picture; keeps products in range

// Built byte by byte, so neither the alignment of p nor the byte order of the machine matters. The
// casts come before the shifts because a byte promoted to int could overflow when shifted by 24.
uint32_t U32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
int32_t I32(const uint8_t* p) {
    return static_cast<int32_t>(U32(p));
}
uint16_t U16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

// One record: its bytes and size; every read is checked against the size.
struct TRec {
    const uint8_t* p;
    uint32_t size;

    bool Has(uint64_t bytes) const { return bytes <= size; }
    uint32_t U(size_t at) const { return U32(p + at); }
    int32_t I(size_t at) const { return I32(p + at); }
    // `count` items of `each` bytes from `at` lie inside the record.
    bool Fits(uint64_t at, uint64_t count, uint64_t each) const { return at + count * each <= size; }
    // The int32 values from `from` to `to` are coordinates the converter computes with.
    bool Coordinates(size_t from, size_t to) const {
        // One test of the far end covers every read of the loop.
        if (!Has(to)) return false;
        // The value is widened to 64 bits before abs, since the lowest int32 has no positive
        // counterpart in 32 bits.
        for (size_t at = from; at + 4 <= to; at += 4)
            if (std::abs(int64_t(I(at))) > EmfCoordinateLimit) return false;
        return true;
    }
};

// A bitmap the record carries at offBmi (cbBmi bytes) and offBits (cbBits bytes).
bool BitmapFits(const TRec& r, size_t fields) {
    // The four fields lie side by side from `fields`: header offset and size, then bits offset and
    // size.
    if (!r.Has(fields + 16)) return false;
    uint32_t offBmi = r.U(fields), cbBmi = r.U(fields + 4), offBits = r.U(fields + 8),
             cbBits = r.U(fields + 12);
    if (cbBmi == 0 && cbBits == 0) return true; // no bitmap (a pattern-only blit)
    // 40 bytes is the size of the basic bitmap header, so the reads up to bmi + 36 below stay
    // inside the checked block.
    if (cbBmi < 40 || !r.Fits(offBmi, cbBmi, 1) || !r.Fits(offBits, cbBits, 1)) return false;
    const uint8_t* bmi = r.p + offBmi;
    int32_t width = I32(bmi + 4), height = I32(bmi + 8);
    uint16_t bitCount = U16(bmi + 14);
    uint32_t compression = U32(bmi + 16), colorsUsed = U32(bmi + 32);
    // A negative height means rows stored from the top down, so both signs are allowed within the
    // limit; zero is refused, as is a width that is not positive.
    if (width <= 0 || width > EmfBitmapSideLimit || height == 0 || height < -EmfBitmapSideLimit ||
        height > EmfBitmapSideLimit)
        return false;
    if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 16 && bitCount != 24 && bitCount != 32)
        return false;
    // Up to 8 bits per pixel, a colour count of 0 means the full table: 8 bits give 256 entries,
    // so cbBmi must be at least 40 + 1024 = 1064. The sum is kept in 64 bits because colorsUsed
    // comes straight from the file.
    uint64_t tableEntries = bitCount <= 8 ? (colorsUsed ? colorsUsed : 1u << bitCount) : colorsUsed;
    if (compression == 3) tableEntries += 3; // the three channel masks
    if (40 + tableEntries * 4 > cbBmi) return false;
    // Plain and channel-mask bitmaps: every row must be there. Run-length bitmaps
    // are not taken; JPEG and PNG bitmaps are passed on as they are.
    if (compression == 1 || compression == 2 || compression > 5) return false;
    if (compression == 0 || compression == 3) {
        // Rows are padded to whole 4-byte units: 10 pixels of 24 bits are 240 bits, (240 + 31) /
        // 32 = 8 units, so 32 bytes.
        uint64_t rowBytes = (uint64_t(width) * bitCount + 31) / 32 * 4;
        if (rowBytes * uint64_t(std::abs(int64_t(height))) > cbBits) return false;
    }
    return true;
}

// A region's data: a 32-byte header and its rectangles.
bool RegionFits(const TRec& r, size_t cbAt, size_t dataAt) {
    // In each call the size field at cbAt ends at or before dataAt, so this covers reading it.
    if (!r.Has(dataAt)) return false;
    uint32_t cb = r.U(cbAt);
    if (cb < 32 || !r.Fits(dataAt, cb, 1)) return false;
    uint32_t count = r.U(dataAt + 8);
    // Each rectangle takes 16 bytes after the header: 2 rectangles need cb to be at least 64.
    if (count > MaxCount || 32 + uint64_t(count) * 16 > cb) return false;
    // Starting at 16 takes in the bounding rectangle in the second half of the header as well as
    // the list itself.
    return r.Coordinates(dataAt + 16, dataAt + 32 + size_t(count) * 16);
}

// A point list: count at `countAt`, points of `each` bytes from `pointsAt`.
bool PointsFit(const TRec& r, size_t countAt, size_t pointsAt, size_t each) {
    // The callers place the count just before the points, so reaching pointsAt covers it too.
    if (!r.Has(pointsAt)) return false;
    uint32_t count = r.U(countAt);
    if (count > MaxCount || !r.Fits(pointsAt, count, each)) return false;
    // Points of 4 bytes are pairs of 16-bit values; reading them as int32 would give meaningless
    // numbers, so the coordinate limit is tested for 8-byte points alone.
    return each == 4 || r.Coordinates(pointsAt, pointsAt + size_t(count) * each);
}

// Poly-polylines and poly-polygons: the polygon counts must add up to the points.
bool PolyPointsFit(const TRec& r, size_t each) {
    if (!r.Has(32)) return false;
    uint32_t polys = r.U(24), points = r.U(28);
    if (polys > MaxCount || points > MaxCount || !r.Fits(32, polys, 4)) return false;
    // Summed in 64 bits so that huge counts cannot wrap round to the right total: in 32 bits,
    // 0xFFFFFFFF and 2 would add up to 1 and match a single point.
    uint64_t sum = 0;
    for (uint32_t i = 0; i < polys; ++i)
        sum += r.U(32 + 4 * size_t(i));
    if (sum != points) return false;
    // The points follow the table of counts: with 3 polygons they begin at 32 + 12 = 44.
    size_t at = 32 + 4 * size_t(polys);
    if (!r.Fits(at, points, each)) return false;
    return each == 4 || r.Coordinates(at, at + size_t(points) * each);
}

// One text of an ExtTextOut record at `at` (the public EMRTEXT layout).
bool TextFits(const TRec& r, size_t at, size_t charBytes) {
    if (!r.Has(at + 40)) return false;
    uint32_t chars = r.U(at + 8), offString = r.U(at + 12), options = r.U(at + 16), offDx = r.U(at + 36);
    if (options & GlyphIndex) return false;
    if (!r.Coordinates(at, at + 8) || chars > MaxCount) return false;
    // Without characters the string and spacing offsets are not needed, so they may hold anything.
    if (chars == 0) return true;
    if (!r.Fits(offString, chars, charBytes)) return false;
    // An offset of 0 means no spacing table. Otherwise there are 4 bytes per character, or 8 when
    // vertical steps are stored too: 10 characters need 40 or 80 bytes.
    return offDx == 0 || r.Fits(offDx, chars, (options & PdyOption) ? 8 : 4);
}

// The caller must have checked that the record has 36 bytes, which covers the fields read here.
bool SmallTextFits(const TRec& r) {
    if (!r.Coordinates(8, 16)) return false;
    uint32_t chars = r.U(16), options = r.U(20);
    if (options & GlyphIndex || chars > MaxCount) return false;
    // Unless the options say there is no rectangle, 16 bytes of it precede the text: 5 two-byte
    // characters then run from 52 to 62.
    size_t text = (options & NoRect) ? 36 : 52;
    return r.Fits(text, chars, (options & SmallChars) ? 1 : 2);
}

// Object indices: 0 is the metafile itself, stock objects have the top bit set.
bool ObjectFits(const TRec& r, size_t at, uint32_t handles, bool stockAllowed) {
    if (!r.Has(at + 4)) return false;
    uint32_t index = r.U(at);
    if (stockAllowed && (index & 0x80000000u)) return true;
    // With 4 handles the indices 1 to 3 are accepted.
    return index > 0 && index < handles;
}

// Each case first makes sure of the fixed fields, then checks what they count or point to; the &&
// order matters, because later terms read fields the earlier ones have covered. Many drawing
// records begin with a bounding rectangle, which is the Coordinates(8, 24) seen below. `handles`
// is the size of the object table given in the file's header.
bool RecordFits(const TRec& r, uint32_t type, uint32_t handles) {
    switch (type) {
    // Case ranges are a GCC and Clang extension. This one also takes in types 3 to 5, which have
    // no name above but share the layout.
    case PolyBezier ... PolyLineTo:
        return r.Coordinates(8, 24) && PointsFit(r, 24, 28, 8);
    case PolyPolyline:
    case PolyPolygon:
        return r.Coordinates(8, 24) && PolyPointsFit(r, 8);
    case SetWindowExtEx ... SetBrushOrgEx:
    case MoveToEx:
    case LineTo:
    case OffsetClipRgn:
        return r.Coordinates(8, 16);
    case SetPixelV:
        return r.Coordinates(8, 16) && r.Has(20);
    case SetColorAdjustment:
        return r.Has(32);
    case ExcludeClipRect:
    case IntersectClipRect:
    case Ellipse:
    case Rectangle:
        return r.Coordinates(8, 24);
    case ScaleViewportExtEx:
    case ScaleWindowExtEx:
        return r.Coordinates(8, 24);
    case RestoreDc:
        return r.Has(12);
    case SetWorldTransform:
        // A transform is six floats, not integers, so their presence is checked and not their
        // values.
        return r.Has(32);
    case ModifyWorldTransform:
        return r.Has(36);
    case SelectObject:
    case DeleteObject:
        // A stock object can be selected, but an index naming one is refused for deletion.
        return ObjectFits(r, 8, handles, type == SelectObject);
    case SelectPalette:
        return ObjectFits(r, 8, handles, true);
    case CreatePen:
        return ObjectFits(r, 8, handles, false) && r.Has(28);
    case CreateBrushIndirect:
        return ObjectFits(r, 8, handles, false) && r.Has(24);
    case AngleArc:
        // The radius is compared unsigned, so a value with the top bit set counts as huge and is
        // refused.
        return r.Coordinates(8, 16) && r.Has(28) && r.U(16) <= uint32_t(EmfCoordinateLimit);
    case RoundRect:
        return r.Coordinates(8, 32);
    case Arc:
    case Chord:
    case Pie:
    case ArcTo:
        return r.Coordinates(8, 40);
    case CreatePalette:
        // The entry count is the 16-bit field at 14, and the 4-byte entries follow at 16.
        return ObjectFits(r, 8, handles, false) && r.Has(16) && r.Fits(16, U16(r.p + 14), 4);
    case SetPaletteEntries:
        return ObjectFits(r, 8, handles, false) && r.Has(20) && r.U(16) <= MaxCount && r.Fits(20, r.U(16), 4);
    case ResizePalette:
        return ObjectFits(r, 8, handles, false) && r.Has(16);
    case ExtFloodFill:
        return r.Coordinates(8, 16) && r.Has(24);
    case PolyDraw:
        // After the points comes one type byte for each: 10 points fill 28 to 108, and their types
        // 108 to 118. PointsFit has already bounded the count used here.
        return r.Coordinates(8, 24) && PointsFit(r, 24, 28, 8) &&
               r.Fits(28 + 8 * size_t(r.U(24)), r.U(24), 1);
    case SetArcDirection:
    case SetMiterLimit:
        return r.Has(12);
    case Comment: {
        // A comment with fewer than 4 bytes of data cannot hold the identifier, so that is not
        // read.
        if (!r.Has(12) || !r.Fits(12, r.U(8), 1)) return false;
        // The converter's EMF+ reader runs past its records.
        return !(r.U(8) >= 4 && r.Has(16) && r.U(12) == EmfPlusComment);
    }
    case FillRgn:
        return r.Coordinates(8, 24) && ObjectFits(r, 28, handles, true) && RegionFits(r, 24, 32);
    case FrameRgn:
        // Two more values stand between the brush and the region here, which moves the region data
        // from 32 to 40.
        return r.Coordinates(8, 24) && ObjectFits(r, 28, handles, true) && r.Has(40) && RegionFits(r, 24, 40);
    case InvertRgn:
    case PaintRgn:
        return r.Coordinates(8, 24) && RegionFits(r, 24, 28);
    case ExtSelectClipRgn:
        // A size of 0 means no region comes with the record, so there is nothing more to check.
        return r.Has(16) && (r.U(8) == 0 || RegionFits(r, 8, 16));
    case BitBlt:
        return r.Coordinates(24, 40) && r.Has(100) && BitmapFits(r, 84);
    case StretchBlt:
    case AlphaBlend:
    case TransparentBlt:
        // Besides the target rectangle, the source width and height at 100 are limited, as these
        // records can scale.
        return r.Coordinates(24, 40) && r.Coordinates(100, 108) && BitmapFits(r, 84);
    case MaskBlt:
        // The picture and the mask are separate bitmaps with their own sets of fields, so each is
        // checked.
        return r.Coordinates(24, 40) && r.Has(128) && BitmapFits(r, 84) && BitmapFits(r, 112);
    case PlgBlt:
        // The checked span holds the three corner points of the target followed by the source
        // rectangle.
        return r.Coordinates(24, 64) && r.Has(140) && BitmapFits(r, 96) && BitmapFits(r, 124);
    case SetDiBitsToDevice:
        return r.Coordinates(24, 48) && r.Has(76) && BitmapFits(r, 48);
    case StretchDiBits:
        return r.Coordinates(24, 48) && r.Coordinates(72, 80) && BitmapFits(r, 48);
    case ExtCreateFontIndirectW:
        return ObjectFits(r, 8, handles, false) && r.Has(104);
    case ExtTextOutA:
    case ExtTextOutW:
        // Both types share one layout; the type tells whether a character takes one byte or two.
        return r.Has(36) && TextFits(r, 36, type == ExtTextOutW ? 2 : 1);
    case PolyBezier16 ... PolyLineTo16:
        return r.Coordinates(8, 24) && PointsFit(r, 24, 28, 4);
    case PolyPolyline16:
    case PolyPolygon16:
        return r.Coordinates(8, 24) && PolyPointsFit(r, 4);
    case PolyDraw16:
        return r.Coordinates(8, 24) && PointsFit(r, 24, 28, 4) &&
               r.Fits(28 + 4 * size_t(r.U(24)), r.U(24), 1);
    case CreateMonoBrush:
    case CreateDibPatternBrushPt:
        return ObjectFits(r, 8, handles, false) && r.Has(32) && BitmapFits(r, 16);
    case ExtCreatePen:
        // The style entries of the pen are counted at 48 and follow at 52, 4 bytes each.
        return ObjectFits(r, 8, handles, false) && r.Has(52) && BitmapFits(r, 12) && r.U(48) <= MaxCount &&
               r.Fits(52, r.U(48), 4);
    case PolyTextOutA:
    case PolyTextOutW: {
        if (!r.Has(40) || r.U(36) > MaxCount || !r.Fits(40, r.U(36), 40)) return false;
        // The descriptions are 40 bytes apart, but their offsets count from the start of the
        // record, so TextFits gets the whole record and the place of the description.
        for (uint32_t i = 0; i < r.U(36); ++i)
            if (!TextFits(r, 40 + 40 * size_t(i), type == PolyTextOutW ? 2 : 1)) return false;
        return true;
    }
    case SmallTextOut:
        return r.Has(36) && SmallTextFits(r);
    case GradientFill: {
        if (!r.Has(36)) return false;
        uint32_t vertices = r.U(24), shapes = r.U(28), mode = r.U(32);
        if (vertices > MaxCount || shapes > MaxCount || mode > 2) return false;
        // A vertex is 16 bytes, of which the first 8 are its position. Mode 2 describes triangles
        // by 3 indices (12 bytes), the other modes rectangles by 2 (8 bytes). With 4 vertices the
        // shapes begin at 36 + 64 = 100.
        if (!r.Fits(36, vertices, 16) || !r.Fits(36 + 16 * size_t(vertices), shapes, mode == 2 ? 12 : 8))
            return false;
        for (uint32_t i = 0; i < vertices; ++i)
            if (!r.Coordinates(36 + 16 * size_t(i), 44 + 16 * size_t(i))) return false;
        // Each shape names vertices by index.
        size_t at = 36 + 16 * size_t(vertices), each = mode == 2 ? 12 : 8;
        for (uint32_t i = 0; i < shapes; ++i)
            for (size_t k = 0; k < each; k += 4)
                if (r.U(at + each * i + k) >= vertices) return false;
        return true;
    }
    default:
        return true; // records the converter passes over
    }
}

} // namespace

// `copy` may be null; it is written after the whole walk has succeeded, so a refused file leaves
// it as it was.
bool CheckEmfForConverter(const std::vector<uint8_t>& bytes, std::vector<uint8_t>* copy) {
    const size_t n = bytes.size();
    // This makes the header fields read just below present, up to the handle count at 56.
    if (n < HeaderBaseBytes) return false;
    const uint8_t* p = bytes.data();
    if (U32(p) != Header || U32(p + 40) != EmfSignature) return false;
    uint32_t handles = U16(p + 56);
    size_t pos = 0;
    size_t end = 0;
    uint32_t records = 0;
    while (true) {
        // pos never passes n, because each size is checked against what is left; the unsigned
        // subtraction therefore cannot wrap.
        if (n - pos < 8) return false; // no end-of-file record
        uint32_t type = U32(p + pos), size = U32(p + pos + 4);
        // A size of at least 8 also keeps the walk moving: a record of size 0 would be read again
        // for ever.
        if (size < 8 || size % 4 != 0 || size > n - pos) return false;
        // The header must be the first record and may not come again later.
        if (pos == 0 ? (type != Header || size < HeaderBaseBytes) : type == Header) return false;
        TRec rec{p + pos, size};
        ++records;
        if (type == Eof) {
            if (size < 20) return false;
            end = pos + size;
            break;
        }
        // The header is left out here, as its own checks were made above.
        if (pos > 0 && !RecordFits(rec, type, handles)) return false;
        pos += size;
    }
    if (copy) {
        // Whatever follows the end-of-file record is dropped. The copy holds at least 88 + 20 =
        // 108 bytes, so the header fields written below lie inside it.
        copy->assign(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(end));
        auto put = [copy](size_t at, uint32_t v) {
            for (size_t i = 0; i < 4; ++i)
                (*copy)[at + i] = static_cast<uint8_t>(v >> (8 * i));
        };
        // Byte and record counts as the walk found them; no description (the
        // converter decodes it without looking at its bounds).
        put(48, static_cast<uint32_t>(end));
        put(52, records);
        put(60, 0);
        put(64, 0);
    }
    return true;
}

} // namespace kv
