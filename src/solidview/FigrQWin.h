#pragma once
// TFigrQWin: the 3-D view level that the solid and the spherical windows stand on.
// It looks at the solid model: the display mode and view options, the scene box and
// the observer, fitting the 2-D view to the scene, the visibility of points, the
// hidden-line drawing of the axes and the highlighted segments, and the upkeep of
// the scene after every replay and change of the figure. Its document is
// TSolidViewModel; the drawing lives in paint/, the commands in commands/.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Bitmap.h"
#include "solid/FigrPSWin.h"
#include "solidview/commands/CutCommands.h"
#include "solidview/commands/DisplayCommands.h"
#include "solidview/commands/ObserverCommands.h"
#include "solidview/commands/RotationAnimation.h"
#include "solidview/commands/SolidDialogCommands.h"
#include "solidview/commands/ViewCommands.h"
#include "solidview/dialogs/ObsDlg.h"
#include "solidview/dialogs/PolyLibDlg.h"
#include "solidview/model/SolidViewModel.h"
#include "solidview/paint/Axes.h"
#include "solidview/paint/RayCaster.h"
#include "solidview/paint/Scene.h"
#include "solidview/paint/ViewContext.h"
#include "solidview/paint/Visibility.h"

namespace kv {

class TBinaryReader;
class TBinaryWriter;

// What a variant of the level names: menu, help, files and document kind.
struct TSolidViewKindResources {
    const char* menu;
    const char* help;
    const char* kindName;
    const char* settingsFile;
    int32_t documentKind;
    int filterString;
    const char* extension;
};
const TSolidViewKindResources& SolidViewKindResources(bool spherical);

class TFigrQWin : public TFigrPSWin {
public:
    // `model` is the document of a level above (null: the view level's own).
    TFigrQWin(TWindow* owner, std::string title, bool spherical,
              std::unique_ptr<TSolidViewModel> model = nullptr);
    ~TFigrQWin() override;

    TSolidViewModel& SolidViewModel() { return static_cast<TSolidViewModel&>(Model()); }
    const TSolidViewModel& SolidViewModel() const { return static_cast<const TSolidViewModel&>(Model()); }
    bool IsSphericalVariant() const { return spherical_; }
    TSolidViewOptions& ViewOptions() { return SolidViewModel().view; }
    int16_t DisplayMode() const { return SolidViewModel().view.mode; }
    THighlightList& Highlights() { return SolidViewModel().highlights; }

    // --- modules ---
    TSolidViewCommands& ViewCommands() { return commands_; }
    TObserverCommands& ObserverCommands() { return observer_; }
    TSolidDialogCommands& DialogCommands() { return dialogCommands_; }
    // The dialog commands of the 3-D view level over the engine's: the altitudes and
    // this level's dialog commands, the rows the solid and the spherical kinds share.
    static void RegisterDialogs(TDialogCommandTable& table);
    // The view level's document rows, which the solid and the spherical kind keep: the
    // scene follows a figure taken or slowly replayed, and steps given back keep it.
    static void RegisterDocumentRows(TConstructionKind& kind);
    // "P&olígono regular ...": a regular polygon as a face (the newRegularPolygon row of
    // the kinds on this level).
    static void NewRegularPolygonOf(TCommandTarget& window) {
        static_cast<TFigrQWin&>(window).commands_.NewRegularPolygon();
    }
    // The tool rows of the 3-D view level over the engine's: mode 122 takes no left
    // press (points in space move through the solid window's own row; the plane's drag
    // does not serve here), and its right press edits a typed point's formulas.
    static void RegisterTools(TToolTable& table);
    // Every row of the 3-D view level (dialogs, document rows, the solid's steps, the
    // point rule, the fit, the face polygon, tools and painters): the view level's
    // value, and the solid's before it lays its own rows over them.
    static void RegisterViewRows(TConstructionKind& kind);
    TDisplayCommands& Display() { return display_; }

    // --- the scene ---
    void ComputeSceneBox();
    void ExtendBoxBySurface(int surface, TVec3& lo, TVec3& hi) const;
    void CorrectObserver();
    void FitViewToScene();
    void ComputeAxisLengths();
    // The drawing context of this window now (its model, view, mode and pens).
    TSolidViewContext ViewContext() const;

    // --- visibility ---
    bool IsPointVisible(TVec3 p) const;
    using TFigr10Win::IsPointVisible;
    // The points' visible flags for the figure, the eye, the mode and the area as they
    // stand: brought up to date where one of them changes (the points projected, the
    // mode or an option switched), so that a drawing only reads them.
    virtual void UpdateAllPointVisibility();
    // The points' places in the picture, then their visible flags.
    void ProjectPoints(int index) override;

