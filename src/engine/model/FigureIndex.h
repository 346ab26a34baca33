#pragma once
// A world-coordinate index of a figure's segments and polygon fill regions: a uniform
// grid over their boxes, so that a drawing of a close view of a large figure looks at
// the few records near the view rather than at every record. It is derived from the
// figure alone, never from a view: it is built again only when the figure changed (a
// model of another serial, a change the model counted, another count of points,
// segments or fill regions), and it holds through any number of view changes. Its
// memory is kept from build to build and from query to query.

#include <cstdint>
#include <span>
#include <vector>

#include "kernel/SmallRecords.h"
#include "kernel/Vec2.h"

namespace kv {

class TFigureModel;

class TFigureIndex {
public:
    // Brings the index up to the figure and answers whether it follows it, except for
    // a figure that changed before this call and before the last one too: a figure
    // changing at every drawing (a drag, an animation) pays for one build at most and
    // is drawn without the index until it stands still for a drawing.
    bool Follow(const TFigureModel& f);
    // Whether the index follows the figure as it stands (nothing built or checked).
    bool Follows(const TFigureModel& f) const;
    // How often the index was built, for the tests.
    long Builds() const { return builds_; }
    // Checked, the index also keeps a fingerprint of what it was built from, and a
    // figure that changed without counting it (TFigureModel::NoteChange) is caught at
    // the next Follow: the index is built again and the miss counted. On by default
    // where assertions are; the tests switch it on themselves.
    void SetChecked(bool on) { checked_ = on; }
    long MissedChanges() const { return missed_; }

    // The segments that may reach the box, ascending: a segment left out has its first
    // and its last listed point strictly beyond one and the same side of the box. A
    // segment the index cannot place (extended, with fewer than two points or an end
    // outside the points, not finite) is always in. Valid until the next query.
    std::span<const int32_t> SegmentsNear(const TRealRect& box);
    // The fill regions that may reach the box, ascending: a region left out is a
    // polygon of three or more defined corners, each strictly beyond one and the same
    // side of the box. Any other region is always in.
    std::span<const int32_t> RegionsNear(const TRealRect& box);
    // The points a drawing asks about when it draws the segments near farBox and the
    // regions near viewBox: each such segment's first and last listed point and each
    // such polygon's corners, those within the points, ascending, once each.
    std::span<const int32_t> PointsNear(const TRealRect& viewBox, const TRealRect& farBox);
    // The largest coordinate magnitudes of the figure's points (LargestCoordinates).
    Real LargestX() const { return largestX_; }
    Real LargestY() const { return largestY_; }

private:
    // Items 0 .. count - 1, each placed in the cells its box meets or always in.
    class TGrid {
    public:
        // boxOf(i, box) answers whether item i is placed, with its box.
        template <class TBoxOf> void Build(int32_t count, TBoxOf boxOf);
        std::span<const int32_t> Near(const TRealRect& box);

    private:
        struct TCells {
            int16_t x0, x1, y0, y1; // x0 < 0: not placed
        };
        int CellX(Real x) const;
        int CellY(Real y) const;

        Real originX_ = 0, originY_ = 0, scaleX_ = 0, scaleY_ = 0;
        int nx_ = 1, ny_ = 1;
        int32_t count_ = 0;
        std::vector<TRealRect> boxes_;
        std::vector<TCells> cells_;
        std::vector<int32_t> start_; // per cell its first entry in items_, and the end
        std::vector<int32_t> items_;
        std::vector<int32_t> always_;
        std::vector<uint64_t> marks_;
        std::vector<int32_t> near_;
        // The last query's box: asked again, the answer stands.
        TRealRect asked_;
        bool answered_ = false;
    };

    TGrid segments_, regions_;
    // Per segment its first and last listed point (-1 for none within the points);
    // per region its corners within the points, from regionStart_[i].
    std::vector<int32_t> segmentEnds_, regionStart_, regionCorners_;
    std::vector<uint64_t> pointMarks_;
    std::vector<int32_t> points_;
    Real largestX_ = 0, largestY_ = 0;
    struct TKey {
        uint64_t serial = 0, changes = 0;
        const void* regions = nullptr;
        size_t regionCount = 0;
        int32_t lastPoint = -1, lastSegment = -1;
        bool operator==(const TKey&) const = default;
    };
    static TKey KeyOf(const TFigureModel& f);
    static uint64_t Fingerprint(const TFigureModel& f);
    TKey key_;
    // The figure's key at the last Follow, and whether it had changed then.
    TKey seen_;
    bool lastChanged_ = false;
    bool built_ = false;
    long builds_ = 0;
#ifdef NDEBUG
    bool checked_ = false;
#else
    bool checked_ = true;
#endif
    uint64_t fingerprint_ = 0;
    long missed_ = 0;
};

} // namespace kv
