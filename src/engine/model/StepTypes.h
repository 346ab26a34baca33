/*
 * Gives each kind of construction step its 16-bit number as a named constant; no logic runs here.
 * Because documents and macros hold the bare numbers, changing a value would make stored steps
 * mean another construction, so an existing value must stay and a new type needs an unused one.
 * The blocks follow subject only loosely, and their numbers have gaps and intruders, so compare
 * against single constants rather than ranges. The constants are plain integers that the compiler
 * knows, so they can serve as case labels, where two equal values would be rejected.
 */
#pragma once
// The step types, named after the rows of the dispatch list (engine/exec/Dispatch.cpp) that
// execute them; where several types share a row, the name says which of its figures the
// type builds. Documents and macros store the numbers. The library polyhedra (316-345,
// 501-592) share one row and are found by their number.

#include <cstdint>

namespace kv {

// Tiling starting patches and the tilings of the hyperbolic plane and of the sphere.
inline constexpr int16_t StepTypeTess33344 = 11;
inline constexpr int16_t StepTypeTess3636 = 12;
inline constexpr int16_t StepTypeTess333333 = 13;
inline constexpr int16_t StepTypeTessHexagon = 14;
// Square, octagon, octagon: 90 + 135 + 135 = 360.
inline constexpr int16_t StepTypeTess488 = 15;
inline constexpr int16_t StepTypeTess4444 = 16;
// Read as 4, 6, 12, not 4, 6, 1, 2: 90 + 120 + 150 = 360.
inline constexpr int16_t StepTypeTess4612 = 17;
inline constexpr int16_t StepTypeTess3464 = 18;
// Triangle and two twelve-sided polygons: 60 + 150 + 150 = 360.
inline constexpr int16_t StepTypeTess31212 = 19;
// Holds the same polygons as 33344, three triangles and two squares (180 + 180 = 360); only their
// order around the vertex tells 20 from 11.
inline constexpr int16_t StepTypeTess33434 = 20;
inline constexpr int16_t StepTypeTess33336 = 21;
inline constexpr int16_t StepTypeTessQuadrilateral = 22;
// The numbers jump from 22 to 30 here, so a test for 11 to 31 would also accept 23 to 29, which
// have no name in this list.
inline constexpr int16_t StepTypeHyperbolicTess = 30;
inline constexpr int16_t StepTypeSphericalTess = 31;

// Unit figures.
inline constexpr int16_t StepTypeTriangleAAA = 50;
inline constexpr int16_t StepTypeTriangleASA = 51;
inline constexpr int16_t StepTypeTriangleSAS = 52;
// Three lengths close into a triangle only when each is shorter than the sum of the other two: 3,
// 4, 5 does, 1, 2, 4 does not.
inline constexpr int16_t StepTypeTriangleSSS = 53;
inline constexpr int16_t StepTypeRandomCircle = 54;
inline constexpr int16_t StepTypeRegularPolygon = 55;
inline constexpr int16_t StepTypeParallelogram = 56;
inline constexpr int16_t StepTypeRandomTrapezium = 57;
inline constexpr int16_t StepTypeKite = 58;
inline constexpr int16_t StepTypeRandomParallelogram = 59;
inline constexpr int16_t StepTypeRandomTriangle = 60;
inline constexpr int16_t StepTypeRandomRightTriangle = 61;
inline constexpr int16_t StepTypeRandomPolygon = 62;
inline constexpr int16_t StepTypeIsoscelesTrapezium = 63;
inline constexpr int16_t StepTypeSegmentByLength = 64;
inline constexpr int16_t StepTypeRandomKite = 65;
inline constexpr int16_t StepTypeGrid = 66;
// The hypotenuse has to be longer than the leg; 5 and 3 leave 4 for the other leg, since 25 - 9 =
// 16.
inline constexpr int16_t StepTypeTriangleHypotenuseLeg = 67;
inline constexpr int16_t StepTypeRandomIsoscelesTrapezium = 71;
inline constexpr int16_t StepTypeRandomRectangle = 72;
inline constexpr int16_t StepTypeRandomIsoscelesTriangle = 73;
inline constexpr int16_t StepTypeRandomRhombus = 75;
// Three types put a point on a segment: 81, 101 and 201. On a circle they are 82, 102 and 202.
// Code that handles one of them does not cover the others.
inline constexpr int16_t StepTypeRandomPointOnSegment = 81;
inline constexpr int16_t StepTypeRandomPointOnCircle = 82;

// Constructions.
inline constexpr int16_t StepTypeCopySubfigure = 90;
inline constexpr int16_t StepTypeCircleCentrePoint = 91;
inline constexpr int16_t StepTypeCircleCentreRadius = 92;
inline constexpr int16_t StepTypeArcToPoint = 93;
inline constexpr int16_t StepTypeArcByAngle = 94;
inline constexpr int16_t StepTypePointOnSegment = 101;
inline constexpr int16_t StepTypePointOnCircle = 102;
inline constexpr int16_t StepTypeIntersectLines = 103;
inline constexpr int16_t StepTypeIntersectLineCircle = 104;
inline constexpr int16_t StepTypeIntersectCircles = 105;
inline constexpr int16_t StepTypePointInTriangle = 106;
inline constexpr int16_t StepTypeIncentre = 107;
inline constexpr int16_t StepTypeCentroid = 108;
inline constexpr int16_t StepTypeSegment = 111;
inline constexpr int16_t StepTypeRetractSegment = 112;
inline constexpr int16_t StepTypeBisectAngle = 113;
inline constexpr int16_t StepTypeAngleByValue = 114;
inline constexpr int16_t StepTypePerpendicularOrParallel = 115;
inline constexpr int16_t StepTypeLine = 116;
inline constexpr int16_t StepTypeRay = 117;
inline constexpr int16_t StepTypePoincareArc = 118;
inline constexpr int16_t StepTypeHyperbolicParallels = 119;
inline constexpr int16_t StepTypeRename = 120;
inline constexpr int16_t StepTypeFreePoint = 121;
inline constexpr int16_t StepTypePointByCoordinates = 122;
inline constexpr int16_t StepTypeSwap = 123;
inline constexpr int16_t StepTypeCircumcentre = 124;
inline constexpr int16_t StepTypeFermatPoint = 125;
inline constexpr int16_t StepTypeBrocardPoint = 126;
inline constexpr int16_t StepTypeSoddyCircles = 127;
inline constexpr int16_t StepTypeOrthocentre = 128;
inline constexpr int16_t StepTypeApolloniusCircle = 129;
inline constexpr int16_t StepTypeHypercycle = 130;
inline constexpr int16_t StepTypeCircumcircle = 131;
inline constexpr int16_t StepTypeIncircle = 132;
inline constexpr int16_t StepTypeTangentCircles = 133;
inline constexpr int16_t StepTypeExcircle = 134;
inline constexpr int16_t StepTypeTangentsFromPoint = 135;
inline constexpr int16_t StepTypeTangentAtPoint = 136;
inline constexpr int16_t StepTypeCommonTangents = 137;
inline constexpr int16_t StepTypeHorocycle = 138;
inline constexpr int16_t StepTypeCommonPerpendicular = 139;
// The deletions 141 to 144 concern plane figures; surfaces and faces have their own numbers, 379
// and 380, and 380 stands for adding as well as deleting.
inline constexpr int16_t StepTypeDeletePoint = 141;
inline constexpr int16_t StepTypeDeleteLine = 142;
inline constexpr int16_t StepTypeDeleteCircle = 143;
inline constexpr int16_t StepTypeDeleteAllSegments = 144;
// The mappings run from 145 to 150 but are interrupted by 149, which attaches a polygon, so a
// range test over them would catch one type too many.
inline constexpr int16_t StepTypeTranslate = 145;
inline constexpr int16_t StepTypeRotateDilate = 146;
inline constexpr int16_t StepTypeReflect = 147;
inline constexpr int16_t StepTypeInvert = 148;
inline constexpr int16_t StepTypeAttachRegularPolygon = 149;
inline constexpr int16_t StepTypeGlideReflect = 150;
inline constexpr int16_t StepTypeAttachFigure = 155;
inline constexpr int16_t StepTypePenAttributes = 160;
inline constexpr int16_t StepTypeRectCircleArray = 167;
inline constexpr int16_t StepTypeTriCircleArray = 168;
inline constexpr int16_t StepTypeCircleChain = 169;
inline constexpr int16_t StepTypePolarTriangle = 170;
// Line, circle, hypercycle and horocycle form ten unordered pairs, counting each kind with itself.
// Three are 103 to 105 and the other seven are 171 to 177; a fifth kind of curve would add five
// more pairs.
inline constexpr int16_t StepTypeIntersectLineHypercycle = 171;
inline constexpr int16_t StepTypeIntersectCircleHypercycle = 172;
inline constexpr int16_t StepTypeIntersectHypercycles = 173;
inline constexpr int16_t StepTypeIntersectHorocycles = 174;
inline constexpr int16_t StepTypeIntersectLineHorocycle = 175;
inline constexpr int16_t StepTypeIntersectCircleHorocycle = 176;
inline constexpr int16_t StepTypeIntersectHorocycleHypercycle = 177;

// Movable points and curves by equation.
inline constexpr int16_t StepTypeMovablePointOnSegment = 201;
inline constexpr int16_t StepTypeMovablePointOnCircle = 202;
// Points bound to a curve are 201 to 204, 207 and 209. The numbers between them, 205, 206 and 208,
// are equations and a vector sum.
inline constexpr int16_t StepTypePointOnConic = 203;
inline constexpr int16_t StepTypePointOnPolygon = 204;
inline constexpr int16_t StepTypeLineByEquation = 205;
inline constexpr int16_t StepTypeCircleByEquation = 206;
inline constexpr int16_t StepTypePointOnHypercycle = 207;
inline constexpr int16_t StepTypeVectorSum = 208;
inline constexpr int16_t StepTypePointOnHorocycle = 209;

// The solid and spherical windows.
inline constexpr int16_t StepTypeSolidFromPlaneFigure = 300;
inline constexpr int16_t StepTypeBox = 301;
inline constexpr int16_t StepTypeTetrahedron = 302;
inline constexpr int16_t StepTypePrism = 303;
inline constexpr int16_t StepTypePyramid = 304;
inline constexpr int16_t StepTypeVertexTypeSolid = 305;
inline constexpr int16_t StepTypeAntiprism = 306;
inline constexpr int16_t StepTypeRandomPrismOrPyramid = 307;
inline constexpr int16_t StepTypeRegularPolygonFace = 308;
inline constexpr int16_t StepTypePolarTiling = 309;
// The library polyhedra own 316 to 345, between the previous constant and this one, so a new type
// must not be given one of those numbers.
inline constexpr int16_t StepTypeCylinder = 351;
inline constexpr int16_t StepTypeSphereInCone = 352;
inline constexpr int16_t StepTypeDandelinSphere = 353;
inline constexpr int16_t StepTypeLatitudeCircle = 357;
inline constexpr int16_t StepTypeMeridian = 358;
inline constexpr int16_t StepTypeGreatCircle = 359;
inline constexpr int16_t StepTypeDisc = 360;
inline constexpr int16_t StepTypeSphere = 361;
inline constexpr int16_t StepTypeCircumsphere = 363;
inline constexpr int16_t StepTypeHemisphere = 364;
inline constexpr int16_t StepTypeSphericalSegment = 365;
inline constexpr int16_t StepTypeInsphere = 366;
inline constexpr int16_t StepTypeSquarePyramidOfSpheres = 367;
inline constexpr int16_t StepTypeTriangularPyramidOfSpheres = 368;
inline constexpr int16_t StepTypeCubeOfSpheres = 369;
inline constexpr int16_t StepTypeLatLongPoint = 370;
inline constexpr int16_t StepTypePyramidOfCubes = 371;
// The solid intersections are 373 to 378 and, apart from them, 388; a change meant for all of them
// has to include that last one.
inline constexpr int16_t StepTypeIntersectLinePlane = 373;
inline constexpr int16_t StepTypeIntersectLineSphere = 374;
inline constexpr int16_t StepTypeIntersectSpheres = 375;
inline constexpr int16_t StepTypeIntersectSphereCylinder = 376;
inline constexpr int16_t StepTypeIntersectLineDisc = 377;
inline constexpr int16_t StepTypeIntersectLineCylinder = 378;
inline constexpr int16_t StepTypeDeleteSurface = 379;
inline constexpr int16_t StepTypeAddOrDeleteFace = 380;
inline constexpr int16_t StepTypeFaceColor = 381;
inline constexpr int16_t StepTypeSurfaceFillColor = 382;
inline constexpr int16_t StepTypeAllFacesWhite = 383;
inline constexpr int16_t StepTypeToggleTransparency = 384;
inline constexpr int16_t StepTypeSurfaceLineColor = 385;
inline constexpr int16_t StepTypeAllFacesTransparent = 386;
inline constexpr int16_t StepTypeSubdivideFace = 387;
inline constexpr int16_t StepTypeIntersectSphereDisc = 388;
// Several solid types equal a plane type plus 300: 90 and 390, 122 and 422, 145 and 445, 147 and
// 447. It is no general rule, since 142 deletes a line while 442 is a plane normal, so one must
// not be computed from the other.
inline constexpr int16_t StepTypeCopySubfigure3D = 390;
inline constexpr int16_t StepTypePointByRelativeCoordinates = 401;
inline constexpr int16_t StepTypeFootOnLine = 402;
inline constexpr int16_t StepTypeFootOnPlane = 403;
inline constexpr int16_t StepTypePointByCoordinates3D = 422;
inline constexpr int16_t StepTypeRetrievedPoints = 423;
inline constexpr int16_t StepTypePlaneNormal = 442;
inline constexpr int16_t StepTypePerpendicularTranslate = 443;
inline constexpr int16_t StepTypeDilate3D = 444;
inline constexpr int16_t StepTypeTranslate3D = 445;
inline constexpr int16_t StepTypeRotate3D = 446;
inline constexpr int16_t StepTypeReflect3D = 447;
// Two pairs, 448 with 449 and 450 with 451; the odd number of each pair is the discarding cut, and
// the second pair is the oriented one.
inline constexpr int16_t StepTypePlaneCut = 448;
inline constexpr int16_t StepTypePlaneCutDiscard = 449;
inline constexpr int16_t StepTypeOrientedPlaneCut = 450;
inline constexpr int16_t StepTypeOrientedPlaneCutDiscard = 451;
inline constexpr int16_t StepTypeAttachCopy = 455;
inline constexpr int16_t StepTypeDihedralAngle = 456;

} // namespace kv
