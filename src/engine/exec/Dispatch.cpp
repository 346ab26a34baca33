/*
 * Maps step type numbers to executors. Two constant lists, one of construction steps and one of
 * library polyhedra, say which types exist and which levels may implement them. A table starts
 * from both lists with a do-nothing executor in every listed row, then Overlay replaces executors
 * with the rows a construction kind supplies, and Execute looks a type up and calls what stands
 * there. The lists must stay ordered by type, because lookups search them by halving. The overlays
 * must come after the rows are placed, since each supplied row is checked against the levels
 * recorded there.
 */
#include "engine/exec/Dispatch.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace kv {
namespace {

// type, row name, virtual, implementing levels
constexpr TDispatchEntry Dispatch[] = {
    {11, "StepTess33344", true, ExecLevelFigrC1Win},
    {12, "StepTess3636", true, ExecLevelFigrC1Win},
    {13, "StepTess333333", true, ExecLevelFigrC1Win},
    {14, "StepTessHexagon", true, ExecLevelFigrC1Win},
    {15, "StepTess488", true, ExecLevelFigrC1Win},
    {16, "StepTess4444", true, ExecLevelFigrC1Win},
    {17, "StepTess4612", true, ExecLevelFigrC1Win},
    {18, "StepTess3464", true, ExecLevelFigrC1Win},
    {19, "StepTess31212", true, ExecLevelFigrC1Win},
    {20, "StepTess33434", true, ExecLevelFigrC1Win},
    {21, "StepTess33336", true, ExecLevelFigrC1Win},
    {22, "StepTessQuadrilateral", true, ExecLevelFigrC1Win},
    {30, "StepHyperbolicTess", true, ExecLevelFigrC1Win},
    {31, "StepSphericalTess", true, ExecLevelFigrSWin},
    {50, "StepTriangle", false, ExecLevelFigr09Win},
    {51, "StepTriangle", false, ExecLevelFigr09Win},
    {52, "StepTriangle", false, ExecLevelFigr09Win},
    {53, "StepTriangle", false, ExecLevelFigr09Win},
    {54, "StepRandomCircle", true, ExecLevelFigrC1Win | ExecLevelFigrSWin},
    {55, "StepRegularPolygon", true, ExecLevelFigrC1Win | ExecLevelFigrSWin},
    {56, "StepQuadrilateral", false, ExecLevelFigr09Win},
    {57, "StepRandomTrapezium", true, ExecLevelFigrC1Win},
    {58, "StepQuadrilateral", false, ExecLevelFigr09Win},
    {59, "StepRandomParallelogram", true, ExecLevelFigrC1Win},
    {60, "StepRandomTriangle", true, ExecLevelFigrC1Win | ExecLevelFigrSWin},
    {61, "StepRandomRightTriangle", true, ExecLevelFigrC1Win | ExecLevelFigrSWin},
    {62, "StepRandomPolygon", true, ExecLevelFigrC1Win | ExecLevelFigrSWin},
    {63, "StepQuadrilateral", false, ExecLevelFigr09Win},
    {64, "StepSegmentByLength", true, ExecLevelFigrC1Win | ExecLevelFigrSWin},
    {65, "StepRandomKite", true, ExecLevelFigrC1Win | ExecLevelFigrSWin},
    {66, "StepGrid", true, ExecLevelFigrC1Win},
    {67, "StepTriangle", false, ExecLevelFigr09Win},
    {71, "StepRandomIsoscelesTrapezium", true, ExecLevelFigrC1Win},
    {72, "StepRandomRectangle", true, ExecLevelFigrC1Win},
    {73, "StepRandomIsoscelesTriangle", true, ExecLevelFigrC1Win | ExecLevelFigrSWin},
    {75, "StepRandomRhombus", true, ExecLevelFigrC1Win | ExecLevelFigrSWin},
    {81, "StepRandomPointOnSegment", true, ExecLevelFigrC1Win},
    {82, "StepRandomPointOnCircle", true, ExecLevelFigrC1Win},
    {90, "StepCopySubfigure", true, ExecLevelFigrC1Win},
    {91, "StepCircleCentrePoint", false, ExecLevelFigr09Win},
    {92, "StepCircleCentreRadius", true, ExecLevelFigrC1Win | ExecLevelFigrSWin},
    {93, "StepArcToPoint", true, ExecLevelFigrC1Win | ExecLevelFigrSWin},
    {94, "StepArcByAngle", true, ExecLevelFigrC1Win | ExecLevelFigrSWin},
    {101, "StepPointOnSegment", false, ExecLevelFigr09Win},
    {102, "StepPointOnCircle", false, ExecLevelFigr09Win},
    {103, "StepIntersectLines", true, ExecLevelFigrC2Win | ExecLevelFigrSWin},
    {104, "StepIntersectLineCircle", true, ExecLevelFigrC2Win | ExecLevelFigrSWin},
    {105, "StepIntersectCircles", true, ExecLevelFigrC2Win | ExecLevelFigrSWin},
    {106, "StepPointInTriangle", true, ExecLevelFigrC2Win | ExecLevelFigrSWin},
    {107, "StepIncentre", true, ExecLevelFigrC2Win | ExecLevelFigrPSWin | ExecLevelFigrSWin},
    {108, "StepCentroid", true, ExecLevelFigrC2Win},
    {111, "StepSegment", false, ExecLevelFigr09Win},
    {112, "StepRetractSegment", false, ExecLevelFigr09Win},
    {113, "StepBisectAngle", true, ExecLevelFigrC2Win | ExecLevelFigrSWin},
    {114, "StepAngleByValue", true, ExecLevelFigrC2Win | ExecLevelFigrSWin},
    {115, "StepPerpendicularOrParallel", true, ExecLevelFigrC2Win | ExecLevelFigrSWin},
    {116, "StepSegment", false, ExecLevelFigr09Win},
    {117, "StepSegment", false, ExecLevelFigr09Win},
    {118, "StepPoincareArc", true, ExecLevelFigrC2Win},
    {119, "StepHyperbolicParallels", true, ExecLevelFigrC2Win},
    {120, "ExecRenameStep", false, ExecLevelFigrWin},
    {121, "StepFreePoint", true, ExecLevelFigrC2Win | ExecLevelFigrPSWin},
    {122, "StepPointByCoordinates", true, ExecLevelFigrC2Win},
    {123, "ExecSwapStep", false, ExecLevelFigrWin},
    {124, "StepCircumcentre", true, ExecLevelFigrC2Win | ExecLevelFigrPSWin | ExecLevelFigrSWin},
    {125, "StepFermatPoint", true, ExecLevelFigrC2Win},
    {126, "StepBrocardPoint", true, ExecLevelFigrC2Win},
    {127, "StepSoddyCircles", true, ExecLevelFigrC2Win | ExecLevelFigrSWin},
    {128, "StepOrthocentre", true, ExecLevelFigrC2Win | ExecLevelFigrPSWin | ExecLevelFigrSWin},
    {129, "StepApolloniusCircle", false, ExecLevelFigr09Win},
    {130, "StepHypercycle", true, ExecLevelFigrC2Win},
    {131, "StepCircumcircle", true, ExecLevelFigrC2Win | ExecLevelFigrSWin},
    {132, "StepIncircle", true, ExecLevelFigrC2Win | ExecLevelFigrSWin},
    {133, "StepTangentCircles", true, ExecLevelFigrC2Win | ExecLevelFigrSWin},
    {134, "StepExcircle", true, ExecLevelFigrC2Win | ExecLevelFigrSWin},
    {135, "StepTangentsFromPoint", true, ExecLevelFigrC2Win | ExecLevelFigrSWin},
    {136, "StepTangentAtPoint", true, ExecLevelFigrC2Win | ExecLevelFigrSWin},
    {137, "StepCommonTangents", true, ExecLevelFigrC2Win | ExecLevelFigrSWin},
    {138, "StepHorocycle", true, ExecLevelFigrC2Win},
    {139, "StepCommonPerpendicular", true, ExecLevelFigrC2Win},
    {141, "StepDeletePoint", true, ExecLevelFigrC2Win | ExecLevelFigrPSWin},
    {142, "StepDeleteLine", false, ExecLevelFigr09Win},
    {143, "StepDeleteCircle", false, ExecLevelFigr09Win},
    {144, "StepDeleteAllSegments", false, ExecLevelFigr09Win},
    {145, "StepTranslate", true, ExecLevelFigrC2Win},
    {146, "StepRotateDilate", true, ExecLevelFigr11Win},
    {147, "StepReflect", true, ExecLevelFigr11Win},
    {148, "StepInvert", true, ExecLevelFigrC2Win},
    {149, "StepAttachRegularPolygon", true, ExecLevelFigrC2Win | ExecLevelFigrSWin},
    {150, "StepGlideReflect", true, ExecLevelFigrC2Win},
    {155, "StepAttachFigure", true, ExecLevelFigrC2Win},
    {160, "StepPenAttributes", false, ExecLevelFigr09Win},
    {167, "StepRectCircleArray", true, ExecLevelFigrC2Win},
    {168, "StepTriCircleArray", true, ExecLevelFigrC2Win},
    {169, "StepCircleChain", true, ExecLevelFigr09Win | ExecLevelFigrSWin},
    {170, "StepPolarTriangle", true, ExecLevelFigrSWin},
    {171, "StepIntersectLineHypercycle", true, ExecLevelFigrC2Win},
    {172, "StepIntersectCircleHypercycle", true, ExecLevelFigrC2Win},
    {173, "StepIntersectHypercycles", true, ExecLevelFigrC2Win},
    {174, "StepIntersectHorocycles", true, ExecLevelFigrC2Win},
    {175, "StepIntersectLineHorocycle", true, ExecLevelFigrC2Win},
    {176, "StepIntersectCircleHorocycle", true, ExecLevelFigrC2Win},
    {177, "StepIntersectHorocycleHypercycle", true, ExecLevelFigrC2Win},
    {201, "StepMovablePointOnSegment", false, ExecLevelFigr09Win},
    {202, "StepMovablePointOnCircle", false, ExecLevelFigr09Win},
    {203, "StepPointOnConic", true, ExecLevelFigrC2Win},
    {204, "StepPointOnPolygon", true, ExecLevelFigrC2Win},
    {205, "StepLineByEquation", true, ExecLevelFigrC2Win},
    {206, "StepCircleByEquation", true, ExecLevelFigrC2Win},
    {207, "StepPointOnHypercycle", true, ExecLevelFigr09Win},
    {208, "StepVectorSum", true, ExecLevelFigrC1Win | ExecLevelFigrPSWin},
    {209, "StepPointOnHorocycle", true, ExecLevelFigr09Win},
    {300, "StepSolidFromPlaneFigure", true, ExecLevelFigrPSWin},
    {301, "StepBox", true, ExecLevelFigrPSWin},
    {302, "StepTetrahedron", true, ExecLevelFigrPSWin},
    {303, "StepPrism", true, ExecLevelFigrPSWin},
    {304, "StepPyramid", true, ExecLevelFigrPSWin},
    {305, "StepVertexTypeSolid", true, ExecLevelFigrPSWin},
    {306, "StepAntiprism", true, ExecLevelFigrPSWin},
    {307, "StepRandomPrismOrPyramid", true, ExecLevelFigrPSWin},
    {308, "StepRegularPolygonFace", true, ExecLevelFigrPSWin},
    {309, "StepPolarTiling", true, ExecLevelFigrPSWin},
    {351, "StepCylinder", true, ExecLevelFigrPSWin},
    {352, "StepSphereInCone", true, ExecLevelFigrPSWin},
    {353, "StepDandelinSphere", true, ExecLevelFigrPSWin},
    {357, "StepLatitudeCircle", true, ExecLevelFigrPSWin},
    {358, "StepMeridian", true, ExecLevelFigrPSWin},
    {359, "StepGreatCircle", true, ExecLevelFigrPSWin},
    {360, "StepDisc", true, ExecLevelFigrPSWin},
    {361, "StepSphere", true, ExecLevelFigrPSWin},
    {363, "StepCircumsphere", true, ExecLevelFigrPSWin},
    {364, "StepHemisphere", true, ExecLevelFigrPSWin},
    {365, "StepSphericalSegment", true, ExecLevelFigrPSWin},
    {366, "StepInsphere", true, ExecLevelFigrPSWin},
    {367, "StepSquarePyramidOfSpheres", true, ExecLevelFigrPSWin},
    {368, "StepTriangularPyramidOfSpheres", true, ExecLevelFigrPSWin},
    {369, "StepCubeOfSpheres", true, ExecLevelFigrPSWin},
    {370, "StepLatLongPoint", true, ExecLevelFigrPSWin},
    {371, "StepPyramidOfCubes", true, ExecLevelFigrPSWin},
    {373, "StepIntersectLinePlane", true, ExecLevelFigrPSWin},
    {374, "StepIntersectLineSphere", true, ExecLevelFigrPSWin},
    {375, "StepIntersectSpheres", true, ExecLevelFigrPSWin},
    {376, "StepIntersectSphereCylinder", true, ExecLevelFigrPSWin},
    {377, "StepIntersectLineDisc", true, ExecLevelFigrPSWin},
    {378, "StepIntersectLineCylinder", true, ExecLevelFigrPSWin},
    {379, "StepDeleteSurface", true, ExecLevelFigrPSWin},
    {380, "StepAddOrDeleteFace", true, ExecLevelFigrPSWin},
    {381, "StepFaceColor", true, ExecLevelFigrPSWin},
    {382, "StepSurfaceFillColor", true, ExecLevelFigrPSWin},
    {383, "StepAllFacesWhite", true, ExecLevelFigrPSWin},
    {384, "StepToggleTransparency", true, ExecLevelFigrPSWin},
    {385, "StepSurfaceLineColor", true, ExecLevelFigrPSWin},
    {386, "StepAllFacesTransparent", true, ExecLevelFigrPSWin},
    {387, "StepSubdivideFace", true, ExecLevelFigrPSWin},
    {388, "StepIntersectSphereDisc", true, ExecLevelFigrPSWin},
    {390, "StepCopySubfigure3D", true, ExecLevelFigrPSWin},
    {401, "StepPointByRelativeCoordinates", true, ExecLevelFigrPSWin},
    {402, "StepFootOnLine", true, ExecLevelFigrPSWin},
    {403, "StepFootOnPlane", true, ExecLevelFigrPSWin},
    {422, "StepPointByCoordinates3D", true, ExecLevelFigrPSWin},
    {423, "StepRetrievedPoints", true, ExecLevelFigrPSWin},
    {442, "StepPlaneNormal", true, ExecLevelFigrPSWin},
    {443, "StepPerpendicularTranslate", true, ExecLevelFigrPSWin},
    {444, "StepDilate3D", true, ExecLevelFigrPSWin},
    {445, "StepTranslate3D", true, ExecLevelFigrPSWin},
    {446, "StepRotate3D", true, ExecLevelFigrPSWin},
    {447, "StepReflect3D", true, ExecLevelFigrPSWin},
    {448, "StepPlaneCut", true, ExecLevelFigrPSWin},
    {449, "StepPlaneCutDiscard", true, ExecLevelFigrPSWin},
    {450, "StepOrientedPlaneCut", true, ExecLevelFigrPSWin},
    {451, "StepOrientedPlaneCutDiscard", true, ExecLevelFigrPSWin},
    {455, "StepAttachCopy", true, ExecLevelFigrPSWin},
    {456, "StepDihedralAngle", true, ExecLevelFigrPSWin},
};

// type, name string, flags
constexpr TPolyhedronEntry Polyhedra[] = {
    {316, 1000, PolyhedronNoColours},
    {317, 1001, PolyhedronNoColours},
    {318, 1002, PolyhedronNoColours},
    {319, 1003, PolyhedronNoColours},
    {320, 1004, PolyhedronNoColours},
    {321, 1005, 0},
    {322, 1115, PolyhedronNoColours},
    {323, 1006, 0},
    {324, 1007, 0},
    {325, 1008, 0},
    {326, 1009, PolyhedronChiral},
    {327, 1010, 0},
    {328, 1011, 0},
    {329, 1012, 0},
    {330, 1013, PolyhedronChiral},
    {331, 1014, 0},
    {332, 1015, 0},
    {333, 1016, 0},
    {334, 1017, 0},
    {335, 1018, 0},
    {336, 1019, 0},
    {337, 1020, 0},
    {338, 1021, 0},
    {339, 1114, 0},
    {340, 1105, 0},
    {341, 1072, 0},
    {342, 1033, 0},
    {343, 1034, 0},
    {344, 1038, 0},
    {345, 1084, 0},
    {501, 1022, 0},
    {502, 1023, 0},
    {503, 1024, 0},
    {504, 1025, 0},
    {505, 1026, 0},
    {506, 1027, 0},
    {507, 1028, 0},
    {508, 1029, 0},
    {509, 1030, 0},
    {510, 1031, 0},
    {511, 1032, 0},
    {514, 1035, 0},
    {515, 1036, 0},
    {516, 1037, 0},
    {518, 1039, 0},
    {519, 1040, 0},
    {520, 1041, 0},
    {521, 1042, 0},
    {522, 1043, 0},
    {523, 1044, 0},
    {524, 1045, 0},
    {525, 1046, 0},
    {526, 1047, 0},
    {527, 1048, 0},
    {528, 1049, 0},
    {529, 1050, 0},
    {530, 1051, 0},
    {531, 1052, 0},
    {532, 1053, 0},
    {533, 1054, 0},
    {534, 1055, 0},
    {535, 1056, 0},
    {536, 1057, 0},
    {537, 1058, 0},
    {538, 1059, 0},
    {539, 1060, 0},
    {540, 1061, 0},
    {541, 1062, 0},
    {542, 1063, 0},
    {543, 1064, 0},
    {544, 1065, PolyhedronChiral},
    {545, 1066, PolyhedronChiral},
    {546, 1067, PolyhedronChiral},
    {547, 1068, PolyhedronChiral},
    {548, 1069, PolyhedronChiral},
    {549, 1070, 0},
    {550, 1071, 0},
    {552, 1073, 0},
    {553, 1074, 0},
    {554, 1075, 0},
    {555, 1076, 0},
    {556, 1077, 0},
    {557, 1078, 0},
    {558, 1079, 0},
    {559, 1080, 0},
    {560, 1081, 0},
    {561, 1082, 0},
    {562, 1083, 0},
    {564, 1085, 0},
    {565, 1086, 0},
    {566, 1087, 0},
    {567, 1088, 0},
    {568, 1089, 0},
    {569, 1090, 0},
    {570, 1091, 0},
    {571, 1092, 0},
    {572, 1093, 0},
    {573, 1094, 0},
    {574, 1095, 0},
    {575, 1096, 0},
    {576, 1097, 0},
    {577, 1098, 0},
    {578, 1099, 0},
    {579, 1100, 0},
    {580, 1101, 0},
    {581, 1102, 0},
    {582, 1103, 0},
    {583, 1104, 0},
    {585, 1106, 0},
    {586, 1107, 0},
    {587, 1108, 0},
    {588, 1109, 0},
    {589, 1110, 0},
    {590, 1111, 0},
    {591, 1112, 0},
    {592, 1113, 0},
};

// Stands for every polyhedron type at once, so its type is 0 and says nothing about which one was
// looked up; callers must keep the type they asked for. Its single level is the one the common
// polyhedron rows are supplied at, which is what lets Overlay accept them.
constexpr TDispatchEntry PolyhedronEntry = {0, PolyhedronRowName, false, ExecLevelFigr09Win};

// Compares neighbours only, which is enough to prove the whole of each list ascending. The test is
// strict, so a repeated type fails as well as a misplaced one, while gaps such as the one between
// 345 and 501 are fine. The two lists are not compared with each other: a type must stand in just
// one of them, since FindDispatchEntry would prefer the step entry but the table's constructor
// would keep the polyhedron one.
constexpr bool OrderedByType() {
    for (size_t i = 1; i < std::size(Dispatch); ++i)
        if (Dispatch[i - 1].type >= Dispatch[i].type) return false;
    for (size_t i = 1; i < std::size(Polyhedra); ++i)
        if (Polyhedra[i - 1].type >= Polyhedra[i].type) return false;
    return true;
}
// Stops the build when an entry is inserted out of order, because FindByType would then miss types
// that are present.
static_assert(OrderedByType());
// Ties the list to the count declared for it elsewhere; adding or removing a polyhedron means
// changing both.
static_assert(std::size(Polyhedra) == PolyhedronCount);

// Binary search for the entry with exactly this type, or null. The pointer leads into the list
// itself, so it lives as long as the list does.
template <typename T> const T* FindByType(std::span<const T> list, int type) {
    auto it = std::lower_bound(list.begin(), list.end(), type, [](const T& e, int t) { return e.type < t; });
    // lower_bound gives the first entry not below the type, which need not be a match: 512 lands
    // on 514 and is turned down by the comparison. A type above the last entry, such as 600 among
    // the polyhedra, gives end, which must be ruled out before it is dereferenced.
    return it != list.end() && it->type == type ? &*it : nullptr;
}

} // namespace

