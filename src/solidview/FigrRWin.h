#pragma once
// TFigrRWin: the solid-geometry window, the last level above the 3-D view. Its
// document is TSolidDocModel: the view level's document with the values a ".kv3"
// body stores of the engine's window state. A document is read into a fresh model,
// checked and replayed whole before the window takes it; a save goes through the
// framework's atomic writer.

#include <memory>
#include <span>
#include <string>

#include "engine/model/HandOvers.h"
#include "engine/model/StepTypes.h"
#include "solidview/FigrQWin.h"
#include "solidview/commands/ConstructionCommands.h"
#include "solidview/commands/LinearCommands.h"
#include "solidview/commands/SolidListCommands.h"
#include "solidview/commands/TransformCommands.h"
#include "solidview/commands/WindowDialogs.h"
#include "solidview/dialogs/CoordDlg.h"
#include "solidview/dialogs/CurvDlg.h"
#include "solidview/dialogs/FaceDlg.h"
#include "solidview/dialogs/HLDlg.h"
#include "solidview/dialogs/InterDlg.h"
#include "solidview/dialogs/SliceDlg.h"
#include "solidview/dialogs/SphDlg.h"
#include "solidview/dialogs/VolDlg.h"
#include "solidview/model/SolidDocModel.h"
#include "solidview/tools/SolidTools.h"

namespace kv {

class TFigrRWin : public TFigrQWin {
public:
    // `macroWindow`: the window serves as the macro window of another solid window.
    TFigrRWin(TWindow* owner, std::string title, bool macroWindow = false);
    ~TFigrRWin() override;

    TSolidDocModel& SolidDocModel() { return static_cast<TSolidDocModel&>(Model()); }
    const TSolidDocModel& SolidDocModel() const { return static_cast<const TSolidDocModel&>(Model()); }
    bool MadeAsMacroWindow() const { return madeAsMacroWindow_; }

    // --- construction commands (forwarders to the construction module) ---
    TConstructionCommands& Construction() { return construction_; }
    void CmBox() { construction_.Box(); }
    void CmTetrahedron() { construction_.Tetrahedron(); }
    void CmConvexHull() { construction_.ConvexHull(); }
    void CmVertexTypeSolid() { construction_.VertexTypeSolid(); }
    void CmCircumsphere() { construction_.SpheresOfTetrahedra(false); }
    void CmInsphere() { construction_.SpheresOfTetrahedra(true); }
    void CmDandelinSphere() { construction_.DandelinSphere(); }
    void CmSphereInCone() { construction_.SphereInCone(); }
    // "&Linear > &Segmento ou face ...".
    TLinearCommands& Linear() { return linear_; }
    // What the solid window's tool rows (SolidKind()) reach it through. The right press
    // of each mode is its tool's: 122 edits a typed point's formulas, 125 recentres the
    // view (the solid's rows); 123 and 124 rename, attach or edit texts and pictures
    // (the engine's).
    TSolidToolHost& SolidTools();
    // "&Ponto > &Interseção de reta e > &Plano ...": the dialog proposes the newest two
    // points and the first three; 4 when the figure has no room for the point.
    void ShowLinePlaneDialog();
    // "&Transf": the transformations in space.
    TSpaceTransformCommands& Transforms() { return transforms_; }
    // The mirror dialog on the plane of three points, its "desenhar" the reflection in space.
    void ShowPlaneMirrorDialog();
    // Ctrl+W: the scene box, view centre and observer taken from the figure again, and
    // the view fitted to the scene.
    void RestoreSceneView();
    // The step builders of the faces and curved-objects dialogs.
    int16_t AddOrDeleteFaceStep(const TFaceRec& face, int index, const std::string& labels) {
        return construction_.AddOrDeleteFace(face, index, labels);
    }
    int16_t SubdivideFaceStep(int face, int variant) { return construction_.SubdivideFace(face, variant); }
    bool DeleteSurfaceStep(int index) { return index >= 0 && construction_.DeleteSurface(index) != 12; }
    int16_t ToggleTransparencyStep(int kind, int item) {
        return construction_.ToggleTransparency(kind, item);
    }
    // The prism (variant 1) or pyramid (0) on the base points `base` of a plane window's
    // tables, moved by `offset` (dx, dy, height), built in this window while it is
    // still empty; the window is painted at once. 0, or the code shown.
    int16_t BuildSolidOnPlaneBase(int variant, int n, const int16_t* base, std::span<const TVec2> points,
                                  std::span<const TPointAttr> attrs, TVec3 offset);

