// The grid and view dialogs: what "aplicar" stores, what it refuses and when the
// picture must change; the modeless dialogs against a scripted window.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "kernel/NumberText.h"
#include "platform/Controls.h"
#include "view/AxesGrid.h"
#include "view/GridDialogs.h"
#include "view/ViewState.h"

using namespace kv;

namespace {

// Tick sizes are entered as a percentage of this width in pixels: 1 % is 12.8, stored as 13.
constexpr int ScreenWidth = 1280;

// Gives the plain number parser the form of reader that the field functions take: the value goes
// out through the pointer and the result is an error code, 0 for success.
int16_t Plain(std::string_view text, Real* value) {
    return EvalPlainNumber(text, value);
}

// The window's side of the dialogs, reduced to a recorder. Settings and view are handed out by
// reference, so what a dialog applies to them can be read here directly, while redraws, errors and
// view requests are only counted or collected.
class THost : public TGridDialogHost {
public:
    THost() {
        // The area is set and synced in the constructor, so a dialog created on this host finds a
        // usable view.
        view.SetArea({0, 0, 500, 500, false});
        view.Sync();
    }
    TAxesGridSettings& AxesSettings() override { return settings; }
    TWorldView& WorldView() override { return view; }
    int16_t EvalNumber(std::string_view text, Real* value) override { return Plain(text, value); }
    // Four decimals, which is why the view dialog's texts below read like 10.0000.
    std::string FormatNumber(Real value) const override { return FormatReal(value, 0, 4); }
    void AxesChanged() override { ++axesChanged; }
    void SetViewFromDialog(Real cx, Real cy, Real hw, Real hh, bool corner) override {
        // The request is stored and the view is left as it was. A test that needs the view to move
        // has to do it itself.
        requests.push_back({0, true, cx, cy, hw, hh, corner});
    }
    void ShowError(int16_t code) override { errors.push_back(code); }

    TAxesGridSettings settings;
    TWorldView view;
    int axesChanged = 0;
    std::vector<int16_t> errors;
    std::vector<TViewDialogRequest> requests;
};

} // namespace

// --- view dialog ------------------------------------------------------------------------------

TEST(GridDialogs, ViewFieldsAreCheckedBeforeTheViewChanges) {
    // The texts stand in the order left, right, bottom, top, then centre x, centre y and width.
    // The flag before them selects the corners or the centre, and the fields of the other mode
    // stay empty. 1e400 is beyond a double and 1e5000 beyond even an 80-bit long double; both must
    // be reported as out of range.
    struct TCase {
        const char* name;
        TViewDialogFields fields;
        int16_t code;
    } cases[] = {
        {"right left of left", {true, "2", "1", "0", "1", "", "", ""}, CodeInconsistent},
        {"top on bottom", {true, "0", "1", "3", "3", "", "", ""}, CodeInconsistent},
        {"width 0", {false, "", "", "", "", "0", "0", "0"}, CodePositiveValue},
        {"negative width", {false, "", "", "", "", "0", "0", "-4"}, CodePositiveValue},
        {"overflowing corner", {true, "0", "1e5000", "0", "1", "", "", ""}, CodeOutOfRange},
        {"overflowing centre", {false, "", "", "", "", "-1e400", "0", "1"}, CodeOutOfRange},
        {"good corners", {true, "-1", "3", "2", "4", "", "", ""}, 0},
        {"good centre", {false, "", "", "", "", "1", "2", "6"}, 0},
    };
    TWorldView view;
    for (const TCase& c : cases) {
        TViewDialogRequest r = ReadViewFields(c.fields, view.State(), Plain);
        EXPECT_EQ(r.code, c.code) << c.name;
        // A refused entry must never ask for a change, whatever its values were. The two good rows
        // differ from the default view, so they must.
        EXPECT_EQ(r.change, c.code == 0) << c.name;
    }
    // Rows are picked by index, so a new row belongs at the end of the table. Corners -1 to 3 and
    // 2 to 4 give the centre (1, 3) and half sizes 2 and 1.
    TViewDialogRequest r = ReadViewFields(cases[6].fields, view.State(), Plain);
    EXPECT_TRUE(r.cornerFlag);
    EXPECT_EQ(r.cx, 1);
    EXPECT_EQ(r.cy, 3);
    EXPECT_EQ(r.halfWidth, 2);
    EXPECT_EQ(r.halfHeight, 1);
    // The field holds the full width, the request half of it: 6 becomes 3.
    r = ReadViewFields(cases[7].fields, view.State(), Plain);
    EXPECT_FALSE(r.cornerFlag);
    EXPECT_EQ(r.halfWidth, 3);
}

