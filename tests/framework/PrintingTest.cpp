// Printing of the window kinds: the page layout, the printout on a recording device,
// and whole jobs written to PDF files that poppler's pdftoppm renders back to pixels.
#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "framework/NoteWin.h"
#include "framework/OLMPrint.h"
#include "framework/OLMWin.h"
#include "platform/DcRecording.h"
#include "platform/DeviceContext.h"
#include "platform/Interaction.h"
#include "platform/Printer.h"
#include "platform/Resources.h"
#include "support/ScriptedMessages.h"

using namespace kv;
using kvtest::CountMessages;
using kvtest::Script;

namespace {

// The grey levels of the palette entries used below (the monochrome table).
constexpr int GreyOfRed = 243;  // entry 4
constexpr int GreyOfBlue = 216; // entry 6
constexpr int GreyOfNavy = 189; // entry 17

// A window kind whose document is one text, kept in its own part of the model as a
// window level of its own would keep it; it prints three colour bars filling its area.
struct TTextModel : TDocumentModel {
    std::string text;
    std::unique_ptr<TDocumentModel> Blank() const override {
        auto blank = std::make_unique<TTextModel>();
        blank->TakeSettings(*this);
        return blank;
    }
};

class TPrintWin : public TOLMWin {
public:
    bool failRender = false;
    struct TDrawn {
        std::string text;
        TPrintArea area;
        bool printing;
        TColorRef background;
    };
    std::vector<TDrawn> drawn;

    TPrintWin() : TOLMWin(nullptr, "impressão", std::make_unique<TTextModel>()) {
        SetDocumentKind(KindPlane, 1);
        SetUntitledName("sem nome1.kv2");
        auto data = std::make_unique<TOpenSaveData>();
        data->filter = "Documentos (*.KV2)|*.kv2|";
        data->defaultExt = "kv2";
        SetFileData(std::move(data));
    }
    std::string& Text() { return static_cast<TTextModel&>(Model()).text; }
    int ReadBody(TDocumentModel& into) override {
        if (OpenDocumentForRead(into) <= 0) return CodeCannotOpen;
        return InFile()->Text16(&static_cast<TTextModel&>(into).text, 100) ? 0 : CodeCannotOpen;
    }
    bool WriteBody() override {
        if (!OpenDocumentForWrite(FileName())) return false;
        OutFile()->Text16(Text());
        return true;
    }
    // As the view level: the stored width when the layout prints by width.
    Real PrintWidth() const override { return PrintLayout().width >= 0 ? PrintLayout().width : 3.0L; }
    bool RenderForPrint(TDeviceContext* dc) override {
        drawn.push_back({Text(),
                         {AreaLeft(), AreaTop(), AreaWidth(), AreaHeight()},
                         IsPrinting(),
                         DeviceColor(Colors().indices[0], false)});
        if (!dc || failRender) return false;
        // Three vertical bars in palette colours 4, 6 and 17.
        const int x = AreaLeft(), y = AreaTop(), w = AreaWidth(), h = AreaHeight();
        const int bars[3] = {4, 6, 17};
        for (int i = 0; i < 3; ++i)
            dc->FillRect({x + w * i / 3, y, x + w * (i + 1) / 3, y + h},
                         TBrush::Solid(DeviceColor(bars[i], false)));
        return true;
    }

