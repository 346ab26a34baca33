#include "framework/TextWin.h"

#include <algorithm>
#include <cstdlib>

#include "framework/CommandIds.h"
#include "framework/PrnSpecsDlg.h"
#include "kernel/Codepage.h"
#include "kernel/NumberText.h"
#include "kernel/Paths.h"
#include "kernel/Text.h"
#include "platform/DcTypes.h"
#include "platform/DeviceContext.h"
#include "platform/MessageBox.h"
#include "platform/Printer.h"
#include "platform/Resources.h"

namespace kv {

namespace {
constexpr Real MinMargin = 0.25L;
constexpr int PrintTitleMax = 31;

// A text the window cannot hold whole is refused, not cut: saving the cut text would
// destroy the rest of the file. Each character of the editor is at most two bytes of
// CR LF or four of UTF-8; the window reads one byte more, which tells a longer file.
constexpr size_t TextFileMostBytes = 4 * static_cast<size_t>(TextLimit) + 1;

constexpr int LostCharactersString = 1901;
constexpr int TooLongString = 1910;
constexpr int NotTextString = 1911;
constexpr int NotCp1252String = 1912;
constexpr int PasteTooLongString = 1913;

// A message naming the window's limit of characters in place of its "%d".
std::string WithLimit(int stringId) {
    std::string text = LoadString(stringId);
    if (size_t at = text.find("%d"); at != std::string::npos) text.replace(at, 2, std::to_string(TextLimit));
    return text;
}

// Length of the longest prefix that is valid UTF-8 when only an incomplete last
// sequence is wrong; npos when the bytes are not UTF-8.
size_t Utf8Prefix(std::string_view b) {
    size_t i = 0;
    while (i < b.size()) {
        const auto c = static_cast<unsigned char>(b[i]);
        size_t n = c < 0x80             ? 1
                   : (c & 0xE0) == 0xC0 ? 2
                   : (c & 0xF0) == 0xE0 ? 3
                   : (c & 0xF8) == 0xF0 ? 4
                                        : 0;
        if (n == 0 || (n == 2 && c < 0xC2) || (c > 0xF4)) return std::string_view::npos;
        if (i + n > b.size()) {
            // Cut off at the end: fine when what there is of it fits.
            for (size_t k = i + 1; k < b.size(); ++k)
                if ((static_cast<unsigned char>(b[k]) & 0xC0) != 0x80) return std::string_view::npos;
            return i;
        }
        for (size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(b[i + k]) & 0xC0) != 0x80) return std::string_view::npos;
        const auto c1 = static_cast<unsigned char>(b[i + 1 < b.size() ? i + 1 : i]);
        if ((c == 0xE0 && c1 < 0xA0) || (c == 0xED && c1 >= 0xA0) || (c == 0xF0 && c1 < 0x90) ||
            (c == 0xF4 && c1 >= 0x90))
            return std::string_view::npos; // overlong forms and surrogates
        i += n;
    }
    return i;
}

// Characters the editor makes of a text: a CR LF pair is one.
size_t EditorLength(std::string_view text) {
    size_t pairs = 0;
    for (size_t at = text.find("\r\n"); at != std::string_view::npos; at = text.find("\r\n", at + 2))
        ++pairs;
    return text.size() - pairs;
}

// Our own files are Windows-1252 text closed by zero bytes, with no zero before them.
bool IsOwnTextFile(std::string_view bytes) {
    const size_t zero = bytes.find('\0');
    return zero != std::string_view::npos && bytes.find_first_not_of('\0', zero) == std::string_view::npos;
}

// UTF-16 and UTF-32 begin with a byte-order mark, or hold zero bytes among the
// characters; only the zero bytes that close our own files may end a text. Our own
// file is taken first: a text that begins with "þÿ" or "ÿþ" is saved as the bytes of
// a byte-order mark, and must open again as it was saved.
bool IsEightBitText(std::string_view bytes) {
    if (IsOwnTextFile(bytes)) return true;
    if (bytes.starts_with("\xff\xfe") || bytes.starts_with("\xfe\xff")) return false;
    return bytes.find('\0') == std::string_view::npos;
}

std::string CutText(std::string_view text) {
    text = text.substr(0, std::min(text.find('\0'), text.size()));
    if (text.size() > static_cast<size_t>(TextLimit)) text = text.substr(0, TextLimit);
    return std::string(text);
}
} // namespace

