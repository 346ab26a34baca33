#pragma once
// The transformation steps and the machinery they share: the selected points are
// copied, the window's geometry moves the copies, and CreateImages turns them into
// image points, then image lines and image circles over the objects that existed
// before. The fill regions follow the images through the window's command, outside
// the replay.
//
// Running out of room is told apart from the other failures: a step whose first
// execution returns a room code (IsRoomRefusal, MessageCodes.h) is never committed, not even by the
// commands that commit whatever the executor returned (copies of subfigures, the
// repetition of the last transformation), since it would fail at every replay. A step
// that is only geometrically undefined still commits.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "engine/exec/BasicSteps.h"
#include "engine/exec/Dispatch.h"
#include "engine/exec/ExecContext.h"
#include "engine/model/FillRegions.h"
#include "kernel/MessageCodes.h"
#include "kernel/StringIds.h"

namespace kv {

// Images stop before the tables pass these counts.
inline constexpr int ImagePointLimit = MaxPoints - 1; // the last point index stays below it
inline constexpr int ImageLineLimit = 9000;
inline constexpr int ImageCircleLimit = 1000;

// Step types whose circles' images turn the other way.
constexpr bool IsMirroringType(int16_t type) {
    return type == 147 || type == 150;
}

// Label code offsets of an image: one more prime, the next subscript.
inline constexpr int ImagePrimeOffset = LabelPrimeStride;
inline constexpr int ImageSubscriptOffset = LabelLetters;
// The label code for the image of a point labelled `code`: the primed label when it is
// free, else the subscripted one, else the first free label; the first free label
// always with the always-next-label option. -1 when no label is free.
int16_t ImageLabelCode(TFigureModel& model, int16_t code, bool alwaysNext);

// String ids of the descriptions.
inline constexpr int StringTheirImages = 222; // "suas imagens"
inline constexpr int StringReflect = 225;     // "refletir"
inline constexpr int StringInMirror = 226;    // "em espelho"
inline constexpr int StringDilate = 772;      // "dilatar"

// Type 146: reference 0 the centre; texts: angle in degrees, factor, the selection;
// reference 39 negative asks images to reuse points already in place; variant 1
// transforms the images of the transformation before.
// 0; 1 when a text does not evaluate; 2 for an undefined centre; a room code.
int16_t StepRotateDilate(TExecContext& ctx, std::string* description);
// Type 147: references 0 and 1 the mirror points; text 2 the selection; reference 39
// and the variant as for 146. 0; 2 for an undefined mirror point; a room code.
int16_t StepReflect(TExecContext& ctx, std::string* description);

// The description of a transformation's images from its template: code 1 takes the
// number of new points (clamped to the point table), and the repetition of the
// transformation (`repeated`) names "suas imagens" in codes 9 and 10, where the first
// names its typed selection (a space and the selection's text). Templates longer than
// 48 codes are cut there. Nothing without `out`.
inline constexpr int TransformSelectionAt = 9;
void DescribeTransformImages(const TExecContext& ctx, std::string* out, std::span<const int16_t> words, int made,
                             bool repeated);

// Images of the moved copies. Returns 0, or the room code of the first table that
// ran out (images are made as far as there is room).
int16_t CreateImages(TExecContext& ctx, int16_t type, bool reuse, int excludedLine);
// The images of a step of the type (CreateImages, reference 39 negative asking for
// reuse; excludedLine a line left out, or -1), then the step's counts kept for its
// replays. A first execution that fails is never half made: what it made is given back
// (p, l, c: the last point, line and circle before it). Returns the code.
int16_t FinishImageStep(TExecContext& ctx, int16_t type, int p, int l, int c, int excludedLine);
// Each selected point gets an image point; the map and the image flags are set.
int16_t CreateImagePoints(TExecContext& ctx, int16_t type, bool reuse);
// Each shown line (but the excluded one) gets a copy through the images of its
// selected points, unless a line that existed before shares two of its points.
int16_t CreateImageLines(TExecContext& ctx, int excludedLine);
// The same test comparing with every older line: the reference for the index.
int16_t CreateImageLinesBruteForce(TExecContext& ctx, int excludedLine);
// Each shown circle whose centre is selected gets a copy about the image centre
// through the images of its selected points.
int16_t CreateImageCircles(TExecContext& ctx, int16_t type);

// The rows of the transformation executors, for the common table.
std::span<const TExecutorRow> TransformRows();

// --- the commands' steps ---------------------------------------------------------------------

// What a step builder answers when the typed points do not name the operands: the
// command does nothing and shows nothing.
inline constexpr int16_t StepNotMade = -1;
// Step 146 from the rotation dialog: 0; StepNotMade unless the centre text names
// exactly one defined point; 17 for a text longer than the step keeps (40). The
// selection is upper-cased; without `saveLabels` reference 39 becomes 1 (no reuse).
int16_t MakeRotateDilateStep(TFigureModel& model, std::string_view selection, std::string_view centre,
                             std::string_view degrees, std::string_view factor, bool saveLabels, TStep& out);
// Step 147 from the mirror dialog: the mirror text must name exactly two defined points.
int16_t MakeReflectStep(TFigureModel& model, std::string_view mirror, std::string_view selection,
                        bool saveLabels, TStep& out);
// The repetition of the last step: true and a copy to run (number -1, variant 1) when
// it is a translation, rotation-dilation, reflection or glide reflection.
bool RepetitionOf(const TStep& last, TStep& out);

// --- fill regions of images ------------------------------------------------------------

// For each region of the list (as it was before the call): a polygon whose points are
// all selected, or a circle region whose centre and one listed point are, gets a new
// region on the images with the same colour and hatch. Nothing unless `fillCopies`.
// Returns how many regions were added.
int CopyFillToImages(const TFigureModel& model, const TImageWork& work, TFillRegionList& fills,
                     bool fillCopies);
// The same over the regions at the positions in `which` alone (ascending, each below
// the count), for a caller that knows which regions can have their points selected:
// the others get no copy from the whole list either.
int CopyFillToImages(const TFigureModel& model, const TImageWork& work, TFillRegionList& fills,
                     bool fillCopies, std::span<const int> which);
// Deletes every polygon region from position `from` on whose point set equals that of
// an earlier polygon region, then renumbers the list. Returns how many were deleted.
int RemoveDuplicateFillRegions(TFillRegionList& fills, int from);

// --- the copy of a subfigure ---------------------------------------------------------------

// The texts the step keeps: the magnification in text 1, the vertex list from text 2
// running on into text 3.
inline constexpr size_t CopyMagnificationMaxChars = StepTextFieldBytes - 1; // 40
inline constexpr size_t CopyVerticesMaxChars = 2 * StepTextFieldBytes - 1;  // 81
// Stores the texts in the step: 0, or 17 ("fora dos limites") and the step unchanged
// when a text is longer than the step can keep, rather than cutting the vertex list
// and copying other points.
int16_t SetCopySubfigureTexts(TStep& step, std::string_view magnification, std::string_view vertices);
// The vertex list as the step keeps it.
std::string_view CopySubfigureVertices(const TStep& step);

} // namespace kv
