/*
 * Edits, drags, draws, prints, exports and stores the text labels that lie over a graphic window.
 * A label is stored relative to an anchor (the view centre, an object or nothing), and code that
 * needs its true place converts it to world form and back again. Editing and dragging end in a
 * change of the list plus an invalidated buffer; drawing then measures the text and writes the
 * label's right and bottom edges, which hit tests and printing use later. View changes pass
 * through here so that labels can be rescaled from the old half-sizes to the new ones.
 */
#include "view/OLMWint.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <utility>

#include "framework/Palette.h"
#include "kernel/Capacities.h"
#include "kernel/Codepage.h"
#include "kernel/NumberText.h"
#include "kernel/Random.h"
#include "kernel/StringIds.h"
#include "platform/DeviceContext.h"
#include "platform/FontDialog.h"
#include "platform/MouseTrack.h"
#include "platform/Resources.h"
#include "view/Pictex.h"

namespace kv {

// --- the label dialog ---------------------------------------------------------------------

TTextDlg::TTextDlg(TOLMWint& window, TTextLabel* label, TDlgPos* position)
    : TDlg(&window, "NEWTEXT", position), window_(window), label_(label) {
    AddNumberField(TextDlgAngleId, TNumberKind::Integer);
}

void TTextDlg::SetupCommands(TCommandTable& t) {
    TDlg::SetupCommands(t);
    t.On(TextDlgFontId, &TTextDlg::CmFont);
}

void TTextDlg::SetupWindow() {
    const TTextLabel& l = *label_;
    SetTextLimit(TextDlgTextId, LabelTextMaxChars);
    SetItemText(TextDlgTextId, Cp1252ToUtf8(l.Text()));
    // The choice relies on the order of the attachment values: below AttachFigure is the view
    // frame, above it are object indices.
    const int radio = l.attachment < AttachFigure    ? TextDlgFrameId
                      : l.attachment == AttachFigure ? TextDlgFigureId
                                                     : TextDlgObjectId;
    SetCheck(radio, true);
    SetCheck(TextDlgOpaqueId, l.transparent == 0);
    SetCheck(TextDlgDashesId, false);
    SetItemText(TextDlgDashCodeId, std::to_string(DefaultDashCode));
    SetItemText(TextDlgAngleId, std::to_string(LabelDegreesShown(l.font.escapement)));
    if (window_.HasObjects()) {
        window_.FillObjectList(*this, TextDlgObjectListId, l.attachment);
    } else {
        EnableItem(TextDlgObjectListId, false);
        EnableItem(TextDlgObjectId, false);
    }
    TDlg::SetupWindow();
    // Successive dialogs step down a little so that the figure under them shows.
    TDlgPos* pos = RememberedPos();
    if (pos && pos->x >= 0 && pos->y >= 0) {
        // The step is 0, 10, 20, 30, 40 or 50 pixels. It is kept in a field because CleanupWindow
        // has to subtract the same amount again.
        jitter_ = 10 * static_cast<int>(Random31() % 6);
        TWindowRect r = WindowRect();
        MoveWindow({r.x, r.y + jitter_, r.width, r.height});
    }
}

void TTextDlg::CleanupWindow() {
    TDlg::CleanupWindow();
    TDlgPos* pos = RememberedPos();
    // Takes the step back out, so that a series of dialogs does not creep down the screen: a y of
    // 130 after a step of 30 is remembered as 100. The floor of 0 keeps y from turning negative,
    // which SetupWindow would read as no usable position.
    if (pos && jitter_ > 0) pos->y = std::max(0, pos->y - jitter_);
}

void TTextDlg::CmFont() {
    TTextLabel& l = *label_;
    TFontChoice choice;
    choice.font = l.font;
    // The font dialog counts in tenths of a point: 12 goes in as 120. On the way back the integer
    // division drops fractions, so 105 becomes 10 points.
    choice.pointSizeTenths = ClampedPointSize(l.pointSize) * 10;
    choice.color = l.colour;
    choice.allowEffects = true;
    if (!RunFontDialog(this, choice)) return;
    l.font = choice.font;
    l.pointSize = ClampedPointSize(choice.pointSizeTenths / 10);
    l.colour = choice.color;
    // A change of font counts when fonts belong to the document; it never makes an
    // earlier change of the document count for nothing.
    if (window_.Fonts().fontsBelongToDocument) window_.SetModified();
}

// Checks come first and the record is written only after the last of them, so a refused OK leaves
// the text, box, attachment and angle as they were.
bool TTextDlg::CanClose() {
    if (!NumberFieldsValid()) return false;
    int16_t attachment = AttachFigure;
    if (IsChecked(TextDlgFrameId)) {
        attachment = AttachViewFrame;
    } else if (IsChecked(TextDlgObjectId)) {
        const int count = ItemCount(TextDlgObjectListId);
        // A list with a single object needs no selection: that object is taken. With several and
        // none selected an error is shown, and the dialog stays open.
        const int chosen = count == 1 ? 0 : GetSelIndex(TextDlgObjectListId);
        if (count > 1 && chosen < 0) window_.ShowError(CodeMakeSelection);
        const std::vector<int16_t>& table = window_.ObjectIndexTable();
        if (count == 0 || chosen < 0 || static_cast<size_t>(chosen) >= table.size()) return false;
        // The list position is not the object index; the table filled along with the list
        // translates it. Unfilled slots hold -1 and are refused by the range check below.
        attachment = table[static_cast<size_t>(chosen)];
        // Only an object a document can store: a point index.
        if (attachment < 0 || attachment >= MaxPoints) return false;
    }
    // Labels hold their text in code page 1252 while the controls work in UTF-8; SetupWindow
    // converts the other way.
    std::string text = Utf8ToCp1252(GetItemText(TextDlgTextId));
    if (IsChecked(TextDlgDashesId)) {
        std::optional<int32_t> code = ParseIntegerField(GetItemText(TextDlgDashCodeId));
        // A dash code that does not parse leaves the dashes in the text as typed.
        if (code) text = ReplaceLabelDashes(text, *code);
    }
    TTextLabel& l = *label_;
    l.SetText(text);
    l.transparent = IsChecked(TextDlgOpaqueId) ? 0 : 1;
    l.attachment = attachment;
    l.shown = 1;
    // An angle that does not parse counts as 0, which is horizontal text.
    l.font.escapement = LabelEscapementFor(ParseIntegerField(GetItemText(TextDlgAngleId)).value_or(0));
    return true;
}

// --- window -------------------------------------------------------------------------------

namespace {
// The model a level above passes down, or one of this level.
std::unique_ptr<TDocumentModel> LabelModelOr(std::unique_ptr<TDocumentModel> model) {
    if (model) return model;
    return std::make_unique<TLabelModel>();
}
} // namespace

TOLMWint::TOLMWint(TWindow* owner, std::string title, std::unique_ptr<TDocumentModel> model)
    : TGridWin(owner, std::move(title), LabelModelOr(std::move(model))), objectIndex_(LabelObjectSlots, -1) {
    // LabelModel() uses an unchecked static_cast, so a model of another type would be undefined
    // behaviour at the first access. The assert catches that in debug builds only.
    assert(dynamic_cast<TLabelModel*>(&Model()) && "the levels above pass a model derived from TLabelModel");
}

TOLMWint::~TOLMWint() = default;

void TOLMWint::SetupCommands(TCommandTable& t) {
    TGridWin::SetupCommands(t);
    t.On(CmClearLabelsId, &TOLMWint::CmClearLabels);
    t.Enabler(CmClearLabelsId, &TOLMWint::CeClearLabels);
    t.On(CmToggleLabelsId, &TOLMWint::CmToggleLabels);
    t.Enabler(CmToggleLabelsId, &TOLMWint::CeToggleLabels);
}

void TOLMWint::FillObjectList(TDialog&, int, int16_t) {}

void TOLMWint::RescaleLabels(Real newHalfWidth, Real newHalfHeight, Real oldHalfWidth, Real oldHalfHeight) {
    ScaleCentreLabels(Labels(), newHalfWidth, newHalfHeight, oldHalfWidth, oldHalfHeight);
}

TVec2 TOLMWint::ObjectPosition(int16_t) const {
    return {0, 0};
}

// Labels fixed in the figure get the origin as their anchor, so their stored coordinates are
// already world coordinates.
TVec2 TOLMWint::AnchorOf(int16_t attachment) const {
    if (attachment == AttachViewFrame) return ViewState().centre;
    if (attachment >= 0) return ObjectPosition(attachment);
    return {0, 0};
}

// --- view changes -------------------------------------------------------------------------

bool TOLMWint::PreviousView() {
    // The half-sizes must be read before the base call replaces them, since the rescaling needs
    // both the old and the new pair. The other view changes below follow the same order.
    const Real w = ViewState().halfWidth, h = ViewState().halfHeight;
    const bool popped = TGridWin::PreviousView();
    RescaleLabels(ViewState().halfWidth, ViewState().halfHeight, w, h);
    return popped;
}

int16_t TOLMWint::SetViewByCentre(Real cx, Real cy, Real halfWidth) {
    const Real w = ViewState().halfWidth, h = ViewState().halfHeight;
    const int16_t code = TGridWin::SetViewByCentre(cx, cy, halfWidth);
    RescaleLabels(ViewState().halfWidth, ViewState().halfHeight, w, h);
    return code;
}

int16_t TOLMWint::SetViewBox(Real cx, Real cy, Real halfWidth, Real halfHeight, bool cornerFlag) {
    const Real w = ViewState().halfWidth, h = ViewState().halfHeight;
    const int16_t code = TGridWin::SetViewBox(cx, cy, halfWidth, halfHeight, cornerFlag);
    RescaleLabels(ViewState().halfWidth, ViewState().halfHeight, w, h);
    return code;
}

void TOLMWint::ResetView() {
    const Real w = ViewState().halfWidth, h = ViewState().halfHeight;
    TGridWin::ResetView();
    RescaleLabels(ViewState().halfWidth, ViewState().halfHeight, w, h);
}

// --- operations ---------------------------------------------------------------------------

void TOLMWint::LabelsChanged() {
    SetModified();
    InvalidateBuffer(2);
    Invalidate();
}

TLabelHit TOLMWint::HitTestLabels(TPoint pixel, size_t start) const {
    // The list holds labels in attached form, so the test is handed AnchorOf to find where each
    // one really stands.
    return HitTestLabelList(Labels(), start, pixel, View(),
                            [this](int16_t attachment) { return AnchorOf(attachment); });
}

namespace {

// What a new label copies of the last one: text, box flag, colour, font and size.
void TakeFormat(TTextLabel& to, const TTextLabel& from) {
    to.SetText(from.Text());
    to.transparent = from.transparent;
    to.colour = from.colour;
    to.font = from.font;
    to.pointSize = from.pointSize;
}

// Where a label stands: its attachment and its rectangle.
void TakePlace(TTextLabel& to, const TTextLabel& from) {
    to.attachment = from.attachment;
    to.xLeft = from.xLeft;
    to.xRight = from.xRight;
    to.yBottom = from.yBottom;
    to.yTop = from.yTop;
}

} // namespace

// The dialog works on a local record, never on the list, so cancelling discards text, font and
// place together.
void TOLMWint::EditLabel(TPoint pixel) {
    TTextLabel record;
    const TFontSlots& fonts = Fonts();
    record.font = fonts.logFonts[LabelFontSlot];
    record.pointSize = ClampedPointSize(fonts.pointSizes[LabelFontSlot]);
    record.colour = 0;
    record.number = 0;
    record.attachment = AttachFigure;
    record.transparent = 0; // a window's first label has an opaque box
    // A new label starts as an empty rectangle at the pixel. Its right and bottom edges are filled
    // in by DrawLabels, once the text has been measured on the screen.
    record.xLeft = record.xRight = PixelToWorldX(pixel.x);
    record.yTop = record.yBottom = PixelToWorldY(pixel.y);

    const TLabelHit hit = HitTestLabels(pixel);
    const TLabelList& labels = Labels();
    if (hit.index >= 0) {
        const TTextLabel& h = labels[static_cast<size_t>(hit.index)];
        TakeFormat(record, h);
        TakePlace(record, h);
        // World form is needed because the dialog may change the attachment. The record is later
        // converted back with the new anchor, so the label stays put: one at world x 2.5 is still
        // there after moving from an object to the figure.
        LabelToWorld(record);
    } else if (!labels.empty()) {
        const TTextLabel& last = labels.back();
        TakeFormat(record, last);
        // Numbers run on from the last label, so after number 4 comes 5; DeleteLabel closes gaps
        // by renumbering from 0.
        record.number = static_cast<int16_t>(last.number + 1);
    }

    TTextDlg dialog(*this, &record, &textDialogPos_);
    if (dialog.Execute() != IdOk) return;

    TLabelList& list = Labels();
    // Nothing else runs while the dialog is up, but the hit label is found again
    // by its place in the list, never kept by reference across the dialog.
    const bool edited = hit.index >= 0 && static_cast<size_t>(hit.index) < list.size();
    if (!record.Text().empty()) {
        LabelToAttached(record);
        if (edited) {
            TTextLabel& l = list[static_cast<size_t>(hit.index)];
            // Only format and place are copied back; the stored label keeps its own number and
            // shown flag.
            TakeFormat(l, record);
            TakePlace(l, record);
        } else {
            list.push_back(record);
        }
    } else if (edited) {
        DeleteLabel(static_cast<size_t>(hit.index));
    }
    LabelsChanged();
}

bool TOLMWint::DragLabel(TPoint pixel) {
    const TLabelHit hit = HitTestLabels(pixel);
    if (hit.index < 0) return false;
    // The hit gives the mouse's offset inside the box, so subtracting it yields the corner: a
    // press at (120, 80) with offset (15, 5) means a box at (105, 75).
    const TPoint start{pixel.x - hit.offset.x, pixel.y - hit.offset.y};
    TPoint topLeft = start;
    const int32_t angle = Labels()[static_cast<size_t>(hit.index)].font.escapement;
    TrackDragBox(topLeft, hit.offset, hit.size, angle);
    // Keys may have run commands during the drag: the label is looked up again.
    if (topLeft != start) MoveLabelTo(static_cast<size_t>(hit.index), topLeft);
    return true;
}

void TOLMWint::MoveLabelTo(size_t index, TPoint topLeft) {
    if (PlaceLabelAt(index, topLeft)) SetModified();
}

// Moves only the left and top edges. The other two still describe the old place until the redraw
// requested here measures the label again. The conversion to world form and back is needed because
// the pixel gives a world position, not one relative to the anchor.
bool TOLMWint::PlaceLabelAt(size_t index, TPoint topLeft) {
    TLabelList& list = Labels();
    if (index >= list.size()) return false;
    TTextLabel& l = list[index];
    LabelToWorld(l);
    l.xLeft = PixelToWorldX(topLeft.x);
    l.yTop = PixelToWorldY(topLeft.y);
    LabelToAttached(l);
    InvalidateBuffer(2);
    Invalidate();
    return true;
}

bool TOLMWint::DragBoxLands(TPoint topLeft) const {
    // Both limits are inclusive, so a corner exactly at the width or height still lands. Only the
    // corner counts; the rest of the box may reach outside.
    return topLeft.x >= 0 && topLeft.x <= AreaWidth() && topLeft.y >= 0 && topLeft.y <= AreaHeight();
}

std::array<TPoint, 4> TOLMWint::DragBoxCorners(const TDragBox& b) {
    return LabelBoxCorners(b.topLeft, b.size, b.angle);
}

void TOLMWint::TrackDragBox(TPoint& topLeft, TPoint grab, TSize size, int32_t angle) {
    const TPoint start = topLeft;
    // The box exists only while the mouse is tracked. Moves just update its corner and invalidate;
    // Paint does the drawing.
    dragBox_ = TDragBox{topLeft, size, angle};
    Invalidate();
    TPoint end = start;
    const bool ended = TrackMouse(
        *this,
        [&](TPoint mouse) {
            dragBox_->topLeft = {mouse.x - grab.x, mouse.y - grab.y};
            Invalidate();
        },
        &end);
    // Cleared before the result is looked at, so the box also vanishes when tracking is broken
    // off. In that case topLeft still holds the start, which DragLabel takes as no move.
    dragBox_.reset();
    Invalidate();
    if (!ended) return;
    topLeft = {end.x - grab.x, end.y - grab.y};
    if (!DragBoxLands(topLeft)) topLeft = start;
}

void TOLMWint::Paint(TDeviceContext& dc) {
    TGridWin::Paint(dc);
    // Drawn after the base class has painted, otherwise the window's picture would cover the box.
    if (dragBox_) DrawLabelDragBox(dc, dragBox_->topLeft, dragBox_->size, dragBox_->angle);
}

// Serves screen, printer and metafile in one loop, and hands over to the PiCTeX writer when one is
// active. Stored labels are converted in place, so each pass through the loop must reach the
// conversion back at its end.
void TOLMWint::DrawLabels(TDeviceContext& dc, int backgroundSlot) {
    TLabelList& labels = Labels();
    if (labels.empty()) return;
    if (TPictexWriter* pictex = Pictex()) {
        WriteLabelsPictex(*pictex);
        return;
    }
    const bool printing = IsPrinting();
    const bool recording = MetafileOptions().recording;
    // A metafile leaves out the opaque boxes unless everything is drawn in black.
    const bool boxes = !recording || DrawInBlack();
    const bool screen = !printing && !recording;
    const TColorRef background = PaletteColor(
        Colors().indices[static_cast<size_t>(std::clamp(backgroundSlot, 0, ColorSlotCount - 1))]);

    const uint32_t oldAlign = dc.SetTextAlign(TaLeft | TaTop);
    // Without boxes the current background colour is merely read, so the restoring call at the end
    // holds in both cases.
    const TColorRef oldBk = boxes ? dc.SetBkColor(background) : dc.State().bkColor;
    const TBkMode oldMode = dc.State().bkMode;
    const TColorRef oldText = dc.State().textColor;
    const TLogFont oldFont = dc.State().font;
    const TPen oldPen = dc.SelectPen(TPen{TPenStyle::Null, 0, 0});

    for (TTextLabel& label : labels) {
        dc.SetTextColor(printing && !PrintLayout().colorPrinter ? Rgb(0, 0, 0) : label.colour);
        const bool opaque = label.transparent == 0 && boxes;
        dc.SetBkMode(opaque ? TBkMode::Opaque : TBkMode::Transparent);
        // A copy, so that a height computed for a printer or metafile does not get into the stored
        // label.
        TLogFont font = label.font;
        const int32_t points = ClampedPointSize(std::abs(int32_t(label.pointSize)));
        // A negative height asks for character height rather than cell height. In a metafile 12
        // points with a factor of 3 give -36; on the screen the label's own height stands.
        if (recording)
            font.height = -(points * MetafileOptions().highResolutionFactor);
        else if (printing)
            font.height = PrintedFontHeight(points, DeviceVertPpi());
        dc.SelectFont(font);
        LabelToWorld(label);
        // Must follow SelectFont, because the extent is measured with the font selected in the
        // context.
        const TSize extent = dc.GetTextExtent(label.Text());

        int32_t x = 0, y = 0;
        bool place = true;
        if (printing) {
            // Centred on the middle of the box as last seen on the screen; a middle
            // outside the view has no pixel, and the screen shows nothing of it.
            int32_t mx = 0, my = 0;
            place = PixelOfXChecked((label.xLeft + label.xRight) / 2, &mx) &&
                    PixelOfYChecked((label.yBottom + label.yTop) / 2, &my);
            // Printed text rarely has the same size as on the screen, so centring spreads the
            // difference to both sides: an extent of 80 by 20 around the middle (300, 200) starts
            // at (260, 190).
            x = mx - extent.cx / 2;
            y = my - extent.cy / 2;
        } else {
            x = PixelOfX(label.xLeft);
            y = PixelOfY(label.yTop);
        }
        // A label left of or above the area is not drawn and keeps its last box.
        if (place && x >= 0 && y >= 0) {
            if (label.shown) {
                // The filled rectangle has upright sides and would not fit slanted text; a rotated
                // label has only the opaque background mode behind its characters.
                if (opaque && font.escapement == 0)
                    dc.FillRect({x, y, x + extent.cx, y + extent.cy}, TBrush::Solid(background));
                dc.TextOut(x, y, label.Text());
            }
            // Only the screen updates the stored box. Extents from a printer or metafile would
            // spoil hit tests and the middle that printing centres on. Hidden labels are measured
            // too, so their box is current when they are shown again.
            if (screen) {
                label.xRight = PixelToWorldX(Real(x) + extent.cx);
                label.yBottom = PixelToWorldY(Real(y) + extent.cy);
            }
        }
        LabelToAttached(label);
    }

    dc.SelectPen(oldPen);
    dc.SelectFont(oldFont);
    dc.SetTextColor(oldText);
    dc.SetBkMode(oldMode);
    dc.SetBkColor(oldBk);
    dc.SetTextAlign(oldAlign);
}

void TOLMWint::WriteLabelsPictex(TPictexWriter& writer) {
    // Works on copies, so the export leaves the stored labels in attached form without converting
    // them back.
    for (const TTextLabel& stored : Labels()) {
        TTextLabel label = stored;
        LabelToWorld(label);
        writer.Line(LabelPictexLine(label, Decimals()));
    }
}

void TOLMWint::WriteLabels(const TLabelList& list) {
    // With no file open for writing, nothing is written and the caller is not told.
    if (TBinaryWriter* w = OutFile()) WriteLabelBlock(*w, list);
}

int TOLMWint::ReadLabels(TLabelBlockKind kind, TLabelList* out) {
    TBinaryReader* r = InFile();
    if (!r) return CodeCannotOpen;
    return ReadLabelBlock(*r, kind, out);
}

void TOLMWint::ClearDocument() {
    TGridWin::ClearDocument();
    // The labels go without a prompt or redraw here; CmClearLabels is the path that asks first.
    ClearLabels();
}

// --- commands -----------------------------------------------------------------------------

void TOLMWint::CmClearLabels() {
    if (Labels().empty()) return;
    if (AskYesNoCancel(LoadString(StringCaution), LoadString(ClearLabelsPromptString), 1) != IdYes) return;
    ClearLabels();
    LabelsChanged();
}

void TOLMWint::CmToggleLabels() {
    TLabelList& labels = Labels();
    if (labels.empty()) return;
    // The first label decides for the whole list, so a mixed list becomes uniform: shown, hidden,
    // shown turns into all hidden. The document is not marked modified.
    const uint8_t shown = labels.front().shown ? 0 : 1;
    for (TTextLabel& label : labels)
        label.shown = shown;
    InvalidateBuffer(2);
    Invalidate();
}

} // namespace kv