    // --- the view's painters' parts (ViewPainters.h) ---
    // The scene of the current mode for the layer, a printout or a trace, over the
    // edge list the faces' changes left; point visibility through a screen grid.
    void DrawScene(TDeviceContext& dc, const TSolidViewContext& ctx);
    // The scene of the current mode with the axes, curves, highlights, points and texts.
    void DrawSceneAndTexts(TDeviceContext& dc);
    // A context for one drawing with its screen grid: the one the visible flags were
    // judged with while it fits, else `grid` built anew; none with hidden lines shown.
    TSolidViewContext DrawingContext(TVisibilityGrid& grid) const;

    // --- the scene by display mode (forwarders to the display commands) ---
    void SetDisplayMode(int16_t mode) { display_.SetDisplayMode(mode); }
    void CmHighlights() { display_.ToggleHighlights(); }
    // Curved object `index` over the painted figure in "rubro", width 2 (nothing more
    // for a negative index), then the points and labels again.
    void HighlightSurface(TDeviceContext& dc, int index);
    // The highlighted object alone over a painted figure, then the points and labels.
    void DrawSurfaceHighlight(TDeviceContext& dc, int index);
    void DrawAllSurfaces(TDeviceContext& dc, bool leaveOut);
    // The ray-traced picture of the drawing area, blitted once; false when stopped
    // (finished rows stay, the rest is background).
    bool DrawRayTraced(TDeviceContext& dc);
    // Worker threads of the ray tracer (0: as many as the machine has).
    void SetRayTraceThreads(int threads);
    // The whole picture straight into one context (a printed page, a metafile): the
    // traces, then the scene of the display mode (a ray-traced one too), the axes, the
    // curved objects, the highlighted segments, the points and the texts.
    void DrawWholePicture(TDeviceContext& dc);
    // While one lives, the figure's points' pixels and visible flags, its faces' boxes
    // and the grid they are judged by are tables of the window's own, lent to the figure
    // and first filled as the screen's: a printout or a metafile works out its own area's
    // in them, and the screen's stay as they were. An inner one shares the outer's.
    class TOffScreenScope {
    public:
        explicit TOffScreenScope(TFigrQWin& window);
        ~TOffScreenScope();
        TOffScreenScope(const TOffScreenScope&) = delete;
        TOffScreenScope& operator=(const TOffScreenScope&) = delete;

    private:
        TFigrQWin& w_;
        bool lent_ = false;
    };

    // --- the observer and the view options (forwarders to the observer commands) ---
    TObsDlg* ObserverDialog();
    void ObserverNearer() { observer_.ObserverNearer(); }
    void ObserverFarther() { observer_.ObserverFarther(); }
    void ObserverFar() { observer_.ObserverFar(); }
    void ObserverIsometric() { observer_.ObserverIsometric(); }
    void RotateObserverSideways(int turn) { observer_.RotateObserverSideways(turn); }
    void CmTurnLeft() { RotateObserverSideways(1); }
    void CmTurnRight() { RotateObserverSideways(-1); }
    void TiltObserver(bool up) { observer_.TiltObserver(up); }
    void CmTiltUp() { TiltObserver(true); }
    void CmTiltDown() { TiltObserver(false); }
    void AskRotationStep() { observer_.AskRotationStep(); }
    void AskAxisLengths() { observer_.AskAxisLengths(); }
    void ShowCoordinateDialog() { commands_.ShowCoordinateDialog(); }

    // --- highlighted segments ---
    void DrawHighlights(TDeviceContext& dc);
    void FreeHighlights() { Highlights().clear(); }
    void WriteHighlights(TBinaryWriter& out) const;
    int16_t ReadHighlights(TBinaryReader& in);

    // --- commands (forwarders to the view commands) ---
    int16_t EditPointXYZ(int point) { return commands_.EditPointXYZ(point); }
    void EditClickedPoint(TPoint pixel) { commands_.EditClickedPoint(pixel); }
    // Mode 122's right press: the typed point's formulas edited, not while the
    // figure turns.
    void EditTypedPointAt(TPoint pixel) {
        if (!rotation_.Running()) EditClickedPoint(pixel);
    }
    int16_t AddLibrarySolidStep(int16_t type, const std::string& edge, int colour, bool mirror) override {
        return commands_.AddLibrarySolidStep(type, edge, colour, mirror);
    }
    TPolyLibDlg* PolyLibDialog();
    void CmCubePyramid() { commands_.CmCubePyramid(); }
    void CmAltitudeLines() { commands_.CmAltitude(1); }
    void CmAltitudePlanes() { commands_.CmAltitude(2); }