std::string DecodeTextFile(std::string_view bytes, int* lost) {
    if (lost) *lost = 0;
    const bool ascii = std::all_of(bytes.begin(), bytes.end(), [](char c) { return (c & 0x80) == 0; });
    size_t valid = ascii ? std::string_view::npos : Utf8Prefix(bytes);
    // A cut-off sequence after nothing but ASCII is no sign of UTF-8: a Windows-1252
    // text may well end in an accented letter ("caf\xe9").
    if (valid != std::string_view::npos && valid < bytes.size() &&
        std::all_of(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(valid),
                    [](char c) { return (c & 0x80) == 0; }))
        valid = std::string_view::npos;
    if (valid == std::string_view::npos) return std::string(bytes);
    std::string_view utf8 = bytes.substr(0, valid);
    // Two replacement bytes tell the characters without a Windows-1252 byte apart.
    std::string text = Utf8ToCp1252(utf8, '?');
    if (lost) {
        std::string other = Utf8ToCp1252(utf8, '*');
        for (size_t i = 0; i < text.size() && i < other.size(); ++i)
            *lost += text[i] != other[i];
    }
    return text;
}

TTextWin::TTextWin(TWindow* owner, std::string title, std::string fileName, std::string_view text,
                   int fontSlot)
    : TFontWin(owner, title), titleText_(std::move(title)), initialFileName_(fileName),
      control_(new TTextEditControl(this, TextControlId)),
      fontSlot_(std::clamp(fontSlot, 0, FontSlotCount - 1)), buffer_(CutText(text)) {
    int32_t rHeight = Random31(); // drawn first
    int32_t rY = Random31();
    int width = Screen().width / 2;
    SetInitialPlacement(Screen().width / 4, Screen().captionMenuHeight + rY % 50, width,
                        width * (75 + rHeight % 20) / 100);
    AssignMenu("TEXTMENU");
    AssignAccelerators("TEXTMENU");
    SetFileTypes(LoadString(64), "txt", std::move(fileName));
    SetPrintFormat(0, false);
    control_->SetLimit(TextLimit);
    SetReadPrefix(TextFileMostBytes + 1);
    // A paste cut at the limit would lose its end in silence: it is refused whole.
    control_->SetPasteRefusedHandler(
        [this] { MessageBox(this, WithLimit(PasteTooLongString), LoadString(2)); });
    control_->SetFont(Fonts().logFonts[fontSlot_]);
    ShowText();
}

void TTextWin::SetupCommands(TCommandTable& t) {
    TFontWin::SetupCommands(t);
    t.On(CmTextHomeId, &TTextWin::CmHome);
    t.On(CmTextFontId, &TTextWin::CmTextFont);
    t.On(CmMinusSignId, &TTextWin::CmMinusSign);
    t.On(CmPrinterSetupId, &TTextWin::CmPrinterSetup);
    t.On(CmCopyId, &TTextWin::CmCopy);
    t.Enabler(CmCopyId, &TTextWin::CeSelection);
    t.On(CmTextCutId, &TTextWin::CmCut);
    t.Enabler(CmTextCutId, &TTextWin::CeSelection);
    t.On(CmTextPasteId, &TTextWin::CmPaste);
    t.Enabler(CmTextPasteId, &TTextWin::CePaste);
    t.On(CmTextPrintId, &TTextWin::CmPrint);
    t.On(CmTextSelectAllId, &TTextWin::CmSelectAll);
    t.On(CmTextHelpId, &TTextWin::CmHelp);
    t.On(CmFindId, &TTextWin::CmFind);
    t.On(CmRepeatId, &TTextWin::CmFindNext);
    t.Enabler(CmRepeatId, &TTextWin::CeFindNext);
}

