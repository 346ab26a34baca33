// The altitude commands' label lists: groups split at their end marks, so a mistyped
// label drops its own group only and an end mark never becomes a point; a point named
// twice in a group is refused with 122; each group gives its foot step.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kernel/LabelCode.h"
#include "solid/exec/AltitudeGroups.h"
#include "support/SolidRig.h"

using namespace kv;

namespace {

// Points A..F (indices 0..5) in a rig.
void AltitudePoints(kvtest::TSolidRig& rig) {
    for (int i = 0; i < 6; ++i)
        rig.Point(i, i * i, 1);
}

std::vector<std::vector<int16_t>> AltitudeGroupsOf(kvtest::TSolidRig& rig, const std::string& text,
                                                   int kind) {
    int16_t list[AltitudeMaxEntries + 1];
    const int last = rig.Fig().ParseLabelList(text, list, AltitudeMaxEntries);
    TAltitudeGroup groups[AltitudeMaxEntries];
    const int n = AltitudeGroups(rig.Fig(), list, last, kind, groups, AltitudeMaxEntries);
    std::vector<std::vector<int16_t>> out;
    for (int g = 0; g < n; ++g)
        out.push_back(std::vector<int16_t>(groups[g].points, groups[g].points + kind + 1));
    return out;
}

TEST(AltitudeGroups, TypedListsSplitAtTheirGroupEnds) {
    using G = std::vector<std::vector<int16_t>>;
    const struct {
        const char* text;
        int kind;
        G groups;
    } cases[] = {
        {"AB/CD", 1, {{0, 1}, {2, 3}}},
        {"AB", 1, {{0, 1}}},
        // A label without a point drops its group only; the next group still counts.
        {"AZ/CD", 1, {{2, 3}}},
        {"AB/QZ/CD", 1, {{0, 1}, {2, 3}}},
        // A group of the wrong size is skipped, not run together with the next.
        {"ABC/DE", 1, {{3, 4}}},
        {"ABC/ABD", 2, {{0, 1, 2}, {0, 1, 3}}},
        {"AB/CDE", 2, {{2, 3, 4}}},
        {"AA", 1, {{0, 0}}},
        {"", 1, {}},
        {"AB/CD", 3, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        kvtest::TSolidRig rig;
        AltitudePoints(rig);
        EXPECT_EQ(AltitudeGroupsOf(rig, c.text, c.kind), c.groups);
    }
}

// Hand-made lists: end marks are never points, an undefined or out-of-table index
// drops its group, and the groups stop at the capacity.
TEST(AltitudeGroups, EndMarksAndUndefinedPoints) {
    kvtest::TSolidRig rig;
    AltitudePoints(rig);
    const int16_t M = LabelListMark;
    TAltitudeGroup out[4];
    const int16_t marks[] = {M, M, 0, 1, M, M};
    ASSERT_EQ(AltitudeGroups(rig.Fig(), marks, 5, 1, out, 4), 1);
    EXPECT_EQ(out[0].points[0], 0);
    EXPECT_EQ(out[0].points[1], 1);
    const int16_t undefined[] = {0, 40, M, 2, 3, M, -1, 3, M, 4, 5, M};
    ASSERT_EQ(AltitudeGroups(rig.Fig(), undefined, 11, 1, out, 4), 2);
    EXPECT_EQ(out[0].points[0], 2);
    EXPECT_EQ(out[1].points[0], 4);
    const int16_t many[] = {0, 1, M, 1, 2, M, 2, 3, M};
    EXPECT_EQ(AltitudeGroups(rig.Fig(), many, 8, 1, out, 2), 2);
}

TEST(AltitudeGroups, EachGroupGivesItsFootStep) {
    const struct {
        TAltitudeGroup group;
        int kind;
        int16_t code;
        int16_t type;
        std::vector<int16_t> refs;
    } cases[] = {
        {{{0, 1, -1}}, 1, 0, 402, {0, 1, 5}}, {{{0, 1, 2}}, 2, 0, 403, {0, 1, 2, 5}},
        {{{0, 0, -1}}, 1, 122, 0, {}},        {{{0, 1, 0}}, 2, 122, 0, {}},
        {{{0, 1, 1}}, 2, 122, 0, {}},         {{{3, 3, 4}}, 2, 122, 0, {}},
    };
    for (const auto& c : cases) {
        TStep step(7);
        EXPECT_EQ(AltitudeStep(c.group, c.kind, 5, step), c.code);
        if (c.code) {
            EXPECT_EQ(step.type, 7); // untouched
            continue;
        }
        EXPECT_EQ(step.type, c.type);
        for (size_t k = 0; k < c.refs.size(); ++k)
            EXPECT_EQ(step.refs[k], c.refs[k]) << k;
    }
}

} // namespace
