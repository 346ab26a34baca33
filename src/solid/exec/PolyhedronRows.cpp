// The polyhedron steps: the solid on a plane figure, the box, the tetrahedron from its
// six edges, the regular prism, pyramid and antiprism, the random prism or pyramid,
// the vertex-type solid, the regular polygon face and the polar tiling of a sphere.
// Every closed solid's faces run counter-clockwise seen from outside, so that their
// planes' normals point out of it.

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/ExprEngine.h"
#include "engine/exec/BasicSteps.h"
#include "engine/model/DescriptionCodes.h"
#include "kernel/LabelCode.h"
#include "kernel/RegularPolygon.h"
#include "kernel/StringIds.h"
#include "solid/exec/CubePyramid.h"
#include "solid/exec/SolidExec.h"
#include "solid/exec/SolidHooks.h"

namespace kv {

namespace {

// The value kind of a formula that gives a point.
constexpr int16_t PolyPointKind = -4;

// String ids of the descriptions.
constexpr int StringAntiprismWord = 294;    // "antiprisma"
constexpr int StringBoxWord = 739;          // "caixa"
constexpr int StringTetrahedronWord = 740;  // "tetraedro"
constexpr int StringVertexTypeWord = 743;   // "tipo de vértice"
constexpr int StringPolarTilingWord = 814;  // "mosaico polar"
constexpr int StringFromPlaneWord = 855;    // "(2D Korvane)"
constexpr int StringCubeWord = 1001;        // "cubo"
constexpr int StringLateralEdgeWord = 3500; // "aresta lateral"
constexpr int StringFaceHeightWord = 3501;  // "altura da face"

// A label code one prime further.
constexpr int PrimeStep = 2626;
constexpr int16_t PlaneBaseGroup = 1;
// Faces of a vertex-type solid at its vertex.
constexpr int VertexTypeMinFaces = 3, VertexTypeMaxFaces = 5;
// The reference that holds a vertex-type solid's point count.
constexpr int VertexTypeCountRef = 10;
constexpr int RandomBaseKinds = 3; // regular, inscribed, convex

// --- shared pieces ----------------------------------------------------------------------

// What every polyhedron executor starts with: the solid hooks, the counts of its step
// and room for them. 0, or the code (6 without solid hooks, 17, 4 with the points
// reserved).
int16_t BeginPolyhedron(TExecContext& ctx, TSolidHooks*& hooks, TSolidStepCounts& counts) {
    hooks = SolidHooksOf(ctx);
    if (!hooks) return CodeInconsistent;
    return CheckSolidStep(ctx, counts);
}

// The slot of the i-th new point (i from 0).
TVec3& NewSlot(TFigureModel& m, int first, int i) {
    return m.points3[first + i];
}

// A regular n-gon's vertex i about the anchor P0 = vertex 0, circumradius R, at height z.
TVec3 RingVertex(TVec3 p0, Real R, Real angle, Real z) {
    return p0 + TVec3(R * cosl(angle) - R, R * sinl(angle), z);
}

// The n base vertices from `first` as the bottom face (seen from below: B0, B(n-1), ..., B1).
int16_t AppendBottom(TSolidHooks& hooks, int16_t first, int n) {
    int16_t v[MaxFaceVertices];
    for (int i = 0; i < n; ++i)
        v[i] = static_cast<int16_t>(first + (n - i) % n);
    return AppendSolidFace(hooks, v, n);
}

// Side faces of a prism on the base from `base` and the top from `top`.
void AppendPrismSides(TSolidHooks& hooks, int16_t base, int16_t top, int n) {
    for (int i = 0; i < n; ++i) {
        const int j = (i + 1) % n;
        const int16_t v[] = {static_cast<int16_t>(base + i), static_cast<int16_t>(base + j),
                             static_cast<int16_t>(top + j), static_cast<int16_t>(top + i)};
        AppendSolidFace(hooks, v, 4);
    }
}

// Side triangles of an antiprism whose top n-gon is turned by half a step: (B_i, B_j,
// T_i) below, (T_i, B_j, T_j) above.
void AppendAntiprismSides(TSolidHooks& hooks, int16_t base, int16_t top, int n) {
    for (int i = 0; i < n; ++i) {
        const int16_t lower[] = {static_cast<int16_t>(base + i), static_cast<int16_t>(base + (i + 1) % n),
                                 static_cast<int16_t>(top + i)};
        AppendSolidFace(hooks, lower, 3);
    }
    for (int i = 0; i < n; ++i) {
        const int16_t upper[] = {static_cast<int16_t>(top + i), static_cast<int16_t>(base + (i + 1) % n),
                                 static_cast<int16_t>(top + (i + 1) % n)};
        AppendSolidFace(hooks, upper, 3);
    }
}

// Side faces of a pyramid; with the apex below the base they run the other way.
void AppendPyramidSides(TSolidHooks& hooks, int16_t base, int16_t apex, int n, bool apexBelow) {
    for (int i = 0; i < n; ++i) {
        const int16_t a = static_cast<int16_t>(base + i), b = static_cast<int16_t>(base + (i + 1) % n);
        const int16_t v[] = {apexBelow ? b : a, apexBelow ? a : b, apex};
        AppendSolidFace(hooks, v, 3);
    }
}

// The base of a pyramid facing away from its apex.
void AppendPyramidBase(TSolidHooks& hooks, int16_t base, int n, bool apexBelow) {
    if (apexBelow)
        AppendSolidFaceRange(hooks, base, n);
    else
        AppendBottom(hooks, base, n);
}

// --- step 300: solid on a plane figure -----------------------------------------------------

bool PlaneBaseFits(const TStep& s, const TStepLimits&) {
    TSolidStepCounts counts;
    if (!SolidStepCounts(s, counts)) return false;
    for (int i = 1; i <= s.refs[0]; ++i)
        if (!IsValidLabelCode(s.refs[i])) return false;
    return true;
}

// The base points stand in slots 0..n-1 (the command put them there): they become
// points with the step's labels, then the top (the base moved by v, each top label the
// base's with one more prime when that is free) or the apex (the first base point
// moved by v). Only at the start of a history: later it would overwrite points.
int16_t StepSolidFromPlaneFigure(TExecContext& ctx, std::string* description) {
    TFigureModel& m = ctx.model;
    TSolidHooks* hooks = SolidHooksOf(ctx);
    if (!hooks) return CodeInconsistent;
    if (!PlaneBaseFits(ctx.step, m.Capacities())) return CodeOutOfRange;
    if (m.LastPoint() >= 0 || m.LastFace() >= 0) return CodeInconsistent;
    const int n = ctx.step.refs[0];
    const bool prism = ctx.step.variant != 0;
    const TVec3 v(ctx.step.reals[0], ctx.step.reals[1], ctx.step.reals[2]);
    TGeometryHooks& geometry = ctx.Geometry();
    m.SetGroupCounter(PlaneBaseGroup);
    for (int i = 0; i < n; ++i) {
        const TVec3 p = m.points3[i];
        geometry.AddPoint3D(ctx, p.x, p.y, p.z, PlaneBaseGroup, ctx.step.refs[i + 1]);
    }
    for (int i = 0; i < (prism ? n : 1); ++i) {
        const TVec3 p = m.points3[i] + v;
        // A label with two primes has no primed form: the code passes the last one.
        const int16_t code = prism ? static_cast<int16_t>(m.LabelCodeOf(i) + PrimeStep) : int16_t{-1};
        geometry.AddPoint3D(ctx, p.x, p.y, p.z, PlaneBaseGroup, code);
    }
    AppendSolidFaceRange(*hooks, 0, n);
    if (prism) {
        AppendSolidFaceRange(*hooks, static_cast<int16_t>(n), n);
        for (int i = 0; i < n; ++i) {
            const int j = (i + 1) % n;
            const int16_t f[] = {static_cast<int16_t>(i), static_cast<int16_t>(j),
                                 static_cast<int16_t>(n + j), static_cast<int16_t>(n + i)};
            AppendSolidFace(*hooks, f, 4);
        }
    } else {
        for (int i = 0; i < n; ++i) {
            const int16_t f[] = {static_cast<int16_t>(i), static_cast<int16_t>((i + 1) % n),
                                 static_cast<int16_t>(n)};
            AppendSolidFace(*hooks, f, 3);
        }
    }
    const int16_t d[] = {25,
                         static_cast<int16_t>(m.LastPoint() + 1),
                         12,
                         5,
                         prism ? int16_t{StringPrism} : int16_t{StringPyramid},
                         5,
                         StringFromPlaneWord,
                         0};
    DescribeStep(ctx, description, d);
    return 0;
}

// --- step 301: box ---------------------------------------------------------------------------

int16_t StepBox(TExecContext& ctx, std::string* description) {
    TFigureModel& m = ctx.model;
    TSolidHooks* hooks = nullptr;
    TSolidStepCounts counts;
    if (const int16_t code = BeginPolyhedron(ctx, hooks, counts)) return code;
    const bool cube = ctx.step.variant != 0;
    Real a = 0, b = 0, c = 0;
    int16_t code = EvalStepNumber(ctx, 0, a);
    if (cube) {
        b = c = a;
    } else {
        if (const int16_t fault = EvalStepNumber(ctx, 1, b)) code = fault;
        if (const int16_t fault = EvalStepNumber(ctx, 2, c)) code = fault;
    }
    if (!code && (a < Eps || b < Eps || c < Eps)) code = CodePositiveValue;
    if (code) return RefuseSolidStep(m, code, counts.points);

    const int first = m.LastPoint() + 1;
    const TVec3 p0 = PlaceSolidAnchor(ctx, *hooks, TVec3(0, 0, 0), TVec3(a, b, c));
    const TVec3 corners[8] = {{0, 0, 0}, {a, 0, 0}, {a, b, 0}, {0, b, 0},
                              {0, 0, c}, {a, 0, c}, {a, b, c}, {0, b, c}};
    for (int i = 0; i < 8; ++i)
        NewSlot(m, first, i) = p0 + corners[i];
    AddSolidPoints(ctx, 8);
    static constexpr int16_t Faces[6][4] = {{3, 2, 1, 0}, {0, 1, 5, 4}, {1, 2, 6, 5},
                                            {2, 3, 7, 6}, {0, 4, 7, 3}, {4, 5, 6, 7}};
    for (const auto& face : Faces) {
        int16_t v[4];
        for (int k = 0; k < 4; ++k)
            v[k] = static_cast<int16_t>(first + face[k]);
        AppendSolidFace(*hooks, v, 4);
    }
    if (cube) {
        const int16_t d[] = {
            DescLastLabels,   8,   ' ',       '=',    ' ', DescString, StringCubeWord, ';', ' ', DescString,
            StringEdgeLength, ' ', DescText1, DescEnd};
        DescribeStep(ctx, description, d);
    } else {
        const int16_t d[] = {
            DescLastLabels, 8,   ' ',        '=',      ' ', DescString, StringBoxWord, ' ',
            DescText1,      ' ', DescString, StringBy, ' ', DescText2,  ' ',           DescString,
            StringBy,       ' ', DescText3,  DescEnd};
        DescribeStep(ctx, description, d);
    }
    return 0;
}

// --- step 302: tetrahedron from six edges ------------------------------------------------------

// The formula before the next comma of the joined text, from `pos` on; a formula
// without its comma is empty, which fails.
int16_t EvalEdgeFormula(TExecContext& ctx, const char* text, int length, int& pos, Real& value) {
    char formula[StepTextBufferBytes];
    int n = 0;
    int end = pos;
    while (end < length && text[end] != ',')
        ++end;
    if (end < length)
        for (int k = pos; k < end; ++k)
            formula[n++] = text[k];
    formula[n] = '\0';
    pos = end < length ? end + 1 : length;
    TVec3 v;
    const int16_t result = ctx.Evaluator().Evaluate(formula, v);
    value = v.x;
    if (result > 0) return FormulaFault(result);
    if (result == PolyPointKind || !std::isfinite(value)) return CodeCannotUnderstand;
    return 0;
}

// A triangle's angle cosine from its three sides (a, b adjacent, c opposite): false
// when the triangle does not exist or is flat.
bool TriangleCosine(Real a, Real b, Real c, Real& cosine) {
    cosine = (a * a + b * b - c * c) / (2 * a * b);
    return std::isfinite(cosine) && !(Eps + cosine > 1) && !(cosine + 1 < Eps);
}

int16_t StepTetrahedron(TExecContext& ctx, std::string* description) {
    TFigureModel& m = ctx.model;
    TSolidHooks* hooks = nullptr;
    TSolidStepCounts counts;
    if (const int16_t code = BeginPolyhedron(ctx, hooks, counts)) return code;
    char text[StepTextBufferBytes];
    const int length = ctx.step.GetText(text);
    Real L[6] = {};
    int16_t code = 0;
    int pos = 0;
    for (Real& edge : L) {
        if (EvalEdgeFormula(ctx, text, length, pos, edge))
            code = CodeCannotUnderstand;
        else if (edge < Eps)
            code = CodePositiveValue;
    }
    // A, B, C the base, D the apex: AB = L0, AC = L1, BC = L2, CD = L3, BD = L4, AD = L5.
    Real c1 = 0, c2 = 0, s1 = 0, y = 0, z = 0;
    if (!code && (!TriangleCosine(L[0], L[1], L[2], c1) || !TriangleCosine(L[5], L[0], L[4], c2)))
        code = CodeInconsistent;
    if (!code) {
        s1 = L[1] * sqrtl(1 - c1 * c1);
        const Real s2 = L[5] * sqrtl(1 - c2 * c2);
        const Real dx = L[5] * c2 - L[1] * c1;
        y = (dx * dx + s2 * s2 + s1 * s1 - L[3] * L[3]) / (2 * s1);
        const Real z2 = s2 * s2 - y * y;
        if (!(z2 >= Eps)) code = CodeInconsistent;
        z = sqrtl(z2);
    }
    if (code) return RefuseSolidStep(m, code, counts.points);

    const int first = m.LastPoint() + 1;
    const TVec3 p0 = PlaceSolidAnchor(ctx, *hooks, TVec3(0, 0, 0), TVec3(L[0], s1, z));
    NewSlot(m, first, 0) = p0;
    NewSlot(m, first, 1) = p0 + TVec3(L[0], 0, 0);
    NewSlot(m, first, 2) = p0 + TVec3(L[1] * c1, s1, 0);
    NewSlot(m, first, 3) = p0 + TVec3(L[5] * c2, y, z);
    AddSolidPoints(ctx, 4);
    // C lies on the +y side of AB and D above the base.
    static constexpr int16_t Faces[4][3] = {{0, 2, 1}, {0, 1, 3}, {0, 3, 2}, {1, 2, 3}};
    for (const auto& face : Faces) {
        const int16_t v[] = {static_cast<int16_t>(first + face[0]), static_cast<int16_t>(first + face[1]),
                             static_cast<int16_t>(first + face[2])};
        AppendSolidFace(*hooks, v, 3);
    }
    const int16_t d[] = {DescLastLabels,
                         4,
                         ' ',
                         '=',
                         ' ',
                         DescString,
                         StringTetrahedronWord,
                         ';',
                         ' ',
                         DescString,
                         StringLengthWord,
                         ' ',
                         DescWholeText,
                         DescEnd};
    DescribeStep(ctx, description, d);
    return 0;
}

// --- steps 303, 304, 306: regular prism, pyramid and antiprism ------------------------------------

// Edge e (text 1) and a second measure (text 2): 0, 1 when one does not evaluate, 14
// when the edge (and, with positiveSecond, the second measure) lies below Eps.
int16_t EvalEdgeAndMeasure(TExecContext& ctx, Real& e, Real& v, bool positiveSecond) {
    int16_t code = 0;
    if (const int16_t fault = EvalStepNumber(ctx, 0, e)) code = fault;
    if (const int16_t fault = EvalStepNumber(ctx, 1, v)) code = fault;
    if (!code && (e < Eps || (positiveSecond && v < Eps))) code = CodePositiveValue;
    return code;
}

// The regular prism (303) and antiprism (306) share their body: the top n-gon stands
// straight above the base, or turned by half a step and joined to it by triangles.
int16_t StepPrismOrAntiprism(TExecContext& ctx, std::string* description, bool anti) {
    TFigureModel& m = ctx.model;
    TSolidHooks* hooks = nullptr;
    TSolidStepCounts counts;
    if (const int16_t code = BeginPolyhedron(ctx, hooks, counts)) return code;
    const int n = ctx.step.refs[0];
    Real e = 0, h = 0;
    if (const int16_t code = EvalEdgeAndMeasure(ctx, e, h, true))
        return RefuseSolidStep(m, code, counts.points);
    const Real R = (e / 2) / sinl(Pi80 / n), t = 2 * Pi80 / n, turn = anti ? static_cast<Real>(0.5) : 0;
    const int first = m.LastPoint() + 1;
    const TVec3 p0 = PlaceSolidAnchor(ctx, *hooks, TVec3(-R, -R, 0), TVec3(R, R, h), TVec3(R, 0, 0));
    for (int i = 0; i < n; ++i) {
        NewSlot(m, first, i) = RingVertex(p0, R, i * t, 0);
        NewSlot(m, first, n + i) = RingVertex(p0, R, (i + turn) * t, h);
    }
    AddSolidPoints(ctx, 2 * n);
    const int16_t base = static_cast<int16_t>(first), top = static_cast<int16_t>(first + n);
    if (anti)
        AppendAntiprismSides(*hooks, base, top, n);
    else
        AppendPrismSides(*hooks, base, top, n);
    AppendBottom(*hooks, base, n);
    AppendSolidFaceRange(*hooks, top, n);
    const int16_t d[] = {25,
                         static_cast<int16_t>(2 * n),
                         12,
                         32,
                         61,
                         32,
                         23,
                         static_cast<int16_t>(n),
                         45,
                         5,
                         anti ? int16_t{StringAntiprismWord} : int16_t{StringPrism},
                         59,
                         32,
                         5,
                         StringEdgeLength,
                         32,
                         1,
                         59,
                         32,
                         5,
                         StringHeight,
                         32,
                         2,
                         0};
    DescribeStep(ctx, description, d);
    return 0;
}

int16_t StepPrism(TExecContext& ctx, std::string* description) {
    return StepPrismOrAntiprism(ctx, description, false);
}

int16_t StepAntiprism(TExecContext& ctx, std::string* description) {
    return StepPrismOrAntiprism(ctx, description, true);
}

// The second measure v is the height, the lateral edge (variant) or the height of a
// lateral face (reference 1 > 0, before the variant); a negative v puts the apex below.
int16_t StepPyramid(TExecContext& ctx, std::string* description) {
    TFigureModel& m = ctx.model;
    TSolidHooks* hooks = nullptr;
    TSolidStepCounts counts;
    if (const int16_t code = BeginPolyhedron(ctx, hooks, counts)) return code;
    const int n = ctx.step.refs[0];
    Real e = 0, v = 0;
    int16_t code = EvalEdgeAndMeasure(ctx, e, v, false);
    const Real R = (e / 2) / sinl(Pi80 / n), r = (e / 2) / tanl(Pi80 / n), t = 2 * Pi80 / n;
    const bool faceHeight = ctx.step.refs[1] > 0, lateralEdge = !faceHeight && ctx.step.variant != 0;
    const Real d = faceHeight ? r : lateralEdge ? R : 0;
    if (!code && fabsl(v) < d + Eps) code = CodeInconsistent;
    if (code) return RefuseSolidStep(m, code, counts.points);
    Real H = d == 0 ? fabsl(v) : sqrtl(v * v - d * d);
    if (v < 0) H = -H;

    const int first = m.LastPoint() + 1;
    const TVec3 p0 = PlaceSolidAnchor(ctx, *hooks, TVec3(-R, -R, 0), TVec3(R, R, H), TVec3(R, 0, 0));
    for (int i = 0; i < n; ++i)
        NewSlot(m, first, i) = RingVertex(p0, R, i * t, 0);
    NewSlot(m, first, n) = p0 + TVec3(-R, 0, H);
    AddSolidPoints(ctx, n + 1);
    const int16_t base = static_cast<int16_t>(first);
    AppendPyramidSides(*hooks, base, static_cast<int16_t>(first + n), n, H < 0);
    AppendPyramidBase(*hooks, base, n, H < 0);
    const int16_t word = faceHeight    ? StringFaceHeightWord
                         : lateralEdge ? StringLateralEdgeWord
                                       : StringHeight;
    const int16_t dd[] = {DescLastLabelsUpTo,
                          static_cast<int16_t>(n + 1),
                          12,
                          ' ',
                          '=',
                          ' ',
                          DescNumber,
                          static_cast<int16_t>(n),
                          '-',
                          DescString,
                          StringPyramid,
                          ';',
                          ' ',
                          DescString,
                          StringEdgeLength,
                          ' ',
                          DescText1,
                          ';',
                          ' ',
                          DescString,
                          word,
                          ' ',
                          DescText2,
                          DescEnd};
    DescribeStep(ctx, description, dd);
    return 0;
}

// --- step 307: random prism or pyramid --------------------------------------------------------

bool RandomSolidFits(const TStep& s, const TStepLimits&) {
    TSolidStepCounts counts;
    return SolidStepCounts(s, counts) && s.refs[1] >= 0 && s.refs[1] < RandomBaseKinds;
}

// Everything random is drawn on the first execution, into the point slots; a replay
// rebuilds the faces on the coordinates kept there, so the solid keeps its shape and
// place. The top (or apex) takes a group of its own unless the rotation animation runs.
int16_t StepRandomPrismOrPyramid(TExecContext& ctx, std::string* description) {
    TFigureModel& m = ctx.model;
    TSolidHooks* hooks = SolidHooksOf(ctx);
    if (!hooks) return CodeInconsistent;
    if (!RandomSolidFits(ctx.step, m.Capacities())) return CodeOutOfRange;
    TSolidStepCounts counts;
    if (const int16_t code = CheckSolidStep(ctx, counts)) return code;
    const int n = ctx.step.refs[0], kind = ctx.step.refs[1];
    const bool pyramid = ctx.step.variant != 0;
    const int first = m.LastPoint() + 1;
    if (ctx.firstExecution) {
        TRandom& random = ctx.Random();
        const TCameraState& camera = hooks->Model().camera;
        Real S = 1;
        if (m.LastPoint() >= 1) S = static_cast<Real>(0.3) * (camera.sceneMax.x - camera.sceneMin.x);
        // Points all at one x leave no width to size the solid by.
        if (!(S >= Eps) || !std::isfinite(S)) S = 1;
        const Real H = S * random.Uniform(static_cast<Real>(0.7), 3), t = 2 * Pi80 / n;
        const Real u = static_cast<Real>(1.4) + static_cast<Real>(0.5) * random.Uniform(0, 1);
        const Real w = static_cast<Real>(0.8) + static_cast<Real>(0.4) * random.Uniform(0, 1);
        const TVec3 C = hooks->PlaceNewSolid(TVec3(-S, -S, 0), TVec3(S, S, H)) + TVec3(S, 0, 0);
        for (int i = 0; i < n; ++i) {
            Real a = i * t;
            if (kind > 0) a += random.Uniform(static_cast<Real>(-0.2), static_cast<Real>(0.2)) * t;
            TVec3 offset(S * cosl(a), S * sinl(a), 0);
            if (kind == 2) {
                offset.x *= u;
                offset.y *= w;
            }
            NewSlot(m, first, i) = C + offset;
            if (!pyramid) NewSlot(m, first, n + i) = C + offset + TVec3(0, 0, H);
        }
        if (pyramid) NewSlot(m, first, n) = C + TVec3(0, 0, H);
    }
    m.randomFigureFlag = true;
    const int16_t baseGroup = m.NextGroup();
    m.AddPoints(n, baseGroup, ctx.firstExecution, 1, PointMarkColourDot);
    const int16_t topGroup = hooks->Animating() ? m.GroupCounter() : m.NextGroup();
    m.AddPoints(pyramid ? 1 : n, topGroup, ctx.firstExecution, 1, PointMarkColourDot);

    const int16_t base = static_cast<int16_t>(first), top = static_cast<int16_t>(first + n);
    // The apex may have been moved below the base since.
    const bool apexBelow = pyramid && m.points3[top].z < m.points3[base].z;
    if (pyramid) {
        AppendPyramidSides(*hooks, base, top, n, apexBelow);
        AppendPyramidBase(*hooks, base, n, apexBelow);
    } else {
        AppendPrismSides(*hooks, base, top, n);
        AppendBottom(*hooks, base, n);
        AppendSolidFaceRange(*hooks, top, n);
    }
    const int16_t d[] = {25,
                         static_cast<int16_t>(counts.points),
                         12,
                         32,
                         61,
                         32,
                         23,
                         static_cast<int16_t>(n),
                         45,
                         5,
                         pyramid ? int16_t{StringPyramid} : int16_t{StringPrism},
                         0};
    DescribeStep(ctx, description, d);
    return 0;
}

// --- step 305: vertex-type solid -------------------------------------------------------------

bool SolidCountsFit(const TStep& s, const TStepLimits&) {
    TSolidStepCounts counts;
    return SolidStepCounts(s, counts);
}

// The k regular faces about one vertex V: its neighbours N_i lie on a circle of radius
// c e at height q above V, turned so that face i spans the angle 2 arcsin(cos(pi/p_i)/c)
// between N_i and N_(i+1); each face's other vertices are mirror images round its
// centre. Faces run N_i, V, N_(i+1), ... so that they face away from the solid.
int16_t StepVertexTypeSolid(TExecContext& ctx, std::string* description) {
    TFigureModel& m = ctx.model;
    TSolidHooks* hooks = nullptr;
    TSolidStepCounts counts;
    if (const int16_t code = BeginPolyhedron(ctx, hooks, counts)) return code;
    const int k = ctx.step.refs[0];
    const int16_t* p = ctx.step.refs + 1;
    const Real c = ctx.step.reals[0];
    Real e = 0;
    int16_t code = EvalStepNumber(ctx, 0, e);
    if (!code && e < Eps) code = CodePositiveValue;
    const Real h = c * e;
    if (!code && !(e * e - h * h >= Eps)) code = CodePositiveValue;
    // The half angles at the vertex; a c that cannot close them gives no points.
    Real half[VertexTypeMaxFaces] = {};
    for (int i = 0; i < k && !code; ++i) {
        Real arg = cosl(Pi80 / p[i]) / c;
        if (!(c > 0) || !ClampUnitInterval(arg))
            code = CodeInconsistent;
        else
            half[i] = asinl(arg);
    }
    if (code) return RefuseSolidStep(m, code, counts.points);
    const Real q = sqrtl(e * e - h * h);

    const int first = m.LastPoint() + 1;
    const TVec3 V = PlaceSolidAnchor(ctx, *hooks, TVec3(-h, -h, 0), TVec3(h, h, q));
    Real phi = 0;
    for (int i = 0; i < k; ++i) {
        NewSlot(m, first, 1 + i) = V + TVec3(h * cosl(phi), h * sinl(phi), q);
        phi += 2 * half[i];
    }
    // Vertex lists before the points exist; the extra vertices take the slots after the
    // neighbours, face after face.
    int16_t faces[VertexTypeMaxFaces][MaxFaceVertices];
    int next = 1 + k;
    for (int i = 0; i < k; ++i) {
        const int j = (i + 1) % k;
        const TVec3 Ni = NewSlot(m, first, 1 + i), Nj = NewSlot(m, first, 1 + j);
        const Real sine = sinl(Pi80 / p[i]);
        const TVec3 O = V + (1 / (4 * sine * sine)) * ((Ni - V) + (Nj - V));
        int16_t* f = faces[i];
        f[0] = static_cast<int16_t>(first + 1 + i);
        f[1] = static_cast<int16_t>(first);
        f[2] = static_cast<int16_t>(first + 1 + j);
        // The extra vertices run from N_i's side round to N_j's, so they are listed
        // backwards after N_j.
        TVec3 prev = V, cur = Ni;
        const int extra = p[i] - 3;
        for (int x = 0; x < extra; ++x) {
            TVec3 foot;
            Real at = 0;
            Vec3ProjectOnLine(prev, O, cur, foot, at);
            const TVec3 X = 2 * foot - prev;
            NewSlot(m, first, next) = X;
            f[3 + (extra - 1 - x)] = static_cast<int16_t>(first + next);
            ++next;
            prev = cur;
            cur = X;
        }
    }
    AddSolidPoints(ctx, counts.points);
    for (int i = 0; i < k; ++i)
        AppendSolidFace(*hooks, faces[i], p[i]);

    int16_t d[8 + 4 * VertexTypeMaxFaces] = {6, static_cast<int16_t>(first), 32, 61, 32,
                                             5, StringVertexTypeWord,        40};
    int n = 8;
    for (int i = 0; i < k; ++i) {
        if (i > 0) d[n++] = 44;
        d[n++] = 23;
        d[n++] = p[i];
    }
    d[n++] = 41;
    DescribeStep(ctx, description, std::span<const int16_t>(d, static_cast<size_t>(n)));
    return 0;
}

// --- step 308: regular polygon face -------------------------------------------------------------

// The polygon runs from its first vertex along the direction to the second, turning
// towards the third: the first execution lays three guides in a horizontal plane, a
// replay uses the polygon's own first three vertices, so it keeps its place, plane and
// first direction and only its size follows the side formula. The angles come from n.
int16_t StepRegularPolygonFace(TExecContext& ctx, std::string* description) {
    TFigureModel& m = ctx.model;
    TSolidHooks* hooks = nullptr;
    TSolidStepCounts counts;
    if (const int16_t code = BeginPolyhedron(ctx, hooks, counts)) return code;
    const int n = ctx.step.refs[0];
    Real s = 0;
    int16_t code = EvalStepNumber(ctx, 0, s);
    if (!code && s < Eps) code = CodePositiveValue;
    if (code) return RefuseSolidStep(m, code, counts.points);
    const int first = m.LastPoint() + 1;
    if (ctx.firstExecution) {
        const Real rho = static_cast<Real>(0.6) * s / sinl(Pi80 / n);
        const TVec3 Q = hooks->PlaceNewSolid(TVec3(-rho, -rho, 0), TVec3(rho, rho, static_cast<Real>(0.1)));
        NewSlot(m, first, 0) = Q + TVec3(rho, 0, 0);
        NewSlot(m, first, 1) = Q + TVec3(0, rho, 0);
        NewSlot(m, first, 2) = Q + TVec3(-rho, 0, 0);
    }
    const Real turn = 2 * Pi80 / n;
    TVec3 polygon[MaxFaceVertices];
    for (int i = 0; i < 3; ++i)
        polygon[i] = NewSlot(m, first, i);
    if (Vec3RegularPolygon(polygon, static_cast<int16_t>(n), s, cosl(turn), sinl(turn)))
        return RefuseSolidStep(m, CodeCollinear, counts.points);
    // A replay recomputes the vertices from themselves: one that rounding alone would
    // move stays, so that replays do not creep.
    for (int i = 1; i < n; ++i) {
        TVec3& slot = NewSlot(m, first, i);
        const Real size = std::max<Real>(1, fabsl(polygon[i].x) + fabsl(polygon[i].y) + fabsl(polygon[i].z));
        if (!(Vec3TaxicabDistance(slot, polygon[i]) <= ReplaySettleTolerance * size)) slot = polygon[i];
    }
    m.randomFigureFlag = true;
    AddSolidPoints(ctx, n);
    AppendSolidFaceRange(*hooks, static_cast<int16_t>(first), n);
    const int16_t d[] = {DescLastLabels,
                         static_cast<int16_t>(n),
                         ' ',
                         '=',
                         ' ',
                         DescString,
                         StringRegularPolygonWord,
                         '(',
                         DescNumber,
                         static_cast<int16_t>(n),
                         ';',
                         ' ',
                         DescString,
                         StringLengthWord,
                         ' ',
                         DescText1,
                         ')',
                         DescEnd};
    DescribeStep(ctx, description, d);
    return 0;
}

// --- step 309: polar tiling of a sphere -------------------------------------------------------------

// The radius as typed: the evaluator's own code when it fails (a point gives its x).
int16_t EvalRadius(TExecContext& ctx, Real& r) {
    char text[StepTextFieldBytes + 1];
    const std::string_view t = ctx.step.FieldText(0);
    std::memcpy(text, t.data(), t.size());
    text[t.size()] = '\0';
    TVec3 v;
    const int16_t result = ctx.Evaluator().Evaluate(text, v);
    r = v.x;
    if (result > 0) return result;
    return std::isfinite(r) ? int16_t{0} : CodeCannotUnderstand;
}

// The north pole in slot L+1 places the sphere: its centre lies r below it. Faces
// face away from the centre for a positive radius.
int16_t StepPolarTiling(TExecContext& ctx, std::string* description) {
    TFigureModel& m = ctx.model;
    TSolidHooks* hooks = nullptr;
    TSolidStepCounts counts;
    if (const int16_t code = BeginPolyhedron(ctx, hooks, counts)) return code;
    const int bands = ctx.step.refs[1], sectors = ctx.step.refs[2];
    Real r = 0;
    if (const int16_t code = EvalRadius(ctx, r)) return RefuseSolidStep(m, code, counts.points);
    const int first = m.LastPoint() + 1;
    const TVec3 north = PlaceSolidAnchor(ctx, *hooks, TVec3(-r, -r, -r), TVec3(r, r, r), TVec3(0, 0, r));
    SpherePolarGrid(m, first + 1, bands, sectors, north - TVec3(0, 0, r), r);
    AddSolidPoints(ctx, counts.points);

    const int south = first + counts.points - 1;
    auto ring = [first, sectors](int b, int i) {
        return static_cast<int16_t>(first + (b - 1) * sectors + i);
    };
    for (int i = 1; i <= sectors; ++i) {
        const int16_t v[] = {static_cast<int16_t>(first), ring(1, i), ring(1, i % sectors + 1)};
        AppendSolidFace(*hooks, v, 3);
    }
    for (int b = 2; b <= bands - 1; ++b)
        for (int i = 1; i <= sectors; ++i) {
            const int i2 = i % sectors + 1;
            const int16_t v[] = {ring(b - 1, i), ring(b, i), ring(b, i2), ring(b - 1, i2)};
            AppendSolidFace(*hooks, v, 4);
        }
    for (int i = 1; i <= sectors; ++i) {
        const int16_t v[] = {static_cast<int16_t>(south), ring(bands - 1, i % sectors + 1),
                             ring(bands - 1, i)};
        AppendSolidFace(*hooks, v, 3);
    }
    const int16_t d[] = {DescLastLabelsUpTo,
                         static_cast<int16_t>(counts.points),
                         5,
                         ' ',
                         '=',
                         ' ',
                         DescString,
                         StringPolarTilingWord,
                         '(',
                         DescNumber,
                         static_cast<int16_t>(bands),
                         ',',
                         DescNumber,
                         static_cast<int16_t>(sectors),
                         ',',
                         DescText1,
                         ')',
                         DescEnd};
    DescribeStep(ctx, description, d);
    return 0;
}

} // namespace

bool SolidOnBaseStep(const TSolidOnBase& base, TFigureModel& figure, TStep& step) {
    const int n = static_cast<int>(base.base.size());
    if (n < SolidMinSides || n > SolidMaxSides || figure.LastPoint() >= 0 || figure.points3.empty())
        return false;
    for (const int16_t p : base.base)
        if (p < 0 || static_cast<size_t>(p) >= base.points.size() ||
            static_cast<size_t>(p) >= base.attrs.size())
            return false;
    step = TStep(300, {static_cast<int16_t>(n)}, {base.apexOffset.x, base.apexOffset.y, base.apexOffset.z});
    step.variant = base.prism ? 1 : 0;
    for (int i = 0; i < n; ++i) {
        const int16_t p = base.base[static_cast<size_t>(i)];
        figure.points3[i] =
            TVec3(base.points[static_cast<size_t>(p)].x, base.points[static_cast<size_t>(p)].y, 0);
        step.refs[i + 1] = base.attrs[static_cast<size_t>(p)].labelCode;
    }
    return true;
}

void SpherePolarGrid(TFigureModel& m, int firstSlot, int bands, int sectors, TVec3 centre, Real r) {
    int slot = firstSlot;
    for (int i = 1; i < bands; ++i) {
        const Real polar = i * Pi80 / bands, ring = r * sinl(polar), z = r * cosl(polar);
        for (int j = 0; j < sectors; ++j) {
            const Real azimuth = 2 * Pi80 * j / sectors;
            m.points3[slot++] = centre + TVec3(ring * cosl(azimuth), ring * sinl(azimuth), z);
        }
    }
    m.points3[slot] = centre + TVec3(0, 0, -r);
}

std::span<const TExecutorRow> PolyhedronRows() {
    static constexpr TExecutorRow rows[] = {
        {300, ExecLevelFigrPSWin, StepSolidFromPlaneFigure},
        {301, ExecLevelFigrPSWin, StepBox},
        {302, ExecLevelFigrPSWin, StepTetrahedron},
        {303, ExecLevelFigrPSWin, StepPrism},
        {304, ExecLevelFigrPSWin, StepPyramid},
        {305, ExecLevelFigrPSWin, StepVertexTypeSolid},
        {306, ExecLevelFigrPSWin, StepAntiprism},
        {307, ExecLevelFigrPSWin, StepRandomPrismOrPyramid},
        {308, ExecLevelFigrPSWin, StepRegularPolygonFace},
        {309, ExecLevelFigrPSWin, StepPolarTiling},
        {371, ExecLevelFigrPSWin, StepPyramidOfCubes},
    };
    return rows;
}

std::span<const TStepShape> PolyhedronShapes() {
    static constexpr TStepShape shapes[] = {
        {300, "", PlaneBaseFits},  {303, "", SolidCountsFit}, {304, "", SolidCountsFit},
        {305, "", SolidCountsFit}, {306, "", SolidCountsFit}, {307, "", RandomSolidFits},
        {308, "", SolidCountsFit}, {309, "", SolidCountsFit}, {371, "", SolidCountsFit},
    };
    return shapes;
}

} // namespace kv
