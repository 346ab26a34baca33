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

protected:
    // The plane rows laid over the engine's.
    std::span<const TExecutorRow> KindExecutorRows() const override;

public:
    std::span<const TStepShape> KindStepShapes() const override;

private:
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
