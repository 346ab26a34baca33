#pragma once
// The 3-D view's commands on the observer and the view options ("&Ver > &Observador",
// "&Ver > Rotacio&nar", "&Ver > &Eixos", "&Ver > &Legendas"): moving the observer
// nearer or farther, far out or onto the diagonal, turning it about the vertical axis
// through the origin or tilting it, the rotation step and the fixed axis lengths. The
// moves themselves are window-free functions of the camera; the module reaches its
// window through TObserverHost.

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/commands/CommandHost.h"
#include "engine/commands/CommandModule.h"
#include "kernel/Vec3.h"
#include "solid/model/SolidModel.h"

namespace kv {

// "M&ais": nine tenths of the way from the view centre; none when that is too close.
std::optional<TVec3> ObserverNearerProposal(const TCameraState& camera);
// "M&enos": a tenth farther from the view centre (the window corrects it after).
TVec3 ObserverFartherPosition(const TCameraState& camera);
// "M&uito menos": on the same ray from the view centre, 1000 times the scene box's
// taxicab size away (the observer unchanged when it sits on the view centre).
TVec3 ObserverFarPosition(const TCameraState& camera);
// "Iso&métrico": (s, s, s) with s 8000 times the scene box's taxicab size.
TVec3 ObserverIsometricPosition(const TCameraState& camera);
// "&Esquerda" (turn +1) and "&Direita" (turn -1): the observer turned by the step
// angle about the world's vertical axis.
TVec3 ObserverTurned(TVec3 observer, Real step, int turn);
// "Para &cima" and "Para &baixo": the elevation moves a fortieth of the way to the
// zenith up, and back by the same amount down, so that up then down restores it.
// None for an observer on the vertical axis.
std::optional<TVec3> ObserverTilted(TVec3 observer, bool up);

// "&Ver > &Observador" and "&Ver > Rotacio&nar": the observer's moves and its dialog;
// the axes' fixed lengths.
inline constexpr int CmObserverDialogId = 864;
inline constexpr int CmObserverNearerId = 982;
inline constexpr int CmObserverFartherId = 983;
inline constexpr int CmObserverFarId = 986;
inline constexpr int CmObserverIsometricId = 994;
inline constexpr int CmTurnLeftId = 984;
inline constexpr int CmTurnRightId = 985;
inline constexpr int CmTiltUpId = 989;
inline constexpr int CmTiltDownId = 990;
inline constexpr int CmRotationStepId = 993;
inline constexpr int CmFixedAxisLengthsId = 830;

class TObserverHost : public virtual TCommandHost {
public:
    virtual TCameraState& Camera() = 0;
    virtual TSolidOptions& Options() = 0;
    // Halves the observer while too far, doubles it while too close.
    virtual void CorrectObserver() = 0;
    // After the observer moved: the observer dialog, the trace marks, the camera, the
    // modified mark, the background layer and the redraw without refitting.
    virtual void ObserverMoved() = 0;
    // After "Iso&métrico": the same without the modified mark, the view refitted.
    virtual void ObserverPlaced() = 0;
    // The figure layer is stale and the window repaints.
    virtual void FigureChanged() = 0;
    // 0 for a plain number, minus the kind of a measurement, else the error code.
    virtual int16_t Evaluate(std::string& text, Real& value) = 0;
    virtual std::string FormatNumber(Real value) = 0;
    // The one-line prompt of the rotation step (false: not confirmed).
    virtual bool AskRotationStep(std::string& degrees) = 0;
    // AXLEN: true when "congelar" ended it, false for "cancelar".
    virtual bool AskAxisLengths(std::array<std::string, 3>& texts) = 0;
    // The modeless observer dialog, made on first use, showing where the observer stands.
    virtual void ShowObserverDialog() = 0;
};

class TObserverCommands {
public:
    explicit TObserverCommands(TObserverHost& host) : host_(host) {}

    void ObserverNearer();
    void ObserverFarther();
    void ObserverFar();
    void ObserverIsometric();
    void RotateObserverSideways(int turn);
    void TiltObserver(bool up);
    // 0, 1 for a text that is not a plain number, 12 when cancelled.
    int16_t AskRotationStep();
    // 0, 1 for a frozen input that does not evaluate, 12 when nothing changed.
    int16_t AskAxisLengths();
    // "&Ver > &Observador > &Coordenadas ...".
    void ShowObserverDialog() { host_.ShowObserverDialog(); }
    static void Register(TCommandTable& table, TModuleOf<TObserverCommands> of);

private:
    TObserverHost& host_;
};

} // namespace kv
