/*
 * Builds, edits and stores the fixed-size records of a figure, from construction steps to conics.
 * Index arrays start at -1, meaning none, and text setters clear the whole field first, so a
 * terminating zero remains. Each WriteRecord has a ReadRecord taking the same fields in the same
 * order and widths; the two must change together. A reader generally takes its fields, checks
 * r.Ok() once and then tests ranges, failing the reader on a bad value. List links are stored as
 * zero bytes and come back null, which leaves the linking to the caller.
 */
#include "kernel/Records.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace kv {

void SetPenAttr(TPenAttr* pen, int16_t colour, int16_t width, int16_t style) {
    pen->colour = colour;
    pen->width = width;
    pen->style = style;
}

namespace {

// Copies text up to its first zero, at most `maxChars` characters, into a field that
// the caller has cleared.
void PutText(char* field, std::string_view text, size_t maxChars) {
    // Without a zero, find gives npos and min ignores it. No terminator is written here: callers
    // pass one less than the field's size and rely on the cleared last byte.
    size_t n = std::min({text.size(), maxChars, text.find('\0')});
    if (n > 0) std::memcpy(field, text.data(), n); // an empty view may hold no pointer
}

// A field up to its zero byte or its end.
std::string_view FieldView(const char* field, size_t width) {
    // The width bounds the search because a field may be full: a long step text can run straight
    // across the field boundaries.
    size_t n = 0;
    while (n < width && field[n] != '\0')
        ++n;
    return {field, n};
}

} // namespace

// --- TStep ------------------------------------------------------------------------------

TStep::TStep() {
    // Minus one marks an unused reference, since 0 is a valid index. SetStyle and GetStyle build
    // on this value as well.
    std::fill(std::begin(refs), std::end(refs), int16_t{-1});
}

TStep::TStep(int16_t stepType, std::initializer_list<int16_t> firstRefs,
             std::initializer_list<Real> firstReals)
    : TStep() {
    type = stepType;
    int i = 0;
    for (int16_t v : firstRefs) {
        // Entries after the sixth are ignored, whereas the reals below may fill their whole array.
        if (i == 6) break;
        refs[i++] = v;
    }
    i = 0;
    for (Real v : firstReals) {
        if (i == StepRealCount) break;
        reals[i++] = v;
    }
}

// Spreads one text over the fields, each keeping its last byte zero, and GetText joins them again.
// What follows a zero or exceeds StepTextMax is dropped. The text must not be a view into this
// step's own textArea, which is cleared before the text is read.
void TStep::SetText(std::string_view text) {
    std::memset(textArea, 0, sizeof textArea);
    text = text.substr(0, std::min(text.find('\0'), static_cast<size_t>(StepTextMax)));
    for (int f = 0; f < StepTextFields && !text.empty(); ++f) {
        PutText(textArea + f * StepTextFieldBytes, text, StepTextFieldBytes - 1);
        text.remove_prefix(std::min(text.size(), static_cast<size_t>(StepTextFieldBytes - 1)));
    }
}

void TStep::SetTexts(std::string_view text1, std::string_view text2, std::string_view text3) {
    std::memset(textArea, 0, sizeof textArea);
    PutText(textArea, text1, StepTextFieldBytes - 1);
    PutText(textArea + StepTextFieldBytes, text2, StepTextFieldBytes - 1);
    PutText(textArea + 2 * StepTextFieldBytes, text3, StepTextFieldBytes - 1);
}

// The view points into the step and holds only while the step lives and its text is unchanged. A
// field number out of range gives an empty view.
std::string_view TStep::FieldText(int field) const {
    if (field < 0 || field >= StepTextFields) return {};
    return FieldView(textArea + field * StepTextFieldBytes, StepTextFieldBytes);
}

// Joins the fields without separators, so texts set one by one with SetTexts run together, while a
// text split by SetText or stored across the boundaries is restored. The buffer needs
// StepTextBufferBytes; the result is the length without the ending zero.
int TStep::GetText(char* out) const {
    int n = 0;
    for (int f = 0; f < StepTextFields; ++f) {
        std::string_view part = FieldText(f);
        std::memcpy(out + n, part.data(), part.size());
        n += static_cast<int>(part.size());
    }
    out[n] = '\0';
    return n;
}

std::string TStep::GetText() const {
    char buffer[StepTextBufferBytes];
    int n = GetText(buffer);
    return std::string(buffer, static_cast<size_t>(n));
}

bool TStep::SetStyle(int n, const TPenAttr& pen) {
    if (n < 0 || n + 2 >= StepRefCount) return false;
    // Stored one lower so that untouched references of -1 read back as 0: a step without a style
    // yields colour 0, width 0 and style 0. A width of 3 is stored as 2 and GetStyle adds the 1
    // again.
    refs[n] = static_cast<int16_t>(pen.colour - 1);
    refs[n + 1] = static_cast<int16_t>(pen.width - 1);
    refs[n + 2] = static_cast<int16_t>(pen.style - 1);
    return true;
}

