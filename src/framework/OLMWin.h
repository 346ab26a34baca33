#pragma once
// TOLMWin: the level at which a document window becomes a window kind. It owns the
// kind's binary settings file, the built-in help texts and the help window, the
// document's notepad, the colour picker for the colour slots, the print state and
// the printing virtuals, the number-format options, the device-colour rules used
// when printing, the key poll of long loops and the skeleton of reading a document.
// It answers the commands every window kind puts into its own menu (fonts, colours,
// help, New, decimals, animation delay, picture size, bitmap copy, option toggles).
//
// Each concern keeps its state in a small struct below; window kinds read it through
// the accessors and change it through the operations.
//
// The launcher's hidden framework window is a plain TOLMWin.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "framework/ColWin.h"
#include "framework/CommandIds.h"
#include "framework/KindSettings.h"
#include "framework/OLMPrint.h"
#include "framework/PreWin.h"
#include "framework/TextWin.h" // CmPrinterSetupId
#include "kernel/MessageCodes.h"
#include "platform/Bitmap.h"
#include "platform/DcTypes.h"

namespace kv {

class TDeviceContext;
class TNoteWin;

// Commands of this level (fonts 60..69 come from TFontWin).
inline constexpr int CmNumberFormatId = 105;
inline constexpr int CmAnimationDelayId = 112;
inline constexpr int CmPictureSizeId = 90;
inline constexpr int CmCopyBitmapId = 310;
inline constexpr int CmDrawInBlackId = 221;
inline constexpr int CmColorChangesCountId = 56;
inline constexpr int CmNewId = 78;
inline constexpr int CmNotepadId = 75;
inline constexpr int CmHelpSectionFirstId = 330; // 330..342: help sections 0..12
inline constexpr int CmHelpSectionLastId = 342;
inline constexpr int CmColorSlotFirstId = 200; // 200..214: colour slots 0..14
inline constexpr int CmColorSlotLastId = 214;
// Printing.
inline constexpr int CmPrintId = 303;
inline constexpr int CmSimultaneousPrintId = 307;

inline constexpr int MaxSimultaneousDocuments = 12;
// A help text is shown up to its first "???" and at most this many characters.
inline constexpr size_t HelpTextMaxChars = 64000;
// What PollKey returns when an accelerator ended the loop.
inline constexpr int PollKeyStop = 'S';

// The print job and the device being drawn on.
struct TPrintState {
    int16_t documentCount = 1;
    bool printing = false; // while a document is drawn for the printer
    bool simultaneous = false;
    std::vector<std::string> simultaneousNames; // only during simultaneous printing
    TPrintDevice device;
    Real charRatio = 1.0L; // character height on the device / on the screen
    int32_t vertPpi = 72;
    // The share of their point size at which texts print: below 1 when the picture
    // prints smaller than the screen shows it, so that texts keep their place on it.
    Real textScale = 1.0L;
    // Device pixels of the printed picture per pixel of the screen's.
    Real pictureScale = 1.0L;
    int16_t lineThickness = 0; // pixels added to the frame pen
    int16_t scaleMultiplier = 1;
    bool scaledDevice = false; // pen widths are multiplied by the scale multiplier
    // Stands for the printer object: the platform prints on its current printer.
    bool hasPrinter = true;
};

// The kind's settings file.
struct TSettingsFileState {
    std::string name;
    bool read = true;
    bool write = true;
    bool wereRead = false;
    uint16_t readCode = 2; // why the last read did not apply the file
    TKindSettings arrays;
};

// The built-in help texts the window shows.
struct THelpState {
    std::string mainName;
    std::array<std::string, 13> sectionNames;
};

// Colours beyond the document's slots.
struct TColorState {
    std::array<int16_t, ItemColorCount> itemColors = DefaultItemColors;
    bool slotsInDocument = true; // editing a slot can mark the document modified
    bool drawInBlack = false;
};

// Options of the window that are neither document nor settings-file content.
struct TWindowOptions {
    int32_t animationDelay = 0; // milliseconds
    int16_t mouseMode = 0;
    bool macroDefaults = true;
    bool firstPaint = true; // until the window first shows on the screen
    bool animationRunning = false;
    bool eraseOnRead = true;
    bool redrawMenuOnRead = false;
};

class TOLMWin : public TPreWin {
public:
    TOLMWin(TWindow* owner, std::string title, std::unique_ptr<TDocumentModel> model = nullptr);
    ~TOLMWin() override;

