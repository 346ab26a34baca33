#pragma once
// TTextEditControl: a plain multi-line text editor filling part of a window. Like
// every window here it works before Create(): it then keeps its text, modified
// mark, selection, font and first visible line itself, and hands them to the
// native editor when that is made (and takes them back when it goes).
//
// Texts are Windows-1252 bytes. Inside the control a line ends with one
// character, so positions (selections, searches, lines) count a line end as one:
// PlainText() shows the text as the control counts it ('\n' line ends). Text()
// gives it back with CR LF line ends, as text files keep them. SetText takes
// CR LF, a lone LF or a lone CR as a line end.

#include <functional>
#include <string>
#include <string_view>

#include "kernel/LogFont.h"
#include "platform/Window.h"

namespace kv {

class TTextEditControl : public TWindow {
public:
    TTextEditControl(TWindow* parent, int id);
    ~TTextEditControl() override;

    int Id() const { return id_; }

    // --- text ---
    // A new text: caret at 0, first line at the top, modified mark cleared.
    void SetText(std::string_view bytes);
    // CR LF line ends.
    std::string Text() const;
    // '\n' line ends; one byte per position.
    std::string PlainText() const;
    int TextLength() const;
    // Characters typed or pasted that have no Windows-1252 byte (Text() gives '?' for each).
    int CharactersWithoutCp1252() const;
    // Most characters the user may type or paste (0: no limit); SetText cuts a longer text.
    void SetLimit(int characters);
    int Limit() const { return limit_; }
    bool IsModified() const;
    void SetModified(bool on);

    // --- selection and clipboard ---
    // The caret is at the end; start <= end.
    void GetSelection(int* start, int* end) const;
    // Positions outside the text are moved to its ends.
    void SetSelection(int start, int end);
    bool HasSelection() const;
    // CR LF line ends.
    std::string SelectedText() const;
    // Puts the bytes in place of the selection (any line ends), caret after them; marks the text modified.
    void ReplaceSelection(std::string_view bytes);
    void Copy() const;
    void Cut();
    // The clipboard's text in place of the selection. A text that would pass the
    // limit is not pasted at all (not cut): the refusal handler is called and the
    // answer is false.
    bool Paste();
    // Whether `characters` fit in place of the selection under the limit; calls the
    // refusal handler when not. The editor's own paste and drops ask it too.
    bool AcceptsPaste(int characters);
    void SetPasteRefusedHandler(std::function<void()> handler) { pasteRefused_ = std::move(handler); }
    static bool ClipboardHasText();

    // --- search: the first position at or after `from` where the needle stands,
    // compared without regard to case (Windows-1252 letters, accented ones too);
    // -1 when there is none. With wrap, the search goes on from the start of the text.
    int Find(std::string_view needle, int from, bool wrap = false) const;

    // --- lines (paragraphs: text between line ends) ---
    int LineCount() const;
    int LineFromPosition(int position) const;
    int FirstVisibleLine() const;
    // Makes `line` the first visible line as far as the text allows.
    void ScrollToLine(int line);

    // --- font ---
    void SetFont(const TLogFont& font);
    const TLogFont& Font() const { return font_; }

protected:
    QWidget* CreateWidget(QWidget* parentWidget) override;
    void SetupWindow() override;
    void CleanupWindow() override;
    void WidgetDestroyed() override;

private:
    struct TNative;
    void TakeStateFromWidget();
    void EnforceLimit(int position, int added);

    int id_;
    // The state while there is no native editor.
    std::string text_; // '\n' line ends
    bool modified_ = false;
    int selStart_ = 0, selEnd_ = 0;
    int topLine_ = 0;
    int limit_ = 0;
    TLogFont font_;
    bool hasFont_ = false;
    std::function<void()> pasteRefused_;
    std::unique_ptr<TNative> native_;
};

// Lower-case form of a Windows-1252 byte (A-Z, the accented capitals, Š Œ Ž Ÿ).
unsigned char Cp1252ToLower(unsigned char c);

} // namespace kv