TPenAttr TStep::GetStyle(int n) const {
    TPenAttr pen;
    if (n < 0 || n + 2 >= StepRefCount) return pen;
    SetPenAttr(&pen, static_cast<int16_t>(refs[n] + 1), static_cast<int16_t>(refs[n + 1] + 1),
               static_cast<int16_t>(refs[n + 2] + 1));
    return pen;
}

// Copies the contents but not the place in a list. Assignment also copies next, so without the
// reset both steps would lead into the same tail.
void TStep::CopyFrom(const TStep& other) {
    if (this != &other) *this = other;
    next = nullptr;
}

TStep* LastStep(TStep* head) {
    if (!head) return nullptr;
    while (head->next)
        head = head->next;
    return head;
}

const TStep* LastStep(const TStep* head) {
    // The shared walk only reads the nodes, so dropping const here changes nothing.
    return LastStep(const_cast<TStep*>(head));
}

// --- TPointDef -------------------------------------------------------------------------------

TPointDef::TPointDef(int16_t g, int16_t p, int16_t second, int16_t poly, int16_t s) {
    Set(g, p, second, poly, s);
}

void TPointDef::Set(int16_t g, int16_t p, int16_t second, int16_t poly, int16_t s) {
    group = g;
    parent = p;
    secondParent = second;
    polygon = poly;
    spare = s;
}

// --- TSegmentRec -----------------------------------------------------------------------------

TSegmentRec::TSegmentRec() {
    std::fill(std::begin(points), std::end(points), int16_t{-1});
}

TSegmentRec::TSegmentRec(int16_t first, int16_t last, int16_t colour, int16_t width, int16_t style)
    : TSegmentRec() {
    count = 2;
    points[0] = first;
    points[1] = last;
    shown = 1;
    SetPenAttr(&pen, colour, width, style);
}

// Puts the point at position k, where k equal to count appends: 7 at position 1 of 3, 5 gives 3,
// 7, 5. Returns k, or -1 with the record unchanged. Whether the point is already on the line is
// not tested; IndexOf answers that.
int TSegmentRec::InsertPoint(int16_t point, int k) {
    // The record has one slot more than it may use: a full line refuses.
    if (count < 0 || count >= MaxPointsOnSegment || k < 0 || k > count) return -1;
    // Shifts from the end downwards, so that each entry is moved before its slot is overwritten.
    for (int i = count; i > k; --i)
        points[i] = points[i - 1];
    points[k] = point;
    ++count;
    return k;
}

int TSegmentRec::IndexOf(int16_t point) const {
    // Bounded by the array as well as by count, so a count that is too large cannot lead the
    // search outside the record.
    for (int i = 0; i < count && i < MaxPointsOnSegment; ++i)
        if (points[i] == point) return i;
    return -1;
}

// Returns 0 when the point is not on the line, -1 when it was taken out, and 1 when the line has
// no more than two points. In the last case nothing changes, because one point cannot carry a
// line, and the caller decides what becomes of it.
int TSegmentRec::RemovePoint(int16_t point) {
    int at = IndexOf(point);
    if (at < 0) return 0;
    if (count <= 2) return 1;
    for (int i = at; i + 1 < count; ++i)
        points[i] = points[i + 1];
    points[count - 1] = -1;
    --count;
    return -1;
}

int TSegmentRec::CountShared(const TSegmentRec& other) const {
    int shared = 0;
    // Stops at two, since two distinct shared points already fix a line. The result 2 therefore
    // means two or more.
    for (int i = 0; i < count && i < MaxPointsOnSegment && shared < 2; ++i)
        if (other.IndexOf(points[i]) >= 0) ++shared;
    return shared;
}

// Results come in the order of a, and out needs room for two. The break counts an entry of a once
// however often b repeats it: 4, 7, 9 against 9, 4, 4 gives 4, 9.
int FirstTwoCommon(const int16_t* a, int na, const int16_t* b, int nb, int16_t* out) {
    int found = 0;
    for (int i = 0; i < na && found < 2; ++i) {
        for (int j = 0; j < nb; ++j) {
            if (a[i] == b[j]) {
                out[found++] = a[i];
                break;
            }
        }
    }
    return found;
}

// --- TCircleRec ---------------------------------------------------------------------------------

TCircleRec::TCircleRec() {
    std::fill(std::begin(points), std::end(points), int16_t{-1});
}

TCircleRec::TCircleRec(int16_t c, int16_t first, int16_t second, int16_t third, Real arcDegrees)
    : TCircleRec() {
    centre = c;
    points[0] = first;
    points[1] = second;
    points[2] = third;
    // Follows the last point given, so a -1 may stand among the counted ones: first -1 and second
    // 4 give a count of 2. ReadRecord accepts such gaps for this reason.
    count = third != -1 ? 3 : second != -1 ? 2 : first != -1 ? 1 : 0;
    SetArcAngle(arcDegrees);
    shown = 1;
    curved = 1;
}

