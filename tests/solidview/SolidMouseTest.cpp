// The mouse of the solid window, through synthesised button events on the real
// window: mode 122's left button hands the point under the mouse to the coordinates
// dialog (a typed point: code 104), mode 125 shows coordinates while held and its
// right button recentres the view, modes 123 and 124 reach the text and picture
// tools and editors, and no mode turns the figure or moves a point by dragging.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/DcRecording.h"
#include "support/ScriptedMessages.h"
#include "support/SolidWinRig.h"
#include "support/WindowPictures.h"

using namespace kv;
using kvtest::Script;

namespace {

class TSolidMouseWin : public kvtest::TSolidRigWin {
public:
    TSolidMouseWin() {
        Cleared();
        kvtest::SolidSampleFigure(*this);
        FitViewToFigure(true);
        ProjectPoints(-1);
        Script().Clear();
    }

    void Press(TPoint p) { EvLButtonDown(MouseAt(p, TMouseButton::Left, true, false)); }
    void MoveTo(TPoint p) { EvMouseMove(MouseAt(p, TMouseButton::None, true, false)); }
    void Release(TPoint p) { EvLButtonUp(MouseAt(p, TMouseButton::Left, false, false)); }
    void RightClick(TPoint p) { EvRButtonDown(MouseAt(p, TMouseButton::Right, false, true)); }
    void Drag(TPoint from, TPoint to) {
        Press(from);
        for (int i = 1; i <= 4; ++i)
            MoveTo({from.x + (to.x - from.x) * i / 4, from.y + (to.y - from.y) * i / 4});
        Release(to);
    }
    void Mode(int16_t mode) { ASSERT_TRUE(Command(mode)); }

    TPoint PixelOfPoint(int i) const { return {Figure().screenX[i], Figure().screenY[i]}; }
    // A defined point of the group kind asked for (negative or not) that is the first
    // point within 5 pixels of its own pixel, so that a click there takes it.
    int16_t ClickablePoint(bool typed) const {
        const TFigureModel& f = Figure();
        for (int i = 0; i <= f.LastPoint(); ++i) {
            if (!f.defined[i] || (f.defs[i].group < 0) != typed) continue;
            TVec2 at;
            PixelToWorld(PixelOfPoint(i), &at);
            if (PointNear(at.x, at.y, 5 * ViewState().unitsPerPixelX) == i) return static_cast<int16_t>(i);
        }
        return -1;
    }
    // A pixel of the drawing area with no point within 20 pixels.
    TPoint EmptyPixel() const {
        const TFigureModel& f = Figure();
        for (int y = 20; y < 480; y += 10)
            for (int x = 20; x < 480; x += 10) {
                bool clear = true;
                for (int i = 0; i <= f.LastPoint() && clear; ++i)
                    clear =
                        !f.defined[i] || std::abs(f.screenX[i] - x) > 20 || std::abs(f.screenY[i] - y) > 20;
                if (clear) return {x, y};
            }
        ADD_FAILURE() << "no empty pixel";
        return {};
    }
    // A picture of w x h pixels with its top-left corner at the pixel.
    void AddPicture(TPoint topLeft, int w, int h) { kvtest::AddPictureAtPixel(*this, topLeft, w, h); }

private:
    static TMouseInfo MouseAt(TPoint p, TMouseButton button, bool left, bool right) {
        TMouseInfo m;
        m.x = p.x;
        m.y = p.y;
        m.button = button;
        m.leftDown = left;
        m.rightDown = right;
        return m;
    }
};

// Every point's coordinates.
std::vector<TVec3> SolidMouseCoordinates(const TFigureModel& f) {
    std::vector<TVec3> out;
    for (int i = 0; i <= f.LastPoint(); ++i)
        out.push_back(f.points3[i]);
    return out;
}

bool SolidMouseSame(const std::vector<TVec3>& a, const std::vector<TVec3>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].x != b[i].x || a[i].y != b[i].y || a[i].z != b[i].z) return false;
    return true;
}

bool SolidMouseNear(Real a, Real b, Real tol) {
    return fabsl(a - b) <= tol;
}

bool SolidMouseAsked(const char* dialog) {
    for (const TInteractionRecord& r : Script().Records())
        if (r.kind == TInteractionRecord::Kind::Dialog && r.name == dialog) return true;
    return false;
}

} // namespace

// --- mode 122 ------------------------------------------------------------------------------------

