/*
 * Implements top-level frame windows: menu, accelerators, placement and dropped files, mirrored
 * into a QMainWindow. The menu records in menu_ are the master copy; BuildNativeMenu makes Qt
 * actions from them and SyncNativeMenu copies text and state across. A click comes back through
 * ChooseMenuItem and a key through TranslateAccelerator, and both end in AfterCommand. Placement
 * and drop settings may be given before the widget exists, and are applied when it is created, set
 * up or shown. TFrameBridge forwards Qt's events to the frame as long as it has a target.
 */
#include "platform/FrameWindow.h"

#include <QCloseEvent>
#include <QDropEvent>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QUrl>
#include <algorithm>
#include <functional>
#include <utility>

#include "QtBridge.h"

namespace kv {

namespace {
// Every frame object in the order they were built.
std::vector<TFrameWindow*>& LiveFrames() {
    // Holds plain pointers and owns nothing: the constructor adds a frame and the destructor takes
    // it out.
    static std::vector<TFrameWindow*> frames;
    return frames;
}
} // namespace

// The Qt side of a created frame. It exists from CreateWidget to WidgetDestroyed, so a null
// native_ means there is no native window. Its pointers own nothing; resetting it deletes no
// widget.
struct TFrameWindow::TNative {
    TFrameBridge* bridge = nullptr;
    TWidgetBridge* area = nullptr; // the frame's own client area when it has no client window
    // The item pointers lead into the vectors of menu_. Adding, removing or replacing items leaves
    // them dangling until BuildNativeMenu has run again.
    std::vector<std::pair<TMenuItem*, QAction*>> actions;
};

TFrameWindow::TFrameWindow(TWindow* parent, std::string title, TWindow* client)
    : TWindow(parent, std::move(title)), client_(client) {
    LiveFrames().push_back(this);
    if (client_) {
        // The client leaves its former parent's list first; otherwise two parents would hold it as
        // a child and both would delete it.
        if (client_->parent_) client_->parent_->RemoveChild(client_);
        client_->parent_ = this;
        AddChild(client_);
    }
}

// Returns a copy, so the caller can loop over it while frames are built or deleted, though a
// pointer in it may go stale.
std::vector<TFrameWindow*> TFrameWindow::AllFrames() {
    return LiveFrames();
}

TFrameWindow::~TFrameWindow() {
    std::erase(LiveFrames(), this);
    // Deleted without Destroy (a parent deletes its children): the native window
    // goes later, and until then nothing in it may call back into this object.
    if (!native_) return;
    native_->bridge->Detach();
    if (native_->area) native_->area->Detach();
    // These connections have the action or menu itself as context, so they do not end with the
    // frame, yet their lambdas capture it.
    for (QAction* action : native_->bridge->findChildren<QAction*>())
        QObject::disconnect(action, &QAction::triggered, action, nullptr);
    for (QMenu* menu : native_->bridge->findChildren<QMenu*>())
        QObject::disconnect(menu, &QMenu::aboutToShow, menu, nullptr);
}

void TFrameWindow::SetupCommands(TCommandTable& table) {
    TWindow::SetupCommands(table);
    table.On(IdExit, &TFrameWindow::CmExit);
}

// An ordinary frame answers for itself alone. The main window also asks the other created root
// frames, and the first refusal stops the closing.
bool TFrameWindow::CanClose() {
    if (!TWindow::CanClose()) return false;
    TMainWindowOwner* owner = MainWindowOwner();
    if (!owner || !owner->IsMainWindow(this)) return true;
    // Windows with a parent are asked through it; only the roots are asked here.
    for (TFrameWindow* frame : std::vector<TFrameWindow*>(LiveFrames())) {
        if (frame == this || frame->Parent() || !frame->IsCreated()) continue;
        if (std::find(LiveFrames().begin(), LiveFrames().end(), frame) == LiveFrames().end())
            continue; // went away while another window was asked
        if (!frame->CanClose()) return false;
    }
    return true;
}

// With a main window registered, exit in any frame closes that main window; without one it closes
// just this frame.
void TFrameWindow::CmExit() {
    if (TMainWindowOwner* owner = MainWindowOwner(); owner && owner->HasMainWindow())
        owner->CloseMainWindow();
    else
        CloseWindow();
}

// --- native window --------------------------------------------------------------------

QWidget* TFrameWindow::CreateWidget(QWidget* parentWidget) {
    (void)parentWidget; // frames are independent top-level windows
    native_ = std::make_unique<TNative>();
    native_->bridge = new TFrameBridge(this);
    // A client brings its own widget, which SetupWindow puts in the centre once it exists. Without
    // a client the frame needs an area of its own.
    if (!client_) {
        native_->area = new TWidgetBridge(this, native_->bridge);
        native_->bridge->setCentralWidget(native_->area);
    }
    // DragAcceptFiles may have been called before there was a widget; its remembered setting takes
    // effect here.
    native_->bridge->setAcceptDrops(acceptDrops_);
    return native_->bridge;
}

void TFrameWindow::SetupWindow() {
    TWindow::SetupWindow(); // creates the client window
    if (client_ && client_->Widget() && native_) native_->bridge->setCentralWidget(client_->Widget());
    BuildNativeMenu();
    // Applied whatever state_ is, so that a frame first shown maximized has a normal rectangle to
    // go back to.
    if (normalSet_) TWindow::MoveWindow(normal_);
}

// Menu, accelerators, state and normal rectangle stay in the frame; only the links to the Qt
// objects go.
void TFrameWindow::WidgetDestroyed() {
    native_.reset();
}

QWidget* TFrameWindow::ClientWidget() const {
    if (client_ && client_->Widget()) return client_->Widget();
    if (native_ && native_->area) return native_->area;
    return native_ ? native_->bridge : nullptr;
}

void TFrameWindow::ShowWidget() {
    QWidget* bar = nullptr;
    // Holds the menu bar back until the window is up. This needs a window not yet visible whose
    // size was set explicitly: otherwise Qt would take the size from the layout, with the hidden
    // bar left out.
    if (menuBarAfterMap_ && native_ && !Widget()->isVisible() && Widget()->testAttribute(Qt::WA_Resized)) {
        // Unlike menuBar(), menuWidget() does not create a bar when there is none.
        bar = native_->bridge->menuWidget();
        // A bar hidden on purpose stays hidden.
        if (bar && bar->testAttribute(Qt::WA_WState_ExplicitShowHide) && bar->isHidden()) bar = nullptr;
        if (bar) bar->hide();
    }
    switch (state_) {
    case TShowState::Maximized:
        Widget()->showMaximized();
        break;
    case TShowState::Minimized:
        Widget()->showMinimized();
        break;
    case TShowState::Normal:
        Widget()->show();
        break;
    }
    // Showing the bar lays its window out again at once (the window is visible).
    if (bar) bar->show();
}

// --- menu ---------------------------------------------------------------------------

bool TFrameWindow::AssignMenu(std::string_view resourceName) {
    const TMenuTemplate* menu = FindMenuTemplate(resourceName);
    if (!menu) return false;
    SetMenu(menu->items);
    return true;
}

// Replacing menu_ invalidates the item pointers held by the native actions, so the rebuild must
// follow directly.
void TFrameWindow::SetMenu(std::vector<TMenuItem> bar) {
    menu_ = std::move(bar);
    MenuChanged();
}

// Also needed after items are added or removed through a pointer from BarPopup. Without a native
// window there is nothing to do, since SetupWindow builds the menu from menu_.
void TFrameWindow::MenuChanged() {
    if (native_) BuildNativeMenu();
}

namespace {
// Searches depth first and returns the first command with the id; a popup's own id is not
// compared. The pointer holds until the vector containing the item changes.
TMenuItem* FindIn(std::vector<TMenuItem>& items, int id) {
    for (TMenuItem& item : items) {
        if (item.kind == TMenuItem::Kind::Command && item.id == id) return &item;
        if (item.kind == TMenuItem::Kind::Popup)
            if (TMenuItem* found = FindIn(item.items, id)) return found;
    }
    return nullptr;
}

// Visits every command at all depths, so an id that occurs in two menus is changed in both places,
// where FindIn would stop at the first.
template <class F> void ForEachCommand(std::vector<TMenuItem>& items, F&& f) {
    for (TMenuItem& item : items) {
        if (item.kind == TMenuItem::Kind::Command) f(item);
        if (item.kind == TMenuItem::Kind::Popup) ForEachCommand(item.items, f);
    }
}
} // namespace

TMenuItem* TFrameWindow::FindMenuItem(int id) {
    return FindIn(menu_, id);
}

void TFrameWindow::CheckMenuItem(int id, bool on) {
    ForEachCommand(menu_, [&](TMenuItem& item) {
        if (item.id == id) item.checked = on;
    });
    SyncNativeMenu();
}

// The setting lasts until the command's enabler next runs, when its popup opens or, for a command
// on the bar itself, in AfterCommand: ApplyEnabler overwrites the flag each time.
void TFrameWindow::EnableMenuItem(int id, bool on) {
    ForEachCommand(menu_, [&](TMenuItem& item) {
        if (item.id == id) item.enabled = on;
    });
    SyncNativeMenu();
}

void TFrameWindow::SetMenuItemText(int id, std::string text) {
    ForEachCommand(menu_, [&](TMenuItem& item) {
        if (item.id == id) item.text = text;
    });
    SyncNativeMenu();
}

// The index counts every entry on the bar, separators and plain commands included. Out of range,
// or not a popup, gives null.
TMenuItem* TFrameWindow::BarPopup(int index) {
    if (index < 0 || index >= static_cast<int>(menu_.size())) return nullptr;
    TMenuItem& item = menu_[index];
    return item.kind == TMenuItem::Kind::Popup ? &item : nullptr;
}

namespace {
// The enabled flag is replaced on each query, while check mark and text keep their values unless
// the enabler supplied new ones.
void ApplyEnabler(TCommandTarget& target, TMenuItem& item) {
    TCommandEnabler e = target.QueryCommand(item.id);
    item.enabled = e.Enabled();
    if (e.Checked()) item.checked = *e.Checked();
    if (e.Text()) item.text = *e.Text();
}
} // namespace

namespace {
// Runs the enablers of a popup's commands and of its submenus' commands; a
// submenu none of whose commands is enabled is greyed, so that it does not open
// onto greyed items only. True when some command is enabled.
bool PreparePopupItems(TCommandTarget& target, TMenuItem& popup) {
    bool any = false;
    for (TMenuItem& item : popup.items) {
        if (item.kind == TMenuItem::Kind::Command) {
            ApplyEnabler(target, item);
        } else if (item.kind == TMenuItem::Kind::Popup) {
            // Runs for each submenu even when an enabled command was already found, because the
            // call also refreshes the items. A submenu without commands comes out greyed.
            item.enabled = PreparePopupItems(target, item);
        } else {
            // Separators must not reach the line below, where their enabled flag would count as a
            // usable command.
            continue;
        }
        any = any || item.enabled;
    }
    return any;
}
} // namespace

// Runs as the popup is about to show. It updates the existing actions and does not rebuild them,
// which would take away the menu being opened.
void TFrameWindow::PreparePopup(TMenuItem& popup) {
    PreparePopupItems(*this, popup);
    SyncNativeMenu();
}

void TFrameWindow::UpdateMenuEnables() {
    // The bar's own popups stay enabled: only submenus follow their items.
    for (TMenuItem& item : menu_) {
        if (item.kind == TMenuItem::Kind::Command)
            ApplyEnabler(*this, item);
        else if (item.kind == TMenuItem::Kind::Popup)
            PreparePopupItems(*this, item);
    }
    SyncNativeMenu();
}

// Refreshes just the commands lying directly on the bar, as no popup opens to prepare them. Those
// inside popups are brought up to date by PreparePopup.
void TFrameWindow::AfterCommand() {
    for (TMenuItem& item : menu_)
        if (item.kind == TMenuItem::Kind::Command) ApplyEnabler(*this, item);
    SyncNativeMenu();
}

bool TFrameWindow::ChooseMenuItem(int id) {
    bool ran = CommandIfEnabled(id);
    AfterCommand();
    return ran;
}

// Adds the key after a tab, which Qt shows in the shortcut column, unless the text already has
// one. With several keys for a command the first listed is shown. The stored text is not changed,
// so new accelerators appear at the next sync.
std::string TFrameWindow::DisplayText(const TMenuItem& item) const {
    std::string text = item.text;
    if (item.kind == TMenuItem::Kind::Command && text.find('\t') == std::string::npos)
        for (const TAccelEntry& a : accels_)
            if (a.id == item.id) {
                text += "\t" + KeyChordText(a.key);
                break;
            }
    return text;
}

void TFrameWindow::BuildNativeMenu() {
    if (!native_) return;
    QMenuBar* bar = native_->bridge->menuBar();
    bar->clear();
    native_->actions.clear();
    auto addCommand = [this](QWidget* owner, TMenuItem& item) {
        auto* action = new QAction(owner);
        // The id is captured and not the item, so the click does not depend on where the item lies
        // in menu_.
        int id = item.id;
        QObject::connect(action, &QAction::triggered, action, [this, id] { ChooseMenuItem(id); });
        owner->addAction(action);
        native_->actions.emplace_back(&item, action);
    };
    // A std::function, because the lambda calls itself for submenus.
    std::function<void(QMenu*, TMenuItem&)> fill = [&](QMenu* menu, TMenuItem& popup) {
        TMenuItem* popupPtr = &popup;
        QObject::connect(menu, &QMenu::aboutToShow, menu, [this, popupPtr] { PreparePopup(*popupPtr); });
        for (TMenuItem& item : popup.items) {
            switch (item.kind) {
            case TMenuItem::Kind::Separator:
                menu->addSeparator();
                break;
            case TMenuItem::Kind::Command:
                addCommand(menu, item);
                break;
            case TMenuItem::Kind::Popup: {
                QMenu* sub = menu->addMenu(QString::fromStdString(item.text));
                // The submenu's own action is listed as well, so that SyncNativeMenu can grey it
                // and change its text.
                native_->actions.emplace_back(&item, sub->menuAction());
                fill(sub, item);
                break;
            }
            }
        }
    };
    for (TMenuItem& item : menu_) {
        switch (item.kind) {
        case TMenuItem::Kind::Separator:
            bar->addSeparator();
            break;
        case TMenuItem::Kind::Command:
            addCommand(bar, item);
            break;
        case TMenuItem::Kind::Popup: {
            QMenu* menu = bar->addMenu(QString::fromStdString(item.text));
            native_->actions.emplace_back(&item, menu->menuAction());
            fill(menu, item);
            break;
        }
        }
    }
    // Command actions were created blank and get their text, enabled state and check mark here.
    SyncNativeMenu();
}

void TFrameWindow::SyncNativeMenu() {
    if (!native_) return;
    for (auto& [item, action] : native_->actions) {
        action->setText(QString::fromStdString(DisplayText(*item)));
        action->setEnabled(item->enabled);
        if (item->kind == TMenuItem::Kind::Command) {
            // Unchecked items are not checkable, so they show no empty box. Qt flips a checkable
            // action by itself when it is clicked; the sync after the command puts back what the
            // item says.
            action->setCheckable(item->checked);
            action->setChecked(item->checked);
        }
    }
}

// --- accelerators ---------------------------------------------------------------------

bool TFrameWindow::AssignAccelerators(std::string_view resourceName) {
    const TAccelTemplate* accel = FindAccelTemplate(resourceName);
    if (!accel) return false;
    SetAccelerators(accel->entries);
    return true;
}

void TFrameWindow::SetAccelerators(std::vector<TAccelEntry> entries) {
    accels_ = std::move(entries);
    // Menu texts show the keys, so they have to be composed anew.
    SyncNativeMenu();
}

std::optional<int> TFrameWindow::FindAccelerator(const TKeyChord& key) const {
    for (const TAccelEntry& a : accels_)
        if (a.key == key) return a.id;
    return std::nullopt;
}

// True means that the key is in the table, not that its command ran: a key whose command is
// disabled still counts as handled.
bool TFrameWindow::TranslateAccelerator(const TKeyChord& key) {
    std::optional<int> id = FindAccelerator(key);
    if (!id) return false;
    CommandIfEnabled(*id);
    AfterCommand();
    return true;
}

// --- placement ------------------------------------------------------------------------

TWindowRect TFrameWindow::NormalGeometry() const {
    if (normalSet_) return normal_;
    return WindowRect();
}

// While maximized or minimized the rectangle is just remembered, and Restore applies it.
void TFrameWindow::SetNormalGeometry(const TWindowRect& rect) {
    normal_ = rect;
    normalSet_ = true;
    if (state_ == TShowState::Normal) TWindow::MoveWindow(rect);
}

void TFrameWindow::MoveWindow(const TWindowRect& rect) {
    if (state_ == TShowState::Normal) {
        normal_ = rect;
        normalSet_ = true;
    }
    // In the other states the window is moved but the remembered normal rectangle stays as it was.
    TWindow::MoveWindow(rect);
}

// On a frame not yet visible this records the state, and ShowWidget then picks the matching way to
// show it.
void TFrameWindow::Maximize() {
    state_ = TShowState::Maximized;
    if (Widget() && IsVisible()) Widget()->showMaximized();
}

void TFrameWindow::Minimize() {
    state_ = TShowState::Minimized;
    if (Widget() && IsVisible()) Widget()->showMinimized();
}

void TFrameWindow::Restore() {
    state_ = TShowState::Normal;
    if (Widget() && IsVisible()) Widget()->showNormal();
    // Calls the base class directly, since normal_ already holds this rectangle.
    if (normalSet_) TWindow::MoveWindow(normal_);
}

void TFrameWindow::BringToTop() {
    if (!Widget()) return;
    Widget()->raise();
    Widget()->activateWindow();
}

void TFrameWindow::DragAcceptFiles(bool on) {
    acceptDrops_ = on;
    if (native_) native_->bridge->setAcceptDrops(on);
}

void TFrameWindow::EvDropFiles(const std::vector<std::string>&) {}

void TFrameWindow::NativeGeometryChanged() {
    QWidget* w = Widget();
    if (!w || state_ != TShowState::Normal) return;
    // state_ and the widget can disagree for a moment: Maximize sets state_ first, while a change
    // made by the window system reaches it only through NativeStateChanged. Testing both keeps a
    // maximized size out of normal_.
    if (w->windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen)) return;
    QRect g = w->geometry();
    normal_ = {g.x(), g.y(), g.width(), g.height()};
    normalSet_ = true;
}

