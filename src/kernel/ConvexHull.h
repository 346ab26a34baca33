#pragma once
// Convex hull of a set of space points, built by adding the points in random
// order with exact orientation signs, so that no nearly flat or thin set can
// make it contradict itself. Neighbouring triangles within EpsFine of one plane
// are joined into one polygon, so a cube gives six quadrilaterals. The gift
// wrapping helpers below (extreme point, first edge, gathering, ordering) are
// the pieces of a face-by-face construction, kept for callers that wrap one face.
// Unlike the rest of the kernel the hull keeps working lists; they are kept
// per thread between calls, so that a hull volume in a measurement text,
// evaluated at every replay and drag step, allocates nothing once warm
// (besides the face records that ConvexHull3D returns).

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "kernel/Capacities.h"
#include "kernel/Records.h"
#include "kernel/Vec3.h"

namespace kv {

// The faces of a hull as lists of input indices, each counter-clockwise seen
// from outside, with any number of vertices. Face f holds
// vertices[start[f]] .. vertices[start[f + 1] - 1].
struct THullFaceList {
    std::vector<int16_t> vertices;
    std::vector<int32_t> start{0};

    int32_t Count() const { return static_cast<int32_t>(start.size()) - 1; }
    int32_t Size(int32_t f) const { return start[f + 1] - start[f]; }
    const int16_t* Face(int32_t f) const { return vertices.data() + start[f]; }
    void Clear() {
        vertices.clear();
        start.assign(1, 0);
    }
};

// Directed edges (a, b) already taken by a face of the hull: an open-addressing
// set of the pairs packed into 32 bits (a hull of n points has at most 6n).
class THullEdgeSet {
public:
    void Insert(int16_t a, int16_t b) {
        if (2 * (count_ + 1) > slots_.size()) Grow(2 * slots_.size());
        uint32_t key = Key(a, b);
        size_t i = Slot(key);
        while (slots_[i] != Empty && slots_[i] != key)
            i = (i + 1) & (slots_.size() - 1);
        if (slots_[i] == Empty) slots_[i] = key, ++count_;
    }
    bool Contains(int16_t a, int16_t b) const {
        if (count_ == 0) return false;
        uint32_t key = Key(a, b);
        for (size_t i = Slot(key);; i = (i + 1) & (slots_.size() - 1)) {
            if (slots_[i] == key) return true;
            if (slots_[i] == Empty) return false;
        }
    }
    void Reserve(size_t n) {
        if (2 * n > slots_.size()) Grow(2 * n);
    }
    void Clear() {
        slots_.assign(slots_.size(), Empty);
        count_ = 0;
    }

private:
    static constexpr uint32_t Empty = 0xFFFFFFFFu; // the pair (-1, -1), never an edge
    static uint32_t Key(int16_t a, int16_t b) {
        return (static_cast<uint32_t>(static_cast<uint16_t>(a)) << 16) | static_cast<uint16_t>(b);
    }
    size_t Slot(uint32_t key) const { return (key * 2654435761u) >> shift_; }
    void Grow(size_t want) {
        size_t size = 16;
        int bits = 4;
        while (size < want)
            size *= 2, ++bits;
        std::vector<uint32_t> old = std::move(slots_);
        slots_.assign(size, Empty);
        shift_ = 32 - bits;
        count_ = 0;
        for (uint32_t key : old)
            if (key != Empty) Insert(static_cast<int16_t>(key >> 16), static_cast<int16_t>(key & 0xFFFF));
    }
    std::vector<uint32_t> slots_;
    size_t count_ = 0;
    int shift_ = 32;
};

// 1 when the directed edge (a, b) is in the list.
bool HullEdgeDone(const THullEdgeSet& list, int16_t a, int16_t b);

// The point farthest in direction dir, or -1 when it does not stand out by Eps
// from the value it displaced (the caller then draws another direction).
int16_t HullExtremePoint(const TVec3* pts, int16_t n, TVec3 dir);

// From the extreme point start, the point whose edge makes the smallest angle
// with the plane across dir (the nearer one on a tie): a hull edge. -1 when
// every point coincides with pts[start].
int16_t HullFirstEdge(const TVec3* pts, int16_t n, int16_t start, TVec3 dir);

// Wraps a plane around the hull edge (work[0], work[1]) until no point lies
// above it, then writes every point of that plane into work (room for n
// entries; the edge stays in work[0..1]). Returns the count, or -1 when all
// points lie on the edge's line.
int16_t HullGatherCoplanar(const TVec3* pts, int16_t n, int16_t* work);

// Orders the m coplanar points of a face, starting with the side from point 0
// to point 1, as a convex polygon into ord. Returns the vertex count; below 3
// when the face is abandoned (more than 24 vertices, or a point coinciding with
// point 0).
int16_t HullOrderFace(const TVec3* face, int16_t m, int16_t ord[MaxFaceVertices + 1]);

// Volume of the pyramid over the polygon face[0..k-1] (face needs room for
// k + 1 points: face[k] becomes face[0]) with the given apex; 0 when k < 3.
Real Vec3PyramidVolume(TVec3 apex, TVec3* face, int32_t k);

// Every face of the hull. Points closer than EpsFine (taxicab) count as one,
// the lowest index standing for them. False, with faces empty, when the points
// coincide or lie on one line (within EpsFine), or when a coordinate is not
// finite or lies beyond the range of doubles; points within EpsFine of one
// plane give their polygon twice, once seen from each side. random gives the
// 31-bit integers behind the order in which points are added: the face set
// never depends on them, the order of the faces does. About n log n steps
// expected, whatever the shape of the set.
bool ConvexHullFaces(const TVec3* pts, int16_t n, THullFaceList& faces,
                     const std::function<int32_t()>& random);

// The hull's faces as closed face records whose vertices are
// indices into pts; null, with faceCount 0, when no record results. A face
// with more than 24 vertices does not fit a record: it is left out and counted
// in unstored, so that the caller can tell the user the hull is incomplete.
std::unique_ptr<TFaceRec[]> ConvexHull3D(const TVec3* pts, int16_t n, int16_t& faceCount,
                                         const std::function<int32_t()>& random, int16_t* unstored = nullptr);

// Volume of the hull, summed over the triangles of the exact hull (no face
// joining involved); 0 when no hull can be formed (points within EpsFine of one
// plane give 0 as well).
void ConvexHullVolume(const TVec3* pts, int16_t n, Real& volume, const std::function<int32_t()>& random);

} // namespace kv
