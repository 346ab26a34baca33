/*
 * Sets up the plane window for one of two geometries and keeps its settings, document state and
 * derived conic shapes in step. The constructor builds one host object first and hands it to the
 * command modules, which reach the window only through it; SetupCommands then routes command ids
 * to those modules, or to handlers here. Settings pass through kept_, which preserves values that
 * have no other place in the window. Conic shapes are recomputed after each change to the figure
 * and before it is shown, so painting finds them ready. Opening a document runs
 * BeforeDocumentTaken, then DocumentTaken.
 */
#include "plane/FigrEWin.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "engine/dialogs/CircDlg.h"
#include "engine/dialogs/DoUndoDlg.h"
#include "engine/dialogs/FillDlg.h"
#include "engine/dialogs/SlideDlg.h"
#include "engine/dialogs/ToolDlg.h"
#include "engine/exec/StepChecks.h"
#include "engine/win/WindowCommandHost.h"
#include "framework/WinPlacement.h"
#include "framework/WindowFactory.h"
#include "kernel/Random.h"
#include "plane/PlaneCoasters.h"
#include "plane/PlaneKindValue.h"
#include "plane/dialogs/ConicDlg.h"
#include "plane/dialogs/EqnDlg.h"
#include "plane/dialogs/PoincareDlg.h"
#include "plane/dialogs/SelCircDlg.h"
#include "plane/io/PlaneDocumentIo.h"
#include "plane/model/Conics.h"
#include "platform/CommonDialogs.h"
#include "platform/Resources.h"
#include "platform/SystemMetrics.h"

