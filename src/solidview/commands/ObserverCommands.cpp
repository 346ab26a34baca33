/*
 * Each move is split in two: a free function works out the new position from the camera or
 * observer it is given, and a command method stores the result in the host's camera and then
 * notifies the host. A function that can refuse returns an empty optional, and the command then
 * ends with the camera untouched and no notification. The two prompts pass typed text through the
 * host's evaluator and write the options only once the input has been accepted.
 */
#include "solidview/commands/ObserverCommands.h"

#include <cmath>

#include "engine/ExprTokens.h"
#include "kernel/MessageCodes.h"
#include "kernel/SafeMath.h"
#include "kernel/Vec2.h"
#include "solid/model/Camera.h"

namespace kv {

namespace {

constexpr Real QuarterTurn = Pi80 / 2;
// Below this horizontal distance the observer stands on the vertical axis.
constexpr Real VerticalAxisTolerance = static_cast<Real>(1e-13);
// Up moves the elevation 0.025 of the way to the zenith; down takes 1/39 of what is
// then left, which is the same angle back (0.975 * 40 / 39 = 1).
constexpr Real TiltUpFraction = static_cast<Real>(0.025);
// Worked from the horizontal: up gives 0.025 * 90 = 2.25 degrees, leaving 87.75 to the zenith, and
// down takes 87.75 / 39 = 2.25 again. Changing one fraction means recomputing the other.
constexpr Real TiltDownFraction = static_cast<Real>(0.02564102564102564);
constexpr Real FarFactor = 1000;
constexpr Real IsometricFactor = 8000;
// An axis length below this counts as no length.
constexpr Real ShortestAxis = static_cast<Real>(1e-13);

// Sum of the box's extents along the three axes: a 2 by 3 by 5 scene gives 10, so the far position
// lies 10000 from the view centre and the isometric one has coordinates of 80000.
Real SceneTaxicabSize(const TCameraState& c) {
    return Vec3TaxicabDistance(c.sceneMax, c.sceneMin);
}

} // namespace

std::optional<TVec3> ObserverNearerProposal(const TCameraState& c) {
    const TVec3 p = c.viewCentre + static_cast<Real>(0.9) * (c.observer - c.viewCentre);
    // The proposed point is tested, not the present one, so a step that would end too close is
    // refused before it is taken.
    if (ObserverTooClose(c, p)) return std::nullopt;
    return p;
}

TVec3 ObserverFartherPosition(const TCameraState& c) {
    // Scales the distance by 1.1, which does not exactly undo a nearer step: 10 goes to 9 and then
    // to 9.9.
    return c.observer + static_cast<Real>(0.1) * (c.observer - c.viewCentre);
}

TVec3 ObserverFarPosition(const TCameraState& c) {
    TVec3 v = c.observer - c.viewCentre;
    if (!Vec3SetLength(v, FarFactor * SceneTaxicabSize(c))) return c.observer;
    return c.viewCentre + v;
}

TVec3 ObserverIsometricPosition(const TCameraState& c) {
    const Real s = IsometricFactor * SceneTaxicabSize(c);
    // Measured from the origin, not from the view centre as the far position is.
    return {s, s, s};
}

// Only the sign of turn counts. A positive one carries the x axis towards the y axis; the height
// stays the same, and the centre of the turn is the origin whatever the view centre is.
TVec3 ObserverTurned(TVec3 o, Real step, int turn) {
    const Real s = turn > 0 ? sinl(step) : -sinl(step), co = cosl(step);
    return {co * o.x - s * o.y, s * o.x + co * o.y, o.z};
}

std::optional<TVec3> ObserverTilted(TVec3 o, bool up) {
    const Real rho = sqrtl(o.x * o.x + o.y * o.y);
    // Also protects the division by rho below.
    if (rho < VerticalAxisTolerance) return std::nullopt;
    const Real e = atanl(o.z / rho);
    // The absolute value makes this the angle left to the nearer pole, so steps shrink as the
    // observer nears the vertical.
    const Real g = QuarterTurn - fabsl(e);
    const Real tilted = up ? e + TiltUpFraction * g : e - TiltDownFraction * g;
    Real t = 0;
    if (!SafeTan(tilted, t)) return std::nullopt;
    // Only the height changes; x and y stay, so the distance from the origin is not kept. With rho
    // = 4 and z = 0, one step up gives z = 4 * tan(2.25 degrees), about 0.157.
    return TVec3{o.x, o.y, rho * t};
}

void TObserverCommands::ObserverNearer() {
    const std::optional<TVec3> p = ObserverNearerProposal(host_.Camera());
    // Too close is dropped without a word: the next press would be as close.
    if (!p) return;
    host_.Camera().observer = *p;
    host_.ObserverMoved();
}

void TObserverCommands::ObserverFarther() {
    host_.Camera().observer = ObserverFartherPosition(host_.Camera());
    // Must come before the notification, so that the dialog and the redraw see the corrected
    // position.
    host_.CorrectObserver();
    host_.ObserverMoved();
}

void TObserverCommands::ObserverFar() {
    host_.Camera().observer = ObserverFarPosition(host_.Camera());
    host_.ObserverMoved();
}

void TObserverCommands::ObserverIsometric() {
    host_.Camera().observer = ObserverIsometricPosition(host_.Camera());
    host_.ObserverPlaced();
}

void TObserverCommands::RotateObserverSideways(int turn) {
    TCameraState& c = host_.Camera();
    c.observer = ObserverTurned(c.observer, host_.Options().rotationStep, turn);
    host_.ObserverMoved();
}

void TObserverCommands::TiltObserver(bool up) {
    TCameraState& c = host_.Camera();
    const std::optional<TVec3> tilted = ObserverTilted(c.observer, up);
    if (!tilted) return;
    c.observer = *tilted;
    host_.ObserverMoved();
}

int16_t TObserverCommands::AskRotationStep() {
    // The option is held in radians, as the sine and cosine of the turn need; degrees exist only
    // in the prompt's text.
    std::string text = host_.FormatNumber(host_.Options().rotationStep * RadToDeg);
    if (!host_.AskRotationStep(text)) return CodeCannotSave;
    Real degrees = 0;
    // A measurement is not an angle of turn: only a plain number is taken.
    if (const int16_t result = host_.Evaluate(text, degrees); result != 0) {
        // A positive result is an evaluator error and is translated; a negative one is a
        // measurement and has no error code of its own.
        const int16_t code = result > 0 ? FormulaFault(result) : CodeCannotUnderstand;
        host_.ShowCode(code);
        return code;
    }
    host_.Options().rotationStep = degrees / RadToDeg;
    return 0;
}

int16_t TObserverCommands::AskAxisLengths() {
    TSolidOptions& o = host_.Options();
    std::array<std::string, 3> texts = {host_.FormatNumber(o.axisLengths.x),
                                        host_.FormatNumber(o.axisLengths.y),
                                        host_.FormatNumber(o.axisLengths.z)};
    // Cancelling does not end the method: the texts are still read, and false is what gets stored
    // as the fixed flag.
    const bool freeze = host_.AskAxisLengths(texts);
    std::array<Real, 3> values{};
    int16_t fault = 0;
    for (size_t k = 0; k < 3; ++k) {
        Real v = 0;
        // A measurement kind is a length like any other here.
        const int16_t code = host_.Evaluate(texts[k], v);
        // The negated comparison also rejects a NaN, which a plain "less than" would let through.
        if (code > 0 || !(v >= ShortestAxis)) {
            // Once CodeEmptyField is recorded it stays; otherwise a later field's fault replaces
            // an earlier one.
            if (fault != CodeEmptyField) fault = code > 0 ? FormulaFault(code) : CodeCannotUnderstand;
            v = 0;
        }
        values[k] = v;
    }
    // When not freezing, a fault is dropped and the field concerned goes on as length 0.
    if (fault && freeze) {
        host_.ShowCode(fault);
        return fault;
    }
    const TVec3 lengths{values[0], values[1], values[2]};
    if (Vec3Distance(lengths, o.axisLengths) < ShortestAxis && freeze == o.fixedAxisLengths)
        return CodeCannotSave;
    o.axisLengths = lengths;
    o.fixedAxisLengths = freeze;
    host_.FigureChanged();
    return 0;
}

void TObserverCommands::Register(TCommandTable& table, TModuleOf<TObserverCommands> of) {
    using C = TObserverCommands;
    TModuleCommands<C> m(table, of);
    m.On(CmObserverNearerId, &C::ObserverNearer);
    m.On(CmObserverFartherId, &C::ObserverFarther);
    m.On(CmObserverFarId, &C::ObserverFar);
    m.On(CmObserverIsometricId, &C::ObserverIsometric);
    m.OnCall(CmTurnLeftId, [](C& c, int) { c.RotateObserverSideways(1); });
    m.OnCall(CmTurnRightId, [](C& c, int) { c.RotateObserverSideways(-1); });
    m.OnCall(CmTiltUpId, [](C& c, int) { c.TiltObserver(true); });
    m.OnCall(CmTiltDownId, [](C& c, int) { c.TiltObserver(false); });
    m.On(CmRotationStepId, &C::AskRotationStep);
    m.On(CmFixedAxisLengthsId, &C::AskAxisLengths);
    m.On(CmObserverDialogId, &C::ShowObserverDialog);
}

} // namespace kv
