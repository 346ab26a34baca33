// The blank model a document is read into holds a new document's values: a reader
// fills only what the file stores, and whatever it leaves is what points, objects
// and windows made afterwards start from.

#include <gtest/gtest.h>

#include "engine/model/EngineModel.h"

using namespace kv;

namespace {

// A model as a read document leaves it: point records past the figure with record
// defaults, a graph block of its own.
void MakeReadLike(TEngineModel& m) {
    m.colors.indices[0] = 7;
    m.colors.indices[GridColorSlot] = 12;
    m.fonts.pointSizes[0] = 11;
    TWinPlacement place;
    place.x = 640;
    place.y = 180;
    place.width = 480;
    place.height = 480;
    m.graph = MakeGraphSettings(GraphLookOf(m.fonts, m.colors, 1.5L, m.printLayout), place);
    m.graph.zoomFactor = 3;
    m.graph.markerMode = 3;
    m.graph.halfWidth = 40;
    TFigureModel& f = *m.figure;
    for (int i = 0; i < 3; ++i) {
        f.attrs[i] = TPointAttr();
        f.defs[i] = TPointDef(1, 2, 3, 4, 5);
    }
    f.randomFigureFlag = true;
}

TEST(EngineModelBlank, EveryPointRecordIsANewDocumentsOne) {
    TEngineModel m;
    MakeReadLike(m);
    const auto blank = m.Blank();
    const auto& b = static_cast<const TEngineModel&>(*blank);
    const TFigureModel& f = *b.figure;
    EXPECT_EQ(f.LastPoint(), -1);
    EXPECT_FALSE(f.randomFigureFlag);
    for (int i : {0, 1, 2, 100, static_cast<int>(f.attrs.size()) - 1}) {
        SCOPED_TRACE(i);
        EXPECT_EQ(f.attrs[i].labelCode, -1);
        EXPECT_EQ(f.attrs[i].labelShown, 1) << "labels of new points are shown";
        EXPECT_EQ(f.attrs[i].mark, PointMarkColourDot) << "new points get the coloured dot";
        EXPECT_EQ(f.defs[i].parent, -1);
        EXPECT_EQ(f.defs[i].spare, -1);
    }
}

TEST(EngineModelBlank, TheGraphWindowKeepsItsPlaceAndTakesTheNewDocumentsLook) {
    TEngineModel m;
    MakeReadLike(m);
    const auto blank = m.Blank();
    const TGraphSettings& g = static_cast<const TEngineModel&>(*blank).graph;
    EXPECT_EQ(g.placement.x, 640);
    EXPECT_EQ(g.placement.y, 180);
    EXPECT_EQ(g.placement.width, 480);
    EXPECT_EQ(g.placement.height, 480);
    EXPECT_EQ(g.backgroundColour, 7);
    EXPECT_EQ(g.gridColour, 12);
    EXPECT_EQ(g.fontPointSize, 11);
    EXPECT_EQ(g.zoomFactor, m.view.State().zoomFactor) << "the window's zoom factor";
    // What the document brought goes.
    EXPECT_EQ(g.markerMode, TGraphSettings().markerMode);
    EXPECT_EQ(g.halfWidth, TGraphSettings().halfWidth);
}

} // namespace