void TCircleRec::SetArcAngle(Real degrees) {
    arcAngle = degrees;
    // Judged by size, so the sign of the angle does not matter. An angle of exactly
    // FullCircleDegrees still counts as an arc.
    full = std::fabs(degrees) > FullCircleDegrees ? 1 : 0;
}

// Appends without looking for duplicates; 0 means the circle is full and nothing was added.
int TCircleRec::AddPoint(int16_t point) {
    if (count < 0 || count >= MaxPointsOnCircle) return 0;
    points[count++] = point;
    return 1;
}

// The position counts from 1, unlike TSegmentRec::IndexOf, so RemovePoint has to start its shift
// at one less.
int TCircleRec::IndexOf(int16_t point) const {
    for (int i = 0; i < count && i < MaxPointsOnCircle; ++i)
        if (points[i] == point) return i + 1;
    return -1;
}

// Answers with the same codes as TSegmentRec::RemovePoint, but a circle may shrink to one point: 1
// means this was the last one and it was left in place.
int TCircleRec::RemovePoint(int16_t point) {
    int at = IndexOf(point);
    if (at < 0) return 0;
    if (count <= 1) return 1;
    for (int i = at - 1; i + 1 < count; ++i)
        points[i] = points[i + 1];
    points[count - 1] = -1;
    --count;
    return -1;
}

// --- TFaceRec -------------------------------------------------------------------------------------

TFaceRec::TFaceRec() {
    std::fill(std::begin(vertices), std::end(vertices), int16_t{-1});
}

// Replaces the polygon and, through Close, also sets shown and resets the colours, so any
// colouring has to come afterwards. A count out of range returns false and leaves the face as it
// was.
bool TFaceRec::SetVertices(int n, const int16_t* v) {
    if (n < 0 || n > MaxFaceVertices) return false;
    count = static_cast<int16_t>(n);
    std::copy(v, v + n, vertices);
    Close();
    return true;
}

bool TFaceRec::SetVertexRange(int n, int16_t first) {
    if (n < 0 || n > MaxFaceVertices) return false;
    count = static_cast<int16_t>(n);
    // Takes consecutive point numbers: n = 3 and first = 5 give 5, 6, 7, followed by the closing
    // 5.
    for (int i = 0; i < n; ++i)
        vertices[i] = static_cast<int16_t>(first + i);
    Close();
    return true;
}

bool TFaceRec::SetVertices6(int n, int16_t v0, int16_t v1, int16_t v2, int16_t v3, int16_t v4, int16_t v5) {
    if (n < 0 || n > 6) return false;
    const int16_t v[6] = {v0, v1, v2, v3, v4, v5};
    return SetVertices(n, v);
}

// Repeats the first vertex behind the last, so edge i runs from vertices[i] to vertices[i + 1]
// without wrapping round. The slots after that go back to -1, or a shorter polygon would keep
// vertices of the one before.
void TFaceRec::Close() {
    int n = std::clamp<int>(count, 0, MaxFaceVertices);
    vertices[n] = vertices[0];
    for (int i = n + 1; i < FaceSlots; ++i)
        vertices[i] = -1;
    shown = 1;
    ResetColor();
}

void TFaceRec::ResetColor() {
    colour = 1;
    SetPenAttr(&pen, 0, 0, 0);
    transparent = 0;
}

int TFaceRec::IndexOf(int16_t vertex) const {
    for (int i = 0; i < count && i < MaxFaceVertices; ++i)
        if (vertices[i] == vertex) return i;
    return -1;
}

// Compares the vertices regardless of order or starting point: 1, 2, 3 matches 3, 1, 2. The caller
// supplies map zeroed and long enough to be indexed by point number; the marks stay set
// afterwards, so it must be cleared before the next use. With equal counts and no repeated vertex,
// finding each of the other's vertices marked proves the sets equal.
bool TFaceRec::SameVertexSet(const TFaceRec& other, std::span<uint8_t> map) const {
    if (count != other.count) return false;
    int n = std::clamp<int>(count, 0, MaxFaceVertices);
    for (int i = 0; i < n; ++i) {
        int v = vertices[i];
        if (v >= 0 && static_cast<size_t>(v) < map.size()) map[v] = 1;
    }
    for (int i = 0; i < n; ++i) {
        int v = other.vertices[i];
        if (v < 0 || static_cast<size_t>(v) >= map.size() || !map[v]) return false;
    }
    return true;
}

// --- TSurfaceRec ----------------------------------------------------------------------------------

