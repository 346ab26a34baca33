#pragma once
// The plain records every construction window shares: the construction step, the
// per-point records, the object records of lines, circles, faces and curved objects,
// text labels, fill regions, user functions, traces and five-point conics.
//
// In memory these are ordinary structs. Their stored forms are fixed, packed,
// little-endian layouts with 10-byte reals; only WriteRecord/ReadRecord know them.
// A record's link to the next one occupies a 4-byte slot in the stored form that is
// written as zero and ignored when read (the reader leaves the link null).
//
// ReadRecord checks what it reads: counts, indices and texts outside their ranges fail
// the reader (TBinaryReader::Ok() becomes false), and the caller refuses the file.
// A failed read leaves the record half filled: read into fresh storage, never into the
// open figure's tables.

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "kernel/BinaryIO.h"
#include "kernel/Capacities.h"
#include "kernel/LabelCode.h"
#include "kernel/LogFont.h"
#include "kernel/PenAttr.h"
#include "kernel/Vec2.h"
#include "kernel/Vec3.h"

namespace kv {

// Stored sizes in bytes.
inline constexpr size_t StepBytes = 278;
inline constexpr size_t PointAttrBytes = 17;
inline constexpr size_t PointDefBytes = 20;
inline constexpr size_t SegmentRecBytes = 113;
inline constexpr size_t CircleRecBytes = 143;
inline constexpr size_t FaceRecBytes = 62;
inline constexpr size_t SurfaceRecBytes = 264;
inline constexpr size_t TextLabelBytes = 179;
inline constexpr size_t FillRegionBytes = 214;
inline constexpr size_t UserFuncBytes = 75;
inline constexpr size_t TraceBytes = 37;
inline constexpr size_t Conic5NodeBytes = 270;

inline constexpr int PaletteColorCount = 25;

void SetPenAttr(TPenAttr* pen, int16_t colour, int16_t width, int16_t style);

// --- construction step --------------------------------------------------------------

inline constexpr int StepRefCount = 40;
inline constexpr int StepRealCount = 6;
inline constexpr int StepTextFieldBytes = 41;
inline constexpr int StepTextFields = 3;
inline constexpr int StepTextAreaBytes = StepTextFieldBytes * StepTextFields; // 123
inline constexpr int StepTextMax = 120;
// Room for GetText: three full fields and the zero.
inline constexpr int StepTextBufferBytes = StepTextAreaBytes + 1;

struct TStep {
    int16_t number = -1; // -1 until committed, then 0, 1, 2 ... in history order
    int16_t type = 0;
    int16_t refs[StepRefCount];
    Real reals[StepRealCount] = {};
    // Last point, segment and circle indices reached by the first execution.
    int16_t lastPoint = -1;
    int16_t lastSegment = -1;
    int16_t lastCircle = -1;
    uint8_t variant = 0;
    // Three 41-byte text fields. Most steps hold one text of up to 120 characters
    // split 40/40/40; some hold three texts of up to 40; a few builders write one
    // text of up to 122 characters straight through the area.
    char textArea[StepTextAreaBytes] = {};
    TStep* next = nullptr;

    TStep();
    // References 0-5 and the six reals from the lists (missing ones -1 and 0), every
    // other reference -1.
    explicit TStep(int16_t type, std::initializer_list<int16_t> firstRefs = {},
                   std::initializer_list<Real> firstReals = {});

    // Clears the whole text area, then stores up to 120 characters over the fields.
    void SetText(std::string_view text);
    // Clears the area and stores three texts of up to 40 characters each.
    void SetTexts(std::string_view text1, std::string_view text2, std::string_view text3);
    // One field up to its zero byte or its end.
    std::string_view FieldText(int field) const;
    // The three fields joined; `out` holds StepTextBufferBytes. Returns the length.
    int GetText(char* out) const;
    std::string GetText() const;

    // A style triple in references n, n+1, n+2, each stored minus 1. False (nothing
    // stored) when the triple would not fit in the references.
    bool SetStyle(int n, const TPenAttr& pen);
    TPenAttr GetStyle(int n) const;

    // Every field but the link, which becomes null.
    void CopyFrom(const TStep& other);
};

// The last node of a step list, null for an empty list.
TStep* LastStep(TStep* head);
const TStep* LastStep(const TStep* head);

// --- per-point records -------------------------------------------------------------

// Point marks.
inline constexpr int16_t PointMarkNone = 0;
inline constexpr int16_t PointMarkFilledDot = 1; // filled in colour 0
inline constexpr int16_t PointMarkColourDot = 2; // filled with the window's point colour
inline constexpr int16_t PointMarkDiagonalCross = 3;
inline constexpr int16_t PointMarkUprightCross = 4;

struct TPointAttr {
    int16_t labelCode = -1; // -1 while the point index is free
    uint8_t labelShown = 0;
    int16_t mark = PointMarkNone;
    // The label's box relative to the point, in pixels, written when it is drawn.
    int16_t boxLeft = 0, boxTop = 0, boxWidth = 0, boxHeight = 0;
    // Offset of the label's centre from the point, changed by dragging the label.
    int16_t offsetX = 0, offsetY = 0;

