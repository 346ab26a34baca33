// The mouse-tool layer in the plane window: every mode's press, moves and release
// go through the tool rows and make the steps the mode makes; the picture drag of
// the paste mode; a tool cancelled in the middle of a drag leaves the figure, the
// history, the modified mark and the view as they were at the press.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "plane/support/PlaneTestWin.h"
#include "plane/tools/PlaneTools.h"
#include "platform/DcRecording.h"
#include "support/ScriptedMessages.h"
#include "support/WindowPictures.h"

using namespace kv;

namespace {

class TToolWin : public kvtest::TPlaneTestWin {
public:
    explicit TToolWin(bool hyperbolic = false) : TPlaneTestWin(hyperbolic) { kvtest::Script().Clear(); }

    void Press(TPoint p) { EvLButtonDown(Info(p, TMouseButton::Left, true)); }
    void MoveTo(TPoint p) { EvMouseMove(Info(p, TMouseButton::None, true)); }
    void Release(TPoint p) { EvLButtonUp(Info(p, TMouseButton::Left, false)); }
    void Drag(TPoint from, TPoint to) {
        Press(from);
        for (int i = 1; i <= 3; ++i)
            MoveTo({from.x + (to.x - from.x) * i / 3, from.y + (to.y - from.y) * i / 3});
        Release(to);
    }
    void Escape() { EvKeyDown(TKeyChord{KeyEscape, 0}); }

    int16_t FreePoint(Real x, Real y) {
        TFigureModel& f = Figure();
        f.points[f.LastPoint() + 1] = {x, y};
        EXPECT_EQ(RunStep(121, {FreeLabelCode()}), 0);
        return f.LastPoint();
    }
    // A picture of w x h pixels with its top-left corner at the pixel.
    void AddPicture(TPoint topLeft, int w, int h) { kvtest::AddPictureAtPixel(*this, topLeft, w, h); }
    TRect PictureRect(size_t i) const {
        const TPictureNode& p = Pictures()[i];
        return WorldRectToPixels(p.xLeft, p.xRight, p.yBottom, p.yTop);
    }
};

std::vector<int16_t> TypesFrom(const THistory& h, int first) {
    std::vector<int16_t> types;
    for (int i = first; i < h.Count(); ++i)
        types.push_back(h[i].type);
    return types;
}

// Everything a drag may touch, to compare before and after.
struct TSnapshot {
    std::vector<TVec2> points;
    std::vector<Real> parameters;
    std::vector<int> offsets;
    std::vector<uint8_t> labels;
    std::vector<Real> measures;
    int steps = 0;
    bool modified = false;
    TVec2 centre;

    explicit TSnapshot(TToolWin& w) {
        const TFigureModel& f = w.Figure();
        for (int i = 0; i <= f.LastPoint(); ++i) {
            points.push_back(f.points[i]);
            parameters.push_back(f.defs[i].parameter);
            offsets.push_back(f.attrs[i].offsetX);
            offsets.push_back(f.attrs[i].offsetY);
            labels.push_back(f.attrs[i].labelShown);
        }
        for (const TTextLabel& m : f.measures) {
            measures.push_back(m.xLeft);
            measures.push_back(m.yTop);
            measures.push_back(m.attachment);
        }
        steps = w.History().Count();
        modified = w.IsModified();
        centre = w.ViewState().centre;
    }
};

void ExpectSame(const TSnapshot& a, const TSnapshot& b) {
    ASSERT_EQ(a.points.size(), b.points.size());
    for (size_t i = 0; i < a.points.size(); ++i) {
        EXPECT_EQ(a.points[i].x, b.points[i].x) << "point " << i;
        EXPECT_EQ(a.points[i].y, b.points[i].y) << "point " << i;
        EXPECT_EQ(a.parameters[i], b.parameters[i]) << "point " << i;
    }
    EXPECT_EQ(a.offsets, b.offsets);
    EXPECT_EQ(a.labels, b.labels);
    EXPECT_EQ(a.measures, b.measures);
    EXPECT_EQ(a.steps, b.steps);
    EXPECT_EQ(a.modified, b.modified);
    EXPECT_NEAR(a.centre.x, b.centre.x, 1e-15L);
    EXPECT_NEAR(a.centre.y, b.centre.y, 1e-15L);
}

} // namespace

