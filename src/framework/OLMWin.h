#pragma once
// TOLMWin: the level at which a document window becomes a window kind. It owns the
// kind's binary settings file, the built-in help texts and the help window, the
// document's notepad, the colour picker for the colour slots, the print state and
// the printing virtuals, the number-format options, the device-colour rules used
// when printing, the key poll of long loops and the skeleton of reading a document.
// It answers the commands every window kind puts into its own menu (fonts, colours,
// help, New, decimals, animation delay, picture size, bitmap copy, option toggles).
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

#include "framework/KindSettings.h"
#include "framework/PreWin.h"
#include "framework/TextWin.h" // CmPrinterSetupId
#include "platform/Bitmap.h"
#include "platform/DcTypes.h"

namespace kv {

class TColWin;
class TDeviceContext;
class TNoteWin;

// Commands of this level (fonts 60..69 come from TFontWin).
inline constexpr int CmNumberFormatId = 105;
inline constexpr int CmAnimationDelayId = 112;
inline constexpr int CmPictureSizeId = 90;
inline constexpr int CmCopyBitmapId = 310;
inline constexpr int CmDrawInBlackId = 221;
inline constexpr int CmColorChangesCountId = 56;
inline constexpr int CmMacroDefaultsId = 49;
inline constexpr int CmNewId = 78;
inline constexpr int CmNotepadId = 75;
inline constexpr int CmMainHelpId = 354;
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

// Error codes of this level.
inline constexpr int CodeCannotUnderstand = 1; // message 401
inline constexpr int CodeLowMemory = 3;        // message 403
inline constexpr int CodeOutOfRange = 17;      // message 417
inline constexpr int CodeBitmapKept = 22;      // message 422

class TOLMWin : public TPreWin {
    friend class TOLMPrintout; // reads the print state and the names of a simultaneous print

public:
    TOLMWin(TWindow* owner, std::string title);
    ~TOLMWin() override;

    // --- settings file ---
    // The kind's settings file: true when it was read and applied. False when
    // reading is off, there is no name or no file, or the file was refused (another
    // kind, damaged): the defaults then stay and SettingsReadCode says why.
    virtual bool ReadSettings();
    // Writes the settings file (nothing when writing is off or there is no name);
    // true when it was written.
    virtual bool WriteSettings();
    bool SettingsWereRead() const { return settingsWereRead_; }
    // A refused settings file (another kind, damaged) is reported here: 0 when the
    // last ReadSettings read the file, 2 without a file, 11 when refused.
    uint16_t SettingsReadCode() const { return settingsReadCode_; }
    bool ReadSettingsOn() const { return readSettings_; }
    void SetReadSettings(bool on) { readSettings_ = on; }
    bool WriteSettingsOn() const { return writeSettings_; }
    void SetWriteSettings(bool on) { writeSettings_ = on; }
    const std::string& SettingsName() const { return settingsName_; }
    void SetSettingsName(std::string name) { settingsName_ = std::move(name); }
    // The arrays of the settings file; subclasses copy their own values in before
    // the file is written (override StoreKindSettings) and take them out after it
    // was read (override TakeKindSettings).
    TKindSettings& KindSettings() { return kindSettings_; }
    const TKindSettings& KindSettings() const { return kindSettings_; }

    // --- help ---
    // Shows the named help text (up to "???" and 64000 characters) in the help
    // window, searching `search` when it is not empty; 411 when there is no such text.
    void ShowHelpText(std::string_view resourceName, std::string_view search = {});
    TTextWin* HelpWindow() const { return helpWin_.get(); }
    const std::string& MainHelpName() const { return mainHelpName_; }
    void SetMainHelpName(std::string name) { mainHelpName_ = std::move(name); }
    void SetHelpSectionName(int section, std::string name);
    const std::string& HelpSectionName(int section) const { return helpSectionNames_.at(section); }

