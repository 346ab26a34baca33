#pragma once
// The triangle, point and circle commands of the construction windows: triangles
// from typed data and their special points and circles, points on circles, at
// relative coordinates and pasted as numbers, circles and arcs, circles of
// Apollonius, Soddy and tangent circles, rings of circles, tangents, intersections
// with circles and hyperbolic curves, circle deletion, pen attributes and regular
// polygons attached to segments.
//
// Each operation builds its step, runs the executor and finishes it; it answers 0
// or a code and shows nothing (the dialogs and mouse tools that call it do).

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/commands/CommandHost.h"
#include "engine/commands/CommandModule.h"
#include "engine/commands/DialogCommands.h"

namespace kv {

class TRandom;
struct TArcTexts;
enum class TPenTarget : int16_t;

// The modeless circle dialogs; the window makes each on first use over its
// construction-dialog host.
enum class TCircleDialog {
    CircleOrArc,
    Soddy,
    Ring,
    CommonTangents,
    Tangents,
    LineCircle,
    CircleCircle,
    DeleteCircle
};
// The modal pen-attribute dialogs.
enum class TPenDialog { Circles, Lines };

// What the circle commands need of their window beyond the common host.
class TCircleHost : public TCommandHost {
public:
    // The window's generator (the random position of a circle's point).
    virtual TRandom& Random() = 0;
    // The clipboard's text, when it holds one.
    virtual std::optional<std::string> ClipboardText() = 0;
    // The window's points from typed coordinates (the dialog commands of the kind).
    virtual int16_t PointByXY(const std::string& x, const std::string& y) = 0;
    virtual int16_t PointByXYZ(const std::string& x, const std::string& y, const std::string& z) = 0;
    // The points from `from` on are placed in the view.
    virtual void ProjectPoints(int from) = 0;
    virtual void ShowCircleDialog(TCircleDialog which) = 0;
    virtual void RunPenDialog(TPenDialog which) = 0;
};

class TCircleCommands {
public:
    explicit TCircleCommands(TCircleHost& host) : host_(host) {}

    static void Register(TCommandTable& table, TModuleOf<TCircleCommands> of);
    // The dialog commands it answers, as rows of its kind's table.
    static void RegisterDialogs(TDialogCommandTable& table, TModuleOf<TCircleCommands> of);

    // Triangle from typed data: kind 0 AAA, 1 ALA, 2 LAL, 3 LLL, 4 HC.
    void ConstructTriangleFromData(int kind);
    // The special point or circle of each listed triangle (steps 107, 124 .. 128,
    // 131, 132, 134, 170); the first failure is shown.
    void ConstructTriangleCentres(int16_t stepType, int captionString, int variant);
    // Points from numbers pasted as text.
    void PastePoints();
    // kind 1 circle through a point, 2 circle by radius, 3 arc to a point, 4 arc by angle.
    int16_t MakeCircleOrArc(int kind, const TArcTexts& texts, bool option);
    int16_t ConstructSoddyCircles(int a, int b, int c);
    int16_t IntersectLineCircle(std::string_view line, int circle);
    int16_t IntersectCircles(int a, int b);
    // Steps 171 .. 177: the intersection of two curves of the hyperbolic plane.
    int16_t IntersectHyperbolicCurves(int16_t stepType, int a, int b);
    int16_t TangentsFromPoint(int circle, std::string_view point);
    int16_t CommonTangents(int a, int b, bool inner);
    int16_t ConnectInPoincareDisk(int circle, std::string_view labels);
    int16_t DeleteCircle(int circle);
    // One step per at most 36 objects, each text at most 120 characters cut between labels.
    int16_t ApplyPenAttributes(TPenTarget target, std::string_view text, std::span<const int16_t> objects,
                               int16_t width, int16_t style, int16_t colour);
    // The "do" operations of CDIVIS, RELCOO1..3, GLUEREG and CIRRING.
    int16_t DoDivideCircle(const std::string& labels, const std::string& angle);
    int16_t DoRelativeCoords(int count, const std::string& labels, const std::string& text1,
                             const std::string& text2, const std::string& text3);
    int16_t DoAttachRegularPolygon(const std::string& sides, const std::string& labels);
    int16_t DoCircleRing(const std::string& inner, const std::string& outer, int count, int mode);

    // The commands.
    void CmTriangle(int id);
    void CmCircumcentre();
    void CmIncentre();
    void CmOrthocentre();
    void CmCircumcircle();
    void CmIncircle();
    void CmExcircle();
    void CmPolarTriangle();
    void CmDivideCircle();
    void CmRelativeCoords(int id);
    void CmCircleOrArc();
    void CmApollonius();
    void CmTangentCircles();
    void CmCircleDialog(int id);
    void CmCircleAttributes();
    void CmLineAttributes();
    void CmAttachRegular();

private:
    // The circle's centre and first listed point; false for a circle not in use.
    bool CircleDefiningPoints(int circle, int16_t& centre, int16_t& first);
    // 0, or the code that refuses relative coordinates of `count` + 1 points here.
    int16_t RelativeCoordsRefused(int count);
    // A point made at relative coordinates in a solid window: projected, labelled, marked.
    void ShowNewSolidPoint();
    // Runs the pending intersection step and commits it the way a mouse step is: 0
    // when committed, else the step's code (4 when the history refused it).
    int16_t RunRedrawn();

    TCircleHost& host_;
};

} // namespace kv
