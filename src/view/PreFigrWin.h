#pragma once
// TPreFigrWin: the point tables of a window that shows points, and the three
// flags that say which geometry it shows (the hyperbolic plane, in the disk or
// the upper half-plane model, or the sphere).
//
// Every table is indexed by point index. In a hyperbolic window the plane table
// holds each point in the current model; the members of the hyperbolic kernel
// below take and return points in that model (they forward to view/Hyperbolic.h
// with the window's model).

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "kernel/Capacities.h"
#include "kernel/Vec2.h"
#include "kernel/Vec3.h"
#include "view/Fill.h"
#include "view/Hyperbolic.h"
#include "view/OLMWinm.h"

namespace kv {

// Points of the plane and 3-D windows; the Penrose window keeps fewer.
inline constexpr int32_t PlaneTableSize = MaxPoints;
inline constexpr int32_t PenroseTableSize = MaxPenrosePoints;

class TPreFigrWin : public TOLMWinm {
public:
    // The plane table and the defined map get `tableSize` entries (0: a window
    // that shows no points); every point starts undefined at (0, 0).
    TPreFigrWin(TWindow* owner, std::string title, std::unique_ptr<TDocumentModel> model = nullptr,
                int32_t tableSize = PlaneTableSize);
    ~TPreFigrWin() override;

    // --- tables ---
    // The open document's tables when it keeps its points (the construction windows'
    // figure, the Penrose tiling), found through the model at each use: one copy of
    // the points, and a document read in brings its own. Otherwise this level's own.
    int32_t TableSize() const { return static_cast<int32_t>(Tables().plane.size()); }
    std::span<TVec2> PlanePoints() { return Tables().plane; }
    std::span<const TVec2> PlanePoints() const { return Tables().plane; }
    // The solid and spherical windows keep a space point per index as well.
    void AllocateSpaceTable();
    bool HasSpaceTable() const { return !Tables().space.empty(); }
    std::span<TVec3> SpacePoints() { return Tables().space; }
    std::span<const TVec3> SpacePoints() const { return Tables().space; }
    // False for an index outside the table.
    bool IsDefined(int32_t index) const {
        const TPictureModel::TPointTables t = Tables();
        return index >= 0 && index < static_cast<int32_t>(t.plane.size()) &&
               t.defined[static_cast<size_t>(index)] != 0;
    }
    std::span<uint8_t> DefinedMap() { return Tables().defined; }
    std::span<const uint8_t> DefinedMap() const { return Tables().defined; }
    // The plane table as the fills read it.
    TPointTableRef PointTable() const {
        const TPictureModel::TPointTables t = Tables();
        return {t.plane.data(), t.defined.data(), static_cast<int32_t>(t.plane.size())};
    }

    // --- geometry flags ---
    bool IsHyperbolic() const { return hyperbolic_; }
    void SetHyperbolic(bool on) { hyperbolic_ = on; }
    // Meaningful only in a hyperbolic window: the upper half-plane model.
    bool IsHalfPlane() const { return halfPlane_; }
    bool IsSpherical() const { return spherical_; }
    void SetSpherical(bool on) { spherical_ = on; }
    // The model the plane table is in.
    THypModel HypModel() const { return halfPlane_ ? THypModel::HalfPlane : THypModel::Disk; }
    // Sets the half-plane flag and brings points 0 .. count-1 of the plane table
    // into the model it names, so that table and flag always agree; nothing moves
    // when the flag does not change. A negative count converts the whole table.
    // Virtual: a level that keeps the model elsewhere follows the switch.
    virtual void SetHalfPlane(bool on, int32_t count = -1);

