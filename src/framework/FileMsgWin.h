#pragma once
// TFileMsgWin: the lowest level of every document window. A top-level frame that
// knows its document file (open and save dialogs, the modified flag and the
// question before losing changes, the title bar), shows error codes, the about
// box and progress titles, and holds the open document (framework/OpenDocument.h),
// which owns the document model (framework/DocumentModel.h: protection, print
// layout, fonts, colours, notes, and the parts later levels add).
// Subclasses read documents into a blank model and write them through the virtual
// operations below.
//
// Files: a document is read whole into memory, once per open, and checked and parsed
// from there (CheckDocumentFile, then InFile);
// it is written into memory (OutFile) and put on disk in one step when the file
// is closed, through a temporary file renamed over the old one, so a failed or
// abandoned write never damages the file that was there.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/Dialogs.h"
#include "framework/DocHeader.h"
#include "framework/DocumentModel.h"
#include "framework/OpenDocument.h"
#include "framework/Protection.h"
#include "framework/WinPlacement.h"
#include "kernel/BinaryIO.h"
#include "kernel/MessageCodes.h"
#include "platform/CommonDialogs.h"
#include "platform/FrameWindow.h"

namespace kv {

class TSaveFile;

// Command ids of this level.
inline constexpr int CmSaveId = 57;
inline constexpr int CmSaveAsId = 58;
inline constexpr int CmOpenId = 59;
inline constexpr int CmSetPasswordId = 76;
inline constexpr int CmShowAuthorId = 77;
inline constexpr int CmPrintFormatId = 304;
inline constexpr int CmCloseId = 357;
inline constexpr int CmCloseDocumentId = 361;

// The progress texts of the title bar are strings 600 + kind.
inline constexpr int StatusTitleStrings = 600;

// What a window knows of its screen, measured when it is made.
struct TScreenMetrics {
    int32_t width = 0, height = 0, halfWidth = 0;
    int32_t captionMenuHeight = 0; // a caption and a menu bar
};

// The document file's place in the window: its kind, its name and flags.
struct TDocumentState {
    int32_t kind = 0;
    int32_t formatVersion = 0;
    int32_t readVersion = 0; // of the file last checked
    bool modified = false;
    // The user declined to save the changes the window still shows (they stay until
    // another document replaces them).
    bool changesDeclined = false;
    bool named = false; // the name was chosen or confirmed by the user
    bool openLast = false;
    bool hidden = false;
    std::string docName;
    std::string startupDocName;
    std::string untitledName;
    std::string iconName;
    bool printLayoutInDocument = true; // changing the print layout marks the document modified
    int16_t printFormatVariant = 1;    // 0 margins only, 1 default, 2 width or scale
    bool headerWithStyle = false;      // the header is followed by the style block
    size_t readPrefix = 0;             // > 0: only the file's first bytes are read
};

// The file the open command checked, read from disk once: the reader takes its bytes
// and its header from here.
struct TCheckedDocument {
    std::string path;
    bool withStyle = false; // header and style block were read (else the header alone, or nothing)
    TDocHeader header;
    TDocStyleBlock style;
    size_t bodyOffset = 0;
};

class TFileMsgWin : public TFrameWindow {
public:
    // `model`: the document model of the window's level (a plain one when none is given).
    TFileMsgWin(TWindow* owner, std::string title, std::unique_ptr<TDocumentModel> model = nullptr);
    ~TFileMsgWin() override;

    TWindow* Owner() const { return owner_; }
    // The owner is reactivated when this window goes away; an owner that goes
    // first must be forgotten.
    void ForgetOwner() { owner_ = nullptr; }

    // --- the file dialogs' data (created by the subclass that knows its file type) ---
    TOpenSaveData* FileData() const { return fileData_.get(); }
    void SetFileData(std::unique_ptr<TOpenSaveData> data);
    // The same from the document type's filter ("description|pattern|...") and the
    // extension a chosen name without one gets; the name offered first is `fileName`,
    // or the untitled name when that is empty.
    void SetFileTypes(std::string filter, std::string defaultExt, std::string fileName = {});
    TOpenSaveData* PictureFileData() const { return pictureFileData_.get(); }
    void SetPictureFileData(std::unique_ptr<TOpenSaveData> data) { pictureFileData_ = std::move(data); }
    // The dialog data's file name ("" without dialog data).
    std::string FileName() const;
    void SetFileName(std::string name);

