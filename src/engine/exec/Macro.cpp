/*
 * Applies a macro by copying a range of steps from one figure's history into another's and
 * translating what they refer to. MapGivenPoints comes first and ties the macro's given points to
 * target points; ApplyMacro then adds the points the range creates and computes the index offsets.
 * Each copied step passes through RemapStep, which rewrites its texts, its saved last indices and
 * its references, while the macro figure is replayed in parallel so that it stands just before the
 * step being read. Points are translated through the map, but lines, circles and other objects are
 * looked up again in the target by their mapped points. Marks in the target's history bracket an
 * application, which lets UndoApply take it back as a whole and CanReapply feed its results into
 * the next one.
 */
#include "engine/exec/Macro.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "engine/ExprEngine.h"
#include "engine/exec/Dispatch.h"
#include "engine/exec/ExecContext.h"
#include "engine/exec/Replay.h"
#include "engine/exec/StepChecks.h"
#include "engine/exec/StepTransaction.h"
#include "engine/model/History.h"
#include "engine/model/Lookups.h"
#include "kernel/LabelCode.h"
#include "kernel/StringIds.h"
#include "platform/Resources.h"

namespace kv {

namespace {

constexpr int16_t CodeParentheses = 123;

} // namespace

// --- the state -----------------------------------------------------------------------

TMacroState::TMacroState() : map_(MaxPoints) {
    // Entries must start at -1, because 0 is a valid point index and would read as a mapping to
    // the first point.
    ClearMap();
}

void TMacroState::ClearMap() {
    std::fill(map_.begin(), map_.end(), int16_t{-1});
}

void TMacroState::SetMapped(int macroPoint, int16_t targetPoint) {
    if (macroPoint >= 0 && macroPoint < MaxPoints) map_[macroPoint] = targetPoint;
}

int16_t TMacroState::Mapped(int macroPoint) const {
    // An index outside the table, such as the -1 of a failed lookup, reads as unmapped, so callers
    // can pass lookup results on unchecked.
    return macroPoint >= 0 && macroPoint < MaxPoints ? map_[macroPoint] : int16_t{-1};
}

void TMacroState::SetOffsets(int16_t points, int16_t firstObjects, int16_t secondObjects) {
    pointOffset_ = points;
    firstOffset_ = firstObjects;
    secondOffset_ = secondObjects;
}

// A negative n takes the newest mark off again; otherwise the mark holds the index of the last
// step and the number of fill regions. A history of 12 steps gives step 11, an empty one gives -1.
void TMacroState::PushApplyMark(int n, const THistory& target, const TFillRegionList* fills) {
    if (n < 0) {
        if (!marks_.empty()) marks_.pop_back();
        return;
    }
    marks_.push_back({static_cast<int16_t>(target.Count() - 1), fills ? fills->Count() : 0});
}

// Looks at the map left by the last application: the first g results must have usable images
// there, since they become the given points of the next one. Clearing the map therefore ends the
// chance to reapply.
bool TMacroState::CanReapply(const TMacroDefinition& def) const {
    if (marks_.empty()) return false;
    const int g = def.GivenCount();
    if (g == 0 || def.ResultCount() < g) return false;
    for (int i = 0; i < g; ++i)
        if (!IsMacroListPoint(Mapped(def.result[static_cast<size_t>(i)]))) return false;
    return true;
}

std::vector<int16_t> TMacroState::DefaultTargetPoints(const TMacroDefinition& def,
                                                      const TFigureModel& target) const {
    std::vector<int16_t> points;
    const int g = def.GivenCount();
    if (CanReapply(def)) {
        for (int i = 0; i < g; ++i)
            points.push_back(Mapped(def.result[static_cast<size_t>(i)]));
        return points;
    }
    // Without a reapplication the last g points of the target are taken: with last point 9 and g =
    // 3 these are 7, 8 and 9. A target with fewer points gives a shorter list.
    for (int p = std::max(0, target.LastPoint() - g + 1); p <= target.LastPoint(); ++p)
        points.push_back(static_cast<int16_t>(p));
    return points;
}

// Every check comes before ClearMap, so a refused call leaves the previous map, and with it a
// possible reapplication, intact.
int16_t TMacroState::MapGivenPoints(const TMacroDefinition& def, const THistory& macroHistory,
                                    const TFigureModel& target, std::span<const int16_t> targetPoints,
                                    bool reapply) {
    if (int16_t code = CheckMacroDefinition(def, macroHistory)) return code;
    const int g = def.GivenCount();
    if (reapply && !CanReapply(def)) return CodeInconsistent;
    if (target.LastPoint() + 1 < g) return CodeTooFewVertices;
    std::vector<int16_t> defaults;
    if (reapply) {
        // The points are copied out of the map before it is cleared below, and the local vector
        // keeps the span valid until the new entries are set.
        defaults = DefaultTargetPoints(def, target);
        targetPoints = defaults;
    }
    // Only the first g points are used; extra ones are ignored.
    if (targetPoints.size() < static_cast<size_t>(g)) return CodeInconsistent;
    for (int i = 0; i < g; ++i)
        if (!target.IsPointDefined(targetPoints[static_cast<size_t>(i)])) return CodeInconsistent;
    ClearMap();
    for (int i = 0; i < g; ++i)
        SetMapped(def.given[static_cast<size_t>(i)], targetPoints[static_cast<size_t>(i)]);
    return 0;
}

// --- step texts ----------------------------------------------------------------------------

namespace {

// The comparison is exact, and the caller's text has already been put in upper case.
int KeywordCodeOf(std::string_view name) {
    for (const TKeyword& k : KeywordTable)
        if (name == k.name) return k.code;
    return -1;
}

// The first name of a keyword code, null for a code that is no keyword.
const char* KeywordNameOf(int code) {
    for (const TKeyword& k : KeywordTable)
        if (k.code == code) return k.name;
    return nullptr;
}

bool IsUpper(unsigned char c) {
    return c >= 'A' && c <= 'Z';
}

} // namespace

// Translates in stages: normalise the text, expand user functions, turn it into codes, check the
// parentheses, then write it out with the target's labels. The text is replaced only at the end,
// so a failure leaves it as it was; a text of blanks alone becomes empty.
int16_t TMacroState::RemapStepText(std::string& text, const TFigureModel& macro, const TFigureModel& target,
                                   TExprEngine* evaluator, size_t limit) const {
    if (text.empty()) return 0;
    // Without an evaluator from the caller, a temporary one is made for the target's number of
    // dimensions and lives until the method returns.
    std::unique_ptr<TExprEngine> own;
    if (!evaluator) {
        own = std::make_unique<TExprEngine>(target.IsThreeDimensional() ? 3 : 2);
        evaluator = own.get();
    }
    // Blanks out, upper case, subscript marks: the text as the evaluator reads it.
    std::vector<char> work(MaxFormulaLength + 1, '\0');
    size_t n = 0;
    for (char c : text) {
        if (c == ' ') continue;
        // Only characters other than blanks count towards the limit, because blanks are skipped
        // before this test.
        if (n >= static_cast<size_t>(MaxFormulaLength)) return CodeOutOfRange;
        work[n++] = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    }
    work[n] = '\0';
    if (n == 0) {
        text.clear();
        return 0;
    }
    if (!InsertSubscriptMarks(work.data(), work.size())) return CodeOutOfRange;
    // Measured again after the subscript marks went in, as they may have lengthened the text
    // beyond n.
    const int length = static_cast<int>(std::strlen(work.data()));
    // Calls of user functions may grow the text to the field's size, not beyond.
    const int expandLimit = std::max(static_cast<int>(limit), length);
    if (evaluator->Hooks().ExpandUserFunctions(work.data(), expandLimit) != 0) return CodeOutOfRange;
    work[static_cast<size_t>(expandLimit)] = '\0';

    // Bracketed keywords become their code bytes; measurement functions are not
    // rewritten, so their names are unknown here.
    std::vector<int16_t> codes;
    const size_t len = std::strlen(work.data());
    for (size_t i = 0; i < len;) {
        const unsigned char c = static_cast<unsigned char>(work[i]);
        if (c == 253) { // the square sign
            codes.push_back('^');
            codes.push_back('2');
            ++i;
            continue;
        }
        if (c != '[') {
            codes.push_back(c);
            ++i;
            continue;
        }
        // The search ends at the text's length; an opening bracket without a closing one is
        // refused instead of being copied as a character.
        const char* close = static_cast<const char*>(std::memchr(work.data() + i + 1, ']', len - i - 1));
        if (!close) return CodeCannotUnderstand;
        const int code = KeywordCodeOf(
            std::string_view(work.data() + i + 1, static_cast<size_t>(close - work.data()) - i - 1));
        if (code < 0) return CodeCannotUnderstand;
        codes.push_back(static_cast<int16_t>(code));
        i = static_cast<size_t>(close - work.data()) + 1;
    }
    int depth = 0;
    for (int16_t c : codes) {
        // Only codes below 256 are tested as characters; a larger keyword code passes, since it
        // was already found in the table.
        if (c >= 0 && c < 256 && !evaluator->IsAllowedChar(static_cast<unsigned char>(c)))
            return CodeCannotUnderstand;
        if (c == '(') ++depth;
        // The depth is tested at each closing parenthesis, so \")(\" is refused although its
        // counts agree.
        if (c == ')' && --depth < 0) return CodeParentheses;
    }
    if (depth != 0) return CodeParentheses;

    // Rebuild: runs of label characters that start with a letter name points.
    std::string out;
    int16_t labels[MaxLabelsPerRun];
    std::string run;
    for (size_t i = 0; i < codes.size();) {
        const int16_t c = codes[i];
        // A digit or other label character that follows no letter is not taken as a label here and
        // is copied as it stands, so the numbers in a formula survive.
        if (c < 128 && IsUpper(static_cast<unsigned char>(c))) {
            run.clear();
            size_t end = i;
            while (end < codes.size() && codes[end] < 128 && IsLabelChar(static_cast<char>(codes[end])))
                run.push_back(static_cast<char>(codes[end++]));
            // ParseLabelToken gives the last index filled in labels, not a count, hence the loop
            // up to and including it.
            const int16_t last = ParseLabelToken(run, labels, MaxLabelsPerRun);
            for (int k = 0; k <= last; ++k) {
                // The way goes from label to macro point, to target point, to that point's label.
                // If B is macro point 1, the map sends 1 to 7 and target point 7 is called H, then
                // B becomes H. A label no macro point carries ends in -1 and refuses the text.
                const int16_t mapped = Mapped(macro.PointOfLabel(labels[k]));
                if (mapped < 0) return CodeCannotUnderstand;
                // ApplyMacro fills the map past the target's table when the new points do not fit;
                // this keeps such an index from being used for a label lookup.
                if (mapped >= MaxPoints) return CodeNoRoom;
                const int16_t code = target.LabelCodeOf(mapped);
                if (!IsValidLabelCode(code)) return CodeCannotUnderstand;
                out += LabelText(code);
            }
            i = end;
            continue;
        }
        // A keyword returns to its bracketed form under the first name the table has for its code,
        // so an alternative name may be replaced by that one.
        if (const char* name = KeywordNameOf(c)) {
            out += '[';
            out += name;
            out += ']';
        } else {
            out += static_cast<char>(c);
        }
        ++i;
    }
    // Tested only on the finished text, because the target's labels can be longer or shorter than
    // the macro's.
    if (out.size() > limit) return CodeOutOfRange;
    text = std::move(out);
    return 0;
}

// --- references ------------------------------------------------------------------------

namespace {

// A mask with bits first to last set, both included: Bits(1, 3) is 14, which stands for references
// 1, 2 and 3.
constexpr uint64_t Bits(int first, int last) {
    uint64_t m = 0;
    for (int k = first; k <= last; ++k)
        m |= uint64_t{1} << k;
    return m;
}

// An object reference found again in the target from two references of the step
// (already mapped).
struct TObjectRule {
    // The reference that receives the object; -1 marks an unused rule, which Fixed skips.
    int8_t ref = -1;
    bool circle = false;
    // The two references that identify the object: two points of a line, or the centre and a point
    // of a circle.
    int8_t a = 0, b = 0;
};

// The remapping of the types whose references have fixed roles.
struct TFixedPlan {
    // Bit k set means that reference k is a point to send through the map.
    uint64_t mapped = 0;
    // Bit k set means that reference k must not be negative at the end. A bit set in mapped but
    // not here lets a point without an image stay -1; one set only here is usually an object found
    // by a rule.
    uint64_t checked = 0;
    TObjectRule objects[3];
};

// Fills the plan for a type whose references always have the same roles. False leaves the plan
// empty and sends Run on to its own cases.
bool FixedPlan(int16_t type, TFixedPlan& p) {
    auto line = [](int8_t ref, int8_t a, int8_t b) { return TObjectRule{ref, false, a, b}; };
    auto circle = [](int8_t ref, int8_t a, int8_t b) { return TObjectRule{ref, true, a, b}; };
    switch (type) {
    case 92:
    case 146:
        // The point is mapped but not checked, so these steps are accepted with -1 in reference 0.
        p.mapped = Bits(0, 0);
        return true;
    case 91:
    case 94:
    case 111:
    case 114:
    case 116:
    case 117:
    case 123:
    case 129:
    case 139:
    case 145:
    case 147:
    case 148:
    case 150:
    case 352:
    case 357:
    case 360:
    case 361:
    case 365:
    case 445:
        p.mapped = p.checked = Bits(0, 1);
        return true;
    case 93:
    case 107:
    case 113:
    case 124:
    case 125:
    case 126:
    case 128:
    case 131:
    case 133:
    case 358:
    case 359:
    case 370:
    case 402:
    case 442:
    case 443:
    case 447:
        p.mapped = p.checked = Bits(0, 2);
        return true;
    case 138:
    case 155:
    case 363:
    case 366:
    case 403:
        p.mapped = p.checked = Bits(0, 3);
        return true;
    case 373:
        p.mapped = p.checked = Bits(0, 4);
        return true;
    case 137:
        p.mapped = p.checked = Bits(0, 5);
        return true;
    case 106: // reference 0 is the placement's mode, not a point
        p.mapped = p.checked = Bits(1, 3);
        return true;
    case 81:
    case 101:
    case 201:
        p.mapped = Bits(0, 1);
        p.checked = Bits(0, 2);
        p.objects[0] = line(2, 0, 1);
        return true;
    case 82:
    case 102:
    case 136: // the tangent's circle: centre and point of tangency
    case 202:
        p.mapped = Bits(0, 1);
        p.checked = Bits(0, 2);
        p.objects[0] = circle(2, 0, 1);
        return true;
    case 103:
    case 104:
    case 105:
        // References 0 and 1 identify the first object and 2 and 3 the second: type 103 has two
        // lines, 104 a line and a circle, 105 two circles.
        p.mapped = Bits(0, 3);
        p.checked = Bits(0, 5);
        p.objects[0] = type == 105 ? circle(4, 0, 1) : line(4, 0, 1);
        p.objects[1] = type == 103 ? line(5, 2, 3) : circle(5, 2, 3);
        return true;
    case 115:
        p.mapped = Bits(0, 2);
        p.checked = Bits(0, 3);
        p.objects[0] = line(3, 1, 2);
        return true;
    case 135:
        p.mapped = Bits(0, 2);
        p.checked = Bits(0, 3);
        p.objects[0] = circle(3, 0, 1);
        return true;
    case 132:
    case 134:
        p.mapped = Bits(0, 2);
        p.checked = Bits(0, 5);
        // The three lines are the sides of the triangle of references 0, 1 and 2, the last one
        // closing it from 2 back to 0.
        p.objects[0] = line(3, 0, 1);
        p.objects[1] = line(4, 1, 2);
        p.objects[2] = line(5, 2, 0);
        return true;
    case 149:
        p.mapped = Bits(1, 2);
        p.checked = Bits(0, 2);
        p.objects[0] = line(3, 1, 2);
        return true;
    case 203:
        // These points are mapped without a check, so one without an image is stored as -1.
        p.mapped = Bits(1, 3);
        return true;
    case 351:
        p.mapped = p.checked = Bits(1, 2);
        return true;
    default:
        return false;
    }
}

// Steps on two curves (references 0 and 1) with a point in reference 2. Kinds: 'l'
// line, 'c' circle, 'e' equidistant curve, 'h' horocycle.
struct TCurvePair {
    int16_t type;
    char first, second;
    // When false, a point without an image stays -1 in reference 2 and the step is still accepted;
    // the two curves are checked in either case.
    bool pointChecked;
};
constexpr TCurvePair CurvePairs[] = {
    {171, 'l', 'e', true},  {172, 'c', 'e', true},  {173, 'e', 'e', true},  {174, 'h', 'h', false},
    {175, 'l', 'h', false}, {176, 'c', 'h', false}, {177, 'e', 'h', false},
};

// One step being remapped: the state's map over the two figures.
class TRemap {
public:
    // Keeps references only and rewrites the step in place, so the figures and the step must
    // outlive the object.
    TRemap(const TMacroState& state, const TFigureModel& macro, const TFigureModel& target, TStep& step)
        : state_(state), macro_(macro), target_(target), step_(step) {}

