// "&Ponto > no &Triângulo ..." on the sphere: the point in a triangle at relative
// coordinates has no place on the sphere, so the command says so and commits nothing;
// the point on a segment beside it still works.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/support/ListsFollowTable.h"
#include "kernel/MessageCodes.h"
#include "platform/Interaction.h"
#include "sphere/support/SphereRecipes.h"
#include "support/ScriptedMessages.h"

using namespace kv;

namespace {

constexpr const char* SphTriangleRefusal = "ponto no triângulo não disponível na esfera";

std::vector<std::string> SphTriangleMessages() {
    std::vector<std::string> texts;
    for (const TInteractionRecord& r : kvtest::Script().Records())
        if (r.kind == TInteractionRecord::Kind::MessageBox) texts.push_back(r.text);
    return texts;
}

TEST(SpherePointInTriangle, TheCommandIsRefusedWithItsMessageAndTheDocumentStaysAsItWas) {
    kvtest::TSphRecipeWin w;
    w.Build();
    ASSERT_EQ(w.History().Count(), 11);
    const std::vector<uint8_t> history = kvtest::HistoryBytes(w);
    const int points = w.Figure().LastPoint();

    kvtest::Script().Clear();
    w.Command(795);
    EXPECT_EQ(SphTriangleMessages(), std::vector<std::string>{SphTriangleRefusal});
    EXPECT_EQ(w.Dialogs().Find("RELCOO2"), nullptr) << "no dialog asks for the coordinates";
    EXPECT_EQ(kvtest::HistoryBytes(w), history);
    EXPECT_EQ(w.Figure().LastPoint(), points);
    EXPECT_FALSE(w.IsModified());

    // The "do" of the coordinates dialog, as a dialog left open would call it.
    kvtest::Script().Clear();
    EXPECT_EQ(w.CircleCommands().DoRelativeCoords(2, "ABC", "1/3", "1/3", ""), CodeNoTrianglePointOnSphere);
    EXPECT_EQ(kvtest::HistoryBytes(w), history);
    EXPECT_EQ(w.Figure().LastPoint(), points);
    EXPECT_FALSE(w.IsModified());

    // A point on a segment is the sphere's: it is made.
    kvtest::Script().Clear();
    w.DoUndo(794, "RELCOO1", {"AB", "1/3"});
    EXPECT_TRUE(SphTriangleMessages().empty());
    EXPECT_EQ(w.History().Count(), 12);
    EXPECT_EQ(w.History().Last()->type, 101);
    EXPECT_EQ(w.Figure().LastPoint(), points + 1);
    EXPECT_TRUE(w.IsModified());
}

} // namespace
