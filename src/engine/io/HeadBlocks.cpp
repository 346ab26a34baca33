#include "engine/io/HeadBlocks.h"

namespace kv {

void WriteHeadBlocks(TBinaryWriter& w, std::span<const int16_t> settings, std::span<const uint8_t> flags,
                     std::span<const Real> reals) {
    for (int16_t s : settings)
        w.I16(s);
    w.Bytes(flags.data(), flags.size());
    for (Real x : reals)
        w.Real10(x);
}

void ReadHeadBlocks(TBinaryReader& r, std::span<int16_t> settings, std::span<uint8_t> flags,
                    std::span<Real> reals, bool realsAsStored) {
    for (int16_t& s : settings)
        s = r.I16();
    for (uint8_t& f : flags)
        f = r.U8();
    for (Real& x : reals)
        x = realsAsStored ? r.Real10() : r.RealFinite();
}

void WriteAnimVars(TBinaryWriter& w, std::span<const TAnimVar> vars) {
    for (const TAnimVar& a : vars) {
        w.Real10(a.minimum);
        w.Real10(a.value);
        w.Real10(a.maximum);
    }
}

void ReadAnimVars(TBinaryReader& r, std::span<TAnimVar> vars) {
    for (TAnimVar& a : vars) {
        a.minimum = r.RealFinite();
        a.value = r.RealFinite();
        a.maximum = r.RealFinite();
    }
}

} // namespace kv