    TPointAttr() = default;
    TPointAttr(int16_t code, uint8_t shown, int16_t pointMark)
        : labelCode(code), labelShown(shown), mark(pointMark) {}
};

// Point groups: 0 a free point; positive, shared by the points one step made together
// (they move as a whole); -1 a constructed point that typed coordinates cannot move.
inline constexpr int16_t PointGroupFree = 0;
inline constexpr int16_t PointGroupFixed = -1;
// Parent codes: below 10000 a line; 10000 + n hypercycle n; 20000 + n horocycle n.
inline constexpr int16_t ParentHypercycleBase = 10000;
inline constexpr int16_t ParentHorocycleBase = 20000;

struct TPointDef {
    int16_t group = PointGroupFree;
    int16_t parent = -1;       // line, hypercycle or horocycle; -1 none
    int16_t secondParent = -1; // a circle; -1 none
    // A point on a polygon: `polygon` is the polygon. A point on a line: the two
    // reference points of its parameter. A point on a circle: `spare` is the start
    // point of its arc fraction.
    int16_t polygon = -1;
    int16_t spare = -1;
    Real parameter = 0; // position on the parent; survives replays

    TPointDef() = default;
    TPointDef(int16_t group, int16_t parent, int16_t secondParent, int16_t polygon, int16_t spare);
    // Redefines a table entry and keeps its parameter, so that a replay finds the
    // position stored by the first execution or by dragging.
    void Set(int16_t group, int16_t parent, int16_t secondParent, int16_t polygon, int16_t spare);
};

// --- lines, circles, faces ---------------------------------------------------------

struct TSegmentRec {
    int16_t count = 0; // listed points, 2..50 in use
    // Point indices in order along the line; one slot more than can be used.
    int16_t points[MaxPointsOnSegment + 1];
    uint8_t extendedLast = 0;  // extended beyond the last listed point (rays, lines)
    uint8_t extendedFirst = 0; // extended beyond the first listed point (lines)
    uint8_t shown = 0;
    TPenAttr pen;

    TSegmentRec();
    TSegmentRec(int16_t first, int16_t last, int16_t colour, int16_t width, int16_t style);

    int16_t LastPoint() const { return count > 0 ? points[count - 1] : int16_t{-1}; }
    // Inserts after the k-th listed point (k = 0 puts it first). Returns k, or -1 and
    // no change when 50 points are listed or k is outside 0..count.
    int InsertPoint(int16_t point, int k);
    // 0-based position among the listed points, -1 when absent.
    int IndexOf(int16_t point) const;
    // 0 when absent; 1 and nothing removed when only two points are left; -1 removed.
    int RemovePoint(int16_t point);
    // How many of this line's points lie on the other, counting to 2 at most.
    int CountShared(const TSegmentRec& other) const;
};

// The first two values of a that occur in b, into out[0] and out[1]; returns how many
// were found (0..2).
int FirstTwoCommon(const int16_t* a, int na, const int16_t* b, int nb, int16_t* out);

inline constexpr Real FullCircleDegrees = static_cast<Real>(359.99999);

struct TCircleRec {
    int16_t count = 0; // listed points
    int16_t centre = -1;
    int16_t points[MaxPointsOnCircle];
    uint8_t full = 0;
    Real arcAngle = 0; // degrees, signed, counter-clockwise positive
    uint8_t shown = 0;
    uint8_t curved = 0; // 1 for a real circle; 0 when it degenerated into a line
    TVec2 work;         // a work point
    TPenAttr pen;

    TCircleRec();
    // Lists the defining points up to the last one that is not -1.
    TCircleRec(int16_t centre, int16_t first, int16_t second, int16_t third, Real arcDegrees);

    // Full circle when |degrees| > 359.99999.
    void SetArcAngle(Real degrees);
    // Appends; 0 and no change when 50 points are listed, else 1.
    int AddPoint(int16_t point);
    // 1-based position among the listed points, -1 when absent.
    int IndexOf(int16_t point) const;
    // 0 when absent; 1 and nothing removed when it is the only listed point; -1 removed.
    int RemovePoint(int16_t point);
};

inline constexpr int FaceSlots = MaxFaceVertices + 1;

struct TFaceRec {
    int16_t count = 0; // vertices, at most 24
    uint8_t shown = 0;
    // Slots 0..n-1 the vertices, slot n repeats vertex 0, the rest -1.
    int16_t vertices[FaceSlots];
    int16_t colour = 1; // palette index, 1 white
    TPenAttr pen;
    uint8_t transparent = 0;

