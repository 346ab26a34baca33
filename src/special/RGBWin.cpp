/*
 * Builds a fixed colour-mixing figure out of ordinary construction steps and keeps the painted
 * areas, the brightness slider and the values dialog in agreement with it. The shared state is the
 * three corners, the colour point and the brightness variable: weights come from the points,
 * channels from the weights and the brightness. Replays arrive through ReplayHistory and typed
 * values through the host methods, and both lead to RefreshValues. The figure is built before the
 * dialogs open, since the values dialog reads its channels.
 */
#include "special/RGBWin.h"

#include <array>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "engine/dialogs/SlideDlg.h"
#include "engine/model/StepTypes.h"
#include "platform/CommandTable.h"
#include "platform/SystemMetrics.h"
#include "special/RGBDlg.h"
#include "special/SpecialDocuments.h"
#include "special/SpecialKindValue.h"

namespace kv {

namespace {

constexpr int32_t RgbStaleAreaWidth = 11;
constexpr int16_t RgbWhite = 1;
constexpr int16_t RgbColourPointMark = 2;

// The starting figure.
constexpr TVec2 RgbStartCorners[3] = {{-2, -3.5L}, {4.3L, -3.5L}, {3, 4}};
constexpr TVec2 RgbStartSwatch[4] = {{-4, 0}, {-1, 0}, {-1, 3}, {-4, 3}};
// R, V, A and C: the label codes of the corners and the colour point.
constexpr int16_t RgbLabelCodes[4] = {17, 21, 0, 2};
// The weights of red, green and blue as measurement texts: the areas of the
// sub-triangles over the whole.
constexpr const char* RgbWeightTexts[3] = {"cva/rva", "car/rva", "crv/rva"};

} // namespace

TRGBWin::TRGBWin(TWindow* owner, std::string title) : TPreRGBWin(owner, std::move(title)) {
    SetKind(RgbDemoKind());
    AssignMenu("RGBMENU");
    AssignAccelerators("RGBMENU");
    SetMainHelpName("KVRGBHELP");
    SetSettingsName(RgbDemoSettingsFile);
    // A dragged point keeps its look: the colours under it are what moves.
    SetDragHighlight(false);
}

TRGBWin::~TRGBWin() = default;

void TRGBWin::SetupWindow() {
    TPreRGBWin::SetupWindow();
    Colors().indices[0] = RgbWhite;
    BuildFigure();
    SetArea(RgbStaleAreaWidth, AreaHeight(), AreaLeft(), AreaTop());
    // Dialogs made before their window shows find no place beside it: they would open
    // centred on the screen, on top of each other and under the window.
    controlDialogsPending_ = !IsVisible();
    if (!controlDialogsPending_) OpenControlDialogs();
}

void TRGBWin::ShowWidget() {
    TPreRGBWin::ShowWidget();
    if (!controlDialogsPending_) return;
    // Cleared first, so that the dialogs are opened once and a later show of the window leaves
    // them as they are.
    controlDialogsPending_ = false;
    OpenControlDialogs();
}

void TRGBWin::OpenControlDialogs() {
    // The slider comes first because the values dialog is placed against its rectangle; without a
    // slider the dialog keeps the position it was created with.
    ShowBrightnessSlider();
    if (!ValuesDialog()) {
        TDlg* dialog = Dialogs().Put(RgbDialogResource, std::make_unique<TRGBDlg>(*this));
        if (!dialog->Create()) {
            Dialogs().Remove(RgbDialogResource);
        } else if (TSlideDlg* slider = VariableSlider(BrightnessVariable)) {
            const TWindowRect r = dialog->WindowRect();
            const std::array<int, 2> at =
                BesideDialogPosition(slider->WindowRect(), r.width, r.height, ScreenWidth(), ScreenHeight());
            dialog->MoveWindow({at[0], at[1], r.width, r.height});
        }
    }
    ShowRGBDialog();
}

void TRGBWin::SetupCommands(TCommandTable& table) {
    TPreRGBWin::SetupCommands(table);
    table.On(CmRgbValuesId, [](TCommandTarget& t, int) { static_cast<TRGBWin&>(t).ShowRGBDialog(); });
}

void TRGBWin::RgbValuesApplied() {
    RefreshValues();
    InvalidateBuffer(LayerFigure);
    Invalidate();
}

TRGBDlg* TRGBWin::ValuesDialog() const {
    return Dialogs().Find<TRGBDlg>(RgbDialogResource);
}

void TRGBWin::RefreshValues() {
    if (TRGBDlg* dialog = ValuesDialog(); dialog && !dialog->IsHidden()) dialog->ShowValues();
}

void TRGBWin::ShowRGBDialog() {
    TRGBDlg* dialog = ValuesDialog();
    if (!dialog) return;
    dialog->ClearHidden();
    dialog->Show();
    dialog->SetFocus();
}

void TRGBWin::BuildFigure() {
    TFigureModel& f = Figure();
    if (History().Count() != 0) return;
    Expr().AnimVar(BrightnessVariable).value = RgbStartBrightness;

    // The triangle: a random triangle whose corners are given, so that it draws nothing.
    for (int i = 0; i < 3; ++i)
        f.points[i] = RgbStartCorners[i];
    History().BeginStep(StepTypeRandomTriangle);
    {
        TStepTransaction txn = BeginSteps();
        txn.Run(false);
        // A refused step ends the build, because the later steps count on the point numbers of the
        // earlier ones.
        if (!txn.Commit(TCommitPolicy::Quiet)) return;
    }
    // C near the centroid.
    const Real u2 = Random().Uniform(0, 1);
    const Real u1 = Random().Uniform(0, 1);
    const TVec2 centroid = static_cast<Real>(1) / 3 * (f.points[0] + f.points[1] + f.points[2]);
    const Real shift = static_cast<Real>(0.2), spread = static_cast<Real>(0.4);
    // Each coordinate lies within 0.2 of the centroid: a draw of 0 adds 0.2, a draw of 1 takes 0.2
    // away. The starting corners have their centroid at about (1.77, -1), so C begins well inside
    // the triangle.
    f.points[RgbColourPoint] = TVec2(centroid.x + shift - spread * u1, centroid.y + shift - spread * u2);
    History().BeginStep(StepTypeFreePoint, {f.FreeLabelCode()});
    {
        TStepTransaction txn = BeginSteps();
        txn.Run(true);
        if (!txn.Commit(TCommitPolicy::Quiet)) return;
    }
    // The measurement texts further down refer to the points by these letters, so the renaming has
    // to come before AddMeasure.
    for (int16_t point = 0; point <= RgbColourPoint; ++point) {
        History().BeginStep(StepTypeRename, {f.LabelCodeOf(point), point, RgbLabelCodes[point]});
        TStepTransaction txn = BeginSteps();
        txn.Run(true);
        if (!txn.Commit(TCommitPolicy::Quiet)) return;
    }
    // The swatch: a random rectangle whose corners are given, a point group of its own.
    for (int i = 0; i < 4; ++i)
        f.points[RgbSwatchFirst + i] = RgbStartSwatch[i];
    History().BeginStep(StepTypeRandomRectangle);
    {
        TStepTransaction txn = BeginSteps();
        txn.Run(false);
        if (!txn.Commit(TCommitPolicy::Quiet)) return;
    }
    // Runs after the last step so that it covers the swatch points too; the labels stay assigned
    // but hidden, and only C gets a mark back.
    for (int i = 0; i <= f.LastPoint(); ++i) {
        f.attrs[i].labelShown = 0;
        f.attrs[i].mark = 0;
    }
    f.attrs[RgbColourPoint].mark = RgbColourPointMark;
    SetMouseMode(MouseModeDragPoints);
    for (const char* text : RgbWeightTexts)
        AddMeasure(text, 0, false);
    FitViewToFigure(false);
    // Comes last, so that neither the steps nor the measurements leave the new window marked as
    // changed.
    SetModified(false);
}

bool TRGBWin::Weights(TRgbWeights& out) const {
    const TFigureModel& f = Figure();
    for (int i = 0; i <= RgbColourPoint; ++i)
        if (!f.IsPointDefined(i)) return false;
    const TVec2 corners[3] = {f.points[0], f.points[1], f.points[2]};
    return RgbWeightsOf(corners, f.points[RgbColourPoint], out);
}

bool TRGBWin::Channels(TRgbChannels& out) {
    TRgbWeights w;
    if (!Weights(w)) return false;
    out = RgbChannelsOf(w, Brightness());
    return true;
}

void TRGBWin::MoveColourPoint(TVec2 at) {
    if (Figure().IsPointDefined(RgbColourPoint)) Figure().points[RgbColourPoint] = at;
    RefreshValues();
}

// Hides the base method, which is not virtual: a call through a TPreRGBWin reference would move
// the slider but leave the values dialog as it was.
void TRGBWin::SetBrightness(Real v) {
    TPreRGBWin::SetBrightness(v);
    RefreshValues();
}

void TRGBWin::ReplayHistory(std::string* listing, int replayFlag) {
    // The base replays first, as the channels are worked out from the points it leaves.
    TPreRGBWin::ReplayHistory(listing, replayFlag);
    RefreshValues();
}

bool TRGBWin::IsOutsideDomain(TVec2 point, int index) const {
    const TFigureModel& f = Figure();
    // This test puts no limit on the swatch points, from 4 on, nor on any point while one of the
    // first four is undefined.
    if (index < 0 || index > RgbColourPoint) return false;
    for (int i = 0; i <= RgbColourPoint; ++i)
        if (!f.IsPointDefined(i)) return false;
    const TVec2 points[4] = {f.points[0], f.points[1], f.points[2], f.points[3]};
    return RgbIsOutsideDomain(points, point, index);
}

void TRGBWin::FillPoints(TDeviceContext& dc, std::initializer_list<int16_t> points, TColorRef colour) {
    std::vector<TVec2> at;
    if (!PointsFromCodes(std::span<const int16_t>(points.begin(), points.size()), at)) return;
    const TPen oldPen = dc.SelectPen(TPen{TPenStyle::Null, 0, colour});
    const TBrush oldBrush = dc.SelectBrush(TBrush::Solid(colour));
    FillPolygon(dc, at.data(), static_cast<int>(at.size()), 0, true);
    dc.SelectBrush(oldBrush);
    dc.SelectPen(oldPen);
}

void TRGBWin::DrawMixture(TDeviceContext& dc) {
    TRgbChannels mix;
    if (Channels(mix)) {
        FillPoints(dc, {4, 5, 6, 7}, static_cast<TColorRef>(RgbColorRef(mix)));
        // Corner 0 stands for red, and its area is the triangle that C forms with the other two
        // corners; green and blue follow for corners 1 and 2. The nearer C comes to a corner, the
        // larger that corner's area and weight.
        FillPoints(dc, {1, 2, 3}, Rgb(255, 0, 0));
        FillPoints(dc, {2, 0, 3}, Rgb(0, 255, 0));
        FillPoints(dc, {0, 1, 3}, Rgb(0, 0, 255));
    }
    // This method replaces the plane kind's figure layer, so it has to draw the axes and grid
    // itself: after the fills, which would cover them, and even when there is no mixture.
    DrawAxesAndGrid(dc);
}

} // namespace kv
