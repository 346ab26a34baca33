#pragma once
// The Ammann bars of a Penrose tiling: five families of parallel lines, each kept as
// the ascending list of its positions along the family's unit direction. Neighbouring
// bars of a family are AmmannShort or AmmannLong apart, and two short gaps never
// follow each other; the count of gaps that break this rule is kept up to date on
// every insertion, so checking the rule does not walk the list.

#include <cstdint>
#include <vector>

#include "kernel/Vec2.h"

namespace kv {

extern const Real AmmannLong;  // (5 + 3 sqrt 5) / 4
extern const Real AmmannShort; // (5 + sqrt 5) / 4

class TAmmannFamily {
public:
    explicit TAmmannFamily(int capacity);
    // Inserts p unless a bar lies within 0.0001 of it; false only when the list was
    // full (nothing inserted).
    bool Insert(Real p);
    // The gap rule over the whole list.
    bool Compatible() const { return breaks_ == 0; }
    int Breaks() const { return breaks_; }
    const std::vector<Real>& Positions() const { return positions_; }
    void Clear();
    // Copies another family's state without allocating (same capacity).
    void CopyFrom(const TAmmannFamily& other);

private:
    // 1 short, 2 long, 0 neither.
    static int Classify(Real gap);
    std::vector<Real> positions_;
    int capacity_;
    int breaks_ = 0;
};

// 1 short, 2 long, 0 neither: the classification of one gap, shared with tests.
int AmmannGapClass(Real gap);

} // namespace kv
