// "&Linear > &Segmento ou face ..." without a window: label runs (each token of the list
// is one run, "AB/CDE" or "AB CDE") become segments and faces through the solid kind's
// real face step; a list that adds nothing, a run longer
// than a face holds, runs broken by sublists and undefined points, and the prompt.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "solidview/commands/LinearCommands.h"
#include "support/ConstructionRig.h"

using namespace kv;
using kvtest::TConstructionRig;

namespace {

struct TLinearRig : TConstructionRig {
    TLinearCommands linear{*this, commands};
};

// n free points A, B, ... on a helix, so that no three are collinear.
void HelixPoints(TLinearRig& rig, int n) {
    for (int i = 0; i < n; ++i)
        rig.Point(cosl(0.5L * i), sinl(0.5L * i), 0.1L * i);
}

// The labels of the first n points as one run.
std::string FirstLabels(int n) {
    std::string text;
    for (int i = 0; i < n; ++i)
        text += static_cast<char>('A' + i);
    return text;
}

std::vector<std::vector<int16_t>> FacesOf(const TFigureModel& f) {
    std::vector<std::vector<int16_t>> faces;
    for (int i = 0; i <= f.LastFace(); ++i)
        faces.emplace_back(f.faces[i].vertices, f.faces[i].vertices + f.faces[i].count);
    return faces;
}

} // namespace

TEST(SolidSegments, LabelRunsBecomeSegmentsAndFaces) {
    const struct {
        const char* name;
        int points;
        int undefined; // a point made undefined, or -1
        std::vector<std::vector<int16_t>> before;
        std::string text;
        int16_t code;
        std::vector<std::vector<int16_t>> added;
        std::vector<std::string> stepTexts;
    } cases[] = {
        {"a segment and a face", 5, -1, {}, "AB/CDE", 0, {{0, 1}, {2, 3, 4}}, {"AB", "CDE"}},
        {"the same list again", 5, -1, {{0, 1}, {2, 3, 4}}, "AB/CDE", 2, {}, {}},
        {"a face already there in another order", 5, -1, {{2, 3, 4}}, "ECD AB", 0, {{0, 1}}, {"AB"}},
        {"an undefined point ends a run", 5, 2, {}, "ABCDE", 0, {{0, 1}, {3, 4}}, {"AB", "DE"}},
        {"single points add nothing", 5, -1, {}, "A/B/C", 2, {}, {}},
        {"a run as long as a face holds", 24, -1, {}, FirstLabels(24), 0, {{}}, {}},
        {"a run one longer", 25, -1, {}, FirstLabels(25), 17, {}, {}},
        {"a long run refuses the runs before it", 25, -1, {}, "AB/" + FirstLabels(25), 17, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TLinearRig rig;
        HelixPoints(rig, c.points);
        if (c.undefined >= 0) rig.Fig().defined[c.undefined] = false;
        for (const auto& face : c.before) {
            TFaceRec f;
            f.SetVertices(static_cast<int>(face.size()), face.data());
            rig.Fig().AddFace(f);
        }
        const int facesBefore = rig.Fig().LastFace() + 1;
        EXPECT_EQ(rig.linear.SegmentsFromText(c.text), c.code);
        const auto faces = FacesOf(rig.Fig());
        ASSERT_EQ(static_cast<int>(faces.size()), facesBefore + static_cast<int>(c.added.size()));
        ASSERT_EQ(rig.history.Count(), static_cast<int>(c.added.size()));
        for (size_t i = 0; i < c.added.size(); ++i) {
            std::vector<int16_t> expected = c.added[i];
            if (expected.empty()) { // the whole run of the case
                for (int k = 0; k < c.points; ++k)
                    expected.push_back(static_cast<int16_t>(k));
            }
            EXPECT_EQ(faces[facesBefore + i], expected) << i;
            EXPECT_EQ(rig.history[static_cast<int>(i)].type, 380);
            if (i < c.stepTexts.size()) {
                EXPECT_EQ(rig.history[static_cast<int>(i)].GetText(), c.stepTexts[i]);
            }
        }
        EXPECT_EQ(rig.linearRefreshed, c.added.empty() ? 0 : 1);
    }
}

// The prompt: its answer is used, a list adding nothing shows 2, a cancel changes nothing.
TEST(SolidSegments, ThePromptShowsWhatAddedNothing) {
    TLinearRig rig;
    HelixPoints(rig, 5);
    rig.answers["LINE"] = {"AB/CDE"};
    EXPECT_EQ(rig.linear.EnterSegments(), 0);
    EXPECT_EQ(rig.Fig().LastFace(), 1);
    EXPECT_TRUE(rig.shown.empty());
    EXPECT_EQ(rig.linear.EnterSegments(), 2);
    EXPECT_EQ(rig.shown, std::vector<int16_t>{2});
    rig.cancel = true;
    EXPECT_EQ(rig.linear.EnterSegments(), 12);
    EXPECT_EQ(rig.history.Count(), 2);
    EXPECT_EQ(rig.asked, (std::vector<std::string>{"LINE", "LINE", "LINE"}));
}

// The line of two points meets the plane of three, also beyond the segment; the texts
// must name exactly two and three defined points.
TEST(SolidSegments, TheLineMeetsThePlane) {
    const struct {
        const char* name;
        const char* segment;
        const char* plane;
        int16_t code;
    } cases[] = {
        {"through the plane", "ab", "cde", 0},     {"beyond the segment", "AF", "CDE", 0},
        {"one point for the line", "A", "CDE", 6}, {"four for the plane", "AB", "CDEF", 6},
        {"an undefined point", "AB", "CDZ", 6},    {"parallel to the plane", "CD", "CDE", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TLinearRig rig;
        rig.Point(0.25L, 0.5L, -1); // A
        rig.Point(0.75L, -0.5L, 3); // B
        rig.Point(0, 0, 1);         // C, D, E: the plane z = 1
        rig.Point(4, 0, 1);
        rig.Point(0, 4, 1);
        rig.Point(0.5L, 1, -0.5L); // F
        const int16_t code = rig.linear.IntersectLinePlane(c.segment, c.plane);
        if (c.code < 0) {
            EXPECT_GT(code, 0);
        } else {
            EXPECT_EQ(code, c.code);
        }
        ASSERT_EQ(rig.history.Count(), code == 0 ? 1 : 0);
        ASSERT_EQ(rig.Fig().LastPoint(), code == 0 ? 6 : 5);
        if (code) continue;
        EXPECT_EQ(rig.history[0].type, 373);
        // On the plane z = 1 and on the line: closed forms from the two points.
        const TVec3 a = rig.Fig().points3[0];
        const TVec3 b = rig.Fig().points3[std::string(c.segment) == "ab" ? 1 : 5];
        const Real t = (1 - a.z) / (b.z - a.z);
        const TVec3 x = rig.Fig().points3[6];
        EXPECT_LE(fabsl(x.z - 1), 1e-18L);
        EXPECT_LE(fabsl(x.x - (a.x + t * (b.x - a.x))), 1e-18L);
        EXPECT_LE(fabsl(x.y - (a.y + t * (b.y - a.y))), 1e-18L);
    }
}