    // --- notepad ---
    bool HasNotepad() const { return hasNotepad_; }
    // Before set-up (the launcher decides).
    void SetHasNotepad(bool on) { hasNotepad_ = on; }
    TNoteWin* Notepad() const { return noteWin_.get(); }
    // The notes block on the open file.
    bool WriteNotes();
    // 0, or 11 for a notes block that does not fit (the notepad stays as it was).
    int ReadNotes();

    // --- colours ---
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
    const std::array<int16_t, ItemColorCount>& ItemColors() const { return itemColors_; }
    void SetItemColor(int i, int16_t index) { itemColors_.at(i) = index; }

    // --- number format and options ---
    // FormatReal with the window's field width and decimals.
    std::string FormatNumber(Real value) const;
    bool ScientificNotation() const { return scientific_; }
    void SetScientificNotation(bool on) { scientific_ = on; }
    bool SecondFormatOption() const { return formatOption2_; }
    void SetFormatControls(bool scientific, bool fieldWidth, bool decimals);
    bool ColorChangesCount() const { return colorChangesCount_; }
    void SetColorChangesCount(bool on) { colorChangesCount_ = on; }
    bool ColorSlotsInDocument() const { return colorSlotsInDocument_; }
    void SetColorSlotsInDocument(bool on) { colorSlotsInDocument_ = on; }
    bool DrawInBlack() const { return drawInBlack_; }
    bool MacroWindowsUseDefaults() const { return macroDefaults_; }
    int32_t AnimationDelay() const { return animationDelay_; }
    void SetAnimationDelay(int32_t ms) { animationDelay_ = ms; }
    int16_t MouseMode() const { return mouseMode_; }
    void SetMouseMode(int16_t mode) { mouseMode_ = mode; }
    bool FirstPaint() const { return firstPaint_; }
    bool AnimationRunning() const { return animationRunning_; }
    void SetAnimationRunning(bool on) { animationRunning_ = on; }
    bool EraseOnRead() const { return eraseOnRead_; }
    void SetEraseOnRead(bool on) { eraseOnRead_ = on; }
    bool RedrawMenuOnRead() const { return redrawMenuOnRead_; }
    void SetRedrawMenuOnRead(bool on) { redrawMenuOnRead_ = on; }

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
    bool IsPrinting() const { return printing_; }
    void SetPrinting(bool on) { printing_ = on; }
    bool IsScaledDevice() const { return scaledDevice_; }
    void SetScaledDevice(bool on) { scaledDevice_ = on; }
    int16_t DeviceScaleMultiplier() const { return deviceScale_; }
    void SetDeviceScaleMultiplier(int16_t m) { deviceScale_ = m; }
    int16_t PrintLineThickness() const { return printLineThickness_; }
    void SetPrintLineThickness(int16_t t) { printLineThickness_ = t; }
    Real DeviceCharRatio() const { return deviceCharRatio_; }
    int32_t DeviceVertPpi() const { return deviceVertPpi_; }
    bool IsSimultaneousPrint() const { return simultaneous_; }
    int16_t PrintDocumentCount() const { return printDocCount_; }
    bool HasPrinter() const { return hasPrinter_; }
    // The bitmap last copied to the clipboard (kept until the window goes).
    const TBitmap* CopiedBitmap() const { return copiedBitmap_ ? &*copiedBitmap_ : nullptr; }

    // --- documents ---
    // Starts a document file for writing with header and style block (kind <= 0:
    // the window's own kind); false (nothing written) when it cannot be created.
    bool OpenDocumentForWrite(const std::string& fileName, int32_t kind = 0);
    // Opens the file of the dialog data and reads header and style block, which are
    // checked in full before anything is applied: the version read, or 0 (file closed,
    // nothing of the window changed). The background picture is dropped once the
    // file could be opened.
    int32_t OpenDocumentForRead();
    // Header and style block on the open file (kind <= 0: the window's own kind).
    void WriteHeader(int32_t kind = 0);
    // Header and style block from the open file, applied only when both are sound:
    // the version, or 0 (the file is then closed and nothing changed).
    int32_t ReadHeader();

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
    // Draws the whole picture for one printed document; base: true when dc exists.
    virtual bool RenderForPrint(TDeviceContext* dc);
    // Draws the picture into a memory context; base: true when dc exists.
    virtual bool RenderToBitmap(TDeviceContext* dc);
    // Opens a document by name without dialogs (simultaneous printing); 0 or a code.
    virtual int OpenByName(const std::string& name);
    // Printed width of the drawing, inches.
    virtual Real PrintWidth() const;
    // The New command's work after the save question.
    virtual void NewDocument();
    // Subclass hooks around the settings file: copy own values into the arrays
    // before writing, take them out after reading.
    virtual void StoreKindSettings();
    virtual void TakeKindSettings();

