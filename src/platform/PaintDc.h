#pragma once
// Device contexts for the levels above the platform layer, which never see Qt:
// one that draws on a window's client area and one that draws into a bitmap.

#include <memory>

#include "platform/Bitmap.h"
#include "platform/DeviceContext.h"

namespace kv {

class TWindow;

// Draws on the window's client area; only valid inside the window's EvPaint.
// nullptr when the window has no native window.
std::unique_ptr<TDeviceContext> MakeWindowPaintDc(TWindow& window);
// Draws into the bitmap (which must outlive the context).
std::unique_ptr<TDeviceContext> MakeBitmapDc(TBitmap& bitmap);

} // namespace kv
