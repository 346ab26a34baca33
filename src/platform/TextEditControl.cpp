/*
 * Runs a plain-text edit control over Windows-1252 bytes whose state outlives its Qt editor. While
 * the editor exists, its document holds the text, selection and scroll position; otherwise text_,
 * selStart_, selEnd_ and topLine_ do, and CreateWidget, SetupWindow and TakeStateFromWidget carry
 * them across. Inside, a line end is one '\n' and a character one byte per UTF-16 unit, so
 * positions mean the same in both states; CR LF appears only in text handed out. The length limit
 * cuts typed or replaced text, but refuses a paste as a whole.
 */
#include "platform/TextEditControl.h"

#include <QMimeData>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>

#include "FontQt.h"
#include "kernel/Codepage.h"
#include "platform/Clipboard.h"

namespace kv {

namespace {

// The native editor; it opens up the first visible block, and lets its control
// refuse a paste or a drop that would pass the limit.
class TPlainEdit : public QPlainTextEdit {
public:
    using QPlainTextEdit::QPlainTextEdit;
    int TopBlock() const { return firstVisibleBlock().blockNumber(); }
    TTextEditControl* control = nullptr;

protected:
    // Returning without the base call inserts nothing. CR LF is counted as one character, as the
    // document stores it: "ab\r\ncd" has six units but counts five.
    void insertFromMimeData(const QMimeData* source) override {
        if (control && source && source->hasText()) {
            const QString text = source->text();
            if (!control->AcceptsPaste(static_cast<int>(text.size() - text.count(QStringLiteral("\r\n")))))
                return;
        }
        QPlainTextEdit::insertFromMimeData(source);
    }
};

int UnicodeToCp1252(char32_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<int>(c);
    // Only 0x80 to 0x9F differ from Latin-1, so these are searched: U+20AC, the euro sign, gives
    // 0x80.
    for (int b = 0x80; b < 0xA0; ++b)
        if (Cp1252ToUnicode(static_cast<unsigned char>(b)) == c) return b;
    return -1;
}

// Any line end (CR LF, LF, lone CR) becomes '\n'.
std::string WithNewlines(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (size_t i = 0; i < bytes.size(); ++i) {
        char c = bytes[i];
        if (c == '\r') {
            out += '\n';
            // Skips the LF of a pair, so "a\r\n\rb" becomes "a\n\nb".
            if (i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
        } else {
            out += c;
        }
    }
    return out;
}

// Expects '\n' as the only line end; a CR already in the text would be doubled.
std::string WithCrLf(std::string_view plain) {
    std::string out;
    out.reserve(plain.size() + plain.size() / 16);
    for (char c : plain) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

QString ToQString(std::string_view plain) {
    QString s;
    s.reserve(static_cast<qsizetype>(plain.size()));
    // Unsigned, so that bytes from 0x80 up don't turn negative before the table lookup.
    for (unsigned char b : plain)
        s += QChar(static_cast<char16_t>(Cp1252ToUnicode(b)));
    return s;
}

// One byte per UTF-16 unit, so that positions stay those of the editor.
std::string FromQString(const QString& s) {
    std::string out;
    out.reserve(static_cast<size_t>(s.size()));
    for (QChar q : s) {
        char16_t u = q.unicode();
        // QTextDocument's raw text separates paragraphs with U+2029 and soft line breaks with
        // U+2028.
        if (u == 0x2029 || u == 0x2028 || u == '\n' || u == '\r') {
            out += '\n';
            continue;
        }
        // Each half of a surrogate pair becomes its own '?', which keeps the length equal to the
        // editor's.
        int b = q.isSurrogate() ? -1 : UnicodeToCp1252(u);
        out += b < 0 ? '?' : static_cast<char>(b);
    }
    return out;
}

} // namespace

unsigned char Cp1252ToLower(unsigned char c) {
    if (c >= 'A' && c <= 'Z') return static_cast<unsigned char>(c + 32);
    // 0xD7 is the multiplication sign and has no lower case; 0xDF, the sharp s, is lower case
    // already.
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<unsigned char>(c + 32);
    switch (c) {
    case 0x8A: // Š
    case 0x8C: // Œ
    case 0x8E: // Ž
        return static_cast<unsigned char>(c + 16);
    case 0x9F: // Ÿ
        return 0xFF;
    default:
        return c;
    }
}

// Exists just as long as the editor does: a null native_ sends the methods to the stored fields.
// The editor pointer does not own the widget.
struct TTextEditControl::TNative {
    TPlainEdit* edit = nullptr;
    QMetaObject::Connection limitWatch;
    // Set while EnforceLimit deletes text, since that deletion signals contentsChange again.
    bool enforcing = false;
};

TTextEditControl::TTextEditControl(TWindow* parent, int id) : TWindow(parent, std::string()), id_(id) {}

TTextEditControl::~TTextEditControl() {
    // The editor may outlive this object, so both ways back to it are cut: the lambda that
    // captured this, and the control pointer.
    if (native_) {
        QObject::disconnect(native_->limitWatch);
        native_->edit->control = nullptr;
    }
}

// --- native editor ------------------------------------------------------------------

QWidget* TTextEditControl::CreateWidget(QWidget* parentWidget) {
    native_ = std::make_unique<TNative>();
    auto* edit = new TPlainEdit(parentWidget);
    native_->edit = edit;
    edit->control = this;
    if (hasFont_) edit->setFont(ToQFont(font_));
    edit->setPlainText(ToQString(text_));
    // Comes after setPlainText, which resets the document's modified flag.
    edit->document()->setModified(modified_);
    // Connected after the stored text is loaded, so that text longer than a limit lowered since is
    // not cut.
    native_->limitWatch =
        QObject::connect(edit->document(), &QTextDocument::contentsChange, edit,
                         [this](int position, int, int added) { EnforceLimit(position, added); });
    return edit;
}

void TTextEditControl::SetupWindow() {
    TWindow::SetupWindow();
    // Scrolling goes last, because setting the cursor can move the view to it.
    int start = selStart_, end = selEnd_, top = topLine_;
    SetSelection(start, end);
    ScrollToLine(top);
}

void TTextEditControl::CleanupWindow() {
    // Must run while the editor still exists; afterwards the stored fields are all that is left.
    TakeStateFromWidget();
    TWindow::CleanupWindow();
}

void TTextEditControl::WidgetDestroyed() {
    if (native_) QObject::disconnect(native_->limitWatch);
    native_.reset();
}

void TTextEditControl::TakeStateFromWidget() {
    if (!native_) return;
    // Characters that Windows-1252 lacks become '?' here for good, but the selection read below
    // still fits the text.
    text_ = PlainText();
    modified_ = native_->edit->document()->isModified();
    GetSelection(&selStart_, &selEnd_);
    topLine_ = native_->edit->TopBlock();
}

// Cuts the tail of what was just inserted. With limit 10, five characters put at position 3 of an
// eight-character text make 13, so the excess of 3 is removed from 5 to 8 and the first two stay.
void TTextEditControl::EnforceLimit(int position, int added) {
    if (!native_ || native_->enforcing || limit_ <= 0 || added <= 0) return;
    int excess = TextLength() - limit_;
    if (excess <= 0) return;
    // Text that was over the limit before this insertion is left alone.
    excess = std::min(excess, added);
    native_->enforcing = true;
    QTextCursor c(native_->edit->document());
    c.setPosition(position + added - excess);
    c.setPosition(position + added, QTextCursor::KeepAnchor);
    c.removeSelectedText();
    native_->enforcing = false;
}

// --- text -----------------------------------------------------------------------------

void TTextEditControl::SetText(std::string_view bytes) {
    std::string plain = WithNewlines(bytes);
    // Measured after line ends are joined, so "a\r\nb" takes three characters of the limit.
    if (limit_ > 0 && plain.size() > static_cast<size_t>(limit_)) plain.resize(static_cast<size_t>(limit_));
    modified_ = false;
    if (native_) {
        // text_ is not updated while the editor exists; TakeStateFromWidget refreshes it.
        native_->edit->setPlainText(ToQString(plain));
        native_->edit->document()->setModified(false);
        SetSelection(0, 0);
        ScrollToLine(0);
    } else {
        text_ = std::move(plain);
        selStart_ = selEnd_ = 0;
        topLine_ = 0;
    }
}

std::string TTextEditControl::PlainText() const {
    if (!native_) return text_;
    return FromQString(native_->edit->document()->toRawText());
}

std::string TTextEditControl::Text() const {
    return WithCrLf(PlainText());
}

int TTextEditControl::CharactersWithoutCp1252() const {
    if (!native_) return 0; // without the editor the text is Windows-1252 already
    const QString text = native_->edit->document()->toRawText();
    int count = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text[i].unicode();
        // Skipped because U+2029 and U+2028 have no byte and would be counted as lost characters.
        if (u == 0x2029 || u == 0x2028 || u == '\n' || u == '\r') continue;
        if (text[i].isHighSurrogate()) {
            ++count; // one character in two units
            ++i;
        } else if (text[i].isLowSurrogate() || UnicodeToCp1252(u) < 0) {
            ++count;
        }
    }
    return count;
}

int TTextEditControl::TextLength() const {
    if (!native_) return static_cast<int>(text_.size());
    // An empty document has a characterCount of 1, which gives length 0.
    return native_->edit->document()->characterCount() - 1; // without the closing paragraph mark
}

// Zero or less means no limit. Present text is not shortened; the limit applies to later changes.
void TTextEditControl::SetLimit(int characters) {
    limit_ = std::max(characters, 0);
}

bool TTextEditControl::IsModified() const {
    return native_ ? native_->edit->document()->isModified() : modified_;
}

void TTextEditControl::SetModified(bool on) {
    modified_ = on;
    if (native_) native_->edit->document()->setModified(on);
}

// --- selection and clipboard -------------------------------------------------------------

void TTextEditControl::GetSelection(int* start, int* end) const {
    if (native_) {
        QTextCursor c = native_->edit->textCursor();
        *start = c.selectionStart();
        *end = c.selectionEnd();
    } else {
        *start = selStart_;
        *end = selEnd_;
    }
}

void TTextEditControl::SetSelection(int start, int end) {
    int length = TextLength();
    // Clamped first, then ordered: in a text of five characters, (9, 2) becomes (5, 2) and then
    // (2, 5).
    start = std::clamp(start, 0, length);
    end = std::clamp(end, 0, length);
    if (end < start) std::swap(start, end);
    if (native_) {
        QTextCursor c(native_->edit->document());
        c.setPosition(start);
        c.setPosition(end, QTextCursor::KeepAnchor);
        native_->edit->setTextCursor(c);
    } else {
        selStart_ = start;
        selEnd_ = end;
    }
}

bool TTextEditControl::HasSelection() const {
    int start, end;
    GetSelection(&start, &end);
    return end > start;
}

std::string TTextEditControl::SelectedText() const {
    int start, end;
    GetSelection(&start, &end);
    // Positions count '\n' as one character, so the piece is cut out before CR LF is restored.
    return WithCrLf(PlainText().substr(static_cast<size_t>(start), static_cast<size_t>(end - start)));
}

void TTextEditControl::ReplaceSelection(std::string_view bytes) {
    std::string plain = WithNewlines(bytes);
    int start, end;
    GetSelection(&start, &end);
    if (limit_ > 0) {
        // The selection's characters are freed first: limit 10, length 9 and 3 selected leave room
        // for 4. Zero when the text is already over the limit.
        int room = std::max(0, limit_ - (TextLength() - (end - start)));
        if (plain.size() > static_cast<size_t>(room)) plain.resize(static_cast<size_t>(room));
    }
    if (native_) {
        QTextCursor c = native_->edit->textCursor();
        c.insertText(ToQString(plain)); // replaces the selection; the document notes the change
        native_->edit->setTextCursor(c);
        return;
    }
    // Without a document to track changes, the caret and the modified flag are set by hand.
    text_.replace(static_cast<size_t>(start), static_cast<size_t>(end - start), plain);
    selStart_ = selEnd_ = start + static_cast<int>(plain.size());
    modified_ = true;
}

void TTextEditControl::Copy() const {
    if (HasSelection()) Clipboard::SetText(SelectedText());
}

void TTextEditControl::Cut() {
    if (!HasSelection()) return;
    Copy();
    ReplaceSelection({});
}

// Shared by Paste and the editor's own paste and drop, so each refusal reaches pasteRefused_.
// Expects a count with every line end as one character.
bool TTextEditControl::AcceptsPaste(int characters) {
    if (limit_ <= 0) return true;
    int start, end;
    GetSelection(&start, &end);
    if (characters <= limit_ - (TextLength() - (end - start))) return true;
    if (pasteRefused_) pasteRefused_();
    return false;
}

bool TTextEditControl::Paste() {
    std::optional<std::string> text = Clipboard::Text();
    // An empty clipboard is no refusal: false is returned only when the limit forbids the text.
    if (!text) return true;
    if (!AcceptsPaste(static_cast<int>(WithNewlines(*text).size()))) return false;
    ReplaceSelection(*text);
    return true;
}

bool TTextEditControl::ClipboardHasText() {
    return Clipboard::Text().has_value();
}

// --- search -------------------------------------------------------------------------------

int TTextEditControl::Find(std::string_view needle, int from, bool wrap) const {
    // std::search would report an empty needle as found at once.
    if (needle.empty()) return -1;
    // The needle is compared as given, so its line ends must be '\n'. The result is a position
    // SetSelection accepts.
    std::string text = PlainText();
    auto sameIgnoringCase = [](char a, char b) {
        return Cp1252ToLower(static_cast<unsigned char>(a)) == Cp1252ToLower(static_cast<unsigned char>(b));
    };
    auto search = [&](size_t first) -> int {
        // Keeps the iterator below from passing the end of the text.
        if (first > text.size()) return -1;
        auto it = std::search(text.begin() + static_cast<std::ptrdiff_t>(first), text.end(), needle.begin(),
                              needle.end(), sameIgnoringCase);
        return it == text.end() ? -1 : static_cast<int>(it - text.begin());
    };
    int found = search(static_cast<size_t>(std::max(from, 0)));
    // The second pass covers the whole text, so a match lying across the start is found too: "abc"
    // in "abcab" from 1 gives 0.
    if (found < 0 && wrap && from > 0) found = search(0);
    return found;
}

// --- lines ----------------------------------------------------------------------------------

int TTextEditControl::LineCount() const {
    if (native_) return native_->edit->document()->blockCount();
    // Text ending in '\n' has an empty last line, and empty text has one line, as in the document.
    return static_cast<int>(std::count(text_.begin(), text_.end(), '\n')) + 1;
}

int TTextEditControl::LineFromPosition(int position) const {
    position = std::clamp(position, 0, TextLength());
    if (native_) return native_->edit->document()->findBlock(position).blockNumber();
    return static_cast<int>(std::count(text_.begin(), text_.begin() + position, '\n'));
}

int TTextEditControl::FirstVisibleLine() const {
    return native_ ? native_->edit->TopBlock() : topLine_;
}

void TTextEditControl::ScrollToLine(int line) {
    // LineCount is at least 1, so the clamp's range is valid.
    line = std::clamp(line, 0, LineCount() - 1);
    if (!native_) {
        topLine_ = line;
        return;
    }
    // The editor scrolls by layout lines; a paragraph starts at its first one.
    QTextBlock block = native_->edit->document()->findBlockByNumber(line);
    // If paragraph 0 wraps over three layout lines, paragraph 1 starts at scroll value 3.
    native_->edit->verticalScrollBar()->setValue(block.firstLineNumber());
}

// --- font -------------------------------------------------------------------------------------

void TTextEditControl::SetFont(const TLogFont& font) {
    font_ = font;
    // Lets CreateWidget apply the font later; until one is set, the editor keeps its default.
    hasFont_ = true;
    if (native_) native_->edit->setFont(ToQFont(font_));
}

} // namespace kv
