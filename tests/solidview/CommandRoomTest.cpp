// The room table of the solid window's creating commands: each command at exactly its
// limit fits, one object beyond answers its code; typed layer counts that wrap 32-bit
// arithmetic are refused as too big; and for counts the steps take, the command rows
// agree with what the steps themselves make.

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <vector>

#include "engine/model/FigureModel.h"
#include "engine/model/History.h"
#include "kernel/Capacities.h"
#include "solid/exec/SolidStepCounts.h"
#include "solidview/commands/CommandRoom.h"

using namespace kv;
namespace cmd = SolidCommandId;

namespace {

// A solid figure whose last point, face and curved object stand at the given indices.
struct TRoomFigure {
    TFigureModel figure{TFigureCapacities::Solid()};
    TRoomFigure(int lastPoint, int lastFace, int lastSurface) {
        figure.ReserveObjects(lastPoint + 1, 0, 0, 0, 0);
        for (int i = 0; i <= lastFace; ++i)
            figure.AddFace(TFaceRec{});
        for (int i = 0; i <= lastSurface; ++i)
            figure.AddSurface(TSurfaceRec{});
    }
};

// The figure with exactly room for `need` (at) or one object short in the table named
// by `table` (0 points, 1 faces, 2 curved objects).
int16_t RoomCodeAt(int command, int64_t a, int64_t b, int table, bool beyond) {
    TRoomNeed need;
    EXPECT_TRUE(CommandRoomNeed(command, a, b, need));
    int64_t lastPoint = MaxPoints - 1 - need.points, lastFace = 1000 - need.faces,
            lastSurface = 300 - need.surfaces;
    if (beyond) {
        if (table == 0) ++lastPoint;
        if (table == 1) ++lastFace;
        if (table == 2) ++lastSurface;
    }
    TRoomFigure f(static_cast<int>(lastPoint), static_cast<int>(lastFace), static_cast<int>(lastSurface));
    return CheckCommandRoom(f.figure, command, a, b);
}

TEST(SolidCommandRoom, EachCommandFitsAtItsLimitAndNotOneBeyond) {
    const struct {
        int command;
        int64_t a, b;
        int16_t code; // one beyond
    } cases[] = {
        {cmd::Box, 0, 0, 4},
        {cmd::Tetrahedron, 0, 0, 4},
        {cmd::ConvexHull, 4, 0, 4},
        {cmd::Prism, 24, 0, 4},
        {cmd::Pyramid, 24, 0, 4},
        {cmd::Antiprism, 24, 0, 4},
        {cmd::RandomPrism, 7, 0, 4},
        {cmd::RandomPyramid, 7, 0, 4},
        {cmd::RandomTetrahedron, 3, 0, 4},
        {cmd::VertexType, 7, 4, 4},
        {cmd::CubePyramid, 2, 0, 20},
        {cmd::PolarTiling, 12, 20, 17},
        {cmd::Hinge, 5, 0, 4},
        {cmd::PointByXYZ, 0, 0, 116},
        {cmd::LatLongPoint, 0, 0, 4},
        {cmd::Meridian, 0, 0, 4},
        {cmd::LatitudeCircle, 0, 0, 4},
        {cmd::GreatCircle, 0, 0, 4},
        {cmd::SphereByCentre, 2, 0, 4},
        {cmd::Circumsphere, 0, 0, 4},
        {cmd::Insphere, 0, 0, 4},
        {cmd::DandelinSphere, 0, 0, 4},
        {cmd::SphereInCone, 0, 0, 4},
        {cmd::UnitCylinder, 0, 0, 4},
        {cmd::Cylinder, 0, 0, 4},
        {cmd::UnitFrustum, 0, 0, 4},
        {cmd::Frustum, 0, 0, 4},
        {cmd::UnitCone, 0, 0, 4},
        {cmd::Cone, 0, 0, 4},
        {cmd::Disc, 0, 0, 4},
        {cmd::UnitDisc, 0, 0, 4},
        {cmd::SphericalSegment, 0, 0, 4},
        {cmd::UnitSphere, 0, 0, 4},
        {cmd::UnitHemisphere, 0, 0, 4},
        {cmd::SquarePyramidOfSpheres, 3, 0, 20},
        {cmd::TriangularPyramidOfSpheres, 3, 0, 20},
        {cmd::CubeOfSpheres, 3, 0, 20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        TRoomNeed need;
        ASSERT_TRUE(CommandRoomNeed(c.command, c.a, c.b, need));
        EXPECT_EQ(RoomCodeAt(c.command, c.a, c.b, 0, false), 0);
        const int64_t counts[] = {need.points, need.faces, need.surfaces};
        for (int table = 0; table < 3; ++table) {
            if (counts[table] > 0) {
                EXPECT_EQ(RoomCodeAt(c.command, c.a, c.b, table, true), c.code) << table;
            }
        }
    }
}

// The needs of the figures the closed forms give.
TEST(SolidCommandRoom, NeedsFollowTheClosedForms) {
    const struct {
        int command;
        int64_t a, b;
        TRoomNeed need;
    } cases[] = {
        {cmd::Prism, 24, 0, {48, 26, 0}},
        {cmd::Pyramid, 7, 0, {8, 8, 0}},
        {cmd::Antiprism, 7, 0, {14, 16, 0}},
        {cmd::PolarTiling, 12, 20, {222, 240, 0}},
        {cmd::CubePyramid, 2, 0, {29, 21, 0}},
        {cmd::SquarePyramidOfSpheres, 3, 0, {28, 0, 14}},
        {cmd::TriangularPyramidOfSpheres, 3, 0, {20, 0, 10}},
        {cmd::CubeOfSpheres, 3, 0, {54, 0, 27}},
        {cmd::SphereByCentre, 0, 0, {0, 0, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        TRoomNeed need;
        ASSERT_TRUE(CommandRoomNeed(c.command, c.a, c.b, need));
        EXPECT_EQ(need.points, c.need.points);
        EXPECT_EQ(need.faces, c.need.faces);
        EXPECT_EQ(need.surfaces, c.need.surfaces);
    }
}

// 1625³ wraps a 32-bit count to a small negative number, which would pass the room
// check; every layer count of that size is too big, and the cube pyramid's 7d² too.
TEST(SolidCommandRoom, TypedCountsThatWouldWrapAreTooBig) {
    TFigureModel empty{TFigureCapacities::Solid()};
    const struct {
        int command;
        int64_t a, b;
        int16_t code;
    } cases[] = {
        {cmd::CubeOfSpheres, 1625, 0, 20},
        {cmd::SquarePyramidOfSpheres, 1625, 0, 20},
        {cmd::TriangularPyramidOfSpheres, 1625, 0, 20},
        {cmd::CubeOfSpheres, 2147483647, 0, 20},
        {cmd::CubeOfSpheres, -2147483647 - 1, 0, 20},
        {cmd::CubePyramid, 17516, 0, 20}, // 7d² wraps 32 bits
        {cmd::CubePyramid, 2147483647, 0, 20},
        {cmd::PolarTiling, 2147483647, 2147483647, 17},
        {cmd::PolarTiling, 1, 20, 17},
        {cmd::PolarTiling, 12, 2, 17},
        {cmd::Prism, 25, 0, 4},
        {cmd::Prism, 2, 0, 4},
        {cmd::Hinge, 25, 0, 17},
        {cmd::SphereByCentre, 3, 0, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        EXPECT_EQ(CheckCommandRoom(empty, c.command, c.a, c.b), c.code) << c.a;
    }
    // One layer and none fit: the commands refuse them as nothing to do afterwards.
    EXPECT_EQ(CheckCommandRoom(empty, cmd::CubeOfSpheres, 1), 0);
    EXPECT_EQ(CheckCommandRoom(empty, cmd::CubePyramid, 0), 0);
    // A command without a row is not checked here.
    EXPECT_EQ(CheckCommandRoom(empty, 1), 0);
}

// What a command declares is what its step makes (the table the executors and the
// failure reservations follow).
TEST(SolidCommandRoom, CommandRowsAgreeWithTheirSteps) {
    const struct {
        int command;
        int64_t a, b;
        int16_t type;
        std::vector<int16_t> refs;
        int16_t variant;
    } cases[] = {
        {cmd::Box, 0, 0, 301, {}, 0},
        {cmd::Tetrahedron, 0, 0, 302, {}, 0},
        {cmd::Prism, 9, 0, 303, {9}, 0},
        {cmd::Pyramid, 9, 0, 304, {9}, 0},
        {cmd::Antiprism, 9, 0, 306, {9}, 0},
        {cmd::RandomPrism, 5, 0, 307, {5, 0}, 0},
        {cmd::RandomPyramid, 5, 0, 307, {5, 0}, 1},
        {cmd::PolarTiling, 12, 20, 309, {1, 12, 20, 0, 1, 222}, 0},
        {cmd::CubePyramid, 2, 0, 371, {2, 29, 21}, 0},
        {cmd::UnitCylinder, 0, 0, 351, {0, -1, -1, 4}, 0},
        {cmd::Cylinder, 0, 0, 351, {0, 3, 4, 2}, 0},
        {cmd::UnitFrustum, 0, 0, 351, {1, -1, -1, 4}, 0},
        {cmd::Frustum, 0, 0, 351, {1, 3, 4, 2}, 0},
        {cmd::UnitCone, 0, 0, 351, {2, -1, -1, 3}, 0},
        {cmd::Cone, 0, 0, 351, {2, 3, 4, 1}, 0},
        {cmd::Disc, 0, 0, 360, {3, 4, 1}, 0},
        {cmd::UnitDisc, 0, 0, 360, {-1, -1, 3}, 0},
        {cmd::UnitSphere, 0, 0, 361, {-1, -1, 2}, 0},
        {cmd::UnitHemisphere, 0, 0, 364, {}, 0},
        {cmd::SphericalSegment, 0, 0, 365, {3, 4}, 0},
        {cmd::Circumsphere, 0, 0, 363, {0, 1, 2, 3}, 0},
        {cmd::Insphere, 0, 0, 366, {0, 1, 2, 3}, 0},
        {cmd::DandelinSphere, 0, 0, 353, {0, 1, 2, 3, 4}, 0},
        {cmd::SphereInCone, 0, 0, 352, {0, 1}, 0},
        {cmd::SquarePyramidOfSpheres, 3, 0, 367, {3, 28, 14}, 0},
        {cmd::TriangularPyramidOfSpheres, 3, 0, 368, {3, 20, 10}, 0},
        {cmd::CubeOfSpheres, 3, 0, 369, {3, 54, 27}, 0},
        {cmd::Meridian, 0, 0, 358, {0, 1, 2}, 0},
        {cmd::LatitudeCircle, 0, 0, 357, {0, 1}, 0},
        {cmd::GreatCircle, 0, 0, 359, {0, 1, 2, 0}, 0},
        {cmd::LatLongPoint, 0, 0, 370, {0, 1, 2}, 0},
        {cmd::Hinge, 5, 0, 456, {0, 1, 2, 5}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        TStep step;
        step.type = c.type;
        std::fill(std::begin(step.refs), std::end(step.refs), int16_t{-1});
        for (size_t i = 0; i < c.refs.size(); ++i)
            step.refs[i] = c.refs[i];
        step.variant = c.variant;
        TSolidStepCounts counts;
        ASSERT_TRUE(SolidStepCounts(step, counts));
        TRoomNeed need;
        ASSERT_TRUE(CommandRoomNeed(c.command, c.a, c.b, need));
        EXPECT_EQ(need.points, counts.points);
        EXPECT_EQ(need.faces, counts.faces);
        EXPECT_EQ(need.surfaces, counts.surfaces);
    }
}

} // namespace
