/*
 * Moves one point by typed formulas or by a scroll bar that slides one coordinate between two
 * limits. Both ways go through the host's MovePointGroup, and a refused move leaves the current
 * value in ranges_ as it was. ranges_, axis_ and range_ together turn a coordinate into a bar
 * position and back, so the bar has to be synchronised after a change of point or axis. shown_
 * holds the texts last written to the edits, which lets an untouched field keep its exact
 * coordinate.
 */
#include "solidview/dialogs/CoordDlg.h"

#include <cmath>

#include "engine/ExprText.h"
#include "kernel/NumberText.h"
#include "platform/CommandTable.h"
#include "platform/Resources.h"

namespace kv {

namespace {

// A range closer than this would leave the scroll bar nothing to slide over.
constexpr Real CoordRangeTolerance = 1e-13L;

// Answers a reference, so the same helper reads a coordinate and writes it in place; an axis other
// than 0 or 1 means z.
Real& Axis(TVec3& v, int axis) {
    return axis == 0 ? v.x : axis == 1 ? v.y : v.z;
}

} // namespace

TCoordDlg::TCoordDlg(TWindow* parent, TCoordHost& host, std::string resourceName, TDlgPos* rememberedPos)
    : TDlg(parent, std::move(resourceName), rememberedPos), host_(host) {
    for (int k = 0; k < 3; ++k)
        SetTextLimit(CoordFirstEditId + k, CoordEditChars);
    // The dialog starts on point 0. If that point is not there the ranges stay at zero width,
    // which SyncScroll shows as position 0.
    TVec3 place;
    if (host_.PointPlace(0, place)) {
        TVec3 lo, hi;
        host_.SceneBox(lo, hi);
        for (int k = 0; k < 3; ++k)
            ranges_[static_cast<size_t>(k)] = {Axis(lo, k), Axis(place, k), Axis(hi, k)};
    }
}

void TCoordDlg::SetupWindow() {
    // The host's range must be known before SyncScroll, which scales the position by it.
    range_ = host_.SliderRange();
    SetScrollRange(CoordScrollId, 0, range_);
    SetScrollPage(CoordScrollId, host_.SliderPage());
    for (int k = 0; k < 3; ++k)
        SetCheck(CoordFirstAxisId + k, k == axis_);
    ShowCoordinates();
    SyncScroll();
    TDlg::SetupWindow();
}

void TCoordDlg::SetupCommands(TCommandTable& table) {
    TDlg::SetupCommands(table);
    table.On(CoordApplyId, &TCoordDlg::CmApply);
    table.On(CoordFixLowId, &TCoordDlg::CmFixLow);
    table.On(CoordFixHighId, &TCoordDlg::CmFixHigh);
    table.On(CoordNoActionId, &TCoordDlg::CmNothing);
    table.OnRange(CoordFirstAxisId, CoordFirstAxisId + 2, &TCoordDlg::CmAxis);
}

void TCoordDlg::CmCancel() {
    Hide();
}

void TCoordDlg::SetPoint(int p) {
    point_ = p;
    // A scroll still waiting was meant for the previous point; left pending, it would move the new
    // one.
    scrollPending_ = false;
    KillTimer(ScrollTimer);
    SetCaption(LoadString(CoordCaptionString) + " " + host_.PointLabel(p));
    TVec3 place;
    if (!host_.PointPlace(p, place)) return;
    TVec3 lo, hi;
    host_.SceneBox(lo, hi);
    for (int k = 0; k < 3; ++k)
        ranges_[static_cast<size_t>(k)] = {Axis(lo, k), Axis(place, k), Axis(hi, k)};
    ShowCoordinates();
    SyncScroll();
}

void TCoordDlg::ShowCoordinates() {
    TVec3 place;
    if (!host_.PointPlace(point_, place)) return;
    for (int k = 0; k < 3; ++k) {
        shown_[static_cast<size_t>(k)] = FormulaToUtf8(host_.FormatNumber(Axis(place, k)));
        SetItemText(CoordFirstEditId + k, shown_[static_cast<size_t>(k)]);
    }
}

// Maps the current value linearly onto the bar: with limits -2 and 6, current 0 and range 100 it
// is 2 * 100 / 8 = 25. An empty range gives 0 instead of a division by zero.
void TCoordDlg::SyncScroll() {
    const TRange& r = ranges_[static_cast<size_t>(axis_)];
    const Real width = r.upper - r.lower;
    const int pos = width > 0 ? RoundToInt((r.current - r.lower) * range_ / width) : 0;
    SetScrollPos(CoordScrollId, pos);
}

// Evaluates all three coordinates before moving anything, so a formula that fails leaves the point
// and the ranges untouched. The ranges follow only after the host has accepted the move.
int16_t TCoordDlg::ApplyEdits() {
    Real c[3] = {};
    int16_t codes[3] = {};
    TVec3 place;
    const bool placed = host_.PointPlace(point_, place);
    for (int k = 0; k < 3; ++k) {
        const std::string typed = GetItemText(CoordFirstEditId + k);
        // A coordinate left as shown keeps its exact value, not its shown decimals.
        if (placed && typed == shown_[static_cast<size_t>(k)]) {
            c[k] = Axis(place, k);
            continue;
        }
        // The cut comes after the conversion, so it counts characters of the formula text and not
        // the UTF-8 bytes of the typed one.
        std::string text = Utf8ToFormula(typed).substr(0, CoordEditChars);
        codes[k] = host_.Evaluate(text, c[k]);
        // An infinite or undefined result counts as an error even when the evaluator reports
        // success, so it never reaches the point.
        if (codes[k] == 0 && !std::isfinite(c[k])) codes[k] = 1;
    }
    // The last coordinate that fails names the fault.
    const int16_t code = codes[2] ? codes[2] : codes[1] ? codes[1] : codes[0];
    if (code) return code;
    if (const int16_t moved = host_.MovePointGroup(point_, TVec3(c[0], c[1], c[2]))) return moved;
    for (int k = 0; k < 3; ++k) {
        TRange& r = ranges_[static_cast<size_t>(k)];
        r.current = c[k];
        // The limits of the sliding coordinate make room for where it was put.
        if (k != axis_) continue;
        // With limits -2 and 6, a typed 8 raises the upper limit to 8 and the bar can still show
        // the point.
        if (r.lower > r.current) r.lower = r.current;
        if (r.upper < r.current) r.upper = r.current;
    }
    host_.UpdateFacePlanesOfPoint(point_);
    return 0;
}

void TCoordDlg::EvControlChanged(int id) {
    if (id == CoordScrollId) {
        // Only the newest position counts: the move waits until the queued
        // notifications are through.
        if (!scrollPending_) SetTimer(ScrollTimer, 0);
        scrollPending_ = true;
    }
    TDlg::EvControlChanged(id);
}

void TCoordDlg::EvScrollEnded(int id) {
    if (id == CoordScrollId) TakeScroll();
    TDlg::EvScrollEnded(id);
}

void TCoordDlg::EvTimer(int id) {
    if (id == ScrollTimer)
        TakeScroll();
    else
        TDlg::EvTimer(id);
}

// Runs from the timer or from the end of the scroll, whichever comes first. Clearing the flag and
// the timer before the move makes the second caller return without moving the point again.
void TCoordDlg::TakeScroll() {
    KillTimer(ScrollTimer);
    if (!scrollPending_) return;
    scrollPending_ = false;
    TRange& r = ranges_[static_cast<size_t>(axis_)];
    const int pos = GetScrollPos(CoordScrollId);
    // The ends give the limits exactly, not a value rounded on the way.
    const Real value = pos >= range_ ? r.upper
                       : pos <= 0    ? r.lower
                                     : r.lower + pos * (r.upper - r.lower) / range_;
    TVec3 place;
    if (!host_.PointPlace(point_, place)) return;
    // The other coordinates stay where they are, not where their shown decimals say.
    Axis(place, axis_) = value;
    // A refused move keeps the old current value; the texts are rewritten below from the point's
    // real place in either case.
    if (host_.MovePointGroup(point_, place) == 0) {
        r.current = value;
        host_.UpdateFacePlanesOfPoint(point_);
    }
    host_.PointMoved();
    ShowCoordinates();
}

void TCoordDlg::CmApply() {
    const int16_t code = ApplyEdits();
    if (code == 0)
        SyncScroll();
    else
        host_.ShowCode(code);
}

// Applies the edits first, so the new limit is the coordinate as typed; a failing edit leaves both
// limits alone.
void TCoordDlg::CmFixLow() {
    if (ApplyEdits() != 0) return;
    TRange& r = ranges_[static_cast<size_t>(axis_)];
    // With an upper limit of 6, a typed 8 has just become the upper limit itself, so it cannot
    // serve as the lower one too and the limit stays.
    if (r.upper < r.current + CoordRangeTolerance) return;
    r.lower = r.current;
    SetScrollPos(CoordScrollId, 0);
}

void TCoordDlg::CmFixHigh() {
    if (ApplyEdits() != 0) return;
    TRange& r = ranges_[static_cast<size_t>(axis_)];
    // The mirror case: a value at the lower limit would close the range, so it is not taken as the
    // upper one.
    if (r.current < r.lower + CoordRangeTolerance) return;
    r.upper = r.current;
    SetScrollPos(CoordScrollId, range_);
}

void TCoordDlg::CmAxis(int id) {
    // The three button ids are consecutive and registered as one range, so 251 to 253 give the
    // indices 0 to 2 that ranges_ needs.
    axis_ = id - CoordFirstAxisId;
    SyncScroll();
}

} // namespace kv
