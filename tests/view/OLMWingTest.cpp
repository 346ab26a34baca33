// The window level of the view: the zoom-factor and pan-step prompts, the pan keys,
// zoom and the previous view through the window's virtual setters.
#include <gtest/gtest.h>

#include "support/ScriptedMessages.h"

#include <cmath>

#include "ViewTestWin.h"
#include "platform/Interaction.h"
#include "platform/Keys.h"
#include "platform/Resources.h"
#include "support/BrazilianLocale.h"
#include "view/OLMWing.h"

using namespace kv;
using kvtest::TViewTestWin;

namespace {

using kvtest::AnswerPrompt;
using kvtest::CountMessages;
using kvtest::Script;

} // namespace

TEST(OLMWingPrompts, ZoomFactorAndPanStep) {
    struct Case {
        int command;
        const char* text; // null: cancelled
        int shownCode;    // 0: no message
        Real zoomFactor, panStep;
        bool modified;
    } cases[] = {
        {CmZoomFactorId, "1e5000", CodeOutOfRange, 1.01L, 0.01L, false},
        {CmZoomFactorId, "abc", CodePositiveValue, 1.01L, 0.01L, false},
        {CmZoomFactorId, "-2", CodePositiveValue, 1.01L, 0.01L, false},
        {CmZoomFactorId, "2.5", 0, 2.5L, 0.01L, true},
        {CmZoomFactorId, nullptr, 0, 1.01L, 0.01L, false},
        {CmPanPercentId, "1e5000", CodeOutOfRange, 1.01L, 0.01L, false},
        {CmPanPercentId, "0", CodePositiveValue, 1.01L, 0.01L, false},
        {CmPanPercentId, "5", 0, 1.01L, 0.05L, true},
        {CmPanPercentId, nullptr, 0, 1.01L, 0.01L, false},
    };
    for (const Case& c : cases) {
        TViewTestWin w;
        ASSERT_TRUE(w.Create());
        Script().Clear();
        AnswerPrompt(c.text);
        EXPECT_TRUE(w.Command(c.command));
        const TInteractionRecord* prompt = &Script().Records().at(0);
        EXPECT_EQ(prompt->name, "ONEINPUT");
        EXPECT_EQ(prompt->caption, "entrada");
        EXPECT_EQ(prompt->Control(231)->text,
                  c.command == CmZoomFactorId ? "fator de dilatação" : "porcentagem de deslocamento");
        int messages = 0;
        for (const TInteractionRecord& r : Script().Records())
            messages += r.kind == TInteractionRecord::Kind::MessageBox;
        EXPECT_EQ(messages, c.shownCode ? 1 : 0) << (c.text ? c.text : "cancel");
        if (c.shownCode) {
            EXPECT_EQ(CountMessages(c.shownCode), 1) << c.text;
        }
        EXPECT_EQ(w.ViewState().zoomFactor, c.zoomFactor) << (c.text ? c.text : "cancel");
        EXPECT_NEAR(double(w.ViewState().panStep), double(c.panStep), 1e-18);
        EXPECT_EQ(w.IsModified(), c.modified) << (c.text ? c.text : "cancel");
        // A refused number leaves the view itself alone too.
        EXPECT_EQ(w.ViewState().halfWidth, 5);
        EXPECT_EQ(w.View().StackSize(), 0u);
    }
}

TEST(OLMWingPrompts, ShowsTheCurrentValues) {
    TViewTestWin w;
    ASSERT_TRUE(w.Create());
    Script().Clear();
    Script().AnswerDialog("ONEINPUT").Press(IdCancel);
    w.Command(CmPanPercentId);
    EXPECT_EQ(Script().Records().at(0).Control(211)->text, "1.00");
}

using OLMWingInBrazil = kvtest::BrazilianLocale;

