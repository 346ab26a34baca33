#include "framework/TextWin.h"

#include <algorithm>
#include <cstdlib>

#include "platform/DcTypes.h"
#include "platform/DeviceContext.h"
#include "platform/FileIO.h"
#include "platform/MessageBox.h"
#include "platform/Printer.h"
#include "platform/Resources.h"

namespace kv {

namespace {
constexpr Real MinMargin = 0.25L;
constexpr int PrintTitleMax = 31;

std::string CutText(std::string_view text) {
    text = text.substr(0, std::min(text.find('\0'), text.size()));
    if (text.size() > static_cast<size_t>(TextLimit)) text = text.substr(0, TextLimit);
    return std::string(text);
}
} // namespace

TTextWin::TTextWin(TWindow* owner, std::string title, std::string fileName, std::string_view text,
                   int fontSlot)
    : TFontWin(owner, title), titleText_(std::move(title)),
      control_(new TTextEditControl(this, TextControlId)),
      fontSlot_(std::clamp(fontSlot, 0, FontSlotCount - 1)), buffer_(CutText(text)) {
    int32_t rHeight = Random31(); // drawn first
    int32_t rY = Random31();
    int width = Screen().width / 2;
    SetInitialPlacement(Screen().width / 4, Screen().captionMenuHeight + rY % 50, width,
                        width * (75 + rHeight % 20) / 100);
    AssignMenu("TEXTMENU");
    AssignAccelerators("TEXTMENU");
    auto data = std::make_unique<TOpenSaveData>();
    data->filter = LoadString(64);
    data->defaultExt = "txt";
    data->fileName = std::move(fileName);
    SetFileData(std::move(data));
    SetPrintFormat(0, false);
    control_->SetLimit(TextLimit);
    control_->SetFont(Fonts().logFonts[fontSlot_]);
    ShowText();
}

void TTextWin::SetupCommands(TCommandTable& t) {
    TFontWin::SetupCommands(t);
    t.On(CmTextHomeId, &TTextWin::CmHome);
    t.On(CmTextFontId, &TTextWin::CmTextFont);
    t.On(CmMinusSignId, &TTextWin::CmMinusSign);
    t.On(CmPrinterSetupId, &TTextWin::CmPrinterSetup);
    t.On(CmTextCopyId, &TTextWin::CmCopy);
    t.Enabler(CmTextCopyId, &TTextWin::CeSelection);
    t.On(CmTextCutId, &TTextWin::CmCut);
    t.Enabler(CmTextCutId, &TTextWin::CeSelection);
    t.On(CmTextPasteId, &TTextWin::CmPaste);
    t.Enabler(CmTextPasteId, &TTextWin::CePaste);
    t.On(CmTextPrintId, &TTextWin::CmPrint);
    t.On(CmTextSelectAllId, &TTextWin::CmSelectAll);
    t.On(CmTextHelpId, &TTextWin::CmHelp);
    t.On(CmFindId, &TTextWin::CmFind);
    t.On(CmFindNextId, &TTextWin::CmFindNext);
    t.Enabler(CmFindNextId, &TTextWin::CeFindNext);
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
    buffer_ = CutText(control_->Text());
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
    std::optional<std::vector<uint8_t>> bytes = ReadFilePrefix(FileName(), TextLimit);
    if (!bytes) return CodeCannotOpenFile;
    SetBuffer(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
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
    if (py <= 0 || height <= 0 || x_ >= dc.GetDeviceCaps(TDeviceCap::HorzRes)) return CodeNoRoomOnPage;
    linesPerPage_ = RoundToInt(py * height) / lineHeight_;
    return linesPerPage_ >= 1 ? 0 : CodeNoRoomOnPage;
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
        dc.TextOut(x_, y, text_.substr(position_, end - position_));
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
    if (!job.Start(title_)) return CodeNoPrinter;
    TDeviceContext& dc = job.Dc();
    if (int code = Layout(dc)) {
        job.Abort();
        return code;
    }
    while (PrintPage(dc))
        if (!job.NewPage()) {
            job.Abort();
            return CodeNoPrinter;
        }
    return job.End() ? 0 : CodeNoPrinter;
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
    RunPrinterSetupDialog(this);
}

void TTextWin::CmCopy() {
    control_->Copy();
}

void TTextWin::CmCut() {
    control_->Cut();
    CopyControlToBuffer();
}

void TTextWin::CmPaste() {
    control_->Paste();
    CopyControlToBuffer();
}

void TTextWin::CmPrint() {
    if (int code = PrintText()) ShowError(code);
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