void TTextWin::SetupWindow() {
    TFontWin::SetupWindow(); // creates the editor
    // The font level measured the screen again; the slot's font follows it.
    control_->SetFont(Fonts().logFonts[fontSlot_]);
    ShowText();
    const TWinPlacement& p = StoredPlacement();
    MoveWindow({p.x, p.y, p.width, p.height});
    SetCaption(titleText_);
    TWindowRect client = ClientRect();
    EvSize(client.width, client.height);
    control_->SetFocus();
}

void TTextWin::EvSize(int width, int height) {
    // One pixel beyond each side hides the editor's own frame.
    control_->MoveWindow({-1, -1, width + 2, height + 2});
}

void TTextWin::EvClose() {
    HideWindow();
}

// --- text ---------------------------------------------------------------------------------

void TTextWin::SetBuffer(std::string_view text) {
    buffer_ = CutText(text);
}

void TTextWin::CopyControlToBuffer() {
    // The editor holds at most 64000 characters already; with its line ends as CR LF
    // the bytes may be more, and all of them are the user's text.
    const std::string text = control_->Text();
    buffer_ = text.substr(0, std::min(text.find('\0'), text.size()));
}

void TTextWin::SetSearchText(std::string text) {
    if (text.size() > static_cast<size_t>(SearchTextMax)) text.resize(SearchTextMax);
    searchText_ = std::move(text);
}

void TTextWin::ShowText() {
    control_->SetText(buffer_);
    control_->SetModified(false);
    control_->ScrollToLine(0);
    control_->SetSelection(0, 0);
    searchFromHere_ = true;
}

void TTextWin::ShowUnnamedText(std::string_view text) {
    SetFileName(initialFileName_);
    SetDocumentName({});
    MarkUnnamed();
    SetModified(false);
    SetBuffer(text);
    ShowText();
    SetCaption(titleText_);
}

void TTextWin::ApplyFont() {
    // The editor takes the new font in place, so the text, its modified mark
    // and the caret stay as the user left them.
    control_->SetFont(Fonts().logFonts[fontSlot_]);
    CopyControlToBuffer();
}

bool TTextWin::Find(std::string_view text) {
    if (text.empty()) return false;
    CopyControlToBuffer();
    int start, end;
    control_->GetSelection(&start, &end);
    // A new search looks at the selection start itself; a repeated one starts
    // one character further, past the match it found before.
    int from = searchFromHere_ ? start : start + 1;
    searchFromHere_ = false;
    int found = control_->Find(text, from);
    if (found < 0) {
        control_->SetSelection(0, 0);
        searchFromHere_ = true;
        return false;
    }
    control_->SetSelection(found, found + static_cast<int>(text.size()));
    if (control_->LineCount() >= 4)
        control_->ScrollToLine(std::max(0, control_->LineFromPosition(found) - 3));
    return true;
}

// --- the document ------------------------------------------------------------------------------