// A view of the static array in ascending type order, without the polyhedra; callers that want
// every executable type must read PolyhedronList as well.
std::span<const TDispatchEntry> DispatchList() {
    return Dispatch;
}

std::span<const TPolyhedronEntry> PolyhedronList() {
    return Polyhedra;
}

const TPolyhedronEntry* FindPolyhedron(int type) {
    return FindByType(PolyhedronList(), type);
}

// Null means that the type is in neither list. A polyhedron type gets the shared entry, so two
// different polyhedra answer the same pointer, and its address cannot be used to tell types apart.
const TDispatchEntry* FindDispatchEntry(int type) {
    if (const TDispatchEntry* e = FindByType(DispatchList(), type)) return e;
    return FindPolyhedron(type) ? &PolyhedronEntry : nullptr;
}

// Translates a step into the arguments for BuildPolyhedronFromTables. For a step that is no
// library polyhedron it answers false and leaves `call` as it was, so the fields may be read only
// after true. Type 326 with variant 1, for instance, gives name 1009, mirror 1 and coloured true,
// while type 316 gives name 1000, mirror 0 and coloured false whatever its variant.
bool PolyhedronCallFor(const TStep& step, TPolyhedronCall& call) {
    const TPolyhedronEntry* e = FindPolyhedron(step.type);
    if (!e) return false;
    // The index follows the name strings and not the types: type 341 has name 1072 but type 342
    // has 1033, so their indices lie 39 apart in the opposite direction. Tables read by this index
    // must be laid out in name order.
    call.index = static_cast<int16_t>(e->nameId - PolyhedronNameBase);
    call.nameId = e->nameId;
    // The variant counts only for a chiral solid; for the others it is dropped, so a value left in
    // the step cannot ask for a mirror image.
    call.mirror = (e->flags & PolyhedronChiral) ? step.variant : 0;
    call.coloured = !(e->flags & PolyhedronNoColours);
    return true;
}

