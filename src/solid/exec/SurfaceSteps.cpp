#include "solid/exec/SurfaceSteps.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>

#include "engine/ExprEngine.h"
#include "engine/exec/BasicSteps.h"
#include "engine/exec/ModelStepText.h"
#include "solid/exec/SolidExec.h"
#include "solid/model/Frames.h"

namespace kv {

namespace {

// The value kind of a point result.
constexpr int16_t SurfacePointResultKind = -4;

// The longest pattern below, with its operands.
constexpr int SurfacePatternCodes = 48;

// Appends the codes to the pattern.
struct TSurfacePattern {
    int16_t codes[SurfacePatternCodes + 1] = {};
    int n = 0;
    void Add(std::initializer_list<int16_t> more) {
        for (int16_t c : more)
            if (n < SurfacePatternCodes) codes[n++] = c;
    }
    // "(word = " or " word = " pieces: the word, a blank, "=", a blank.
    void Equals(int word) { Add({5, static_cast<int16_t>(word), 32, 61, 32}); }
    void Label(int16_t point) { Add({6, point}); }
    void Param(int k) { Add({31, static_cast<int16_t>(k)}); }
};

// The pattern of object s; false for a kind that has none.
bool SurfacePatternOf(const TSurfaceRec& s, TSurfacePattern& p) {
    const int16_t* P = s.points;
    switch (s.kind) {
    case KindCylinder:
    case KindCone:
        // cilindro (eixo = P1P2, raio = R1)
        p.Add({5, static_cast<int16_t>(s.kind == KindCylinder ? StringCylinder : StringCone), 32, 40});
        p.Equals(StringAxis);
        p.Label(P[0]), p.Label(P[1]), p.Add({44, 32});
        p.Equals(StringRadius);
        p.Param(0), p.Add({41});
        return true;
    case KindFrustum:
        // tronco (eixo = P1P2, raio1 = R1, raio2 = R2)
        p.Add({5, StringFrustum, 32, 40});
        p.Equals(StringAxis);
        p.Label(P[0]), p.Label(P[1]), p.Add({44, 32});
        p.Add({5, StringRadius, 49, 32, 61, 32}), p.Param(0), p.Add({44, 32});
        p.Add({5, StringRadius, 50, 32, 61, 32}), p.Param(1), p.Add({41});
        return true;
    case KindSphere: {
        const Real part = s.params[1];
        if (fabsl(part) < Eps) {
            p.Add({5, StringHemisphere, 32}), p.Label(P[0]), p.Label(P[1]);
        } else if (part > -1) {
            // esfera segmento (eixo = P1P2, altura = R3)
            p.Add({5, StringSphere, 32, 5, StringSegment, 32, 40});
            p.Equals(StringAxis);
            p.Label(P[0]), p.Label(P[1]), p.Add({44, 32});
            p.Equals(StringHeight);
            p.Param(2), p.Add({41});
        } else {
            p.Add({5, StringSphere, 32}), p.Label(P[0]), p.Label(P[1]);
        }
        return true;
    }
    case KindDisc:
        // disco (centro = P1, raio = R1, perpendicular à P1P2)
        p.Add({5, StringDisc, 32, 40});
        p.Equals(StringCentre);
        p.Label(P[0]), p.Add({44, 32});
        p.Equals(StringRadius);
        p.Param(0), p.Add({44, 32, 5, StringPerpendicularTo, 32});
        p.Label(P[0]), p.Label(P[1]), p.Add({41});
        return true;
    case KindLatitude:
        // latitude círculo (R3, esfera P4P2)
        p.Add({5, StringLatitude, 32, 5, StringCircle, 32, 40}), p.Param(2);
        p.Add({44, 32, 5, StringSphere, 32}), p.Label(P[3]), p.Label(P[1]), p.Add({41});
        return true;
    case KindMeridian:
        // longitude (R3, meridiano P3, esfera P1P2(P4))
        p.Add({5, StringLongitude, 32, 40}), p.Param(2);
        p.Add({44, 32, 5, StringMeridian, 32}), p.Label(P[2]);
        p.Add({44, 32, 5, StringSphere, 32}), p.Label(P[0]), p.Label(P[1]);
        p.Add({40}), p.Label(P[3]), p.Add({41, 41});
        return true;
    case KindGreatArc:
    case KindMajorGreatArc:
    case KindGreatCircle:
        // círculo máximo (P3P4, centro P1)
        p.Add({5, StringGreatCircle, 32, 40}), p.Label(P[2]), p.Label(P[3]);
        p.Add({44, 32, 5, StringCentre, 32}), p.Label(P[0]), p.Add({41});
        return true;
    case KindSphereCylinderCurve:
        // cilindro (P3P4, raio R2) interceptar esfera (P1, raio R1)
        p.Add({5, StringCylinder, 32, 40}), p.Label(P[2]), p.Label(P[3]);
        p.Add({44, 32, 5, StringRadius, 32}), p.Param(1);
        p.Add({41, 32, 5, StringIntersect, 32, 5, StringSphere, 32, 40}), p.Label(P[0]);
        p.Add({44, 32, 5, StringRadius, 32}), p.Param(0), p.Add({41});
        return true;
    case KindEllipse:
    case KindHyperbola:
        // elipse (centro P1; vértices P3P4), cut short after P1 for a cut's outline
        p.Add({5, static_cast<int16_t>(s.kind == KindEllipse ? StringSpaceEllipse : StringSpaceHyperbola), 32,
               40});
        p.Add({5, StringCentre, 32}), p.Label(P[0]);
        if (s.CutOutlineFlag == 0)
            p.Add({59, 32, 5, StringVertices, 32}), p.Label(P[2]), p.Label(P[3]), p.Add({41});
        return true;
    case KindParabola:
        // parábola (foco P1; vértice P3)
        p.Add({5, StringSpaceParabola, 32, 40, 5, StringFocus, 32}), p.Label(P[0]);
        p.Add({59, 32, 5, StringVertex, 32}), p.Label(P[2]), p.Add({41});
        return true;
    default:
        return false;
    }
}

// The step a description of an object alone reads from: none of its codes look at it.
const TStep& NoStep() {
    static const TStep step;
    return step;
}

} // namespace

void DescribeSurface(const TFigureModel& model, int i, std::string& out, int limit,
                     TStepNumberFormat format) {
    if (!model.IsSurfaceIndex(i)) return;
    const TSurfaceRec& s = model.surfaces[i];
    TSurfacePattern pattern;
    if (!SurfacePatternOf(s, pattern)) return;
    TModelStepTextSource source(model, NoStep(), ExecStrings(), format);
    std::string text;
    StepText(source, &text, std::span<const int16_t>(pattern.codes, static_cast<size_t>(pattern.n)), limit,
             std::span<const Real>(s.params, 4));
    out += text;
}

TSolidStepCounts SurfaceStepCounts(const TStep& step) {
    TSolidStepCounts counts;
    if (!SolidStepCounts(step, counts)) counts = {};
    return counts;
}

int16_t SurfaceGroupRule(const TFigureModel& model, const int16_t* points, int n) {
    if (n <= 0 || !model.IsPointIndex(points[0])) return PointGroupFixed;
    const int16_t g = model.defs[points[0]].group;
    if (g < 1) return PointGroupFixed;
    for (int k = 1; k < n; ++k)
        if (!model.IsPointIndex(points[k]) || model.defs[points[k]].group != g) return PointGroupFixed;
    return g;
}

int16_t AddSurfacePoint(TExecContext& ctx, TVec3 p, int16_t group) {
    if (ctx.Geometry().AddPoint3D(ctx, p.x, p.y, p.z, group, -1) < 0) return -1;
    return ctx.model.LastPoint();
}

int16_t AddFramedSurface(TFigureModel& model, const TSurfaceRec& surface) {
    const int16_t i = model.AddSurface(surface);
    if (i >= 0) UpdateSurfaceFrame(model, i);
    return i;
}

int16_t EvalSurfaceText(TExecContext& ctx, int field, TTextRule rule, Real& value) {
    char text[StepTextFieldBytes + 1];
    const std::string_view t = ctx.step.FieldText(field);
    const size_t n = std::min(t.size(), static_cast<size_t>(StepTextFieldBytes));
    std::memcpy(text, t.data(), n);
    text[n] = '\0';
    TVec3 v;
    const int16_t result = ctx.Evaluator().Evaluate(text, v);
    value = v.x;
    bool refused = result > 0 || !std::isfinite(value);
    if (rule == TTextRule::Number) refused = refused || result == SurfacePointResultKind;
    if (rule == TTextRule::PlainNumber) refused = refused || result != 0;
    return refused ? ExecCodeCannotUnderstand : int16_t{0};
}

namespace {

// What an older step's object must be besides an entry of the table.
enum class TIndexedNeed { Entry, InUse, Shown };

const TSurfaceRec* IndexedObject(const TFigureModel& m, int16_t index, TIndexedNeed need) {
    if (!m.IsSurfaceIndex(index)) return nullptr;
    const TSurfaceRec& s = m.surfaces[index];
    if ((need == TIndexedNeed::InUse && !s.inUse) || (need == TIndexedNeed::Shown && !s.shown))
        return nullptr;
    return &s;
}

// Writes the object's defining points 0..n-1 into references first...
void CopyIndexedPoints(TStep& step, const TSurfaceRec& s, int first, int n) {
    for (int k = 0; k < n; ++k)
        step.refs[first + k] = s.points[k];
}

} // namespace

int16_t RewriteOlderSurfaceStep(const TFigureModel& model, TStep& step) {
    int16_t* r = step.refs;
    // The objects the stored form names: one in reference `at`, or two in 0 and 1.
    auto one = [&](int at, TIndexedNeed need) { return IndexedObject(model, r[at], need); };
    switch (step.type) {
    case 374:
        if (const TSurfaceRec* o = one(2, TIndexedNeed::Entry)) {
            CopyIndexedPoints(step, *o, 2, 2);
            return 0;
        }
        break;
    case 377:
    case 378:
        if (const TSurfaceRec* o = one(2, TIndexedNeed::InUse)) {
            const int n = step.type == 377 ? 3 : 4;
            const int16_t kind = o->kind;
            CopyIndexedPoints(step, *o, 2, n);
            r[2 + n] = kind;
            return 0;
        }
        break;
    case 379:
        if (const TSurfaceRec* o = one(0, TIndexedNeed::Entry)) {
            r[0] = o->kind;
            CopyIndexedPoints(step, *o, 1, 4);
            std::copy(std::begin(o->params), std::end(o->params), step.reals);
            return 0;
        }
        break;
    case 375:
    case 376:
    case 388: {
        const TIndexedNeed need = step.type == 388 ? TIndexedNeed::Shown : TIndexedNeed::Entry;
        const TSurfaceRec* a = one(0, need);
        const TSurfaceRec* b = one(1, need);
        if (!a || !b) break;
        const TSurfaceRec first = *a, second = *b;
        CopyIndexedPoints(step, first, 0, 2);
        if (step.type == 375) {
            CopyIndexedPoints(step, second, 2, 2);
            step.reals[0] = first.params[1];
            step.reals[1] = second.params[1];
        } else if (step.type == 376) {
            CopyIndexedPoints(step, second, 2, 4);
            r[6] = second.kind;
        } else {
            CopyIndexedPoints(step, second, 2, 3);
            r[5] = second.kind;
            step.reals[0] = first.params[1];
        }
        return 0;
    }
    default:
        return 0;
    }
    return ExecCodeNotFound;
}

int16_t OpenSurfaceStep(TExecContext& ctx, TSolidStepCounts& counts) {
    counts = SurfaceStepCounts(ctx.step);
    if (ReadsIndexedSurfaces(ctx.model) && RewriteOlderSurfaceStep(ctx.model, ctx.step))
        return RefuseSolidStep(ctx.model, ExecCodeNotFound, counts.points);
    return 0;
}

void SetSurfaceStepText(TStep& step, int field, std::string_view text) {
    char* f = step.textArea + field * StepTextFieldBytes;
    std::memset(f, 0, StepTextFieldBytes);
    std::memcpy(f, text.data(), std::min(text.size(), static_cast<size_t>(StepTextFieldBytes - 1)));
}

} // namespace kv
