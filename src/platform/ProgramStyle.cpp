#include "ProgramStyle.h"

#include <QApplication>
#include <QIconEngine>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleOption>

namespace kv {

namespace {

// A style's standard icon, asked of the style when one of its pictures is first wanted.
class TDeferredIconEngine : public QIconEngine {
public:
    TDeferredIconEngine(QStyle* style, QStyle::StandardPixmap which, Qt::LayoutDirection direction)
        : style_(style), which_(which), direction_(direction) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        Icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    // At the ratio 1 the icon hands over its engine's own picture: the caller applies
    // the ratio it wants, once.
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return Icon().pixmap(size, 1.0, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return pixmap(size, mode, state).size();
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return Icon().availableSizes(mode, state);
    }
    // Not known before the picture is read; a style's own icon always has one.
    bool isNull() override { return made_ && icon_.isNull(); }
    QIconEngine* clone() const override { return new TDeferredIconEngine(*this); }

private:
    TDeferredIconEngine(const TDeferredIconEngine&) = default;

    QIcon& Icon() {
        if (!made_) {
            // A style replaced meanwhile is gone: the application's present one answers.
            QStyle* style = style_ ? style_.data() : QApplication::style();
            QStyleOption option;
            option.direction = direction_;
            icon_ = style->standardIcon(which_, &option, nullptr);
            made_ = true;
        }
        return icon_;
    }

    QPointer<QStyle> style_;
    QStyle::StandardPixmap which_;
    Qt::LayoutDirection direction_;
    QIcon icon_;
    bool made_ = false;
};

class TProgramStyle : public QProxyStyle {
public:
    explicit TProgramStyle(const QString& key) : QProxyStyle(key) {}

    QIcon standardIcon(StandardPixmap which, const QStyleOption* option,
                       const QWidget* widget) const override {
        if (which != SP_ToolBarHorizontalExtensionButton && which != SP_ToolBarVerticalExtensionButton)
            return QProxyStyle::standardIcon(which, option, widget);
        // The picture depends only on the direction (the application's when no option says).
        return QIcon(new TDeferredIconEngine(
            baseStyle(), which, option ? option->direction : QGuiApplication::layoutDirection()));
    }
};

} // namespace

QStyle* NewProgramStyle(const QString& key) {
    return new TProgramStyle(key);
}

} // namespace kv