TEST_F(OLMWingInBrazil, ZoomFactorReadsAPoint) {
    if (!active_) GTEST_SKIP() << "no pt_BR.UTF-8 locale on this machine";
    TViewTestWin w;
    ASSERT_TRUE(w.Create());
    AnswerPrompt("0.5");
    w.Command(CmZoomFactorId);
    EXPECT_EQ(w.ViewState().zoomFactor, 0.5L);
}

// Each arrow key moves the centre by one pan step of the view's full width or height,
// through the window's own setter.
TEST(OLMWingPan, ArrowKeysMoveByOnePanStep) {
    struct Case {
        int key;
        Real dx, dy; // in view widths and heights
    } cases[] = {
        {KeyRight, 0.01L, 0},
        {KeyLeft, -0.01L, 0},
        {KeyUp, 0, 0.01L},
        {KeyDown, 0, -0.01L},
    };
    for (const Case& c : cases) {
        TViewTestWin w;
        ASSERT_TRUE(w.Create());
        w.SyncView();
        const TViewState before = w.ViewState();
        EXPECT_TRUE(w.TranslateAccelerator(TKeyChord{c.key, 0}));
        const TViewState& after = w.ViewState();
        EXPECT_EQ(w.centreCalls, 1);
        EXPECT_NEAR(double(after.centre.x - before.centre.x), double(c.dx * 2 * before.halfWidth), 1e-15);
        EXPECT_NEAR(double(after.centre.y - before.centre.y), double(c.dy * 2 * before.halfHeight), 1e-15);
        EXPECT_EQ(after.halfWidth, before.halfWidth);
        EXPECT_TRUE(w.IsModified());
        EXPECT_EQ(w.View().StackSize(), 1u);
    }
}

TEST(OLMWingPan, CornerModeGoesThroughTheBoxSetter) {
    TViewTestWin w;
    ASSERT_TRUE(w.Create());
    ASSERT_EQ(w.SetViewBox(1, 2, 3, 4, true), 0);
    const TViewState before = w.ViewState();
    w.Command(CmPanRightId);
    EXPECT_EQ(w.boxCalls, 2);
    EXPECT_EQ(w.centreCalls, 0);
    EXPECT_TRUE(w.ViewState().cornerMode);
    EXPECT_NEAR(double(w.ViewState().xmin - before.xmin), 0.06, 1e-15);
    EXPECT_NEAR(double(w.ViewState().ymax - before.ymax), 0, 1e-15);
}

TEST(OLMWingView, ZoomAndPreviousViewRoundTrip) {
    TViewTestWin w;
    ASSERT_TRUE(w.Create());
    w.SyncView();
    const TViewState start = w.ViewState();
    constexpr int Steps = 7;
    for (int i = 0; i < Steps; ++i)
        ASSERT_EQ(w.Zoom(true), 0);
    EXPECT_NEAR(double(w.ViewState().halfWidth), 5 * std::pow(1.01, Steps), 1e-12);
    EXPECT_EQ(w.centreCalls, Steps);
    EXPECT_EQ(w.View().StackSize(), size_t(Steps));
    w.SetModified(false);
    for (int i = 0; i < Steps; ++i)
        EXPECT_TRUE(w.PreviousView());
    EXPECT_FALSE(w.PreviousView()); // the stack is empty: nothing changes
    EXPECT_EQ(w.ViewState().halfWidth, start.halfWidth);
    EXPECT_EQ(w.ViewState().halfHeight, start.halfHeight);
    EXPECT_EQ(w.ViewState().xmin, start.xmin);
    EXPECT_FALSE(w.IsModified()); // going back is not a change of the document
}

// A view change that would leave no finite view keeps the old one and the document.
TEST(OLMWingView, UnsoundChangeKeepsTheView) {
    TViewTestWin w;
    ASSERT_TRUE(w.Create());
    w.SyncView();
    const TViewState start = w.ViewState();
    EXPECT_EQ(w.SetViewByCentre(0, 0, 1e301L), CodeOutOfRange);
    EXPECT_EQ(w.SetViewBox(0, 0, 1, 0, true), CodeOutOfRange);
    EXPECT_EQ(w.ViewState().halfWidth, start.halfWidth);
    EXPECT_EQ(w.View().StackSize(), 0u);
    EXPECT_FALSE(w.IsModified());
}

