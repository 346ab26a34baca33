#pragma once
// TFigrEWin: the plane window proper. Its flags choose Euclidean or hyperbolic
// geometry, the hyperbolic model and whether it is a macro window; the per-kind
// resources follow from them. It keeps the plane slots of the settings file and
// answers whether a point lies outside the hyperbolic model.

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/model/HandOvers.h"
#include "framework/Dialogs.h"
#include "plane/BouncePath.h"
#include "plane/FigrDWin.h"
#include "plane/PlaneSettings.h"
#include "plane/io/PlaneBlocks.h"

namespace kv {

inline constexpr int32_t DocKindPlane = 625;
inline constexpr int32_t DocKindHyperbolic = 441;
inline constexpr int16_t PlaneFormatVersion = CurrentFormatVersion;
inline constexpr int PlaneFilterString = 640;      // "Arquivos Figr2D (*.KV2)|*.kv2"
inline constexpr int HyperbolicFilterString = 641; // "Arquivos FigrH (*.KVH)|*.kvh"
inline constexpr int DiskInsideString = 247;       // "interior do disco"
inline constexpr int CmHalfPlaneId = 909;
inline constexpr int HalfPlaneItemString = 857; // "&Semi-plano superior": offered in the disk
inline constexpr int DiskItemString = 858;      // "Di&sco interior": offered in the half-plane
inline constexpr int ModelSlot = 10;            // the model's inside in hyperbolic windows
inline constexpr int16_t WhitePaletteIndex = 1;
// A point this close to the model's boundary counts as outside.
inline constexpr Real DomainMargin = 1e-16L;

class TWindowFactory;

// What the kind decides.
struct TPlaneKindResources {
    const char* menu;
    const char* help;
    int32_t documentKind;
    const char* settingsFile;
    const char* programName;
    int filterString;
    const char* extension;
    int backgroundSlot;
};
const TPlaneKindResources& PlaneKindResources(bool hyperbolic);

// The modeless dialogs of the plane commands, by the resource they are keyed by in
// the window's dialog table.
enum class TPlaneDialog : uint8_t {
    Parallels,           // PARA
    CommonPerpendicular, // COMMPERP
    PointByCoordinates,  // XYINPUT
    AttachFigure,        // GLUE2
    PointOnPolygon,      // POLYPT
    Hypercycle,          // EQUIDIST
    Horocycle,           // HOROCYC
    LineByEquation,      // EQNLN
    CircleByEquation,    // EQNCI
    PoincareCircle,      // POINCARE
    FivePointConics,     // CONIC5PT
    ThreePointConics,    // CONIC3PT
};
inline constexpr int PlaneDialogCount = 12;
// The dialog resource of a slot.
const char* PlaneDialogResource(TPlaneDialog which);

class TFigrEWin : public TFigrDWin {
public:
    TFigrEWin(TWindow* owner, std::string title, bool hyperbolic, bool halfPlane, bool macroWindow);
    ~TFigrEWin() override;

    bool IsMacroWindow() const { return macroWindow_; }
    const TPlaneKindResources& Resources() const { return PlaneKindResources(IsHyperbolic()); }

    // Hyperbolic windows: outside the half-plane (y below the margin) or the disk.
    bool IsOutsideDomain(TVec2 point) const override;

    // The plane slots of the settings file from the window, and back (in domain only).
    TPlaneSettings CurrentPlaneSettings();
    void ApplyPlaneSettings(const TPlaneSettings& settings);
    void StoreKindSettings() override;
    void TakeKindSettings() override;

    // --- painting (PlanePaint.cpp) ---
    // Hyperbolic windows: the lines, circles, hypercycles and horocycles, also with
    // an empty history; Euclidean windows as the level below.
    void DrawFigureLayer(TDeviceContext& dc) override;
    void DrawHypercycles(TDeviceContext& dc);
    void DrawHorocycles(TDeviceContext& dc);
    void DrawHypercycle(TDeviceContext& dc, int i);
    void DrawHorocycle(TDeviceContext& dc, int i);
    // The model filled in colour slot 10 with a black rim (hyperbolic windows only).
    void DrawModelBoundary(TDeviceContext& dc);
    // The framework's background, then the model.
    void PaintBackground(TDeviceContext& dc) override;
    // The bounce path (BouncePath.cpp): on the top layer, and over the traces of
    // printouts (Euclidean windows) and metafile pictures.
    void DrawBouncePath(TDeviceContext& dc) override;
    // One printed document: the model, the traces, the bounce path, the temporary-trace
    // marks and the figure, clipped to the printed area, with the fonts at the printer's size. The
    // paper keeps its own colour.
    bool RenderForPrint(TDeviceContext* dc) override;
    // The metafile picture (area, fonts and flag set by the caller): the background
    // only when colours are kept, then the traces, the bounce path and the figure.
    TDeviceContext& DrawToMetafile(TDeviceContext& dc) override;
    // Nothing while printing; a pending data sample is collected first; a macro
    // window keeps its macro caption, any other its document title.
    void Paint(TDeviceContext& dc) override;

