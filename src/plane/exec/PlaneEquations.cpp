// Lines and circles from typed equations. The coefficients are formulas evaluated
// at every execution, so the figure follows animation variables and measurements;
// the random reals drawn when the step was made place the two new points.

#include <cmath>
#include <string_view>

#include "engine/exec/BasicSteps.h"
#include "engine/exec/ModelStepText.h"
#include "engine/exec/Transform.h"
#include "engine/model/DescriptionCodes.h"
#include "engine/model/StepTypes.h"
#include "kernel/StringIds.h"
#include "plane/exec/PlaneExec.h"

namespace kv {

namespace {

// Below this squared length the direction of a line counts as vanished.
constexpr Real VanishingDirection = 1e-13L;
constexpr int LineExpressions = 4;
constexpr int CircleExpressions = 3;

// Evaluates every expression; the last failing one's code wins.
template <size_t N>
int16_t EvalAll(TExecContext& ctx, const std::string_view (&texts)[N], Real (&values)[N]) {
    int16_t code = 0;
    for (size_t i = 0; i < N; ++i)
        if (const int16_t c = EvalExpression(ctx, texts[i], values[i])) code = c;
    return code;
}

// The step's pen: the colour stands unchanged in reference 1, width and line style
// minus 1 in references 2 and 3.
TPenAttr EquationPen(const TExecContext& ctx) {
    TPenAttr pen;
    SetPenAttr(&pen, ctx.Ref(1), static_cast<int16_t>(ctx.Ref(2) + 1), static_cast<int16_t>(ctx.Ref(3) + 1));
    return pen;
}

bool Finite(TVec2 p) {
    return std::isfinite(p.x) && std::isfinite(p.y);
}

// "reta AB: " and the like.
void DescribeHead(const TExecContext& ctx, std::string* out, int word) {
    TModelStepTextSource source(ctx.model, ctx.step, ExecStrings());
    const int16_t codes[] = {DescString, static_cast<int16_t>(word), ' ', DescLastLabels, 2, ':', ' '};
    StepText(source, out, codes);
}

// " (<colour>) (cor <colour>, espessura <w>, estilo <style>)": the colour in
// reference 1 is the palette index itself.
void DescribeTail(const TExecContext& ctx, std::string* out) {
    TModelStepTextSource source(ctx.model, ctx.step, ExecStrings());
    const int16_t colour = ctx.Ref(1);
    const int16_t codes[] = {' ',
                             '(',
                             DescColourName,
                             colour,
                             ')',
                             ' ',
                             '(',
                             DescString,
                             StringColour,
                             ' ',
                             DescColourName,
                             colour,
                             ',',
                             ' ',
                             DescString,
                             StringWidth,
                             ' ',
                             DescNumber,
                             static_cast<int16_t>(ctx.Ref(2) + 1),
                             ',',
                             ' ',
                             DescString,
                             StringStyleNoteStyle,
                             ' ',
                             DescLineStyle,
                             static_cast<int16_t>(ctx.Ref(3) + 1),
                             ')'};
    std::string tail;
    StepText(source, &tail, codes);
    *out += tail;
}

// The step's slots: two points and `lines` lines or `circles` circles. Before
// anything is computed: 4 when they do not fit, 1 for a form beyond the last or a
// hyperbolic figure (the equations are Euclidean), each with the slots reserved.
int16_t CheckEquationStep(TExecContext& ctx, int lastForm, int lines, int circles) {
    TFigureModel& m = ctx.model;
    int16_t code = 0;
    if (!PlaneTablesFit(m, 2, lines, circles))
        code = CodeNoRoom;
    else if (ctx.Ref(0) < 0 || ctx.Ref(0) > lastForm || m.IsHyperbolic())
        code = CodeCannotUnderstand;
    if (code) m.ReserveObjects(2, lines, circles, 0, 0);
    return code;
}

// The two new points p and q; 116 when the labels run out, the step's remaining
// slots reserved.
int16_t AddTwoPoints(TFigureModel& m, TVec2 p, TVec2 q, int lines, int circles) {
    if (AddPlanePoint(m, p, PointGroupFixed) < 0) {
        m.ReserveObjects(2, lines, circles, 0, 0);
        return CodeOutOfLabels;
    }
    if (AddPlanePoint(m, q, PointGroupFixed) < 0) {
        m.ReserveObjects(1, lines, circles, 0, 0);
        return CodeOutOfLabels;
    }
    return 0;
}

// --- step 205: line by equation --------------------------------------------------------------

// The step text holds four expressions, each followed by a comma. A text with fewer
// is not understood.
int16_t StepLineByEquation(TExecContext& ctx, std::string* description) {
    TFigureModel& m = ctx.model;
    auto fail = [&](int16_t code) {
        m.ReserveObjects(2, 1, 0, 0, 0);
        return code;
    };
    if (const int16_t refused = CheckEquationStep(ctx, 2, 1, 0)) return refused;
    const int16_t form = ctx.Ref(0);

    char text[StepTextBufferBytes];
    const int length = ctx.step.GetText(text);
    std::string_view e[LineExpressions];
    std::string_view rest(text, static_cast<size_t>(length));
    for (std::string_view& part : e) {
        const size_t comma = rest.find(',');
        if (comma == std::string_view::npos) return fail(CodeCannotUnderstand);
        part = rest.substr(0, comma);
        rest.remove_prefix(comma + 1);
    }
    Real v[LineExpressions];
    int16_t code = EvalAll(ctx, e, v);
    TVec2 D = form == 0 ? TVec2(v[0], v[1]) : TVec2(v[2], v[3]);
    if (form == 1) D = TVec2(1, v[3]);
    const Real dd = D.x * D.x + D.y * D.y;
    if (!code && dd < VanishingDirection) code = CodeInconsistent;
    if (code) return fail(code);

    TVec2 A, d;
    if (form == 0) {
        A = (v[2] / dd) * D;
        d = ctx.step.reals[0] * TVec2(-D.y, D.x);
        A = A - d;
    } else {
        A = TVec2(v[0], v[1]);
        d = D;
    }
    const TVec2 B = A + ctx.step.reals[1] * d;
    if (!Finite(A) || !Finite(B)) return fail(CodeCannotUnderstand);

    if (const int16_t refused = AddTwoPoints(m, A, B, 1, 0)) return refused;
    m.currentStyle = EquationPen(ctx);
    AddPlaneLine(m, static_cast<int16_t>(m.LastPoint() - 1), m.LastPoint(), true, true);

    if (!description) return 0;
    DescribeHead(ctx, description, StringLine);
    std::string& out = *description;
    switch (form) {
    case 0:
        out.append(e[0]).append("x + ").append(e[1]).append("y = ").append(e[2]);
        break;
    case 1:
        out.append(" y = ").append(e[1]).append(" + (").append(e[3]).append(")(x - ").append(e[0]).append(
            ")");
        break;
    default:
        out.append("(x,y) = (").append(e[0]).append(" , ").append(e[1]).append(") + t[").append(e[2]);
        out.append(" , ").append(e[3]).append("]");
        break;
    }
    DescribeTail(ctx, description);
    return 0;
}

// --- step 206: circle by equation -----------------------------------------------------------

int16_t StepCircleByEquation(TExecContext& ctx, std::string* description) {
    TFigureModel& m = ctx.model;
    auto fail = [&](int16_t code) {
        m.ReserveObjects(2, 0, 1, 0, 0);
        return code;
    };
    if (const int16_t refused = CheckEquationStep(ctx, 1, 0, 1)) return refused;
    const int16_t form = ctx.Ref(0);

    const std::string_view e[CircleExpressions] = {ctx.step.FieldText(0), ctx.step.FieldText(1),
                                                   ctx.step.FieldText(2)};
    Real v[CircleExpressions];
    int16_t code = EvalAll(ctx, e, v);
    if (code) return fail(code);
    TVec2 C;
    Real r;
    if (form == 0) {
        C = TVec2(v[0], v[1]);
        r = v[2];
    } else {
        C = TVec2(-v[0] / 2, -v[1] / 2);
        const Real radicand = v[0] * v[0] / 4 + v[1] * v[1] / 4 + v[2];
        if (radicand < 0) return fail(CodeInconsistent);
        r = sqrtl(radicand);
    }
    const Real turn = TwoPi * ctx.step.reals[0];
    // A negative radius puts the point on the opposite side: the same circle.
    const TVec2 P = C + r * TVec2(cosl(turn), sinl(turn));
    if (!Finite(C) || !Finite(P) || !std::isfinite(r)) return fail(CodeCannotUnderstand);

    if (const int16_t refused = AddTwoPoints(m, C, P, 0, 1)) return refused;
    m.currentStyle = EquationPen(ctx);
    const int16_t circle = m.AddCircle(static_cast<int16_t>(m.LastPoint() - 1), m.LastPoint(), 360);
    // Lists and the steps that look circles up by centre and radius read this entry.
    if (circle >= 0) m.circleSizes[circle].radius = fabsl(r);

    if (!description) return 0;
    DescribeHead(ctx, description, StringCircle);
    std::string& out = *description;
    if (form == 0)
        out.append("(").append(e[0]).append(",").append(e[1]).append("); r = ").append(e[2]);
    else
        out.append("xx + yy + (").append(e[0]).append(")x + (").append(e[1]).append(")y = ").append(e[2]);
    DescribeTail(ctx, description);
    return 0;
}

constexpr TExecutorRow Rows[] = {
    {StepTypeLineByEquation, ExecLevelFigrC2Win, &StepLineByEquation},
    {StepTypeCircleByEquation, ExecLevelFigrC2Win, &StepCircleByEquation},
};

} // namespace

std::span<const TExecutorRow> PlaneEquationRows() {
    return Rows;
}

} // namespace kv
