/*
 * Gives a document window its file handling: opening, saving, password protection, print layout,
 * messages and titles. Opening runs from QuerySave through the file dialog to LoadChosenDocument,
 * which checks the file and then calls ReadDocument; saving runs from AskFileName through
 * WriteBody to CloseFile. The reader, its bytes, the checked header, the writer and the save file
 * are shared state, and DiscardFile drops them all together. The flags modified, named and
 * changesDeclined carry the user's decisions from one step to the next, so a failed or cancelled
 * step has to put them back.
 */
#include "framework/FileMsgWin.h"

#include <algorithm>

#include "framework/PasswordDialogs.h"
#include "framework/PrnSpecsDlg.h"
#include "kernel/Codepage.h"
#include "kernel/Paths.h"
#include "platform/FileIO.h"
#include "platform/Interaction.h"
#include "platform/MessageBox.h"
#include "platform/Pause.h"
#include "platform/Resources.h"
#include "platform/SystemMetrics.h"

namespace kv {

namespace {
constexpr const char* DefaultErrorCaption = "hmm...";
} // namespace

// The frame gets no parent; the owner is only remembered, for CleanupWindow. A null model is
// replaced by a plain one, so the rest of the class can use Model() without a test.
TFileMsgWin::TFileMsgWin(TWindow* owner, std::string title, std::unique_ptr<TDocumentModel> model)
    : TFrameWindow(nullptr, std::move(title)), owner_(owner),
      document_(
          std::make_unique<TOpenDocument>(model ? std::move(model) : std::make_unique<TDocumentModel>())) {
    screen_.width = ScreenWidth();
    screen_.height = ScreenHeight();
    screen_.halfWidth = screen_.width / 2;
    screen_.captionMenuHeight = CaptionHeight() + MenuBarHeight();
    int32_t rY = Random31(); // drawn first
    int32_t rX = Random31();
    // The remainders spread new windows over 80 by 30 pixels. With draws of 165 for x and 95 for y
    // and a caption and menu of 40, the corner is (5, 45); a screen 1920 wide gives a window of
    // 960 by 960.
    SetInitialPlacement(rX % 80, screen_.captionMenuHeight + rY % 30, screen_.halfWidth, screen_.halfWidth);
    ClearProtection();
}

// Hands back what the swap returns, so the caller decides what becomes of it. A null model changes
// nothing and does not reach ModelReplaced.
std::unique_ptr<TDocumentModel> TFileMsgWin::ReplaceModel(std::unique_ptr<TDocumentModel> model) {
    if (!model) return model;
    model = document_->SwapModel(std::move(model));
    ModelReplaced();
    return model;
}

void TFileMsgWin::SetDocumentKind(int32_t kind, int32_t formatVersion) {
    doc_.kind = kind;
    doc_.formatVersion = formatVersion;
}

void TFileMsgWin::SetPrintFormat(int16_t variant, bool layoutInDocument) {
    doc_.printFormatVariant = variant;
    doc_.printLayoutInDocument = layoutInDocument;
}

void TFileMsgWin::MarkNamed(std::string docName) {
    doc_.docName = std::move(docName);
    doc_.named = true;
}

void TFileMsgWin::SetInitialPlacement(int32_t x, int32_t y, int32_t width, int32_t height) {
    MakePlacement(&Model().placement, x, y, width, height, 0);
}

// CleanupWindow discards the file too, but it belongs to a window that was set up. Discarding
// twice does no harm, as the second call finds everything empty.
TFileMsgWin::~TFileMsgWin() {
    DiscardFile();
}

void TFileMsgWin::SetupCommands(TCommandTable& t) {
    TFrameWindow::SetupCommands(t);
    t.On(CmOpenId, &TFileMsgWin::CmOpen);
    t.On(CmSaveId, &TFileMsgWin::CmSave);
    t.Enabler(CmSaveId, &TFileMsgWin::CeSave);
    t.On(CmSaveAsId, &TFileMsgWin::CmSaveAs);
    t.Enabler(CmSaveAsId, &TFileMsgWin::CeSaveAs);
    t.On(CmSetPasswordId, &TFileMsgWin::CmSetPassword);
    t.Enabler(CmSetPasswordId, &TFileMsgWin::CeSetPassword);
    t.On(CmShowAuthorId, &TFileMsgWin::CmShowAuthor);
    t.Enabler(CmShowAuthorId, &TFileMsgWin::CeShowAuthor);
    t.On(CmPrintFormatId, &TFileMsgWin::CmPrintFormat);
    t.Enabler(CmPrintFormatId, &TFileMsgWin::CePrintFormat);
    t.On(CmCloseId, &TFileMsgWin::CmClose);
    t.On(CmCloseDocumentId, &TFileMsgWin::CmCloseDocument);
}

void TFileMsgWin::SetupWindow() {
    TFrameWindow::SetupWindow();
    doc_.iconName = LoadString(999); // the window icon's resource name
}

void TFileMsgWin::CleanupWindow() {
    DiscardFile();
    // The cast gives null for a missing owner and for one that is not a frame window; both are
    // passed over.
    if (auto* owner = dynamic_cast<TFrameWindow*>(owner_); owner && owner->IsCreated()) owner->BringToTop();
    TFrameWindow::CleanupWindow();
}

bool TFileMsgWin::CanClose() {
    // The base is asked first, so the user is not troubled with a question about saving when the
    // window will stay open anyway.
    return TFrameWindow::CanClose() && QuerySave();
}

// --- names ----------------------------------------------------------------------------------

void TFileMsgWin::SetFileData(std::unique_ptr<TOpenSaveData> data) {
    fileData_ = std::move(data);
    // An empty name is replaced at once, so that titles and file dialogs have something to show.
    if (fileData_ && fileData_->fileName.empty()) fileData_->fileName = doc_.untitledName;
}

void TFileMsgWin::SetFileTypes(std::string filter, std::string defaultExt, std::string fileName) {
    auto data = std::make_unique<TOpenSaveData>();
    data->filter = std::move(filter);
    data->defaultExt = std::move(defaultExt);
    data->fileName = std::move(fileName);
    SetFileData(std::move(data));
}

std::string TFileMsgWin::FileName() const {
    return fileData_ ? fileData_->fileName : std::string();
}

void TFileMsgWin::SetFileName(std::string name) {
    // Without file data there is nowhere to keep a name: it is dropped, and FileName goes on
    // returning an empty string.
    if (fileData_) fileData_->fileName = std::move(name);
}

// --- print layout ---------------------------------------------------------------------------

void TFileMsgWin::SetPrintLayout(const TPrintLayout& layout) {
    const TPrintLayout& p = Model().printLayout;
    // Must be worked out before the assignment below: p refers to the model's own layout, so
    // afterwards both sides would be equal and no change would be seen.
    bool changed = layout.width != p.width || layout.left != p.left || layout.top != p.top ||
                   layout.scale != p.scale || layout.frame != p.frame ||
                   layout.colorPrinter != p.colorPrinter;
    Model().printLayout = layout;
    // A layout that is not kept in the document does not make it need saving. The flag is only
    // ever set here, so earlier changes stay marked.
    if (changed && doc_.printLayoutInDocument) doc_.modified = true;
}

// --- protection -----------------------------------------------------------------------------

void TFileMsgWin::ClearProtection() {
    Model().protection.Clear();
}

// The password is asked for only when the block does not already allow the feature. False means
// the caller must stop; the user has then cancelled or been told.
bool TFileMsgWin::CheckProtection(int mask) {
    return Model().protection.Allows(mask) || AskPassword();
}

bool TFileMsgWin::AskPassword() {
    std::string typed;
    TAskPwdDlg dialog(this, &typed);
    if (dialog.Execute() != IdOk) {
        WipeText(typed);
        return false; // cancelled: refused without a message
    }
    // A character without a byte in documents' encoding matches nothing.
    bool allowed = dialog.Representable() && Model().protection.Unlock(typed);
    // Wiped before the message, which may stay on the screen for as long as the user likes.
    WipeText(typed);
    if (!allowed) ShowError(CodeNotAuthorized);
    return allowed;
}

void TFileMsgWin::CmSetPassword() {
    if (!CheckProtection(CheckAllFeatures)) return;
    TProtectionBlock& protection = Model().protection;
    // The password dialog reports bad entries through this host, so they appear as message boxes
    // of this window.
    struct TWindowPwdHost : TPwdHost {
        TFileMsgWin& window;
        explicit TWindowPwdHost(TFileMsgWin& w) : window(w) {}
        void ShowEntryError(int code) override { window.ShowError(code); }
    } host(*this);
    // The dialog works directly on the model's block, so a separate step to copy the result back
    // is not needed.
    TPwdDlg dialog(this, host, &protection);
    int result = dialog.Execute();
    if (result != IdOk && result != PwdRemoveId) return; // cancelled: nothing changed
    // The mask left by the dialog decides the message: features still protected, or none after a
    // removal.
    ShowError(protection.mask != 0 ? CodeProtected : CodeUnprotected);
    protection.unlocked = 1;
    doc_.modified = true;
    // The mark for a protected document depends on the mask, so the title is built anew.
    SetTitle(false);
}

void TFileMsgWin::CeSetPassword(TCommandEnabler& ce) {
    ce.Enable(true);
}

void TFileMsgWin::CmShowAuthor() {
    const TProtectionBlock& p = Model().protection;
    // The fields are held in Windows-1252 and the message box takes UTF-8. An empty field still
    // takes its line, so the four keep their places.
    std::string text = Cp1252ToUtf8(p.author) + "\n" + Cp1252ToUtf8(p.date) + "\n" + Cp1252ToUtf8(p.email) +
                       "\n" + Cp1252ToUtf8(p.homePage);
    MessageBox(this, text, LoadString(95));
}

void TFileMsgWin::CmPrintFormat() {
    // The dialog edits a copy; cancelling leaves the model's layout alone.
    TPrintLayout layout = Model().printLayout;
    TPrnSpecsDlg dialog(this, doc_.printFormatVariant, &layout);
    if (dialog.Execute() != IdOk) return;
    SetPrintLayout(layout);
    if (doc_.printLayoutInDocument) doc_.modified = true;
}

void TFileMsgWin::CePrintFormat(TCommandEnabler& ce) {
    ce.Enable(true);
}

// --- messages -------------------------------------------------------------------------------

void TFileMsgWin::ShowError(int code, std::string_view caption) {
    MessageBox(this, MessageText(code), caption.empty() ? std::string_view(DefaultErrorCaption) : caption);
}

void TFileMsgWin::ShowOpenError(int code) {
    // A specific refusal text takes the place of the general message for the code. It is used once
    // and then cleared, so it cannot turn up with a later error.
    if (openRefusal_.empty()) {
        ShowError(code);
        return;
    }
    MessageBox(this, openRefusal_, DefaultErrorCaption);
    openRefusal_.clear();
}

int TFileMsgWin::AskYesNoCancel(std::string_view caption, std::string_view text, int kind) {
    static const char* const resources[] = {"OKMBOX", "YNMBOX", "YNCMBOX"};
    // Kinds outside 0..2 go to the nearest one: 5 gives the box with three buttons, -1 the one
    // with ok alone.
    TMsgDlg dialog(this, resources[std::clamp(kind, 0, 2)], std::string(caption), std::string(text));
    return dialog.Execute();
}

void TFileMsgWin::ShowAbout() {
    std::string text = LoadString(299);
    // Only the first placeholder is replaced; a text without one is shown as it is.
    if (size_t at = text.find("%s"); at != std::string::npos) text.replace(at, 2, KORVANE_VERSION);
    MessageBox(this, text, LoadString(298));
}

void TFileMsgWin::SetStatusTitle(int kind, int a, int b) {
    // Kinds 12 and 14 share one string, while the others find theirs by their offset. Kind 12 with
    // a = 3 and b = 8 ends in " 3/8".
    std::string title = LoadString(kind == 12 || kind == 14 ? 607 : StatusTitleStrings + kind);
    switch (kind) {
    case 6:
        title += std::to_string(a) + "; " + LoadString(601);
        break;
    case 7:
        title += std::to_string(a) + "; " + LoadString(608);
        break;
    case 11:
        // A negative number means there is none to show yet, and the text stands alone.
        if (a >= 0) title += std::to_string(a);
        break;
    case 12:
        title += " " + std::to_string(a) + "/" + std::to_string(b);
        break;
    case 14:
        title += std::to_string(a) + "; ";
        break;
    default:
        break;
    }
    // Keeps a copy before the title is moved away. StatusTitleShown compares it with the caption,
    // so any other caption set later ends the status by itself.
    statusTitle_ = title;
    SetCaption(std::move(title));
}

bool TFileMsgWin::StatusTitleShown() const {
    return !statusTitle_.empty() && Caption() == statusTitle_;
}

void TFileMsgWin::BusyDelay(int n) {
    // A fifth of n, held to 0..250: Save's 500 gives 100, and 1250 or more gives 250.
    PauseAfterRepaint(std::clamp(n / 5, 0, 250));
}

// --- titles and flags -----------------------------------------------------------------------

void TFileMsgWin::SetTitle(bool saving, std::string_view suffix) {
    // A long operation's prompt (an animation's keys) outlasts the repaints it causes.
    if (!saving && StatusTitleShown()) return;
    std::string name = FileNameWithoutDir(FileName());
    if (saving) {
        SetCaption(LimitUtf8(LoadString(1), 50) + " " + name);
        return;
    }
    std::string title = name;
    title += suffix;
    // The plus sign shows that the document has protected features, whether or not the password
    // has been given.
    if (Model().protection.mask != 0) title += "+";
    SetCaption(title);
}

void TFileMsgWin::ClearModified() {
    doc_.modified = false;
}

bool TFileMsgWin::CanSave() {
    return true;
}

bool TFileMsgWin::CanSaveAs() {
    return true;
}

void TFileMsgWin::HideWindow() {
    Hide();
    doc_.hidden = true;
}

void TFileMsgWin::ClearDocument() {}

// --- reading --------------------------------------------------------------------------------

int TFileMsgWin::ReadBody(TDocumentModel&) {
    return 0;
}

int TFileMsgWin::ReadDocument() {
    // Zero counts as success, so at this level LoadChosenDocument accepts a file that passes the
    // check and reads nothing further from it.
    return 0;
}

int TFileMsgWin::CheckDocumentFile() {
    // The check, the body and the replay work from this one read: a file changed on disk
    // meanwhile is read as it was checked.
    DiscardFile();
    // The discard above matters here: with an earlier check of the same path still in place, this
    // call would return the old bytes instead of reading the disk.
    if (!OpenFileForRead(FileName())) return CodeCannotOpen;
    TCheckedDocument checked;
    checked.path = FileName();
    if (doc_.kind > 0) { // a window without a typed header (text windows) reads any file
        TBinaryReader& r = *reader_;
        const uint16_t code =
            doc_.headerWithStyle
                ? ReadHeaderAndStyle(r, doc_.kind, &checked.header, &checked.style, doc_.formatVersion)
                : ReadDocHeader(r, doc_.kind, &checked.header, doc_.formatVersion);
        if (code != 0) {
            DiscardFile();
            return CodeCannotOpen;
        }
        checked.withStyle = doc_.headerWithStyle;
        // The body begins here: at 80 after a header alone, at 858 after a header and a style
        // block without palette bytes.
        checked.bodyOffset = r.Position();
        doc_.readVersion = checked.header.version;
    }
    // Stored only once every check has passed, so a result from CheckedDocument means an accepted
    // file.
    checked_ = std::move(checked);
    // The check has moved the reader past the header; a new one starts again at the first byte.
    reader_.emplace(readBytes_);
    return 0;
}

// The pointer leads into the window's own record and is valid only until the next DiscardFile or
// check. Another path gives null, so a header is not paired with the wrong file.
const TCheckedDocument* TFileMsgWin::CheckedDocument(const std::string& path) const {
    return checked_ && reader_ && checked_->path == path ? &*checked_ : nullptr;
}

// The flag tells the caller how far it got: false for a file that is missing or of another kind,
// true for one that passed the check, even if reading its body then fails.
int TFileMsgWin::LoadChosenDocument(bool* ours) {
    openRefusal_.clear();
    // Nothing of the window changes for a file that is missing or not ours.
    int code = CheckDocumentFile();
    *ours = code == 0;
    if (code > 0) return code;
    // A document is read whole before it replaces the open one: a damaged one
    // changes nothing.
    code = ReadDocument();
    DiscardFile(); // a reader that stopped early leaves nothing open
    return code;
}

void TFileMsgWin::Open() {
    doc_.changesDeclined = false;
    if (!fileData_ || !QuerySave()) return;
    // Changes the user would not save stay marked while no document replaced them:
    // closing the window later still asks.
    const auto keepChanges = [this] {
        if (doc_.changesDeclined) doc_.modified = true;
        doc_.changesDeclined = false;
    };
    // Taken after QuerySave, since saving there can give the document a new name.
    std::string previous = fileData_->fileName;
    if (!RunOpenFileDialog(this, *fileData_)) {
        keepChanges();
        return;
    }
    bool ours = false;
    int code = LoadChosenDocument(&ours);
    if (code > 0) {
        ShowOpenError(code);
        // The former document is still the open one, so the window goes back to its name.
        fileData_->fileName = previous;
        keepChanges();
        SetTitle(false);
    }
    // After a successful read the declined changes belong to a document that is gone, and the mark
    // must not reach the next one.
    doc_.changesDeclined = false;
}

int TFileMsgWin::OpenStartupDocument() {
    if (!fileData_) return CodeCannotOpen;
    std::string previous = fileData_->fileName;
    std::string last = doc_.docName;
    bool ours = false;
    if (!doc_.startupDocName.empty()) {
        // The user chose this file (command line, file manager): a failure is said
        // as the open dialog says it, and no other document takes its place.
        fileData_->fileName = doc_.startupDocName;
        const int code = LoadChosenDocument(&ours);
        if (code == 0) return 0;
        ShowOpenError(code);
        fileData_->fileName = previous;
        return code;
    }
    if (doc_.openLast && !last.empty()) {
        fileData_->fileName = last;
        const int code = LoadChosenDocument(&ours);
        if (code == 0) return 0;
        // The last document damaged since: say so. One that has gone stays silent.
        if (ours) ShowOpenError(code);
    }
    // Nothing was opened, so the name tried last must not stay behind as the window's own.
    fileData_->fileName = previous;
    return CodeCannotOpen;
}

// --- saving ---------------------------------------------------------------------------------

bool TFileMsgWin::WriteBody() {
    // False is a failure to Save, so a window that does not supply its own writing reports that it
    // cannot save.
    return false;
}

bool TFileMsgWin::ConfirmOverwrite(const std::string& fileName) {
    // A file that cannot be opened for reading is taken as not there, and no question is asked.
    if (!CanOpenForReading(fileName)) return true;
    // Answering no and cancelling both keep the existing file.
    return AskYesNoCancel(LoadString(2), LoadString(13), 2) == IdYes;
}

bool TFileMsgWin::AskFileName() {
    // A document with a name is saved under it without a dialog. CmSaveAs clears the flag for just
    // this reason.
    if (doc_.named) return true;
    if (!fileData_) return false;
    std::string previous = fileData_->fileName;
    if (RunSaveFileDialog(this, *fileData_) && ConfirmOverwrite(fileData_->fileName))
        doc_.named = true;
    else
        fileData_->fileName = previous;
    return doc_.named;
}

bool TFileMsgWin::Save() {
    if (!fileData_) return false;
    // AskFileName changes both the name and the flag before anything is written, so both are kept
    // for a save that fails.
    std::string previousName = fileData_->fileName;
    bool previousNamed = doc_.named;
    if (!AskFileName()) return false;
    SetTitle(true);
    BusyDelay(500); // so that the saving title can be read
    bool ok = WriteBody();
    // A body writer may leave the file open, and it is then committed or dropped here. If it has
    // closed the file itself, its own result stands.
    if (writer_) {
        if (ok)
            ok = CloseFile();
        else
            DiscardFile();
    } else if (reader_) {
        DiscardFile();
    }
    if (!ok) {
        // The old file is untouched; so is the window's name.
        fileData_->fileName = previousName;
        doc_.named = previousNamed;
        SetTitle(false);
        ShowError(CodeCannotSave);
        return false;
    }
    SetTitle(false);
    // Also records the name in docName, where OpenStartupDocument looks for the last document.
    MarkNamed(fileData_->fileName);
    ClearModified();
    return true;
}

bool TFileMsgWin::AskSaveChanges() {
    std::string text = LoadString(1) + FileNameWithoutDir(FileName()) + "?";
    switch (AskYesNoCancel(LoadString(2), text, 2)) {
    case IdYes:
        // A refused password or a failed save counts like a cancel: the caller stops and the
        // changes stay marked.
        return CheckProtection(ProtectSaving) && Save();
    case IdNo:
        // Cleared so that the step being taken does not ask again; changesDeclined lets Open set
        // it back if no other document is loaded.
        doc_.modified = false;
        doc_.changesDeclined = true;
        return true;
    default:
        return false;
    }
}

bool TFileMsgWin::QuerySave() {
    return !doc_.modified || AskSaveChanges();
}

bool TFileMsgWin::CloseDocument() {
    if (!QuerySave()) return false;
    doc_.modified = false;
    // The window is hidden, not destroyed, and its model stays in place.
    HideWindow();
    return true;
}

void TFileMsgWin::CmSave() {
    if (CanSave()) {
        if (CheckProtection(ProtectSaving)) Save();
    } else if (!doc_.named) {
        Save();
    }
}

void TFileMsgWin::CmSaveAs() {
    if (!CheckProtection(ProtectSaving)) return;
    bool wasNamed = doc_.named;
    doc_.named = false; // so that the dialog is always shown
    // Save puts back the flag it found, which is the false set above, so the earlier value has to
    // be restored here.
    if (!Save()) doc_.named = wasNamed;
}

// --- the open file --------------------------------------------------------------------------

bool TFileMsgWin::OpenFileForRead(const std::string& path) {
    // The checked file is read again from its bytes, from the start.
    if (checked_ && checked_->path == path && reader_) {
        reader_.emplace(readBytes_);
        return true;
    }
    DiscardFile();
    // A prefix length above zero reads only that much of the file; zero reads it whole.
    std::optional<std::vector<uint8_t>> bytes =
        doc_.readPrefix > 0 ? ReadFilePrefix(path, doc_.readPrefix) : ReadFileBytes(path);
    if (!bytes) return false;
    readBytes_ = std::move(*bytes);
    reader_.emplace(readBytes_);
    return true;
}

// Only prepares the save: the body is collected in memory by the writer and reaches the file in
// CloseFile.
bool TFileMsgWin::OpenFileForWrite(const std::string& path) {
    DiscardFile();
    saveFile_ = std::make_unique<TSaveFile>(path);
    if (!saveFile_->Open()) {
        saveFile_.reset();
        return false;
    }
    writer_ = std::make_unique<TBinaryWriter>();
    return true;
}

bool TFileMsgWin::CloseFile() {
    if (reader_) {
        // For a reader, closing tells whether all reads succeeded; the answer is taken before the
        // reader is dropped.
        bool ok = reader_->Ok();
        DiscardFile();
        return ok;
    }
    if (!writer_) return false;
    // The commit comes last and only after a complete write. If either fails, the reset below
    // drops the uncommitted file.
    bool ok = saveFile_ && saveFile_->Write(writer_->Data()) && saveFile_->Commit();
    writer_.reset();
    saveFile_.reset();
    return ok;
}

void TFileMsgWin::DiscardFile() {
    checked_.reset();
    // The reader goes before the bytes it was built on.
    reader_.reset();
    readBytes_.clear();
    readBytes_.shrink_to_fit();
    writer_.reset();
    saveFile_.reset(); // an uncommitted file removes its temporary copy
}

} // namespace kv
