#pragma once
// The figure of a construction window as a value: the point tables with their label
// map, the object tables that steps fill, the measurement texts and the small state
// the executors share. A window owns one; the replay rebuilds the tables from the
// history into it, and tests drive it without any window.
//
// Every table is allocated once, in the constructor, with the capacities of the
// window kind, and never grows: replaying a figure allocates nothing.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/model/FillRegions.h"
#include "kernel/Capacities.h"
#include "kernel/LabelCode.h"
#include "kernel/PenAttr.h"
#include "kernel/Records.h"
#include "kernel/Sphere.h"
#include "kernel/Vec2.h"
#include "kernel/Vec3.h"
#include "view/Hyperbolic.h"

namespace kv {

// How the elements of a fixed table come into being. Every table's memory is
// allocated once, when it is made. AtOnce builds (value-initialises) every element
// then. OnDemand builds an element the first time it is reached for writing, with
// every element below it, so that an object table costs only the pages its figure
// uses: a window's tables are megabytes, most figures fill a few entries. Reading an
// element not yet built gives the value it would have been built with. Its elements
// are reached one by one through the index (or all at once through the whole-table
// accessors, which build every element first), never by pointer arithmetic from one
// element to the next.
enum class TTableBuild { AtOnce, OnDemand };

// A table of fixed size: indexable like an array, never resized.
template <class T, TTableBuild Build = TTableBuild::AtOnce> class TFixedTable {
public:
    TFixedTable() = default;
    explicit TFixedTable(int size) : size_(size > 0 ? size : 0) {
        if (size_ == 0) return;
        data_ = static_cast<T*>(
            ::operator new (sizeof(T) * static_cast<size_t>(size_), std::align_val_t{alignof(T)}));
        if constexpr (Build == TTableBuild::AtOnce) BuildThrough(size_ - 1);
    }
    TFixedTable(TFixedTable&& other) noexcept
        : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)),
          built_(std::exchange(other.built_, 0)) {}
    TFixedTable& operator=(TFixedTable&& other) noexcept {
        if (this != &other) {
            Release();
            data_ = std::exchange(other.data_, nullptr);
            size_ = std::exchange(other.size_, 0);
            built_ = std::exchange(other.built_, 0);
        }
        return *this;
    }
    TFixedTable(const TFixedTable&) = delete;
    TFixedTable& operator=(const TFixedTable&) = delete;
    ~TFixedTable() { Release(); }

    T& operator[](int i) {
        if constexpr (Build == TTableBuild::OnDemand)
            if (i >= built_) [[unlikely]]
                BuildThrough(std::min(i, size_ - 1));
        return data_[i];
    }
    const T& operator[](int i) const {
        if constexpr (Build == TTableBuild::OnDemand)
            if (i >= built_ && i < size_) [[unlikely]]
                return Blank();
        return data_[i];
    }
    int size() const { return size_; }
    bool empty() const { return size_ == 0; }
    T* data() { return BuiltAll(); }
    const T* data() const { return BuiltAll(); }
    T* begin() { return BuiltAll(); }
    T* end() { return BuiltAll() + size_; }
    const T* begin() const { return BuiltAll(); }
    const T* end() const { return BuiltAll() + size_; }
    std::span<T> span() { return {BuiltAll(), static_cast<size_t>(size_)}; }
    std::span<const T> span() const { return {BuiltAll(), static_cast<size_t>(size_)}; }

private:
    // Builds the elements up to and including i (below the size). A model belongs to
    // one thread, so building from a const accessor is safe.
    [[gnu::noinline]] void BuildThrough(int i) const {
        for (; built_ <= i; ++built_)
            ::new (static_cast<void*>(data_ + built_)) T();
    }
    T* BuiltAll() const {
        if constexpr (Build == TTableBuild::OnDemand)
            if (built_ < size_) BuildThrough(size_ - 1);
        return data_;
    }
    [[gnu::noinline]] static const T& Blank() {
        static const T blank{};
        return blank;
    }
    void Release() {
        if constexpr (!std::is_trivially_destructible_v<T>)
            for (int i = 0; i < built_; ++i)
                data_[i].~T();
        if (data_) ::operator delete (data_, std::align_val_t{alignof(T)});
        data_ = nullptr;
        size_ = built_ = 0;
    }

    T* data_ = nullptr;
    int size_ = 0;
    mutable int built_ = 0; // elements [0, built_) exist
};