// The default for a builder that makes no polyhedra: it adds nothing to the figure, leaves the
// description alone and answers 0, the same code as a successful build.
int16_t TPolyhedronBuilder::BuildPolyhedronFromTables(TExecContext&, const TPolyhedronCall&, std::string*) {
    return 0;
}

// Fills each listed row until a kind supplies its own executor. A step that reaches it changes
// nothing, claims no slots and writes no description, yet answers 0 like a step that succeeded.
int16_t BaseExecutor(TExecContext&, std::string*) {
    return 0;
}

// Gives every listed type a row that can already be called. Types in neither list get no name, and
// Find takes a missing name to mean that there is no such type.
TExecutorTable::TExecutorTable() {
    // The type is passed beside the entry, not read from it, because the shared polyhedron entry
    // carries type 0.
    auto place = [this](int type, const TDispatchEntry& e) {
        // The index is not checked here, so every type in either list must lie between
        // FirstExecutorType and LastExecutorType; widen those bounds before listing a type outside
        // them.
        TRow& row = rows_[type - FirstExecutorType];
        row.name = e.name;
        // Together with Overlay's refusal of null executors, this keeps the pointer callable in
        // every named row, and so Execute calls it without a test.
        row.executor = &BaseExecutor;
        row.implementers = e.levels;
        row.isVirtual = e.isVirtual;
    };
    for (const TDispatchEntry& e : Dispatch)
        place(e.type, e);
    for (const TPolyhedronEntry& p : Polyhedra)
        place(p.type, PolyhedronEntry);
}

