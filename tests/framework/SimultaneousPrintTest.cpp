// Several documents on one sheet: each is drawn from its own file at its own layout
// and with its own fonts, while the window's own document stays as it was.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "framework/NoteWin.h"
#include "framework/OLMWin.h"
#include "platform/DeviceContext.h"
#include "platform/Interaction.h"
#include "platform/Printer.h"
#include "platform/Resources.h"

using namespace kv;

namespace {

// Dereferences without a check, so the tests rely on a scripted interaction being installed.
TScriptedInteraction& Script() {
    return *ScriptedInteraction();
}

// A window kind whose document is one line of text, kept in its own part of the
// model, printed in font slot 0 above a bar in colour slot 3.
struct TLineModel : TDocumentModel {
    std::string text;
    // A new model takes over the settings but starts with an empty text. It must be a TLineModel
    // again, because the window casts its models to that type without checking.
    std::unique_ptr<TDocumentModel> Blank() const override {
        auto blank = std::make_unique<TLineModel>();
        blank->TakeSettings(*this);
        return blank;
    }
};

class TLineWin : public TOLMWin {
public:
    TLineWin() : TOLMWin(nullptr, "linhas", std::make_unique<TLineModel>()) {
        SetDocumentKind(KindPlane, 1);
        SetUntitledName("sem nome1.kv2");
        auto data = std::make_unique<TOpenSaveData>();
        data->filter = "Documentos (*.KV2)|*.kv2|";
        data->defaultExt = "kv2";
        SetFileData(std::move(data));
    }
    std::string& Text() { return static_cast<TLineModel&>(Model()).text; }
    // Fills the model it is given instead of the window's own, which lets another document be read
    // while the window keeps its text. The reads follow the order in WriteBody(): header, text,
    // notes.
    int ReadBody(TDocumentModel& into) override {
        if (OpenDocumentForRead(into) <= 0) return CodeCannotOpenFile;
        if (!InFile()->Text16(&static_cast<TLineModel&>(into).text, 100)) return CodeCannotOpenFile;
        return ReadNotes(into);
    }
    bool WriteBody() override {
        if (!OpenDocumentForWrite(FileName())) return false;
        OutFile()->Text16(Text());
        return WriteNotes();
    }
    // Draws inside the area the window currently reports, so the same code serves each position on
    // the sheet. The bar fills the lower half of that area and the text stands near its top left
    // corner.
    bool RenderForPrint(TDeviceContext* dc) override {
        if (!dc) return false;
        const int x = AreaLeft(), y = AreaTop(), w = AreaWidth(), h = AreaHeight();
        dc->FillRect({x, y + h / 2, x + w, y + h}, TBrush::Solid(DeviceColor(Colors().indices[3], false)));
        // Fonts are scaled to the device's resolution before one is selected. Afterwards the old
        // font goes back into the context first, and only then is the scaling undone.
        ScaleFonts(true, dc->GetDeviceCaps(TDeviceCap::LogPixelsY));
        TLogFont old = dc->SelectFont(Fonts().logFonts[0]);
        dc->TextOut(x + 10, y + 10, Text());
        dc->SelectFont(old);
        ScaleFonts(false, 0);
        return true;
    }
    // A document of this kind with the given text, layout, colour slot 3 and notes.
    void WriteDocument(const std::string& path, std::string docText, const TPrintLayout& layout,
                       int16_t slot3, const std::string& notes) {
        // A separate window does the writing, so the one under test keeps its own model, file name
        // and layout.
        TLineWin writer;
        writer.SetHasNotepad(true);
        writer.SetWriteSettings(false);
        // A failed ASSERT leaves only this helper. The calling test goes on and would then fail
        // where it reads the file.
        ASSERT_TRUE(writer.Create());
        writer.Text() = std::move(docText);
        writer.SetPrintLayout(layout);
        writer.Colors().indices[3] = slot3;
        writer.Notepad()->SetBuffer(notes);
        writer.Notepad()->ShowText();
        writer.SetFileName(path);
        ASSERT_TRUE(writer.WriteBody());
        // The file has to be finished and closed before another window opens it.
        ASSERT_TRUE(writer.CloseFile());
        writer.Destroy();
    }
};

// Collects what a shell command prints. If the command cannot be started the result is empty,
// which the checks below treat as a missing page count or text.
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

} // namespace

TEST(SimultaneousPrint, ThreeDocumentsFromTheirFilesAndTheWindowKeepsItsOwn) {
    QTemporaryDir dir;
    auto path = [&](const char* name) { return dir.filePath(name).toStdString(); };
    // The tops of 1, 4 and 7 inches set the order on the sheet. The window's own left margin of 2
    // differs from the three others, so a layout left behind by a printed document would be seen.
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
    win.WriteDocument(path("own.kv2"), "PROPRIO", own, 9, "notas proprias");
    win.WriteDocument(path("a.kv2"), "PRIMEIRO", a, 4, "notas a");
    win.WriteDocument(path("b.kv2"), "SEGUNDO", b, 6, "notas b");
    win.WriteDocument(path("c.kv2"), "TERCEIRO", c, 17, "notas c");
    ASSERT_TRUE(win.Create());
    win.SetFileName(path("own.kv2"));
    // Loads the window's own document before printing, to have a known state to return to.
    ASSERT_EQ(win.ReadDocument(), 0);
    win.Show();

    const std::string pdf = path("sheet.pdf");
    SetPrintToPdf(pdf);
    // The input asks for the number of documents, and the three file answers that follow must
    // match it.
    Script().AnswerDialog("ONEINPUT").Type(211, "3").Press(IdOk);
    Script().AnswerFile(path("a.kv2"));
    Script().AnswerFile(path("b.kv2"));
    Script().AnswerFile(path("c.kv2"));
    win.Command(CmSimultaneousPrintId);
    // Switches the output back, since the setting would otherwise outlive this test.
    SetPrintToPdf("");
    // Nothing left over means that the count and each of the three files were really asked for.
    EXPECT_EQ(Script().PendingAnswers(), 0u);
    ASSERT_TRUE(std::filesystem::exists(pdf));
    if (const char* keep = std::getenv("KORVANE_KEEP_SIMULTANEOUS_PDF"))
        std::filesystem::copy_file(pdf, keep, std::filesystem::copy_options::overwrite_existing);

    // One sheet with the three texts, top to bottom.
    std::istringstream info(Output("pdfinfo '" + pdf + "'"));
    int pages = 0;
    // The line begins with "Pages:", which is 6 characters, and atoi skips the blanks before the
    // number. If no such line is found, pages stays 0 and the check fails.
    for (std::string line; std::getline(info, line);)
        if (line.rfind("Pages:", 0) == 0) pages = std::atoi(line.c_str() + 6);
    EXPECT_EQ(pages, 1);
    // The layout option keeps the arrangement of the page, so a position in the text can stand for
    // a height on the sheet.
    std::string text = Output("pdftotext -layout '" + pdf + "' -");
    size_t first = text.find("PRIMEIRO"), second = text.find("SEGUNDO"), third = text.find("TERCEIRO");
    // These must hold before the order is compared: npos is the largest value, so a missing third
    // text would pass as coming last.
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
    // Each printed file carries another value in this slot (4, 6 and 17), so 9 shows that the
    // colours came back too.
    EXPECT_EQ(win.Colors().indices[3], 9);
    EXPECT_EQ(win.Notepad()->Buffer(), "notas proprias");
    EXPECT_TRUE(win.IsVisible());
    EXPECT_FALSE(win.IsSimultaneousPrint());
    win.Destroy();
}
