#pragma once
// Fill regions told apart by their colour, for the list and dialog tests.
#include <cstdint>
#include <vector>

#include "kernel/Records.h"

namespace kvtest {

// A triangle over points 0, 1 and `third` whose colour is the tag.
inline kv::TFillRegion TaggedRegion(int16_t tag, int16_t third = 2) {
    kv::TFillRegion r;
    r.colour = tag;
    r.points[0] = 0;
    r.points[1] = 1;
    r.points[2] = third;
    return r;
}

template <class List> std::vector<int16_t> RegionTags(const List& list) {
    std::vector<int16_t> tags;
    for (const kv::TFillRegion& r : list.regions)
        tags.push_back(r.colour);
    return tags;
}

} // namespace kvtest