TSurfaceRec::TSurfaceRec(int16_t k, int16_t p0, int16_t p1, int16_t p2, int16_t p3, Real param1, Real param2,
                         Real param3, Real param4) {
    kind = k;
    points[0] = p0;
    points[1] = p1;
    points[2] = p2;
    points[3] = p3;
    // Counts the points actually given, wherever they stand: 3, 8, -1, -1 gives 2.
    definingCount = 0;
    for (int16_t p : points)
        if (p >= 0) ++definingCount;
    classWord = (k == 6 || k == 11) ? 2 : (k == 9 || k == 12) ? 3 : 1;
    params[0] = param1;
    params[1] = param2;
    params[2] = param3;
    params[3] = param4;
    fillColour = 1;
    SetPenAttr(&pen, 0, 0, 0);
    transparent = 0;
    inUse = 1;
    shown = 1;
    CutOutlineFlag = 0;
    // Kinds not named here get no cut points. The value has to stay within 0 to 4, the range
    // ReadRecord accepts.
    CutPointCount = (k >= 0 && k <= 2) ? 4 : k == 3 ? 3 : (k == 6 || (k >= 11 && k <= 13)) ? 2 : 0;
    ConicArcMode = 1;
    ConicStepCount = 151;
}

// These are the kinds to which the constructor gives cut points, without 11 to 13.
bool IsSolidSurfaceKind(const TSurfaceRec& surface) {
    return (surface.kind >= 0 && surface.kind < 4) || surface.kind == 6;
}

// --- text labels, user functions ----------------------------------------------------------------

void TTextLabel::SetText(std::string_view value) {
    // The whole field is cleared because WriteRecord stores it byte for byte; otherwise the tail
    // of a longer earlier text would reach the file.
    std::memset(text, 0, sizeof text);
    PutText(text, value, TextLabelTextBytes - 1);
}

std::string_view TTextLabel::Text() const {
    return FieldView(text, TextLabelTextBytes);
}

// Follows TTextLabel::SetText: what does not fit is cut off and the last byte stays zero.
void TUserFunc::SetBody(std::string_view value) {
    std::memset(body, 0, sizeof body);
    PutText(body, value, UserFuncBodyBytes - 1);
}

void TUserFunc::SetName(std::string_view value) {
    std::memset(name, 0, sizeof name);
    PutText(name, value, UserFuncNameBytes - 1);
}

std::string_view TUserFunc::Body() const {
    return FieldView(body, UserFuncBodyBytes);
}
std::string_view TUserFunc::Name() const {
    return FieldView(name, UserFuncNameBytes);
}

// --- fill regions, traces --------------------------------------------------------------------------

TFillRegion::TFillRegion() {
    std::fill(std::begin(points), std::end(points), int16_t{-1});
}

// The length is not stored but found from the first -1. A result of FillRegionSlots means the list
// has no end mark.
int TFillRegion::PointCount() const {
    int n = 0;
    while (n < FillRegionSlots && points[n] != -1)
        ++n;
    return n;
}

// The pen word packs the colour into the low byte and the width into the high one: colour 4 and
// width 2 give 4 + 512 = 516.
TTrace::TTrace(int16_t k, bool variable, int16_t controlIndex, int16_t traced, Real startValue, Real endValue,
               int16_t stepCount, uint8_t colour, uint8_t width)
    : kind(k), controlIsVariable(variable ? 1 : 0), control(controlIndex), tracedPoint(traced),
      steps(stepCount), pen(static_cast<int16_t>(colour | (width << 8))), start(startValue), end(endValue) {}

// --- five-point conics -----------------------------------------------------------------------------

void InitConic5Node(TConic5Node* node) {
    // The reset to defaults would also clear the link, so it is saved and put back to keep the
    // node in its list.
    TConic5Node* next = node->next;
    *node = TConic5Node{};
    node->next = next;
}

// The eight reals are four x, y pairs: shape[2] and shape[3] become the second point.
void SetConic5Shape(TConic5Node* node, int16_t kind, const Real shape[8]) {
    node->kind = kind;
    for (int i = 0; i < 4; ++i)
        node->shape[i] = TVec2(shape[2 * i], shape[2 * i + 1]);
    // The shape is given in world coordinates: no rotation is left to apply.
    node->rotation = 0;
    // Marks the shape as ready for use; a node read from a file starts with this flag cleared.
    node->computed = 1;
}

// Turns the four points about the origin by rotation, in radians: a quarter turn takes (1, 0) to
// (0, 1). The angle itself is kept, so a second call turns the points again.
void RotateFourPoints(TConic5Node* node) {
    Real c = std::cos(node->rotation);
    Real s = std::sin(node->rotation);
    for (TVec2& p : node->shape)
        p = TVec2(p.x * c - p.y * s, p.x * s + p.y * c);
}

// Entry 1 of the list holds the number of values, which start at entry 3. For 9, 2, 0, 5, 8 the
// search covers entries 3 and 4, and looking for 8 gives 4, an index into the whole list. A
// negative count is taken as 0 and one that is too large ends at the list's end.
int FindInCountedList(std::span<const int16_t> list, int16_t value) {
    if (list.size() < 2) return -1;
    size_t end = std::min(list.size(), 3 + static_cast<size_t>(std::max<int16_t>(list[1], 0)));
    for (size_t i = 3; i < end; ++i)
        if (list[i] == value) return static_cast<int>(i);
    return -1;
}