    // --- identity and state ---
    int32_t DocumentKind() const { return doc_.kind; }
    int32_t FormatVersion() const { return doc_.formatVersion; }
    int32_t ReadFormatVersion() const { return doc_.readVersion; }
    bool IsModified() const { return doc_.modified; }
    void SetModified(bool on = true) { doc_.modified = on; }
    // The mark itself, for a document object that sets it with the steps it commits.
    bool& ModifiedMark() { return doc_.modified; }
    bool IsNamed() const { return doc_.named; }
    bool IsHidden() const { return doc_.hidden; }
    // For the owner of a helper window that shows or hides it without HideWindow.
    void SetHiddenFlag(bool on) { doc_.hidden = on; }
    bool OpenLast() const { return doc_.openLast; }
    void SetOpenLast(bool on) { doc_.openLast = on; }
    const std::string& StartupDocumentName() const { return doc_.startupDocName; }
    void SetStartupDocumentName(std::string name) { doc_.startupDocName = std::move(name); }
    const std::string& DocumentName() const { return doc_.docName; }
    void SetDocumentName(std::string name) { doc_.docName = std::move(name); }
    // The title of a new document ("sem nome" with a counter and the extension).
    const std::string& UntitledName() const { return doc_.untitledName; }
    void SetUntitledName(std::string name) { doc_.untitledName = std::move(name); }
    const TWinPlacement& StoredPlacement() const { return Model().placement; }
    void SetStoredPlacement(const TWinPlacement& p) { Model().placement = p; }
    const TScreenMetrics& Screen() const { return screen_; }

    // --- the document model, owned by the open document ---
    TDocumentModel& Model() { return document_->Model(); }
    const TDocumentModel& Model() const { return document_->Model(); }
    // Puts `model` in place of the document's model and hands the old one back.
    std::unique_ptr<TDocumentModel> ReplaceModel(std::unique_ptr<TDocumentModel> model);
    // After ReplaceModel put a new model in place: what a level derived from the old
    // one (a tool's drag, the figure's model flag) follows the new one. Base: nothing.
    virtual void ModelReplaced() {}

    // --- print layout ---
    const TPrintLayout& PrintLayout() const { return Model().printLayout; }
    // Marks the document modified when the layout belongs to the document and changed.
    void SetPrintLayout(const TPrintLayout& layout);
    int16_t PrintFormatVariant() const { return doc_.printFormatVariant; }
    bool PrintLayoutInDocument() const { return doc_.printLayoutInDocument; }

    // --- protection ---
    const TProtectionBlock& Protection() const { return Model().protection; }
    TProtectionBlock& Protection() { return Model().protection; }
    // True when the features of `mask` may be used now (asks for the password when needed).
    bool CheckProtection(int mask);
    // All five texts empty, mask 0, locked again. New documents and every document
    // read into the window start from here.
    void ClearProtection();

    // --- messages ---
    // String 400 + code in a box with an ok button, captioned "hmm..." unless a caption is given.
    void ShowError(int code, std::string_view caption = {});
    // The refusal a reader explained (SetOpenRefusal), else the code's message.
    void ShowOpenError(int code);
    // kind 0 "OKMBOX", 1 "YNMBOX", 2 "YNCMBOX"; returns IdYes, IdNo, IdOk or IdCancel.
    int AskYesNoCancel(std::string_view caption, std::string_view text, int kind);
    void ShowAbout();
    // A progress text in the title bar (kinds 0..14, strings StatusTitleStrings + kind).
    // It stays up, whatever repaints, until the caller puts another caption in place.
    void SetStatusTitle(int kind, int a, int b);
    // Whether the title bar still shows the last progress text.
    bool StatusTitleShown() const;
    // Lets a title just set be seen: paints it, then waits briefly (n = 500 is a tenth of a second).
    void BusyDelay(int n);

    // --- documents ---
    // 0 when the start-up document (or, without one and with open-last, the last one)
    // was opened. A start-up document that fails shows its code and returns it;
    // otherwise 11.
    int OpenStartupDocument();
    bool AskSaveChanges();
    bool AskFileName();
    bool ConfirmOverwrite(const std::string& fileName);

    // --- virtual operations ---
    // Reads the body after the common header into `into` (a blank model made for the
    // file); an error code, 0 for success.
    virtual int ReadBody(TDocumentModel& into);
    // Writes the whole document to FileName(); true on success.
    virtual bool WriteBody();
    virtual bool QuerySave();
    virtual bool Save();
    virtual void ClearModified();
    virtual bool CanSave();
    virtual bool CanSaveAs();
    virtual void SetTitle(bool saving = false, std::string_view suffix = {});
    virtual void Open();
    // Reads the file named in the dialog data; an error code, 0 for success.
    virtual int ReadDocument();
    virtual bool CloseDocument();
    virtual void HideWindow();
    // Resets the window to an empty document (the window-kind level fills it in).
    virtual void ClearDocument();

