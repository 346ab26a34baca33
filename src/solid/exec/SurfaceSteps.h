#pragma once
// What the steps of curved objects share: the description of a curved object, the
// codes, kinds and strings of their executors, their helpers and the rewrite of the
// older step forms.
//
// The executors (CurvedSolidRows.cpp, SpaceIntersectionRows.cpp, AttributeRows.cpp)
// follow SolidExec.h's conventions; besides:
// - every check, the room for the step's points and objects included, comes before
//   anything is written; a failing step reserves exactly its points of the one table
//   of the solid steps (SolidStepCounts) and nothing else;
// - a new curved object gets its frame as soon as it is made;
// - a step read from a document of format 13 or older names curved objects by their
//   table index; during the first replay after reading such a document its executor
//   rewrites it in place into the current form (the replay then marks the figure as
//   current, so that this happens once).

#include <cstdint>
#include <span>
#include <string>

#include "engine/exec/ExecContext.h"
#include "engine/exec/Transform.h"
#include "engine/model/StepText.h"
#include "kernel/MessageCodes.h"
#include "solid/exec/SolidStepCounts.h"

namespace kv {

// Kinds of curved objects.
inline constexpr int16_t KindCylinder = 0;
inline constexpr int16_t KindFrustum = 1;
inline constexpr int16_t KindCone = 2;
inline constexpr int16_t KindSphere = 3;
inline constexpr int16_t KindDisc = 6;
inline constexpr int16_t KindLatitude = 7;
inline constexpr int16_t KindMeridian = 8;
inline constexpr int16_t KindGreatArc = 9;
inline constexpr int16_t KindSphereCylinderCurve = 10;
inline constexpr int16_t KindEllipse = 11;
inline constexpr int16_t KindHyperbola = 12;
inline constexpr int16_t KindParabola = 13;
inline constexpr int16_t KindSpherePlaneCircle = 14;
inline constexpr int16_t KindMajorGreatArc = 15;
inline constexpr int16_t KindGreatCircle = 16;
inline constexpr int16_t LastSurfaceKind = 16;

// The last format whose steps name curved objects by index.
inline constexpr int16_t LastIndexedSurfaceFormat = 13;

// Palette colours of the attribute steps: 0..24.
inline constexpr int16_t PaletteColourCount = 25;

// String ids of the descriptions.
inline constexpr int StringStroke = 125;          // "traço"
inline constexpr int StringSpaceEllipse = 165;    // "elipse"
inline constexpr int StringSpaceParabola = 166;   // "parábola"
inline constexpr int StringSpaceHyperbola = 167;  // "hipérbole"
inline constexpr int StringFor = 179;             // "para"
inline constexpr int StringFace = 289;            // "face"
inline constexpr int StringVertex = 735;          // "vértice"
inline constexpr int StringHemisphere = 745;      // "hemisfério"
inline constexpr int StringLatitude = 746;        // "latitude"
inline constexpr int StringLongitude = 747;       // "longitude"
inline constexpr int StringDisc = 748;            // "disco"
inline constexpr int StringCylinder = 750;        // "cilindro"
inline constexpr int StringSquareStack = 751;     // "pirâmide quadrada de esferas"
inline constexpr int StringDelete = 754;          // "apagar"
inline constexpr int StringAdd = 755;             // "adicionar"
inline constexpr int StringSurface = 758;         // "superfície"
inline constexpr int StringTransparent = 759;     // "transparente"
inline constexpr int StringOpaque = 760;          // "opaco"
inline constexpr int StringSubdivide = 761;       // "subdividir face"
inline constexpr int StringMidpoint = 762;        // "ponto médio"
inline constexpr int StringAxis = 763;            // "eixo"
inline constexpr int StringFrustum = 764;         // "tronco"
inline constexpr int StringCone = 765;            // "cone"
inline constexpr int StringMeridian = 766;        // "meridiano"
inline constexpr int StringGreatCircle = 767;     // "círculo máximo"
inline constexpr int StringInscribedInCone = 768; // "inscrito no cone"
inline constexpr int StringFocus = 821;           // "foco"
inline constexpr int StringAllFacesWhite = 2470;  // "todas as faces em cor branca"
inline constexpr int StringAllFacesClear = 2471;  // "todas as faces transparentes"

// The description of curved object i appended to `out`: the pattern of its kind with
// the labels of its defining points and its parameters in the number format. An
// index outside the table, kind 14 and kinds without a pattern append nothing. With a
// positive limit, a description of `limit` characters or more is replaced by string
// 404 ("sem mais espaço").
void DescribeSurface(const TFigureModel& model, int i, std::string& out, int limit = 0,
                     TStepNumberFormat format = {});

// --- helpers of the executors ----------------------------------------------------------

// The step's counts from the one table (SolidStepCounts); zero for a step whose counts
// lie outside their bounds.
TSolidStepCounts SurfaceStepCounts(const TStep& step);

// A computed point with the next free label through the geometry's hooks: its index,
// -1 when no slot is left.
int16_t AddSurfacePoint(TExecContext& ctx, TVec3 p, int16_t group);
// Appends a curved object and derives its frame: its index, -1 when the table is full.
int16_t AddFramedSurface(TFigureModel& model, const TSurfaceRec& surface);

// The step's counts; a step of types 374-379 or 388 from a document of format 13 or
// older is first rewritten (RewriteOlderSurfaceStep). 0, or 2 with the step's points
// reserved when it names no object.
int16_t OpenSurfaceStep(TExecContext& ctx, TSolidStepCounts& counts);

// Whether the figure's steps come from a document of format 13 or older.
inline bool ReadsIndexedSurfaces(const TFigureModel& model) {
    return model.readingVersion <= LastIndexedSurfaceFormat;
}

// Rewrites a step of types 374-379 or 388 read from a document of format 13 or older,
// which names curved objects by their table index, into the current form: the
// objects' defining points (and kinds, parameters) in its references and reals.
// 0, or 2 (step unchanged) when an index lies outside the table or names an object
// out of use (377, 378) or not shown (388).
int16_t RewriteOlderSurfaceStep(const TFigureModel& model, TStep& step);

// Sets text `field` (0-based) of the step, cut to 40 characters.
void SetSurfaceStepText(TStep& step, int field, std::string_view text);

} // namespace kv
