/*
 * Turns the colour, width and style number of an item into the plain pen value a painter selects.
 * CreateItemPen does the main work and CreateItemPenFrom only packs loose values for it, while
 * CreatePenRGB skips the palette and the screen recolouring. Nothing is kept between calls, so the
 * context passed in decides the result.
 */
#include "view/Pens.h"

#include "framework/Palette.h"
#include "kernel/Records.h"

namespace kv {

namespace {

int32_t PenWidth(const TPenContext& c, int32_t width) {
    // The thickness is added before the factor multiplies, so it is scaled too: width 2 with
    // thickness 1 and factor 9 gives 27.
    if (c.printing) width += c.printThickness;
    if (c.recordingMetafile) width *= c.highResolutionFactor;
    return width;
}

bool IsStyled(TPenStyle style) {
    return style != TPenStyle::Solid && style != TPenStyle::Null;
}

} // namespace

TPenStyle PenStyleOf(int style) {
    switch (style) {
    case 1:
        return TPenStyle::Dot;
    case 2:
        return TPenStyle::Dash;
    case 3:
        return TPenStyle::DashDot;
    case 4:
        return TPenStyle::DashDotDot;
    // Invisible items are never drawn, whatever the pen options say.
    case 5:
    case -1:
        return TPenStyle::Null;
    default:
        return TPenStyle::Solid;
    }
}

TPen CreateItemPen(const TPenContext& c, TPenAttr attr) {
    TPen pen;
    pen.width = PenWidth(c, attr.width);
    pen.style = PenStyleOf(attr.style);
    int color = attr.colour;
    // The null pen is excluded so that style 5 stays invisible. Turning solid here also keeps
    // styleScale out below.
    if (c.colorDashedLines && !c.printing && attr.style > 0 && pen.style != TPenStyle::Null) {
        color = c.dashedLineColor;
        pen.style = TPenStyle::Solid;
    }
    if (c.printing && !c.colorPrinter)
        pen.color = Rgb(0, 0, 0);
    else if (color >= 0 && color < PaletteColorCount)
        pen.color = c.itemColors[color];
    else
        pen.color = PaletteColor(color);
    if (IsStyled(pen.style)) pen.styleScale = c.styleScale;
    return pen;
}

TPen CreateItemPenFrom(const TPenContext& c, int16_t color, int16_t width, int16_t style) {
    TPenAttr attr;
    SetPenAttr(&attr, color, width, style);
    return CreateItemPen(c, attr);
}

TPen CreatePenRGB(const TPenContext& c, TColorRef color, int16_t width, TPenStyle style) {
    return {style, PenWidth(c, width), color, IsStyled(style) ? c.styleScale : 1};
}

} // namespace kv