    // A document file of the given text and print layout, written by another window.
    static void WriteDocument(const std::string& path, std::string docText, const TPrintLayout& layout) {
        TPrintWin writer;
        writer.Text() = std::move(docText);
        writer.Model().printLayout = layout;
        writer.SetFileName(path);
        ASSERT_TRUE(writer.WriteBody());
        ASSERT_TRUE(writer.CloseFile());
    }
    using TOLMWin::Open;
    void Open(const std::string& path) {
        SetFileName(path);
        ASSERT_EQ(ReadDocument(), 0);
    }
    using TOLMWin::SetArea;
};

// The same kind with notes after its text, printing the text in font slot 0 above a
// bar in colour slot 3 (so that a sheet can be read back as text).
class TLineWin : public TPrintWin {
public:
    int ReadBody(TDocumentModel& into) override {
        if (int code = TPrintWin::ReadBody(into); code != 0) return code;
        return ReadNotes(into);
    }
    bool WriteBody() override { return TPrintWin::WriteBody() && WriteNotes(); }
    bool RenderForPrint(TDeviceContext* dc) override {
        if (!dc) return false;
        const int x = AreaLeft(), y = AreaTop(), w = AreaWidth(), h = AreaHeight();
        dc->FillRect({x, y + h / 2, x + w, y + h}, TBrush::Solid(DeviceColor(Colors().indices[3], false)));
        ScaleFonts(true, dc->GetDeviceCaps(TDeviceCap::LogPixelsY));
        TLogFont old = dc->SelectFont(Fonts().logFonts[0]);
        dc->TextOut(x + 10, y + 10, Text());
        dc->SelectFont(old);
        ScaleFonts(false, 0);
        return true;
    }
    // A document of this kind with the given text, layout, colour slot 3 and notes.
    static void WriteDocument(const std::string& path, std::string docText, const TPrintLayout& layout,
                              int16_t slot3, const std::string& notes) {
        TLineWin writer;
        writer.SetHasNotepad(true);
        writer.SetWriteSettings(false);
        ASSERT_TRUE(writer.Create());
        writer.Text() = std::move(docText);
        writer.SetPrintLayout(layout);
        writer.Colors().indices[3] = slot3;
        writer.Notepad()->SetBuffer(notes);
        writer.Notepad()->ShowText();
        writer.SetFileName(path);
        ASSERT_TRUE(writer.WriteBody());
        ASSERT_TRUE(writer.CloseFile());
        writer.Destroy();
    }
};

std::string Output(const std::string& command) {
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buffer[4096];
        size_t n;
        while ((n = fread(buffer, 1, sizeof buffer, p)) > 0)
            out.append(buffer, n);
        pclose(p);
    }
    return out;
}

// A 600-per-inch device whose printable area starts 50 and 60 pixels into the sheet.
class T600DpiDc : public TRecordingDc {
public:
    int GetDeviceCaps(TDeviceCap cap) const override {
        switch (cap) {
        case TDeviceCap::LogPixelsX:
        case TDeviceCap::LogPixelsY:
            return 600;
        case TDeviceCap::PhysicalOffsetX:
            return 50;
        case TDeviceCap::PhysicalOffsetY:
            return 60;
        default:
            return TRecordingDc::GetDeviceCaps(cap);
        }
    }
};

// Prints into a PDF file of the temporary folder and renders it back at `dpi`.
class TPdfSheet {
public:
    explicit TPdfSheet(const QTemporaryDir& dir, std::string name = "sheet")
        : pdf_(dir.filePath(QString::fromStdString(name + ".pdf")).toStdString()),
          png_(dir.filePath(QString::fromStdString(name)).toStdString()) {
        SetPrintToPdf(pdf_);
    }
    ~TPdfSheet() { SetPrintToPdf(""); }
    bool Exists() const { return std::filesystem::exists(pdf_); }
    // The first page as pixels, without smoothing so that colours stay exact.
    QImage Render(int dpi) const {
        std::string command = "pdftoppm -r " + std::to_string(dpi) +
                              " -aa no -aaVector no -singlefile -png '" + pdf_ + "' '" + png_ + "'";
        if (std::system(command.c_str()) != 0) return {};
        return QImage(QString::fromStdString(png_ + ".png"));
    }
    TPaperSize Paper() const { return CurrentPaperSize(); }

private:
    std::string pdf_, png_;
};

bool IsBlack(const QImage& image, int x, int y) {
    QRgb c = image.pixel(x, y);
    return qRed(c) < 64 && qGreen(c) < 64 && qBlue(c) < 64;
}

bool Near(QRgb c, int r, int g, int b) {
    return std::abs(qRed(c) - r) <= 1 && std::abs(qGreen(c) - g) <= 1 && std::abs(qBlue(c) - b) <= 1;
}

