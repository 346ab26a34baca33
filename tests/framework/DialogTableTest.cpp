#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "framework/DialogTable.h"

using namespace kv;

namespace {

// What the table did to its dialogs, in order: "made X", "gone X" (off the screen),
// "deleted X", "refreshed X".
using TTableLog = std::vector<std::string>;

// A modeless dialog without a window behind it that writes what happens to it.
class TLoggedDlg : public TDlg {
public:
    TLoggedDlg(std::string name, TTableLog& log, bool refuseCreate = false)
        : TDlg(nullptr, "OKMBOX"), name_(std::move(name)), log_(log), refuseCreate_(refuseCreate) {
        log_.push_back("made " + name_);
    }
    ~TLoggedDlg() override {
        Destroy();
        log_.push_back("deleted " + name_);
    }
    void Refreshed() { log_.push_back("refreshed " + name_); }

protected:
    QWidget* CreateWidget(QWidget* parentWidget) override {
        return refuseCreate_ ? nullptr : TDlg::CreateWidget(parentWidget);
    }
    void CleanupWindow() override {
        log_.push_back("gone " + name_);
        TDlg::CleanupWindow();
    }

private:
    std::string name_;
    TTableLog& log_;
    bool refuseCreate_;
};

// Another kind of dialog, for the typed look-up.
class TOtherDlg : public TDlg {
public:
    TOtherDlg() : TDlg(nullptr, "OKMBOX") {}
};

class DialogTable : public ::testing::Test {
protected:
    TDialogTable::TMake Maker(const std::string& name, bool refuseCreate = false) {
        return [this, name, refuseCreate] {
            ++makes;
            return std::make_unique<TLoggedDlg>(name, log, refuseCreate);
        };
    }
    void RefreshRule(const char* key) {
        table.OnRefresh(key, [](TDlg& dlg) { static_cast<TLoggedDlg&>(dlg).Refreshed(); });
    }
    // What happened since the last call.
    TTableLog Take() { return std::exchange(log, {}); }

    TTableLog log;
    int makes = 0;
    TDialogTable table; // after the log: it goes first and still writes to it
};

TEST_F(DialogTable, OpenMakesADialogOnceAndShowsItAgain) {
    TDlg* first = table.Open("PERP", Maker("perp"));
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->IsCreated());
    EXPECT_TRUE(first->IsVisible());
    first->Hide();
    ASSERT_TRUE(first->IsHidden());

    // The second request shows the same dialog, unmarked, without making one.
    EXPECT_EQ(table.Open("PERP", Maker("perp again")), first);
    EXPECT_EQ(makes, 1);
    EXPECT_FALSE(first->IsHidden());
    EXPECT_TRUE(first->IsVisible());
    EXPECT_EQ(table.Find("PERP"), first);
    EXPECT_EQ(table.Size(), 1u);
}

TEST_F(DialogTable, NothingMadeOrNotCreatedOpensNothing) {
    // A maker that gives nothing leaves the key empty.
    EXPECT_EQ(table.Open("NONE", [] { return std::unique_ptr<TDlg>(); }), nullptr);
    EXPECT_EQ(table.Open("NONE", nullptr), nullptr);
    EXPECT_EQ(table.Find("NONE"), nullptr);
    EXPECT_EQ(table.Size(), 0u);

    // A dialog that cannot be created is kept: the next request tries again.
    EXPECT_EQ(table.Open("BROKEN", Maker("broken", true)), nullptr);
    ASSERT_NE(table.Find("BROKEN"), nullptr);
    EXPECT_FALSE(table.Find("BROKEN")->IsCreated());
    EXPECT_EQ(table.Open("BROKEN", Maker("broken")), nullptr);
    EXPECT_EQ(makes, 1);
}

TEST_F(DialogTable, MakeKeepsTheDialogOffTheScreen) {
    TDlg* made = table.Make("FNLIB", Maker("functions"));
    ASSERT_NE(made, nullptr);
    EXPECT_FALSE(made->IsCreated());
    EXPECT_EQ(table.Make("FNLIB", Maker("functions again")), made);
    EXPECT_EQ(makes, 1);
}

TEST_F(DialogTable, LookUpsGoByKeyAndType) {
    table.Put("COPY", std::make_unique<TOtherDlg>());
    table.Put("MIRRA", std::make_unique<TLoggedDlg>("mirror", log));
    EXPECT_NE(table.Find<TOtherDlg>("COPY"), nullptr);
    EXPECT_EQ(table.Find<TLoggedDlg>("COPY"), nullptr);
    EXPECT_NE(table.Find<TLoggedDlg>("MIRRA"), nullptr);
    EXPECT_NE(table.Find<TDlg>("MIRRA"), nullptr);
    // Keys are whole names: a prefix or another case finds nothing.
    for (const char* key : {"MIRR", "MIRRA2", "mirra", ""})
        EXPECT_EQ(table.Find(key), nullptr) << key;
}

