#pragma once
// The picture a window draws through the figure's index against the one it draws
// looking at every record, for the index tests of the plane and the tilings.

#include <QImage>

#include "platform/Bitmap.h"
#include "platform/PaintDc.h"

namespace kvtest {

// Pixels that differ between the window drawn through the index and drawn looking at
// every record. A figure that changes from drawing to drawing is drawn without the
// index until it stands for one: two drawings are made, the second compared. The
// window gives UseFigureIndex (a test window makes it public).
template <class TIndexedWin> int PixelsOffTheFreshPicture(TIndexedWin& w) {
    const kv::TWindowRect client = w.ClientRect();
    kv::TBitmap indexed(client.width, client.height), fresh(client.width, client.height);
    w.InvalidateBuffer(0);
    w.Paint(*kv::MakeBitmapDc(indexed));
    w.InvalidateBuffer(0);
    w.Paint(*kv::MakeBitmapDc(indexed));
    w.UseFigureIndex(false);
    w.InvalidateBuffer(0);
    w.Paint(*kv::MakeBitmapDc(fresh));
    w.UseFigureIndex(true);
    if (indexed.Image() == fresh.Image()) return 0;
    int off = 0;
    for (int y = 0; y < indexed.Height(); ++y)
        for (int x = 0; x < indexed.Width(); ++x)
            off += indexed.Pixel(x, y) != fresh.Pixel(x, y);
    return off;
}

} // namespace kvtest
