#pragma once
// TFigrEWin: the plane window proper. Its flags choose Euclidean or hyperbolic
// geometry, the hyperbolic model and whether it is a macro window; the per-kind
// resources follow from them. It keeps the plane slots of the settings file, the
// document body and the modeless dialogs, and answers whether a point lies outside
// the hyperbolic model. Its commands live in modules by topic (plane/commands); the
// handlers the level names forward to them. Painting: PlanePaint.cpp.

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/model/HandOvers.h"
#include "framework/CommandIds.h"
#include "framework/Dialogs.h"
#include "plane/FigrDWin.h"
#include "plane/commands/BounceCommands.h"
#include "plane/commands/ConicCommands.h"
#include "plane/commands/EquationCommands.h"
#include "plane/commands/MarkCommands.h"
#include "plane/commands/ModelessCommands.h"
#include "plane/commands/PlaneRules.h"
#include "plane/commands/SolidCommands.h"
#include "plane/commands/StepDialogCommands.h"
#include "plane/io/PlaneBlocks.h"
#include "plane/model/PlaneSettings.h"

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

class TConicDlg;
class TConicRecDlg;
class TPoincareDlg;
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
    // Where a macro window goes: right of the screen's middle, below a title and a
    // menu bar and stepped down by 20 pixels for `random` mod 5, a square of 3/8 of
    // the screen's width.
    static TWindowRect MacroWindowPlace(int screenWidth, int captionHeight, int menuHeight, int32_t random);

    // The plane slots of the settings file from the window, and back (in domain only).
    TPlaneSettings CurrentPlaneSettings();
    void ApplyPlaneSettings(const TPlaneSettings& settings);
    // The head blocks' record a save would write now.
    TPlaneDocValues PlaneValues();

    // The factory the window reaches other kinds through (the launcher's; nullptr: none).
    using TSolidOnBase = kv::TSolidOnBase;
    void SetKindFactory(const TWindowFactory* factory) { kindFactory_ = factory; }
    const TWindowFactory* KindFactory() const { return kindFactory_; }

    // --- the modeless dialogs of the plane commands (in the dialog table) ---
    // The dialog of a slot; nullptr until a command first opens it.
    TDlg* PlaneDialog(TPlaneDialog which) const;
    // Opens a slot's dialog: the first time `make` builds it and it is created; later
    // it is only shown again (also after it was hidden or the window was created
    // anew). nullptr when nothing could be made or created.
    TDlg* ShowPlaneDialog(TPlaneDialog which, const std::function<std::unique_ptr<TDlg>()>& make);

    // ===== modules, the handlers this level names, and overrides =====
    // The bounce path (806), the commands that build one step from a modal dialog,
    // those that open a do/undo dialog of the window, the marks (971, 846..849),
    // lines and circles by equations (831, 832), the conics (1168, 719), solids on
    // a plane base (611, 612) and the enablers of the plane menus' own commands.
    TBounceCommands& Bounce() { return bounce_; }
    TStepDialogCommands& StepDialogs() { return stepDialogs_; }
    TModelessCommands& ModelessCommands() { return modeless_; }
    TMarkCommands& Marks() { return marks_; }
    TEquationCommands& Equations() { return equations_; }
    TConicCommands& Conics() { return conics_; }
    const TConicCommands& Conics() const { return conics_; }
    TSolidCommands& Solids() { return solids_; }
    const TPlaneRules& Rules() const { return rules_; }

    // The commands that open a do/undo dialog of the window, besides CmCoordinatesId,
    // which other windows' menus share.
    static constexpr int CmParallelsId = TModelessCommands::CmParallelsId,
                         CmCommonPerpendicularId = TModelessCommands::CmCommonPerpendicularId,
                         CmAttachFigureId = TModelessCommands::CmAttachFigureId,
                         CmPointOnPolygonId = TModelessCommands::CmPointOnPolygonId,
                         CmHypercycleId = TModelessCommands::CmHypercycleId,
                         CmHorocycleId = TModelessCommands::CmHorocycleId;

    void CmBounce() { bounce_.CmBounce(); }
    int16_t BuildSolidFromBase(bool prism) { return solids_.BuildSolidFromBase(prism); }
    void CmCentreVertex() { UnitFigures().CmCentreVertex(); }
    // Hyperbolic windows: the other model. The points are carried over, the menu item
    // offers the way back, the view is the new model's default and the figure is
    // rebuilt.
    void CmHalfPlane();

    // Hyperbolic windows: outside the half-plane (y below the margin) or the disk.
    bool IsOutsideDomain(TVec2 point) const override;
    using TFigrDWin::IsOutsideDomain;
    void StoreKindSettings() override;
    void TakeKindSettings() override;
    // The line menu's items that need a line (the submenus greyed by position) grey
    // their commands too, so that opening the line menu does not enable them again.
    TCommandEnabler QueryCommand(int id) override;

    // --- the document body ---
    // The kind's blocks with the engine's and the framework's between them (written
    // and read through the kind's document); a body that ends early, runs on past its
    // last block or names what is not there is refused with 11 and the open document
    // stays.
    // A new document keeps none of the lists and names of the one before.
    void ClearDocument() override;

    // --- what the conics are drawn from (computed here, never by a paint) ---
    // The figure rebuilt from its history (a drag, an undo, an animation frame, a
    // slider), then the conics brought up to date with it.
    void ReplayHistory(std::string* listing, int replayFlag) override;

    // --- painting (PlanePaint.cpp) ---
    // The model filled in colour slot 10 with a black rim (hyperbolic windows only).
    void DrawModelBoundary(TDeviceContext& dc);
    // The framework's background, then the model.
    void PaintBackground(TDeviceContext& dc) override;
    // The bounce path: on the top layer, and over the traces of printouts (Euclidean
    // windows) and metafile pictures.
    void DrawBouncePath(TDeviceContext& dc) override;
    // One printed document: the model, the traces, the bounce path, the temporary-trace
    // marks and the figure, clipped to the printed area, with the fonts at the printer's size. The
    // paper keeps its own colour.
    bool RenderForPrint(TDeviceContext* dc) override;
    // The metafile picture (area, fonts and flag set by the caller): the background
    // only when colours are kept, then the traces, the bounce path and the figure.
    TDeviceContext& DrawToMetafile(TDeviceContext& dc) override;
    // Nothing while printing; the title is not the paint's (it follows the document).
    void Paint(TDeviceContext& dc) override;
    // A window made as a macro window is titled by its macro's caption before it has
    // a target too.
    void SetTitle(bool saving = false, std::string_view suffix = {}) override;

    // A document was taken (rows of PlaneKind()): before the engine shows it, the
    // graph window of the old figure goes and the conics, the bounce path and the
    // model item follow the new one; after it, the document's dialogs and the picture
    // it names.
    void BeforeDocumentTaken();
    void DocumentTaken();