    // --- distance and the hyperbolic kernel, in the window's model ---
    // Euclidean in a plane window, hyperbolic in a hyperbolic one.
    Real Distance(TVec2 P, TVec2 Q) const { return PlaneDistance(hyperbolic_, HypModel(), P, Q); }
    Real HypDistance(TVec2 P, TVec2 Q) const { return kv::HypDistance(HypModel(), P, Q); }
    static void DiskToHalfPlane(TVec2& p) { kv::DiskToHalfPlane(p); }
    static void HalfPlaneToDisk(TVec2& p) { kv::HalfPlaneToDisk(p); }
    int MoveToOrigin(TVec2 a, TVec2& p) const { return kv::MoveToOrigin(HypModel(), a, p); }
    int MoveFromOrigin(TVec2 a, TVec2& p) const { return kv::MoveFromOrigin(HypModel(), a, p); }
    Real HypAngle(TVec2 P, TVec2 V, TVec2 Q) const { return kv::HypAngle(HypModel(), P, V, Q); }
    static int16_t HypGeodesicDisk(TVec2 P, TVec2 Q, TGeodesic& g) { return kv::HypGeodesicDisk(P, Q, g); }
    static int16_t HypGeodesicHalfPlane(TVec2 P, TVec2 Q, TGeodesic& g) {
        return kv::HypGeodesicHalfPlane(P, Q, g);
    }
    int16_t HypGeodesic(TVec2 P, TVec2 Q, TGeodesic& g) const { return kv::HypGeodesic(HypModel(), P, Q, g); }
    int HypCommonPerpendicular(TVec2 A, TVec2 B, TVec2 C, TVec2 D, TVec2& F1, TVec2& F2) const {
        return kv::HypCommonPerpendicular(HypModel(), A, B, C, D, F1, F2);
    }
    int HypCircleToModel(TVec2 C, TVec2 P, TVec2& M) const {
        return kv::HypCircleToModel(HypModel(), C, P, M);
    }
    int16_t HypIntersectLines(TVec2 A, TVec2 B, TVec2 C, TVec2 D, TVec2& X) const {
        return kv::HypIntersectLines(HypModel(), A, B, C, D, X);
    }
    void HypPointOnSegment(TVec2 A, TVec2 B, Real t, TVec2& X) const {
        kv::HypPointOnSegment(HypModel(), A, B, t, X);
    }
    int16_t HypPerpendicular(TVec2 A, TVec2 B, TVec2 P, TVec2& X, int mode) const {
        return kv::HypPerpendicular(HypModel(), A, B, P, X, mode);
    }
    int HypCircumcenter(TVec2 A, TVec2 B, TVec2 C, TVec2& X) const {
        return kv::HypCircumcenter(HypModel(), A, B, C, X);
    }
    bool HypIncenter(const TVec2 T[3], TVec2 out[4], bool touch) const {
        return kv::HypIncenter(HypModel(), T, out, touch);
    }
    int HypOrthocenter(TVec2 T[3]) const { return kv::HypOrthocenter(HypModel(), T); }
    void HypCentroid(TVec2 A, TVec2 B, TVec2 C, TVec2& X) const { kv::HypCentroid(HypModel(), A, B, C, X); }
    void HypRotateAbout(TVec2 C, TVec2 P, Real angle, TVec2& X) const {
        kv::HypRotateAbout(HypModel(), C, P, angle, X);
    }
    void HypPolygonAreaPerimeter(TVec2* points, int32_t last, TVec2& out) const {
        kv::HypPolygonAreaPerimeter(HypModel(), points, last, out);
    }
    int16_t HypTangentsFromPoint(TVec2 C, TVec2 Q, TVec2 P, TVec2 out[2]) const {
        return kv::HypTangentsFromPoint(HypModel(), C, Q, P, out);
    }
    int16_t HypCommonTangents(TVec2 C1, TVec2 Q1, TVec2 C2, TVec2 Q2, bool inner, TVec2 out1[2],
                              TVec2 out2[2]) const {
        return kv::HypCommonTangents(HypModel(), C1, Q1, C2, Q2, inner, out1, out2);
    }
    int16_t HypIntersectLineCircle(TVec2 A, TVec2 B, TVec2 C, TVec2 Q, TVec2 out[2]) const {
        return kv::HypIntersectLineCircle(HypModel(), A, B, C, Q, out);
    }
    void HypTurnRay(TVec2 V, TVec2 P, Real angle, TVec2& X) const {
        kv::HypTurnRay(HypModel(), V, P, angle, X);
    }
    void HypRotateDilate(TVec2 C, TVec2 P, Real angle, Real factor, TVec2& X) const {
        kv::HypRotateDilate(HypModel(), C, P, angle, factor, X);
    }
    void HypRotateAboutPoint(TVec2 A, Real cosA, Real sinA, TVec2& p) const {
        kv::HypRotateAboutPoint(HypModel(), A, cosA, sinA, p);
    }
    int HypTransport(TVec2 A, TVec2 B, TVec2 P, TVec2& X) const {
        return kv::HypTransport(HypModel(), A, B, P, X);
    }
    int16_t HypRegularPolygon(TVec2* points, int32_t count, Real interiorAngle) const {
        return kv::HypRegularPolygon(HypModel(), points, count, interiorAngle);
    }
    bool HypBisector(TVec2 P, TVec2 V, TVec2 Q, TVec2& X) const {
        return kv::HypBisector(HypModel(), P, V, Q, X);
    }
    bool HypPointAtDistance(TVec2 A, TVec2& B, Real d) const {
        return kv::HypPointAtDistance(HypModel(), A, B, d);
    }
    Real HypParallelismAngle(TVec2 A, TVec2 P) const { return kv::HypParallelismAngle(HypModel(), A, P); }

protected:
    // The flag of tables that already hold points of that model (a document's model
    // read in place of the window's): nothing is converted.
    void AdoptHalfPlaneFlag(bool on) { halfPlane_ = on; }

private:
    // The document's tables (plane and defined cut to one length; space empty or of
    // that length), or this level's own.
    TPictureModel::TPointTables Tables() const;

    std::vector<TVec2> ownPlane_;
    std::vector<TVec3> ownSpace_;
    std::vector<uint8_t> ownDefined_;
    bool hyperbolic_ = false;
    bool halfPlane_ = false;
    bool spherical_ = false;
};

} // namespace kv
