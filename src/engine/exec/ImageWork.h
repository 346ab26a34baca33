#pragma once
// The window's working state of the transformation steps: the moving copy of the
// point table, the map from each point to its image, the index of lines by point
// pairs and the options that shape the images. The tables are allocated on first use
// and kept, so that a transformation replays without allocating.

#include <cstdint>
#include <vector>

#include "engine/model/FigureModel.h"

namespace kv {

// "A line that existed before shares two of these points", answered without looking
// at every line: the pairs of points of the shown lines up to a given index, in an
// open-addressing set refilled by each build, and the points lying on any of them
// (a point listed twice in a candidate counts as two shared points).
class TLinePairIndex {
public:
    // Indexes the shown lines 0..lastLine of the model.
    void Build(const TFigureModel& model, int lastLine);
    // Whether some indexed line holds two of the n listed points (counted with
    // repetition, as TSegmentRec::CountShared counts them).
    bool SharesTwo(const int16_t* points, int n) const;

private:
    static uint32_t Key(int a, int b) {
        return a < b ? static_cast<uint32_t>(a) << 16 | static_cast<uint32_t>(b)
                     : static_cast<uint32_t>(b) << 16 | static_cast<uint32_t>(a);
    }
    void Insert(uint32_t key);
    bool Contains(uint32_t key) const;

    std::vector<uint32_t> slots_; // 0 is empty: a pair of distinct points never gives 0
    uint32_t mask_ = 0;
    std::vector<uint8_t> onLine_;
};

struct TImageWork {
    // Entry i: the moving copy of point i.
    TFixedTable<TVec2> copy;
    // Entry i: the moving copy of point i's 3-D position (spherical windows; allocated
    // by Prepare3D).
    TFixedTable<TVec3> copy3;
    // Entry i: the index of point i's image, -1 for none.
    TFixedTable<int16_t> imageOf;
    TLinePairIndex lines;
    // Image lines and circles keep the pens of their originals; otherwise they are
    // drawn black, one pixel wide, solid.
    bool keepPens = false;
    // Images take the first free label instead of a primed or subscripted one.
    bool alwaysNextLabel = false;

    // Allocates the tables once.
    void Prepare() {
        if (copy.empty()) {
            copy = TFixedTable<TVec2>(MaxPoints);
            imageOf = TFixedTable<int16_t>(MaxPoints);
        }
    }
    void Prepare3D() {
        Prepare();
        if (copy3.empty()) copy3 = TFixedTable<TVec3>(MaxPoints);
    }
};

} // namespace kv
