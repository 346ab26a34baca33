// The Voronoi window's command module on a host double: the thickness prompt and its
// enabler, the help box with the window's texts, and what a right click does.

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "platform/Window.h"
// after the window: the rig names it
#include "framework/CommandIds.h"
#include "plane/support/CommandHostRig.h"
#include "special/voronoi/VoronoiCommands.h"
#include "support/ScriptedMessages.h"

using namespace kv;
using kvtest::Script;

namespace {

class TVoronoiHostDouble : public kvtest::TStepHostDouble<TVoronoiHost> {
public:
    void ShowCode(int16_t code) override { shown.push_back(code); }
    int16_t BisectorThickness() const override { return thickness; }
    bool PromptNonNegative(int16_t* field, int promptString) override {
        prompts.push_back({*field, promptString});
        if (!typed || *typed == *field) return false;
        *field = *typed;
        return true;
    }
    void SetBisectorThickness(int16_t t) override {
        thickness = t;
        ++changes;
    }
    bool HasBackgroundPicture() const override { return picture; }

    int16_t thickness = 2;
    std::optional<int16_t> typed; // nullopt: cancelled or refused
    bool picture = false;
    int changes = 0;
    std::vector<std::pair<int16_t, int>> prompts;
    std::vector<int16_t> shown;
};

struct TVoronoiModuleFixture : ::testing::Test {
    void SetUp() override { Script().Clear(); }
    void TearDown() override { Script().Clear(); }
    TVoronoiHostDouble host;
    TVoronoiCommands commands{host};
    kvtest::TModuleTarget<TVoronoiCommands> window{commands};
};

TEST_F(TVoronoiModuleFixture, ThicknessIsOfferedOnlyOverABackgroundPicture) {
    EXPECT_EQ(window.Enabled(CmThicknessId), false);
    host.picture = true;
    EXPECT_EQ(window.Enabled(CmThicknessId), true);
}

TEST_F(TVoronoiModuleFixture, ThicknessPromptStartsFromTheStyleAndStoresOnlyAChange) {
    const struct {
        std::optional<int16_t> typed;
        int16_t thickness;
        int changes;
    } rows[] = {
        {std::nullopt, 2, 0}, // cancelled, or a negative entry the prompt refused
        {2, 2, 0},            // the same value: nothing to redraw
        {0, 0, 1},
        {7, 7, 1},
    };
    for (const auto& row : rows) {
        host.thickness = 2;
        host.changes = 0;
        host.prompts.clear();
        host.typed = row.typed;
        ASSERT_TRUE(window.Run(CmThicknessId));
        ASSERT_EQ(host.prompts.size(), 1u);
        EXPECT_EQ(host.prompts[0].first, 2);
        EXPECT_EQ(host.prompts[0].second, 16) << "\"espessura exibida\"";
        EXPECT_EQ(host.thickness, row.thickness);
        EXPECT_EQ(host.changes, row.changes);
    }
}

TEST_F(TVoronoiModuleFixture, HelpShowsOneBoxWithTheWindowsTexts) {
    ASSERT_TRUE(window.Run(CmHelpId));
    ASSERT_EQ(Script().Records().size(), 1u);
    const TInteractionRecord& box = Script().Records()[0];
    EXPECT_EQ(box.kind, TInteractionRecord::Kind::MessageBox);
    EXPECT_EQ(box.caption, "diagramas Voronoi ");
    EXPECT_EQ(box.text, "Use o bot\xC3\xA3o direito para adicionar ou remover pontos,\r\n"
                        "e o bot\xC3\xA3o esquerdo para arrast\xC3\xA1-los.");
    EXPECT_EQ(box.buttons, TMsgButtons::Ok);
}

TEST(VoronoiRightClick, AHitSiteIsDeletedEvenWhenEverySlotWasUsed) {
    const struct {
        int32_t hit, last;
        TVoronoiClick action;
    } rows[] = {
        {-1, -1, TVoronoiClick::AddSite},   // the first site
        {-1, 22, TVoronoiClick::AddSite},   // the 24th slot
        {-1, 23, TVoronoiClick::Full},      // 24 slots used: code 4
        {-1, 40, TVoronoiClick::Full},      // a document with more slots
        {5, 23, TVoronoiClick::DeleteSite}, // after 24 additions a site can still go
        {0, 0, TVoronoiClick::DeleteSite},  {23, 23, TVoronoiClick::DeleteSite},
    };
    for (const auto& row : rows)
        EXPECT_EQ(TVoronoiCommands::RightClick(row.hit, row.last), row.action) << row.hit << " " << row.last;
}

} // namespace