    // The sphere dialog's "desenhar": shows its own code and answers it.
    int16_t AddSphereByCentre(const std::string& centre, const std::string& radius, const std::string& point,
                              bool noPoint) {
        return dialogCommands_.AddSphereByCentre(centre, radius, point, noPoint);
    }
    // 0, or 2 (nothing replayed) when p is not a defined point.
    // A move from the coordinates dialog ends a running rotation animation first: the
    // move stands on the figure as it was, and the animation's restore cannot undo it.
    int16_t MovePointGroup(int p, TVec3 place) {
        if (rotation_.Running()) rotation_.Stop();
        return dialogCommands_.MovePointGroup(p, place);
    }
    bool FindSurfacesOfKind(int k, int16_t kind, int16_t* out) const {
        return kv::FindSurfacesOfKind(Figure(), k, kind, out);
    }
    // "volume = ..." for the points the text lists; false with fewer than four.
    bool VolumeText(std::string& text);
    void JitterDirection(TVec3& v) { kv::JitterDirection(v, Random()); }
    // The plane cuts the cut dialog runs: nothing at this level (true); the solid
    // window cuts.
    virtual bool CutByEquation(const TCutRequest&, const std::string&, const std::string&, const std::string&,
                               const std::string&) {
        return true;
    }
    virtual bool CutByThreePoints(const TCutRequest&, const std::string&) { return true; }
    virtual bool CutByPointAndLines(const TCutRequest&, const std::string&, const std::string&,
                                    const std::string&, bool) {
        return true;
    }

    // --- the rotation animation ("A&nim > &Unidade de rotação") ---
    TRotationAnimation& Rotation() { return rotation_; }
    // While it runs, every command (a menu item, an accelerator) ends it first and then
    // runs, "A&nim > &Unidade de rotação" itself only ends it; closing the window ends
    // it before the document is asked about; keys typed between its frames are its keys;
    // mouse presses on the figure do nothing.
    bool Command(int id) override;
    bool CanClose() override;
    bool EvKeyDown(const TKeyChord& key) override;
    void EvTimer(int id) override;
    void EvLButtonDown(const TMouseInfo& mouse) override;

    // --- overrides ---
    void UpdateMenu(int redraw) override;
    void ClearDocument() override;
    void ReplayHistory(std::string* listing, int replayFlag) override;
    // The 3-D kinds' fit of the view (their row of FitViewToFigure): the scene box,
    // the view fitted to it and the points projected (the spherical view stays).
    void FitSceneToFigure(bool extend);
    void RedrawScene(bool refit) override;
    void DrawAxes3D(TDeviceContext& dc) override;
    // The right press goes to the mode's tool (the kind's rows, then the engine's).
    void EvRButtonDown(const TMouseInfo& mouse) override;

protected:
    // The regular-polygon face is greyed while the kind has no executor for its step.
    void SetupCommands(TCommandTable& table) override;
    void ShowCommittedStep(TCommitPolicy policy) override;
    void ShowReplayStep(int position) override;

private:
    // The scene after the figure changed: edge list, box, camera and projected points.
    void UpdateScene();
    // Steps given back: the figure is rebuilt with its scene as it stood.
    void RebuildGivenBackScene();
    // What follows the faces alone (the edge list), wherever they change: a replay, a
    // commit, steps given back, a document taken or cleared.
    void FacesChanged();
    TAxes3DLook AxesLook() const;

    // The open observer dialog shows where the observer now stands.
    void RefreshObserverDialog();

    // The library dialog's list takes this font slot of the window.
    static constexpr int PolyLibListFontSlot = 6;
    static constexpr int RotationFrameTimer = 0x4B52;

    bool spherical_;
    // Kept between drawings, so that a redraw allocates nothing new.
    TDepthOrder depth_;
    TVisibilityGrid visibilityGrid_;
    // The tables a TOffScreenScope lends, made at the first drawing off the screen.
    struct TOffScreenTables {
        TFixedTable<uint8_t> visible;
        TFixedTable<int32_t> screenX, screenY;
        TFixedTable<TFaceBox> faceBoxes;
        TVisibilityGrid grid;
        bool lent = false;
    };
    TOffScreenTables offScreen_;
    void SwapOffScreenTables();
    TRayCaster caster_;
    std::unique_ptr<TRayTracePool> rayPool_;
    int rayThreads_ = 0;
    std::vector<TColorRef> rayPixels_;
    TBitmap rayPicture_;
    // The window as its command modules and dialogs see it (FigrQWin.cpp).
    struct THosts;
    std::unique_ptr<THosts> hosts_;
    TSolidViewCommands commands_;
    TObserverCommands observer_;
    TSolidDialogCommands dialogCommands_;
    TDisplayCommands display_;
    TRotationAnimation rotation_;
};

} // namespace kv