// The object tables a step appends to.
template <class T> using TObjectTable = TFixedTable<T, TTableBuild::OnDemand>;

// The geometry a figure lives in; it decides which curve records the tables carry.
enum class TFigureGeometry { Euclidean, Hyperbolic, Spherical, Space };

// A great circle through two points of the sphere, as the spherical window draws it.
struct TGreatCircleRec {
    TVec3 start;    // the first point
    TVec3 tangent;  // unit tangent at the start, towards the second point
    TVec3 pole;     // unit(first x second)
    Real angle = 0; // the arc from the first to the second point, radians
};

// Sizes of the object tables. The defaults are those of the plane window.
struct TFigureCapacities {
    int segments = MaxSegments;
    int circles = MaxCircles;
    int hypercycles = MaxHypercycles;
    int horocycles = MaxHorocycles;
    int faces = MaxPolygons; // polygons in plane windows, faces in solid windows
    int surfaces = 0;        // curved objects of the solid and spherical windows
    TFigureGeometry geometry = TFigureGeometry::Euclidean;
    // The solid window reserves points only.
    bool reservePointsOnly = false;

    static TFigureCapacities Plane(bool hyperbolic = false);
    static TFigureCapacities Solid();
    static TFigureCapacities Spherical();
};

// Format version of current documents.
inline constexpr int16_t CurrentFormatVersion = 14;
// Steps of a sampled ellipse or hyperbola.
inline constexpr int16_t DefaultCurveSampleCount = 150;
// ResetObjectTables answers with the number of point slots it cleared.
inline constexpr int16_t PointSlotCount = MaxPoints;
// The longest label text FindLabel looks at; the dialogs pass at most 29 characters.
inline constexpr size_t FindLabelTextMax = 40;

// Where measurement texts attached to the view frame are laid out: the view's
// left, top and bottom edges, the size of a pixel and the line height, all in
// world units.
struct TMeasureFrame {
    Real left = 0, top = 0, bottom = 0;
    Real pixel = 0;
    Real lineHeight = 0;
};

class TFigureModel {
public:
    explicit TFigureModel(const TFigureCapacities& capacities = TFigureCapacities{});
    TFigureModel(const TFigureModel&) = delete;
    TFigureModel& operator=(const TFigureModel&) = delete;

    const TFigureCapacities& Capacities() const { return capacities_; }
    // Distinct for every model made in the process: a model read in or lent in place
    // of another is never taken for it, even at the same address.
    uint64_t Serial() const { return serial_; }
    // What is derived from the figure as a whole (the window's index of it) is kept
    // while this count stands. Whoever changes the figure outside the element-wise
    // executors counts it once: a replay, a step run or given back, a commit, each
    // move of a drag, a figure put in place by a command or a dialog. The tables do
    // not count their own writes, so that a replay pays nothing per element.
    void NoteChange() { ++changes_; }
    uint64_t Changes() const { return changes_; }
    TFigureGeometry Geometry() const { return capacities_.geometry; }
    bool IsHyperbolic() const { return capacities_.geometry == TFigureGeometry::Hyperbolic; }
    bool IsSpherical() const { return capacities_.geometry == TFigureGeometry::Spherical; }
    bool IsThreeDimensional() const {
        return capacities_.geometry == TFigureGeometry::Spherical ||
               capacities_.geometry == TFigureGeometry::Space;
    }
    // Highest usable index of each table (capacity - 1).
    int SegmentCap() const { return capacities_.segments - 1; }
    int CircleCap() const { return capacities_.circles - 1; }
    int HypercycleCap() const { return capacities_.hypercycles - 1; }
    int HorocycleCap() const { return capacities_.horocycles - 1; }
    int FaceCap() const { return capacities_.faces - 1; }
    int SurfaceCap() const { return capacities_.surfaces - 1; }