    int16_t Run();

private:
    int16_t& Ref(int k) { return step_.refs[k]; }
    // A mapped point; an index beyond the target's table is remembered as no room.
    int16_t Map(int16_t v) {
        const int16_t m = state_.Mapped(v);
        if (m >= MaxPoints) {
            noRoom_ = true;
            return -1;
        }
        return m;
    }
    void MapRef(int k) { Ref(k) = Map(Ref(k)); }
    // Sets a flag instead of returning, so the remaining references are still processed and Result
    // decides once at the end.
    void Check(int k) {
        if (Ref(k) < 0) missing_ = true;
    }
    void CheckFound(int16_t found) {
        if (found < 0) missing_ = true;
    }
    // Lack of room is reported first: Map also returns -1 in that case, so Check will usually have
    // set missing_ as well.
    int16_t Result() const { return noRoom_ ? CodeNoRoom : missing_ ? CodeCannotUnderstand : 0; }

    // The target line through the mapped ends of a macro line.
    int16_t MacroLine(int segment) {
        if (!macro_.IsSegmentIndex(segment)) return -1;
        const TSegmentRec& s = macro_.segments[segment];
        if (s.count < 2) return -1;
        return FindLineThrough(target_, Map(s.points[0]), Map(s.LastPoint()));
    }
    int16_t MacroCircle(int circle) {
        if (!macro_.IsCircleIndex(circle)) return -1;
        const TCircleRec& c = macro_.circles[circle];
        // The first listed point fixes the circle's size about its centre, so a circle without one
        // cannot be found again.
        if (c.count < 1) return -1;
        return FindCircleThrough(target_, Map(c.centre), Map(c.points[0]));
    }
    int16_t MacroHypercycle(int curve) {
        // The index is tested against the curve data as well as the figure's own count before the
        // data is read.
        if (!macro_.IsHypercycleIndex(curve) || curve >= macro_.hypercycleCurves.size()) return -1;
        const TModelCurve& h = macro_.hypercycleCurves[curve];
        // The curve is found through its line and its point, so the line must be found in the
        // target first.
        return FindHypercycle(target_, MacroLine(h.refs[0]), Map(h.refs[1]));
    }
    // The target horocycle whose three defining points are the mapped ones.
    int16_t MacroHorocycle(int curve) {
        if (!macro_.IsHorocycleIndex(curve) || curve >= macro_.horocycleCurves.size()) return -1;
        const TModelCurve& h = macro_.horocycleCurves[curve];
        int16_t want[3];
        for (int k = 0; k < 3; ++k)
            if ((want[k] = Map(h.refs[k])) < 0) return -1;
        // The smaller of the two last indices bounds the search, because the loop reads both the
        // horocycle table and the curve data.
        const int last = std::min<int>(target_.LastHorocycle(), target_.horocycleCurves.size() - 1);
        for (int i = 0; i <= last; ++i) {
            const TModelCurve& t = target_.horocycleCurves[i];
            // The points must agree in order: a curve defined by 3, 5, 8 does not match 5, 3, 8.
            // Hidden horocycles are passed over.
            if (target_.horocycles[i].shown && std::equal(want, want + 3, t.refs))
                return static_cast<int16_t>(i);
        }
        return -1;
    }
    int16_t MacroSphere(int surface) {
        if (!macro_.IsSurfaceIndex(surface)) return -1;
        const TSurfaceRec& s = macro_.surfaces[surface];
        return FindSphere(target_, Map(s.points[0]), Map(s.points[1]));
    }
    int16_t MacroDisc(int surface) {
        if (!macro_.IsSurfaceIndex(surface)) return -1;
        const TSurfaceRec& s = macro_.surfaces[surface];
        return FindDisk(target_, Map(s.points[0]), Map(s.points[1]), Map(s.points[2]));
    }
    int16_t MacroFace(int face) {
        if (!macro_.IsFaceIndex(face)) return -1;
        const TFaceRec& f = macro_.faces[face];
        // The count is tested before it bounds the loop that writes into the local array.
        if (f.count < 1 || f.count > MaxFaceVertices) return -1;
        int16_t vertices[FaceSlots];
        for (int k = 0; k < f.count; ++k)
            if ((vertices[k] = Map(f.vertices[k])) < 0) return -1;
        return FindFaceByVertices(target_, vertices, f.count);
    }
    // A curve reference by its kind (as in CurvePairs).
    void Curve(int k, char kind) {
        switch (kind) {
        case 'l':
            Ref(k) = MacroLine(Ref(k));
            break;
        case 'c':
            Ref(k) = MacroCircle(Ref(k));
            break;
        case 'e':
            Ref(k) = MacroHypercycle(Ref(k));
            break;
        default:
            Ref(k) = MacroHorocycle(Ref(k));
            break;
        }
        Check(k);
    }

