/*
 * Checks how a pen's style, width and colour follow from an item's attributes and the state of the
 * window. Context turns four switches into a full TPenContext with fixed numbers, and the table
 * cases pass it to CreateItemPen, CreateItemPenFrom or CreatePenRGB and compare the whole pen. The
 * print thickness, the metafile factor and the palette colours all differ, so the resulting width
 * and colour show which rules were applied.
 */
#include <gtest/gtest.h>

#include "view/Pens.h"

using namespace kv;

namespace {

// Item colours that tell every palette index apart.
TColorRef Item(int index) {
    return Rgb(10 + index, 100 + index, 200);
}

// Filled by position in the constants below: as all four are bools, a changed order would still
// compile but alter what the constants mean.
struct TSetting {
    bool printing, colorPrinter, colorize, metafile;
};

TPenContext Context(TSetting s) {
    TPenContext c;
    c.printing = s.printing;
    // Counts only while printing: the Screen setting leaves it false too, yet its pens keep their
    // item colour instead of turning black.
    c.colorPrinter = s.colorPrinter;
    c.printThickness = 2;
    c.recordingMetafile = s.metafile;
    // Set even where no metafile is recorded, so a pen that wrongly multiplied by it would show
    // width 9 instead of 1.
    c.highResolutionFactor = 9;
    c.colorDashedLines = s.colorize;
    // No attribute in the table uses colour 20, so Item(20) in a result can only come from
    // colorizing.
    c.dashedLineColor = 20;
    for (int i = 0; i < PaletteColorCount; ++i)
        c.itemColors[i] = Item(i);
    return c;
}

const TColorRef Black = Rgb(0, 0, 0);
const TSetting Screen{false, false, false, false};
const TSetting ScreenColorized{false, false, true, false};
const TSetting Printer{true, false, false, false};
const TSetting ColorPrinter{true, true, false, false};
const TSetting ColorPrinterColorized{true, true, true, false};
const TSetting Metafile{false, false, false, true};
const TSetting MetafileColorized{false, false, true, true};
const TSetting MetafilePrinting{true, true, false, true};

} // namespace

TEST(ItemPens, FromAttributesAndWindowState) {
    struct Case {
        const char* name;
        TPenAttr attr; // colour, width, style
        TSetting setting;
        // The order is the reverse of attr. Null pens are compared whole as well, so they must
        // still carry the item's width and colour.
        TPen pen; // style, width, colour
    } cases[] = {
        {"solid", {3, 1, 0}, Screen, {TPenStyle::Solid, 1, Item(3)}},
        {"dotted", {3, 1, 1}, Screen, {TPenStyle::Dot, 1, Item(3)}},
        {"dashed", {3, 2, 2}, Screen, {TPenStyle::Dash, 2, Item(3)}},
        {"dash-dot", {3, 0, 3}, Screen, {TPenStyle::DashDot, 0, Item(3)}},
        {"dash-dot-dot", {3, 0, 4}, Screen, {TPenStyle::DashDotDot, 0, Item(3)}},
        {"invisible item", {3, 1, 5}, Screen, {TPenStyle::Null, 1, Item(3)}},
        {"invisible pen", {3, 1, -1}, Screen, {TPenStyle::Null, 1, Item(3)}},
        {"unknown style draws solid", {3, 1, 6}, Screen, {TPenStyle::Solid, 1, Item(3)}},
        {"unknown negative style draws solid", {3, 1, -2}, Screen, {TPenStyle::Solid, 1, Item(3)}},
        {"colour 0", {0, 1, 0}, Screen, {TPenStyle::Solid, 1, Item(0)}},
        // "&Colorir" on the screen: styled pens become solid in the dashed-line colour.
        {"colorized dash keeps its width", {3, 3, 2}, ScreenColorized, {TPenStyle::Solid, 3, Item(20)}},
        {"colorized dot", {7, 0, 1}, ScreenColorized, {TPenStyle::Solid, 0, Item(20)}},
        {"colorized solid stays", {3, 1, 0}, ScreenColorized, {TPenStyle::Solid, 1, Item(3)}},
        {"colorized invisible stays invisible", {3, 1, 5}, ScreenColorized, {TPenStyle::Null, 1, Item(3)}},
        {"colorized null pen stays null", {3, 1, -1}, ScreenColorized, {TPenStyle::Null, 1, Item(3)}},
        // Printing: the print thickness is added; black and white printers draw black.
        {"printer", {3, 1, 2}, Printer, {TPenStyle::Dash, 3, Black}},
        {"colour printer", {3, 1, 0}, ColorPrinter, {TPenStyle::Solid, 3, Item(3)}},
        {"colorize is for the screen only", {3, 1, 2}, ColorPrinterColorized, {TPenStyle::Dash, 3, Item(3)}},
        // Recording a metafile at high resolution multiplies the width.
        {"metafile", {3, 2, 1}, Metafile, {TPenStyle::Dot, 18, Item(3)}},
        {"metafile, colorized", {3, 2, 1}, MetafileColorized, {TPenStyle::Solid, 18, Item(20)}},
        {"metafile while printing", {3, 1, 0}, MetafilePrinting, {TPenStyle::Solid, 27, Item(3)}},
    };
    // The thickness is added before the factor multiplies: width 1 gives (1 + 2) * 9 = 27, where
    // the other order would give 11.
    for (const Case& c : cases) {
        TPenContext context = Context(c.setting);
        EXPECT_EQ(CreateItemPen(context, c.attr), c.pen) << c.name;
        // The same attributes passed one by one must give the same pen.
        EXPECT_EQ(CreateItemPenFrom(context, c.attr.colour, c.attr.width, c.attr.style), c.pen) << c.name;
    }
}

TEST(ItemPens, FactorCountsOnlyWhileAMetafileIsRecorded) {
    // The factor is 9 here but nothing is recorded, so width 2 stays 2; below, recording with
    // factor 1 must leave it at 2 as well.
    TPenContext c = Context(Screen);
    EXPECT_EQ(CreateItemPen(c, {3, 2, 0}).width, 2);
    c.highResolutionFactor = 1;
    c.recordingMetafile = true;
    EXPECT_EQ(CreateItemPen(c, {3, 2, 0}).width, 2);
}

TEST(ItemPens, ExplicitColourPensAreWidenedTheSameWay) {
    const TColorRef orange = Rgb(255, 128, 0);
    struct Case {
        TSetting setting;
        int16_t width;
        TPenStyle style;
        TPen pen;
    } cases[] = {
        {Screen, 1, TPenStyle::Solid, {TPenStyle::Solid, 1, orange}},
        {ScreenColorized, 1, TPenStyle::Dash, {TPenStyle::Dash, 1, orange}},
        {Printer, 1, TPenStyle::Solid, {TPenStyle::Solid, 3, orange}},
        {MetafilePrinting, 2, TPenStyle::Dot, {TPenStyle::Dot, 36, orange}},
    };
    // Only the width rules apply to an explicit colour: orange stays on the black and white
    // printer, and the dash stays when colorizing. The last case gives (2 + 2) * 9 = 36.
    for (const Case& c : cases)
        EXPECT_EQ(CreatePenRGB(Context(c.setting), orange, c.width, c.style), c.pen);
}
