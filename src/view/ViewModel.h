#pragma once
// The document parts of the view levels, without any window: the world view with the
// dashed-line option and the axes and grid, the text labels, the pictures. A window
// of these levels reads and changes them in its model, so a model lent to the window
// (printing several documents) is drawn with its own view, axes and lists.

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "framework/DocumentModel.h"
#include "kernel/Vec2.h"
#include "kernel/Vec3.h"
#include "view/AxesGrid.h"
#include "view/Labels.h"
#include "view/Pictures.h"
#include "view/ViewState.h"

namespace kv {

// Dashed and dotted items drawn solid in one colour on the screen ("&Colorir").
struct TDashedLineOptions {
    bool colorize = false;
    int16_t color = 20;
};

// The view levels' part: what the window shows of the plane and how.
struct TViewModel : TDocumentModel {
    std::unique_ptr<TDocumentModel> Blank() const override;

    TWorldView view;
    TDashedLineOptions dashed;
    TAxesGridSettings axes;

protected:
    // The framework's settings and the view levels' own: until a document sets
    // them, a blank shows what the window shows.
    void TakeSettings(const TViewModel& from);
};

// The document of a window with text labels.
struct TLabelModel : TViewModel {
    std::unique_ptr<TDocumentModel> Blank() const override;
    TLabelList labels;
};

// The document part of the picture level: the picture list.
struct TPictureModel : TLabelModel {
    std::unique_ptr<TDocumentModel> Blank() const override;
    std::vector<TPictureNode> pictures;

    // The point tables of a document that keeps its points (a construction figure's,
    // the Penrose tiling's vertices): a window that shows points finds them here at
    // each use. The defined map as long as the plane table; the space table empty or
    // as long. None (the default): the window keeps tables of its own.
    struct TPointTables {
        std::span<TVec2> plane;
        std::span<uint8_t> defined;
        std::span<TVec3> space;
    };
    virtual TPointTables PointTables() { return {}; }
};

} // namespace kv
