/*
 * Menu commands change the settings in ViewModel().axes and then invalidate the drawing layers, so
 * the next paint shows the result through DrawAxesAndGrid. The derived scales depend on both
 * settings and view, so they are recomputed whenever either changes and again at each draw. The
 * grid and view dialogs are created on first use, kept while hidden, and work on the window
 * through host_. The dashed-line options live twice, in the settings and in the pens, and several
 * methods here copy them across. An export runs as BeginPictex, drawing, EndPictex; the text
 * collects in pictex_ and reaches the file only at the end.
 */
#include "view/GridWin.h"

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <utility>

#include "framework/CommandIds.h"
#include "framework/StyleSlots.h"
#include "kernel/MessageCodes.h"
#include "kernel/NumberText.h"
#include "kernel/StringIds.h"
#include "platform/Bitmap.h"
#include "platform/CommonDialogs.h"
#include "platform/MessageBox.h"
#include "platform/PaintDc.h"
#include "platform/Resources.h"
#include "view/Pens.h"
#include "view/ViewState.h"

namespace kv {

namespace {

constexpr int PromptBufferBytes = 50;
constexpr int UntitledString = 29; // "sem nome"
// The colour window tells the window with this code that the dashed-line colour changed.
constexpr int32_t DashedLineColorCallback = CmDashedLineColorId;
constexpr int16_t PiCharacterMin = 32, PiCharacterMax = 255;
// The font of the end gap's "M".
constexpr int EndGapFontSlot = 0;

// Whether the view dialog's fields would read differently.
bool SameView(const TViewState& a, const TViewState& b) {
    // The comparison is exact, so even a change in the last digit counts as a new view. The units
    // per pixel are left out: a change in them alone does not overwrite typed text.
    return a.cornerMode == b.cornerMode && a.xmin == b.xmin && a.xmax == b.xmax && a.ymin == b.ymin &&
           a.ymax == b.ymax && a.centre.x == b.centre.x && a.centre.y == b.centre.y &&
           a.halfWidth == b.halfWidth;
}

} // namespace

TGridWin::TGridWin(TWindow* owner, std::string title, std::unique_ptr<TDocumentModel> model)
    : TOLMWing(owner, std::move(title), std::move(model)) {
    // A new window takes the dashed-line options from the pens. SetAxesSettings copies them the
    // other way, because there the document decides.
    ViewModel().axes.colorDashedLines = DashedLines().colorize;
    ViewModel().axes.dashedLineColor = DashedLines().color;
    UpdateDerivedScales(ViewModel().axes, ViewState());
    texFile_.filter = LoadString(TeXFilterString);
    texFile_.defaultExt = "TEX";
    texFile_.fileName = LoadString(UntitledString) + ".tex";
}

TGridWin::~TGridWin() {
    // The file is still open here only when BeginPictex had no matching EndPictex. The collected
    // text is then dropped, as WritePictexFile alone writes it.
    if (pictexFile_) std::fclose(pictexFile_);
}

void TGridWin::SetupCommands(TCommandTable& t) {
    TOLMWing::SetupCommands(t);
    t.On(CmToggleAxesId, &TGridWin::CmToggleAxes);
    t.Enabler(CmToggleAxesId, &TGridWin::CeToggleAxes);
    t.On(CmSolidArrowsId, &TGridWin::CmSolidArrows);
    t.Enabler(CmSolidArrowsId, &TGridWin::CeSolidArrows);
    t.On(CmAxisWidthId, &TGridWin::CmAxisWidth);
    t.On(CmAxisPrintWidthId, &TGridWin::CmAxisPrintWidth);
    // Despite its general name, this id opens the prompt for the grid's width on screen.
    t.On(CmThicknessId, &TGridWin::CmGridWidth);
    t.On(CmGridPrintWidthId, &TGridWin::CmGridPrintWidth);
    t.On(CmOpaqueLabelsId, &TGridWin::CmOpaqueLabels);
    t.Enabler(CmOpaqueLabelsId, &TGridWin::CeOpaqueLabels);
    t.On(CmColorDashedId, &TGridWin::CmColorDashedLines);
    t.On(CmDashedLineColorId, &TGridWin::CmDashedLineColor);
    t.On(CmPiCharacterId, &TGridWin::CmPiCharacter);
    t.On(CmZoomOutId, &TGridWin::CmZoomOut);
    t.On(CmZoomInId, &TGridWin::CmZoomIn);
    t.On(CmPreviousViewId, &TGridWin::CmPreviousView);
    t.Enabler(CmPreviousViewId, &TGridWin::CePreviousView);
    t.On(CmGridDialogId, &TGridWin::CmGridDialog);
    t.On(CmViewDialogId, &TGridWin::CmViewDialog);
    t.On(CmEqualScalesId, &TGridWin::CmEqualScales);
    t.Enabler(CmEqualScalesId, &TGridWin::CeEqualScales);
    t.On(CmResetViewId, &TGridWin::CmResetView);
}

// Both dialogs have this window as parent, so they are destroyed before the base class cleans up.
// With the pointers reset, a late SyncView or SetAxesSettings finds no dialog to refresh.
void TGridWin::CleanupWindow() {
    // The dialogs go with the window.
    for (TDlg* dlg : {static_cast<TDlg*>(gridDlg_.get()), static_cast<TDlg*>(viewDlg_.get())})
        if (dlg) dlg->Destroy();
    gridDlg_.reset();
    viewDlg_.reset();
    TOLMWing::CleanupWindow();
}

// --- settings -----------------------------------------------------------------------------

void TGridWin::SetAxesSettings(const TAxesGridSettings& settings) {
    ViewModel().axes = settings;
    SetColorizeDashedLines(ViewModel().axes.colorDashedLines);
    SetDashedLineColor(ViewModel().axes.dashedLineColor);
    UpdateDerivedScales(ViewModel().axes, ViewState());
    // A hidden grid dialog can stay out of date, since CmGridDialog refreshes it before showing it
    // again.
    if (gridDlg_ && !gridDlg_->IsHidden()) gridDlg_->Refresh();
    UpdateMenu(0);
}

void TGridWin::AxesChanged() {
    UpdateDerivedScales(ViewModel().axes, ViewState());
    SetModified();
    MutableView().SetAxesChanged(true);
    RedrawAxes();
}

void TGridWin::RedrawAxes() {
    // The painters draw the layer as part of the figure, on the lowest layer.
    InvalidateBuffer(0);
    Invalidate();
}

// The base class goes first, so that the scales and the view dialog are worked out from the view
// it leaves behind.
void TGridWin::SyncView() {
    TOLMWing::SyncView();
    UpdateDerivedScales(ViewModel().axes, ViewState());
    RefreshViewDialog();
}

void TGridWin::RefreshViewDialog() {
    // Skipping a hidden dialog leaves viewShown_ stale, which does no harm: CmViewDialog refreshes
    // the fields and records the view again on reopening.
    if (!viewDlg_ || viewDlg_->IsHidden() || SameView(viewShown_, ViewState())) return;
    viewDlg_->Refresh();
    viewShown_ = ViewState();
}

void TGridWin::DrawAxesAndGrid(TDeviceContext& dc) {
    // The grid never takes the background's colour.
    TColorSlots& colors = Colors();
    // The change is made in the window's own colour slots, so it outlasts this draw. With index 15
    // in both slots, for example, the grid's becomes 0.
    if (colors.indices[GridColorSlot] == colors.indices[0]) colors.indices[GridColorSlot] = 0;
    // Callers of MutableAxesSettings may only ask for a repaint, so the scales are brought up to
    // date here as well.
    UpdateDerivedScales(ViewModel().axes, ViewState());
    const TPenContext pens = MakePenContext();
    // No boxes behind texts in a colour metafile, unless everything is drawn black.
    const bool boxes = !MetafileOptions().recording || DrawInBlack();
    const TAxesLook look = AxesLookFrom(Fonts(), colors, pens, ViewModel().axes, boxes);
    // The kv:: prefix is needed, because the member of the same name hides the free function.
    // Pictex() is nullptr outside an export.
    kv::DrawAxesAndGrid(dc, MutableView(), ViewModel().axes, pens, look, Pictex(), &buffers_);
}

// --- menu ---------------------------------------------------------------------------------

void TGridWin::UpdateMenu(int redraw) {
    CheckMenu(CmOpaqueLabelsId, ViewModel().axes.opaqueLabels);
    CheckMenu(CmSolidArrowsId, ViewModel().axes.solidArrows);
    CheckMenu(CmColorDashedId, DashedLines().colorize);
    CheckMenu(CmToggleAxesId, ViewModel().axes.axesShown);
    TOLMWing::UpdateMenu(redraw);
}

void TGridWin::ToggleAxes() {
    ViewModel().axes.axesShown = !ViewModel().axes.axesShown;
    UpdateMenu(0);
    RedrawAxes();
}

void TGridWin::ArrowsChanged() {
    // The arrow style shows only when both the axes and their arrows are drawn; otherwise a redraw
    // would change nothing.
    if (ViewModel().axes.axesShown && ViewModel().axes.arrows) RedrawAxes();
}

void TGridWin::CmSolidArrows() {
    ViewModel().axes.solidArrows = !ViewModel().axes.solidArrows;
    UpdateMenu(0);
    ArrowsChanged();
}

// The field is written only after every check has passed, so a refused entry keeps the old width.
// An entry of 70000 reads as a 32-bit number but would wrap to 4464 in 16 bits, hence the upper
// limit.
bool TGridWin::PromptNonNegative(int16_t* field, int promptString) {
    std::string text = std::to_string(*field);
    TInpDlg dialog(this, LoadString(StringInput), LoadString(promptString), &text, PromptBufferBytes);
    if (dialog.Execute() != IdOk) return false;
    const std::optional<int32_t> value = ParseIntegerField(text);
    if (!value) {
        ShowError(CodeCannotUnderstand);
        return false;
    }
    if (*value < 0) {
        ShowError(CodePositiveValue);
        return false;
    }
    // Widths are 16-bit in documents.
    if (*value > INT16_MAX) {
        ShowError(CodeOutOfRange);
        return false;
    }
    // An unchanged number counts as a cancel, so the callers neither mark the document modified
    // nor redraw.
    if (*value == *field) return false;
    *field = static_cast<int16_t>(*value);
    return true;
}

void TGridWin::CmAxisWidth() {
    if (!PromptNonNegative(&ViewModel().axes.axisWidthScreen, StringShownWidth)) return;
    SetModified();
    if (ViewModel().axes.axesShown) RedrawAxes();
}

void TGridWin::CmAxisPrintWidth() {
    if (!PromptNonNegative(&ViewModel().axes.axisWidthPrint, PrintWidthPromptString)) return;
    // The prompt accepts 0, but a printed width is at least 1, so a typed 0 is stored as 1.
    if (ViewModel().axes.axisWidthPrint < 1) ViewModel().axes.axisWidthPrint = 1;
    SetModified();
}

void TGridWin::CmGridWidth() {
    if (!PromptNonNegative(&ViewModel().axes.gridWidthScreen, StringShownWidth)) return;
    SetModified();
    RedrawAxes();
}

void TGridWin::CmGridPrintWidth() {
    if (!PromptNonNegative(&ViewModel().axes.gridWidthPrint, PrintWidthPromptString)) return;
    // The same lower bound of 1 as for the printed axis width.
    if (ViewModel().axes.gridWidthPrint < 1) ViewModel().axes.gridWidthPrint = 1;
    SetModified();
}

void TGridWin::CmOpaqueLabels() {
    ViewModel().axes.opaqueLabels = !ViewModel().axes.opaqueLabels;
    CheckMenu(CmOpaqueLabelsId, ViewModel().axes.opaqueLabels);
    // Text labels sit on the top layer; tick labels and names on the axes' layer.
    InvalidateBuffer(ViewModel().axes.axesShown ? 0 : 2);
    Invalidate();
    SetModified();
}

void TGridWin::CmColorDashedLines() {
    // The base command works on the pens' flag, so the copy into the settings has to come after
    // it.
    CmColorDashed();
    ViewModel().axes.colorDashedLines = DashedLines().colorize;
    SetModified();
}

void TGridWin::CmDashedLineColor() {
    // The picker edits the settings' field, so the field first receives the colour the pens use
    // now. ColorChanged carries the chosen colour back to the pens.
    ViewModel().axes.dashedLineColor = DashedLines().color;
    // The colour of whichever document is open when the picker is used.
    OpenColorWindow(
        LoadString(DashedLineColorString), [this] { return &ViewModel().axes.dashedLineColor; },
        DashedLineColorCallback);
    SetModified();
}

void TGridWin::ColorChanged(int32_t code) {
    if (code == DashedLineColorCallback) {
        SetDashedLineColor(ViewModel().axes.dashedLineColor);
        // With colouring off the new colour is stored but not visible, so no repaint is needed.
        if (DashedLines().colorize) {
            InvalidateBuffer(0);
            Invalidate();
        }
        return;
    }
    TOLMWing::ColorChanged(code);
}

void TGridWin::CmPiCharacter() {
    std::string text = std::to_string(ViewModel().axes.piChar);
    TInpDlg dialog(this, LoadString(PiCharacterTitleString), LoadString(PiCharacterPromptString), &text,
                   PromptBufferBytes);
    if (dialog.Execute() != IdOk) return;
    const std::optional<int32_t> value = ParseIntegerField(text);
    // Unreadable text and numbers outside 32 to 255 get the same error. The test for an empty
    // result stands first, because the comparisons read the value.
    if (!value || *value < PiCharacterMin || *value > PiCharacterMax) {
        ShowError(CodeOutOfRange);
        return;
    }
    ViewModel().axes.piChar = static_cast<int16_t>(*value);
    UpdateMenu(0);
    RedrawAxes();
}

// --- views --------------------------------------------------------------------------------

void TGridWin::SetViewFromDialog(Real cx, Real cy, Real halfWidth, Real halfHeight, bool cornerFlag) {
    // Only the corner form uses halfHeight; the centre form passes the half width alone.
    const int16_t code =
        cornerFlag ? SetViewBox(cx, cy, halfWidth, halfHeight, true) : SetViewByCentre(cx, cy, halfWidth);
    // A view beyond what the window can show is refused: say so.
    if (code != 0) ShowError(code);
}

void TGridWin::CmEqualScales() {
    const TViewState& v = ViewState();
    // The menu item is disabled outside corner mode, and this test covers calls that do not come
    // from the menu.
    if (!v.cornerMode) return;
    const Real ratio = v.unitsPerPixelY / v.unitsPerPixelX;
    // The width may grow but never shrinks. With 0.01 units per pixel across and 0.02 up, the
    // ratio is 2 and the half width doubles; with 0.02 and 0.01 it is 0.5 and the half width
    // stays.
    const Real f = ratio >= 1 ? ratio : 1;
    SetViewByCentre(v.centre.x, v.centre.y, v.halfWidth * f);
}

void TGridWin::CmResetView() {
    ResetView();
    BackgroundChanged();
    SetModified();
    InvalidateBuffer(0);
    Invalidate();
}

void TGridWin::CmGridDialog() {
    if (!gridDlg_) {
        gridDlg_ = std::make_unique<TGridDlg>(this, host_, &gridDlgPos_);
        if (!gridDlg_->Create()) {
            // Dropping the failed dialog lets the next command try to create it again instead of
            // showing one that has no window.
            gridDlg_.reset();
            ShowError(CodeLowMemory);
            return;
        }
    } else {
        gridDlg_->Refresh();
    }
    gridDlg_->ClearHidden();
    gridDlg_->Show();
}

void TGridWin::CmViewDialog() {
    if (!viewDlg_) {
        viewDlg_ = std::make_unique<TViewDlg>(this, host_, &viewDlgPos_);
        if (!viewDlg_->Create()) {
            viewDlg_.reset();
            ShowError(CodeLowMemory);
            return;
        }
    }
    viewDlg_->ClearHidden();
    viewDlg_->Show();
    // This refresh is unconditional, unlike RefreshViewDialog, and viewShown_ must be recorded
    // with it so that later comparisons start from what the fields show.
    viewDlg_->Refresh();
    viewShown_ = ViewState();
    viewDlg_->SetFocusItem(ViewCentreXId);
}

// --- PiCTeX export ------------------------------------------------------------------------

bool TGridWin::BeginPictex(bool whiteSpace) {
    // A writer set by AttachPictex counts as a running export too.
    if (IsExportingPictex()) return false; // one export at a time
    TOpenSaveData file = texFile_;
    // A document with a name proposes that name for its picture (pipas.kit: pipas.tex).
    if (IsNamed()) file.fileName = std::filesystem::path(FileName()).replace_extension(".tex").string();
    // The dialog works on a copy, so a cancel or a refused overwrite leaves the remembered file
    // name alone.
    if (!RunSaveFileDialog(this, file) || !ConfirmOverwrite(file.fileName)) return false;
    texFile_ = file;

    // Only mode and width are remembered for the next export; the box number and the proportion
    // start afresh each time.
    TTeXOptions options = texOptions_;
    options.boxNumber = 1;
    options.proportion = whiteSpace ? 0 : -0.75L;
    TTeXDlg dialog(this, &options);
    if (dialog.Execute() != IdOk) return false;
    texOptions_.mode = options.mode;
    texOptions_.width = options.width;

    // The file is opened before the writer exists, so a failure leaves no export running. Binary
    // mode keeps the bytes exactly as collected.
    pictexFile_ = std::fopen(file.fileName.c_str(), "wb");
    if (!pictexFile_) {
        ShowError(CodeCannotOpen);
        return false;
    }
    pictex_ = std::make_unique<TPictexWriter>(View(), [this](Real v) { return FormatNumber(v); });
    if (int16_t code = pictex_->WriteHeader(options.mode, options.width, options.boxNumber)) ShowError(code);
    Real gap = 0;
    if (whiteSpace) {
        // A bitmap of one pixel is enough, as its context only measures the letter. Without a
        // context the gap stays 0.
        TBitmap probe(1, 1);
        if (std::unique_ptr<TDeviceContext> dc = MakeBitmapDc(probe)) {
            dc->SelectFont(Fonts().logFonts[EndGapFontSlot]);
            const TSize m = dc->GetTextExtent("M");
            gap = TPictexWriter::EndGapFor(m.cx, m.cy, options.proportion, ViewState().unitsPerPixelX);
        }
    }
    pictex_->SetEndGap(gap);
    return true;
}

bool TGridWin::WritePictexFile() {
    const std::string text = pictex_->TakeText();
    bool ok = std::fwrite(text.data(), 1, text.size(), pictexFile_) == text.size();
    // The close flushes: a full disk may only show here.
    ok = std::fflush(pictexFile_) == 0 && ok;
    // The call stands to the left of && so that the file is closed even after a failed write.
    ok = std::fclose(pictexFile_) == 0 && ok;
    pictexFile_ = nullptr;
    return ok;
}

void TGridWin::EndPictex() {
    if (!pictex_) return;
    // The trailer goes into the writer's text, so it must precede WritePictexFile, which takes
    // that text away.
    pictex_->WriteTrailer();
    const bool ok = WritePictexFile();
    // The writer goes before the message box opens: a repaint behind the box would otherwise still
    // find an export running and draw into it.
    pictex_.reset();
    if (ok)
        MessageBox(this, LoadString(PictexSavedString), LoadString(SuccessCaptionString));
    else
        ShowError(CodeCannotSave);
}

bool TGridWin::ExportPictex(bool whiteSpace, const std::function<void(TDeviceContext&)>& draw) {
    if (!BeginPictex(whiteSpace)) return false;
    pictex_->ShadeSymbol();
    TBitmap memory(AreaWidth(), AreaHeight());
    if (std::unique_ptr<TDeviceContext> dc = MakeBitmapDc(memory)) draw(*dc);
    EndPictex();
    return true;
}

} // namespace kv
