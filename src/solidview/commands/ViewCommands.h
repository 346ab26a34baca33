#pragma once
// The 3-D view level's commands on the figure: the regular-polygon face
// ("&Unidades > P&olígono regular ...") and the coordinate editor of a point made by
// typed coordinates (the right button on a point). The module reaches its window
// through TSolidViewHost; every operation shows its own code through the host and
// answers it (0 success).

#include <array>
#include <cstdint>
#include <string>

#include "platform/DcTypes.h"

namespace kv {

class TFigureModel;
class THistory;
class TStepTransaction;
struct TStep;

// Codes of the commands.
inline constexpr int16_t SolidViewCodeNotFound = 2;     // "não posso encontrar"
inline constexpr int16_t SolidViewCodeOutOfRange = 17;  // "fora dos limites"
inline constexpr int16_t SolidViewCodeNotEditable = 18; // "isto não pode ser editado"
inline constexpr int16_t SolidViewCodeCancelled = 12;

// Step types of the commands.
inline constexpr int16_t StepTypeRegularPolygonFace = 308;
inline constexpr int16_t StepTypePointByCoordinates3D = 422;
// A face holds at most this many vertices.
inline constexpr int RegularFaceMaxSides = 24;

class TSolidViewHost {
public:
    virtual ~TSolidViewHost() = default;

    virtual TFigureModel& Figure() = 0;
    virtual THistory& History() = 0;
    // A transaction over the window (the pending step is run and committed by it).
    virtual TStepTransaction BeginSteps() = 0;
    virtual void ShowCode(int16_t code) = 0;
    virtual void UpdateMenu() = 0;
    // The window's generator for dialog defaults.
    virtual int RandomValue() = 0;

    // --- dialogs (false: not confirmed) ---
    // REGPOLY: the number of sides and the side length.
    virtual bool AskRegularPolygon(std::string& sides, std::string& length) = 0;
    // XYZEDIT: the three coordinate texts.
    virtual bool AskCoordinates(std::array<std::string, 3>& texts) = 0;

    // --- replay ---
    // The tables cleared before a replay (stored 3-D positions kept).
    virtual void ResetObjectTables() = 0;
    // Runs one step of the history as a replay runs it.
    virtual int16_t ReplayStep(TStep& step) = 0;
    virtual void ReplayHistory() = 0;
    // 0, or the code of a text that does not evaluate.
    virtual int16_t EvaluateText(std::string& text) = 0;
    // After a point's texts changed: projects it again and redraws the figure.
    virtual void PointEdited(int point) = 0;
    virtual void SetModified() = 0;

    // --- the mouse ---
    // The point drawn within 5 pixel widths of the pixel, or -1.
    virtual int16_t PointAtPixel(TPoint pixel) = 0;
};

class TSolidViewCommands {
public:
    explicit TSolidViewCommands(TSolidViewHost& host) : host_(host) {}

    // The regular-polygon face: asks sides and side length, checks the room and runs
    // step 308, committed with the view fitted.
    int16_t NewRegularPolygon();
    // The same after the dialog: the checks and the step.
    int16_t RegularPolygonFace(int sides, const std::string& length);
    // The coordinate editor of point p: the texts of the step 422 that made it, edited
    // in XYZEDIT; 18 when no such step made p. The figure is replayed in every case.
    int16_t EditPointXYZ(int point);
    // The right button: edits the point under the pixel when its group is negative.
    int16_t EditClickedPoint(TPoint pixel);

private:
    TSolidViewHost& host_;
};

} // namespace kv
