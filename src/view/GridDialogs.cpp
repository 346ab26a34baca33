/*
 * Moves settings between the program's state and two dialogs, one for axes and grid and one for
 * the visible region. Free functions turn state into plain field structs and back, while the
 * dialog classes copy those structs to and from the controls. The grid side writes accepted values
 * straight into the settings and tells the host when the picture is affected. The view side
 * changes nothing itself: it builds a request that the host carries out, or an error code that the
 * host shows. Both dialogs evaluate typed reals through the host.
 */
#include "view/GridDialogs.h"

#include <cmath>
#include <optional>

#include "framework/Dialogs.h"
#include "kernel/NumberText.h"
#include "platform/CommandTable.h"
#include "platform/DcTypes.h"
#include "view/AxesGrid.h"
#include "view/ViewState.h"

namespace kv {

namespace {

// Smallest and largest accepted values of the grid dialog's fields.
constexpr int MaxDecimals = 9;
// Both ends of the frequency and sector ranges are accepted.
constexpr int MinFrequency = 1, MaxFrequency = 98;
constexpr int MinSectors = 4, MaxSectors = 100;
// Both ends are excluded here: the tick size must lie strictly between them.
constexpr Real MinTickPercent = 0.2L, MaxTickPercent = 98;

// The shown fields, the test for untouched text and the rewrite after applying share this format.
// If one of them used another, an untouched interval could look edited.
std::string IntervalText(Real interval) {
    return FormatReal(interval, 8, 6);
}

std::string TickSizeText(int major, int screenWidth) {
    return FormatReal(static_cast<Real>(major) * 100 / (screenWidth > 0 ? screenWidth : 1), 3, 1);
}

// A whole number and nothing else but blanks; false for anything else.
bool ReadWhole(std::string_view text, int32_t* value) {
    // On failure the output stays unset, so callers must test the result before they look at the
    // number.
    std::optional<int32_t> n = ParseIntegerField(text);
    if (n) *value = *n;
    return n.has_value();
}

// A real from the window's reader; only finite values count.
bool ReadReal(const TEvalNumber& eval, const std::string& text, Real* value) {
    Real v = 0;
    // The evaluator's error code is dropped here, so a bad real in the grid dialog is passed over
    // without a message.
    if (eval(text, &v) != 0 || !std::isfinite(v)) return false;
    *value = v;
    return true;
}

// Writes the value and reports whether it differed. Callers use it inside conditions for both
// effects, so its place in an && chain matters.
template <class T> bool Store(T& field, T value) {
    if (field == value) return false;
    field = value;
    return true;
}

int ScreenWidth() {
    return ScreenDescription().widthPixels;
}

} // namespace

// --- grid dialog ----------------------------------------------------------------------------

TGridDialogFields GridFieldsFrom(const TAxesGridSettings& s, const TViewState& view, int screenWidth) {
    TGridDialogFields f;
    f.axesShown = s.axesShown;
    // A stored kind outside the known range is shown as no axes.
    f.axesKind = s.axesKind >= AxesX && s.axesKind <= AxesPolar ? s.axesKind : AxesNone;
    f.tickMarks = s.tickMarks;
    f.arrows = s.arrows;
    f.gridPoints = s.gridPoints;
    f.axisNames = s.axisNamesShown;
    f.tickSize = TickSizeText(s.majorTickLength, screenWidth);
    f.intervalX = IntervalText(view.tickIntervalX);
    f.intervalY = IntervalText(view.tickIntervalY);
    f.decimalsX = std::to_string(s.decimalsX);
    f.decimalsY = std::to_string(s.decimalsY);
    f.frequencyX = std::to_string(s.labelFrequencyX);
    f.frequencyY = std::to_string(s.labelFrequencyY);
    f.sectors = std::to_string(s.polarSectors);
    f.labelsX = s.tickLabelFlags & TickLabelsX;
    f.labelsY = s.tickLabelFlags & TickLabelsY;
    f.labelsOnFrame = s.tickLabelFlags & TickLabelsOnEdge;
    f.piX = s.piMultiplesX;
    f.piY = s.piMultiplesY;
    f.rectangular = s.gridFlags & GridRectangular;
    f.polar = s.gridFlags & GridPolar;
    f.dotted = s.gridFlags & GridDotted;
    // The four lowest bits of gridFlags are the quadrants: q = 2 tests the mask 4.
    for (int q = 0; q < 4; ++q)
        f.quadrants[q] = s.gridFlags & (1 << q);
    return f;
}

// Returns whether the picture must be redrawn, not whether something was stored: a setting that is
// currently invisible is saved and still gives false. Numeric fields that cannot be read or lie
// out of range keep their old value. The shown texts are taken before the first store, since they
// have to describe the old settings.
bool ApplyGridFields(const TGridDialogFields& f, TAxesGridSettings& s, TWorldView& view,
                     const TEvalNumber& eval, int screenWidth) {
    // Real fields whose text is still the one shown are not read again: the
    // rounding of the text must not change a value the user did not touch.
    const TGridDialogFields shown = GridFieldsFrom(s, view.State(), screenWidth);
    bool change = false;

    // The old state is kept because the next two assignments overwrite it. Choosing another kind
    // while the axes stay hidden is stored but needs no redraw, and neither does switching the
    // axes on with no kind chosen.
    const bool wasShown = s.axesShown;
    const int16_t oldKind = s.axesKind;
    s.axesShown = f.axesShown;
    s.axesKind = f.axesKind;
    if ((!wasShown && f.axesShown && f.axesKind != AxesNone) ||
        (wasShown && (!f.axesShown || f.axesKind != oldKind)))
        change = true;

    // The |= form runs Store even when change is already true; a short-circuiting || would skip
    // the store.
    change |= Store(s.tickMarks, f.tickMarks);

    Real ix = view.State().tickIntervalX, iy = view.State().tickIntervalY;
    bool intervalChanged = false;
    // Accepts a value if its text was edited, it evaluates to a finite number above Eps, and it
    // differs from the present one by more than Eps. Otherwise current keeps the interval read
    // from the view.
    auto interval = [&](const std::string& text, const std::string& before, Real& current) {
        Real v;
        if (text != before && ReadReal(eval, text, &v) && v > Eps && std::fabs(v - current) > Eps) {
            current = v;
            intervalChanged = true;
        }
    };
    interval(f.intervalX, shown.intervalX, ix);
    interval(f.intervalY, shown.intervalY, iy);
    // Both intervals go in together, so an unedited one is handed back with its present value.
    view.SetTickIntervals(ix, iy);

    // The label flags are settled before the pi, frequency and decimals fields, because those use
    // the new labelsX and labelsY to decide on a redraw.
    const int16_t flags = static_cast<int16_t>((f.labelsX ? TickLabelsX : 0) | (f.labelsY ? TickLabelsY : 0) |
                                               (f.labelsOnFrame ? TickLabelsOnEdge : 0));
    change |= Store(s.tickLabelFlags, flags);
    const bool labelsX = flags & TickLabelsX, labelsY = flags & TickLabelsY;

    // Store stands first so that the choice is saved even while the labels are off. With the
    // operands swapped it would be lost.
    if (Store(s.piMultiplesX, f.piX) && labelsX) change = true;
    if (Store(s.piMultiplesY, f.piY) && labelsY) change = true;

    bool frequencyChanged = false;
    int32_t n;
    // The range is tested before the cast to 16 bits and before the store: 98 is taken, 99 leaves
    // the old frequency.
    if (ReadWhole(f.frequencyX, &n) && n >= MinFrequency && n <= MaxFrequency &&
        Store(s.labelFrequencyX, static_cast<int16_t>(n))) {
        frequencyChanged = true;
        // Remembered in frequencyChanged as well, since the rectangular grid depends on the
        // frequency even without ticks or labels and its new flag is not stored yet.
        if (s.tickMarks && labelsX) change = true;
    }
    if (ReadWhole(f.frequencyY, &n) && n >= MinFrequency && n <= MaxFrequency &&
        Store(s.labelFrequencyY, static_cast<int16_t>(n))) {
        frequencyChanged = true;
        if (s.tickMarks && labelsY) change = true;
    }

    Real percent;
    if (f.tickSize != shown.tickSize && ReadReal(eval, f.tickSize, &percent) && percent > MinTickPercent &&
        percent < MaxTickPercent) {
        // With 0.5 percent and a width of 1600 the major tick becomes 8 pixels, and the minor one
        // 8 * 7 / 10 = 5 by integer division. The minor length is recomputed just when the major
        // one changes.
        const int32_t major = RoundToInt(percent * 0.01L * screenWidth);
        if (Store(s.majorTickLength, static_cast<int16_t>(major))) {
            s.minorTickLength = static_cast<int16_t>(major * 7 / 10);
            if (s.tickMarks) change = true;
        }
    }

    if (Store(s.arrows, f.arrows) && s.axesShown) change = true;
    change |= Store(s.gridPoints, f.gridPoints);

    // Clears the bits this dialog owns, 15 being the four quadrants, and keeps the others.
    // Quadrants 0 and 2 alone then give 5.
    int16_t grid = static_cast<int16_t>(s.gridFlags & ~(15 | GridRectangular | GridPolar | GridDotted));
    for (int q = 0; q < 4; ++q)
        if (f.quadrants[q]) grid |= static_cast<int16_t>(1 << q);
    if (f.rectangular) grid |= GridRectangular;
    if (f.polar) grid |= GridPolar;
    if (f.dotted) grid |= GridDotted;
    change |= Store(s.gridFlags, grid);

    if (Store(s.axisNamesShown, f.axisNames) && s.axesShown) change = true;

    // Zero decimals are valid. A new count is stored in any case but asks for a redraw just when
    // this axis has labels.
    if (ReadWhole(f.decimalsX, &n) && n >= 0 && n <= MaxDecimals &&
        Store(s.decimalsX, static_cast<int16_t>(n)) && labelsX)
        change = true;
    if (ReadWhole(f.decimalsY, &n) && n >= 0 && n <= MaxDecimals &&
        Store(s.decimalsY, static_cast<int16_t>(n)) && labelsY)
        change = true;

    // Kept apart from change because the sectors matter to the picture just with the polar grid
    // on.
    bool sectorsChanged = false;
    if (ReadWhole(f.sectors, &n) && n >= MinSectors && n <= MaxSectors)
        sectorsChanged = Store(s.polarSectors, static_cast<int16_t>(n));

    // The grid shows the intervals, the frequencies and the sectors too: a change
    // there must not leave a stale picture.
    const bool usesIntervals =
        s.tickMarks || (s.gridFlags & (GridRectangular | GridPolar)) || s.gridPoints || (labelsX || labelsY);
    // These tests come last because they need the grid flags and grid points as newly stored. A
    // grid switched off in the same step no longer counts as using the intervals.
    if (intervalChanged && usesIntervals) change = true;
    if (frequencyChanged && (s.gridFlags & GridRectangular)) change = true;
    if (sectorsChanged && (s.gridFlags & GridPolar)) change = true;
    return change;
}

TGridDlg::TGridDlg(TWindow* parent, TGridDialogHost& host, TDlgPos* rememberedPos)
    : TDlg(parent, "SETGRID", rememberedPos), host_(host) {}

void TGridDlg::SetupWindow() {
    Refresh();
    TDlg::SetupWindow();
}

void TGridDlg::SetupCommands(TCommandTable& table) {
    TDlg::SetupCommands(table);
    table.On(GridApplyId, &TGridDlg::CmApply);
}

// Hides the dialog and applies nothing. The fields are not reset here either; Refresh brings them
// back to the current settings.
void TGridDlg::CmCancel() {
    Hide();
}

// Overwrites the controls with the host's current settings, so text typed but not applied is lost.
void TGridDlg::Refresh() {
    ShowFields(GridFieldsFrom(host_.AxesSettings(), host_.WorldView().State(), ScreenWidth()));
}

void TGridDlg::ShowFields(const TGridDialogFields& f) {
    SetCheck(GridAxesId, f.axesShown);
    // All four kind buttons are cleared first, so that no axes leaves none of them checked and an
    // earlier choice cannot linger.
    for (int id : {GridKindBothId, GridKindXId, GridKindYId, GridKindPolarId})
        SetCheck(id, false);
    switch (f.axesKind) {
    case AxesBoth:
        SetCheck(GridKindBothId, true);
        break;
    case AxesX:
        SetCheck(GridKindXId, true);
        break;
    case AxesY:
        SetCheck(GridKindYId, true);
        break;
    case AxesPolar:
        SetCheck(GridKindPolarId, true);
        break;
    default:
        break;
    }
    SetCheck(GridTicksId, f.tickMarks);
    SetCheck(GridArrowsId, f.arrows);
    SetCheck(GridPointsId, f.gridPoints);
    SetCheck(GridNamesId, f.axisNames);
    SetItemText(GridTickSizeId, f.tickSize);
    SetItemText(GridIntervalXId, f.intervalX);
    SetItemText(GridIntervalYId, f.intervalY);
    SetItemText(GridDecimalsXId, f.decimalsX);
    SetItemText(GridDecimalsYId, f.decimalsY);
    SetItemText(GridFrequencyXId, f.frequencyX);
    SetItemText(GridFrequencyYId, f.frequencyY);
    SetItemText(GridSectorsId, f.sectors);
    SetCheck(GridLabelsXId, f.labelsX);
    SetCheck(GridLabelsYId, f.labelsY);
    SetCheck(GridPiXId, f.piX);
    SetCheck(GridPiYId, f.piY);
    // Two buttons show one flag as opposites. ReadFields looks at the frame button alone.
    SetCheck(GridLabelsOnAxesId, !f.labelsOnFrame);
    SetCheck(GridLabelsOnFrameId, f.labelsOnFrame);
    SetCheck(GridRectangularId, f.rectangular);
    SetCheck(GridPolarId, f.polar);
    SetCheck(GridDottedId, f.dotted);
    for (int q = 0; q < 4; ++q)
        SetCheck(GridQuadrantFirstId + q, f.quadrants[q]);
}

TGridDialogFields TGridDlg::ReadFields() const {
    TGridDialogFields f;
    f.axesShown = IsChecked(GridAxesId);
    // The first checked button in this order wins, and none checked means no axes.
    f.axesKind = IsChecked(GridKindBothId)    ? AxesBoth
                 : IsChecked(GridKindXId)     ? AxesX
                 : IsChecked(GridKindYId)     ? AxesY
                 : IsChecked(GridKindPolarId) ? AxesPolar
                                              : AxesNone;
    f.tickMarks = IsChecked(GridTicksId);
    f.arrows = IsChecked(GridArrowsId);
    f.gridPoints = IsChecked(GridPointsId);
    f.axisNames = IsChecked(GridNamesId);
    f.tickSize = GetItemText(GridTickSizeId);
    f.intervalX = GetItemText(GridIntervalXId);
    f.intervalY = GetItemText(GridIntervalYId);
    f.decimalsX = GetItemText(GridDecimalsXId);
    f.decimalsY = GetItemText(GridDecimalsYId);
    f.frequencyX = GetItemText(GridFrequencyXId);
    f.frequencyY = GetItemText(GridFrequencyYId);
    f.sectors = GetItemText(GridSectorsId);
    f.labelsX = IsChecked(GridLabelsXId);
    f.labelsY = IsChecked(GridLabelsYId);
    f.piX = IsChecked(GridPiXId);
    f.piY = IsChecked(GridPiYId);
    f.labelsOnFrame = IsChecked(GridLabelsOnFrameId);
    f.rectangular = IsChecked(GridRectangularId);
    f.polar = IsChecked(GridPolarId);
    f.dotted = IsChecked(GridDottedId);
    for (int q = 0; q < 4; ++q)
        f.quadrants[q] = IsChecked(GridQuadrantFirstId + q);
    return f;
}

// Applies the fields without closing the dialog. The host is notified just when ApplyGridFields
// reports a visible change, although other settings may have been stored.
void TGridDlg::CmApply() {
    TEvalNumber eval = [this](std::string_view text, Real* value) { return host_.EvalNumber(text, value); };
    if (ApplyGridFields(ReadFields(), host_.AxesSettings(), host_.WorldView(), eval, ScreenWidth()))
        host_.AxesChanged();
    // The window may have adjusted the intervals.
    const TViewState& v = host_.WorldView().State();
    // Rewritten on each apply, so a refused interval text gives way to the value in force. The
    // other fields keep what was typed.
    SetItemText(GridIntervalXId, IntervalText(v.tickIntervalX));
    SetItemText(GridIntervalYId, IntervalText(v.tickIntervalY));
}

// --- view dialog ----------------------------------------------------------------------------

TViewDialogFields ViewFieldsFrom(const TViewState& v, const std::function<std::string(Real)>& format) {
    // Both descriptions of the view are filled in, whichever mode is active, so the user can
    // switch mode and find matching numbers.
    TViewDialogFields f;
    f.corners = v.cornerMode;
    f.left = format(v.xmin);
    f.right = format(v.xmax);
    f.bottom = format(v.ymin);
    f.top = format(v.ymax);
    f.centreX = format(v.centre.x);
    f.centreY = format(v.centre.y);
    // The state holds half the width while the dialog shows the whole: a half width of 5 appears
    // as 10.
    f.width = format(2 * v.halfWidth);
    return f;
}

// Checks the fields of the chosen mode and ignores those of the other. A nonzero code in the
// result means the rest must not be used; the view itself is not touched.
TViewDialogRequest ReadViewFields(const TViewDialogFields& f, const TViewState& v, const TEvalNumber& eval) {
    TViewDialogRequest r;
    auto read = [&](const std::string& text, Real* value) {
        // After the first failure the later fields are not evaluated, so the code belongs to the
        // first bad field in reading order.
        if (r.code) return;
        int16_t code = eval(text, value);
        // A number that evaluates without error but is infinite or NaN is turned into a range
        // error.
        if (code == 0 && !std::isfinite(*value)) code = CodeOutOfRange;
        r.code = code;
    };
    r.cornerFlag = f.corners;
    if (f.corners) {
        Real left = 0, right = 0, bottom = 0, top = 0;
        read(f.left, &left);
        read(f.right, &right);
        read(f.bottom, &bottom);
        read(f.top, &top);
        if (r.code) return r;
        // Right must exceed left, and top exceed bottom, by at least Eps. Swapped or equal sides
        // are refused rather than reordered.
        if (!(right >= left + Eps) || !(top >= bottom + Eps)) {
            r.code = CodeInconsistent;
            return r;
        }
        // Sides at -2 and 6 give the centre 2 and the half width 4.
        r.cx = (left + right) * 0.5L, r.cy = (bottom + top) * 0.5L;
        r.halfWidth = (right - left) * 0.5L, r.halfHeight = (top - bottom) * 0.5L;
        // Coming from the centre mode counts as a change even with identical numbers, because the
        // mode is part of the request.
        r.change = !v.cornerMode || std::fabs(left - v.xmin) > Eps || std::fabs(right - v.xmax) > Eps ||
                   std::fabs(bottom - v.ymin) > Eps || std::fabs(top - v.ymax) > Eps;
        return r;
    }
    Real cx = 0, cy = 0, width = 0;
    read(f.centreX, &cx);
    read(f.centreY, &cy);
    read(f.width, &width);
    if (r.code) return r;
    // Zero, negative and tiny widths end here, before the halving.
    if (!(width >= Eps)) {
        r.code = CodePositiveValue;
        return r;
    }
    r.cx = cx, r.cy = cy;
    r.halfWidth = width * 0.5L;
    // This mode has no height field, so the present half height goes into the request unchanged.
    r.halfHeight = v.halfHeight;
    // The comparison uses half widths, as the state does. Leaving the corner mode is a change in
    // itself.
    r.change = v.cornerMode || std::fabs(cx - v.centre.x) > Eps || std::fabs(cy - v.centre.y) > Eps ||
               std::fabs(r.halfWidth - v.halfWidth) > Eps;
    return r;
}

TViewDlg::TViewDlg(TWindow* parent, TGridDialogHost& host, TDlgPos* rememberedPos)
    : TDlg(parent, "VIEWALL", rememberedPos), host_(host) {}

void TViewDlg::SetupWindow() {
    Refresh();
    TDlg::SetupWindow();
}

// Numbers are formatted by the host, which also evaluates them when they are read back.
void TViewDlg::Refresh() {
    const TViewDialogFields f =
        ViewFieldsFrom(host_.WorldView().State(), [this](Real v) { return host_.FormatNumber(v); });
    SetCheck(ViewCornerModeId, f.corners);
    SetCheck(ViewCentreModeId, !f.corners);
    SetItemText(ViewLeftId, f.left);
    SetItemText(ViewRightId, f.right);
    SetItemText(ViewBottomId, f.bottom);
    SetItemText(ViewTopId, f.top);
    SetItemText(ViewCentreXId, f.centreX);
    SetItemText(ViewCentreYId, f.centreY);
    SetItemText(ViewWidthId, f.width);
}

// The corner button alone decides the mode; the centre button is not consulted.
TViewDialogFields TViewDlg::ReadFields() const {
    TViewDialogFields f;
    f.corners = IsChecked(ViewCornerModeId);
    f.left = GetItemText(ViewLeftId);
    f.right = GetItemText(ViewRightId);
    f.bottom = GetItemText(ViewBottomId);
    f.top = GetItemText(ViewTopId);
    f.centreX = GetItemText(ViewCentreXId);
    f.centreY = GetItemText(ViewCentreYId);
    f.width = GetItemText(ViewWidthId);
    return f;
}

// An error is shown and leaves the view as it is, and a request without a change does nothing.
// Otherwise the host receives the centre, the half sizes and the mode in one call.
void TViewDlg::CmOk() {
    TEvalNumber eval = [this](std::string_view text, Real* value) { return host_.EvalNumber(text, value); };
    const TViewDialogRequest r = ReadViewFields(ReadFields(), host_.WorldView().State(), eval);
    if (r.code)
        host_.ShowError(r.code);
    else if (r.change)
        host_.SetViewFromDialog(r.cx, r.cy, r.halfWidth, r.halfHeight, r.cornerFlag);
}

// Drops nothing from the fields: typed text stays in the hidden dialog until Refresh.
void TViewDlg::CmCancel() {
    Hide();
}

} // namespace kv
