#pragma once
// A bitmap filled with one colour whose pixels are written only where something
// needs them. A picture starts as its background over the whole bitmap and is
// then mostly covered: the tiles of a tiling, the faces of a solid. Written at
// once, the background would be written and then written over; kept pending, it
// is written, when the picture is read or drawn on otherwise, only into the
// pixels nothing covered.
//
// One bit per four pixels of a row (a quad, one 16-byte store) tells whether the
// quad was written since the fill. A fill covering a quad in part writes the
// quad's other pixels with the fill's colour first, so that a written quad holds
// its final pixels.

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/FillPixels.h"

namespace kv {

class TLazyFill {
public:
    // The whole width x height picture holds `pixel` from here on, nothing written.
    // The record keeps its room from one fill to the next.
    void Start(uint32_t pixel, int width, int height) {
        pixel_ = pixel;
        width_ = std::max(width, 0);
        height_ = std::max(height, 0);
        quads_ = (width_ + 3) >> 2;
        perRow_ = (quads_ + 63) >> 6;
        written_.assign(static_cast<size_t>(perRow_) * static_cast<size_t>(height_), 0);
        // The bits past the last quad count as written: nothing to fill there.
        if (quads_ & 63)
            for (int y = 0; y < height_; ++y)
                Row(y)[perRow_ - 1] = ~uint64_t{0} << (quads_ & 63);
        any_ = false;
        on_ = width_ > 0 && height_ > 0;
    }
    // Forgets the fill without writing it: the picture was replaced.
    void Drop() { on_ = false; }
    bool On() const { return on_; }
    uint32_t Pixel() const { return pixel_; }

    // Whether pixel (x, y), inside the picture, still waits for the fill.
    bool IsPending(int x, int y) const { return on_ && !Written(Row(y), x >> 2); }
    // Whether nothing was written since Start: the picture is the fill's colour alone.
    bool AllPending() const { return on_ && !any_; }

    // Writes the fill into every pixel that waits for it, in the picture whose
    // rows are `rowStep` pixels apart, and ends the fill.
    void Settle(uint32_t* bits, ptrdiff_t rowStep) {
        if (!on_) return;
        on_ = false;
        const uint64_t* row = written_.data();
        // Rows nothing was drawn on, one after another, are one run when the rows
        // lie end to end: a background with little over it is written as at once.
        const bool joined = rowStep == width_;
        const uint64_t tail = (quads_ & 63) ? ~uint64_t{0} << (quads_ & 63) : 0;
        int bare = -1; // the first of the rows nothing was drawn on, before y
        const auto writeBare = [&](int y) {
            if (bare >= 0) FillPixels(bits + bare * rowStep, bits + y * rowStep, pixel_);
            bare = -1;
        };
        for (int y = 0; y < height_; ++y, row += perRow_) {
            // Most rows of a covered picture have nothing left: one pass to see.
            int w = 0;
            while (w < perRow_ && row[w] == ~uint64_t{0})
                ++w;
            if (w == perRow_) {
                writeBare(y);
                continue;
            }
            if (joined && w == 0) {
                int v = 0;
                while (v + 1 < perRow_ && row[v] == 0)
                    ++v;
                if (v + 1 == perRow_ && row[v] == tail) {
                    if (bare < 0) bare = y;
                    continue;
                }
            }
            writeBare(y);
            uint32_t* line = bits + y * rowStep;
            // Runs of waiting quads, which may cross words; q is where the search goes on.
            int q = w << 6;
            for (;;) {
                const int start = NextBit(row, q, false);
                if (start >= quads_) break;
                const int end = NextBit(row, start, true);
                FillPixels(line + (start << 2), line + std::min(width_, end << 2), pixel_);
                q = end;
            }
        }
        writeBare(height_);
    }

    // Writes spans of pixels and marks their quads written: what a fill of many
    // spans takes once, its fields kept at hand from span to span.
    class TSpans {
    public:
        // Pixels left .. right - 1 of row y (inside the picture) in colour `pixel`,
        // written into `line`, the row's pixels.
        [[gnu::always_inline]] void operator()(uint32_t* line, int y, int left, int right, uint32_t pixel) const {
            uint64_t* row = written_ + static_cast<ptrdiff_t>(y) * perRow_;
            const int q0 = left >> 2, q1 = (right - 1) >> 2;
            // The quads at the ends, covered in part: their other pixels get the fill first.
            if ((left & 3) && !Written(row, q0)) Quad(line, q0);
            if ((right & 3) && right < width_ && !Written(row, q1)) Quad(line, q1);
            const int w0 = q0 >> 6, w1 = q1 >> 6;
            const uint64_t from = ~uint64_t{0} << (q0 & 63), upTo = ~uint64_t{0} >> (63 - (q1 & 63));
            if (w0 == w1) {
                row[w0] |= from & upTo;
            } else {
                row[w0] |= from;
                for (int w = w0 + 1; w < w1; ++w)
                    row[w] = ~uint64_t{0};
                row[w1] |= upTo;
            }
            FillPixels(line + left, line + right, pixel);
        }

    private:
        friend class TLazyFill;
        TSpans(uint64_t* written, int perRow, int width, uint32_t background)
            : written_(written), perRow_(perRow), width_(width), background_(background) {}
        void Quad(uint32_t* line, int q) const {
            const int from = q << 2;
            if (from + 4 <= width_) {
                std::memcpy(line + from, FourOf(background_).data(), 16);
                return;
            }
            for (int x = from; x < width_; ++x)
                line[x] = background_;
        }
        static std::array<uint32_t, 4> FourOf(uint32_t p) { return {p, p, p, p}; }
        uint64_t* written_;
        int perRow_, width_;
        uint32_t background_;
    };
    // The writer for a fill's spans (left < right, inside the picture).
    TSpans Spans() {
        any_ = true;
        return {written_.data(), perRow_, width_, pixel_};
    }

private:
    static bool Written(const uint64_t* row, int q) { return (row[q >> 6] >> (q & 63) & 1) != 0; }
    // The first quad at or after q whose bit is `set`; past the row's last word
    // when there is none.
    int NextBit(const uint64_t* row, int q, bool set) const {
        int w = q >> 6;
        if (w >= perRow_) return perRow_ << 6;
        const uint64_t flip = set ? 0 : ~uint64_t{0};
        uint64_t bits = (row[w] ^ flip) & (~uint64_t{0} << (q & 63));
        while (bits == 0) {
            if (++w == perRow_) return perRow_ << 6;
            bits = row[w] ^ flip;
        }
        return (w << 6) + std::countr_zero(bits);
    }
    uint64_t* Row(int y) { return written_.data() + static_cast<ptrdiff_t>(y) * perRow_; }
    const uint64_t* Row(int y) const { return written_.data() + static_cast<ptrdiff_t>(y) * perRow_; }

    bool on_ = false, any_ = false;
    uint32_t pixel_ = 0;
    int width_ = 0, height_ = 0, quads_ = 0, perRow_ = 0;
    std::vector<uint64_t> written_;
};

} // namespace kv
