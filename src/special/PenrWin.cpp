/*
 * Runs a window on a Penrose tiling held in the document model: commands, clicks and documents
 * change the tiling, its options or the view, and layered painting shows the result. An operation
 * typically alters the model, marks the document modified where that counts, refits the view if
 * needed and invalidates layer 1. The tiling's attachment rules are copies of options and colour
 * slots, so they must be synchronised before a tile is attached. A document is parsed into the
 * model handed in, its moves are replayed there, and the window's own settings follow once the
 * base read has succeeded. Screen, print, bitmap and metafile output share the same drawing
 * methods.
 */
#include "special/PenrWin.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <optional>
#include <utility>

#include "framework/CommandIds.h"
#include "framework/Dialogs.h"
#include "framework/Palette.h"
#include "kernel/StringIds.h"
#include "platform/DeviceContext.h"
#include "platform/MessageBox.h"
#include "platform/Resources.h"
#include "special/penrose/PenrosePatterns.h"
#include "view/Pictex.h"

namespace kv {

namespace {

// What differs between the two kinds of window. The menu name serves for the accelerator table
// too, so both resources must carry the same name.
struct TPenroseKindResources {
    const char* menu;
    const char* settingsFile;
    int32_t documentKind;
    int filterString;
    const char* extension;
};
constexpr TPenroseKindResources KiteResources{"KITEMENU", KitesSettingsFile, DocKindKites, 646, "kit"};
constexpr TPenroseKindResources RhombResources{"RHOMBMENU", RhombsSettingsFile, DocKindRhombs, 645, "rho"};

// Help topics of the sections 330..334 ("KVPHELP" is the main one, command 354).
constexpr const char* PenroseHelpSections[] = {"KV2FILEH", "KVPVIEWH", "KVPBTNSH", "KVPMISCH", "KVPLIBRH"};

// Colour slots: name string and default palette index ("abóbora", "musgo",
// "rubro", "azul escuro", "amarelo", "verde limão").
struct TSlotDefault {
    int nameString;
    int16_t index;
    int32_t callback; // 1 redraws the picture; -1 nothing
};
// Entry i fills colour slot i + 1, because slot 0 is the background. The order must therefore
// match the slot constants: the third entry, 862, lands in slot 3, the first curve's.
constexpr TSlotDefault SlotDefaults[] = {{860, 8, -1}, {861, 7, -1}, {862, 4, 1},
                                         {863, 6, 1},  {864, 3, 1},  {865, 14, -1}};

// Strings of the data box.
constexpr int KitesWordString = 866, DartsWordString = 867, TilesWordString = 868;

// Dotted bars in PiCTeX: a dot every 2 points.
constexpr int PictexDotPoints = 2;

// Where the click lands: 5 pixels in each axis.
constexpr int ClickPixels = 5;

// The steady clock's tick count varies from one start to the next, so the random choices are not
// the same in each session.
uint64_t Seed() {
    return static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
}

} // namespace

TPenrWin::TPenrWin(TWindow* owner, std::string title, TPenroseKind kind)
    : TFillWin(owner, std::move(title), std::make_unique<TPenroseModel>(kind), 0), kind_(kind),
      random_(Seed()) {
    // Background, figure (tiles, curves, edges, bars) and top (labels, pictures).
    SetInvalidateLevel(2);
    const TPenroseKindResources& r = kind == TPenroseKind::Kites ? KiteResources : RhombResources;
    AssignMenu(r.menu);
    AssignAccelerators(r.menu);
    SetMainHelpName("KVPHELP");
    for (int i = 0; i < 5; ++i)
        SetHelpSectionName(i, PenroseHelpSections[i]);
    SetDocumentKind(r.documentKind, PenroseFormatVersion);
    SetSettingsName(r.settingsFile);
    SetFileTypes(LoadString(r.filterString), r.extension, Caption());
    TColorSlots& colors = Colors();
    for (size_t i = 0; i < std::size(SlotDefaults); ++i) {
        colors.indices[i + 1] = SlotDefaults[i].index;
        colors.titles[i + 1] = LoadString(SlotDefaults[i].nameString);
        colors.callbackCodes[i + 1] = SlotDefaults[i].callback;
    }
    // Code 0 passes the test in ColorChanged just as 1 does, so the background redraws the picture
    // while the slots with -1 do not.
    colors.callbackCodes[0] = 0;
    // Has to come after the loop, since it copies the kite and dart indices that the loop has just
    // stored.
    SyncRules();
}

TPenrWin::~TPenrWin() = default;

// The new model has a tiling with rules of its own, so they are filled again from the options and
// slots now in force.
void TPenrWin::ModelReplaced() {
    TFillWin::ModelReplaced();
    SyncRules();
}

// Hands the tiling the values an attachment consults. They are copies: whoever changes one of
// these two options or the kite or dart slot has to call this afterwards, or the next tile follows
// the old values.
void TPenrWin::SyncRules() {
    TPenroseRules& rules = Tiling().Rules();
    rules.forced = Options().forced;
    rules.compatibility = Options().compatibility;
    rules.kiteColour = Colors().indices[PenroseKiteSlot];
    rules.dartColour = Colors().indices[PenroseDartSlot];
}

// LoadPattern lowers the first-show flag, hence the flag is raised after it and lowered again when
// a startup document opens, which a result of 0 reports.
void TPenrWin::SetupWindow() {
    TFillWin::SetupWindow();
    // The remainder is 0 or 1, so the window starts with pattern 10 or 11.
    LoadPattern(10 + static_cast<int>(random_.Next31() % 2));
    SetModified(false);
    // The window gets its final size only after set-up: its first show fits again,
    // unless a document brought its own view.
    fitOnFirstShow_ = true;
    if (OpenStartupDocument() == 0) fitOnFirstShow_ = false;
}

// Does the fit that SetupWindow postponed. A pattern load, an attachment near an edge or a
// document read that came first has lowered the flag, and then the view stays as it is.
void TPenrWin::EvFirstShown() {
    TFillWin::EvFirstShown();
    if (fitOnFirstShow_ && !IsPrinting()) {
        fitOnFirstShow_ = false;
        // Fitting the new window's view changes nothing of the document.
        const bool modified = IsModified();
        CentreView(false);
        SetModified(modified);
    }
}

void TPenrWin::StoreKindSettings() {
    TFillWin::StoreKindSettings();
    TPenroseViewSettings view{Decimals(), ViewState().zoomFactor, ViewState().panStep};
    StorePenroseSettings(Options(), view, &KindSettings());
}

// The options are filled in place through the pointer, without a setter that could pass them on,
// which is why the rules are copied again at the end.
void TPenrWin::TakeKindSettings() {
    TFillWin::TakeKindSettings();
    TPenroseViewSettings view{Decimals(), ViewState().zoomFactor, ViewState().panStep};
    TakePenroseSettings(KindSettings(), &Options(), &view);
    SetDecimals(view.decimals);
    MutableView().SetZoomFactor(view.zoomFactor);
    SyncRules();
}

// --- tiling -------------------------------------------------------------------------------

bool TPenrWin::LoadPattern(int number) {
    // An unknown number is turned away here, before ClearDocument, while the present tiling still
    // exists.
    if (PenrosePattern(kind_, number).moves.empty()) return false;
    fitOnFirstShow_ = false;
    ClearDocument();
    SyncRules();
    if (!LoadPenrosePattern(Tiling(), number)) return false;
    CentreView(false);
    PictureChanged();
    // Comes last, so that a fresh pattern counts as unmodified whatever the fit before it did.
    SetModified(false);
    return true;
}

// Builds the box around all vertices, joined to the present view when keep is set, and passes its
// centre and a fraction of its size on as the new half-sizes. A tiling without vertices leaves the
// view alone.
void TPenrWin::CentreView(bool keep) {
    const TPenroseTiling& t = Tiling();
    if (t.LastVertex() < 0) return;
    // The fit is for the drawing area as it is now (a new window has just got its size).
    if (!IsPrinting()) SyncView();
    const TViewState& v = ViewState();
    // The box starts inside out, so without keep the first vertex sets all four sides.
    Real x0 = FarAway, x1 = -FarAway, y0 = FarAway, y1 = -FarAway;
    if (keep) {
        x0 = v.xmin, x1 = v.xmax, y0 = v.ymin, y1 = v.ymax;
    }
    bool widened = false;
    auto widen = [&](TVec2 p) {
        bool w = false;
        if (p.x < x0) x0 = p.x, w = true;
        if (p.x > x1) x1 = p.x, w = true;
        if (p.y < y0) y0 = p.y, w = true;
        if (p.y > y1) y1 = p.y, w = true;
        return w;
    };
    // widen stands left of the || so that it runs for every vertex; on the right it would be
    // skipped once one vertex had grown the box.
    for (int i = 0; i <= t.LastVertex(); ++i)
        widened = widen(t.Vertex(i)) || widened;
    if (!keep) {
        // Four points around the centre make the box at least 0.2 wide and high, so the view
        // cannot shrink to nothing. A lone vertex at (1, 1) gives 0.9 to 1.1 on both axes and a
        // half-size of 0.2 * 0.65 = 0.13.
        const TVec2 c((x0 + x1) / 2, (y0 + y1) / 2);
        for (TVec2 d : {TVec2(0.1L, 0), TVec2(-0.1L, 0), TVec2(0, 0.1L), TVec2(0, -0.1L)})
            widen(c + d);
    }
    // Half the extent would put the outermost vertices right on the border. With an extent of 10,
    // 0.65 asks for a half-size of 6.5 instead of 5, a margin of 1.5 on each side; a widened view
    // gets 6, a margin of 1.
    const Real f = !keep ? 0.65L : widened ? 0.6L : 0.5L;
    // With every vertex in view the kept view stays as it is.
    if (keep && !widened) return;
    SetViewBox((x0 + x1) / 2, (y0 + y1) / 2, (x1 - x0) * f, (y1 - y0) * f, false);
    PictureChanged();
}

// Pixel column 7 is looked up at 7.5. A negative result means that no tile lies there, which
// RecolourTileAt relies on.
int16_t TPenrWin::TileAtPixel(TPoint pixel) const {
    // The pixel's centre, so that the answer is that of the filled quadrilaterals.
    return Tiling().TileAtPoint(TVec2(PixelToWorldX(pixel.x + 0.5L), PixelToWorldY(pixel.y + 0.5L)));
}

void TPenrWin::RecolourTileAt(TPoint pixel) {
    // Only colour mode 0 paints a tile's palette colour as it is, so the grey and white modes
    // ignore the click. SetButtonMode and CeButtonMode keep to the same condition.
    if (Options().colourMode != 0) return;
    const int16_t t = TileAtPixel(pixel);
    if (t < 0) return;
    // The tiling's answer decides: on false neither the modified mark nor the picture is touched.
    if (Tiling().RecolourTile(t, Colors().indices[PenroseRecolourSlot])) {
        SetModified();
        PictureChanged();
    }
}

// Pans by making the clicked point the centre while both half-sizes stay. ViewHistory is called
// first, while the old view is still in force.
void TPenrWin::RecentreAt(TPoint pixel) {
    ViewHistory(1);
    TVec2 w;
    PixelToWorld(pixel, &w);
    const TViewState& v = ViewState();
    SetViewBox(w.x, w.y, v.halfWidth, v.halfHeight, false);
    SetModified();
    PictureChanged();
}

// Returns -1 when no edge is near the click, otherwise the tiling's own code. Zero marks the
// document and widens the view if the new tile sticks out, a positive code is shown as an error,
// and a negative one is passed on without a message.
int16_t TPenrWin::AttachTileAtClick(int button, TPoint pixel) {
    fitOnFirstShow_ = false;
    TVec2 w;
    PixelToWorld(pixel, &w);
    const TViewState& v = ViewState();
    // The tolerance is turned into world units, so it stays 5 pixels at any zoom: at 0.02 units
    // per pixel it is 0.1. The absolute value is needed when an axis runs against the pixel
    // direction and its scale is negative.
    const int16_t edge = Tiling().EdgeNear(w, ClickPixels * std::fabs(v.unitsPerPixelX),
                                           ClickPixels * std::fabs(v.unitsPerPixelY));
    if (edge < 0) return -1;
    // Refreshed right before the attachment, so that the tile follows the slots and options of
    // this moment.
    SyncRules();
    const int16_t r = Tiling().AttachAtEdge(edge, static_cast<int16_t>(button == 0 ? 0 : 1));
    if (r > 0) {
        ShowError(r);
    } else if (r == 0) {
        SetModified();
        CentreView(true);
        PictureChanged();
    }
    UpdateMenu(0);
    return r;
}

std::string TPenrWin::DataText() const {
    const TPenroseTiling& t = Tiling();
    auto line = [](int word, int n) { return LoadString(word) + ": " + std::to_string(n) + "\r\n"; };
    // The last indices are inclusive, hence the + 1: a last tile of 9 means 10 tiles.
    return line(KitesWordString, t.TileCount(0)) + line(DartsWordString, t.TileCount(1)) + "\r\n" +
           line(TilesWordString, t.LastTile() + 1) + line(StringEdges, t.LastEdge() + 1) +
           LoadString(StringVertices) + ": " + std::to_string(t.LastVertex() + 1);
}

void TPenrWin::ShowData() {
    std::string name = FileName();
    // Looks for either separator, so the title shows the bare file name: dir/a.kit gives a.kit,
    // and a name without a separator is shown whole.
    const size_t slash = name.find_last_of("/\\");
    if (slash != std::string::npos) name = name.substr(slash + 1);
    MessageBox(this, DataText(), "dados [" + name + "]");
}

// For 5 and 6 the comparison itself is the fill value: true turns all five families on, false
// turns them off. Numbers outside 0 to 6 are ignored.
void TPenrWin::SetAmmannFamilies(int k) {
    if (k < 0 || k > 6) return;
    auto& f = Options().families;
    if (k < 5)
        f[static_cast<size_t>(k)] = !f[static_cast<size_t>(k)];
    else
        f.fill(k == 5);
    PictureChanged();
}

// Mode 122 recolours tiles and has the colour window open beside it: leaving the mode hides that
// window, entering it opens the recolour slot. The test for leaving needs the old mode, so it
// stands before the assignment.
void TPenrWin::SetButtonMode(int16_t mode) {
    if (mode < PenroseFirstButtonMode || mode > PenroseLastButtonMode) return;
    if (mode == 122 && Options().colourMode != 0) return;
    if (Options().buttonMode == 122 && mode != 122) HideColorWindow();
    Options().buttonMode = mode;
    SetMouseMode(mode);
    if (mode == 122) EditColorSlot(PenroseRecolourSlot);
    UpdateMenu(0);
}

void TPenrWin::SetColourMode(int16_t mode) {
    if (mode < 0 || mode > 2) return;
    Options().colourMode = mode;
    // Recolouring needs colour mode 0, so a change to grey or white while 122 is active falls back
    // to 121, the attach mode. Otherwise the window would stay in a mode whose left clicks do
    // nothing.
    if (mode != 0 && Options().buttonMode == 122) {
        HideColorWindow();
        Options().buttonMode = 121;
        SetMouseMode(121);
    }
    PictureChanged();
}

void TPenrWin::PictureChanged() {
    // The buffer has to be marked stale as well; repainting the window alone could show the old
    // figure from it again.
    InvalidateBuffer(1);
    Invalidate();
    UpdateMenu(0);
}

// --- commands -------------------------------------------------------------------------------

void TPenrWin::CmRotate() {
    // Suggests an angle from 10 to 49: the remainder is 0 to 39.
    std::string text = std::to_string(random_.Next31() % 40 + 10);
    TInpDlg dlg(this, LoadString(StringRotate), LoadString(StringDegreesWord), &text, 21);
    if (dlg.Execute() != IdOk) return;
    // The leading digits, as the prompt's integer reader takes them.
    size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    bool negative = false;
    // The index moves past the sign whether it is plus or minus; only a minus makes the angle
    // negative.
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    // Text without leading digits leaves 0, and 12abc gives 12. The limit is tested before each
    // further digit, so the value stays below ten thousand million and cannot overflow:
    // 123456789012 stops at 1234567890.
    int64_t value = 0;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])) && value < 1000000000)
        value = value * 10 + (text[i++] - '0');
    Tiling().Rotate(negative ? -value : value);
    SetModified();
    // The turned tiling has another bounding box, so the view is fitted anew instead of being
    // kept.
    CentreView(false);
    PictureChanged();
}

