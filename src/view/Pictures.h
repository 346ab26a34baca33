#pragma once
// Embedded pictures of a graphic window, without the window: the picture node,
// the document block that stores the list, where a pasted picture lands, the
// rules of the picture dialog and the default name of an exported metafile.
//
// A picture's rectangle is kept relative to the object it is attached to; every
// operation turns it into world coordinates with ToWorld and back with ToAttached.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "kernel/BinaryIO.h"
#include "kernel/MessageCodes.h"
#include "kernel/Vec2.h"
#include "platform/DcTypes.h"
#include "platform/EmfPicture.h"

namespace kv {

struct TViewState;

// The metafile header record: the smallest picture there is.
inline constexpr uint32_t MetafileHeaderBytes = 88;
// The block counts pictures in a signed 16-bit number.
inline constexpr size_t MaxPictures = 32767;
// Bytes of one stored picture before its metafile bits.
inline constexpr size_t PictureRectBytes = 4 * ExtendedBytes;
inline constexpr size_t PictureExtraBytes = 40;

struct TPictureNode {
    TEmfPicture metafile;
    int32_t sequenceId = 0;
    int32_t attachment = -1; // object index, negative: not attached
    bool transparent = true;
    // World units, relative to the attached object's position (absolute when not attached).
    Real xLeft = 0, xRight = 0, yBottom = 0, yTop = 0;

    bool IsAttached() const { return attachment >= 0; }
    // Adds (subtracts) the attached object's position; nothing when not attached.
    void ToWorld(TVec2 objectPosition);
    void ToAttached(TVec2 objectPosition);
};

// --- the document block ---------------------------------------------------------------------

// The block: int16 minus the count (0 for none), then per picture the rectangle
// (four 10-byte reals), the transparent byte, 40 bytes whose first four hold the
// attachment, the metafile's size n and its n bytes. A positive count is the older
// form without the 40 bytes; its pictures are not attached.
void WritePictureBlock(TBinaryWriter& w, const std::vector<TPictureNode>& pictures);
// 0 and the list (sequence ids 0, 1, 2, ...), or 11 with `out` untouched: a count
// or a size beyond the bytes present, a size below the metafile header, a rectangle
// that is not finite, bytes that are not a metafile or whose header gives another size.
int ReadPictureBlock(TBinaryReader& r, std::vector<TPictureNode>* out);

// --- pasting --------------------------------------------------------------------------------

// The picture's size on the screen: its frame (0.01 mm) in the screen's pixels, at
// least one pixel each way.
TSize PicturePixelSize(const TEmfHeaderInfo& header, const TScreenDescription& screen);
// The pixel rectangle of a picture pasted with its top-left corner at `at`: shrunk,
// keeping its proportions, to end inside the area (width first, then height).
TRect PastedPictureRect(TPoint at, TSize size, int32_t areaWidth, int32_t areaHeight);

// --- the picture dialog ---------------------------------------------------------------------

// A length in pixels as the dialog shows it in centimetres (width 5, 2 decimals).
std::string PictureCentimetres(int32_t pixels, int pixelsPerInch);

// What the dialog's controls hold when OK is pressed.
struct TPictureDialogFields {
    bool applySize = false;    // "tamanho da imagem"
    std::string width, height; // centimetres
    bool attach = false;       // "ligar gráfico a"
    int32_t selection = -1;    // the object list's selection (-1: none)
    bool transparent = false;  // "fundo transparente"
};

struct TPictureDialogResult {
    int16_t code = 0;     // 6: the entry is refused and the dialog stays open
    bool changed = false; // otherwise: store what follows
    bool transparent = false;
    bool sized = false;
    Real xRight = 0, yBottom = 0;
    int32_t attachment = -1;
};

// The OK rules of the dialog for a picture in world form. `objects` maps the object
// list's entries to object indices (empty when the window has none); `pixelsPerInch`
// is the screen's horizontal resolution.
TPictureDialogResult ReadPictureDialog(const TPictureDialogFields& fields, const TPictureNode& picture,
                                       const TViewState& view, int pixelsPerInch,
                                       const std::vector<int32_t>& objects);

// --- export ---------------------------------------------------------------------------------

// The default name of the exported metafile: the document's file name with its
// extension (after the last dot of the name) replaced by "emf", or ".emf" added.
std::string MetafileNameFor(std::string_view documentName);
// The metafile's description: kind name, zero, document name, two zeros (the
// document name's Windows-1252 bytes as UTF-16).
std::u16string MetafileDescription(std::string_view kindName, std::string_view documentName);

class TDeviceContext;
// The dotted outline of where a dragged picture would land.
void DrawPictureDragBox(TDeviceContext& dc, const TRect& box);

} // namespace kv
