#pragma once
// Rows of one colour written into 32-bit pixels: fills, backgrounds, pending
// backgrounds settled.

#include <cstddef>
#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kv {

// The pixels from `from` up to `to` in one colour, eight at a time: the compiler
// keeps a fill of unknown length to one pixel a step, and the rows of fills are
// most of what a layer of tiles or cells writes. The last eight (or four) end the
// row, over pixels already written, instead of a loop of single pixels.
inline void FillPixels(uint32_t* from, uint32_t* to, uint32_t colour) {
    const ptrdiff_t n = to - from;
#if defined(__SSE2__)
    // The colour spread over a register: built through memory, each short row of a
    // fill would wait for the store it was built with.
    const __m128i four = _mm_set1_epi32(static_cast<int>(colour));
    const auto put = [four](uint32_t* at) { _mm_storeu_si128(reinterpret_cast<__m128i*>(at), four); };
#else
    using TFour = uint32_t __attribute__((vector_size(16)));
    const TFour four = TFour{} + colour;
    const auto put = [&four](uint32_t* at) { std::memcpy(at, &four, sizeof four); };
#endif
    if (n >= 8) {
        // Four stores of eight a step along long rows: a loop step costs as much as a store.
        uint32_t* const last = to - 8;
        for (; last - from > 24; from += 32) {
            put(from), put(from + 4), put(from + 8), put(from + 12);
            put(from + 16), put(from + 20), put(from + 24), put(from + 28);
        }
        for (; from < last; from += 8)
            put(from), put(from + 4);
        put(last), put(last + 4);
    } else if (n >= 4) {
        put(from);
        put(to - 4);
    } else {
        for (; from < to; ++from)
            *from = colour;
    }
}

} // namespace kv