// The frame of a w x h inch picture at (left, top) inches, rendered at dpi: black on
// its four edges, not black just outside them.
void ExpectFrame(const QImage& image, int dpi, double left, double top, double w, double h,
                 const char* what) {
    const int x0 = static_cast<int>(std::lround(left * dpi)), y0 = static_cast<int>(std::lround(top * dpi));
    const int x1 = static_cast<int>(std::lround((left + w) * dpi)) - 1;
    const int y1 = static_cast<int>(std::lround((top + h) * dpi)) - 1;
    const int midX = (x0 + x1) / 2, midY = (y0 + y1) / 2;
    auto blackNear = [&](int x, int y) { // a pixel of rounding either way
        return IsBlack(image, x, y) || IsBlack(image, x - 1, y) || IsBlack(image, x + 1, y) ||
               IsBlack(image, x, y - 1) || IsBlack(image, x, y + 1);
    };
    EXPECT_TRUE(blackNear(x0, midY)) << what << ": left edge at x " << x0;
    EXPECT_TRUE(blackNear(x1, midY)) << what << ": right edge at x " << x1;
    EXPECT_TRUE(blackNear(midX, y0)) << what << ": top edge at y " << y0;
    EXPECT_TRUE(blackNear(midX, y1)) << what << ": bottom edge at y " << y1;
    EXPECT_FALSE(IsBlack(image, x0 - 3, midY)) << what << ": left of the frame";
    EXPECT_FALSE(IsBlack(image, midX, y0 - 3)) << what << ": above the frame";
}

} // namespace

// --- page layout -----------------------------------------------------------------------------

TEST(PrintLayout, AreaOnTheDevice) {
    struct Case {
        const char* what;
        TPrintDevice device;
        Real left, top, width;
        int32_t screenW, screenH;
        TPrintArea expected;
    } cases[] = {
        // 3 inches at 600 per inch: 1800 pixels, the screen's 3:4 height-to-width ratio.
        {"3 inches at 600 dpi", {600, 600, 0, 0}, 1.0L, 1.0L, 3.0L, 800, 600, {600, 600, 1800, 1350}},
        {"physical offsets", {600, 600, 50, 60}, 1.0L, 1.5L, 3.0L, 400, 300, {550, 840, 1800, 1350}},
        {"unequal resolutions", {300, 600, 0, 0}, 0.5L, 0.25L, 2.0L, 200, 100, {150, 150, 600, 600}},
        {"width below a quarter inch", {600, 600, 0, 0}, 1.0L, 1.0L, 0.1L, 100, 100, {600, 600, 150, 150}},
        {"margins from a damaged document",
         {1200, 1200, 0, 0},
         1e6L,
         -1e6L,
         1e6L,
         100,
         100,
         {32767, -32767, 32767, 32767}},
    };
    for (const Case& c : cases) {
        TPrintLayout layout;
        layout.left = c.left;
        layout.top = c.top;
        EXPECT_EQ(ComputePrintArea(c.device, layout, c.width, c.screenW, c.screenH), c.expected) << c.what;
    }
}

TEST(Printout, DrawsAtTheMarginsOnTheDevice) {
    TPrintWin win;
    win.SetArea(400, 300);
    TPrintLayout layout;
    layout.top = 1.5L;
    layout.frame = 1;
    win.SetPrintLayout(layout);
    T600DpiDc dc;
    TOLMPrintout printout("um título bem mais comprido que trinta e um caracteres", &win);
    EXPECT_EQ(printout.Title().size(), PrintTitleMaxChars);
    ASSERT_TRUE(printout.PrintPage(dc));
    ASSERT_EQ(win.drawn.size(), 1u);
    // Width 3 inches: 1800 pixels wide, 1350 high like the 400 x 300 screen area.
    EXPECT_EQ(win.drawn[0].area, (TPrintArea{550, 840, 1800, 1350}));
    EXPECT_TRUE(win.drawn[0].printing);
    EXPECT_FALSE(win.IsPrinting());
    // The frame: four one-pixel black edges along the area's border.
    std::vector<std::vector<TPoint>> edges;
    for (const TDcRecord& r : dc.Records())
        if (r.op == TDcOp::Polyline) {
            edges.push_back(r.points);
            EXPECT_EQ(r.state.pen.color, Rgb(0, 0, 0));
            EXPECT_EQ(r.state.pen.width, 1);
        }
    std::vector<std::vector<TPoint>> expected = {{{550, 840}, {2350, 840}},
                                                 {{2349, 840}, {2349, 2190}},
                                                 {{2349, 2189}, {550, 2189}},
                                                 {{550, 2189}, {550, 840}}};
    EXPECT_EQ(edges, expected);
}

