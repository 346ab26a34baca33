/*
 * Keeps a figure's points, labels, objects and measurement texts in tables of fixed capacity, each
 * in use up to its last index. AppendPointSlot gives each new point a label code, and labelMap_
 * leads from the code back to the point, so it must stay in step with the codes in attrs. Objects
 * are claimed and given back at the ends of their tables, singly, by ReserveObjects, or by
 * GiveBackTo with an earlier TableEnds. The curve methods work out how hyperbolic and spherical
 * objects run from the current points, and ResetObjectTables empties the tables for a replay.
 */
#include "engine/model/FigureModel.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <type_traits>

#include "engine/ExprText.h"

namespace kv {

namespace {

// Room for a step text after SplitLabelSublists, and for the longest list the
// label parsers are asked for (every point once, with its marks).
constexpr size_t TextScratchBytes = 512;
// ParseDefinedLabels asks for up to 2 * MaxPoints + 1 codes, a label and a mark for each point and
// one more; ParseCodes keeps one further entry free.
constexpr int CodeScratchEntries = 2 * MaxPoints + 2;

// Each coordinate is compared by itself, so the points near one form a square around it, not a
// disc.
bool Near(TVec2 a, TVec2 b) {
    return fabsl(a.x - b.x) < Eps && fabsl(a.y - b.y) < Eps;
}

} // namespace

// Only the geometry is set; the table sizes stay at their defaults.
TFigureCapacities TFigureCapacities::Plane(bool hyperbolic) {
    TFigureCapacities c;
    c.geometry = hyperbolic ? TFigureGeometry::Hyperbolic : TFigureGeometry::Euclidean;
    return c;
}

TFigureCapacities TFigureCapacities::Solid() {
    TFigureCapacities c;
    c.hypercycles = 0;
    c.horocycles = 0;
    c.faces = MaxFaces;
    c.surfaces = MaxSurfaces;
    c.geometry = TFigureGeometry::Space;
    // ReserveObjects then handles the points and leaves the object tables alone.
    c.reservePointsOnly = true;
    return c;
}

TFigureCapacities TFigureCapacities::Spherical() {
    // The sphere keeps the plane's segment and circle tables (great circles and
    // circles of the sphere) beside the curved objects, and reserves all of them.
    TFigureCapacities c = Solid();
    c.faces = MaxPolygons;
    c.geometry = TFigureGeometry::Spherical;
    c.reservePointsOnly = false;
    return c;
}

// Tables that the geometry does not use stay empty, and other methods rely on that: AddPoint3D
// refuses when points3 is empty, and the curve methods return when their table has no such entry.
TFigureModel::TFigureModel(const TFigureCapacities& capacities)
    : points(MaxPoints), defined(MaxPoints), visible(MaxPoints), selected(MaxPoints), imageFlags(MaxPoints),
      attrs(MaxPoints), defs(MaxPoints), screenX(MaxPoints), screenY(MaxPoints), pointList(MaxPoints + 1),
      capacities_(capacities), labelMap_(MaxPoints) {
    // Shared by all models, so no two get the same serial in one run, even when made on different
    // threads. Counting starts at 1, which leaves 0 to a figure index that has seen no figure.
    static std::atomic<uint64_t> made{0};
    serial_ = ++made;
    // Negative sizes from a caller become empty tables.
    capacities_.segments = std::max(capacities_.segments, 0);
    capacities_.circles = std::max(capacities_.circles, 0);
    capacities_.hypercycles = std::max(capacities_.hypercycles, 0);
    capacities_.horocycles = std::max(capacities_.horocycles, 0);
    capacities_.faces = std::max(capacities_.faces, 0);
    capacities_.surfaces = std::max(capacities_.surfaces, 0);

    if (IsThreeDimensional()) points3 = TFixedTable<TVec3>(MaxPoints);
    segments = TObjectTable<TSegmentRec>(capacities_.segments);
    circles = TObjectTable<TCircleRec>(capacities_.circles);
    circleSizes = TObjectTable<TCircleSize>(capacities_.circles);
    hypercycles = TObjectTable<TSegmentRec>(capacities_.hypercycles);
    horocycles = TObjectTable<TSegmentRec>(capacities_.horocycles);
    faces = TObjectTable<TFaceRec>(capacities_.faces);
    surfaces = TObjectTable<TSurfaceRec>(capacities_.surfaces);
    if (IsHyperbolic()) {
        segmentCurves = TObjectTable<TModelCurve>(capacities_.segments);
        hypercycleCurves = TObjectTable<TModelCurve>(capacities_.hypercycles);
        horocycleCurves = TObjectTable<TModelCurve>(capacities_.horocycles);
    }
    if (IsSpherical()) {
        segmentGreatCircles = TObjectTable<TGreatCircleRec>(capacities_.segments);
        circleFrames = TObjectTable<TSphCircleFrame>(capacities_.circles);
    }
    std::fill(visible.begin(), visible.end(), uint8_t{1});
    // An entry of -1 means that the label code is free.
    std::fill(labelMap_.begin(), labelMap_.end(), int16_t{-1});
    std::fill(pointList.begin(), pointList.end(), int16_t{-1});
    // The scratch buffers get their room once, so that parsing and renaming seldom allocate.
    // Methods sharing a buffer overwrite each other's contents.
    textScratch_.reserve(TextScratchBytes);
    codeScratch_.resize(CodeScratchEntries);
    measureScratch_.reserve(2 * TextLabelTextBytes);
}

// --- points and labels -----------------------------------------------------------------

bool TFigureModel::AllPointsDefined(int n, const int16_t* list) const {
    // FirstUndefinedPoint answers n when it finds none, so an empty list, or a negative n, counts
    // as wholly defined.
    return FirstUndefinedPoint(n, list) == std::max(n, 0);
}

int TFigureModel::FirstUndefinedPoint(int n, const int16_t* list) const {
    for (int i = 0; i < n; ++i)
        if (!IsPointDefined(list[i])) return i;
    return std::max(n, 0);
}

// Writes one direction only: the caller sets labelCode in attrs, and frees the point's former code
// if it had one.
void TFigureModel::MapLabel(int16_t code, int16_t point) {
    if (!IsValidLabelCode(code)) return;
    labelMap_[code] = point;
}

void TFigureModel::UnmapLabel(int16_t code) {
    if (!IsValidLabelCode(code)) return;
    labelMap_[code] = -1;
    // No free code may lie below freeHint_, because FreeLabelCode starts there. With the hint at
    // 7, freeing code 3 must bring it back to 3, or that code would not be found.
    if (code < freeHint_) freeHint_ = code;
}

// Finds the lowest free code but does not claim it, so a second call gives the same code until
// MapLabel takes it.
int16_t TFigureModel::FreeLabelCode() {
    for (int c = freeHint_; c < MaxPoints; ++c) {
        if (labelMap_[c] == -1) {
            freeHint_ = static_cast<int16_t>(c);
            return static_cast<int16_t>(c);
        }
    }
    // With every code taken, later searches end at once until UnmapLabel lowers the hint.
    freeHint_ = static_cast<int16_t>(MaxPoints);
    return -1;
}

// Succeeds without a change when the point already has the code, and refuses a code that belongs
// to another point. All tests come before the first write, so a refusal leaves both directions as
// they were.
bool TFigureModel::RelabelPoint(int16_t point, int16_t newCode) {
    if (!IsPointIndex(point) || !IsValidLabelCode(newCode)) return false;
    int16_t old = attrs[point].labelCode;
    if (old == newCode) return true;
    if (labelMap_[newCode] != -1) return false;
    // The old code is freed only while the map still names this point, since it may have passed to
    // another one.
    if (IsValidLabelCode(old) && labelMap_[old] == point) UnmapLabel(old);
    MapLabel(newCode, point);
    attrs[point].labelCode = newCode;
    return true;
}

// Frees the code in the map, yet attrs keeps it, so the slot still remembers its label while
// another point may take it.
void TFigureModel::ReleaseLabel(int16_t point) {
    if (IsPointIndex(point) && PointOfLabel(attrs[point].labelCode) == point)
        UnmapLabel(attrs[point].labelCode);
}

bool TFigureModel::SwapPointLabels(int16_t a, int16_t b) {
    if (!IsPointIndex(a) || !IsPointIndex(b)) return false;
    if (a == b) return true;
    int16_t ca = attrs[a].labelCode, cb = attrs[b].labelCode;
    attrs[a].labelCode = cb;
    attrs[b].labelCode = ca;
    // A code that is not valid has no map entry. Swapping with an unlabelled point thus simply
    // moves the one label across.
    if (IsValidLabelCode(ca)) labelMap_[ca] = b;
    if (IsValidLabelCode(cb)) labelMap_[cb] = a;
    return true;
}

// Appends to the text and answers 1 or 0, which lets the list methods add up how many labels were
// written.
int TFigureModel::LabelOf(int i, std::string& out) const {
    if (!IsPointIndex(i)) return 0;
    char text[LabelTextBytes];
    if (!LabelText(attrs[i].labelCode, text)) return 0;
    out += text;
    return 1;
}

int TFigureModel::LabelsText(const int16_t* list, std::string& out) const {
    int n = 0;
    // The index limit ends the walk in a list that lacks its closing -1.
    for (int i = 0; i <= MaxPoints && list[i] != -1; ++i)
        n += LabelOf(list[i], out);
    return n;
}

int TFigureModel::CommaLabelsText(const int16_t* list, std::string& out) const {
    int n = 0;
    for (int i = 0; i <= MaxPoints && list[i] != -1; ++i) {
        // Entries without a label are passed over before the comma is written, so they leave no
        // doubled or trailing commas.
        if (!IsPointIndex(list[i]) || !IsValidLabelCode(attrs[list[i]].labelCode)) continue;
        if (n > 0) out += ',';
        n += LabelOf(list[i], out);
    }
    return n;
}

// With lastPoint_ = 9, n = 5 and m = 3 the labels of points 5, 6 and 7 appear, followed by "...":
// the cut drops the newest of the n points, not the oldest.
void TFigureModel::LastLabelsText(std::string& out, int n, int m) const {
    n = std::min(n, lastPoint_ + 1);
    if (n <= 0) return;
    int shown = std::min(n, std::max(m, 0));
    for (int k = 0; k < shown; ++k)
        LabelOf(lastPoint_ - n + 1 + k, out);
    if (m < n) out += "...";
}

// A defined point counts towards n even if it has no valid label and so adds no text. The answer
// is false when the figure has fewer than n defined points.
bool TFigureModel::DefinedLabelsText(std::string& out, int n) const {
    int found = 0;
    for (int i = 0; i <= lastPoint_ && found < n; ++i) {
        if (!defined[i]) continue;
        LabelOf(i, out);
        ++found;
    }
    return found == n;
}

// When no point qualifies, lowest is MaxPoints and highest is -1, so the count must be looked at
// before they are used as codes.
int TFigureModel::DefinedLabelCodes(int& lowest, int& highest) const {
    int count = 0;
    lowest = MaxPoints;
    highest = -1;
    for (int i = 0; i <= lastPoint_; ++i) {
        if (!defined[i] || !IsValidLabelCode(attrs[i].labelCode)) continue;
        ++count;
        lowest = std::min<int>(lowest, attrs[i].labelCode);
        highest = std::max<int>(highest, attrs[i].labelCode);
    }
    return count;
}

// A single point gives its label on both sides of the hyphen. Codes between the two ends need not
// be in use.
int TFigureModel::DefinedLabelRange(std::string& out) const {
    int lo, hi;
    int count = DefinedLabelCodes(lo, hi);
    if (count == 0) return 0;
    char text[LabelTextBytes];
    LabelText(lo, text);
    out += text;
    out += '-';
    LabelText(hi, text);
    out += text;
    return count;
}

void TFigureModel::FaceLabelsText(std::string& out, int face, int cut) const {
    if (!IsFaceIndex(face)) return;
    // The labels are gathered in a bounded work text, as long as any face can need.
    constexpr size_t WorkBytes = 130;
    // The text may already hold something, so both limits count only what is added from here on.
    const size_t start = out.size();
    const TFaceRec& f = faces[face];
    int n = std::clamp<int>(f.count, 0, MaxFaceVertices);
    // Stops as soon as a label of the greatest length might no longer fit, which can be before the
    // last vertex.
    for (int k = 0; k < n && out.size() - start + LabelTextBytes <= WorkBytes; ++k)
        LabelOf(f.vertices[k], out);
    // The cut goes by characters and may split a label; a cut of 0 or below leaves the text whole.
    if (cut > 0 && out.size() - start > static_cast<size_t>(cut))
        out.resize(start + static_cast<size_t>(cut));
}

// Leaves the codes in codeScratch_, where the next parse overwrites them, and answers the index of
// the last one, not their number; -1 means none.
int16_t TFigureModel::ParseCodes(std::string_view text, int capacity) {
    textScratch_.assign(text);
    for (char& c : textScratch_)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    SplitLabelSublists(textScratch_);
    capacity = std::min(capacity, CodeScratchEntries - 1);
    if (capacity <= 0) return -1;
    return ParseLabelCodes(textScratch_, codeScratch_.data(), capacity);
}

// Turns codes into point indices and drops labels that no point has. A mark is kept only after a
// point, so leading marks and empty sublists vanish: point, mark, mark, point comes out with one
// mark between. The answer is the last index written.
int16_t TFigureModel::ParseLabelList(std::string_view text, int16_t* out, int capacity) {
    if (capacity < 0) return -1;
    int16_t last = ParseCodes(text, capacity);
    int w = -1;
    bool gotPoint = false;
    for (int i = 0; i <= last; ++i) {
        int16_t c = codeScratch_[i];
        if (c == LabelListMark) {
            if (gotPoint) out[++w] = LabelListMark;
            gotPoint = false;
            continue;
        }
        int16_t p = PointOfLabel(c);
        if (p < 0) continue;
        out[++w] = p;
        gotPoint = true;
    }
    // This mark goes at the capacity, not behind the last entry, so out needs capacity + 1 entries
    // and readers must go by the returned index.
    out[capacity] = LabelListMark;
    return static_cast<int16_t>(w);
}

// Marks are dropped and only defined points are kept, at most n of them. The list ends in -1, so
// out needs room for n + 1 entries.
int TFigureModel::ParseDefinedLabels(std::string_view text, int16_t* out, int n) {
    if (n < 0) return 0;
    int count = 0;
    if (n > 0) {
        int16_t last = ParseCodes(text, 2 * n + 1);
        for (int i = 0; i <= last && count < n; ++i) {
            int16_t c = codeScratch_[i];
            if (c == LabelListMark) continue;
            int16_t p = PointOfLabel(c);
            if (IsPointDefined(p)) out[count++] = p;
        }
    }
    out[count] = -1;
    return count;
}

// Answers the point of the first label and ignores whatever follows; a text that starts with a
// mark or has no label gives -1.
int16_t TFigureModel::FindLabel(std::string_view text) {
    // Dialog fields hand over texts of various lengths; only their start is looked at.
    text = text.substr(0, std::min(text.size(), FindLabelTextMax));
    constexpr int Room = 8;
    int16_t last = ParseCodes(text, Room);
    if (last < 0 || codeScratch_[0] == LabelListMark) return -1;
    return PointOfLabel(codeScratch_[0]);
}

int16_t TFigureModel::FindOnlyLabel(std::string_view text) {
    text = text.substr(0, std::min(text.size(), FindLabelTextMax));
    constexpr int Room = 8;
    int16_t last = ParseCodes(text, Room);
    // Closing marks do not count against the single label. After them exactly one code must
    // remain, so two labels give -1 here, where FindLabel would answer the first.
    while (last > 0 && codeScratch_[last] == LabelListMark)
        --last;
    if (last != 0 || codeScratch_[0] == LabelListMark) return -1;
    return PointOfLabel(codeScratch_[0]);
}

int TFigureModel::SelectLabels(std::string_view text) {
    // An empty text selects the points flagged in imageFlags and answers how many there are.
    if (text.empty()) {
        int n = 0;
        for (int i = 0; i < MaxPoints; ++i) {
            selected[i] = imageFlags[i];
            n += imageFlags[i] != 0;
        }
        return n;
    }
    std::fill(selected.begin(), selected.end(), uint8_t{0});
    // Goes through pointList, whose former contents are lost.
    int16_t last = ParseLabelList(text, pointList.data(), MaxPoints);
    for (int i = 0; i <= last; ++i) {
        int16_t p = pointList[i];
        if (p != LabelListMark && IsPointDefined(p)) selected[p] = 1;
    }
    // This is the length of the parsed list, so marks and undefined points count as well.
    return last + 1;
}

// The one way by which points are added. Room and a label are secured before lastPoint_ moves, so
// a failure adds no point. It answers the index, while AddPoint answers the label code.
int16_t TFigureModel::AppendPointSlot(int16_t code, bool isDefined) {
    if (lastPoint_ >= MaxPoints - 1) return -1;
    // A wanted code that is invalid or taken is no error: the lowest free one is used instead.
    if (!IsValidLabelCode(code) || labelMap_[code] != -1) code = FreeLabelCode();
    if (code < 0) return -1;
    int16_t i = ++lastPoint_;
    defined[i] = isDefined ? 1 : 0;
    // A reserved slot belongs to no group and lies on nothing, as in a figure read from
    // its file: an undone step's point that stood there leaves nothing a group's move
    // could carry along. Its parameter stays, as replays keep it.
    if (!isDefined) defs[i].Set(-1, -1, -1, -1, -1);
    attrs[i].labelCode = code;
    MapLabel(code, i);
    return i;
}

int16_t TFigureModel::AddPoint(Real x, Real y, int16_t group, int16_t code) {
    int16_t i = AppendPointSlot(code, true);
    if (i < 0) return -1;
    points[i] = TVec2(x, y);
    defs[i].Set(group, -1, -1, -1, -1);
    return attrs[i].labelCode;
}

int16_t TFigureModel::AddPoint3D(Real x, Real y, Real z, int16_t group, int16_t code) {
    if (points3.empty()) return -1;
    int16_t result = AddPoint(0, 0, group, code);
    // AddPoint answers a label code, so the new point's index has to come from lastPoint_.
    if (result >= 0) points3[lastPoint_] = TVec3(x, y, z);
    return result;
}

// Sets no coordinates, so the new points have whatever their slots held until they are placed.
// When the table or the labels run out, the points already added stay and the answer is below n.
int TFigureModel::AddPoints(int n, int16_t group, bool setLabel, uint8_t shown, int16_t mark) {
    int added = 0;
    for (; added < n; ++added) {
        int16_t i = AppendPointSlot(-1, true);
        if (i < 0) break;
        defs[i].Set(group, -1, -1, -1, -1);
        if (setLabel) {
            attrs[i].labelShown = shown;
            attrs[i].mark = mark;
        }
    }
    return added;
}

int16_t TFigureModel::PointNear(Real x, Real y, Real tol) const {
    // The lowest index wins among several points in reach, and as the comparison is strict a
    // tolerance of 0 finds nothing.
    for (int i = 0; i <= lastPoint_; ++i)
        if (defined[i] && fabsl(points[i].x - x) < tol && fabsl(points[i].y - y) < tol)
            return static_cast<int16_t>(i);
    return -1;
}

int16_t TFigureModel::PointNear3D(TVec3 p, Real tol) const {
    if (points3.empty()) return -1;
    for (int i = 0; i <= lastPoint_; ++i)
        if (Vec3TaxicabDistance(points3[i], p) < tol) return static_cast<int16_t>(i);
    return -1;
}

// --- object tables -----------------------------------------------------------------------

namespace {

// Objects: a release stops at an empty table; a claim takes the next entry as a new,
// hidden record (as a replay into fresh tables finds it, not with the point list of an
// object given back before), and at a full table changes nothing (the last real object
// stays as it is).
template <class Rec> bool ReserveTable(int16_t& last, int cap, int count, TObjectTable<Rec>& table) {
    if (count < 0) {
        // Releasing 5 from last = 2 gives max(-1, -3) = -1, an empty table. The records themselves
        // stay in place.
        last = static_cast<int16_t>(std::max(-1, last + count));
        return true;
    }
    int k = 0;
    for (; k < count && last < cap; ++k) {
        ++last;
        table[last] = Rec();
    }
    // A claim that meets the end of the table keeps what it got: 3 entries asked with room for 1
    // claims that one and answers false.
    return k == count;
}

} // namespace

// Positive counts claim and negative ones release, table by table. False means that some claim
// fell short, though the others were still made.
bool TFigureModel::ReserveObjects(int nPoints, int nSegments, int nCircles, int nHypercycles,
                                  int nHorocycles) {
    bool all = true;
    if (nPoints > 0) {
        // Undefined points with the next free labels, until the table is full.
        for (int k = 0; k < nPoints; ++k)
            if (AppendPointSlot(-1, false) < 0) {
                all = false;
                break;
            }
    } else {
        for (int k = 0; k < -nPoints && lastPoint_ >= 0; ++k) {
            int16_t code = attrs[lastPoint_].labelCode;
            // Releases from the end and frees each label only while the map still leads to this
            // point, so that a code already passed on keeps its new owner.
            if (IsValidLabelCode(code) && labelMap_[code] == lastPoint_) UnmapLabel(code);
            attrs[lastPoint_].labelCode = -1;
            defined[lastPoint_] = 0;
            --lastPoint_;
        }
    }
    if (capacities_.reservePointsOnly) return all;
    // The call stands before "&& all" so that it runs even when an earlier table fell short; the
    // other order would skip the remaining tables.
    all = ReserveTable(lastSegment_, SegmentCap(), nSegments, segments) && all;
    all = ReserveTable(lastCircle_, CircleCap(), nCircles, circles) && all;
    all = ReserveTable(lastHypercycle_, HypercycleCap(), nHypercycles, hypercycles) && all;
    // Horocycles are released like hypercycles: a failed horocycle step would
    // otherwise shift every later horocycle until the next replay.
    return ReserveTable(lastHorocycle_, HorocycleCap(), nHorocycles, horocycles) && all;
}

// Unlike ReserveTable this leaves the records as they stand and only moves the end past them. A
// negative n claims nothing and answers false.
bool TFigureModel::ClaimStandingSegments(int n) {
    const int room = std::max(0, SegmentCap() - lastSegment_);
    const int claimed = std::min(std::max(n, 0), room);
    lastSegment_ = static_cast<int16_t>(lastSegment_ + claimed);
    return claimed == n;
}

// Answers an index, so an empty table gives -1; the fill regions keep a plain list and their count
// is converted to match.
int TFigureModel::LastOf(TTable table) const {
    switch (table) {
    case TTable::Points:
        return lastPoint_;
    case TTable::Segments:
        return lastSegment_;
    case TTable::Circles:
        return lastCircle_;
    case TTable::Hypercycles:
        return lastHypercycle_;
    case TTable::Horocycles:
        return lastHorocycle_;
    case TTable::Faces:
        return lastFace_;
    case TTable::Surfaces:
        return lastSurface_;
    case TTable::FillRegions:
        return fillRegions.Count() - 1;
    case TTable::Count:
        break;
    }
    return -1;
}

// Gives the highest index a table may reach, not its number of entries, so it can be compared
// directly with LastOf.
int TFigureModel::CapOf(TTable table) const {
    switch (table) {
    case TTable::Points:
        return MaxPoints - 1;
    case TTable::Segments:
        return SegmentCap();
    case TTable::Circles:
        return CircleCap();
    case TTable::Hypercycles:
        return HypercycleCap();
    case TTable::Horocycles:
        return HorocycleCap();
    case TTable::Faces:
        return FaceCap();
    case TTable::Surfaces:
        return SurfaceCap();
    case TTable::FillRegions:
        return MaxFillRegions - 1;
    case TTable::Count:
        break;
    }
    return -1;
}

// Notes where each table ends now, in the form GiveBackTo takes to shorten the tables to this
// state later.
TFigureModel::TTableEnds TFigureModel::TableEnds() const {
    TTableEnds ends;
    for (int t = 0; t < TableCount; ++t)
        ends.last[static_cast<size_t>(t)] = LastOf(static_cast<TTable>(t));
    return ends;
}

namespace {

// Drops the listed points beyond `lastPoint`, keeping the order of the others.
template <size_t N> void ForgetPointsBeyond(int16_t (&list)[N], int16_t& count, int lastPoint) {
    // Entries move down within the list; kept is never ahead of k, so none is overwritten before
    // it is read. With lastPoint 6, the list 4, 9, 6 becomes 4, 6 with count 2.
    int kept = 0;
    for (int k = 0; k < count && k < static_cast<int>(N); ++k)
        if (list[k] <= lastPoint) list[kept++] = list[k];
    count = static_cast<int16_t>(kept);
}

} // namespace

void TFigureModel::GiveBackTo(const TTableEnds& ends) {
    const int pointEnd = std::max(ends[TTable::Points], -1);
    // Has to be noted before the points are released, because lastPoint_ changes there and the
    // pruning at the end depends on it.
    const bool pointsGone = lastPoint_ > pointEnd;
    // Points go through ReserveObjects since their labels must be freed too; for the other tables
    // it is enough to lower the last index.
    if (pointsGone) ReserveObjects(pointEnd - lastPoint_, 0, 0, 0, 0);
    auto shorten = [](int16_t& last, int end) {
        // Tables are only ever shortened: one that already ends earlier stays as it is.
        if (last > end) last = static_cast<int16_t>(std::max(end, -1));
    };
    shorten(lastSegment_, ends[TTable::Segments]);
    shorten(lastCircle_, ends[TTable::Circles]);
    shorten(lastHypercycle_, ends[TTable::Hypercycles]);
    shorten(lastHorocycle_, ends[TTable::Horocycles]);
    shorten(lastFace_, ends[TTable::Faces]);
    shorten(lastSurface_, ends[TTable::Surfaces]);
    if (fillRegions.Count() > ends[TTable::FillRegions] + 1)
        fillRegions.regions.resize(static_cast<size_t>(std::max(ends[TTable::FillRegions] + 1, 0)));
    if (!pointsGone) return;
    // A step may have put its new points on lines and circles made before it.
    for (int i = 0; i <= lastSegment_; ++i)
        ForgetPointsBeyond(segments[i].points, segments[i].count, pointEnd);
    for (int i = 0; i <= lastCircle_; ++i)
        ForgetPointsBeyond(circles[i].points, circles[i].count, pointEnd);
}

// Takes the current style and answers the new index, or -1 at a full table.
int16_t TFigureModel::AddSegment(int16_t a, int16_t b) {
    if (lastSegment_ >= SegmentCap()) return -1;
    int16_t i = ++lastSegment_;
    segments[i] = TSegmentRec(a, b, currentStyle.colour, currentStyle.width, currentStyle.style);
    return i;
}

int16_t TFigureModel::AddCircle(int16_t centre, int16_t point, Real arcDegrees) {
    if (lastCircle_ >= CircleCap()) return -1;
    int16_t i = ++lastCircle_;
    circles[i] = TCircleRec(centre, point, -1, -1, arcDegrees);
    circles[i].pen = currentStyle;
    // The slot may still hold the size of a circle given back before.
    circleSizes[i] = TCircleSize{};
    return i;
}

int16_t TFigureModel::AddFace(const TFaceRec& face) {
    if (lastFace_ >= FaceCap()) return -1;
    faces[++lastFace_] = face;
    return lastFace_;
}

int16_t TFigureModel::AddSurface(const TSurfaceRec& surface) {
    if (lastSurface_ >= SurfaceCap()) return -1;
    surfaces[++lastSurface_] = surface;
    return lastSurface_;
}

// Builds n corners and n sides, or nothing at all. Stride 2 with n = 5 gives the remainders 2, 4,
// 1, 3, 0 and one closed chain; with n = 6 they are 2, 4, 0, 2, 4, 0 and two triangles result. A
// stride that is a multiple of n joins each corner to itself.
int TFigureModel::AddPolygon(int n, int16_t group, int stride) {
    if (n < 1 || lastPoint_ + n > MaxPoints - 1 || lastSegment_ + n > SegmentCap()) return 0;
    // Every point takes a free label: count them before anything changes.
    int freeLabels = 0;
    // No free code lies below the hint, so counting can begin there.
    for (int c = freeHint_; c < MaxPoints && freeLabels < n; ++c)
        freeLabels += labelMap_[c] == -1;
    if (freeLabels < n) return 0;

    const int first = lastPoint_ + 1;
    AddPoints(n, group, false, 0, 0);
    long long b = stride % n;
    // The remainder takes the sign of the stride: -1 with n = 6 gives -1, which becomes 5.
    if (b < 0) b += n;
    int cycleStart = first;
    for (int i = 0; i < n; ++i) {
        int p = first + i;
        // Multiplied in long long, as the product of two ints might not fit an int. A remainder of
        // 0 closes the current chain on its first corner, and the next corner starts a new one.
        long long c = (static_cast<long long>(i + 1) * b) % n;
        int q = c == 0 ? cycleStart : p + 1;
        int16_t s = AddSegment(static_cast<int16_t>(p), static_cast<int16_t>(q));
        if (IsHyperbolic()) HyperbolicSegmentCurve(s, static_cast<int16_t>(p), static_cast<int16_t>(q));
        if (IsSpherical()) SphericalSegmentCurve(s, static_cast<int16_t>(p), static_cast<int16_t>(q));
        if (c == 0) cycleStart = p + 1;
    }
    return n;
}

// Works from the points as they stand now, so it has to be run again when either of them moves.
void TFigureModel::HyperbolicSegmentCurve(int segment, int16_t a, int16_t b) {
    if (segment < 0 || segment >= segmentCurves.size()) return;
    if (a < 0 || a >= MaxPoints || b < 0 || b >= MaxPoints) return;
    TModelCurve& curve = segmentCurves[segment];
    curve.refs[0] = a;
    curve.refs[1] = b;
    curve.refs[2] = -1;
    TGeodesic g;
    // On failure the new references stay recorded, beside the kind and points of the earlier
    // curve.
    if (HypGeodesic(hypModel, points[a], points[b], g) != 0) return;
    // Kind 1 is a straight line between the two ends; kind 0 is an arc, for which the third point
    // is the centre.
    curve.kind = g.straight ? 1 : 0;
    curve.points[0] = g.end[0];
    curve.points[1] = g.end[1];
    curve.points[2] = g.centre;
}

// Describes the great circle by its start, its pole and the direction in which it leaves the
// start. For p = (1, 0, 0) and q = (0, 1, 0) the pole is (0, 0, 1), the tangent (0, 1, 0) and the
// angle a quarter turn. A failure leaves the record unchanged.
bool TFigureModel::SphericalSegmentCurve(int segment, int16_t a, int16_t b) {
    if (segment < 0 || segment >= segmentGreatCircles.size() || points3.empty()) return false;
    if (a < 0 || a >= MaxPoints || b < 0 || b >= MaxPoints) return false;
    TVec3 p = points3[a], q = points3[b];
    TVec3 pole = Vec3Cross(p, q);
    if (!Vec3Normalize(pole)) return false; // equal or opposite points
    TGreatCircleRec& rec = segmentGreatCircles[segment];
    rec.start = p;
    rec.pole = pole;
    rec.tangent = Vec3Cross(pole, p);
    Vec3Normalize(rec.tangent);
    // Rounding can push the quotient just past 1 or -1, where acosl would give a NaN.
    Real cosA = std::clamp(Vec3Dot(p, q) / sqrtl(Vec3Dot(p, p) * Vec3Dot(q, q)), Real(-1), Real(1));
    rec.angle = acosl(cosA);
    return true;
}

void TFigureModel::HypercycleCurve(int n, int16_t segment, int16_t point) {
    if (n < 0 || n >= hypercycleCurves.size()) return;
    TModelCurve& curve = hypercycleCurves[n];
    // The references are recorded before the checks that may end the method, because
    // HypercycleName builds the name from them.
    curve.refs[0] = segment;
    curve.refs[1] = point;
    curve.refs[2] = -1;
    if (segment < 0 || segment >= segmentCurves.size() || point < 0 || point >= MaxPoints) return;
    const TModelCurve& base = segmentCurves[segment];
    if (hypModel == THypModel::HalfPlane && base.kind == 1) {
        // About a vertical line the points at one distance from it lie on a ray from
        // its foot; the circle through its end at infinity would be too large to draw.
        const TVec2 foot = base.points[0].y <= base.points[1].y ? base.points[0] : base.points[1];
        TVec2 d = points[point] - foot;
        // A point on the foot itself gives no direction, so the ray goes straight up.
        if (!Vec2Normalize(&d)) d = TVec2(0, 1);
        curve.kind = 1;
        curve.points[0] = foot;
        curve.points[1] = foot + FarAway * d;
        curve.points[2] = foot;
        return;
    }
    curve.points[0] = base.points[0];
    curve.points[1] = base.points[1];
    TVec2 centre;
    // The curve is the circle through the two ends of the base segment's curve and the given
    // point. When these lie on one line there is no such circle, and the curve is kept as
    // straight.
    curve.kind = Vec2Circumcenter(curve.points[0], curve.points[1], points[point], &centre) ? 0 : 1;
    curve.points[2] = centre;
}

void TFigureModel::HorocycleCurve(int n, int16_t a, int16_t b, int16_t c) {
    if (n < 0 || n >= horocycleCurves.size()) return;
    TModelCurve& curve = horocycleCurves[n];
    curve.refs[0] = a;
    curve.refs[1] = b;
    curve.refs[2] = c;
    if (a < 0 || a >= MaxPoints || b < 0 || b >= MaxPoints || c < 0 || c >= MaxPoints) return;
    const TVec2 C = points[c];
    TVec2 A = points[a], B = points[b];
    // Two equal points give no direction for the steps below, so the earlier curve stays, though
    // under the new references.
    if (Near(A, B)) return;
    // A and B are moved as the motion that brings C to the origin moves them; there the curve is
    // simple to write down, and MoveFromOrigin takes its points back.
    MoveToOrigin(hypModel, C, A);
    MoveToOrigin(hypModel, C, B);
    // For A = (0, 0) and B = (1, 0) this gives u = (0, 1).
    TVec2 u(-(B.y - A.y), B.x - A.x); // B - A turned by +90 degrees
    if (!Vec2Normalize(&u)) return;
    // In this frame the horocycle is the circle of radius 1/2 about u/2.
    TVec2 half = 0.5L * u;
    // A second point of that circle beside u: for u = (1, 0) it is (0.5, 0.5), which is 1/2 away
    // from the centre (0.5, 0). With C, three points fix the circle after the way back.
    TVec2 third = half + TVec2(-half.y, half.x);
    MoveFromOrigin(hypModel, C, u);
    MoveFromOrigin(hypModel, C, third);
    curve.points[0] = u;
    curve.points[1] = third;
    TVec2 centre;
    curve.kind = Vec2Circumcenter(C, u, third, &centre) ? 0 : 1;
    curve.points[2] = centre;
}

void TFigureModel::CircleName(int n, std::string& out) const {
    if (!IsCircleIndex(n)) return;
    LabelOf(circles[n].centre, out);
    LabelOf(circles[n].points[0], out);
}

void TFigureModel::SegmentName(int n, std::string& out) const {
    if (!IsSegmentIndex(n)) return;
    LabelOf(segments[n].points[0], out);
    LabelOf(segments[n].LastPoint(), out);
}

void TFigureModel::HypercycleName(int n, std::string& out) const {
    // The name comes from the references of the curve, which only a hyperbolic figure keeps.
    if (!IsHypercycleIndex(n) || n >= hypercycleCurves.size()) return;
    const TModelCurve& curve = hypercycleCurves[n];
    // Gives the base segment's two end labels, a comma and the point's label in brackets; a
    // segment reference out of range leaves the first part empty.
    out += '(';
    if (curve.refs[0] >= 0 && curve.refs[0] < segments.size()) {
        LabelOf(segments[curve.refs[0]].points[0], out);
        LabelOf(segments[curve.refs[0]].LastPoint(), out);
    }
    out += ',';
    LabelOf(curve.refs[1], out);
    out += ')';
}

void TFigureModel::HorocycleName(int n, std::string& out) const {
    if (!IsHorocycleIndex(n) || n >= horocycleCurves.size()) return;
    const TModelCurve& curve = horocycleCurves[n];
    out += '(';
    LabelOf(curve.refs[0], out);
    LabelOf(curve.refs[1], out);
    out += ',';
    LabelOf(curve.refs[2], out);
    out += ')';
}

// --- style, counters, measurement texts ---------------------------------------------------

void TFigureModel::SetCurrentStyle(const TStep& step, int k) {
    // A style takes the three references k to k + 2; when they do not fit in the step, the current
    // style stays.
    if (k < 0 || k + 2 >= StepRefCount) return;
    currentStyle = step.GetStyle(k);
}

int16_t TFigureModel::NextGroup() {
    // Stops at 32767 instead of overflowing, after which further groups share that number.
    if (groupCounter_ < std::numeric_limits<int16_t>::max()) ++groupCounter_;
    return groupCounter_;
}

// Answers the group common to all the points, else PointGroupFixed. With lowest = 1, groups 5, 5
// give 5, while 5, 7 or 0, 0 give PointGroupFixed, as does an empty list or an index that is no
// point.
int16_t GroupRule(const TFigureModel& model, const int16_t* points, int n, int16_t lowest) {
    if (n <= 0) return PointGroupFixed;
    int16_t group = PointGroupFixed;
    for (int i = 0; i < n; ++i) {
        if (!model.IsPointIndex(points[i])) return PointGroupFixed;
        const int16_t g = model.defs[points[i]].group;
        if (g < lowest || (i > 0 && g != group)) return PointGroupFixed;
        group = g;
    }
    return group;
}

// Each measurement text rewritten in the scratch text; a list that may change takes
// the rewritten texts. Returns how many texts would pass 60 characters.
template <class Labels, class Rewrite>
int RewriteMeasures(Labels& measures, std::string& scratch, Rewrite rewrite) {
    int tooLong = 0;
    for (auto& m : measures) {
        scratch.assign(m.Text());
        TRenameResult r = rewrite(scratch);
        // A list passed as const is only tried out, which is how the two Accept methods learn the
        // outcome without changing a text.
        if constexpr (!std::is_const_v<Labels>)
            if (r == TRenameResult::Renamed) m.SetText(scratch);
        // A text that would grow too long stays as it was while the others are still rewritten, so
        // all or none needs the matching Accept method asked first.
        tooLong += r == TRenameResult::TooLong;
    }
    return tooLong;
}

bool TFigureModel::MeasuresAcceptRename(int16_t oldCode, int16_t newCode) const {
    auto rename = [&](std::string& s) { return RenameLabelInFormula(s, oldCode, newCode); };
    return RewriteMeasures(measures, measureScratch_, rename) == 0;
}

bool TFigureModel::MeasuresAcceptSwap(int16_t codeA, int16_t codeB) const {
    auto swap = [&](std::string& s) { return SwapLabelsInFormula(s, codeA, codeB); };
    return RewriteMeasures(measures, measureScratch_, swap) == 0;
}

int TFigureModel::RenameInMeasures(int16_t oldCode, int16_t newCode) {
    // A text attached to the point follows its label.
    for (TTextLabel& m : measures)
        if (oldCode >= 0 && m.attachment == oldCode) m.attachment = newCode;
    auto rename = [&](std::string& s) { return RenameLabelInFormula(s, oldCode, newCode); };
    return RewriteMeasures(measures, measureScratch_, rename);
}

int TFigureModel::SwapInMeasures(int16_t codeA, int16_t codeB) {
    for (TTextLabel& m : measures) {
        // Without two proper codes no attachment is exchanged; the formulas are still handed to
        // the swap below.
        if (codeA < 0 || codeB < 0) break;
        // The else matters: a text just moved from codeA to codeB would otherwise be turned
        // straight back.
        if (m.attachment == codeA)
            m.attachment = codeB;
        else if (m.attachment == codeB)
            m.attachment = codeA;
    }
    auto swap = [&](std::string& s) { return SwapLabelsInFormula(s, codeA, codeB); };
    return RewriteMeasures(measures, measureScratch_, swap);
}

TTextLabel& TFigureModel::AddMeasure(std::string_view formula, int16_t kind, bool shown,
                                     const TMeasureFrame& frame) {
    TTextLabel label;
    label.SetText(formula);
    label.number = static_cast<int16_t>(measures.size());
    label.attachment = AttachViewFrame;
    label.shown = shown ? 1 : 0;
    // Kind -4 gives form 1, kinds below it such as -7 give form 2, and -9 as well as everything
    // above -4 gives 0.
    label.displayForm = kind == -4 ? 1 : (kind < -4 && kind != -9) ? 2 : 0;
    label.xLeft = frame.left + 3 * frame.pixel;
    if (measures.empty()) {
        label.yTop = frame.top - 3 * frame.pixel;
    } else {
        const Real last = measures.back().yTop;
        label.yTop = last - frame.lineHeight;
        // If the new line would reach below the frame, it goes above the last text instead. With
        // the last text at 2, line height 1 and bottom 0.5, the place at 1 would end at 0, so the
        // text goes to 3.
        if (label.yTop - frame.lineHeight < frame.bottom) label.yTop = last + frame.lineHeight;
    }
    return measures.emplace_back(label);
}

// Stacks the texts downwards in list order from the top left corner. Unlike AddMeasure it does not
// look at the frame's bottom.
void TFigureModel::ResetMeasurePositions(const TMeasureFrame& frame) {
    Real y = frame.top - 3 * frame.pixel;
    for (TTextLabel& m : measures) {
        m.attachment = AttachViewFrame;
        m.xLeft = frame.left + 3 * frame.pixel;
        m.yTop = y;
        y -= frame.lineHeight;
    }
}

// Empties the tables by their last indices and leaves the object records where they are.
// Measurement texts and fill regions are not touched.
int16_t TFigureModel::ResetObjectTables() {
    // The 3-D windows keep each slot's label code with its position: a condensed
    // document's first step gives its points back the labels their slots hold.
    const bool keepCodes = IsThreeDimensional();
    for (int i = 0; i < MaxPoints; ++i) {
        if (!keepCodes) attrs[i].labelCode = -1;
        defined[i] = 0;
        // Cleared even where attrs keeps its codes, so a kept code counts as free until a point
        // claims it.
        labelMap_[i] = -1;
        // A replay's first repeated transformation finds no images of an earlier pass.
        imageFlags[i] = 0;
    }
    // With the whole map cleared, the lowest free code is 0 again.
    freeHint_ = 0;
    lastPoint_ = lastSegment_ = lastCircle_ = lastHypercycle_ = lastHorocycle_ = lastFace_ = lastSurface_ =
        -1;
    groupCounter_ = 0;
    return PointSlotCount;
}

void TFigureModel::ClearForNewDocument() {
    ResetObjectTables();
    for (int i = 0; i < attrs.size(); ++i) {
        TPointAttr& a = attrs[i];
        // Done for every geometry here, including those whose codes the reset has just kept.
        a.labelCode = -1;
        a.labelShown = 1;
        a.mark = PointMarkColourDot;
        a.offsetX = a.offsetY = 0;
        // A whole new record also replaces the parameter, which Set leaves standing.
        defs[i] = TPointDef(-1, -1, -1, -1, -1);
    }
    randomFigureFlag = false;
}

} // namespace kv
