// The engine's common mouse tools without a window: the text mode's drags and the
// picture drag, and their right presses, over a host that records what they ask of it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/model/FigureModel.h"
#include "engine/model/History.h"
#include "engine/tools/FigureTools.h"

using namespace kv;

namespace {

// Plays both the host the tools talk to and the site where steps are committed. Queries answer
// from the public fields a test sets beforehand, and requests are recorded in others for it to
// compare afterwards.
class THostStub : public TFigureToolHost, public TStepSite {
public:
    TFigureModel figure;
    THistory history;
    TLabelList measures;
    TTextLabel text;
    bool modified = false;
    // For this index and the picture's below, -1 means that nothing lies under the mouse.
    int16_t labelUnder = -1;
    int32_t pictureUnder = -1;
    // The distance from the picture's top left corner to the mouse. With a press at (15, 14) the
    // corner is therefore at (10, 10).
    TPoint pictureGrab{5, 4};
    std::vector<TPoint> picturesMoved, pastes;
    int invalidated = 0;
    // The text mode's right press: what is under the mouse, and what it was asked.
    bool pointLabelThere = false, measureThere = false;
    std::vector<std::string> asked;

    // One world unit is one pixel with y turned upwards, so pixel (130, 90) is world (130, -90).
    // PixelAt is the inverse and the two must be changed together.
    TVec2 WorldAt(TPoint p) const override { return {Real(p.x), Real(-p.y)}; }
    TPoint PixelAt(TVec2 at) const override {
        return {static_cast<int32_t>(at.x), static_cast<int32_t>(-at.y)};
    }
    int16_t PointUnder(TVec2) const override { return -1; }
    TFigureModel& Figure() override { return figure; }
    THistory& History() override { return history; }
    // Returning itself is what makes a tool's commit arrive in Committed below.
    TStepSite& StepSite() override { return *this; }
    void InvalidateLayer(int) override { ++invalidated; }
    void ShowCode(int16_t) override {}
    bool Modified() const override { return modified; }
    void SetModified(bool on) override { modified = on; }
    int16_t Execute(TStep&, bool) override { return 0; }
    void Committed(TCommitPolicy policy) override { commits.push_back(policy); }
    std::vector<TCommitPolicy> commits;

    TLabelHit TextLabelAt(TPoint) const override { return {}; }
    int16_t PointLabelAt(TPoint) const override { return labelUnder; }
    int MeasureAt(TPoint) const override { return -1; }
    // Offset and size are written only when there is a picture; with -1 the caller's values are
    // left untouched.
    int32_t PictureAt(TPoint, TPoint* offset, TSize* size) const override {
        if (pictureUnder < 0) return -1;
        *offset = pictureGrab;
        *size = {40, 30};
        return pictureUnder;
    }
    int16_t PointNearPixel(TPoint) const override { return -1; }
    // The right and bottom limits are exclusive: y 499 is inside and y 500 is outside.
    bool InDrawingArea(TPoint p) const override { return p.x >= 0 && p.y >= 0 && p.x < 500 && p.y < 500; }
    bool LabelBoxLands(TPoint p) const override { return InDrawingArea(p); }
    TLabelList& Measures() override { return measures; }
    const TTextLabel& TextLabel(int) const override { return text; }
    bool MoveTextLabel(int, TPoint) override { return true; }
    bool MoveMeasure(int, TPoint) override { return true; }
    // Records the requested corner and reports success, but does not change where PictureAt finds
    // the picture, so each press starts from the same place.
    bool MovePicture(int32_t, TPoint topLeft) override {
        picturesMoved.push_back(topLeft);
        return true;
    }
    void EditPicture(TPoint pixel) override { pastes.push_back(pixel); }
    void DrawPointCoordinates(TDeviceContext&, int16_t, TPoint) override {}
    // Logs the question before answering, so the log shows the order of the attempts, including
    // those that found nothing.
    bool RenamePointAt(TPoint) override {
        asked.push_back("rename");
        return pointLabelThere;
    }
    bool AttachMeasureAt(TPoint) override {
        asked.push_back("attach");
        return measureThere;
    }
    void EditTextLabel(TPoint) override { asked.push_back("text label"); }
};

// Builds the world position by the same rule as WorldAt, so the two halves of the input agree.
TToolInput At(int x, int y) {
    return {{x, y}, {Real(x), Real(-y)}};
}

} // namespace

