/*
 * Keeps width and line style of a pen compatible when either changes, for styles 0 to 5.
 */
#include "engine/model/StyleBox.h"

namespace kv {

void SelectStyleBoxWidth(TPenAttr& pen, int16_t width) {
    if (width < 0 || width > MaxStyleBoxWidth) return;
    pen.width = width;
    // Style 5 survives any width; style 3 at width 2 becomes 0.
    if (width >= 2 && pen.style >= 1 && pen.style <= 4) pen.style = LineStyleSolid;
}

void NextStyleBoxLineStyle(TPenAttr& pen) {
    if (pen.width > 1)
        pen.style = pen.style == LineStyleSolid ? LineStyleInvisible : LineStyleSolid;
    else
        pen.style =
            static_cast<int16_t>(pen.style >= LineStyleInvisible || pen.style < 0 ? 0 : pen.style + 1);
}

} // namespace kv
