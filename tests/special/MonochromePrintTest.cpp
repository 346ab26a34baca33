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

#include "engine/exec/StepTransaction.h"
#include "engine/win/GraphWin.h"
#include "framework/OLMPrint.h"
#include "framework/Palette.h"
#include "plane/support/PlaneTestWin.h"
#include "platform/DcRecording.h"
#include "solidview/support/SolidWinRig.h"
#include "special/FigrGWin.h"
#include "special/FigrVWin.h"
#include "special/PenrWin.h"
#include "special/RGBWin.h"
#include "special/support/SpecialTestWin.h"
#include "special/support/TilingTestWin.h"
#include "sphere/support/SphereTestWin.h"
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

int16_t MonoStep(TFigr10Win& w, const TStep& step) {
    TStepTransaction txn = w.BeginSteps();
    w.History().BeginStep(step);
    txn.Run(true);
    return txn.Commit(TCommitPolicy::Quiet) ? int16_t{0} : txn.Code();
}

class TMonoVoronoiWin : public TFigrVWin {
public:
    TMonoVoronoiWin() : TFigrVWin(nullptr, "sem nome1.vor") {
        SetReadSettings(false);
        SetWriteSettings(false);
        MoveWindow({0, 0, 500, 500});
        SyncView();
        for (TVec2 p : {TVec2{-2, -1}, TVec2{1, -2}, TVec2{2, 2}, TVec2{-1, 2}, TVec2{0, 0}}) {
            TPoint q;
            WorldToPixel(p, &q);
            EvRButtonDown(kvtest::TPlaneTestWin::Info(q, TMouseButton::Right, false, true));
        }
    }
};

class TMonoPenroseWin : public TPenrWin {
public:
    explicit TMonoPenroseWin(TPenroseKind kind)
        : TPenrWin(nullptr, kind == TPenroseKind::Kites ? "sem nome1.kit" : "sem nome1.rho", kind) {
        SetReadSettings(false);
        SetWriteSettings(false);
        MoveWindow({0, 0, 600, 500});
        EXPECT_TRUE(Create());
        MoveWindow({0, 0, 600, 500});
        SyncView();
    }
    ~TMonoPenroseWin() override { Destroy(); }
};

class TMonoGuessWin : public TFigrGWin {
public:
    TMonoGuessWin() : TFigrGWin(nullptr, "guess") {
        kvtest::PrepareSpecialWin(*this, 17);
        GuessNewExample();
    }
};

class TMonoRgbWin : public TRGBWin {
public:
    TMonoRgbWin() : TRGBWin(nullptr, "RVA demo") {
        kvtest::PrepareSpecialWin(*this, 3);
        BuildFigure();
    }
};

// A plane window with two measurement texts and its graph window; the graph prints.
class TMonoGraphSource : public kvtest::TPlaneTestWin {
public:
    TMonoGraphSource() {
        MoveWindow({20, 20, 500, 400});
        EXPECT_TRUE(Create());
        AddMeasure("1/3", 0, true);
        AddMeasure("2/3", 0, true);
        EXPECT_EQ(OpenGraphWindow(), 0);
    }
    ~TMonoGraphSource() override { Destroy(); }
};

struct TMonoKind {
    const char* name;
    // The window with its figure, and the window that prints (the graph's source
    // holds the graph window).
    std::function<std::unique_ptr<TOLMWin>()> make;
    std::function<TOLMWin&(TOLMWin&)> printed; // none: the window itself
    // Fills that keep their colour on any printer: the Voronoi cells (told apart by
    // colour alone, the palette's own colour on every printer) and the colour demo's
    // colours (mixtures of red, green and blue, no palette colours).
    bool fillsInColour = false;
};

