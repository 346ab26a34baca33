#pragma once
// Inside the platform layer only: the Qt widgets that stand for our window
// objects and forward Qt's events to them. Nothing outside src/platform may
// include this header (it brings in Qt).

#include <QDialog>
#include <QMainWindow>
#include <QPointer>
#include <QWidget>

#include "platform/Keys.h"

namespace kv {

class TWindow;
class TFrameWindow;
class TDialog;

TKeyChord ChordFromQtKey(int qtKey, Qt::KeyboardModifiers mods);

// The window object a native widget stands for, or nullptr.
TWindow* WindowOfWidget(const QWidget* widget);

// A plain child area: a window's client area or the frame's own drawing area.
class TWidgetBridge : public QWidget {
    Q_OBJECT
public:
    TWidgetBridge(TWindow* target, QWidget* parent);
    void Detach() { target_ = nullptr; }
    TWindow* Target() const { return target_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    TWindow* target_;
    bool shown_ = false;
};

class TFrameBridge : public QMainWindow {
    Q_OBJECT
public:
    explicit TFrameBridge(TFrameWindow* target);
    void Detach() { target_ = nullptr; }
    TWindow* Target() const;

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    TFrameWindow* target_;
};

// The window flags of every dialog of ours: a title and a close button, no
// minimise or maximise buttons (the window manager honours them as hints).
Qt::WindowFlags DialogWindowFlags();

class TDialogBridge : public QDialog {
    Q_OBJECT
public:
    TDialogBridge(TDialog* target, QWidget* parent);
    void Detach() { target_ = nullptr; }
    TWindow* Target() const;

public slots:
    void reject() override; // Esc and the title bar's close: the dialog's cancel command

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    TDialog* target_;
};

} // namespace kv
