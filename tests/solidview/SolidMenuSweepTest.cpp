// Every item of the solid window's menu, run on a small figure (free points, a cube, a
// cylinder and a sphere): first with every dialog cancelled, then with every dialog
// accepted as it opens. Whatever a command does, it leaves a history whose steps all
// succeed when the figure is rebuilt, and tables (points, segments, circles, faces,
// curved objects) that hold exactly what those steps build: no failed step was
// committed and no reserved object was left behind; saved, it opens again with the
// same history and tables. The figure is made by steps, and again read from a saved
// file. Items whose commands have not come yet stand greyed and are left out by asking
// the window for a handler, so the sweep grows as they come; an item greyed on the
// figure is not chosen. An item enabled on the figure does something a user can
// notice (support/ItemEffect.h), unless it is listed below with the reason.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include <QTemporaryDir>

#include "engine/exec/StepChecks.h"
#include "kernel/LabelCode.h"
#include "platform/Clipboard.h"
#include "platform/Resources.h"
#include "support/ItemEffect.h"
#include "support/MenuCommands.h"
#include "support/ScriptedMessages.h"
#include "support/SolidWinRig.h"

using namespace kv;
using kvtest::Collect;
using kvtest::Script;
using kvtest::TItem;
using kvtest::TSolidRigWin;

namespace {

struct TSolidCounts {
    int16_t points, segments, circles, faces, surfaces;
    bool operator==(const TSolidCounts&) const = default;
};

TSolidCounts SolidCountsOf(TSolidRigWin& w) {
    const TFigureModel& f = w.Figure();
    return {f.LastPoint(), f.LastSegment(), f.LastCircle(), f.LastFace(), f.LastSurface()};
}

std::string DescribeSolidCounts(const TSolidCounts& c) {
    char text[112];
    std::snprintf(text, sizeof text, "points %d segments %d circles %d faces %d curved objects %d", c.points,
                  c.segments, c.circles, c.faces, c.surfaces);
    return text;
}

// Commands left out of the sweep: they run until a key ends them (their own tests
// drive them).
const std::set<int> SolidSweepSkipped = {
    833, // the rotation animation of the point groups
};

// Enabled items that rightly change nothing a user sees on the sample figure, each
// with the reason.
const std::map<int, const char*> SolidSweepIdle = {
    {123, "the mouse mode the window starts in: choosing it again keeps it"},
    {816, "the display mode the window starts in"},
    {1114, "the top-level window opens the macro window; the test window is the level below it"},
    {1163, "the slow replay shows each step until a key and ends on the figure it began with"},
};

enum class TSolidSource { Steps, File };

// The top-level entries of the menu bar, popups and the two plain items.
constexpr int SolidSweepTopLevels = 13;

class SolidMenuSweep : public ::testing::TestWithParam<std::tuple<TSolidSource, int>> {
protected:
    void TearDown() override {
        Script().Clear();
        Clipboard::Empty();
    }

    // The sample figure in a new window, made by steps or read from its saved file.
    std::unique_ptr<TSolidRigWin> SampleWindow() {
        auto w = std::make_unique<TSolidRigWin>();
        w->Cleared();
        if (std::get<0>(GetParam()) == TSolidSource::Steps) {
            kvtest::SolidSampleFigure(*w);
            return w;
        }
        if (saved_.empty()) {
            TSolidRigWin writer;
            kvtest::SolidSampleFigure(writer.Cleared());
            saved_ = dir_.filePath("amostra.kv3").toStdString();
            writer.SetFileName(saved_);
            EXPECT_TRUE(writer.WriteBody());
        }
        w->SetFileName(saved_);
        EXPECT_EQ(w->ReadDocument(), 0);
        w->DiscardFile();
        EXPECT_FALSE(w->IsModified());
        return w;
    }