int TTextWin::ReadBody(TDocumentModel&) {
    // The file as the open command checked it, or read now (its first bytes).
    if (!OpenFileForRead(FileName())) return CodeCannotOpen;
    TBinaryReader& in = *InFile();
    std::vector<uint8_t> bytes(in.Remaining());
    in.Bytes(bytes.data(), bytes.size());
    DiscardFile();
    std::string_view raw(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (!IsEightBitText(raw)) {
        SetOpenRefusal(LoadString(NotTextString));
        return CodeCannotOpen;
    }
    // Our own files end with a zero byte after Windows-1252 text: they open as written,
    // never through the UTF-8 guess (their bytes may happen to spell UTF-8).
    const size_t zero = raw.find('\0');
    const bool ours = zero != std::string_view::npos;
    raw = raw.substr(0, std::min(zero, raw.size()));
    int lost = 0;
    std::string text = bytes.size() > TextFileMostBytes ? std::string()
                       : ours                           ? std::string(raw)
                                                        : DecodeTextFile(raw, &lost);
    if (bytes.size() > TextFileMostBytes || EditorLength(text) > static_cast<size_t>(TextLimit)) {
        SetOpenRefusal(WithLimit(TooLongString));
        return CodeCannotOpen;
    }
    // A character the window cannot hold would be "?" in the editor and in the file
    // at the next save: the file is left alone instead.
    if (lost > 0) {
        SetOpenRefusal(LoadString(NotCp1252String));
        return CodeCannotOpen;
    }
    buffer_ = std::move(text);
    return 0;
}

int TTextWin::ReadDocument() {
    int code = ReadBody(Model());
    if (code > 0) return code;
    MarkNamed(FileName());
    ShowText();
    SetTitle(false);
    return 0;
}

bool TTextWin::WriteBody() {
    // Save reports a failure once; the old file stays as it was.
    if (!OpenFileForWrite(FileName())) return false;
    // What cannot be written as Windows-1252 is said once, not changed in silence.
    if (control_->CharactersWithoutCp1252() > 0)
        MessageBox(this, LoadString(LostCharactersString), LoadString(2));
    CopyControlToBuffer();
    OutFile()->Bytes(buffer_.data(), buffer_.size());
    OutFile()->U8(0);
    return true;
}

bool TTextWin::CanSave() {
    return control_->IsModified();
}

bool TTextWin::CanSaveAs() {
    return true;
}

void TTextWin::ClearModified() {
    TFontWin::ClearModified();
    // What was saved is the editor's text: it no longer has changes to lose.
    control_->SetModified(false);
}

bool TTextWin::CanClose() {
    return !control_->IsModified() || AskSaveChanges();
}

bool TTextWin::QuerySave() {
    // The editor, not the document flag, knows about typed text.
    return !(IsModified() || control_->IsModified()) || AskSaveChanges();
}

// --- printing -------------------------------------------------------------------------------------

int TTextWin::PrintText() {
    CopyControlToBuffer();
    std::string title = FileNameWithoutDir(FileName());
    if (title.size() > static_cast<size_t>(PrintTitleMax)) title.resize(PrintTitleMax);
    TTextout printout(std::move(title), buffer_, Fonts().logFonts[fontSlot_], Fonts().pointSizes[fontSlot_],
                      PrintLayout().left, PrintLayout().top);
    return printout.Print();
}

TTextout::TTextout(std::string title, std::string_view text, const TLogFont& font, int pointSize,
                   Real leftMargin, Real topMargin)
    : title_(std::move(title)), text_(text.substr(0, std::min(text.find('\0'), text.size()))), font_(font),
      pointSize_(pointSize), left_(std::max(leftMargin, MinMargin)), top_(std::max(topMargin, MinMargin)) {}

namespace {
// How many characters of the line fit in `width` pixels: the whole line, or up
// to the last blank after which it still fits, or (a single word too wide) as
// many characters as fit, at least one.
size_t FittingPrefix(const TDeviceContext& dc, std::string_view line, int width) {
    auto fits = [&](size_t n) {
        std::string_view piece = line.substr(0, n);
        while (!piece.empty() && (piece.back() == ' ' || piece.back() == '\t'))
            piece.remove_suffix(1);
        return dc.GetTextExtent(piece).cx <= width;
    };
    if (fits(line.size())) return line.size();
    size_t best = 0;
    for (size_t i = 0; i < line.size(); ++i) {
        const bool blank = line[i] == ' ' || line[i] == '\t';
        const bool wordEnds = !blank && (i + 1 == line.size() || line[i + 1] == ' ' || line[i + 1] == '\t');
        if (!wordEnds) continue;
        size_t next = i + 1; // the blanks after the word go with it
        while (next < line.size() && (line[next] == ' ' || line[next] == '\t'))
            ++next;
        if (!fits(i + 1)) break;
        best = next;
    }
    if (best > 0) return best;
    size_t low = 1, high = line.size(); // the first word alone is too wide: cut it
    while (low < high) {
        size_t mid = (low + high + 1) / 2;
        if (fits(mid))
            low = mid;
        else
            high = mid - 1;
    }
    return low;
}
} // namespace

int TTextout::Layout(TDeviceContext& dc) {
    int px = dc.GetDeviceCaps(TDeviceCap::LogPixelsX);
    int py = dc.GetDeviceCaps(TDeviceCap::LogPixelsY);
    int ox = dc.GetDeviceCaps(TDeviceCap::PhysicalOffsetX);
    int oy = dc.GetDeviceCaps(TDeviceCap::PhysicalOffsetY);
    x_ = RoundToInt(px * left_) - ox;
    y_ = RoundToInt(py * top_) - oy;
    font_.height = -MulDiv(std::abs(pointSize_), py, 72);
    TLogFont previous = dc.SelectFont(font_);
    lineHeight_ = std::max(1, dc.GetTextExtent("X").cy);
    dc.SelectFont(previous);
    // The text's height: 7.5 inches on tall pages, 10 on short ones, but never
    // beyond the end of the printable area.
    Real pageInches = dc.GetDeviceCaps(TDeviceCap::VertSize) * 0.03937007874015748L;
    Real height = (pageInches > 9 ? 7.5L : 10.0L) - top_;
    if (py > 0) height = std::min(height, Real(oy + dc.GetDeviceCaps(TDeviceCap::VertRes)) / py - top_);
    linesPerPage_ = 0;
    const int horzRes = dc.GetDeviceCaps(TDeviceCap::HorzRes);
    int right = horzRes;
    if (int sheet = dc.GetDeviceCaps(TDeviceCap::PhysicalWidth); sheet > 0)
        right = std::min(right, sheet - RoundToInt(px * left_) - ox); // the left margin again on the right
    lineWidth_ = std::max(1, right - x_);
    if (py <= 0 || height <= 0 || x_ >= horzRes) return CodeOutOfRange;
    linesPerPage_ = RoundToInt(py * height) / lineHeight_;
    return linesPerPage_ >= 1 ? 0 : CodeOutOfRange;
}

bool TTextout::PrintPage(TDeviceContext& dc) {
    if (linesPerPage_ < 1) return false; // not laid out, or no room: nothing to print
    TLogFont previous = dc.SelectFont(font_);
    int y = y_;
    int lines = 0;
    bool pageEnds = false;
    while (!pageEnds && lines < linesPerPage_ && position_ < text_.size()) {
        size_t end = position_;
        while (end < text_.size() && text_[end] != '\r' && text_[end] != '\n' && text_[end] != '\f')
            ++end;
        const std::string_view line = text_.substr(position_, end - position_);
        const size_t fits = FittingPrefix(dc, line, lineWidth_);
        if (fits < line.size()) {
            // The rest of the line goes on the next printed line, without its leading blanks.
            std::string_view piece = line.substr(0, fits);
            while (!piece.empty() && (piece.back() == ' ' || piece.back() == '\t'))
                piece.remove_suffix(1);
            dc.TextOut(x_, y, piece);
            y += lineHeight_;
            ++lines;
            position_ += fits;
            while (position_ < end && (text_[position_] == ' ' || text_[position_] == '\t'))
                ++position_;
            continue;
        }
        dc.TextOut(x_, y, line);
        y += lineHeight_;
        ++lines;
        position_ = end;
        if (position_ < text_.size()) {
            char c = text_[position_];
            ++position_; // the line end; a CR LF pair counts as one
            if (c == '\r' && position_ < text_.size() && text_[position_] == '\n') ++position_;
            if (c == '\f') pageEnds = true;
        }
    }
    dc.SelectFont(previous);
    ++pages_;
    return HasMorePages();
}

int TTextout::Print() {
    TPrintJob job;
    if (!job.Start(title_)) return CodeCannotOpen;
    TDeviceContext& dc = job.Dc();
    if (int code = Layout(dc)) {
        job.Abort();
        return code;
    }
    while (PrintPage(dc))
        if (!job.NewPage()) {
            job.Abort();
            return CodeCannotOpen;
        }
    return job.End() ? 0 : CodeCannotOpen;
}

// --- commands ---------------------------------------------------------------------------------------

void TTextWin::CmHome() {
    control_->ScrollToLine(0);
    control_->SetSelection(0, 0);
    searchFromHere_ = true;
}

void TTextWin::CmTextFont() {
    if (ChooseFontSlot(fontSlot_)) ApplyFont();
}

void TTextWin::CmMinusSign() {
    std::string answer = "150";
    TInpDlg dialog(this, LoadString(3), LoadString(4), &answer, 10);
    dialog.AddNumberField(211, TNumberKind::Integer);
    if (dialog.Execute() != IdOk) return;
    int32_t code = ParseInt32(answer);
    if (code < 2 || code >= 256) {
        ShowError(1);
        return;
    }
    CopyControlToBuffer();
    std::string before = buffer_;
    ReplaceMinusSign(buffer_, static_cast<char>(code));
    ShowText();
    // The replaced signs are a change like any other.
    if (buffer_ != before) control_->SetModified(true);
}

void TTextWin::CmPrinterSetup() {
    RunPrinterSetupDialog(this, PdfNameFor(FileName()));
}

void TTextWin::CmCopy() {
    control_->Copy();
}

void TTextWin::CmCut() {
    control_->Cut();
    CopyControlToBuffer();
}

void TTextWin::CmPaste() {
    if (!control_->Paste()) return; // refused: the editor's handler said why
    CopyControlToBuffer();
}

void TTextWin::CmPrint() {
    // Printing into a PDF file (the only way without a printer) names the file
    // for each text, so that one text's PDF is not overwritten by the next.
    if (PrintToPdf().empty() && (!ChosenPdfFile().empty() || !HasSystemPrinter())) {
        if (ChosenPdfFile().empty()) ShowNoPrinterMessage(this);
        if (!RunPrinterSetupDialog(this, PdfNameFor(FileName()))) return;
    }
    int code = PrintText();
    if (code == CodeCannotOpen)
        ShowNoPrinterMessage(this); // not a file that could not be opened
    else if (code != 0)
        ShowError(code);
}

void TTextWin::CmSelectAll() {
    control_->SetSelection(0, control_->TextLength());
}

void TTextWin::CmHelp() {
    std::string text = LoadString(8);
    for (int id = 9; id <= 11; ++id)
        text += "\n" + LoadString(id);
    MessageBox(this, text, LoadString(12));
}

void TTextWin::CmFind() {
    std::string answer = searchText_;
    TInpDlg dialog(this, LoadString(5), LoadString(6), &answer, SearchTextMax + 1); // 256 bytes
    if (dialog.Execute() != IdOk) return;
    SetSearchText(answer);
    if (searchText_.empty()) {
        ShowError(9);
        return;
    }
    if (!Find(searchText_)) ShowError(2);
}

void TTextWin::CmFindNext() {
    if (!Find(searchText_)) ShowError(2);
}

void TTextWin::CeSelection(TCommandEnabler& ce) {
    ce.Enable(control_->HasSelection());
}

void TTextWin::CePaste(TCommandEnabler& ce) {
    ce.Enable(TTextEditControl::ClipboardHasText());
}

void TTextWin::CeFindNext(TCommandEnabler& ce) {
    ce.Enable(!searchText_.empty());
}

} // namespace kv