TEST(EngineMouseTools, APointLabelFollowsTheMouseAndACancelPutsItBack) {
    THostStub host;
    host.figure.AddPoint(0, 0, 0, -1);
    // A starting offset other than zero lets the test tell a cancel that restores the old value
    // from one that merely clears it.
    host.figure.attrs[0].offsetX = 3;
    host.labelUnder = 0;
    std::unique_ptr<TMouseTool> tool = MakeTextModeTool(host, MouseModeText);
    ASSERT_TRUE(tool->Press(At(100, 100)));
    EXPECT_EQ(tool->Subject(), TToolSubject::PointLabel);
    tool->Move(At(110, 95));
    tool->Move(At(130, 90));
    // The offset is the starting value plus the whole distance from the press: 3 + (130 - 100) =
    // 33, and 0 + (90 - 100) = -10. Adding up each move's distance from the press would give 43
    // instead.
    EXPECT_EQ(host.figure.attrs[0].offsetX, 33);
    EXPECT_EQ(host.figure.attrs[0].offsetY, -10);
    // The offset is the document's once the button is let go: the moves mark nothing.
    EXPECT_FALSE(host.modified);
    tool->Cancel();
    EXPECT_EQ(host.figure.attrs[0].offsetX, 3);
    EXPECT_EQ(host.figure.attrs[0].offsetY, 0);
    EXPECT_FALSE(host.modified);
    // A cancelled drag must leave no step behind.
    EXPECT_TRUE(host.commits.empty());
    // Released, the drag is committed once, as a mouse step, and marks the document.
    tool = MakeTextModeTool(host, MouseModeText);
    ASSERT_TRUE(tool->Press(At(100, 100)));
    tool->Move(At(104, 100));
    tool->Release(At(104, 100));
    // The drag starts from the restored offset, so 3 + 4 = 7.
    EXPECT_EQ(host.figure.attrs[0].offsetX, 7);
    EXPECT_TRUE(host.modified);
    EXPECT_EQ(host.commits, std::vector<TCommitPolicy>{TCommitPolicy::RedrawAtOnce});
    host.modified = false;
    host.commits.clear();
    // Offsets stop at the ends of their 16 bits.
    tool = MakeTextModeTool(host, MouseModeText);
    ASSERT_TRUE(tool->Press(At(0, 0)));
    // From 7 the sum would be 40007 across and -40000 down, both beyond a 16-bit integer. They
    // must stop at the limits, because wrapping round would throw the label to the opposite side.
    tool->Move(At(40000, -40000));
    EXPECT_EQ(host.figure.attrs[0].offsetX, 32767);
    EXPECT_EQ(host.figure.attrs[0].offsetY, -32768);
    // Nothing under the press: no tool holds the mouse.
    host.labelUnder = -1;
    EXPECT_FALSE(MakeTextModeTool(host, MouseModeText)->Press(At(5, 5)));
}

