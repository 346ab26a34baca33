/*
 * Runs a window's polygon fills through one member, ctx_, which holds the current view, device and
 * target beside the two hide options and the scratch vectors. A drawing call refreshes the first
 * group and passes the whole to the free functions of the same name. Spherical windows leave that
 * path and go to a virtual method. The commands flip an option in ctx_ and then have the figure
 * redrawn.
 */
#include "view/FillWin.h"

#include <string>
#include <utility>

#include "framework/Dialogs.h"
#include "kernel/NumberText.h"
#include "kernel/StringIds.h"
#include "platform/Resources.h"
#include "view/Pictex.h"

namespace kv {

namespace {

constexpr int PrintThicknessChars = 30;
constexpr int FigureLayer = 1;

} // namespace

TFillWin::TFillWin(TWindow* owner, std::string title, std::unique_ptr<TDocumentModel> model,
                   int32_t tableSize)
    : TPreFigrWin(owner, std::move(title), std::move(model), tableSize) {}

TFillWin::~TFillWin() = default;

void TFillWin::SetupCommands(TCommandTable& t) {
    TPreFigrWin::SetupCommands(t);
    t.On(CmHideLinesId, &TFillWin::CmHideLines);
    t.Enabler(CmHideLinesId, &TFillWin::CeHideLines);
    t.On(CmHideColorsId, &TFillWin::CmHideColors);
    t.Enabler(CmHideColorsId, &TFillWin::CeHideColors);
    t.On(CmPrintThicknessId, &TFillWin::CmPrintThickness);
}

// --- target -----------------------------------------------------------------------------------

TDrawTarget TFillWin::DrawTarget() const {
    // The order decides when several conditions hold: an export in progress wins over printing,
    // and printing over metafile recording.
    if (Pictex()) return TDrawTarget::Pictex;
    if (IsPrinting()) return TDrawTarget::Printer;
    if (MetafileOptions().recording) return TDrawTarget::Metafile;
    return TDrawTarget::Screen;
}

// Hands out the same object on each call, so a reference kept from an earlier call sees the new
// device. The hide flags and scratch vectors are left as they were.
TFillContext& TFillWin::FillContext(TDeviceContext& dc) {
    ctx_.view = &View();
    ctx_.dc = &dc;
    ctx_.target = DrawTarget();
    ctx_.pictex = Pictex();
    ctx_.pens = PenContext();
    ctx_.hyperbolic = IsHyperbolic();
    ctx_.model = HypModel();
    return ctx_;
}

void TFillWin::ReserveFillScratch(size_t corners) {
    // Each of the four sides the clipper cuts off adds at most one corner.
    const size_t clipped = corners + 4;
    // Polygons of up to 6 corners, for example, get room for 10 points in each buffer.
    for (std::vector<TVec2>* v : {&ctx_.vertices, &ctx_.outline, &ctx_.clipped, &ctx_.clipWork})
        v->reserve(clipped);
    ctx_.pixels.reserve(clipped);
}

// --- drawing ----------------------------------------------------------------------------------

bool TFillWin::FillPolygonByCodes(TDeviceContext& dc, std::span<const int16_t> list, int colour) {
    if (IsSpherical()) return FillSphericalPolygon(dc, list, colour);
    return kv::FillPolygonByCodes(FillContext(dc), PointTable(), list, colour);
}

bool TFillWin::PolygonCodesPaintNothing(TDeviceContext& dc, std::span<const int16_t> list) {
    // A spherical window gets no early answer, so its caller has to go on to FillPolygonByCodes.
    if (IsSpherical()) return false;
    return kv::PolygonCodesPaintNothing(FillContext(dc), PointTable(), list);
}

void TFillWin::PictexArcWithPen(TVec2 C, TVec2 P, Real degrees, int penWidth) {
    if (TPictexWriter* pictex = Pictex()) kv::PictexArcWithPen(*pictex, C, P, degrees, penWidth);
}

// Leaves the output point untouched at this level.
void TFillWin::ProjectPoint(TVec3, TVec2*) const {}

bool TFillWin::FillSphericalPolygon(TDeviceContext&, std::span<const int16_t>, int) {
    return false;
}

// --- menu and commands ------------------------------------------------------------------------

void TFillWin::UpdateMenu(int redraw) {
    CheckMenu(CmHideLinesId, ctx_.hideLines);
    CheckMenu(CmHideColorsId, ctx_.hideColors);
    TPreFigrWin::UpdateMenu(redraw);
}

// The commands come through here after flipping a flag; SetHideLines and SetHideColors do not, so
// they cause no redraw by themselves.
void TFillWin::FigureOptionChanged() {
    UpdateMenu(0);
    InvalidateBuffer(FigureLayer);
    Invalidate();
}

void TFillWin::CmHideLines() {
    ctx_.hideLines = !ctx_.hideLines;
    FigureOptionChanged();
}

void TFillWin::CmHideColors() {
    ctx_.hideColors = !ctx_.hideColors;
    FigureOptionChanged();
}

void TFillWin::CmPrintThickness() {
    // The dialog edits this string in place, starting from the present thickness.
    std::string text = std::to_string(PrintLineThickness());
    TInpDlg dialog(this, LoadString(StringInput), LoadString(PrintThicknessPromptString), &text,
                   PrintThicknessChars);
    // Text that is no whole number stays in the dialog instead of counting as 0.
    dialog.AddNumberField(211, TNumberKind::Integer);
    if (dialog.Execute() != IdOk) return;
    const int32_t value = ParseInt32(text);
    // A nonzero code refuses the value and keeps the old thickness; the narrowing to 16 bits waits
    // until the check has passed.
    if (int16_t code = CheckPrintThickness(value)) {
        ShowError(code);
        return;
    }
    SetPrintLineThickness(static_cast<int16_t>(value));
}

} // namespace kv
