/*
 * Checks the resource reader from both ends: the shipped template files are looked up and compared
 * with the exact texts expected, and small texts written here are parsed through AddResourceText
 * and then looked up in the same way. The look-up functions take no store as an argument, so
 * shipped and added entries are found through the same calls, and an id added by a test must not
 * be in use already. Help texts and key chords, which accelerator blocks are written with, are
 * checked on their own.
 */
#include <gtest/gtest.h>

#include "kernel/Codepage.h"
#include "platform/CommandTable.h"
#include "platform/Resources.h"

using namespace kv;

// Adds one failure per error, so a single run lists every faulty line instead of stopping at the
// first.
TEST(Resources, BuiltInFilesParseCleanly) {
    for (const std::string& error : ResourceErrors())
        ADD_FAILURE() << error;
}

// Look-ups read the template files only as far as they need, in the order of their
// names, and find what reading them all finds. A suite of its own, so that it starts
// in a process that has read nothing yet: names from the middle of the order, from its
// end and from its start, then one that is nowhere (every file is read for it).
TEST(ResourceLookups, FindWhatReadingEveryFileFinds) {
    const TMenuTemplate* launcher = FindMenuTemplate("FIGRMENU"); // launcher.kvr
    ASSERT_NE(launcher, nullptr);
    ASSERT_FALSE(launcher->items.empty());
    EXPECT_EQ(launcher->items[0].text, "&Janela");
    EXPECT_EQ(LoadString(17), "fator de dilatação");            // view.kvr
    const TMenuTemplate* voronoi = FindMenuTemplate("VORMENU"); // voronoi.kvr, the last
    ASSERT_NE(voronoi, nullptr);
    const TDialogTemplate* tiling = FindDialogTemplate("HTESS"); // tiling.kvr
    ASSERT_NE(tiling, nullptr);
    EXPECT_EQ(tiling->caption, "mosaico hiperbólico");
    const TDialogTemplate* grid = FindDialogTemplate("SETGRID"); // axesgrid.kvr, the first
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->caption, "grade");
    // Menus and accelerator tables are looked up separately, so both can go by the name VORMENU.
    EXPECT_NE(FindAccelTemplate("VORMENU"), nullptr);
    EXPECT_EQ(FindDialogTemplate("NOSUCHDIALOG"), nullptr);
    EXPECT_FALSE(HasString(7));
    // Asked only after the failed look-ups, when every file has been read, so that errors in any
    // of them show.
    EXPECT_TRUE(ResourceErrors().empty());
    // What was handed out stays where it was while further files were read.
    EXPECT_EQ(FindMenuTemplate("FIGRMENU"), launcher);
    EXPECT_EQ(FindMenuTemplate("VORMENU"), voronoi);
    EXPECT_EQ(FindDialogTemplate("HTESS"), tiling);
    // Reads through the pointer obtained at the start: equal addresses alone would not show that
    // the items behind it are still intact.
    EXPECT_EQ(launcher->items[0].text, "&Janela");
}

TEST(Resources, StringTableKeepsTheProgramsTexts) {
    struct {
        int id;
        const char* text;
    } cases[] = {
        {29, "sem nome"},
        {411, "não posso abrir arquivo"},
        {427, "não autorizado"},
        {30, "preto"},
        {54, "vinho"},
        {1, "salvar mudanças em "},
        {999, "FIGRICON"},
        {611, "S=sair X,Y,Z,A=eixos R=rápido L=lento espaço=rev"},
        {19, ""},
    };
    for (const auto& c : cases) {
        // LoadString gives an empty text both for string 19, which exists and is empty, and for 7,
        // which does not exist. Only HasString tells them apart.
        EXPECT_TRUE(HasString(c.id)) << c.id;
        EXPECT_EQ(LoadString(c.id), c.text) << c.id;
    }
    EXPECT_FALSE(HasString(7));
    EXPECT_EQ(LoadString(7), "");
}

TEST(Resources, LauncherMenuHasItsPopupsAndExit) {
    const TMenuTemplate* menu = FindMenuTemplate("FIGRMENU");
    ASSERT_NE(menu, nullptr);
    ASSERT_GE(menu->items.size(), 2u);
    const TMenuItem& janela = menu->items[0];
    EXPECT_EQ(janela.kind, TMenuItem::Kind::Popup);
    EXPECT_EQ(janela.text, "&Janela");
    ASSERT_FALSE(janela.items.empty());
    // The exit command must be the last entry of the first popup, so an item added after it breaks
    // this check.
    EXPECT_EQ(janela.items.back().id, IdExit);
    EXPECT_EQ(janela.items.back().text, "&Sair");
    const TAccelTemplate* accel = FindAccelTemplate("FIGRMENU");
    ASSERT_NE(accel, nullptr);
    ASSERT_EQ(accel->entries.size(), 2u);
    // Function keys are numbered in sequence from KeyF1, so KeyF1 + 1 is F2.
    EXPECT_EQ(accel->entries[0].key, (TKeyChord{KeyF1 + 1, 0}));
    EXPECT_EQ(accel->entries[0].id, 402);
    EXPECT_EQ(FindMenuTemplate("NOSUCHMENU"), nullptr);
}

