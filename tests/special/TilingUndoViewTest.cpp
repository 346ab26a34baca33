// Undo and redo in the Euclidean tilings window change the patch, never the view: a
// close-up of a few tiles stays a close-up (the plane window widens its view instead).

#include <gtest/gtest.h>

#include "special/support/TilingTestWin.h"

using namespace kv;
using kvtest::PanRightCommand, kvtest::RedoCommand, kvtest::UndoCommand, kvtest::ZoomInCommand;
using kvtest::TTilingTestWin;

namespace {

struct TBox {
    Real xmin, xmax, ymin, ymax;
    bool operator==(const TBox&) const = default;
};

TBox BoxOf(const TTilingTestWin& w) {
    const TViewState& v = w.ViewState();
    return {v.xmin, v.xmax, v.ymin, v.ymax};
}

TEST(TilingUndoView, UndoAndRedoKeepACloseUp) {
    TTilingTestWin w;
    ASSERT_EQ(w.LibraryTiling(642), 0);
    for (int i = 0; i < 60; ++i)
        ASSERT_TRUE(w.Command(ZoomInCommand));
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(w.Command(PanRightCommand));
    const TBox closeUp = BoxOf(w);
    const int points = w.Figure().LastPoint();

    ASSERT_TRUE(w.Command(UndoCommand));
    ASSERT_LT(w.Figure().LastPoint(), points);
    EXPECT_TRUE(BoxOf(w) == closeUp);
    ASSERT_TRUE(w.Command(RedoCommand));
    ASSERT_EQ(w.Figure().LastPoint(), points);
    EXPECT_TRUE(BoxOf(w) == closeUp);
}

} // namespace
