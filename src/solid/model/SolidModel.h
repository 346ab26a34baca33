#pragma once
// The solid window's document as a value: the engine's model (points, faces and
// curved objects in the figure, history, lists, view) with what the 3-D levels keep
// besides: the window options the document stores, the camera, the rotation
// matrix, the current and cutting planes, and the data derived from the faces (face
// planes, face boxes, edge list), which every replay and reprojection rebuilds and
// no document stores.

#include <array>
#include <cstdint>
#include <memory>

#include "engine/model/EngineModel.h"
#include "kernel/Vec3.h"
#include "solid/model/Edges.h"
#include "view/Clip.h"

namespace kv {

inline constexpr TVec3 DefaultObserver{60, 80, 60};
inline constexpr TVec3 DefaultViewCentre{1, 1, 1};
inline constexpr TVec3 DefaultSceneMin{0, 0, 0};
inline constexpr TVec3 DefaultSceneMax{2, 2, 2};
// 5 degrees.
inline constexpr Real DefaultRotationStep = Pi80 / 36;
inline constexpr int16_t DefaultAmbientLight = 50;
// The side-of-plane and crossing tolerance of the plane cuts.
inline constexpr Real DefaultPlaneTolerance = static_cast<Real>(1e-12);

// Options of the 3-D window that its view commands set and its document stores.
struct TSolidOptions {
    TVec3 axisLengths{};
    bool fixedAxisLengths = false; // "&Ver > &Eixos > &Medidas fixas ..."
    bool assumeConvex = true;      // "&Ver > &Convexidade assumida"
    Real rotationStep = DefaultRotationStep;
    // Brightness added to every lit surface, and the part that follows the angle of
    // incidence; they add up to 100.
    int16_t ambientLight = DefaultAmbientLight;
    int16_t directedLight = 100 - DefaultAmbientLight;
    bool hideNewLabels = false; // "esconder novas legendas"
};

// The eye, the point it looks at and the box of the figure; the rest is derived
// from the first two by SetupCamera.
struct TCameraState {
    TVec3 observer = DefaultObserver;
    TVec3 viewCentre = DefaultViewCentre;
    TVec3 sceneMin = DefaultSceneMin;
    TVec3 sceneMax = DefaultSceneMax;

    TVec3 view{};  // observer - view centre
    Real rho2 = 0; // squared horizontal length of view
    Real d = 0;    // |view|
    Real rho = 0;
    Real k1 = 0, k2 = 0, k3 = 0; // d^2 / rho, d / rho, 1 / (d rho)
    // The picture plane's unit axes; zero until the camera is set up.
    TVec3 right{}, up{};
};

// A plane a x + b y + c z = d; for a face, (a, b, c) is its unit normal, or zero for
// a face that spans no plane.
using TPlaneRec = TPlane;

// The pixel box of a projected face.
struct TFaceBox {
    int32_t xmin = 0, ymin = 0, xmax = 0, ymax = 0;
};

struct TSolidModel : TEngineModel {
    explicit TSolidModel(const TFigureCapacities& capacities = TFigureCapacities::Solid());
    std::unique_ptr<TDocumentModel> Blank() const override;

    TSolidOptions options;
    TCameraState camera;
    // The current rotation of the transformation steps; rows of the matrix.
    std::array<TVec3, 3> rotation{TVec3{1, 0, 0}, TVec3{0, 1, 0}, TVec3{0, 0, 1}};
    // The plane the latest plane operation set, and the plane of the current cut.
    TPlaneRec currentPlane;
    TPlaneRec cuttingPlane;
    Real planeTolerance = DefaultPlaneTolerance;
    // How far a point moves towards the observer before its visibility is tested:
    // 1e-4 times the scene box's diagonal (ComputeSceneBox).
    Real sceneTolerance = 0;
    // Set while the rotation animation runs (never stored): a random prism or pyramid
    // replayed then keeps base and top in one point group.
    bool animating = false;

    // --- derived from the faces (never stored) ------------------------------------------
    // Same index as the face.
    TFixedTable<TPlaneRec> facePlanes;
    TFixedTable<TFaceBox> faceBoxes;
    TEdgeList edges;
};

} // namespace kv