TEST(Resources, AddedTextParsesEveryKindOfBlock) {
    // The raw string begins with a line break, so the parser also meets an empty first line. In
    // "Ctrl++ 59" the first plus joins and the second is the key itself.
    auto errors = AddResourceText("fixture.kvr", R"(
# comment line
STRINGTABLE
    90001 "linha \"um\"\tdois"   # trailing comment
END
MENU TESTPARSEMENU
    ITEM 5 "&Direto" CHECKED
    POPUP "&Arquivo"
        ITEM 6 "&Abrir" GRAYED
        SEPARATOR
    END
END
ACCELERATORS TESTPARSEMENU
    Ctrl+Shift+S 58
    Ctrl++ 59
END
DIALOG TESTPARSEDLG "título" SIZE 200 100
    EDIT 211 "" AT 10 10 100 20
    RADIO 251 "a" GROUP CHECKED
END
)");
    // An added text must bring no errors, so its ids have to be new: FaultyTextReportsFileAndLine
    // shows that defining string 29 again is reported.
    EXPECT_TRUE(errors.empty()) << (errors.empty() ? "" : errors[0]);
    EXPECT_EQ(LoadString(90001), "linha \"um\"\tdois");
    const TMenuTemplate* menu = FindMenuTemplate("TESTPARSEMENU");
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->items.size(), 2u);
    EXPECT_EQ(menu->items[0].kind, TMenuItem::Kind::Command);
    EXPECT_TRUE(menu->items[0].checked);
    // Items nest by position: items[1] is the popup, its first entry is the GRAYED command and its
    // second the separator.
    EXPECT_FALSE(menu->items[1].items[0].enabled);
    EXPECT_EQ(menu->items[1].items[1].kind, TMenuItem::Kind::Separator);
    const TAccelTemplate* accel = FindAccelTemplate("TESTPARSEMENU");
    ASSERT_NE(accel, nullptr);
    EXPECT_EQ(accel->entries[0].key, (TKeyChord{'S', ModCtrl | ModShift}));
    EXPECT_EQ(accel->entries[1].key, (TKeyChord{KeyAdd, ModCtrl}));
    const TDialogTemplate* dialog = FindDialogTemplate("TESTPARSEDLG");
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->caption, "título");
    // One positioned control is enough here: the EDIT line has an AT clause, the RADIO line has
    // none.
    EXPECT_TRUE(dialog->HasCoordinates());
    // AT takes left, top, width and height, so "10 10 100 20" gives a width of 100.
    EXPECT_EQ(dialog->controls[0].width, 100);
    // Compared as a whole, so a further flag set by mistake fails as well.
    EXPECT_EQ(dialog->controls[1].flags, unsigned(CfGroup | CfChecked));
}

// Every escape a text may hold, between plain runs, at its start and at its end.
TEST(Resources, TextsKeepEveryEscape) {
    // The backslashes are doubled for C++: "\\n" here reaches the parser as a backslash and an n,
    // which it must turn into a line break itself.
    auto errors = AddResourceText("escapes.kvr", "STRINGTABLE\n"
                                                 "  90020 \"\\n\\r\\t\\\"\\\\\"\n"
                                                 "  90021 \"um \\\"dois\\\" três\\\\quatro\\tcinco\"\n"
                                                 "  90022 \"\"  # nothing\n"
                                                 "END\n");
    // errors[0] is evaluated only when the assertion fails, and then the list is not empty.
    ASSERT_TRUE(errors.empty()) << errors[0];
    // Ten characters between the quotes in the file become five in the string.
    EXPECT_EQ(LoadString(90020), "\n\r\t\"\\");
    EXPECT_EQ(LoadString(90021), "um \"dois\" três\\quatro\tcinco");
    EXPECT_TRUE(HasString(90022));
    EXPECT_EQ(LoadString(90022), "");
}

