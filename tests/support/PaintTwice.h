#pragma once
// A window painted twice, every layer drawn anew each time, into pictures of its
// client size: whether both pictures are the same and not blank, and a digest of what
// the window keeps of its figure, view and data before, between and after, so that a
// test sees a paint that changes state or draws something else the second time.

#include <cstddef>
#include <string>

#include "engine/win/Figr10Win.h"
#include "platform/Bitmap.h"
#include "platform/PaintDc.h"
#include "support/ItemEffect.h"

namespace kvtest {

// The figure's points (plane and space places, defined and visible flags), the view's
// frame, the data samples, the pending parameter change and the window's title.
inline std::string PaintStateDigest(kv::TFigr10Win& w) {
    TDigest d;
    // The ten bytes of an extended real: the rest of its storage is padding.
    const auto real = [&d](kv::Real x) { d.Add(&x, 10); };
    const kv::TFigureModel& f = w.Figure();
    d.Add(f.LastPoint());
    for (int i = 0; i <= f.LastPoint(); ++i) {
        real(f.points[i].x);
        real(f.points[i].y);
        d.Add(f.defined[i]).Add(f.visible[i]);
        if (i < f.points3.size()) {
            real(f.points3[i].x);
            real(f.points3[i].y);
            real(f.points3[i].z);
        }
    }
    const kv::TViewState& v = w.ViewState();
    real(v.centre.x);
    real(v.centre.y);
    real(v.halfWidth);
    real(v.halfHeight);
    d.Add(w.DataSamples().size()).Add(w.AnimSettings().parameterChanged);
    d.Add(w.Caption());
    return d.Text();
}

struct TTwoPaints {
    std::string before, between, after;
    bool samePicture = false;
    bool drawn = false; // some pixel differs from the corner's
};

inline TTwoPaints PaintTwice(kv::TFigr10Win& w) {
    const kv::TWindowRect client = w.ClientRect();
    kv::TBitmap first(client.width, client.height), second(client.width, client.height);
    TTwoPaints t;
    t.before = PaintStateDigest(w);
    w.InvalidateBuffer(0);
    w.Paint(*kv::MakeBitmapDc(first));
    t.between = PaintStateDigest(w);
    w.InvalidateBuffer(0);
    w.Paint(*kv::MakeBitmapDc(second));
    t.after = PaintStateDigest(w);
    t.samePicture = first.Image() == second.Image();
    for (int y = 0; y < first.Height() && !t.drawn; ++y)
        for (int x = 0; x < first.Width() && !t.drawn; ++x)
            t.drawn = first.Pixel(x, y) != first.Pixel(0, 0);
    return t;
}

} // namespace kvtest