    // --- settings file ---
    // The kind's settings file: true when it was read and applied. False when
    // reading is off, there is no name or no file, or the file was refused (another
    // kind, damaged): the defaults then stay and SettingsReadCode says why.
    virtual bool ReadSettings();
    // Writes the settings file (nothing when writing is off or there is no name);
    // true when it was written.
    virtual bool WriteSettings();
    const TSettingsFileState& SettingsFile() const { return settings_; }
    bool SettingsWereRead() const { return settings_.wereRead; }
    // A refused settings file (another kind, damaged) is reported here: 0 when the
    // last ReadSettings read the file, 2 without a file, 11 when refused.
    uint16_t SettingsReadCode() const { return settings_.readCode; }
    bool ReadSettingsOn() const { return settings_.read; }
    void SetReadSettings(bool on) { settings_.read = on; }
    bool WriteSettingsOn() const { return settings_.write; }
    void SetWriteSettings(bool on) { settings_.write = on; }
    const std::string& SettingsName() const { return settings_.name; }
    void SetSettingsName(std::string name) { settings_.name = std::move(name); }
    // The arrays of the settings file; subclasses copy their own values in before
    // the file is written (override StoreKindSettings) and take them out after it
    // was read (override TakeKindSettings).
    TKindSettings& KindSettings() { return settings_.arrays; }
    const TKindSettings& KindSettings() const { return settings_.arrays; }

    // --- help ---
    // Shows the named help text (up to "???" and 64000 characters) in the help
    // window, searching `search` when it is not empty; 411 when there is no such text.
    void ShowHelpText(std::string_view resourceName, std::string_view search = {});
    TTextWin* HelpWindow() const { return helpWin_.get(); }
    const std::string& MainHelpName() const { return help_.mainName; }
    void SetMainHelpName(std::string name) { help_.mainName = std::move(name); }
    void SetHelpSectionName(int section, std::string name);
    const std::string& HelpSectionName(int section) const { return help_.sectionNames.at(section); }

    // --- notepad ---
    bool HasNotepad() const { return hasNotepad_; }
    // Before set-up (the launcher decides).
    void SetHasNotepad(bool on) { hasNotepad_ = on; }
    TNoteWin* Notepad() const { return noteWin_.get(); }
    // The notes block on the open file: the notepad's text.
    bool WriteNotes();
    // The notepad's text into the model, as a save keeps it (no notepad: nothing).
    void StoreNotes();
    // The notes block from the open file into the model being read: 0, or 11 for a
    // block that does not fit.
    int ReadNotes(TDocumentModel& into);

    // --- colours ---
    // The picker on a value found at each use (a value of the document: see TColWin).
    void OpenColorWindow(std::string title, TColWin::TColorPlace place, int32_t callbackCode);
    // The picker on a value its owner keeps in place while it is edited (a dialog's).
    void OpenColorWindow(std::string title, int16_t* paletteIndex, int32_t callbackCode);
    void EditColorSlot(int slot);
    bool IsColorWindowOpen() const;
    void HideColorWindow();
    TColWin* ColorWindow() const { return colWin_.get(); }
    // The colour of an item: never the background's colour on the screen.
    TColorRef ItemColor(int index) const;
    // The colour on the current device: grey levels while printing in black and white.
    TColorRef DeviceColor(int index, bool asItem) const;
    int DeviceColorIndex(int index) const;
    // String 30 + index.
    static std::string ColorName(int index);
    const TColorState& ColorState() const { return colorState_; }
    const std::array<int16_t, ItemColorCount>& ItemColors() const { return colorState_.itemColors; }
    void SetItemColor(int i, int16_t index) { colorState_.itemColors.at(i) = index; }

