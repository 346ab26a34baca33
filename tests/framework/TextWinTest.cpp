#include <gtest/gtest.h>

#include <QFile>
#include <QPlainTextEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cstring>
#include <memory>

#include "framework/CommandIds.h"
#include "framework/NoteWin.h"
#include "framework/TextWin.h"
#include "kernel/Codepage.h"
#include "platform/Clipboard.h"
#include "platform/DcRecording.h"
#include "platform/FileIO.h"
#include "platform/FontDialog.h"
#include "platform/Interaction.h"
#include "platform/Printer.h"
#include "platform/Resources.h"
#include "support/ScriptedMessages.h"

using namespace kv;
using kvtest::Script;

namespace {

void WriteFileText(const std::string& path, std::string_view bytes) {
    QFile f(QString::fromStdString(path));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

std::string ReadFileText(const std::string& path) {
    QFile f(QString::fromStdString(path));
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll().toStdString();
}

// Pages of a PDF as poppler's pdfinfo counts them (-1 when it cannot tell).
int PdfPages(const std::string& path) {
    QProcess info;
    info.start("pdfinfo", {QString::fromStdString(path)});
    if (!info.waitForFinished(30000)) return -1;
    QRegularExpressionMatch m =
        QRegularExpression("Pages:\\s+(\\d+)").match(QString::fromUtf8(info.readAllStandardOutput()));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

std::string LastMessageText() {
    for (auto it = Script().Records().rbegin(); it != Script().Records().rend(); ++it)
        if (it->kind == TInteractionRecord::Kind::MessageBox) return it->text;
    return {};
}

int MessageCount() {
    int n = 0;
    for (const TInteractionRecord& r : Script().Records())
        n += r.kind == TInteractionRecord::Kind::MessageBox;
    return n;
}

// Output of every print job goes to a PDF in a temporary folder.
class PrintToPdfFile {
public:
    PrintToPdfFile() : path_((dir_.path() + "/out.pdf").toStdString()) { SetPrintToPdf(path_); }
    ~PrintToPdfFile() { SetPrintToPdf({}); }
    const std::string& Path() const { return path_; }

private:
    QTemporaryDir dir_;
    std::string path_;
};

// A recording device shaped like a Letter page at 300 pixels per inch with
// quarter-inch unprintable edges.
class TPageDc : public TRecordingDc {
public:
    int vertRes = 3150, vertSize = 267;
    int GetDeviceCaps(TDeviceCap cap) const override {
        switch (cap) {
        case TDeviceCap::LogPixelsX:
        case TDeviceCap::LogPixelsY:
            return 300;
        case TDeviceCap::PhysicalOffsetX:
        case TDeviceCap::PhysicalOffsetY:
            return 75;
        case TDeviceCap::HorzRes:
            return 2400;
        case TDeviceCap::PhysicalWidth:
            return 2550;
        case TDeviceCap::VertRes:
            return vertRes;
        case TDeviceCap::HorzSize:
            return 203;
        case TDeviceCap::VertSize:
            return vertSize;
        default:
            return TRecordingDc::GetDeviceCaps(cap);
        }
    }
    std::vector<std::string> Lines() const {
        std::vector<std::string> out;
        for (const TDcRecord& r : Records())
            if (r.op == TDcOp::TextOut) out.push_back(r.text);
        return out;
    }
};

const TLogFont& TextFont() {
    static TLogFont font = MakeLogFont("Courier New", 12, 96);
    return font;
}

} // namespace

TEST(TextWin, OpensAWindows1252TextWithAccentsAndRefusesMoreThan64000) {
    QTemporaryDir dir;
    std::string path = (dir.path() + "/acentos.txt").toStdString();
    // "Olá, coração!" / "São Paulo — «ótimo»" in Windows-1252, closed by the zero byte.
    const std::string text = "Ol\xe1, cora\xe7\xe3o!\r\nS\xe3o Paulo \x97 \xab\xf3timo\xbb";
    WriteFileText(path, text + std::string(1, '\0'));
    TTextWin win(nullptr, "texto", "", "", 0);
    {
        TFileReadCounter reads(path);
        Script().AnswerFile(path);
        win.Command(CmOpenId);
        EXPECT_EQ(reads.Reads(), 1); // the check and the text from one read
    }
    EXPECT_EQ(win.Buffer(), text);
    EXPECT_EQ(win.DocumentName(), path);
    EXPECT_TRUE(win.IsNamed());
    EXPECT_EQ(win.Caption(), "acentos.txt");
    EXPECT_EQ(Cp1252ToUtf8(win.Control().PlainText()), "Olá, coração!\nSão Paulo — «ótimo»");
    EXPECT_FALSE(win.Control().IsModified());

    // The editor holds the same text once it is a native window.
    win.Create();
    EXPECT_EQ(win.Control().Text(), text);
    EXPECT_EQ(win.Control().TextLength(), static_cast<int>(text.size()) - 1); // CR LF is one position

    std::string big(70000, 'a');
    big[64000] = 'Z';
    WriteFileText(path, big);
    Script().AnswerFile(path);
    win.Command(CmOpenId);
    EXPECT_EQ(win.Buffer(), text) << "refused, not cut";
    big.resize(64000);
    WriteFileText(path, big);
    Script().AnswerFile(path);
    win.Command(CmOpenId);
    EXPECT_EQ(win.Buffer().size(), 64000u);
    EXPECT_EQ(win.Control().TextLength(), 64000);

    TTextWin initial(nullptr, "texto", "", big, 0);
    EXPECT_EQ(initial.Buffer().size(), 64000u);

    // An empty file is an empty text (its bytes are copied from no buffer at all).
    WriteFileText(path, "");
    Script().AnswerFile(path);
    win.Command(CmOpenId);
    EXPECT_EQ(win.Buffer(), "");
    EXPECT_EQ(win.Control().TextLength(), 0);
}

TEST(TextWin, TextFilesInUtf8OrWindows1252) {
    const struct {
        const char* what;
        std::string bytes;
        std::string text; // Windows-1252
        int lost;
    } cases[] = {
        {"utf-8 accents", "a\xc3\xa7\xc3\xa3o", "a\xe7\xe3o", 0},
        {"windows-1252 accents", "a\xe7\xe3o", "a\xe7\xe3o", 0},
        {"plain ascii", "abc\r\n", "abc\r\n", 0},
        {"utf-8 euro sign", "\xe2\x82\xac 5", "\x80 5", 0},
        {"utf-8 without a windows-1252 byte", "x \xe2\x89\xa0 y \xf0\x9f\x98\x80", "x ? y ?", 2},
        {"utf-8 cut inside a character", "\xc3\xa7\xc3", "\xe7", 0},
        {"windows-1252 ending in an accent", "caf\xe9", "caf\xe9", 0},
        {"windows-1252 accent alone", "\xe7", "\xe7", 0},
        {"broken utf-8", "\xc3\x28", "\xc3\x28", 0},
        {"overlong form", "\xc0\xaf", "\xc0\xaf", 0},
        {"encoded surrogate", "\xed\xa0\x80", "\xed\xa0\x80", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        int lost = -1;
        EXPECT_EQ(DecodeTextFile(c.bytes, &lost), c.text);
        EXPECT_EQ(lost, c.lost);
    }
}

// A UTF-8 file whose characters all exist in Windows-1252 opens with its accents
// and saves in its Windows-1252 form with one zero byte, without a word (one with
// others is refused: see the next test). A typed character Windows-1252 lacks is
// said at each save that turns it into "?".
TEST(TextWin, Utf8FileOpensAndLostCharactersAreToldOnSaving) {
    QTemporaryDir dir;
    const std::string path = (dir.path() + "/utf8.txt").toStdString();
    WriteFileText(path, "a\xc3\xa7\xc3\xa3o \xe2\x82\xac b");
    TTextWin win(nullptr, "texto", "", "", 0);
    win.Create();
    Script().AnswerFile(path);
    win.Command(CmOpenId);
    EXPECT_EQ(Cp1252ToUtf8(win.Buffer()), "ação € b");
    EXPECT_EQ(MessageCount(), 0);

    win.Control().ReplaceSelection("!");
    win.Command(CmSaveId);
    EXPECT_EQ(MessageCount(), 0);
    EXPECT_EQ(ReadFileText(path), std::string("!a\xe7\xe3o \x80 b\0", 10));

    // A character typed into the editor that Windows-1252 lacks.
    auto* editor = qobject_cast<QPlainTextEdit*>(win.Control().Widget());
    ASSERT_NE(editor, nullptr);
    editor->insertPlainText(QString::fromUtf8("\xe2\x88\x9a"));
    win.Command(CmSaveId);
    EXPECT_EQ(MessageCount(), 1);
    EXPECT_EQ(LastMessageText(), LoadString(1901));
    EXPECT_EQ(ReadFileText(path), std::string("!?a\xe7\xe3o \x80 b\0", 11));
}

// A file the window cannot hold whole, that is no 8-bit text or that holds characters
// Windows-1252 lacks is refused with a message naming why (and the limit); the window
// keeps its text and its file name, and the file is not touched.
TEST(TextWin, FilesThatDoNotFitOrAreNotEightBitTextAreRefused) {
    std::string tooLong = LoadString(1910);
    tooLong.replace(tooLong.find("%d"), 2, "64000");
    const std::string notText = LoadString(1911);
    const std::string notCp1252 = LoadString(1912);
    const struct {
        const char* what;
        std::string bytes;
        const std::string& message;
    } cases[] = {
        {"150,000 bytes", std::string(150000, 'x'), tooLong},
        {"64001 characters", std::string(64001, 'x'), tooLong},
        {"64001 characters with CR LF ends", std::string(64000, 'x') + "\r\n", tooLong},
        {"64001 utf-8 characters", "\xc3\xa7" + std::string(64000, 'x'), tooLong},
        {"utf-16 with a byte-order mark", std::string("\xff\xfeO\0l\0\xe1\0", 8), notText},
        {"utf-16 big-endian", std::string("\xfe\xff\0O\0l", 6), notText},
        {"zero bytes inside", std::string("abc\0def\0", 8), notText},
        // "Ω ação π ≈ 3,14": "?" in place of three of them would be saved over the file.
        {"utf-8 with characters windows-1252 lacks", "\xce\xa9 a\xc3\xa7\xc3\xa3o \xcf\x80 \xe2\x89\x88 3,14",
         notCp1252},
        {"utf-8 with one emoji at the end", "a\xc3\xa7\xc3\xa3o \xf0\x9f\x98\x80", notCp1252},
    };
    QTemporaryDir dir;
    const std::string path = (dir.path() + "/grande.txt").toStdString();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Script().Clear();
        WriteFileText(path, c.bytes);
        TTextWin win(nullptr, "texto", "a.txt", "antes", 0);
        Script().AnswerFile(path);
        win.Command(CmOpenId);
        EXPECT_EQ(MessageCount(), 1);
        EXPECT_EQ(LastMessageText(), c.message);
        EXPECT_EQ(win.Buffer(), "antes");
        EXPECT_EQ(win.FileName(), "a.txt");
        EXPECT_EQ(ReadFileText(path), c.bytes);
    }
    EXPECT_NE(tooLong.find("64000"), std::string::npos);
}

// The editor counts a CR LF as one character: a file of 63000 of them in 84000
// bytes opens whole, and a change saves all of it (never a cut text over the file).
TEST(NoteWin, ALongFileOpensWholeAndSavesWhole) {
    QTemporaryDir dir;
    const std::string path = (dir.path() + "/linhas.txt").toStdString();
    std::string lines;
    for (int i = 0; i < 21000; ++i)
        lines += "ab\r\n";
    WriteFileText(path, lines);
    TNoteWin notes(nullptr, "bloco de notas", "bloco de notas.txt", "", 0);
    notes.Create();
    Script().AnswerFile(path);
    notes.Command(CmOpenId);
    EXPECT_EQ(notes.Buffer(), lines);
    EXPECT_EQ(notes.Control().TextLength(), 63000);
    notes.Control().ReplaceSelection("!");
    notes.Command(CmSaveId);
    EXPECT_EQ(ReadFileText(path), "!" + lines + std::string(1, '\0'));
    EXPECT_EQ(MessageCount(), 0);
}

TEST(TextWin, MissingFileIsCode11AndKeepsTheText) {
    TTextWin win(nullptr, "texto", "a.txt", "antes", 0);
    Script().AnswerFile("/nonexistent/folder/x.txt");
    win.Command(CmOpenId);
    EXPECT_EQ(LastMessageText(), LoadString(411));
    EXPECT_EQ(win.Buffer(), "antes");
    EXPECT_EQ(win.FileName(), "a.txt");
}

TEST(TextWin, FindIgnoresCaseReports402AfterTheLastMatchThenWraps) {
    // Matches on lines 1, 5 and 9 (0-based): each is scrolled to the fourth visible line.
    std::string text;
    for (int line = 0; line < 12; ++line)
        text += line == 1   ? "um aBC aqui\r\n"
                : line == 5 ? "abc\r\n"
                : line == 9 ? "fim: ABC\r\n"
                            : "nada\r\n";
    for (bool created : {false, true}) {
        SCOPED_TRACE(created ? "native editor" : "before Create");
        TTextWin win(nullptr, "texto", "", text, 0);
        if (created) {
            win.Create();
            win.Control().MoveWindow({0, 0, 400, 60}); // about three lines visible
        }
        std::string plain = win.Control().PlainText();
        int first = static_cast<int>(plain.find("aBC")), second = static_cast<int>(plain.find("abc")),
            third = static_cast<int>(plain.find("ABC"));
        auto selection = [&] {
            int s, e;
            win.Control().GetSelection(&s, &e);
            return std::pair{s, e};
        };

        Script().AnswerDialog("ONEINPUT").Type(211, "Abc").Press(IdOk);
        win.Command(CmFindId);
        EXPECT_EQ(Script().Records().back().caption, LoadString(5));
        EXPECT_EQ(win.SearchText(), "Abc");
        EXPECT_EQ(selection(), (std::pair{first, first + 3}));
        int messages = MessageCount();

        EXPECT_TRUE(win.ChooseMenuItem(CmRepeatId));
        EXPECT_EQ(selection(), (std::pair{second, second + 3}));
        EXPECT_EQ(win.Control().FirstVisibleLine(), 2); // line 5 is the fourth visible line
        win.Command(CmRepeatId);
        EXPECT_EQ(selection(), (std::pair{third, third + 3}));
        EXPECT_EQ(MessageCount(), messages);

        win.Command(CmRepeatId);
        EXPECT_EQ(MessageCount(), messages + 1);
        EXPECT_EQ(LastMessageText(), LoadString(402));
        EXPECT_EQ(selection(), (std::pair{0, 0}));
        win.Command(CmRepeatId);
        EXPECT_EQ(selection(), (std::pair{first, first + 3}));
    }
}

TEST(TextWin, FindEdgeCases) {
    TTextWin win(nullptr, "texto", "", "abc", 0);
    EXPECT_TRUE(win.Find("ABC")); // the whole text is the match
    EXPECT_FALSE(win.Find("ABC"));
    EXPECT_FALSE(win.Find(""));

    // Accented capitals match their small letters.
    TTextWin accents(nullptr, "texto", "", "x cora\xc7\xc3O", 0);
    EXPECT_TRUE(accents.Find("CORA\xe7\xe3o"));

    // An empty answer: 409, and the stored search text becomes empty.
    win.SetSearchText("abc");
    Script().AnswerDialog("ONEINPUT").Type(211, "").Press(IdOk);
    win.Command(CmFindId);
    EXPECT_EQ(LastMessageText(), LoadString(409));
    EXPECT_TRUE(win.SearchText().empty());
    EXPECT_FALSE(win.QueryCommand(CmRepeatId).Enabled());

    // Cancelling the question changes nothing.
    win.SetSearchText("abc");
    Script().AnswerDialog("ONEINPUT").Type(211, "zzz").Press(IdCancel);
    win.Command(CmFindId);
    EXPECT_EQ(win.SearchText(), "abc");
}

TEST(TextWin, SavesTheTextWithExactlyOneZeroByte) {
    QTemporaryDir dir;
    std::string path = (dir.path() + "/saida").toStdString();
    std::string source = (dir.path() + "/entrada.txt").toStdString();
    WriteFileText(source, std::string("linha 1\r\nma\xe7\xe3\0", 14));
    TTextWin win(nullptr, "texto", "", "", 0);
    Script().AnswerFile(source);
    win.Command(CmOpenId);
    EXPECT_FALSE(win.QueryCommand(CmSaveId).Enabled()); // nothing changed yet

    win.Control().SetSelection(win.Control().TextLength(), win.Control().TextLength());
    win.Control().ReplaceSelection("\nfim"); // a typed line end becomes CR LF in the file
    EXPECT_TRUE(win.QueryCommand(CmSaveId).Enabled());
    Script().AnswerFile(path);
    win.Command(CmSaveAsId);
    EXPECT_EQ(ReadFileText(path + ".txt"), std::string("linha 1\r\nma\xe7\xe3\r\nfim\0", 19));
    EXPECT_FALSE(win.Control().IsModified());
    EXPECT_FALSE(win.QueryCommand(CmSaveId).Enabled());

    // Reading the saved file and saving it again keeps one zero byte.
    Script().AnswerFile(path + ".txt");
    win.Command(CmOpenId);
    win.Control().ReplaceSelection("!");
    win.Command(CmSaveId);
    EXPECT_EQ(ReadFileText(path + ".txt"), std::string("!linha 1\r\nma\xe7\xe3\r\nfim\0", 20));
}

// A saved text opens as it was saved, also where its Windows-1252 bytes happen to
// spell UTF-8 (whole, or cut off at the end): the zero byte at its end says it is ours.
TEST(TextWin, ASavedTextOpensAsItWasSavedWhereItsBytesSpellUtf8) {
    QTemporaryDir dir;
    int n = 0;
    std::string path;
    // "þÿ" and "ÿþx" are saved as the bytes of a UTF-16 byte-order mark.
    for (const std::string& text :
         {std::string("\xc3\xa7"), std::string("\xd0\x90\xd0"), std::string("a\xc3\xa7\xc3"),
          std::string("\xe2\x82\xac"), std::string("\xfe\xff"), std::string("\xff\xfex")}) {
        path = (dir.path() + "/salvo" + QString::number(++n) + ".txt").toStdString();
        TTextWin win(nullptr, "texto", "", text, 0);
        Script().AnswerFile(path);
        win.Command(CmSaveAsId);
        ASSERT_EQ(ReadFileText(path), text + std::string(1, '\0'));
        TTextWin again(nullptr, "texto", "", "", 0);
        Script().AnswerFile(path);
        again.Command(CmOpenId);
        EXPECT_EQ(again.Buffer(), text);
    }
    // Another program's UTF-8 file (no zero byte) still opens as UTF-8.
    WriteFileText(path, "\xc3\xa7");
    TTextWin other(nullptr, "texto", "", "", 0);
    Script().AnswerFile(path);
    other.Command(CmOpenId);
    EXPECT_EQ(other.Buffer(), "\xe7");
}

TEST(TextWin, OpenAsksBeforeDroppingTypedText) {
    QTemporaryDir dir;
    std::string other = (dir.path() + "/outro.txt").toStdString();
    WriteFileText(other, "outro");
    TTextWin win(nullptr, "texto", "a.txt", "antes", 0);
    win.Control().SetSelection(0, 0);
    win.Control().ReplaceSelection("novo "); // typed, not saved
    Script().AnswerDialog("YNCMBOX").Press(IdCancel);
    win.Command(CmOpenId);
    ASSERT_NE(Script().Last(), nullptr);
    EXPECT_EQ(Script().Last()->name, "YNCMBOX");
    EXPECT_EQ(Cp1252ToUtf8(win.Control().PlainText()), "novo antes");
    EXPECT_EQ(win.FileName(), "a.txt");

    // "não" lets the other file in.
    Script().AnswerDialog("YNCMBOX").Press(89);
    Script().AnswerFile(other);
    win.Command(CmOpenId);
    EXPECT_EQ(win.Buffer(), "outro");
    EXPECT_FALSE(win.Control().IsModified());
}

TEST(TextWin, ATextEndingInABareCarriageReturn) {
    QTemporaryDir dir;
    std::string path = (dir.path() + "/cr.txt").toStdString();
    WriteFileText(path, "um\rdois\r"); // lone CRs and no zero byte
    TTextWin win(nullptr, "texto", "", "", 0);
    Script().AnswerFile(path);
    win.Command(CmOpenId);
    EXPECT_EQ(win.Buffer(), "um\rdois\r");
    EXPECT_EQ(win.Control().PlainText(), "um\ndois\n");
    EXPECT_EQ(win.Control().LineCount(), 3);

    // The printout ends its lines at the lone CRs and stops at the end of the
    // text (a heap copy of exactly its size, so that a read past it is caught).
    std::unique_ptr<char[]> exact(new char[8]);
    std::memcpy(exact.get(), "um\rdois\r", 8);
    TTextout printout("cr.txt", std::string_view(exact.get(), 8), TextFont(), 12, 1.0L, 1.0L);
    TPageDc dc;
    ASSERT_EQ(printout.Layout(dc), 0);
    EXPECT_FALSE(printout.PrintPage(dc));
    EXPECT_EQ(dc.Lines(), (std::vector<std::string>{"um", "dois"}));

    PrintToPdfFile pdf;
    EXPECT_EQ(win.PrintText(), 0);
    EXPECT_EQ(PdfPages(pdf.Path()), 1);
}

TEST(TextWin, PrintoutLinesAndPages) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::vector<std::string>> pages;
    };
    const Case cases[] = {
        {"CR LF", "a\r\nb\r\nc", {{"a", "b", "c"}}},
        {"lone LF", "a\nb\n", {{"a", "b"}}},
        {"form feed ends the page", "a\fb\r\nc", {{"a"}, {"b", "c"}}},
        {"zero byte ends the text", std::string("a\r\nb\0c", 6), {{"a", "b"}}},
        {"empty text prints one empty page", "", {{}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TTextout printout("t", c.text, TextFont(), 12, 1.0L, 1.0L);
        TPageDc dc;
        ASSERT_EQ(printout.Layout(dc), 0);
        std::vector<std::vector<std::string>> pages;
        bool more = true;
        while (more && pages.size() < 10) {
            dc.Clear();
            more = printout.PrintPage(dc);
            pages.push_back(dc.Lines());
        }
        EXPECT_EQ(pages, c.pages);
    }

    // Letter page, 1-inch margins, 300 pixels per inch: text starts at 300 - 75.
    TTextout printout("t", "x", TextFont(), 12, 1.0L, 1.0L);
    TPageDc dc;
    ASSERT_EQ(printout.Layout(dc), 0);
    printout.PrintPage(dc);
    ASSERT_EQ(dc.Records().size(), 1u);
    EXPECT_EQ(dc.Records()[0].points.at(0), (TPoint{225, 225}));
    EXPECT_EQ(dc.Records()[0].state.font.height, -50); // 12 points at 300 pixels per inch
    // 6.5 inches of text on a page taller than 9 inches.
    dc.SelectFont(dc.Records()[0].state.font);
    int lineHeight = dc.GetTextExtent("X").cy;
    ASSERT_GT(lineHeight, 0);
    EXPECT_EQ(printout.LinesPerPage(), 1950 / lineHeight);

    // A short page (A5-like, under 9 inches) would get 10 inches less the margin;
    // the text stops at the end of its printable area instead: 7.75 - 1 inches.
    TPageDc shortPage;
    shortPage.vertRes = 2250;
    shortPage.vertSize = 191;
    TTextout onShort("t", "x", TextFont(), 12, 1.0L, 1.0L);
    ASSERT_EQ(onShort.Layout(shortPage), 0);
    EXPECT_EQ(onShort.LinesPerPage(), 2025 / lineHeight);
}

// Lines wider than the page wrap as the window shows them: after a blank, and
// inside a word only when the word alone is too wide. Nothing is lost or cut.
TEST(TextWin, LongLinesWrapOnThePage) {
    std::string words;
    for (int i = 0; i < 40; ++i)
        words += (i ? " " : "") + std::string("palavra") + std::to_string(i);
    const struct {
        const char* what;
        std::string line;
        std::string joiner; // how the printed pieces join into the line
    } cases[] = {
        {"words", words, " "},
        {"one long word", std::string(150, 'm'), ""},
        {"accented words", "a\xe7\xe3o " + words, " "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string text = c.line + "\r\nfim"; // the printout keeps a view of it
        TTextout printout("t", text, TextFont(), 12, 1.0L, 1.0L);
        TPageDc dc;
        ASSERT_EQ(printout.Layout(dc), 0);
        // Letter width at 300 ppi less a 1-inch margin on each side.
        EXPECT_EQ(printout.LineWidth(), 2550 - 300 - 75 - 225);
        printout.PrintPage(dc);
        std::vector<std::string> lines = dc.Lines();
        ASSERT_GE(lines.size(), 3u);
        EXPECT_EQ(lines.back(), "fim");
        lines.pop_back();
        std::string joined;
        dc.SelectFont(dc.Records()[0].state.font);
        for (const std::string& piece : lines) {
            EXPECT_LE(dc.GetTextExtent(piece).cx, printout.LineWidth()) << piece;
            EXPECT_FALSE(piece.empty());
            joined += (joined.empty() ? "" : c.joiner) + piece;
        }
        EXPECT_EQ(joined, c.line);
    }
}

namespace {
// The scripted user, who also answers the printer set-up dialog: a PDF file or cancel.
class TPrinterScript : public TScriptedInteraction {
public:
    bool PrinterSetupDialog(TWindow*, TPrinterChoice& choice) override {
        ++asked;
        offered = choice.suggestedPdf;
        if (answerPdf.empty()) return false;
        choice.pdfFile = answerPdf;
        choice.printerName.clear();
        return true;
    }
    std::string answerPdf, offered;
    int asked = 0;
};

class PrinterScriptInstalled {
public:
    PrinterScriptInstalled() {
        auto script = std::make_unique<TPrinterScript>();
        script_ = script.get();
        previous_ = SetInteraction(std::move(script));
        SetChosenPdfFile({});
    }
    ~PrinterScriptInstalled() {
        SetChosenPdfFile({});
        SetInteraction(std::move(previous_));
    }
    TPrinterScript& operator*() const { return *script_; }
    TPrinterScript* operator->() const { return script_; }

private:
    TPrinterScript* script_;
    std::unique_ptr<TInteraction> previous_;
};

std::string RunTool(const char* tool, const std::string& pdf) {
    QProcess p;
    QStringList args{QString::fromStdString(pdf)};
    if (std::string(tool) == "pdftotext") args << "-";
    p.start(tool, args);
    if (!p.waitForFinished(30000)) return {};
    return p.readAllStandardOutput().toStdString();
}
} // namespace

// Without a printer, Ctrl+P says so and offers the printer dialog, where the
// desktop's print to file gives a PDF: every line whole, accents right, and the
// document's name as the PDF's title.
TEST(TextWin, PrintingWithoutAPrinterGoesToAPdfFile) {
    if (HasSystemPrinter()) GTEST_SKIP() << "a printer is installed here";
    PrinterScriptInstalled script;
    QTemporaryDir dir;
    std::string text = "Relat\xf3rio de a\xe7\xe3o\r\n";
    for (int i = 0; i < 40; ++i)
        text += "palavra" + std::to_string(i) + " ";
    text += "\r\nfim";
    const std::string docPath = (dir.path() + "/notas.txt").toStdString();
    TTextWin win(nullptr, "texto", docPath, text, 0);

    win.Command(CmTextPrintId); // the user cancels the printer dialog
    EXPECT_EQ(LastMessageText(), LoadString(1902));
    EXPECT_EQ(script->asked, 1);
    EXPECT_EQ(script->offered, (dir.path() + "/notas.pdf").toStdString());
    EXPECT_EQ(MessageCount(), 1); // no "não posso abrir arquivo"

    const std::string pdf = (dir.path() + "/notas.pdf").toStdString();
    script->answerPdf = pdf;
    win.Command(CmTextPrintId);
    EXPECT_EQ(script->asked, 2);
    EXPECT_EQ(MessageCount(), 2); // the no-printer message once more, nothing else
    std::string shown = RunTool("pdftotext", pdf);
    EXPECT_NE(shown.find("Relatório de ação"), std::string::npos) << shown;
    const QString shownText = QString::fromStdString(shown);
    for (int i = 0; i < 40; ++i) // every word whole, none cut at the page's edge
        EXPECT_TRUE(QRegularExpression(QString("palavra%1\\s").arg(i)).match(shownText).hasMatch()) << i;
    EXPECT_NE(shown.find("fim"), std::string::npos);
    EXPECT_TRUE(QRegularExpression("Title:\\s+notas\\.txt\\n")
                    .match(QString::fromStdString(RunTool("pdfinfo", pdf)))
                    .hasMatch());

    // Once a PDF file is the output, each print names its file (offering the
    // document's) without the message again.
    const std::string second = (dir.path() + "/segunda.pdf").toStdString();
    script->answerPdf = second;
    win.Command(CmTextPrintId);
    EXPECT_EQ(script->asked, 3);
    EXPECT_EQ(script->offered, (dir.path() + "/notas.pdf").toStdString());
    EXPECT_EQ(MessageCount(), 2);
    EXPECT_TRUE(QFile::exists(QString::fromStdString(second)));
    EXPECT_EQ(ChosenPdfFile(), second);
}

TEST(TextWin, MarginsWithoutRoomPrintNothing) {
    // A top margin below the printable area: not one line fits.
    TTextout printout("t", "a\r\nb", TextFont(), 12, 1.0L, 11.0L);
    TPageDc dc;
    EXPECT_EQ(printout.Layout(dc), CodeOutOfRange);
    EXPECT_FALSE(printout.PrintPage(dc));
    EXPECT_TRUE(dc.Lines().empty());
    // A left margin beyond the page's width.
    TTextout wide("t", "a", TextFont(), 12, 9.0L, 1.0L);
    EXPECT_EQ(wide.Layout(dc), CodeOutOfRange);

    PrintToPdfFile pdf;
    TTextWin win(nullptr, "texto", "", "a\r\nb", 0);
    TPrintLayout layout = win.PrintLayout();
    layout.top = 40.0L;
    win.SetPrintLayout(layout);
    win.Command(CmTextPrintId);
    EXPECT_EQ(LastMessageText(), LoadString(400 + CodeOutOfRange));
    EXPECT_FALSE(QFile::exists(QString::fromStdString(pdf.Path())));
}

TEST(TextWin, PrintsATwoPageTextToPdf) {
    PrintToPdfFile pdf;
    // How many lines a page holds on this printer.
    TTextout probe("t", "x", TextFont(), 12, 1.0L, 1.0L);
    ASSERT_EQ(probe.Print(), 0);
    int perPage = probe.LinesPerPage();
    ASSERT_GT(perPage, 5);

    std::string text;
    for (int i = 0; i <= perPage; ++i)
        text += "linha " + std::to_string(i) + "\r\n";
    TTextWin win(nullptr, "texto", "duas.txt", text, 0);
    win.Command(CmTextPrintId);
    EXPECT_EQ(MessageCount(), 0);
    EXPECT_EQ(PdfPages(pdf.Path()), 2);

    // Exactly one page full: the line end after the last line starts no new page.
    text.clear();
    for (int i = 0; i < perPage; ++i)
        text += "linha\r\n";
    TTextout full("t", text, TextFont(), 12, 1.0L, 1.0L);
    ASSERT_EQ(full.Print(), 0);
    EXPECT_EQ(full.PagesPrinted(), 1);
    EXPECT_EQ(PdfPages(pdf.Path()), 1);
}

TEST(TextWin, ClipboardCommands) {
    TTextWin win(nullptr, "texto", "", "abc def", 0);
    EXPECT_FALSE(win.QueryCommand(CmCopyId).Enabled());
    win.Control().SetSelection(4, 7);
    EXPECT_TRUE(win.QueryCommand(CmCopyId).Enabled());
    win.Command(CmCopyId);
    EXPECT_EQ(Clipboard::Text(), std::optional<std::string>("def"));
    win.Control().SetSelection(0, 4);
    win.Command(CmTextCutId);
    EXPECT_EQ(win.Buffer(), "def");
    EXPECT_EQ(Clipboard::Text(), std::optional<std::string>("abc "));
    win.Control().SetSelection(3, 3);
    Clipboard::SetText(" ma\xe7\xe3");
    EXPECT_TRUE(win.QueryCommand(CmTextPasteId).Enabled());
    win.Command(CmTextPasteId);
    EXPECT_EQ(win.Buffer(), "def ma\xe7\xe3");
    EXPECT_TRUE(win.Control().IsModified());
    win.Command(CmTextSelectAllId);
    int s, e;
    win.Control().GetSelection(&s, &e);
    EXPECT_EQ(s, 0);
    EXPECT_EQ(e, 8);
}

// A paste that would pass the 64000 characters is refused whole with the limit's
// message, by the command and by the editor's own paste alike; one that just fits
// goes in whole (a CR LF of the clipboard counts as one character).
TEST(TextWin, APasteThatWouldPassTheLimitIsRefusedWhole) {
    std::string tooLong = LoadString(1913);
    tooLong.replace(tooLong.find("%d"), 2, "64000");
    const std::string start(63990, 'a');
    const struct {
        const char* what;
        bool native;  // the editor's own paste (its context menu, a drop) instead of the command
        int selected; // characters selected at the end of the text
        std::string clip;
        bool pasted;
    } cases[] = {
        {"command, 11 into 10 free", false, 0, std::string(11, 'x'), false},
        {"command, 10 into 10 free", false, 0, std::string(10, 'x'), true},
        {"command, 15 over 5 selected", false, 5, std::string(15, 'x'), true},
        {"command, 16 over 5 selected", false, 5, std::string(16, 'x'), false},
        {"command, ten lines in CR LF", false, 0, std::string(5, 'x') + "\r\nx\r\nx\r\n", true},
        {"command, a cut-off line", false, 0, "linha um\r\nlinha dois", false},
        {"editor, 11 into 10 free", true, 0, std::string(11, 'x'), false},
        {"editor, 10 into 10 free", true, 0, std::string(10, 'x'), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Script().Clear();
        TNoteWin win(nullptr, "bloco de notas", "", start, 0);
        if (c.native) win.Create();
        const int length = win.Control().TextLength();
        win.Control().SetSelection(length - c.selected, length);
        Clipboard::SetText(c.clip);
        if (c.native) {
            auto* editor = qobject_cast<QPlainTextEdit*>(win.Control().Widget());
            ASSERT_NE(editor, nullptr);
            editor->paste();
        } else {
            win.Command(CmTextPasteId);
        }
        win.CopyControlToBuffer();
        if (c.pasted) {
            std::string expected = start.substr(0, start.size() - static_cast<size_t>(c.selected)) + c.clip;
            EXPECT_EQ(win.Buffer(), expected);
            EXPECT_LE(win.Control().TextLength(), 64000);
            EXPECT_EQ(MessageCount(), 0);
        } else {
            EXPECT_EQ(win.Buffer(), start);
            EXPECT_FALSE(win.Control().IsModified());
            EXPECT_EQ(MessageCount(), 1);
            EXPECT_EQ(LastMessageText(), tooLong);
        }
    }
}

TEST(TextWin, MinusSignFontHelpAndClosing) {
    TTextWin win(nullptr, "texto", "", "a-b-c", 2);
    Script().AnswerDialog("ONEINPUT").Type(211, "300").Press(IdOk);
    win.Command(CmMinusSignId);
    EXPECT_EQ(LastMessageText(), LoadString(401));
    Script().AnswerDialog("ONEINPUT").Press(IdOk); // the default, 150: the en dash
    win.Command(CmMinusSignId);
    EXPECT_EQ(win.Buffer(), "a\x96"
                            "b\x96"
                            "c");
    EXPECT_TRUE(win.Control().IsModified());

    // Command 61 is the window's own font, slot 2 here.
    TFontChoice answer;
    answer.font = MakeLogFont("Arial", 14, 96);
    answer.pointSizeTenths = 140;
    Script().AnswerFont(answer);
    win.Command(CmTextFontId);
    EXPECT_EQ(win.Fonts().logFonts[2].Face(), "Arial");
    EXPECT_EQ(win.Control().Font().Face(), "Arial");
    EXPECT_TRUE(win.Control().IsModified()); // a new font keeps the changes

    win.Command(CmTextHelpId);
    ASSERT_NE(Script().Last(), nullptr);
    EXPECT_EQ(Script().Last()->caption, "procurando");
    EXPECT_EQ(Script().Last()->text,
              LoadString(8) + "\n" + LoadString(9) + "\n" + LoadString(10) + "\n" + LoadString(11));
    for (int id = 8; id <= 11; ++id)
        EXPECT_FALSE(LoadString(id).empty()) << id;

    // Closing hides; the object and its text stay.
    win.Create();
    win.Show();
    win.EvClose();
    EXPECT_TRUE(win.IsHidden());
    EXPECT_FALSE(win.IsVisible());
    EXPECT_TRUE(win.IsCreated());
    EXPECT_EQ(win.Buffer(), "a\x96"
                            "b\x96"
                            "c");

    // The menu comes from the resources with the accelerators named.
    ASSERT_NE(win.FindMenuItem(CmRepeatId), nullptr);
    EXPECT_EQ(win.FindMenuItem(CmRepeatId)->text, "Segui&nte");
    EXPECT_EQ(win.FindAccelerator(TKeyChord{KeyF1 + 2, 0}), std::optional<int>(CmRepeatId));
}

namespace {
class TNotesOwnerWin : public TFileMsgWin {
public:
    TNotesOwnerWin() : TFileMsgWin(nullptr, "figura") {}
    int asked = 0;
    bool answer = true;

protected:
    bool AskPassword() override {
        ++asked;
        if (answer) Protection().unlocked = 1;
        return answer;
    }
};
} // namespace

TEST(NoteWin, ClosingMarksTheOwnerModified) {
    TNotesOwnerWin owner;
    owner.SetFileData(std::make_unique<TOpenSaveData>());
    owner.SetFileName("/pasta/figura.kv2");
    TNoteWin notes(&owner, "title", "bloco de notas.txt", "", 4);
    notes.ClearNotes();
    EXPECT_EQ(notes.Caption(), "bloco de notas [figura.kv2]");
    EXPECT_TRUE(notes.CanClose());

    EXPECT_TRUE(notes.OpenNotes());
    EXPECT_TRUE(notes.IsVisible());
    owner.SetModified(false);
    notes.Command(CmCloseId);
    EXPECT_TRUE(notes.IsHidden());
    EXPECT_TRUE(owner.IsModified());

    owner.SetModified(false);
    notes.Create();
    notes.Show();
    notes.EvClose(); // the title bar's close button
    EXPECT_TRUE(notes.IsHidden());
    EXPECT_TRUE(owner.IsModified());
    EXPECT_EQ(notes.Caption(), "bloco de notas [figura.kv2]");
    ASSERT_NE(notes.FindMenuItem(CmFindId), nullptr);
}

TEST(NoteWin, AsksForThePasswordOnce) {
    TNotesOwnerWin owner;
    owner.Protection().SetPassword("segredo");
    owner.Protection().mask = ProtectNotepad;
    TNoteWin notes(&owner, "title", "notas.txt", "", 4);
    owner.answer = false;
    EXPECT_FALSE(notes.OpenNotes());
    EXPECT_FALSE(notes.IsVisible());
    EXPECT_FALSE(owner.IsModified());
    owner.answer = true;
    EXPECT_TRUE(notes.OpenNotes());
    EXPECT_TRUE(notes.OpenNotes());
    EXPECT_EQ(owner.asked, 2); // once refused, once given, then not again
    EXPECT_TRUE(owner.IsModified());
}
