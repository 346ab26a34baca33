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

    // The plane's steps in the kind's value: the plane rows laid over the engine's, the
    // shapes of its stored steps and the window's hooks, whose placements see the
    // window's view and options as they are now.
    static void RegisterSteps(TConstructionKind& kind);

    // Whether x, a point of the carrier (the whole line or the full circle), lies on
    // the drawn part of line record `line` or circle record `circle`.
    bool PointWithinLine(int line, TVec2 x) const;
    bool PointWithinArc(int circle, TVec2 x) const;

protected:
    class THooks : public TPlaneHooks {
    public:
        explicit THooks(TFigrC2Win& window) : window_(window) {}
        TViewBox ViewBox() const override;
        bool AutoExtend() const override;
        TFillTarget FillTarget() override;
        void FillRegionsChanged() override;
        // The hypercycle's point with the window's pixel checks.
        int16_t PlacePointOnHypercycle(TExecContext& ctx, int16_t n, Real t) override;

    private:
        TFigrC2Win& window_;
    };

private:
    THooks hooks_{*this};
};

} // namespace kv