    // --- the open file ---
    // Reads the chosen file from disk and looks at it before anything of the window
    // changes: 0 when its header names this window's kind in a version it reads (the
    // header with the style block for window kinds; any file without a typed header),
    // else 11. The file then stays open, checked, for ReadDocument (until DiscardFile).
    int CheckDocumentFile();
    // Reads the whole file (the window's prefix of it when it reads one); false (nothing
    // open) when it cannot be read. The file CheckDocumentFile holds is not read again.
    bool OpenFileForRead(const std::string& path);
    // Starts writing the file; false when it cannot be created.
    bool OpenFileForWrite(const std::string& path);
    TBinaryReader* InFile() { return reader_ ? &*reader_ : nullptr; }
    TBinaryWriter* OutFile() { return writer_.get(); }
    bool HasOpenFile() const { return reader_ || writer_; }
    // Ends reading, or puts what was written on disk; false when writing failed
    // (the old file is then untouched).
    bool CloseFile();
    // Ends reading or abandons writing (the old file stays).
    void DiscardFile();

    // --- commands ---
    void CmOpen() { Open(); }
    void CmSave();
    void CmSaveAs();
    virtual void CmSetPassword();
    void CmShowAuthor();
    virtual void CmPrintFormat();
    void CmClose() { HideWindow(); }
    void CmCloseDocument() { CloseDocument(); }
    void CeSave(TCommandEnabler& ce) { ce.Enable(CanSave()); }
    void CeSaveAs(TCommandEnabler& ce) { ce.Enable(CanSaveAs()); }
    virtual void CeSetPassword(TCommandEnabler& ce);
    void CeShowAuthor(TCommandEnabler& ce) { ce.Enable((Protection().mask & ShowAuthorCard) != 0); }
    virtual void CePrintFormat(TCommandEnabler& ce);

    bool CanClose() override;

protected:
    void SetupCommands(TCommandTable& table) override;
    void SetupWindow() override;
    void CleanupWindow() override;

    // Asks for the document password ("ASKPW"); true when it was given, which unlocks
    // the window. A wrong one shows 27; cancelling refuses silently.
    virtual bool AskPassword();
    // CheckDocumentFile, then ReadDocument, both on one read of the file; `ours` tells
    // whether the file passed the check (so a failure is a damaged document rather than
    // a missing or foreign file).
    int LoadChosenDocument(bool* ours);
    // A reader that can say more than the code's message about a refused file
    // (a limit it names) leaves its text here: opening shows it in place of the code's.
    void SetOpenRefusal(std::string text) { openRefusal_ = std::move(text); }

    // Set by the level that knows the document format.
    void SetDocumentKind(int32_t kind, int32_t formatVersion);
    // Documents of window kinds: the header is followed by the style block, and both
    // are checked before a file is taken.
    void SetHeaderWithStyle() { doc_.headerWithStyle = true; }
    // A window that reads no more than `bytes` of its file (a longer one is refused by
    // its length).
    void SetReadPrefix(size_t bytes) { doc_.readPrefix = bytes; }
    // What CheckDocumentFile found in the file open for reading, when that is `path`.
    const TCheckedDocument* CheckedDocument(const std::string& path) const;
    // Which print-format dialog the window shows, and whether its layout belongs to the document.
    void SetPrintFormat(int16_t variant, bool layoutInDocument);
    // The document now has this name, given or confirmed by the user.
    void MarkNamed(std::string docName);
    // The next save asks for a name.
    void MarkUnnamed() { doc_.named = false; }
    // A level's own document in place of the window's: made by `make` over the model
    // the window's document gives up.
    template <class TDocument, class TMake> TDocument& InstallDocument(TMake make) {
        std::unique_ptr<TDocument> made = make(document_->ReleaseModel());
        TDocument& installed = *made;
        document_ = std::move(made);
        return installed;
    }
    // The placement a new window of this kind takes.
    void SetInitialPlacement(int32_t x, int32_t y, int32_t width, int32_t height);

private:
    TWindow* owner_;
    std::unique_ptr<TOpenSaveData> fileData_;
    std::unique_ptr<TOpenSaveData> pictureFileData_;
    TScreenMetrics screen_;
    TDocumentState doc_;
    std::string statusTitle_;
    std::string openRefusal_;
    std::unique_ptr<TOpenDocument> document_;
    std::vector<uint8_t> readBytes_;
    std::optional<TBinaryReader> reader_;
    std::optional<TCheckedDocument> checked_;
    std::unique_ptr<TBinaryWriter> writer_;
    std::unique_ptr<TSaveFile> saveFile_;
};

} // namespace kv
