#pragma once
// The solid window's commands that build solids, surfaces and spheres from modal
// dialogs ("&Unidades > &Poliedro", "&Unidades > &Superfície", "&Curvo", "&Linear >
// &Envoltório convexo ..."), and the solid built on a plane window's polygon. Each
// checks its room in the command room table before it asks anything that depends on
// it, builds its step and runs it through one step transaction: a step that fails is
// given back with everything it made and its code shown. The module reaches its window
// through TConstructionHost.

#include <cstdint>
#include <span>
#include <string>

#include "engine/commands/CommandModule.h"
#include "engine/exec/StepTransaction.h"
#include "engine/model/HandOvers.h"
#include "kernel/MessageCodes.h"
#include "kernel/Vec3.h"
#include "solidview/commands/ViewCommands.h"

namespace kv {

class TFigureModel;
class THistory;
struct TFaceRec;

// The circumradius of the vertex figure of n faces of the given sizes about one vertex,
// for edge length 1 (the circumradius of the cyclic polygon whose sides are the faces'
// diagonals 2 cos(pi / p)); five faces take the values their sum of sizes fixes.
Real VertexFigureRadius(int n, const int* sizes);

class TConstructionHost : public virtual TCommandHost {
public:
    virtual std::string FormatNumber(Real value) = 0;
    virtual int32_t RandomValue() = 0;
    // A modal dialog of edits 211, 212, ... holding `texts` (the first `integers` of
    // them whole numbers) and, when `check` is given, the check box 271: false when
    // cancelled.
    virtual bool AskFields(const char* resource, std::span<std::string> texts, int integers, bool* check) = 0;
    // A modal dialog of edits 211, 212, ... holding `texts` and radio buttons 251 to
    // 250 + `count`; `choice` is the one checked on entry and the one chosen (1-based)
    // on exit: false when cancelled.
    virtual bool AskChoice(const char* resource, std::span<std::string> texts, int count, int& choice) = 0;
    // The one-line dialog with a caption and a prompt (string ids).
    virtual bool AskLine(int caption, int prompt, std::string& text, int size) = 0;
    virtual void RefreshLinearDialog() = 0;
    // The figure layer is stale and the window repaints.
    virtual void FigureChanged() = 0;
};

class TConstructionCommands {
public:
    explicit TConstructionCommands(TConstructionHost& host) : host_(host) {}

    // Each answers 0 when a step was committed, 12 when cancelled, else the code shown.
    int16_t Box();                               // 610
    int16_t Tetrahedron();                       // 613
    int16_t ConvexHull();                        // 615
    int16_t VertexTypeSolid();                   // 614
    int16_t SpheresStacked(int kind);            // 660, 661, 662: 0 square pyramid, 1 triangular, 2 cube
    int16_t CurvedSolid(int command);            // 632, 623, 635, 636, 631, 622, 620, 626, 625, 633, 634
    int16_t SpheresOfTetrahedra(bool inscribed); // 621, 624
    int16_t DandelinSphere();                    // 674
    int16_t SphereInCone();                      // 638

    // The same after their dialogs.
    int16_t VertexTypeSolid(const std::string& faces, const std::string (&sizes)[5],
                            const std::string& length);
    int16_t SpheresStacked(int kind, const std::string& layers, const std::string& radius);
    int16_t HullOf(const std::string& labels);
    int16_t SpheresOfTetrahedra(bool inscribed, const std::string& list);

    // The prism or pyramid on the plane base of a new, empty window: the base points
    // at z = 0 with their labels, step 300 run and committed, the view fitted. 17 for
    // a base of fewer than 3 or more than 24 points; the executor's code otherwise.
    int16_t SolidOnPlaneBase(const TSolidOnBase& base);

    // The step builders of the faces and curved-objects dialogs, each run at once and
    // kept only when its executor accepts it (a refused step would fail again at every
    // replay): 0, or the code shown.
    // Adds the face (`index` -1) or deletes face `index`; the labels name its vertices.
    int16_t AddOrDeleteFace(const TFaceRec& face, int index, const std::string& labels);
    // Divides a face about its centre (variant 1) or its edges' midpoints (0).
    int16_t SubdivideFace(int face, int variant);
    // Deletes a curved object; nothing for a negative index (answers 12).
    int16_t DeleteSurface(int index);
    // Makes a face (kind 0) or a curved object (kind 1) transparent or opaque again.
    int16_t ToggleTransparency(int kind, int item);

    // The minimum number of points each command needs to be offered (0: always).
    static int PointsNeeded(int command);
    // The menu commands above with their enablers.
    static void Register(TCommandTable& table, TModuleOf<TConstructionCommands> of);

private:
    // Runs the pending step: 0 committed, else its code, shown.
    int16_t Run(bool first, TCommitPolicy policy);
    int16_t Refuse(int16_t code);

    TConstructionHost& host_;
};

} // namespace kv
