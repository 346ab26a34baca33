// The marks module on a host double: the marks command is offered for a Euclidean
// figure with a line, its dialog changes the document's marks through the host,
// and a typed size is taken only within its bounds.

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "plane/commands/MarkCommands.h"
#include "plane/dialogs/MarkDlg.h"
#include "plane/model/Marks.h"
#include "plane/support/CommandHostRig.h"
#include "support/ScriptedMessages.h"

using namespace kv;
using kvtest::Script;
using kvtest::TCommandRig;

namespace {

class TMarkHostDouble : public kvtest::TStepHostDouble<TMarkHost> {
public:
    TPlaneModel& Model() override { return rig.model; }
    bool IsHyperbolic() const override { return hyperbolic; }
    TLogFont LabelFont() override { return {}; }
    void MarksChanged() override { ++changes; }
    void HideColourPicker() override { ++pickerHidden; }

    bool hyperbolic = false;
    int changes = 0;
    int pickerHidden = 0;
};

struct TMarkModuleFixture : ::testing::Test {
    void SetUp() override { Script().Clear(); }
    void TearDown() override {
        EXPECT_EQ(Script().PendingAnswers(), 0u);
        Script().Clear();
    }
    TMarkHostDouble host;
    TMarkCommands marks{host};
    kvtest::TModuleTarget<TMarkCommands> window{marks};
};

TEST_F(TMarkModuleFixture, TheCommandIsOfferedForAEuclideanFigureWithALine) {
    const int16_t a = host.rig.Point(0, 0), b = host.rig.Point(1, 0);
    EXPECT_EQ(window.Enabled(CmMarksId), false);
    host.rig.Line(a, b);
    EXPECT_EQ(window.Enabled(CmMarksId), true);
    host.hyperbolic = true;
    EXPECT_EQ(window.Enabled(CmMarksId), false);
    // A hyperbolic window asks nothing.
    EXPECT_TRUE(window.Run(CmMarksId));
    EXPECT_EQ(host.pickerHidden, 0);
}

TEST_F(TMarkModuleFixture, TheDialogChangesTheDocumentsMarks) {
    const int16_t a = host.rig.Point(0, 0), b = host.rig.Point(1, 0);
    const int16_t line = host.rig.Line(a, b);
    Script().AnswerDialog("ACCENTS").Type(MarkWhereId, "AB").Press(MarkAddId).Press(MarkAddId).Press(IdOk);
    ASSERT_TRUE(window.Run(CmMarksId));
    ASSERT_EQ(host.rig.model.marks.size(), 1u);
    EXPECT_EQ(host.rig.model.marks[0].refs[2], line);
    EXPECT_EQ(host.changes, 1) << "the second press found the field emptied";
    EXPECT_EQ(host.pickerHidden, 1);
    // Several entries, none selected: the host shows message 15 and nothing goes.
    Script().AnswerDialog("ACCENTS").Type(MarkWhereId, "BA").Press(MarkAddId).Press(MarkDeleteId).Press(IdOk);
    ASSERT_TRUE(window.Run(CmMarksId));
    EXPECT_EQ(host.rig.model.marks.size(), 2u);
    EXPECT_EQ(host.rig.shown, std::vector<int16_t>{15});
}

TEST_F(TMarkModuleFixture, ATypedSizeIsTakenOnlyWithinItsBounds) {
    const struct {
        int index;
        const char* typed; // nullptr: cancelled
        int16_t expected;  // the size afterwards, in tenths of a per cent
    } cases[] = {
        {0, "2.5", 25},  {1, "0.2", 2}, {2, "99.8", 998}, {3, "7", 70},     {0, "0.1", -1},
        {1, "99.9", -1}, {2, "x", -1},  {3, "", -1},      {0, nullptr, -1}, {3, "12.34", 123},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(std::to_string(t.index) + " " + (t.typed ? t.typed : "cancel"));
        const std::array<int16_t, 4> before = host.rig.model.markSizes;
        const int changes = host.changes;
        kvtest::AnswerPrompt(t.typed);
        ASSERT_TRUE(window.Run(CmMarkSizeFirstId + t.index));
        const int16_t now = host.rig.model.markSizes[static_cast<size_t>(t.index)];
        EXPECT_EQ(now, t.expected < 0 ? before[static_cast<size_t>(t.index)] : t.expected);
        EXPECT_EQ(host.changes, changes + (t.expected < 0 ? 0 : 1));
    }
    // The prompt shows the size in per cent with one decimal.
    host.rig.model.markSizes[2] = 37;
    kvtest::AnswerPrompt(nullptr);
    marks.EditMarkSize(2);
    EXPECT_EQ(Script().Last()->Control(211)->text, "3.7");
    // Hyperbolic windows and sizes beyond the four ask nothing.
    marks.EditMarkSize(4);
    marks.EditMarkSize(-1);
    host.hyperbolic = true;
    marks.EditMarkSize(0);
}

} // namespace
