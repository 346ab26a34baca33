#pragma once
// The 3-D view level's commands on the figure: the regular-polygon face
// ("&Unidades > P&olígono regular ..."), the library solids and the pyramid of cubes
// ("&Unidades > &Poliedro"), the altitude dialogs ("&Linear > &Altitudes") and the
// coordinate editor of a point made by typed coordinates (the right button on a point). The module reaches
// its window through TSolidViewHost; every operation shows its own code through the host and answers it (0
// success).

#include <array>
#include <cstdint>
#include <string>

#include "engine/commands/CommandHost.h"
#include "engine/commands/CommandModule.h"
#include "engine/commands/DialogCommands.h"
#include "framework/CommandIds.h"
#include "kernel/MessageCodes.h"
#include "platform/DcTypes.h"
#include "solid/commands/AltitudeCommands.h"

namespace kv {

class TFigureModel;
class THistory;
class TStepTransaction;
struct TStep;

// A face holds at most this many vertices.
inline constexpr int RegularFaceMaxSides = 24;

// "&Unidades > &Poliedro > Pirâmi&de de cubos", "&Linear > &Altitudes > às &Retas ..."
// and "aos &Planos ...", "&Ponto > &Coordenadas (absoluta) ...".
inline constexpr int CmCubePyramidId = 659;
inline constexpr int CmAltitudePlanesId = 671;
// "&Unidades > &Poliedro > &Clássicos ...".
inline constexpr int CmPolyLibId = 859;
// "&Unidades > P&olígono regular ...": the engine's command, which calls the window's
// NewRegularPolygon.

class TSolidViewHost : public virtual TCommandHost {
public:
    // The window's generator for dialog defaults.
    virtual int RandomValue() = 0;
    // Whether the window's kind supplies an executor of its own for the step type (a
    // row of the base executor makes nothing).
    virtual bool KindRunsStep(int16_t type) = 0;

    // --- dialogs (false: not confirmed) ---
    // REGPOLY: the number of sides and the side length.
    virtual bool AskRegularPolygon(std::string& sides, std::string& length) = 0;
    // XYZEDIT: the three coordinate texts.
    virtual bool AskCoordinates(std::array<std::string, 3>& texts) = 0;
    // CUBEPYR: the number of layers and the cube edge.
    virtual bool AskCubePyramid(std::string& layers, std::string& edge) = 0;
    // The open faces dialog shows the new faces.
    virtual void RefreshLinearDialog() = 0;
    // The modeless library dialog, made on first use.
    virtual void ShowLibraryDialog() = 0;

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

    // A library solid as the library dialog asks for it: step `type` with the edge
    // text (cut to the step's field), colour -1 for the solid's own face colours or a
    // palette index for every face, and the mirror flag. Run as a command with the
    // view fitted; the new points' labels are hidden. A refused step is given back
    // and its code shown and answered.
    int16_t AddLibrarySolidStep(int16_t type, const std::string& edge, int colour, bool mirror);
    // "Pirâmi&de de cubos": asks CUBEPYR ("3", "1.00"), then CubePyramid.
    int16_t CmCubePyramid();
    // The pyramid of d layers (the integer value of the text): 20 when its 7d² + 1
    // points or 5d² + 1 faces do not fit, else 9 for d below 1; step 371 with
    // references (d, points, faces) and the edge text, committed with the view fitted.
    int16_t CubePyramid(const std::string& layers, const std::string& edge);
    // "às &Retas ..." (kind 1) and "aos &Planos ..." (kind 2): the altitude dialog with
    // the labels of the first two (three) points and of the last point.
    void CmAltitude(int kind);
    // "&Ponto > &Coordenadas (absoluta) ...": the XYZINPUT dialog at the origin.
    void ShowCoordinateDialog();
    // "&Unidades > &Poliedro > &Clássicos ...": the library dialog.
    void ShowLibraryDialog() { host_.ShowLibraryDialog(); }
    static void Register(TCommandTable& table, TModuleOf<TSolidViewCommands> of);

private:
    // Runs the pending step as a command with the view fitted: 0 when committed, else
    // the code (an executor's code shown).
    int16_t RunPendingStep();

    TSolidViewHost& host_;
};

} // namespace kv
