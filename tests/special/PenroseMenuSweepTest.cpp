// Every item of both Penrose menus, run on a small tiling: first with every dialog
// cancelled, then with every dialog accepted as it opens. Whatever a command does, the
// tiling keeps its bookkeeping, and replaying its move list from its orientation
// builds exactly its tables. An item enabled on the tiling does something a user can
// notice (support/ItemEffect.h), unless it is listed below with the reason.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "kernel/MessageCodes.h"
#include "platform/Clipboard.h"
#include "platform/Resources.h"
#include "special/PenrWin.h"
#include "special/support/PenroseAudit.h"
#include "special/support/PenroseTestWin.h"
#include "support/ItemEffect.h"
#include "support/MenuCommands.h"
#include "support/ScriptedMessages.h"

using namespace kv;
using kv::test::TPenroseTestWin;
using kvtest::Collect;
using kvtest::Script;
using kvtest::TItem;

namespace {

// A small tiling: the deuce, or two rhombs and what one forced click brings.
void SampleTiling(TPenrWin& w) {
    if (w.Kind() == TPenroseKind::Kites) {
        ASSERT_TRUE(w.LoadPattern(3));
        return;
    }
    ASSERT_TRUE(w.LoadPattern(11));
    w.CmForcedTiles();
    TPenroseTiling& t = w.Tiling();
    for (int16_t e = 0; e <= t.LastEdge(); ++e)
        if ((t.Edge(e).side[0] < 0) != (t.Edge(e).side[1] < 0) && t.AttachAtEdge(e, 0) == 0) break;
    w.CmForcedTiles();
    w.SetModified(false);
}

// Enabled items that rightly change nothing a user sees on the small tiling, each with
// the reason.
using TPenroseIdleItems = std::map<int, const char*>;
const TPenroseIdleItems& PenroseIdleItems(TPenroseKind kind) {
    static const TPenroseIdleItems rhombs = {
        {121, "the mouse mode the window starts in: choosing it again keeps it"},
        {956, "no Ammann family is drawn already"},
        {960, "the colouring the window starts in"},
    };
    static TPenroseIdleItems kites;
    if (kites.empty()) {
        kites = rhombs;
        kites.emplace(933, "the sample tiling is this pattern");
    }
    return kind == TPenroseKind::Kites ? kites : rhombs;
}

class PenroseMenuSweep : public ::testing::TestWithParam<TPenroseKind> {
protected:
    void TearDown() override {
        Script().Clear();
        Clipboard::Empty();
    }
    void Sweep(bool accept) {
        std::vector<TItem> items;
        {
            TPenroseTestWin probe(GetParam());
            Collect(probe.w.MenuBar(), "", items);
        }
        ASSERT_GT(items.size(), 40u);
        int checked = 0;
        for (const TItem& item : items) {
            SCOPED_TRACE(std::to_string(item.id) + item.path);
            if (std::getenv("KV_SWEEP_TRACE"))
                std::fprintf(stderr, "sweep %d%s\n", item.id, item.path.c_str());
            TPenroseTestWin f(GetParam());
            SampleTiling(f.w);
            kvtest::ChooseNoticed(f.w, item.id, accept, true, PenroseIdleItems(GetParam()), checked,
                                  [&] { f.w.Command(item.id); });
            const TPenroseTiling& t = f.w.Tiling();
            EXPECT_EQ(test::AuditPenrose(t), "");
            // The move list builds what the tables hold.
            TPenroseTiling again(t.Kind());
            std::vector<TPenroseMove> moves(&t.Move(0), &t.Move(0) + (t.LastMove() + 1));
            if (moves.empty())
                again.ClearMoves(t.Orientation());
            else
                ASSERT_TRUE(again.LoadMoves(t.Orientation(), moves.data(), static_cast<int>(moves.size())));
            EXPECT_TRUE(test::CaptureState(again) == test::CaptureState(t));
            f.w.SetModified(false);
        }
        std::fprintf(stderr, "enabled items checked: %d of %zu\n", checked, items.size());
    }
};

TEST_P(PenroseMenuSweep, CancelledDialogsKeepTheTilingSound) {
    Sweep(false);
}

TEST_P(PenroseMenuSweep, AcceptedDialogsKeepTheTilingSound) {
    Sweep(true);
}

INSTANTIATE_TEST_SUITE_P(Windows, PenroseMenuSweep,
                         ::testing::Values(TPenroseKind::Kites, TPenroseKind::Rhombs), [](const auto& info) {
                             return info.param == TPenroseKind::Kites ? "Kites" : "Rhombs";
                         });

// The snapshot a sweep compares sees nothing change while nothing happens, and sees
// each kind of thing a user notices: the part named changes.
TEST(PenroseMenus, TheSnapshotIsStableAndSeesWhatAUserNotices) {
    const struct {
        const char* part;
        std::function<void(TPenrWin&)> change;
    } cases[] = {
        {"picture", [](TPenrWin& w) { ASSERT_TRUE(w.LoadPattern(4)); }},
        {"asked", [](TPenrWin& w) { w.ShowError(CodeOutOfRange); }},
        {"document state", [](TPenrWin& w) { w.SetModified(true); }},
        {"menu", [](TPenrWin& w) { w.CmAmmann(CmAmmannFirstId); }},
        {"windows", [](TPenrWin& w) { w.EditColorSlot(1); }},
        {"windows", [](TPenrWin& w) { w.ShowHelpText(w.MainHelpName()); }},
        {"clipboard", [](TPenrWin&) { Clipboard::SetText("x"); }},
        {"settings", [](TPenrWin& w) { w.SetAnimationDelay(w.AnimationDelay() + 1); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.part);
        Script().Clear();
        Clipboard::Empty();
        TPenroseTestWin f(TPenroseKind::Kites);
        SampleTiling(f.w);
        const kvtest::TNoticed a = kvtest::Notice(f.w);
        EXPECT_EQ(kvtest::NoticedChange(a, kvtest::Notice(f.w)), "");
        c.change(f.w);
        EXPECT_NE(kvtest::NoticedChange(a, kvtest::Notice(f.w)).find(c.part), std::string::npos)
            << kvtest::NoticedChange(a, kvtest::Notice(f.w));
        f.w.HideColorWindow();
        f.w.SetModified(false);
    }
    Script().Clear();
    Clipboard::Empty();
}

// Every menu and accelerator item has a handler.
TEST(PenroseMenus, EveryItemHasAHandler) {
    for (TPenroseKind kind : {TPenroseKind::Kites, TPenroseKind::Rhombs}) {
        TPenroseTestWin f(kind);
        std::vector<TItem> items;
        Collect(f.w.MenuBar(), "", items);
        for (const TItem& item : items)
            EXPECT_TRUE(f.w.HasHandler(item.id)) << item.id << item.path;
    }
}

} // namespace
