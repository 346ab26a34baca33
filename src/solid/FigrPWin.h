#pragma once
// TFigrPWin: the level that turns a construction window into a 3-D one. Its document
// is the solid model (TSolidModel: points, faces and curved objects in the figure,
// the camera, the options, the derived face planes, face boxes and edge list); the
// window's executors reach it through the solid hooks. The operations named here
// forward to the window-free routines of model/ and exec/.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "engine/win/MacWin.h"
#include "solid/exec/LibraryPolyhedron.h"
#include "solid/exec/SolidHooks.h"
#include "solid/model/SolidModel.h"

namespace kv {

class TFigrPWin : public TMacWin {
public:
    // `model` is the document of the levels above (a solid model with more in it, and
    // the capacities of its figure); null gives a plain solid model.
    TFigrPWin(TWindow* owner, std::string title, std::unique_ptr<TSolidModel> model = nullptr);
    ~TFigrPWin() override;

    // --- the solid document ---
    TSolidModel& SolidModel() { return static_cast<TSolidModel&>(Model()); }
    const TSolidModel& SolidModel() const { return static_cast<const TSolidModel&>(Model()); }
    TCameraState& Camera() { return SolidModel().camera; }
    const TCameraState& Camera() const { return SolidModel().camera; }

    // --- camera and projection ---
    // Derives the camera from the observer and the view centre. The spherical window
    // overrides it and calls this version.
    virtual void SetupCamera();
    void ProjectPoint(TVec3 p, TVec2* out) const override;
    void ProjectToPixel(TVec3 p, int32_t& px, int32_t& py) const;
    TVec3 PicturePointTo3D(Real x, Real y) const;
    void ProjectPoints(int index) override;
    bool ObserverTooClose(TVec3 observer) const;
    bool ObserverTooFar(TVec3 observer) const;
    // Redraws the 3-D picture after the observer or the view changed (refitting the
    // view first when asked). Base: nothing; the 3-D view gives it its work.
    virtual void RedrawScene(bool refit);
    // Builds and runs the step of a library polyhedron chosen in the library dialog:
    // the step type, the edge text, colour -1 (the solid's own colours) or a palette
    // index for every face, the mirror flag; 0 or the code shown. Base: nothing, 0;
    // the solid window makes the step.
    virtual int16_t AddLibrarySolidStep(int16_t type, const std::string& edge, int colour, bool mirror);

    // --- edges, face planes, typed faces, frames ---
    int BuildEdgeList();
    int FindEdge(int16_t a, int16_t b) const;
    void ComputeFacePlane(int face);
    void UpdateFacePlanesOfPoint(int point);
    int FaceFromLabels(std::string_view text, TFaceRec& face);
    // Appends a face table's faces (its face part) after the last face, their vertex
    // numbers counted on from the last point; how many (AddFacesFromTable).
    int AddFacesFromTable(std::span<const int16_t> table) {
        return kv::AddFacesFromTable(hooks_, table, Figure().LastPoint());
    }
    void UpdateSurfaceFrames();

    // --- overrides of the engine ---
    // The measurements of the figure's 3-D points in formulas (EvalSolidMeasureTokens).
    int16_t EvalMeasureTokens(TExprEngine& engine) override;
    // The "point needed" row of the kinds in space: 134 when a curved object in use has
    // the point among its defining points, 133 when a shown face has it as a vertex,
    // else 0.
    static int16_t PointNeededInSpace(TCommandTarget& window, int point);
    // SLICE: the section areas, on scratch of the window's own (the selection, side
    // marks and planes of a running step stay as they are).
    int16_t EvalSectionTokens(TExprEngine& engine) override;

private:
    TFigrPWin(TWindow* owner, std::string title, const TFigureCapacities& capacities,
              std::unique_ptr<TSolidModel>&& model);

protected:
    // The solid hooks as the window answers them: pixels from its view.
    class THooks : public TSolidHooks {
    public:
        explicit THooks(TFigrPWin& window) : window_(window) {}
        TSolidModel& Model() override { return window_.SolidModel(); }
        const TWorldView* View() const override { return &window_.View(); }

    private:
        TFigrPWin& window_;
    };
    THooks hooks_;

private:
    TCutWork sectionWork_;
};

} // namespace kv