// --- stored forms ----------------------------------------------------------------------------------

namespace {

// The space a next pointer takes in the stored form, fixed whatever size pointers have in memory.
constexpr size_t LinkBytes = 4;

// Fails the reader as well as returning false, so the refusal also shows to a caller that looks
// only at r.Ok().
bool Refuse(TBinaryReader& r) {
    r.Fail();
    return false;
}

bool IsPoint(int v) {
    return v >= 0 && v < MaxPoints;
}
bool IsPointOrNone(int v) {
    return v >= -1 && v < MaxPoints;
}
bool IsPaletteColor(int v) {
    return v >= 0 && v < PaletteColorCount;
}

void WritePen(TBinaryWriter& w, const TPenAttr& pen) {
    w.I16(pen.colour);
    w.I16(pen.width);
    w.I16(pen.style);
}

void ReadPen(TBinaryReader& r, TPenAttr* pen) {
    pen->colour = r.I16();
    pen->width = r.I16();
    pen->style = r.I16();
}

// A text field kept byte for byte; it must end with a zero inside the field.
bool ReadTextField(TBinaryReader& r, char* field, size_t width) {
    if (!r.Bytes(field, width)) return false;
    return std::memchr(field, 0, width) != nullptr;
}

// A real that an older writer may have left uninitialised: anything that is not a
// number reads as 0 instead of refusing the file.
Real ReadRealOrZero(TBinaryReader& r) {
    uint8_t b[ExtendedBytes];
    if (!r.Bytes(b, ExtendedBytes)) return 0;
    // Bytes 8 and 9 hold the sign and a 15-bit exponent; the top bit of byte 7 is the explicit
    // integer bit of the mantissa. The largest exponent means infinity or NaN, and a non-zero
    // exponent without the integer bit is an invalid encoding. The number 1, with exponent 0x3fff
    // and the bit set, passes.
    uint16_t exponent = static_cast<uint16_t>((b[8] | (b[9] << 8)) & 0x7fff);
    bool integerBit = (b[7] & 0x80) != 0;
    if (exponent == 0x7fff || (exponent != 0 && !integerBit)) return 0;
    return UnpackExtended(b);
}

// One number names parents of several sorts: -1 for none, segments from 0, and hypercycles and
// horocycles each from their own base.
bool IsParentCode(int v) {
    return v == -1 || (v >= 0 && v < MaxSegments) ||
           (v >= ParentHypercycleBase && v < ParentHypercycleBase + MaxHypercycles) ||
           (v >= ParentHorocycleBase && v < ParentHorocycleBase + MaxHorocycles);
}

// Surface image: the solid model's reserved block between the defining points and the
// shown byte.
constexpr size_t SurfaceReservedBytes = 93;

} // namespace

void WriteRecord(TBinaryWriter& w, const TStep& s) {
    w.I16(s.number);
    w.I16(s.type);
    for (int16_t v : s.refs)
        w.I16(v);
    for (Real v : s.reals)
        w.Real10(v);
    w.I16(s.lastPoint);
    w.I16(s.lastSegment);
    w.I16(s.lastCircle);
    w.U8(s.variant);
    w.Bytes(s.textArea, sizeof s.textArea);
    w.Zeros(LinkBytes);
}

bool ReadRecord(TBinaryReader& r, TStep* s) {
    s->number = r.I16();
    s->type = r.I16();
    for (int16_t& v : s->refs)
        v = r.I16();
    for (Real& v : s->reals)
        v = r.RealFinite();
    s->lastPoint = r.I16();
    s->lastSegment = r.I16();
    s->lastCircle = r.I16();
    s->variant = r.U8();
    r.Bytes(s->textArea, sizeof s->textArea);
    r.Skip(LinkBytes);
    s->next = nullptr;
    // Has to come before the range checks, which would otherwise judge values that were never
    // read.
    if (!r.Ok()) return false;
    // Both text forms (40/40/40 and one text of up to 122) end with a zero in the last
    // byte; a text that runs to the end is overlong.
    if (s->textArea[StepTextAreaBytes - 1] != '\0') return Refuse(r);
    return true;
}

void WriteRecord(TBinaryWriter& w, const TPointAttr& a) {
    w.I16(a.labelCode);
    w.U8(a.labelShown);
    w.I16(a.mark);
    w.I16(a.boxLeft);
    w.I16(a.boxTop);
    w.I16(a.boxWidth);
    w.I16(a.boxHeight);
    w.I16(a.offsetX);
    w.I16(a.offsetY);
}

