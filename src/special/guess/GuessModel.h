#pragma once
// The transformation-guessing game without a window: the example (two triangles,
// the red one mapped onto the blue one by one transformation of the enabled kinds),
// the check of an answer, the caption and the hint's key element. Every random
// number is the window's generator's next value reduced modulo n, so that a seed
// gives one sequence of examples.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "kernel/Random.h"
#include "kernel/Vec2.h"

namespace kv {

enum class TGuessKind : int32_t {
    Translation = 0,
    Reflection = 1,
    Rotation = 2,
    Glide = 3,
    Dilation = 4,
    SpiralSimilarity = 5,
};
inline constexpr int GuessKindCount = 6;
using TGuessKinds = std::array<uint8_t, GuessKindCount>;
// Translation, reflection and rotation.
inline constexpr TGuessKinds GuessStartKinds{1, 1, 1, 0, 0, 0};

// The scales of dilation examples: every one shrinks.
inline constexpr int GuessScaleCount = 9;
Real GuessScale(int index);

// The view an example is laid into.
struct TGuessView {
    TVec2 centre{0, 0};
    Real halfWidth = 5, halfHeight = 5;
};

struct TGuessExample {
    TGuessKind kind = TGuessKind::Translation;
    // The radius of the two corner circles and their centres (red top left, blue
    // bottom right); the triangles are inscribed in circles of radius r/2 about them.
    Real r = 0;
    TVec2 redCentre, blueCentre;
    TVec2 red[3], blue[3];
    // Label codes of the blue vertices (G..Z, distinct); the red ones are A, B, C.
    int16_t blueLabels[3] = {0, 0, 0};
    Real scale = 1;   // k of the dilations, 1 otherwise
    Real degrees = 0; // u: the rotation's angle
};

// A new example; false (nothing drawn) when no kind is enabled.
bool GuessNewExample(TRandom& random, const TGuessKinds& enabled, const TGuessView& view, TGuessExample& out);

// Solved when the last transformation sent points 0, 1, 2 onto 3, 4, 5 in that order.
// `imageOf` holds `count` entries (point index -> image index, -1 for none).
bool IsGuessSolved(const int16_t* imageOf, int count);

// The caption after `attempts` transformations: the task, then " : " and the success
// word when solved, else " (n tente)" or " (n tentes)"; the task alone before the
// first attempt.
std::string GuessTitle(std::string_view task, std::string_view tryWord, std::string_view success,
                       int attempts, bool solved);

// --- the hint ------------------------------------------------------------------------------

struct TGuessViewRect {
    Real xmin = 0, xmax = 0, ymin = 0, ymax = 0;
    bool Holds(TVec2 p) const;
};

struct TGuessHint {
    TGuessKind kind = TGuessKind::Translation;
    // The translation vector or the glide's translation along its axis.
    bool arrow = false;
    TVec2 tail, head;
    // The mirror line through the midpoints (long enough to cross the window).
    bool line = false;
    TVec2 lineFrom, lineTo;
    // The centre of the rotation, dilation or spiral similarity.
    bool hasCentre = false;
    bool centreFound = false;
    TVec2 centre{0, 0};
};

// The key element of the example of kind `kind` from the red vertices P and the blue
// ones Q (P[i] goes to Q[i]) in the view. The glide arrow is moved back along the
// axis by the fewest tenths of its length that bring its head into the view; when
// none does, there is no arrow.
TGuessHint GuessHintOf(TGuessKind kind, const TVec2 P[3], const TVec2 Q[3], const TGuessViewRect& view);

// The arrow's two strokes at B for the shaft A -> B, `length` long: the reversed
// direction turned by +30 and -30 degrees. False (no strokes) when A = B.
bool GuessArrowStrokes(TVec2 A, TVec2 B, Real length, TVec2& h1, TVec2& h2);

// The centre disc's radius in pixels for the device's horizontal resolution and the
// point size (a point size of 0 counts as 1).
int32_t GuessDiscRadius(int32_t horizontalResolution, int32_t pointSize);

} // namespace kv