    // --- number format and options ---
    // FormatReal with the window's field width and decimals.
    std::string FormatNumber(Real value) const;
    bool ScientificNotation() const { return NumberFormat().scientific; }
    void SetScientificNotation(bool on) { NumberFormatState().scientific = on; }
    bool SecondFormatOption() const { return NumberFormat().secondOption; }
    void SetFormatControls(bool scientific, bool fieldWidth, bool decimals);
    // Header option: whether editing colours marks the document modified.
    bool ColorChangesCount() const { return Model().colorChangesCount; }
    void SetColorChangesCount(bool on) { Model().colorChangesCount = on; }
    bool ColorSlotsInDocument() const { return colorState_.slotsInDocument; }
    void SetColorSlotsInDocument(bool on) { colorState_.slotsInDocument = on; }
    bool DrawInBlack() const { return colorState_.drawInBlack; }
    const TWindowOptions& Options() const { return options_; }
    bool MacroWindowsUseDefaults() const { return options_.macroDefaults; }
    int32_t AnimationDelay() const { return options_.animationDelay; }
    void SetAnimationDelay(int32_t ms) { options_.animationDelay = ms; }
    int16_t MouseMode() const { return const_cast<TOLMWin*>(this)->MouseModePlace(); }
    void SetMouseMode(int16_t mode) { MouseModePlace() = mode; }
    bool FirstPaint() const { return options_.firstPaint; }
    bool AnimationRunning() const { return options_.animationRunning; }
    void SetAnimationRunning(bool on) { options_.animationRunning = on; }
    bool EraseOnRead() const { return options_.eraseOnRead; }
    void SetEraseOnRead(bool on) { options_.eraseOnRead = on; }
    bool RedrawMenuOnRead() const { return options_.redrawMenuOnRead; }
    void SetRedrawMenuOnRead(bool on) { options_.redrawMenuOnRead = on; }

    // --- long loops ---
    // 0 without a key; PollKeyStop when the key is an accelerator of this window
    // (its command runs once the loop has returned to the event loop); otherwise
    // the key code, letters as upper-case codes.
    int PollKey();
    // The command an accelerator asked for during a long loop, not yet run.
    std::optional<int> PendingCommand() const { return pendingCommand_; }
    // Runs the pending command now (the loop has ended); true when one ran.
    bool RunPendingCommand();

    // --- printing state ---
    const TPrintState& PrintState() const { return print_; }
    bool IsPrinting() const { return print_.printing; }
    void SetPrinting(bool on) { print_.printing = on; }
    bool IsScaledDevice() const { return print_.scaledDevice; }
    void SetScaledDevice(bool on) { print_.scaledDevice = on; }
    int16_t DeviceScaleMultiplier() const { return print_.scaleMultiplier; }
    void SetDeviceScaleMultiplier(int16_t m) { print_.scaleMultiplier = m; }
    int16_t PrintLineThickness() const { return const_cast<TOLMWin*>(this)->PrintThicknessPlace(); }
    void SetPrintLineThickness(int16_t t) { PrintThicknessPlace() = t; }
    Real DeviceCharRatio() const { return print_.charRatio; }
    int32_t DeviceVertPpi() const { return print_.vertPpi; }
    // The text scale measured for the device, applied while printing only.
    Real PrintTextScale() const { return print_.textScale; }
    // The printed picture's size to the screen's, measured for the device; 1 unless
    // printing.
    Real PrintPictureScale() const { return print_.printing ? print_.pictureScale : 1.0L; }
    // The height of a font of `points` points printed at `pixelsPerInch` (negative:
    // a character height), at the print's text scale.
    int32_t PrintedFontHeight(int32_t points, int pixelsPerInch) const;
    // A screen length `screenPixels` long near a text (a label's offset from its
    // point) on the device, at the print's text scale; `devicePixelsPerPixel` is the
    // device's size of a screen pixel at the texts' point size.
    int32_t PrintedTextOffset(int32_t screenPixels, int32_t devicePixelsPerPixel) const;
    // What the printout read of the device it draws on.
    void SetPrintDevice(const TPrintDevice& device) { print_.device = device; }
    bool IsSimultaneousPrint() const { return print_.simultaneous; }
    int16_t PrintDocumentCount() const { return print_.documentCount; }
    // The documents the next printout puts on one sheet, each drawn from its file;
    // none: the window's own document alone.
    void SetSimultaneousDocuments(std::vector<std::string> names);
    bool HasPrinter() const { return print_.hasPrinter; }
    // The bitmap last copied to the clipboard (kept until the window goes).
    const TBitmap* CopiedBitmap() const { return copiedBitmap_ ? &*copiedBitmap_ : nullptr; }

