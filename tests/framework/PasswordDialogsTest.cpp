#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <algorithm>
#include <functional>

#include "framework/FileMsgWin.h"
#include "framework/PasswordDialogs.h"
#include "platform/Interaction.h"
#include "platform/PasswordHash.h"
#include "support/ScriptedMessages.h"

using namespace kv;
using kvtest::Script;

namespace {

constexpr int32_t ProtectedKind = 625;
constexpr int32_t ProtectedVersion = 3;

// A document window whose document holds the protection the way the document
// formats keep it: the mask among its own fields, then the protection block only
// when the mask is not 0, then one text.
class TProtectedWin : public TFileMsgWin {
public:
    std::string text;

    TProtectedWin() : TFileMsgWin(nullptr, "sem nome1.kv2") {
        SetDocumentKind(ProtectedKind, ProtectedVersion);
        SetUntitledName("sem nome1.kv2");
        auto data = std::make_unique<TOpenSaveData>();
        data->filter = "Documentos planos (*.KV2)|*.kv2|";
        data->defaultExt = "kv2";
        SetFileData(std::move(data));
        SetTitle(false);
    }

    void ClearDocument() override { text.clear(); }

    int ReadDocument() override {
        ClearDocument();
        if (!OpenFileForRead(FileName())) return CodeCannotOpen;
        TBinaryReader& r = *InFile();
        r.Skip(80);
        // Each document brings its own protection, locked.
        TProtectionBlock protection;
        protection.mask = r.I16();
        if (protection.mask != 0)
            if (uint16_t code = ReadProtectionBlock(r, &protection)) return code;
        if (!r.Text16(&text, 1000) || !CloseFile()) return CodeCannotOpen;
        Protection() = protection;
        MarkNamed(FileName());
        SetModified(false);
        SetTitle(false);
        return 0;
    }

    bool WriteBody() override {
        if (!OpenFileForWrite(FileName())) return false;
        TBinaryWriter& w = *OutFile();
        w.I32(DocumentKind());
        w.I32(FormatVersion());
        w.Zeros(72);
        w.I16(Protection().mask);
        if (Protection().mask != 0) WriteProtectionBlock(w, Protection());
        w.Text16(text);
        return CloseFile();
    }
};

std::vector<std::string> Messages() {
    std::vector<std::string> out;
    for (const TInteractionRecord& r : Script().Records())
        if (r.kind == TInteractionRecord::Kind::MessageBox) out.push_back(r.text);
    return out;
}

std::vector<std::string> Dialogs() {
    std::vector<std::string> out;
    for (const TInteractionRecord& r : Script().Records())
        if (r.kind == TInteractionRecord::Kind::Dialog) out.push_back(r.name);
    return out;
}

using Names = std::vector<std::string>;

// The script of "SETPW" setting a password with the given boxes clicked (271 starts checked).
TDialogScript& SetPasswordScript(const std::string& password, std::initializer_list<int> clicks = {}) {
    TDialogScript& s = Script().AnswerDialog("SETPW").Type(PwdEditId, password).Type(PwdConfirmId, password);
    for (int id : clicks)
        s.Click(id);
    return s;
}

// A window holding a document protected by `password` for `mask`, as just read.
void Protect(TProtectedWin& win, const std::string& password, int16_t mask) {
    win.Protection().SetPassword(password);
    win.Protection().mask = mask;
    win.Protection().author = "Ana";
    win.Protection().unlocked = 0;
}

bool ContainsText(const std::vector<uint8_t>& bytes, std::string_view text) {
    return std::search(bytes.begin(), bytes.end(), text.begin(), text.end()) != bytes.end();
}

} // namespace