    // The command, its modal dialogs answered; then each modeless dialog it left on
    // the screen gets its default button pressed (accepted) or is closed.
    // With `watch`, an item enabled before it runs must do something a user notices
    // (before its modeless dialogs are answered).
    void Run(TSolidRigWin& w, int id, bool accept, bool watch = false) {
        // A greyed item cannot be chosen.
        kvtest::ChooseNoticed(w, id, accept, watch, SolidSweepIdle, checked_,
                              [&] { w.CommandIfEnabled(id); });
        for (TDlg* dlg : w.Dialogs().All()) {
            if (!dlg->IsVisible() || dlg->IsHidden()) continue;
            Script().Clear();
            if (accept)
                for (int i = 0; i < 4; ++i)
                    Script().AnswerDialog().Press(IdOk);
            for (const TControl& c : dlg->Controls())
                if (accept ? (c.flags & CfDefault) != 0 : c.id == IdCancel) {
                    if (c.enabled && c.visible) dlg->UserClick(c.id);
                    break;
                }
        }
        Script().Clear();
    }

    // Runs every item of the parameter's top-level menu that has a handler; `accept`
    // answers each dialog with ok.
    void Sweep(bool accept) {
        const TMenuTemplate* menu = FindMenuTemplate("FIG3MENU");
        ASSERT_NE(menu, nullptr);
        // One test per top-level entry keeps the shards short; a new entry shows here.
        ASSERT_EQ(menu->items.size(), static_cast<size_t>(SolidSweepTopLevels));
        const TMenuItem& top = menu->items[static_cast<size_t>(std::get<1>(GetParam()))];
        std::vector<TItem> items;
        if (top.kind == TMenuItem::Kind::Popup)
            Collect(top.items, " > " + top.text, items);
        else
            Collect({top}, "", items);
        TSolidRigWin probe;
        for (const TItem& item : items) {
            if (SolidSweepSkipped.count(item.id) || !probe.HasHandler(item.id)) continue;
            SCOPED_TRACE(std::to_string(item.id) + item.path);
            if (std::getenv("KV_SWEEP_TRACE"))
                std::fprintf(stderr, "sweep %d%s\n", item.id, item.path.c_str());
            auto w = SampleWindow();
            const int sampleSteps = w->History().Count(), sampleLast = w->Figure().LastPoint();
            Run(*w, item.id, accept, true);
            if (std::getenv("KV_SWEEP_TRACE"))
                std::fprintf(stderr, "  steps %d -> %d\n", sampleSteps, w->History().Count());
            if (std::get<0>(GetParam()) == TSolidSource::File) {
                // New points are marked and labelled as in the figure made by steps.
                TSolidRigWin made;
                kvtest::SolidSampleFigure(made.Cleared());
                Run(made, item.id, accept);
                const int last = std::min(w->Figure().LastPoint(), made.Figure().LastPoint());
                for (int i = sampleLast + 1; i <= last; ++i) {
                    EXPECT_EQ(w->Figure().attrs[i].labelShown, made.Figure().attrs[i].labelShown) << i;
                    EXPECT_EQ(w->Figure().attrs[i].mark, made.Figure().attrs[i].mark) << i;
                }
            }
            const TSolidCounts after = SolidCountsOf(*w);
            // Every committed step succeeds again, and they build what the tables hold.
            w->ResetObjectTables();
            std::span<TStep> steps = w->History().Steps();
            for (size_t i = 0; i < steps.size(); ++i)
                EXPECT_LE(w->ExecuteStepOf(steps[i], nullptr), 0)
                    << "step " << i << " type " << steps[i].type;
            const TSolidCounts rebuilt = SolidCountsOf(*w);
            EXPECT_EQ(after, rebuilt)
                << "after: " << DescribeSolidCounts(after) << "; rebuilt: " << DescribeSolidCounts(rebuilt);
            // What the command left is saved and opens again whole: no step the
            // document's reader refuses was committed.
            const std::string again = dir_.filePath("depois.kv3").toStdString();
            w->SetFileName(again);
            EXPECT_TRUE(w->WriteBody());
            TSolidRigWin reopened;
            reopened.Cleared();
            reopened.SetFileName(again);
            EXPECT_EQ(reopened.ReadDocument(), 0);
            reopened.DiscardFile();
            EXPECT_EQ(SolidCountsOf(reopened), after)
                << "reopened: " << DescribeSolidCounts(SolidCountsOf(reopened));
            EXPECT_EQ(reopened.History().Count(), w->History().Count());
            w->SetModified(false);
        }
        std::fprintf(stderr, "enabled items checked: %d of %zu\n", checked_, items.size());
    }