    // --- lists, condensing, counts and colours of all faces ("&Outros", FigrRLists.cpp) ---
    TSolidListCommands& SolidLists() { return solidLists_; }
    void CmFaceList() { solidLists_.FaceList(); }
    void CmSurfaceList() { solidLists_.SurfaceList(); }
    void CmEulerCounts() { solidLists_.EulerCounts(); }
    void CmAllFacesTransparent() { solidLists_.AllFacesStep(StepTypeAllFacesTransparent); }
    void CmAllFacesWhite() { solidLists_.AllFacesStep(StepTypeAllFacesWhite); }
    // The measurements dialog over the scene with every label shown; the labels are
    // put back as they were when it closes.
    void EditSceneMeasurements();

    // --- the document ---
    // The window's own slots of "korvane3.ini", each taken into its domain.
    void StoreKindSettings() override;
    void TakeKindSettings() override;

    // --- printing and the metafile picture ---
    // Nothing to draw (and success) while the history is empty; a ray-traced view
    // prints ray traced, band by band.
    bool RenderForPrint(TDeviceContext* dc) override;
    // A ray-traced view goes into a metafile as its dotted hidden-line picture.
    TDeviceContext& DrawToMetafile(TDeviceContext& dc) override;
    // Nothing while the window prints: a paint then would draw the screen's layers with
    // the printed area's view, and a ray-traced layer would prepare the ray caster
    // anew while the printout's rows are being cast with it. A scroll position of the
    // coordinates dialog waiting for its frame is moved to before the frame is painted.
    void Paint(TDeviceContext& dc) override;

    // --- colours picked for the faces and curved-objects dialogs ---
    // Codes 4 (face), 5 (curved object's fill) and 6 (its line) become a colour step
    // on the object the dialog has chosen; other codes go to the engine.
    void ColorChanged(int32_t code) override;

    // --- the window's modeless dialogs (opened by the window dialogs module) ---
    TWindowDialogs& WindowDialogs() { return windowDialogs_; }
    TSphDlg* SphereDialog();
    // The coordinates dialog, made on first use, set to point p and shown.
    void ShowCoordDialog(int point);
    TCoordDlg* CoordDialog();
    TVolDlg* VolumeDialog();
    TSliceDlg* SliceDialog();
    THLDlg* HighlightDialog();
    TSegIntDlg* SegIntDialog();
    TSurfIntDlg* SurfIntDialog();
    TCurvDlg* CurvDialog();
    // The curved-objects dialog's restoring actions: the step 379 that deleted curved
    // object `index`, or the step 384 that made it transparent, taken out of the
    // history (THistory::RemoveStep). True when done.
    bool RestoreSurface(int index);
    bool RemoveSurfaceTransparency(int index);
    // The object the curved-objects dialog has chosen, drawn over the picture while
    // the dialog is on the screen; -1 for none.
    int HighlightedSurface() const;

    // --- the faces dialog ---
    TFaceDlg* FaceDialog();
    // After a step that changed the faces: the dialog's list anew, its first entry
    // selected.
    void RefreshFaceDialog();
    // A new or another document: the faces dialog lists its faces.
    void ClearDocument() override;
    // After a document was taken (a row of SolidKind()): the faces dialog lists its
    // faces, the document's dialogs open.
    void DocumentTaken();

    // --- the plane cuts (the cut module); true when the cut was made ---
    bool CutByEquation(const TCutRequest& r, const std::string& a, const std::string& b, const std::string& c,
                       const std::string& d) override {
        return cuts_.CutByEquation(r, a, b, c, d) == 0;
    }
    bool CutByThreePoints(const TCutRequest& r, const std::string& points) override {
        return cuts_.CutByThreePoints(r, points) == 0;
    }
    bool CutByPointAndLines(const TCutRequest& r, const std::string& point, const std::string& line,
                            const std::string& line2, bool parallel) override {
        return cuts_.CutByPointAndLines(r, point, line, line2, parallel) == 0;
    }

protected:
    // Starts an empty document, then (unless a macro window) opens the start-up
    // document; shows the toolbar when the settings said it was open.
    void SetupWindow() override;
    // The construction commands with their enablers.
    void SetupCommands(TCommandTable& table) override;

private:
    // Condensing's window side (see TSolidListHost).
    bool MayRebuildDocument();
    std::unique_ptr<TSolidModel> BlankDocument() const;
    void TakeRebuiltDocument(TSolidModel& made);

    // The highlighted curved object over the picture (see HighlightedSurface).
    void DrawCurvedHighlight(TDeviceContext& dc);

    // The window as its command modules and dialogs see it (FigrRWin.cpp).
    struct THosts;
    std::unique_ptr<THosts> hosts_;
    TSolidListCommands solidLists_;
    TCutCommands cuts_;
    TConstructionCommands construction_;
    TLinearCommands linear_;
    TSpaceTransformCommands transforms_;
    TWindowDialogs windowDialogs_;
    int curvHighlight_ = -1;
    bool madeAsMacroWindow_;
};

} // namespace kv