bool ReadRecord(TBinaryReader& r, TPointAttr* a) {
    a->labelCode = r.I16();
    a->labelShown = r.U8();
    a->mark = r.I16();
    a->boxLeft = r.I16();
    a->boxTop = r.I16();
    a->boxWidth = r.I16();
    a->boxHeight = r.I16();
    a->offsetX = r.I16();
    a->offsetY = r.I16();
    if (!r.Ok()) return false;
    if (a->labelCode < -1 || a->labelCode >= LabelCodeCount) return Refuse(r);
    return true;
}

void WriteRecord(TBinaryWriter& w, const TPointDef& d) {
    w.I16(d.group);
    w.I16(d.parent);
    w.I16(d.secondParent);
    w.I16(d.polygon);
    w.I16(d.spare);
    w.Real10(d.parameter);
}

bool ReadRecord(TBinaryReader& r, TPointDef* d) {
    d->group = r.I16();
    d->parent = r.I16();
    d->secondParent = r.I16();
    d->polygon = r.I16();
    d->spare = r.I16();
    // The same number of bytes is consumed whether the value is kept or replaced by 0, so the
    // fields that follow stay in step.
    d->parameter = ReadRealOrZero(r);
    if (!r.Ok()) return false;
    if (!IsParentCode(d->parent) || d->secondParent < -1 || d->secondParent >= MaxCircles ||
        !IsPointOrNone(d->polygon) || !IsPointOrNone(d->spare))
        return Refuse(r);
    return true;
}

void WriteRecord(TBinaryWriter& w, const TSegmentRec& s) {
    w.I16(s.count);
    for (int16_t v : s.points)
        w.I16(v);
    w.U8(s.extendedLast);
    w.U8(s.extendedFirst);
    w.U8(s.shown);
    WritePen(w, s.pen);
}

bool ReadRecord(TBinaryReader& r, TSegmentRec* s) {
    s->count = r.I16();
    for (int16_t& v : s->points)
        v = r.I16();
    s->extendedLast = r.U8();
    s->extendedFirst = r.U8();
    s->shown = r.U8();
    ReadPen(r, &s->pen);
    if (!r.Ok()) return false;
    // The count must pass first, because the loop below uses it as its bound. Entries beyond the
    // count are not looked at and may hold -1.
    if (s->count < 0 || s->count > MaxPointsOnSegment) return Refuse(r);
    for (int i = 0; i < s->count; ++i)
        if (!IsPoint(s->points[i])) return Refuse(r);
    return true;
}

void WriteRecord(TBinaryWriter& w, const TCircleRec& c) {
    w.I16(c.count);
    w.I16(c.centre);
    for (int16_t v : c.points)
        w.I16(v);
    w.U8(c.full);
    w.Real10(c.arcAngle);
    w.U8(c.shown);
    w.U8(c.curved);
    w.Vec2(c.work);
    WritePen(w, c.pen);
}

bool ReadRecord(TBinaryReader& r, TCircleRec* c) {
    c->count = r.I16();
    c->centre = r.I16();
    for (int16_t& v : c->points)
        v = r.I16();
    // Taken as stored, not worked out again from the angle as SetArcAngle does.
    c->full = r.U8();
    c->arcAngle = r.RealFinite();
    c->shown = r.U8();
    c->curved = r.U8();
    c->work = r.Vec2();
    ReadPen(r, &c->pen);
    if (!r.Ok()) return false;
    if (c->count < 0 || c->count > MaxPointsOnCircle || !IsPointOrNone(c->centre)) return Refuse(r);
    // Accepts -1, unlike the segment reader, since the constructor can leave a gap before the last
    // point given.
    for (int i = 0; i < c->count; ++i)
        if (!IsPointOrNone(c->points[i])) return Refuse(r);
    return true;
}

void WriteRecord(TBinaryWriter& w, const TFaceRec& f) {
    w.I16(f.count);
    w.U8(f.shown);
    for (int16_t v : f.vertices)
        w.I16(v);
    w.I16(f.colour);
    WritePen(w, f.pen);
    w.U8(f.transparent);
}

bool ReadRecord(TBinaryReader& r, TFaceRec* f) {
    f->count = r.I16();
    f->shown = r.U8();
    // Reads the whole array, closing vertex included. Close is not called, as it would replace the
    // stored visibility and colours with defaults.
    for (int16_t& v : f->vertices)
        v = r.I16();
    f->colour = r.I16();
    ReadPen(r, &f->pen);
    f->transparent = r.U8();
    if (!r.Ok()) return false;
    if (f->count < 0 || f->count > MaxFaceVertices) return Refuse(r);
    for (int i = 0; i < f->count; ++i)
        if (!IsPoint(f->vertices[i])) return Refuse(r);
    return true;
}

