// The toolbar as a native dialog: a click on the real radio button reaches the window.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QWidget>

#include <cstdlib>
#include <vector>

#include "engine/dialogs/ToolDlg.h"
#include "support/NativeDialog.h"

namespace kv {
namespace {

using kvtest::Settle;

QAbstractButton* NativeButton(const TDialog& dlg, int id) {
    return kvtest::Native<QAbstractButton>(dlg, id);
}

// Starts in mode 120 with the coordinates button hidden, and counts menu updates so the test can
// tell one request from two.
struct TWindowStub : TToolHost {
    int16_t mode = 120;
    int menuUpdates = 0;
    std::vector<int> hidden{MouseModeCoordinates};
    int16_t MouseMode() const override { return mode; }
    void SetMouseMode(int16_t m) override { mode = m; }
    std::span<const int> HiddenToolButtons() const override { return hidden; }
    void UpdateMenuChecks() override { ++menuUpdates; }
};

TEST(ToolDialogOnScreen, ClickOnTheNativeButton) {
    TWindowStub window;
    TToolDlg dlg(nullptr, window, "TOOLS2");
    ASSERT_TRUE(dlg.Create());
    dlg.Show();
    // The checks below read the state of native widgets, so the dialog gets time to settle after
    // Show before they run.
    Settle(200);
    QAbstractButton* text = NativeButton(dlg, 123);
    QAbstractButton* coordinates = NativeButton(dlg, MouseModeCoordinates);
    ASSERT_NE(text, nullptr);
    ASSERT_NE(coordinates, nullptr);
    EXPECT_TRUE(NativeButton(dlg, 120)->isChecked());
    EXPECT_TRUE(text->isVisible());
    EXPECT_FALSE(coordinates->isVisible());
    // By hand: KORVANE_SHOT=/tmp/toolbar.png keeps a picture of the toolbar.
    if (const char* shot = std::getenv("KORVANE_SHOT")) dlg.Widget()->grab().save(shot);
    text->click();
    Settle(100);
    // The click has to travel from the native button through the dialog to SetMouseMode, which
    // turns the stub's 120 into 123. The menu is refreshed once for it.
    EXPECT_EQ(window.mode, 123);
    EXPECT_EQ(window.menuUpdates, 1);
    EXPECT_TRUE(text->isChecked());
    EXPECT_FALSE(NativeButton(dlg, 120)->isChecked());
    dlg.UserClick(IdCancel);
    // Cancelling asks for the menu checks once more, which takes the count from 1 to 2.
    EXPECT_EQ(window.menuUpdates, 2);
}

} // namespace
} // namespace kv
