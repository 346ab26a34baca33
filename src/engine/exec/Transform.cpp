/*
 * Carries out the steps that copy selected points, lines and circles under a transformation,
 * builds such steps for the commands, and maps fill regions onto the images. An executor checks
 * its numbers and references, then Transform selects the sources, runs the geometry's motion and
 * lets CreateImages add points, lines and circles in that order. The shared link is the imageOf
 * table of the geometry's TImageWork: it gives the image index of each point or -1, and the line,
 * circle and fill code reads it, so points must come first. New objects are appended behind the
 * old ones, and a failing step restores the object counts so that later indices hold.
 */
#include "engine/exec/Transform.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/exec/BasicSteps.h"
#include "engine/exec/ModelStepText.h"
#include "engine/model/DescriptionCodes.h"
#include "engine/model/Lookups.h"

namespace kv {

// --- the line index -------------------------------------------------------------------

namespace {

// The product wraps at 32 bits and its seven lowest bits, which depend only on the lowest bits of
// the key, are shifted out. The mask must be a power of two minus one; with mask 15 the result
// lies in 0..15.
uint32_t HashSlot(uint32_t key, uint32_t mask) {
    return (key * 0x9E3779B1u >> 7) & mask;
}

bool IsPointSlot(int p) {
    return p >= 0 && p < MaxPoints;
}

} // namespace

// Linear probing: a taken slot sends the key to the next one, wrapping at the mask. Zero marks an
// empty slot, so a key must not be zero. The loop ends only because Build leaves more slots than
// there are pairs.
void TLinePairIndex::Insert(uint32_t key) {
    for (uint32_t i = HashSlot(key, mask_);; i = (i + 1) & mask_) {
        if (slots_[i] == key) return;
        if (slots_[i] == 0) {
            slots_[i] = key;
            return;
        }
    }
}

// Follows the same probe path as Insert, so the first empty slot proves the key absent. This holds
// because single keys are not removed; Build clears the whole range in use instead.
bool TLinePairIndex::Contains(uint32_t key) const {
    for (uint32_t i = HashSlot(key, mask_);; i = (i + 1) & mask_) {
        if (slots_[i] == key) return true;
        if (slots_[i] == 0) return false;
    }
}

// Works in two passes over the shown lines: the first counts pairs to size the table, the second
// enters them. A lastLine beyond the model is cut to its last line, and -1 gives an empty index
// that still answers lookups.
void TLinePairIndex::Build(const TFigureModel& model, int lastLine) {
    if (onLine_.size() != static_cast<size_t>(MaxPoints)) onLine_.resize(MaxPoints);
    std::fill(onLine_.begin(), onLine_.end(), uint8_t{0});
    lastLine = std::min(lastLine, static_cast<int>(model.LastSegment()));
    size_t pairs = 0;
    for (int i = 0; i <= lastLine; ++i) {
        const TSegmentRec& line = model.segments[i];
        if (!line.shown) continue;
        const size_t n = static_cast<size_t>(std::clamp<int>(line.count, 0, MaxPointsOnSegment));
        // A line of 4 points gives 4 * 3 / 2 = 6 pairs. Subtracting the comparison instead of 1
        // keeps the unsigned count from wrapping at n = 0. Invalid and repeated entries are
        // counted too, so the sum is an upper bound.
        pairs += n * (n - (n > 0)) / 2;
    }
    // At most half full: probes stay short.
    size_t size = 16;
    // With 10 pairs the size must reach 21, so it doubles from 16 to 32 and the mask becomes 31.
    // At least one slot stays empty, which the probe loops need in order to stop.
    while (size < 2 * pairs + 1)
        size *= 2;
    // The table grows but does not shrink. After a larger build only the first size slots are
    // cleared and, through the mask, used.
    if (slots_.size() < size) slots_.resize(size);
    mask_ = static_cast<uint32_t>(size - 1);
    std::fill(slots_.begin(), slots_.begin() + static_cast<std::ptrdiff_t>(size), 0u);
    for (int i = 0; i <= lastLine; ++i) {
        const TSegmentRec& line = model.segments[i];
        if (!line.shown) continue;
        const int n = std::clamp<int>(line.count, 0, MaxPointsOnSegment);
        for (int a = 0; a < n; ++a) {
            const int p = line.points[a];
            if (!IsPointSlot(p)) continue;
            onLine_[static_cast<size_t>(p)] = 1;
            for (int b = a + 1; b < n; ++b) {
                const int q = line.points[b];
                // A point repeated within a line makes no pair with itself; onLine_ answers for
                // that case in SharesTwo.
                if (IsPointSlot(q) && q != p) Insert(Key(p, q));
            }
        }
    }
}

// True when some indexed line holds two of the given entries. It probes once per pair of entries
// instead of scanning the lines, so the cost does not grow with their number.
bool TLinePairIndex::SharesTwo(const int16_t* points, int n) const {
    // Before the first Build there is no slot to probe.
    if (slots_.empty()) return false;
    for (int a = 0; a < n; ++a) {
        const int p = points[a];
        if (!IsPointSlot(p)) continue;
        for (int b = a + 1; b < n; ++b) {
            const int q = points[b];
            if (!IsPointSlot(q)) continue;
            // Two entries can hold the same point, for instance when two sources have one image.
            // Such a pair counts as shared as soon as that point lies on any indexed line.
            if (q == p ? onLine_[static_cast<size_t>(p)] != 0 : Contains(Key(p, q))) return true;
        }
    }
    return false;
}

// --- images -----------------------------------------------------------------------------

int16_t ImageLabelCode(TFigureModel& model, int16_t code, bool alwaysNext) {
    // Tries the prime offset, then the subscript offset, then any free code. A code k below
    // ImagePrimeOffset can become k + ImagePrimeOffset, and that one k + 2 * ImagePrimeOffset;
    // there the range test fails and the subscript is tried. A taken label also moves on to the
    // next choice. A negative result tells CreateImagePoints that no label is left.
    if (!alwaysNext && IsValidLabelCode(code)) {
        if (code < 2 * ImagePrimeOffset && model.PointOfLabel(code + ImagePrimeOffset) < 0)
            return static_cast<int16_t>(code + ImagePrimeOffset);
        if (code < MaxPoints - ImageSubscriptOffset && model.PointOfLabel(code + ImageSubscriptOffset) < 0)
            return static_cast<int16_t>(code + ImageSubscriptOffset);
    }
    return model.FreeLabelCode();
}

// Adds or reuses one image for each selected point in index order. Flags and table are cleared
// first, so nothing from an earlier transformation can pass for an image of this one. On a failure
// the points already added stay in the model, and the callers settle the counts.
int16_t CreateImagePoints(TExecContext& ctx, int16_t type, bool reuse) {
    TFigureModel& m = ctx.model;
    TGeometryHooks& geometry = ctx.Geometry();
    TImageWork& work = geometry.Images();
    std::fill(m.imageFlags.begin(), m.imageFlags.end(), uint8_t{0});
    std::fill(work.imageOf.begin(), work.imageOf.end(), int16_t{-1});
    const int16_t group = type == 90 ? m.GroupCounter() : int16_t{-1};
    // Fixed before the loop: points appended inside it lie beyond this index and are not
    // transformed in turn.
    const int last = m.LastPoint();
    // The reuse lookups of this transformation, indexed once by the geometry.
    struct TImagePointsScope {
        TGeometryHooks& geometry;
        TImagePointsScope(TGeometryHooks& g, const TFigureModel& model, bool active) : geometry(g) {
            if (active) geometry.BeginImagePoints(model);
        }
        // The destructor covers the early returns on missing labels as well. It also runs when
        // reuse is off and BeginImagePoints was not called, so EndImagePoints has to accept that.
        ~TImagePointsScope() { geometry.EndImagePoints(); }
    } scope(geometry, m, reuse);
    for (int i = 0; i <= last; ++i) {
        if (!m.selected[i]) continue;
        if (m.LastPoint() >= ImagePointLimit) return CodeOutOfLabels;
        const int16_t label = ImageLabelCode(m, m.LabelCodeOf(i), work.alwaysNextLabel);
        if (label < 0) return CodeOutOfLabels;
        const bool defined = m.defined[i] != 0;
        // Reuse is requested only for a defined source; an undefined one is passed with reuse off
        // whatever the caller asked for.
        const int16_t image =
            geometry.AddImagePoint(ctx, static_cast<int16_t>(i), group, label, type, reuse && defined);
        // A negative index has two meanings, told apart by the point count: at the limit the step
        // fails, below it this point simply has no image and the loop goes on.
        if (image < 0) {
            if (m.LastPoint() >= ImagePointLimit) return CodeOutOfLabels;
            continue; // a window that makes no images
        }
        // The image of an undefined point keeps its slot but stays undefined, so
        // that later objects keep their indices when a drag defines it again.
        if (!defined && image == m.LastPoint()) m.defined[image] = 0;
        m.imageFlags[image] = 1;
    }
    return 0;
}

namespace {

// The copy of a line through the images of its selected points; false when fewer
// than two points remain. A point left behind is no point of the moved line: kept, it
// would join an image to a point that did not move (a translated tile's edge running
// back to the tile it was copied from).
bool ImageLine(const TFigureModel& m, const TImageWork& work, const TSegmentRec& line, TSegmentRec& copy) {
    // Starting from the whole record keeps the line's other attributes; only its points and count
    // are rebuilt. Points 2, 5, 7 with 5 unselected and images 10 and 12 for the others become 10,
    // 12 with count 2, in the original order.
    copy = line;
    int n = 0;
    const int count = std::clamp<int>(line.count, 0, MaxPointsOnSegment);
    for (int k = 0; k < count; ++k) {
        const int16_t p = line.points[k];
        if (!IsPointSlot(p) || !m.selected[p]) continue;
        const int16_t image = work.imageOf[p];
        if (image >= 0) copy.points[n++] = image;
    }
    // Without this the tail would still list points of the source line.
    std::fill(copy.points + n, std::end(copy.points), int16_t{-1});
    copy.count = static_cast<int16_t>(n);
    return n >= 2;
}

// The loop shared by both line builders; `shares` decides whether an existing line already holds
// two points of the copy, in which case no line is added. It receives the last index from before
// the call, so the lines added here are neither copied nor compared.
template <class Shares> int16_t MakeImageLines(TExecContext& ctx, int excludedLine, Shares&& shares) {
    TFigureModel& m = ctx.model;
    const TImageWork& work = ctx.Geometry().Images();
    const int lastBefore = m.LastSegment();
    TSegmentRec copy;
    for (int i = 0; i <= lastBefore; ++i) {
        if (i == excludedLine || !m.segments[i].shown) continue;
        if (!ImageLine(m, work, m.segments[i], copy) || shares(copy, lastBefore)) continue;
        if (m.LastSegment() + 1 >= ImageLineLimit) return CodeTooManyLines;
        // AddSegment only provides the slot, from the first two points; the full record replaces
        // its contents below.
        const int16_t index = m.AddSegment(copy.points[0], copy.points[1]);
        if (index < 0) return CodeTooManyLines;
        if (!work.keepPens) copy.pen = TPenAttr{0, 1, 0};
        m.segments[index] = copy;
        // The curve of a hyperbolic or spherical line runs between the first and last point of the
        // list, not the two given to AddSegment. It is computed after the record is stored, so
        // that the assignment cannot overwrite it.
        const int16_t a = copy.points[0], b = copy.points[copy.count - 1];
        if (m.IsHyperbolic()) m.HyperbolicSegmentCurve(index, a, b);
        if (m.IsSpherical()) m.SphericalSegmentCurve(index, a, b);
    }
    return 0;
}

} // namespace

// Indexes the existing lines once for the whole call. Nothing is added between Build and the loop,
// so the index covers exactly the lines up to the loop's own last index. An excludedLine of -1
// excludes none.
int16_t CreateImageLines(TExecContext& ctx, int excludedLine) {
    TLinePairIndex& index = ctx.Geometry().Images().lines;
    index.Build(ctx.model, ctx.model.LastSegment());
    return MakeImageLines(ctx, excludedLine, [&](const TSegmentRec& copy, int) {
        return index.SharesTwo(copy.points, copy.count);
    });
}

// Decides by comparing each copy with every shown line that existed before the call, which needs
// no index but costs a full scan per copied line.
int16_t CreateImageLinesBruteForce(TExecContext& ctx, int excludedLine) {
    const TFigureModel& m = ctx.model;
    return MakeImageLines(ctx, excludedLine, [&](const TSegmentRec& copy, int lastBefore) {
        for (int j = 0; j <= lastBefore; ++j)
            if (m.segments[j].shown && copy.CountShared(m.segments[j]) >= 2) return true;
        return false;
    });
}

// Copies a shown circle when its centre and at least one listed point are selected and have
// images. Points without an image drop out of the copy's list. Reads imageOf, so CreateImagePoints
// must have run.
int16_t CreateImageCircles(TExecContext& ctx, int16_t type) {
    TFigureModel& m = ctx.model;
    TGeometryHooks& geometry = ctx.Geometry();
    const TImageWork& work = geometry.Images();
    const int lastBefore = m.LastCircle();
    TCircleRec copy;
    for (int c = 0; c <= lastBefore; ++c) {
        const TCircleRec& circle = m.circles[c];
        if (!circle.shown || !IsPointSlot(circle.centre) || !m.selected[circle.centre]) continue;
        const int16_t centre = work.imageOf[circle.centre];
        if (centre < 0) continue;
        copy = circle;
        copy.centre = centre;
        int n = 0;
        const int count = std::clamp<int>(circle.count, 0, MaxPointsOnCircle);
        for (int k = 0; k < count; ++k) {
            const int16_t p = circle.points[k];
            if (IsPointSlot(p) && m.selected[p] && work.imageOf[p] >= 0) copy.points[n++] = work.imageOf[p];
        }
        // The radius is measured to the first listed point, so a circle without one cannot be
        // placed.
        if (n < 1) continue;
        std::fill(copy.points + n, std::end(copy.points), int16_t{-1});
        copy.count = static_cast<int16_t>(n);
        if (m.LastCircle() + 1 >= ImageCircleLimit) return CodeNoRoom;
        const int16_t index = m.AddCircle(centre, copy.points[0], copy.arcAngle);
        if (index < 0) return CodeNoRoom;
        if (!work.keepPens) copy.pen = TPenAttr{0, 1, 0};
        // A mirror image runs round the other way: an arc of 90 becomes -90. The extent of a
        // hyperbolic circle changes sign below for the same reason.
        if (IsMirroringType(type)) copy.arcAngle = -copy.arcAngle;
        m.circles[index] = copy;
        TCircleSize size = m.circleSizes[index];
        if (m.IsHyperbolic()) {
            // In the hyperbolic case the size record comes from the source circle; otherwise the
            // one present after AddCircle is kept.
            size = m.circleSizes[c];
            if (IsMirroringType(type)) size.extent = -size.extent;
        }
        // Measured anew between the image points rather than copied, since a dilation changes it:
        // in the plane, radius 2 under factor 3 gives 6.
        size.radius = geometry.Distance(m, centre, copy.points[0]);
        m.circleSizes[index] = size;
        // The sphere's painters and hit tests read the image's frame.
        SetSphericalCircleFrame(m, index);
    }
    return 0;
}

// The arguments p, l and c are the last point, line and circle indices from before the images.
// They serve only to undo an uncommitted step, one with a negative number: from point 12 back to
// 10 the claim is -2. A committed step goes on to the count sync even when it fails.
int16_t FinishImageStep(TExecContext& ctx, int16_t type, int p, int l, int c, int excludedLine) {
    TFigureModel& m = ctx.model;
    const int16_t code = CreateImages(ctx, type, ctx.Ref(StepRefCount - 1) < 0, excludedLine);
    if (code && ctx.step.number < 0) {
        // Never half made: the command drops the step.
        m.ReserveObjects(p - m.LastPoint(), l - m.LastSegment(), c - m.LastCircle(), 0, 0);
        return code;
    }
    SyncStepCounts(ctx);
    return code;
}

// Lines and circles are attempted even after the points failed, using the images made so far. The
// first failure in the order points, lines, circles is the one reported. A model without points
// succeeds with nothing made.
int16_t CreateImages(TExecContext& ctx, int16_t type, bool reuse, int excludedLine) {
    if (ctx.model.LastPoint() < 0) return 0;
    int16_t code = CreateImagePoints(ctx, type, reuse);
    const int16_t lines = CreateImageLines(ctx, excludedLine);
    if (!code) code = lines;
    const int16_t circles = CreateImageCircles(ctx, type);
    return code ? code : circles;
}

// --- the executors ------------------------------------------------------------------------

namespace {

// A committed step that fails gives back, or claims, what its first execution made,
// so that later steps keep their indices.
void RestoreStepCounts(TExecContext& ctx) {
    TFigureModel& m = ctx.model;
    const TStep& s = ctx.step;
    // The differences may have either sign: with 20 recorded as the last point, a model at 17
    // claims three slots.
    m.ReserveObjects(s.lastPoint - m.LastPoint(), s.lastSegment - m.LastSegment(),
                     s.lastCircle - m.LastCircle(), 0, 0);
}

// For failures found before any image is made. An uncommitted step has then added nothing and
// needs no restoring.
int16_t Refuse(TExecContext& ctx, int16_t code) {
    if (ctx.step.number >= 0) RestoreStepCounts(ctx);
    return code;
}

// Selection, motion, images and counts; `selectionField` holds the typed selection.
template <class Motion>
int16_t Transform(TExecContext& ctx, std::string* description, int selectionField,
                  std::span<const int16_t> words, Motion&& motion) {
    TFigureModel& m = ctx.model;
    TStep& s = ctx.step;
    // A nonzero variant marks a repetition, as RepetitionOf sets it: the typed selection is
    // ignored and an empty label text is passed instead.
    if (s.variant)
        m.SelectLabels({});
    else
        m.SelectLabels(s.FieldText(selectionField));
    // Taken before any image exists: FinishImageStep goes back to these indices, and the
    // description counts the new points from p. From 9 to 12 it reports 3.
    const int p = m.LastPoint(), l = m.LastSegment(), c = m.LastCircle();
    ctx.Geometry().CopyPointsForImages(ctx);
    motion();
    if (const int16_t code = FinishImageStep(ctx, s.type, p, l, c, -1)) return code;
    DescribeTransformImages(ctx, description, words, m.LastPoint() - p, s.variant != 0);
    return 0;
}

// "L = rotacionar  T3 (T1 graus; dilatar T2), centro C"
constexpr int16_t RotateWords[] = {DescLastLabelsUpTo,
                                   0,
                                   5,
                                   ' ',
                                   '=',
                                   ' ',
                                   DescString,
                                   773,
                                   ' ',
                                   ' ',
                                   DescText3,
                                   ' ',
                                   '(',
                                   DescText1,
                                   ' ',
                                   DescString,
                                   199,
                                   ';',
                                   ' ',
                                   DescString,
                                   772,
                                   ' ',
                                   DescText2,
                                   ')',
                                   ',',
                                   ' ',
                                   DescString,
                                   171,
                                   ' ',
                                   DescRef0,
                                   DescEnd};
// "L = refletir  T2 em espelho AB"
constexpr int16_t ReflectWords[] = {DescLastLabelsUpTo, 0,   5,   ' ',      '=',       ' ',
                                    DescString,         225, ' ', ' ',      DescText2, ' ',
                                    DescString,         226, ' ', DescRef0, DescRef1,  DescEnd};

// A typed number in text `field`: 0, CodeEmptyField, or 1 when it does not evaluate to one.
int16_t Number(TExecContext& ctx, int field, Real& value) {
    return EvalStepNumber(ctx, field, value);
}

// Angles are typed in degrees and handed to the geometry in radians: 90 becomes about 1.5708.
constexpr Real DegreesToRadians = Pi80 / 180;

} // namespace

void DescribeTransformImages(const TExecContext& ctx, std::string* out, std::span<const int16_t> words, int made,
                             bool repeated) {
    if (!out) return;
    // The word lists are constant, so the count and the repeated wording go into a local copy. A
    // list needs at least two words, since the second is always replaced by the count, and
    // anything beyond 48 words is cut off.
    int16_t codes[48];
    const size_t n = std::min(words.size(), std::size(codes));
    std::copy_n(words.begin(), n, codes);
    codes[1] = static_cast<int16_t>(std::clamp(made, 0, MaxPoints - 1));
    // For a repetition the selection text and the word after it give way to a fixed string code
    // and its number. Both lists above hold the selection at index 10 with a blank behind it, so
    // two words can be replaced without shifting the rest. A new list has to keep that layout.
    if (repeated && n > TransformSelectionAt + 1) {
        codes[TransformSelectionAt] = DescString;
        codes[TransformSelectionAt + 1] = StringTheirImages;
    }
    DescribeStep(ctx, out, std::span<const int16_t>(codes, n));
}

// Text 0 is the angle, text 1 the factor, text 2 the selection and reference 0 the centre.
// Everything is checked before Transform starts, so a refusal leaves no image behind.
int16_t StepRotateDilate(TExecContext& ctx, std::string* description) {
    Real degrees = 0, factor = 1;
    if (const int16_t fault = Number(ctx, 0, degrees)) return Refuse(ctx, fault);
    if (const int16_t fault = Number(ctx, 1, factor)) return Refuse(ctx, fault);
    const int16_t centre = ctx.DefinedPointRef(0);
    if (centre < 0) return Refuse(ctx, CodeNotFound);
    return Transform(ctx, description, 2, RotateWords, [&] {
        ctx.Geometry().RotateDilateImages(ctx, centre, factor, degrees * DegreesToRadians);
    });
}

int16_t StepReflect(TExecContext& ctx, std::string* description) {
    const int16_t a = ctx.DefinedPointRef(0), b = ctx.DefinedPointRef(1);
    if (a < 0 || b < 0) return Refuse(ctx, CodeNotFound);
    // The selection is field 1 here, not 2, matching MakeReflectStep, which leaves the first text
    // empty. The description counts texts from one, hence DescText2 in its word list.
    return Transform(ctx, description, 1, ReflectWords, [&] { ctx.Geometry().ReflectImages(ctx, a, b); });
}

std::span<const TExecutorRow> TransformRows() {
    // Static storage keeps the returned span valid after the call.
    static constexpr TExecutorRow rows[] = {
        {146, ExecLevelFigr11Win, StepRotateDilate},
        {147, ExecLevelFigr11Win, StepReflect},
    };
    return rows;
}

// --- the commands' steps ---------------------------------------------------------------------

namespace {

constexpr size_t StepFieldChars = StepTextFieldBytes - 1;

// Changes only the letters a to z and leaves other bytes as they are. The length stays the same,
// so a size check made on the original text also holds for the result.
std::string UpperCased(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

// The defined points a text names, when there are exactly n of them.
bool NamesExactly(TFigureModel& model, std::string_view text, int n, int16_t* points) {
    // One point more than wanted is asked for, so that a surplus shows: for n = 2 a text naming
    // three points gives 3 and is rejected. With four places in the list, n may be at most 3. The
    // output is written only on success.
    int16_t list[4];
    if (model.ParseDefinedLabels(text, list, n + 1) != n) return false;
    std::copy_n(list, n, points);
    return true;
}

} // namespace

// The centre is resolved to a point now, while angle and factor stay text and are evaluated at
// each execution. On a failure `out` is left untouched.
int16_t MakeRotateDilateStep(TFigureModel& model, std::string_view selection, std::string_view centre,
                             std::string_view degrees, std::string_view factor, bool saveLabels, TStep& out) {
    int16_t c = -1;
    if (!NamesExactly(model, centre, 1, &c)) return StepNotMade;
    if (selection.size() > StepFieldChars || degrees.size() > StepFieldChars ||
        factor.size() > StepFieldChars)
        return CodeOutOfRange;
    out = TStep(146, {c});
    out.SetTexts(degrees, factor, UpperCased(selection));
    if (!saveLabels) out.refs[39] = 1;
    return 0;
}

// The mirror must name exactly two defined points, which become references 0 and 1. As with the
// rotation, `out` changes only on success.
int16_t MakeReflectStep(TFigureModel& model, std::string_view mirror, std::string_view selection,
                        bool saveLabels, TStep& out) {
    int16_t ab[2];
    if (!NamesExactly(model, mirror, 2, ab)) return StepNotMade;
    if (selection.size() > StepFieldChars) return CodeOutOfRange;
    out = TStep(147, {ab[0], ab[1]});
    out.SetTexts("", UpperCased(selection), "");
    if (!saveLabels) out.refs[39] = 1;
    return 0;
}

bool RepetitionOf(const TStep& last, TStep& out) {
    if (last.type != 145 && last.type != 146 && last.type != 147 && last.type != 150) return false;
    out.CopyFrom(last);
    // A negative number makes the copy an uncommitted step, so a failure takes back all it made;
    // the variant makes Transform ignore the copied selection text.
    out.number = -1;
    out.variant = 1;
    return true;
}

// --- fill regions -------------------------------------------------------------------------

namespace {

// The images of a polygon region's points; false unless every point is selected and
// has an image.
bool MapRegionPoints(const TFigureModel& m, const TImageWork& work, const TFillRegion& region,
                     TFillRegion& out) {
    const int n = region.PointCount();
    if (n < 1) return false;
    for (int k = 0; k < n; ++k) {
        const int16_t p = region.points[k];
        if (!IsPointSlot(p) || !m.selected[p] || work.imageOf[p] < 0) return false;
        out.points[k] = work.imageOf[p];
    }
    // The point list ends with -1, so the array needs one slot beyond the points. When an earlier
    // return gives false, `out` may be partly overwritten and must be discarded, as
    // CopyRegionToImages does.
    out.points[n] = -1;
    out.circle = -1;
    return true;
}

// The circle through the image of a circle region's centre and of one of its listed
// points; -1 when the centre or no listed point is selected, or no such circle exists.
int16_t MapRegionCircle(const TFigureModel& m, const TImageWork& work, const TFillRegion& region) {
    if (!m.IsCircleIndex(region.circle)) return -1;
    const TCircleRec& circle = m.circles[region.circle];
    const int16_t centre = circle.centre;
    if (!IsPointSlot(centre) || !m.selected[centre] || work.imageOf[centre] < 0) return -1;
    const int count = std::clamp<int>(circle.count, 0, MaxPointsOnCircle);
    for (int k = 0; k < count; ++k) {
        const int16_t p = circle.points[k];
        // The first listed point with an image decides; later points are not tried if no circle is
        // found through it. The image circle must already exist, so fills are copied after
        // CreateImageCircles.
        if (IsPointSlot(p) && m.selected[p] && work.imageOf[p] >= 0)
            return FindCircleThrough(m, work.imageOf[centre], work.imageOf[p]);
    }
    return -1;
}

// Appends the image of region i when it has one; whether it did.
bool CopyRegionToImages(const TFigureModel& model, const TImageWork& work, TFillRegionList& fills, int i) {
    // Copied by value because push_back below may move the vector's storage and leave a reference
    // dangling.
    const TFillRegion region = fills.regions[static_cast<size_t>(i)];
    TFillRegion image = region;
    // The copy must not carry the source's link to its successor.
    image.next = nullptr;
    if (region.circle < 0) {
        if (!MapRegionPoints(model, work, region, image)) return false;
    } else {
        image.circle = MapRegionCircle(model, work, region);
        if (image.circle < 0) return false;
    }
    image.number = static_cast<int16_t>(fills.regions.back().number + 1);
    fills.regions.push_back(image);
    return true;
}

} // namespace

int CopyFillToImages(const TFigureModel& model, const TImageWork& work, TFillRegionList& fills,
                     bool fillCopies) {
    if (!fillCopies || fills.Empty() || work.imageOf.empty()) return 0;
    // Fixed before the loop, so that the appended images are not copied again. Returns how many
    // were added.
    const int before = fills.Count();
    int added = 0;
    for (int i = 0; i < before; ++i)
        added += CopyRegionToImages(model, work, fills, i);
    return added;
}

int CopyFillToImages(const TFigureModel& model, const TImageWork& work, TFillRegionList& fills,
                     bool fillCopies, std::span<const int> which) {
    if (!fillCopies || fills.Empty() || work.imageOf.empty()) return 0;
    const int before = fills.Count();
    int added = 0;
    // Indices outside the list as it stood on entry are skipped. An index given twice is copied
    // twice.
    for (const int i : which)
        if (i >= 0 && i < before) added += CopyRegionToImages(model, work, fills, i);
    return added;
}

namespace {

// The sorted distinct points of a polygon region into out; returns how many.
int PointSet(const TFillRegion& region, int16_t* out) {
    // Points 3, 1, 2, 1 become 1, 2, 3. The output needs room for all points of the region, before
    // repeats are dropped.
    const int n = region.PointCount();
    std::copy_n(region.points, n, out);
    std::sort(out, out + n);
    return static_cast<int>(std::unique(out, out + n) - out);
}

} // namespace

// Compares each polygon region from `from` on with all regions before it, including those before
// `from`, and drops the later one. Order and starting point do not count: 1, 2, 3 equals 3, 1, 2.
// Circle regions are kept without comparison.
int RemoveDuplicateFillRegions(TFillRegionList& fills, int from) {
    std::vector<TFillRegion>& r = fills.regions;
    int removed = 0;
    int16_t a[FillRegionSlots], b[FillRegionSlots];
    for (size_t i = static_cast<size_t>(std::max(from, 0)); i < r.size();) {
        bool duplicate = false;
        if (r[i].circle < 0) {
            const int na = PointSet(r[i], a);
            for (size_t j = 0; j < i && !duplicate; ++j)
                if (r[j].circle < 0) {
                    const int nb = PointSet(r[j], b);
                    duplicate = na == nb && std::equal(a, a + na, b);
                }
        }
        if (duplicate) {
            // The next region moves into position i, so the index is not advanced.
            r.erase(r.begin() + static_cast<std::ptrdiff_t>(i));
            ++removed;
        } else {
            ++i;
        }
    }
    fills.Renumber();
    return removed;
}

// --- the copy of a subfigure ------------------------------------------------------------------

int16_t SetCopySubfigureTexts(TStep& step, std::string_view magnification, std::string_view vertices) {
    if (magnification.size() > CopyMagnificationMaxChars || vertices.size() > CopyVerticesMaxChars)
        return CodeOutOfRange;
    // Clears the whole text area, including fields not written here. The copies below bring no
    // terminator, so these zeros end both texts. The vertices start at the second field.
    std::memset(step.textArea, 0, sizeof step.textArea);
    std::memcpy(step.textArea, magnification.data(), magnification.size());
    std::memcpy(step.textArea + StepTextFieldBytes, vertices.data(), vertices.size());
    return 0;
}

std::string_view CopySubfigureVertices(const TStep& step) {
    const char* start = step.textArea + StepTextFieldBytes;
    const size_t room = CopyVerticesMaxChars;
    // The length is bounded because a text of full length need not be followed by a zero within
    // its room. The view points into the step and is valid only while the step lives and its text
    // stays unchanged.
    return std::string_view(start, strnlen(start, room));
}

} // namespace kv
