/*
 * Drives a document window through saving, opening, closing, password protection, start-up and
 * titles, using a small document whose body is a length and some text. TTestDocWin supplies the
 * clear, read and write steps, while the base window runs the dialogs, messages and file names
 * around them. Answers to dialogs are queued in Script() before the command that will ask, and the
 * records it keeps show afterwards what the user would have seen. Files live in a temporary folder
 * owned by each test, and results are compared with bytes built independently of the window's
 * writer. Loops clear the script at the end of each round so that records do not carry over.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <filesystem>

#include "framework/FileMsgWin.h"
#include "platform/Interaction.h"
#include "platform/Resources.h"
#include "support/ScriptedMessages.h"

using namespace kv;
using kvtest::Script;

namespace {

constexpr int32_t TestKind = 625;
constexpr int32_t TestVersion = 3;

// A test document: the 80-byte header (kind, version, 18 zero integers), then a
// 16-bit length and that many bytes of text. Built here byte by byte, apart from
// the window's own writer.
std::vector<uint8_t> DocumentBytes(int32_t kind, int32_t version, const std::string& text,
                                   int declaredLength = -1) {
    // With declaredLength left at -1 the true text length is written. Passing 100 with "abc"
    // yields an 85-byte file, 80 + 2 + 3, whose body promises more than it holds.
    std::vector<uint8_t> out;
    // Writes the low byte first, so 625 becomes 71 02 00 00 in hex. The cast to unsigned comes
    // before the shift to keep negative values well defined.
    auto i32 = [&](int32_t v) {
        for (int i = 0; i < 4; ++i)
            out.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
    };
    i32(kind);
    i32(version);
    for (int i = 0; i < 18; ++i)
        i32(0);
    int n = declaredLength >= 0 ? declaredLength : static_cast<int>(text.size());
    out.push_back(static_cast<uint8_t>(n & 255));
    out.push_back(static_cast<uint8_t>(n >> 8));
    out.insert(out.end(), text.begin(), text.end());
    return out;
}

// A failed ASSERT here only leaves this helper; the calling test records the failure and runs on.
void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    QFile f(QString::fromStdString(path));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
}

std::vector<uint8_t> ReadBytes(const std::string& path) {
    QFile f(QString::fromStdString(path));
    // A file that cannot be opened reads as empty, which never equals a document, since those have
    // at least 82 bytes.
    if (!f.open(QIODevice::ReadOnly)) return {};
    QByteArray a = f.readAll();
    return std::vector<uint8_t>(a.begin(), a.end());
}

// The smallest document that can be saved and read: an 80-byte header, a 16-bit length and the
// text. It keeps the text public so that tests can see whether a failed operation touched it.
class TTestDocWin : public TFileMsgWin {
public:
    std::string text;
    // Makes WriteBody stop after the header, to imitate a save that fails with part of the file
    // already written.
    bool giveUpHalfway = false;
    // Counts the calls of WriteBody, failed ones included, so a test can prove that a refused save
    // never got as far as writing.
    int writes = 0;

    // The kind, version, untitled name and file data are set before SetTitle, which builds the
    // caption from the window's state. The default extension is what turns a typed "fig" into
    // "fig.kv2".
    explicit TTestDocWin(std::string untitled = "sem nome1.kv2") : TFileMsgWin(nullptr, untitled) {
        SetDocumentKind(TestKind, TestVersion);
        SetUntitledName(untitled);
        auto data = std::make_unique<TOpenSaveData>();
        data->filter = "Documentos planos (*.KV2)|*.kv2|";
        data->defaultExt = "kv2";
        SetFileData(std::move(data));
        SetTitle(false);
    }

    // The modified mark has to be set along with the text, because closing or opening asks about
    // saving only when it is on.
    void Edit(std::string t) {
        text = std::move(t);
        SetModified(true);
    }

    void ClearDocument() override { text.clear(); }

    // Read whole before anything of the window changes, as every reader must.
    int ReadDocument() override {
        if (!OpenFileForRead(FileName())) return CodeCannotOpen;
        TBinaryReader& r = *InFile();
        // The header is skipped without a look, so refusing another kind or version is left to the
        // base window.
        r.Skip(80);
        int n = r.U16();
        // The length has 16 bits, so a damaged file can ask for at most 65535 bytes here.
        std::string body(static_cast<size_t>(n), '\0');
        // A short body returns before the document is touched. The file is still open at this
        // point and is left to the caller to close, which the torn-file test checks through
        // HasOpenFile.
        if (!r.Bytes(body.data(), body.size())) return CodeCannotOpen;
        // The whole body is now in a local string, so the old document can be given up.
        ClearDocument();
        text = body;
        CloseFile();
        MarkNamed(FileName());
        SetModified(false);
        SetTitle(false);
        return 0;
    }

    bool WriteBody() override {
        ++writes;
        if (!OpenFileForWrite(FileName())) return false;
        TBinaryWriter& w = *OutFile();
        w.I32(DocumentKind());
        w.I32(FormatVersion());
        // Two 4-byte integers and 72 zeros make up the 80 bytes that ReadDocument skips.
        w.Zeros(72);
        if (giveUpHalfway) return false; // the header is out, the body never comes
        w.U16(static_cast<uint16_t>(text.size()));
        w.Bytes(text.data(), text.size());
        // The result of closing is the result of the save, so a failure while finishing the file
        // is reported too.
        return CloseFile();
    }
};

int CountRecords(TInteractionRecord::Kind kind) {
    int n = 0;
    for (const TInteractionRecord& r : Script().Records())
        n += r.kind == kind;
    return n;
}

// Returns null when no message box was shown, which tests use to prove silence. The pointer refers
// to the script's own record, so it must not be kept past a Clear.
const TInteractionRecord* LastMessage() {
    const TInteractionRecord* last = nullptr;
    for (const TInteractionRecord& r : Script().Records())
        if (r.kind == TInteractionRecord::Kind::MessageBox) last = &r;
    return last;
}

// Each test gets a fresh folder, which Qt removes with its contents when the fixture is destroyed.
class FileMsgWin : public ::testing::Test {
protected:
    QTemporaryDir dir;
    std::string Path(const char* name) { return (dir.path() + "/" + name).toStdString(); }
    std::vector<std::string> FolderEntries() {
        std::vector<std::string> out;
        // Hidden files are listed as well, so a leftover temporary file with a dotted name would
        // be noticed.
        for (const QString& s : QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System))
            out.push_back(s.toStdString());
        return out;
    }
};

} // namespace

TEST_F(FileMsgWin, SaveAsksForANameOnceThenSavesWithoutADialog) {
    TTestDocWin win;
    EXPECT_EQ(win.Caption(), "sem nome1.kv2");
    win.Edit("abc");
    Script().AnswerFile(Path("fig")); // the default extension is added
    win.CmSave();
    EXPECT_EQ(CountRecords(TInteractionRecord::Kind::SaveFile), 1);
    // The dialog starts from the untitled name, as the document has no file yet.
    EXPECT_EQ(Script().Records()[0].file.initialPath, "sem nome1.kv2");
    EXPECT_EQ(win.FileName(), Path("fig.kv2"));
    EXPECT_EQ(ReadBytes(Path("fig.kv2")), DocumentBytes(TestKind, TestVersion, "abc"));
    EXPECT_TRUE(win.IsNamed());
    EXPECT_FALSE(win.IsModified());
    EXPECT_EQ(win.Caption(), "fig.kv2");
    EXPECT_EQ(win.DocumentName(), Path("fig.kv2"));

    win.Edit("abcd");
    win.CmSave();
    EXPECT_EQ(CountRecords(TInteractionRecord::Kind::SaveFile), 1); // no second dialog
    EXPECT_EQ(ReadBytes(Path("fig.kv2")), DocumentBytes(TestKind, TestVersion, "abcd"));
    EXPECT_EQ(LastMessage(), nullptr);
}

TEST_F(FileMsgWin, SaveAsAlwaysAsks) {
    TTestDocWin win;
    win.Edit("x");
    Script().AnswerFile(Path("a.kv2"));
    win.CmSaveAs();
    Script().AnswerFile(Path("b.kv2"));
    win.CmSaveAs();
    EXPECT_EQ(CountRecords(TInteractionRecord::Kind::SaveFile), 2);
    EXPECT_EQ(win.FileName(), Path("b.kv2"));
    EXPECT_EQ(ReadBytes(Path("b.kv2")), ReadBytes(Path("a.kv2")));

    // Cancelling Save as keeps the name and the named state.
    Script().AnswerFileCancel();
    win.CmSaveAs();
    EXPECT_EQ(win.FileName(), Path("b.kv2"));
    EXPECT_TRUE(win.IsNamed());
    // Two saves and one cancelled dialog: the cancelled one never reached WriteBody.
    EXPECT_EQ(win.writes, 2);
}

TEST_F(FileMsgWin, OverwriteQuestionAnsweredNoWritesNothing) {
    std::vector<uint8_t> old = DocumentBytes(TestKind, TestVersion, "old");
    WriteBytes(Path("a.kv2"), old);
    // 89 is the "no" button. Both answers must leave the file, the name and the modified mark
    // alone.
    for (int answer : {89, IdCancel}) {
        TTestDocWin win;
        win.Edit("new");
        Script().AnswerFile(Path("a.kv2"));
        Script().AnswerDialog("YNCMBOX").Press(answer);
        win.CmSave();
        const TInteractionRecord* q = Script().Last();
        ASSERT_EQ(q->name, "YNCMBOX");
        EXPECT_EQ(q->caption, "cuidado!");
        // Control 231 holds the text of the question.
        EXPECT_EQ(q->Control(231)->text, "sobrescrever arquivo existente?");
        EXPECT_EQ(win.writes, 0);
        EXPECT_EQ(ReadBytes(Path("a.kv2")), old);
        EXPECT_FALSE(win.IsNamed());
        EXPECT_TRUE(win.IsModified());
        EXPECT_EQ(win.FileName(), "sem nome1.kv2");
        // Declining is not an error, so no message follows.
        EXPECT_EQ(LastMessage(), nullptr);
        Script().Clear();
    }
    // "sim" overwrites.
    TTestDocWin win;
    win.Edit("new");
    Script().AnswerFile(Path("a.kv2"));
    Script().AnswerDialog("YNCMBOX").Press(88);
    win.CmSave();
    EXPECT_EQ(ReadBytes(Path("a.kv2")), DocumentBytes(TestKind, TestVersion, "new"));
}

TEST_F(FileMsgWin, ReadFailingHalfWayLeavesTheOpenDocument) {
    WriteBytes(Path("good.kv2"), DocumentBytes(TestKind, TestVersion, "good"));
    // The header is fine, the body says 100 bytes but holds 3.
    WriteBytes(Path("torn.kv2"), DocumentBytes(TestKind, TestVersion, "abc", 100));
    TTestDocWin win;
    Script().AnswerFile(Path("good.kv2"));
    win.Open();
    ASSERT_EQ(win.text, "good");
    ASSERT_EQ(win.Caption(), "good.kv2");
    EXPECT_EQ(win.ReadFormatVersion(), TestVersion);

    Script().AnswerFile(Path("torn.kv2"));
    // The header passes and the read fails only in the body, after the new file has been chosen
    // and opened. Name, caption and text must all still belong to good.kv2.
    win.Open();
    ASSERT_NE(LastMessage(), nullptr);
    EXPECT_EQ(LastMessage()->text, "não posso abrir arquivo");
    EXPECT_EQ(LastMessage()->caption, "hmm...");
    EXPECT_EQ(win.text, "good");
    EXPECT_EQ(win.FileName(), Path("good.kv2"));
    EXPECT_EQ(win.Caption(), "good.kv2");
    EXPECT_TRUE(win.IsNamed());
    EXPECT_FALSE(win.IsModified());
    EXPECT_EQ(win.DocumentName(), Path("good.kv2"));
    EXPECT_FALSE(win.HasOpenFile());

    // The next save writes the open document to its own file, never to the torn one.
    win.Edit("z");
    win.CmSave();
    EXPECT_EQ(ReadBytes(Path("good.kv2")), DocumentBytes(TestKind, TestVersion, "z"));
    EXPECT_EQ(ReadBytes(Path("torn.kv2")), DocumentBytes(TestKind, TestVersion, "abc", 100));
}

TEST_F(FileMsgWin, FileOfAnotherKindOrVersionLeavesTheWindowAlone) {
    WriteBytes(Path("good.kv2"), DocumentBytes(TestKind, TestVersion, "good"));
    WriteBytes(Path("solid.kv3"), DocumentBytes(676, 1, "solid"));
    WriteBytes(Path("newer.kv2"), DocumentBytes(TestKind, TestVersion + 1, "newer"));
    WriteBytes(Path("zero.kv2"), DocumentBytes(TestKind, 0, "zero"));
    // 0x71, 0x02 is 0x271, or 625, and the version is 3. Kind and version are therefore right, but
    // only 8 of the 80 header bytes exist.
    WriteBytes(Path("short.kv2"), {0x71, 0x02, 0, 0, 3, 0, 0, 0});
    // No missing.kv2 is ever created, so the last round covers a file that is not there.
    for (const char* bad : {"solid.kv3", "newer.kv2", "zero.kv2", "short.kv2", "missing.kv2"}) {
        TTestDocWin win;
        Script().AnswerFile(Path("good.kv2"));
        win.Open();
        win.Edit("good, edited");
        // The document has unsaved edits, so Open raises this question as well as the file dialog,
        // and both answers must be queued beforehand.
        Script().AnswerDialog("YNCMBOX").Press(89); // do not save the changes
        Script().AnswerFile(Path(bad));
        win.Open();
        EXPECT_EQ(LastMessage()->text, "não posso abrir arquivo") << bad;
        // Answering "no" discards nothing by itself: the edits survive because the new file could
        // not be opened.
        EXPECT_EQ(win.text, "good, edited") << bad;
        EXPECT_EQ(win.FileName(), Path("good.kv2")) << bad;
        EXPECT_EQ(win.Caption(), "good.kv2") << bad;
        EXPECT_TRUE(win.IsNamed()) << bad;
        Script().Clear();
    }
}

TEST_F(FileMsgWin, WriteGivingUpHalfWayLeavesTheOldFile) {
    std::vector<uint8_t> old = DocumentBytes(TestKind, TestVersion, "old contents");
    WriteBytes(Path("a.kv2"), old);
    TTestDocWin win;
    Script().AnswerFile(Path("a.kv2"));
    win.Open();
    win.Edit("new");
    // The first part of the new contents is written before the failure, so the old file survives
    // only if that writing goes somewhere else first.
    win.giveUpHalfway = true;
    win.CmSave();
    EXPECT_EQ(ReadBytes(Path("a.kv2")), old);
    ASSERT_NE(LastMessage(), nullptr);
    EXPECT_EQ(LastMessage()->text, "não posso salvar arquivo");
    EXPECT_TRUE(win.IsModified());
    EXPECT_EQ(win.Caption(), "a.kv2");
    EXPECT_EQ(FolderEntries(), std::vector<std::string>{"a.kv2"}); // no temporary file left behind
}

TEST_F(FileMsgWin, WriteIntoAFileInsteadOfAFolderFails) {
    WriteBytes(Path("notafolder"), {1, 2, 3});
    TTestDocWin win;
    win.Edit("x");
    // A regular file stands where the path needs a folder, so creating the target fails for every
    // user, root included.
    Script().AnswerFile(Path("notafolder") + "/a.kv2");
    win.CmSave();
    EXPECT_EQ(LastMessage()->text, "não posso salvar arquivo");
    EXPECT_EQ(ReadBytes(Path("notafolder")), (std::vector<uint8_t>{1, 2, 3}));
    // The name chosen for the failed save is not kept.
    EXPECT_FALSE(win.IsNamed());
    EXPECT_EQ(win.FileName(), "sem nome1.kv2");
    EXPECT_EQ(win.Caption(), "sem nome1.kv2");
    EXPECT_TRUE(win.IsModified());
}

namespace {
// Sets or clears the immutable attribute of a folder (works for root too); false when unsupported.
bool SetImmutable(const std::string& path, bool on) {
    // O_DIRECTORY makes the open fail for anything but a folder.
    int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return false;
    int flags = 0;
    // The current flags are read first so that only the immutable bit changes and the folder's
    // other attributes are kept.
    bool ok = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (ok) {
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        ok = ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return ok;
}
} // namespace

TEST_F(FileMsgWin, WriteIntoAFolderThatRefusesNewFilesLeavesTheOldFile) {
    std::string folder = Path("locked");
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(folder)));
    std::string file = folder + "/a.kv2";
    std::vector<uint8_t> old = DocumentBytes(TestKind, TestVersion, "old contents");
    WriteBytes(file, old);
    TTestDocWin win;
    // The document is opened before the folder is locked, so that the later save goes to a file
    // with a known name and raises no dialog.
    Script().AnswerFile(file);
    win.Open();
    ASSERT_EQ(win.text, "old contents");
    // Setting the flag needs both a file system that supports it and enough privilege. Without
    // them the test is skipped, not failed.
    if (!SetImmutable(folder, true)) GTEST_SKIP() << "the file system has no immutable folders";
    // The destructor clears the flag however the test ends, by skip, failure or success. It runs
    // before the fixture is destroyed; otherwise the temporary folder could not be removed.
    struct TUnlock {
        std::string folder;
        ~TUnlock() { SetImmutable(folder, false); }
    } unlock{folder};
    // Even root cannot create the temporary file here.
    if (::access(folder.c_str(), W_OK) == 0) {
        // Really creating a file is the sure test when access reports the folder as writable. If
        // it works, the lock has no effect here and the test has nothing to show.
        int fd = ::open((folder + "/probe").c_str(), O_CREAT | O_WRONLY, 0600);
        if (fd >= 0) {
            ::close(fd);
            GTEST_SKIP() << "the immutable folder still takes new files";
        }
    }
    win.Edit("new contents");
    win.CmSave();
    EXPECT_EQ(LastMessage()->text, "não posso salvar arquivo");
    EXPECT_EQ(ReadBytes(file), old);
    EXPECT_TRUE(win.IsModified());
    EXPECT_EQ(win.FileName(), file);
    EXPECT_TRUE(win.IsNamed());
}

TEST_F(FileMsgWin, SaveChangesQuestionOnClose) {
    // "Yes" saves and closes, "no" closes and drops the changes, and cancel keeps the window open
    // with its changes.
    struct Case {
        int button;
        bool closed, saved, modified;
    } cases[] = {{88, true, true, false}, {89, true, false, false}, {IdCancel, false, false, true}};
    for (const Case& c : cases) {
        // Written again in each round, because the "yes" round replaces its contents.
        WriteBytes(Path("a.kv2"), DocumentBytes(TestKind, TestVersion, "old"));
        TTestDocWin win;
        Script().AnswerFile(Path("a.kv2"));
        win.Open();
        win.Edit("new");
        Script().AnswerDialog("YNCMBOX").Press(c.button);
        // The command counts as handled even when the user cancels, so its result does not tell
        // whether the window closed. IsHidden does.
        EXPECT_EQ(win.Command(CmCloseDocumentId), true);
        const TInteractionRecord* q = Script().Last();
        EXPECT_EQ(q->name, "YNCMBOX");
        // The question shows the bare file name without its folder.
        EXPECT_EQ(q->Control(231)->text, "salvar mudanças em a.kv2?");
        EXPECT_EQ(win.IsHidden(), c.closed) << c.button;
        EXPECT_EQ(ReadBytes(Path("a.kv2")) == DocumentBytes(TestKind, TestVersion, "new"), c.saved)
            << c.button;
        EXPECT_EQ(win.IsModified(), c.modified) << c.button;
        Script().Clear();
    }
    // The window's own close asks the same question.
    TTestDocWin win;
    win.Edit("x");
    Script().AnswerDialog("YNCMBOX").Press(IdCancel);
    // The window is untitled here, and cancelling alone must keep it open.
    EXPECT_FALSE(win.CanClose());
    win.SetModified(false);
    EXPECT_TRUE(win.CanClose());
}

TEST_F(FileMsgWin, CloseOfAnUnmodifiedDocumentAsksNothing) {
    TTestDocWin win;
    EXPECT_TRUE(win.CloseDocument());
    EXPECT_TRUE(win.IsHidden());
    EXPECT_TRUE(Script().Records().empty());
    TTestDocWin other;
    // The close command must hide an unmodified window just as a direct CloseDocument call does.
    other.Command(CmCloseId);
    EXPECT_TRUE(other.IsHidden());
}

TEST_F(FileMsgWin, ProtectedSavingIsRefusedUntilUnlocked) {
    TTestDocWin win;
    win.Edit("x");
    win.Protection().mask = ProtectSaving;
    win.Protection().SetPassword("certa");
    // Control 211 takes the password. A wrong one is answered with a message, while cancelling the
    // dialog below stays silent.
    Script().AnswerDialog("ASKPW").Type(211, "errada").Press(IdOk);
    win.CmSave();
    EXPECT_EQ(LastMessage()->text, "não autorizado");
    Script().AnswerDialog("ASKPW").Press(IdCancel);
    win.CmSaveAs();
    EXPECT_EQ(CountRecords(TInteractionRecord::Kind::Dialog), 2);
    // The password is asked before the file dialog, so a refused save never gets to choosing a
    // name.
    EXPECT_EQ(CountRecords(TInteractionRecord::Kind::SaveFile), 0);
    EXPECT_EQ(CountRecords(TInteractionRecord::Kind::MessageBox), 1); // cancelling says nothing
    EXPECT_TRUE(win.IsModified());
    // A mask for other features does not stop saving.
    Script().Clear();
    win.Protection().mask = ProtectNotepad;
    Script().AnswerFile(Path("p.kv2"));
    win.CmSave();
    EXPECT_FALSE(win.IsModified());
    // The caption ends in a plus here, where a protection mask is set, unlike the captions of the
    // unprotected documents above.
    EXPECT_EQ(win.Caption(), "p.kv2+");
    win.Protection().mask = ProtectSaving;
    // Once unlocked, the check passes with the mask still set and with no password answer queued.
    win.Protection().unlocked = 1;
    EXPECT_TRUE(win.CheckProtection(ProtectSaving));
}

TEST_F(FileMsgWin, OpenStartupDocument) {
    WriteBytes(Path("start.kv2"), DocumentBytes(TestKind, TestVersion, "start"));
    {
        TTestDocWin win;
        win.SetStartupDocumentName(Path("start.kv2"));
        // The start-up document opens without a dialog, so no file answer is queued.
        EXPECT_EQ(win.OpenStartupDocument(), 0);
        EXPECT_EQ(win.text, "start");
    }
    {
        // Open-last with a document that no longer exists: empty, silent, 11.
        TTestDocWin win;
        win.SetOpenLast(true);
        win.SetDocumentName(Path("gone.kv2"));
        EXPECT_EQ(win.OpenStartupDocument(), CodeCannotOpen);
        EXPECT_EQ(win.FileName(), "sem nome1.kv2");
        EXPECT_TRUE(Script().Records().empty());
    }
    {
        // A start-up document that cannot be opened is said so, and the last one
        // does not open in its place.
        TTestDocWin win;
        win.SetStartupDocumentName(Path("gone.kv2"));
        win.SetOpenLast(true);
        win.SetDocumentName(Path("start.kv2"));
        EXPECT_EQ(win.OpenStartupDocument(), CodeCannotOpen);
        EXPECT_EQ(win.text, "");
        EXPECT_EQ(win.FileName(), "sem nome1.kv2");
        ASSERT_EQ(Script().Records().size(), 1u);
        // The text of an error is the string numbered 400 plus its code, here 411 for code 11.
        EXPECT_EQ(Script().Records()[0].text, LoadString(400 + CodeCannotOpen));
    }
}

TEST_F(FileMsgWin, Enablers) {
    TTestDocWin win;
    EXPECT_TRUE(win.QueryCommand(CmSaveId).Enabled());
    EXPECT_TRUE(win.QueryCommand(CmSaveAsId).Enabled());
    EXPECT_TRUE(win.QueryCommand(CmOpenId).Enabled());
    // Showing the author is off until the mask contains ShowAuthorCard, which the next lines turn
    // on.
    EXPECT_FALSE(win.QueryCommand(CmShowAuthorId).Enabled());
    win.Protection().mask = ShowAuthorCard | ProtectSaving;
    EXPECT_TRUE(win.QueryCommand(CmShowAuthorId).Enabled());
    EXPECT_TRUE(win.QueryCommand(CmSetPasswordId).Enabled());
    EXPECT_TRUE(win.QueryCommand(CmPrintFormatId).Enabled()); // the print-format dialog
}

TEST_F(FileMsgWin, PrintLayoutChangesMarkTheDocument) {
    TTestDocWin win;
    EXPECT_EQ(win.PrintLayout().scale, -1.0L / 2.54L);
    EXPECT_EQ(win.PrintFormatVariant(), 1);
    // An equal layout must not mark the document, or confirming an unchanged dialog would lead to
    // a question about saving.
    win.SetPrintLayout(TPrintLayout{});
    EXPECT_FALSE(win.IsModified()); // nothing changed
    TPrintLayout layout;
    layout.width = -1.0L;
    layout.scale = 0.5L;
    layout.frame = 1;
    win.SetPrintLayout(layout);
    EXPECT_TRUE(win.IsModified());
    EXPECT_EQ(win.PrintLayout().scale, 0.5L);
}

TEST_F(FileMsgWin, AuthorCard) {
    TTestDocWin win;
    win.Protection().mask = ShowAuthorCard;
    // The author is stored in a one-byte encoding, where E3 is "ã", and the message must show it
    // as UTF-8.
    win.Protection().author = "Jo\xE3o";
    win.Protection().date = "2026";
    win.Protection().email = "j@x.br";
    // A long line checks that the card does not cut its fields short.
    win.Protection().homePage = std::string(100, 'h');
    win.Command(CmShowAuthorId);
    EXPECT_EQ(LastMessage()->caption, "autor");
    EXPECT_EQ(LastMessage()->text, "João\n2026\nj@x.br\n" + std::string(100, 'h'));
}

TEST_F(FileMsgWin, MessagesAndTitles) {
    TTestDocWin win;
    win.ShowError(17);
    EXPECT_EQ(LastMessage()->text, "fora dos limites");
    EXPECT_EQ(LastMessage()->caption, "hmm...");
    // The second argument replaces the default caption and leaves the choice of text to the code.
    win.ShowError(12, "salvar");
    EXPECT_EQ(LastMessage()->caption, "salvar");

    const char* resources[] = {"OKMBOX", "YNMBOX", "YNCMBOX"};
    // The kind picks the dialog: 0 offers only OK, while 1 and 2 have the "yes" button 88, which
    // comes back as IdYes.
    for (int kind = 0; kind < 3; ++kind) {
        Script().AnswerDialog(resources[kind]).Press(kind == 0 ? IdOk : 88);
        EXPECT_EQ(win.AskYesNoCancel("c", "t", kind), kind == 0 ? IdOk : IdYes);
        EXPECT_EQ(Script().Last()->name, resources[kind]);
    }

    win.ShowAbout();
    EXPECT_EQ(LastMessage()->caption, LoadString(298));
    EXPECT_FALSE(LastMessage()->text.empty());

    // The meaning of a and b depends on the kind. In kind 12 they are the slide and the total,
    // with the slide padded to two places, so 2 and 9 give "#  2/9". In kind 11 a 5 is appended to
    // the text, while -1 leaves the number out.
    struct Case {
        int kind, a, b;
        std::string title;
    } cases[] = {
        {1, 0, 1, "pressione S para sair"},
        {2, 0, 0, "ocupado --- favor aguardar"},
        {6, 12, 0, LoadString(606) + "12; pressione S para sair"},
        {7, 3, 0, "slide # 3; pressione qualquer tecla"},
        {10, 0, 0, "barra de espaço para avançar, Q para sair"},
        {11, 5, 0, "S=sair X,Y,Z,A=eixos R=rápido L=lento espaço=rev5"},
        {11, -1, 0, "S=sair X,Y,Z,A=eixos R=rápido L=lento espaço=rev"},
        {12, 2, 9, "slide #  2/9"},
        {14, 4, 0, "slide # 4; "},
    };
    for (const Case& c : cases) {
        win.SetStatusTitle(c.kind, c.a, c.b);
        EXPECT_EQ(win.Caption(), c.title) << c.kind;
    }
    for (int id : {600, 606, 612, 613})
        EXPECT_TRUE(HasString(id)) << id;

    // True puts the save question in front of the name, while the second argument below is
    // appended after it.
    win.SetTitle(true);
    EXPECT_EQ(win.Caption(), "salvar mudanças em  sem nome1.kv2");
    win.SetTitle(false, " [3]");
    EXPECT_EQ(win.Caption(), "sem nome1.kv2 [3]");
}
