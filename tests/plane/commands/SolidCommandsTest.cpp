// Solids on a plane base on a host double: the SOLID dialog's texts are checked
// before anything is handed over, the hand-over carries the base and the apex
// offset, and the menu commands show one message for every refusal.

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "plane/commands/SolidCommands.h"
#include "plane/support/CommandHostRig.h"
#include "support/ScriptedMessages.h"

using namespace kv;
using kvtest::Script;
using kvtest::TCommandRig;

namespace {

class TSolidHostDouble : public kvtest::TStepHostDouble<TSolidHost> {
public:
    // Numbers only: enough for the dialog's fields.
    int16_t Evaluate(std::string& text, TVec3& value) override {
        char* end = nullptr;
        const long double v = std::strtold(text.c_str(), &end);
        if (text.empty() || *end != '\0') return 1;
        value = {v, 0, 0};
        return 0;
    }
    bool HasSolidBuilder() const override { return builder; }
    std::optional<int16_t> HandOverSolid(const TSolidOnBase& solid) override {
        handed.push_back(solid);
        return answer;
    }
    TWindow* SolidOwner() override { return nullptr; }

    bool builder = true;
    int16_t answer = 0;
    std::vector<TSolidOnBase> handed;
};

// A triangle ABC, D beside it, E reserved and undefined.
struct TSolidModuleFixture : ::testing::Test {
    void SetUp() override {
        Script().Clear();
        host.rig.Point(1, 1);
        host.rig.Point(4, 1);
        host.rig.Point(2, 3);
        host.rig.Point(6, 5);
        host.rig.Figure().ReserveObjects(1, 0, 0, 0, 0);
    }
    void TearDown() override {
        EXPECT_EQ(Script().PendingAnswers(), 0u);
        Script().Clear();
    }
    TSolidHostDouble host;
    TSolidCommands solids{host};
};

TEST_F(TSolidModuleFixture, TheHandOverCarriesTheBaseAndTheApexOffset) {
    // The offsets (the choice the dialog starts on).
    Script().AnswerDialog("SOLID").Type(212, "1.5").Type(214, "0.5").Type(215, "-1").Press(IdOk);
    ASSERT_EQ(solids.BuildSolidFromBase(true), 0);
    ASSERT_EQ(host.handed.size(), 1u);
    const TSolidOnBase& prism = host.handed[0];
    EXPECT_TRUE(prism.prism);
    EXPECT_EQ(prism.base, (std::vector<int16_t>{0, 1, 2}));
    EXPECT_EQ(prism.apexOffset, TVec3(0.5L, -1, 1.5L));
    EXPECT_EQ(prism.title, "prisma.kv3");
    EXPECT_EQ(prism.points.size(), static_cast<size_t>(host.rig.Figure().points.span().size()));
    // The foot at a point: the offset from the first base vertex to it.
    Script().AnswerDialog("SOLID").Click(251).Type(211, "BCA").Type(213, "D").Press(IdOk);
    ASSERT_EQ(solids.BuildSolidFromBase(false), 0);
    const TSolidOnBase& pyramid = host.handed[1];
    EXPECT_FALSE(pyramid.prism);
    EXPECT_EQ(pyramid.base, (std::vector<int16_t>{1, 2, 0}));
    EXPECT_EQ(pyramid.apexOffset, TVec3(2, 4, 2.72L));
    EXPECT_EQ(pyramid.title, "pir\xc3\xa2mide.kv3");
}

TEST_F(TSolidModuleFixture, RefusalsAreCheckedBeforeTheHandOver) {
    const struct {
        const char* why;
        int16_t code;
        void (*answer)();
    } cases[] = {
        {"cancelled", -1, [] { Script().AnswerDialog("SOLID").Press(IdCancel); }},
        {"two base points", 17, [] { Script().AnswerDialog("SOLID").Type(211, "AB").Press(IdOk); }},
        {"an undefined base point", 2, [] { Script().AnswerDialog("SOLID").Type(211, "ABE").Press(IdOk); }},
        {"an undefined foot", 2,
         [] { Script().AnswerDialog("SOLID").Click(251).Type(213, "E").Press(IdOk); }},
        {"a height that is no number", 1, [] { Script().AnswerDialog("SOLID").Type(212, "h").Press(IdOk); }},
        {"a flat solid", 14, [] { Script().AnswerDialog("SOLID").Type(212, "0").Press(IdOk); }},
        {"a negative height", 14, [] { Script().AnswerDialog("SOLID").Type(212, "-2").Press(IdOk); }},
        {"an offset that is no number", 1, [] { Script().AnswerDialog("SOLID").Type(215, "y").Press(IdOk); }},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(t.why);
        t.answer();
        EXPECT_EQ(solids.BuildSolidFromBase(true), t.code);
        EXPECT_TRUE(host.handed.empty());
    }
    // Without a solid kind, or with fewer than three points, nothing is asked.
    host.builder = false;
    EXPECT_EQ(solids.BuildSolidFromBase(true), 1);
    TSolidHostDouble small;
    small.rig.Point(0, 0);
    small.rig.Point(1, 0);
    EXPECT_EQ(TSolidCommands(small).BuildSolidFromBase(true), 1);
}

TEST_F(TSolidModuleFixture, TheMenuShowsOneMessageForEveryRefusal) {
    kvtest::TModuleTarget<TSolidCommands> window(solids);
    Script().AnswerDialog("SOLID").Press(IdCancel);
    ASSERT_TRUE(window.Run(TSolidCommands::CmPrismId));
    EXPECT_TRUE(host.rig.shown.empty()) << "cancelled";
    Script().AnswerDialog("SOLID").Type(211, "AB").Press(IdOk);
    ASSERT_TRUE(window.Run(TSolidCommands::CmPyramidId));
    EXPECT_EQ(host.rig.shown, std::vector<int16_t>{1});
    // The receiver's refusal reads the same.
    host.answer = 3;
    Script().AnswerDialog("SOLID").Press(IdOk);
    ASSERT_TRUE(window.Run(TSolidCommands::CmPrismId));
    EXPECT_EQ(host.rig.shown, (std::vector<int16_t>{1, 1}));
    EXPECT_EQ(host.handed.size(), 1u);
}

} // namespace
