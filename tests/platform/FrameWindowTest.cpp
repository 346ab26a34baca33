/*
 * Exercises frame windows through a small menu and accelerator resource, then checks the sizes and
 * looks of menu and tool bars under different styles. Command numbers tie the resource to the
 * handlers and enablers of a test frame, whose public counters and flags show what ran. Menu state
 * is checked both in the frame's own items and in the native Qt actions made by Create. The last
 * two tests change the application-wide style, and the first of them the menu bar font as well, so
 * they must leave the program's style in place for the tests that follow.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QProxyStyle>
#include <QStyle>
#include <QStyleFactory>
#include <QToolBar>
#include <QToolButton>

#include "ProgramStyle.h"
#include "platform/Application.h"
#include "platform/FrameWindow.h"
#include "platform/SystemMetrics.h"

using namespace kv;

namespace {

// Numbers 57, 221 and 357 have both a menu item and an accelerator. 501 sits in a nested popup
// without a key, and 500 is left without a handler so that greying can be tested.
const char* const FrameMenuText = R"(
MENU TESTFRAMEMENU
    POPUP "&Arquivo"
        ITEM 57 "&Salvar"
        ITEM 221 "Em co&r preta"
        ITEM 500 "&Sem dono"
        POPUP "&Mais"
            ITEM 501 "&Fundo"
        END
    END
    ITEM 357 "&Fechar"
END
ACCELERATORS TESTFRAMEMENU
    Ctrl+S 57
    F5 357
    Ctrl+Shift+B 221
END
)";

// Registers the resource once per process, as the tests share it. The ASSERT leaves only this
// function, not the calling test; the flag then stays false and the next caller tries again.
void LoadFrameFixture() {
    static bool loaded = false;
    if (!loaded) {
        auto errors = AddResourceText("frame-fixture.kvr", FrameMenuText);
        ASSERT_TRUE(errors.empty()) << errors[0];
        loaded = true;
    }
}

// A frame whose handlers only count or toggle, and whose enablers read public flags, so a test can
// set a state and see what the menu and keys make of it. It can be built with or without a parent,
// and needs no native window until Create.
class TTestFrame : public TFrameWindow {
public:
    TTestFrame(TWindow* parent = nullptr) : TFrameWindow(parent, "teste") {
        AssignMenu("TESTFRAMEMENU");
        AssignAccelerators("TESTFRAMEMENU");
    }
    int saves = 0, closes = 0, backgrounds = 0;
    bool canSave = true, black = false, allowClose = true;
    // Set by the destructor when not null; the bool it points to must outlive the frame.
    bool* destroyedFlag = nullptr;
    ~TTestFrame() override {
        if (destroyedFlag) *destroyedFlag = true;
    }

    void CmSave() { ++saves; }
    void CeSave(TCommandEnabler& e) { e.Enable(canSave); }
    void CmBlack() { black = !black; }
    void CeBlack(TCommandEnabler& e) { e.SetCheck(black); }
    void CmClose() { ++closes; }
    void CmBackground() { ++backgrounds; }
    // With allowClose false the base class isn't asked at all; otherwise its answer decides.
    bool CanClose() override { return allowClose && TFrameWindow::CanClose(); }

protected:
    void SetupCommands(TCommandTable& t) override {
        TFrameWindow::SetupCommands(t);
        t.On(57, &TTestFrame::CmSave);
        t.Enabler(57, &TTestFrame::CeSave);
        t.On(221, &TTestFrame::CmBlack);
        t.Enabler(221, &TTestFrame::CeBlack);
        t.On(357, &TTestFrame::CmClose);
        // Has a handler but no enabler, which is enough for the item to be enabled, while 500 has
        // neither and is greyed.
        t.On(501, &TTestFrame::CmBackground);
    }
};

// Returns the first direct action whose text begins with the prefix, or null. A prefix is used
// because the native text may go on with a tab and the accelerator, as in "&Salvar\tCtrl+S".
// Submenus aren't searched.
QAction* ActionWithText(QWidget* owner, const QString& prefix) {
    for (QAction* a : owner->actions())
        if (a->text().startsWith(prefix)) return a;
    return nullptr;
}

// sendEvent delivers before it returns and doesn't take ownership, so the event can live on the
// stack and the effect can be checked on the next line.
void SendKey(QWidget* widget, Qt::Key key, Qt::KeyboardModifiers mods) {
    QKeyEvent press(QEvent::KeyPress, key, mods);
    QCoreApplication::sendEvent(widget, &press);
}

} // namespace

TEST(FrameWindow, MenuFromResourceWithoutNativeWindow) {
    LoadFrameFixture();
    TTestFrame frame;
    EXPECT_FALSE(frame.IsCreated());
    // The popup and the command placed beside it; nested items aren't counted.
    ASSERT_EQ(frame.MenuBar().size(), 2u);
    EXPECT_EQ(frame.MenuBar()[1].kind, TMenuItem::Kind::Command); // placed directly on the bar
    ASSERT_NE(frame.FindMenuItem(501), nullptr);
    EXPECT_EQ(frame.FindMenuItem(501)->text, "&Fundo");

    // Greyed when the popup is about to open, and its accelerator does nothing.
    frame.canSave = false;
    frame.PreparePopup(*frame.BarPopup(0));
    EXPECT_FALSE(frame.FindMenuItem(57)->enabled);
    EXPECT_FALSE(frame.FindMenuItem(500)->enabled); // no handler at all
    // The key counts as handled even though the command is disabled, so true here doesn't mean
    // that the handler ran; the counter tells that.
    EXPECT_TRUE(frame.TranslateAccelerator({'S', ModCtrl}));
    EXPECT_EQ(frame.saves, 0);
    EXPECT_FALSE(frame.ChooseMenuItem(57));
    frame.canSave = true;
    // The popup isn't prepared again after canSave changes, so the key must ask the enabler afresh
    // instead of trusting the item's last greyed state.
    EXPECT_TRUE(frame.TranslateAccelerator({'S', ModCtrl}));
    EXPECT_EQ(frame.saves, 1);
    EXPECT_FALSE(frame.TranslateAccelerator({'S', 0})); // not an accelerator
}

TEST(FrameWindow, NativeMenuBarFollowsEnablersBeforeShowing) {
    LoadFrameFixture();
    TTestFrame frame;
    ASSERT_TRUE(frame.Create());
    auto* main = qobject_cast<QMainWindow*>(frame.Widget());
    ASSERT_NE(main, nullptr);
    QMenuBar* bar = main->menuBar();
    QAction* fileAction = ActionWithText(bar, "&Arquivo");
    ASSERT_NE(fileAction, nullptr);
    QMenu* file = fileAction->menu();
    ASSERT_NE(file, nullptr);
    ASSERT_NE(ActionWithText(bar, "&Fechar"), nullptr); // command on the bar
    QAction* save = ActionWithText(file, "&Salvar");
    QAction* black = ActionWithText(file, "Em co&r preta");
    ASSERT_TRUE(save && black);
    EXPECT_EQ(save->text(), "&Salvar\tCtrl+S"); // the accelerator is shown

    frame.canSave = false;
    // Emitting the signal by hand runs the enablers as opening the menu would, without putting a
    // popup on screen.
    emit file->aboutToShow();
    EXPECT_FALSE(save->isEnabled());
    EXPECT_FALSE(black->isChecked());
    frame.canSave = true;
    frame.black = true;
    emit file->aboutToShow();
    EXPECT_TRUE(save->isEnabled());
    EXPECT_TRUE(black->isCheckable() && black->isChecked());

    // Choosing the item runs the handler; the check mark follows the enabler.
    black->trigger();
    // The flag was true, so a single run of the toggling handler makes it false.
    EXPECT_FALSE(frame.black);
    emit file->aboutToShow();
    EXPECT_FALSE(black->isChecked());

    // A submenu's items are prepared when the submenu opens.
    QMenu* more = ActionWithText(file, "&Mais")->menu();
    ASSERT_NE(more, nullptr);
    emit more->aboutToShow();
    QAction* background = ActionWithText(more, "&Fundo");
    ASSERT_NE(background, nullptr);
    EXPECT_TRUE(background->isEnabled());
    background->trigger();
    EXPECT_EQ(frame.backgrounds, 1);
}

TEST(FrameWindow, KeyPressOnNativeWindowReachesAcceleratorHandler) {
    LoadFrameFixture();
    TTestFrame frame;
    ASSERT_TRUE(frame.Create());
    frame.Show();
    SendKey(frame.ClientWidget(), Qt::Key_F5, Qt::NoModifier);
    EXPECT_EQ(frame.closes, 1);
    SendKey(frame.ClientWidget(), Qt::Key_B, Qt::ControlModifier | Qt::ShiftModifier);
    // The flag starts false and the handler toggles it, so a key press handled twice would leave
    // it false and fail here.
    EXPECT_TRUE(frame.black);
    frame.canSave = false;
    SendKey(frame.ClientWidget(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(frame.saves, 0);
    frame.canSave = true;
    SendKey(frame.ClientWidget(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(frame.saves, 1);
}

TEST(FrameWindow, MenuItemTextAndChecksSetDirectly) {
    LoadFrameFixture();
    TTestFrame frame;
    ASSERT_TRUE(frame.Create());
    // Item 500 has no handler or enabler, so its text and check mark come only from these calls.
    // They must reach both the native action and the frame's own item.
    frame.SetMenuItemText(500, "&Outro");
    frame.CheckMenuItem(500, true);
    QMenu* file = ActionWithText(qobject_cast<QMainWindow*>(frame.Widget())->menuBar(), "&Arquivo")->menu();
    QAction* other = ActionWithText(file, "&Outro");
    ASSERT_NE(other, nullptr);
    EXPECT_TRUE(other->isChecked());
    EXPECT_TRUE(frame.FindMenuItem(500)->checked);
}

TEST(FrameWindow, PlacementBeforeAndAfterCreation) {
    TFrameWindow frame(nullptr, "lugar");
    // No native window exists yet: the frame has to remember the rectangle and the maximized state
    // itself until Create.
    frame.SetNormalGeometry({30, 40, 300, 200});
    frame.Maximize();
    EXPECT_TRUE(frame.IsMaximized());
    // The outer parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(frame.NormalGeometry(), (TWindowRect{30, 40, 300, 200}));
    frame.Restore();
    EXPECT_FALSE(frame.IsMaximized());
    ASSERT_TRUE(frame.Create());
    frame.Show();
    EXPECT_EQ(frame.Caption(), "lugar");
    EXPECT_EQ(frame.Widget()->windowTitle(), "lugar");
    TWindowRect r = frame.NormalGeometry();
    // Only the size is compared; a window manager may put the window at another position.
    EXPECT_EQ(r.width, 300);
    EXPECT_EQ(r.height, 200);
    frame.SetNormalGeometry({50, 60, 320, 240});
    EXPECT_EQ(frame.WindowRect().width, 320);
    frame.Minimize();
    EXPECT_TRUE(frame.IsMinimized());
    frame.Restore();
    EXPECT_FALSE(frame.IsMinimized());
    EXPECT_EQ(frame.NormalGeometry().width, 320);
    frame.SetCaption("novo");
    EXPECT_EQ(frame.Widget()->windowTitle(), "novo");
    frame.BringToTop();
}

TEST(FrameWindow, CloseQueryAndShutDownOfAChildFrame) {
    LoadFrameFixture();
    TTestFrame owner;
    bool destroyed = false;
    // The parent owns the child, so the test never deletes it.
    auto* child = new TTestFrame(&owner);
    child->destroyedFlag = &destroyed;
    ASSERT_TRUE(owner.Create());
    ASSERT_TRUE(child->Create());
    child->Show();

    child->allowClose = false;
    EXPECT_FALSE(owner.CanClose()); // the owner asks its children
    child->CloseWindow();
    EXPECT_TRUE(child->IsCreated()); // refused: still there
    child->allowClose = true;
    child->CloseWindow();
    // Reading the child after CloseWindow is allowed only because its deletion is deferred; after
    // FlushDeferredDeletes the pointer is dead.
    EXPECT_FALSE(child->IsCreated());
    EXPECT_TRUE(owner.Children().empty());
    EXPECT_FALSE(destroyed); // deleted once control is back in the event loop
    FlushDeferredDeletes();
    EXPECT_TRUE(destroyed);
}

TEST(FrameWindow, OwnerDeletesItsChildren) {
    // Declared outside the block because the child's destructor writes to it while the owner goes
    // away. Neither frame was created, so the deletion can't depend on a native window.
    bool destroyed = false;
    {
        TFrameWindow owner(nullptr, "dono");
        auto* child = new TTestFrame(&owner);
        child->destroyedFlag = &destroyed;
    }
    EXPECT_TRUE(destroyed);
}

// Window placement asks for a menu bar's height without building one; it must be the
// height a built menu bar asks for, whatever the style and the menu bar's font.
TEST(SystemMetrics, MenuBarHeightIsWhatABuiltMenuBarAsksFor) {
    // The cast relies on the program's proxy style being installed. The base style's name is saved
    // now because setStyle below replaces and deletes the proxy.
    const QString style = static_cast<QProxyStyle*>(QApplication::style())->baseStyle()->name();
    const QFont barFont = QApplication::font("QMenuBar");
    for (const QString& key : QStyleFactory::keys()) {
        QApplication::setStyle(key);
        // Zero stands for the menu bar font as it was found.
        for (int points : {0, 6, 9, 14, 30}) {
            QFont font = barFont;
            if (points) font.setPointSize(points);
            QApplication::setFont(font, "QMenuBar");
            SCOPED_TRACE(key.toStdString() + ", " + std::to_string(font.pointSize()) + " pt");
            QMenuBar bar;
            bar.addMenu("X");
            EXPECT_EQ(MenuBarHeight(), bar.sizeHint().height());
            // A frame's own bar, with its menus' texts, is as high.
            QMainWindow window;
            window.menuBar()->addMenu("&Janela");
            window.menuBar()->addMenu("A&juda");
            EXPECT_EQ(MenuBarHeight(), window.menuBar()->sizeHint().height());
        }
    }
    // Style and font belong to the whole application, so both are put back for later tests.
    QApplication::setStyle(NewProgramStyle(style));
    QApplication::setFont(barFont, "QMenuBar");
}

// The program's style reads the icon of the menu and tool bars' extension buttons only
// when it is drawn; the buttons look as the platform's style draws them.
TEST(ProgramStyle, ExtensionButtonsAreDrawnAsThePlatformStyleDrawsThem) {
    const QString style = static_cast<QProxyStyle*>(QApplication::style())->baseStyle()->name();
    // Takes four pictures under the current style: three menu bars and a tool bar. The first two
    // window widths are too narrow for five titles and show the extension button; at 600 all
    // titles fit and it is hidden.
    auto shots = [] {
        std::vector<QImage> images;
        for (int width : {110, 160, 600}) {
            QMainWindow window;
            for (const char* title : {"&Arquivo", "&Editar", "&Janela", "A&juda", "&Medidas"})
                window.menuBar()->addMenu(title);
            window.setCentralWidget(new QWidget);
            window.resize(width, 80);
            window.show();
            // Lets the show and layout events run, since the extension button's visibility is
            // settled by the layout.
            QCoreApplication::processEvents();
            auto* extension = window.menuBar()->findChild<QToolButton*>();
            EXPECT_TRUE(extension && extension->isVisible() == (width < 600)) << width;
            images.push_back(window.grab().toImage());
        }
        QToolBar bar;
        for (int i = 0; i < 12; ++i)
            bar.addAction(QString("ação %1").arg(i));
        bar.resize(150, 40);
        bar.show();
        QCoreApplication::processEvents();
        images.push_back(bar.grab().toImage());
        return images;
    };
    // Given by name, the platform's style is installed bare, without the program's proxy around
    // it.
    QApplication::setStyle(style);
    const std::vector<QImage> platform = shots();
    // Also leaves the program's style installed for the tests that follow.
    QApplication::setStyle(NewProgramStyle(style));
    const std::vector<QImage> program = shots();
    // The loop indexes both lists by the first one's size, so unequal lengths must stop the test.
    ASSERT_EQ(platform.size(), program.size());
    for (size_t i = 0; i < platform.size(); ++i)
        EXPECT_TRUE(platform[i] == program[i]) << "picture " << i;
}
