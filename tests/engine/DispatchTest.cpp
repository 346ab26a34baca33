// The dispatch from step type to executor row, checked against a transcription of
// the dispatch list kept here as text: which row each type reaches, which levels
// implement it, how kinds lay their rows over the engine's, and what a library
// polyhedron step hands to its builder.
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "engine/exec/Dispatch.h"
#include "engine/exec/ExecContext.h"
#include "engine/support/TestEnvironment.h"
#include "platform/Resources.h"

namespace kv {
namespace {

// type, level and executor name.
const char* const DispatchText = R"(
11 TFigr09Win::StepTess33344; 12 TFigr09Win::StepTess3636; 13 TFigr09Win::StepTess333333;
14 TFigr09Win::StepTessHexagon; 15 TFigr09Win::StepTess488; 16 TFigr09Win::StepTess4444;
17 TFigr09Win::StepTess4612; 18 TFigr09Win::StepTess3464; 19 TFigr09Win::StepTess31212;
20 TFigr09Win::StepTess33434; 21 TFigr09Win::StepTess33336;
22 TFigr09Win::StepTessQuadrilateral; 30 TFigr09Win::StepHyperbolicTess;
31 TFigr09Win::StepSphericalTess; 50 TFigr09Win::StepTriangle; 51 TFigr09Win::StepTriangle;
52 TFigr09Win::StepTriangle; 53 TFigr09Win::StepTriangle; 54 TFigr09Win::StepRandomCircle;
55 TFigr09Win::StepRegularPolygon; 56 TFigr09Win::StepQuadrilateral;
57 TFigr09Win::StepRandomTrapezium; 58 TFigr09Win::StepQuadrilateral;
59 TFigr09Win::StepRandomParallelogram; 60 TFigr09Win::StepRandomTriangle;
61 TFigr09Win::StepRandomRightTriangle; 62 TFigr09Win::StepRandomPolygon;
63 TFigr09Win::StepQuadrilateral; 64 TFigr09Win::StepSegmentByLength;
65 TFigr09Win::StepRandomKite; 66 TFigr09Win::StepGrid; 67 TFigr09Win::StepTriangle;
71 TFigr09Win::StepRandomIsoscelesTrapezium; 72 TFigr09Win::StepRandomRectangle;
73 TFigr09Win::StepRandomIsoscelesTriangle; 75 TFigr09Win::StepRandomRhombus;
81 TFigr09Win::StepRandomPointOnSegment; 82 TFigr09Win::StepRandomPointOnCircle;
90 TFigr09Win::StepCopySubfigure; 91 TFigr09Win::StepCircleCentrePoint;
92 TFigr09Win::StepCircleCentreRadius; 93 TFigr09Win::StepArcToPoint;
94 TFigr09Win::StepArcByAngle; 101 TFigr09Win::StepPointOnSegment;
102 TFigr09Win::StepPointOnCircle; 103 TFigr09Win::StepIntersectLines;
104 TFigr09Win::StepIntersectLineCircle; 105 TFigr09Win::StepIntersectCircles;
106 TFigr09Win::StepPointInTriangle; 107 TFigr09Win::StepIncentre;
108 TFigr09Win::StepCentroid; 111 TFigr09Win::StepSegment; 112 TFigr09Win::StepRetractSegment;
113 TFigr09Win::StepBisectAngle; 114 TFigr09Win::StepAngleByValue;
115 TFigr09Win::StepPerpendicularOrParallel; 116 TFigr09Win::StepSegment;
117 TFigr09Win::StepSegment; 118 TFigr09Win::StepPoincareArc;
119 TFigr09Win::StepHyperbolicParallels; 120 TFigrWin::ExecRenameStep;
121 TFigr09Win::StepFreePoint; 122 TFigr09Win::StepPointByCoordinates;
123 TFigrWin::ExecSwapStep; 124 TFigr09Win::StepCircumcentre; 125 TFigr09Win::StepFermatPoint;
126 TFigr09Win::StepBrocardPoint; 127 TFigr09Win::StepSoddyCircles;
128 TFigr09Win::StepOrthocentre; 129 TFigr09Win::StepApolloniusCircle;
130 TFigr09Win::StepHypercycle; 131 TFigr09Win::StepCircumcircle; 132 TFigr09Win::StepIncircle;
133 TFigr09Win::StepTangentCircles; 134 TFigr09Win::StepExcircle;
135 TFigr09Win::StepTangentsFromPoint; 136 TFigr09Win::StepTangentAtPoint;
137 TFigr09Win::StepCommonTangents; 138 TFigr09Win::StepHorocycle;
139 TFigr09Win::StepCommonPerpendicular; 141 TFigr09Win::StepDeletePoint;
142 TFigr09Win::StepDeleteLine; 143 TFigr09Win::StepDeleteCircle;
144 TFigr09Win::StepDeleteAllSegments; 145 TFigr09Win::StepTranslate;
146 TFigr09Win::StepRotateDilate; 147 TFigr09Win::StepReflect; 148 TFigr09Win::StepInvert;
149 TFigr09Win::StepAttachRegularPolygon; 150 TFigr09Win::StepGlideReflect;
155 TFigr09Win::StepAttachFigure; 160 TFigr09Win::StepPenAttributes;
167 TFigr09Win::StepRectCircleArray; 168 TFigr09Win::StepTriCircleArray;
169 TFigr09Win::StepCircleChain; 170 TFigr09Win::StepPolarTriangle;
171 TFigr09Win::StepIntersectLineHypercycle; 172 TFigr09Win::StepIntersectCircleHypercycle;
173 TFigr09Win::StepIntersectHypercycles; 174 TFigr09Win::StepIntersectHorocycles;
175 TFigr09Win::StepIntersectLineHorocycle; 176 TFigr09Win::StepIntersectCircleHorocycle;
177 TFigr09Win::StepIntersectHorocycleHypercycle; 201 TFigr09Win::StepMovablePointOnSegment;
202 TFigr09Win::StepMovablePointOnCircle; 203 TFigr09Win::StepPointOnConic;
204 TFigr09Win::StepPointOnPolygon; 205 TFigr09Win::StepLineByEquation;
206 TFigr09Win::StepCircleByEquation; 207 TFigr09Win::StepPointOnHypercycle;
208 TFigr09Win::StepVectorSum; 209 TFigr09Win::StepPointOnHorocycle;
300 TFigr09Win::StepSolidFromPlaneFigure; 301 TFigr09Win::StepBox;
302 TFigr09Win::StepTetrahedron; 303 TFigr09Win::StepPrism; 304 TFigr09Win::StepPyramid;
305 TFigr09Win::StepVertexTypeSolid; 306 TFigr09Win::StepAntiprism;
307 TFigr09Win::StepRandomPrismOrPyramid; 308 TFigr09Win::StepRegularPolygonFace;
309 TFigr09Win::StepPolarTiling; 351 TFigr09Win::StepCylinder;
352 TFigr09Win::StepSphereInCone; 353 TFigr09Win::StepDandelinSphere;
357 TFigr09Win::StepLatitudeCircle; 358 TFigr09Win::StepMeridian;
359 TFigr09Win::StepGreatCircle; 360 TFigr09Win::StepDisc; 361 TFigr09Win::StepSphere;
363 TFigr09Win::StepCircumsphere; 364 TFigr09Win::StepHemisphere;
365 TFigr09Win::StepSphericalSegment; 366 TFigr09Win::StepInsphere;
367 TFigr09Win::StepSquarePyramidOfSpheres; 368 TFigr09Win::StepTriangularPyramidOfSpheres;
369 TFigr09Win::StepCubeOfSpheres; 370 TFigr09Win::StepLatLongPoint;
371 TFigr09Win::StepPyramidOfCubes; 373 TFigr09Win::StepIntersectLinePlane;
374 TFigr09Win::StepIntersectLineSphere; 375 TFigr09Win::StepIntersectSpheres;
376 TFigr09Win::StepIntersectSphereCylinder; 377 TFigr09Win::StepIntersectLineDisc;
378 TFigr09Win::StepIntersectLineCylinder; 379 TFigr09Win::StepDeleteSurface;
380 TFigr09Win::StepAddOrDeleteFace; 381 TFigr09Win::StepFaceColor;
382 TFigr09Win::StepSurfaceFillColor; 383 TFigr09Win::StepAllFacesWhite;
384 TFigr09Win::StepToggleTransparency; 385 TFigr09Win::StepSurfaceLineColor;
386 TFigr09Win::StepAllFacesTransparent; 387 TFigr09Win::StepSubdivideFace;
388 TFigr09Win::StepIntersectSphereDisc; 390 TFigr09Win::StepCopySubfigure3D;
401 TFigr09Win::StepPointByRelativeCoordinates; 402 TFigr09Win::StepFootOnLine;
403 TFigr09Win::StepFootOnPlane; 422 TFigr09Win::StepPointByCoordinates3D;
423 TFigr09Win::StepRetrievedPoints; 442 TFigr09Win::StepPlaneNormal;
443 TFigr09Win::StepPerpendicularTranslate; 444 TFigr09Win::StepDilate3D;
445 TFigr09Win::StepTranslate3D; 446 TFigr09Win::StepRotate3D; 447 TFigr09Win::StepReflect3D;
448 TFigr09Win::StepPlaneCut; 449 TFigr09Win::StepPlaneCutDiscard;
450 TFigr09Win::StepOrientedPlaneCut; 451 TFigr09Win::StepOrientedPlaneCutDiscard;
455 TFigr09Win::StepAttachCopy; 456 TFigr09Win::StepDihedralAngle;
)";

// Types without an executor inside 11..592.
const char* const NoExecutorText = "23-29, 32-49, 68-70, 74, 76-80, 83-89, 95-100, 109, 110, 140, 151-154, "
                                   "156-159, 161-166, 178-200, 210-299, 310-315, 346-350, 354-356, 362, "
                                   "372, 389, 391-400, 404-421, 424-441, 452-454, 457-500, 512, 513, 517, "
                                   "551, 563, 584";

// Who implements the virtual executors; the solid level also takes every virtual
// type from 300 to 456.
const std::map<TExecLevel, const char*> ImplementersText = {
    {ExecLevelFigrC1Win, "11-22, 30, 54, 55, 57, 59-62, 64-66, 71-73, 75, 81, 82, 90, 92-94, 208"},
    {ExecLevelFigrC2Win, "103-108, 113-115, 118, 119, 121, 122, 124-128, 130-139, 141, 145, 148-150, "
                         "155, 167, 168, 171-177, 203-206"},
    {ExecLevelFigr11Win, "146, 147"},
    {ExecLevelFigrPSWin, "107, 121, 124, 128, 141, 208"},
    {ExecLevelFigrSWin, "31, 54, 55, 60-62, 64, 65, 73, 75, 92-94, 103-107, 113-115, 124, 127, "
                        "128, 131-137, 149, 169, 170"},
    {ExecLevelFigr09Win, "169, 207, 209"},
};

// type: name string "name" (chiral solids "mirror", no colour table "no colours").
const char* const PolyhedraText = R"(
316: 1000 "tetraedro regular" (no colours);
317: 1001 "cubo" (no colours);
318: 1002 "octaedro regular" (no colours);
319: 1003 "dodecaedro regular" (no colours);
320: 1004 "icosaedro regular" (no colours);
321: 1005 "icosaedro truncado";
322: 1115 "dodecaedro rômbico" (no colours);
323: 1006 "icosidodecaedro";
324: 1007 "cuboctaedro";
325: 1008 "rombicosidodecaedro";
326: 1009 "cuboctaedro achatado" (mirror);
327: 1010 "octaedro truncado";
328: 1011 "cubo truncado";
329: 1012 "dodecaedro truncado";
330: 1013 "icosidodecaedro achatado" (mirror);
331: 1014 "cuboctaedro truncado";
332: 1015 "icosidodecaedro truncado";
333: 1016 "tetraedro truncado";
334: 1017 "rombicuboctaedro";
335: 1018 "grande dodecaedro";
336: 1019 "grande icosaedro";
337: 1020 "grande dodecaedro estrelado";
338: 1021 "pequeno dodecaedro estrelado";
339: 1114 "octângulo estrelado";
340: 1105 "disfenoide arrebitado";
341: 1072 "prisma triangular triaumentado";
342: 1033 "dipiramide triangular";
343: 1034 "dipiramide pentagonal";
344: 1038 "dipiramide quadrada giroalongada";
345: 1084 "icosaedro tridiminuido";
501: 1022 "pirâmide triangular";
502: 1023 "pirâmide pentagonal";
503: 1024 "cúpula triangular";
504: 1025 "cúpula quadrada";
505: 1026 "cúpula pentagonal";
506: 1027 "rotunda pentagonal";
507: 1028 "pirâmide triangular alongada";
508: 1029 "pirâmide quadrada alongada";
509: 1030 "pirâmide pentagonal alongada";
510: 1031 "pirâmide quadrada giroalongada";
511: 1032 "pirâmide pentagonal giroalongada";
514: 1035 "dipiramide triangular alongada";
515: 1036 "dipiramide quadrada alongada";
516: 1037 "dipiramide pentagonal alongada";
518: 1039 "cúpula triangular alongada";
519: 1040 "cúpula quadrada alongada";
520: 1041 "cúpula pentagonal alongada";
521: 1042 "rotunda pentagonal alongada";
522: 1043 "cúpula triangular giroalongada";
523: 1044 "cúpula quadrada giroalongada";
524: 1045 "cúpula pentagonal giroalongada";
525: 1046 "rotunda pentagonal giroalongada";
526: 1047 "girobifastigium";
527: 1048 "ortobicupula triangular";
528: 1049 "ortobicupula quadrada";
529: 1050 "girobicupula quadrada";
530: 1051 "ortobicupula pentagonal";
531: 1052 "girobicupula pentagonal";
532: 1053 "ortocupularrotunda pentagonal";
533: 1054 "girocupularrotunda pentagonal";
534: 1055 "ortobirrotunda pentagonal";
535: 1056 "ortobicupula triangular alongada";
536: 1057 "girobicupula pentagonal alongada";
537: 1058 "girobicupula quadrada alongada";
538: 1059 "ortobicupula pentagonal alongada";
539: 1060 "girobicupula pentagonal alongada";
540: 1061 "ortocupularrotunda pentagonal alongada";
541: 1062 "girocupularrotunda pentagonal alongada";
542: 1063 "ortobirrotunda pentagonal alongada";
543: 1064 "girobirrotunda pentagonal alongada";
544: 1065 "bicupula triangular giroalongada" (mirror);
545: 1066 "bicupula quadrada giroalongada" (mirror);
546: 1067 "bicupula pentagonal giroalongada" (mirror);
547: 1068 "cupularrotunda pentagonal giroalongada" (mirror);
548: 1069 "birrotunda pentagonal alongada" (mirror);
549: 1070 "prisma triangular aumentado";
550: 1071 "prisma triangular biaumentado";
552: 1073 "prisma pentagonal aumentado";
553: 1074 "prisma pentagonal biaumentado";
554: 1075 "prisma hexagonal aumentado";
555: 1076 "prisma hexagonal parabiaumentado";
556: 1077 "prisma hexagonal metabiaumentado";
557: 1078 "prisma hexagonal triaumentado";
558: 1079 "dodecaedro aumentado";
559: 1080 "dodecaedro parabiaumentado";
560: 1081 "dodecaedro metabiaumentado";
561: 1082 "dodecaedro triaumentado";
562: 1083 "icosaedro metabidiminuido";
564: 1085 "icosaedro tridiminuído aumentado";
565: 1086 "tetraedro truncado aumentado";
566: 1087 "cubo truncado aumentado";
567: 1088 "cubo truncado biaumentado";
568: 1089 "dodecaedro truncado aumentado";
569: 1090 "dodecaedro truncado parabiaumentado";
570: 1091 "dodecaedro truncado metabiaumentado";
571: 1092 "dodecaerdo truncado triaumentado";
572: 1093 "rombicuboctaedro girado";
573: 1094 "rombicuboctaedro parabigirado";
574: 1095 "rombicuboctaedro metabigirado";
575: 1096 "rombicuboctaedro trigirado";
576: 1097 "rombicuboctaedro diminuído";
577: 1098 "rombicuboctaedro diminuído paragirado";
578: 1099 "rombicuboctaedro metagirado diminuído";
579: 1100 "rombicuboctaedro bigirado diminuído";
580: 1101 "rombicuboctaedro parabidiminuido";
581: 1102 "rombicuboctaedro metabidiminuido";
582: 1103 "rombicuboctaedro girado bidiminuido";
583: 1104 "rombicuboctaedro tridiminuido";
585: 1106 "antiprisma quadrado arrebitado";
586: 1107 "esfenocorona";
587: 1108 "esfenocorona aumentada";
588: 1109 "esfenomegacorona";
589: 1110 "hebesfenomegacorona";
590: 1111 "disfenocingulum";
591: 1112 "bilunabirrotunda";
592: 1113 "hebesfenorrotunda triangular";
)";