    // --- point tables (MaxPoints slots each) ---------------------------------------
    // Plane coordinates; in 3-D windows the projected points.
    TFixedTable<TVec2> points;
    // 3-D coordinates (3-D windows only; empty otherwise).
    TFixedTable<TVec3> points3;
    TFixedTable<uint8_t> defined;
    TFixedTable<uint8_t> visible; // all 1 at construction; 0: neither drawn nor exported
    TFixedTable<uint8_t> selected;
    TFixedTable<uint8_t> imageFlags; // points the last image-making step made or took
    // Point attributes. The label code in them changes only through this class.
    TFixedTable<TPointAttr> attrs;
    TFixedTable<TPointDef> defs;
    // Pixel positions of the points in 3-D windows.
    TFixedTable<int32_t> screenX, screenY;
    // The point list SelectLabels fills (MaxPoints + 1 entries).
    TFixedTable<int16_t> pointList;

    int16_t LastPoint() const { return lastPoint_; }
    // 0 <= i <= last point index.
    bool IsPointIndex(int i) const { return i >= 0 && i <= lastPoint_; }
    // A valid point index whose point is defined.
    bool IsPointDefined(int i) const { return IsPointIndex(i) && defined[i] != 0; }
    bool AllPointsDefined(int n, const int16_t* list) const;
    // The position of the first undefined point of the list, n when all are defined.
    int FirstUndefinedPoint(int n, const int16_t* list) const;

    // --- labels -------------------------------------------------------------------
    // The point carrying a label code, -1 for a free or invalid code.
    int16_t PointOfLabel(int code) const { return IsValidLabelCode(code) ? labelMap_[code] : int16_t{-1}; }
    // The label code of point i, -1 for an invalid index.
    int16_t LabelCodeOf(int i) const { return i >= 0 && i < MaxPoints ? attrs[i].labelCode : int16_t{-1}; }
    // The first label code not in use, -1 when all are. Keeps a hint below which
    // every code is taken, so that adding points one by one stays linear.
    int16_t FreeLabelCode();
    // Moves a label: the old code becomes free, the point carries the new one. False
    // (nothing changed) for an invalid point or code, or a new code in use elsewhere.
    bool RelabelPoint(int16_t point, int16_t newCode);
    // The two points exchange their label codes. False for an invalid point.
    bool SwapPointLabels(int16_t a, int16_t b);
    // The point's label becomes free for new points; the point keeps it in its record.
    void ReleaseLabel(int16_t point);

    // Label texts. Each appends to `out`.
    // Point i's display label; 0 and nothing appended for an invalid index.
    int LabelOf(int i, std::string& out) const;
    void AppendLabel(std::string& out, int i) const { LabelOf(i, out); }
    // The labels of a list ended by -1, without separators; returns how many.
    int LabelsText(const int16_t* list, std::string& out) const;
    // The valid labels of a list ended by -1, separated by ","; returns how many.
    int CommaLabelsText(const int16_t* list, std::string& out) const;
    // The labels of the last n points, at most m of them, then "..." when m < n.
    void LastLabelsText(std::string& out, int n, int m) const;
    // The labels of the first n defined points; true when n were found.
    bool DefinedLabelsText(std::string& out, int n) const;
    // Lowest and highest label code among the defined points joined by "-";
    // returns the number of defined points (0 and nothing appended when none).
    int DefinedLabelRange(std::string& out) const;
    // The same codes; returns the number of defined points with a label.
    int DefinedLabelCodes(int& lowest, int& highest) const;
    // The labels of a face's vertices, cut to `cut` characters when positive.
    void FaceLabelsText(std::string& out, int face, int cut) const;