    int ReadDocument() override;
    // The whole header and style block are checked before anything of the window changes.
    int CheckDocumentFile() override;
    bool Save() override;
    void UpdateMenu(int redraw) override;
    void ColorChanged(int32_t code) override;
    void Paint(TDeviceContext& dc) override;

    // --- printing helpers ---
    // Device character-height ratio and vertical pixels per inch of a device.
    void MeasureDeviceScale(TDeviceContext& dc);
    // on: fonts sized for `pixelsPerInch` (the screen fonts kept aside); off: back.
    void ScaleFonts(bool on, int pixelsPerInch);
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
    void CeDrawInBlack(TCommandEnabler& ce) { ce.SetCheck(drawInBlack_); }
    void CeColorChangesCount(TCommandEnabler& ce) { ce.SetCheck(colorChangesCount_); }
    void CeMacroDefaults(TCommandEnabler& ce) { ce.SetCheck(macroDefaults_); }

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

    // Placement, colour-changes option and print layout of a header, fonts and colour
    // slots (and any palette bytes) of a style block.
    void ApplyHeaderAndStyle(const TDocHeader& header, const TDocStyleBlock& style);
    // The placement a header records: the last normal geometry and the maximised state.
    TWinPlacement CurrentPlacement() const;

    // --- fields, in the order the window kinds know them ---
    int16_t printDocCount_ = 1;
    std::array<int16_t, ItemColorCount> itemColors_ = DefaultItemColors;
    int16_t printLineThickness_ = 0;
    int16_t deviceScale_ = 1;
    int16_t mouseMode_ = 0;
    int32_t animationDelay_ = 0;
    bool printing_ = false;
    Real deviceCharRatio_ = 1.0L;
    int32_t deviceVertPpi_ = 72;
    bool colorSlotsInDocument_ = true;
    bool readSettings_ = true;
    bool writeSettings_ = true;
    bool settingsWereRead_ = false;
    bool eraseOnRead_ = true;
    bool redrawMenuOnRead_ = false;
    bool simultaneous_ = false;
    bool colorChangesCount_ = true;
    bool drawInBlack_ = false;
    bool scaledDevice_ = false;
    bool scientific_ = false;
    bool formatOption2_ = false;
    bool offersScientific_ = false;
    bool offersFieldWidth_ = false;
    bool offersDecimals_ = true;
    bool macroDefaults_ = true;
    bool firstPaint_ = true;
    bool animationRunning_ = false;
    // Stands for the printer object: the platform prints on its current printer.
    bool hasPrinter_ = true;
    // Top-level windows of their own that live as long as this window.
    std::unique_ptr<TColWin> colWin_;   // created on first use
    std::unique_ptr<TTextWin> helpWin_; // created at set-up
    std::unique_ptr<TNoteWin> noteWin_; // only with a notepad
    bool hasNotepad_ = false;
    std::vector<std::string> simultaneousNames_; // only during simultaneous printing
    std::optional<TBitmap> copiedBitmap_;
    TKindSettings kindSettings_;
    int32_t devicePpiX_ = 0, devicePpiY_ = 0;
    int32_t deviceOffsetX_ = 0, deviceOffsetY_ = 0;

    uint16_t settingsReadCode_ = 2;
    std::optional<int> pendingCommand_;
};

} // namespace kv
