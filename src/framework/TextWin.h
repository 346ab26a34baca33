#pragma once
// TTextWin: a window showing a plain Windows-1252 text in an editor (help texts,
// listings, tables, ".txt" files), with find, the clipboard and printing.
// TTextout: the printout of such a text, line by line and page by page.
//
// The text buffer mirrors the editor's text with CR LF line ends; the editor holds
// at most 64000 characters. A ".txt" file keeps the text followed by one zero byte;
// one that does not fit the editor, is no 8-bit text or holds characters that
// Windows-1252 lacks is refused, never cut or changed. A paste that would pass the
// limit is refused whole, with a message.
// Text windows are hidden, not destroyed, when the user closes them.

#include <string>
#include <string_view>

#include "framework/CommandIds.h"
#include "framework/FontWin.h"
#include "kernel/MessageCodes.h"
#include "kernel/Vec2.h"
#include "platform/TextEditControl.h"

namespace kv {

class TDeviceContext;

inline constexpr int TextControlId = 30;
// Most characters a text window holds.
inline constexpr int TextLimit = 64000;
// Longest search text (without the terminator).
inline constexpr int SearchTextMax = 255;

// Command ids of the text windows.
inline constexpr int CmTextHomeId = 53;
inline constexpr int CmTextFontId = 61;
inline constexpr int CmMinusSignId = 92;
inline constexpr int CmPrinterSetupId = 93;
inline constexpr int CmTextCutId = 96;
inline constexpr int CmTextPrintId = 97;
inline constexpr int CmTextPasteId = 99;
inline constexpr int CmTextSelectAllId = 119;
inline constexpr int CmTextHelpId = 351;
inline constexpr int CmFindId = 353;

// A text file's bytes as the window's Windows-1252 text. Bytes that are valid
// UTF-8 and not plain ASCII are read as UTF-8 (an incomplete sequence cut off at
// the end of a text with UTF-8 characters is dropped), anything else as
// Windows-1252. `lost` (when given) counts the characters that have no
// Windows-1252 byte; they become '?'.
std::string DecodeTextFile(std::string_view bytes, int* lost = nullptr);

class TTextWin : public TFontWin {
public:
    // The text is cut to 64000 characters; fontSlot is one of the ten font slots.
    TTextWin(TWindow* owner, std::string title, std::string fileName, std::string_view text, int fontSlot);

    TTextEditControl& Control() { return *control_; }
    const TTextEditControl& Control() const { return *control_; }
    int FontSlot() const { return fontSlot_; }

    // The text buffer (Windows-1252, CR LF line ends).
    const std::string& Buffer() const { return buffer_; }
    // Cuts the text to 64000 characters and at a zero byte; ShowText shows it.
    // (A text file that does not fit is refused when read, never cut.)
    void SetBuffer(std::string_view text);
    void CopyControlToBuffer();

    const std::string& SearchText() const { return searchText_; }
    void SetSearchText(std::string text);
    bool SearchFromHere() const { return searchFromHere_; }

    // The buffer into the editor: caret at 0, first line on top, modified mark cleared.
    virtual void ShowText();
    // Shows a text that is no file of the user's (a help text): the window takes
    // back the file name and title it was built with, unnamed and unmodified, so
    // that saving it asks for a name instead of overwriting the last file opened.
    void ShowUnnamedText(std::string_view text);
    // The slot's font into the editor.
    virtual void ApplyFont();
    // Searches from the selection (see the source); selects the match and scrolls its
    // line to the fourth visible line. False (selection at 0) when not found.
    bool Find(std::string_view text);

    // --- the document: a ".txt" file ---
    // The text stays in the window (its editor): the model is not used.
    int ReadBody(TDocumentModel& into) override;
    int ReadDocument() override;
    bool WriteBody() override;
    bool CanSave() override;
    bool CanSaveAs() override;
    void ClearModified() override;
    bool CanClose() override;
    // Typed changes count too: Open must not drop them without the question.
    bool QuerySave() override;
    // Closing from the title bar hides the window.
    void EvClose() override;
    void EvSize(int width, int height) override;

    // Prints the text on the current printer; an error code, 0 on success.
    int PrintText();

    // --- commands ---
    void CmHome();
    void CmTextFont();
    void CmMinusSign();
    void CmPrinterSetup();
    void CmCopy();
    void CmCut();
    void CmPaste();
    void CmPrint();
    void CmSelectAll();
    void CmHelp();
    void CmFind();
    void CmFindNext();
    void CeSelection(TCommandEnabler& ce);
    void CePaste(TCommandEnabler& ce);
    void CeFindNext(TCommandEnabler& ce);

protected:
    void SetupCommands(TCommandTable& table) override;
    void SetupWindow() override;

    std::string searchText_;
    std::string titleText_;
    std::string initialFileName_;
    TTextEditControl* control_; // a child window: deleted with this one
    int fontSlot_;
    std::string buffer_;
    bool searchFromHere_ = true;
};

// The printout of a text: lines end at CR LF, a lone CR or LF, or a form feed
// (which also ends the page); the text ends at its end or at a zero byte. A line
// wider than the page wraps after a blank (inside a word only when the word
// alone is too wide); each piece takes one printed line.
class TTextout {
public:
    // Margins in inches, at least 0.25 each.
    TTextout(std::string title, std::string_view text, const TLogFont& font, int pointSize, Real leftMargin,
             Real topMargin);

    // Measures the page on the device: 0, or 17 when not one line fits.
    int Layout(TDeviceContext& dc);
    int LinesPerPage() const { return linesPerPage_; }
    // Device pixels a printed line may take: from the left margin to as far
    // from the sheet's right edge; longer lines wrap as the window shows them.
    int LineWidth() const { return lineWidth_; }
    // Draws the next page (after Layout succeeded); true while another page follows.
    bool PrintPage(TDeviceContext& dc);
    bool HasMorePages() const { return position_ < text_.size(); }
    int PagesPrinted() const { return pages_; }
    // The whole text as one job on the current printer: 0, 11 without a
    // printer, 17 when the margins leave no room (nothing is printed then).
    int Print();

private:
    std::string title_;
    std::string_view text_;
    TLogFont font_;
    int pointSize_;
    Real left_, top_;
    size_t position_ = 0;
    int linesPerPage_ = 0;
    int lineHeight_ = 1;
    int lineWidth_ = 1;
    int x_ = 0, y_ = 0;
    int pages_ = 0;
};

} // namespace kv
