// The plane window's own document blocks, each alone. The first byte picks the block
// (settings head, heading and picture name, marks, conics, conics of the old form,
// five-point conics) and the figure's last point index for the point references;
// the rest are the block's bytes. Whatever a reader accepts holds sound values and,
// written and read again, reads to the same values.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "FuzzCheck.h"
#include "kernel/Capacities.h"
#include "plane/PlaneDocument.h"

using namespace kv;

namespace {

constexpr int BlockCount = 6;

enum TBlock { Head, Texts, Marks, Conics, LegacyConics, Conics5 };

bool Read(TBlock block, TBinaryReader& r, int lastPoint, TPlaneDocValues* v) {
    switch (block) {
    case Head:
        return ReadPlaneHead(r, MaxPoints, v);
    case Texts:
        return ReadPlaneTexts(r, v);
    case Marks:
        return ReadPlaneMarks(r, lastPoint, MaxSegments, v);
    case Conics:
    case LegacyConics:
        return ReadPlaneConics(r, lastPoint, block == LegacyConics, v);
    case Conics5:
        return ReadPlaneConics5(r, lastPoint, v);
    }
    return false;
}

std::vector<uint8_t> Write(TBlock block, TPlaneDocValues v) {
    TBinaryWriter w;
    switch (block) {
    case Head:
        WritePlaneHead(w, v);
        break;
    case Texts:
        WritePlaneTexts(w, v);
        break;
    case Marks:
        FUZZ_CHECK(WritePlaneMarks(w, v));
        break;
    case Conics:
    case LegacyConics:
        v.flags[PfLegacyConics] = block == LegacyConics ? 1 : 0;
        FUZZ_CHECK(WritePlaneConics(w, v));
        break;
    case Conics5:
        FUZZ_CHECK(WritePlaneConics5(w, v));
        break;
    }
    return w.Data();
}

bool IsPoint(int16_t v, int lastPoint) {
    return v >= 0 && v <= lastPoint;
}

void CheckSound(TBlock block, const TPlaneDocValues& v, int lastPoint) {
    switch (block) {
    case Head:
        FUZZ_CHECK(v.settings[PsLastPoint] >= -1 && v.settings[PsLastPoint] < MaxPoints);
        FUZZ_CHECK(v.animVars.size() == size_t(PlaneAnimationWritten));
        FUZZ_CHECK(v.reals[PrHalfWidth] > 0);
        FUZZ_CHECK(v.reals[PrSliderSteps] >= 3 && v.reals[PrSliderPage] >= 2);
        for (int16_t m : v.markSizes)
            FUZZ_CHECK(m >= 1);
        break;
    case Texts:
        FUZZ_CHECK(v.heading.size() < PlaneHeadingBytes && v.bitmapName.size() < PlaneBitmapNameBytes);
        break;
    case Marks:
        for (const TPlaneMark& m : v.marks)
            FUZZ_CHECK(IsPoint(m.refs[0], lastPoint) && IsPoint(m.refs[1], lastPoint) && m.count >= 0);
        break;
    case Conics:
    case LegacyConics:
        for (const TPlaneConic& c : v.conics)
            for (int16_t p : c.points)
                FUZZ_CHECK(IsPoint(p, lastPoint));
        break;
    case Conics5:
        for (const TConic5Node& n : v.conics5)
            for (int16_t p : n.points)
                FUZZ_CHECK(IsPoint(p, lastPoint));
        break;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const TBlock block = static_cast<TBlock>(data[0] % BlockCount);
    const int lastPoint = data[0] / BlockCount - 1;
    TBinaryReader r(data + 1, size - 1);
    TPlaneDocValues first;
    if (!Read(block, r, lastPoint, &first)) return 0;
    CheckSound(block, first, lastPoint);

    const std::vector<uint8_t> written = Write(block, first);
    TBinaryReader again(written);
    TPlaneDocValues second;
    FUZZ_CHECK(Read(block, again, lastPoint, &second));
    FUZZ_CHECK(again.AtEnd());
    // The second read equals the first: both write the same bytes.
    FUZZ_CHECK(Write(block, second) == written);
    return 0;
}
