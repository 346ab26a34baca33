/*
 * Builds a tiling from a library preset and keeps the view within the part that is covered. A
 * patch step comes first, then its fills, then translations that repeat the patch along a row and
 * the row along columns. The state shared by all of this is tiling_: its type, tilt, translation
 * vectors and the box the view should stay in. Pan and Zoom use the vectors to bring the view back
 * to an equivalent place, and with a count of 0 they act as in the plane window. A document taken
 * from elsewhere has this state worked out again from its first step.
 */
#include "special/FigrTWin.h"

#include <cmath>
#include <span>
#include <utility>

#include "engine/ExprTokens.h"
#include "engine/exec/BasicSteps.h"
#include "engine/exec/StepTransaction.h"
#include "engine/exec/Transform.h"
#include "engine/model/FillRegionLabels.h"
#include "engine/model/FillRegions.h"
#include "engine/model/History.h"
#include "engine/model/StepTypes.h"
#include "framework/Dialogs.h"
#include "kernel/MessageCodes.h"
#include "kernel/NumberText.h"
#include "kernel/StringIds.h"
#include "platform/Resources.h"
#include "special/SpecialDocuments.h"
#include "special/SpecialKindValue.h"

namespace kv {

namespace {

constexpr int TiltTextSize = 21;
// The fitted view grows by this much while it stays inside the box, then shrinks once.
constexpr Real FitGrowth = 1.1L, FitShrink = 0.8L;
// A box that the view can never fill (collapsed vectors) stops the growth here.
constexpr int FitGrowthLimit = 400;
constexpr int16_t CornerMark = 1;

} // namespace

TFigrTWin::TFigrTWin(TWindow* owner, std::string title)
    : TFigrEWin(owner, std::move(title), false, false, false) {
    SetKind(TilingKind());
    AssignMenu("TESSMENU");
    AssignAccelerators("TESSMENU");
    SetMainHelpName("TESSHELP");
    SetSettingsName(TilingSettingsFile);
    SetDragHighlight(false);
    SetMouseMode(MouseModeDragPoints);
    // The copies' points keep their labels hidden like the patch's.
    CommandState().newPointLabel = false;
    // The step is a fraction and the view wants a percentage: 0.25 would be passed as 25.
    MutableView().SetPanPercent(TilingPanStep * 100);
    // Asks before losing a change exactly when what Salvar writes has changed.
    DecideModifiedBySavedContent();
}

TFigrTWin::~TFigrTWin() = default;

void TFigrTWin::SetupWindow() {
    TFigrEWin::SetupWindow();
    // Runs after the plane window's own setup, because building a tiling also fits the view.
    LibraryTiling(SquarePresetCommand);
    // The starting tiling is no change of the user's: closing it at once asks nothing.
    ClearModified();
    InvalidateBuffer(LayerFigure);
}

void TFigrTWin::SetupCommands(TCommandTable& table) {
    TFigrEWin::SetupCommands(table);
    table.OnRange(FirstPresetCommand, LastPresetCommand, &TFigrTWin::CmLibraryTiling);
    table.On(CmTiltId, &TFigrTWin::AskTilt);
}

// --- building a tiling ---------------------------------------------------------------------

int16_t TFigrTWin::SetTilingType(int16_t type, bool mirror) {
    // The count goes to 0 before the step runs, so that a refused patch leaves no vectors of the
    // previous tiling behind for Pan and Zoom.
    ClearDocument();
    tiling_.type = type;
    tiling_.count = 0;
    // Only the reduced angle goes into the step; tiling_.tilt keeps what the user asked for, to be
    // reduced afresh for the next type.
    const Real angle = ReduceTiltAngle(tiling_.tilt, type);
    TStep& step = History().BeginStep(type, {});
    // Field 0 is where EngineDocumentTaken reads the angle back, in the same unit.
    step.SetTexts(FormatReal(angle, 18, 16), "", "");
    step.variant = mirror ? 1 : 0;
    if (const int16_t code = BeginSteps().RunAndCommit(TCommitPolicy::Quiet)) {
        ShowCode(code); // remarks too: nothing was made
        return code;
    }
    const TFigureModel& f = Figure();
    // At this moment the figure holds the patch alone, so the vectors and the box come from its
    // points before any copy exists.
    ComputeTilingTranslations(tiling_, type, angle,
                              std::span<const TVec2>(&f.points[0], static_cast<size_t>(f.LastPoint() + 1)));
    return 0;
}

void TFigrTWin::AddFillRegion(std::string_view labels, int16_t colour) {
    TFillRegion region;
    // Labels that give no polygon in this figure add no fill, and the tiling goes on without it.
    if (PolygonFromLabels(Figure(), labels, &region) < 1) return;
    region.circle = -1;
    region.colour = colour;
    region.hatch = 0;
    region.number = 0;
    // Each region goes in at the front, so a preset's last fill ends up first in the list.
    Figure().fillRegions.InsertAt(region, 0);
}

bool TFigrTWin::PairPoints(std::string_view labels, int16_t& a, int16_t& b) {
    int16_t list[8];
    const int16_t last = Figure().ParseLabelList(labels, list, 6);
    int n = 0;
    int16_t found[2] = {-1, -1};
    // ParseLabelList returns the last index, not a count, so a negative result skips the loop.
    // List marks and undefined points are passed over and the first two defined points win; one
    // not found stays -1.
    for (int i = 0; i <= last && n < 2; ++i)
        if (list[i] != LabelListMark && IsPointDefined(list[i])) found[n++] = list[i];
    a = found[0];
    b = found[1];
    return n == 2;
}

int16_t TFigrTWin::Translate(int16_t a, int16_t b, int factor, std::string_view objects,
                             bool previousImages) {
    TStep step(StepTypeTranslate, {a, b});
    step.SetTexts(FormatNumber(factor), objects, "");
    step.variant = previousImages ? 1 : 0;
    // The image settings must be in place before the step runs, as the copies are made during it.
    TImageWork& images = GeometryHooks().Images();
    images.keepPens = CommandState().copyAttributes;
    images.alwaysNextLabel = AlwaysNextLabel();
    History().BeginStep(step);
    if (const int16_t code = BeginSteps().RunAndCommit(TCommitPolicy::Quiet)) {
        // The transaction has given back what the step made.
        ShowCode(code);
        return code;
    }
    // Done only after the commit, when the image table tells which copies belong to the corners of
    // each fill.
    kv::CopyFillToImages(Figure(), images, Figure().fillRegions, CommandState().fillCopy);
    return 0;
}

int16_t TFigrTWin::BuildTilingByTranslations(const TTilingPreset& preset) {
    SetFileName(LoadString(preset.titleString) + ".kv2");
    // A new document: Salvar asks where it goes, not over the file opened last nor
    // into the working folder under the preset's name.
    MarkUnnamed();
    SetTitle(false);
    // The first code other than 0 stops the lookups and both loops, but not the view and drawing
    // work after them.
    int16_t code = 0;
    int16_t b = -1, c = -1, d = -1, e = -1;
    if (!PairPoints(preset.first, b, c) || !PairPoints(preset.second, d, e)) code = CodeNotFound;
    // Each step copies the original patch, never an earlier copy. With n = 3 the row ends up with
    // four patches, the original included.
    for (int i = 0; code == 0 && i < preset.n; ++i)
        code = Translate(b, c, TilingRowFactor(i), preset.patch, false);
    if (code == 0) {
        std::string range;
        // Taken once, after the row is complete and before the first column step, so that it names
        // the whole row and none of the column copies.
        Figure().DefinedLabelRange(range);
        for (int i = 1; code == 0 && i <= preset.m; ++i)
            code = Translate(d, e, TilingColumnFactor(i), range, i > 1);
    }
    // Done even after a refusal: what was built until then is still shown properly, and the code
    // goes back to the caller.
    FitViewToSafeBox();
    ShowAllLabels(-1);
    TFigureModel& f = Figure();
    // The copies' points would crowd the picture, so marks go off everywhere. A quadrilateral gets
    // them back on its first four points, the ones RefreshQuadrilateral reads.
    for (int i = 0; i <= f.LastPoint(); ++i)
        f.attrs[i].mark = PointMarkNone;
    if (preset.titleString == QuadrilateralTitleString)
        for (int i = 0; i < 4 && i <= f.LastPoint(); ++i)
            f.attrs[i].mark = CornerMark;
    RefreshObjectDialogs();
    UpdateMenu(1);
    InvalidateBuffer(LayerBackground);
    Invalidate();
    return code;
}

int16_t TFigrTWin::LibraryTiling(int command) {
    const TTilingPreset* preset = TilingPresetOf(command);
    // An unknown command leaves the figure as it is and counts as no error.
    if (!preset) return 0;
    if (const int16_t code = SetTilingType(preset->type, preset->mirror)) return code;
    // The order matters: fills find their corners by the labels of the patch, so the patch must
    // exist, and Translate copies the fills, so they must exist before the translations.
    for (const TTilingFill& fill : preset->fills)
        AddFillRegion(fill.labels, fill.colour);
    return BuildTilingByTranslations(*preset);
}

void TFigrTWin::AskTilt() {
    // Shown in degrees, kept in radians: 30 typed here is stored as about 0.5236.
    std::string text = FormatNumber(tiling_.tilt * 180 / Pi80);
    TInpDlg dlg(this, LoadString(TiltCaptionString), LoadString(StringDegreesWord), &text, TiltTextSize);
    if (dlg.Execute() != IdOk) return;
    TVec3 value;
    // An angle or any other measurement is no plain number of degrees.
    if (const int16_t result = Evaluate(text, value); result != 0 || !std::isfinite(value.x)) {
        // A positive result has its own message. A negative one, or a value that is not finite,
        // gets the general one.
        ShowCode(result > 0 ? FormulaFault(result) : CodeCannotUnderstand);
        return;
    }
    // The figure is not rebuilt; the new tilt is used by the next tiling chosen.
    tiling_.tilt = value.x * Pi80 / 180;
}

// --- the view --------------------------------------------------------------------------------

void TFigrTWin::PlaceView(TVec2 c, Real halfWidth, Real halfHeight) {
    const bool corner = ViewState().cornerMode;
    // In centre mode the half-height follows the width and the area; asking for it
    // again could only widen the view by rounding.
    MutableView().SetViewCentreHalf(c.x, c.y, halfWidth, corner ? halfHeight : 0, corner);
    SyncView();
}

bool TFigrTWin::ViewInside(Real scale) const {
    const TViewState& s = ViewState();
    return ViewInsideSafeBox(s.xmin, s.xmax, s.ymin, s.ymax, ScaledBox(tiling_.box, scale));
}

void TFigrTWin::FitViewToSafeBox() {
    const TSafeBox& box = tiling_.box;
    const TVec2 c((box.xmin + box.xmax) / 2, (box.ymin + box.ymax) / 2);
    Real half = 1;
    PlaceView(c, half, half);
    // Grows until the view first sticks out of the box or the limit is reached. The last fitting
    // size times 1.1 and then 0.8 gives 0.88 of it, so the result lies inside with some room. If
    // the first view already sticks out, it is only shrunk.
    for (int k = 0; k < FitGrowthLimit && ViewInside(); ++k) {
        half = ViewState().halfWidth * FitGrowth;
        PlaceView(c, half, ViewState().halfHeight * FitGrowth);
    }
    PlaceView(c, ViewState().halfWidth * FitShrink, ViewState().halfHeight * FitShrink);
}

void TFigrTWin::RefreshQuadrilateral() {
    // The vectors of this type follow from its four corners, which may have moved since the tiling
    // was built. Other types keep the vectors they have.
    if (tiling_.type != StepTypeTessQuadrilateral) return;
    const TFigureModel& f = Figure();
    if (f.LastPoint() < 3) return;
    ComputeTilingTranslations(tiling_, tiling_.type, 0, std::span<const TVec2>(&f.points[0], 4));
}

int16_t TFigrTWin::Pan(Real dx, Real dy) {
    if (tiling_.count <= 0) return TFigrEWin::Pan(dx, dy);
    const std::span<const TVec2> vectors(tiling_.vectors.data(), static_cast<size_t>(tiling_.count));
    TVec2 c = ViewState().centre;
    // Changes c by the tiling's translations. The pattern repeats under them, so the jump shows
    // the same picture while moving away from the edge of the covered part.
    RecentreView(c, vectors);
    RefreshQuadrilateral();
    const Real hw = ViewState().halfWidth, hh = ViewState().halfHeight;
    // dx and dy are fractions of the full view, hence the 2: with a half-width of 4, dx = 0.25
    // moves the centre by 2.
    const TVec2 moved(c.x + 2 * dx * hw, c.y + 2 * dy * hh);
    PlaceView(moved, hw, hh);
    // The test comes before each try, so the plain move is kept when it fits. Each try starts from
    // the moved centre, not from the try before; if none passes, the last one stands.
    for (const TVec2& v : vectors) {
        if (ViewInside(PanBoxScale)) break;
        PlaceView(moved + v, hw, hh);
    }
    MutableView().SetViewUnchanged(false);
    InvalidateBuffer(LayerBackground);
    Invalidate();
    SetModified();
    return 0;
}

int16_t TFigrTWin::Zoom(bool out) {
    if (tiling_.count <= 0) return TFigrEWin::Zoom(out);
    TVec2 c = ViewState().centre;
    RecentreView(c, std::span<const TVec2>(tiling_.vectors.data(), static_cast<size_t>(tiling_.count)));
    RefreshQuadrilateral();
    const Real hw = ViewState().halfWidth, hh = ViewState().halfHeight;
    const Real f = out ? ViewState().zoomFactor : 1 / ViewState().zoomFactor;
    PlaceView(c, hw * f, hh * f);
    // A zoom that would leave the scaled box is undone in size only; the recentred view stays.
    // With a zoom factor of 2 and a half-width of 4, zooming out tries 8 and falls back to 4.
    if (!ViewInside(ZoomBoxScale)) PlaceView(c, hw, hh);
    MutableView().SetViewUnchanged(false);
    InvalidateBuffer(LayerBackground);
    Invalidate();
    SetModified();
    return 0;
}

void TFigrTWin::EngineDocumentTaken() {
    TFigrEWin::EngineDocumentTaken();
    // Cleared first, so that each early return below leaves a window that pans and zooms like the
    // plane one. The tilt is not touched.
    tiling_.type = 0;
    tiling_.count = 0;
    tiling_.box = {};
    std::span<TStep> steps = History().Steps();
    if (steps.empty() || !IsTilingPatchType(steps[0].type)) return;
    const TStep& first = steps[0];
    Real angle = 0;
    std::string text(first.FieldText(0));
    // A blank field means an angle of 0; one that cannot be evaluated means no tiling at all.
    if (text.find_first_not_of(' ') != std::string::npos) {
        TVec3 value;
        if (Evaluate(text, value) != 0 || !std::isfinite(value.x)) return;
        angle = value.x;
    }
    const TFigureModel& f = Figure();
    const int count = f.LastPoint() + 1;
    if (count <= 0) return;
    ComputeTilingTranslations(tiling_, first.type, angle,
                              std::span<const TVec2>(&f.points[0], static_cast<size_t>(count)));
}

} // namespace kv