// One entry of the transcribed dispatch list, keyed by type in the map that holds it. The name is
// compared with the table's row, while the owner matters only where no level is listed for the
// type and the mask has to come from the owning class.
struct TExpectedRow {
    // Either TFigr09Win or TFigrWin in the present text; the implementers test tells the two apart
    // by this string.
    std::string owner; // class of the executor
    std::string name;
};

// Turns the dispatch text into a map by scanning for "number class::name;" items, so line breaks
// between items do not matter. "11 TFigr09Win::StepTess33344;" becomes rows[11] = {"TFigr09Win",
// "StepTess33344"}. Text that does not fit the pattern is passed over without an error, and a
// repeated type overwrites the earlier entry, which is why the coverage test also checks the
// number of entries.
std::map<int, TExpectedRow> ParseDispatch() {
    std::map<int, TExpectedRow> rows;
    // Exactly one space must stand between the number and the class, so an item may not be broken
    // across lines at that point. Being static, the pattern is compiled on the first call only.
    static const std::regex item(R"((\d+) (\w+)::(\w+);)");
    // The regex iterator and its matches point into this string, so it has to be a named object
    // that outlives the loop.
    std::string text = DispatchText;
    // The default-constructed iterator called end is the end-of-sequence mark that the scan is
    // compared with.
    for (std::sregex_iterator it(text.begin(), text.end(), item), end; it != end; ++it)
        rows[std::stoi((*it)[1])] = {(*it)[2], (*it)[3]};
    return rows;
}

