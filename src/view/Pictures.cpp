/*
 * Stores pictures in a document block and reads them back, and does the sizing, dialog and naming
 * work around them. WritePictureBlock and ReadPictureBlock must agree byte for byte, the sign of
 * the count telling the reader which layout follows. A pasted picture gets its pixel size from the
 * metafile's frame and is then fitted into the window area. The dialog function changes no
 * picture: it returns a result for the caller to apply.
 */
#include "view/Pictures.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

#include "framework/Dialogs.h"
#include "kernel/Codepage.h"
#include "kernel/NumberText.h"
#include "platform/DeviceContext.h"
#include "view/ViewState.h"

namespace kv {

// Adds the object's position to all four sides, while a picture that is not attached is left
// alone. ToAttached undoes this exactly in meaning, so both need the same position and an
// unchanged attachment between them.
void TPictureNode::ToWorld(TVec2 objectPosition) {
    if (!IsAttached()) return;
    xLeft += objectPosition.x;
    xRight += objectPosition.x;
    yBottom += objectPosition.y;
    yTop += objectPosition.y;
}

void TPictureNode::ToAttached(TVec2 objectPosition) {
    if (!IsAttached()) return;
    xLeft -= objectPosition.x;
    xRight -= objectPosition.x;
    yBottom -= objectPosition.y;
    yTop -= objectPosition.y;
}

// --- the document block ---------------------------------------------------------------------

void WritePictureBlock(TBinaryWriter& w, const std::vector<TPictureNode>& pictures) {
    const size_t count = std::min(pictures.size(), MaxPictures);
    // The negative sign marks the layout with the attachment bytes: three pictures are stored as
    // -3. The reader takes a positive count as the layout without them.
    w.I16(static_cast<int16_t>(-static_cast<int32_t>(count)));
    for (size_t i = 0; i < count; ++i) {
        const TPictureNode& p = pictures[i];
        w.Real10(p.xLeft);
        w.Real10(p.xRight);
        w.Real10(p.yBottom);
        w.Real10(p.yTop);
        w.U8(p.transparent ? 1 : 0);
        w.I32(p.attachment);
        // The attachment uses 4 of the extra bytes. The rest is filled with zeros, and the reader
        // skips the same number.
        w.Zeros(PictureExtraBytes - 4);
        // The size stored is the header's: bytes a pasting program left after the
        // end of the metafile are not part of it.
        const std::vector<uint8_t>& bits = p.metafile.Bytes();
        size_t n = bits.size();
        if (p.metafile.IsValid()) n = std::min<size_t>(n, p.metafile.Header().totalBytes);
        w.U32(static_cast<uint32_t>(n));
        w.Bytes(bits.data(), n);
    }
}

int ReadPictureBlock(TBinaryReader& r, std::vector<TPictureNode>* out) {
    const int16_t stored = r.I16();
    if (!r.Ok()) return CodeCannotOpen;
    const bool current = stored < 0;
    const size_t count = static_cast<size_t>(std::abs(static_cast<int32_t>(stored)));
    // Every picture takes at least its fixed fields and a metafile header: a count
    // that the bytes left cannot hold is refused before anything is reserved.
    const size_t smallest =
        PictureRectBytes + 1 + (current ? PictureExtraBytes : 0) + 4 + MetafileHeaderBytes;
    if (count > MaxPictures || count > r.Remaining() / smallest) return CodeCannotOpen;
    // Pictures collect in a local list that replaces *out only at the very end, so a failed read
    // leaves the caller's pictures untouched.
    std::vector<TPictureNode> list;
    list.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        TPictureNode p;
        p.xLeft = r.RealFinite();
        p.xRight = r.RealFinite();
        p.yBottom = r.RealFinite();
        p.yTop = r.RealFinite();
        p.transparent = r.U8() != 0;
        if (current) {
            p.attachment = r.I32();
            r.Skip(PictureExtraBytes - 4);
        }
        const uint32_t n = r.U32();
        // The length is checked against the bytes left before the buffer is allocated, so a
        // damaged length cannot ask for a huge block.
        if (!r.Ok() || n < MetafileHeaderBytes || n > r.Remaining()) return CodeCannotOpen;
        std::vector<uint8_t> bits(n);
        if (!r.Bytes(bits.data(), n)) return CodeCannotOpen;
        TEmfHeaderInfo header;
        // The stored length must equal the size in the header, which is what the writer stores for
        // a valid metafile.
        if (!TEmfPicture::ReadHeader(bits, &header) || header.totalBytes != n) return CodeCannotOpen;
        p.metafile = TEmfPicture(std::move(bits));
        // The ids are not in the block; they are given anew from 0 in stored order.
        p.sequenceId = static_cast<int32_t>(i);
        list.push_back(std::move(p));
    }
    *out = std::move(list);
    return 0;
}

// --- pasting --------------------------------------------------------------------------------

TSize PicturePixelSize(const TEmfHeaderInfo& header, const TScreenDescription& screen) {
    auto pixels = [](int32_t low, int32_t high, int32_t screenPixels, int32_t screenMm) -> int32_t {
        if (screenPixels <= 0 || screenMm <= 0) return 1;
        // An EMF frame is in hundredths of a millimetre, hence the 100. A frame 10000 wide on a
        // screen of 1920 pixels and 480 mm gives 10000 * 1920 / 48000 = 400 pixels. The 64-bit
        // product cannot overflow, and the clamp keeps at least one pixel for an empty or reversed
        // frame.
        const int64_t v =
            (static_cast<int64_t>(high) - low) * screenPixels / (static_cast<int64_t>(screenMm) * 100);
        return static_cast<int32_t>(std::clamp<int64_t>(v, 1, 1 << 24));
    };
    const TRect& f = header.frame;
    return {pixels(f.left, f.right, screen.widthPixels, screen.widthMm),
            pixels(f.top, f.bottom, screen.heightPixels, screen.heightMm)};
}

