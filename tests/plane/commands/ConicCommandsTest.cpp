// The conics module on a host double: the two list dialogs open in Euclidean windows
// only, and a point on a three-point conic is one step that names the conic's kind
// and points and keeps the typed coordinate, or leaves nothing when it fails.

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/CommandIds.h"
#include "plane/commands/ConicCommands.h"
#include "plane/model/Conics.h"
#include "plane/support/CommandHostRig.h"

using namespace kv;
using kvtest::TCommandRig;

namespace {

class TConicHostDouble : public kvtest::TStepHostDouble<TConicHost> {
public:
    TPlaneModel& Model() override { return rig.model; }
    bool IsHyperbolic() const override { return hyperbolic; }
    // The dialogs are not made here (the window's tests run them).
    TConstructionDlgHost& DialogHost() override { throw std::logic_error("no dialogs here"); }
    TLogFont TableFont() override { return {}; }
    int16_t SlotColour(int slot) override { return static_cast<int16_t>(slot); }
    void ConicsChanged() override {}
    void ShowDialog(const char* resource, const std::function<std::unique_ptr<TDlg>()>&) override {
        opened.push_back(resource);
    }
    TDlg* Dialog(const char*) const override { return nullptr; }

    bool hyperbolic = false;
    std::vector<std::string> opened;
};

TEST(ConicModule, TheListsOpenInEuclideanWindowsOnly) {
    TConicHostDouble host;
    TConicCommands conics(host);
    kvtest::TModuleTarget<TConicCommands> window(conics);
    ASSERT_TRUE(window.Run(CmConic3Id));
    ASSERT_TRUE(window.Run(CmConic5Id));
    EXPECT_EQ(host.opened, (std::vector<std::string>{"CONIC3PT", "CONIC5PT"}));
    host.hyperbolic = true;
    conics.CmConic3();
    conics.CmConic5();
    EXPECT_EQ(host.opened.size(), 2u);
    // No dialog made yet: nothing to refill.
    conics.Refresh();
    EXPECT_EQ(conics.ConicDialog(), nullptr);
    EXPECT_EQ(conics.Conic5Dialog(), nullptr);
}

TEST(ConicModule, APointOnAConicIsOneStepOnTheChosenConic) {
    TConicHostDouble host;
    TCommandRig& r = host.rig;
    const int16_t a = r.Point(0, 0), b = r.Point(4, 0), c = r.Point(2, 1);
    TPlaneConic older, newest;
    older.points = {a, b, c};
    older.kind = ConicEllipse;
    newest.points = {c, b, a};
    newest.kind = ConicDirectrix;
    newest.expression = "1/2";
    r.model.conics = {newest, older};
    TConicCommands conics(host);
    ASSERT_EQ(conics.CreatePointOnConic(0, "0.25"), 0);
    const TStep& step = r.LastStep();
    EXPECT_EQ(step.type, 203);
    EXPECT_EQ(step.refs[0], ConicStepDirectrix);
    EXPECT_EQ(step.refs[1], c);
    EXPECT_EQ(step.refs[3], a);
    EXPECT_EQ(std::string(step.FieldText(0)), "0.25");
    EXPECT_EQ(std::string(step.FieldText(1)), "1/2");
    EXPECT_EQ(r.committed, std::vector<TCommitPolicy>{TCommitPolicy::FitView});
    ASSERT_EQ(conics.CreatePointOnConic(1, "3"), 0);
    EXPECT_EQ(r.LastStep().refs[0], ConicStepEllipse);
    // No such conic: 6 before any step; a failing step leaves nothing. Nothing is shown.
    for (int missing : {-1, 2})
        EXPECT_EQ(conics.CreatePointOnConic(missing, "1"), 6);
    r.executor = [&r](TStep&, bool) {
        r.Figure().ReserveObjects(1, 0, 0, 0, 0);
        return int16_t{17};
    };
    const TFigureModel::TTableEnds ends = r.Figure().TableEnds();
    EXPECT_EQ(conics.CreatePointOnConic(0, "99"), 17);
    EXPECT_EQ(r.Figure().TableEnds(), ends);
    EXPECT_EQ(r.Steps(), 2);
    EXPECT_TRUE(r.shown.empty());
}

} // namespace
