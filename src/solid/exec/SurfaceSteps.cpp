#include "solid/exec/SurfaceSteps.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>

#include "engine/ExprEngine.h"
#include "engine/exec/BasicSteps.h"
#include "engine/exec/ModelStepText.h"
#include "kernel/StringIds.h"
#include "solid/exec/SolidExec.h"
#include "solid/model/Frames.h"

namespace kv {

namespace {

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
        p.Equals(StringRadiusWord);
        p.Param(0), p.Add({41});
        return true;
    case KindFrustum:
        // tronco (eixo = P1P2, raio1 = R1, raio2 = R2)
        p.Add({5, StringFrustum, 32, 40});
        p.Equals(StringAxis);
        p.Label(P[0]), p.Label(P[1]), p.Add({44, 32});
        p.Add({5, StringRadiusWord, 49, 32, 61, 32}), p.Param(0), p.Add({44, 32});
        p.Add({5, StringRadiusWord, 50, 32, 61, 32}), p.Param(1), p.Add({41});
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
        p.Equals(StringRadiusWord);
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
        p.Add({44, 32, 5, StringRadiusWord, 32}), p.Param(1);
        p.Add({41, 32, 5, StringIntersectWord, 32, 5, StringSphere, 32, 40}), p.Label(P[0]);
        p.Add({44, 32, 5, StringRadiusWord, 32}), p.Param(0), p.Add({41});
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

int16_t AddSurfacePoint(TExecContext& ctx, TVec3 p, int16_t group) {
    if (ctx.Geometry().AddPoint3D(ctx, p.x, p.y, p.z, group, -1) < 0) return -1;
    return ctx.model.LastPoint();
}

int16_t AddFramedSurface(TFigureModel& model, const TSurfaceRec& surface) {
    const int16_t i = model.AddSurface(surface);
    if (i >= 0) UpdateSurfaceFrame(model, i);
    return i;
}

int16_t OpenSurfaceStep(TExecContext& ctx, TSolidStepCounts& counts) {
    counts = SurfaceStepCounts(ctx.step);
    if (ReadsIndexedSurfaces(ctx.model) && RewriteOlderSurfaceStep(ctx.model, ctx.step))
        return RefuseSolidStep(ctx.model, CodeNotFound, counts.points);
    return 0;
}

void SetSurfaceStepText(TStep& step, int field, std::string_view text) {
    char* f = step.textArea + field * StepTextFieldBytes;
    std::memset(f, 0, StepTextFieldBytes);
    std::memcpy(f, text.data(), std::min(text.size(), static_cast<size_t>(StepTextFieldBytes - 1)));
}

} // namespace kv