// --- the tool rows ------------------------------------------------------------------------------

TEST(PlaneTools, EveryModeOfTheMenuHasItsRow) {
    // The plane's own modes, and the text and paste modes from the engine's rows.
    for (int16_t mode : {120, 121, 122, 125, 126, 127, 128})
        EXPECT_NE(FindToolRow(PlaneToolRows(), mode), nullptr) << mode;
    for (int16_t mode : {123, 124}) {
        EXPECT_EQ(FindToolRow(PlaneToolRows(), mode), nullptr) << mode;
        EXPECT_NE(FindToolRow(EngineToolRows(), mode), nullptr) << mode;
    }
}

TEST(PlaneTools, APressMoveAndReleaseMakeTheModesSteps) {
    // A at (-2, -1) and B at (2, 1), 50 pixels a unit around (250, 250).
    const TPoint a{150, 300}, b{350, 200}, empty{250, 100};
    struct Case {
        const char* what;
        int16_t mode;
        TPoint from, to;
        std::vector<int16_t> steps; // appended to the history
        bool modified;
    } cases[] = {
        {"segment", 120, a, b, {111}, true},
        {"ray", 127, a, b, {117}, true},
        {"line", 128, a, b, {116}, true},
        {"circle", 121, a, b, {91}, true},
        {"circle to empty space", 121, a, empty, {121, 91}, true},
        {"segment to empty space", 120, a, empty, {}, false},
        {"point drag", 122, a, empty, {}, true},
        {"rotation", 126, a, empty, {}, true},
        {"coordinates", 125, a, empty, {}, false},
        {"point label", 123, a, empty, {}, true},
        {"picture", 124, {60, 60}, {100, 80}, {}, true},
        {"press on nothing", 122, empty, a, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TToolWin w;
        const int16_t pa = w.FreePoint(-2, -1);
        const int16_t pb = w.FreePoint(2, 1);
        w.Figure().attrs[pa].labelShown = 0;
        w.AddPicture({50, 50}, 40, 30);
        if (c.mode == 123) {
            // The label's box, as the paint leaves it, under the press.
            TPointAttr& at = w.Figure().attrs[pa];
            at.labelShown = 1;
            at.boxLeft = -10, at.boxTop = -10, at.boxWidth = 20, at.boxHeight = 20;
        }
        w.OptionCommands().CmMouseMode(c.mode);
        w.SetModified(false);
        const int before = w.History().Count();
        w.Drag(c.from, c.to);
        EXPECT_EQ(w.CurrentMouseTool(), nullptr);
        EXPECT_EQ(TypesFrom(w.History(), before), c.steps);
        EXPECT_EQ(w.IsModified(), c.modified);
        const TFigureModel& f = w.Figure();
        if (c.steps == std::vector<int16_t>{111} || c.steps == std::vector<int16_t>{91}) {
            EXPECT_EQ(w.History()[before].refs[0], pa);
            EXPECT_EQ(w.History()[before].refs[1], pb);
        }
        if (c.mode == 122) {
            const TVec2 to = f.points[pa];
            EXPECT_NEAR(to.x, c.from == a ? 0 : -2, 1e-12L);
            EXPECT_NEAR(to.y, c.from == a ? 3 : -1, 1e-12L);
        }
        if (c.mode == 126) {
            // About the origin, A keeps its distance and turns towards (0, 3).
            const TVec2 p = f.points[pa];
            EXPECT_NEAR(std::hypot(static_cast<double>(p.x), static_cast<double>(p.y)), std::sqrt(5.0), 1e-9);
            EXPECT_NEAR(static_cast<double>(p.x), 0, 1e-9);
            EXPECT_GT(p.y, 0);
        }
        if (c.mode == 123) {
            EXPECT_EQ(f.attrs[pa].offsetX, 100);
            EXPECT_EQ(f.attrs[pa].offsetY, -200);
        }
        if (c.mode == 124) {
            EXPECT_EQ(w.PictureRect(0), (TRect{90, 70, 130, 100}));
        }
    }
}

// --- the picture drag ---------------------------------------------------------------------------

TEST(PlaneTools, ThePasteModeDragsAnEmbeddedPictureWithTheMouse) {
    TToolWin w;
    w.FreePoint(0, 0);
    w.AddPicture({100, 100}, 80, 40);
    w.OptionCommands().CmMouseMode(MouseModePaste);
    w.SetModified(false);

    // While the button is held the picture stays; a dotted box shows where it lands.
    w.Press({110, 120});
    ASSERT_NE(w.CurrentMouseTool(), nullptr);
    EXPECT_EQ(w.CurrentMouseTool()->Subject(), TToolSubject::Picture);
    w.MoveTo({210, 320});
    EXPECT_EQ(w.PictureRect(0), (TRect{100, 100, 180, 140}));
    TRecordingDc dc;
    w.DrawTopLayer(dc, -1);
    int boxes = 0;
    for (const TDcRecord& r : dc.Records())
        if (r.op == TDcOp::Rectangle && r.state.pen.style == TPenStyle::Dot) {
            ++boxes;
            EXPECT_EQ(r.box.left, 200);
            EXPECT_EQ(r.box.top, 300);
        }
    EXPECT_EQ(boxes, 1);
    EXPECT_FALSE(w.IsModified());
    w.Release({210, 320});
    EXPECT_EQ(w.PictureRect(0), (TRect{200, 300, 280, 340}));
    EXPECT_TRUE(w.IsModified());
    TRecordingDc after;
    w.DrawTopLayer(after, -1);
    for (const TDcRecord& r : after.Records())
        EXPECT_FALSE(r.op == TDcOp::Rectangle && r.state.pen.style == TPenStyle::Dot);

    // Let go outside the drawing area, or where it was taken, the picture stays and
    // the document is not marked.
    w.SetModified(false);
    w.Drag({205, 305}, {-40, 305});
    EXPECT_EQ(w.PictureRect(0), (TRect{200, 300, 280, 340}));
    w.Drag({205, 305}, {205, 305});
    EXPECT_EQ(w.PictureRect(0), (TRect{200, 300, 280, 340}));
    EXPECT_FALSE(w.IsModified());
    // In the other modes the press does not move it.
    w.OptionCommands().CmMouseMode(MouseModeDragPoints);
    w.Drag({205, 305}, {100, 100});
    EXPECT_EQ(w.PictureRect(0), (TRect{200, 300, 280, 340}));
    // It moves back with the mouse.
    w.OptionCommands().CmMouseMode(MouseModePaste);
    w.Drag({205, 305}, {105, 105});
    EXPECT_EQ(w.PictureRect(0), (TRect{100, 100, 180, 140}));
}

// --- cancelling ---------------------------------------------------------------------------------

TEST(PlaneTools, ACancelledDragLeavesEverythingAsItWas) {
    struct Case {
        const char* what;
        bool hyperbolic;
        int16_t mode;
        int which; // 0 a free point, 1 the point on the segment, 2 the intersection, 3 a label, 4 a text
    } cases[] = {
        {"free point", false, 122, 0},         {"free point, disk", true, 122, 0},
        {"point on a segment", false, 122, 1}, {"point on a segment, disk", true, 122, 1},
        {"the intersection", false, 122, 2},   {"the intersection, disk", true, 122, 2},
        {"rotation", false, 126, 0},           {"rotation, disk", true, 126, 0},
        {"rubber band", false, 120, 0},        {"circle band", false, 121, 0},
        {"point label", false, 123, 3},        {"measurement text", false, 123, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TToolWin w(c.hyperbolic);
        const Real s = c.hyperbolic ? 0.15L : 1;
        const int16_t p1 = w.FreePoint(-3 * s, -2 * s), p2 = w.FreePoint(3 * s, 2 * s);
        const int16_t p3 = w.FreePoint(-3 * s, 2 * s), p4 = w.FreePoint(3 * s, -2 * s);
        ASSERT_EQ(w.RunStep(116, {p1, p2}), 0);
        const int16_t line = w.Figure().LastSegment();
        ASSERT_EQ(w.RunStep(111, {p3, p4}), 0);
        const int16_t segment = w.Figure().LastSegment();
        ASSERT_EQ(w.RunStep(103, {p1, p2, p3, p4, line, segment}), 0);
        const int16_t crossing = w.Figure().LastPoint();
        w.Figure().defs[crossing + 1].parameter = 0.25L;
        ASSERT_EQ(w.RunStep(201, {p3, p4, segment}), 0);
        const int16_t onSegment = w.Figure().LastPoint();
        w.AddMeasure("1+1", 0, true);
        // The text's box, as a paint leaves it: 1 x 0.5 units at (1, -1) from its anchor.
        TTextLabel& text = w.Figure().measures[0];
        text.xLeft = 1, text.xRight = 2, text.yTop = -1, text.yBottom = -1.5L;
        TPointAttr& label = w.Figure().attrs[p1];
        label.labelShown = 1;
        label.boxLeft = -6, label.boxTop = -6, label.boxWidth = 12, label.boxHeight = 12;
        const TTextLabel& m = w.Measures()[0];
        const TVec2 o = w.MeasureAnchor(m.attachment);

        const int16_t point = c.which == 1 ? onSegment : c.which == 2 ? crossing : p1;
        TPoint from = w.PixelOf(w.Figure().points[point]);
        if (c.which == 4) from = {w.PixelOfX(o.x + 1.5L), w.PixelOfY(o.y - 1.25L)};
        w.OptionCommands().CmMouseMode(c.mode);
        w.SetModified(false);
        const TSnapshot before(w);
        w.Press(from);
        ASSERT_NE(w.CurrentMouseTool(), nullptr);
        w.MoveTo({from.x + 20, from.y - 15});
        w.MoveTo({from.x + 35, from.y + 10});
        w.Escape();
        EXPECT_EQ(w.CurrentMouseTool(), nullptr);
        EXPECT_FALSE(w.Dragging());
        ExpectSame(before, TSnapshot(w));
        // The release that follows makes nothing.
        w.Release({from.x + 35, from.y + 10});
        ExpectSame(before, TSnapshot(w));
    }
}

TEST(PlaneTools, ANewDocumentOrARefusedKeyEndsNothingItShouldNot) {
    TToolWin w;
    const int16_t a = w.FreePoint(1, 1);
    w.OptionCommands().CmMouseMode(MouseModeDragPoints);
    const TPoint from = w.PixelOf(w.Figure().points[a]);
    // Keys other than Escape leave the drag running.
    w.Press(from);
    EXPECT_FALSE(w.EvKeyDown(TKeyChord{KeySpace, 0}));
    EXPECT_NE(w.CurrentMouseTool(), nullptr);
    w.MoveTo({from.x + 50, from.y});
    // A new document ends it before the figure goes; the moves after reach nothing.
    w.ClearDocument();
    EXPECT_EQ(w.CurrentMouseTool(), nullptr);
    EXPECT_FALSE(w.Dragging());
    w.MoveTo({from.x + 80, from.y});
    w.Release({from.x + 80, from.y});
    EXPECT_EQ(w.History().Count(), 0);
    EXPECT_EQ(w.Figure().LastPoint(), -1);
}

TEST(PlaneTools, TheCoordinatesModeWritesThePointsCoordinatesBesideTheMouseWhileHeld) {
    TToolWin w;
    const int16_t a = w.FreePoint(1.5L, -2);
    w.Figure().attrs[a].labelShown = 0;
    w.OptionCommands().CmMouseMode(MouseModeCoordinates);
    auto texts = [&w] {
        TRecordingDc dc;
        w.DrawTopLayer(dc, -1);
        std::vector<TDcRecord> out;
        for (const TDcRecord& r : dc.Records())
            if (r.op == TDcOp::TextOut) out.push_back(r);
        return out;
    };
    EXPECT_TRUE(texts().empty());
    const TPoint at = w.PixelOf(w.Figure().points[a]);
    w.Press(at);
    w.MoveTo({at.x + 40, at.y + 30});
    const std::vector<TDcRecord> shown = texts();
    ASSERT_EQ(shown.size(), 1u);
    // "(1.5,-2)" in the window's number format, its bottom at the mouse.
    EXPECT_EQ(shown[0].text.front(), '(');
    EXPECT_NE(shown[0].text.find("1.5"), std::string::npos) << shown[0].text;
    EXPECT_NE(shown[0].text.find("-2"), std::string::npos) << shown[0].text;
    EXPECT_NEAR(shown[0].box.bottom, at.y + 30, 1);
    EXPECT_EQ(w.History().Count(), 1);
    w.Release({at.x + 40, at.y + 30});
    EXPECT_TRUE(texts().empty());
}
