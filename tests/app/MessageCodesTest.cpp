// Every error code that the kernel, the engine or a window kind returns or shows reaches
// the user as a message box with string 400 + code: each one needs a text, or the box
// comes up empty.
#include <gtest/gtest.h>

#include <string>

#include "platform/Resources.h"

using namespace kv;

namespace {

// One row of the table the first test walks. The code is the bare number, without the string base;
// raisedBy only goes into the failure output and is not compared with the message.
struct ShownCode {
    int code;
    const char* raisedBy;
};

// Gathered from the code base's returns and ShowError calls, by the family that raises them.
const ShownCode ShownCodes[] = {
    {1, "formula, list or text not understood"},
    {2, "point, label or object not found"},
    {3, "low memory, no window"},
    {4, "table full"},
    {5, "no picture on the clipboard"},
    {6, "inconsistent data"},
    {8, "expression syntax"},
    {9, "nothing to do"},
    {10, "nothing to show"},
    {11, "file cannot be opened or is damaged"},
    {12, "file cannot be saved"},
    {14, "value must be positive"},
    {15, "make a selection"},
    {17, "out of range"},
    {18, "not editable"},
    {20, "too large"},
    {22, "picture dropped on close"},
    {23, "select two"},
    {24, "missing data"},
    {25, "guessing game: no kind chosen"},
    {27, "protection: not authorised"},
    {28, "protection removed"},
    {29, "protection set"},
    {30, "lines or measures disagree"},
    {35, "incircle or excircle: a side not shown"},
    {36, "formula evaluation impossible"},
    {54, "undefined point in a measured label range"},
    {102, "point already labelled"},
    {103, "needs a circle"},
    {104, "point cannot be moved"},
    {105, "no such line"},
    {106, "macro cannot be undone"},
    {110, "macro renames labels"},
    {111, "macro takes mouse data"},
    {112, "macro deletes lines"},
    {113, "macro draws random elements"},
    {114, "solid: too far from the observer"},
    {115, "solid: too close to the observer"},
    {116, "out of labels"},
    {117, "too many lines"},
    {118, "label in use"},
    {119, "needs a sphere"},
    {122, "duplicate label"},
    {123, "not congruent, parentheses"},
    {124, "Penrose: edges run opposite ways"},
    {127, "coincident points"},
    {129, "collinear points"},
    {132, "undefined macro"},
    {133, "point needed for the segment"},
    {134, "point needed for the circle"},
    {135, "no such segment"},
    {136, "too few vertices"},
    {137, "already drawn"},
    {138, "no intersection"},
    {139, "solid cut: plane text too long"},
    {140, "function without X"},
    {141, "needs two measures"},
    {142, "calculations too long"},
    {143, "coplanar points"},
    {144, "polygon too concave"},
    {145, "Penrose: incompatible tile"},
    {146, "too few circles"},
    {147, "too many circles"},
};

} // namespace

// Looks each code up three ways, so code 4 is tried as string 404. The checks are EXPECTs, so one
// run reports all the codes that lack a text instead of ending at the first.
TEST(MessageCodes, EveryCodeAWindowCanShowHasItsOwnText) {
    for (const ShownCode& c : ShownCodes) {
        EXPECT_TRUE(HasString(MessageStringBase + c.code)) << c.code << " (" << c.raisedBy << ")";
        // A string can be present and still be empty, which would leave the box as blank as a
        // missing one.
        EXPECT_FALSE(LoadString(MessageStringBase + c.code).empty()) << c.code;
        // MessageText takes the bare code and adds the base itself, so callers must not add it
        // first.
        EXPECT_EQ(MessageText(c.code), LoadString(MessageStringBase + c.code)) << c.code;
    }
}

// Pins the exact wording of the two Penrose rows of the table, so a changed text in the resources
// has to be changed here too.
TEST(MessageCodes, PenroseRefusalsSayWhy) {
    EXPECT_EQ(MessageText(124), "segmentos não coincidem");
    EXPECT_EQ(MessageText(145), "ladrilho incompatível");
}

TEST(MessageCodes, ACodeWithoutATextStillNamesTheFailure) {
    const int unknown = 30000;
    // The fallback is reached only while string 30400 does not exist. If a text ever gets that
    // number, the test stops here and another unused code must be chosen.
    ASSERT_FALSE(HasString(MessageStringBase + unknown));
    // The fallback shows the code as it was raised, 30000, not the string number 30400.
    EXPECT_EQ(MessageText(unknown), "erro 30000");
}
