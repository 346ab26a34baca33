// The solid window's editing commands in the window: "&Editar > C&oordenadas ..."
// with a label that names no point and with a vertex of a box, and the transformation
// items and the window's dialogs ungreyed by what they need.

#include <gtest/gtest.h>

#include "solidview/FigrRMWin.h"
#include "support/ScriptedMessages.h"

using namespace kv;
using kvtest::Script;

TEST(SolidEditingWindow, CoordinatesOfAPointByItsLabel) {
    TFigrRMWin w(nullptr, "sem nome1.kv3");
    EXPECT_FALSE(w.QueryCommand(886).Enabled());
    Script().AnswerDialog("BLOCK").Press(IdOk);
    ASSERT_TRUE(w.Command(610));
    ASSERT_GE(w.Figure().LastPoint(), 7);
    ASSERT_TRUE(w.QueryCommand(886).Enabled());

    const int before = kvtest::CountMessages(2);
    kvtest::AnswerPrompt("Z");
    ASSERT_TRUE(w.Command(886));
    EXPECT_EQ(kvtest::CountMessages(2), before + 1);
    EXPECT_EQ(w.CoordDialog(), nullptr);

    // A vertex of the box belongs to its group: the coordinates dialog shows it.
    kvtest::AnswerPrompt("b");
    ASSERT_TRUE(w.Command(886));
    EXPECT_EQ(kvtest::CountMessages(2), before + 1);
    ASSERT_NE(w.CoordDialog(), nullptr);
}

TEST(SolidEditingWindow, TransformationItemsNeedTheirPointsAndFaces) {
    TFigrRMWin w(nullptr, "sem nome1.kv3");
    for (const int id : {751, 757, 754, 752, 672, 753, 352, 771})
        EXPECT_FALSE(w.QueryCommand(id).Enabled()) << id;
    Script().AnswerDialog("BLOCK").Press(IdOk);
    ASSERT_TRUE(w.Command(610));
    for (const int id : {751, 757, 754, 752, 672, 753, 771})
        EXPECT_TRUE(w.QueryCommand(id).Enabled()) << id;
    EXPECT_FALSE(w.QueryCommand(352).Enabled());
    // A dilation makes "Repetir último" available.
    Script().AnswerDialog("DIL3D").Press(IdOk);
    ASSERT_TRUE(w.Command(754));
    ASSERT_EQ(w.History().Count(), 2);
    EXPECT_EQ(w.History()[1].type, 444);
    ASSERT_TRUE(w.QueryCommand(352).Enabled());
    ASSERT_TRUE(w.Command(352));
    ASSERT_EQ(w.History().Count(), 3);
    EXPECT_EQ(w.History()[2].type, 444);
    EXPECT_EQ(w.History()[2].variant, 1);
}

TEST(SolidEditingWindow, EachDialogIsOfferedOnceTheFigureHoldsWhatItWorksOn) {
    // The stage of the figure from which each item is offered: 1..3 points, then a
    // face on the three, then a sphere.
    const struct {
        int id;
        int stage;
    } items[] = {{763, 1}, {886, 1}, {860, 2}, {785, 3}, {851, 3}, {885, 4}, {888, 5}, {800, 5}, {777, 5}};
    TFigrRMWin w(nullptr, "sem nome1.kv3");
    const auto check = [&](int stage) {
        for (const auto& item : items)
            EXPECT_EQ(w.QueryCommand(item.id).Enabled(), stage >= item.stage)
                << "item " << item.id << " at stage " << stage;
    };
    check(0);
    for (const char* x : {"0", "1", "0"}) {
        ASSERT_EQ(w.DialogCommands().DoPointByXYZ(x, w.Figure().LastPoint() == 1 ? "1" : "0", "0", "", 1), 0);
        check(w.Figure().LastPoint() + 1);
    }
    ASSERT_EQ(w.Linear().SegmentsFromText("ABC"), 0);
    ASSERT_EQ(w.Figure().LastFace(), 0);
    check(4);
    ASSERT_EQ(w.AddSphereByCentre("A", "1.00", "", true), 0);
    ASSERT_EQ(w.Figure().LastSurface(), 0);
    check(5);
}