// The delegated constructor has to finish first: Overlay reads the names and implementing levels
// it writes, and would refuse every row of an empty table.
TExecutorTable::TExecutorTable(std::span<const TExecutorRow> common, std::span<const TExecutorRow> kind)
    : TExecutorTable() {
    // Common rows go in before the kind's, so where both supply a type the kind's executor stays.
    // The answers are not kept: a refused row simply leaves whatever executor was there before.
    Overlay(common);
    Overlay(kind);
}

// Lays rows over the table in order, a later row for the same type replacing an earlier one. False
// means that at least one row was refused, not that nothing changed: the accepted rows stay in
// place. An empty span answers true.
bool TExecutorTable::Overlay(std::span<const TExecutorRow> rows) {
    bool all = true;
    for (const TExecutorRow& r : rows) {
        TRow* row = Slot(r.type);
        // A row is refused for an unlisted type, for a null executor, for the base level, or for a
        // level the type does not list. The last test is on bits, so any listed level will do:
        // type 169 lists ExecLevelFigr09Win and ExecLevelFigrSWin, and a row at either is
        // accepted. Whether the type is marked virtual plays no part.
        if (!row || !r.executor || r.level == ExecLevelBase || !(row->implementers & r.level)) {
            all = false;
            continue;
        }
        row->executor = r.executor;
        // Records whose executor now stands in the row. The implementing levels are left
        // unchanged, so a second overlay is judged by the same rule as the first.
        row->suppliedBy = r.level;
    }
    return all;
}

// Answers null both for a number outside the table and for an unlisted one inside it, such as 74.
// A row that is found may still hold only the do-nothing executor.
const TExecutorTable::TRow* TExecutorTable::Find(int type) const {
    // Must come before the indexing below, since a type below the first would give a negative
    // index and one above the last would run past the array.
    if (type < FirstExecutorType || type > LastExecutorType) return nullptr;
    const TRow& row = rows_[type - FirstExecutorType];
    return row.name ? &row : nullptr;
}

// The writable form of Find, sharing its range and name tests so that the two cannot drift apart.
// Casting const away is allowed because Slot is itself a non-const method, so the rows it reaches
// may be modified.
TExecutorTable::TRow* TExecutorTable::Slot(int type) {
    return const_cast<TRow*>(std::as_const(*this).Find(type));
}

// Runs the executor for the type and passes its code on unchanged. The type comes from the caller
// and is not compared with the step in the context, so the two have to agree.
int16_t TExecutorTable::Execute(int type, TExecContext& context, std::string* description) const {
    const TRow* row = Find(type);
    // An unknown type answers 0, which looks just like success; a caller that must tell them apart
    // has to ask Find first.
    return row ? row->executor(context, description) : 0;
}

} // namespace kv