TEST(SolidMouse, TheMovePointsModeHandsThePointUnderTheMouseToTheCoordinatesDialog) {
    struct Case {
        const char* name;
        bool typed;     // a point typed by its coordinates (negative group)
        bool freeGroup; // its group set to 0, as a free point's
        bool dialog;    // the coordinates dialog shows it
    };
    const Case cases[] = {
        {"typed point: cannot be moved", true, false, false},
        {"vertex of the cube's group", false, false, true},
        {"free point (group 0)", false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TSolidMouseWin w;
        w.Mode(MouseModeDragPoints);
        const int16_t p = w.ClickablePoint(c.typed);
        ASSERT_GE(p, 0);
        if (c.freeGroup) w.Figure().defs[p].group = 0;
        const int before = kvtest::CountMessages(CodeCannotMove);
        w.Press(w.PixelOfPoint(p));
        // The press acts at once and holds nothing: the release and a drag move nothing.
        EXPECT_EQ(w.CurrentMouseTool(), nullptr);
        w.Release(w.PixelOfPoint(p));
        EXPECT_EQ(kvtest::CountMessages(CodeCannotMove), before + (c.dialog ? 0 : 1));
        if (c.dialog) {
            ASSERT_NE(w.CoordDialog(), nullptr);
            EXPECT_EQ(w.CoordDialog()->Point(), p);
        } else {
            EXPECT_EQ(w.CoordDialog(), nullptr);
        }
    }
}

TEST(SolidMouse, TheMovePointsModeIgnoresAClickAwayFromThePoints) {
    TSolidMouseWin w;
    w.Mode(MouseModeDragPoints);
    w.Press(w.EmptyPixel());
    w.Release(w.EmptyPixel());
    EXPECT_EQ(w.CoordDialog(), nullptr);
    EXPECT_EQ(kvtest::CountMessageBoxes(), 0);
}

// The right button of mode 122 still edits the formulas of a typed point.
TEST(SolidMouse, TheMovePointsModesRightButtonEditsATypedPoint) {
    TSolidMouseWin w;
    w.Mode(MouseModeDragPoints);
    const int16_t p = w.ClickablePoint(true);
    ASSERT_GE(p, 0);
    Script().AnswerDialog("XYZEDIT").Type(211, "4").Press(IdOk);
    w.RightClick(w.PixelOfPoint(p));
    EXPECT_TRUE(SolidMouseAsked("XYZEDIT"));
    EXPECT_TRUE(SolidMouseNear(w.Figure().points3[p].x, 4, 1e-18L));
}

// While the figure turns, mode 122's right button edits nothing; the other modes'
// right buttons act as ever (the coordinates mode recentres the view).
TEST(SolidMouse, WhileTheFigureTurnsOnlyTheMovePointsModesRightButtonRests) {
    struct Case {
        int16_t mode;
        bool asked, recentred;
    };
    const Case cases[] = {
        {MouseModeDragPoints, false, false},
        {MouseModeCoordinates, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        TSolidMouseWin w;
        w.Mode(c.mode);
        const int16_t p = w.ClickablePoint(true);
        ASSERT_GE(p, 0);
        ASSERT_TRUE(w.Rotation().Start());
        Script().AnswerDialog("XYZEDIT").Press(IdCancel);
        const TViewState before = w.ViewState();
        w.RightClick(w.PixelOfPoint(p));
        EXPECT_EQ(SolidMouseAsked("XYZEDIT"), c.asked);
        EXPECT_EQ(w.ViewState().xmin != before.xmin || w.ViewState().ymin != before.ymin, c.recentred);
        w.Rotation().Stop();
    }
}

// --- mode 125 ------------------------------------------------------------------------------------

TEST(SolidMouse, TheCoordinatesModeShowsThePointsCoordinatesWhileHeld) {
    TSolidMouseWin w;
    w.Mode(MouseModeCoordinates);
    const int16_t p = w.ClickablePoint(true);
    ASSERT_GE(p, 0);
    auto texts = [&w] {
        TRecordingDc dc;
        w.DrawTopLayer(dc, -1);
        std::vector<std::string> out;
        for (const TDcRecord& r : dc.Records())
            if (r.op == TDcOp::TextOut && !r.text.empty() && r.text.front() == '(') out.push_back(r.text);
        return out;
    };
    EXPECT_TRUE(texts().empty());
    const TPoint at = w.PixelOfPoint(p);
    w.Press(at);
    EXPECT_EQ(w.CoordsShownPoint(), p);
    w.MoveTo({at.x + 30, at.y + 20});
    const std::vector<std::string> shown = texts();
    ASSERT_EQ(shown.size(), 1u);
    // Point A of the sample is typed at (3, 0, 0): all three coordinates.
    const TVec3 q = w.Figure().points3[p];
    EXPECT_EQ(std::count(shown[0].begin(), shown[0].end(), ','), 2) << shown[0];
    EXPECT_NE(shown[0].find(w.FormatNumber(q.x)), std::string::npos) << shown[0];
    w.Release({at.x + 30, at.y + 20});
    EXPECT_EQ(w.CoordsShownPoint(), -1);
    EXPECT_TRUE(texts().empty());
}

TEST(SolidMouse, TheCoordinatesModesRightButtonRecentresTheViewAndReprojects) {
    TSolidMouseWin w;
    w.Mode(MouseModeCoordinates);
    w.SetModified(false);
    const int16_t p = w.ClickablePoint(false);
    ASSERT_GE(p, 0);
    const TViewState before = w.ViewState();
    TPoint pixel = w.PixelOfPoint(p);
    // Well off the centre, so that the view must move.
    pixel.x += pixel.x < 250 ? -30 : 30;
    TVec2 clicked;
    w.PixelToWorld(pixel, &clicked);
    w.RightClick(pixel);
    const TViewState& after = w.ViewState();
    const Real tol = 1e-12L * (1 + std::fabs(clicked.x) + std::fabs(clicked.y));
    EXPECT_TRUE(SolidMouseNear((after.xmin + after.xmax) / 2, clicked.x, tol));
    EXPECT_TRUE(SolidMouseNear((after.ymin + after.ymax) / 2, clicked.y, tol));
    EXPECT_TRUE(SolidMouseNear(after.xmax - after.xmin, before.xmax - before.xmin, tol));
    // Every point's pixel follows the new view.
    const TFigureModel& f = w.Figure();
    for (int i = 0; i <= f.LastPoint(); ++i) {
        if (!f.defined[i]) continue;
        TPoint expected;
        w.WorldToPixel(f.points[i], &expected);
        EXPECT_EQ(f.screenX[i], expected.x) << i;
        EXPECT_EQ(f.screenY[i], expected.y) << i;
    }
    EXPECT_NE(w.PixelOfPoint(p).x, pixel.x);
    EXPECT_TRUE(w.IsModified());
    // The other modes' right button leaves the view where it is.
    w.Mode(MouseModeDragPoints);
    const TViewState kept = w.ViewState();
    w.RightClick(w.EmptyPixel());
    EXPECT_EQ(w.ViewState().xmin, kept.xmin);
    EXPECT_EQ(w.ViewState().ymin, kept.ymin);
}

// --- modes 123 and 124 ---------------------------------------------------------------------------

TEST(SolidMouse, TheTextModeDragsAndRenamesLabelsAndWritesTexts) {
    TSolidMouseWin w;
    w.Mode(MouseModeText);
    const int16_t p = w.ClickablePoint(false);
    ASSERT_GE(p, 0);
    // A label box beside the point, as drawing it would leave it.
    TPointAttr& a = w.Figure().attrs[p];
    a.labelShown = 1;
    a.boxLeft = 6, a.boxTop = -20, a.boxWidth = 14, a.boxHeight = 14;
    w.Figure().visible[p] = true;
    const TPoint label{w.PixelOfPoint(p).x + 12, w.PixelOfPoint(p).y - 13};
    ASSERT_EQ(w.LabelAtPixel(label), p);

    // The left button takes the label (the engine's text tool).
    w.Press(label);
    EXPECT_EQ(w.DraggedLabelPoint(), p);
    w.Release(label);
    EXPECT_EQ(w.DraggedLabelPoint(), -1);

    // The right button renames it.
    kvtest::AnswerPrompt("Q");
    w.RightClick(label);
    std::string name;
    w.Figure().LabelOf(p, name);
    EXPECT_EQ(name, "Q");

    // Away from labels and measurement texts: the text label editor.
    Script().Clear();
    Script().AnswerDialog("NEWTEXT").Press(IdCancel);
    w.RightClick(w.EmptyPixel());
    EXPECT_TRUE(SolidMouseAsked("NEWTEXT"));
}

TEST(SolidMouse, ThePasteModeDragsAndEditsPictures) {
    TSolidMouseWin w;
    w.Mode(MouseModePaste);
    const TPoint corner = w.EmptyPixel();
    w.AddPicture(corner, 10, 10);
    const TPoint inside{corner.x + 3, corner.y + 3};
    // The left button takes the picture (the engine's picture tool).
    w.Press(inside);
    ASSERT_NE(w.CurrentMouseTool(), nullptr);
    EXPECT_EQ(w.CurrentMouseTool()->Subject(), TToolSubject::Picture);
    w.Release(inside);
    // The right button opens the picture's editor.
    Script().AnswerDialog("METADLG").Press(IdCancel);
    w.RightClick(inside);
    EXPECT_TRUE(SolidMouseAsked("METADLG"));
}

// --- no drag turns or moves anything --------------------------------------------------------------

TEST(SolidMouse, NoModeTurnsTheFigureOrMovesAPointByDragging) {
    for (const int16_t mode : {MouseModeDragPoints, MouseModeText, MouseModePaste, MouseModeCoordinates}) {
        SCOPED_TRACE(mode);
        TSolidMouseWin w;
        w.Mode(mode);
        const std::vector<TVec3> points = SolidMouseCoordinates(w.Figure());
        const TVec3 observer = w.Camera().observer;
        const int steps = w.History().Count();
        const int16_t vertex = w.ClickablePoint(false);
        ASSERT_GE(vertex, 0);
        for (const TPoint from : {w.EmptyPixel(), w.PixelOfPoint(vertex)}) {
            w.Drag(from, {from.x + 60, from.y + 40});
            EXPECT_EQ(w.CurrentMouseTool(), nullptr);
        }
        EXPECT_TRUE(SolidMouseSame(SolidMouseCoordinates(w.Figure()), points));
        EXPECT_TRUE(w.Camera().observer.x == observer.x && w.Camera().observer.y == observer.y &&
                    w.Camera().observer.z == observer.z);
        EXPECT_EQ(w.History().Count(), steps);
    }
}