void TPenrWin::CmHideTiles() {
    Options().hideTiles = !Options().hideTiles;
    PictureChanged();
}

void TPenrWin::CmCurves() {
    Options().curves = !Options().curves;
    PictureChanged();
}

// The option is stored the other way round from the command: the menu item is ticked while
// barsDotted is false.
void TPenrWin::CmBarsSolid() {
    Options().barsDotted = !Options().barsDotted;
    PictureChanged();
}

// Tiles already laid stay as they are, so nothing is redrawn. The rules must be copied, though,
// for the next attachment to notice the change.
void TPenrWin::CmForcedTiles() {
    Options().forced = !Options().forced;
    SyncRules();
    UpdateMenu(0);
}

void TPenrWin::CmCompatibility() {
    Options().compatibility = !Options().compatibility;
    SyncRules();
    UpdateMenu(0);
}

void TPenrWin::CmUndo() {
    if (!Tiling().Undo()) return;
    SetModified();
    PictureChanged();
}

void TPenrWin::CmRedo() {
    if (!Tiling().Redo()) return;
    SetModified();
    // Redo can bring back tiles beyond the present view, so the view is widened where necessary;
    // CmUndo has no such need and leaves it alone.
    CentreView(true);
    PictureChanged();
}

// The question about unsaved work comes first because LoadPattern clears the document. Commands
// 930 to 941 become the pattern numbers 0 to 11.
void TPenrWin::CmPattern(int id) {
    if (!QuerySave()) return;
    LoadPattern(id - CmPenrosePatternFirstId);
}