// The pens a layer paint uses follow "&Colorir" and the window's metafile settings.
TEST(OLMWingPens, ContextFollowsTheWindow) {
    TViewTestWin w;
    ASSERT_TRUE(w.Create());
    EXPECT_FALSE(w.DashedLines().colorize);
    EXPECT_EQ(w.DashedLines().color, 20);
    EXPECT_EQ(w.MetafileOptions().highResolutionFactor, 1);
    EXPECT_FALSE(w.MetafileOptions().recording);
    w.Command(CmColorDashedId);
    w.SetRecordingMetafile(true);
    w.SetHighResolutionFactor(9);
    TPenContext c = w.MakePenContext();
    EXPECT_TRUE(c.colorDashedLines);
    EXPECT_EQ(c.dashedLineColor, 20);
    EXPECT_TRUE(c.recordingMetafile);
    EXPECT_EQ(c.highResolutionFactor, 9);
    EXPECT_EQ(c.itemColors[3], w.ItemColor(3));
}

// The printout sets its own area: the scales follow it and SyncView keeps it while
// printing, so the picture is drawn over the printed area, not the client's.
TEST(OLMWingPrinting, AreaAndWidthFollowThePrintout) {
    TViewTestWin w;
    ASSERT_TRUE(w.Create());
    w.SyncView();
    const Real halfWidth = w.ViewState().halfWidth;
    w.SetPrinting(true);
    w.SetArea(400, 200, 30, 40);
    w.AreaChanged();
    w.SyncView();
    EXPECT_EQ(w.View().Area().left, 30);
    EXPECT_EQ(w.View().Area().width, 400);
    EXPECT_TRUE(w.View().Area().printing);
    EXPECT_EQ(w.ViewState().halfWidth, halfWidth);
    EXPECT_NEAR(double(w.ViewState().unitsPerPixelX), double(2 * halfWidth / 400), 1e-18);
    EXPECT_EQ(w.PixelOfX(w.ViewState().xmax), 430); // a = width: width + left
    w.SetPrinting(false);
    w.RestoreScreenArea();
    EXPECT_EQ(w.View().Area().left, 0);
    EXPECT_EQ(w.View().Area().width, w.AreaWidth());

    struct Case {
        Real layoutWidth, layoutScale, inches;
    } cases[] = {
        {3.0L, -1.0L, 3.0L},                   // a printed width is kept
        {-1.0L, 0.25L, 2 * halfWidth * 0.25L}, // else the view's width at the scale
    };
    for (const Case& c : cases) {
        TPrintLayout layout = w.PrintLayout();
        layout.width = c.layoutWidth;
        layout.scale = c.layoutScale;
        w.SetPrintLayout(layout);
        EXPECT_EQ(w.PrintWidth(), c.inches);
    }
}

// A resize in centre mode keeps the half-width and lets the half-height follow.
TEST(OLMWingView, ResizeKeepsTheHalfWidth) {
    TViewTestWin w;
    w.MoveWindow({10, 10, 400, 300});
    ASSERT_TRUE(w.Create());
    w.SyncView();
    ASSERT_EQ(w.SetViewByCentre(1, 1, 3), 0);
    w.MoveWindow({10, 10, 600, 300});
    w.SyncView();
    EXPECT_EQ(w.ViewState().halfWidth, 3);
    EXPECT_NEAR(double(w.ViewState().halfHeight), 3.0 * w.AreaHeight() / w.AreaWidth(), 1e-15);
    EXPECT_NEAR(double(w.ViewState().unitsPerPixelX), double(w.ViewState().unitsPerPixelY), 1e-18);
}
