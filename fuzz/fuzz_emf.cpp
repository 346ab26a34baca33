// Metafile pictures, as pasted or embedded: a picture is refused or converted
// and drawn; nothing the converter is given may make it read past its input.

#include <QImage>
#include <QPainter>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "FuzzCheck.h"
#include "QtFuzzSupport.h"
#include "platform/EmfCheck.h"
#include "platform/EmfPicture.h"

using namespace kv;

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    StartOffscreenQt(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TEmfPicture picture(std::vector<uint8_t>(data, data + size));
    if (!picture.IsValid()) return 0;
    std::vector<uint8_t> copy;
    FUZZ_CHECK(CheckEmfForConverter(picture.Bytes(), &copy) && copy.size() <= size);
    QImage image(24, 24, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    picture.Render(painter, QRectF(0, 0, 24, 24));
    return 0;
}