    // Typed label lists. The text is read, not changed.
    // Codes become points; codes without a point are skipped; LabelListMark follows
    // only a token that gave a point. out holds capacity + 1 entries; out[capacity]
    // becomes LabelListMark. Returns the index of the last entry written, -1 when none.
    int16_t ParseLabelList(std::string_view text, int16_t* out, int capacity);
    // Only defined points, at most n, the list ended by -1 (out holds n + 1 entries).
    // Returns the number of points.
    int ParseDefinedLabels(std::string_view text, int16_t* out, int n);
    // The point of the first label of the text (looked at up to FindLabelTextMax
    // characters), -1 when there is none or it has no point.
    int16_t FindLabel(std::string_view text);
    // The point of a text that names exactly one label, -1 for none, several or a
    // label without a point.
    int16_t FindOnlyLabel(std::string_view text);
    // Clears the selection and selects the listed defined points; an empty text
    // copies the image flags into the selection. Returns the number of entries.
    int SelectLabels(std::string_view text);

    // --- points -------------------------------------------------------------------
    // A defined plane point after the last one; a negative, invalid or taken code
    // means the first free code. The point keeps the parameter of its TPointDef.
    // Returns the code, or -1 (nothing changed) when the table or the labels are full.
    int16_t AddPoint(Real x, Real y, int16_t group, int16_t code);
    int16_t AddPoint3D(Real x, Real y, Real z, int16_t group, int16_t code);
    // Registers the n slots after the last point as defined points with the next
    // free labels (their coordinates already stand in the table). With setLabel also
    // the shown byte and the mark. Returns how many were added (fewer at the cap).
    int AddPoints(int n, int16_t group, bool setLabel, uint8_t shown, int16_t mark);
    // The first defined point with |dx| < tol and |dy| < tol, -1 when none.
    int16_t PointNear(Real x, Real y, Real tol) const;
    // The first point 0..last (defined or not) within taxicab distance tol, -1.
    int16_t PointNear3D(TVec3 p, Real tol) const;

    // --- object tables -------------------------------------------------------------
    TObjectTable<TSegmentRec> segments;
    TObjectTable<TCircleRec> circles;
    TObjectTable<TCircleSize> circleSizes;
    TObjectTable<TSegmentRec> hypercycles;
    TObjectTable<TSegmentRec> horocycles;
    TObjectTable<TFaceRec> faces;
    TObjectTable<TSurfaceRec> surfaces;
    // Hyperbolic windows: the model curve of each segment, hypercycle and horocycle.
    TObjectTable<TModelCurve> segmentCurves;
    TObjectTable<TModelCurve> hypercycleCurves;
    TObjectTable<TModelCurve> horocycleCurves;
    // Spherical windows: the great-circle record of each segment, and the frame of
    // each circle, made with the circle and again by every replay; painters and hit
    // tests only read them.
    TObjectTable<TGreatCircleRec> segmentGreatCircles;
    TObjectTable<TSphCircleFrame> circleFrames;

    int16_t LastSegment() const { return lastSegment_; }
    int16_t LastCircle() const { return lastCircle_; }
    int16_t LastHypercycle() const { return lastHypercycle_; }
    int16_t LastHorocycle() const { return lastHorocycle_; }
    int16_t LastFace() const { return lastFace_; }
    int16_t LastSurface() const { return lastSurface_; }
    bool IsSegmentIndex(int i) const { return i >= 0 && i <= lastSegment_; }
    bool IsCircleIndex(int i) const { return i >= 0 && i <= lastCircle_; }
    bool IsHypercycleIndex(int i) const { return i >= 0 && i <= lastHypercycle_; }
    bool IsHorocycleIndex(int i) const { return i >= 0 && i <= lastHorocycle_; }
    bool IsFaceIndex(int i) const { return i >= 0 && i <= lastFace_; }
    bool IsSurfaceIndex(int i) const { return i >= 0 && i <= lastSurface_; }