void TPenrWin::CmPictex() {
    // Tile fills, labels and pictures stay out of the export.
    ExportPictex(true, [this](TDeviceContext& dc) {
        DrawCurves(dc);
        DrawAmmannBars(dc);
        // The false tells DrawEdges that no screen corners were computed for this drawing.
        DrawEdges(dc, false);
    });
}

void TPenrWin::CeAmmann(TCommandEnabler& ce) {
    const int k = ce.Id() - CmAmmannFirstId;
    // The range check keeps the index within the five flags.
    if (k >= 0 && k < 5) ce.SetCheck(Options().families[static_cast<size_t>(k)]);
}

void TPenrWin::CeColourMode(TCommandEnabler& ce) {
    ce.SetCheck(Options().colourMode == ce.Id() - CmColourModeFirstId);
}

void TPenrWin::CeButtonMode(TCommandEnabler& ce) {
    ce.SetCheck(Options().buttonMode == ce.Id());
    // Greys the recolour item under the same condition by which SetButtonMode refuses the mode.
    if (ce.Id() == 122) ce.Enable(Options().colourMode == 0);
}

void TPenrWin::SetupCommands(TCommandTable& t) {
    TFillWin::SetupCommands(t);
    t.On(CmRestoreViewId, &TPenrWin::CmPenroseWindow);
    t.On(CmRotateId, &TPenrWin::CmRotate);
    // The commands run on to 956, two beyond the enabler's range, because the items for all and
    // none carry no tick.
    t.OnRange(CmAmmannFirstId, CmAmmannNoneId, &TPenrWin::CmAmmann);
    t.EnablerRange(CmAmmannFirstId, CmAmmannFirstId + 4, &TPenrWin::CeAmmann);
    t.On(CmHideTilesId, &TPenrWin::CmHideTiles);
    t.Enabler(CmHideTilesId, &TPenrWin::CeHideTiles);
    t.On(CmCurvesId, &TPenrWin::CmCurves);
    t.Enabler(CmCurvesId, &TPenrWin::CeCurves);
    t.On(CmBarsSolidId, &TPenrWin::CmBarsSolid);
    t.Enabler(CmBarsSolidId, &TPenrWin::CeBarsSolid);
    t.On(CmForcedTilesId, &TPenrWin::CmForcedTiles);
    t.Enabler(CmForcedTilesId, &TPenrWin::CeForcedTiles);
    t.On(CmCompatibilityId, &TPenrWin::CmCompatibility);
    t.Enabler(CmCompatibilityId, &TPenrWin::CeCompatibility);
    t.OnRange(CmColourModeFirstId, CmColourModeFirstId + 2, &TPenrWin::CmColourMode);
    t.EnablerRange(CmColourModeFirstId, CmColourModeFirstId + 2, &TPenrWin::CeColourMode);
    t.On(CmDataId, &TPenrWin::CmData);
    // These ids are the button modes themselves, 121 to 124, so the handler passes them on
    // unchanged, whereas the other ranges subtract their first id.
    t.OnRange(CmPenroseButtonFirstId, CmPenroseButtonFirstId + 3, &TPenrWin::CmButtonMode);
    t.EnablerRange(CmPenroseButtonFirstId, CmPenroseButtonFirstId + 3, &TPenrWin::CeButtonMode);
    t.On(CmUndoId, &TPenrWin::CmUndo);
    t.Enabler(CmUndoId, &TPenrWin::CeUndo);
    t.On(CmRedoId, &TPenrWin::CmRedo);
    t.Enabler(CmRedoId, &TPenrWin::CeRedo);
    t.On(CmPictexExportId, &TPenrWin::CmPictex);
    t.OnRange(CmPenrosePatternFirstId, CmPenrosePatternFirstId + 11, &TPenrWin::CmPattern);
}