TEST(Resources, FaultyTextReportsFileAndLine) {
    struct {
        const char* text;
        const char* where;
    } cases[] = {
        {"STRINGTABLE\n  12 unquoted\nEND\n", "bad.kvr:2:"},
        {"STRINGTABLE\n  29 \"again\"\nEND\n", "bad.kvr:2:"}, // 29 exists already
        {"MENU M1BAD\n  ITEM x \"a\"\nEND\n", "bad.kvr:2:"},
        {"ACCELERATORS A1BAD\n  Hyper+Q 5\nEND\n", "bad.kvr:2:"},
        {"DIALOG D1BAD \"c\"\n  KNOB 3 \"x\"\nEND\n", "bad.kvr:2:"},
        {"DIALOG D2BAD \"c\"\n  EDIT 3 \"x\" AT 1 2\nEND\n", "bad.kvr:2:"},
        {"STRINGTABLE\n  90002 \"open\n", "bad.kvr:2:"},
        {"MENU M2BAD\n  POPUP \"p\"\n", "bad.kvr:2:"}, // missing END
        {"NONSENSE\n", "bad.kvr:1:"},
        {"STRINGTABLE\n  90003 \"a\\q\"\nEND\n", "bad.kvr:2:"}, // unknown escape
        {"STRINGTABLE\n  90004 \"a\\\nEND\n", "bad.kvr:2:"},    // escape at the line's end
    };
    // Only the first error of each text is checked, and only its beginning: rfind with position 0
    // matches at the very start or not at all. The wording after file and line is free to change.
    for (const auto& c : cases) {
        auto errors = AddResourceText("bad.kvr", c.text);
        ASSERT_FALSE(errors.empty()) << c.text;
        EXPECT_EQ(errors[0].rfind(c.where, 0), 0u) << errors[0];
    }
}

TEST(Resources, HelpTextsByName) {
    EXPECT_FALSE(FindHelpText("NOSUCHHELP").has_value());
    AddHelpText("TESTHELP", "Linha um\nLinha dois ??? resto");
    ASSERT_TRUE(FindHelpText("TESTHELP").has_value());
    // The text comes back unchanged, line break and question marks included.
    EXPECT_EQ(*FindHelpText("TESTHELP"), "Linha um\nLinha dois ??? resto");
}

// The help window shows Windows-1252 text in lines of at most 78 characters: every
// shipped help text must be well-formed UTF-8 whose characters all have a byte there
// (a character without one would show as a replacement), and fit that width.
TEST(Resources, ShippedHelpTextsFitTheHelpWindow) {
    for (const char* name :
         {"PROGHELP", "KV2MEASH", "KV2ANIMH", "KV2MACRH", "KV2HELP", "KVHHELP", "KV3HELP"}) {
        const std::optional<std::string> text = FindHelpText(name);
        ASSERT_TRUE(text.has_value()) << name;
        EXPECT_FALSE(text->empty()) << name;
        // Each character becomes one byte, so the byte counts below are character counts. One
        // without a Windows-1252 byte becomes \x01, which the next line searches for.
        const std::string bytes = Utf8ToCp1252(*text, '\x01');
        EXPECT_EQ(bytes.find('\x01'), std::string::npos) << name;
        size_t line = 1, start = 0;
        // For "ab\ncd" the lines are 0..2 and 3..5, then start is 6 and the loop ends. A text that
        // ends in a line break gives one more line of length 0, which passes.
        while (start <= bytes.size()) {
            size_t end = bytes.find('\n', start);
            if (end == std::string::npos) end = bytes.size();
            size_t length = end - start;
            // A carriage return before the line break does not count towards the width. The length
            // test comes first because an empty first line has no byte at end - 1.
            if (length > 0 && bytes[end - 1] == '\r') --length;
            EXPECT_LE(length, 78u) << name << " line " << line;
            start = end + 1;
            ++line;
        }
    }
}

TEST(Keys, ChordsParseAndPrint) {
    struct {
        const char* text;
        TKeyChord chord;
        const char* shown;
    } cases[] = {
        {"F2", {KeyF1 + 1, 0}, "F2"},
        {"F12", {KeyF12, 0}, "F12"},
        {"Ctrl+O", {'O', ModCtrl}, "Ctrl+O"},
        {"ctrl+shift+s", {'S', ModCtrl | ModShift}, "Ctrl+Shift+S"},
        {"Shift+Del", {KeyDelete, ModShift}, "Shift+Del"},
        {"Alt+1", {'1', ModAlt}, "Alt+1"},
        {"Space", {KeySpace, 0}, "Space"},
        {"+", {KeyAdd, 0}, "+"},
        {"Ctrl+-", {KeySubtract, ModCtrl}, "Ctrl+-"},
    };
    for (const auto& c : cases) {
        auto chord = ParseKeyChord(c.text);
        ASSERT_TRUE(chord.has_value()) << c.text;
        EXPECT_EQ(*chord, c.chord) << c.text;
        // The printed form is the standard spelling, not the text that was typed: "ctrl+shift+s"
        // comes back as "Ctrl+Shift+S".
        EXPECT_EQ(KeyChordText(*chord), c.shown);
    }
    // Function keys run from F1 to F12. "Ctrl+" lacks a key, and in "Ctrl++X" something follows
    // the plus that already is the key.
    for (const char* bad : {"", "F13", "F0", "Ctrl+", "Meta+A", "AB", "Ctrl++X"})
        EXPECT_FALSE(ParseKeyChord(bad).has_value()) << bad;
}