    TFaceRec();

    // Each sets the vertices and closes the face; false and no change when n is
    // outside 0..24 (SetVertices6: 0..6).
    bool SetVertices(int n, const int16_t* vertices);
    bool SetVertexRange(int n, int16_t first);
    bool SetVertices6(int n, int16_t v0, int16_t v1, int16_t v2, int16_t v3, int16_t v4, int16_t v5);
    // Slot n takes vertex 0, the later slots -1, shown 1, then ResetColor.
    void Close();
    // Colour 1, pen (0, 0, 0), not transparent.
    void ResetColor();
    // 0-based position among the vertices, -1 when absent.
    int IndexOf(int16_t vertex) const;
    // False when the counts differ; otherwise marks this face's vertices in the map
    // (indexed by point, not cleared here) and answers whether every vertex of the
    // other face is marked.
    bool SameVertexSet(const TFaceRec& other, std::span<uint8_t> map) const;
};

// --- curved objects of the solid and spherical windows ----------------------------

struct TSurfaceRec {
    // 0 cylinder, 1 frustum, 2 cone, 3 sphere family, 6 disc, 7 latitude circle,
    // 8 meridian, 9 smaller great-circle arc, 10 sphere-cylinder curve, 11 ellipse,
    // 12 hyperbola, 13 parabola, 14 sphere-plane circle, 15 larger great-circle arc,
    // 16 whole great circle.
    int16_t kind = 0;
    int16_t definingCount = 0; // defining points that are not -1
    int16_t classWord = 1;     // 1; 2 for kinds 6 and 11; 3 for kinds 9 and 12
    int16_t points[4] = {-1, -1, -1, -1};
    Real params[4] = {};
    int16_t fillColour = 1;
    uint8_t transparent = 0;
    TPenAttr pen;
    TVec3 frame[3]; // F1, F2, F3
    uint8_t inUse = 0;
    uint8_t shown = 0;
    int16_t CutOutlineFlag = 0;
    int16_t CutPointCount = 0;
    int16_t CutPoints[4] = {-1, -1, -1, -1};
    int16_t ConicArcMode = 1;
    int16_t ConicStepCount = 151;

    TSurfaceRec() = default;
    TSurfaceRec(int16_t kind, int16_t p0, int16_t p1, int16_t p2, int16_t p3, Real param1, Real param2,
                Real param3, Real param4);
};

// Kinds that enclose a solid: 0-3 and 6.
bool IsSolidSurfaceKind(const TSurfaceRec& surface);

// --- hyperbolic model curves and circle sizes --------------------------------------

struct TModelCurve {
    uint8_t kind = 0; // 1 when the curve is straight in the model
    TVec2 points[3];
    int16_t refs[3] = {-1, -1, -1};
};

struct TCircleSize {
    Real radius = 0;
    Real extent = TwoPi; // hyperbolic windows: the angular extent
};

// --- text labels and measurement texts ---------------------------------------------

inline constexpr int TextLabelTextBytes = 61;
inline constexpr int16_t AttachFigure = -1;
inline constexpr int16_t AttachViewFrame = -2;

struct TTextLabel {
    int16_t number = 0;      // position in the list
    uint8_t transparent = 0; // 0 draws an opaque box behind the text
    char text[TextLabelTextBytes] = {};
    uint32_t colour = 0; // 0x00BBGGRR
    Real xLeft = 0;      // anchor x
    Real xRight = 0;     // as last drawn
    Real yBottom = 0;    // as last drawn
    Real yTop = 0;       // anchor y
    TLogFont font;
    int16_t pointSize = 0;
    TTextLabel* next = nullptr;
    // -1 fixed in the figure, -2 fixed in the view frame, else an object (point)
    // index; a measurement text keeps the label code of the point it follows.
    int16_t attachment = AttachFigure;
    uint8_t shown = 0;
    int16_t displayForm = 0;

    void SetText(std::string_view value); // cut at 60 characters
    std::string_view Text() const;
};

// --- fill regions, user functions, traces -------------------------------------------

inline constexpr int FillRegionSlots = 101;
inline constexpr int FillRegionMaxPoints = 100;
inline constexpr int16_t HatchCount = 7;

struct TFillRegion {
    int16_t number = 0;
    int16_t points[FillRegionSlots]; // point indices ended by -1
    int16_t circle = -1;             // -1 for a polygon
    int16_t colour = 0;
    int16_t hatch = 0; // 0 solid, 1..6 hatched
    TFillRegion* next = nullptr;

