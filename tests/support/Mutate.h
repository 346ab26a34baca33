#pragma once
// Deterministic damage for reader tests: a valid input with bits flipped, bytes
// replaced by edge values, cut short or extended. Only the engine's raw output is
// used, so every platform sees the same sequence for a seed.

#include <cstddef>
#include <cstdint>
#include <random>
#include <vector>

namespace kvtest {

inline std::vector<uint8_t> Mutate(const std::vector<uint8_t>& valid, std::mt19937& rng) {
    std::vector<uint8_t> b = valid;
    auto pick = [&rng](size_t n) { return n ? static_cast<size_t>(rng() % n) : size_t{0}; };
    int edits = 1 + static_cast<int>(rng() % 4);
    for (int e = 0; e < edits; ++e) {
        switch (rng() % 6) {
        case 0: // one bit
            if (!b.empty()) b[pick(b.size())] ^= static_cast<uint8_t>(1u << (rng() % 8));
            break;
        case 1: // one byte
            if (!b.empty()) b[pick(b.size())] = static_cast<uint8_t>(rng());
            break;
        case 2: { // a 16- or 32-bit field set to an edge value (counts, lengths, indices)
            static const uint32_t edge[] = {0,      1,      0x7f,       0x80,        0xff,       0x7fff,
                                            0x8000, 0xffff, 0x7fffffff, 0x80000000u, 0xffffffffu};
            uint32_t v = edge[rng() % std::size(edge)];
            size_t width = rng() % 2 ? 2 : 4;
            if (b.size() < width) break;
            size_t at = pick(b.size() - width + 1);
            for (size_t i = 0; i < width; ++i)
                b[at + i] = static_cast<uint8_t>(v >> (8 * i));
            break;
        }
        case 3: // an 80-bit real made NaN, infinity or an unnormal
            if (b.size() >= 10) {
                size_t at = pick(b.size() - 9);
                b[at + 9] = 0x7f;
                b[at + 8] = rng() % 2 ? 0xff : 0x40;
                b[at + 7] = static_cast<uint8_t>(rng() % 2 ? 0xc0 : 0x00);
            }
            break;
        case 4: // cut short
            b.resize(pick(b.size() + 1));
            break;
        default: // extended with random bytes
            for (size_t n = 1 + pick(32); n > 0; --n)
                b.push_back(static_cast<uint8_t>(rng()));
            break;
        }
    }
    return b;
}

} // namespace kvtest