// --- documents --------------------------------------------------------------------------------

TPenroseDocValues TPenrWin::DocumentValues() const {
    // Collects from the model, the view and the window's settings what ReadBody and ReadDocument
    // later put back, so a value added here needs its counterpart there.
    TPenroseDocValues v;
    const TPenroseOptions& o = Options();
    const TPenroseTiling& t = Tiling();
    v.words[PwDecimals] = Decimals();
    v.words[PwButtonMode] = o.buttonMode;
    v.words[PwOrientation] = t.Orientation();
    v.words[PwDashedColour] = PenroseModel().dashed.color;
    v.words[PwPictexMode] = PictexOptions().mode;
    v.words[PwPrintThickness] = PrintLineThickness();
    v.words[PwColourMode] = o.colourMode;
    for (size_t f = 0; f < 5; ++f)
        v.flags[f] = o.families[f] ? 1 : 0;
    v.flags[PfBarsDotted] = o.barsDotted ? 1 : 0;
    v.flags[PfHideTiles] = o.hideTiles ? 1 : 0;
    v.flags[PfForced] = o.forced ? 1 : 0;
    v.flags[PfCurves] = o.curves ? 1 : 0;
    v.flags[PfCompatibility] = o.compatibility ? 1 : 0;
    const TViewState& view = ViewState();
    // The half-height is left out of the stored reals, as the window that opens the document may
    // have another shape.
    v.reals[PenroseRealCentreX] = view.centre.x;
    v.reals[PenroseRealCentreY] = view.centre.y;
    v.reals[PenroseRealHalfWidth] = view.halfWidth;
    v.reals[PenroseRealZoom] = view.zoomFactor;
    // The moves up to the last one in force; what redo could bring back is not kept.
    v.moves.assign(&t.Move(0), &t.Move(0) + (t.LastMove() + 1));
    return v;
}

