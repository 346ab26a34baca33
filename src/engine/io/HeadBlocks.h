#pragma once
// The head every construction document starts its own part with: its 16-bit
// settings, its option bytes and its reals, each block as long as the kind's array;
// and the animation variables # $ @ & % ?, three reals each.

#include <cstdint>
#include <span>

#include "engine/ExprTokens.h"
#include "kernel/BinaryIO.h"

namespace kv {

void WriteHeadBlocks(TBinaryWriter& w, std::span<const int16_t> settings, std::span<const uint8_t> flags,
                     std::span<const Real> reals);
// A real that is not a number fails the read, unless the kind takes its reals as
// stored and repairs them itself (realsAsStored).
void ReadHeadBlocks(TBinaryReader& r, std::span<int16_t> settings, std::span<uint8_t> flags,
                    std::span<Real> reals, bool realsAsStored = false);

// Minimum, value and maximum of each variable.
void WriteAnimVars(TBinaryWriter& w, std::span<const TAnimVar> vars);
void ReadAnimVars(TBinaryReader& r, std::span<TAnimVar> vars);

} // namespace kv
