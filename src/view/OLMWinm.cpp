/*
 * Lets a graphic window hold metafile pictures that can be pasted, edited, dragged and stored in
 * documents, and exports the drawing as a metafile. Pictures sit in the model's list with
 * coordinates relative to the object they are attached to, so PixelRectOf adds the object's
 * position for drawing and hit tests, while edits go through ToWorld and ToAttached. A drag lives
 * in drag_ from DragPicture through the mouse moves to the button release, and names its picture
 * by sequence number. RecordMetafile switches the area, pens and fonts for the export and then
 * puts the screen's back.
 */
#include "view/OLMWinm.h"

#include <cstdint>

#include <algorithm>
#include <cassert>
#include <utility>

#include "kernel/NumberText.h"
#include "platform/Clipboard.h"
#include "platform/DeviceContext.h"
#include "platform/EmfWriter.h"
#include "platform/FileIO.h"
#include "platform/MessageBox.h"
#include "platform/Resources.h"

namespace kv {

namespace {
// Multiplies the pixel size of the recorded drawing, its frame and its font resolution alike, so
// the proportions stay the same.
constexpr int16_t HighResolutionFactor = 9;
constexpr int MetafilePointsPerInch = 72;
} // namespace

// --- the picture dialog ---------------------------------------------------------------------

TMetaDlg::TMetaDlg(TWindow* parent, TPictureNode& picture, const TViewState& view, TSize pixelSize,
                   std::vector<std::string> objectNames, std::vector<int32_t> objects)
    : TDlg(parent, "METADLG"), picture_(picture), view_(view), pixelSize_(pixelSize),
      objectNames_(std::move(objectNames)), objects_(std::move(objects)) {}

// The base setup runs last, after the controls are filled. List rows follow objectNames_, and a
// row number is used as an index into objects_, so the two lists must have the same order and
// length.
void TMetaDlg::SetupWindow() {
    // Both lengths are measured with the horizontal resolution.
    const int ppi = ScreenDescription().logPixelsX;
    // Starts unticked because the lengths shown are only text made from whole pixels; the size
    // fields are meant to count only when the user asks for it.
    SetCheck(SizeCheckId, false);
    SetItemText(WidthId, PictureCentimetres(pixelSize_.cx, ppi));
    SetItemText(HeightId, PictureCentimetres(pixelSize_.cy, ppi));
    ClearList(ObjectListId);
    for (const std::string& name : objectNames_)
        AddString(ObjectListId, name);
    const bool haveObjects = !objects_.empty();
    EnableItem(AttachCheckId, haveObjects);
    EnableItem(ObjectListId, haveObjects);
    SetCheck(AttachCheckId, haveObjects && picture_.IsAttached());
    if (picture_.IsAttached()) {
        auto it = std::find(objects_.begin(), objects_.end(), picture_.attachment);
        // An attachment that is not among the offered objects selects no row here.
        if (it != objects_.end()) SetSelIndex(ObjectListId, static_cast<int>(it - objects_.begin()));
    }
    SetCheck(TransparentCheckId, picture_.transparent);
    TDlg::SetupWindow();
}

void TMetaDlg::SetupCommands(TCommandTable& table) {
    TDlg::SetupCommands(table);
    table.OnRange(DeleteId, DeleteId, &TMetaDlg::EndWithAction);
    // Copy and Cut are registered as one range, so CopyId must not be greater than CutId. Each of
    // these buttons closes the dialog with an action that EditPicture then carries out; the dialog
    // itself changes no list and no clipboard.
    table.OnRange(CopyId, CutId, &TMetaDlg::EndWithAction);
}

TPictureDialogFields TMetaDlg::ReadFields() const {
    TPictureDialogFields f;
    f.applySize = IsChecked(SizeCheckId);
    f.width = GetItemText(WidthId);
    f.height = GetItemText(HeightId);
    f.attach = IsChecked(AttachCheckId);
    f.selection = GetSelIndex(ObjectListId);
    f.transparent = IsChecked(TransparentCheckId);
    return f;
}

void TMetaDlg::CmOk() {
    // All fields are checked before the picture is written. An error leaves the dialog open and
    // the picture untouched, so the user can correct the entry.
    const TPictureDialogResult r =
        ReadPictureDialog(ReadFields(), picture_, view_, ScreenDescription().logPixelsX, objects_);
    if (r.code != 0) {
        MessageBox(this, MessageText(r.code), "hmm...");
        return;
    }
    if (r.changed) {
        picture_.transparent = r.transparent;
        // Only the right and bottom edges are replaced: the top-left corner stays fixed and the
        // picture grows or shrinks from there. picture_ is the caller's node, so these writes are
        // the dialog's result.
        if (r.sized) {
            picture_.xRight = r.xRight;
            picture_.yBottom = r.yBottom;
        }
        picture_.attachment = r.attachment;
        changed_ = true;
    }
    EndDialog(IdOk);
}

// --- the window -----------------------------------------------------------------------------

TOLMWinm::TOLMWinm(TWindow* owner, std::string title, std::unique_ptr<TDocumentModel> model)
    : TOLMWint(owner, std::move(title), model ? std::move(model) : std::make_unique<TPictureModel>()) {
    metafileData_.filter = LoadString(MetafileFilterString);
    metafileData_.defaultExt = "emf";
}

TOLMWinm::~TOLMWinm() = default;

void TOLMWinm::SetupCommands(TCommandTable& t) {
    TOLMWint::SetupCommands(t);
    t.On(CmCopyMetafileId, &TOLMWinm::CmCopyMetafile);
    t.On(CmSaveMetafileId, &TOLMWinm::CmSaveMetafile);
    t.On(CmHighResolutionId, &TOLMWinm::CmHighResolution);
    t.Enabler(CmHighResolutionId, &TOLMWinm::CeHighResolution);
}

TPictureModel& TOLMWinm::PictureModel() {
    // The cast below is unchecked in a build without asserts, so a level above that supplies its
    // own model must derive it from TPictureModel.
    assert(dynamic_cast<TPictureModel*>(&Model()) && "a level above gave a model without pictures");
    return static_cast<TPictureModel&>(Model());
}

const TPictureModel& TOLMWinm::PictureModel() const {
    return static_cast<const TPictureModel&>(Model());
}

std::vector<TPictureNode>& TOLMWinm::Pictures() {
    return PictureModel().pictures;
}

const std::vector<TPictureNode>& TOLMWinm::Pictures() const {
    return PictureModel().pictures;
}

TVec2 TOLMWinm::AttachedObjectPosition(int32_t attachment) const {
    // Pictures attach to the same objects as labels.
    if (attachment < 0 || attachment > INT16_MAX) return {0, 0};
    return ObjectPosition(static_cast<int16_t>(attachment));
}

void TOLMWinm::ListAttachableObjects(std::vector<std::string>* names, std::vector<int32_t>* objects) const {
    // No objects are offered here, and with empty lists the dialog disables its attach box and
    // list.
    names->clear();
    objects->clear();
}

TVec2 TOLMWinm::OffsetOf(const TPictureNode& picture) const {
    // Adding this offset to stored coordinates gives world coordinates; a free picture is stored
    // in world form already.
    return picture.IsAttached() ? AttachedObjectPosition(picture.attachment) : TVec2{0, 0};
}

TRect TOLMWinm::PixelRectOf(const TPictureNode& picture) const {
    // The world form without copying the node (and its metafile): drawing allocates nothing.
    const TVec2 at = OffsetOf(picture);
    return WorldRectToPixels(picture.xLeft + at.x, picture.xRight + at.x, picture.yBottom + at.y,
                             picture.yTop + at.y);
}

void TOLMWinm::PicturesChanged() {
    SetModified(true);
    InvalidateBuffer(InvalidateLevel());
    Invalidate();
}

void TOLMWinm::ClearDocument() {
    TOLMWint::ClearDocument();
    // The drag names a picture that is about to be freed. Left set, it would keep the outline on
    // screen and take the next button release.
    drag_.reset();
    FreePictures();
}

// --- hit test, drawing ----------------------------------------------------------------------

int TOLMWinm::HitTestPictures(TPoint pixel, TPoint* offset, TSize* size) const {
    const std::vector<TPictureNode>& pictures = Pictures();
    for (size_t i = 0; i < pictures.size(); ++i) {
        const TRect r = PixelRectOf(pictures[i]);
        const int32_t dx = pixel.x - r.left, dy = pixel.y - r.top;
        const int32_t w = r.right - r.left, h = r.bottom - r.top;
        // The left and top edges count as inside, the right and bottom ones do not: with left 100
        // and right 150, pixel 149 gives dx 49 and hits, while 150 gives 50 and misses. An empty
        // or reversed rectangle is therefore never hit. The first match in list order wins,
        // although pictures later in the list are drawn over earlier ones.
        if (dx >= 0 && dx < w && dy >= 0 && dy < h) {
            if (offset) *offset = {dx, dy};
            if (size) *size = {w, h};
            return static_cast<int>(i);
        }
    }
    return -1;
}

void TOLMWinm::DrawPictures(TDeviceContext& dc) {
    // A colour metafile leaves the background to the program it is pasted into.
    const bool boxes = !MetafileOptions().recording || DrawInBlack();
    for (const TPictureNode& p : Pictures()) {
        const TRect r = PixelRectOf(p);
        if (r.right <= r.left || r.bottom <= r.top) continue;
        if (!p.transparent && boxes) {
            const TColorRef background = DeviceColor(Colors().indices[0], false);
            // The outline takes the background colour too, so the box shows no border. The old pen
            // and brush go back before the picture is drawn.
            TPen oldPen = dc.SelectPen({TPenStyle::Solid, 1, background});
            TBrush oldBrush = dc.SelectBrush(TBrush::Solid(background));
            dc.Rectangle(r.left, r.top, r.right, r.bottom);
            dc.SelectBrush(oldBrush);
            dc.SelectPen(oldPen);
        }
        dc.DrawPicture(p.metafile, r);
    }
}

void TOLMWinm::Paint(TDeviceContext& dc) {
    TOLMWint::Paint(dc);
    if (!drag_) return;
    // Drawn after everything else, so the outline lies on top. Moving it needs only Invalidate,
    // without touching the buffered layers.
    DrawPictureDragBox(dc, drag_->box);
}

// --- editing --------------------------------------------------------------------------------

std::optional<TEmfPicture> TOLMWinm::PastePicture() const {
    if (!Clipboard::HasMetafile()) return std::nullopt;
    std::optional<TEmfPicture> picture = Clipboard::Metafile();
    if (!picture || !picture->IsValid()) return std::nullopt;
    // What follows the metafile's own size is not part of it.
    const std::vector<uint8_t>& bytes = picture->Bytes();
    const uint32_t total = picture->Header().totalBytes;
    // For example, a clipboard block of 1200 bytes whose header says 1000 is cut to its first
    // 1000.
    if (bytes.size() > total) return TEmfPicture(std::vector<uint8_t>(bytes.begin(), bytes.begin() + total));
    return picture;
}

bool TOLMWinm::DeletePicture(int32_t sequenceId) {
    std::vector<TPictureNode>& pictures = Pictures();
    auto it = std::find_if(pictures.begin(), pictures.end(),
                           [sequenceId](const TPictureNode& p) { return p.sequenceId == sequenceId; });
    if (it == pictures.end()) return false;
    // The other pictures keep their sequence numbers; unlike labels, the list is not renumbered.
    pictures.erase(it);
    return true;
}

void TOLMWinm::EditPicture(TPoint pixel) {
    TPoint offset;
    TSize size;
    const int hit = HitTestPictures(pixel, &offset, &size);
    if (hit >= 0) {
        const TPictureNode& stored = Pictures()[static_cast<size_t>(hit)];
        // The dialog works on a world-form copy, so cancelling needs no undo. The copy also keeps
        // the picture in place when its attachment changes.
        TPictureNode world = stored;
        world.ToWorld(OffsetOf(stored));
        std::vector<std::string> names;
        std::vector<int32_t> objects;
        ListAttachableObjects(&names, &objects);
        TMetaDlg dialog(this, world, ViewState(), size, std::move(names), std::move(objects));
        const int action = dialog.Execute();
        if (action != IdOk && action != TMetaDlg::CutId && action != TMetaDlg::CopyId &&
            action != TMetaDlg::DeleteId)
            return; // cancelled: the picture is as it was
        if (action == TMetaDlg::CopyId || action == TMetaDlg::CutId) {
            Clipboard::Empty();
            // Copy and Cut take the stored metafile, and this has to happen before Cut erases the
            // node that `stored` refers to.
            Clipboard::SetMetafile(stored.metafile);
        }
        if (action == TMetaDlg::DeleteId || action == TMetaDlg::CutId) {
            DeletePicture(stored.sequenceId);
        } else if (action == IdOk && dialog.Changed()) {
            // The offset is that of the attachment chosen in the dialog, not the old one. A
            // picture whose left edge is at world x 5, newly attached to an object at x 2, is
            // stored with 3 and stays where it was on the screen.
            world.ToAttached(OffsetOf(world));
            Pictures()[static_cast<size_t>(hit)] = std::move(world);
        }
        if (action != TMetaDlg::CopyId) PicturesChanged();
        return;
    }
    // A click that hits no picture pastes one, and the limit is tested before the clipboard is
    // read.
    if (Pictures().size() >= MaxPictures) {
        ShowError(CodeOutOfRange);
        return;
    }
    std::optional<TEmfPicture> picture = PastePicture();
    if (!picture) {
        ShowError(CodeNoClipboardPicture);
        return;
    }
    const TRect r = PastedPictureRect(pixel, PicturePixelSize(picture->Header(), ScreenDescription()),
                                      AreaWidth(), AreaHeight());
    const TRealRect world = PixelRectToWorld(r);
    TPictureNode node;
    node.metafile = std::move(*picture);
    node.transparent = true;
    // A new picture is free, so its world coordinates can be stored without conversion.
    node.attachment = -1;
    node.xLeft = world.xmin;
    node.xRight = world.xmax;
    node.yBottom = world.ymin;
    node.yTop = world.ymax;
    // One more than the last picture's number, so numbers stay unique as long as they rise along
    // the list: after 0, 1, 2 and the removal of 1, the next is 3. The list size would give 2
    // again, and deleting or dragging by number could then find the wrong picture.
    node.sequenceId = Pictures().empty() ? 0 : Pictures().back().sequenceId + 1;
    Pictures().push_back(std::move(node));
    PicturesChanged();
}

// --- dragging -------------------------------------------------------------------------------

bool TOLMWinm::DragPicture(TPoint pixel) {
    TPoint offset;
    TSize size;
    const int hit = HitTestPictures(pixel, &offset, &size);
    // False tells the caller that no picture was grabbed; no drag has started and nothing is
    // repainted.
    if (hit < 0) return false;
    TDrag d;
    d.sequenceId = Pictures()[static_cast<size_t>(hit)].sequenceId;
    d.offset = offset;
    d.size = size;
    // Subtracting the grab offset gives the picture's top-left pixel: a click at x 130 with offset
    // 30 puts the left edge at 100.
    d.box = {pixel.x - offset.x, pixel.y - offset.y, pixel.x - offset.x + size.cx,
             pixel.y - offset.y + size.cy};
    drag_ = d;
    Invalidate();
    return true;
}

void TOLMWinm::EvMouseMove(const TMouseInfo& mouse) {
    if (!drag_) {
        TOLMWint::EvMouseMove(mouse);
        return;
    }
    // The grab offset is fixed for the whole drag, so the outline keeps its place under the mouse.
    // Only the box moves; the picture itself changes on release.
    const int32_t left = mouse.x - drag_->offset.x, top = mouse.y - drag_->offset.y;
    drag_->box = {left, top, left + drag_->size.cx, top + drag_->size.cy};
    Invalidate();
}

void TOLMWinm::EvLButtonUp(const TMouseInfo& mouse) {
    if (!drag_) {
        TOLMWint::EvLButtonUp(mouse);
        return;
    }
    // The drag is copied and ended first, so the outline disappears even when the drop is refused
    // below.
    const TDrag d = *drag_;
    drag_.reset();
    Invalidate();
    // Let go outside the drawing area, the picture stays where it was.
    if (!IsPixelInArea(mouse.x, mouse.y)) return;
    MovePictureTo(d.sequenceId, {mouse.x - d.offset.x, mouse.y - d.offset.y});
}

bool TOLMWinm::MovePictureTo(int32_t sequenceId, TPoint topLeft) {
    if (!PlacePictureAt(sequenceId, topLeft)) return false;
    SetModified(true);
    return true;
}

// Moves the picture and repaints but leaves the modified flag to the caller, which is what
// MovePictureTo adds. False means no picture has that number.
bool TOLMWinm::PlacePictureAt(int32_t sequenceId, TPoint topLeft) {
    std::vector<TPictureNode>& pictures = Pictures();
    auto it = std::find_if(pictures.begin(), pictures.end(),
                           [sequenceId](const TPictureNode& p) { return p.sequenceId == sequenceId; });
    if (it == pictures.end()) return false;
    TPictureNode& p = *it;
    const TVec2 at = OffsetOf(p);
    p.ToWorld(at);
    // Width and height are taken in world units before the corner moves, so repeated drags do not
    // change the size through pixel rounding. World y grows upwards, hence the bottom is the top
    // minus the height.
    const Real width = p.xRight - p.xLeft, height = p.yTop - p.yBottom;
    p.xLeft = PixelToWorldX(topLeft.x);
    p.yTop = PixelToWorldY(topLeft.y);
    p.xRight = p.xLeft + width;
    p.yBottom = p.yTop - height;
    // Uses the same offset as ToWorld above, because a move does not change the attachment.
    p.ToAttached(at);
    InvalidateBuffer(InvalidateLevel());
    Invalidate();
    return true;
}

// --- documents ------------------------------------------------------------------------------

bool TOLMWinm::WritePictures() {
    TBinaryWriter* w = OutFile();
    if (!w) return false;
    WritePictureBlock(*w, Pictures());
    return true;
}

int TOLMWinm::ReadPictures(TDocumentModel& into) {
    TBinaryReader* r = InFile();
    // Reads into the model passed in, which need not be the window's current one, and refuses a
    // model that cannot hold pictures.
    auto* model = dynamic_cast<TPictureModel*>(&into);
    if (!r || !model) return CodeCannotOpen;
    return ReadPictureBlock(*r, &model->pictures);
}

// --- metafile export ------------------------------------------------------------------------

TDeviceContext& TOLMWinm::DrawToMetafile(TDeviceContext& dc) {
    // Draws nothing at this level; RecordMetafile ignores the returned context and goes on with
    // its own.
    return dc;
}

std::vector<uint8_t> TOLMWinm::RecordMetafile() {
    const int16_t factor = highResolution_ ? HighResolutionFactor : 1;
    SetHighResolutionFactor(factor);
    const TScreenDescription screen = ScreenDescription();
    const TWindowRect client = ClientRect();
    // At least one pixel each way, so a client area of zero size still gives a drawing area.
    const int32_t width = std::max(client.width, 1), height = std::max(client.height, 1);
    auto hundredthsMm = [factor](int32_t pixels, int32_t mm, int32_t screenPixels) {
        // The frame is in hundredths of a millimetre. With 960 pixels on a screen 1920 pixels and
        // 520 mm wide, factor 1 gives 960 × 100 × 520 / 1920 = 26000, or 260 mm, and factor 9
        // gives 234000. The product is formed in Real because it can exceed 32 bits on a large
        // screen.
        return screenPixels > 0 ? RoundToInt(static_cast<Real>(pixels) * factor * 100 * mm / screenPixels)
                                : 0;
    };
    const TRect frame{0, 0, hundredthsMm(width, screen.widthMm, screen.widthPixels),
                      hundredthsMm(height, screen.heightMm, screen.heightPixels)};
    TEmfDc dc(frame, MetafileDescription(kindName_, FileName()), screen);

    // The picture is drawn at the factor's size: a larger area, wider pens and
    // fonts for factor x 72 pixels per inch.
    SetArea(width * factor, height * factor, 0, 0);
    CreateAreaRegion();
    AreaChanged();
    SetRecordingMetafile(true);
    // At factor 9 the fonts are made for 72 × 9 = 648 pixels per inch, matching the enlarged area.
    ScaleFonts(true, MetafilePointsPerInch * factor);
    DrawToMetafile(dc);
    DrawPrintFrame(dc);
    // Fonts, recording flag and area are all put back before the bytes are returned, so the next
    // screen paint works with the client area again.
    ScaleFonts(false, 0);
    SetRecordingMetafile(false);
    RestoreScreenArea();
    return dc.Finish();
}

void TOLMWinm::ExportMetafile(bool toClipboard) {
    if (!toClipboard) {
        metafileData_.fileName = MetafileNameFor(FileName());
        // Name and overwrite questions come before the recording, so cancelling either leaves the
        // area, pens and fonts alone.
        if (!RunSaveFileDialog(this, metafileData_)) return;
        if (!ConfirmOverwrite(metafileData_.fileName)) return;
    }
    std::vector<uint8_t> bytes = RecordMetafile();
    if (toClipboard) {
        Clipboard::Empty();
        Clipboard::SetMetafile(TEmfPicture(std::move(bytes)));
    } else if (!WriteFileAtomically(metafileData_.fileName, bytes)) {
        ShowError(CodeCannotSave);
    }
}

void TOLMWinm::UpdateMenu(int redraw) {
    CheckMenu(CmHighResolutionId, highResolution_);
    TOLMWint::UpdateMenu(redraw);
}

void TOLMWinm::CmHighResolution() {
    // Only the option changes here; RecordMetafile reads it at the next export, so the screen
    // needs no repaint.
    highResolution_ = !highResolution_;
    UpdateMenu(0);
}

} // namespace kv