TEST(Printout, FrameThicknessAndItsAbsence) {
    TPrintWin win;
    win.SetArea(100, 100);
    TPrintLayout layout;
    layout.frame = 1;
    win.SetPrintLayout(layout);
    win.SetPrintLineThickness(2);
    win.SetDeviceScaleMultiplier(3);
    struct Case {
        bool frame, scaled;
        int width; // 0: no frame
    } cases[] = {{true, false, 3}, {true, true, 7}, {false, true, 0}};
    for (const Case& c : cases) {
        layout.frame = c.frame;
        win.SetPrintLayout(layout);
        win.SetScaledDevice(c.scaled);
        TRecordingDc dc;
        win.DrawPrintFrame(dc);
        if (c.width == 0) {
            EXPECT_TRUE(dc.Records().empty());
        } else {
            ASSERT_EQ(dc.Records().size(), 4u);
            EXPECT_EQ(dc.Records()[0].state.pen.width, c.width);
        }
    }
}

TEST(Printout, FontsScaledForTheDeviceAndBack) {
    TPrintWin win;
    const auto screen = win.Fonts().logFonts;
    win.ScaleFonts(true, 600);
    for (int i = 0; i < FontSlotCount; ++i)
        EXPECT_EQ(win.Fonts().logFonts[i].height, -MulDiv(win.Fonts().pointSizes[i], 600, 72)) << i;
    EXPECT_EQ(win.Fonts().logFonts[0].height, -100); // 12 points at 600 per inch
    win.ScaleFonts(true, 300);                       // a second call keeps the screen fonts aside
    win.ScaleFonts(false, 0);
    for (int i = 0; i < FontSlotCount; ++i)
        EXPECT_EQ(win.Fonts().logFonts[i].height, screen[i].height) << i;
    EXPECT_FALSE(win.Fonts().savedLogFonts.has_value());
}

TEST(Printout, DeviceScaleAndTheScreenAreaAfterwards) {
    TPrintWin win;
    T600DpiDc dc;
    win.MeasureDeviceScale(dc);
    EXPECT_EQ(win.DeviceVertPpi(), 600);
    EXPECT_GT(win.DeviceCharRatio(), 0);
    win.SetArea(1800, 1350, 550, 840);
    win.RestoreScreenArea();
    EXPECT_EQ(win.AreaLeft(), 0);
    EXPECT_EQ(win.AreaTop(), 0);
    EXPECT_EQ(win.DeviceCharRatio(), 1.0L);
}

