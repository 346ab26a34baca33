#include "special/penrose/AmmannBars.h"

#include <algorithm>
#include <cmath>

namespace kv {

const Real AmmannLong = (5.0L + 3.0L * std::sqrt(5.0L)) / 4.0L;
const Real AmmannShort = (5.0L + std::sqrt(5.0L)) / 4.0L;

int AmmannGapClass(Real gap) {
    if (std::fabs(gap - AmmannShort) < 0.00001L) return 1;
    if (std::fabs(gap - AmmannLong) < 0.00001L) return 2;
    return 0;
}

TAmmannFamily::TAmmannFamily(int capacity) : capacity_(capacity) {
    positions_.reserve(static_cast<size_t>(capacity));
}

void TAmmannFamily::Clear() {
    positions_.clear();
    breaks_ = 0;
}

void TAmmannFamily::CopyFrom(const TAmmannFamily& other) {
    positions_.assign(other.positions_.begin(), other.positions_.end());
    breaks_ = other.breaks_;
}

int TAmmannFamily::Classify(Real gap) {
    return AmmannGapClass(gap);
}

bool TAmmannFamily::Insert(Real p) {
    // The first bar above p - 0.0001; when it is also below p + 0.0001 the bar is there.
    auto it = std::upper_bound(positions_.begin(), positions_.end(), p - 0.0001L);
    if (it != positions_.end() && *it < p + 0.0001L) return true;
    if (static_cast<int>(positions_.size()) >= capacity_) return false;
    // Where the walk would insert: before the first entry greater than p.
    auto at = std::upper_bound(positions_.begin(), positions_.end(), p);
    const int i = static_cast<int>(at - positions_.begin());
    // The rule is local: an insertion replaces the gap (i-1, i) by two and changes
    // only the pairs of gaps that touch them.
    auto cls = [this](int a) { return Classify(positions_[a + 1] - positions_[a]); };
    auto count = [&](int firstGap, int lastGap) {
        // breaks among gaps firstGap..lastGap (indices of their lower ends) and the
        // short-short pairs inside that range
        int b = 0;
        int prev = -1;
        for (int g = firstGap; g <= lastGap; ++g) {
            if (g < 0 || g + 1 >= static_cast<int>(positions_.size())) {
                prev = -1;
                continue;
            }
            const int c = cls(g);
            if (c == 0) b += 1;
            if (c == 1 && prev == 1) b += 1;
            prev = c;
        }
        return b;
    };
    // Before: gaps i-2, i-1, i (the old gap i-1 joins positions i-1 and i).
    const int before = count(i - 2, i);
    positions_.insert(at, p);
    // After: gaps i-2 .. i+1 (the new bar splits the old gap in two).
    const int after = count(i - 2, i + 1);
    breaks_ += after - before;
    return true;
}

} // namespace kv