void WriteRecord(TBinaryWriter& w, const TSurfaceRec& s) {
    w.I16(s.kind);
    w.I16(s.definingCount);
    w.I16(s.classWord);
    for (int16_t v : s.points)
        w.I16(v);
    // No field of the record lives here, but the reader skips exactly this many bytes before
    // shown.
    w.Zeros(SurfaceReservedBytes);
    w.U8(s.shown);
    w.I16(s.fillColour);
    w.U8(s.transparent);
    WritePen(w, s.pen);
    for (Real v : s.params)
        w.Real10(v);
    for (const TVec3& v : s.frame)
        w.Vec3(v);
    w.U8(s.inUse);
    w.I16(s.CutOutlineFlag);
    for (int16_t v : s.CutPoints)
        w.I16(v);
    w.I16(s.CutPointCount);
    w.I16(s.ConicArcMode);
    w.I16(s.ConicStepCount);
}

bool ReadRecord(TBinaryReader& r, TSurfaceRec* s) {
    s->kind = r.I16();
    s->definingCount = r.I16();
    s->classWord = r.I16();
    for (int16_t& v : s->points)
        v = r.I16();
    r.Skip(SurfaceReservedBytes);
    s->shown = r.U8();
    s->fillColour = r.I16();
    s->transparent = r.U8();
    ReadPen(r, &s->pen);
    for (Real& v : s->params)
        v = r.RealFinite();
    for (TVec3& v : s->frame)
        v = r.Vec3();
    s->inUse = r.U8();
    s->CutOutlineFlag = r.I16();
    for (int16_t& v : s->CutPoints)
        v = r.I16();
    s->CutPointCount = r.I16();
    s->ConicArcMode = r.I16();
    s->ConicStepCount = r.I16();
    if (!r.Ok()) return false;
    // Points and CutPoints have four slots each, which sets the upper limit of both counts.
    if (s->kind < 0 || s->kind > 16 || s->definingCount < 0 || s->definingCount > 4 || s->CutPointCount < 0 ||
        s->CutPointCount > 4)
        return Refuse(r);
    // Tests the four slots whatever the counts say, so an unused one must hold -1 or a valid point
    // number.
    for (int i = 0; i < 4; ++i)
        if (!IsPointOrNone(s->points[i]) || !IsPointOrNone(s->CutPoints[i])) return Refuse(r);
    return true;
}

void WriteRecord(TBinaryWriter& w, const TLogFont& f) {
    w.I32(f.height);
    w.I32(f.width);
    w.I32(f.escapement);
    w.I32(f.orientation);
    w.I32(f.weight);
    w.U8(f.italic);
    w.U8(f.underline);
    w.U8(f.strikeOut);
    w.U8(f.charSet);
    w.U8(f.outPrecision);
    w.U8(f.clipPrecision);
    w.U8(f.quality);
    w.U8(f.pitchAndFamily);
    w.Bytes(f.faceName, sizeof f.faceName);
}

bool ReadRecord(TBinaryReader& r, TLogFont* f) {
    f->height = r.I32();
    f->width = r.I32();
    f->escapement = r.I32();
    f->orientation = r.I32();
    f->weight = r.I32();
    f->italic = r.U8();
    f->underline = r.U8();
    f->strikeOut = r.U8();
    f->charSet = r.U8();
    f->outPrecision = r.U8();
    f->clipPrecision = r.U8();
    f->quality = r.U8();
    f->pitchAndFamily = r.U8();
    // The name has to end inside its field, as for other stored texts; the font has no further
    // range checks.
    if (!ReadTextField(r, f->faceName, sizeof f->faceName)) return Refuse(r);
    return r.Ok();
}

void WriteRecord(TBinaryWriter& w, const TTextLabel& t) {
    w.I16(t.number);
    w.U8(t.transparent);
    w.Bytes(t.text, sizeof t.text);
    w.U32(t.colour);
    w.Real10(t.xLeft);
    w.Real10(t.xRight);
    w.Real10(t.yBottom);
    w.Real10(t.yTop);
    WriteRecord(w, t.font);
    w.I16(t.pointSize);
    w.Zeros(LinkBytes);
    w.I16(t.attachment);
    w.U8(t.shown);
    w.I16(t.displayForm);
}

bool ReadRecord(TBinaryReader& r, TTextLabel* t) {
    t->number = r.I16();
    t->transparent = r.U8();
    if (!ReadTextField(r, t->text, sizeof t->text)) return Refuse(r);
    t->colour = r.U32();
    t->xLeft = r.RealFinite();
    t->xRight = r.RealFinite();
    t->yBottom = r.RealFinite();
    t->yTop = r.RealFinite();
    // The nested reader has already failed r, so false is simply passed on.
    if (!ReadRecord(r, &t->font)) return false;
    t->pointSize = r.I16();
    r.Skip(LinkBytes);
    t->next = nullptr;
    t->attachment = r.I16();
    t->shown = r.U8();
    t->displayForm = r.I16();
    if (!r.Ok()) return false;
    if (t->attachment < AttachViewFrame || t->attachment >= MaxPoints) return Refuse(r);
    return true;
}