TEST_F(DialogTable, PutReplacesTheDialogUnderItsKey) {
    TDlg* old = table.Open("TOOLS2", Maker("old"));
    table.Open("SWAPBOX", Maker("swap"));
    Take();

    TDlg* replacement = table.Put("TOOLS2", std::make_unique<TLoggedDlg>("new", log));
    EXPECT_NE(replacement, old);
    EXPECT_EQ(table.Find("TOOLS2"), replacement);
    EXPECT_EQ(table.Size(), 2u);
    EXPECT_EQ(Take(), (TTableLog{"made new", "gone old", "deleted old"}));

    // A null dialog takes nothing: the one there stays.
    EXPECT_EQ(table.Put("TOOLS2", nullptr), nullptr);
    EXPECT_EQ(table.Find("TOOLS2"), replacement);
    EXPECT_TRUE(Take().empty());
}

TEST_F(DialogTable, RemoveTakesOneDialogOffTheScreenAndDeletesIt) {
    table.Open("INTLL", Maker("intersect"));
    TDlg* angle = table.Open("DRANG", Maker("angle"));
    Take();
    table.Remove("INTLL");
    EXPECT_EQ(Take(), (TTableLog{"gone intersect", "deleted intersect"}));
    EXPECT_EQ(table.Find("INTLL"), nullptr);
    EXPECT_EQ(table.Find("DRANG"), angle);
    table.Remove("INTLL");
    table.Remove("NEVER");
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(table.Size(), 1u);
}

TEST_F(DialogTable, DestroyAllKeepsTheObjectsForTheNextWindow) {
    TDlg* perp = table.Open("PERP", Maker("perp"));
    TDlg* made = table.Make("ALTI", Maker("altitude"));
    Take();
    table.DestroyAll();
    // Only what was on the screen goes off it; nothing is deleted.
    EXPECT_EQ(Take(), (TTableLog{"gone perp"}));
    EXPECT_FALSE(perp->IsCreated());
    EXPECT_EQ(table.Find("PERP"), perp);
    EXPECT_EQ(table.Find("ALTI"), made);
    // Opening again creates the same object.
    EXPECT_EQ(table.Open("PERP", Maker("perp again")), perp);
    EXPECT_TRUE(perp->IsCreated());
    EXPECT_EQ(makes, 2);
}

TEST_F(DialogTable, ClearAndTheTablesEndDeleteTheNewestFirst) {
    table.Open("A", Maker("a"));
    table.Make("B", Maker("b"));
    table.Open("C", Maker("c"));
    Take();
    table.Clear();
    EXPECT_EQ(Take(), (TTableLog{"gone c", "deleted c", "deleted b", "gone a", "deleted a"}));
    EXPECT_EQ(table.Size(), 0u);

    {
        TDialogTable local;
        local.Open("X", Maker("x"));
        local.Make("Y", Maker("y"));
    }
    EXPECT_EQ(Take(), (TTableLog{"made x", "made y", "deleted y", "gone x", "deleted x"}));
}

TEST_F(DialogTable, RefreshWalksTheRulesOfTheDialogsOnTheScreen) {
    RefreshRule("TANBOX");
    RefreshRule("INTLC");
    RefreshRule("SODDY");
    RefreshRule("CIRRING");
    // Opened out of the rules' order; one only made, one never made.
    table.Open("SODDY", Maker("soddy"));
    table.Open("TANBOX", Maker("tangents"));
    table.Make("INTLC", Maker("line-circle"));
    table.Open("COPY", Maker("copy")); // no rule
    Take();

    table.RefreshAll();
    EXPECT_EQ(Take(), (TTableLog{"refreshed tangents", "refreshed soddy"}));

    // A dialog that went off the screen (hidden ones stay on it) is left alone.
    table.Find("TANBOX")->Hide();
    table.Find("SODDY")->Destroy();
    Take();
    table.RefreshAll();
    EXPECT_EQ(Take(), (TTableLog{"refreshed tangents"}));

    // A removed dialog is not refreshed; the rule serves the next one made.
    table.Remove("TANBOX");
    Take();
    table.RefreshAll();
    EXPECT_TRUE(Take().empty());
    table.Open("TANBOX", Maker("tangents 2"));
    Take();
    table.RefreshAll();
    EXPECT_EQ(Take(), (TTableLog{"refreshed tangents 2"}));
}

TEST_F(DialogTable, ALaterRuleReplacesTheEarlierOneInItsPlace) {
    RefreshRule("FIRST");
    RefreshRule("SECOND");
    table.Open("FIRST", Maker("first"));
    table.Open("SECOND", Maker("second"));
    int replaced = 0;
    table.OnRefresh("FIRST", [&](TDlg&) { ++replaced; });
    table.OnRefresh("SECOND", [&](TDlg& dlg) {
        // Runs after the first key's rule, as registered.
        EXPECT_EQ(replaced, 1);
        static_cast<TLoggedDlg&>(dlg).Refreshed();
    });
    Take();
    table.RefreshAll();
    EXPECT_EQ(replaced, 1);
    EXPECT_EQ(Take(), (TTableLog{"refreshed second"}));
}

TEST_F(DialogTable, ClearKeepsTheRefreshRules) {
    RefreshRule("TANCC");
    table.Open("TANCC", Maker("common tangents"));
    table.Clear();
    table.Open("TANCC", Maker("common tangents 2"));
    Take();
    table.RefreshAll();
    EXPECT_EQ(Take(), (TTableLog{"refreshed common tangents 2"}));
}

} // namespace
