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
    if (moves.empty())
        t.ClearMoves(orientation);
    else
        t.LoadMoves(orientation, moves.data(), static_cast<int>(moves.size()));
    m.read.moves.clear();
    m.read.moves.shrink_to_fit();
}

bool LoadSingleTilePattern(TPenroseTiling& tiling, int number) {
    if (number != 10 && number != 11) return false;
    const TPenroseMove move = number == 10 ? TPenroseMove{0, 0, 0, 8, 0} : TPenroseMove{0, 0, 1, 7, 0};
    return tiling.LoadMoves(0, &move, 1);
}

} // namespace kv
