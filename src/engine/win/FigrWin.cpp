/*
 * Holds a figure's points, labels and measurement texts in a window: draws them to the screen, a
 * printer, a metafile or PicTeX, and turns clicks into mouse tools, renames and text moves. One
 * mouse tool at a time is held in mouseTool_, from an accepted press until release, cancel or a
 * new model. Drawing on the screen also stores each label's box and each measurement's extent, and
 * the hit tests read those back, so a text is found where it was last drawn. Frame-attached
 * measurements are tied to measurePlace_, the frame they were laid out in, which must change
 * together with their positions. Where a window kind supplies its own row for an operation, that
 * row runs instead of the default here.
 */
#include "engine/win/FigrWin.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <utility>
#include <vector>

#include "engine/ExprEngine.h"
#include "engine/ExprText.h"
#include "framework/Dialogs.h"
#include "framework/Palette.h"
#include "kernel/Codepage.h"
#include "kernel/LabelCode.h"
#include "kernel/NumberText.h"
#include "kernel/StringIds.h"
#include "platform/Bitmap.h"
#include "platform/PaintDc.h"
#include "platform/Resources.h"
#include "view/AxesGrid.h"
#include "view/Clip.h"
#include "view/Pictex.h"
#include "view/Strokes.h"

namespace kv {

namespace {

// Buffer numbers for InvalidateBuffer. Measurement and label-visibility changes name 2; renames,
// undo and the axes colour name 1; colour code 0 names 0.
constexpr int TopLayer = 2;
constexpr int FigureLayer = 1;
constexpr int BaseLayer = 0;

// The caption of the code messages.
constexpr std::string_view HmmCaption = "hmm...";

// The help texts of the thirteen help sections (commands 330..342) of the plane-family
// windows, one per menu in menu order; the solid window names its own.
constexpr const char* PlaneHelpSections[] = {"KV2FILEH", "KV2POINTH", "KV2LINEH", "KV2CIRCH", "KV2UNITH",
                                             "KV2TRANH", "KV2EDITH",  "KV2BTNSH", "KV2VIEWH", "KV2ANIMH",
                                             "KV2MISCH", "KV2MEASH",  "KV2MACRH"};

// Mixes two clocks because the steady clock may restart at boot and the wall clock can be set
// back; either alone could repeat a count between runs.
uint64_t ClockSeed() {
    return static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
           static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
}

// The first label code of a typed text, -1 when it names none.
int16_t FirstLabelCode(std::string text) {
    // The cast to unsigned char is required: toupper is undefined for negative values, which
    // accented Windows-1252 bytes become where char is signed.
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    // Trailing blanks went first, so a text of blanks is already empty here; find_first_not_of
    // then gives npos and the erase is still valid.
    text.erase(0, text.find_first_not_of(' '));
    int16_t codes[3] = {-1, -1, -1};
    // The empty test comes before the parser is called. Callers treat -1 as "no label typed":
    // RenamePointAt returns 1 and AttachMeasureAt falls back to its other anchors.
    if (text.empty() || ParseLabelToken(text, codes, 2) < 0) return -1;
    return IsValidLabelCode(codes[0]) ? codes[0] : int16_t{-1};
}

// The box is half open: left 10 with width 5 accepts x from 10 to 14. A width or height of zero is
// never hit.
bool Hits(TPoint p, int left, int top, int width, int height) {
    return p.x >= left && p.x < left + width && p.y >= top && p.y < top + height;
}

// The window of no kind: the swap of two labels only.
const TConstructionKind& BaseKind() {
    return KindOfLevelRows<&TFigrWin::RegisterDialogs>();
}
} // namespace

TFigrWin::TFigrWin(TWindow* owner, std::string title, const TFigureCapacities& capacities,
                   std::unique_ptr<TEngineModel> model)
    : TFuncWin(owner, std::move(title), capacities, std::move(model)), random_(ClockSeed()),
      kind_(&BaseKind()) {
    SetInvalidateLevel(2);
    SetDocumentKind(DocumentKind(), CurrentFormatVersion);
    SetMouseMode(MouseModeSegments);
    TColorSlots& colours = Colors();
    static constexpr int16_t SlotColours[7] = {4, 5, 0, 4, 4, 4, 0};
    // Fills slots 1 to 7 from strings 120 to 126; i = 2, for example, gives slot 3 string 122 and
    // colour 0. Slot 0 is not touched here, and AvoidBackgroundColor compares the others with it.
    for (int i = 0; i < 7; ++i) {
        colours.titles[static_cast<size_t>(i + 1)] = LoadString(120 + i);
        colours.indices[static_cast<size_t>(i + 1)] = SlotColours[i];
    }
    colours.indices[10] = 21;
    colours.titles[10] = LoadString(241);
    colours.indices[11] = 4;
    colours.titles[11] = LoadString(127);
    colours.indices[12] = 4;
    colours.titles[12] = LoadString(128);
    colours.indices[13] = 6;
    colours.titles[13] = LoadString(290);
    for (int i = 0; i <= 6; ++i)
        Fonts().titles[static_cast<size_t>(i)] = LoadString(129 + i);
    SetFigureDescription(UntitledDescription());
    for (int i = 0; i < static_cast<int>(std::size(PlaneHelpSections)); ++i)
        SetHelpSectionName(i, PlaneHelpSections[i]);
}

TFigrWin::~TFigrWin() = default;

void TFigrWin::SetupWindow() {
    TFuncWin::SetupWindow();
    // Needed before measurements are laid out, since MeasureFrame spaces them by this height.
    // FontChanged measures it again when the measurement font changes.
    MeasureLineHeight();
}

std::string TFigrWin::UntitledDescription() {
    return Utf8ToCp1252(LoadString(UntitledFigureString));
}

// The text is cut to 59 bytes, so it should already be in Windows-1252, where a byte is a
// character. It goes into the document's window values when the model keeps them, otherwise into
// this window's own member.
void TFigrWin::SetFigureDescription(std::string text) {
    if (text.size() > 59) text.resize(59);
    TWindowValues* v = EngineModel().WindowValues();
    (v ? v->heading : description_) = std::move(text);
}

void TFigrWin::ShowCode(int16_t code) {
    ShowError(code, HmmCaption);
}

// Pass true when the change belongs to the document, as AddMeasure does. ToggleLabelAt and
// FontChanged pass false, which repaints without marking the document modified.
void TFigrWin::TopLayerChanged(bool modifies) {
    if (modifies) SetModified(true);
    InvalidateBuffer(TopLayer);
    Invalidate();
}

// --- texts of points ---------------------------------------------------------------------

void TFigrWin::PointCoordsText(int i, std::string& out, bool bracketed, bool atLabel, bool force2D) const {
    const TFigureModel& f = Figure();
    // The text is appended to what the caller already has in `out`; an index outside the table
    // appends nothing.
    if (!f.IsPointIndex(i)) return;
    Real c[3] = {f.points[i].x, f.points[i].y, 0};
    int n = 2;
    if (f.IsThreeDimensional() && !force2D && !f.points3.empty()) {
        c[0] = f.points3[i].x;
        c[1] = f.points3[i].y;
        c[2] = f.points3[i].z;
        n = 3;
    }
    // Label offsets are in pixels and grow downwards, while world y grows upwards, hence the
    // subtraction. An offsetY of 10 at 0.1 units per pixel lowers y by 1.
    if (atLabel) {
        c[0] += f.attrs[i].offsetX * ViewState().unitsPerPixelX;
        c[1] -= f.attrs[i].offsetY * ViewState().unitsPerPixelY;
    }
    if (bracketed) out += '(';
    for (int k = 0; k < n; ++k) {
        // Bracketed text reads like (1,2), unbracketed like 1 2.
        if (k > 0) out += bracketed ? "," : " ";
        std::string number = FormatNumber(c[k]);
        // The field width pads on the left; the text shows the number alone.
        number.erase(0, number.find_first_not_of(' '));
        out += number;
    }
    if (bracketed) out += ')';
}

// --- hit tests ---------------------------------------------------------------------------------

int16_t TFigrWin::PointAtPixel(TPoint pixel, int pixels) const {
    // The tolerance is a square around each point: with `pixels` at 5, a click 5 across and 5 down
    // still hits. Undefined and hidden points are passed over, and where several points qualify
    // the lowest index wins.
    const TFigureModel& f = Figure();
    for (int i = 0; i <= f.LastPoint(); ++i) {
        if (!f.defined[i] || !f.visible[i]) continue;
        TPoint at;
        WorldToPixel(f.points[i], &at);
        if (std::abs(at.x - pixel.x) <= pixels && std::abs(at.y - pixel.y) <= pixels)
            return static_cast<int16_t>(i);
    }
    return -1;
}

// Tests the boxes DrawLabelOf stored at the last screen drawing. They are relative to the point's
// pixel, so they follow the point when the view moves, but their size is as old as that drawing.
int16_t TFigrWin::LabelAtPixel(TPoint pixel) const {
    const TFigureModel& f = Figure();
    for (int i = 0; i <= f.LastPoint(); ++i) {
        const TPointAttr& a = f.attrs[i];
        if (!f.defined[i] || !f.visible[i] || !a.labelShown) continue;
        TPoint at;
        WorldToPixel(f.points[i], &at);
        if (Hits(pixel, at.x + a.boxLeft, at.y + a.boxTop, a.boxWidth, a.boxHeight))
            return static_cast<int16_t>(i);
    }
    return -1;
}

// --- labels and the mouse ---------------------------------------------------------------------

bool TFigrWin::ToggleLabelAt(TPoint pixel) {
    const int16_t p = PointAtPixel(pixel, ToggleLabelPixels);
    if (p < 0) return false;
    TPointAttr& a = Figure().attrs[p];
    if (a.labelShown) {
        a.labelShown = 0;
    } else {
        a.labelShown = 1;
        // The mark advances only when the label comes back on, so one click hides the label and
        // the next shows it with the following mark. From mark 4, two clicks lead to mark 0.
        a.mark = static_cast<int16_t>((a.mark + 1) % 5);
    }
    TopLayerChanged(false);
    return true;
}

void TFigrWin::ShowAllLabels(int mode) {
    TFigureModel& f = Figure();
    uint8_t shown = mode > 0 ? 1 : 0;
    // Mode 0 flips according to the last point: if its label is hidden all labels are shown,
    // otherwise all are hidden. A mixed state thus becomes uniform. A positive mode shows the
    // labels, a negative one hides them.
    if (mode == 0) shown = f.LastPoint() >= 0 && !f.attrs[f.LastPoint()].labelShown ? 1 : 0;
    for (int i = 0; i <= f.LastPoint(); ++i)
        f.attrs[i].labelShown = shown;
    TopLayerChanged(true);
}

bool TFigrWin::TextModeClick(TPoint pixel) {
    const int16_t mode = MouseMode();
    return (mode == MouseModeText || mode == MouseModePaste) && StartMouseTool(mode, pixel);
}

void TFigrWin::ShowCoordsAtMouse(TPoint pixel) {
    if (mouseTool_) EndMouseTool(pixel);
    std::unique_ptr<TMouseTool> tool = MakeCoordinatesTool(FigureToolHost(), MouseMode());
    TToolInput in{pixel, {}};
    PixelToWorld(pixel, &in.at);
    if (tool->Press(in)) mouseTool_ = std::move(tool);
}

// --- the mouse tool --------------------------------------------------------------------------

bool TFigrWin::StartMouseTool(int16_t mode, TPoint pixel) {
    // A tool still held has lost its release, so it is finished here at the new pixel before
    // another can take its place.
    if (mouseTool_) EndMouseTool(pixel);
    std::unique_ptr<TMouseTool> tool = Kind().tools.Make(*this, FigureToolHost(), mode);
    if (!tool) return false;
    TToolInput in{pixel, {}};
    PixelToWorld(pixel, &in.at);
    // A refused press drops the tool and leaves mouseTool_ empty. The tool is stored only after
    // Press returns, so a repaint during Press draws no overlay for it.
    if (!tool->Press(in)) return false;
    mouseTool_ = std::move(tool);
    return true;
}

void TFigrWin::PressRightTool(int16_t mode, TPoint pixel) {
    // A tool that holds the mouse keeps it: the right button does nothing meanwhile.
    if (mouseTool_) return;
    std::unique_ptr<TMouseTool> tool = Kind().tools.Make(*this, FigureToolHost(), mode);
    if (!tool) return;
    TToolInput in{pixel, {}};
    PixelToWorld(pixel, &in.at);
    // The tool lives for this one call. It is never stored, so it gets no Move, Release or Cancel
    // and must finish its work in PressRight.
    tool->PressRight(in);
}

void TFigrWin::EndMouseTool(TPoint pixel) {
    // The member is emptied before Release runs. If Release opens a dialog or causes another mouse
    // event, a nested EndMouseTool finds nothing and the tool is not released twice.
    std::unique_ptr<TMouseTool> tool = std::move(mouseTool_);
    if (!tool) return;
    TToolInput in{pixel, {}};
    PixelToWorld(pixel, &in.at);
    tool->Release(in);
}

void TFigrWin::CancelMouseTool() {
    // Emptied first for the same reason as in EndMouseTool.
    std::unique_ptr<TMouseTool> tool = std::move(mouseTool_);
    if (tool) tool->Cancel();
}

void TFigrWin::DrawMouseToolOverlay(TDeviceContext& dc) {
    if (mouseTool_) mouseTool_->DrawOverlay(dc);
}

void TFigrWin::EvLButtonDown(const TMouseInfo& mouse) {
    TFuncWin::EvLButtonDown(mouse);
    StartMouseTool(MouseMode(), {mouse.x, mouse.y});
}

void TFigrWin::EvMouseMove(const TMouseInfo& mouse) {
    TFuncWin::EvMouseMove(mouse);
    if (!mouseTool_) return;
    const TPoint pixel{mouse.x, mouse.y};
    // The release happened where this window could not see it.
    if (!mouse.leftDown) {
        EndMouseTool(pixel);
        return;
    }
    TToolInput in{pixel, {}};
    PixelToWorld(pixel, &in.at);
    mouseTool_->Move(in);
}

void TFigrWin::EvLButtonUp(const TMouseInfo& mouse) {
    TFuncWin::EvLButtonUp(mouse);
    EndMouseTool({mouse.x, mouse.y});
}

bool TFigrWin::EvKeyDown(const TKeyChord& key) {
    // Escape is consumed only while a tool is held and no modifier is down; in other cases the
    // base window gets the key.
    if (mouseTool_ && key.key == KeyEscape && key.modifiers == 0) {
        CancelMouseTool();
        return true;
    }
    return TFuncWin::EvKeyDown(key);
}

int16_t TFigrWin::RenamePointAt(TPoint pixel) {
    // The click must fall on the label's box, not on the point's mark. Results tell the caller
    // what happened: RenameNoLabelThere, RenameUnchanged after a cancelled dialog, 1 when the text
    // names no label, 0 when renamed, or the code from RenamePoint.
    const int16_t p = LabelAtPixel(pixel);
    if (p < 0) return RenameNoLabelThere;
    const std::string current = LabelText(Figure().LabelCodeOf(p));
    std::string text = current;
    TInpDlg dialog(this, LoadString(NewLabelCaptionString) + " " + current, LoadString(NewLabelPromptString),
                   &text, 12);
    if (dialog.Execute() != IdOk) return RenameUnchanged;
    const int16_t code = FirstLabelCode(text);
    if (code < 0) return 1;
    // The commit marks the document and refreshes the menu; the labels are drawn on
    // the figure layer.
    const int16_t result = RenamePoint(document_, p, code);
    // These three codes get their message here, so a caller must not show them again. Other
    // nonzero codes are returned without a message.
    if (result == CodeLabelInUse || result == CodeCalculationsTooLong || result == CodeNoRoom) {
        ShowCode(result);
        return result;
    }
    if (result != 0) return result;
    InvalidateBuffer(FigureLayer);
    Invalidate();
    return 0;
}

int16_t TFigrWin::SwapLabels(std::string_view textA, std::string_view textB) {
    // The kv:: qualifier is needed: inside the class the plain name finds this member and hides
    // the free function.
    const int16_t result = kv::SwapLabels(document_, textA, textB);
    if (result != 0) return result;
    InvalidateBuffer(FigureLayer);
    Invalidate();
    return 0;
}

// --- points and labels on a device ---------------------------------------------------------------

int TFigrWin::MarkHalfSize(int deviceWidth, int pointSize) {
    // Scales the mark with the device width. At 1920 pixels and point size 5 the divisor is 1250 /
    // 5 = 250 and the half size 2070 / 250 = 8. The two max calls prevent division by zero for a
    // size of 0 and for sizes above 1250.
    const int divisor = std::max(1, 1250 / std::max(1, pointSize));
    return (deviceWidth + 150) / divisor;
}

void TFigrWin::DrawPointsAndLabels(TDeviceContext& dc, int from, int colour) {
    TFigureModel& f = Figure();
    // A negative `from` draws every point; otherwise just that one. An index past the last point
    // gives an empty range, so nothing is drawn.
    const int first = from < 0 ? 0 : from;
    const int last = from < 0 ? f.LastPoint() : std::min<int>(from, f.LastPoint());
    const int factor = MetafileOptions().recording ? MetafileOptions().highResolutionFactor : 1;
    int half = MarkHalfSize(dc.GetDeviceCaps(TDeviceCap::HorzRes), ViewState().pointSize) * factor;
    if (TPictexWriter* writer = Pictex()) {
        // `half` already includes the metafile factor, which is divided out again before the size
        // is turned into world units. This path returns before a pen or brush is selected, so
        // there is nothing to restore.
        DrawPointsPictex(*writer, first, last, half * ViewState().unitsPerPixelX / factor);
        return;
    }
    const bool printing = IsPrinting();
    const bool screen = !printing && !MetafileOptions().recording;
    const TColorRef pointColour = PaletteColor(colour);
    const int penWidth = (printing ? PenContext().printThickness + 1 : 1) * factor;
    const bool monochrome = printing && !PrintLayout().colorPrinter;
    // The arms of a cross are 80 percent of a dot's half size, in whole pixels: 8 gives 6.
    const int cross = half * 8 / 10;

    const TPen oldPen = dc.SelectPen(TPen{TPenStyle::Solid, penWidth, pointColour});
    const TBrush oldBrush = dc.State().brush;
    for (int i = first; i <= last; ++i) {
        if (!f.defined[i] || !f.visible[i] || !IsInView(f.points[i])) continue;
        TPoint at;
        WorldToPixel(f.points[i], &at);
        const TPointAttr& a = f.attrs[i];
        switch (a.mark) {
        case PointMarkFilledDot: {
            const TColorRef black = PaletteColor(0);
            dc.SelectPen(TPen{TPenStyle::Solid, penWidth, black});
            dc.SelectBrush(TBrush::Solid(black));
            // The extra 1 makes the box an odd number of pixels across, 9 for a half size of 4, so
            // that it has a centre pixel at the point.
            dc.Ellipse(at.x - half, at.y - half, at.x + half + 1, at.y + half + 1);
            break;
        }
        case PointMarkColourDot:
            dc.SelectPen(TPen{TPenStyle::Solid, penWidth, monochrome ? Rgb(0, 0, 0) : pointColour});
            // Without colour this dot is drawn as an empty ring; filled, it would look the same as
            // the black dot of the case above.
            dc.SelectBrush(monochrome ? TBrush{TBrushStyle::Null, 0} : TBrush::Solid(pointColour));
            dc.Ellipse(at.x - half, at.y - half, at.x + half + 1, at.y + half + 1);
            break;
        case PointMarkDiagonalCross: {
            dc.SelectPen(TPen{TPenStyle::Solid, penWidth, pointColour});
            const TPoint ends[4] = {{at.x - cross, at.y - cross},
                                    {at.x + cross + 1, at.y + cross + 1},
                                    {at.x - cross, at.y + cross},
                                    {at.x + cross + 1, at.y - cross - 1}};
            dc.PolySegments(ends, 2);
            break;
        }
        case PointMarkUprightCross: {
            dc.SelectPen(TPen{TPenStyle::Solid, penWidth, pointColour});
            const TPoint ends[4] = {{at.x - cross, at.y},
                                    {at.x + cross + 1, at.y},
                                    {at.x, at.y - cross},
                                    {at.x, at.y + cross + 1}};
            dc.PolySegments(ends, 2);
            break;
        }
        // A mark without a case of its own draws nothing, but the point's label is still drawn
        // below.
        default:
            break;
        }
        if (a.labelShown) {
            dc.SetTextColor(monochrome ? Rgb(0, 0, 0) : pointColour);
            DrawLabelOf(dc, i, at, screen, half);
        }
    }
    dc.SelectBrush(oldBrush);
    dc.SelectPen(oldPen);
}

void TFigrWin::DrawLabelOf(TDeviceContext& dc, int i, TPoint at, bool screen, int) {
    TPointAttr& a = Figure().attrs[i];
    char letter[LabelTextBytes] = {}, main[LabelTextBytes] = {}, subscript[LabelTextBytes] = {};
    // Leaves before the device is changed, so a code without label text needs no restoring.
    if (!LabelParts(a.labelCode, letter, main, subscript)) return;
    const TLogFont oldFont = dc.State().font;
    const uint32_t oldAlign = dc.SetTextAlign(TaLeft | TaTop);
    const TBkMode oldMode = dc.SetBkMode(TBkMode::Transparent);
    TLogFont labelFont = Fonts().logFonts[PointLabelFontSlot];
    TLogFont subFont = Fonts().logFonts[SubscriptFontSlot];
    dc.SelectFont(subFont);
    const TSize subSize = subscript[0] ? dc.GetTextExtent(subscript) : TSize{0, 0};
    dc.SelectFont(labelFont);
    const TSize mainSize = dc.GetTextExtent(main);
    // The subscript starts 15/32 of the main text's height below its top: 15 pixels for a height
    // of 32. The total height allows for a subscript that reaches below the main text.
    const int lowered = mainSize.cy * 15 / 32;
    const int width = mainSize.cx + subSize.cx;
    const int height = std::max(mainSize.cy, lowered + subSize.cy);
    // Printed, the offset keeps its length against the label's own printed size.
    const int scale = IsPrinting() ? std::max(1, DeviceVertPpi() / 96) : 1;
    // The offset leads to the centre of the whole box, main text and subscript together, so half
    // of the width and height is taken off to get the corner.
    const int left = at.x + PrintedTextOffset(a.offsetX, scale) - width / 2;
    const int top = at.y + PrintedTextOffset(a.offsetY, scale) - height / 2;
    dc.TextOut(left, top, main);
    if (subscript[0]) {
        dc.SelectFont(subFont);
        dc.TextOut(left + mainSize.cx, top + lowered, subscript);
    }
    // LabelAtPixel compares these boxes with mouse pixels. Storing them while printing or
    // recording would replace them with sizes in another device's units, and clicks would miss.
    if (screen) {
        a.boxLeft = static_cast<int16_t>(left - at.x);
        a.boxTop = static_cast<int16_t>(top - at.y);
        a.boxWidth = static_cast<int16_t>(width);
        a.boxHeight = static_cast<int16_t>(height);
    }
    dc.SetBkMode(oldMode);
    dc.SetTextAlign(oldAlign);
    dc.SelectFont(oldFont);
}

// The PicTeX counterpart of the device loop, with the same tests for defined, visible and in view.
// Positions go out in world units, so no pixel rounding enters the picture.
void TFigrWin::DrawPointsPictex(TPictexWriter& writer, int first, int last, Real markWorldSize) {
    const TFigureModel& f = Figure();
    const Real cross = markWorldSize * 0.8L;
    const Real upx = ViewState().unitsPerPixelX, upy = ViewState().unitsPerPixelY;
    std::string line;
    for (int i = first; i <= last; ++i) {
        if (!f.defined[i] || !f.visible[i] || !IsInView(f.points[i])) continue;
        const TVec2 p = f.points[i];
        const TPointAttr& a = f.attrs[i];
        switch (a.mark) {
        case PointMarkFilledDot:
        case PointMarkColourDot:
            writer.Point(p, ViewState().pointSize, a.mark == PointMarkColourDot);
            break;
        case PointMarkDiagonalCross:
            writer.Segment({p.x - cross, p.y - cross}, {p.x + cross, p.y + cross}, 0);
            writer.Segment({p.x - cross, p.y + cross}, {p.x + cross, p.y - cross}, 0);
            break;
        case PointMarkUprightCross:
            writer.Segment({p.x - cross, p.y}, {p.x + cross, p.y}, 0);
            writer.Segment({p.x, p.y - cross}, {p.x, p.y + cross}, 0);
            break;
        default:
            break;
        }
        if (!a.labelShown || !IsValidLabelCode(a.labelCode)) continue;
        const std::string& prefix = writer.CommandPrefix();
        line = "tenrm" + prefix + "put {$" + LabelTeXText(a.labelCode) + "$} at ";
        // The label's pixel offset becomes world units here, with y subtracted because screen
        // offsets grow downwards.
        writer.Coordinates(line, {p.x + a.offsetX * upx, p.y - a.offsetY * upy});
        writer.Line(line);
    }
}

void TFigrWin::DrawClippedSegment(TDeviceContext& dc, TVec2 a, TVec2 b) {
    kv::DrawClippedSegment(FillContext(dc), a, b);
}

void TFigrWin::DrawArrow(TDeviceContext& dc, TVec2 a, TVec2 b, bool clip, bool shaft, Real head) {
    kv::DrawArrow(FillContext(dc), a, b, clip, shaft, head, AxesSettings().solidArrows);
}

// --- measurement texts -----------------------------------------------------------------------------

TMeasureFrame TFigrWin::MeasureFrame() const {
    // Texts attached to the frame are kept relative to the view's centre.
    const TViewState& v = ViewState();
    TMeasureFrame frame;
    frame.left = v.xmin - v.centre.x;
    frame.top = v.ymax - v.centre.y;
    frame.bottom = v.ymin - v.centre.y;
    frame.pixel = v.unitsPerPixelY;
    // The line height is kept in pixels and converted for the current view: 16 pixels at 0.05
    // units per pixel make 0.8 units.
    frame.lineHeight = measureLineHeight_ * v.unitsPerPixelY;
    return frame;
}

TFigrWin::TMeasurePlace TFigrWin::CurrentMeasurePlace() const {
    const TViewState& v = ViewState();
    return {v.xmin - v.centre.x, v.ymax - v.centre.y, v.pixelsPerUnitX, v.pixelsPerUnitY};
}

// Keeps frame-attached texts at the same pixel distance from the top left corner after the view
// has changed. measurePlace_ is the frame their positions belong to. When none is remembered,
// `adopt` true takes the present frame as theirs without moving them, and false does nothing.
void TFigrWin::PlaceFrameMeasures(bool adopt) {
    const TMeasurePlace now = CurrentMeasurePlace();
    // The scales are divisors below. A zero, infinite or NaN scale, as a view without a proper
    // size may have, leaves both the texts and the remembered place untouched.
    if (!(now.pixelsPerUnitX > 0 && now.pixelsPerUnitY > 0 && std::isfinite(now.pixelsPerUnitX) &&
          std::isfinite(now.pixelsPerUnitY)))
        return;
    if (!measurePlace_) {
        if (!adopt) return;
        measurePlace_ = now;
        measuresFromDocument_ = false;
        return;
    }
    const TMeasurePlace was = *measurePlace_;
    if (was == now) return;
    // Say the scale goes from 20 to 40 pixels per unit and the left edge from -10 to -5. A text at
    // -9 was 20 pixels in; sx is 0.5, so it moves to -4.5, again 20 pixels in.
    const Real sx = was.pixelsPerUnitX / now.pixelsPerUnitX, sy = was.pixelsPerUnitY / now.pixelsPerUnitY;
    auto x = [&](Real at) { return now.left + (at - was.left) * sx; };
    auto y = [&](Real at) { return now.top - (was.top - at) * sy; };
    for (TTextLabel& m : Figure().measures) {
        if (m.attachment != AttachViewFrame) continue;
        m.xLeft = x(m.xLeft);
        m.xRight = x(m.xRight);
        m.yTop = y(m.yTop);
        m.yBottom = y(m.yBottom);
    }
    // Must follow the moved positions: with the old place kept, the next call would apply the same
    // scaling a second time.
    measurePlace_ = now;
}

void TFigrWin::KeepMeasuresInPlace() {
    PlaceFrameMeasures(false);
}

// Handles texts fixed in the figure or tied to a point, and must be called after the view has
// changed, with the old view as argument. For example ymax goes from 6 to 3 and the scale from 20
// to 40: a top at 4, 40 pixels down, becomes 3 - 2 * 0.5 = 2, still 40 pixels down.
void TFigrWin::CarryFigureMeasures(const TViewState& before) {
    const TViewState& v = ViewState();
    if (!(v.pixelsPerUnitX > 0 && v.pixelsPerUnitY > 0)) return;
    const Real sx = before.pixelsPerUnitX / v.pixelsPerUnitX, sy = before.pixelsPerUnitY / v.pixelsPerUnitY;
    for (TTextLabel& m : Figure().measures) {
        if (m.attachment == AttachFigure) {
            // The same pixel in the new world.
            m.xLeft = v.xmin + (m.xLeft - before.xmin) * sx;
            m.xRight = v.xmin + (m.xRight - before.xmin) * sx;
            m.yTop = v.ymax - (before.ymax - m.yTop) * sy;
            m.yBottom = v.ymax - (before.ymax - m.yBottom) * sy;
        } else if (m.attachment >= 0) {
            // The same offset in pixels from its point.
            m.xLeft *= sx;
            m.xRight *= sx;
            m.yTop *= sy;
            m.yBottom *= sy;
        }
    }
}

TVec2 TFigrWin::FrameMeasureLines(const TTextLabel& m, Real currentLine) const {
    // Gives the distance from the top left corner in text lines, so that each device can multiply
    // by its own line height. With a screen line of 16 pixels, a text 40 across and 32 down gives
    // 2.5 and 2; a printer with lines of 100 puts it at 250 and 200.
    const TMeasurePlace place = measurePlace_ ? *measurePlace_ : CurrentMeasurePlace();
    const Real line = measurePlace_ ? Real(measureLineHeight_) : currentLine;
    // Guards the division when no line height is known; the text then lands in the corner.
    if (!(line > 0)) return {0, 0};
    return {(m.xLeft - place.left) * place.pixelsPerUnitX / line,
            (place.top - m.yTop) * place.pixelsPerUnitY / line};
}

TTextLabel& TFigrWin::AddMeasure(std::string_view formula, int16_t kind, bool shown) {
    // The new text goes below the others as they stand now.
    PlaceFrameMeasures(true);
    TTextLabel& label = Figure().AddMeasure(formula, kind, shown, MeasureFrame());
    label.font = Fonts().logFonts[MeasureFontSlot];
    TopLayerChanged(true);
    return label;
}

// The world point a text's position is counted from: the view's centre, the labelled point, or the
// origin. A label whose point no longer exists also falls back to the origin.
TVec2 TFigrWin::MeasureAnchor(int16_t attachment) const {
    if (attachment == AttachViewFrame) return ViewState().centre;
    if (attachment >= 0) {
        const int16_t p = Figure().PointOfLabel(attachment);
        if (Figure().IsPointIndex(p)) return Figure().points[p];
    }
    return {0, 0};
}

int TFigrWin::MeasureAtPixel(TPoint pixel) const {
    const TFigureModel& f = Figure();
    for (size_t i = 0; i < f.measures.size(); ++i) {
        const TTextLabel& m = f.measures[i];
        if (!m.shown) continue;
        const TVec2 o = MeasureAnchor(m.attachment);
        const int32_t left = PixelOfX(o.x + m.xLeft), top = PixelOfY(o.y + m.yTop);
        const int32_t right = PixelOfX(o.x + m.xRight), bottom = PixelOfY(o.y + m.yBottom);
        // A box that collapses to nothing, such as one zoomed very small, can still be hit at its
        // corner pixel. Where texts overlap, the earlier one in the list is returned.
        if (Hits(pixel, left, top, std::max(1, right - left), std::max(1, bottom - top)))
            return static_cast<int>(i);
    }
    return -1;
}

bool TFigrWin::MoveMeasureAt(int index, TPoint pixel) {
    // Frame positions are first brought up to the current view, so that the width and height taken
    // below belong to it.
    PlaceFrameMeasures(false);
    TFigureModel& f = Figure();
    if (index < 0 || static_cast<size_t>(index) >= f.measures.size()) return false;
    TTextLabel& m = f.measures[static_cast<size_t>(index)];
    // A dragged text leaves the frame and becomes fixed in the figure. One tied to a point stays
    // tied, and just its offset changes.
    if (m.attachment == AttachViewFrame) m.attachment = AttachFigure;
    const TVec2 o = MeasureAnchor(m.attachment);
    const Real width = m.xRight - m.xLeft, height = m.yBottom - m.yTop;
    m.xLeft = PixelToWorldX(pixel.x) - o.x;
    m.yTop = PixelToWorldY(pixel.y) - o.y;
    m.xRight = m.xLeft + width;
    m.yBottom = m.yTop + height;
    TopLayerChanged(false);
    return true;
}

bool TFigrWin::AttachMeasureAt(TPoint pixel) {
    PlaceFrameMeasures(false);
    const int index = MeasureAtPixel(pixel);
    if (index < 0) return false;
    TFigureModel& f = Figure();
    TTextLabel& m = f.measures[static_cast<size_t>(index)];
    std::string text = m.attachment >= 0 ? LabelText(m.attachment) : std::string();
    TInpDlg dialog(this, LoadString(StringInput), LoadString(AttachTextPromptString), &text, 12);
    // Cancelling still returns true: the click did hit a text, and false is kept for a click that
    // found none.
    if (dialog.Execute() != IdOk) return true;
    const TVec2 before = MeasureAnchor(m.attachment);
    const int16_t code = FirstLabelCode(text);
    int16_t attachment = m.attachment;
    // A label that names an existing point attaches the text to it. Other input, an empty text
    // included, detaches a text that was tied to a point and leaves the rest with the anchor they
    // had.
    if (code >= 0 && f.PointOfLabel(code) >= 0)
        attachment = code;
    else if (m.attachment >= 0)
        attachment = AttachFigure;
    // The text stays where it is: its position moves to the new anchor.
    const TVec2 after = MeasureAnchor(attachment);
    m.attachment = attachment;
    // Moving the anchor from x = 2 to x = 5 gives dx = -3, so an xLeft of 4 becomes 1 and the text
    // stays at world x = 6.
    const Real dx = before.x - after.x, dy = before.y - after.y;
    m.xLeft += dx;
    m.xRight += dx;
    m.yTop += dy;
    m.yBottom += dy;
    TopLayerChanged(true);
    return true;
}

void TFigrWin::ResetMeasurePositions() {
    // The positions are rebuilt for the current frame, so the remembered place has to be replaced
    // as well; otherwise the next PlaceFrameMeasures would shift them from the old frame.
    Figure().ResetMeasurePositions(MeasureFrame());
    // Laid out in the frame as it is now.
    measurePlace_ = CurrentMeasurePlace();
    measuresFromDocument_ = false;
    TopLayerChanged(true);
}

void TFigrWin::MeasureLineHeight() {
    // A one-pixel bitmap is enough to get a device for measuring text without waiting for a paint.
    // If no device can be made, the previous height stays.
    TBitmap probe(1, 1);
    if (std::unique_ptr<TDeviceContext> dc = MakeBitmapDc(probe)) {
        dc->SelectFont(Fonts().logFonts[MeasureFontSlot]);
        measureLineHeight_ = static_cast<int16_t>(dc->GetTextExtent("M").cy + 1);
    }
}

void TFigrWin::DrawMeasures(TDeviceContext& dc, int colour) {
    TFigureModel& f = Figure();
    if (f.measures.empty()) return;
    const bool printing = IsPrinting();
    const bool screen = !printing && !MetafileOptions().recording;
    TPictexWriter* writer = Pictex();
    // The screen shows the texts where they were, in this frame.
    if (screen && !writer) PlaceFrameMeasures(true);
    const TLogFont oldFont = dc.SelectFont(Fonts().logFonts[MeasureFontSlot]);
    // Grey, like every other colour, on a printer without colour.
    const TColorRef oldText = dc.SetTextColor(DeviceColor(colour, false));
    const uint32_t oldAlign = dc.SetTextAlign(TaLeft | TaTop);
    const TBkMode oldMode = dc.SetBkMode(TBkMode::Transparent);
    // A printout and a picture keep the screen's lines apart by their own font's line.
    const Real printLine = printing ? Real(dc.GetTextExtent("M").cy + 1) : Real(measureLineHeight_);
    const auto degree = static_cast<unsigned char>(Expr().DisplayCharCode(TExprEngine::DegreeChar));
    std::string text, value;
    for (TTextLabel& m : f.measures) {
        if (!m.shown) continue;
        value.clear();
        FormatMeasurement(m.Text(), value);
        // The formula's symbol codes and the degree byte are shown as their characters.
        const std::string_view formula =
            m.displayForm >= 1000 ? std::string_view() : std::string_view(m.Text());
        // From display form 1000 on, the value stands alone: the formula is left empty and the
        // first three characters of the formatted value are dropped. A value of three characters
        // or fewer shows nothing.
        const std::string_view shown =
            m.displayForm >= 1000
                ? (value.size() > 3 ? std::string_view(value).substr(3) : std::string_view())
                : std::string_view(value);
        text.clear();
        const TVec2 o = MeasureAnchor(m.attachment);
        int32_t x = PixelOfX(o.x + m.xLeft), y = PixelOfY(o.y + m.yTop);
        if (writer) {
            // As TeX math; texts fixed in the figure centred on the box last seen on the screen.
            AppendMeasureTex(formula, shown, degree, writer->CommandPrefix(), text);
            // Handled before the pixel test below, because a frame text is placed by lines from
            // the corner and does not depend on where it falls on the screen.
            if (m.attachment == AttachViewFrame) {
                writer->Put(text, "[lt]", writer->LinePlace(FrameMeasureLines(m, printLine)), true);
                continue;
            }
            if (x < 0 || y < 0) continue;
            if (m.attachment == AttachFigure)
                writer->Put(text, "", {o.x + (m.xLeft + m.xRight) / 2, o.y + (m.yTop + m.yBottom) / 2}, true);
            else
                writer->Put(text, "[lt]", {o.x + m.xLeft, o.y + m.yTop}, true);
            continue;
        }
        AppendMeasureUtf8(formula, shown, degree, text);
        const TSize extent = dc.GetTextExtentUtf8(text);
        // A metafile goes through neither this branch nor the PicTeX one: it uses the screen
        // position computed above.
        if (printing) {
            if (m.attachment == AttachViewFrame) {
                const TVec2 lines = FrameMeasureLines(m, printLine);
                x = AreaLeft() + RoundToInt(lines.x * printLine);
                y = AreaTop() + RoundToInt(lines.y * printLine);
            } else {
                // Centred on the box last seen on the screen.
                x = PixelOfX(o.x + (m.xLeft + m.xRight) / 2) - extent.cx / 2;
                y = PixelOfY(o.y + (m.yTop + m.yBottom) / 2) - extent.cy / 2;
            }
            // Within the printed picture, the left and top edges first.
            const int32_t left = AreaLeft(), top = AreaTop();
            // The outer max decides when a text is wider than the area: with left 0, width 500 and
            // a text of 600, min gives at most -100 and max returns 0, so the start of the text
            // stays readable.
            x = std::max(std::min(x, left + AreaWidth() - extent.cx), left);
            y = std::max(std::min(y, top + AreaHeight() - extent.cy), top);
        }
        if (x < 0 || y < 0) continue;
        dc.TextOutUtf8(x, y, text);
        // The true extent is known only after drawing. MeasureAtPixel uses it for clicks, and the
        // printer and PicTeX branches use it to centre figure texts, so other devices must not
        // overwrite it.
        if (screen) {
            m.xRight = PixelToWorldX(Real(x) + extent.cx) - o.x;
            m.yBottom = PixelToWorldY(Real(y) + extent.cy) - o.y;
        }
    }
    dc.SetBkMode(oldMode);
    dc.SetTextAlign(oldAlign);
    dc.SetTextColor(oldText);
    dc.SelectFont(oldFont);
}

void TFigrWin::DrawCoordsAtMouse(TDeviceContext& dc, int16_t point, TPoint pixel) {
    if (!Figure().IsPointIndex(point)) return;
    std::string text;
    PointCoordsText(point, text, true, false, false);
    const TLogFont oldFont = dc.SelectFont(Fonts().logFonts[1]);
    const TSize extent = dc.GetTextExtent(text);
    // The inner max keeps the upper bound from falling below 4, for which std::clamp would be
    // undefined. In an area 100 wide a text of 120 gives 4 as both bounds.
    int x = std::clamp(pixel.x - extent.cx / 2, 4, std::max(4, AreaWidth() - 4 - extent.cx));
    int y = pixel.y;
    // The text normally sits above the pixel. With y = 10 and a height of 16 it would leave the
    // top, so its bottom moves to 34 and it spans 18 to 34, below the pixel.
    if (y - extent.cy < 4) y += extent.cy * 3 / 2;
    const uint32_t oldAlign = dc.SetTextAlign(TaLeft | TaBottom);
    dc.TextOut(x, y, text);
    dc.SetTextAlign(oldAlign);
    dc.SelectFont(oldFont);
}

// --- dialog commands -------------------------------------------------------------------------------

void TFigrWin::RegisterDialogs(TDialogCommandTable& table) {
    // The cast relies on the table being run on a TFigrWin, which DialogCommand ensures by passing
    // itself. The row reads two texts, so the caller must supply both.
    table.On(12, [](TCommandTarget& t, const TDialogArgs& a) -> int16_t {
        return static_cast<TFigrWin&>(t).SwapLabels(a.texts[0], a.texts[1]);
    });
}

int16_t TFigrWin::DialogCommand(int type, const TDialogArgs& args) {
    // A type without a row returns 0, which callers cannot tell from success.
    const TDialogCommandTable::TRun* run = kind_->dialogs.Find(type);
    return run ? (*run)(*this, args) : int16_t{0};
}

// A negative code gives false without a message; only positive codes are shown.
bool TFigrWin::ExecDialogCommand(int type, const TDialogArgs& args) {
    const int16_t code = DialogCommand(type, args);
    if (code > 0) ShowCode(code);
    return code == 0;
}

// --- history ---------------------------------------------------------------------------------------

int16_t TFigrWin::ExecuteStep(std::string* description) {
    // With no pending step the result is 0 and the description is left as it was.
    if (!History().HasPending()) return 0;
    return document_.ExecuteStep(History().Pending(), description);
}

bool TFigrWin::UndoRedo(int kind) {
    // The history calls back through undoHost_, for the protection check and for the rebuilding of
    // the figure. A negative code means failure without a message.
    const int16_t code = History().UndoRedo(kind, Figure(), undoHost_);
    if (code > 0) ShowCode(code);
    return code == 0;
}

bool TFigrWin::RemoveHistoryStep(int index) {
    return History().RemoveStep(index, undoHost_) == 0;
}

bool TFigrWin::TUndoHost::HistoryUnlocked() {
    return window_.CheckProtection(2);
}

void TFigrWin::TUndoHost::RebuildAfterUndoRedo() {
    // The replay has to come first: the view, the dialogs and the menu below all read the figure
    // it rebuilds.
    window_.ReplayHistory(nullptr, 1);
    if (const auto row = window_.Kind().viewAfterUndoRedo)
        row(window_);
    else
        window_.ViewAfterUndoRedo();
    window_.InvalidateBuffer(FigureLayer);
    window_.Invalidate();
    window_.RefreshObjectDialogs();
    window_.RefreshLinearDialog();
    window_.UpdateMenu(1);
    window_.SetModified(true);
    // What the title names may have gone with the steps (a macro's points).
    window_.SetTitle();
}

// --- empty virtual operations -------------------------------------------------------------------------

void TFigrWin::RenderFrame() {}
void TFigrWin::DrawTrace(TDeviceContext&, int) {}
void TFigrWin::RedrawGraph() {}
// A kind's row replaces the refresh of the dialogs kept here; it is not run in addition to it.
void TFigrWin::RefreshObjectDialogs() {
    if (const auto row = Kind().refreshObjectDialogs)
        row(*this);
    else
        dialogs_.RefreshAll();
}
void TFigrWin::RefreshLinearDialog() {
    if (const auto row = Kind().refreshLinearDialog) row(*this);
}
void TFigrWin::RecordTraceMarks() {}
void TFigrWin::ClearTraceMarks() {}
void TFigrWin::RecordGraphMark() {}
void TFigrWin::ClearGraphMarks() {}
void TFigrWin::AfterParameterStep() {}
void TFigrWin::UpdateGraphRange(int) {}
// Without a row for the kind the view stays as it is.
void TFigrWin::FitViewToFigure(bool extend) {
    if (const auto row = Kind().fitViewToFigure) row(*this, extend);
}
void TFigrWin::ViewAfterUndoRedo() {
    // A figure in space needs its points projected again after the replay; a plane one has its
    // view fitted instead.
    if (Figure().IsThreeDimensional())
        ProjectPoints(-1);
    else
        FitViewToFigure(true);
}
void TFigrWin::DrawTraces(TDeviceContext&) {}

// --- overrides -----------------------------------------------------------------------------------------

bool TFigrWin::CanSave() {
    // A modified document whose history is empty gives false too.
    return !History().Empty() && IsModified();
}

void TFigrWin::FontChanged(int slot) {
    if (slot == PointLabelFontSlot || slot == MeasureFontSlot) {
        // The height is renewed before the repaint, because drawing places the texts by it.
        if (slot == MeasureFontSlot) MeasureLineHeight();
        TopLayerChanged(false);
        return;
    }
    TFuncWin::FontChanged(slot);
}

void TFigrWin::SyncSecondColor() {
    TColorSlots& c = Colors();
    // Slot 8 remembers the slot 1 colour last handled. While the two agree nothing is done, so a
    // colour chosen separately for slot 2 survives. If slot 1 changes to 5, slot 2 becomes 4 and
    // slot 8 becomes 5.
    if (c.indices[1] == c.indices[8]) return;
    c.indices[2] = (c.indices[1] == 5 || c.indices[1] == 14) ? 4 : 5;
    c.indices[8] = c.indices[1];
}

void TFigrWin::AvoidBackgroundColor(int n) {
    // Slot 0 is refused because it would always equal itself and be shifted.
    if (n <= 0 || n >= ColorSlotCount) return;
    TColorSlots& c = Colors();
    int16_t& slot = c.indices[static_cast<size_t>(n)];
    if (slot != c.indices[0]) return;
    // Steps to the next palette entry, or back by one from the last entry so the index stays
    // inside the palette.
    slot = slot == PaletteColorCount - 1 ? static_cast<int16_t>(slot - 1) : static_cast<int16_t>(slot + 1);
}

// Each case invalidates the layer its colour appears on. Cases 2 and 3 return before any repaint
// when there are no measurements or the axes are hidden.
void TFigrWin::ColorChanged(int32_t code) {
    switch (code) {
    case 0:
        InvalidateBuffer(BaseLayer);
        SyncSecondColor();
        break;
    case 1:
        SyncSecondColor();
        InvalidateBuffer(TopLayer);
        break;
    case 2:
        if (Measures().empty()) return;
        AvoidBackgroundColor(MeasureColorSlot);
        InvalidateBuffer(TopLayer);
        break;
    case 3:
        if (!AxesSettings().axesShown) return;
        InvalidateBuffer(FigureLayer);
        break;
    case 7:
        InvalidateBuffer(FigureLayer);
        break;
    default:
        TFuncWin::ColorChanged(code);
        return;
    }
    Invalidate();
}

void TFigrWin::UpdateMenu(int redraw) {
    // The menu ids of the mouse modes are the mode values themselves, so at most one of them is
    // checked.
    for (int id = FirstMouseMode; id <= LastMouseMode; ++id)
        CheckMenu(id, MouseMode() == id);
    CheckMenu(CmSaveLabelsId, History().saveLabels);
    CheckMenu(CmShowUnitsId, Expr().ShowUnits());
    TFuncWin::UpdateMenu(redraw);
}

void TFigrWin::RestoreScreenArea() {
    TFuncWin::RestoreScreenArea();
    SyncView();
}

int16_t TFigrWin::Zoom(bool out) {
    const int16_t code = TFuncWin::Zoom(out);
    // The points are projected again for the new scale, whatever code the base zoom returned.
    ProjectPoints(-1);
    return code;
}

void TFigrWin::ArrowsChanged() {
    InvalidateBuffer(FigureLayer);
    Invalidate();
}

// Undefined points get no row, so the index table translates a row back to its point: with points
// 0 and 2 defined, rows 0 and 1 map to 0 and 2. This needs the list to keep the order in which
// rows are added.
void TFigrWin::FillObjectList(TDialog& dialog, int listId, int16_t selected) {
    dialog.ClearList(listId);
    std::vector<int16_t>& table = ObjectIndexTable();
    table.clear();
    const TFigureModel& f = Figure();
    std::string label;
    for (int i = 0; i <= f.LastPoint(); ++i) {
        if (!f.defined[i]) continue;
        label.clear();
        LabelOf(i, label);
        dialog.AddString(listId, label);
        // The table's size before the push is the number of the row just added.
        if (i == selected) dialog.SetSelIndex(listId, static_cast<int>(table.size()));
        table.push_back(static_cast<int16_t>(i));
    }
}

void TFigrWin::ModelReplaced() {
    // What a tool held belonged to the document that was replaced: nothing of it
    // is written into the new one.
    mouseTool_.reset();
    TFuncWin::ModelReplaced();
    ForgetMeasurePlaces();
}

void TFigrWin::RescaleLabels(Real newHalfWidth, Real newHalfHeight, Real oldHalfWidth, Real oldHalfHeight) {
    TFuncWin::RescaleLabels(newHalfWidth, newHalfHeight, oldHalfWidth, oldHalfHeight);
    // With a remembered frame the texts keep their pixel distances. Without one they are scaled
    // with the view, except those still marked as coming from a document, which keep their stored
    // positions until a frame is adopted.
    if (measurePlace_)
        PlaceFrameMeasures(false);
    else if (!measuresFromDocument_)
        ScaleCentreLabels(Measures(), newHalfWidth, newHalfHeight, oldHalfWidth, oldHalfHeight);
}

TVec2 TFigrWin::ObjectPosition(int16_t index) const {
    // An undefined index gives the view's centre, so the caller always gets a usable position.
    if (IsPointDefined(index)) return Figure().points[index];
    return ViewState().centre;
}

} // namespace kv
