// Metafiles from the clipboard or a document pass a record walk before the
// EMF-to-SVG converter reads them: what could make it read past its buffer or
// overflow is refused, what is sound is drawn.
#include <gtest/gtest.h>

#include <QDir>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/EmfCheck.h"
#include "platform/EmfPicture.h"
#include "support/Files.h"

using namespace kv;

namespace {

using Bytes = std::vector<uint8_t>;

void Put32(Bytes& b, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// A record of the given type whose size counts its 8-byte head and the words.
Bytes Rec(uint32_t type, std::initializer_list<uint32_t> words) {
    Bytes b;
    Put32(b, type);
    Put32(b, 8 + 4 * static_cast<uint32_t>(words.size()));
    for (uint32_t w : words)
        Put32(b, w);
    return b;
}

// Header (88 bytes, three handles), the records, and the end-of-file record
// unless `eof` is false; written here from the public layout, not by our writer.
Bytes Metafile(const std::vector<Bytes>& records, bool eof = true) {
    Bytes body;
    for (const Bytes& r : records)
        body.insert(body.end(), r.begin(), r.end());
    Bytes eofRec = Rec(14, {0, 16, 20});
    uint32_t total = 88 + static_cast<uint32_t>(body.size() + (eof ? eofRec.size() : 0));
    Bytes b;
    for (uint32_t w :
         {1u,  88u,   0u,    0u,          99u,      99u,   0u,
          0u,  2000u, 2000u, 0x464D4520u, 0x10000u, total, static_cast<uint32_t>(records.size() + 2),
          3u,  0u,    0u,    0u,          640u,     480u,  320u,
          240u})
        Put32(b, w);
    b.insert(b.end(), body.begin(), body.end());
    if (eof) b.insert(b.end(), eofRec.begin(), eofRec.end());
    return b;
}

// A StretchDIBits record of a 24-bit bitmap w x h with all its rows.
Bytes StretchDib(int32_t w, int32_t h) {
    uint32_t rowBytes = (static_cast<uint32_t>(w) * 24 + 31) / 32 * 4;
    uint32_t bits = rowBytes * static_cast<uint32_t>(h < 0 ? -h : h);
    if (w > 100) bits = 16; // claims a huge picture with a few bytes
    Bytes b;
    Put32(b, 81);
    Put32(b, 80 + 40 + bits);
    for (uint32_t v : {0u, 0u, 10u, 10u, 0u, 0u, 0u, 0u, static_cast<uint32_t>(w), static_cast<uint32_t>(h)})
        Put32(b, v);
    for (uint32_t v : {80u, 40u, 120u, bits, 0u, 0x00CC0020u, 10u, 10u})
        Put32(b, v);
    for (uint32_t v : {40u, static_cast<uint32_t>(w), static_cast<uint32_t>(h), 1u | (24u << 16), 0u, bits,
                       0u, 0u, 0u, 0u})
        Put32(b, v);
    b.resize(b.size() + bits, 0x80);
    return b;
}

// ExtTextOutW of "ab" with the given options.
Bytes TextOut(uint32_t options) {
    return Rec(84, {0, 0, 20, 20, 1, 0, 0, 5, 5, 2, 76, options, 0, 0, 20, 20, 0, 'a' | ('b' << 16), 0});
}

} // namespace

TEST(EmfCheck, HostileFilesAreRefused) {
    const char* files[] = {
        "emf_mainloop_record_overread.emf", // header of 171 bytes, no end-of-file record
        "emf_onerec_analyse_overread.emf",  // a size past the end
        "emf_glyphindex_text_oob.emf",      // glyph-index text
        "emf_header_description_iconv_overread.emf",
        "emf_emfplus_header_memcpy_overread.emf", // EMF+ comment
        "emf_arc_int_overflow.emf",               // coordinates near the 32-bit limits
        "emf_dib_bytewidth_int_overflow.emf",     // bitmap width 1325409026
    };
    for (const char* name : files) {
        Bytes b = kvtest::DataFile(std::string("hostile_emf/") + name, "the hostile samples");
        ASSERT_FALSE(b.empty()) << name;
        EXPECT_FALSE(CheckEmfForConverter(b, nullptr)) << name;
        std::string svg;
        EXPECT_FALSE(EmfToSvg(b, &svg)) << name;
    }
}

TEST(EmfCheck, RecordWalkRefusesWhatTheConverterCannotRead) {
    const Bytes rect = Rec(43, {0, 0, 10, 10});
    Bytes odd = rect;
    odd[4] = 22; // size not a multiple of 4
    Bytes past = rect;
    past[4] = 200; // size beyond the data
    Bytes tiny = Rec(43, {});
    tiny[4] = 4; // smaller than a record's head
    struct Case {
        const char* what;
        Bytes bytes;
        bool sound;
    };
    const Case cases[] = {
        {"a rectangle", Metafile({rect}), true},
        {"size not a multiple of 4", Metafile({odd}), false},
        {"size past the end", Metafile({past}), false},
        {"size below 8", Metafile({tiny}), false},
        {"no end-of-file record", Metafile({rect}, false), false},
        {"a second header", Metafile({Metafile({})}), false},
        {"a plain comment", Metafile({Rec(70, {8, 0x12345678, 0})}), true},
        {"an EMF+ comment", Metafile({Rec(70, {8, 0x2B464D45, 0})}), false},
        {"a comment longer than its record", Metafile({Rec(70, {100, 0})}), false},
        {"a text", Metafile({TextOut(0)}), true},
        {"a glyph-index text", Metafile({TextOut(0x10)}), false},
        {"a text running past its record",
         Metafile({Rec(84, {0, 0, 20, 20, 1, 0, 0, 5, 5, 900, 84, 0, 0, 0, 20, 20, 0, 0, 0})}), false},
        {"an arc", Metafile({Rec(45, {0, 0, 100, 100, 100, 50, 0, 50})}), true},
        {"an arc at the 32-bit limits",
         Metafile({Rec(45, {0x7fffffff, 0x80000000u, 0x7fffffff, 0x7ffffffe, 0, 0, 1, 1})}), false},
        {"a polyline", Metafile({Rec(4, {0, 0, 9, 9, 2, 0, 0, 9, 9})}), true},
        {"a polyline of more points than it holds", Metafile({Rec(4, {0, 0, 9, 9, 1000, 0, 0, 9, 9})}),
         false},
        {"a poly-polygon whose counts disagree", Metafile({Rec(8, {0, 0, 9, 9, 1, 3, 2, 0, 0, 9, 9, 0, 9})}),
         false},
        {"a 2 x 2 bitmap", Metafile({StretchDib(2, 2)}), true},
        {"a bitmap 1325409026 wide", Metafile({StretchDib(1325409026, 1)}), false},
        {"a pen in a handle slot", Metafile({Rec(38, {1, 0, 1, 0, 0})}), true},
        {"a pen past the handle table", Metafile({Rec(38, {3, 0, 1, 0, 0})}), false},
        {"selecting past the handle table", Metafile({Rec(37, {7})}), false},
        {"selecting a stock object", Metafile({Rec(37, {0x80000005u})}), true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CheckEmfForConverter(c.bytes, nullptr), c.sound) << c.what;
        std::string svg;
        EXPECT_EQ(EmfToSvg(c.bytes, &svg), c.sound) << c.what;
        if (c.sound) {
            EXPECT_FALSE(svg.empty()) << c.what;
        }
    }
}

// A description of count 0 whose offset points at the end: the converter gets
// a copy without it, ending at the end-of-file record, and draws the picture.
TEST(EmfCheck, ConverterCopyDropsTheDescriptionAndTrailingBytes) {
    Bytes b = Metafile({Rec(43, {0, 0, 10, 10})});
    const size_t end = b.size();
    b[64] = static_cast<uint8_t>(end); // description offset at the very end, count 0
    b.insert(b.end(), {1, 2, 3, 4, 5, 6, 7, 8});
    Bytes copy;
    ASSERT_TRUE(CheckEmfForConverter(b, &copy));
    ASSERT_EQ(copy.size(), end);
    for (size_t at = 60; at < 68; ++at)
        EXPECT_EQ(copy[at], 0) << at;
    EXPECT_EQ(copy[48], static_cast<uint8_t>(end));
    std::string svg;
    EXPECT_TRUE(EmfToSvg(b, &svg));
}

// A picture of many record kinds, laid out by tools/make_fuzz_seeds.py from the
// public format (pens, brushes, shapes, poly-polygons, a comment, a text, a
// bitmap), passes the walk whole and is drawn.
TEST(EmfCheck, SoundPictureOfManyRecordKindsIsDrawn) {
    Bytes b = kvtest::ReadFileBytes(std::string(KORVANE_SOURCE_DIR) + "/fuzz/corpus/emf/shapes.emf");
    ASSERT_FALSE(b.empty());
    Bytes copy;
    ASSERT_TRUE(CheckEmfForConverter(b, &copy));
    EXPECT_EQ(copy.size(), b.size());
    std::string svg;
    ASSERT_TRUE(EmfToSvg(b, &svg));
    EXPECT_NE(svg.find("<svg"), std::string::npos);
}