TEST(PasswordDialogs, SettingAPasswordMarksTheTitleAndRemovingItClearsTheMark) {
    TProtectedWin win;
    win.SetFileName("/tmp/a.kv2");
    win.SetTitle(false);
    ASSERT_EQ(win.Caption(), "a.kv2");
    SetPasswordScript("Segredo", {PwdHistoryBoxId, PwdAuthorCardBoxId})
        .Type(PwdAuthorId, "João")
        .Type(PwdDateId, "2026")
        .Press(IdOk);
    win.Command(CmSetPasswordId);

    const TInteractionRecord* setpw = &Script().Records().front();
    EXPECT_EQ(setpw->name, "SETPW");
    EXPECT_EQ(setpw->caption, "proteção");
    EXPECT_EQ(setpw->result, IdOk);
    // Nothing of the password stays in the dialog, not even in the record of the run.
    EXPECT_EQ(setpw->Control(PwdEditId)->text, "");
    EXPECT_EQ(setpw->Control(PwdConfirmId)->text, "");
    EXPECT_EQ(setpw->Control(PwdEditId)->kind, TControlKind::MaskedEdit);
    EXPECT_EQ(setpw->Control(PwdConfirmId)->kind, TControlKind::MaskedEdit);

    EXPECT_EQ(Messages(), Names{"protegido"});
    EXPECT_EQ(win.Caption(), "a.kv2+");
    const TProtectionBlock& p = win.Protection();
    EXPECT_EQ(p.mask, ProtectSaving | ProtectHistory | ShowAuthorCard);
    EXPECT_EQ(p.author, "Jo\xE3o"); // Windows-1252, as documents keep it
    EXPECT_EQ(p.date, "2026");
    EXPECT_TRUE(IsPasswordHash(p.passwordSlot));
    EXPECT_TRUE(p.MatchesPassword("Segredo"));
    EXPECT_EQ(p.unlocked, 1); // the author is not asked for what they just set
    EXPECT_TRUE(win.IsModified());
    EXPECT_TRUE(win.QueryCommand(CmShowAuthorId).Enabled());

    // The author is asked nothing more in this window; "remover" takes everything away.
    Script().Clear();
    Script().AnswerDialog("SETPW").Press(PwdRemoveId);
    win.Command(CmSetPasswordId);
    EXPECT_EQ(Dialogs(), Names{"SETPW"});
    EXPECT_EQ(Messages(), Names{"desprotegido"});
    EXPECT_EQ(win.Caption(), "a.kv2");
    EXPECT_EQ(p.mask, 0);
    EXPECT_TRUE(p.passwordSlot.empty());
    EXPECT_TRUE(p.author.empty() && p.date.empty() && p.email.empty() && p.homePage.empty());
    EXPECT_FALSE(win.QueryCommand(CmShowAuthorId).Enabled());
}

TEST(PasswordDialogs, SetupShowsTheAuthorCardAndTheDefaultBoxes) {
    TProtectedWin win;
    win.Protection().mask = ProtectNotepad | ShowAuthorCard;
    win.Protection().unlocked = 1;
    win.Protection().author = "Jo\xE3o";
    win.Protection().email = "j@x.br";
    win.Protection().homePage = std::string(100, 'h');
    Script().AnswerDialog("SETPW").Press(IdCancel);
    win.Command(CmSetPasswordId);
    const TInteractionRecord* r = Script().Last();
    EXPECT_EQ(r->Control(PwdAuthorId)->text, "João");
    EXPECT_EQ(r->Control(PwdEmailId)->text, "j@x.br");
    EXPECT_EQ(r->Control(PwdHomePageId)->text, std::string(99, 'h')); // at most 99 characters
    EXPECT_TRUE(r->Control(PwdSavingBoxId)->checked);
    EXPECT_FALSE(r->Control(PwdHistoryBoxId)->checked);
    EXPECT_FALSE(r->Control(PwdNotepadBoxId)->checked);
    EXPECT_FALSE(r->Control(PwdAuthorCardBoxId)->checked);
}

