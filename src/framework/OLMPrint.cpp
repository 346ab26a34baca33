// Where a picture goes on a printed sheet.

#include "framework/OLMPrint.h"

#include <algorithm>
#include <cmath>

#include "framework/PrnSpecsDlg.h"
#include "kernel/NumberText.h"
#include "platform/DeviceContext.h"

namespace kv {

namespace {
// Takes 64 bits so that subtracting the device offset cannot overflow before the range is applied.
int32_t ClampPixels(int64_t v, int32_t low) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, low, MaxPrintAreaPixels));
}
} // namespace

// --- where the picture goes ---------------------------------------------------------------

TPrintDevice ReadPrintDevice(const TDeviceContext& dc) {
    TPrintDevice d;
    d.ppiX = dc.GetDeviceCaps(TDeviceCap::LogPixelsX);
    d.ppiY = dc.GetDeviceCaps(TDeviceCap::LogPixelsY);
    d.offsetX = dc.GetDeviceCaps(TDeviceCap::PhysicalOffsetX);
    d.offsetY = dc.GetDeviceCaps(TDeviceCap::PhysicalOffsetY);
    return d;
}

TPrintArea ComputePrintArea(const TPrintDevice& device, const TPrintLayout& layout, Real printWidth,
                            int32_t screenWidth, int32_t screenHeight) {
    // NaN is tested apart because std::max would return it: every comparison with NaN is false.
    Real w0 = std::isnan(printWidth) ? MinPrintInches : std::max(printWidth, MinPrintInches);
    Real ratio = screenWidth > 0 && screenHeight > 0 ? Real(screenHeight) / screenWidth : 1.0L;
    TPrintArea a;
    // At 600 pixels per inch, a margin of 1 inch and a device offset of 100 give 600 - 100 = 500.
    // The result may be negative when the margin lies inside the unprintable edge.
    a.left =
        ClampPixels(int64_t(RoundToInt(device.ppiX * layout.left)) - device.offsetX, -MaxPrintAreaPixels);
    a.top = ClampPixels(int64_t(RoundToInt(device.ppiY * layout.top)) - device.offsetY, -MaxPrintAreaPixels);
    a.width = ClampPixels(RoundToInt(device.ppiX * w0), 1);
    a.height = ClampPixels(RoundToInt(device.ppiY * (ratio * w0)), 1);
    return a;
}

Real ComputePrintTextScale(int32_t printWidth, int32_t screenWidth, int32_t devicePpi, int32_t screenPpi) {
    if (printWidth <= 0 || screenWidth <= 0 || devicePpi <= 0 || screenPpi <= 0) return 1.0L;
    // A picture 900 pixels wide at 600 per inch, shown 600 wide at 96 per inch, gives 900 / 600 *
    // 96 / 600 = 0.24.
    return std::min(1.0L, Real(printWidth) / screenWidth * screenPpi / devicePpi);
}

// --- the printout ---------------------------------------------------------------------------

} // namespace kv