    // Hyperbolic windows: the other model. The points are carried over, the menu item
    // offers the way back, the view is the new model's default and the figure is
    // rebuilt.
    void CmHalfPlane();
    // The lists' line of a circle (Coasters.cpp).
    bool DescribeCircle(int circle, std::string& out, bool firstPointOnly, bool withMeasures,
                        bool withEquation) override;

    // Where a macro window goes: right of the screen's middle, below a title and a
    // menu bar and stepped down by 20 pixels for `random` mod 5, a square of 3/8 of
    // the screen's width.
    static TWindowRect MacroWindowPlace(int screenWidth, int captionHeight, int menuHeight, int32_t random);

    // Whether the mouse-mode toolbar should open (from the settings file).
    bool ToolbarWanted() const { return toolbarWanted_; }

    // --- the modeless dialogs of the plane commands (in the dialog table) ---
    // The dialog of a slot; nullptr until a command first opens it.
    TDlg* PlaneDialog(TPlaneDialog which) const;
    // Opens a slot's dialog: the first time `make` builds it and it is created; later
    // it is only shown again (also after it was hidden or the window was created
    // anew). nullptr when nothing could be made or created.
    TDlg* ShowPlaneDialog(TPlaneDialog which, const std::function<std::unique_ptr<TDlg>()>& make);

    // The line menu's items that need a line (the submenus greyed by position) grey
    // their commands too, so that opening the line menu does not enable them again.
    TCommandEnabler QueryCommand(int id) override;

    // --- the document body (PlaneDocument.cpp) ---
    // The kind's blocks with the engine's and the framework's between them; a body
    // that ends early, runs on past its last block or names what is not there is
    // refused with 11 and the open document stays.
    bool WriteBody() override;
    int ReadBody(TDocumentModel& into) override;
    // The header, then the whole body into scratch objects: 11 for any file the
    // reader would refuse, before anything of the window changes.
    int CheckDocumentFile() override;
    // A document read whole has its figure rebuilt from its history without the
    // window, so that it can be drawn before (or without) being taken.
    int CompleteModel(TDocumentModel& model) override;
    // A new document keeps none of the lists and names of the one before.
    void ClearDocument() override;
    // The head blocks' record a save would write now.
    TPlaneDocValues PlaneValues();

    // --- conics (Conics.cpp): the lists are those of PlaneModel() ---
    // The curves with the conics, for whole-figure traces.
    void DrawShapes(TDeviceContext& dc) override;

    // ===== enablers, model switch, autoextend and solids (PlaneEnablers.cpp) =====
    void SetupEnablerCommands(TCommandTable& table);
    // Whether the figure can serve a command of the plane menus' own table; nullopt
    // for a command the table does not name. Asked whatever the command's handler.
    std::optional<bool> PlaneCommandAllowed(int id) const;
    // The enabler of those commands: a command without a handler stays greyed.
    void CePlaneCommand(TCommandEnabler& ce);
    // After a step the Poincaré circle dialog and the fill dialog (when shown) list
    // the figure again, after the engine's dialogs (nothing while a point is dragged).
    void AddDialogRefreshes();

    // A solid built in a new 3-D window on a polygon of this window: handed to the
    // solid kind through the window factory, whose receiver opens the 3-D window and
    // builds the solid there (0, or the code of what failed; 3: the window could not
    // be made).
    using TSolidOnBase = kv::TSolidOnBase;
    // The factory the window reaches other kinds through (the launcher's; nullptr: none).
    void SetKindFactory(const TWindowFactory* factory) { kindFactory_ = factory; }
    const TWindowFactory* KindFactory() const { return kindFactory_; }
    // Whether a solid kind is registered that takes a solid on a base: the solid
    // commands stay greyed otherwise.
    bool HasSolidBuilder() const;
    // The SOLID dialog, its checks and the hand-over: 0, -1 cancelled, 1 fewer than 3
    // points, no solid kind or a number that does not evaluate, 17 fewer than 3 base
    // points, 2 a base or foot point that is not there, 14 a height below 1e-16, or
    // the receiver's code.
    int16_t BuildSolidFromBase(bool prism);
    void CmPrism();
    void CmPyramid();
    // ===== end enablers =====

    // ===== modeless plane commands (PlaneModelessCommands.cpp) =====
    void SetupModelessCommands(TCommandTable& table);
    // The commands that open a do/undo dialog of the window; (H) hyperbolic only.
    static constexpr int CmPointByCoordinatesId = 789, CmParallelsId = 775, CmCommonPerpendicularId = 665,
                         CmAttachFigureId = 809, CmPointOnPolygonId = 891, CmHypercycleId = 835,
                         CmHorocycleId = 836;
    // The first "do" of the point on a polygon puts the point at this typed parameter.
    static constexpr const char* PolygonPointDefaultParameter = "1.75";

private:
    // Point by coordinates: the first opening shows the axes.
    void CmPointByCoordinates();
    // Parallels through a point: nothing without a line and a point off it, or
    // without room for the points and lines the step makes.
    void CmParallels();
    // (H) The common perpendicular of two lines.
    void CmCommonPerpendicular();
    // A copy of a figure attached along sides (Euclidean).
    void CmAttachFigure();
    // A point on the polygon of the last three points.
    void CmPointOnPolygon();
    // (H) Hypercycle and horocycle of a line and a point; nothing with a full table.
    void CmHypercycle();
    void CmHorocycle();
    // Opens the slot's dialog for the dialog command and undo type with two texts.
    void ShowDoUndoDialog(TPlaneDialog which, int16_t command, int16_t undoType, const std::string& text1,
                          const std::string& text2);

public:
    // ===== end modeless plane commands =====