    // --- every table a step appends to, in one list --------------------------------------
    // A step transaction records where each ends and gives back what a failing step
    // left beyond. A kind that adds a table adds it here, and to LastOf and GiveBackTo.
    // The 3-D points share the points' end.
    enum class TTable : uint8_t {
        Points,
        Segments,
        Circles,
        Hypercycles,
        Horocycles,
        Faces, // the polygons of plane windows
        Surfaces,
        FillRegions,
        Count
    };
    static constexpr int TableCount = static_cast<int>(TTable::Count);
    struct TTableEnds {
        std::array<int, TableCount> last{};
        int operator[](TTable t) const { return last[static_cast<size_t>(t)]; }
        bool operator==(const TTableEnds&) const = default;
    };
    // The last used index of a table, -1 when it is empty.
    int LastOf(TTable table) const;
    // The highest index a table can hold (-1: the kind has no such table).
    int CapOf(TTable table) const;
    TTableEnds TableEnds() const;
    // Drops everything beyond the ends: points beyond theirs lose their labels and
    // leave the lists of the lines and circles that stay, as if never made. Entries
    // up to the ends keep what they hold.
    void GiveBackTo(const TTableEnds& ends);

    // Claims (positive) or gives back (negative) table slots so that a step's objects
    // keep their indices at every replay. A release stops at an empty table; a claim
    // takes new, hidden records and at a full table changes no existing entry. False
    // when a claim did not get all it asked for.
    bool ReserveObjects(int points, int segments, int circles, int hypercycles, int horocycles);
    // Claims the next n segment records as they stand in the table, for a replay that
    // finds the lines it made still there; false when the table had no room for all.
    bool ClaimStandingSegments(int n);
    // Appends a segment in the current style; -1 when the table is full.
    int16_t AddSegment(int16_t a, int16_t b);
    // Appends a circle (centre, first point, arc degrees) in the current style; -1
    // when the table is full.
    int16_t AddCircle(int16_t centre, int16_t point, Real arcDegrees);
    // Appends a face or polygon record; -1 when the table is full.
    int16_t AddFace(const TFaceRec& face);
    int16_t AddSurface(const TSurfaceRec& surface);
    // n points after the last and n segments joining them in cycles of stride b
    // (b = 1: one closed polygon). Returns n, or 0 and nothing changed when n points,
    // n labels or n segments do not fit or n < 1.
    int AddPolygon(int n, int16_t group, int stride);

    // Curves of objects from their defining points (coordinates must be in place).
    // Segment model curve: points[0], points[1] the ideal ends, points[2] the centre
    // of the carrying circle; kind 1 for a straight geodesic; refs a, b.
    void HyperbolicSegmentCurve(int segment, int16_t a, int16_t b);
    // Great-circle record of a segment; false (record left as it was) when the points
    // are equal or opposite.
    bool SphericalSegmentCurve(int segment, int16_t a, int16_t b);
    // Hypercycle: refs segment, point; points[0], points[1] the base line's ends,
    // points[2] the centre of the circle through them and the point; kind 1 straight.
    void HypercycleCurve(int n, int16_t segment, int16_t point);
    // Horocycle: refs a, b, c; points[0] the ideal point, points[1] the third point of
    // the frame, points[2] the centre of the circle through c and those two.
    void HorocycleCurve(int n, int16_t a, int16_t b, int16_t c);

    // Names for lists and step texts; an index outside its table appends nothing.
    void CircleName(int n, std::string& out) const;
    void SegmentName(int n, std::string& out) const;
    void HypercycleName(int n, std::string& out) const;
    void HorocycleName(int n, std::string& out) const;

    // The filled regions (document state: a replay keeps them).
    TFillRegionList fillRegions;

    // --- style and counters -----------------------------------------------------------
    TPenAttr currentStyle{0, 1, 0};
    // From the style triple in references k..k+2 of a step, each plus 1; nothing
    // when the triple does not fit in the references.
    void SetCurrentStyle(const TStep& step, int k);
    // The next point-group number (raised before each group a step adds).
    int16_t NextGroup();
    int16_t GroupCounter() const { return groupCounter_; }
    void SetGroupCounter(int16_t value) { groupCounter_ = value; }