namespace kv {

namespace {

constexpr TPlaneKindResources EuclideanResources{"FIG2MENU", "KV2HELP",         DocKindPlane, "korvane2.ini",
                                                 "korvane2", PlaneFilterString, "kv2",        0};
// The last field is slot 10, the same colour slot that SetupWindow turns white and titles as the
// inside of the model; Euclidean windows have slot 0 here.
constexpr TPlaneKindResources HyperbolicResources{"FIGHMENU",     "KVHHELP",  DocKindHyperbolic,
                                                  "razaravu.ini", "razaravu", HyperbolicFilterString,
                                                  "kvh",          ModelSlot};

// Indexed by the numeric value of TPlaneDialog, so the order must match the enum exactly. A new
// dialog needs its name at the same position and a higher PlaneDialogCount.
constexpr std::array<const char*, PlaneDialogCount> PlaneDialogResources{
    "PARA",    "COMMPERP", "XYINPUT", "GLUE2",    "POLYPT",   "EQUIDIST",
    "HOROCYC", "EQNLN",    "EQNCI",   "POINCARE", "CONIC5PT", "CONIC3PT"};

// The line menu's items that need a line: two from this position on.
int FirstLineItemNeedingLines(bool hyperbolic) {
    // Positions count from 0, so the pair is items 3 and 4 in hyperbolic windows and items 4 and 5
    // in Euclidean ones. A change to the line menu's layout has to be repeated here.
    return hyperbolic ? 3 : 4;
}

// Walks submenus to any depth and appends the command ids in menu order. An item that is neither a
// command nor a popup adds nothing, and an id found twice is listed twice, which does not matter
// to the lookup in QueryCommand.
void CollectCommands(const TMenuItem& item, std::vector<int>& into) {
    if (item.kind == TMenuItem::Kind::Command) into.push_back(item.id);
    if (item.kind == TMenuItem::Kind::Popup)
        for (const TMenuItem& sub : item.items)
            CollectCommands(sub, into);
}

} // namespace

// What the modules of this level reach the window through.
class TFigrEWin::THosts final
    : public TWindowCommandHost<TFigrEWin, TBounceHost, TStepDialogHost, TModelessHost, TMarkHost,
                                TEquationHost, TConicHost, TSolidHost, TPlaneRulesHost, TPoincareHost,
                                TSelCircHost> {
public:
    using TWindowCommandHost::TWindowCommandHost;

    // --- shared ---
    TPlaneModel& Model() override { return w_.PlaneModel(); }
    bool IsHyperbolic() const override { return w_.IsHyperbolic(); }
    bool IsHalfPlane() const override { return w_.IsHalfPlane(); }
    bool AxesShown() const override { return w_.AxesSettings().axesShown; }
    void RedrawTopLayer() override {
        w_.InvalidateBuffer(LayerTop);
        w_.Invalidate();
    }

    // --- bounce path ---
    TVec2 ViewHalfSizes() const override { return {w_.ViewState().halfWidth, w_.ViewState().halfHeight}; }
    Real NearPointTolerance() const override { return w_.NearPointTolerance(); }

    // --- step dialogs ---
    bool ChooseCircle(int16_t& circle) override {
        // The dialog gets the address of the caller's variable, so the choice comes back through
        // it; the result is true only when the dialog was closed with OK.
        TSelCircDlg dlg(*this, "SELCIRC", &circle);
        return dlg.Execute() == IdOk;
    }
    bool DescribeCircle(int circle, std::string& out, bool firstPointOnly, bool withMeasures,
                        bool withEquation) override {
        return w_.DescribeCircle(circle, out, firstPointOnly, withMeasures, withEquation);
    }
    // Setting the option again hands the image options to the image pass.
    void PrepareImages() override { w_.SetAlwaysNextLabel(w_.AlwaysNextLabel()); }
    void CopyFillToImages() override { w_.CopyFillToImages(); }
    void TransformationDone() override {
        w_.TransformationDone();
        w_.SetFocus();
    }
    void ConstructTriangleCentres(int16_t stepType, int captionString) override {
        w_.ConstructTriangleCentres(stepType, captionString, 0);
    }

    // --- modeless dialogs ---
    bool HasRoomFor(int points, int segments) const override { return w_.HasRoomFor(points, segments, 0); }
    // The flag alone changes nothing on the screen: the figure layer has to be drawn again and the
    // menu brought up to date with the new state.
    void ShowAxes() override {
        w_.MutableAxesSettings().axesShown = true;
        w_.InvalidateBuffer(LayerFigure);
        w_.Invalidate();
        w_.UpdateMenu(0);
    }
    bool DialogMade(const char* resource) const override { return w_.Dialogs().Find(resource) != nullptr; }
    void ShowPoincareDialog() override {
        w_.Dialogs().Open("POINCARE", [this] { return std::make_unique<TPoincareDlg>(*this); });
    }
    int16_t ConnectInPoincareDisk(int circle, std::string_view labels) override {
        return w_.ConnectInPoincareDisk(circle, labels);
    }

    // --- marks ---
    TLogFont LabelFont() override { return w_.Fonts().logFonts[PointLabelFontSlot]; }
    // Marks are saved with the document, so a change to them also sets the modified flag, besides
    // redrawing the layer they appear on.
    void MarksChanged() override {
        w_.InvalidateBuffer(LayerFigure);
        w_.Invalidate();
        w_.SetModified(true);
    }
    void HideColourPicker() override { w_.HideColorWindow(); }

    // --- equations ---
    TRandom& Random() override { return w_.Random(); }
    TLogFont TableFont() override { return w_.Fonts().logFonts[TableFontSlot]; }
    int16_t SlotColour(int slot) override { return w_.Colors().indices[slot]; }
    void EditColourSlot(int slot) override { w_.EditColorSlot(slot); }
    void UndoStep(int16_t stepType) override { w_.UndoRedo(stepType); }
    void ShowDialog(const char* resource, const std::function<std::unique_ptr<TDlg>()>& make) override {
        w_.Dialogs().Open(resource, make);
    }

    // --- conics ---
    TConstructionDlgHost& DialogHost() override { return w_.ConstructionDlgHost(); }
    // The shapes are computed before the layer is invalidated, because the paint that follows
    // draws from the stored shapes and does not work them out itself.
    void ConicsChanged() override {
        UpdateConicShapes(w_.PlaneModel(), w_.Expr());
        w_.InvalidateBuffer(LayerFigure);
        w_.Invalidate();
    }
    TDlg* Dialog(const char* resource) const override { return w_.Dialogs().Find(resource); }

    // --- solids ---
    int16_t Evaluate(std::string& text, TVec3& value) override { return w_.Evaluate(text, value); }
    // Needs both a factory and a solid kind that accepts this hand-over type; a window without a
    // factory answers false.
    bool HasSolidBuilder() const override {
        return w_.kindFactory_ && w_.kindFactory_->TakesHandOver<TSolidOnBase>(TWindowKind::Solid);
    }
    // An empty result means there is no factory to ask, which keeps that case apart from whatever
    // code the hand-over itself returns.
    std::optional<int16_t> HandOverSolid(const TSolidOnBase& solid) override {
        if (!w_.kindFactory_) return std::nullopt;
        return w_.kindFactory_->HandOver(TWindowKind::Solid, solid);
    }
    TWindow* SolidOwner() override { return w_.Parent(); }

    // --- enablers ---
    int ConicCount() const override {
        // Conics are held in two separate lists, so a window with 2 in one and 3 in the other
        // reports 5.
        return static_cast<int>(w_.PlaneModel().conics.size() + w_.PlaneModel().conics5.size());
    }
};

TPoincareDlg* PoincareDialog(const TFigrEWin& window) {
    return window.Dialogs().Find<TPoincareDlg>("POINCARE");
}

TConicDlg* ConicDialog(const TFigrEWin& window) {
    return window.Conics().ConicDialog();
}

TConicRecDlg* Conic5Dialog(const TFigrEWin& window) {
    return window.Conics().Conic5Dialog();
}

int16_t CreatePointOnConicStep(TFigrEWin& window, int conic, const std::string& coordinate) {
    return window.Conics().CreatePointOnConic(conic, coordinate);
}

const TPlaneKindResources& PlaneKindResources(bool hyperbolic) {
    return hyperbolic ? HyperbolicResources : EuclideanResources;
}

// There is no range check: the value must be one of the enumerators, since the cast result goes
// straight in as an index.
const char* PlaneDialogResource(TPlaneDialog which) {
    return PlaneDialogResources[static_cast<size_t>(which)];
}

// Members are initialised in the order the header declares them, so hosts_ must stay declared
// ahead of the modules that take a reference to it. The same order makes destruction run
// backwards, with the modules gone before their host. The host gets this window while it is still
// being built.
TFigrEWin::TFigrEWin(TWindow* owner, std::string title, bool hyperbolic, bool halfPlane, bool macroWindow)
    : TFigrDWin(owner, std::move(title), hyperbolic), hosts_(std::make_unique<THosts>(*this)),
      bounce_(*hosts_), stepDialogs_(*hosts_), modeless_(*hosts_), marks_(*hosts_), equations_(*hosts_),
      conics_(*hosts_), solids_(*hosts_), rules_(*hosts_), macroWindow_(macroWindow) {
    // A half-plane request counts only in hyperbolic windows. It is settled here because
    // ShowModelItem reads the model further down to choose the item's text.
    if (hyperbolic && halfPlane) SetHalfPlane(true);
    SetKind(PlaneKind());
    const TPlaneKindResources& r = Resources();
    AssignMenu(r.menu);
    AssignAccelerators(r.menu);
    // Has to follow AssignMenu, since it changes the text of an item in the menu just assigned.
    ShowModelItem();
    SetMainHelpName(r.help);
    SetDocumentKind(r.documentKind, PlaneFormatVersion);
    SetSettingsName(r.settingsFile);
    if (macroWindow) SetWriteSettings(false);
    // The title the launcher gave ("sem nome" with the counter) names every new document.
    SetUntitledName(Caption());
    SetFileTypes(LoadString(r.filterString), r.extension);
    AddDialogRefreshes();
    SetPrintFormat(2, true);
    // Seeds kept_ with the values the window has after construction, so that later calls, which
    // start from kept_, begin with a full record.
    kept_ = CurrentPlaneSettings();
    // Without a popup at that position the list stays empty and QueryCommand greys nothing on its
    // account.
    if (const TMenuItem* lineMenu = BarPopup(LineMenuPosition)) {
        const size_t first = static_cast<size_t>(FirstLineItemNeedingLines(hyperbolic));
        // Takes two items from the first position, 3 and 4 for a hyperbolic window, and stops
        // early if the menu is shorter than that.
        for (size_t i = first; i < first + 2 && i < lineMenu->items.size(); ++i)
            CollectCommands(lineMenu->items[i], commandsNeedingLines_);
    }
}

// The body runs before any member is destroyed, so the dialogs go while the host and the modules
// they may call are still there.
TFigrEWin::~TFigrEWin() {
    // The plane's dialogs hold this window.
    Dialogs().Clear();
}

// --- the modeless dialogs ------------------------------------------------------------------

TDlg* TFigrEWin::PlaneDialog(TPlaneDialog which) const {
    return Dialogs().Find(PlaneDialogResource(which));
}

TDlg* TFigrEWin::ShowPlaneDialog(TPlaneDialog which, const std::function<std::unique_ptr<TDlg>()>& make) {
    return Dialogs().Open(PlaneDialogResource(which), make);
}

void TFigrEWin::CleanupWindow() {
    Dialogs().DestroyAll();
    TFigrDWin::CleanupWindow();
}

TCommandEnabler TFigrEWin::QueryCommand(int id) {
    // The lower level answers first and this one can only turn a command off, never on.
    // LastSegment is negative when the figure has no segment, and only then is the list searched.
    TCommandEnabler e = TFigrDWin::QueryCommand(id);
    if (Figure().LastSegment() < 0 && std::find(commandsNeedingLines_.begin(), commandsNeedingLines_.end(),
                                                id) != commandsNeedingLines_.end())
        e.Enable(false);
    return e;
}

// Euclidean windows have no outside. In the disk the distance from the centre plus the margin is
// compared with 1: (0.3, 0.4) gives r = 0.5 and is inside, while (1, 0) gives r = 1 and is
// outside. The margin only registers in a type wider than double, because 1 + 1e-16 rounds back to
// 1 in a double.
bool TFigrEWin::IsOutsideDomain(TVec2 p) const {
    if (!IsHyperbolic()) return false;
    if (IsHalfPlane()) return p.y < DomainMargin;
    const Real q = p.x * p.x + p.y * p.y;
    // A squared distance below Eps is taken as exactly 0, which puts points at or next to the
    // centre inside without a root being taken.
    const Real r = q < Eps ? 0 : sqrtl(q);
    return r + DomainMargin > 1;
}

// Starts from kept_ and overwrites what the window or the model holds now, so a field with no
// counterpart in the window passes through unchanged. A new setting needs a line both here and in
// ApplyPlaneSettings, or it will not survive a round trip.
TPlaneSettings TFigrEWin::CurrentPlaneSettings() {
    TPlaneSettings s = kept_;
    // What the document keeps of the settings is the document's.
    const TPlaneWindowValues& v = PlaneModel().windowValues;
    s.labelPlacement = v.labelPlacement;
    s.axisScaleWord = v.axisScaleWord;
    // Positions 0 to 6 of the symbols must match the order in which ApplyPlaneSettings fills them.
    // The eighth symbol is not read here: axisPiChar is taken from the axes settings further down.
    s.squareChar = v.symbols[0];
    s.piChar = v.symbols[1];
    s.goldenChar = v.symbols[2];
    s.radicalChar = v.symbols[3];
    s.degreeChar = v.symbols[4];
    s.divideChar = v.symbols[5];
    s.integralChar = v.symbols[6];
    // Comes before the mouse mode check, which has to see the mode this call may have put into the
    // record.
    StoreCommonSettings(s);
    // Outside the menu's modes (none chosen yet) the file keeps the mode it had.
    if (s.mouseMode < FirstMouseMode || s.mouseMode > LastMouseMode) s.mouseMode = kept_.mouseMode;
    s.reservedWord = ReservedWord();
    s.dashedColor = DashedLines().color;
    s.numberWidth = NumberFormat().fieldWidth;
    s.monitorTraces = CommandState().monitorTraces;
    s.markSizes = MarkSizes();
    s.tickSize = AxesSettings().majorTickLength;
    s.tickDecimalsX = AxesSettings().decimalsX;
    s.tickDecimalsY = AxesSettings().decimalsY;
    s.gridWord = AxesSettings().gridFlags;
    s.labelFrequencyX = AxesSettings().labelFrequencyX;
    s.labelFrequencyY = AxesSettings().labelFrequencyY;
    s.axisPiChar = AxesSettings().piChar;
    s.rightButtonDeletes = MouseDeleteAllowed();
    s.zoomFactor = ViewState().zoomFactor;
    s.panFraction = ViewState().panStep;
    s.rotationText = UnitCommands().TransformTexts().rotation;
    s.dilationText = UnitCommands().TransformTexts().dilation;
    return s;
}

// The whole record goes into kept_ first, and its values are then spread over the model, the axes,
// the view and the command state. CurrentPlaneSettings gathers them again from the same places.
void TFigrEWin::ApplyPlaneSettings(const TPlaneSettings& s) {
    kept_ = s;
    TPlaneWindowValues& v = PlaneModel().windowValues;
    v.labelPlacement = s.labelPlacement;
    v.axisScaleWord = s.axisScaleWord;
    v.symbols = {s.squareChar, s.piChar,     s.goldenChar,   s.radicalChar,
                 s.degreeChar, s.divideChar, s.integralChar, s.axisPiChar};
    TakeCommonSettings(s);
    TAxesGridSettings& axes = MutableAxesSettings();
    axes.majorTickLength = s.tickSize;
    // The minor ticks are seven tenths of the major ones in whole numbers, rounded down for
    // positive sizes: 10 gives 7 and 5 gives 3. Being derived, the length is not stored as a
    // setting of its own.
    axes.minorTickLength = static_cast<int16_t>(s.tickSize * 7 / 10);
    axes.decimalsX = s.tickDecimalsX;
    axes.decimalsY = s.tickDecimalsY;
    axes.gridFlags = s.gridWord;
    axes.labelFrequencyX = s.labelFrequencyX;
    axes.labelFrequencyY = s.labelFrequencyY;
    axes.piChar = s.axisPiChar;
    SetReservedWord(s.reservedWord);
    SetDashedLineColor(s.dashedColor);
    CommandState().monitorTraces = s.monitorTraces;
    SetMarkSizes(s.markSizes);
    SetMouseDeleteAllowed(s.rightButtonDeletes);
    MutableView().SetZoomFactor(s.zoomFactor);
    MutableView().SetPanStep(s.panFraction);
    UnitCommands().TransformTexts().rotation = s.rotationText;
    UnitCommands().TransformTexts().dilation = s.dilationText;
}

void TFigrEWin::StoreKindSettings() {
    TFigrDWin::StoreKindSettings();
    StorePlaneSettings(CurrentPlaneSettings(), KindSettings());
}

void TFigrEWin::TakeKindSettings() {
    TFigrDWin::TakeKindSettings();
    // Starting from the present values means that any slot TakePlaneSettings leaves alone keeps
    // what the window already had.
    TPlaneSettings s = CurrentPlaneSettings();
    TakePlaneSettings(KindSettings(), s);
    ApplyPlaneSettings(s);
}

// The order matters: the lower levels are set up first, then the document is emptied, then a
// start-up document may be opened into it. The title is set last, once it is settled what the
// window shows.
void TFigrEWin::SetupWindow() {
    TFigrDWin::SetupWindow();
    if (IsHyperbolic()) {
        // The grid-line slot of Euclidean windows fills the inside of the model.
        Colors().indices[ModelSlot] = WhitePaletteIndex;
        Colors().titles[ModelSlot] = LoadString(DiskInsideString);
    }
    ClearDocument();
    // A macro window starts empty beside its target; others open the start-up (or
    // the last) document.
    if (macroWindow_) {
        MoveWindow(
            MacroWindowPlace(ScreenWidth(), CaptionHeight(), MenuBarHeight(), ProgramRandom().Next31()));
        SetCaption(MacroCaption());
    } else {
        // The framework's set-up has put the window at its saved place; it stays
        // there unless a document opens with a placement of its own.
        OpenStartupDocument();
    }
    // Done after the start-up document has been opened, so that the model's default view is the
    // one left standing. The pending flag lets later size events set that view again.
    if (IsHyperbolic()) {
        SetDefaultHyperbolicView();
        InvalidateBuffer(1);
        modelViewPending_ = true;
    }
    UpdateMenu(1);
    // From here on the title follows the document's events.
    SetTitle();
}

// The remainder is taken twice because % keeps the sign of a negative number: -3 gives -3, then 2.
// With a width of 1920, a caption of 23, a menu of 20 and that step of 2, the square has side 720
// and its corner at (960, 83). Its right edge lies at 7/8 of the screen's width.
TWindowRect TFigrEWin::MacroWindowPlace(int screenWidth, int captionHeight, int menuHeight, int32_t random) {
    const int side = screenWidth * 3 / 8;
    const int step = static_cast<int>((random % 5 + 5) % 5);
    return {screenWidth / 2, captionHeight + menuHeight + 20 * step, side, side};
}

// --- the commands --------------------------------------------------------------------

void TFigrEWin::SetupCommands(TCommandTable& table) {
    // The lower level registers first. Each module is given a function that finds the module
    // inside the target window, because the table belongs to the class and must not be tied to a
    // single window.
    TFigrDWin::SetupCommands(table);
    table.On(CmHalfPlaneId, &TFigrEWin::CmHalfPlane);
    TMarkCommands::Register(table, [](TCommandTarget& t) -> TMarkCommands& { return Of(t).marks_; });
    TConicCommands::Register(table, [](TCommandTarget& t) -> TConicCommands& { return Of(t).conics_; });
    TEquationCommands::Register(table,
                                [](TCommandTarget& t) -> TEquationCommands& { return Of(t).equations_; });
    // The table serves the plane window's class and those derived from it.
    table.On(CmCoastersId, [](TCommandTarget& t, int) {
        // This host lives on the stack and is passed by reference, so it is valid only until
        // PlayCoasters returns.
        struct TWindowCoasterHost final : TCoasterHost {
            TFigrEWin& w;
            explicit TWindowCoasterHost(TFigrEWin& window) : w(window) {}
            TPreFigrWin& CoasterWindow() override { return w; }
            TPlanePaint CoasterPaint(TDeviceContext& dc) override { return w.PaintContext(dc); }
        } host(Of(t));
        kv::PlayCoasters(host, ProgramRandom());
    });
    TPlaneRules::Register(table, [](TCommandTarget& t) -> TPlaneRules& { return Of(t).rules_; });
    TSolidCommands::Register(table, [](TCommandTarget& t) -> TSolidCommands& { return Of(t).solids_; });
    TModelessCommands::Register(table,
                                [](TCommandTarget& t) -> TModelessCommands& { return Of(t).modeless_; });
    TStepDialogCommands::Register(
        table, [](TCommandTarget& t) -> TStepDialogCommands& { return Of(t).stepDialogs_; });
    TBounceCommands::Register(table, [](TCommandTarget& t) -> TBounceCommands& { return Of(t).bounce_; });
}

// The cast is unchecked and relies on this table being used only for plane windows and classes
// derived from them.
TFigrEWin& TFigrEWin::Of(TCommandTarget& target) {
    return static_cast<TFigrEWin&>(target);
}

// The Poincaré dialog refills its lists even while hidden, whereas the fill dialog is refreshed
// only when it can be seen. A dialog of an unexpected type under either name is passed over.
void TFigrEWin::AddDialogRefreshes() {
    Dialogs().OnRefresh("POINCARE", [](TDlg& dlg) {
        if (auto* poincare = dynamic_cast<TCircDlg*>(&dlg)) poincare->FillCircleLists();
    });
    Dialogs().OnRefresh("FILLDLG", [](TDlg& dlg) {
        if (auto* fill = dynamic_cast<TFillDlg*>(&dlg); fill && fill->IsVisible() && !fill->IsHidden())
            fill->Refresh();
    });
}

void TFigrEWin::ShowModelItem() {
    if (!IsHyperbolic()) return;
    SetMenuItemText(CmHalfPlaneId, LoadString(IsHalfPlane() ? DiskItemString : HalfPlaneItemString));
}

// The old view is copied before anything changes, because CarryFigureMeasures needs it after the
// model and the view have been replaced. The points are converted before the replay, which
// rebuilds the figure and its conics in the new model.
void TFigrEWin::CmHalfPlane() {
    if (!IsHyperbolic()) return;
    const bool halfPlane = !IsHalfPlane();
    const TViewState before = ViewState();
    // LastPoint is the index of the last point, so adding 1 gives the number of points to convert:
    // a last index of 4 means 5 points.
    SetHalfPlane(halfPlane, Figure().LastPoint() + 1);
    ShowModelItem();
    SetDefaultHyperbolicView();
    ReplayHistory(nullptr, 0);
    // The measurement texts stay where they were on the screen.
    KeepMeasuresInPlace();
    CarryFigureMeasures(before);
    UpdateMenu(1);
    // The model's region lies in the base layer.
    InvalidateBuffer(LayerBackground);
    Invalidate();
}

// --- the document ----------------------------------------------------------------------------

TPlaneDocValues TFigrEWin::PlaneValues() {
    // Brings the model's stored facts up to date first; the head read on the next line would
    // otherwise describe an earlier state of the window.
    StoreDocumentFacts();
    return PlaneHeadOf(PlaneModel());
}

void TFigrEWin::ClearDocument() {
    TFigrDWin::ClearDocument();
    TPlaneModel& m = PlaneModel();
    m.marks.clear();
    m.conics.clear();
    m.conics5.clear();
    m.bitmapName.clear();
    m.pictureNamed = false;
    m.graphStored = false;
    m.windowValues.measureDialogX = -1;
    m.windowValues.measureDialogY = 0;
    // Follows the clearing of both conic lists, so that what is refreshed no longer shows conics
    // of the old document.
    conics_.Refresh();
    bounce_.ClearBouncePath();
}

// The conics are updated after the replay because their shapes depend on the rebuilt figure.
// ShowCommittedStep does it the other way round, since there the figure is already final and the
// base call is what shows it.
void TFigrEWin::ReplayHistory(std::string* listing, int replayFlag) {
    TFigrDWin::ReplayHistory(listing, replayFlag);
    UpdateConicShapes(PlaneModel(), Expr());
}

void TFigrEWin::SetTitle(bool saving, std::string_view suffix) {
    // A macro window keeps its macro's caption and ignores the suffix, except during a save or
    // while a status title is shown; those cases take the ordinary route.
    if (macroWindow_ && !saving && !StatusTitleShown()) {
        SetCaption(MacroCaption());
        return;
    }
    TFigrDWin::SetTitle(saving, suffix);
}

void TFigrEWin::ShowCommittedStep(TCommitPolicy policy) {
    UpdateConicShapes(PlaneModel(), Expr());
    TFigrDWin::ShowCommittedStep(policy);
}

void TFigrEWin::BeforeDocumentTaken() {
    // The graph window showed the figure just replaced.
    CloseGraphWindow();
    UpdateConicShapes(PlaneModel(), Expr());
    conics_.Refresh();
    bounce_.DropCachedPath();
    ShowModelItem();
}

void TFigrEWin::DocumentTaken() {
    ReopenDocumentDialogs();
    // The picture is looked for only if the document names one, so other documents do not touch
    // the picture data.
    if (PlaneModel().pictureNamed) LoadDocumentBackground();
}

void TFigrEWin::LoadDocumentBackground() {
    // Without picture data there is nowhere to put the file name, and the document opens without
    // its picture.
    TOpenSaveData* data = PictureFileData();
    if (!data) return;
    const std::string path = BackgroundFileFor(FileName(), PlaneModel().bitmapName);
    // Only a plain file beside the document: never a link, a device or a pipe.
    if (path.empty() || !IsPlainFile(path)) return;
    // LoadBackgroundBitmap takes no argument and is told the file through this shared record. The
    // old name is therefore kept, and put back when the result is not 0; after a success the new
    // name stays.
    const std::string previous = data->fileName;
    data->fileName = path;
    // A picture that cannot be read leaves the document without one.
    if (LoadBackgroundBitmap() != 0) data->fileName = previous;
}

} // namespace kv
