/*
 * Tests the file filters, the open, save and font dialogs, and the replacing of files on disk. The
 * dialog functions are run without a user: a test queues an answer in the script, calls the
 * function, then looks at the data it changed and at the record of the call. The Qt font dialog is
 * also built directly, to check its fields and its keys. Tests that need real files work in
 * temporary folders.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "CommonDialogsQt.h"
#include "platform/CommonDialogs.h"
#include "platform/FileIO.h"
#include "platform/FontDialog.h"
#include "platform/Interaction.h"

using namespace kv;

namespace {
// The scripted interaction must already be installed when a test calls this. Answers are queued
// before the dialog function runs, and Last() then describes that run.
TScriptedInteraction& Script() {
    return *ScriptedInteraction();
}
} // namespace

TEST(FileFilter, Parse) {
    // Descriptions and patterns alternate between the bars. Within a pattern field semicolons
    // separate the patterns, and the space after one is dropped.
    auto f = ParseFileFilter("Documentos (*.KV2;*.KVH)|*.kv2; *.kvh|Todos (*.*)|*.*|");
    ASSERT_EQ(f.size(), 2u);
    EXPECT_EQ(f[0].description, "Documentos (*.KV2;*.KVH)");
    EXPECT_EQ(f[0].patterns, (std::vector<std::string>{"*.kv2", "*.kvh"}));
    EXPECT_EQ(f[1].patterns, (std::vector<std::string>{"*.*"}));
    // The closing bar may be missing; a description without pattern is dropped.
    f = ParseFileFilter("arquivos de texto (*.TXT)|*.txt");
    ASSERT_EQ(f.size(), 1u);
    EXPECT_EQ(f[0].patterns[0], "*.txt");
    EXPECT_TRUE(ParseFileFilter("só descrição|").empty());
    EXPECT_TRUE(ParseFileFilter("").empty());
}

TEST(FileFilter, PatternsMatchWithoutRegardToCase) {
    struct Case {
        const char* name;
        const char* pattern;
        bool match;
    } cases[] = {
        {"FIG.KV2", "*.kv2", true},  {"fig.kv2", "*.KV2", true},      {"/home/a/Fig.Kv2", "*.kv2", true},
        {"fig.kv3", "*.kv2", false}, {"fig.kv2.bak", "*.kv2", false}, {"README", "*.*", true},
        {"a.txt", "?.txt", true},    {"ab.txt", "?.txt", false},      {"x.kv2", "x.kv2", true},
        {"kv2", "*.kv2", false},     {"a.b.c", "*.c", true},
    };
    // The folder part of a path does not count, and the pattern must cover the whole name, so
    // fig.kv2.bak fails *.kv2. A question mark takes exactly one character, and *.* accepts names
    // without a dot, as on Windows.
    for (const Case& c : cases)
        EXPECT_EQ(MatchesPattern(c.name, c.pattern), c.match) << c.name << " " << c.pattern;
    TFileFilter both{"d", {"*.kv2", "*.kvh"}};
    EXPECT_TRUE(MatchesFilter("A.KVH", both));
    EXPECT_FALSE(MatchesFilter("A.KV3", both));
}

TEST(FileFilter, QtPatternsMatchLikeOurs) {
    // Letters become two-letter sets, while digits and punctuation stay as they are.
    EXPECT_EQ(CaseInsensitiveWildcard("*.kv2"), "*.[kK][vV]2");
    for (const char* name : {"FIG.KV2", "fig.kv2", "Fig.kV2", "fig.kv3"}) {
        // A QRegularExpression minds case by default, so any match across cases here comes from
        // the letter sets.
        QRegularExpression re(
            QRegularExpression::wildcardToRegularExpression(CaseInsensitiveWildcard("*.kv2")));
        EXPECT_EQ(re.match(name).hasMatch(), MatchesPattern(name, "*.kv2")) << name;
    }
    QStringList filters = QtNameFilters(ParseFileFilter("Arquivos TeX (*.TEX)|*.tex|"));
    // The description keeps its own parentheses; the patterns for Qt go into a second pair at the
    // end.
    EXPECT_EQ(filters, QStringList{"Arquivos TeX (*.TEX) (*.[tT][eE][xX])"});
}

TEST(FileFilter, DefaultExtension) {
    struct Case {
        const char* path;
        const char* ext;
        const char* result;
    } cases[] = {
        {"/tmp/fig", "kv2", "/tmp/fig.kv2"},
        {"/tmp/fig.KV2", "kv2", "/tmp/fig.KV2"},
        {"/tmp/a.b/fig", "kv2", "/tmp/a.b/fig.kv2"},
        {"fig", "TEX", "fig.tex"},
        {"fig", ".emf", "fig.emf"},
        {"fig.", "kv2", "fig."},
        {"fig", "", "fig"},
        {"/tmp/.hidden", "txt", "/tmp/.hidden.txt"},
    };
    // Only a dot inside the last part of the path marks an extension: the one in a.b belongs to a
    // folder and the one in .hidden starts the name. A trailing dot keeps the name as typed. The
    // added extension is put in lower case, with a single dot even when it is given as .emf.
    for (const Case& c : cases)
        EXPECT_EQ(WithDefaultExtension(c.path, c.ext), c.result) << c.path;
}

TEST(FileDialogs, SaveDialogIsScriptedAndAddsTheExtension) {
    TOpenSaveData data{"Documentos (*.KV2)|*.kv2|Hiperbólicos (*.KVH)|*.kvh|", "kv2", "sem nome3.kv2", "", 5};
    Script().AnswerFile("/tmp/figura", 2);
    ASSERT_TRUE(RunSaveFileDialog(nullptr, data));
    // The second filter was chosen, yet the extension added is the default kv2, not the kvh of
    // that filter.
    EXPECT_EQ(data.fileName, "/tmp/figura.kv2");
    EXPECT_EQ(data.filterIndex, 2);
    const TInteractionRecord* r = Script().Last();
    EXPECT_EQ(r->kind, TInteractionRecord::Kind::SaveFile);
    EXPECT_EQ(r->file.initialPath, "sem nome3.kv2");
    EXPECT_EQ(r->file.defaultExt, "kv2");
    EXPECT_EQ(r->file.filterIndex, 2); // clamped to the filters there are
    ASSERT_EQ(r->file.filters.size(), 2u);

    // A cancelled dialog must leave the name accepted before it.
    TOpenSaveData before = data;
    Script().AnswerFileCancel();
    EXPECT_FALSE(RunSaveFileDialog(nullptr, data));
    EXPECT_EQ(data.fileName, before.fileName);
    // Unanswered: cancelled.
    EXPECT_FALSE(RunOpenFileDialog(nullptr, data));
    // This flag tells a dialog that no script answered from one that was cancelled on purpose;
    // both return false.
    EXPECT_FALSE(Script().Last()->answered);
    EXPECT_EQ(Script().Last()->kind, TInteractionRecord::Kind::OpenFile);
}

TEST(FileDialogs, OpenDialogFindsTheFileWithTheDefaultExtension) {
    QTemporaryDir dir;
    std::string base = (dir.path() + "/fig").toStdString();
    // Only the name with the extension exists on disk, while the scripted answer gives it without.
    QFile f(QString::fromStdString(base + ".kv2"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    TOpenSaveData data{"D|*.kv2|", "kv2", "", "", 1};
    Script().AnswerFile(base);
    ASSERT_TRUE(RunOpenFileDialog(nullptr, data));
    EXPECT_EQ(data.fileName, base + ".kv2");
}

TEST(FontDialog, ScriptedChoiceAndCancel) {
    TFontChoice choice;
    choice.font = MakeLogFont("Courier New", 12, 96);
    choice.title = "fonte dos rótulos";
    choice.allowEffects = true;
    // Starting from a copy leaves the face, size and colour as the only differences, 140 tenths
    // being 14 points.
    TFontChoice answer = choice;
    answer.font.SetFace("Arial");
    answer.pointSizeTenths = 140;
    answer.color = Rgb(255, 0, 0);
    Script().AnswerFont(answer);
    ASSERT_TRUE(RunFontDialog(nullptr, choice));
    EXPECT_EQ(choice.font.Face(), "Arial");
    EXPECT_EQ(choice.pointSizeTenths, 140);
    EXPECT_EQ(choice.color, Rgb(255, 0, 0));
    EXPECT_EQ(Script().Last()->caption, "fonte dos rótulos");

    TFontChoice before = choice;
    Script().AnswerFontCancel();
    EXPECT_FALSE(RunFontDialog(nullptr, choice));
    EXPECT_EQ(choice.font, before.font);
    EXPECT_EQ(choice.color, before.color);

    // Without effects there is no colour to choose.
    choice.allowEffects = false;
    Script().AnswerFont(answer);
    answer.color = Rgb(0, 0, 255);
    ASSERT_TRUE(RunFontDialog(nullptr, choice));
    EXPECT_EQ(choice.color, before.color);
}

TEST(FontDialog, QtDialogKeepsFaceSizeAndColour) {
    TFontChoice choice;
    choice.font = MakeLogFont("Times New Roman", 10, 96);
    choice.font.pitchAndFamily = 2;
    choice.font.outPrecision = 8;
    choice.pointSizeTenths = 100;
    choice.color = Rgb(0, 128, 0);
    choice.allowEffects = true;
    {
        TFontColorDialog dialog(choice, nullptr);
        EXPECT_TRUE(dialog.ColorRowVisible());
        TFontChoice out = dialog.Choice();
        EXPECT_EQ(out.font.Face(), "Times New Roman");
        EXPECT_EQ(out.pointSizeTenths, 100);
        EXPECT_EQ(out.color, Rgb(0, 128, 0));
        EXPECT_EQ(out.font.pitchAndFamily, 2); // fields the dialog does not show are kept
        EXPECT_EQ(out.font.outPrecision, 8);
        // A colour outside the list must come back exactly, not as the nearest listed one.
        dialog.SelectColor(Rgb(12, 34, 56)); // not one of the sixteen
        EXPECT_EQ(dialog.Choice().color, Rgb(12, 34, 56));
    }
    choice.allowEffects = false;
    TFontColorDialog dialog(choice, nullptr);
    EXPECT_FALSE(dialog.ColorRowVisible());
    // With the colour row hidden, a selected colour is ignored and the original green stays.
    dialog.SelectColor(Rgb(255, 0, 0));
    EXPECT_EQ(dialog.Choice().color, Rgb(0, 128, 0));
}

// Esc and Enter typed inside the embedded chooser end the whole dialog, never
// only the chooser (which would leave an empty box with the two buttons).
TEST(FontDialogQt, EscAndEnterInsideTheChooserEndTheDialog) {
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int result;
    } cases[] = {
        {Qt::Key_Escape, Qt::NoModifier, QDialog::Rejected},
        {Qt::Key_Return, Qt::NoModifier, QDialog::Accepted},
        {Qt::Key_Enter, Qt::KeypadModifier, QDialog::Accepted},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        TFontChoice choice;
        choice.font.SetFace("Arial");
        choice.pointSizeTenths = 100;
        TFontColorDialog dialog(choice, nullptr);
        // Neither Rejected (0) nor Accepted (1), so a dialog that never finishes fails the
        // comparison.
        int ended = -1;
        QObject::connect(&dialog, &QDialog::finished, [&ended](int result) { ended = result; });
        dialog.show();
        // The key goes to a line edit deep inside the chooser, where typing would put it, so it
        // has to find its way out to the dialog.
        QLineEdit* edit = dialog.FontChooser()->findChild<QLineEdit*>();
        ASSERT_NE(edit, nullptr);
        QKeyEvent press(QEvent::KeyPress, c.key, c.modifiers);
        // sendEvent delivers the key before it returns, so the result can be checked at once
        // without an event loop.
        QApplication::sendEvent(edit, &press);
        EXPECT_EQ(ended, c.result);
        EXPECT_FALSE(dialog.isVisible());
        // isHidden tells whether the chooser itself was hidden. isVisible would be no use here, as
        // it is false for any child of a closed dialog.
        EXPECT_FALSE(dialog.FontChooser()->isHidden());
    }
}

TEST(SaveFile, OldFileStaysUntilCommit) {
    QTemporaryDir dir;
    std::string path = (dir.path() + "/a.bin").toStdString();
    ASSERT_TRUE(WriteFileAtomically(path, {1, 2, 3}));
    {
        TSaveFile f(path);
        ASSERT_TRUE(f.Open());
        ASSERT_TRUE(f.Write(std::vector<uint8_t>{9, 9}));
        // Abandoned: destroyed without Commit.
    }
    EXPECT_EQ(ReadFileBytes(path), (std::vector<uint8_t>{1, 2, 3}));
    // Hidden files are counted too, so a temporary file left behind by the abandoned save would
    // make this 2.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
    TSaveFile f(path);
    ASSERT_TRUE(f.Open());
    ASSERT_TRUE(f.Write(std::vector<uint8_t>{7}));
    ASSERT_TRUE(f.Commit());
    EXPECT_EQ(ReadFileBytes(path), (std::vector<uint8_t>{7}));
    // A missing folder makes the write fail; it is not created on the way.
    EXPECT_FALSE(WriteFileAtomically((dir.path() + "/no/such/folder/a.bin").toStdString(), {1}));
    EXPECT_FALSE(ReadFileBytes((dir.path() + "/missing").toStdString()));
    // The 80 is an upper limit: a file of one byte gives that byte and no error.
    EXPECT_EQ(ReadFilePrefix(path, 80), (std::vector<uint8_t>{7}));
    EXPECT_FALSE(CanOpenForReading(dir.path().toStdString())); // a folder is not a file
}
