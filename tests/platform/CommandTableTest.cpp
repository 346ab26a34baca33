/*
 * Sends command ids to a base target and a derived one and checks which handler runs and what
 * state the enablers report. Handlers write to a log that the tests compare. SetupCommands fills
 * the table from the base class down, so a derived class can add, replace or remove what its base
 * registered.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/CommandTable.h"

using namespace kv;

namespace {

class TBase : public TCommandTarget {
public:
    std::vector<std::string> log;
    bool canSave = false;

    void CmOpen() { log.push_back("base open"); }
    void CmSave() { log.push_back("base save"); }
    void CeSave(TCommandEnabler& e) { e.Enable(canSave); }
    void CmFont(int id) { log.push_back("font " + std::to_string(id)); }

protected:
    void SetupCommands(TCommandTable& t) override {
        TCommandTarget::SetupCommands(t);
        t.On(59, &TBase::CmOpen);
        t.On(57, &TBase::CmSave);
        t.Enabler(57, &TBase::CeSave);
        t.OnRange(60, 69, &TBase::CmFont);
        // Registered here only so that the derived class has an entry to remove.
        t.On(300, &TBase::CmOpen);
    }
};

class TDerived : public TBase {
public:
    bool option = false;
    void CmSaveDerived() { log.push_back("derived save"); }
    void CmOption() { option = !option; }
    void CeOption(TCommandEnabler& e) {
        e.SetCheck(option);
        e.SetText(option ? "ligado" : "desligado");
    }

protected:
    void SetupCommands(TCommandTable& t) override {
        // The base must register first: called last, it would put back command 300 and its own
        // save handler.
        TBase::SetupCommands(t);
        t.On(57, &TDerived::CmSaveDerived); // overrides the handler, keeps the base's enabler
        t.On(221, &TDerived::CmOption);
        t.Enabler(221, &TDerived::CeOption);
        t.Remove(300);
    }
};

} // namespace

TEST(CommandTable, BaseHandlerIsReachedFromDerivedAndOverrideWins) {
    TDerived d;
    EXPECT_TRUE(d.Command(59));
    // Runs although canSave is still false: Command does not ask the enabler, CommandIfEnabled
    // does.
    EXPECT_TRUE(d.Command(57));
    EXPECT_TRUE(d.Command(63));
    EXPECT_EQ(d.log, (std::vector<std::string>{"base open", "derived save", "font 63"}));
    TBase b;
    EXPECT_TRUE(b.Command(57));
    EXPECT_EQ(b.log, (std::vector<std::string>{"base save"}));
}

TEST(CommandTable, EnablersDecideAndUnhandledCommandsAreGreyed) {
    TDerived d;
    EXPECT_FALSE(d.QueryCommand(57).Enabled()); // base enabler still applies
    EXPECT_FALSE(d.CommandIfEnabled(57));
    EXPECT_TRUE(d.log.empty());
    d.canSave = true;
    EXPECT_TRUE(d.CommandIfEnabled(57));
    EXPECT_TRUE(d.QueryCommand(59).Enabled());   // handler without enabler
    EXPECT_FALSE(d.QueryCommand(999).Enabled()); // nobody handles it
    EXPECT_FALSE(d.Command(999));
    EXPECT_FALSE(d.HasHandler(300)); // removed by the derived class
    TBase b;
    EXPECT_TRUE(b.HasHandler(300));
}

TEST(CommandTable, EnablerSetsCheckAndText) {
    TDerived d;
    TCommandEnabler e = d.QueryCommand(221);
    ASSERT_TRUE(e.Checked().has_value());
    EXPECT_FALSE(*e.Checked());
    EXPECT_EQ(*e.Text(), "desligado");
    d.Command(221);
    // Queried again because the enabler holds the state at the time of the query, not a live view
    // of the option.
    e = d.QueryCommand(221);
    EXPECT_TRUE(*e.Checked());
    EXPECT_EQ(*e.Text(), "ligado");
    // An empty value means that no check mark applies, which differs from an unchecked one.
    EXPECT_FALSE(d.QueryCommand(59).Checked().has_value());
}
