/*
 * Lays the game out by running ordinary construction steps, then judges and decorates it.
 * GuessNewExample clears the document and runs steps for six points, six segments and three
 * renames, then adds two fills. The order of the point steps fixes the indexes 0..2 for red and
 * 3..5 for blue, on which label placing, the hint and the refusal to edit all rely. CountAttempt
 * reads the image table left by a transformation and puts the result in the caption. The hint
 * lives by a redraw count: it stays valid until the layers are asked to redraw again.
 */
#include "special/FigrGWin.h"

#include <cmath>
#include <utility>

#include "engine/commands/OptionIds.h"
#include "engine/model/StepTypes.h"

#include "framework/Palette.h"
#include "kernel/NumberText.h"
#include "plane/model/Marks.h"
#include "platform/CommandTable.h"
#include "platform/Resources.h"
#include "platform/SystemMetrics.h"
#include "special/GuessDlg.h"
#include "special/SpecialDocuments.h"
#include "special/SpecialKindValue.h"

namespace kv {

namespace {

constexpr int SegmentStyleRef = 3;
constexpr TPenAttr GuessSegmentPen{0, 1, 0};
// Field width and decimals of the coordinates written into the steps.
constexpr int GuessCoordWidth = 19;
constexpr int GuessCoordDecimals = 17;
// The recorded drawing-area width that makes the first paint rebuild the view.
constexpr int32_t GuessStaleAreaWidth = 11;
// Where the hint's texts stand, in pixels from the drawing area's edges.
constexpr int GuessTextMargin = 15;

// The kind words of the hint.
int GuessKindString(TGuessKind kind) {
    switch (kind) {
    case TGuessKind::Translation:
        return 221; // "transladar"
    case TGuessKind::Reflection:
        return 225; // "refletir"
    case TGuessKind::Rotation:
        return 773; // "rotacionar"
    case TGuessKind::Glide:
        return 788; // "translação-reflexão"
    case TGuessKind::Dilation:
        return 772; // "dilatar"
    case TGuessKind::SpiralSimilarity:
        return 224; // "rotacionar|dilatar"
    }
    // Reached only by a value outside the kinds above, which then gets the word for a translation.
    return 221;
}

} // namespace

TFigrGWin::TFigrGWin(TWindow* owner, std::string title)
    : TFigrEWin(owner, std::move(title), false, false, false) {
    SetKind(GuessKind());
    AssignMenu("GUESSMENU");
    AssignAccelerators("GUESSMENU");
    SetMainHelpName("KVGHELP");
    SetSettingsName(GuessSettingsFile);
    // SetTitle shows nothing but this string, so it is filled before the first example sets it
    // again.
    gameTitle_ = LoadString(GuessTaskString);
}

TFigrGWin::~TFigrGWin() = default;

void TFigrGWin::SetupWindow() {
    // The plane window is set up first, because the example is laid out from the view's centre and
    // half sizes. The stale width goes in last, after those have been read.
    TFigrEWin::SetupWindow();
    GuessNewExample();
    SetArea(GuessStaleAreaWidth, AreaHeight(), AreaLeft(), AreaTop());
}

void TFigrGWin::SetupCommands(TCommandTable& table) {
    // The plane's commands must be in the table before FindHandler looks for the label command.
    // The handler found is captured by copy, since On then registers the wrapper under the same
    // id.
    TFigrEWin::SetupCommands(table);
    table.On(CmGuessNewExampleId,
             [](TCommandTarget& t, int) { static_cast<TFigrGWin&>(t).GuessNewExample(); });
    table.On(CmGuessKindsId, [](TCommandTarget& t, int) { static_cast<TFigrGWin&>(t).ChooseKinds(); });
    table.On(CmGuessHintId, [](TCommandTarget& t, int) { static_cast<TFigrGWin&>(t).RequestHint(); });
    // A label beside its vertex may fall inside its triangle, red on the red fill.
    if (const TCommandTable::THandler* beside = table.FindHandler(CmLabelsBesideId))
        table.On(CmLabelsBesideId, [base = *beside](TCommandTarget& t, int id) {
            // The plane's handler runs first, so whatever offsets it gives the six vertices are
            // then overwritten.
            base(t, id);
            static_cast<TFigrGWin&>(t).PlaceLabelsOutside();
        });
}

void TFigrGWin::PlaceLabelsOutside() {
    TFigureModel& f = Figure();
    // All six points or none: with one undefined, a centroid would be taken from a meaningless
    // position.
    for (int i = 0; i < GuessExamplePoints; ++i)
        if (!f.IsPointDefined(i)) return;
    // The length of a diagonal offset with LabelOffsetBeside on both axes, so a label turned in
    // another direction stays equally far from its point.
    const Real distance = LabelOffsetBeside * std::sqrt(2.0L);
    const TViewState& view = ViewState();
    for (int t = 0; t < 2; ++t) {
        // Three consecutive points: 0..2 for t = 0 and 3..5 for t = 1.
        const TVec2* v = &f.points[3 * t];
        const TVec2 centroid = (v[0] + v[1] + v[2]) * (1.0L / 3);
        for (int k = 0; k < 3; ++k) {
            // In pixels: y grows downwards.
            const Real dx = (v[k].x - centroid.x) * view.pixelsPerUnitX;
            const Real dy = (centroid.y - v[k].y) * view.pixelsPerUnitY;
            const Real length = std::hypot(dx, dy);
            // A vertex on the centroid gives no direction to divide by, and its label keeps the
            // offset it had. For dx = 3 and dy = -4 the length is 5, and the label goes 0.6 of the
            // distance right and 0.8 up.
            if (!(length > 0)) continue;
            TPointAttr& a = f.attrs[3 * t + k];
            a.offsetX = static_cast<int16_t>(std::lround(dx / length * distance));
            a.offsetY = static_cast<int16_t>(std::lround(dy / length * distance));
        }
    }
    InvalidateBuffer(LayerTop);
    Invalidate();
}

void TFigrGWin::SetTitle(bool, std::string_view) {
    // Both arguments are ignored, so a call from the plane window's code also shows the game's
    // state.
    SetCaption(gameTitle_);
}

void TFigrGWin::SetGameTitle(std::string title) {
    gameTitle_ = std::move(title);
    SetTitle();
}

bool TFigrGWin::RunExampleStep() {
    // Any code other than 0 counts as a refusal, and GuessNewExample then stops where it is.
    return BeginSteps().RunAndCommit(TCommitPolicy::Quiet) == 0;
}

void TFigrGWin::GuessNewExample() {
    ClearDocument();
    attempts_ = 0;
    solved_ = false;
    SetGameTitle(LoadString(GuessTaskString));
    const TViewState& view = ViewState();
    // The qualifier is needed: inside this method the bare name would find the method itself. When
    // no example is made, the window stays with an empty figure and the task as its title.
    if (!kv::GuessNewExample(Random(), kinds_, TGuessView{view.centre, view.halfWidth, view.halfHeight},
                             example_))
        return;

    TFigureModel& f = Figure();
    const TVec2* at[2] = {example_.red, example_.blue};
    for (const TVec2* triangle : at)
        for (int i = 0; i < 3; ++i) {
            // Red goes before blue into an empty figure, which gives the points their indexes
            // 0..5. The coordinates travel as text, so the points are as exact as the decimals
            // written.
            TStep& step = History().BeginStep(StepTypePointByCoordinates);
            step.SetTexts(FormatReal(triangle[i].x, GuessCoordWidth, GuessCoordDecimals),
                          FormatReal(triangle[i].y, GuessCoordWidth, GuessCoordDecimals), {});
            if (!RunExampleStep()) return;
        }
    // Point indexes of the sides, each triangle closed by its third pair.
    const int16_t sides[6][2] = {{0, 1}, {1, 2}, {2, 0}, {3, 4}, {4, 5}, {5, 3}};
    for (const auto& side : sides) {
        History().BeginStep(StepTypeSegment, {side[0], side[1]}).SetStyle(SegmentStyleRef, GuessSegmentPen);
        if (!RunExampleStep()) return;
    }
    // Only the blue points are renamed; the red ones keep the labels they got when made.
    for (int i = 0; i < 3; ++i) {
        const int16_t point = static_cast<int16_t>(3 + i);
        History().BeginStep(StepTypeRename, {f.LabelCodeOf(point), point, example_.blueLabels[i]});
        if (!RunExampleStep()) return;
    }
    f.fillRegions.Clear();
    for (int t = 0; t < 2; ++t) {
        TFillRegion region;
        for (int i = 0; i < 3; ++i)
            region.points[i] = static_cast<int16_t>(3 * t + i);
        // The entry after the third corner ends the list, and -1 for the circle says that the
        // region is a polygon.
        region.points[3] = -1;
        region.circle = -1;
        // Red is pushed first because CountAttempt takes regions[1] for the blue triangle.
        region.colour = t == 0 ? GuessRedColour : GuessBlueColour;
        region.hatch = 0;
        f.fillRegions.regions.push_back(region);
    }
    f.fillRegions.Renumber();
    f.NoteChange();
    // Centred on its vertex, a red label is half lost on the red fill.
    PlaceLabelsOutside();
    // Nothing of the example can be undone or listed.
    if (const TStep* last = History().Last()) History().initialMark = last->number;
    SetModified(false);
    InvalidateBuffer(LayerBackground);
    Invalidate();
    UpdateMenu(0);
}

void TFigrGWin::ChooseKinds() {
    // The dialog works on a copy, so leaving it without OK changes nothing.
    TGuessKinds chosen = kinds_;
    TGuessDlg dialog(this, chosen);
    if (dialog.Execute() == IdOk) kinds_ = chosen;
}

void TFigrGWin::RequestHint() {
    // The hint shows once: the top layer's next picture after this one goes without it.
    InvalidateBuffer(LayerTop);
    // The count is read after the top layer was invalidated, so that this request is already in
    // it. Read earlier, it would be out of date at once and HintRequested would answer false. The
    // flag stays set; a later change of the count is what ends the hint.
    hintFlag_ = 1;
    hintRedrawRequests_ = LayerRedrawRequests();
    Invalidate();
}

void TFigrGWin::CountAttempt() {
    ++attempts_;
    const TImageWork& images = GeometryHooks().Images();
    // Judges this attempt alone, from the table that says which point is the image of which.
    solved_ = IsGuessSolved(images.imageOf.data(), static_cast<int>(images.imageOf.size()));
    if (solved_) {
        TFillRegionList& fills = Figure().fillRegions;
        // On success the blue triangle turns red like the other. The count is checked because the
        // second fill may no longer be there.
        if (fills.Count() >= 2) fills.regions[1].colour = GuessRedColour;
        InvalidateBuffer(LayerBackground);
        Invalidate();
    }
    SetGameTitle(GuessTitle(LoadString(GuessTaskString), LoadString(GuessTryString),
                            LoadString(GuessSuccessString), attempts_, solved_));
}

int16_t TFigrGWin::EditPointCoordinates(int point) {
    // Only the six given points are refused; points the user adds are edited as in the plane
    // window.
    if (KeepsPoint(point)) return CodeNotEditable;
    return TFigrEWin::EditPointCoordinates(point);
}

void TFigrGWin::GuessHint(TDeviceContext& dc) {
    const TFigureModel& f = Figure();
    for (int i = 0; i < GuessExamplePoints; ++i)
        if (!f.IsPointDefined(i)) return;
    const TVec2 P[3] = {f.points[0], f.points[1], f.points[2]};
    const TVec2 Q[3] = {f.points[3], f.points[4], f.points[5]};
    const TViewState& view = ViewState();
    // Worked out from where the points stand now, not from the example's stored coordinates; only
    // the kind comes from the example.
    const TGuessHint hint =
        GuessHintOf(example_.kind, P, Q, TGuessViewRect{view.xmin, view.xmax, view.ymin, view.ymax});

    // The kinds shown by an arrow or a line get a pen of width 2, those with a centre a pen of
    // width 1.
    const bool thick = hint.kind == TGuessKind::Translation || hint.kind == TGuessKind::Reflection ||
                       hint.kind == TGuessKind::Glide;
    // Each setting changed here is kept and put back at the end, since the caller goes on using
    // the same device context.
    const TLogFont oldFont = dc.SelectFont(Fonts().logFonts[PointLabelFontSlot]);
    const TPen oldPen = dc.SelectPen(CreateItemPenFrom(0, thick ? 2 : 1, 0));
    const TBrush oldBrush = dc.SelectBrush(TBrush::Solid(PaletteColor(0)));
    const TColorRef oldText = dc.SetTextColor(PaletteColor(GuessRedColour));
    const TColorRef oldBack = dc.SetBkColor(PaletteColor(Colors().indices[0]));
    const TBkMode oldMode = dc.SetBkMode(TBkMode::Opaque);

    if (hint.arrow) {
        DrawClippedSegment(dc, hint.tail, hint.head);
        const Real length = MarkWorldSizes(MarkSizes(), ScreenWidth(),
                                           view.unitsPerPixelX)[static_cast<size_t>(MarkArrowSize)];
        TVec2 h1, h2;
        // The strokes are offsets from the head, in world units like the shaft. When none can be
        // made, the shaft stands alone.
        if (GuessArrowStrokes(hint.tail, hint.head, length, h1, h2)) {
            DrawClippedSegment(dc, hint.head, hint.head + h1);
            DrawClippedSegment(dc, hint.head, hint.head + h2);
        }
    }
    if (hint.line) DrawClippedSegment(dc, hint.lineFrom, hint.lineTo);

    const int32_t w = AreaWidth(), h = AreaHeight();
    const uint32_t oldAlign = dc.SetTextAlign(TaRight | TaTop);
    dc.TextOutUtf8(w - GuessTextMargin, GuessTextMargin, LoadString(GuessKindString(hint.kind)));
    if (hint.hasCentre) {
        // A centre that does not exist or lies outside the view cannot be marked, so a text in the
        // lower left corner takes its place.
        if (!hint.centreFound || !IsInView(hint.centre)) {
            dc.SetTextAlign(TaLeft | TaBottom);
            dc.TextOutUtf8(GuessTextMargin, h - GuessTextMargin, LoadString(GuessNoCentreString));
        } else {
            TPoint c;
            WorldToPixel(hint.centre, &c);
            const int32_t rho = GuessDiscRadius(dc.GetDeviceCaps(TDeviceCap::HorzRes), view.pointSize);
            dc.Ellipse(c.x - rho, c.y - rho, c.x + rho, c.y + rho);
        }
    }
    dc.SetTextAlign(oldAlign);
    dc.SetBkMode(oldMode);
    dc.SetBkColor(oldBack);
    dc.SetTextColor(oldText);
    dc.SelectBrush(oldBrush);
    dc.SelectPen(oldPen);
    dc.SelectFont(oldFont);
}

} // namespace kv
