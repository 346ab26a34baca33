#pragma once
// TFigrC2Win: a plane level without data of its own; the construction steps that
// belong to it are rows of the plane executor table (PlaneKinds.h).

#include <span>
#include <string>

#include "plane/FigrC1Win.h"
#include "plane/exec/PlaneHooks.h"

namespace kv {

class TFigrC2Win : public TFigrC1Win {
public:
    TFigrC2Win(TWindow* owner, std::string title, bool hyperbolic);
    ~TFigrC2Win() override;

    // The placements see the window's view and options as they are now.
    TGeometryHooks& GeometryHooks() override { return hooks_; }
    TPlacementHooks& PlacementHooks() override { return hooks_; }

    // Whether x, a point of the carrier (the whole line or the full circle), lies on
    // the drawn part of line record `line` or circle record `circle`.
    bool PointWithinLine(int line, TVec2 x) const;
    bool PointWithinArc(int circle, TVec2 x) const;

    // The typed-input creators of the hyperbolic constructions and of the point on a
    // polygon (PlanePointCreators.cpp): each builds its step, runs it and commits it,
    // or drops it and gives back what its executor reserved. 0 or the code.
    int16_t DoHyperbolicParallel(const std::string& pair, const std::string& point) override;
    int16_t DoEquidistantCurve(const std::string& pair, const std::string& point) override;
    int16_t DoHorocycle(const std::string& pair, const std::string& point) override;
    int16_t DoCommonPerpendicular(const std::string& first, const std::string& second) override;
    int16_t DoPointOnPolygon(const std::string& list, const std::string& parameter, int mode) override;

protected:
    // The plane rows laid over the engine's.
    std::span<const TExecutorRow> KindExecutorRows() const override;

public:
    std::span<const TStepShape> KindStepShapes() const override;

private:
    // The two points of a typed pair and the line through them: 0, 2 (fewer than two
    // labels), 122 (the same point twice) or 135 (no line through them).
    int16_t PairLine(std::string_view pair, int16_t& a, int16_t& b, int16_t& line);
    // A creator of one point and a hyperbolic curve or parallels: `type` 119, 130, 138.
    int16_t MakePairPointStep(int16_t type, const std::string& pair, const std::string& point);

    class THooks : public TPlaneHooks {
    public:
        explicit THooks(TFigrC2Win& window) : window_(window) {}
        TViewBox ViewBox() const override;
        bool AutoExtend() const override;
        TFillTarget FillTarget() override;
        void FillRegionsChanged() override;
        // The hypercycle's point with the window's pixel checks.
        int16_t PlacePointOnHypercycle(TExecContext& ctx, int16_t n, Real t) override;
        int16_t BuildPolyhedronFromTables(TExecContext& ctx, const TPolyhedronCall& call,
                                          std::string* description) override {
            return window_.BuildPolyhedronFromTables(ctx, call, description);
        }

    private:
        TFigrC2Win& window_;
    };

    THooks hooks_{*this};
};

} // namespace kv