TEST(GridDialogs, ViewReaderErrorsAndInfinitiesAreReported) {
    TWorldView view;
    TViewDialogFields f{false, "", "", "", "", "A+", "0", "1"};
    // The value is set even on failure, so only the returned code can give the error away. 42 is
    // an arbitrary code that has to come back unchanged.
    auto formulaError = [](std::string_view text, Real* v) -> int16_t {
        *v = 0;
        return text == "A+" ? 42 : 0;
    };
    EXPECT_EQ(ReadViewFields(f, view.State(), formulaError).code, 42);
    // A reader that lets an infinity through is not trusted either.
    auto infinite = [](std::string_view, Real* v) -> int16_t {
        *v = INFINITY;
        return 0;
    };
    // The reader reports success here, so the error can only come from a check of the value
    // itself.
    EXPECT_EQ(ReadViewFields(f, view.State(), infinite).code, CodeOutOfRange);
}

TEST(GridDialogs, ViewChangesOnlyWhenSomethingDiffers) {
    TWorldView view; // centre mode, centre (0, 0), half-width 5, corners +-5
    struct TCase {
        bool cornerModeBefore;
        TViewDialogFields fields;
        bool change;
    } cases[] = {
        {false, {false, "", "", "", "", "0", "0", "10"}, false},
        {false, {false, "", "", "", "", "0", "0", "10.5"}, true},
        {false, {false, "", "", "", "", "0.1", "0", "10"}, true},
        {true, {false, "", "", "", "", "0", "0", "10"}, true}, // leaves corner mode
        {true, {true, "-5", "5", "-5", "5", "", "", ""}, false},
        {true, {true, "-5", "5", "-5", "6", "", "", ""}, true},
        {false, {true, "-5", "5", "-5", "5", "", "", ""}, true}, // enters corner mode
    };
    // The mode is changed on a copy of the state, so the view stays at its defaults for the next
    // row. Width 10 is the present half-width 5 and changes nothing, while 10.5 gives 5.25 and
    // does. Switching the mode counts as a change even when the numbers describe the same view.
    for (const TCase& c : cases) {
        TViewState state = view.State();
        state.cornerMode = c.cornerModeBefore;
        EXPECT_EQ(ReadViewFields(c.fields, state, Plain).change, c.change)
            << c.fields.centreX << c.fields.width << c.fields.top << " corner mode " << c.cornerModeBefore;
    }
}

// --- grid dialog ------------------------------------------------------------------------------

TEST(GridDialogs, UnchangedFieldsChangeNothing) {
    // Values the texts cannot show exactly survive an "aplicar" of untouched fields.
    TAxesGridSettings s;
    // 11 of 1280 pixels is 0.86 %, shown as 0.9. Read back, 0.9 % would be 11.52 pixels and no
    // longer 11, so a field nobody touched must not be converted again.
    s.majorTickLength = 11; // shown as 0.9 % of 1280 pixels
    s.minorTickLength = 7;
    TWorldView view;
    // The x interval needs more decimals than the field shows; storing the shown 0.000001 would
    // lose a third of it.
    view.SetTickIntervals(1.5e-6L, 0.25L);
    // Taken before the dialog functions run, since ApplyGridFields writes into the settings and
    // the view it is given.
    const TAxesGridSettings before = s;
    TGridDialogFields f = GridFieldsFrom(s, view.State(), ScreenWidth);
    EXPECT_EQ(f.tickSize, "0.9");
    EXPECT_EQ(f.intervalX, "0.000001");
    EXPECT_FALSE(ApplyGridFields(f, s, view, Plain, ScreenWidth));
    EXPECT_EQ(s.majorTickLength, 11);
    EXPECT_EQ(view.State().tickIntervalX, 1.5e-6L);
    EXPECT_EQ(s.gridFlags, before.gridFlags);
    EXPECT_EQ(s.tickLabelFlags, before.tickLabelFlags);
    EXPECT_EQ(s.polarSectors, before.polarSectors);
}