    // ===== step dialog commands (PlaneStepCommands.cpp) =====
    void SetupStepDialogCommands(TCommandTable& table);
    // Each command asks for its operands in a modal dialog, builds one step, runs
    // it and commits it; a refused or failed step leaves the history and the tables
    // as they were and its code is shown. Cancelling does nothing.
    void CmRandomPointOnSegment();                          // 730, step 81
    void CmRandomPointOnCircle();                           // 731, step 82
    void CmPolygonCentroid() { CentroidCommand(2); }        // 765, step 108
    void CmVertexCentroid() { CentroidCommand(0); }         // 766, step 108
    void CmTranslate() { TranslateCommand(false); }         // 751, step 145
    void CmGlideReflect() { TranslateCommand(true); }       // 756, step 150
    void CmInvert();                                        // 802, step 148
    void CmRectCircleArray() { CircleArrayCommand(false); } // 663, step 167
    void CmTriCircleArray() { CircleArrayCommand(true); }   // 664, step 168
    void CmBrocardPoint();                                  // 732, step 126
    void CmFermatPoint();                                   // 725, step 125

private:
    // Runs the pending step as a first execution and commits it on 0. Otherwise the
    // step is dropped, whatever it reserved or made is given back and the code is
    // shown (a full history refuses the commit with 4). True when committed.
    bool CommitDialogStep();
    void CentroidCommand(int16_t variant);
    void TranslateCommand(bool glide);
    void CircleArrayCommand(bool triangular);
    // What a transformation does after its step was committed.
    void AfterTransformation();

public:
    // ===== end step dialog commands =====

    // ===== bounce path (BouncePath.cpp) =====
    void SetupBounceCommands(TCommandTable& table);
    // "Sal&tar ..." (806): the dialog BNCE, "ativar" through SetBouncePath.
    void CmBounce();
    // "ativar": the labels of the start and direction points and the number of
    // impacts. 0; 2 (fewer than two defined points), 122 (the same point twice),
    // 14 (no positive whole number), 17 (more than 1000). On success the start
    // object is taken, the path shown and the document marked modified.
    int16_t SetBouncePath(std::string_view points, std::string_view impacts);
    // "desativar".
    void HideBouncePath();
    bool BouncePathShown() const { return PlaneModel().bounce.shown; }
    TBounceKind BounceStartKind() const { return PlaneModel().bounce.startKind; }
    int16_t BounceStartIndex() const { return PlaneModel().bounce.startIndex; }
    // A cleared or read document shows no path.
    void ClearBouncePath();
    // The path as it is drawn now, empty while it is off or its two points are not
    // both defined; built again only when the figure, the view or the settings changed.
    const std::vector<TVec2>& CurrentBouncePath();
    long BouncePathBuilds() const { return bounce_.cache.Builds(); }

private:
    // The path's mirrors and its last drawing; what the path is lives in the model.
    struct TBounceState {
        TBounceScene scratch;
        TBounceCache cache;
    };
    TBounceState bounce_;

public:
    // ===== end bounce path =====

protected:
    void SetupWindow() override;
    // Then the dialogs of a document read during the set-up.
    void ShowWidget() override;
    // The modeless dialogs go first, then the levels below (which keep the settings).
    void CleanupWindow() override;
    void SetupCommands(TCommandTable& table) override;
    // The values read with the document become the window's, then the figure is rebuilt.
    void EngineDocumentTaken() override;

private:
    bool macroWindow_ = false;
    const TWindowFactory* kindFactory_ = nullptr;
    // Settings kept for the commands of later levels.
    TPlaneSettings kept_;
    bool toolbarWanted_ = false;
    // The model's default view is set again at the first paint, when the client
    // area has its real size (at set-up it may be a sliver that widens the view).
    bool modelViewPending_ = false;
    // The document's values the engine's levels keep in the window: into the model
    // before a save, and from it when a document is taken.
    void StoreWindowValues();
    void TakeWindowValues();
    // The symbol characters the window uses now.
    std::array<int16_t, PlaneSymbolCount> CurrentSymbols();
    bool SliderShown(int variable);
    // After a document was taken: its sliders and toolbar (once the window is on
    // the screen), its picture.
    void ReopenDocumentDialogs();
    bool documentDialogsPending_ = false;
    void LoadDocumentBackground();
    // The commands under the line menu's items that need a line.
    std::vector<int> commandsNeedingLines_;
};

} // namespace kv
