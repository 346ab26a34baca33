/*
 * Gives a graphic document window its settings file, document reading, helper windows and menu
 * commands. A document is read into a fresh model while the open one stays in place, and is
 * committed only when reading reports no error; placement, title, menu and layers then follow.
 * Settings are read while the window is set up and written when it is cleaned up, through one kept
 * structure that also carries the values of the window kind. An accelerator pressed during a long
 * loop is parked and run later from a timer.
 */
#include "framework/OLMWin.h"

#include <algorithm>
#include <cassert>
#include <climits>
#include <typeinfo>

#include "framework/ColWin.h"
#include "framework/CommandIds.h"
#include "framework/Dialogs.h"
#include "framework/NoteWin.h"
#include "framework/TextWin.h"
#include "framework/WinPlacement.h"
#include "kernel/Codepage.h"
#include "kernel/MessageCodes.h"
#include "kernel/NumberText.h"
#include "kernel/StringIds.h"
#include "platform/Clipboard.h"
#include "platform/DeviceContext.h"
#include "platform/KeyPoll.h"
#include "platform/PaintDc.h"
#include "platform/Resources.h"

namespace kv {

namespace {
constexpr int HelpTitleString = 297;     // "ajuda do korvane"
constexpr int HelpFileString = 25;       // "ajuda.txt"
constexpr int NotepadNameString = 93;    // "bloco de notas"
constexpr int DelayPromptString = 24;    // "atraso de milisegundo"
constexpr int PictureCaptionString = 26; // "tamanho do desenho"
constexpr int PictureWidthString = 27;   // "largura (cm)"
constexpr int PictureHeightString = 28;  // "altura (cm)"

// Runs a command an accelerator asked for during a long loop, once the loop is over.
constexpr int PendingCommandTimer = 0x4B50;

constexpr Real InchesPerCm = 0.39370078740157477L;
constexpr Real MinPictureCm = 0.5L, MaxPictureCm = 27.0L;
constexpr int MaxDecimals = 15;
// Wider fields than this only pad numbers with blanks; the formatting buffers of
// the window kinds are sized for it.
constexpr int MaxFieldWidth = 40;
constexpr int FormatBufferBytes = 10;
constexpr int PictureBufferBytes = 20;

bool ValidPaletteIndex(int32_t i) {
    return i >= 0 && i < PaletteColorCount;
}
} // namespace

TOLMWin::TOLMWin(TWindow* owner, std::string title, std::unique_ptr<TDocumentModel> model)
    : TPreWin(owner, std::move(title), std::move(model)) {
    SetHeaderWithStyle();
    // No menu of this name exists: the plain window has none, every kind assigns its own.
    AssignMenu("DEFMENU");
}

TOLMWin::~TOLMWin() {
    // A window deleted without being closed still keeps its settings.
    if (IsCreated()) WriteSettings();
}

void TOLMWin::SetupCommands(TCommandTable& t) {
    TPreWin::SetupCommands(t);
    t.On(CmNewId, &TOLMWin::CmNew);
    t.On(CmNumberFormatId, &TOLMWin::CmNumberFormat);
    t.On(CmAnimationDelayId, &TOLMWin::CmAnimationDelay);
    t.On(CmPictureSizeId, &TOLMWin::CmPictureSize);
    t.On(CmCopyBitmapId, &TOLMWin::CmCopyBitmap);
    t.On(CmDrawInBlackId, &TOLMWin::CmDrawInBlack);
    t.Enabler(CmDrawInBlackId, &TOLMWin::CeDrawInBlack);
    t.On(CmColorChangesCountId, &TOLMWin::CmColorChangesCount);
    t.Enabler(CmColorChangesCountId, &TOLMWin::CeColorChangesCount);
    t.On(CmUseDefaultsId, &TOLMWin::CmMacroDefaults);
    t.Enabler(CmUseDefaultsId, &TOLMWin::CeMacroDefaults);
    t.On(CmNotepadId, &TOLMWin::CmNotepad);
    t.Enabler(CmNotepadId, &TOLMWin::CeNotepad);
    t.On(CmHelpId, &TOLMWin::CmMainHelp);
    // Range handlers receive the command id and subtract the first id of their range to get the
    // section or slot number.
    t.OnRange(CmHelpSectionFirstId, CmHelpSectionLastId, &TOLMWin::CmHelpSection);
    t.OnRange(CmColorSlotFirstId, CmColorSlotLastId, &TOLMWin::CmColorSlot);
    t.On(CmPrintId, &TOLMWin::CmPrint);
    t.On(CmSimultaneousPrintId, &TOLMWin::CmSimultaneousPrint);
    t.On(CmPrinterSetupId, &TOLMWin::CmPrinterSetup);
    t.On(CmPrintFormatId, &TOLMWin::CmPrintFormat);
}

void TOLMWin::SetupWindow() {
    TPreWin::SetupWindow();
    // Settings come before the rest because their style block fills the slots that the helper
    // windows take their font from, and their header supplies the placement applied at the end.
    settings_.wereRead = ReadSettings();
    if (settings_.wereRead) TakeKindSettings();

    std::string helpFile = LoadString(HelpFileString);
    helpWin_ = std::make_unique<TTextWin>(this, LoadString(HelpTitleString), helpFile, helpFile,
                                          Fonts().defaultTextSlot);
    helpWin_->Create();
    helpWin_->Hide();
    // The hidden flag is set apart from hiding the window itself. Code here that shows a helper
    // window clears the flag again, and IsColorWindowOpen relies on it.
    helpWin_->SetHiddenFlag(true);

    if (hasNotepad_) {
        noteWin_ = std::make_unique<TNoteWin>(this, "title", LoadString(NotepadNameString) + ".txt", "",
                                              Fonts().defaultTextSlot);
        noteWin_->Create();
        noteWin_->Hide();
        noteWin_->SetHiddenFlag(true);
        noteWin_->ClearNotes();
    }

    const TWinPlacement& p = StoredPlacement();
    MoveWindow({p.x, p.y, p.width, p.height});
}

void TOLMWin::CleanupWindow() {
    // Runs first because WriteSettings saves settings_.arrays, where the values of the window kind
    // have to be by then.
    StoreKindSettings();
    WriteSettings();
    // The helper windows go off the screen with this window; none of them brings
    // this closing window back to the top.
    for (TFileMsgWin* w :
         {static_cast<TFileMsgWin*>(helpWin_.get()), static_cast<TFileMsgWin*>(noteWin_.get()),
          static_cast<TFileMsgWin*>(colWin_.get())})
        if (w) {
            w->ForgetOwner();
            w->Destroy();
        }
    // A command still parked must not run on a closed window; with nothing pending,
    // RunPendingCommand just returns false.
    pendingCommand_.reset();
    TPreWin::CleanupWindow();
}

// --- settings file --------------------------------------------------------------------------

TWinPlacement TOLMWin::CurrentPlacement() const {
    // Before creation there is no geometry to measure, so the stored placement is passed on.
    // Afterwards the normal rectangle is recorded together with a separate maximized mark.
    if (!IsCreated()) return StoredPlacement();
    TWindowRect r = NormalGeometry();
    TWinPlacement p;
    MakePlacement(&p, r.x, r.y, r.width, r.height, IsMaximized() ? 1 : 0);
    return p;
}

bool TOLMWin::ReadSettings() {
    // Preset so that switched-off reading and an empty name report "not found" too.
    settings_.readCode = CodeNotFound;
    if (!settings_.read || settings_.name.empty()) return false;
    TKindSettings s;
    settings_.readCode = LoadKindSettings(settings_.name, DocumentKind(), &s);
    // The window is moved to the stored placement as it opens.
    if (settings_.readCode == 0 &&
        !IsPlacementAcceptable(s.header.Placement(), TPlacementUse::SettingsFile, TScreenInfo::Current()))
        settings_.readCode = CodeCannotOpen;
    // Up to here only the local copy was filled, so a refused file or placement leaves model,
    // palette and options as they were.
    if (settings_.readCode != 0) return false;
    ApplyHeaderAndStyle(s.header, s.style, &Model());
    ApplyPaletteBytes(Model().palette);
    // Kept whole so that array entries this level does not use survive until the next
    // WriteSettings.
    settings_.arrays = s;
    int32_t delay = options_.animationDelay;
    // Starts from the present colours because TakeBaseSettings overwrites only as many as the file
    // counts: a count of 4 replaces the first four and leaves the other six.
    std::array<int16_t, ItemColorCount> colors = colorState_.itemColors;
    TakeBaseSettings(s, &delay, &colors);
    // A negative delay in the file becomes 0, in line with the lower limit of the delay prompt.
    options_.animationDelay = std::max<int32_t>(delay, 0);
    for (int i = 0; i < ItemColorCount; ++i)
        if (ValidPaletteIndex(colors[i])) colorState_.itemColors[i] = colors[i];
    SetDocumentName(s.documentName);
    return true;
}

bool TOLMWin::WriteSettings() {
    if (!settings_.write || settings_.name.empty()) return false;
    // Works on the kept structure: header, style, name and A[0..11] are refreshed below, while the
    // remaining array entries go out as they were read or stored by the window kind.
    TKindSettings& s = settings_.arrays;
    s.header = MakeDocHeader(DocumentKind(), FormatVersion(), CurrentPlacement(), ColorChangesCount(),
                             PrintLayout());
    s.style = StyleBlockFromSlots(Fonts(), Colors());
    StoreBaseSettings(&s, options_.animationDelay, colorState_.itemColors);
    // Cut at 255 bytes to leave room for the terminating zero, without which ReadKindSettings
    // refuses the 256-byte field.
    s.documentName = DocumentName().substr(0, SettingsDocNameBytes - 1);
    return SaveKindSettings(settings_.name, s) == 0;
}

void TOLMWin::StoreKindSettings() {}

void TOLMWin::TakeKindSettings() {}

// --- document header ------------------------------------------------------------------------

void TOLMWin::WriteHeader(int32_t kind) {
    if (TBinaryWriter* w = OutFile()) WriteHeaderTo(*w, kind, CurrentPlacement());
}

void TOLMWin::WriteHeaderTo(TBinaryWriter& w, int32_t kind, const TWinPlacement& placement) {
    // A kind of 0 or less stands for this window's own document kind.
    TDocHeader header = MakeDocHeader(kind > 0 ? kind : DocumentKind(), FormatVersion(), placement,
                                      ColorChangesCount(), PrintLayout());
    WriteDocHeader(w, header);
    WriteStyleBlock(w, header, StyleBlockFromSlots(Fonts(), Colors()));
}

// Returns the format version from the header, with 0 as the sign of failure. A refused header
// closes the input and leaves the model untouched, since both blocks are read into locals first.
int32_t TOLMWin::ReadHeader(TDocumentModel& into) {
    TBinaryReader* r = InFile();
    if (!r) return 0;
    TDocHeader header;
    TDocStyleBlock style;
    if (ReadHeaderAndStyle(*r, DocumentKind(), &header, &style) != 0) {
        DiscardFile();
        return 0;
    }
    ApplyHeaderAndStyle(header, style, &into);
    return header.version;
}

bool TOLMWin::OpenDocumentForWrite(const std::string& fileName, int32_t kind) {
    if (!OpenFileForWrite(fileName)) return false;
    WriteHeader(kind);
    return true;
}

int32_t TOLMWin::OpenDocumentForRead(TDocumentModel& into) {
    // The picture is the open document's: a blank model has none.
    if (!OpenFileForRead(into.sourceFile)) return 0;
    const TCheckedDocument* checked = CheckedDocument(into.sourceFile);
    // Either route leaves the reader just behind the style block, so the body is read the same way
    // whether or not the file was checked beforehand.
    if (!checked || !checked->withStyle) return ReadHeader(into);
    // The open command's check read header and style block of these bytes already.
    InFile()->Skip(checked->bodyOffset);
    ApplyHeaderAndStyle(checked->header, checked->style, &into);
    return checked->header.version;
}

// --- reading a document ---------------------------------------------------------------------

void TOLMWin::ClearDocument() {}

int TOLMWin::CompleteModel(TDocumentModel&) {
    return 0;
}

// Builds the whole document apart from the open one. The caller's pointer is set only on success,
// so an error part-way through costs nothing but the fresh model.
int TOLMWin::ReadModel(const std::string& fileName, std::unique_ptr<TDocumentModel>* model) {
    std::unique_ptr<TDocumentModel> fresh = Model().Blank();
    // Readers of a level cast the model to their level's type.
    [[maybe_unused]] const TDocumentModel& blank = *fresh;
    [[maybe_unused]] const TDocumentModel& current = Model();
    assert(typeid(blank) == typeid(current) && "a model level without its own Blank()");
    fresh->sourceFile = fileName;
    int code = ReadBody(*fresh);
    DiscardFile(); // a reader that stopped early leaves nothing open
    if (code == 0) code = CompleteModel(*fresh);
    // Only positive codes are errors. A negative code from ReadBody skips CompleteModel but still
    // hands the model over.
    if (code > 0) return code;
    *model = std::move(fresh);
    return 0;
}

void TOLMWin::CommitModel(std::unique_ptr<TDocumentModel> model) {
    if (!model) return;
    ReplaceModel(std::move(model));
    // Fetched after the replacement, because the palette and the notes below have to come from the
    // new model.
    TDocumentModel& now = Model();
    ApplyPaletteBytes(now.palette);
    if (noteWin_) {
        noteWin_->SetBuffer(now.notes);
        noteWin_->ShowText();
        noteWin_->SetNoteTitle();
    }
}

int TOLMWin::ReadDocument() {
    std::unique_ptr<TDocumentModel> fresh;
    // An error returns before ClearDocument, so the document that was open stays open and
    // unchanged.
    if (int code = ReadModel(FileName(), &fresh); code > 0) return code;
    ClearDocument();
    CommitModel(std::move(fresh));
    TWinPlacement p = *CheckedPlacement(StoredPlacement(), TPlacementUse::Document, TScreenInfo::Current(),
                                        ProgramRandom());
    // A document saved from a maximized window still opens at its normal size.
    p.maximized = 0;
    SetStoredPlacement(p);
    MoveWindow({p.x, p.y, p.width, p.height});
    MarkNamed(FileName());
    InvalidateBuffer(InvalidateLevel());
    SetTitle(false);
    UpdateMenu(options_.redrawMenuOnRead ? 1 : 0);
    // The clamp turns a level past the stack into the top layer: level 3 marks layer 2, where an
    // unclamped 3 would mark nothing.
    if (options_.eraseOnRead) SetLayerValid(std::clamp<int>(InvalidateLevel(), 0, LayerCount - 1), false);
    Invalidate();
    return 0;
}

bool TOLMWin::Save() {
    if (!TPreWin::Save()) return false;
    // Saving may have given the document another file name, which the notepad's caption shows.
    if (noteWin_) noteWin_->SetNoteTitle();
    return true;
}

bool TOLMWin::CanClose() {
    // Typing in the notepad sets only the modified mark of its own control. It is passed on to the
    // document before the base class decides whether to ask about saving.
    if (noteWin_ && noteWin_->Control().IsModified()) SetModified(true);
    return TPreWin::CanClose();
}

bool TOLMWin::QuerySave() {
    // New and Open replace the notes as well.
    if (noteWin_ && noteWin_->Control().IsModified()) SetModified(true);
    return TPreWin::QuerySave();
}

void TOLMWin::NewDocument() {}

void TOLMWin::NumberFormatChanged() {}

void TOLMWin::UpdateMenuEnables() {
    TPreWin::UpdateMenuEnables();
}

// Brings the check marks and enabled states in line with the current options. With redraw 0 the
// menu is not told that it changed.
void TOLMWin::UpdateMenu(int redraw) {
    CheckMenu(CmColorChangesCountId, ColorChangesCount());
    CheckMenu(CmDrawInBlackId, colorState_.drawInBlack);
    CheckMenu(CmUseDefaultsId, options_.macroDefaults);
    UpdateMenuEnables();
    if (redraw) MenuChanged();
}

void TOLMWin::ColorChanged(int32_t code) {
    TPreWin::ColorChanged(code);
}

void TOLMWin::EvFirstShown() {
    TPreWin::EvFirstShown();
    options_.firstPaint = false;
}

Real TOLMWin::PrintWidth() const {
    return 3.0L;
}

bool TOLMWin::RenderToBitmap(TDeviceContext* dc) {
    return dc != nullptr;
}

// --- help -----------------------------------------------------------------------------------

void TOLMWin::SetHelpSectionName(int section, std::string name) {
    // Throws std::out_of_range for a section number the table does not hold; CmHelpSection looks
    // names up the same way.
    help_.sectionNames.at(section) = std::move(name);
}

void TOLMWin::ShowHelpText(std::string_view resourceName, std::string_view search) {
    std::optional<std::string> raw = FindHelpText(resourceName);
    if (!raw || !helpWin_) {
        ShowError(CodeCannotOpen);
        return;
    }
    std::string text = Utf8ToCp1252(*raw);
    // When no zero byte is found, find returns npos and substr keeps the whole text; the cut below
    // works alike.
    text = text.substr(0, text.find('\0'));
    // Notes for the author after "???" stay out of the window.
    text = text.substr(0, text.find("???"));
    // Applied after the conversion and both cuts, so the limit counts single-byte characters that
    // would really be shown.
    if (text.size() > HelpTextMaxChars) text.resize(HelpTextMaxChars);
    helpWin_->ShowUnnamedText(text);
    // Asked for from a modal dialog, the help stands in front of it and stays usable.
    helpWin_->ShowInFront();
    helpWin_->SetHiddenFlag(false);
    if (!search.empty()) {
        // Converted like the help text itself, otherwise accented letters would never match.
        std::string s = Utf8ToCp1252(search);
        helpWin_->Find(s);
        helpWin_->SetSearchText(s);
    }
}

void TOLMWin::CmMainHelp() {
    ShowHelpText(help_.mainName);
}

void TOLMWin::CmHelpSection(int id) {
    ShowHelpText(help_.sectionNames.at(id - CmHelpSectionFirstId));
}

// --- notepad --------------------------------------------------------------------------------

void TOLMWin::CmNotepad() {
    if (!noteWin_ || !CheckProtection(ProtectNotepad)) return;
    noteWin_->Show();
    noteWin_->SetHiddenFlag(false);
    // Opening the notepad is enough to mark the document modified, even if nothing gets typed.
    SetModified(true);
}

bool TOLMWin::WriteNotes() {
    TBinaryWriter* w = OutFile();
    if (!w) return false;
    if (!noteWin_) {
        // Without a note window the notes a document brought stay in the model.
        WriteNotesBlock(*w, Model().notes);
        return true;
    }
    // Fetches what stands in the edit control; without it the model would still hold the notes of
    // the last reading or storing.
    StoreNotes();
    WriteNotesBlock(*w, Model().notes);
    return true;
}

// Moves the text from the control to the window's buffer and on to the model. Clearing the
// control's mark afterwards keeps CanClose and QuerySave from marking the document modified again
// for text already stored.
void TOLMWin::StoreNotes() {
    if (!noteWin_) return;
    noteWin_->CopyControlToBuffer();
    Model().notes = noteWin_->Buffer();
    noteWin_->ClearModified();
}

int TOLMWin::ReadNotes(TDocumentModel& into) {
    TBinaryReader* r = InFile();
    if (!r) return CodeCannotOpen;
    std::string notes;
    // Read into a local string, so a damaged block leaves the model's notes alone.
    if (ReadNotesBlock(*r, &notes) != 0) return CodeCannotOpen;
    into.notes = std::move(notes);
    return 0;
}

// --- colours --------------------------------------------------------------------------------

void TOLMWin::OpenColorWindow(std::string title, int16_t* paletteIndex, int32_t callbackCode) {
    OpenColorWindow(std::move(title),
                    paletteIndex ? TColWin::TColorPlace([paletteIndex] { return paletteIndex; })
                                 : TColWin::TColorPlace(),
                    callbackCode);
}

void TOLMWin::OpenColorWindow(std::string title, TColWin::TColorPlace place, int32_t callbackCode) {
    // Created on first use and bound anew to each later colour. After a failed creation the
    // pointer is reset, so the next request tries again.
    if (!colWin_) {
        colWin_ = std::make_unique<TColWin>(this, "color");
        if (!colWin_->Create()) {
            colWin_.reset();
            ShowError(CodeLowMemory);
            return;
        }
    }
    colWin_->Bind(std::move(place), callbackCode, std::move(title));
    colWin_->Show();
    colWin_->SetHiddenFlag(false);
    colWin_->InvalidateBuffer(0);
    colWin_->Invalidate();
}

void TOLMWin::EditColorSlot(int slot) {
    if (slot < 0 || slot >= ColorSlotCount) return;
    const TColorSlots& colors = Colors();
    // The slot of whichever document is open when the picker is used.
    const auto at = static_cast<size_t>(slot);
    OpenColorWindow(
        colors.titles[at], [this, at] { return &Colors().indices[at]; }, colors.callbackCodes[at]);
    // The document counts as modified as soon as the picker is opened for a slot, not when a
    // colour is picked, and only if slots belong to the document and colour changes count.
    if (colorState_.slotsInDocument && ColorChangesCount()) SetModified(true);
}

bool TOLMWin::IsColorWindowOpen() const {
    return colWin_ && !colWin_->IsHidden();
}

void TOLMWin::HideColorWindow() {
    if (IsColorWindowOpen()) colWin_->HideWindow();
}

void TOLMWin::CmColorSlot(int id) {
    EditColorSlot(id - CmColorSlotFirstId);
}

TColorRef TOLMWin::ItemColor(int index) const {
    // An item never disappears into the background on the screen.
    if (index == Colors().indices[0] && !print_.printing) index = index == 0 ? 1 : 0;
    return PaletteColor(index);
}

TColorRef TOLMWin::DeviceColor(int index, bool asItem) const {
    // Grey comes straight from the index, so asItem makes no difference on a printer without
    // colour.
    if (print_.printing && !PrintLayout().colorPrinter) return PaletteGrey(index);
    return asItem ? ItemColor(index) : PaletteColor(index);
}

// Passes indices 1..24 through where colour is available and gives 0 for anything else, including
// every index on a printer without colour.
int TOLMWin::DeviceColorIndex(int index) const {
    bool inColour = !print_.printing || PrintLayout().colorPrinter;
    return index >= 1 && index <= 24 && inColour ? index : 0;
}

std::string TOLMWin::ColorName(int index) {
    return PaletteColorName(index);
}

// --- number format --------------------------------------------------------------------------

std::string TOLMWin::FormatNumber(Real value) const {
    return FormatReal(value, FieldWidth(), Decimals());
}

void TOLMWin::SetFormatControls(bool scientific, bool fieldWidth, bool decimals) {
    TNumberFormat& f = NumberFormatState();
    f.offersScientific = scientific;
    f.offersFieldWidth = fieldWidth;
    f.offersDecimals = decimals;
}

// Widens the field until the decimals fit. With 3 decimals, a width of 1 becomes 5, or 12 in
// scientific form; a width of 20 stays 20. If the width is not offered, the given one is ignored
// and the smallest fitting width is used.
std::optional<int16_t> TOLMWin::NumberFormatWidth(long decimals, long width, bool offersWidth,
                                                  bool scientific) {
    if (decimals < 0 || decimals > MaxDecimals) return std::nullopt;
    if (offersWidth && width > MaxFieldWidth) return std::nullopt;
    long f = width;
    if (f < decimals + 2 || !offersWidth) f = decimals + 2;
    if (scientific && f < decimals + 9) f = decimals + 9;
    return static_cast<int16_t>(f);
}

void TOLMWin::CmNumberFormat() {
    TNumberFormat& format = NumberFormatState();
    std::string name;
    if (format.offersFieldWidth) name = "FW";
    name += format.offersScientific ? "DPSN" : "DP";
    // Without decimals to edit, the dialog name is "FW" whatever the other flags say; otherwise it
    // is one of FWDPSN, FWDP, DPSN and DP.
    if (!format.offersDecimals) name = "FW";
    std::string decimals = std::to_string(Decimals());
    std::string width = std::to_string(format.fieldWidth);
    // The dialog edits copies, so cancelling it or entering a refused number leaves the format as
    // it was.
    bool scientific = format.scientific, option2 = format.secondOption;
    TGenBoolDlg dialog(this, name, &scientific, &option2, FormatBufferBytes, &decimals, &width);
    dialog.AddNumberField(211, TNumberKind::Integer);
    dialog.AddNumberField(212, TNumberKind::Integer);
    if (dialog.Execute() != IdOk) return;
    long d = ParseInt32(decimals);
    long f = ParseInt32(width);
    std::optional<int16_t> stored = NumberFormatWidth(d, f, format.offersFieldWidth, scientific);
    if (!stored) {
        ShowError(CodeOutOfRange);
        return;
    }
    SetDecimals(static_cast<int16_t>(d));
    format.fieldWidth = *stored;
    format.scientific = scientific;
    format.secondOption = option2;
    NumberFormatChanged();
}

// --- other commands -------------------------------------------------------------------------

void TOLMWin::CmNew() {
    if (QuerySave()) NewDocument();
}

void TOLMWin::CmAnimationDelay() {
    int32_t value = options_.animationDelay;
    const int code =
        PromptInt(this, LoadString(StringInput), LoadString(DelayPromptString), 0, INT32_MAX, value);
    // Results other than 0 and "out of range" pass silently, with the old delay kept.
    if (code == 0)
        options_.animationDelay = value;
    else if (code == CodeOutOfRange)
        ShowError(code); // a negative delay is refused aloud, the old one kept
}

std::optional<std::pair<int, int>> TOLMWin::PictureSizePixels(Real widthCm, Real heightCm, int ppi) {
    // A NaN fails both comparisons and is refused like a size outside 0.5..27 cm.
    auto inRange = [](Real v) { return v >= MinPictureCm && v <= MaxPictureCm; };
    if (!inRange(widthCm) || !inRange(heightCm)) return std::nullopt;
    // At 96 pixels per inch, 10 by 5 cm gives 377.95 and 188.98, rounded to 378 by 189 pixels.
    return std::make_pair(RoundToInt(ppi * widthCm * InchesPerCm), RoundToInt(ppi * heightCm * InchesPerCm));
}

void TOLMWin::CmPictureSize() {
    int ppi = ScreenDescription().logPixelsX;
    // The resolution divides the client size below, so without one the command does nothing.
    if (ppi <= 0) return;
    TWindowRect client = ClientRect();
    std::string width = FormatReal(client.width * 2.54L / ppi, 4, 1);
    std::string height = FormatReal(client.height * 2.54L / ppi, 4, 1);
    TInp2Dlg dialog(this, LoadString(PictureCaptionString), "TWOINPUT", LoadString(PictureWidthString),
                    LoadString(PictureHeightString), &width, &height, PictureBufferBytes);
    dialog.AddNumberField(211, TNumberKind::Real);
    dialog.AddNumberField(212, TNumberKind::Real);
    if (dialog.Execute() != IdOk) return;
    std::optional<std::pair<int, int>> size =
        PictureSizePixels(ParseRealField(width).value_or(0), ParseRealField(height).value_or(0), ppi);
    if (!size) {
        ShowError(CodeCannotUnderstand);
        return;
    }
    // The frame around the client area is measured again after each step: the
    // menu bar may wrap to another number of lines when the width changes.
    TWindowRect frame = WindowRect();
    client = ClientRect();
    // Adds the frame's share to the wanted client width: a window 420 wide with a client area of
    // 400 needs 378 + 20 = 398. The height waits for the second step.
    MoveWindow({10, 10, size->first + frame.width - client.width, frame.height});
    frame = WindowRect();
    client = ClientRect();
    MoveWindow({10, 10, frame.width, size->second + frame.height - client.height});
}

void TOLMWin::CmCopyBitmap() {
    TBitmap bitmap(AreaWidth(), AreaHeight());
    // The device context ends with this statement, so it no longer refers to the bitmap when that
    // goes to the clipboard and is then moved away.
    if (std::unique_ptr<TDeviceContext> dc = MakeBitmapDc(bitmap)) {
        if (RenderToBitmap(dc.get())) DrawPrintFrame(*dc);
    }
    Clipboard::Empty();
    // Has to precede the move below, which leaves the local bitmap without its picture.
    Clipboard::SetBitmap(bitmap);
    copiedBitmap_ = std::move(bitmap);
    ShowError(CodeBitmapKept);
}

void TOLMWin::CmDrawInBlack() {
    colorState_.drawInBlack = !colorState_.drawInBlack;
    UpdateMenu(0);
}

void TOLMWin::CmColorChangesCount() {
    SetColorChangesCount(!ColorChangesCount());
    UpdateMenu(0);
}

void TOLMWin::CmMacroDefaults() {
    options_.macroDefaults = !options_.macroDefaults;
    UpdateMenu(0);
}

// --- long loops -----------------------------------------------------------------------------

int TOLMWin::PollKey() {
    std::optional<TKeyChord> key = PollKeyChord(*this);
    if (!key) return 0;
    if (std::optional<int> id = FindAccelerator(*key)) {
        // The command must not run inside the loop (it could close this window or
        // start another loop): it waits until the loop is over.
        pendingCommand_ = *id;
        SetTimer(PendingCommandTimer, 0);
        return PollKeyStop;
    }
    int code = key->key;
    if (code >= 'a' && code <= 'z') code -= 32;
    return code;
}

bool TOLMWin::RunPendingCommand() {
    KillTimer(PendingCommandTimer);
    if (!pendingCommand_) return false;
    int id = *pendingCommand_;
    // Emptied before the command runs, because the command may start another loop that parks a
    // command of its own.
    pendingCommand_.reset();
    // Nothing of the window is used after this call, since the command may close it.
    ChooseMenuItem(id);
    return true;
}

void TOLMWin::EvTimer(int id) {
    if (id != PendingCommandTimer) {
        TPreWin::EvTimer(id);
        return;
    }
    // Still inside a poll of the loop: wait for the loop to end.
    if (IsCollectingPolledKeys()) return;
    RunPendingCommand();
}

} // namespace kv