std::vector<TMonoKind> MonoKinds() {
    auto plane = [](bool hyperbolic) {
        return [hyperbolic]() -> std::unique_ptr<TOLMWin> {
            auto w = std::make_unique<kvtest::TPlaneTestWin>(hyperbolic);
            const std::string unit = hyperbolic ? "0.3" : "1";
            EXPECT_EQ(w->RunStep(53, {-1, -1, -1, 0, 0, -1}, unit, hyperbolic ? "0.39" : "1.3",
                                 hyperbolic ? "0.48" : "1.6"),
                      0);
            EXPECT_EQ(w->RunStep(91, {0, 2, -1, 2, 0, 0}), 0);
            return w;
        };
    };
    return {
        {"euclidean", plane(false), nullptr, false},
        {"hyperbolic", plane(true), nullptr, false},
        {"solid",
         [] {
             auto w = std::make_unique<kvtest::TSolidRigWin>();
             w->Cleared();
             kvtest::SolidSampleFigure(*w);
             return std::unique_ptr<TOLMWin>(std::move(w));
         },
         nullptr, false},
        {"sphere",
         [] {
             auto w = std::make_unique<kvtest::TSphereTestWin>();
             TStep triangle(50, {});
             triangle.SetTexts("80", "80", "80");
             EXPECT_EQ(MonoStep(*w, triangle), 0);
             EXPECT_EQ(MonoStep(*w, TStep(91, {0, 1})), 0);
             EXPECT_EQ(MonoStep(*w, TStep(111, {1, 2})), 0);
             return std::unique_ptr<TOLMWin>(std::move(w));
         },
         nullptr, false},
        {"voronoi", [] { return std::make_unique<TMonoVoronoiWin>(); }, nullptr, true},
        {"kites", [] { return std::make_unique<TMonoPenroseWin>(TPenroseKind::Kites); }, nullptr, false},
        {"rhombs", [] { return std::make_unique<TMonoPenroseWin>(TPenroseKind::Rhombs); }, nullptr, false},
        {"guess", [] { return std::make_unique<TMonoGuessWin>(); }, nullptr, false},
        {"tiling",
         [] {
             auto w = std::make_unique<kvtest::TTilingTestWin>();
             EXPECT_TRUE(w->Command(640));
             return std::unique_ptr<TOLMWin>(std::move(w));
         },
         nullptr, false},
        {"hyperbolic tiling",
         [] {
             auto w = std::make_unique<kvtest::THypTilingTestWin>();
             EXPECT_EQ(w->BuildHyperbolicTiling(5, 4, 3), 0);
             return std::unique_ptr<TOLMWin>(std::move(w));
         },
         nullptr, false},
        {"spherical tiling",
         [] {
             auto w = std::make_unique<kvtest::TSphTilingTestWin>();
             EXPECT_EQ(w->BuildSphericalTiling(1, 0), 0);
             return std::unique_ptr<TOLMWin>(std::move(w));
         },
         nullptr, false},
        {"colour demo", [] { return std::make_unique<TMonoRgbWin>(); }, nullptr, true},
        {"graph", [] { return std::make_unique<TMonoGraphSource>(); },
         [](TOLMWin& w) -> TOLMWin& { return *static_cast<TMonoGraphSource&>(w).GraphWindow(); }, false},
    };
}

} // namespace

TEST(MonochromePrint, EveryKindPrintsEveryColourAsGrey) {
    for (const TMonoKind& kind : MonoKinds()) {
        SCOPED_TRACE(kind.name);
        kvtest::Script().Clear();
        std::unique_ptr<TOLMWin> owner = kind.make();
        TOLMWin& w = kind.printed ? kind.printed(*owner) : *owner;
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
        if (kind.fillsInColour) std::erase_if(colours, [](const auto& c) { return c.first == "fill"; });
        EXPECT_FALSE(colours.empty());
        int reported = 0;
        for (const auto& [what, c] : colours)
            if (!MonoIsGrey(c) && reported++ < 8)
                ADD_FAILURE() << what << " in colour " << std::hex << c << " on a monochrome printer";
        kvtest::Script().Clear();
    }
}