    // --- documents ---
    // Starts a document file for writing with header and style block (kind <= 0:
    // the window's own kind); false (nothing written) when it cannot be created.
    bool OpenDocumentForWrite(const std::string& fileName, int32_t kind = 0);
    // Opens the file the model is read from and reads header and style block into
    // it, both checked in full: the version read, or 0 (file closed). A file the open
    // command checked gives the header and style block it read.
    int32_t OpenDocumentForRead(TDocumentModel& into);
    // Header and style block on the open file (kind <= 0: the window's own kind).
    void WriteHeader(int32_t kind = 0);
    // The same on any writer, with the window's place given.
    void WriteHeaderTo(TBinaryWriter& w, int32_t kind, const TWinPlacement& placement);
    // Header and style block from the open file into the model, only when both are
    // sound: the version, or 0 (the file is then closed and the model unchanged).
    int32_t ReadHeader(TDocumentModel& into);
    // Reads the named document into a blank model and checks it whole: 0 and the
    // model, or the error code. Nothing of the window changes either way.
    int ReadModel(const std::string& fileName, std::unique_ptr<TDocumentModel>* model);
    // Makes a model read from a file the window's document (its palette bytes, notes,
    // protection and picture with it); the colour picker follows its slot.
    void CommitModel(std::unique_ptr<TDocumentModel> model);

    // What a document brings of its own to its printout: its number format and the
    // print line thickness.
    struct TDocumentPrintValues {
        int16_t decimals = 5;
        int16_t fieldWidth = 7;
        int16_t thickness = 0;
    };
    // The values a model read from a file keeps; none when it keeps none (the
    // window's then serve). Base: none.
    virtual std::optional<TDocumentPrintValues> DocumentPrintValues(const TDocumentModel& model) const;

    // Lends a model to the window while it draws it (printing several documents):
    // its palette bytes and its print values apply meanwhile; the window's own model,
    // values and the palette come back when the loan ends. A null model lends nothing.
    class TModelLoan {
    public:
        TModelLoan(TOLMWin& window, std::unique_ptr<TDocumentModel> model);
        ~TModelLoan();
        TModelLoan(const TModelLoan&) = delete;
        TModelLoan& operator=(const TModelLoan&) = delete;

    private:
        TOLMWin& window_;
        std::unique_ptr<TDocumentModel> own_;
        TPalette25 palette_;
        std::optional<TDocumentPrintValues> ownValues_;
    };

    // --- virtual operations of window kinds ---
    void ClearDocument() override;
    // Prints the window.
    virtual void Print();
    // After the Decimals command.
    virtual void NumberFormatChanged();
    // Greys or enables the window's menu items (base: runs the enablers).
    virtual void UpdateMenuEnables();
    // Asks the notepad, then the save question.
    bool CanClose() override;
    // Notes typed since the last save count as a change of the document.
    bool QuerySave() override;
    // The drawing area changed size or offset for a device.
    virtual void AreaChanged();
    // Back to the screen after printing or export.
    virtual void RestoreScreenArea();
    // Draws the whole picture of the window's model for one printed document; base:
    // true when dc exists.
    virtual bool RenderForPrint(TDeviceContext* dc);
    // Draws the picture into a memory context; base: true when dc exists.
    virtual bool RenderToBitmap(TDeviceContext* dc);
    // Opens a document by name without dialogs; 0, or the code with nothing changed.
    virtual int OpenByName(const std::string& name);
    // Printed width of the drawing, inches.
    virtual Real PrintWidth() const;
    // The New command's work after the save question.
    virtual void NewDocument();
    // Subclass hooks around the settings file: copy own values into the arrays
    // before writing, take them out after reading.
    virtual void StoreKindSettings();
    virtual void TakeKindSettings();
    // After the body was read: checks across the model's parts and derives what the
    // file does not store; a code refuses the file. Base: 0.
    virtual int CompleteModel(TDocumentModel& model);

    int ReadDocument() override;
    bool Save() override;
    void UpdateMenu(int redraw) override;
    void ColorChanged(int32_t code) override;
    void EvFirstShown() override;

