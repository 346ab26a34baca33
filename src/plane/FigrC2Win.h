#pragma once
// TFigrC2Win: a plane level without data of its own; the construction steps that
// belong to it are rows of the plane executor table (PlaneKinds.h).

#include <span>
#include <string>

#include "engine/exec/PlaneHooks.h"
#include "plane/FigrC1Win.h"

namespace kv {

class TFigrC2Win : public TFigrC1Win {
public:
    TFigrC2Win(TWindow* owner, std::string title, bool hyperbolic);
    ~TFigrC2Win() override;

    // The placements see the window's view as it is now.
    TGeometryHooks& GeometryHooks() override { return hooks_; }

    // Whether x, a point of the carrier (the whole line or the full circle), lies on
    // the drawn part of line record `line` or circle record `circle`.
    bool PointWithinLine(int line, TVec2 x) const;
    bool PointWithinArc(int circle, TVec2 x) const;

protected:
    // The plane rows laid over the engine's.
    std::span<const TExecutorRow> KindExecutorRows() const override;

private:
    class THooks : public TPlaneHooks {
    public:
        explicit THooks(TFigrC2Win& window) : window_(window) {}
        TViewBox ViewBox() const override;
        Real UnitsPerPixel() const override;
        bool AutoExtend() const override;
        int16_t PlaceHyperbolicTriangleAAA(TExecContext& ctx) override;
        int16_t PlaceHyperbolicTriangleSAS(TExecContext& ctx, bool fourthVertex) override;
        int16_t PlaceHyperbolicTriangleSSS(TExecContext& ctx) override;
        int16_t BuildPolyhedronFromTables(const TPolyhedronCall& call, std::string* description) override {
            return window_.BuildPolyhedronFromTables(call, description);
        }

    private:
        TFigrC2Win& window_;
    };

    THooks hooks_{*this};
};

} // namespace kv
