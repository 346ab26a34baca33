// The one table of what the solid window's creating commands add. Every count a user
// types is bounded before it is multiplied, and every product is taken in 64 bits, so
// that no typed count wraps past the check.

#include "solidview/commands/CommandRoom.h"

#include "engine/model/FigureModel.h"
#include "kernel/Capacities.h"

namespace kv {

namespace {

using namespace SolidCommandId;

// Side counts of the regular and random polyhedra and of a hinged polygon.
constexpr int64_t FewestSides = 3, MostSides = 24;
// Layer, level and sector counts beyond this cannot fit any table; bounding them first
// keeps their cubes far inside 64 bits.
constexpr int64_t LayerBound = int64_t{1} << 20;

template <int Points, int Faces, int Surfaces> bool Makes(int64_t, int64_t, TRoomNeed& out) {
    out = {Points, Faces, Surfaces};
    return true;
}

bool SidesTaken(int64_t n) {
    return n >= FewestSides && n <= MostSides;
}

bool PrismNeed(int64_t n, int64_t, TRoomNeed& out) {
    if (!SidesTaken(n)) return false;
    out = {2 * n, n + 2, 0};
    return true;
}

bool PyramidNeed(int64_t n, int64_t, TRoomNeed& out) {
    if (!SidesTaken(n)) return false;
    out = {n + 1, n + 1, 0};
    return true;
}

bool AntiprismNeed(int64_t n, int64_t, TRoomNeed& out) {
    if (!SidesTaken(n)) return false;
    out = {2 * n, 2 * n + 2, 0};
    return true;
}

// The regular polygon hinged on an edge: its vertices but the edge's two, one face.
bool HingeNeed(int64_t n, int64_t, TRoomNeed& out) {
    if (!SidesTaken(n)) return false;
    out = {n - 2, 1, 0};
    return true;
}

// a = the points of the faces about one vertex, b = the faces.
bool VertexTypeNeed(int64_t points, int64_t faces, TRoomNeed& out) {
    out = {points, faces, 0};
    return true;
}

// a = the faces the hull adds.
bool HullNeed(int64_t faces, int64_t, TRoomNeed& out) {
    out = {0, faces, 0};
    return true;
}

// a = the points a sphere by centre makes (its centre and its point, 0..2).
bool SphereByCentreNeed(int64_t points, int64_t, TRoomNeed& out) {
    if (points < 0 || points > 2) return false;
    out = {points, 0, 1};
    return true;
}

// a = m levels, b = n sectors: the poles and m - 1 rings of n points, m n faces.
bool PolarTilingNeed(int64_t m, int64_t n, TRoomNeed& out) {
    if (m < 2 || n < 3 || m > LayerBound || n > LayerBound) return false;
    out = {(m - 1) * n + 2, m * n, 0};
    return true;
}

// a = d layers: 7d² + 1 points, 5d² + 1 faces. Fewer than one layer is the command's
// own refusal ("nada a fazer"), after the room.
bool CubePyramidNeed(int64_t d, int64_t, TRoomNeed& out) {
    if (d > LayerBound || d < -LayerBound) return false;
    out = {7 * d * d + 1, 5 * d * d + 1, 0};
    return true;
}

// Stacks of h layers: m spheres, each with its centre and top point.
template <int Kind> bool SphereStackNeed(int64_t h, int64_t, TRoomNeed& out) {
    if (h > LayerBound || h < -LayerBound) return false;
    const int64_t m = Kind == 0   ? h * (h + 1) * (2 * h + 1) / 6
                      : Kind == 1 ? h * (h + 1) * (h + 2) / 6
                                  : h * h * h;
    out = {2 * m, 0, m};
    return true;
}

constexpr TCommandRoomRow Rows[] = {
    // Polyhedra.
    {Box, Makes<8, 6, 0>, RoomCodeNoRoom, RoomCodeNoRoom},
    {Tetrahedron, Makes<4, 4, 0>, RoomCodeNoRoom, RoomCodeNoRoom},
    {ConvexHull, HullNeed, RoomCodeNoRoom, RoomCodeNoRoom},
    {Prism, PrismNeed, RoomCodeNoRoom, RoomCodeNoRoom},
    {Pyramid, PyramidNeed, RoomCodeNoRoom, RoomCodeNoRoom},
    {Antiprism, AntiprismNeed, RoomCodeNoRoom, RoomCodeNoRoom},
    {RandomPrism, PrismNeed, RoomCodeNoRoom, RoomCodeNoRoom},
    {RandomPyramid, PyramidNeed, RoomCodeNoRoom, RoomCodeNoRoom},
    {RandomTetrahedron, PyramidNeed, RoomCodeNoRoom, RoomCodeNoRoom},
    {VertexType, VertexTypeNeed, RoomCodeNoRoom, RoomCodeNoRoom},
    {CubePyramid, CubePyramidNeed, RoomCodeTooBig, RoomCodeTooBig},
    {PolarTiling, PolarTilingNeed, RoomCodeOutOfRange, RoomCodeOutOfRange},
    {Hinge, HingeNeed, RoomCodeNoRoom, RoomCodeOutOfRange},
    // Points, circles and spheres on a sphere.
    {PointByXYZ, Makes<1, 0, 0>, RoomCodeOutOfLabels, RoomCodeOutOfLabels},
    {LatLongPoint, Makes<1, 0, 0>, RoomCodeNoRoom, RoomCodeNoRoom},
    // The meridian reserves its equator point when it fails, as every step does.
    {Meridian, Makes<1, 0, 1>, RoomCodeNoRoom, RoomCodeNoRoom},
    {LatitudeCircle, Makes<1, 0, 1>, RoomCodeNoRoom, RoomCodeNoRoom},
    {GreatCircle, Makes<0, 0, 1>, RoomCodeNoRoom, RoomCodeNoRoom},
    {SphereByCentre, SphereByCentreNeed, RoomCodeNoRoom, RoomCodeNoRoom},
    // Per sphere of a list.
    {Circumsphere, Makes<1, 0, 1>, RoomCodeNoRoom, RoomCodeNoRoom},
    {Insphere, Makes<5, 0, 1>, RoomCodeNoRoom, RoomCodeNoRoom},
    {DandelinSphere, Makes<4, 0, 2>, RoomCodeNoRoom, RoomCodeNoRoom},
    {SphereInCone, Makes<3, 0, 2>, RoomCodeNoRoom, RoomCodeNoRoom},
    // Curved solids: a rim point per end disc and, placed by the window, the two axis
    // points; a curved object per end disc and the mantle.
    {UnitCylinder, Makes<4, 0, 3>, RoomCodeNoRoom, RoomCodeNoRoom},
    {Cylinder, Makes<2, 0, 3>, RoomCodeNoRoom, RoomCodeNoRoom},
    {UnitFrustum, Makes<4, 0, 3>, RoomCodeNoRoom, RoomCodeNoRoom},
    {Frustum, Makes<2, 0, 3>, RoomCodeNoRoom, RoomCodeNoRoom},
    {UnitCone, Makes<3, 0, 2>, RoomCodeNoRoom, RoomCodeNoRoom},
    {Cone, Makes<1, 0, 2>, RoomCodeNoRoom, RoomCodeNoRoom},
    {Disc, Makes<1, 0, 1>, RoomCodeNoRoom, RoomCodeNoRoom},
    {UnitDisc, Makes<3, 0, 1>, RoomCodeNoRoom, RoomCodeNoRoom},
    {SphericalSegment, Makes<2, 0, 2>, RoomCodeNoRoom, RoomCodeNoRoom},
    {UnitSphere, Makes<2, 0, 1>, RoomCodeNoRoom, RoomCodeNoRoom},
    {UnitHemisphere, Makes<3, 0, 2>, RoomCodeNoRoom, RoomCodeNoRoom},
    {SquarePyramidOfSpheres, SphereStackNeed<0>, RoomCodeTooBig, RoomCodeTooBig},
    {TriangularPyramidOfSpheres, SphereStackNeed<1>, RoomCodeTooBig, RoomCodeTooBig},
    {CubeOfSpheres, SphereStackNeed<2>, RoomCodeTooBig, RoomCodeTooBig},
};

} // namespace

const TCommandRoomRow* FindCommandRoom(int command) {
    for (const TCommandRoomRow& row : Rows)
        if (row.command == command) return &row;
    return nullptr;
}

bool CommandRoomNeed(int command, int64_t a, int64_t b, TRoomNeed& out) {
    const TCommandRoomRow* row = FindCommandRoom(command);
    return row && row->need(a, b, out);
}

bool RoomFor(const TFigureModel& f, const TRoomNeed& need) {
    const int64_t lastPoint = MaxPoints - 1;
    return f.LastPoint() + need.points <= lastPoint && f.LastFace() + need.faces <= f.FaceCap() &&
           f.LastSurface() + need.surfaces <= f.SurfaceCap();
}

int16_t CheckCommandRoom(const TFigureModel& f, int command, int64_t a, int64_t b) {
    const TCommandRoomRow* row = FindCommandRoom(command);
    if (!row) return 0;
    TRoomNeed need;
    if (!row->need(a, b, need)) return row->badCount;
    return RoomFor(f, need) ? int16_t{0} : row->noRoom;
}

} // namespace kv