void TFrameWindow::NativeStateChanged() {
    QWidget* w = Widget();
    if (!w) return;
    Qt::WindowStates s = w->windowState();
    // Tested first because a window minimized while maximized carries both flags. Full screen has
    // no state here and counts as Normal, which is why NativeGeometryChanged asks for it
    // separately.
    if (s & Qt::WindowMinimized)
        state_ = TShowState::Minimized;
    else if (s & Qt::WindowMaximized)
        state_ = TShowState::Maximized;
    else
        state_ = TShowState::Normal;
}

// --- the frame's widget ---------------------------------------------------------------

TFrameBridge::TFrameBridge(TFrameWindow* target) : QMainWindow(nullptr), target_(target) {}

TWindow* TFrameBridge::Target() const {
    return target_;
}

void TFrameBridge::closeEvent(QCloseEvent* event) {
    // Ignored whatever follows: on an accepted event Qt would close the window itself, whereas
    // here EvClose decides.
    event->ignore();
    if (target_) target_->EvClose();
}

void TFrameBridge::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (target_ && event->type() == QEvent::WindowStateChange) target_->NativeStateChanged();
    // Commands on the bar may depend on things changed while another window was active, so their
    // state is renewed on activation.
    if (target_ && event->type() == QEvent::ActivationChange && isActiveWindow()) target_->AfterCommand();
}

