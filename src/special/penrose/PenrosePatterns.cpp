#include "special/penrose/PenrosePatterns.h"

#include <array>

namespace kv {

namespace {

#include "special/penrose/PenrosePatternData.inc"

template <size_t N>
constexpr TPenrosePattern Pattern(int16_t orientation, const TPenrosePatternMove (&moves)[N]) {
    return {orientation, std::span<const TPenrosePatternMove>(moves, N)};
}

const std::array<TPenrosePattern, 12> KitePatterns = {
    Pattern(PatternKites0Orientation, PatternKites0),   Pattern(PatternKites1Orientation, PatternKites1),
    Pattern(PatternKites2Orientation, PatternKites2),   Pattern(PatternKites3Orientation, PatternKites3),
    Pattern(PatternKites4Orientation, PatternKites4),   Pattern(PatternKites5Orientation, PatternKites5),
    Pattern(PatternKites6Orientation, PatternKites6),   Pattern(PatternKites7Orientation, PatternKites7),
    Pattern(PatternKites8Orientation, PatternKites8),   Pattern(PatternKites9Orientation, PatternKites9),
    Pattern(PatternKites10Orientation, PatternKites10), Pattern(PatternKites11Orientation, PatternKites11),
};

} // namespace

TPenrosePattern PenrosePattern(TPenroseKind kind, int number) {
    if (number < 0 || number >= static_cast<int>(KitePatterns.size())) return {};
    if (kind == TPenroseKind::Rhombs) {
        // The single tiles are the same moves; the window kind makes them rhombs.
        if (number == 1) return Pattern(PatternRhombs1Orientation, PatternRhombs1);
        if (number < 10) return {};
    }
    return KitePatterns[static_cast<size_t>(number)];
}

bool LoadPenrosePattern(TPenroseTiling& tiling, int number) {
    const TPenrosePattern p = PenrosePattern(tiling.Kind(), number);
    if (p.moves.empty()) return false;
    // Every pattern move ends an action: undo steps back one move at a time.
    std::array<TPenroseMove, 400> moves{};
    if (p.moves.size() > moves.size()) return false;
    for (size_t i = 0; i < p.moves.size(); ++i) {
        const TPenrosePatternMove& m = p.moves[i];
        moves[i] = TPenroseMove{m.edge, m.side, m.kind, m.colour, 0};
    }
    return tiling.LoadMoves(p.orientation, moves.data(), static_cast<int>(p.moves.size()));
}

} // namespace kv