    int16_t Fixed(const TFixedPlan& plan);
    int16_t PenAttributes();
    int16_t PointPairsText();
    int16_t Faces();

    const TMacroState& state_;
    const TFigureModel& macro_;
    const TFigureModel& target_;
    TStep& step_;
    bool noRoom_ = false;
    bool missing_ = false;
};

// The three passes depend on their order. For type 101 with references 2, 5 and 9, where 2 maps to
// 12 and 5 to 15, the first pass stores 12 and 15 and the second replaces 9 by the target line
// through them. Searching earlier would use macro indices in the target, and checking earlier
// would test the old line index.
int16_t TRemap::Fixed(const TFixedPlan& plan) {
    for (int k = 0; k < StepRefCount; ++k)
        if (plan.mapped >> k & 1) MapRef(k);
    for (const TObjectRule& o : plan.objects) {
        if (o.ref < 0) continue;
        Ref(o.ref) = o.circle ? FindCircleThrough(target_, Ref(o.a), Ref(o.b))
                              : FindLineThrough(target_, Ref(o.a), Ref(o.b));
    }
    for (int k = 0; k < StepRefCount; ++k)
        if (plan.checked >> k & 1) Check(k);
    return Result();
}

// Pen attributes: reference 0 the count, the objects from reference 4; each line
// becomes the target line through its mapped ends, each circle the target circle with
// its mapped centre through its mapped first point.
int16_t TRemap::PenAttributes() {
    const int16_t n = Ref(0);
    // The objects start at reference 4, so at most StepRefCount - 4 of them fit; a count outside
    // that range would run past the references.
    if (n < 0 || n > StepRefCount - 4) return CodeInconsistent;
    const bool lines = step_.variant == 1;
    for (int k = 4; k < 4 + n; ++k) {
        Ref(k) = lines ? MacroLine(Ref(k)) : MacroCircle(Ref(k));
        Check(k);
    }
    return Result();
}

// Reference 0 = n, references 1 .. 2n + 1 points; the first text lists their labels,
// pairs separated by ",", then ";" and the last label.
int16_t TRemap::PointPairsText() {
    const int16_t n = Ref(0);
    // The last point stands at reference 2n + 1, which must still lie within the references.
    if (n < 0 || 2 * n + 1 >= StepRefCount) return CodeInconsistent;
    std::string text;
    for (int k = 1; k <= 2 * n + 1; ++k) {
        MapRef(k);
        // Asked before the sign test, because Map gives -1 for an index beyond the table too and
        // the two cases have different codes.
        if (noRoom_) return CodeNoRoom;
        if (Ref(k) < 0 || !IsValidLabelCode(target_.LabelCodeOf(Ref(k)))) return CodeCannotUnderstand;
        // With n = 2 and labels A to E the text becomes \"AB,CD;E\": a comma goes before the odd
        // references above 1, and the semicolon before the last. With n = 0 only \";\" and one
        // label remain.
        if (k == 2 * n + 1)
            text += ';';
        else if (k > 1 && k % 2 == 1)
            text += ',';
        text += LabelText(target_.LabelCodeOf(Ref(k)));
    }
    if (text.size() > TMacroState::StepTextFieldChars) return CodeOutOfRange;
    // Only the first text is new; the other two are handed back because SetTexts takes all three.
    step_.SetTexts(text, step_.FieldText(1), step_.FieldText(2));
    return 0;
}

int16_t TRemap::Faces() {
    const int16_t type = step_.type;
    // In this form reference 0 names a face, which is found again by its mapped vertices;
    // reference 1 is reset to -1.
    if (step_.variant == 0 || type == 381 || type == 387) {
        Ref(0) = MacroFace(Ref(0));
        Ref(1) = -1;
        Check(0);
        return Result();
    }
    // The remaining types keep their references unchanged in this form.
    if (type != 380) return 0;
    // The last reference holds the number of points listed from reference 0 on, so it can be at
    // most StepRefCount - 1.
    const int16_t n = Ref(StepRefCount - 1);
    if (n < 0 || n > StepRefCount - 1) return CodeInconsistent;
    for (int k = 0; k < n; ++k) {
        MapRef(k);
        Check(k);
    }
    return Result();
}

// Tries the curve pairs first, then the fixed plans, then the types that need code of their own. A
// type found in none of them succeeds with its references unchanged.
int16_t TRemap::Run() {
    const int16_t type = step_.type;
    for (const TCurvePair& c : CurvePairs) {
        if (c.type != type) continue;
        Curve(0, c.first);
        Curve(1, c.second);
        MapRef(2);
        if (c.pointChecked) Check(2);
        return Result();
    }
    TFixedPlan plan;
    // Reference 6 is optional in these types and lies outside their plan, so it is mapped here
    // when present. It is not checked, but an image beyond the point table still makes Result
    // report no room.
    if (type >= 103 && type <= 105 && Ref(6) >= 0) MapRef(6);
    if (FixedPlan(type, plan)) return Fixed(plan);
    switch (type) {
    case 112: {
        // Kept because reference 1 is overwritten next, while the comparison of directions below
        // still needs the macro's line.
        const int16_t macroLine = Ref(1);
        Ref(1) = MacroLine(macroLine);
        Check(1);
        if (Ref(1) >= 0) {
            const TSegmentRec& s = macro_.segments[macroLine];
            const TSegmentRec& t = target_.segments[Ref(1)];
            // The sign of reference 0 follows the order of the points on the line. If the macro
            // line runs from P to Q but the target lists Q's image before P's, a value of 30
            // becomes -30.
            if (t.IndexOf(Map(s.LastPoint())) < t.IndexOf(Map(s.points[0])))
                Ref(0) = static_cast<int16_t>(-Ref(0));
        }
        return Result();
    }
    case 130:
        Curve(0, 'l');
        MapRef(1);
        Check(1);
        return Result();
    case 141:
        // The list ends at the first negative reference or at the end of the references; each
        // entry is tested before it is mapped, so a point without an image is reported and not
        // taken for the end.
        for (int k = 0; k < StepRefCount && Ref(k) >= 0; ++k) {
            MapRef(k);
            Check(k);
        }
        return Result();
    case 142:
    case 143:
        // References come in threes: two points and the object they identify, a line for 142 and a
        // circle for 143. The third is found only after the first two are mapped.
        for (int k = 0; k + 2 < StepRefCount && Ref(k) >= 0; k += 3) {
            MapRef(k);
            MapRef(k + 1);
            Ref(k + 2) = type == 142 ? FindLineThrough(target_, Ref(k), Ref(k + 1))
                                     : FindCircleThrough(target_, Ref(k), Ref(k + 1));
            Check(k);
            Check(k + 1);
            Check(k + 2);
        }
        return Result();
    case 160:
        return PenAttributes();
    case 208:
        return PointPairsText();
    case 374:
        MapRef(0);
        MapRef(1);
        Ref(2) = MacroSphere(Ref(2));
        for (int k = 0; k < 3; ++k)
            Check(k);
        return Result();
    case 375:
        Ref(0) = MacroSphere(Ref(0));
        Ref(1) = MacroSphere(Ref(1));
        Check(0);
        Check(1);
        return Result();
    case 377:
        MapRef(0);
        MapRef(1);
        Ref(2) = MacroDisc(Ref(2));
        for (int k = 0; k < 3; ++k)
            Check(k);
        return Result();
    case 380:
    case 381:
    case 384:
    case 387:
        return Faces();
    case 401:
    case 446: {
        const int16_t kind = Ref(0);
        // Kind 0 or 1 uses references 1 and 2, kind 2 uses 1 to 3, and kind 3 or above uses 1 to
        // 4. Reference 0 itself is not a point and stays unchanged.
        const int last = kind >= 3 ? 4 : kind > 1 ? 3 : 2;
        for (int k = 1; k <= last; ++k) {
            MapRef(k);
            Check(k);
        }
        return Result();
    }
    default:
        // No rule means that no reference is translated; the step's texts and saved indices have
        // already been handled by RemapStep.
        return 0;
    }
}

// A solid figure keeps faces and surfaces where the plane keeps lines and circles;
// the sphere's steps record the ends of its line and circle tables (its great
// circles and small circles), as the stored-step check measures them.
bool RecordsFacesAndSurfaces(const TFigureModel& model) {
    return model.Geometry() == TFigureGeometry::Space;
}

// A saved last index moved by an offset; false when it passes the table's last index.
bool Shift(int16_t& field, int offset, int cap) {
    if (field < 0) return true; // never filled: the first execution fills it
    // A last index of 4 with offset 7 becomes 11. On failure the field keeps its old value.
    const int v = field + offset;
    if (v > cap) return false;
    // A negative offset can lead below the empty table, so the result stops at -1: 4 with offset
    // -6 gives -1, not -2.
    field = static_cast<int16_t>(std::max(v, -1));
    return true;
}

} // namespace

// Changes the step in place: texts first, then the saved last indices, then the references. A
// failure can leave it half translated, so the caller must discard it. The macro must stand as it
// was just before this step, because labels and object indices are read from it.
int16_t TMacroState::RemapStep(TStep& step, const TFigureModel& macro, const TFigureModel& target,
                               TExprEngine* evaluator) const {
    std::string texts[StepTextFields];
    for (int f = 0; f < StepTextFields; ++f) {
        texts[f] = std::string(step.FieldText(f));
        if (f == 0 && step.type == 208) continue; // rebuilt from its points below
        if (int16_t code = RemapStepText(texts[f], macro, target, evaluator)) return code;
    }
    step.SetTexts(texts[0], texts[1], texts[2]);

    // In a solid figure the fields lastSegment and lastCircle count faces and surfaces, so their
    // limits come from those tables, matching the offsets ApplyMacro computes.
    const bool solid = RecordsFacesAndSurfaces(target);
    if (!Shift(step.lastPoint, pointOffset_, MaxPoints - 1) ||
        !Shift(step.lastSegment, firstOffset_, solid ? target.FaceCap() : target.SegmentCap()) ||
        !Shift(step.lastCircle, secondOffset_, solid ? target.SurfaceCap() : target.CircleCap()))
        return CodeNoRoom;

    TRemap remap(*this, macro, target, step);
    return remap.Run();
}

// --- fill regions ------------------------------------------------------------------------

int TMacroState::CopyFillRegions(const TFillRegionList& macroFills, const TFigureModel& macro,
                                 const TFigureModel& target, TFillRegionList& targetFills) const {
    // A region is copied whole or left out: a point without an image or a circle not found in the
    // target skips it without an error, and the result counts the copies made.
    int copied = 0;
    for (const TFillRegion& region : macroFills.regions) {
        TFillRegion copy;
        bool ok = true;
        const int n = region.PointCount();
        for (int k = 0; k < n && ok; ++k) {
            const int16_t m = Mapped(region.points[k]);
            ok = IsMacroListPoint(m);
            copy.points[k] = m;
        }
        if (!ok) continue;
        // Ends the list of points, so the copy has the same number of points as the original.
        copy.points[n] = -1;
        if (region.circle >= 0) {
            if (!macro.IsCircleIndex(region.circle)) continue;
            const TCircleRec& c = macro.circles[region.circle];
            // A circle with no listed point gives -1 here, and its region is then skipped.
            const int16_t centre = Mapped(c.centre), point = c.count > 0 ? Mapped(c.points[0]) : int16_t{-1};
            if (!IsMacroListPoint(centre) || !IsMacroListPoint(point)) continue;
            copy.circle = FindCircleThrough(target, centre, point);
            if (copy.circle < 0) continue;
        }
        copy.colour = region.colour;
        copy.hatch = region.hatch;
        // Numbers go on from the last region: after one numbered 6 comes 7, and an empty list
        // starts at 0.
        copy.number =
            targetFills.Empty() ? int16_t{0} : static_cast<int16_t>(targetFills.regions.back().number + 1);
        targetFills.regions.push_back(copy);
        ++copied;
    }
    return copied;
}

// --- applying ----------------------------------------------------------------------------

namespace {

bool IsMacroTransformation(int16_t type) {
    return type >= 145 && type <= 150;
}

// Replays the first `count` steps of a figure's history.
void ReplayPrefix(TMacroFigure& figure, int count) {
    figure.replayer.Replay(figure.history.Steps().subspan(0, static_cast<size_t>(count)));
}

// The target as a step transaction sees it. The window marks its document only
// after a whole application, so the mark here is the transaction's own; a failed
// application replays the target itself.
class TMacroSite : public TStepSite {
public:
    explicit TMacroSite(TMacroFigure& target) : target_(target) {}
    TFigureModel& Figure() override { return target_.model; }
    THistory& History() override { return target_.history; }
    bool Modified() const override { return modified_; }
    void SetModified(bool on) override { modified_ = on; }
    // Runs the step through the target's own table and environment and asks for no description.
    int16_t Execute(TStep& step, bool first) override {
        TExecContext ctx{target_.model, step, first, *target_.environment, nullptr};
        return target_.table->Execute(step.type, ctx, nullptr);
    }

private:
    TMacroFigure& target_;
    bool modified_ = false;
};

} // namespace

// Expects the map made by MapGivenPoints. Copies, translates and runs the steps one by one, and
// returns 0 with the whole range in the target, or a code after the target has been rebuilt
// without it. The macro figure is replayed to its full history in both cases once copying has
// begun.
int16_t TMacroState::ApplyMacro(const TMacroDefinition& def, TMacroFigure& macro, TMacroFigure& target,
                                const TMacroApplyOptions& options) {
    if (!options.macroUnlocked) return CodeNotAuthorized;
    if (int16_t code = CheckMacroDefinition(def, macro.history)) return code;
    // The macro is another figure: applying one to itself would copy steps into the
    // history it reads them from.
    if (!target.table || !target.environment || &macro.model == &target.model ||
        &macro.history == &target.history)
        return CodeInconsistent;

    // Steps the target's kind could never take are refused before anything changes.
    for (int k = def.first; k <= def.last; ++k)
        if (!StoredStepFits(macro.history[k], *target.table, target.stepShapes, target.model.Capacities()))
            return CodeInconsistent;

    // The mark taken before the application. UndoApply needs it as the lower end of the range, and
    // the failure path below removes it again.
    PushApplyMark(0, target.history, target.fills);
    // Every copied step is appended within one transaction: a step that fails takes
    // the whole application back with it, fill regions included.
    TMacroSite site(target);
    TStepTransaction txn(site);

    // The macro figure as it stood before the range.
    ReplayPrefix(macro, def.first);
    const bool solid = RecordsFacesAndSurfaces(target.model);
    // With last point 3 in the macro and 10 in the target the offset is 7, so macro point 4, the
    // first the range can create, becomes 11.
    const int points = target.model.LastPoint() - macro.model.LastPoint();
    const int first = solid ? target.model.LastFace() - macro.model.LastFace()
                            : target.model.LastSegment() - macro.model.LastSegment();
    const int second = solid ? target.model.LastSurface() - macro.model.LastSurface()
                             : target.model.LastCircle() - macro.model.LastCircle();
    SetOffsets(static_cast<int16_t>(points), static_cast<int16_t>(first), static_cast<int16_t>(second));
    // The points the range creates follow the target's last point.
    for (int p = macro.model.LastPoint() + 1; p < MaxPoints; ++p)
        map_[p] = static_cast<int16_t>(p + points);

    int16_t code = 0;
    for (int k = def.first; k <= def.last && code == 0; ++k) {
        // BeginStep receives the macro's step as its model, and the remapping works on the
        // target's step, so the macro's history stays unchanged.
        TStep& step = target.history.BeginStep(macro.history[k]);
        code = RemapStep(step, macro.model, target.model,
                         macro.environment ? &macro.environment->evaluator : nullptr);
        if (code == 0) txn.Run(true);
        if (code == 0) code = txn.Append();
        if (code == 0 && target.afterTransformation && IsMacroTransformation(macro.history[k].type))
            target.afterTransformation(*target.history.Last());
        // Moves the macro past step k only now, so that step k was read against the figure before
        // it and step k + 1 finds the objects that k created.
        ReplayPrefix(macro, k + 1);
    }

    if (code != 0) {
        // The target is rebuilt whatever the failing step touched.
        txn.GiveBack();
        target.replayer.Replay(target.history.Steps());
        ReplayPrefix(macro, macro.history.Count());
        // A negative first argument removes the mark set at the start, so the marks stay in pairs.
        PushApplyMark(-1, target.history, target.fills);
        return code;
    }
    txn.Commit(TCommitPolicy::Quiet);
    // Done while the macro still stands at the end of its range and the target holds the copied
    // steps, since both figures' circles are consulted.
    if (options.copyFills && macro.fills && target.fills)
        CopyFillRegions(*macro.fills, macro.model, target.model, *target.fills);
    ReplayPrefix(macro, macro.history.Count());
    target.replayer.Replay(target.history.Steps());
    // The second mark closes the pair: the steps after the first one up to this one belong to the
    // application.
    PushApplyMark(0, target.history, target.fills);
    return 0;
}

namespace {

// Undo without rebuilding after each step: the caller replays once.
class TQuietUndoHost : public TUndoRedoHost {
public:
    explicit TQuietUndoHost(TUndoRedoHost& host) : host_(host) {}
    // The question whether the history may be changed still goes to the real host; only the
    // rebuilding is suppressed.
    bool HistoryUnlocked() override { return host_.HistoryUnlocked(); }
    void RebuildAfterUndoRedo() override {}

private:
    TUndoRedoHost& host_;
};

} // namespace

// Takes back the newest application as a whole. The marks and fill regions change only after all
// its steps have been undone, so a refused or interrupted undo can be tried again.
int16_t TMacroState::UndoApply(TMacroFigure& target, TUndoRedoHost& host) {
    if (marks_.empty()) return CodeNothingToDo;
    const TMacroMark after = marks_.back();
    // The newest mark must lie on the history's last step: a step added after the application, or
    // one already taken back, makes the range unreliable.
    if (marks_.size() < 2 || after.step != target.history.Count() - 1) return CodeCannotUndo;
    const TMacroMark before = marks_[marks_.size() - 2];
    // With marks at steps 11 and 15 there are four steps to undo, 12 to 15. A count of 0 is
    // allowed and skips the undo loop.
    const int count = after.step - before.step;
    if (count < 0) return CodeCannotUndo;
    if (!host.HistoryUnlocked()) return CodeNotAuthorized;
    // Every step to undo must be one undo takes.
    const int firstUndone = before.step + 1;
    // The oldest step of the range decides: a step at or below initialMark, or step 0, is refused
    // before anything is undone.
    if (count > 0 && (firstUndone <= target.history.initialMark || firstUndone == 0)) return CodeCannotUndo;

    TQuietUndoHost quiet(host);
    for (int i = 0; i < count; ++i) {
        const int16_t code = target.history.UndoRedo(0, target.model, quiet);
        if (code == 0) continue;
        // Put back what was taken so far: the application stays whole.
        for (int j = 0; j < i; ++j)
            target.history.UndoRedo(-1, target.model, quiet);
        // A negative code is turned into CodeCannotUndo, so the caller gets a positive code on
        // failure.
        return code > 0 ? code : CodeCannotUndo;
    }
    // CopyFillRegions appends at the end, so cutting the list back to the earlier count removes
    // the copied regions and keeps the older ones.
    if (target.fills && target.fills->Count() > before.fills)
        target.fills->regions.resize(static_cast<size_t>(std::max(before.fills, 0)));
    // One replay stands in for the rebuilds that the quiet host left out.
    target.replayer.Replay(target.history.Steps());
    // Both marks of the pair go, which brings the pair of an earlier application, if there is one,
    // back to the top.
    marks_.pop_back();
    marks_.pop_back();
    return 0;
}

} // namespace kv
