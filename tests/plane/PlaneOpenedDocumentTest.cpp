// A document opened from a file behaves as a new one for what comes after: points
// made in it get the new-document point records and are drawn, its graph window gets
// the new document's place and look, and opening it changes nothing the user would
// be asked to save.

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <string>

#include "engine/win/GraphWin.h"
#include "plane/support/PlaneTestWin.h"
#include "platform/DcRecording.h"
#include "support/ScriptedMessages.h"

using namespace kv;
using kvtest::TPlaneTestWin;

namespace {

struct TGeometryCase {
    const char* name;
    bool hyperbolic;
    bool halfPlane;
};
constexpr TGeometryCase GeometryCases[] = {
    {"euclidean", false, false},
    {"disk", true, false},
    {"half-plane", true, true},
};

class TOpenWin : public TPlaneTestWin {
public:
    using TPlaneTestWin::TPlaneTestWin;
    TPoint PixelOf(TVec2 p) const {
        TPoint q;
        WorldToPixel(p, &q);
        return q;
    }
    void RightClick(TVec2 p) {
        TMouseInfo m;
        const TPoint q = PixelOf(p);
        m.x = q.x;
        m.y = q.y;
        m.button = TMouseButton::Right;
        m.rightDown = true;
        EvRButtonDown(m);
    }
    // A free point made by its step at (x, y).
    int16_t FreePoint(Real x, Real y) {
        TFigureModel& f = Figure();
        f.points[f.LastPoint() + 1] = {x, y};
        EXPECT_EQ(RunStep(121, {FreeLabelCode()}), 0);
        return f.LastPoint();
    }
};

// Where a figure of two free points of the geometry lies.
TVec2 Inside(const TGeometryCase& c, Real x) {
    return c.halfPlane ? TVec2{x, 0.9L} : TVec2{x, 0.1L};
}

class PlaneOpenedDocument : public ::testing::TestWithParam<TGeometryCase> {
protected:
    void SetUp() override { kvtest::Script().Clear(); }
    // A saved figure of two free points, from a window as the program shows it; its path.
    std::string SavedFigure() {
        const TGeometryCase& c = GetParam();
        TOpenWin writer(c.hyperbolic, c.halfPlane);
        EXPECT_TRUE(writer.Create());
        writer.FreePoint(Inside(c, -0.3L).x, Inside(c, -0.3L).y);
        writer.FreePoint(Inside(c, 0).x, Inside(c, 0).y);
        const std::string path = dir_.filePath(c.hyperbolic ? "figura.kvh" : "figura.kv2").toStdString();
        writer.SetFileName(path);
        EXPECT_TRUE(writer.WriteBody());
        writer.Destroy();
        return path;
    }
    int Open(TOpenWin& w, const std::string& path) {
        w.SetFileName(path);
        const int code = w.ReadDocument();
        w.DiscardFile();
        return code;
    }
    QTemporaryDir dir_;
};

// Points made after opening are drawn: the mark in the point colour and the label.
TEST_P(PlaneOpenedDocument, PointsMadeAfterOpeningAreDrawnWithMarkAndLabel) {
    const TGeometryCase& c = GetParam();
    const std::string path = SavedFigure();
    TOpenWin w(c.hyperbolic, c.halfPlane);
    ASSERT_EQ(Open(w, path), 0);
    ASSERT_EQ(w.Figure().LastPoint(), 1);
    const TVec2 click = Inside(c, 0.35L);
    w.RightClick(click);
    ASSERT_EQ(w.Figure().LastPoint(), 2) << "the right button makes a point";
    const int16_t byStep = w.FreePoint(Inside(c, -0.6L).x, Inside(c, -0.6L).y);
    for (int16_t p : {int16_t(2), byStep}) {
        const TPointAttr& a = w.Figure().attrs[p];
        EXPECT_EQ(a.labelShown, 1) << p;
        EXPECT_EQ(a.mark, PointMarkColourDot) << p;
    }
    TRecordingDc dc;
    w.DrawPointsAndLabels(dc, -1, w.Colors().indices[PointColorSlot]);
    const TPoint pixel = w.PixelOf(w.Figure().points[2]);
    bool marked = false, labelled = false;
    std::string label;
    w.LabelOf(2, label);
    for (const TDcRecord& r : dc.Records()) {
        if (r.op == TDcOp::Ellipse && r.box.left <= pixel.x && pixel.x < r.box.right &&
            r.box.top <= pixel.y && pixel.y < r.box.bottom)
            marked = true;
        if (r.op == TDcOp::TextOut && r.text == label) labelled = true;
    }
    EXPECT_TRUE(marked) << "the new point's mark";
    EXPECT_TRUE(labelled) << "the new point's label " << label;
}

// The graph window of an opened figure that brought no graph settings stands where
// a new figure's does, with the same size and background.
TEST_P(PlaneOpenedDocument, TheGraphWindowOfAnOpenedFigureIsANewFiguresOne) {
    const TGeometryCase& c = GetParam();
    const std::string path = SavedFigure();
    TOpenWin fresh(c.hyperbolic, c.halfPlane);
    ASSERT_TRUE(fresh.Create());
    const TGraphSettings expected = fresh.EngineModel().graph;
    ASSERT_GT(expected.placement.width, 100);
    TOpenWin w(c.hyperbolic, c.halfPlane);
    ASSERT_TRUE(w.Create());
    ASSERT_EQ(Open(w, path), 0);
    const TGraphSettings& g = w.EngineModel().graph;
    EXPECT_EQ(g.placement.x, expected.placement.x);
    EXPECT_EQ(g.placement.y, expected.placement.y);
    EXPECT_EQ(g.placement.width, expected.placement.width);
    EXPECT_EQ(g.placement.height, expected.placement.height);
    EXPECT_EQ(g.backgroundColour, expected.backgroundColour);
    EXPECT_EQ(g.gridColour, expected.gridColour);
    EXPECT_EQ(g.fontPointSize, expected.fontPointSize);
    w.Destroy();
    fresh.Destroy();
}

// Opening is no change: nothing asks to save, and the save command waits for a change.
TEST_P(PlaneOpenedDocument, AnOpenedDocumentIsUnmodifiedUntilChanged) {
    const TGeometryCase& c = GetParam();
    const std::string path = SavedFigure();
    TOpenWin w(c.hyperbolic, c.halfPlane);
    w.SetHasNotepad(true);
    ASSERT_TRUE(w.Create());
    ASSERT_EQ(Open(w, path), 0);
    EXPECT_FALSE(w.IsModified());
    EXPECT_FALSE(w.QueryCommand(CmSaveId).Enabled()) << "\"Salvar\" waits for a change";
    EXPECT_TRUE(w.CanClose());
    EXPECT_EQ(kvtest::CountMessageBoxes(), 0) << "no save question";
    // A change asks again.
    w.FreePoint(Inside(c, 0.4L).x, Inside(c, 0.4L).y);
    w.SetModified(true);
    EXPECT_TRUE(w.IsModified());
    w.Destroy();
}

INSTANTIATE_TEST_SUITE_P(Geometries, PlaneOpenedDocument, ::testing::ValuesIn(GeometryCases),
                         [](const ::testing::TestParamInfo<TGeometryCase>& info) {
                             std::string name = info.param.name;
                             for (char& ch : name)
                                 if (ch == '-') ch = '_';
                             return name;
                         });

} // namespace
