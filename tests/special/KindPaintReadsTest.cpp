// Painting and printing only read, in every window kind the launcher opens and in the
// graph window: each window, with a small figure and after what the user last did, has
// its layers drawn twice, is painted, printed, copied as a metafile at two resolutions
// and has its layers drawn after each. Every drawing must be the first one, and the
// document the window would save, its undo history, its view, its points and the texts
// its dialogs show must be what they were before the first drawing.
//
// The first paint of a window on the screen measures its point labels' boxes, which
// the points' records keep (and files store): the case starts after it, as the user
// sees the window.

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <cstdio>
#include <memory>
#include <ostream>
#include <string>
#include <utility>

#include "engine/dialogs/SlideDlg.h"
#include "framework/OLMWin.h"
#include "platform/Bitmap.h"
#include "platform/Clipboard.h"
#include "platform/PaintDc.h"
#include "platform/Printer.h"
#include "special/RGBDlg.h"
#include "special/support/SampleKindWindows.h"
#include "support/ItemEffect.h"
#include "support/PaintTwice.h"
#include "support/ScriptedMessages.h"
#include "view/OLMWinm.h"

using namespace kv;

namespace {

QTemporaryDir& ReadsOnlyDir() {
    static QTemporaryDir dir;
    return dir;
}

// What painting and printing must leave as it was, one digest per part.
struct TReadsOnlyState {
    std::string document, history, view, figure, dialogs;
    bool operator==(const TReadsOnlyState&) const = default;
};

void PrintTo(const TReadsOnlyState& s, std::ostream* os) {
    *os << "document " << s.document << ", history " << s.history << ", view " << s.view << ", figure "
        << s.figure << ", dialogs " << s.dialogs;
}

TReadsOnlyState ReadsOnlyStateOf(TOLMWin& w) {
    TReadsOnlyState s;
    s.document = "none";
    if (w.FileData()) {
        // The document the window would save now, under a name of its own.
        const std::string name = w.FileName();
        const std::string path = ReadsOnlyDir().filePath("reads-only").toStdString();
        std::remove(path.c_str());
        w.SetFileName(path);
        s.document = w.WriteBody() ? kvtest::FileDigest(path) : "unwritten";
        w.SetFileName(name);
    }
    if (auto* f = dynamic_cast<TFuncWin*>(&w)) {
        kvtest::TDigest d;
        d.Add(f->History().Count()).Add(f->History().HasPending()).Add(f->History().RedoSteps().size());
        for (int end : f->Figure().TableEnds().last)
            d.Add(end);
        s.history = d.Text();
    }
    if (auto* v = dynamic_cast<TOLMWing*>(&w)) {
        // The view as the user chose it and as it maps to the screen; not the marks a
        // paint leaves for the layers it has drawn.
        const TViewState& state = v->ViewState();
        kvtest::TDigest d;
        for (Real x :
             {state.centre.x, state.centre.y, state.halfWidth, state.halfHeight, state.unitsPerPixelX,
              state.unitsPerPixelY, state.pixelsPerUnitX, state.pixelsPerUnitY, state.xmin, state.xmax,
              state.ymin, state.ymax, state.aspect, state.zoomFactor, state.panStep})
            d.Add(&x, 10);
        d.Add(state.cornerMode).Add(state.pointSize);
        s.view = d.Text();
    }
    if (auto* f = dynamic_cast<TFigr10Win*>(&w)) {
        // The points' places, flags and pixels.
        kvtest::TDigest places;
        const TFigureModel& m = f->Figure();
        for (int i = 0; i <= m.LastPoint() && i < static_cast<int>(m.screenX.size()); ++i)
            places.Add(m.screenX[i]).Add(m.screenY[i]);
        s.figure = kvtest::PaintStateDigest(*f) + places.Text();
        kvtest::TDigest d;
        for (const TDlg* dialog : f->Dialogs().All()) {
            d.Add(dialog->IsHidden()).Add(dialog->Caption());
            for (const TControl& c : dialog->Controls())
                d.Add(c.id).Add(c.text).Add(c.checked).Add(c.selection);
        }
        s.dialogs = d.Text();
    }
    return s;
}

// The window's layers drawn anew at its client size, each over a copy of the one
// below, into pictures of the test's own: the painters at work, with nothing asked of
// the window's own layers.
std::string ReadsOnlyLayers(TOLMWin& w) {
    const TWindowRect client = w.ClientRect();
    const int width = client.width > 0 ? client.width : 1, height = client.height > 0 ? client.height : 1;
    TBitmap picture(width, height);
    for (int level = 0; level < LayerCount; ++level) {
        TBitmap layer(width, height);
        auto dc = MakeBitmapDc(layer);
        if (level > 0) dc->BitBlt(0, 0, width, height, picture, 0, 0);
        static_cast<TPreWin&>(w).DrawLayer(level, *dc);
        dc.reset();
        picture = std::move(layer);
    }
    kvtest::TDigest d;
    kvtest::DigestBitmap(d, picture);
    return d.Text();
}

// The window painted on the screen as it stands.
void ReadsOnlyScreenPaint(TOLMWin& w) {
    const TWindowRect client = w.ClientRect();
    TBitmap picture(client.width > 0 ? client.width : 1, client.height > 0 ? client.height : 1);
    if (auto dc = MakeBitmapDc(picture)) w.Paint(*dc);
}

// What the user did last, where a paint once finished the work.
void ReadsOnlyLastMove(const std::string& kind, TOLMWin& w) {
    if (kind == "guess") {
        // The hint, asked for with F5.
        w.Command(CmGuessHintId);
    } else if (kind == "colour demo") {
        // The values dialog on the screen, then the brightness slider moved.
        auto& rgb = static_cast<TRGBWin&>(w);
        rgb.Dialogs().Put(RgbDialogResource, std::make_unique<TRGBDlg>(rgb));
        rgb.Command(691);
        TSlideDlg* slider = rgb.VariableSlider(0);
        ASSERT_NE(slider, nullptr);
        slider->UserScroll(SlideScrollId, 0);
    }
}

TEST(KindPaintReads, PaintingPrintingAndAMetafileChangeNothing) {
    for (const kvtest::TSampleKind& kind : kvtest::SampleKinds()) {
        SCOPED_TRACE(kind.name);
        kvtest::Script().Clear();
        std::unique_ptr<TOLMWin> made = kind.make();
        TOLMWin& w = kvtest::SampleKindWindow(kind, *made);
        w.InvalidateBuffer(0);
        ReadsOnlyScreenPaint(w);
        ReadsOnlyLastMove(kind.name, w);
        if (HasFatalFailure()) return;

        const TReadsOnlyState before = ReadsOnlyStateOf(w);
        const std::string first = ReadsOnlyLayers(w);
        EXPECT_EQ(ReadsOnlyStateOf(w), before) << "after the first drawing";
        EXPECT_EQ(ReadsOnlyLayers(w), first) << "the second drawing";
        EXPECT_EQ(ReadsOnlyStateOf(w), before) << "after the second drawing";
        ReadsOnlyScreenPaint(w);
        EXPECT_EQ(ReadsOnlyStateOf(w), before) << "after a paint";
        EXPECT_EQ(ReadsOnlyLayers(w), first) << "the drawing after a paint";

        const std::string pdf = ReadsOnlyDir().filePath("reads-only.pdf").toStdString();
        SetPrintToPdf(pdf);
        w.Command(CmPrintId);
        SetPrintToPdf("");
        EXPECT_EQ(ReadsOnlyStateOf(w), before) << "after the print";
        EXPECT_EQ(ReadsOnlyLayers(w), first) << "the drawing after the print";

        // A metafile at the screen's resolution, then at twice it.
        for (bool high : {false, true}) {
            SCOPED_TRACE(high ? "high resolution" : "screen resolution");
            if (high) w.Command(CmHighResolutionId);
            Clipboard::Empty();
            w.Command(CmCopyMetafileId);
            EXPECT_TRUE(Clipboard::HasMetafile());
            EXPECT_EQ(ReadsOnlyStateOf(w), before) << "after the metafile";
            EXPECT_EQ(ReadsOnlyLayers(w), first) << "the drawing after the metafile";
        }
        ReadsOnlyScreenPaint(w);
        EXPECT_EQ(ReadsOnlyStateOf(w), before) << "at the end";
        Clipboard::Empty();
        kvtest::Script().Clear();
    }
}

} // namespace
