#include "framework/DocumentModel.h"

#include <algorithm>

namespace kv {

TDocumentModel::~TDocumentModel() = default;

std::unique_ptr<TDocumentModel> TDocumentModel::Blank() const {
    auto blank = std::make_unique<TDocumentModel>();
    blank->TakeSettings(*this);
    return blank;
}

void TDocumentModel::TakeSettings(const TDocumentModel& from) {
    // A document always brings its header and style block; until it is read the
    // blank shows what the window shows.
    placement = from.placement;
    colorChangesCount = from.colorChangesCount;
    printLayout = from.printLayout;
    fonts = from.fonts;
    fonts.savedLogFonts.reset();
    colors = from.colors;
}

void ApplyHeaderAndStyle(const TDocHeader& header, const TDocStyleBlock& style, TDocumentModel* model) {
    model->version = header.version;
    model->placement = header.Placement();
    model->colorChangesCount = header.colorChangesCount != 0;
    model->printLayout = header.PrintLayout();
    ApplyStyleBlock(style, &model->fonts, &model->colors);
    TPaletteBytes& p = model->palette;
    p.count = std::clamp<int32_t>(style.paletteCount, 0, PaletteColorCount);
    p.red = style.red;
    p.green = style.green;
    p.blue = style.blue;
}

void ApplyPaletteBytes(const TPaletteBytes& bytes) {
    TPalette25& palette = ProgramPalette();
    for (int i = 0; i < bytes.count && i < PaletteColorCount; ++i) {
        palette.red[i] = bytes.red[i];
        palette.green[i] = bytes.green[i];
        palette.blue[i] = bytes.blue[i];
    }
}

} // namespace kv
