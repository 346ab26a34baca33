// The attribute steps of faces and curved objects: taking an object out of use (and
// finding it again), adding and hiding faces typed in any order, colours, all faces
// white or transparent, transparency toggled twice, subdivision keeping the face's
// area; and the description of every kind of curved object.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/exec/BasicSteps.h"
#include "kernel/Codepage.h"
#include "kernel/RefTable.h"
#include "solid/exec/SurfaceSteps.h"
#include "solid/model/Faces.h"
#include "support/SurfaceRig.h"

using namespace kv;
using kvtest::ExpectNear3;
using kvtest::RunSurfaceStep;
using kvtest::TSolidRig;

namespace {

// The area of a planar face (half the length of its vector area).
Real AttributeFaceArea(const TFigureModel& m, const TFaceRec& f) {
    // Cross products of neighbouring vertices add up to twice the vector area; the modulo closes
    // the outline from the last vertex to the first. For the square of side 2 the four products
    // have z = 0, 4, 4, 0, so the sum has length 8 and the area is 4.
    TVec3 sum;
    for (int k = 0; k < f.count; ++k)
        sum = sum + Vec3Cross(m.points3[f.vertices[k]], m.points3[f.vertices[(k + 1) % f.count]]);
    return Vec3Distance(sum, TVec3()) / 2;
}

// A square A B C D of side 2 in z = 0 as face 0.
void AttributeSquare(TSolidRig& rig) {
    // Indices 0..3 carry the labels A..D, which the typed lists and expected messages below rely
    // on.
    rig.Point(0, 0, 0), rig.Point(2, 0, 0), rig.Point(2, 2, 0), rig.Point(0, 2, 0);
    rig.Face({0, 1, 2, 3});
}

TEST(AttributeSteps, DeletingASphereMatchesItsPartAndFindsItAgain) {
    TSolidRig rig;
    rig.Point(0, 0, 0), rig.Point(0, 0, 1);
    TFigureModel& m = rig.Fig();
    // Both records have the same kind and points; the parameters alone tell them apart, 1, -1, 2,
    // 0 for the whole sphere and 1, 0, 1, 0 for the half. A search by points alone would stop at
    // index 0.
    m.AddSurface(TSurfaceRec(KindSphere, 0, 1, -1, -1, 1, -1, 2, 0));
    m.AddSurface(TSurfaceRec(KindSphere, 0, 1, -1, -1, 1, 0, 1, 0));
    // The hemisphere: second parameter 0.
    TStep s(379, {KindSphere, 0, 1, -1, -1}, {1, 0, 1, 0});
    std::string text;
    ASSERT_EQ(RunSurfaceStep(rig, s, &text), 0);
    EXPECT_EQ(m.surfaces[0].inUse, 1);
    EXPECT_EQ(m.surfaces[1].inUse, 0);
    // Messages are in code page 1252, so an expected text with accents is converted from UTF-8
    // first; plain ASCII texts can be compared as they are.
    EXPECT_EQ(text, Utf8ToCp1252("apagar hemisfério AB"));
    // The step was built without texts; running it writes the description of the object into field
    // 0.
    EXPECT_EQ(s.FieldText(0), Utf8ToCp1252("hemisfério AB"));
    // Again: an object out of use is still found; nothing is reserved.
    EXPECT_EQ(RunSurfaceStep(rig, s), 0);
    EXPECT_EQ(m.LastPoint(), 1);
    // 0.5 equals neither -1 nor 0, so no record matches and the step answers 2 without adding a
    // point.
    TStep none(379, {KindSphere, 0, 1, -1, -1}, {1, 0.5L, 1, 0});
    EXPECT_EQ(RunSurfaceStep(rig, none), 2);
    EXPECT_EQ(m.LastPoint(), 1);
}

TEST(AttributeSteps, ASphereCylinderCurveIsFoundByItsFourPoints) {
    TSolidRig rig;
    for (int i = 0; i < 5; ++i)
        rig.Point(i, 0, 0);
    TFigureModel& m = rig.Fig();
    // The records differ in their fourth point, 4 against 3; a comparison that stopped at the
    // third would take index 0 out of use.
    m.AddSurface(TSurfaceRec(KindSphereCylinderCurve, 0, 1, 2, 4, 1, 1, 1, 1));
    m.AddSurface(TSurfaceRec(KindSphereCylinderCurve, 0, 1, 2, 3, 1, 1, 1, 1));
    // The references past the four points hold whatever the command left there.
    TStep s(379, {KindSphereCylinderCurve, 0, 1, 2, 3, 7});
    s.refs[6] = 9;
    ASSERT_EQ(RunSurfaceStep(rig, s), 0);
    EXPECT_EQ(m.surfaces[0].inUse, 1);
    EXPECT_EQ(m.surfaces[1].inUse, 0);
}

TEST(AttributeSteps, FacesAreAddedAndHiddenByTheirLabelsInAnyOrder) {
    TSolidRig rig;
    AttributeSquare(rig);
    TFigureModel& m = rig.Fig();
    // Type 380 both adds and hides: variant 1 adds a face from the vertex references, the default
    // variant hides the face named by the typed labels.
    TStep add(380, {0, 1, 2});
    add.variant = 1;
    // The last reference holds the vertex count, apart from the vertices at the front.
    add.refs[StepRefCount - 1] = 3;
    add.SetText("ABC");
    std::string text;
    ASSERT_EQ(RunSurfaceStep(rig, add, &text), 0);
    ASSERT_EQ(m.LastFace(), 1);
    EXPECT_EQ(m.faces[1].count, 3);
    EXPECT_EQ(m.faces[1].shown, 1);
    // Adding a face also fills its entry in facePlanes, which shares the index of the face table.
    EXPECT_TRUE(HasNormal(rig.model.facePlanes[1]));
    EXPECT_EQ(text, "adicionar face ABC");
    // Labels are matched as a set of corners: DBCA is no walk round the square yet hides it. The
    // number must agree too: ABD fits neither the square nor the triangle ABC, and ABCDA has five
    // entries against the square's four.
    struct TCase {
        const char* labels;
        int16_t code;
        int hidden; // the face hidden, -1 none
    } cases[] = {
        {"CDAB", 0, 0},
        {"DBCA", 0, 0},
        {"ABD", 2, -1},
        {"ABCDA", 2, -1},
        {"BCA", 0, 1},
        {"AB", 2, -1},
        // A label without a point is no label of the list.
        {"ABCE", 0, 1},
    };
    for (const TCase& c : cases) {
        // Each case starts with both faces shown, since an earlier one may have hidden either.
        m.faces[0].shown = m.faces[1].shown = 1;
        TStep hide(380);
        // This is the typed length, so ABCE gives 4 although three of its labels name points. That
        // it still hides the triangle shows that the match goes by the resolved labels, not by
        // this number.
        hide.refs[StepRefCount - 1] = static_cast<int16_t>(std::string(c.labels).size());
        hide.SetText(c.labels);
        SCOPED_TRACE(c.labels);
        EXPECT_EQ(RunSurfaceStep(rig, hide), c.code);
        EXPECT_EQ(m.faces[0].shown, c.hidden == 0 ? 0 : 1);
        EXPECT_EQ(m.faces[1].shown, c.hidden == 1 ? 0 : 1);
    }
    // Counts outside 2..24 and undefined vertices add nothing.
    for (int16_t n : {1, 25, -3}) {
        TStep bad(380, {0, 1, 2});
        bad.variant = 1;
        bad.refs[StepRefCount - 1] = n;
        EXPECT_EQ(RunSurfaceStep(rig, bad), 2) << n;
    }
    // Count 3 is valid and vertices 0 and 1 exist; index 7 lies past the last point, 3, and causes
    // the refusal.
    TStep undefined(380, {0, 1, 7});
    undefined.variant = 1;
    undefined.refs[StepRefCount - 1] = 3;
    EXPECT_EQ(RunSurfaceStep(rig, undefined), 2);
    // The triangle is still the last face: none of the refused steps left a partly built one.
    EXPECT_EQ(m.LastFace(), 1);
}

TEST(AttributeSteps, ColoursAndTransparency) {
    TSolidRig rig;
    AttributeSquare(rig);
    TFigureModel& m = rig.Fig();
    rig.Face({0, 1, 2});
    // A hidden face keeps its place in the table, so the colour step and the steps on all faces
    // below must reach it too.
    m.faces[1].shown = 0;
    m.AddSurface(TSurfaceRec(KindSphere, 0, 1, -1, -1, 2, -1, 4, 0));
    TStep colour(381, {1, 7});
    colour.SetTexts("ABC", "vermelho", "");
    std::string text;
    ASSERT_EQ(RunSurfaceStep(rig, colour, &text), 0);
    EXPECT_EQ(m.faces[1].colour, 7);
    EXPECT_EQ(text, "face ABC cor vermelho");
    // Indices past the tables are left alone, as are colours outside the palette.
    for (TStep s : {TStep(381, {2, 5}), TStep(381, {0, 25}), TStep(382, {1, 5}), TStep(385, {4, 5}),
                    TStep(384, {9}), TStep(387, {3})}) {
        // The last face is 1 and the sole surface is 0, so face 2, surface 1 and the like miss,
        // and colour 25 is ignored. Each step still returns 0, so the tables must be compared to
        // see that nothing was written.
        const kvtest::TSurfaceTables before = kvtest::SurfaceTablesOf(m);
        EXPECT_EQ(RunSurfaceStep(rig, s), 0) << s.type;
        EXPECT_TRUE(kvtest::SurfaceTablesOf(m) == before) << s.type;
    }
    // Types 382 and 385 take a surface index first, not a face index: 382 sets the fill colour,
    // 385 the pen colour.
    TStep fill(382, {0, 7});
    ASSERT_EQ(RunSurfaceStep(rig, fill, &text), 0);
    EXPECT_EQ(m.surfaces[0].fillColour, 7);
    TStep stroke(385, {0, 3});
    ASSERT_EQ(RunSurfaceStep(rig, stroke, &text), 0);
    EXPECT_EQ(m.surfaces[0].pen.colour, 3);
    // rfind with start 0 can match at the beginning and nowhere else, so this tests the prefix and
    // leaves the rest of the message open.
    EXPECT_EQ(text.rfind(Utf8ToCp1252("esfera AB traço "), 0), 0u) << text;
    // All faces white and opaque, the hidden one too; then all transparent.
    m.faces[0].transparent = 1;
    // Types 383 and 386 need no references, as they go through the whole face table.
    TStep white(383);
    ASSERT_EQ(RunSurfaceStep(rig, white, &text), 0);
    EXPECT_EQ(text, "todas as faces em cor branca");
    for (int f = 0; f <= 1; ++f) {
        EXPECT_EQ(m.faces[f].colour, 1);
        EXPECT_EQ(m.faces[f].transparent, 0);
    }
    TStep clear(386);
    ASSERT_EQ(RunSurfaceStep(rig, clear, &text), 0);
    EXPECT_EQ(text, "todas as faces transparentes");
    EXPECT_EQ(m.faces[1].transparent, 1);
}

TEST(AttributeSteps, TogglingTransparencyTwiceIsTheIdentity) {
    TSolidRig rig;
    AttributeSquare(rig);
    TFigureModel& m = rig.Fig();
    m.AddSurface(TSurfaceRec(KindSphere, 0, 1, -1, -1, 2, -1, 4, 0));
    const kvtest::TSurfaceTables before = kvtest::SurfaceTablesOf(m);
    struct TCase {
        uint8_t variant;
        const char* first;
        const char* second;
    } cases[] = {
        {0, "transparente face(ABCD)", "opaco face(ABCD)"},
        {1, "transparente superfície(esfera AB)", "opaco superfície(esfera AB)"},
    };
    for (const TCase& c : cases) {
        // The same step object runs twice. Each message names the state just reached, transparent
        // and then opaque, while the step's text field stays empty, so the wording follows the
        // object's state and not a text kept in the step.
        TStep s(384, {0});
        s.variant = c.variant;
        std::string text;
        ASSERT_EQ(RunSurfaceStep(rig, s, &text), 0);
        EXPECT_EQ(text, Utf8ToCp1252(c.first));
        EXPECT_EQ(s.FieldText(0), "");
        ASSERT_EQ(RunSurfaceStep(rig, s, &text), 0);
        EXPECT_EQ(text, Utf8ToCp1252(c.second));
    }
    // Compared after both cases, so a toggle that touched another field of the tables or did not
    // return to its start would show here.
    EXPECT_TRUE(kvtest::SurfaceTablesOf(m) == before);
}

TEST(AttributeSteps, SubdivisionKeepsTheFacesArea) {
    // The midpoints cut the square into a middle one of area 2 and four corner triangles of 1/2
    // each; the centre cuts it into four triangles of area 1. Both add up to 4.
    struct TCase {
        const char* what;
        uint8_t aboutCentre;
        int newPoints, newFaces;
        const char* text;
    } cases[] = {
        {"by midpoints", 0, 4, 5, "subdividir face ABCD; ponto médio: EFGH"},
        {"about the centre", 1, 1, 4, "subdividir face ABCD; centro: E"},
    };
    for (const TCase& c : cases) {
        TSolidRig rig;
        AttributeSquare(rig);
        TFigureModel& m = rig.Fig();
        m.faces[0].colour = 5;
        m.faces[0].pen.colour = 9;
        const Real area = AttributeFaceArea(m, m.faces[0]);
        TStep s(387, {0});
        s.variant = c.aboutCentre;
        s.refs[StepRefCount - 1] = 1;
        s.SetTexts("ABCD", "", "");
        std::string text;
        SCOPED_TRACE(c.what);
        ASSERT_EQ(RunSurfaceStep(rig, s, &text), 0);
        EXPECT_EQ(text, Utf8ToCp1252(c.text));
        EXPECT_EQ(m.LastPoint(), 3 + c.newPoints);
        // Face 0 is the original, so the last index equals the number of new faces.
        ASSERT_EQ(m.LastFace(), c.newFaces);
        // The divided face stays in the table, hidden, which is why the sum below starts at 1.
        EXPECT_EQ(m.faces[0].shown, 0);
        Real sum = 0;
        for (int f = 1; f <= m.LastFace(); ++f) {
            sum += AttributeFaceArea(m, m.faces[f]);
            EXPECT_EQ(m.faces[f].colour, 5);
            EXPECT_EQ(m.faces[f].pen.colour, 9);
            EXPECT_TRUE(HasNormal(rig.model.facePlanes[f]));
        }
        EXPECT_NEAR_XL(sum, area, 1e-18L);
        if (c.aboutCentre) continue;
        // The corner triangles are the face's corners halved: similar with ratio 1/2.
        for (int k = 0; k < 4; ++k) {
            // Face 1 is the middle one, so the corner triangles begin at 2. Their third vertex is
            // a corner of the square and the other two are midpoints at distance 1, giving area 1
            // * 1 / 2 = 4 / 8.
            const TFaceRec& t = m.faces[2 + k];
            const TVec3 corner = m.points3[t.vertices[2]];
            EXPECT_NEAR_XL(Vec3Distance(m.points3[t.vertices[0]], corner), 1, 1e-18L);
            EXPECT_NEAR_XL(Vec3Distance(m.points3[t.vertices[1]], corner), 1, 1e-18L);
            EXPECT_NEAR_XL(AttributeFaceArea(m, t), area / 8, 1e-18L);
        }
    }
}

TEST(AttributeSteps, SubdivisionReusesPointsInPlaceAndNeedsRoom) {
    TSolidRig rig;
    AttributeSquare(rig);
    TFigureModel& m = rig.Fig();
    // A point already at the midpoint of AB.
    rig.Point(1, 0, 0);
    TStep s(387, {0});
    s.refs[StepRefCount - 1] = -1;
    ASSERT_EQ(RunSurfaceStep(rig, s), 0);
    // Three points are added instead of four: index 4 serves as the midpoint of AB and 5..7 are
    // new. The middle face starts at the reused point.
    EXPECT_EQ(m.LastPoint(), 4 + 3);
    EXPECT_EQ(m.faces[1].vertices[0], 4);
    // No room for four more faces: nothing changes.
    TSolidRig full;
    AttributeSquare(full);
    // The loop leaves LastFace at FaceCap() - 3, so at most three more faces fit. The centre needs
    // four and the midpoints five, so both variants answer 4.
    while (full.Fig().LastFace() < full.Fig().FaceCap() - 3)
        full.Face({0, 1, 2});
    const kvtest::TSurfaceTables before = kvtest::SurfaceTablesOf(full.Fig());
    TStep centre(387, {0});
    centre.variant = 1;
    EXPECT_EQ(RunSurfaceStep(full, centre), 4);
    // Room has to be checked before the first write; otherwise a refused step would leave a face
    // partly divided.
    EXPECT_TRUE(kvtest::SurfaceTablesOf(full.Fig()) == before);
    centre.variant = 0;
    EXPECT_EQ(RunSurfaceStep(full, centre), 4);
    EXPECT_TRUE(kvtest::SurfaceTablesOf(full.Fig()) == before);
}

// --- descriptions of curved objects -----------------------------------------------------------

TEST(DescribeSurface, EveryKindFromItsPattern) {
    TSolidRig rig;
    for (int i = 0; i < 4; ++i)
        rig.Point(i, 0, 0);
    TFigureModel& m = rig.Fig();
    // For kind 3 the second parameter picks the word: -1 or -3 gives a sphere, 0 a hemisphere, 0.5
    // a segment. The order of the points is kept, so the cone from 1 to 0 reads BA.
    struct TCase {
        TSurfaceRec object;
        uint8_t cut;
        const char* text;
    } cases[] = {
        {TSurfaceRec(0, 0, 1, -1, -1, 1, 1, 2, 2 * FarAway), 0, "cilindro (eixo = AB, raio = 1.00000)"},
        {TSurfaceRec(1, 0, 1, -1, -1, 2, 0.5L, 3, 4), 0,
         "tronco (eixo = AB, raio1 = 2.00000, raio2 = 0.50000)"},
        {TSurfaceRec(2, 1, 0, -1, -1, 1.25L, 0, 2, 2), 0, "cone (eixo = BA, raio = 1.25000)"},
        {TSurfaceRec(3, 0, 1, -1, -1, 1, -1, 2, 0), 0, "esfera AB"},
        {TSurfaceRec(3, 0, 1, -1, -1, 1, -3, 2, 0), 0, "esfera AB"},
        {TSurfaceRec(3, 0, 1, -1, -1, 1, 0, 1, 0), 0, "hemisfério AB"},
        {TSurfaceRec(3, 0, 1, -1, -1, 2, 0.5L, 1, 0), 0, "esfera segmento (eixo = AB, altura = 1.00000)"},
        {TSurfaceRec(6, 0, 1, 2, -1, 3, 1, 0, 0), 0,
         "disco (centro = A, raio = 3.00000, perpendicular à AB)"},
        {TSurfaceRec(7, 0, 1, -1, 3, 1, 1, 30, -1), 0, "latitude círculo (30.00000, esfera DB)"},
        {TSurfaceRec(8, 0, 1, 2, -1, 1, 0.5L, -45, -1), 0, "longitude (-45.00000, meridiano C, esfera AB())"},
        {TSurfaceRec(9, 0, -1, 1, 2, 0, 1, -1, -1), 0, "círculo máximo (BC, centro A)"},
        {TSurfaceRec(15, 0, -1, 1, 2, 0, 1, -1, -1), 0, "círculo máximo (BC, centro A)"},
        {TSurfaceRec(16, 0, -1, 1, 2, 0, 1, -1, -1), 0, "círculo máximo (BC, centro A)"},
        {TSurfaceRec(10, 0, 1, 2, 3, 2, 1, 1, 3), 0,
         "cilindro (CD, raio 1.00000) interceptar esfera (A, raio 2.00000)"},
        {TSurfaceRec(11, 0, 1, 2, 3, 0, 0, 0, 0), 0, "elipse (centro A; vértices CD)"},
        {TSurfaceRec(11, 0, 1, 2, 3, 0, 0, 0, 0), 1, "elipse (centro A"},
        {TSurfaceRec(12, 0, 1, 2, 3, 0, 0, 0, 0), 0, "hipérbole (centro A; vértices CD)"},
        {TSurfaceRec(13, 0, 1, 2, -1, 0, 0, 0, 0), 0, "parábola (foco A; vértice C)"},
        {TSurfaceRec(14, 0, 1, 2, 3, 1, 1, 0, 0), 0, ""},
    };
    for (const TCase& c : cases) {
        TSurfaceRec object = c.object;
        // The flag is set apart from the constructor's values; the same ellipse stands in the
        // table with 0 and with 1 because its text depends on it.
        object.CutOutlineFlag = c.cut;
        const int16_t i = m.AddSurface(object);
        // The starting characters must survive, since the description is appended to the text and
        // does not replace it.
        std::string text = "> ";
        DescribeSurface(m, i, text);
        EXPECT_EQ(text, "> " + Utf8ToCp1252(c.text));
    }
    std::string none;
    // An index past the last object or below zero appends nothing.
    DescribeSurface(m, m.LastSurface() + 1, none);
    DescribeSurface(m, -1, none);
    EXPECT_EQ(none, "");
}

TEST(DescribeSurface, ALimitGivesNoMoreRoom) {
    TSolidRig rig;
    rig.Point(0, 0, 0), rig.Point(0, 0, 1), rig.Point(1, 0, 0);
    TFigureModel& m = rig.Fig();
    // 54 characters, and 9 for the sphere.
    m.AddSurface(TSurfaceRec(6, 0, 1, 2, -1, 3, 1, 0, 0));
    m.AddSurface(TSurfaceRec(3, 0, 1, -1, -1, 1, -1, 2, 0));
    // A description must be shorter than the limit: 54 characters fail at 54 and fit at 55, and 0
    // means no limit. The replacement message obeys the same rule, so at limit 9 it is cut to its
    // first 8 characters.
    struct TCase {
        int16_t object;
        int limit;
        const char* text;
    } cases[] = {
        {0, 40, "sem mais espaço"},
        {0, 54, "sem mais espaço"},
        {0, 55, "disco (centro = A, raio = 3.00000, perpendicular à AB)"},
        {0, 0, "disco (centro = A, raio = 3.00000, perpendicular à AB)"},
        {1, 40, "esfera AB"},
        {1, 9, "sem mais"},
    };
    for (const TCase& c : cases) {
        std::string text;
        DescribeSurface(m, c.object, text, c.limit);
        // Lengths count code page 1252 bytes, where an accented letter takes one; in UTF-8 the
        // disc's text would be one byte longer.
        EXPECT_EQ(text, Utf8ToCp1252(c.text)) << c.limit;
    }
}

} // namespace
