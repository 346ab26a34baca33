#pragma once

#include "kernel/MessageCodes.h"
// The room checks of the solid window's creating commands, in one table: each command
// row declares how many points, faces and curved objects its step adds, computed in 64
// bits from the counts the user typed, and the code it answers when the tables lack
// that room. Commands check here before they build any step, so a refused command
// changes nothing.

#include <cstdint>

namespace kv {

class TFigureModel;

// The menu commands of the solid window that make objects.
namespace SolidCommandId {
inline constexpr int Box = 610;
inline constexpr int Tetrahedron = 613;
inline constexpr int ConvexHull = 615;
inline constexpr int Prism = 612;
inline constexpr int Pyramid = 611;
inline constexpr int Antiprism = 609;
inline constexpr int RandomPrism = 1205;
inline constexpr int RandomPyramid = 1206;
inline constexpr int RandomTetrahedron = 1207;
inline constexpr int VertexType = 614;
inline constexpr int CubePyramid = 659;
inline constexpr int PolarTiling = 639;
inline constexpr int Attach = 809;
inline constexpr int Hinge = 838;
inline constexpr int LatLongPoint = 629;
inline constexpr int Meridian = 628;
inline constexpr int LatitudeCircle = 627;
inline constexpr int GreatCircle = 630;
inline constexpr int PointByXYZ = 789;
inline constexpr int SphereByCentre = 763;
inline constexpr int Circumsphere = 621;
inline constexpr int Insphere = 624;
inline constexpr int DandelinSphere = 674;
inline constexpr int SphereInCone = 638;
inline constexpr int UnitCylinder = 632;
inline constexpr int Cylinder = 623;
inline constexpr int UnitFrustum = 635;
inline constexpr int Frustum = 636;
inline constexpr int UnitCone = 631;
inline constexpr int Cone = 622;
inline constexpr int Disc = 620;
inline constexpr int UnitDisc = 626;
inline constexpr int SphericalSegment = 625;
inline constexpr int UnitSphere = 633;
inline constexpr int UnitHemisphere = 634;
inline constexpr int SquarePyramidOfSpheres = 660;
inline constexpr int TriangularPyramidOfSpheres = 661;
inline constexpr int CubeOfSpheres = 662;
} // namespace SolidCommandId

// What a command adds to the tables.
struct TRoomNeed {
    int64_t points = 0;
    int64_t faces = 0;
    int64_t surfaces = 0;
};

// The row of a command id; the ids are the menu commands of the solid window.
struct TCommandRoomRow {
    int command;
    // The need for typed counts a and b (what each means is the row's: sides, layers,
    // levels and sectors, vertex points and faces, hull faces, a sphere's new points);
    // false when a count lies outside what the command takes.
    bool (*need)(int64_t a, int64_t b, TRoomNeed& out);
    // Answered without room.
    int16_t noRoom;
    // Answered for a count the row does not take.
    int16_t badCount;
};

// The row of a command, or null.
const TCommandRoomRow* FindCommandRoom(int command);
// The need of a command for the typed counts: false for a command without a row or a
// count its row does not take.
bool CommandRoomNeed(int command, int64_t a, int64_t b, TRoomNeed& out);
// Whether the figure's tables take that many more points (last index 7877), faces
// (1000) and curved objects (300). Negative needs take nothing.
bool RoomFor(const TFigureModel& figure, const TRoomNeed& need);
// 0 when the command with the typed counts fits the figure, else its code: the row's
// count code, then its no-room code. A command without a row answers 0.
int16_t CheckCommandRoom(const TFigureModel& figure, int command, int64_t a = 0, int64_t b = 0);

} // namespace kv