bool TPenrWin::WriteBody() {
    const TPenroseDocValues values = DocumentValues();
    if (!OpenDocumentForWrite(FileName())) return false;
    // ReadBody expects the blocks in just this order and then the end of the file, so a new block
    // has to be added on both sides.
    WritePenroseHead(*OutFile(), values);
    WriteLabels(Labels());
    WritePictures();
    WriteNotes();
    return CloseFile();
}

// Fills the model handed in and leaves the window's own settings to ReadDocument. Each failure,
// from opening the file to bytes left over at its end, gives the same code 11; 0 means success.
int TPenrWin::ReadBody(TDocumentModel& into) {
    constexpr int cannotOpen = 11;
    // The cast is unchecked: the caller has to hand in a TPenroseModel.
    auto& m = static_cast<TPenroseModel&>(into);
    // Another kind, another window's document or a later format: nothing is read.
    const int32_t version = OpenDocumentForRead(into);
    if (version <= 0 || version > FormatVersion()) return cannotOpen;
    TBinaryReader& r = *InFile();
    if (ReadPenroseHead(r, m.tiling->Capacity(), &m.read) != 0) return cannotOpen;
    if (ReadLabels(TLabelBlockKind::TextLabels, &m.labels) != 0) return cannotOpen;
    if (ReadPictures(into) != 0 || ReadNotes(into) != 0) return cannotOpen;
    // Bytes beyond the last block are not a document of ours.
    if (!r.Ok() || !r.AtEnd()) return cannotOpen;
    // Options and words are taken over only now, after every block has been read and the end of
    // the file confirmed.
    TakePenroseValues(m.read, &m.options, &m.words, &m.dashed.color);
    const auto& x = m.read.reals;
    m.view.SetZoomFactor(SoundPenroseZoom(x[PenroseRealZoom]));
    // The flag records that the stored view cannot be used, because its numbers fail the check or
    // SetViewCentreHalf reports a non-zero code. The fit itself waits for ReadDocument, since the
    // tiling is not rebuilt until CompleteModel replays the moves.
    m.refitView = !SoundPenroseView(x[PenroseRealCentreX], x[PenroseRealCentreY], x[PenroseRealHalfWidth]);
    if (!m.refitView) {
        // The half-width as stored; the half-height follows the window's shape.
        m.refitView = m.view.SetViewCentreHalf(x[PenroseRealCentreX], x[PenroseRealCentreY],
                                               x[PenroseRealHalfWidth], 0, false) != 0;
    }
    return 0;
}

// Turns the moves that ReadBody stored into tiles. The two rules are set by hand because SyncRules
// works on the window's current model, which need not be the one passed here.
int TPenrWin::CompleteModel(TDocumentModel& model) {
    if (const int code = TFillWin::CompleteModel(model); code != 0) return code;
    auto& m = static_cast<TPenroseModel&>(model);
    // Replay follows the document's options; a failing move leaves its tile out or
    // as the attachment left it, and the document still opens.
    m.tiling->Rules().forced = m.options.forced;
    m.tiling->Rules().compatibility = m.options.compatibility;
    ReplayReadMoves(m);
    return 0;
}

