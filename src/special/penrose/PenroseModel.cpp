/*
 * Makes an empty document of the same kind and settings, and turns the moves a reader collected
 * into a live tiling.
 */
#include "special/penrose/PenroseModel.h"

namespace kv {

std::unique_ptr<TDocumentModel> TPenroseModel::Blank() const {
    // The window settings come along; the tiling starts empty.
    auto blank = std::make_unique<TPenroseModel>(tiling->Kind());
    blank->TakeSettings(*this);
    blank->options = options;
    blank->tiling->Rules() = tiling->Rules();
    return blank;
}

void ReplayReadMoves(TPenroseModel& m) {
    TPenroseTiling& t = *m.tiling;
    const std::vector<TPenroseMove>& moves = m.read.moves;
    const int16_t orientation = m.read.words[PwOrientation];
    // LoadMoves refuses an empty list, so that case goes through ClearMoves, which still applies
    // the stored orientation.
    if (moves.empty())
        t.ClearMoves(orientation);
    else
        t.LoadMoves(orientation, moves.data(), static_cast<int>(moves.size()));
    m.read.moves.clear();
    m.read.moves.shrink_to_fit();
}

} // namespace kv
