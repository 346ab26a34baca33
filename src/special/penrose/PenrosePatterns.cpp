/*
 * Looks up a built-in start pattern by window kind and number and loads it into a tiling as an
 * ordinary move list. The patterns are views of constant arrays, so handing one out copies no
 * moves, and an empty view stands for a missing pattern.
 */
#include "special/penrose/PenrosePatterns.h"

#include <array>

namespace kv {

namespace {

#include "special/penrose/PenrosePatternData.inc"

template <size_t N>
constexpr TPenrosePattern PatternOf(int16_t orientation, const TPenrosePatternMove (&moves)[N]) {
    // The array length N is deduced, so the span cannot disagree with the data. The span does not
    // own the moves; they must be static.
    return {orientation, std::span<const TPenrosePatternMove>(moves, N)};
}

const std::array<TPenrosePattern, 12> KitePatterns = {
    PatternOf(PatternKites0Orientation, PatternKites0),
    PatternOf(PatternKites1Orientation, PatternKites1),
    PatternOf(PatternKites2Orientation, PatternKites2),
    PatternOf(PatternKites3Orientation, PatternKites3),
    PatternOf(PatternKites4Orientation, PatternKites4),
    PatternOf(PatternKites5Orientation, PatternKites5),
    PatternOf(PatternKites6Orientation, PatternKites6),
    PatternOf(PatternKites7Orientation, PatternKites7),
    PatternOf(PatternKites8Orientation, PatternKites8),
    PatternOf(PatternKites9Orientation, PatternKites9),
    PatternOf(PatternKites10Orientation, PatternKites10),
    PatternOf(PatternKites11Orientation, PatternKites11),
};

} // namespace

TPenrosePattern PenrosePattern(TPenroseKind kind, int number) {
    if (number < 0 || number >= static_cast<int>(KitePatterns.size())) return {};
    if (kind == TPenroseKind::Rhombs) {
        // The single tiles are the same moves; the window kind makes them rhombs.
        if (number == 1) return PatternOf(PatternRhombs1Orientation, PatternRhombs1);
        // For rhombs, 0 and 2 to 9 end here, while 10 and 11 fall through to the kite table.
        if (number < 10) return {};
    }
    return KitePatterns[static_cast<size_t>(number)];
}

bool LoadPenrosePattern(TPenroseTiling& tiling, int number) {
    const TPenrosePattern p = PenrosePattern(tiling.Kind(), number);
    if (p.moves.empty()) return false;
    // Every pattern move ends an action: undo steps back one move at a time.
    std::array<TPenroseMove, 400> moves{};
    // The move buffer has a fixed size, and a longer pattern is refused before the tiling is
    // touched.
    if (p.moves.size() > moves.size()) return false;
    for (size_t i = 0; i < p.moves.size(); ++i) {
        const TPenrosePatternMove& m = p.moves[i];
        moves[i] = TPenroseMove{m.edge, m.side, m.kind, m.colour, 0};
    }
    return tiling.LoadMoves(p.orientation, moves.data(), static_cast<int>(p.moves.size()));
}

} // namespace kv