    // --- the measurement texts -----------------------------------------------------------
    std::vector<TTextLabel> measures;
    // Appends a measurement text attached to the view frame: display form 1 for a
    // point result (kind -4), 2 for kinds below -4 other than -9, else 0. The first
    // stands 3 pixels inside the top-left corner, each later one a line below the
    // last, or a line above it when that would leave less than a line above the
    // bottom of the view.
    TTextLabel& AddMeasure(std::string_view formula, int16_t kind, bool shown, const TMeasureFrame& frame);
    // Every measurement text back to the frame, one line apart from the corner.
    void ResetMeasurePositions(const TMeasureFrame& frame);
    // Whether every measurement text can take the rename (or swap) of label codes
    // without passing 60 characters.
    bool MeasuresAcceptRename(int16_t oldCode, int16_t newCode) const;
    bool MeasuresAcceptSwap(int16_t codeA, int16_t codeB) const;
    // Apply them; a text that would pass 60 characters is left as it was. Returns how
    // many texts were left so. Texts attached to a point follow its label.
    int RenameInMeasures(int16_t oldCode, int16_t newCode);
    int SwapInMeasures(int16_t codeA, int16_t codeB);

    // --- engine state ----------------------------------------------------------------------
    Real samePointTolerance = static_cast<Real>(1e-10);
    int16_t curveSampleCount = DefaultCurveSampleCount;
    // The format version of the document being read (13 or less: older step forms).
    int16_t readingVersion = CurrentFormatVersion;
    bool randomFigureFlag = false; // set by the random and regular figure steps
    bool busy = false;             // an animation, drag or slider is redrawing
    bool tracesOn = false;         // figure changes also invalidate the background
    THypModel hypModel = THypModel::Disk;

    // Before a replay: every label free, every point undefined, every table empty
    // (the fill regions are not rebuilt by a replay and stay), the group counter 0. The
    // 3-D figures keep each slot's label code in its record, as they keep its
    // position. Allocates nothing.
    // Returns the number of point slots.
    int16_t ResetObjectTables();
    // A new document: the tables reset and every point record as new points of the
    // window get them (label shown, the coloured dot), so that points made after a
    // document was read are drawn like those of a new one.
    void ClearForNewDocument();

private:
    // The next point slot with the code (the first free one when the code is taken or
    // invalid): its index, or -1 when the table or the labels are full.
    int16_t AppendPointSlot(int16_t code, bool isDefined);
    void MapLabel(int16_t code, int16_t point);
    void UnmapLabel(int16_t code);
    // Parses a list into codeScratch_; returns the index of the last code written.
    int16_t ParseCodes(std::string_view text, int capacity);

    TFigureCapacities capacities_;
    TFixedTable<int16_t> labelMap_; // label code -> point, -1 free
    int16_t freeHint_ = 0;          // every code below it is in use
    int16_t lastPoint_ = -1;
    int16_t lastSegment_ = -1;
    int16_t lastCircle_ = -1;
    int16_t lastHypercycle_ = -1;
    int16_t lastHorocycle_ = -1;
    int16_t lastFace_ = -1;
    int16_t lastSurface_ = -1;
    int16_t groupCounter_ = 0;

    // Reused by the label-list parsers, which executors call at every replay.
    std::string textScratch_;
    std::vector<int16_t> codeScratch_;
    mutable std::string measureScratch_;
    uint64_t serial_ = 0;
    uint64_t changes_ = 0;
};

// The group of a point computed from the listed points, in every geometry: their
// common group when each carries the same group of at least `lowest`, else -1
// (fixed). Invalid indices, or none listed, give -1. A few space steps keep the
// free points' group 0 too (lowest 0).
int16_t GroupRule(const TFigureModel& model, const int16_t* points, int n, int16_t lowest = 1);

} // namespace kv