protected:
    void SetupWindow() override;
    // The sizes after the set-up, up to the first paint, set the model's default view
    // again.
    void EvSize(int width, int height) override;
    // The modeless dialogs go first, then the levels below (which keep the settings).
    void CleanupWindow() override;
    void SetupCommands(TCommandTable& table) override;
    // The conics follow a committed step, then the window shows it.
    void ShowCommittedStep(TCommitPolicy policy) override;

private:
    // The model item offers the model not shown.
    void ShowModelItem();
    // The window a module's command table entry runs on.
    static TFigrEWin& Of(TCommandTarget& target);
    // The window's side of the modules' hosts.
    class THosts;
    std::unique_ptr<THosts> hosts_;
    TBounceCommands bounce_;
    TStepDialogCommands stepDialogs_;
    TModelessCommands modeless_;
    TMarkCommands marks_;
    TEquationCommands equations_;
    TConicCommands conics_;
    TSolidCommands solids_;
    TPlaneRules rules_;

    bool macroWindow_ = false;
    const TWindowFactory* kindFactory_ = nullptr;
    // Settings kept for the commands of later levels.
    TPlaneSettings kept_;
    // The model's default view is set again at each size event before the first paint,
    // until the client area has its real size (at set-up it may be a sliver that widens
    // the view).
    bool modelViewPending_ = false;
    // Before a save: which dialogs are open, whether graph settings, notes and a
    // picture go with the document, and the picture's name.
    void LoadDocumentBackground();
    // After a step the Poincaré circle dialog and the fill dialog (when shown) list
    // the figure again, after the engine's dialogs (nothing while a point is dragged).
    void AddDialogRefreshes();
    // The commands under the line menu's items that need a line.
    std::vector<int> commandsNeedingLines_;
};

// The window's Poincaré circle dialog ("&Circunferência > &Poincaré ..."), nullptr
// until first opened.
TPoincareDlg* PoincareDialog(const TFigrEWin& window);
// The window's conic dialogs, nullptr until first opened, and its point on a conic
// (TConicCommands::CreatePointOnConic).
TConicDlg* ConicDialog(const TFigrEWin& window);
TConicRecDlg* Conic5Dialog(const TFigrEWin& window);
int16_t CreatePointOnConicStep(TFigrEWin& window, int conic, const std::string& coordinate);

} // namespace kv
