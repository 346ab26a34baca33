// The transformations in space (translation along a plane's normal, dilation,
// translation by a vector, rotation about an axis, reflection in a plane), the copy
// of a solid attached to a target triangle and the regular polygon hinged on an edge.
// The transformations and the attached copy make images of the selected objects and
// keep the point count their first execution reached; the given objects never move.

#include <algorithm>
#include <cmath>

#include "engine/exec/BasicSteps.h"
#include "engine/exec/Transform.h"
#include "engine/model/DescriptionCodes.h"
#include "kernel/MessageCodes.h"
#include "kernel/StringIds.h"
#include "solid/exec/SolidExec.h"
#include "solid/exec/SolidHooks.h"
#include "solid/exec/SolidImages.h"
#include "solid/exec/SurfaceSteps.h"

namespace kv {

namespace {

// Reference 39 of a transformation or an attached copy: below 0, images reuse points
// standing at their positions.
constexpr int TransformReuseRef = 39;

constexpr int StringFromPlane = 777; // "distante do plano"
constexpr int StringAttachTo = 67;   // "para"
constexpr int StringAlong = 55;      // "along"

// The labels of the new points shown in a transformation's description.
constexpr int16_t TransformLabelsShown = 5;
constexpr int16_t CopyLabelsShown = 12;

// A refused transformation or copy: on a replay the points its first execution made
// stay reserved, so that later steps keep their indices. The recorded count only
// ever adds points, never past the table; a first execution reserves nothing (the
// command drops the step).
int16_t RefuseSpaceImageStep(TExecContext& ctx, int16_t code) {
    TFigureModel& m = ctx.model;
    if (ctx.step.number >= 0) {
        const int target = std::min<int>(ctx.step.lastPoint, MaxPoints - 1);
        if (target > m.LastPoint()) m.ReserveObjects(target - m.LastPoint(), 0, 0, 0, 0);
    }
    return code;
}

// Renders the template after writing the number of new points into its second code.
template <size_t N>
void DescribeImages(const TExecContext& ctx, std::string* out, const int16_t (&words)[N], int made) {
    if (!out) return;
    int16_t codes[N];
    std::copy_n(words, N, codes);
    codes[1] = static_cast<int16_t>(std::clamp(made, 0, MaxPoints - 1));
    DescribeStep(ctx, out, codes);
}

// Steps 2 to 6 of every transformation: the selection (the previous step's images
// with the variant flag), the moved copies, the images, the step's point count and
// the description.
template <size_t N, size_t R, class Move>
int16_t TransformSelection(TExecContext& ctx, TSolidHooks& hooks, std::string* description,
                           const int16_t (&words)[N], const int16_t (&repeatWords)[R], Move move) {
    TFigureModel& m = ctx.model;
    TStep& s = ctx.step;
    if (s.variant)
        m.SelectLabels({});
    else
        m.SelectLabels(s.FieldText(1));
    hooks.CopyPointsForImages(ctx);
    move(hooks.Images3D());
    TImageStart start;
    const int16_t code = CreateImagesOfSelection(ctx, s.type, ctx.Ref(TransformReuseRef) < 0, -1, -1, &start);
    ReserveStepPoints(ctx, start);
    if (code) return code;
    const int made = m.LastPoint() - start.points;
    if (s.variant)
        DescribeImages(ctx, description, repeatWords, made);
    else
        DescribeImages(ctx, description, words, made);
    return 0;
}

// The unit normal (C - B) x (A - B) of the plane of references 0..2 after they were
// found defined: 0, 2 or 129.
int16_t PlaneOfReferences(TExecContext& ctx, TVec3& a, TVec3& n) {
    int16_t p[3];
    if (ctx.DefinedPointRefs(0, 3, p)) return CodeNotFound;
    const TFigureModel& m = ctx.model;
    a = m.points3[p[0]];
    return Vec3PlaneNormal(a, m.points3[p[1]], m.points3[p[2]], n, true) ? int16_t{0} : CodeCollinear;
}

// --- step 443: translation along the normal of a plane -----------------------------------

// "L = transladar  T2 T1 distante do plano ABC"
constexpr int16_t PerpendicularWords[] = {DescLastLabelsUpTo,
                                          0,
                                          5,
                                          ' ',
                                          '=',
                                          ' ',
                                          DescString,
                                          StringTranslate,
                                          ' ',
                                          ' ',
                                          DescText2,
                                          ' ',
                                          DescText1,
                                          ' ',
                                          DescString,
                                          StringFromPlane,
                                          ' ',
                                          DescRef0,
                                          DescRef1,
                                          DescRef2,
                                          DescEnd};
constexpr int16_t PerpendicularRepeatWords[] = {DescLastLabelsUpTo,
                                                0,
                                                5,
                                                ' ',
                                                '=',
                                                ' ',
                                                DescString,
                                                StringTranslate,
                                                ' ',
                                                DescString,
                                                StringTheirImages,
                                                ' ',
                                                DescText1,
                                                ' ',
                                                DescString,
                                                StringFromPlane,
                                                ' ',
                                                DescRef0,
                                                DescRef1,
                                                DescRef2,
                                                DescEnd};

int16_t StepPerpendicularTranslate(TExecContext& ctx, std::string* description) {
    TSolidHooks* hooks = SolidHooksOf(ctx);
    if (!hooks) return CodeInconsistent;
    TVec3 a, n;
    if (const int16_t code = PlaneOfReferences(ctx, a, n)) return RefuseSpaceImageStep(ctx, code);
    Real d = 0;
    if (const int16_t fault = EvalSolidText(ctx, 0, TTextRule::AnyValue, d))
        return RefuseSpaceImageStep(ctx, fault);
    const TFigureModel& m = ctx.model;
    return TransformSelection(ctx, *hooks, description, PerpendicularWords, PerpendicularRepeatWords,
                              [&](TImageWork& work) { TranslateImages(m, work, d * n); });
}

// --- step 444: dilation ----------------------------------------------------------------------

// "L = dilatar  T2(T1), centro P"
constexpr int16_t DilateWords[] = {DescLastLabelsUpTo,
                                   0,
                                   5,
                                   ' ',
                                   '=',
                                   ' ',
                                   DescString,
                                   StringDilate,
                                   ' ',
                                   ' ',
                                   DescText2,
                                   '(',
                                   DescText1,
                                   ')',
                                   ',',
                                   ' ',
                                   DescString,
                                   StringCentre,
                                   ' ',
                                   DescRef0,
                                   DescEnd};
constexpr int16_t DilateRepeatWords[] = {DescLastLabelsUpTo,
                                         0,
                                         5,
                                         ' ',
                                         '=',
                                         ' ',
                                         DescString,
                                         StringDilate,
                                         ' ',
                                         DescString,
                                         StringTheirImages,
                                         '(',
                                         DescText1,
                                         ')',
                                         ',',
                                         ' ',
                                         DescString,
                                         StringCentre,
                                         ' ',
                                         DescRef0,
                                         DescEnd};

int16_t StepDilate3D(TExecContext& ctx, std::string* description) {
    TSolidHooks* hooks = SolidHooksOf(ctx);
    if (!hooks) return CodeInconsistent;
    const int16_t centre = ctx.DefinedPointRef(0);
    if (centre < 0) return RefuseSpaceImageStep(ctx, CodeNotFound);
    Real k = 0;
    if (const int16_t fault = EvalSolidText(ctx, 0, TTextRule::AnyValue, k))
        return RefuseSpaceImageStep(ctx, fault);
    if (fabsl(k) < EpsFine) return RefuseSpaceImageStep(ctx, CodePositiveValue);
    const TFigureModel& m = ctx.model;
    const TVec3 c = m.points3[centre];
    return TransformSelection(ctx, *hooks, description, DilateWords, DilateRepeatWords,
                              [&](TImageWork& work) { DilateImages(m, work, c, k); });
}

// --- step 445: translation by a vector -------------------------------------------------------

// "L = transladar  T2 (T1)*AB"
constexpr int16_t TranslateWords[] = {
    DescLastLabelsUpTo, 0,   5,   ' ',       '=', ' ', DescString, StringTranslate, ' ',    ' ',
    DescText2,          ' ', '(', DescText1, ')', '*', DescRef0,   DescRef1,        DescEnd};
constexpr int16_t TranslateRepeatWords[] = {
    DescLastLabelsUpTo, 0,   5,   ' ',       '=', ' ', DescString, StringTranslate, ' ',    DescString,
    StringTheirImages,  ' ', '(', DescText1, ')', '*', DescRef0,   DescRef1,        DescEnd};

int16_t StepTranslate3D(TExecContext& ctx, std::string* description) {
    TSolidHooks* hooks = SolidHooksOf(ctx);
    if (!hooks) return CodeInconsistent;
    int16_t p[2];
    if (ctx.DefinedPointRefs(0, 2, p)) return RefuseSpaceImageStep(ctx, CodeNotFound);
    Real k = 0;
    if (const int16_t fault = EvalSolidText(ctx, 0, TTextRule::AnyValue, k))
        return RefuseSpaceImageStep(ctx, fault);
    const TFigureModel& m = ctx.model;
    const TVec3 v = k * (m.points3[p[1]] - m.points3[p[0]]);
    return TransformSelection(ctx, *hooks, description, TranslateWords, TranslateRepeatWords,
                              [&](TImageWork& work) { TranslateImages(m, work, v); });
}

// --- step 446: rotation about an axis -------------------------------------------------------

// Reference 0 is the axis mode.
bool RotationModeFits(const TStep& s, const TStepLimits&) {
    return s.refs[0] >= 1 && s.refs[0] <= 4;
}

// The axis of the mode through point O with unit direction v: 0, 2 for an undefined
// axis point, 129 for collinear A, B, C (mode 2), 143 for coplanar A, B, C, D (modes
// 3 and 4), 127 for a direction of no length.
int16_t RotationAxis(TExecContext& ctx, int mode, TVec3& o, TVec3& v) {
    int16_t p[4];
    if (ctx.DefinedPointRefs(1, mode == 1 ? 2 : mode == 2 ? 3 : 4, p)) return CodeNotFound;
    const TFigureModel& m = ctx.model;
    const TVec3 a = m.points3[p[0]], b = m.points3[p[1]];
    if (mode == 1) {
        o = a;
        v = b - a;
    } else if (mode == 2) {
        const TVec3 c = m.points3[p[2]];
        if (Vec3Circumcenter(a, b, c, o)) return CodeCollinear;
        if (!Vec3PlaneNormal(a, b, c, v, true)) return CodeCollinear;
    } else {
        if (Vec3Circumsphere(a, b, m.points3[p[2]], m.points3[p[3]], o)) return CodeCoplanar;
        v = mode == 3 ? Vec3Midpoint(a, b) - o : a - o;
    }
    return Vec3Normalize(v) ? int16_t{0} : CodeCoincident;
}

// "L = rotacionar  T2 T1 graus; eixo" and the axis of the mode.
constexpr int16_t RotateHead[] = {DescLastLabelsUpTo,
                                  0,
                                  5,
                                  ' ',
                                  '=',
                                  ' ',
                                  DescString,
                                  StringRotate,
                                  ' ',
                                  ' ',
                                  DescText2,
                                  ' ',
                                  DescText1,
                                  ' ',
                                  DescString,
                                  StringDegreesWord,
                                  ';',
                                  ' ',
                                  DescString,
                                  StringAxis};
constexpr int16_t RotateRepeatHead[] = {DescLastLabelsUpTo,
                                        0,
                                        5,
                                        ' ',
                                        '=',
                                        ' ',
                                        DescString,
                                        StringRotate,
                                        ' ',
                                        DescString,
                                        StringTheirImages,
                                        ' ',
                                        DescText1,
                                        ' ',
                                        DescString,
                                        StringDegreesWord,
                                        ';',
                                        ' ',
                                        DescString,
                                        StringAxis};
// " AB"
constexpr int16_t AxisOfTwoPoints[] = {' ', DescRef1, DescRef2, DescEnd};
// " perpendicular à ABC para circuncentro"
constexpr int16_t AxisOfTriangle[] = {
    ' ', DescString, StringPerpendicularTo, ' ',    DescRef1, DescRef2, DescRef3, ' ', DescString, StringFor,
    ' ', DescString, StringCircumcentre,    DescEnd};
// " {circuncentro ABCD)->(ponto médio AB)}"
constexpr int16_t AxisToMidpoint[] = {
    ' ', '{', DescString, StringCircumcentre, ' ', DescRef1, DescRef2, DescRef3, DescRef4, ')',    '-',
    '>', '(', DescString, StringMidpoint,     ' ', DescRef1, DescRef2, ')',      '}',      DescEnd};
// " {circuncentro ABCD)->A}"
constexpr int16_t AxisToVertex[] = {
    ' ', '{', DescString, StringCircumcentre, ' ', DescRef1, DescRef2, DescRef3, DescRef4,
    ')', '-', '>',        DescRef1,           '}', DescEnd};

void DescribeRotation(const TExecContext& ctx, std::string* out, int mode, int made) {
    if (!out) return;
    constexpr size_t HeadSize = std::size(RotateHead);
    int16_t codes[HeadSize + std::size(AxisToMidpoint)];
    std::copy_n(ctx.step.variant ? RotateRepeatHead : RotateHead, HeadSize, codes);
    codes[1] = static_cast<int16_t>(std::clamp(made, 0, MaxPoints - 1));
    const std::span<const int16_t> axis = mode == 1   ? std::span<const int16_t>(AxisOfTwoPoints)
                                          : mode == 2 ? std::span<const int16_t>(AxisOfTriangle)
                                          : mode == 3 ? std::span<const int16_t>(AxisToMidpoint)
                                                      : std::span<const int16_t>(AxisToVertex);
    std::copy(axis.begin(), axis.end(), codes + HeadSize);
    DescribeStep(ctx, out, std::span<const int16_t>(codes, HeadSize + axis.size()));
}

int16_t StepRotate3D(TExecContext& ctx, std::string* description) {
    TFigureModel& m = ctx.model;
    if (!RotationModeFits(ctx.step, m.Capacities())) return CodeOutOfRange;
    TSolidHooks* hooks = SolidHooksOf(ctx);
    if (!hooks) return CodeInconsistent;
    const int mode = ctx.step.refs[0];
    TVec3 o, v;
    if (const int16_t code = RotationAxis(ctx, mode, o, v)) return RefuseSpaceImageStep(ctx, code);
    // The angle in degrees, a plain number: an angle-valued formula would be turned
    // twice into radians.
    Real degrees = 0;
    if (const int16_t fault = EvalSolidText(ctx, 0, TTextRule::PlainNumber, degrees))
        return RefuseSpaceImageStep(ctx, fault);
    const Real alpha = degrees / RadToDeg;
    // An empty description for the common course; this one is written afterwards.
    static constexpr int16_t NoWords[] = {0, 0};
    TSolidModel& model = hooks->Model();
    const int before = m.LastPoint();
    const int16_t code = TransformSelection(ctx, *hooks, nullptr, NoWords, NoWords, [&](TImageWork& work) {
        RotateImages(model, work, o, v, alpha);
    });
    if (code) return code;
    DescribeRotation(ctx, description, mode, m.LastPoint() - before);
    return 0;
}

// --- step 447: reflection in a plane ----------------------------------------------------------

// "L = refletir  T2 em espelho ABC"
constexpr int16_t MirrorWords[] = {DescLastLabelsUpTo,
                                   0,
                                   5,
                                   ' ',
                                   '=',
                                   ' ',
                                   DescString,
                                   StringReflect,
                                   ' ',
                                   ' ',
                                   DescText2,
                                   ' ',
                                   DescString,
                                   StringInMirror,
                                   ' ',
                                   DescRef0,
                                   DescRef1,
                                   DescRef2,
                                   DescEnd};
constexpr int16_t MirrorRepeatWords[] = {DescLastLabelsUpTo,
                                         0,
                                         5,
                                         ' ',
                                         '=',
                                         ' ',
                                         DescString,
                                         StringReflect,
                                         ' ',
                                         DescString,
                                         StringTheirImages,
                                         ' ',
                                         DescString,
                                         StringInMirror,
                                         ' ',
                                         DescRef0,
                                         DescRef1,
                                         DescRef2,
                                         DescEnd};

int16_t StepReflect3D(TExecContext& ctx, std::string* description) {
    TSolidHooks* hooks = SolidHooksOf(ctx);
    if (!hooks) return CodeInconsistent;
    TVec3 a, n;
    if (const int16_t code = PlaneOfReferences(ctx, a, n)) return RefuseSpaceImageStep(ctx, code);
    const TFigureModel& m = ctx.model;
    return TransformSelection(ctx, *hooks, description, MirrorWords, MirrorRepeatWords,
                              [&](TImageWork& work) { ReflectImages(m, work, a, n); });
}

// --- step 455: a copy attached to a target triangle ---------------------------------------------

// Reference 6: the target face hidden under the copy, -1 for none.
constexpr int AttachHiddenFaceRef = 6;

bool AttachFaceFits(const TStep& s, const TStepLimits& limits) {
    return s.refs[AttachHiddenFaceRef] >= -1 && s.refs[AttachHiddenFaceRef] < limits.faces;
}

// "L = anexar T1 para DEF along ABC"
constexpr int16_t AttachWords[] = {DescLastLabelsUpTo,
                                   0,
                                   CopyLabelsShown,
                                   ' ',
                                   '=',
                                   ' ',
                                   DescString,
                                   StringAttach,
                                   ' ',
                                   DescText1,
                                   ' ',
                                   DescString,
                                   StringAttachTo,
                                   ' ',
                                   DescRef3,
                                   DescRef4,
                                   DescRef5,
                                   ' ',
                                   DescString,
                                   StringAlong,
                                   ' ',
                                   DescRef0,
                                   DescRef1,
                                   DescRef2,
                                   DescEnd};

// The copy of the objects of text 1 scaled, moved and turned so that the images of A,
// B, C (references 0..2) fall on D, E, F (references 3..5).
int16_t StepAttachCopy(TExecContext& ctx, std::string* description) {
    TSolidHooks* hooks = SolidHooksOf(ctx);
    if (!hooks) return CodeInconsistent;
    TFigureModel& m = ctx.model;
    int16_t p[6];
    if (ctx.DefinedPointRefs(0, 6, p)) return RefuseSpaceImageStep(ctx, CodeNotFound);
    const TVec3 A = m.points3[p[0]], B = m.points3[p[1]], C = m.points3[p[2]];
    const TVec3 D = m.points3[p[3]], E = m.points3[p[4]], F = m.points3[p[5]];
    const Real ab = Vec3Distance(A, B), de = Vec3Distance(D, E);
    // A target edge of no length would fold the copy onto one point.
    if (ab < EpsFine || de < EpsFine) return RefuseSpaceImageStep(ctx, CodeNotCongruent);
    const Real k = de / ab;
    if (fabsl(k * Vec3Distance(B, C) - Vec3Distance(E, F)) > m.samePointTolerance ||
        fabsl(k * Vec3Distance(C, A) - Vec3Distance(F, D)) > m.samePointTolerance)
        return RefuseSpaceImageStep(ctx, CodeNotCongruent);

    m.SelectLabels(ctx.step.FieldText(0));
    hooks->CopyPointsForImages(ctx);
    TImageWork& work = hooks->Images3D();
    TSolidModel& model = hooks->Model();
    if (fabsl(1 - k) > EpsFine) DilateImages(m, work, A, k);
    TranslateImages(m, work, D - A);
    // Where the copy has taken B and C so far (B' and C'), followed through the turns
    // whether or not the list names them.
    TVec3 b1 = D + k * (B - A), c1 = D + k * (C - A);
    // First turn, about an axis through D: B' onto the ray DE.
    TVec3 axis;
    Real theta = Vec3Angle(b1, D, E);
    if (!Vec3PlaneNormal(E, D, b1, axis, true)) theta = Vec3TaxicabDistance(b1, E) >= EpsFine ? PiDouble : 0;
    if (fabsl(theta) > Eps) {
        RotateImages(model, work, D, axis, theta);
        TVec3 r = c1 - D;
        RotateVector(model, r);
        c1 = D + r;
    }
    // Second turn, about the line DE: C' onto F.
    TVec3 h;
    Real t = 0;
    Vec3ProjectOnLine(F, D, E, h, t);
    theta = Vec3Angle(c1, h, F);
    if (fabsl(fabsl(theta) - PiDouble) >= EpsFine) {
        if (Vec3TaxicabDistance(c1, F) >= EpsFine)
            Vec3PlaneNormal(h, c1, F, axis, true);
        else
            theta = 0;
    } else {
        axis = D - E;
        Vec3Normalize(axis);
    }
    if (fabsl(theta) > Eps) RotateImages(model, work, h, axis, theta);

    TImageStart start;
    const int16_t code = CreateImagesOfSelection(ctx, ctx.step.type, ctx.Ref(TransformReuseRef) < 0,
                                                 m.defs[p[3]].group, ctx.Ref(AttachHiddenFaceRef), &start);
    ReserveStepPoints(ctx, start);
    if (code) return code;
    DescribeImages(ctx, description, AttachWords, m.LastPoint() - start.points);
    return 0;
}

// --- step 456: a regular polygon hinged on an edge ----------------------------------------------

// Reference 3: the number of sides.
bool HingeSidesFit(const TStep& s, const TStepLimits&) {
    return s.refs[3] >= SolidMinSides && s.refs[3] <= SolidMaxSides;
}

// A regular n-gon on the edge AB of the face ABC, at the dihedral angle of text 1
// with it: 0 lays it onto the face on the side of C, 90 stands it on the side of
// (B - A) x (C - B), 180 continues the face beyond AB.
int16_t StepDihedralAngle(TExecContext& ctx, std::string* description) {
    TSolidHooks* hooks = SolidHooksOf(ctx);
    if (!hooks) return CodeInconsistent;
    TFigureModel& m = ctx.model;
    TSolidStepCounts counts;
    if (const int16_t code = CheckSolidStep(ctx, counts)) return code;
    const int n = ctx.step.refs[3];
    int16_t p[3];
    if (ctx.DefinedPointRefs(0, 3, p)) return RefuseSolidStep(m, CodeNotFound, counts.points);
    const TVec3 A = m.points3[p[0]], B = m.points3[p[1]], C = m.points3[p[2]];
    const TVec3 u = B - A;
    TVec3 normal = Vec3Cross(u, C - B);
    if (!Vec3Normalize(normal)) return RefuseSolidStep(m, CodeCollinear, counts.points);
    Real phi = 0;
    if (const int16_t fault = EvalSolidText(ctx, 0, TTextRule::Number, phi))
        return RefuseSolidStep(m, fault, counts.points);
    phi /= RadToDeg;
    TVec3 away = Vec3Cross(u, normal);
    Vec3Normalize(away);
    const TVec3 t = cosl(phi) * normal + sinl(phi) * away;
    const Real alpha = TwoPi / n, ca = cosl(alpha), sa = sinl(alpha);
    TVec3 e = u, w = Vec3Cross(t, u), q = B;
    const int16_t group = GroupRule(m, p, 3);
    int16_t vertices[SolidMaxSides] = {p[0], p[1]};
    for (int k = 2; k < n; ++k) {
        e = ca * e + sa * w;
        w = Vec3Cross(t, e);
        q = q + e;
        if (ctx.Geometry().AddPoint3D(ctx, q.x, q.y, q.z, group, -1) < 0)
            return RefuseSolidStep(m, CodeNoRoom, n - k);
        vertices[k] = m.LastPoint();
    }
    AppendSolidFace(*hooks, vertices, n);
    const int16_t d[] = {DescRef0,
                         DescRef1,
                         DescLastLabelsUpTo,
                         static_cast<int16_t>(n - 2),
                         CopyLabelsShown,
                         '|',
                         DescRef0,
                         DescRef1,
                         DescRef2,
                         ' ',
                         '=',
                         ' ',
                         DescText1,
                         DescEnd};
    DescribeStep(ctx, description, d);
    return 0;
}

} // namespace

std::span<const TExecutorRow> SpaceTransformRows() {
    static constexpr TExecutorRow rows[] = {
        {443, ExecLevelFigrPSWin, StepPerpendicularTranslate},
        {444, ExecLevelFigrPSWin, StepDilate3D},
        {445, ExecLevelFigrPSWin, StepTranslate3D},
        {446, ExecLevelFigrPSWin, StepRotate3D},
        {447, ExecLevelFigrPSWin, StepReflect3D},
        {455, ExecLevelFigrPSWin, StepAttachCopy},
        {456, ExecLevelFigrPSWin, StepDihedralAngle},
    };
    return rows;
}

std::span<const TStepShape> SpaceTransformShapes() {
    static constexpr TStepShape shapes[] = {
        {443, "ppp"},
        {444, "p"},
        {445, "pp"},
        {446, ".pppp", RotationModeFits},
        {447, "ppp"},
        {455, "pppppp", AttachFaceFits},
        {456, "ppp", HingeSidesFit},
    };
    return shapes;
}

} // namespace kv