TEST(EngineMouseTools, APictureLandsWhereTheButtonIsReleasedInsideTheArea) {
    THostStub host;
    host.pictureUnder = 7;
    // The expected corner is the release point minus the grab offset: (205 - 5, 304 - 4) gives
    // (200, 300). Releasing at (15, 14) gives the old corner (10, 10), which counts as no move.
    struct {
        TPoint release;
        std::vector<TPoint> moved;
    } cases[] = {
        {{205, 304}, {{200, 300}}}, // the grab offset kept
        {{15, 14}, {}},             // where it was taken
        {{-1, 300}, {}},            // outside the drawing area
        {{205, 500}, {}},
    };
    for (const auto& c : cases) {
        // One host serves all the cases, so what it recorded is cleared between them.
        host.picturesMoved.clear();
        std::unique_ptr<TMouseTool> tool = MakePictureTool(host, MouseModePaste);
        ASSERT_TRUE(tool->Press(At(15, 14)));
        EXPECT_EQ(tool->Held(), 7);
        tool->Move(At(c.release.x, c.release.y));
        EXPECT_TRUE(host.picturesMoved.empty()) << "nothing moves before the release";
        tool->Release(At(c.release.x, c.release.y));
        EXPECT_EQ(host.picturesMoved, c.moved);
        // A picture that moved is committed once; one that stays commits nothing.
        EXPECT_EQ(host.commits.size(), c.moved.size());
        EXPECT_EQ(host.modified, !c.moved.empty());
        host.commits.clear();
        host.modified = false;
    }
    // Beside every picture the press pastes there and holds nothing.
    host.pictureUnder = -1;
    EXPECT_FALSE(MakePictureTool(host, MouseModePaste)->Press(At(60, 70)));
    // The extra parentheses keep the preprocessor from splitting the macro's argument at the comma
    // inside the braces.
    EXPECT_EQ(host.pastes, (std::vector<TPoint>{{60, 70}}));
}

TEST(EngineMouseTools, TheTextModesRightPressRenamesElseAttachesElseEditsATextLabel) {
    // The attempts go in a fixed order and stop at the first that succeeds. With both a label and
    // a measure under the mouse only the rename is asked for, and the text label editor opens when
    // both have declined.
    struct {
        bool label, measure;
        std::vector<std::string> asked;
    } cases[] = {
        {true, true, {"rename"}},
        {true, false, {"rename"}},
        {false, true, {"rename", "attach"}},
        {false, false, {"rename", "attach", "text label"}},
    };
    for (const auto& c : cases) {
        THostStub host;
        host.pointLabelThere = c.label;
        host.measureThere = c.measure;
        MakeTextModeTool(host, MouseModeText)->PressRight(At(20, 30));
        EXPECT_EQ(host.asked, c.asked) << c.label << c.measure;
        // The tool itself asks for no redraw, whichever of the three requests it ends with.
        EXPECT_EQ(host.invalidated, 0);
    }
}

TEST(EngineMouseTools, ThePasteModesRightPressEditsOrPastesEvenOverAPicture) {
    THostStub host;
    // The press lands on a picture, yet the right button must go to the edit request and not start
    // a drag.
    host.pictureUnder = 7;
    MakePictureTool(host, MouseModePaste)->PressRight(At(15, 14));
    EXPECT_EQ(host.pastes, (std::vector<TPoint>{{15, 14}}));
    EXPECT_TRUE(host.picturesMoved.empty());
}

TEST(EngineMouseTools, AToolWithItsOwnRightPressKeepsItsLeftButton) {
    THostStub host;
    host.pictureUnder = 7;
    // The callback refers to this list, so it is declared before the tool and outlives it.
    std::vector<TPoint> rights;
    std::unique_ptr<TMouseTool> tool = WithRightPress(
        MakePictureTool(host, MouseModePaste), [&](const TToolInput& in) { rights.push_back(in.pixel); });
    tool->PressRight(At(3, 4));
    EXPECT_EQ(rights, (std::vector<TPoint>{{3, 4}}));
    EXPECT_TRUE(host.pastes.empty()) << "the inner tool's own right press is replaced";
    // The left button still reaches the inner tool after a right press, with the picture as its
    // subject.
    ASSERT_TRUE(tool->Press(At(15, 14)));
    EXPECT_EQ(tool->Subject(), TToolSubject::Picture);
    EXPECT_EQ(tool->Held(), 7);
    tool->Move(At(25, 24));
    tool->Release(At(25, 24));
    // The wrapper passes move and release through unchanged: (25 - 5, 24 - 4) gives (20, 20).
    EXPECT_EQ(host.picturesMoved, (std::vector<TPoint>{{20, 20}}));
    // No inner tool: the left press holds nothing.
    std::unique_ptr<TMouseTool> rightOnly = WithRightPress(nullptr, [](const TToolInput&) {});
    // With a null inner tool the left press has to be refused, not forwarded.
    EXPECT_FALSE(rightOnly->Press(At(1, 1)));
    EXPECT_EQ(rightOnly->Subject(), TToolSubject::None);
}