int TPenrWin::ReadDocument() {
    // A failed read returns before any of the window's settings below are touched.
    if (const int code = TFillWin::ReadDocument(); code != 0) return code;
    // The document brought its view.
    fitOnFirstShow_ = false;
    TPenroseModel& m = PenroseModel();
    SetDecimals(m.words.decimals);
    SetPrintLineThickness(m.words.printThickness);
    SetPictexMode(m.words.pictexMode);
    SetMouseMode(Options().buttonMode);
    // Needed after the replay too, since CompleteModel sets just two of the rules and not the tile
    // colours.
    SyncRules();
    if (m.refitView) {
        m.refitView = false;
        CentreView(false);
    }
    // Stands after the setters and the fit, so that a document just opened counts as unmodified
    // whatever they did.
    SetModified(false);
    PictureChanged();
    return 0;
}

// --- framework overrides ----------------------------------------------------------------------

void TPenrWin::ClearDocument() {
    TFillWin::ClearDocument();
    // An empty tiling has no extent to fit, so a fixed box is asked for: -5 to 5 on both axes.
    SetViewBox(0, 0, 5, 5, false);
    SetModified(false);
}

// Codes 0 and 1 belong to slots the picture draws with directly. The rules are copied for every
// code, because the kite and dart slots carry -1 and would otherwise not reach the next tile.
void TPenrWin::ColorChanged(int32_t code) {
    TFillWin::ColorChanged(code);
    if (code == 0 || code == 1) PictureChanged();
    SyncRules();
}

void TPenrWin::RestoreScreenArea() {
    TFillWin::RestoreScreenArea();
    // After printing or an export: the view follows the screen again, the document
    // stays as it was.
    const bool modified = IsModified();
    // With keep set, a view that already shows every vertex is not altered.
    CentreView(true);
    SetModified(modified);
}

// Sends a click to the action of the current button mode; button is 0 for left and 1 for right. In
// mode 121 the button picks the kind of tile to attach, in the other modes it picks between two
// actions.
void TPenrWin::OnButton(int button, const TMouseInfo& mouse) {
    const TPoint pixel{mouse.x, mouse.y};
    switch (Options().buttonMode) {
    case 121:
        AttachTileAtClick(button, pixel);
        break;
    case 122:
        if (button == 0)
            RecolourTileAt(pixel);
        else
            RecentreAt(pixel);
        break;
    case 123:
        if (button == 0) {
            DragLabel(pixel);
        } else {
            EditLabel(pixel);
        }
        break;
    case 124:
        if (button == 0) {
            DragPicture(pixel);
        } else {
            EditPicture(pixel);
        }
        break;
    default:
        break;
    }
}

void TPenrWin::EvLButtonDown(const TMouseInfo& mouse) {
    OnButton(0, mouse);
}

void TPenrWin::EvRButtonDown(const TMouseInfo& mouse) {
    OnButton(1, mouse);
}

// --- painting ---------------------------------------------------------------------------------

void TPenrWin::DrawLayer(int level, TDeviceContext& dc) {
    // The base draws first, so the figure or the overlay lies on top of what it paints.
    TFillWin::DrawLayer(level, dc);
    if (level == 1)
        DrawAll(dc);
    else if (level == 2)
        DrawOverlay(dc);
}

void TPenrWin::DrawAll(TDeviceContext& dc) {
    // Each corner's place on the screen once for the tiles and the edges: a corner is
    // shared by several of each.
    const bool corners = !Options().hideTiles && DrawTarget() == TDrawTarget::Screen;
    // Both consumers get the same flag, because without this call the buffer may hold the corners
    // of an earlier drawing. When the flag is false, DrawTiles converts the vertices itself and
    // DrawEdges fills the buffer if it needs it.
    if (corners) ScreenCornersOf(View(), Tiling().Vertices(), Tiling().LastVertex() + 1, screenCorners_);
    DrawTiles(dc, corners);
    DrawCurves(dc);
    // Drawn after the tiles and curves, which would otherwise cover parts of the lines.
    DrawEdges(dc, corners);
    DrawAmmannBars(dc);
}

void TPenrWin::DrawOverlay(TDeviceContext& dc) {
    DrawLabels(dc, 0);
    DrawPictures(dc);
}

// Draws figure and overlay straight to the given context instead of copying the layer buffers,
// which belong to the screen.
bool TPenrWin::RenderForPrint(TDeviceContext* dc) {
    return RenderClippedForPrint(dc, [this](TDeviceContext& d) {
        DrawAll(d);
        DrawOverlay(d);
    });
}

bool TPenrWin::RenderToBitmap(TDeviceContext* dc) {
    if (!dc) return false;
    const TBitmap* figure = Layer(1);
    // The buffered figure is copied only if it is valid and has exactly the area's size, so a
    // stale or differently sized one is not used.
    if (figure && IsLayerValid(1) && figure->Width() == AreaWidth() && figure->Height() == AreaHeight()) {
        BlitBuffer(1, *dc);
    } else {
        // Nothing painted yet: the figure is drawn for the copy.
        PaintBackground(*dc);
        DrawAll(*dc);
    }
    // Labels and pictures are not part of layer 1, so they are added in both cases.
    DrawOverlay(*dc);
    return true;
}

TDeviceContext& TPenrWin::DrawToMetafile(TDeviceContext& dc) {
    // The area is the metafile's already: only the scales follow it.
    MutableView().Sync();
    // Otherwise no background is painted here.
    if (DrawInBlack()) PaintBackground(dc);
    DrawAll(dc);
    DrawOverlay(dc);
    return dc;
}