TRect PastedPictureRect(TPoint at, TSize size, int32_t areaWidth, int32_t areaHeight) {
    // At least one pixel of room is assumed, even when the point lies at or beyond the edge of the
    // area.
    const int32_t roomWidth = std::max(areaWidth - at.x, 1), roomHeight = std::max(areaHeight - at.y, 1);
    int32_t width = size.cx, height = size.cy;
    // Each side that is too long shrinks the other in proportion. A size of 400 by 200 with 200 by
    // 150 of room becomes 200 by 100. The height test uses the already reduced height, and it can
    // only make the width smaller still.
    if (width > roomWidth) {
        height = RoundToInt(static_cast<Real>(roomWidth) * height / width);
        width = roomWidth;
    }
    if (height > roomHeight) {
        width = RoundToInt(static_cast<Real>(roomHeight) * width / height);
        height = roomHeight;
    }
    return {at.x, at.y, at.x + std::max(width, 1), at.y + std::max(height, 1)};
}

// --- the picture dialog ---------------------------------------------------------------------

std::string PictureCentimetres(int32_t pixels, int pixelsPerInch) {
    if (pixelsPerInch <= 0) return FormatReal(0, 5, 2);
    return FormatReal(pixels * 2.54L / pixelsPerInch, 5, 2);
}

TPictureDialogResult ReadPictureDialog(const TPictureDialogFields& fields, const TPictureNode& picture,
                                       const TViewState& view, int pixelsPerInch,
                                       const std::vector<int32_t>& objects) {
    constexpr Real SmallestCm = 0.1L;
    TPictureDialogResult result;
    bool valid = true;
    result.transparent = fields.transparent;
    result.changed = fields.transparent != picture.transparent;
    if (fields.applySize) {
        const std::optional<Real> w = ParseRealField(fields.width), h = ParseRealField(fields.height);
        // The negated comparisons also refuse a NaN.
        if (!w || !h || !(*w >= SmallestCm) || !(*h >= SmallestCm)) {
            valid = false;
        } else {
            result.sized = true;
            result.changed = true;
            // The top-left corner stays fixed and the other two sides move. Centimetres become
            // pixels and then world units: 5.08 cm at 96 pixels per inch are 192 pixels, or 1.92
            // units at 0.01 per pixel.
            result.xRight = picture.xLeft + *w / 2.54L * pixelsPerInch * view.unitsPerPixelX;
            result.yBottom = picture.yTop - *h / 2.54L * pixelsPerInch * view.unitsPerPixelY;
            if (!(result.xRight <= view.xmax) || !(result.yBottom >= view.ymin)) valid = false;
        }
    }
    result.attachment = -1;
    if (!objects.empty() && fields.attach) {
        // With a single object the selection is ignored. Otherwise an entry outside the list
        // leaves the attachment at -1.
        const int32_t entry = objects.size() == 1 ? 0 : fields.selection;
        if (entry >= 0 && static_cast<size_t>(entry) < objects.size()) result.attachment = objects[entry];
    }
    // Different negative numbers all mean "no object", so going from one to another is not a
    // change.
    if (result.attachment != picture.attachment && !(result.attachment < 0 && !picture.IsAttached()))
        result.changed = true;
    // Only the code and changed are reset here; sized and the new sides may remain filled in, so
    // the code has to be looked at first.
    if (!valid) {
        result.code = CodeInconsistent;
        result.changed = false;
    }
    return result;
}

// --- export ---------------------------------------------------------------------------------

std::string MetafileNameFor(std::string_view documentName) {
    const size_t slash = documentName.find_last_of('/');
    const size_t nameStart = slash == std::string_view::npos ? 0 : slash + 1;
    const size_t dot = documentName.find_last_of('.');
    // A dot in a folder's name, or the leading dot of a hidden file, is no extension.
    if (dot != std::string_view::npos && dot > nameStart)
        return std::string(documentName.substr(0, dot + 1)) + "emf";
    return std::string(documentName) + ".emf";
}

std::u16string MetafileDescription(std::string_view kindName, std::string_view documentName) {
    std::u16string d;
    // Bytes are taken as unsigned so that characters from 0x80 up do not turn negative before the
    // conversion. The zeros separate the two names, and a double zero ends the description, as EMF
    // expects.
    for (unsigned char c : kindName)
        d.push_back(static_cast<char16_t>(Cp1252ToUnicode(c)));
    d.push_back(0);
    for (unsigned char c : documentName)
        d.push_back(static_cast<char16_t>(Cp1252ToUnicode(c)));
    d.push_back(0);
    d.push_back(0);
    return d;
}

void DrawPictureDragBox(TDeviceContext& dc, const TRect& b) {
    TPen oldPen = dc.SelectPen({TPenStyle::Dot, 1, Rgb(0, 0, 0)});
    // The hollow brush leaves the inside of the box unpainted. The old brush and pen are selected
    // again afterwards, so the device context keeps its state.
    TBrush oldBrush = dc.SelectBrush(TBrush::Hollow());
    dc.Rectangle(b.left, b.top, b.right, b.bottom);
    dc.SelectBrush(oldBrush);
    dc.SelectPen(oldPen);
}

} // namespace kv