// Each row edits one field and then looks at the stored value. A refused text leaves the default
// in place: 1 for intervals, frequencies and decimals, 12 sectors, a tick length of 10. The rows
// pin the limits from both sides where they can: frequency 98 is stored and 99 is not, 0 decimals
// are stored and 10 are not. For ticks, 0.2 % and 98 % are both refused.
TEST(GridDialogs, FieldsAreStoredOnlyWithinTheirRanges) {
    struct TCase {
        const char* name;
        std::function<void(TGridDialogFields&)> edit;
        std::function<bool(const TAxesGridSettings&, const TViewState&)> stored;
    } cases[] = {
        {"interval", [](auto& f) { f.intervalX = "2.5"; },
         [](auto&, auto& v) { return v.tickIntervalX == 2.5L; }},
        {"interval overflowing", [](auto& f) { f.intervalX = "1e5000"; },
         [](auto&, auto& v) { return v.tickIntervalX == 1; }},
        {"interval 0", [](auto& f) { f.intervalY = "0"; },
         [](auto&, auto& v) { return v.tickIntervalY == 1; }},
        {"interval negative", [](auto& f) { f.intervalY = "-2"; },
         [](auto&, auto& v) { return v.tickIntervalY == 1; }},
        {"frequency 98", [](auto& f) { f.frequencyX = "98"; },
         [](auto& s, auto&) { return s.labelFrequencyX == 98; }},
        {"frequency 99", [](auto& f) { f.frequencyX = "99"; },
         [](auto& s, auto&) { return s.labelFrequencyX == 1; }},
        {"frequency 0", [](auto& f) { f.frequencyY = "0"; },
         [](auto& s, auto&) { return s.labelFrequencyY == 1; }},
        {"frequency text", [](auto& f) { f.frequencyY = "5x"; },
         [](auto& s, auto&) { return s.labelFrequencyY == 1; }},
        {"decimals 0", [](auto& f) { f.decimalsX = "0"; }, [](auto& s, auto&) { return s.decimalsX == 0; }},
        {"decimals 10", [](auto& f) { f.decimalsX = "10"; }, [](auto& s, auto&) { return s.decimalsX == 1; }},
        {"decimals empty", [](auto& f) { f.decimalsY = ""; },
         [](auto& s, auto&) { return s.decimalsY == 1; }},
        {"sectors 100", [](auto& f) { f.sectors = "100"; },
         [](auto& s, auto&) { return s.polarSectors == 100; }},
        {"sectors 3", [](auto& f) { f.sectors = "3"; }, [](auto& s, auto&) { return s.polarSectors == 12; }},
        {"tick size 1 %", [](auto& f) { f.tickSize = "1"; },
         [](auto& s, auto&) { return s.majorTickLength == 13 && s.minorTickLength == 9; }},
        {"tick size 0.2 %", [](auto& f) { f.tickSize = "0.2"; },
         [](auto& s, auto&) { return s.majorTickLength == 10; }},
        {"tick size 98 %", [](auto& f) { f.tickSize = "98"; },
         [](auto& s, auto&) { return s.majorTickLength == 10; }},
        {"quadrants and grid",
         [](auto& f) {
             // Quadrant i becomes bit 1 << i, so the first and third give 1 and 4. The polar and
             // dotted flags are added to them.
             f.quadrants = {true, false, true, false}, f.polar = f.dotted = true;
         },
         [](auto& s, auto&) { return s.gridFlags == (1 | 4 | GridPolar | GridDotted); }},
        {"labels on the frame", [](auto& f) { f.labelsY = f.labelsOnFrame = true; },
         [](auto& s, auto&) { return s.tickLabelFlags == (TickLabelsY | TickLabelsOnEdge); }},
    };
    // Every row starts from fresh settings and a fresh view, otherwise a value stored by one row
    // would pass for the default in the next.
    for (const TCase& c : cases) {
        TAxesGridSettings s;
        TWorldView view;
        TGridDialogFields f = GridFieldsFrom(s, view.State(), ScreenWidth);
        c.edit(f);
        // The result is ignored here; whether a change calls for a redraw is the subject of the
        // next test.
        ApplyGridFields(f, s, view, Plain, ScreenWidth);
        EXPECT_TRUE(c.stored(s, view.State())) << c.name;
    }
}

