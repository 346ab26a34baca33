// The SVG backend of the device context. Tests write pictures with it; the program
// does not, and starts without loading Qt's SVG library.
#include <QSvgGenerator>

#include "DcPainter.h"

namespace kv {

TSvgDc::TSvgDc(const std::string& path, int width, int height, int dpi)
    : generator_(std::make_unique<QSvgGenerator>()), width_(width), height_(height), dpi_(dpi) {
    rasterOps_ = false;
    generator_->setFileName(QString::fromStdString(path));
    generator_->setSize(QSize(width, height));
    generator_->setViewBox(QRect(0, 0, width, height));
    generator_->setResolution(dpi);
    Begin(generator_.get());
}

TSvgDc::~TSvgDc() {
    Close();
}
void TSvgDc::Close() {
    End();
}

int TSvgDc::GetDeviceCaps(TDeviceCap cap) const {
    switch (cap) {
    case TDeviceCap::LogPixelsX:
    case TDeviceCap::LogPixelsY:
        return dpi_;
    case TDeviceCap::HorzRes:
    case TDeviceCap::PhysicalWidth:
        return width_;
    case TDeviceCap::VertRes:
    case TDeviceCap::PhysicalHeight:
        return height_;
    case TDeviceCap::HorzSize:
        return MulDiv(width_, 254, dpi_ * 10);
    case TDeviceCap::VertSize:
        return MulDiv(height_, 254, dpi_ * 10);
    default:
        return TDeviceContext::GetDeviceCaps(cap);
    }
}

} // namespace kv
