// The descriptions of a triangle's special points and circles, which the plane and
// the sphere share: every builder with and without its style note, the text field it
// names, and the Soddy circles after the tangent circles.

#include <gtest/gtest.h>

#include <string>

#include "StepMix.h"
#include "engine/exec/BasicSteps.h"
#include "engine/exec/ModelStepText.h"
#include "engine/exec/TriangleText.h"
#include "kernel/Codepage.h"
#include "kernel/StringIds.h"

using namespace kv;
using kvtest::TEngineRig;
using kvtest::TextStep;

namespace {

// The note of a style triple stored as colour 2, width 0, style -1 (each minus 1).
std::string TriangleTextNote() {
    return "(cor " + Cp1252ToUtf8(std::string(ExecStrings().Get(StringColourNameFirst + 3))) +
           ", espessura 1, estilo s\xc3\xb3lido)";
}

// The triangle ABC of a step, then the points D, E, F, G.
struct TriangleTextRig {
    TriangleTextRig() {
        EXPECT_EQ(rig.Command(TextStep(53, {-1, -1, -1, 2, 0, -1}, "3", "4", "5")), 0);
        for (int i = 0; i < 4; ++i)
            EXPECT_GE(rig.model.AddPoint(i, 1, -1, -1), 0);
    }
    TEngineRig rig;
    // The step with text 1 "ABC", text 2 "ACB" and the style triple at references 4..6.
    TStep step = TextStep(124, {0, 1, 2, -1, 2, 0, -1, -1}, "ABC", "ACB");
};

using TriangleTextBuilder = void (*)(const TExecContext&, std::string*);

struct TriangleTextCase {
    const char* name;
    TriangleTextBuilder build;
    std::string expected; // UTF-8; "#" stands for the style note
};

} // namespace

TEST(TriangleText, BuildersWriteTheirTexts) {
    const TriangleTextCase cases[] = {
        {"point",
         [](const TExecContext& c, std::string* o) { DescribeTrianglePoint(c, o, StringCircumcentre); },
         "G = circuncentro(ABC)"},
        {"point, text 2 and style",
         [](const TExecContext& c, std::string* o) { DescribeTrianglePoint(c, o, WordOrthocentre, 2, 4); },
         "G = ortocentro(ACB) #"},
        {"touching circle",
         [](const TExecContext& c, std::string* o) { DescribeTouchingCircle(c, o, 3, StringIncentre); },
         "D = incentro(ABC); tang\xc3\xaancia E, F, G"},
        {"touching circle and style",
         [](const TExecContext& c, std::string* o) { DescribeTouchingCircle(c, o, 3, WordExcentre, 4); },
         "D = ex-incentro(ABC); tang\xc3\xaancia E, F, G #"},
        {"tangent circles",
         [](const TExecContext& c, std::string* o) {
             const int16_t centres[3] = {0, 1, 2}, touch[3] = {5, 3, 4};
             DescribeTangentCircles(c, o, centres, touch);
         },
         "circunfer\xc3\xaancias tangentes AF BD CE"},
        {"tangent circles, style and one Soddy circle",
         [](const TExecContext& c, std::string* o) {
             const int16_t centres[3] = {0, 1, 2}, touch[3] = {3, 4, 5}, soddy[2] = {-1, 5};
             DescribeTangentCircles(c, o, centres, touch, 4, soddy);
         },
         "circunfer\xc3\xaancias tangentes AD BE CF#; circunfer\xc3\xaancias tangentes, FG#"},
        {"both Soddy circles",
         [](const TExecContext& c, std::string* o) {
             const int16_t soddy[2] = {3, 5};
             DescribeSoddyCircles(c, o, soddy);
         },
         "circunfer\xc3\xaancias tangentes, DE, FG#"},
        {"no Soddy circle",
         [](const TExecContext& c, std::string* o) {
             const int16_t soddy[2] = {-1, -1};
             DescribeSoddyCircles(c, o, soddy);
         },
         "circunfer\xc3\xaancias tangentes#"},
    };
    TriangleTextRig r;
    const std::string note = TriangleTextNote();
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        std::string expected;
        for (char ch : k.expected)
            expected += ch == '#' ? note : std::string(1, ch);
        TExecContext ctx = r.rig.Context(r.step, false);
        std::string text = "left over";
        k.build(ctx, &text);
        EXPECT_EQ(Cp1252ToUtf8(text), expected);
        k.build(ctx, nullptr); // no text asked for: nothing to write, no fault
    }
}