// The expected value says whether the edit can be seen, not whether a field differs. Decimals
// matter only with tick labels on, arrows only with the axes shown, sectors only with a polar
// grid. An edit that would show nothing new must not cost a redraw. In the grid rows, 15 sets all
// four quadrant bits.
TEST(GridDialogs, ThePictureChangesOnlyWhereTheChangeShows) {
    struct TCase {
        const char* name;
        std::function<void(TAxesGridSettings&)> before;
        std::function<void(TGridDialogFields&)> edit;
        bool change;
    } cases[] = {
        {"axes on without a kind", [](auto& s) { s.axesKind = AxesNone; },
         [](auto& f) { f.axesShown = true; }, false},
        {"axes on", [](auto&) {}, [](auto& f) { f.axesShown = true; }, true},
        {"kind of hidden axes", [](auto&) {}, [](auto& f) { f.axesKind = AxesX; }, false},
        {"kind of shown axes", [](auto& s) { s.axesShown = true; }, [](auto& f) { f.axesKind = AxesX; },
         true},
        {"decimals, labels off", [](auto&) {}, [](auto& f) { f.decimalsX = "3"; }, false},
        {"decimals, labels on", [](auto& s) { s.tickLabelFlags = TickLabelsX; },
         [](auto& f) { f.decimalsX = "3"; }, true},
        {"pi, labels off", [](auto&) {}, [](auto& f) { f.piY = true; }, false},
        {"pi, labels on", [](auto& s) { s.tickLabelFlags = TickLabelsY; }, [](auto& f) { f.piY = true; },
         true},
        {"arrows, axes hidden", [](auto&) {}, [](auto& f) { f.arrows = true; }, false},
        {"arrows, axes shown", [](auto& s) { s.axesShown = true; }, [](auto& f) { f.arrows = true; }, true},
        {"names, axes hidden", [](auto&) {}, [](auto& f) { f.axisNames = true; }, false},
        {"grid points", [](auto&) {}, [](auto& f) { f.gridPoints = true; }, true},
        {"tick marks", [](auto&) {}, [](auto& f) { f.tickMarks = false; }, true},
        {"interval with tick marks", [](auto&) {}, [](auto& f) { f.intervalX = "2"; }, true},
        {"interval, nothing uses it", [](auto& s) { s.tickMarks = false; },
         [](auto& f) { f.intervalX = "2"; }, false},
        // The grid lines are drawn at the intervals whatever the tick marks.
        {"interval, grid only", [](auto& s) { s.tickMarks = false, s.gridFlags = GridRectangular | 15; },
         [](auto& f) { f.intervalX = "2"; }, true},
        {"frequency, rectangular grid", [](auto& s) { s.gridFlags = GridRectangular | 15; },
         [](auto& f) { f.frequencyY = "4"; }, true},
        {"sectors, no polar grid", [](auto&) {}, [](auto& f) { f.sectors = "8"; }, false},
        {"sectors, polar grid", [](auto& s) { s.gridFlags = GridPolar; }, [](auto& f) { f.sectors = "8"; },
         true},
    };
    for (const TCase& c : cases) {
        TAxesGridSettings s;
        // The starting settings must be in place before the fields are filled from them. The row's
        // edit is then the only difference that ApplyGridFields can find.
        c.before(s);
        TWorldView view;
        TGridDialogFields f = GridFieldsFrom(s, view.State(), ScreenWidth);
        c.edit(f);
        EXPECT_EQ(ApplyGridFields(f, s, view, Plain, ScreenWidth), c.change) << c.name;
    }
}

// --- the modeless dialogs ---------------------------------------------------------------------