    // --- printing helpers ---
    // Device character-height ratio and vertical pixels per inch of a device, and the
    // print's text scale: the drawing area against the screen's (the client area).
    void MeasureDeviceScale(TDeviceContext& dc);
    // on: fonts sized for `pixelsPerInch` at the print's text scale (the screen fonts
    // kept aside); off: back.
    void ScaleFonts(bool on, int pixelsPerInch);
    // The print's text scale while printing, else 1.
    Real ActiveTextScale() const;
    // The border of the drawing area when the print frame is on.
    void DrawPrintFrame(TDeviceContext& dc);
    void CheckMenu(int id, bool on) { CheckMenuItem(id, on); }

    // --- commands ---
    void CmNew();
    void CmNumberFormat();
    void CmAnimationDelay();
    void CmPictureSize();
    void CmCopyBitmap();
    void CmDrawInBlack();
    void CmColorChangesCount();
    void CmMacroDefaults();
    void CmNotepad();
    void CmMainHelp();
    void CmHelpSection(int id);
    void CmColorSlot(int id);
    void CmPrint();
    void CmSimultaneousPrint();
    void CmPrinterSetup();
    void CmPrintFormat() override;
    void CeNotepad(TCommandEnabler& ce) { ce.Enable(hasNotepad_); }
    void CeDrawInBlack(TCommandEnabler& ce) { ce.SetCheck(colorState_.drawInBlack); }
    void CeColorChangesCount(TCommandEnabler& ce) { ce.SetCheck(ColorChangesCount()); }
    void CeMacroDefaults(TCommandEnabler& ce) { ce.SetCheck(options_.macroDefaults); }

    // The picture size dialog's result for a screen of `ppi` pixels per inch: the
    // client width and height in pixels, or nothing when a size is off [0.5, 27] cm.
    static std::optional<std::pair<int, int>> PictureSizePixels(Real widthCm, Real heightCm, int ppi);
    // The Decimals dialog's rule: the field width stored for decimals d, asked width
    // f, or nothing (417) when d or f are out of range.
    static std::optional<int16_t> NumberFormatWidth(long decimals, long width, bool offersWidth,
                                                    bool scientific);

protected:
    void SetupCommands(TCommandTable& table) override;
    void SetupWindow() override;
    void CleanupWindow() override;
    void EvTimer(int id) override;

    // The placement a header records: the last normal geometry and the maximised state.
    TWinPlacement CurrentPlacement() const;

private:
    // The open document's print thickness and mouse mode when it keeps them, else the
    // window's own (its print state, its options).
    int16_t& PrintThicknessPlace() {
        int16_t* kept = Model().KeptNumbers().printThickness;
        return kept ? *kept : print_.lineThickness;
    }
    int16_t& MouseModePlace() {
        int16_t* kept = Model().KeptNumbers().mouseMode;
        return kept ? *kept : options_.mouseMode;
    }

    TPrintState print_;
    TSettingsFileState settings_;
    THelpState help_;
    TColorState colorState_;
    TWindowOptions options_;
    // Top-level windows of their own that live as long as this window.
    std::unique_ptr<TColWin> colWin_;   // created on first use
    std::unique_ptr<TTextWin> helpWin_; // created at set-up
    std::unique_ptr<TNoteWin> noteWin_; // only with a notepad
    bool hasNotepad_ = false;
    std::optional<TBitmap> copiedBitmap_;
    std::optional<int> pendingCommand_;
};

// One sheet of a window's print job: the window's own document, or (simultaneous
// printing) each document of the window's list loaded in turn.
class TOLMPrintout {
public:
    TOLMPrintout(std::string title, TOLMWin* window);

    const std::string& Title() const { return title_; }
    // Draws the sheet on the device; false when a document could not be drawn (the
    // job is then given up). Documents that could not be read are left out and counted.
    bool PrintPage(TDeviceContext& dc);
    int UnreadDocuments() const { return unread_; }
    // A whole job on the current printer: 0, or 11 when the printer could not be
    // used or a document could not be drawn (nothing is printed then).
    int Print();

private:
    std::string title_;
    TOLMWin* window_;
    int unread_ = 0;
};

} // namespace kv
