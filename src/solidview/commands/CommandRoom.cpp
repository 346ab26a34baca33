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
    {Box, Makes<8, 6, 0>, CodeNoRoom, CodeNoRoom},
    {Tetrahedron, Makes<4, 4, 0>, CodeNoRoom, CodeNoRoom},
    {ConvexHull, HullNeed, CodeNoRoom, CodeNoRoom},
    {Prism, PrismNeed, CodeNoRoom, CodeNoRoom},
    {Pyramid, PyramidNeed, CodeNoRoom, CodeNoRoom},
    {Antiprism, AntiprismNeed, CodeNoRoom, CodeNoRoom},
    {RandomPrism, PrismNeed, CodeNoRoom, CodeNoRoom},
    {RandomPyramid, PyramidNeed, CodeNoRoom, CodeNoRoom},
    {RandomTetrahedron, PyramidNeed, CodeNoRoom, CodeNoRoom},
    {VertexType, VertexTypeNeed, CodeNoRoom, CodeNoRoom},
    {CubePyramid, CubePyramidNeed, CodeTooLarge, CodeTooLarge},
    {PolarTiling, PolarTilingNeed, CodeOutOfRange, CodeOutOfRange},
    {Hinge, HingeNeed, CodeNoRoom, CodeOutOfRange},
    // Points, circles and spheres on a sphere.
    {PointByXYZ, Makes<1, 0, 0>, CodeOutOfLabels, CodeOutOfLabels},
    {LatLongPoint, Makes<1, 0, 0>, CodeNoRoom, CodeNoRoom},
    // The meridian reserves its equator point when it fails, as every step does.
    {Meridian, Makes<1, 0, 1>, CodeNoRoom, CodeNoRoom},
    {LatitudeCircle, Makes<1, 0, 1>, CodeNoRoom, CodeNoRoom},
    {GreatCircle, Makes<0, 0, 1>, CodeNoRoom, CodeNoRoom},
    {SphereByCentre, SphereByCentreNeed, CodeNoRoom, CodeNoRoom},
    // Per sphere of a list.
    {Circumsphere, Makes<1, 0, 1>, CodeNoRoom, CodeNoRoom},
    {Insphere, Makes<5, 0, 1>, CodeNoRoom, CodeNoRoom},
    {DandelinSphere, Makes<4, 0, 2>, CodeNoRoom, CodeNoRoom},
    {SphereInCone, Makes<3, 0, 2>, CodeNoRoom, CodeNoRoom},
    // Curved solids: a rim point per end disc and, placed by the window, the two axis
    // points; a curved object per end disc and the mantle.
    {UnitCylinder, Makes<4, 0, 3>, CodeNoRoom, CodeNoRoom},
    {Cylinder, Makes<2, 0, 3>, CodeNoRoom, CodeNoRoom},
    {UnitFrustum, Makes<4, 0, 3>, CodeNoRoom, CodeNoRoom},
    {Frustum, Makes<2, 0, 3>, CodeNoRoom, CodeNoRoom},
    {UnitCone, Makes<3, 0, 2>, CodeNoRoom, CodeNoRoom},
    {Cone, Makes<1, 0, 2>, CodeNoRoom, CodeNoRoom},
    {Disc, Makes<1, 0, 1>, CodeNoRoom, CodeNoRoom},
    {UnitDisc, Makes<3, 0, 1>, CodeNoRoom, CodeNoRoom},
    {SphericalSegment, Makes<2, 0, 2>, CodeNoRoom, CodeNoRoom},
    {UnitSphere, Makes<2, 0, 1>, CodeNoRoom, CodeNoRoom},
    {UnitHemisphere, Makes<3, 0, 2>, CodeNoRoom, CodeNoRoom},
    {SquarePyramidOfSpheres, SphereStackNeed<0>, CodeTooLarge, CodeTooLarge},
    {TriangularPyramidOfSpheres, SphereStackNeed<1>, CodeTooLarge, CodeTooLarge},
    {CubeOfSpheres, SphereStackNeed<2>, CodeTooLarge, CodeTooLarge},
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