TEST(PasswordDialogs, BadEntriesKeepTheDialogOpenAndChangeNothing) {
    struct Case {
        const char* what;
        std::function<void(TDialogScript&)> steps;
        Names messages;
    } cases[] = {
        {"no confirmation", [](TDialogScript& s) { s.Type(PwdEditId, "abc").Press(IdOk); }, {"nada a fazer"}},
        {"no password", [](TDialogScript& s) { s.Type(PwdConfirmId, "abc").Press(IdOk); }, {"nada a fazer"}},
        {"entries differ, then only the confirmation typed again",
         [](TDialogScript& s) {
             // The mismatch empties both edits, so the second try lacks the password.
             s.Type(PwdEditId, "abc").Type(PwdConfirmId, "abd").Press(IdOk);
             s.Type(PwdConfirmId, "abc").Press(IdOk);
         },
         {"não concordam", "nada a fazer"}},
        {"no feature checked",
         [](TDialogScript& s) {
             s.Type(PwdEditId, "abc").Type(PwdConfirmId, "abc").Click(PwdSavingBoxId).Press(IdOk);
         },
         {"nada a fazer"}},
        {"only the author card checked",
         [](TDialogScript& s) {
             s.Type(PwdEditId, "abc")
                 .Type(PwdConfirmId, "abc")
                 .Click(PwdSavingBoxId)
                 .Click(PwdAuthorCardBoxId);
             s.Press(IdOk);
         },
         {"nada a fazer"}},
        {"a character documents cannot hold",
         [](TDialogScript& s) { s.Type(PwdEditId, "a中").Type(PwdConfirmId, "a中").Press(IdOk); },
         {"não posso entender"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Script().Clear();
        TProtectedWin win;
        win.Protection().mask = ProtectNotepad;
        win.Protection().passwordSlot = "$kept";
        win.Protection().author = "Ana";
        win.Protection().unlocked = 1;
        c.steps(Script().AnswerDialog("SETPW").Type(PwdAuthorId, "Outra"));
        win.Command(CmSetPasswordId);
        const TInteractionRecord& r = Script().Records().back();
        EXPECT_EQ(r.name, "SETPW");
        EXPECT_EQ(r.refusedCloses, static_cast<int>(c.messages.size()));
        EXPECT_EQ(r.result, IdCancel); // the script ran out: the dialog was cancelled
        EXPECT_EQ(Messages(), c.messages);
        EXPECT_EQ(win.Protection().mask, ProtectNotepad);
        EXPECT_EQ(win.Protection().passwordSlot, "$kept");
        EXPECT_EQ(win.Protection().author, "Ana");
        EXPECT_FALSE(win.IsModified());
    }
}

TEST(PasswordDialogs, EscapeOrCancelOnSetpwChangesNothing) {
    // Esc and the title bar's close reach the dialog as its cancel command, as does
    // a script that ends with the dialog still open.
    for (bool pressCancel : {true, false}) {
        SCOPED_TRACE(pressCancel ? "cancelar" : "Esc");
        Script().Clear();
        TProtectedWin win;
        win.SetFileName("/tmp/b.kv2");
        Protect(win, "velha", ProtectSaving | ShowAuthorCard);
        win.Protection().unlocked = 1;
        win.SetTitle(false);
        std::string slot = win.Protection().passwordSlot;
        TDialogScript& s = SetPasswordScript("nova", {PwdNotepadBoxId}).Type(PwdAuthorId, "Outra");
        if (pressCancel) s.Press(IdCancel);
        win.Command(CmSetPasswordId);
        EXPECT_EQ(Script().Last()->result, IdCancel);
        EXPECT_EQ(Script().Last()->Control(PwdEditId)->text, "");
        EXPECT_TRUE(Messages().empty());
        EXPECT_EQ(win.Protection().mask, ProtectSaving | ShowAuthorCard);
        EXPECT_EQ(win.Protection().passwordSlot, slot);
        EXPECT_EQ(win.Protection().author, "Ana");
        EXPECT_FALSE(win.IsModified());
        EXPECT_EQ(win.Caption(), "b.kv2+");
    }
}

TEST(PasswordDialogs, WrongPasswordIsRefusedAndAskedAgainRightOneUnlocksOnce) {
    TProtectedWin win;
    Protect(win, "Chave", ProtectNotepad);
    // Features that are not protected ask nothing.
    EXPECT_TRUE(win.CheckProtection(ProtectSaving));
    EXPECT_TRUE(Script().Records().empty());

    Script().AnswerDialog("ASKPW").Type(PwdEditId, "chave").Press(IdOk); // case matters
    EXPECT_FALSE(win.CheckProtection(ProtectNotepad));
    EXPECT_EQ(Messages(), Names{"não autorizado"});
    EXPECT_EQ(Script().Records().front().caption, "autorização");
    EXPECT_EQ(Script().Records().front().Control(PwdEditId)->kind, TControlKind::MaskedEdit);
    EXPECT_EQ(Script().Records().front().Control(PwdEditId)->text, ""); // wiped once read

    // Cancelling refuses without a message.
    Script().Clear();
    Script().AnswerDialog("ASKPW").Type(PwdEditId, "Chave").Press(IdCancel);
    EXPECT_FALSE(win.CheckProtection(ProtectNotepad));
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(Script().Last()->Control(PwdEditId)->text, "");

    // An empty answer is wrong too.
    Script().Clear();
    Script().AnswerDialog("ASKPW").Press(IdOk);
    EXPECT_FALSE(win.CheckProtection(ProtectNotepad));
    EXPECT_EQ(Messages(), Names{"não autorizado"});

    // The next protected use asks again; the right password unlocks the window.
    Script().Clear();
    Script().AnswerDialog("ASKPW").Type(PwdEditId, "Chave").Press(IdOk);
    EXPECT_TRUE(win.CheckProtection(ProtectNotepad));
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(win.Protection().unlocked, 1);
    Script().Clear();
    EXPECT_TRUE(win.CheckProtection(ProtectNotepad));
    EXPECT_TRUE(win.CheckProtection(CheckAllFeatures));
    EXPECT_TRUE(Script().Records().empty()); // no second question in this window
}

TEST(PasswordDialogs, TypedCharactersWithoutAByteMatchNothing) {
    // Such a character would become a stand-in "?" and match this password.
    TProtectedWin win;
    Protect(win, "a?", ProtectSaving);
    Script().AnswerDialog("ASKPW").Type(PwdEditId, "a中").Press(IdOk);
    EXPECT_FALSE(win.CheckProtection(ProtectSaving));
    EXPECT_EQ(Messages(), Names{"não autorizado"});
    // Accented letters have their byte and do match.
    Protect(win, "p\xE3o", ProtectSaving);
    Script().AnswerDialog("ASKPW").Type(PwdEditId, "pão").Press(IdOk);
    EXPECT_TRUE(win.CheckProtection(ProtectSaving));
}

TEST(PasswordDialogs, ProtectionIsRemovedOnlyAfterTheRightPassword) {
    TProtectedWin win;
    win.SetFileName("/tmp/c.kv2");
    Protect(win, "Chave", ProtectHistory);
    win.SetTitle(false);

    // The password command needs the password whatever the document protects.
    Script().AnswerDialog("ASKPW").Type(PwdEditId, "errada").Press(IdOk);
    Script().AnswerDialog("SETPW").Press(PwdRemoveId); // never reached
    win.Command(CmSetPasswordId);
    EXPECT_EQ(Dialogs(), Names{"ASKPW"});
    EXPECT_EQ(Messages(), Names{"não autorizado"});
    EXPECT_EQ(win.Protection().mask, ProtectHistory);
    EXPECT_EQ(win.Caption(), "c.kv2+");

    Script().Clear();
    Script().AnswerDialog("ASKPW").Type(PwdEditId, "Chave").Press(IdOk);
    Script().AnswerDialog("SETPW").Press(PwdRemoveId);
    win.Command(CmSetPasswordId);
    EXPECT_EQ(Dialogs(), (Names{"ASKPW", "SETPW"}));
    EXPECT_EQ(Messages(), Names{"desprotegido"});
    EXPECT_EQ(win.Protection().mask, 0);
    EXPECT_TRUE(win.Protection().passwordSlot.empty());
    EXPECT_TRUE(win.Protection().author.empty());
    EXPECT_EQ(win.Caption(), "c.kv2");
    EXPECT_TRUE(win.IsModified());
}

TEST(PasswordDialogs, EveryDocumentReadIntoTheWindowIsLockedAgain) {
    QTemporaryDir dir;
    auto path = [&](const char* name) { return (dir.path() + "/" + name).toStdString(); };
    // Two documents protected for saving with different passwords, and one without protection.
    for (auto [name, password] :
         {std::pair{"a.kv2", "alfa"}, std::pair{"b.kv2", "beta"}, std::pair{"c.kv2", ""}}) {
        TProtectedWin author;
        author.text = name;
        if (*password) {
            SetPasswordScript(password, {}).Type(PwdAuthorId, "Ana").Press(IdOk);
            author.Command(CmSetPasswordId);
        }
        Script().AnswerFile(path(name));
        ASSERT_TRUE(author.Save());
    }
    Script().Clear();

    TProtectedWin win;
    Script().AnswerFile(path("a.kv2"));
    win.Open();
    EXPECT_EQ(win.text, "a.kv2");
    EXPECT_EQ(win.Caption(), "a.kv2+");
    Script().AnswerDialog("ASKPW").Type(PwdEditId, "alfa").Press(IdOk);
    EXPECT_TRUE(win.CheckProtection(ProtectSaving));
    EXPECT_TRUE(win.CheckProtection(ProtectSaving)); // once per document

    // Another protected document asks again, for its own password.
    Script().Clear();
    Script().AnswerFile(path("b.kv2"));
    win.Open();
    EXPECT_EQ(win.text, "b.kv2");
    Script().AnswerDialog("ASKPW").Type(PwdEditId, "alfa").Press(IdOk);
    EXPECT_FALSE(win.CheckProtection(ProtectSaving));
    Script().AnswerDialog("ASKPW").Type(PwdEditId, "beta").Press(IdOk);
    EXPECT_TRUE(win.CheckProtection(ProtectSaving));
    EXPECT_EQ(Dialogs(), (Names{"ASKPW", "ASKPW"}));

    // The same document read again is locked again, even by a format that keeps no
    // protection of its own when the mask is 0 ...
    Script().Clear();
    Script().AnswerFile(path("b.kv2"));
    win.Open();
    Script().AnswerDialog("ASKPW").Press(IdCancel);
    EXPECT_FALSE(win.CheckProtection(ProtectSaving));

    // ... and an unprotected document brings no author card of the one before.
    Script().AnswerFile(path("c.kv2"));
    win.Open();
    EXPECT_EQ(win.Protection().mask, 0);
    EXPECT_TRUE(win.Protection().author.empty());
    EXPECT_TRUE(win.Protection().passwordSlot.empty());
    EXPECT_EQ(win.Protection().unlocked, 0);
    EXPECT_EQ(win.Caption(), "c.kv2");
}

TEST(PasswordDialogs, BlockWrittenByAWindowHoldsNoReadablePassword) {
    const std::string password = "Segredo-Ç1"; // as typed
    const std::string bytes = "Segredo-\xC7"
                              "1"; // as documents would hold it
    TProtectedWin win;
    SetPasswordScript(password, {PwdNotepadBoxId}).Type(PwdEmailId, "ana@exemplo.br").Press(IdOk);
    win.Command(CmSetPasswordId);
    ASSERT_EQ(win.Protection().mask, ProtectSaving | ProtectNotepad);

    TBinaryWriter w;
    WriteProtectionBlock(w, win.Protection());
    const std::vector<uint8_t>& block = w.Data();
    EXPECT_FALSE(ContainsText(block, password));
    EXPECT_FALSE(ContainsText(block, bytes));
    EXPECT_FALSE(ContainsText(block, "Segredo"));
    EXPECT_FALSE(ContainsText(block, "egred"));
    EXPECT_TRUE(ContainsText(block, "ana@exemplo.br"));

    // Read back into another window, the block still knows the password.
    TProtectedWin other;
    TBinaryReader r(block);
    ASSERT_EQ(ReadProtectionBlock(r, &other.Protection()), 0);
    EXPECT_TRUE(r.AtEnd());
    other.Protection().mask = ProtectSaving | ProtectNotepad;
    Script().Clear();
    Script().AnswerDialog("ASKPW").Type(PwdEditId, password).Press(IdOk);
    EXPECT_TRUE(other.CheckProtection(ProtectNotepad));
    EXPECT_TRUE(Messages().empty());
}
