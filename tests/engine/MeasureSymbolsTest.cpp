// Measurement texts keep the formula symbols as codes and the degree sign as the
// window's degree byte; on the figure they appear as pi, square, root, phi and the
// degree sign, and in PiCTeX as TeX math that compiles.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/ExprEngine.h"
#include "engine/ExprText.h"
#include "engine/LabelCodes.h"
#include "engine/commands/OptionIds.h"
#include "engine/support/EngineTestWin.h"
#include "engine/support/OptionsTestWin.h"
#include "framework/TextWin.h"
#include "kernel/Codepage.h"
#include "kernel/LabelCode.h"
#include "platform/DcRecording.h"
#include "support/ScriptedMessages.h"
#include "view/Pictex.h"
#include "view/TexCheck.h"

namespace {

using namespace kv;
using kvtest::TEngineTestWin;
using kvtest::TOptionsTestWin;

// Single bytes that stand for the symbols inside a formula text. In Windows-1252 the same bytes
// are ordinary letters and signs, 0xE3 being "ã" for one, so a text passed through a plain code
// page conversion would show wrong characters.
const std::string PiSign = "\xE3", PhiSign = "\xE8", RootSign = "\xFB", SquareSign = "\xFD";

struct MeasureSymbols : ::testing::Test {
    // Sets a 6 by 4 view box on a 600 by 400 window, so both have the same proportions. The points
    // come before the measures because the third formula names A and B, which lie at (0, 0) and
    // (3, 4), a distance of 5 apart.
    void SetUp() override {
        kvtest::Script().Clear();
        w.MoveWindow({0, 0, 600, 400});
        w.SyncView();
        w.MutableView().SetViewBox(0, 0, 6, 4, false);
        w.SyncView();
        ASSERT_EQ(w.AddPointStep(0, 0, kv::test::Code("A")), 0);
        ASSERT_EQ(w.AddPointStep(3, 4, kv::test::Code("B")), 0);
        ASSERT_EQ(w.AddPointStep(3, 0, kv::test::Code("C")), 0);
        // The order of these three calls matters: the tests read the drawn texts by index, 0 for
        // the pi product, 1 for the angle and 2 for the root expression.
        w.AddMeasure("2*" + PiSign, -1, true);
        w.AddMeasure("[ARCCOS](0)", -1, true);
        w.AddMeasure(RootSign + "(AB" + SquareSign + ")+" + PhiSign + SquareSign + SquareSign, -1, true);
    }
    // Draws the measures into a recording context and keeps just the text output records, in
    // drawing order, so each measure gives one entry.
    std::vector<TDcRecord> Texts() {
        TRecordingDc dc;
        w.DrawMeasures(dc, 6);
        std::vector<TDcRecord> out;
        for (const TDcRecord& r : dc.Records())
            if (r.op == TDcOp::TextOut) out.push_back(r);
        return out;
    }
    // Runs one complete export and returns its text. The header must precede the measures and the
    // trailer must follow them, and between the two the window draws with the writer attached,
    // which turns the drawing into PiCTeX commands.
    std::string Export(int mode) {
        TPictexWriter writer(w.View(), [this](Real v) { return w.FormatNumber(v); });
        writer.WriteHeader(mode, 8, 1);
        Texts(); // the boxes as seen on the screen
        w.AttachPictex(&writer);
        TRecordingDc dc;
        w.DrawMeasures(dc, 6);
        // The writer is a local object, so the window has to let go of it before this method
        // returns.
        w.AttachPictex(nullptr);
        EXPECT_TRUE(dc.Records().empty()); // written, not drawn
        writer.WriteTrailer();
        return writer.Text();
    }
    TEngineTestWin w;
};

TEST_F(MeasureSymbols, FigureShowsTheSymbolsAndTheDegreeSign) {
    const std::vector<TDcRecord> texts = Texts();
    // A fatal check, because the lines below index the records directly.
    ASSERT_EQ(texts.size(), 3u);
    for (const TDcRecord& r : texts)
        EXPECT_TRUE(r.utf8) << r.text;
    // rfind with position 0 can match at the start alone, so this is a "starts with" test: the
    // value may follow the formula.
    EXPECT_EQ(texts[0].text.rfind("2*\u03C0", 0), 0u) << texts[0].text;
    EXPECT_NE(texts[0].text.find("6.28319"), std::string::npos) << texts[0].text;
    // These two bytes are the UTF-8 form of the letter at 0xE3, which would appear if the pi code
    // were converted as normal text.
    EXPECT_EQ(texts[0].text.find("\xC3\xA3"), std::string::npos) << texts[0].text; // not "ã"
    EXPECT_NE(texts[1].text.find("90"), std::string::npos) << texts[1].text;
    EXPECT_NE(texts[1].text.find("\u00B0"), std::string::npos) << texts[1].text;
    EXPECT_EQ(texts[1].text.find("\u00F8"), std::string::npos) << texts[1].text; // not "ø"
    EXPECT_EQ(texts[2].text.rfind("\u221A(AB\u00B2)+\u03C6\u00B2\u00B2", 0), 0u) << texts[2].text;
}

TEST_F(MeasureSymbols, AChangedDegreeByteIsStillShownAsTheDegreeSign) {
    // Replaces the degree byte with an apostrophe. The figure must map whatever byte is set, not
    // one fixed code, and the apostrophe itself must not reach the output.
    w.Expr().SetDisplayCharCode(TExprEngine::DegreeChar, '\'');
    const std::vector<TDcRecord> texts = Texts();
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_NE(texts[1].text.find("\u00B0"), std::string::npos) << texts[1].text;
    EXPECT_EQ(texts[1].text.find('\''), std::string::npos) << texts[1].text;
}

TEST_F(MeasureSymbols, ScreenBoxIsTheExtentOfTheShownCharacters) {
    const std::vector<TDcRecord> texts = Texts();
    ASSERT_EQ(texts.size(), 3u);
    const TTextLabel& m = w.Measures()[0];
    const TVec2 o = w.MeasureAnchor(m.attachment);
    // The right edge is stored relative to the anchor in world units, so the anchor's x is added
    // before converting to pixels. One pixel of tolerance covers rounding.
    EXPECT_NEAR(w.PixelOfX(o.x + m.xRight), texts[0].box.right, 1);
}

TEST(MeasureTex, SymbolsAndSpecialCharactersBecomeTeX) {
    // The expected TeX shows two rules. A command such as \pi ends in a space, so that a following
    // letter cannot join its name, and each superscript gets its own empty group, because TeX
    // rejects two superscripts on one base.
    struct TCase {
        std::string formula, value, tex;
    } cases[] = {
        {"2*" + PiSign, " = 6.28", "2*\\pi  = 6.28"},
        {RootSign + "(AB" + SquareSign + SquareSign + ")", "", "\\sqrt{}(AB{}^2{}^2)"},
        {PhiSign + "^(-1)", "", "\\varphi \\hat{}(-1)"},
        {"<ABC", " = 90\xF8", "<ABC = 90{}^\\circ "},
        {"#+$+%+&+_+{}+\\+~", "", "\\#+\\$+\\%+\\&+\\_+\\{\\}+\\backslash +\\sim "},
    };
    for (const TCase& c : cases) {
        std::string out;
        AppendMeasureTex(c.formula, c.value, 0xF8, "\\", out);
        EXPECT_EQ(out, c.tex) << c.formula;
    }
}

TEST_F(MeasureSymbols, PictexWritesTeXForTheSymbols) {
    const std::string text = Export(2);
    EXPECT_NE(text.find("put {$2*\\pi "), std::string::npos) << text;
    EXPECT_NE(text.find("{}^\\circ $}"), std::string::npos) << text;
    EXPECT_NE(text.find("put {$\\sqrt{}(AB{}^2)+\\varphi {}^2{}^2"), std::string::npos) << text;
    // Neither raw symbol byte may survive into the TeX source.
    EXPECT_EQ(text.find('\xE3'), std::string::npos);
    EXPECT_EQ(text.find('\xF8'), std::string::npos);
}

TEST_F(MeasureSymbols, PictexOfMeasurementTextsCompiles) {
    // Without TeX the test is skipped on a developer's machine but fails where the CI variable is
    // set, so the check cannot drop out there unnoticed.
    if (!kvtest::TexAvailable()) {
        if (std::getenv("CI")) FAIL() << "TeX is missing in CI: tools/setup.sh installs it";
        GTEST_SKIP() << "TeX is not installed";
    }
    w.AddMeasure("#+$+%+&", -1, true); // the animation variables are TeX's special characters
    for (int mode = 0; mode <= 3; ++mode)
        for (const kvtest::TTexRun& run : kvtest::TexRuns(mode))
            kvtest::ExpectTexCompiles("measures" + std::to_string(mode), run, Export(mode));
}

TEST(MeasureSymbolsInLists, HistoryListingShowsReadableSymbols) {
    kvtest::Script().Clear();
    TOptionsTestWin w;
    ASSERT_EQ(w.AddPointStep(0, 0, kv::test::Code("A")), 0);
    ASSERT_EQ(w.AddPointStep(3, 4, kv::test::Code("B")), 0);
    ASSERT_EQ(w.AddPointStep(3, 0, kv::test::Code("C")), 0);
    w.SetFigureDescription(Utf8ToCp1252("ângulo"));
    // The body is stored with the symbol codes, and the listing must spell them out for functions
    // as it does for measures.
    w.EngineModel().userFunctions.Append("F", RootSign + "(X" + SquareSign + ")+" + PiSign);
    w.AddMeasure("2*" + PiSign, -1, true);
    w.AddMeasure("[ARCCOS](0)", -1, true);
    w.AddMeasure(RootSign + "(AB" + SquareSign + ")+" + PhiSign, -1, true);
    ASSERT_TRUE(w.Command(CmHistoryListId));
    const TTextWin* list = w.ListWindow(TListWindow::History);
    ASSERT_NE(list, nullptr);
    // The list holds Windows-1252 bytes, converted here to compare with UTF-8 literals. That code
    // page has the square and degree signs but no root, pi or phi, which is why those three are
    // expected as words.
    const std::string text = Cp1252ToUtf8(list->Buffer());
    EXPECT_EQ(text.rfind("ângulo", 0), 0u) << text; // other Windows-1252 letters stay
    EXPECT_NE(text.find("F(X) = raiz(X²)+pi\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("2*pi = 6.28319"), std::string::npos) << text;
    EXPECT_NE(text.find("90.00000°"), std::string::npos) << text;
    EXPECT_NE(text.find("raiz(AB²)+phi = "), std::string::npos) << text;
}

} // namespace