// Texts print at the picture's own scale against the screen's size of their points,
// so that a picture printed smaller than the screen shows it keeps their places on
// it; a picture printed larger keeps the point sizes.
TEST(Printout, TextsPrintAtThePicturesScale) {
    const struct {
        int32_t printWidth, screenWidth, devicePpi, screenPpi;
        long double scale;
    } cases[] = {
        {1800, 800, 600, 96, 0.36L},  // 3 inches at 600 per inch from 800 screen pixels
        {3600, 640, 1200, 96, 0.45L}, // the default 7.62 cm on a 1200 per inch PDF page
        {7200, 600, 1200, 96, 0.96L}, {9600, 600, 1200, 96, 1.0L}, {9000, 600, 1200, 120, 1.0L},
        {0, 800, 600, 96, 1.0L},      {1800, 0, 600, 96, 1.0L},    {1800, 800, 0, 96, 1.0L},
        {1800, 800, 600, -96, 1.0L},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(
            static_cast<double>(ComputePrintTextScale(c.printWidth, c.screenWidth, c.devicePpi, c.screenPpi)),
            static_cast<double>(c.scale), 1e-15)
            << c.printWidth << " " << c.screenWidth << " " << c.devicePpi << " " << c.screenPpi;

    // The window measures it against its client area and applies it to the fonts
    // while printing only (a metafile keeps its own sizes), until the screen area
    // comes back.
    SetScreenDescription(TScreenDescription{}); // 96 per inch
    TPrintWin win;
    win.MoveWindow({0, 0, 800, 600});
    win.SetPrinting(true);
    win.SetArea(1800, 1350, 550, 840);
    T600DpiDc dc;
    win.MeasureDeviceScale(dc);
    EXPECT_NEAR(static_cast<double>(win.PrintTextScale()), 0.36, 1e-15);
    win.ScaleFonts(true, 600);
    EXPECT_EQ(win.Fonts().logFonts[0].height, -36); // 12 points at 600 per inch: 100, at 0.36
    EXPECT_EQ(win.PrintedTextOffset(10, 6), 22);    // 60 device pixels at 0.36 (21.6)
    win.ScaleFonts(false, 0);
    win.SetPrinting(false);
    win.ScaleFonts(true, 600);
    EXPECT_EQ(win.Fonts().logFonts[0].height, -100);
    EXPECT_EQ(win.PrintedTextOffset(10, 6), 60);
    win.ScaleFonts(false, 0);
    win.RestoreScreenArea();
    EXPECT_EQ(win.PrintTextScale(), 1.0L);
    ClearScreenDescription();
}

// --- whole jobs on paper ------------------------------------------------------------------------

TEST(Printing, FrameAtTheMarginsOfThePdfSheet) {
    QTemporaryDir dir;
    TPdfSheet sheet(dir);
    TPrintWin win;
    win.SetArea(400, 300);
    TPrintLayout layout;
    layout.left = 1.25L;
    layout.top = 2.0L;
    layout.frame = 1;
    layout.colorPrinter = 1;
    win.SetPrintLayout(layout);
    win.Colors().indices[0] = 6; // a blue background on the screen
    win.Command(CmPrintId);
    ASSERT_EQ(CountMessages(CodeCannotOpen), 0);
    ASSERT_EQ(win.drawn.size(), 1u);
    // The paper is white while printing; the screen gets its background back.
    EXPECT_EQ(win.drawn[0].background, PaletteColor(1));
    EXPECT_EQ(win.Colors().indices[0], 6);

    constexpr int dpi = 100;
    QImage image = sheet.Render(dpi);
    ASSERT_FALSE(image.isNull());
    EXPECT_NEAR(image.width(), sheet.Paper().width * dpi, 1);
    ExpectFrame(image, dpi, 1.25, 2.0, 3.0, 2.25, "the picture");
    // In colour: the middle bar is palette blue.
    EXPECT_TRUE(Near(image.pixel(125 + 150, 200 + 100), 0, 0, 255));
}

TEST(Printing, MonochromeUsesTheGreyTable) {
    QTemporaryDir dir;
    TPdfSheet sheet(dir);
    TPrintWin win;
    win.SetArea(300, 300);
    win.Command(CmPrintId); // default layout: black and white, no frame, 3 inches at (1, 1)
    constexpr int dpi = 100;
    QImage image = sheet.Render(dpi);
    ASSERT_FALSE(image.isNull());
    const int y = 100 + 150;
    EXPECT_TRUE(Near(image.pixel(100 + 50, y), GreyOfRed, GreyOfRed, GreyOfRed));
    EXPECT_TRUE(Near(image.pixel(100 + 150, y), GreyOfBlue, GreyOfBlue, GreyOfBlue));
    EXPECT_TRUE(Near(image.pixel(100 + 250, y), GreyOfNavy, GreyOfNavy, GreyOfNavy));
    EXPECT_TRUE(Near(image.pixel(50, 50), 255, 255, 255));
}

TEST(Printing, AFailedDrawingGivesUpTheJob) {
    QTemporaryDir dir;
    TPdfSheet sheet(dir);
    TPrintWin win;
    win.failRender = true;
    win.Command(CmPrintId);
    EXPECT_FALSE(sheet.Exists());
    EXPECT_EQ(CountMessages(CodeCannotOpen), 1);
    EXPECT_FALSE(win.IsPrinting());
}

TEST(Printing, WithoutAPdfFileThePrintDialogComesFirst) {
    TPrintWin win;
    win.Command(CmPrintId); // the scripted printer dialog is cancelled
    EXPECT_TRUE(win.drawn.empty());
    EXPECT_EQ(CountMessages(CodeCannotOpen), 0);
}

TEST(Printing, TwoDocumentsOnOneSheetAndBothWindowsKeepTheirOwn) {
    QTemporaryDir dir;
    const std::string pathA = dir.filePath("a.kv2").toStdString();
    const std::string pathB = dir.filePath("b.kv2").toStdString();
    TPrintLayout layoutA;
    layoutA.left = 1.0L;
    layoutA.top = 1.0L;
    layoutA.frame = 1;
    TPrintLayout layoutB;
    layoutB.width = 2.0L;
    layoutB.left = 4.5L;
    layoutB.top = 5.5L;
    layoutB.frame = 1;

    TPrintWin first, second;
    first.WriteDocument(pathA, "A", layoutA);
    first.WriteDocument(pathB, "B", layoutB);
    first.Create();
    second.Create();
    first.Open(pathA);
    second.Open(pathB);
    first.Show();
    second.Show();
    first.SetArea(400, 300);

    TPdfSheet sheet(dir);
    Script().AnswerDialog("ONEINPUT").Type(211, "2").Press(IdOk);
    Script().AnswerFile(pathA);
    Script().AnswerFile(pathB);
    first.Command(CmSimultaneousPrintId);
    EXPECT_EQ(Script().PendingAnswers(), 0u);

    // Each document drawn at its own layout, the window hidden meanwhile.
    ASSERT_EQ(first.drawn.size(), 2u);
    EXPECT_EQ(first.drawn[0].text, "A");
    EXPECT_EQ(first.drawn[1].text, "B");
    constexpr int dpi = 100;
    QImage image = sheet.Render(dpi);
    ASSERT_FALSE(image.isNull());
    ExpectFrame(image, dpi, 1.0, 1.0, 3.0, 2.25, "document A");
    ExpectFrame(image, dpi, 4.5, 5.5, 2.0, 1.5, "document B");

    // Both windows visible, each with its own document, layout and name.
    for (TPrintWin* w : {&first, &second}) {
        EXPECT_TRUE(w->IsVisible());
        EXPECT_FALSE(w->IsHidden());
        EXPECT_FALSE(w->IsModified());
    }
    EXPECT_EQ(first.Text(), "A");
    EXPECT_EQ(first.FileName(), pathA);
    EXPECT_EQ(first.DocumentName(), pathA);
    EXPECT_EQ(first.PrintLayout().left, layoutA.left);
    EXPECT_EQ(first.PrintLayout().width, layoutA.width);
    EXPECT_EQ(second.Text(), "B");
    EXPECT_EQ(second.FileName(), pathB);
    EXPECT_FALSE(first.IsSimultaneousPrint());
    first.Destroy();
    second.Destroy();
}

TEST(Printing, SimultaneousPrintOfAnUntitledWindow) {
    QTemporaryDir dir;
    const std::string pathB = dir.filePath("b.kv2").toStdString();
    TPrintLayout layoutB;
    layoutB.left = 3.0L;
    TPrintWin win;
    win.WriteDocument(pathB, "B", layoutB);
    win.Text() = "rascunho";
    win.SetModified(true);
    TPdfSheet sheet(dir);
    // The draft is not replaced, so nothing asks about saving it: one document.
    Script().AnswerDialog("ONEINPUT").Type(211, "1").Press(IdOk);
    Script().AnswerFile(pathB);
    win.Command(CmSimultaneousPrintId);
    EXPECT_EQ(Script().PendingAnswers(), 0u);
    for (const TInteractionRecord& r : Script().Records())
        EXPECT_NE(r.name, "YNCMBOX");
    ASSERT_EQ(win.drawn.size(), 1u);
    EXPECT_EQ(win.drawn[0].text, "B");
    EXPECT_EQ(win.drawn[0].background, PaletteColor(1)); // white paper for every document
    // The unsaved draft is still there, still unsaved, still untitled.
    EXPECT_EQ(win.Text(), "rascunho");
    EXPECT_TRUE(win.IsModified());
    EXPECT_FALSE(win.IsNamed());
    EXPECT_EQ(win.FileName(), "sem nome1.kv2");
    EXPECT_EQ(win.PrintLayout().left, 1.0L);
}

TEST(Printing, SimultaneousCountOutOfRange) {
    for (const char* count : {"0", "13"}) {
        Script().Clear();
        TPrintWin win;
        Script().AnswerDialog("ONEINPUT").Type(211, count).Press(IdOk);
        win.Command(CmSimultaneousPrintId);
        EXPECT_EQ(CountMessages(CodeOutOfRange), 1) << count;
        EXPECT_TRUE(win.drawn.empty());
    }
    // Text that is no number is refused in the dialog itself ("não posso entender").
    {
        Script().Clear();
        TPrintWin win;
        Script().AnswerDialog("ONEINPUT").Type(211, "x").Press(IdOk);
        win.Command(CmSimultaneousPrintId);
        EXPECT_EQ(CountMessages(1), 1);
        EXPECT_EQ(CountMessages(CodeOutOfRange), 0);
        EXPECT_TRUE(win.drawn.empty());
    }
    // Cancelled choosing: nothing printed, nothing said.
    Script().Clear();
    TPrintWin win;
    Script().AnswerDialog("ONEINPUT").Type(211, "3").Press(IdOk);
    Script().AnswerFileCancel();
    win.Command(CmSimultaneousPrintId);
    EXPECT_TRUE(win.drawn.empty());
    EXPECT_TRUE(Script().Records().size() == 2u);
}

TEST(Printing, AnUnreadableDocumentIsLeftOffTheSheet) {
    QTemporaryDir dir;
    const std::string pathB = dir.filePath("b.kv2").toStdString();
    const std::string missing = dir.filePath("nada.kv2").toStdString();
    TPrintWin win;
    win.WriteDocument(pathB, "B", TPrintLayout{});
    TPdfSheet sheet(dir);
    Script().AnswerDialog("ONEINPUT").Type(211, "2").Press(IdOk);
    Script().AnswerFile(missing);
    Script().AnswerFile(pathB);
    win.Command(CmSimultaneousPrintId);
    ASSERT_EQ(win.drawn.size(), 1u);
    EXPECT_EQ(win.drawn[0].text, "B");
    EXPECT_TRUE(sheet.Exists());
    EXPECT_EQ(CountMessages(CodeCannotOpen), 1);
}

// Several documents on one sheet, each drawn from its own file at its own layout and
// with its own colours, while the window's own document stays as it was.
TEST(Printing, ThreeDocumentsFromTheirFilesAndTheWindowKeepsItsOwn) {
    QTemporaryDir dir;
    auto path = [&](const char* name) { return dir.filePath(name).toStdString(); };
    TPrintLayout own, a, b, c;
    own.left = 2.0L;
    a.left = 1.0L;
    a.top = 1.0L;
    a.frame = 1;
    b.width = 2.0L;
    b.left = 4.5L;
    b.top = 4.0L;
    b.frame = 1;
    b.colorPrinter = 1;
    c.width = 1.5L;
    c.left = 1.0L;
    c.top = 7.0L;
    TLineWin win;
    win.SetHasNotepad(true);
    win.SetWriteSettings(false);
    TLineWin::WriteDocument(path("own.kv2"), "PROPRIO", own, 9, "notas proprias");
    TLineWin::WriteDocument(path("a.kv2"), "PRIMEIRO", a, 4, "notas a");
    TLineWin::WriteDocument(path("b.kv2"), "SEGUNDO", b, 6, "notas b");
    TLineWin::WriteDocument(path("c.kv2"), "TERCEIRO", c, 17, "notas c");
    ASSERT_TRUE(win.Create());
    win.SetFileName(path("own.kv2"));
    ASSERT_EQ(win.ReadDocument(), 0);
    win.Show();

    const std::string pdf = path("sheet.pdf");
    SetPrintToPdf(pdf);
    Script().AnswerDialog("ONEINPUT").Type(211, "3").Press(IdOk);
    Script().AnswerFile(path("a.kv2"));
    Script().AnswerFile(path("b.kv2"));
    Script().AnswerFile(path("c.kv2"));
    win.Command(CmSimultaneousPrintId);
    SetPrintToPdf("");
    EXPECT_EQ(Script().PendingAnswers(), 0u);
    ASSERT_TRUE(std::filesystem::exists(pdf));

    // One sheet with the three texts, top to bottom.
    std::istringstream info(Output("pdfinfo '" + pdf + "'"));
    int pages = 0;
    for (std::string line; std::getline(info, line);)
        if (line.rfind("Pages:", 0) == 0) pages = std::atoi(line.c_str() + 6);
    EXPECT_EQ(pages, 1);
    std::string text = Output("pdftotext -layout '" + pdf + "' -");
    size_t first = text.find("PRIMEIRO"), second = text.find("SEGUNDO"), third = text.find("TERCEIRO");
    ASSERT_NE(first, std::string::npos) << text;
    ASSERT_NE(second, std::string::npos) << text;
    ASSERT_NE(third, std::string::npos) << text;
    EXPECT_LT(first, second);
    EXPECT_LT(second, third);
    EXPECT_EQ(text.find("PROPRIO"), std::string::npos);

    // The window shows its own document again, unchanged and unmodified.
    EXPECT_EQ(win.Text(), "PROPRIO");
    EXPECT_EQ(win.FileName(), path("own.kv2"));
    EXPECT_EQ(win.DocumentName(), path("own.kv2"));
    EXPECT_TRUE(win.IsNamed());
    EXPECT_FALSE(win.IsModified());
    EXPECT_EQ(win.PrintLayout().left, 2.0L);
    EXPECT_EQ(win.Colors().indices[3], 9);
    EXPECT_EQ(win.Notepad()->Buffer(), "notas proprias");
    EXPECT_TRUE(win.IsVisible());
    EXPECT_FALSE(win.IsSimultaneousPrint());
    win.Destroy();
}
