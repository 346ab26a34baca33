#pragma once
// The document of a Penrose window as a value: the picture levels' part, the
// options and the tiling (its moves and the tables replay derives from them).

#include <memory>

#include "special/penrose/PenroseDocument.h"
#include "special/penrose/PenroseOptions.h"
#include "special/penrose/PenroseTiling.h"
#include "view/OLMWinm.h"

namespace kv {

struct TPenroseModel : TPictureModel {
    explicit TPenroseModel(TPenroseKind kind) : tiling(std::make_unique<TPenroseTiling>(kind)) {}
    std::unique_ptr<TDocumentModel> Blank() const override;
    // The tiling's vertices, every one defined.
    TPointTables PointTables() override {
        return {std::span<TVec2>(tiling->MutableVertices(), MaxPenrosePoints), defined, {}};
    }

    std::unique_ptr<TPenroseTiling> tiling;
    TPenroseOptions options;
    // Every vertex index is defined: the view's point table reads the tiling's vertices.
    std::vector<uint8_t> defined = std::vector<uint8_t>(MaxPenrosePoints, 1);

    // Window values a document carries (the window holds the live ones).
    TPenroseDocWords words;
    // What the reader took from a file until the moves are replayed into the tiling.
    TPenroseDocValues read;
    // The stored view was no sound view: the window fits the tiling anew.
    bool refitView = false;
};

// Replays the moves a reader took into the model's tiling, from the stored
// orientation; the move list is then dropped.
void ReplayReadMoves(TPenroseModel& m);

} // namespace kv