// Expands a list such as "11-22, 30" into the single types it covers: 11 to 22, then 30, thirteen
// types in all. The commas and spaces are simply what the pattern skips. Overlapping ranges merge
// in the set, and a range written backwards would add nothing.
std::set<int> ParseRanges(const std::string& text) {
    std::set<int> types;
    static const std::regex range(R"((\d+)(?:-(\d+))?)");
    for (std::sregex_iterator it(text.begin(), text.end(), range), end; it != end; ++it) {
        int first = std::stoi((*it)[1]);
        // A lone number leaves the second group unmatched, and std::stoi would throw on its empty
        // text, so the range then ends where it starts.
        int last = (*it)[2].matched ? std::stoi((*it)[2]) : first;
        // Both ends belong to the range: "23-29" gives seven types.
        for (int t = first; t <= last; ++t)
            types.insert(t);
    }
    return types;
}

// What a library solid's step is expected to hand to the builder, as read from the polyhedra text.
struct TExpectedPolyhedron {
    // Identifier of the solid's name in the string table; the builder's index is expected to be
    // this number less 1000.
    int nameId;
    std::string name;
    // Set by the "mirror" note. Only for these solids does the step's variant flag reach the
    // builder.
    bool chiral;
    // True unless the entry carries the "no colours" note, so an entry without a note is coloured.
    bool coloured;
};

