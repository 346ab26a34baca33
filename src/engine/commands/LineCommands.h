#pragma once
// The line commands of the construction windows: segments, lines and rays from label
// lists, extensions, deletions of lines and points (also by the mouse),
// perpendicular bisectors, perpendiculars and altitudes, angles, line-line
// intersections, angle bisectors and vector sums.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/commands/CommandHost.h"
#include "engine/commands/CommandModule.h"
#include "engine/commands/DialogCommands.h"

namespace kv {

// What the line commands need of their window beyond the common host.
class TLineHost : public TCommandHost {
public:
    // 134 or 133 when another object needs the point, else 0.
    virtual int16_t PointNeeded(int point) = 0;
    // "&Permitir que se apague ao redesenhar".
    virtual bool MouseDeleteAllowed() = 0;
    // A point a command made outside the figure's replayed positions (the vector
    // sum's end): the linear dialog follows and the point is projected.
    virtual void ShowNewPoint(int16_t point) = 0;
};

class TLineCommands {
public:
    explicit TLineCommands(TLineHost& host) : host_(host) {}

    static void Register(TCommandTable& table, TModuleOf<TLineCommands> of);
    // The dialog commands it answers, as rows of its kind's table.
    static void RegisterDialogs(TDialogCommandTable& table, TModuleOf<TLineCommands> of);

    // Each operation builds, runs and finishes its steps and returns the code to show
    // (the last one of a loop; 0 when nothing is to be shown).
    // Segments (111), lines (116) or rays (117) joining consecutive listed points.
    int16_t LinesFromText(int16_t type, std::string_view text);
    // Switches the extension at one end of each listed pair's line.
    int16_t ExtensionsFromText(std::string_view text);
    // Deletes the lines joining consecutive listed points, 13 to a step.
    int16_t DeleteLinesFromText(std::string_view text);
    // Deletes the listed points that nothing else needs.
    int16_t DeletePointsFromText(std::string_view text);
    // A midpoint and the perpendicular through it for each listed pair.
    int16_t PerpendicularBisectorsFromText(std::string_view text);
    // Bisects each listed angle (three labels, the vertex in the middle).
    int16_t BisectAnglesFromText(std::string_view text);
    // "AB CD; E": the sum of the vectors AB and CD placed at E.
    int16_t VectorSumFromText(std::string_view text);
    // The mouse tools' deletions. -1 when deleting by the mouse is off; the code of
    // PointNeeded when the point is needed; else 0 once the step is committed.
    int16_t MouseDeletePoint(int point);
    int16_t MouseDeleteLine(int a, int b, int line);
    // The "do" operations of PERP and ALTI (kind 2 parallel, 3 perpendicular, 4
    // altitude), DRANG and INTLL.
    int16_t DoLineThroughPoint(const std::string& line, const std::string& point, int kind);
    int16_t DoAngle(const std::string& line, const std::string& angle);
    int16_t DoIntersection(const std::string& first, const std::string& second);

    // The commands.
    // Asks for a list and joins its points by segments (111), lines (116) or rays (117).
    void ConstructLinesFromLabels(int16_t type);
    void CmSegments();
    void CmLines();
    void CmRays();
    void CmExtensions();
    void CmDeleteLines();
    void CmDeleteAllLines();
    void CmDeletePoints();
    void CmPerpendicularBisectors();
    void CmPerpendicular();
    void CmAltitude();
    void CmNewAngle();
    // The INTLL dialog with the labels of the last two lines.
    void ShowIntersectionDialog();
    void CmBisectAngles();
    void CmVectorSum();

private:
    bool PointTableFull();

    TLineHost& host_;
};

} // namespace kv