void TPenrWin::DrawTiles(TDeviceContext& dc, bool cornersKnown) {
    if (Options().hideTiles) return;
    const TPenroseTiling& t = Tiling();
    // The null pen leaves the quadrilaterals without outlines; DrawEdges draws the edges
    // separately.
    const TPen oldPen = dc.SelectPen(TPen{TPenStyle::Null, 0, 0});
    TFillContext& ctx = FillContext(dc);
    // On the screen a brush stays selected while the next tile takes its colour (the
    // tiles come in a few colours); a metafile keeps each tile's own selections.
    const bool screen = ctx.target == TDrawTarget::Screen;
    const TBrush oldBrush = dc.State().brush;
    const int vertices = t.LastVertex() + 1;
    // The table must hold exactly one corner per vertex, or the indices below could run past its
    // end. A count that differs sends the tiles through their world coordinates instead.
    const bool known =
        screen && cornersKnown && screenCorners_.size() == static_cast<size_t>(std::max(vertices, 0));
    for (int i = 0; i <= t.LastTile(); ++i) {
        const TPenroseTile& x = t.Tile(i);
        // Mode 0 takes the tile's palette colour, 1 its grey, and the remaining mode white.
        const TColorRef c = Options().colourMode == 0   ? DeviceColor(x.colour, false)
                            : Options().colourMode == 1 ? PaletteGrey(x.colour)
                                                        : Rgb(255, 255, 255);
        const TBrush brush = TBrush::Solid(c);
        if (!screen || !(dc.State().brush == brush)) dc.SelectBrush(brush);
        // Negative indices wrap round to large ones.
        const auto table = static_cast<unsigned>(std::max(vertices, 0));
        // With 20 vertices the valid indices are 0 to 19: -1 becomes 4294967295 and fails the test
        // just as 20 does. One failing corner sends the whole tile through t.Vertex.
        const bool inTable = known && static_cast<unsigned>(x.v[0]) < table &&
                             static_cast<unsigned>(x.v[1]) < table && static_cast<unsigned>(x.v[2]) < table &&
                             static_cast<unsigned>(x.v[3]) < table;
        if (inTable) {
            FillPolygonScreenCorners(ctx, t.Vertices(), screenCorners_.data(), x.v, 4);
        } else {
            TVec2 q[4];
            for (int k = 0; k < 4; ++k)
                q[k] = t.Vertex(x.v[k]);
            kv::FillPolygonScreen(ctx, q, 4);
        }
        if (!screen) dc.SelectBrush(oldBrush);
    }
    // On the screen the last tile's brush may still be selected here; the other targets have
    // restored the old one after each tile.
    if (!(dc.State().brush == oldBrush)) dc.SelectBrush(oldBrush);
    dc.SelectPen(oldPen);
}

// Draws two arcs on each tile, hidden tiles included. Each pass goes through all tiles with one
// pen, so the pen changes once per pass and not per tile, and the second curve lies over the
// first.
void TPenrWin::DrawCurves(TDeviceContext& dc) {
    if (!Options().curves) return;
    const TPenroseTiling& t = Tiling();
    const bool kites = kind_ == TPenroseKind::Kites;
    // The weights add up to 1, so a * P + b * Q is a point on the side PQ. For kites and darts a
    // is about 0.382 and b 0.618; for rhombs they are about 0.309 and 0.691.
    const Real a = kites ? 2 - GoldenRatio : (GoldenRatio - 1) / 2, b = 1 - a;
    for (int pass = 0; pass < 2; ++pass) {
        const TPen oldPen = dc.SelectPen(
            CreateItemPenFrom(Colors().indices[pass == 0 ? PenroseCurve1Slot : PenroseCurve2Slot], 1, 0));
        for (int i = 0; i <= t.LastTile(); ++i) {
            const TPenroseTile& x = t.Tile(i);
            TVec2 P[4];
            for (int k = 0; k < 4; ++k)
                P[k] = t.Vertex(x.v[k]);
            TVec2 C, S;
            Real sweep;
            if (kites && x.kind == 0) {
                // C is the corner the arc turns about and S its starting point on a side from that
                // corner, so the weight of the other end is the radius as a fraction of the side.
                // Here both passes give 0.618, while the dart below uses 0.382.
                C = pass == 0 ? P[0] : P[2];
                S = pass == 0 ? a * P[0] + b * P[1] : a * P[2] + b * P[3];
                sweep = pass == 0 ? 144 : 72;
            } else if (kites) {
                C = pass == 0 ? P[1] : P[3];
                S = pass == 0 ? a * P[2] + b * P[1] : a * P[0] + b * P[3];
                sweep = pass == 0 ? 216 : 72;
            } else if (x.kind == 0) {
                // The two arcs of this rhomb differ in radius: 0.309 of the side about corner 0,
                // but 0.691 about corner 2, where a weights the centre instead of the far end. The
                // other rhomb uses 0.309 for both.
                C = pass == 0 ? P[0] : P[2];
                S = pass == 0 ? a * P[1] + b * P[0] : a * P[2] + b * P[3];
                sweep = 72;
            } else {
                C = pass == 0 ? P[0] : P[2];
                S = pass == 0 ? a * P[1] + b * P[0] : a * P[3] + b * P[2];
                sweep = 144;
            }
            // The arc level takes its sweep in radians.
            DrawArcClipped(dc, C, S, sweep * DegToRad, 1);
        }
        dc.SelectPen(oldPen);
    }
}