    QTemporaryDir dir_;
    std::string saved_;
    int checked_ = 0;
};

TEST_P(SolidMenuSweep, CancelledDialogsLeaveNoFailedStepOrReservedObject) {
    Sweep(false);
}

TEST_P(SolidMenuSweep, AcceptedDefaultsLeaveNoFailedStepOrReservedObject) {
    Sweep(true);
}

// Named by source and top-level entry ("BySteps_Arquivo").
std::string SolidSweepName(const ::testing::TestParamInfo<std::tuple<TSolidSource, int>>& info) {
    std::string name = std::get<0>(info.param) == TSolidSource::File ? "FromFile_" : "BySteps_";
    const TMenuTemplate* menu = FindMenuTemplate("FIG3MENU");
    const size_t k = static_cast<size_t>(std::get<1>(info.param));
    std::string text = menu && k < menu->items.size() ? menu->items[k].text : "";
    std::string clean;
    for (char c : text)
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) clean += c;
    return name + std::to_string(k) + clean;
}

INSTANTIATE_TEST_SUITE_P(Sources, SolidMenuSweep,
                         ::testing::Combine(::testing::Values(TSolidSource::Steps, TSolidSource::File),
                                            ::testing::Range(0, SolidSweepTopLevels)),
                         SolidSweepName);

} // namespace

