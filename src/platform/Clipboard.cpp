/*
 * Passes text, pictures and metafiles between the program and the desktop clipboard. Board()
 * supplies Qt's clipboard, and without an application object the setters do nothing and the
 * readers report that there is nothing. The picture and metafile setters gather several forms of
 * the same content in one QMimeData and hand it over in a single call, because each such call
 * replaces what was there. Their readers take the first form that decodes.
 */
#include "platform/Clipboard.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QPainter>
#include <cstdint>

#include "kernel/Codepage.h"
#include "DcPainter.h"

namespace kv {

namespace {
const char* const EmfTypes[] = {"image/emf", "image/x-emf"};
QClipboard* Board() {
    return QGuiApplication::instance() ? QGuiApplication::clipboard() : nullptr;
}
QByteArray PngOf(const QImage& image) {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}
} // namespace

namespace Clipboard {

void Empty() {
    if (QClipboard* c = Board()) c->clear();
}

void SetText(const std::string& bytes) {
    if (QClipboard* c = Board()) c->setText(QString::fromStdString(Cp1252ToUtf8(bytes)));
}

std::optional<std::string> Text() {
    QClipboard* c = Board();
    if (!c || !c->mimeData() || !c->mimeData()->hasText()) return std::nullopt;
    return Utf8ToCp1252(c->text().toStdString());
}

void SetBitmap(const TBitmap& bitmap) {
    QClipboard* c = Board();
    // A null bitmap leaves the earlier clipboard content in place.
    if (!c || bitmap.IsNull()) return;
    auto* data = new QMimeData; // owned by the clipboard
    // copy() gives the clipboard pixels of its own, apart from later drawing on the bitmap.
    data->setImageData(bitmap.Image().copy());
    data->setData("image/png", PngOf(bitmap.Image()));
    c->setMimeData(data);
}

bool HasBitmap() {
    QClipboard* c = Board();
    // Looks only at the formats offered and decodes nothing, so Bitmap() can still come back
    // empty.
    return c && c->mimeData() && (c->mimeData()->hasImage() || c->mimeData()->hasFormat("image/png"));
}

std::optional<TBitmap> Bitmap() {
    QClipboard* c = Board();
    if (!c || !c->mimeData()) return std::nullopt;
    const QMimeData* m = c->mimeData();
    QImage image;
    if (m->hasImage()) image = qvariant_cast<QImage>(m->imageData());
    if (image.isNull() && m->hasFormat("image/png")) image.loadFromData(m->data("image/png"), "PNG");
    if (image.isNull()) return std::nullopt;
    TBitmap b;
    // Brings whatever pixel format was pasted to the 32-bit RGB of a TBitmap.
    b.Image() = image.convertToFormat(QImage::Format_RGB32);
    return b;
}

void SetMetafile(const TEmfPicture& picture) {
    QClipboard* c = Board();
    if (!c || !picture.IsValid()) return;
    auto* data = new QMimeData;
    QByteArray bytes(reinterpret_cast<const char*>(picture.Bytes().data()),
                     static_cast<qsizetype>(picture.Bytes().size()));
    for (const char* type : EmfTypes)
        data->setData(type, bytes);
    // Programs that do not read metafiles get a picture at the frame's size.
    const TEmfHeaderInfo& h = picture.Header();
    // The header may come from a pasted picture: its values can be anything.
    auto pixels = [](int32_t from, int32_t to, int32_t devicePixels, int32_t deviceMm) -> int64_t {
        // A size of 0 fails the test below, so a bad header costs only the PNG and never divides
        // by zero.
        if (deviceMm <= 0) return 0;
        // The frame is in hundredths of a millimetre: a width of 10000 on a device of 1920 pixels
        // and 480 mm gives 10000 * 1920 / 48000 = 400 pixels.
        return (int64_t(to) - from) * devicePixels / (int64_t(deviceMm) * 100);
    };
    int64_t w = pixels(h.frame.left, h.frame.right, h.devicePixels.cx, h.deviceMm.cx);
    int64_t ht = pixels(h.frame.top, h.frame.bottom, h.devicePixels.cy, h.deviceMm.cy);
    if (w > 0 && ht > 0 && w <= 8000 && ht <= 8000) {
        TBitmap image(int(w), int(ht), Rgb(255, 255, 255));
        {
            // The block ends the device context before the picture is encoded.
            TImageDc dc(image);
            dc.DrawPicture(picture, {0, 0, int(w), int(ht)});
        }
        data->setData("image/png", PngOf(image.Image()));
    }
    c->setMimeData(data);
}

bool HasMetafile() {
    QClipboard* c = Board();
    if (!c || !c->mimeData()) return false;
    for (const char* type : EmfTypes)
        if (c->mimeData()->hasFormat(type)) return true;
    return false;
}

std::optional<TEmfPicture> Metafile() {
    QClipboard* c = Board();
    if (!c || !c->mimeData()) return std::nullopt;
    for (const char* type : EmfTypes) {
        if (!c->mimeData()->hasFormat(type)) continue;
        QByteArray bytes = c->mimeData()->data(type);
        TEmfPicture p(std::vector<uint8_t>(bytes.begin(), bytes.end()));
        // Bytes that are no valid metafile do not end the search; the other type name is tried
        // next.
        if (p.IsValid()) return p;
    }
    return std::nullopt;
}

} // namespace Clipboard
} // namespace kv