void TPenrWin::DrawEdges(TDeviceContext& dc, bool cornersKnown) {
    if (Options().hideTiles) return;
    const TPenroseTiling& t = Tiling();
    if (TPictexWriter* pictex = Pictex()) {
        // Shortened at both ends, so the corners stay open in print.
        for (int i = 0; i <= t.LastEdge(); ++i)
            pictex->SegmentInset(t.Vertex(t.Edge(i).first), t.Vertex(t.Edge(i).second));
        return;
    }
    const TPen oldPen = dc.SelectPen(CreatePenRGB(Rgb(0, 0, 0), 1));
    if (DrawTarget() == TDrawTarget::Screen) {
        // An edge with both ends in the view is drawn between its ends' pixels, found
        // once for each corner.
        const int vertices = t.LastVertex() + 1;
        // Fills the buffer when the caller has not; the loop below reads one entry for each
        // vertex.
        if (!cornersKnown) ScreenCornersOf(View(), t.Vertices(), vertices, screenCorners_);
        const TViewArea& area = View().Area();
        // Without an offset the fill's pixel of a corner in the view is WorldToPixel's
        // too, unless it rounds onto the area's right or bottom side.
        const bool plain = area.left == 0 && area.top == 0;
        const auto count = static_cast<size_t>(std::max(vertices, 0));
        vertexPixels_.resize(count);
        vertexInView_.resize(count);
        for (size_t v = 0; v < count; ++v) {
            const TScreenCorner& c = screenCorners_[v];
            // In the view: beside none of its sides, and a number (far is set for one that is not).
            vertexInView_[v] = c.beside == 0 && !c.far;
            // The pixel entry stays unset or old here, which is why the loop over the edges tests
            // both flags before it reads a pixel.
            if (!vertexInView_[v]) continue;
            if (plain && c.pixel.x < area.width && c.pixel.y < area.height)
                vertexPixels_[v] = c.pixel;
            else
                WorldToPixel(t.Vertex(static_cast<int>(v)), &vertexPixels_[v]);
        }
        for (int i = 0; i <= t.LastEdge(); ++i) {
            const int from = t.Edge(i).first, to = t.Edge(i).second;
            // The range tests come first, as they guard the two table lookups after them.
            if (from >= 0 && from < vertices && to >= 0 && to < vertices &&
                vertexInView_[static_cast<size_t>(from)] && vertexInView_[static_cast<size_t>(to)]) {
                const TPoint a = vertexPixels_[static_cast<size_t>(from)],
                             b = vertexPixels_[static_cast<size_t>(to)];
                dc.MoveTo(a.x, a.y);
                dc.LineTo(b.x, b.y);
                continue;
            }
            // An edge with an end outside the view has no usable pixel pair and goes by its world
            // coordinates.
            DrawSegment(dc, t.Vertex(from), t.Vertex(to), true);
        }
    } else {
        for (int i = 0; i <= t.LastEdge(); ++i)
            DrawSegment(dc, t.Vertex(t.Edge(i).first), t.Vertex(t.Edge(i).second), true);
    }
    dc.SelectPen(oldPen);
}

void TPenrWin::DrawAmmannBars(TDeviceContext& dc) {
    const TPenroseTiling& t = Tiling();
    bool any = false;
    // An enabled family without bars does not count, so with nothing to draw no pen is selected.
    for (int f = 0; f < 5; ++f)
        any = any || (Options().families[static_cast<size_t>(f)] && !t.Family(f).Positions().empty());
    if (!any) return;
    const TPen oldPen = dc.SelectPen(CreateItemPenFrom(Colors().indices[PenroseBarsSlot], 1,
                                                       static_cast<int16_t>(Options().barsDotted ? 1 : 0)));
    TPictexWriter* pictex = Pictex();
    const TViewState& v = ViewState();
    // The bars reach past the view; the view's clipping cuts them.
    const Real reach = 4 * (std::fabs(v.halfWidth) + std::fabs(v.halfHeight)) + 1;
    for (int f = 0; f < 5; ++f) {
        if (!Options().families[static_cast<size_t>(f)]) continue;
        // The bars of family f run along n, which is u turned by 90 degrees, and lie at distance p
        // from the origin along u. The five families take the odd directions 1, 3, 5, 7 and 9.
        const TVec2 u = t.Unit(2 * f + 1), n(-u.y, u.x);
        // The bar through p u nearest the view centre.
        for (Real p : t.Family(f).Positions()) {
            const TVec2 base = p * u;
            // Projects the way from base to the view centre onto the bar. With u = (1, 0), p = 3
            // and the centre at (2, 7), base is (3, 0), s is 7 and mid is (3, 7). Measured from
            // base instead, a bar could end before it reached a view far from the origin.
            const Real s = (v.centre.x - base.x) * n.x + (v.centre.y - base.y) * n.y;
            const TVec2 mid = base + s * n;
            if (pictex) {
                TVec2 p = mid - reach * n, q = mid + reach * n;
                // The export receives the bar already cut to the view, and one that misses the
                // view is left out.
                if (ClipToView(p, q)) pictex->Segment(p, q, Options().barsDotted ? PictexDotPoints : 0);
            } else {
                DrawSegment(dc, mid - reach * n, mid + reach * n, true);
            }
        }
    }
    dc.SelectPen(oldPen);
}

} // namespace kv
