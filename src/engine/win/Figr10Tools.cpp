// The construction window as the host of the engine's mouse tools.

#include "engine/win/Figr10Win.h"

namespace kv {

TVec2 TFigr10Win::TWindowFigureToolHost::WorldAt(TPoint pixel) const {
    TVec2 at;
    window_.PixelToWorld(pixel, &at);
    return at;
}

TPoint TFigr10Win::TWindowFigureToolHost::PixelAt(TVec2 at) const {
    TPoint pixel;
    window_.WorldToPixel(at, &pixel);
    return pixel;
}

int16_t TFigr10Win::TWindowFigureToolHost::PointUnder(TVec2 at) const {
    // The reach is fixed in pixels and turned into world units here, so it feels the same at every
    // zoom: at 0.5 units per pixel, a reach of 10 pixels would be 5 units.
    return window_.PointNear(at.x, at.y, CoordsAtMousePixels * window_.ViewState().unitsPerPixelX);
}

void TFigr10Win::TWindowFigureToolHost::InvalidateLayer(int layer) {
    window_.InvalidateBuffer(layer);
    window_.Invalidate();
}

int32_t TFigr10Win::TWindowFigureToolHost::PictureAt(TPoint pixel, TPoint* offset, TSize* size) const {
    const int hit = window_.HitTestPictures(pixel, offset, size);
    // The hit is a position in the picture list; callers get the picture's sequence id, or -1 for
    // none.
    return hit < 0 ? -1 : window_.Pictures()[static_cast<size_t>(hit)].sequenceId;
}

} // namespace kv