TEST(GridDialogs, GridDialogAppliesStaysOpenAndHides) {
    // The dialog works on the host's settings and view, so the host is declared first and outlives
    // it.
    THost host;
    // The x labels are switched on before the dialog is created, which lets the test check that
    // the box starts ticked. It also makes the later change to multiples of pi visible.
    host.settings.tickLabelFlags = TickLabelsX;
    TGridDlg dlg(nullptr, host);
    ASSERT_TRUE(dlg.HasTemplate());
    ASSERT_TRUE(dlg.Create());
    dlg.Show();
    EXPECT_EQ(dlg.GetItemText(GridIntervalXId), "1.000000");
    EXPECT_TRUE(dlg.IsChecked(GridKindBothId));
    EXPECT_TRUE(dlg.IsChecked(GridLabelsXId));
    dlg.UserClick(GridPiXId);
    dlg.UserTypeText(GridIntervalXId, "0.5");
    dlg.UserClick(GridApplyId);
    EXPECT_TRUE(host.settings.piMultiplesX);
    EXPECT_EQ(host.view.State().tickIntervalX, 0.5L);
    // Two fields were changed, but one apply asks for a single redraw.
    EXPECT_EQ(host.axesChanged, 1);
    EXPECT_FALSE(dlg.IsEnded());
    // Applying again with nothing changed asks for no redraw.
    dlg.UserClick(GridApplyId);
    EXPECT_EQ(host.axesChanged, 1);
    dlg.UserClick(IdCancel);
    // Cancel only hides a modeless dialog, it does not end it. That is why the test destroys it
    // explicitly.
    EXPECT_TRUE(dlg.IsHidden());
    EXPECT_FALSE(dlg.IsEnded());
    dlg.Destroy();
}

TEST(GridDialogs, ViewDialogShowsErrorsAndAppliesWithoutClosing) {
    THost host;
    TViewDlg dlg(nullptr, host);
    ASSERT_TRUE(dlg.HasTemplate());
    ASSERT_TRUE(dlg.Create());
    dlg.Show();
    // The field shows the full width, twice the default half-width of 5.
    EXPECT_EQ(dlg.GetItemText(ViewWidthId), "10.0000");
    EXPECT_TRUE(dlg.IsChecked(ViewCentreModeId));

    dlg.UserClick(ViewCornerModeId);
    // The left field still holds -5, so a right edge of -6 lies on the wrong side of it.
    dlg.UserTypeText(ViewRightId, "-6");
    dlg.UserClick(IdOk);
    EXPECT_EQ(host.errors, (std::vector<int16_t>{CodeInconsistent}));
    EXPECT_FALSE(dlg.IsEnded());

    // The bad right edge stays in its field, but in centre mode it no longer matters: the next
    // error is about the width alone.
    dlg.UserClick(ViewCentreModeId);
    dlg.UserTypeText(ViewWidthId, "0");
    dlg.UserClick(IdOk);
    // The list keeps growing, so the comparison also shows that each click reported exactly one
    // error and in which order.
    EXPECT_EQ(host.errors, (std::vector<int16_t>{CodeInconsistent, CodePositiveValue}));
    // Neither refused entry may have reached the window as a view request.
    EXPECT_TRUE(host.requests.empty());

    dlg.UserTypeText(ViewWidthId, "4");
    dlg.UserTypeText(ViewCentreXId, "1");
    dlg.UserClick(IdOk);
    // The size is asserted because the lines below read the first element.
    ASSERT_EQ(host.requests.size(), 1u);
    EXPECT_EQ(host.requests[0].cx, 1);
    EXPECT_EQ(host.requests[0].halfWidth, 2);
    EXPECT_FALSE(host.requests[0].cornerFlag);
    EXPECT_FALSE(dlg.IsEnded());

    // After a view change the window refreshes the fields.
    ASSERT_EQ(host.view.SetViewByCentre(1, 0, 2), 0);
    dlg.Refresh();
    EXPECT_EQ(dlg.GetItemText(ViewLeftId), "-1.0000");
    dlg.UserClick(IdCancel);
    EXPECT_TRUE(dlg.IsHidden());
    dlg.Destroy();
}
