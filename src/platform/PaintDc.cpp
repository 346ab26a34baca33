/*
 * Makes device contexts on a window's client widget, giving nullptr when there is none, or on a
 * bitmap's pixels.
 */
#include "platform/PaintDc.h"

#include "DcPainter.h"
#include "platform/Window.h"

namespace kv {

std::unique_ptr<TDeviceContext> MakeWindowPaintDc(TWindow& window) {
    QWidget* widget = window.ClientWidget();
    if (!widget) return nullptr;
    return std::make_unique<TWidgetDc>(widget);
}

std::unique_ptr<TDeviceContext> MakeBitmapDc(TBitmap& bitmap) {
    return std::make_unique<TImageDc>(bitmap);
}

} // namespace kv
