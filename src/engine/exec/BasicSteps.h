#pragma once
// The executors of the basic construction steps, which every construction window
// shares: triangles and quadrilaterals from typed data, the circle by centre and
// point, fixed and movable points on segments and circles, segments, lines and rays,
// the circle of Apollonius, deletions, pen changes, points on hypercycles and
// horocycles and the chain of circles.
//
// Each runs the context's current step: 0 on success, else a code (message 400 +
// code) after claiming, hidden or undefined, exactly the slots its objects would
// have taken, so that later steps keep their indices in every replay. Placements
// that depend on the window kind go through the context's geometry hooks.
// Executing without a description builds no text and allocates nothing.

#include <cstdint>
#include <span>
#include <string>

#include "engine/exec/Dispatch.h"
#include "engine/exec/ExecContext.h"
#include "engine/model/FigureModel.h"
#include "engine/model/StepText.h"
#include "kernel/MessageCodes.h"
#include "kernel/Records.h"

namespace kv {

// String ids of the descriptions.
inline constexpr int StringExtend = 205;           // "estender"
inline constexpr int StringImpossibleStep = 235;   // "passo impossível"
inline constexpr int StringChainBase = 250;        // open chain, ring, ring of congruent circles
inline constexpr int StringTriangleKindBase = 850; // "AAA", "ALA", "LAL", "LLL"
inline constexpr int StringHypotenuseLeg = 856;    // "HC"
inline constexpr int StringSegmentWord = 2300;
inline constexpr int StringCircleWord = 2301;
inline constexpr int StringOn = 2302;
inline constexpr int StringAt = 2303;
inline constexpr int StringDegrees = 2304;
inline constexpr int StringMovable = 2305;
inline constexpr int StringApollonius = 2306;
inline constexpr int StringDeleteLine = 2307;
inline constexpr int StringDeleteCircle = 2308;
inline constexpr int StringAllSegmentsDeleted = 2309;
inline constexpr int StringArc = 2310;
inline constexpr int StringRetract = 2311;
inline constexpr int StringParallelogram = 2312;
inline constexpr int StringIsoscelesTrapezium = 2313;
inline constexpr int StringKite = 2314;
inline constexpr int StringHypercycleWord = 2315;
inline constexpr int StringHorocycleWord = 2316;

// Limits of the steps' reference lists.
inline constexpr int DeleteTriplesPerStep = 13;
inline constexpr int PenObjectsPerStep = 36;
inline constexpr int ChainMaxCircles = 50;
// A hyperbolic ring of congruent circles needs at least this many circles.
inline constexpr int CongruentRingMinCircles = 7;

// Types 50 AAA, 51 ALA, 52 LAL, 53 LLL, 67 HC (hypotenuse and leg).
int16_t StepTriangle(TExecContext& ctx, std::string* description);
// Types 56 parallelogram, 58 kite, 63 isosceles trapezium.
int16_t StepQuadrilateral(TExecContext& ctx, std::string* description);
// Type 91: references centre, point.
int16_t StepCircleCentrePoint(TExecContext& ctx, std::string* description);
// Type 101: references A, B, segment; text 1 the parameter.
int16_t StepPointOnSegment(TExecContext& ctx, std::string* description);
// Type 102: references centre, point, circle; text 1 the angle in degrees.
int16_t StepPointOnCircle(TExecContext& ctx, std::string* description);
// Types 111 segment, 116 line, 117 ray: references A, B; the style at 3..5.
int16_t StepSegment(TExecContext& ctx, std::string* description);
// Type 112: references end (below 1: the first listed point), segment.
int16_t StepRetractSegment(TExecContext& ctx, std::string* description);
// Type 129: references A, B; the style at 3..5; text 1 the ratio.
int16_t StepApolloniusCircle(TExecContext& ctx, std::string* description);
// Type 141: the points of the references up to the first negative one become undefined
// and free their labels; with `fromRecords` lines and circles stop listing them too
// (each keeping what it cannot do without), without it every record keeps its list.
int16_t DeletePoints(TExecContext& ctx, std::string* description, bool fromRecords);
// Types 142 and 143: up to 13 triples (first point, last point, object) ended by a
// negative first entry; 144 hides every segment.
int16_t StepDeleteLine(TExecContext& ctx, std::string* description);
int16_t StepDeleteCircle(TExecContext& ctx, std::string* description);
int16_t StepDeleteAllSegments(TExecContext& ctx, std::string* description);
// Type 160: reference 0 the count n (0..36), 1 colour, 2 line style, 3 width, then
// the objects; the variant picks lines (1) or circles (0).
int16_t StepPenAttributes(TExecContext& ctx, std::string* description);
// Types 201 and 202: the parameter is the one kept in the new point's slot.
int16_t StepMovablePointOnSegment(TExecContext& ctx, std::string* description);
int16_t StepMovablePointOnCircle(TExecContext& ctx, std::string* description);
// Types 207 and 209: reference 0 the hypercycle or horocycle.
int16_t StepPointOnHypercycle(TExecContext& ctx, std::string* description);
int16_t StepPointOnHorocycle(TExecContext& ctx, std::string* description);
// Type 169: references n, kind (0 open chain, 1 ring, 2 ring of congruent circles),
// the step's point count 3n (+1 for rings), its circle count n + 1, style at 4-6;
// text 1 the inner radius, text 2 the outer radius of an open chain. The checks of the
// kind and the counts, the slots a refused chain claims and the description are the
// same in every geometry; the geometry's hooks answer the rest (MakeCircleChain).
int16_t StepCircleChain(TExecContext& ctx, std::string* description);

// A chain of circles as its step gives it: n circles of the kind, its points from
// `first` on (P, T1..Tn, C1..Cn, D1..Dn as AddChainCircles names them; an open chain
// has no Dn) and its n + 1 circles.
struct TCircleChain {
    int n = 0;
    int kind = 0;
    int16_t first = 0;
    int points = 0;
    int circles = 0;
    bool Ring() const { return kind > 0; }
};

// Which chains a geometry makes (TPlacementHooks::CircleChainRules).
struct TCircleChainRules {
    // An open chain holds 1 to openMost circles, a ring ringLeast to ringMost.
    int openMost = 0;
    int ringLeast = 0;
    int ringMost = 0;
    // The code for any other kind or count.
    int16_t refusal = 0;
    // Whether an open chain's description ends with its style.
    bool notesStyle = false;
};

// The circles of a chain whose points stand: the centre P at `first`, then T1..Tn
// (where the outer circles touch the inner one), C1..Cn (their centres) and D1..Dn
// (where neighbours touch). The inner circle about P through T1..Tn, then circle i
// about Ci through Di, Ti and D(i-1) (Dn for a ring's first); an open chain's last
// goes through Tn and D(n-1) only. `add(centre, p1, p2, p3)` makes one circle (p2, p3
// -1 for none) and answers its index; every chain circle is a full one.
template <class TAddCircle>
void AddChainCircles(TFigureModel& m, int16_t first, int n, bool ring, TAddCircle add) {
    auto T = [&](int i) { return static_cast<int16_t>(first + i); };
    auto C = [&](int i) { return static_cast<int16_t>(first + n + i); };
    auto D = [&](int i) { return static_cast<int16_t>(first + 2 * n + i); };
    const int16_t inner = add(first, T(1), int16_t{-1}, int16_t{-1});
    for (int i = 2; i <= n; ++i)
        m.circles[inner].AddPoint(T(i));
    for (int i = 1; i <= n; ++i) {
        if (!ring && i == n)
            add(C(i), T(i), n > 1 ? D(i - 1) : int16_t{-1}, int16_t{-1});
        else
            add(C(i), D(i), T(i), i > 1 ? D(i - 1) : ring ? D(n) : int16_t{-1});
    }
}

// The chain's points, in their slots, added in one new group, and its circles in the
// style of references 4..6: `circle(centre, p1)` makes a full circle about the centre
// through p1, sized in the geometry, and answers its index (below 0 when the table is
// full); the chain's other points on it are listed here.
template <class TMakeCircle>
void AddCircleChain(TExecContext& ctx, const TCircleChain& chain, TMakeCircle circle) {
    TFigureModel& m = ctx.model;
    m.AddPoints(chain.points, m.NextGroup(), ctx.firstExecution, 1, PointMarkColourDot);
    m.SetCurrentStyle(ctx.step, 4);
    AddChainCircles(m, chain.first, chain.n, chain.Ring(),
                    [&](int16_t centre, int16_t p1, int16_t p2, int16_t p3) {
                        const int16_t i = circle(centre, p1);
                        if (i < 0) return i;
                        if (p2 >= 0) m.circles[i].AddPoint(p2);
                        if (p3 >= 0) m.circles[i].AddPoint(p3);
                        return i;
                    });
}

// "P T1(C1 D1,...,Cn Dn) = <kind> (n,<text 1>)" for a ring, "...(n,<text 1>,<text 2>)"
// for an open chain, then " <style note of references styleRef..>" for an open chain
// unless styleRef is negative.
void DescribeCircleChain(const TExecContext& ctx, std::string* description, int16_t first, int n, int kind,
                         int styleRef);
// The executor body that every library polyhedron type shares: 0 for a type that is
// not one, else the builder's code.
int16_t ExecLibraryPolyhedron(TPolyhedronBuilder& builder, TExecContext& ctx, std::string* description);
// Every library polyhedron type: the geometry hooks build it.
int16_t StepLibraryPolyhedron(TExecContext& ctx, std::string* description);

// Evaluates text `field` (0-based) of the current step as a number: 0, CodeEmptyField
// for an empty text, or 1 when it does not evaluate or gives a point.
int16_t EvalStepNumber(TExecContext& ctx, int field, Real& value);

// On the sphere: the frame of circle `circle` (from its centre and first listed point)
// and its angular radius, which painters and hit tests read. False, nothing changed,
// outside a spherical figure or for a centre that is no direction.
bool SetSphericalCircleFrame(TFigureModel& m, int circle);

} // namespace kv
