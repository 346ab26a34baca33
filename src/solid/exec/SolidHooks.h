#pragma once
// The geometry of the solid kind: the hooks its executors reach through the
// environment (SolidHooksOf), with the solid model they work on beside the figure,
// the 3-D image copy and the reuse grid of the image steps, the placement of new
// solids and what the 3-D view answers for (pixels, the animation flag, the scene
// box). A window's hooks override what the view decides; window-free runs (tests,
// benchmarks) use these as they stand. The spherical window's hooks derive from them.

#include <cstdint>

#include "engine/exec/ExecContext.h"
#include "solid/exec/PlaneCut.h"
#include "solid/model/PointGrid.h"
#include "solid/model/SolidModel.h"

namespace kv {

class TWorldView;

// What the solid hooks give as their KindTag.
inline constexpr char SolidHooksTag = 0;

class TSolidHooks : public TGeometryHooks, public TPlacementHooks {
public:
    explicit TSolidHooks(TSolidModel& model) : TGeometryHooks(&SolidHooksTag), model_(&model) {}
    // The library solids from their compiled tables (BuildLibraryPolyhedron).
    int16_t BuildPolyhedronFromTables(TExecContext& ctx, const TPolyhedronCall& call,
                                      std::string* description) override;

    // The model whose figure the executors fill. A window's hooks find it through the
    // window's open document at each use, so a document read in is the one filled.
    virtual TSolidModel& Model() { return *model_; }
    const TSolidModel& Model() const { return const_cast<TSolidHooks*>(this)->Model(); }

    // --- what the 3-D view decides (defaults: no view) ----------------------------------
    // The world view the pixels come from; null without one.
    virtual const TWorldView* View() const { return nullptr; }
    // Set while the rotation animation runs (the model's flag).
    virtual bool Animating() const { return Model().animating; }
    // The figure changed outside a replay: the view keeps its scene box.
    virtual void SceneChanged() {}

    // --- camera --------------------------------------------------------------------------
    // Where a new solid with corners lo, hi goes (PlaceNewSolid of the camera).
    TVec3 PlaceNewSolid(TVec3 lo, TVec3 hi) const;
    // The pixel of a space point; false (pixel untouched) without a view.
    bool ProjectToPixel(TVec3 p, int32_t& px, int32_t& py) const;

    // --- images --------------------------------------------------------------------------
    // The image copy with its 3-D table.
    TImageWork& Images3D() {
        TImageWork& work = Images();
        work.Prepare3D();
        return work;
    }
    // Copies the 3-D positions of points 0..last into the image copy; returns how many.
    int CopyPointsForImages(TExecContext& ctx) override;
    // Between these two calls the reuse lookups of AddImagePoint are answered by the
    // grid over the points as they stood at the first call (and the images since);
    // outside them by a scan.
    void BeginImages(const TFigureModel& model);
    void EndImages() { gridActive_ = false; }

    // The engine's image steps bracket their images with these: the grid answers.
    void BeginImagePoints(const TFigureModel& model) override { BeginImages(model); }
    void EndImagePoints() override { EndImages(); }

    // The scratch of the plane cut steps.
    TCutWork& CutWork() {
        cutWork_.Prepare();
        return cutWork_;
    }

protected:
    // Hooks that answer Model() themselves (a window's).
    TSolidHooks() : TGeometryHooks(&SolidHooksTag) {}

    // The image (AddImagePoint): an existing point (defined or not) within the figure's
    // same-point tolerance of the copy, the lowest such index; otherwise a new 3-D point.
    // The copy of a subfigure is type 390.
    int16_t FindImagePoint(const TFigureModel& model, int16_t source) override;
    int16_t AddImagePointAt(TExecContext& ctx, int16_t source, int slot, int16_t group,
                            int16_t code) override;
    int16_t CopySubfigureType() const override { return StepTypeCopySubfigure3D; }
    // The reuse lookup of AddImagePoint: the lowest point within the figure's
    // same-point tolerance of p (only defined ones with definedOnly), from the grid
    // between BeginImages and EndImages, else from a scan; -1 when none.
    int16_t ReusedPointNear(const TFigureModel& model, TVec3 p, bool definedOnly) const;
    // Tells the active grid of an image point just added.
    void ImagePointAdded(const TFigureModel& model, int i) {
        if (gridActive_) grid_.Add(model, i);
    }

private:
    TSolidModel* model_ = nullptr;
    TCutWork cutWork_;
    TPointGrid grid_;
    bool gridActive_ = false;
};

} // namespace kv
