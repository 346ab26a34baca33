#include "platform/EmfPicture.h"

#include <QByteArray>
#include <QPainter>
#include <QSvgRenderer>
#include <cstdlib>
#include <mutex>

#include <emf2svg.h>

#include "kernel/BinaryIO.h"
#include "platform/EmfCheck.h"

namespace kv {

struct TEmfPicture::TCache {
    std::once_flag once;
    std::string svg;
    std::unique_ptr<QSvgRenderer> renderer;
};

TEmfPicture::TEmfPicture(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {
    // A picture the converter could not read safely is no picture.
    valid_ = ReadHeader(bytes_, &header_) && CheckEmfForConverter(bytes_, nullptr);
    cache_ = std::make_shared<TCache>();
}

namespace {
TRect ReadRect(TBinaryReader& r) {
    TRect x;
    x.left = r.I32();
    x.top = r.I32();
    x.right = r.I32();
    x.bottom = r.I32();
    return x;
}
} // namespace

bool TEmfPicture::ReadHeader(const std::vector<uint8_t>& bytes, TEmfHeaderInfo* out) {
    TBinaryReader r(bytes);
    uint32_t type = r.U32(), size = r.U32();
    if (!r.Ok() || type != 1 || size < 88 || size > bytes.size()) return false;
    TEmfHeaderInfo h;
    h.bounds = ReadRect(r);
    h.frame = ReadRect(r);
    uint32_t signature = r.U32();
    r.U32(); // version
    h.totalBytes = r.U32();
    h.recordCount = r.U32();
    h.handleCount = r.U16();
    r.U16();
    uint32_t nDesc = r.U32(), offDesc = r.U32();
    r.U32(); // palette entries
    h.devicePixels.cx = r.I32();
    h.devicePixels.cy = r.I32();
    h.deviceMm.cx = r.I32();
    h.deviceMm.cy = r.I32();
    if (!r.Ok() || signature != 0x464D4520 || h.totalBytes > bytes.size() || h.totalBytes < size)
        return false;
    if (nDesc > 0) {
        if (offDesc < 88 || offDesc > size || nDesc > (size - offDesc) / 2) return false;
        for (uint32_t i = 0; i < nDesc; ++i)
            h.description.push_back(
                static_cast<char16_t>(bytes[offDesc + 2 * i] | (bytes[offDesc + 2 * i + 1] << 8)));
    }
    if (out) *out = h;
    return true;
}

bool EmfToSvg(const std::vector<uint8_t>& bytes, std::string* svg) {
    std::vector<uint8_t> checked;
    if (!TEmfPicture::ReadHeader(bytes, nullptr) || !CheckEmfForConverter(bytes, &checked)) return false;
    generatorOptions options{};
    options.nameSpace = const_cast<char*>("");
    options.verbose = false;
    options.emfplus = false; // its EMF+ reader is not safe; such comments are refused anyway
    options.svgDelimiter = true;
    options.imgWidth = 0;
    options.imgHeight = 0;
    std::vector<char> copy(checked.begin(), checked.end());
    char* out = nullptr;
    size_t outLength = 0;
    int ok = emf2svg(copy.data(), copy.size(), &out, &outLength, &options);
    if (out) {
        svg->assign(out, outLength);
        std::free(out);
    }
    return ok != 0 && !svg->empty();
}

const std::string& TEmfPicture::Svg() const {
    static const std::string empty;
    if (!cache_ || !valid_) return empty;
    std::call_once(cache_->once, [this] {
        std::string svg;
        if (EmfToSvg(bytes_, &svg)) {
            cache_->svg = std::move(svg);
            cache_->renderer = std::make_unique<QSvgRenderer>(QByteArray::fromStdString(cache_->svg));
        }
    });
    return cache_->svg;
}

void TEmfPicture::Render(QPainter& painter, const QRectF& target) const {
    if (Svg().empty() || !cache_->renderer || !cache_->renderer->isValid()) return;
    // The converter's picture covers the bounds; place them inside the frame.
    const TEmfHeaderInfo& h = header_;
    double pxPerMm100X = h.deviceMm.cx > 0 ? h.devicePixels.cx / (h.deviceMm.cx * 100.0) : 0;
    double pxPerMm100Y = h.deviceMm.cy > 0 ? h.devicePixels.cy / (h.deviceMm.cy * 100.0) : 0;
    double fl = h.frame.left * pxPerMm100X, ft = h.frame.top * pxPerMm100Y;
    // The header's values are the file's: subtract them as doubles, never as 32-bit ints.
    double fw = (double(h.frame.right) - h.frame.left) * pxPerMm100X,
           fh = (double(h.frame.bottom) - h.frame.top) * pxPerMm100Y;
    QRectF svgRect = target;
    QSize svgSize = cache_->renderer->defaultSize();
    if (fw > 0 && fh > 0 && svgSize.width() > 0 && svgSize.height() > 0) {
        double sx = target.width() / fw, sy = target.height() / fh;
        svgRect = QRectF(target.left() + (h.bounds.left - fl) * sx, target.top() + (h.bounds.top - ft) * sy,
                         svgSize.width() * sx, svgSize.height() * sy);
    }
    cache_->renderer->render(&painter, svgRect);
}

} // namespace kv