void WriteRecord(TBinaryWriter& w, const TFillRegion& f) {
    w.I16(f.number);
    for (int16_t v : f.points)
        w.I16(v);
    w.I16(f.circle);
    w.I16(f.colour);
    w.I16(f.hatch);
    w.Zeros(LinkBytes);
}

bool ReadRecord(TBinaryReader& r, TFillRegion* f) {
    f->number = r.I16();
    for (int16_t& v : f->points)
        v = r.I16();
    f->circle = r.I16();
    f->colour = r.I16();
    f->hatch = r.I16();
    r.Skip(LinkBytes);
    f->next = nullptr;
    if (!r.Ok()) return false;
    if (f->circle < -1 || f->circle >= MaxCircles || !IsPaletteColor(f->colour) || f->hatch < 0 ||
        f->hatch >= HatchCount)
        return Refuse(r);
    // Point indices ended by -1 within the record, for a circle's region too: the
    // list is walked whatever the region's kind.
    int n = f->PointCount();
    if (n > FillRegionMaxPoints) return Refuse(r);
    for (int i = 0; i < n; ++i)
        if (!IsPoint(f->points[i])) return Refuse(r);
    return true;
}

void WriteRecord(TBinaryWriter& w, const TUserFunc& u) {
    w.Bytes(u.body, sizeof u.body);
    w.Bytes(u.name, sizeof u.name);
    w.Zeros(LinkBytes);
}

bool ReadRecord(TBinaryReader& r, TUserFunc* u) {
    if (!ReadTextField(r, u->body, sizeof u->body)) return Refuse(r);
    if (!ReadTextField(r, u->name, sizeof u->name)) return Refuse(r);
    r.Skip(LinkBytes);
    u->next = nullptr;
    return r.Ok();
}

void WriteRecord(TBinaryWriter& w, const TTrace& t) {
    w.I16(t.unused);
    w.I16(t.kind);
    w.U8(t.controlIsVariable);
    w.I16(t.control);
    w.I16(t.tracedPoint);
    w.I16(t.steps);
    w.I16(t.pen);
    // The link lies between pen and start, not at the end of the record; moving it would shift
    // both reals.
    w.Zeros(LinkBytes);
    w.Real10(t.start);
    w.Real10(t.end);
}

bool ReadRecord(TBinaryReader& r, TTrace* t) {
    t->unused = r.I16();
    t->kind = r.I16();
    t->controlIsVariable = r.U8();
    t->control = r.I16();
    t->tracedPoint = r.I16();
    t->steps = r.I16();
    t->pen = r.I16();
    r.Skip(LinkBytes);
    t->next = nullptr;
    t->start = r.RealFinite();
    t->end = r.RealFinite();
    if (!r.Ok()) return false;
    // The flag gives control its meaning, a variable's index or a point number, and so selects the
    // range it must lie in.
    bool controlOk =
        t->controlIsVariable ? (t->control >= 0 && t->control < TraceVariableCount) : IsPoint(t->control);
    // The traced point is tested for path traces only; for the other kinds its value is not to be
    // relied on.
    if (t->kind < TraceKindPath || t->kind > TraceKindFigureLabels || !controlOk || t->steps < 0 ||
        !IsPaletteColor(t->Colour()) || (t->kind == TraceKindPath && !IsPoint(t->tracedPoint)))
        return Refuse(r);
    return true;
}

void WriteRecord(TBinaryWriter& w, const TConic5Node& n) {
    for (int16_t v : n.points)
        w.I16(v);
    w.I16(n.colour);
    w.I16(n.kind);
    for (const TVec2& v : n.shape)
        w.Vec2(v);
    for (Real v : n.coefficients)
        w.Real10(v);
    w.Real10(n.rotation);
    for (Real v : n.reserve)
        w.Real10(v);
    // The computed and circle bytes are redone at every drawing: no meaning in a file.
    w.Zeros(2);
    w.Zeros(LinkBytes);
}

bool ReadRecord(TBinaryReader& r, TConic5Node* n) {
    for (int16_t& v : n->points)
        v = r.I16();
    n->colour = r.I16();
    n->kind = r.I16();
    for (TVec2& v : n->shape)
        v = r.Vec2();
    for (Real& v : n->coefficients)
        v = r.RealFinite();
    n->rotation = r.RealFinite();
    for (Real& v : n->reserve)
        v = r.Real10(); // read by nothing; kept as stored
    r.Skip(2);
    n->computed = 0;
    n->circle = 0;
    r.Skip(LinkBytes);
    n->next = nullptr;
    if (!r.Ok()) return false;
    // A conic needs its five points, so -1 is refused here, unlike in records where a point is
    // optional.
    for (int16_t v : n->points)
        if (!IsPoint(v)) return Refuse(r);
    if (!IsPaletteColor(n->colour)) return Refuse(r);
    return true;
}

} // namespace kv