void TFrameBridge::moveEvent(QMoveEvent* event) {
    QMainWindow::moveEvent(event);
    if (target_) target_->NativeGeometryChanged();
}

void TFrameBridge::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    if (target_) target_->NativeGeometryChanged();
}

namespace {
// The local files among the dropped items, in drop order, as the system spells them.
std::vector<std::string> DroppedLocalFiles(const QMimeData* data) {
    std::vector<std::string> paths;
    if (!data || !data->hasUrls()) return paths;
    for (const QUrl& url : data->urls())
        if (url.isLocalFile()) paths.push_back(QFile::encodeName(url.toLocalFile()).toStdString());
    return paths;
}
} // namespace

void TFrameBridge::dragEnterEvent(QDragEnterEvent* event) {
    if (target_ && target_->AcceptsDroppedFiles() && !DroppedLocalFiles(event->mimeData()).empty())
        event->acceptProposedAction();
    else
        event->ignore();
}

void TFrameBridge::dragMoveEvent(QDragMoveEvent* event) {
    if (target_ && target_->AcceptsDroppedFiles() && !DroppedLocalFiles(event->mimeData()).empty())
        event->acceptProposedAction();
    else
        event->ignore();
}

void TFrameBridge::dropEvent(QDropEvent* event) {
    // Asked again at the drop, as the setting may have changed since the drag entered.
    if (!target_ || !target_->AcceptsDroppedFiles()) {
        event->ignore();
        return;
    }
    std::vector<std::string> paths = DroppedLocalFiles(event->mimeData());
    if (paths.empty()) {
        event->ignore();
        return;
    }
    // The event is answered before the handler runs, and the handler gets a list of its own,
    // independent of the event's data.
    event->acceptProposedAction();
    target_->EvDropFiles(paths);
}

} // namespace kv
