// A print on a printer without colour draws every colour as a grey, in every window
// kind, the texts of the measurements, labels and points included: each kind's
// figure, its colour slots set to colours, is printed through the printout onto the
// recording device context, once for a colour printer (where colours show) and once
// for a monochrome one (where no pen, brush, text or pixel is other than grey).
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/OLMPrint.h"
#include "framework/Palette.h"
#include "platform/DcRecording.h"
#include "special/support/SampleKindWindows.h"
#include "support/ScriptedMessages.h"

using namespace kv;

namespace {

bool MonoIsGrey(TColorRef c) {
    return RgbRed(c) == RgbGreen(c) && RgbGreen(c) == RgbBlue(c);
}

// Every colour a record puts on the page, with what it colours.
void MonoColoursOf(const TDcRecord& r, std::vector<std::pair<std::string, TColorRef>>& out) {
    const bool pen = r.state.pen.style != TPenStyle::Null;
    const bool brush = r.brush.style != TBrushStyle::Null;
    switch (r.op) {
    case TDcOp::Polyline:
    case TDcOp::PolySegments:
    case TDcOp::Arc:
        if (pen) out.push_back({"line", r.state.pen.color});
        break;
    case TDcOp::Polygon:
    case TDcOp::Rectangle:
    case TDcOp::Ellipse:
    case TDcOp::Pie:
    case TDcOp::Chord:
        if (pen) out.push_back({"outline", r.state.pen.color});
        if (brush) out.push_back({"fill", r.brush.color});
        break;
    case TDcOp::FillRect:
    case TDcOp::FillRegion:
        if (brush) out.push_back({"fill", r.brush.color});
        break;
    case TDcOp::TextOut:
        out.push_back({"text \"" + r.text + "\"", r.state.textColor});
        if (r.state.bkMode == TBkMode::Opaque)
            out.push_back({"text box \"" + r.text + "\"", r.state.bkColor});
        break;
    case TDcOp::SetPixel:
        out.push_back({"pixel", r.color});
        break;
    default:
        break;
    }
}

// The window printed alone on a sheet, as the print command does it.
std::vector<TDcRecord> MonoPrintedSheet(TOLMWin& w, bool colourPrinter) {
    TPrintLayout layout = w.PrintLayout();
    layout.colorPrinter = colourPrinter ? 1 : 0;
    w.SetPrintLayout(layout);
    const int16_t paper = w.Colors().indices[0];
    w.Colors().indices[0] = 1; // white paper
    TOLMPrintout printout("folha", &w);
    TRecordingDc dc;
    EXPECT_TRUE(printout.PrintPage(dc));
    w.RestoreScreenArea();
    w.Colors().indices[0] = paper;
    return dc.Records();
}

// Colour slots 1 and up in colours (the palette's first entries that are not grey,
// in turn), so that whatever a slot colours shows it.
void MonoColourfulSlots(TOLMWin& w) {
    std::vector<int16_t> colours;
    for (int i = 1; i < PaletteColorCount; ++i)
        if (!MonoIsGrey(PaletteColor(i))) colours.push_back(static_cast<int16_t>(i));
    ASSERT_FALSE(colours.empty());
    TColorSlots& slots = w.Colors();
    for (size_t s = 1; s < slots.indices.size(); ++s)
        slots.indices[s] = colours[s % colours.size()];
}

// A construction window's measurement texts, shown.
void MonoMeasures(TOLMWin& w) {
    if (auto* c = dynamic_cast<TFigrWin*>(&w)) {
        c->AddMeasure("1/3", 0, true);
        c->AddMeasure("2+2", 0, true);
    }
}

// Fills that keep their colour on any printer: the Voronoi cells (told apart by colour
// alone, the palette's own colour on every printer) and the colour demo's colours
// (mixtures of red, green and blue, no palette colours).
bool MonoFillsInColour(const std::string& kind) {
    return kind == "voronoi" || kind == "colour demo";
}

} // namespace

TEST(MonochromePrint, EveryKindPrintsEveryColourAsGrey) {
    for (const kvtest::TSampleKind& kind : kvtest::SampleKinds()) {
        SCOPED_TRACE(kind.name);
        kvtest::Script().Clear();
        std::unique_ptr<TOLMWin> owner = kind.make();
        TOLMWin& w = kvtest::SampleKindWindow(kind, *owner);
        MonoColourfulSlots(w);
        if (&w == owner.get()) MonoMeasures(w);
        w.InvalidateBuffer(0);

        std::vector<std::pair<std::string, TColorRef>> colours;
        for (const TDcRecord& r : MonoPrintedSheet(w, true))
            MonoColoursOf(r, colours);
        int coloured = 0;
        for (const auto& [what, c] : colours)
            coloured += !MonoIsGrey(c);
        EXPECT_GT(coloured, 0) << "a colour printer shows no colour: the figure tests nothing";

        colours.clear();
        for (const TDcRecord& r : MonoPrintedSheet(w, false))
            MonoColoursOf(r, colours);
        if (MonoFillsInColour(kind.name))
            std::erase_if(colours, [](const auto& c) { return c.first == "fill"; });
        EXPECT_FALSE(colours.empty());
        int reported = 0;
        for (const auto& [what, c] : colours)
            if (!MonoIsGrey(c) && reported++ < 8)
                ADD_FAILURE() << what << " in colour " << std::hex << c << " on a monochrome printer";
        kvtest::Script().Clear();
    }
}
