#pragma once
// The document as a value. A window owns one model; reading a file fills a blank
// model that is checked whole and only then swapped in, so a refused file leaves
// the open document as it was; printing several documents draws each from its own
// model without loading it into the window.
//
// This is the framework's part: what the header and style block, the protection
// block and the notes block of a document hold, and the background picture that
// goes with the document. A window level that keeps document state of its own
// derives its model from the one below, gives it a Blank() that returns its own
// type, and passes a model of that type to the constructor of the level below;
// its readers fill their part of the model handed to ReadBody.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "framework/DocHeader.h"
#include "framework/Palette.h"
#include "framework/Protection.h"
#include "framework/StyleSlots.h"
#include "framework/WinPlacement.h"
#include "platform/Bitmap.h"

namespace kv {

struct TDocumentModel {
    TDocumentModel() = default;
    TDocumentModel(const TDocumentModel&) = default;
    TDocumentModel& operator=(const TDocumentModel&) = default;
    virtual ~TDocumentModel();

    // Numbers a window shows that some documents keep as their own (a construction
    // document's window values): the window finds them here at each use, so a
    // document read in brings its own. Null where the document keeps none and the
    // window's own serve.
    struct TKeptNumbers {
        int16_t* decimals = nullptr;
        int16_t* printThickness = nullptr;
        int16_t* mouseMode = nullptr;
    };
    virtual TKeptNumbers KeptNumbers() { return {}; }

    // An empty document with this one's window settings (slot titles, callback
    // codes, the current fonts, colours and layout): what a file is read into.
    virtual std::unique_ptr<TDocumentModel> Blank() const;

    // The file the model was read from ("" for a document made in the window).
    std::string sourceFile;
    // The format version the file carried (0 when not read from a file).
    int32_t version = 0;

    // --- header ---
    TWinPlacement placement;
    bool colorChangesCount = true;
    TPrintLayout printLayout;

    // --- style block ---
    TFontSlots fonts;
    TColorSlots colors;
    TPaletteBytes palette;

    TProtectionBlock protection;
    // The notes block; the notepad edits its own copy, which is what gets saved.
    std::string notes;

    // The background picture (not stored in the document file).
    std::optional<TBitmap> picture;
    bool pictureFromFile = false;

protected:
    // The framework part of `from` without the document's own content.
    void TakeSettings(const TDocumentModel& from);
};

// Placement, colour-changes option and print layout of a header, fonts, colour slots
// and palette bytes of a style block, into a model.
void ApplyHeaderAndStyle(const TDocHeader& header, const TDocStyleBlock& style, TDocumentModel* model);

} // namespace kv