// Reads the polyhedra text into a map by type. 317 gives {1001, "cubo", false, false}, and 326
// gives name 1009 with both flags true. An entry can carry one note at most, so a mirrored solid
// is always read as coloured.
std::map<int, TExpectedPolyhedron> ParsePolyhedra() {
    std::map<int, TExpectedPolyhedron> solids;
    // The longer raw-string delimiter is needed because the pattern itself contains a bracket
    // followed by a quote, which would end a plain R"( literal. Group 4 is the whole optional note
    // with its brackets and group 5 the words inside. Without a note group 5 is unmatched and
    // compares as empty text, so it equals neither "mirror" nor "no colours".
    static const std::regex item(R"re((\d+): (\d+) "([^"]+)"( \((mirror|no colours)\))?;)re");
    std::string text = PolyhedraText;
    for (std::sregex_iterator it(text.begin(), text.end(), item), end; it != end; ++it)
        solids[std::stoi((*it)[1])] = {std::stoi((*it)[2]), (*it)[3], (*it)[5] == "mirror",
                                       (*it)[5] != "no colours"};
    return solids;
}

// Checks the expected data against itself before the other tests lean on it. Each count is 0 or 1,
// so a sum of 0 shows a type left out of all three lists and a sum of 2 or 3 a type put in
// several.
TEST(Dispatch, TheTranscriptionsCoverEveryTypeOnce) {
    auto rows = ParseDispatch();
    auto solids = ParsePolyhedra();
    auto none = ParseRanges(NoExecutorText);
    // The loop below sees only types inside the executor range. The two sizes also catch an entry
    // whose number was mistyped to one outside it.
    EXPECT_EQ(rows.size(), 173u);
    EXPECT_EQ(solids.size(), 116u);
    for (int t = FirstExecutorType; t <= LastExecutorType; ++t)
        EXPECT_EQ(rows.count(t) + solids.count(t) + none.count(t), 1u) << "type " << t;
}

// Walks past both ends of the range and compares the two lookups with the text. A type in the
// dispatch list must have a table row and a dispatch entry of the same name, a library solid must
// have a row named after the shared builder, and anything else must have neither row nor entry.
TEST(Dispatch, EveryTypeReachesItsRow) {
    auto rows = ParseDispatch();
    auto solids = ParsePolyhedra();
    TExecutorTable table;
    int reached = 0;
    // Starting at -2 and ending at 700 takes in negative types, zero and the numbers on both sides
    // of 11 to 592.
    for (int t = -2; t <= 700; ++t) {
        const TExecutorTable::TRow* row = table.Find(t);
        const TDispatchEntry* entry = FindDispatchEntry(t);
        // Membership is asked with count because operator[] would insert an empty entry for a type
        // that is not there; the rows[t] reads below happen only once the entry is known to exist.
        if (rows.count(t)) {
            // The assertions end the test on a null pointer, so the names below are read only from
            // a row and an entry that exist.
            ASSERT_NE(row, nullptr) << "type " << t;
            ASSERT_NE(entry, nullptr) << "type " << t;
            EXPECT_EQ(std::string(row->name), rows[t].name) << "type " << t;
            EXPECT_EQ(std::string(entry->name), rows[t].name) << "type " << t;
            ++reached;
        } else if (solids.count(t)) {
            // For a solid only the table row is checked here; nothing is asserted about its
            // dispatch entry.
            ASSERT_NE(row, nullptr) << "type " << t;
            EXPECT_STREQ(row->name, "BuildPolyhedronFromTables") << "type " << t;
            ++reached;
        } else {
            EXPECT_EQ(row, nullptr) << "type " << t;
            EXPECT_EQ(entry, nullptr) << "type " << t;
        }
        // Until a level lays its executor in, a row does nothing.
        if (row) {
            EXPECT_EQ(row->executor, &BaseExecutor);
        }
    }
    // 289 in all. The sum shows that the loop really met every listed type, since one outside -2
    // to 700 would otherwise go unchecked.
    EXPECT_EQ(reached, 173 + 116);
    // Types that have no executor, inside and outside the range.
    for (int t : {10, 35, 593, 600, -1, 32767, -32768})
        EXPECT_EQ(table.Find(t), nullptr) << "type " << t;
}

// Rebuilds each type's set of implementing levels from the text and compares it with the row. Type
// 107 stands in the lists of ExecLevelFigrC2Win, ExecLevelFigrPSWin and ExecLevelFigrSWin, so its
// mask has three bits. Type 50 stands in none, so it is not virtual and its mask is the level of
// the class that owns it.
TEST(Dispatch, RowsKnowWhichLevelsImplementThem) {
    auto rows = ParseDispatch();
    std::map<TExecLevel, std::set<int>> lists;
    for (const auto& [level, text] : ImplementersText)
        lists[level] = ParseRanges(text);
    // Adds the solid level's blanket range. Walking the parsed rows instead of the numbers 300 to
    // 456 leaves out the types without an executor and the library solids 316 to 345, which have
    // no entry in this map; 326 is checked further down as belonging to ExecLevelFigr09Win alone.
    for (const auto& [t, r] : rows)
        if (t >= 300 && t <= 456) lists[ExecLevelFigrPSWin].insert(t);

    TExecutorTable table;
    for (const auto& [t, expected] : rows) {
        // Starts empty so that a mask still zero after the lists are read means that no level
        // implements the type.
        TExecLevelMask mask = 0;
        // The levels are combined as bits, so a type found in several lists keeps all of them.
        for (const auto& [level, types] : lists)
            if (types.count(t)) mask |= level;
        // This has to be taken before the next line fills in the owner's level; afterwards the
        // mask is no longer zero and every type would look virtual.
        bool isVirtual = mask != 0;
        // Only a type that no list names falls back to its owner: 120 and 123 go to
        // ExecLevelFigrWin, the rest to ExecLevelFigr09Win.
        if (!isVirtual) mask = expected.owner == "TFigrWin" ? ExecLevelFigrWin : ExecLevelFigr09Win;
        const TExecutorTable::TRow* row = table.Find(t);
        ASSERT_NE(row, nullptr);
        // Having an engine implementation does not stop a type from being virtual: 169 is listed
        // for both ExecLevelFigr09Win and ExecLevelFigrSWin, so it is expected to be virtual with
        // two bits.
        EXPECT_EQ(row->isVirtual, isVirtual) << "type " << t;
        // Equality of the whole mask, so a level too many in the row fails just as a missing one
        // does.
        EXPECT_EQ(row->implementers, mask) << "type " << t;
    }
    // The engine's own executors that no level overrides.
    for (int t : {50,  51,  52,  53,  56,  58,  63,  67,  91,  101, 102, 111,
                  112, 116, 117, 129, 142, 143, 144, 160, 201, 202, 326, 501})
        EXPECT_EQ(table.Find(t)->implementers, ExecLevelFigr09Win) << "type " << t;
    // Rename and swap are the two entries whose class in the dispatch text is TFigrWin.
    EXPECT_EQ(table.Find(120)->implementers, ExecLevelFigrWin);
    EXPECT_EQ(table.Find(123)->implementers, ExecLevelFigrWin);
}

// The tests below compare this stub and the seven after it by address and do not run them. Each
// returns its own number, so the bodies also differ, and a linker that folds identical functions
// cannot give two of them one address.
int16_t EngineTriangle(TExecContext&, std::string*) {
    return 101;
}
int16_t EngineChain(TExecContext&, std::string*) {
    return 102;
}
int16_t EnginePolyhedron(TExecContext&, std::string*) {
    return 103;
}
int16_t PlaneTiling(TExecContext&, std::string*) {
    return 201;
}
int16_t PlaneIntersection(TExecContext&, std::string*) {
    return 202;
}
int16_t PlaneRotation(TExecContext&, std::string*) {
    return 203;
}
int16_t SphereIntersection(TExecContext&, std::string*) {
    return 301;
}
int16_t SphereChain(TExecContext&, std::string*) {
    return 302;
}

// Builds two tables from the same common rows and different kind rows, then checks who supplied
// each executor. A row counts for its own type alone: 50 is supplied but 51 stays with the base,
// although both have the executor name StepTriangle. Rows of one table must not show up in the
// other, as 11 and 146 do in the sphere's.
TEST(Dispatch, KindRowsReplaceOnlyTheirTypes) {
    // Three sorts of engine rows: 50 and 53 are not virtual, 169 is virtual with an engine
    // implementation, and 326 and 592 are library solids. A new row has to name a level that
    // implements its type, or the overlay refuses it.
    const TExecutorRow common[] = {
        {50, ExecLevelFigr09Win, &EngineTriangle},    {53, ExecLevelFigr09Win, &EngineTriangle},
        {169, ExecLevelFigr09Win, &EngineChain},      {326, ExecLevelFigr09Win, &EnginePolyhedron},
        {592, ExecLevelFigr09Win, &EnginePolyhedron},
    };
    const TExecutorRow plane[] = {
        {11, ExecLevelFigrC1Win, &PlaneTiling},
        {103, ExecLevelFigrC2Win, &PlaneIntersection},
        {146, ExecLevelFigr11Win, &PlaneRotation},
    };
    // Type 103 is also in the plane's rows under another level, and 169 is also in the common
    // rows, so these two show a choice between kinds and a replacement.
    const TExecutorRow sphere[] = {
        {103, ExecLevelFigrSWin, &SphereIntersection},
        {169, ExecLevelFigrSWin, &SphereChain},
    };
    // The common rows come first and the kind's rows second. For 169 on the sphere this order
    // decides the result: the later row, SphereChain, replaces EngineChain.
    TExecutorTable planeTable(common, plane);
    TExecutorTable sphereTable(common, sphere);

    // The table is held by reference, so both tables must be built before the cases and live as
    // long as they do.
    struct Case {
        const TExecutorTable& table;
        int type;
        TExecutor executor;
        // The level expected in suppliedBy; ExecLevelBase means that no row was laid over this
        // type.
        TExecLevel level;
    } cases[] = {
        {planeTable, 50, &EngineTriangle, ExecLevelFigr09Win},
        {planeTable, 53, &EngineTriangle, ExecLevelFigr09Win},
        {planeTable, 169, &EngineChain, ExecLevelFigr09Win},
        {planeTable, 326, &EnginePolyhedron, ExecLevelFigr09Win},
        {planeTable, 11, &PlaneTiling, ExecLevelFigrC1Win},
        {planeTable, 103, &PlaneIntersection, ExecLevelFigrC2Win},
        {planeTable, 146, &PlaneRotation, ExecLevelFigr11Win},
        {planeTable, 12, &BaseExecutor, ExecLevelBase},
        {planeTable, 104, &BaseExecutor, ExecLevelBase},
        {planeTable, 51, &BaseExecutor, ExecLevelBase},
        {sphereTable, 103, &SphereIntersection, ExecLevelFigrSWin},
        {sphereTable, 169, &SphereChain, ExecLevelFigrSWin}, // over the engine's own
        {sphereTable, 11, &BaseExecutor, ExecLevelBase},
        {sphereTable, 146, &BaseExecutor, ExecLevelBase},
        {sphereTable, 50, &EngineTriangle, ExecLevelFigr09Win},
        {sphereTable, 592, &EnginePolyhedron, ExecLevelFigr09Win},
    };
    for (const Case& c : cases) {
        const TExecutorTable::TRow* row = c.table.Find(c.type);
        // Even a type that neither set of rows mentions must have a row, one that still holds the
        // base executor.
        ASSERT_NE(row, nullptr) << "type " << c.type;
        EXPECT_EQ(row->executor, c.executor) << "type " << c.type;
        EXPECT_EQ(row->suppliedBy, c.level) << "type " << c.type;
    }
}

// Tries one row at a time. A row is accepted when its level is among the implementers of its type
// and its executor is not null. So 103 is refused for ExecLevelFigrPSWin, since only the lists of
// ExecLevelFigrC2Win and ExecLevelFigrSWin hold it, while 301 is accepted there through the range
// 300 to 456.
TEST(Dispatch, RowsOfTheWrongLevelOrTypeAreRefused) {
    struct Case {
        TExecutorRow row;
        bool accepted;
    } cases[] = {
        {{11, ExecLevelFigrC1Win, &PlaneTiling}, true},
        {{11, ExecLevelFigrC2Win, &PlaneTiling}, false}, // not that level's type
        {{103, ExecLevelFigrPSWin, &PlaneIntersection}, false},
        {{50, ExecLevelFigrC1Win, &PlaneTiling}, false},     // the engine's own executor
        {{120, ExecLevelFigr09Win, &EngineTriangle}, false}, // rename belongs to TFigrWin
        {{120, ExecLevelFigrWin, &EngineTriangle}, true},
        {{326, ExecLevelFigrPSWin, &EnginePolyhedron}, false}, // the builder is the solid's, not the row
        {{301, ExecLevelFigrPSWin, &PlaneTiling}, true},
        {{35, ExecLevelFigr09Win, &EngineTriangle}, false}, // no executor
        {{600, ExecLevelFigr09Win, &EngineTriangle}, false},
        {{11, ExecLevelBase, &PlaneTiling}, false},
        {{11, ExecLevelFigrC1Win, nullptr}, false},
    };
    for (const Case& c : cases) {
        // A new table for each case, so that an accepted row for 11 or 120 cannot hide what a
        // refused one for the same type did.
        TExecutorTable table;
        const TExecutorRow rows[] = {c.row};
        EXPECT_EQ(table.Overlay(rows), c.accepted) << "type " << c.row.type;
        const TExecutorTable::TRow* row = table.Find(c.row.type);
        // Types 35 and 600 have no row at all; for them the refusal just checked is all there is
        // to see.
        if (!row) continue;
        // The return value alone would not show a row that was refused but still written, so the
        // executor must be the base one after a refusal.
        EXPECT_EQ(row->executor, c.accepted ? c.row.executor : &BaseExecutor) << "type " << c.row.type;
    }
}

// Records what reaches the builder: the call, and the step and first-execution flag of
// the context it runs in (the builder reads the edge text and the options there).
class TRecordingBuilder : public TPolyhedronBuilder {
public:
    // Adds one element to each of the three vectors per call, so the same position in all of them
    // describes the same call.
    int16_t BuildPolyhedronFromTables(TExecContext& ctx, const TPolyhedronCall& call,
                                      std::string* description) override {
        calls.push_back(call);
        // Only the address is kept, to show that the builder was given the caller's own step and
        // not a copy. It may be followed only while that step is alive.
        steps.push_back(&ctx.step);
        firsts.push_back(ctx.firstExecution);
        // Callers may pass null when they want no description, as several tests here do.
        if (description) *description = "built";
        return code;
    }
    std::vector<TPolyhedronCall> calls;
    std::vector<const TStep*> steps;
    std::vector<bool> firsts;
    // Returned from every call. A test sets it to a value other than 0 to see whether the
    // builder's result comes back through the executor.
    int16_t code = 0;
};

// Runs a library step's shared executor body with the builder, as a first execution
// or a replay.
int16_t RunLibraryStep(TPolyhedronBuilder& builder, TStep& step, std::string* description,
                       bool first = true) {
    // The figure and the environment are made anew for each call and end with it, so two steps run
    // through one builder share nothing but what the builder recorded.
    TFigureModel model;
    kvtest::TBareEnvironment env;
    TExecContext ctx{model, step, first, env.env};
    // The code is handed back untouched; for a type that is not a library solid the tests expect 0
    // and no call to the builder.
    return ExecLibraryPolyhedron(builder, ctx, description);
}

// Runs all 116 solids with the variant flag off and on. The index follows from the name: 317 has
// name 1001 and index 1, and 322 has name 1115 and index 115. With the flag on, 326 must arrive
// with mirror 1 and 317 with mirror 0.
TEST(Dispatch, LibraryPolyhedraPassIndexNameAndMirror) {
    auto solids = ParsePolyhedra();
    for (uint8_t variant : {0, 1}) {
        for (const auto& [type, solid] : solids) {
            TRecordingBuilder builder;
            TStep step(static_cast<int16_t>(type));
            step.variant = variant;
            // Different from the builder's default of 0, so the comparison below fails if the
            // executor drops the builder's result.
            builder.code = 7;
            std::string description;
            EXPECT_EQ(RunLibraryStep(builder, step, &description), 7);
            // Exactly one call per step, and the check must come before the first elements of the
            // recorded vectors are read.
            ASSERT_EQ(builder.calls.size(), 1u);
            EXPECT_EQ(builder.steps[0], &step);
            const TPolyhedronCall& call = builder.calls[0];
            EXPECT_EQ(call.nameId, solid.nameId) << "type " << type;
            EXPECT_EQ(call.index, solid.nameId - 1000) << "type " << type;
            // The flag is passed on only for a chiral solid; for the others it must arrive as 0
            // even when the step has it set.
            EXPECT_EQ(call.mirror, solid.chiral ? variant : 0) << "type " << type;
            EXPECT_EQ(call.coloured, solid.coloured) << "type " << type;
            EXPECT_EQ(description, "built");
        }
    }
}

// One builder records three steps in turn, so positions 0, 1 and 2 below are the snub cube, the
// cube and type 322.
TEST(Dispatch, ChiralSnubCubeWithVariantBuildsTheMirrorImage) {
    TRecordingBuilder builder;
    TStep step(326);
    step.variant = 1;
    EXPECT_EQ(RunLibraryStep(builder, step, nullptr), 0);
    ASSERT_EQ(builder.calls.size(), 1u);
    EXPECT_EQ(builder.calls[0].mirror, 1);
    EXPECT_EQ(builder.calls[0].nameId, 1009);

    TStep cube(317); // not chiral: the variant flag is not passed on
    cube.variant = 1;
    // The last argument makes this run a replay, while the runs before and after it are first
    // executions.
    RunLibraryStep(builder, cube, nullptr, false);
    ASSERT_EQ(builder.calls.size(), 2u);
    EXPECT_EQ(builder.calls[1].mirror, 0);
    EXPECT_EQ(builder.calls[1].index, 1);
    EXPECT_TRUE(builder.firsts[0]);
    EXPECT_FALSE(builder.firsts[1]); // a replay reaches the builder as one

    TStep rhombic(322);
    RunLibraryStep(builder, rhombic, nullptr);
    ASSERT_EQ(builder.calls.size(), 3u);
    EXPECT_EQ(builder.calls[2].nameId, 1115);
    // Index 115 is the last one although the type lies between 321 and 323, whose names are 1005
    // and 1006: the index comes from the name's number and cannot be worked out from the type by a
    // fixed offset.
    EXPECT_EQ(builder.calls[2].index, 115);
}

// The types sit where a range test could go wrong: 315 and 346 on either side of 316 to 345, 500
// and 593 on either side of 501 to 592, and 512 and 584 in the gaps inside. Type 111 has an
// executor of its own but is no library solid.
TEST(Dispatch, OtherTypesNeverReachTheBuilder) {
    TRecordingBuilder builder;
    // If one of these types did reach the builder, the step would return 9 where 0 is expected.
    builder.code = 9;
    for (int16_t type : {315, 346, 500, 512, 584, 593, 35, 600, 111}) {
        TStep step(type);
        step.variant = 1;
        EXPECT_EQ(RunLibraryStep(builder, step, nullptr), 0) << "type " << type;
    }
    EXPECT_TRUE(builder.calls.empty());
    // The base builder makes nothing.
    TPolyhedronBuilder base;
    // 316 is a library type, so unlike the types above this step does go on to the builder it is
    // given.
    TStep step(316);
    EXPECT_EQ(RunLibraryStep(base, step, nullptr), 0);
}

// Compares the whole text of each name, accents included, so a spelling changed in the string
// table must be changed in the polyhedra text as well.
TEST(Dispatch, LibrarySolidsAreNamedInTheStringTable) {
    auto solids = ParsePolyhedra();
    std::set<int> ids;
    for (const auto& [type, solid] : solids) {
        EXPECT_EQ(LoadString(solid.nameId), solid.name) << "type " << type;
        ids.insert(solid.nameId);
    }
    // With 116 different identifiers, a lowest of 1000 and a highest of 1115, the numbers must run
    // without a gap, since 1115 - 1000 + 1 = 116. It is an assertion because the ends of an empty
    // set may not be read.
    ASSERT_EQ(ids.size(), 116u);
    EXPECT_EQ(*ids.begin(), 1000);
    EXPECT_EQ(*ids.rbegin(), 1115);
}

} // namespace
} // namespace kv