    TFillRegion();
    int PointCount() const; // entries before the -1
};

inline constexpr int UserFuncBodyBytes = 61;
inline constexpr int UserFuncNameBytes = 10;

struct TUserFunc {
    char body[UserFuncBodyBytes] = {};
    char name[UserFuncNameBytes] = {};
    TUserFunc* next = nullptr;

    void SetBody(std::string_view value); // cut at 60 characters
    void SetName(std::string_view value); // cut at 9 characters
    std::string_view Body() const;
    std::string_view Name() const;
};

inline constexpr int16_t TraceKindPath = 1;
inline constexpr int16_t TraceKindFigure = 2;
inline constexpr int16_t TraceKindFigureLabels = 3;
inline constexpr int16_t TraceVariableCount = 6; // # $ @ & % ?

struct TTrace {
    int16_t unused = 0;
    int16_t kind = TraceKindPath;
    uint8_t controlIsVariable = 1;
    int16_t control = 0;     // variable 0..5 or point index
    int16_t tracedPoint = 0; // kind 1
    int16_t steps = 0;
    int16_t pen = 0; // colour in the low byte, width in the high byte (0 means 1)
    TTrace* next = nullptr;
    Real start = 0;
    Real end = 0;

    TTrace() = default;
    TTrace(int16_t kind, bool controlIsVariable, int16_t control, int16_t tracedPoint, Real start, Real end,
           int16_t steps, uint8_t colour, uint8_t width);
    uint8_t Colour() const { return static_cast<uint8_t>(pen & 0xff); }
    uint8_t Width() const { return static_cast<uint8_t>((pen >> 8) & 0xff); }
};

// --- five-point conics ---------------------------------------------------------------

inline constexpr int16_t Conic5KindNone = 7; // no real curve; also before the first computation

struct TConic5Node {
    int16_t points[5] = {0, 1, 2, 3, 4};
    int16_t colour = 0;
    int16_t kind = Conic5KindNone;
    TVec2 shape[4];            // in the conic's rotated frame until RotateFourPoints
    Real coefficients[6] = {}; // A..F of A x^2 + B xy + C y^2 + D x + E y + F = 0
    Real rotation = 0;
    Real reserve[10] = {};
    uint8_t computed = 0; // a shape is stored
    uint8_t circle = 0;
    TConic5Node* next = nullptr;
};

void InitConic5Node(TConic5Node* node);
// Stores the kind and the four shape points (eight reals, x then y), clears the
// rotation and marks the shape computed.
void SetConic5Shape(TConic5Node* node, int16_t kind, const Real shape[8]);
// Turns the four shape points about the origin by the node's rotation.
void RotateFourPoints(TConic5Node* node);

// Searches a list whose count stands in element 1 and whose entries start at element
// 3; returns the array index of the value, -1 when absent.
int FindInCountedList(std::span<const int16_t> list, int16_t value);

// --- stored forms ---------------------------------------------------------------------

void WriteRecord(TBinaryWriter& w, const TStep& step);
void WriteRecord(TBinaryWriter& w, const TPointAttr& attr);
void WriteRecord(TBinaryWriter& w, const TPointDef& def);
void WriteRecord(TBinaryWriter& w, const TSegmentRec& segment);
void WriteRecord(TBinaryWriter& w, const TCircleRec& circle);
void WriteRecord(TBinaryWriter& w, const TFaceRec& face);
// The fixed in-memory image of a curved object (not part of any file).
void WriteRecord(TBinaryWriter& w, const TSurfaceRec& surface);
void WriteRecord(TBinaryWriter& w, const TTextLabel& label);
void WriteRecord(TBinaryWriter& w, const TFillRegion& region);
void WriteRecord(TBinaryWriter& w, const TUserFunc& function);
void WriteRecord(TBinaryWriter& w, const TTrace& trace);
void WriteRecord(TBinaryWriter& w, const TConic5Node& node);

bool ReadRecord(TBinaryReader& r, TStep* step);
bool ReadRecord(TBinaryReader& r, TPointAttr* attr);
bool ReadRecord(TBinaryReader& r, TPointDef* def);
bool ReadRecord(TBinaryReader& r, TSegmentRec* segment);
bool ReadRecord(TBinaryReader& r, TCircleRec* circle);
bool ReadRecord(TBinaryReader& r, TFaceRec* face);
bool ReadRecord(TBinaryReader& r, TSurfaceRec* surface);
bool ReadRecord(TBinaryReader& r, TTextLabel* label);
bool ReadRecord(TBinaryReader& r, TFillRegion* region);
bool ReadRecord(TBinaryReader& r, TUserFunc* function);
bool ReadRecord(TBinaryReader& r, TTrace* trace);
bool ReadRecord(TBinaryReader& r, TConic5Node* node);

} // namespace kv