namespace {

// The solid window asked whether a stored step could come from one of its documents.
class TSolidShapeWin : public TSolidRigWin {
public:
    bool StoredStepFitsHere(const TStep& s) {
        return StoredStepFits(s, Executors(), Kind().stepShapes, Figure().Capacities());
    }
};

// Faults the sweep found, each on its smallest figure.
class SolidMenuFaults : public ::testing::Test {
protected:
    void TearDown() override { Script().Clear(); }
    // A saved copy of the window's figure read into a new window: 0 or the code.
    int SaveAndReopen(TSolidRigWin& w) {
        const std::string path = dir_.filePath("copia.kv3").toStdString();
        w.SetFileName(path);
        EXPECT_TRUE(w.WriteBody());
        TSolidRigWin back;
        back.Cleared();
        back.SetFileName(path);
        const int code = back.ReadDocument();
        back.DiscardFile();
        if (code == 0) {
            EXPECT_EQ(back.History().Count(), w.History().Count());
        }
        return code;
    }
    // An empty document with A (0, 0, 0), B (3, 0, 0) and C (0, 3, 0).
    static void ThreeFreePoints(TSolidRigWin& w) {
        w.Cleared();
        w.FreePoint("0", "0", "0");
        w.FreePoint("3", "0", "0");
        w.FreePoint("0", "3", "0");
    }
    QTemporaryDir dir_;
};

// Two coordinates relative to three points: the step holds those points and the label
// list's end mark behind them, and its document opens again.
TEST_F(SolidMenuFaults, APointByTwoRelativeCoordinatesIsSavedAndOpensAgain) {
    TSolidShapeWin w;
    ThreeFreePoints(w);
    ASSERT_EQ(w.CircleCommands().DoRelativeCoords(2, "ABC", "1/3", "2/3", ""), 0);
    ASSERT_EQ(w.History().Count(), 4);
    const TStep& step = w.History().Steps().back();
    EXPECT_EQ(step.refs[0], 2);
    EXPECT_EQ(step.refs[1], 0);
    EXPECT_EQ(step.refs[2], 1);
    EXPECT_EQ(step.refs[3], 2);
    EXPECT_EQ(step.refs[4], LabelListMark);
    const TVec3 p = w.Figure().points3[3];
    EXPECT_NEAR(static_cast<double>(p.x), 1, 1e-15);
    EXPECT_NEAR(static_cast<double>(p.y), 2, 1e-15);
    EXPECT_EQ(SaveAndReopen(w), 0);
    // With three coordinates reference 4 is the fourth point, and a file's end mark
    // there is refused.
    TStep three = step;
    three.refs[0] = 3;
    EXPECT_FALSE(w.StoredStepFitsHere(three));
    three.refs[4] = 0;
    EXPECT_TRUE(w.StoredStepFitsHere(three));
    EXPECT_TRUE(w.StoredStepFitsHere(step));
}

// The circumcentre, incentre and orthocentre of "Ponto > Especial" wait for three
// points; then each builds its point in the triangle's plane (A, B, C at the origin,
// (3, 0, 0) and (0, 3, 0): the circumcentre halfway along the hypotenuse, the
// incentre at 3 - 3 / sqrt 2 on both legs, the orthocentre at the right angle), and
// the document opens again.
TEST_F(SolidMenuFaults, TheTriangleCentresWaitForThreePointsAndTheirDocumentOpensAgain) {
    TSolidRigWin w;
    w.Cleared();
    w.FreePoint("0", "0", "0");
    w.FreePoint("3", "0", "0");
    for (int id : {767, 717, 723})
        EXPECT_FALSE(w.QueryCommand(id).Enabled()) << id;
    w.FreePoint("0", "3", "0");
    const Real leg = 3 - 3 / sqrtl(2);
    const struct {
        int id;
        TVec3 point;
    } cases[] = {{767, {1.5L, 1.5L, 0}}, {717, {leg, leg, 0}}, {723, {0, 0, 0}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_TRUE(w.QueryCommand(c.id).Enabled());
        const int last = w.Figure().LastPoint();
        Script().Clear();
        Script().AnswerDialog().Press(IdOk);
        EXPECT_TRUE(w.CommandIfEnabled(c.id));
        ASSERT_EQ(w.Figure().LastPoint(), last + 1);
        EXPECT_LT(Vec3Distance(w.Figure().points3[last + 1], c.point), 1e-17L);
    }
    EXPECT_EQ(w.History().Count(), 6);
    EXPECT_EQ(SaveAndReopen(w), 0);
}

} // namespace

namespace {

// "&Ver > &Janela" (Ctrl+W) fits the view to the figure's scene again: after a zoom it
// gives back the view it gave before, and every point of the figure is in the picture.
TEST(SolidMenuView, TheViewItemFitsTheViewToTheSceneAgain) {
    TSolidRigWin w;
    kvtest::SolidSampleFigure(w.Cleared());
    ASSERT_TRUE(w.CommandIfEnabled(764));
    const TViewState fitted = w.ViewState();
    const TFigureModel& f = w.Figure();
    for (int i = 0; i <= f.LastPoint(); ++i) {
        if (!f.defined[i]) continue;
        EXPECT_GE(f.points[i].x, fitted.xmin) << i;
        EXPECT_LE(f.points[i].x, fitted.xmax) << i;
        EXPECT_GE(f.points[i].y, fitted.ymin) << i;
        EXPECT_LE(f.points[i].y, fitted.ymax) << i;
    }
    ASSERT_TRUE(w.CommandIfEnabled(107)); // zoom in
    ASSERT_LT(w.ViewState().halfWidth, fitted.halfWidth);
    ASSERT_TRUE(w.CommandIfEnabled(764));
    EXPECT_EQ(w.ViewState().halfWidth, fitted.halfWidth);
    EXPECT_EQ(w.ViewState().halfHeight, fitted.halfHeight);
    EXPECT_EQ(w.ViewState().centre.x, fitted.centre.x);
    EXPECT_EQ(w.ViewState().centre.y, fitted.centre.y);
}

} // namespace
