// Text labels on a real display: a click in the text mode opens the label dialog and
// OK places the label where it was clicked; a mouse drag moves a label, and a drag
// released outside the drawing area puts it back. Checked on the window's pixels.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>
#include <functional>

#include "LabelTestWin.h"
#include "OnScreen.h"
#include "platform/Interaction.h"
#include "support/ScriptedMessages.h"

using namespace kv;
using kvtest::Script;
using kvtest::Settle;
using kvtest::Shot;
using kvtest::ShowOnScreen;
using kvtest::TLabelTestWin;

namespace {

// Dark pixels in the rectangle.
int DarkIn(const QImage& image, int left, int top, int width, int height) {
    int n = 0;
    for (int y = std::max(top, 0); y < std::min(top + height, image.height()); ++y)
        for (int x = std::max(left, 0); x < std::min(left + width, image.width()); ++x)
            n += qGray(image.pixel(x, y)) < 100;
    return n;
}

void Post(QWidget* widget, QEvent::Type type, TPoint p, Qt::MouseButton button, Qt::MouseButtons held) {
    const QPointF local(p.x, p.y);
    QCoreApplication::postEvent(
        widget, new QMouseEvent(type, local, widget->mapToGlobal(local), button, held, Qt::NoModifier));
}

// A drag as a hand makes it: the press, then moves 40 ms apart, then the release;
// `during` runs between the third and the fourth move.
void Drag(QWidget* widget, TPoint from, TPoint to, const std::function<void()>& during = {}) {
    Post(widget, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    for (int i = 1; i <= 5; ++i) {
        const TPoint p{from.x + (to.x - from.x) * i / 5, from.y + (to.y - from.y) * i / 5};
        QTimer::singleShot(40 * i,
                           [widget, p] { Post(widget, QEvent::MouseMove, p, Qt::NoButton, Qt::LeftButton); });
        if (i == 3 && during) QTimer::singleShot(40 * i + 20, during);
    }
    QTimer::singleShot(
        240, [widget, to] { Post(widget, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton); });
    Settle(500);
}

TTextLabel BlackLabel(const TLabelTestWin& w, const char* text, int x, int y) {
    TTextLabel l;
    l.SetText(text);
    l.shown = 1;
    l.pointSize = 12;
    l.font.height = -20;
    l.font.weight = 700;
    l.font.SetFace("Arial");
    l.xLeft = l.xRight = w.PixelToWorldX(x);
    l.yTop = l.yBottom = w.PixelToWorldY(y);
    return l;
}

} // namespace

TEST(ViewOnScreenLabels, ClickInTextModeOpensTheDialogAndPlacesTheLabel) {
    if (QGuiApplication::platformName() != "xcb") GTEST_SKIP() << "needs an X display";
    TLabelTestWin w;
    ASSERT_TRUE(ShowOnScreen(w));
    w.textMode = true;
    ASSERT_EQ(DarkIn(Shot(w), 150, 120, 120, 30), 0);
    Script().AnswerDialog("NEWTEXT").Type(TextDlgTextId, "MMMM").Press(IdOk);
    Post(w.ClientWidget(), QEvent::MouseButtonPress, {150, 120}, Qt::LeftButton, Qt::LeftButton);
    Post(w.ClientWidget(), QEvent::MouseButtonRelease, {150, 120}, Qt::LeftButton, Qt::NoButton);
    Settle();
    const TInteractionRecord* asked = Script().Last();
    ASSERT_NE(asked, nullptr);
    EXPECT_EQ(asked->caption, "editar texto");
    ASSERT_EQ(w.Labels().size(), 1u);
    const QImage after = Shot(w);
    EXPECT_GT(DarkIn(after, 150, 120, 120, 30), 20);
    EXPECT_EQ(DarkIn(after, 0, 0, 140, 110), 0);
    // The box drawn is stored: the label is now hit over its text.
    EXPECT_EQ(w.HitTestLabels({155, 125}).index, 0);
}

TEST(ViewOnScreenLabels, DragMovesTheLabelAndOutsidePutsItBack) {
    if (QGuiApplication::platformName() != "xcb") GTEST_SKIP() << "needs an X display";
    TLabelTestWin w;
    ASSERT_TRUE(ShowOnScreen(w));
    w.Labels() = {BlackLabel(w, "MMMM", 100, 100)};
    w.InvalidateBuffer(2);
    ASSERT_GT(DarkIn(Shot(w), 100, 100, 80, 25), 20); // drawn, and its box measured

    const TLabelHit hit = w.HitTestLabels({110, 110});
    ASSERT_EQ(hit.index, 0);
    // Half way the box follows the mouse, its corner at the mouse less the grab offset,
    // over the window as it was.
    QImage during;
    Drag(w.ClientWidget(), {110, 110}, {260, 210}, [&] { during = w.ClientWidget()->grab().toImage(); });
    ASSERT_FALSE(during.isNull());
    EXPECT_GT(w.dragPaints, 0);
    const TPoint corner{110 + (260 - 110) * 3 / 5 - hit.offset.x, 110 + (210 - 110) * 3 / 5 - hit.offset.y};
    EXPECT_GE(DarkIn(during, corner.x + 2, corner.y, hit.size.cx - 4, 1), hit.size.cx - 6) << "the top edge";
    EXPECT_GE(DarkIn(during, corner.x, corner.y + 2, 1, hit.size.cy - 4), hit.size.cy - 6) << "the left edge";
    EXPECT_GT(DarkIn(during, 100, 100, 80, 25), 20) << "the label stays until the release";
    QImage image = Shot(w);
    EXPECT_EQ(DarkIn(image, 100, 100, 80, 25), 0);
    EXPECT_GT(DarkIn(image, 250, 200, 80, 25), 20);
    EXPECT_EQ(w.PixelOfX(w.Labels()[0].xLeft), 250);
    EXPECT_EQ(w.PixelOfY(w.Labels()[0].yTop), 200);
    EXPECT_FALSE(w.DragBox().has_value());

    Drag(w.ClientWidget(), {260, 210}, {w.AreaWidth() + 40, 210});
    image = Shot(w);
    EXPECT_GT(DarkIn(image, 250, 200, 80, 25), 20);
    EXPECT_EQ(w.PixelOfX(w.Labels()[0].xLeft), 250);
}
