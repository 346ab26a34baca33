/*
 * Gives a graphic window a world coordinate view and keeps that view in step with the drawing
 * area, on the screen and while printing. Zoom and pan become a request that ApplyRequest sends
 * through the virtual setters; a setter that succeeds ends in ViewChanged, which syncs, drops the
 * buffer and repaints. TakeArea passes the area on, and SyncView adds the view's own
 * recomputation. Pens are made from a stored snapshot, penContext_, which has to be rebuilt when
 * the area, the print state or the metafile options change.
 */
#include "view/OLMWing.h"

#include <utility>

#include "framework/Dialogs.h"
#include "kernel/NumberText.h"
#include "kernel/StringIds.h"
#include "platform/DeviceContext.h"
#include "platform/Resources.h"

namespace kv {

namespace {

constexpr int PromptBufferBytes = 50;

} // namespace

namespace {
// The model a level above passes down, or one of this level.
std::unique_ptr<TDocumentModel> ViewModelOr(std::unique_ptr<TDocumentModel> model) {
    // A model handed in must be a TViewModel or derive from it, because ViewModel() casts without
    // a check.
    if (model) return model;
    return std::make_unique<TViewModel>();
}
} // namespace

TOLMWing::TOLMWing(TWindow* owner, std::string title, std::unique_ptr<TDocumentModel> model)
    : TOLMWin(owner, std::move(title), ViewModelOr(std::move(model))) {
    TakeArea();
    penContext_ = MakePenContext();
}

TOLMWing::~TOLMWing() = default;

void TOLMWing::SetupCommands(TCommandTable& t) {
    TOLMWin::SetupCommands(t);
    t.On(CmZoomFactorId, &TOLMWing::CmZoomFactor);
    t.On(CmPanPercentId, &TOLMWing::CmPanPercent);
    t.On(CmPanLeftId, &TOLMWing::CmPanLeft);
    t.On(CmPanRightId, &TOLMWing::CmPanRight);
    t.On(CmPanDownId, &TOLMWing::CmPanDown);
    t.On(CmPanUpId, &TOLMWing::CmPanUp);
    t.On(CmColorDashedId, &TOLMWing::CmColorDashed);
    t.Enabler(CmColorDashedId, &TOLMWing::CeColorDashed);
}

void TOLMWing::CleanupWindow() {
    // Clears the stack on the view itself; the window's own ViewHistory would also sync and update
    // the menu of a window that is closing.
    ModelView().ViewHistory(0);
    TOLMWin::CleanupWindow();
}

// --- area ---------------------------------------------------------------------------------

void TOLMWing::TakeArea() {
    // Passes on the area and the print flag only; Sync() is a separate step, which SyncView takes.
    const TDrawingArea& a = Area();
    ModelView().SetArea(TViewArea{a.left, a.top, a.width, a.height, IsPrinting()});
}

void TOLMWing::SyncView() {
    // While printing the area is the printed one, set by the printout.
    if (!IsPrinting()) SetAreaToClient();
    TakeArea();
    ModelView().Sync();
}

void TOLMWing::AreaChanged() {
    TOLMWin::AreaChanged();
    TakeArea();
    CreateAreaRegion();
    // A printout changes the area before it draws outside any layer paint: it takes
    // the printer's pens (colour or black, the print thickness) from here.
    penContext_ = MakePenContext();
}

void TOLMWing::RestoreScreenArea() {
    TOLMWin::RestoreScreenArea();
    TakeArea();
    penContext_ = MakePenContext();
}

Real TOLMWing::PrintWidth() const {
    const TPrintLayout& layout = PrintLayout();
    return ModelView().PrintWidth(layout.width, layout.scale);
}

void TOLMWing::EvSize(int width, int height) {
    TOLMWin::EvSize(width, height);
    SyncView();
}

// --- painting -----------------------------------------------------------------------------

TPenContext TOLMWing::MakePenContext() const {
    // This is a snapshot: an option changed later reaches the pens only when the context is made
    // again, as DrawLayer does for each layer.
    TPenContext c;
    c.printing = IsPrinting();
    c.colorPrinter = PrintLayout().colorPrinter != 0;
    c.printThickness = PrintLineThickness();
    c.recordingMetafile = metafile_.recording;
    c.highResolutionFactor = metafile_.highResolutionFactor;
    c.colorDashedLines = ModelDashed().colorize;
    c.dashedLineColor = ModelDashed().color;
    for (size_t i = 0; i < c.itemColors.size(); ++i)
        c.itemColors[i] = ItemColor(static_cast<int>(i));
    return c;
}

void TOLMWing::DrawLayer(int level, TDeviceContext& dc) {
    penContext_ = MakePenContext();
    TOLMWin::DrawLayer(level, dc);
}

// --- view changes -------------------------------------------------------------------------

void TOLMWing::ViewHistory(int operation) {
    ModelView().ViewHistory(operation);
    SyncView();
    // "Últi&ma janela" follows the stack.
    UpdateMenu(0);
}

void TOLMWing::ViewChanged(bool modifies) {
    // The sync comes first so that the repaint and the menu find the new view. Both the buffer
    // from level 0 and the window are invalidated, since a new view can move everything drawn.
    SyncView();
    ModelView().SetViewUnchanged(false);
    InvalidateBuffer(0);
    Invalidate();
    if (modifies) SetModified();
    UpdateMenu(0); // the stack may have grown or shrunk
}

int16_t TOLMWing::SetViewByCentre(Real cx, Real cy, Real halfWidth) {
    TakeArea();
    // A non-zero code returns without sync, repaint or modified mark, so a refused view leaves the
    // window as it was.
    int16_t code = ModelView().SetViewByCentre(cx, cy, halfWidth);
    if (code == 0) ViewChanged(true);
    return code;
}

int16_t TOLMWing::SetViewBox(Real cx, Real cy, Real halfWidth, Real halfHeight, bool cornerFlag) {
    TakeArea();
    int16_t code = ModelView().SetViewBox(cx, cy, halfWidth, halfHeight, cornerFlag);
    if (code == 0) ViewChanged(true);
    return code;
}

bool TOLMWing::PreviousView() {
    if (!ModelView().PreviousView()) return false;
    ViewChanged(false);
    return true;
}

void TOLMWing::ResetView() {
    TakeArea();
    ModelView().ResetView();
    SyncView();
    UpdateMenu(0);
}

int16_t TOLMWing::ApplyRequest(const TViewRequest& r) {
    // Through the virtual setters, so that the levels above see the change.
    return r.box ? SetViewBox(r.centre.x, r.centre.y, r.halfWidth, r.halfHeight, true)
                 : SetViewByCentre(r.centre.x, r.centre.y, r.halfWidth);
}

int16_t TOLMWing::Zoom(bool out) {
    return ApplyRequest(ModelView().ZoomRequest(out));
}

int16_t TOLMWing::Pan(Real dx, Real dy) {
    return ApplyRequest(ModelView().PanRequest(dx, dy));
}

void TOLMWing::PixelToWorld(TPoint pixel, TVec2* point) const {
    ModelView().PixelToWorld(pixel, point);
}

int16_t TOLMWing::EvalNumber(std::string_view text, Real* value) {
    // Only plain numbers are read at this level. PromptNumber calls this virtually, so an override
    // widens what its prompts accept.
    return EvalPlainNumber(text, value);
}

bool TOLMWing::IsOutsideDomain(TVec2) const {
    return false;
}

// The axes level gives these their work.
void TOLMWing::ToggleAxes() {}
void TOLMWing::SetViewFromDialog() {}
void TOLMWing::DrawTickLabel(TDeviceContext&, Real, TVec2, bool) {}
void TOLMWing::ArrowsChanged() {}
void TOLMWing::DrawAxes3D(TDeviceContext&) {}

// --- commands -----------------------------------------------------------------------------

int16_t TOLMWing::PromptNumber(int promptString, const std::string& shown,
                               int16_t (TWorldView::*store)(Real)) {
    // The dialog edits this copy, and cancelling returns before it is evaluated, so no error
    // appears. `store` runs only when the evaluation gave 0. A failure of either step is shown
    // once and returned, and the document is not marked modified.
    std::string text = shown;
    TInpDlg dialog(this, LoadString(StringInput), LoadString(promptString), &text, PromptBufferBytes);
    if (dialog.Execute() != IdOk) return PromptCancelled;
    Real value = 0;
    int16_t code = EvalNumber(text, &value);
    if (code == 0) code = (ModelView().*store)(value);
    if (code != 0) {
        ShowError(code);
        return code;
    }
    SetModified();
    return 0;
}

void TOLMWing::CmZoomFactor() {
    PromptNumber(ZoomFactorPromptString, FormatReal(ModelView().State().zoomFactor, 4, 4),
                 &TWorldView::SetZoomFactor);
}

void TOLMWing::CmPanPercent() {
    PromptNumber(PanPercentPromptString, ModelView().PanPercentText(), &TWorldView::SetPanPercent);
}

void TOLMWing::CmColorDashed() {
    // penContext_ still holds the old choice at this point; the repaint picks up the new one
    // because DrawLayer rebuilds the context.
    ModelDashed().colorize = !ModelDashed().colorize;
    CheckMenu(CmColorDashedId, ModelDashed().colorize);
    InvalidateBuffer(0);
    Invalidate();
}

bool TOLMWing::RenderClippedForPrint(TDeviceContext* dc, const std::function<void(TDeviceContext&)>& draw) {
    if (!dc) return false;
    // While printing, SyncView keeps the area set by the printout, so the view is fitted to the
    // paper and not to the client area.
    SyncView();
    MeasureDeviceScale(*dc);
    ScaleFonts(true, dc->GetDeviceCaps(TDeviceCap::LogPixelsY));
    // Copied before the clip is narrowed, so that the caller's clip can be put back after drawing.
    // An empty value means there was no clip region, and the null passed below then removes the
    // one set here.
    const std::optional<TRegion> oldClip = dc->State().clip;
    dc->IntersectClipRect({AreaLeft(), AreaTop(), AreaLeft() + AreaWidth(), AreaTop() + AreaHeight()});
    draw(*dc);
    dc->SelectClipRegion(oldClip ? &*oldClip : nullptr);
    ScaleFonts(false, 0);
    return true;
}

} // namespace kv
