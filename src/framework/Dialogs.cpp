/*
 * Places dialogs on the screen, checks typed numbers and carries values between the controls and
 * variables of the caller. Each SetupWindow fills its controls and then calls the base, where TDlg
 * fits the size and picks the position. Each CanClose that returns values first checks the
 * registered number fields and copies only when they pass, so a refused close leaves the caller's
 * variables as they were. The dialogs keep plain pointers to those variables, which must therefore
 * outlive them. PromptInt runs the whole path for one integer.
 */
#include "framework/Dialogs.h"

#include <algorithm>
#include <cstdlib>

#include "kernel/Codepage.h"
#include "kernel/MessageCodes.h"
#include "kernel/NumberText.h"
#include "kernel/Random.h"
#include "platform/MessageBox.h"
#include "platform/Resources.h"
#include "platform/SystemMetrics.h"

namespace kv {

// --- placement ------------------------------------------------------------------------------

std::array<int, 2> ClampToScreen(int x, int y, int width, int height, int screenWidth, int screenHeight) {
    // The lower bound is applied last, so it wins when the dialog is larger than the screen: a
    // width of 1200 on a screen of 1000 gives -200, then 0, and the top left corner stays visible.
    x = std::max(0, std::min(x, screenWidth - width));
    y = std::max(0, std::min(y, screenHeight - height));
    return {x, y};
}

std::array<int, 2> AutoDialogPosition(const TDlgPlacementInput& in, const std::function<int32_t()>& random) {
    const int w = in.width, h = in.height, sw = in.screenWidth, sh = in.screenHeight;
    int x = 0, y = 0;
    if (!in.hasParent) {
        x = (sw - w) / 2;
        y = (sh - h) / 2;
    } else {
        // Right beside the parent, level with its client area, where there is
        // room; otherwise over the parent, under its menu bar. A dialog centred in
        // the free part of the screen would land far from the window that asked.
        const int pl = in.parent.x, pt = in.parent.y;
        // With a parent at x 100 and 600 wide, pr is 700; a dialog 300 wide goes to its right on a
        // screen of 1280 if the gap is at most 280. Failing that, the left side needs w +
        // DialogGap to fit before pl.
        const int pr = in.parent.x + in.parent.width;
        if (pr + DialogGap + w <= sw)
            x = pr + DialogGap;
        else if (w + DialogGap <= pl)
            x = pl - DialogGap - w;
        else
            x = pl + (in.parent.width - w) / 2;
        y = pt + in.captionMenuHeight;
    }
    // A draw of 0 to 19 moves the dialog by +10 to -9 in each direction, so dialogs opened in a
    // row seldom cover each other exactly. The clamp has to follow, since the shift can push an
    // edge off the screen.
    x = x - random() % 20 + 10;
    y = y - random() % 20 + 10;
    return ClampToScreen(x, y, w, h, sw, sh);
}

std::array<int, 2> BesideDialogPosition(const TWindowRect& first, int width, int height, int screenWidth,
                                        int screenHeight) {
    // The second dialog goes to the right of the first, tops level, or below it with left edges
    // level when the width does not fit. Below there is no test for room: the clamp may then move
    // it up over the first.
    const int right = first.x + first.width + DialogGap;
    if (right + width <= screenWidth)
        return ClampToScreen(right, first.y, width, height, screenWidth, screenHeight);
    return ClampToScreen(first.x, first.y + first.height + DialogGap, width, height, screenWidth,
                         screenHeight);
}

// --- number fields ----------------------------------------------------------------------------

namespace {
constexpr int CannotUnderstandMessage = 401; // "não posso entender"

// The text without the blanks around it, when it is [sign] digits [. digits] [exponent]
// (reals) or [sign] digits (integers); nullopt otherwise.
std::optional<std::string> NumberText(std::string_view text, bool real) {
    // One index walks the text once, each part of the number moving it forward; what is left over
    // at the end decides whether the text is refused.
    auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    size_t i = 0;
    auto digits = [&] {
        size_t from = i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9')
            ++i;
        return i - from;
    };
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    // Digits before and after the point are counted together, so "5." and ".5" both pass while "."
    // or a lone sign does not.
    size_t mantissa = digits();
    if (real && i < text.size() && text[i] == '.') {
        ++i;
        mantissa += digits();
    }
    if (mantissa == 0) return std::nullopt;
    if (real && i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
        // An exponent once begun needs digits of its own: "2e" and "2e+" are refused rather than
        // read as 2.
        if (digits() == 0) return std::nullopt;
    }
    // Only the outer blanks were removed, so "12 3" stops at the inner blank and fails here. For
    // an integer field "3.5" stops at the point in the same way.
    if (i != text.size()) return std::nullopt;
    return std::string(text);
}
} // namespace

std::optional<Real> ParseRealField(std::string_view text) {
    // The comma is turned into a point first, because NumberText accepts only '.' as the decimal
    // sign.
    std::optional<std::string> number = NumberText(DecimalCommaAsPoint(text), true);
    if (!number) return std::nullopt;
    return ParseReal(*number);
}

std::optional<int32_t> ParseIntegerField(std::string_view text) {
    // The check covers the form alone; a run of digits of any length passes it and goes on to
    // ParseInt32.
    std::optional<std::string> number = NumberText(text, false);
    if (!number) return std::nullopt;
    return ParseInt32(*number);
}

TDlg::TDlg(TWindow* parent, std::string resourceName, TDlgPos* rememberedPos)
    : TDialog(parent, std::move(resourceName)), rememberedPos_(rememberedPos) {}

void TDlg::SetupWindow() {
    TDialog::SetupWindow();
    AdjustSize(); // derived set-ups fill their texts first
    // Read after AdjustSize, since both ways of placing the dialog need its final width and
    // height.
    TWindowRect r = WindowRect();
    const int sw = ScreenWidth(), sh = ScreenHeight();
    std::array<int, 2> pos;
    // A negative coordinate counts as nothing remembered, so a dialog last closed partly beyond
    // the left or top edge is placed automatically next time.
    if (rememberedPos_ && rememberedPos_->x >= 0 && rememberedPos_->y >= 0) {
        // Clamped again because the screen or the size of the dialog may have changed since the
        // position was stored.
        pos = ClampToScreen(rememberedPos_->x, rememberedPos_->y, r.width, r.height, sw, sh);
    } else {
        TDlgPlacementInput in;
        in.width = r.width;
        in.height = r.height;
        // A hidden parent has no place on the screen to stand beside.
        in.hasParent = Parent() != nullptr && Parent()->IsVisible();
        if (in.hasParent) in.parent = ScreenRectOf(*Parent());
        in.screenWidth = sw;
        in.screenHeight = sh;
        in.captionMenuHeight = CaptionHeight() + MenuBarHeight();
        pos = AutoDialogPosition(in, [] { return Random31(); });
    }
    MoveWindow({pos[0], pos[1], r.width, r.height});
}

void TDlg::CleanupWindow() {
    // The rectangle is taken before the base clean-up, while the window still has its place. The
    // position is written through the caller's pointer, so that variable must still exist when the
    // window closes.
    if (rememberedPos_) {
        TWindowRect r = WindowRect();
        rememberedPos_->x = r.x;
        rememberedPos_->y = r.y;
    }
    TDialog::CleanupWindow();
}

void TDlg::AddNumberField(int id, TNumberKind kind) {
    numberFields_.emplace_back(id, kind);
}

int TDlg::FirstBadNumberField() const {
    // Fields are checked in the order they were added, so the user is sent to the first bad one in
    // that order, not necessarily the topmost.
    for (const auto& [id, kind] : numberFields_) {
        // A field whose control the resource lacks is passed over instead of blocking the close.
        if (!HasControl(id)) continue;
        const std::string text = GetItemText(id);
        const bool ok = kind == TNumberKind::Real ? ParseRealField(text).has_value()
                                                  : ParseIntegerField(text).has_value();
        if (!ok) return id;
    }
    // Zero means that no field is bad, so a control with id 0 could not be reported.
    return 0;
}

bool TDlg::NumberFieldsValid() {
    const int bad = FirstBadNumberField();
    if (bad == 0) return true;
    // Nothing typed is said as such, as the formula fields say it.
    const std::string text = GetItemText(bad);
    const bool empty = text.find_first_not_of(" \t") == std::string::npos;
    MessageBox(this, LoadString(empty ? 400 + CodeEmptyField : CannotUnderstandMessage), "hmm...");
    // The focus moves after the message has been answered, so that the user can correct the field
    // at once.
    SetFocusItem(bad);
    return false;
}

void TDlg::Hide() {
    TWindow::Hide();
    // Keeps a hidden dialog distinct from one merely not created; TDialogTable::Open clears the
    // mark after showing it again.
    hidden_ = true;
}

// --- buffers --------------------------------------------------------------------------------

namespace {
// A caller buffer shown in an edit: Windows-1252 bytes as UTF-8, cut to `chars`.
std::string ToEdit(const std::string& buffer, int chars) {
    // The cut is made on the Windows-1252 bytes, one to a character, before the conversion;
    // cutting the UTF-8 text could split a letter. A negative limit counts as zero.
    return Cp1252ToUtf8(buffer.substr(0, static_cast<size_t>(std::max(chars, 0))));
}

// An edit's text back into a caller buffer of at most `chars` characters.
std::string FromEdit(const std::string& text, int chars) {
    // Converted first and cut afterwards, so the limit counts characters: "ação" takes 6 bytes in
    // UTF-8 but 4 here, and fits a limit of 4.
    std::string bytes = Utf8ToCp1252(text);
    if (bytes.size() > static_cast<size_t>(std::max(chars, 0)))
        bytes.resize(static_cast<size_t>(std::max(chars, 0)));
    return bytes;
}
} // namespace

// --- TMsgDlg --------------------------------------------------------------------------------

TMsgDlg::TMsgDlg(TWindow* parent, std::string resourceName, std::string caption, std::string text)
    : TDlg(parent, std::move(resourceName)), caption_(std::move(caption)), text_(std::move(text)) {}

void TMsgDlg::SetupCommands(TCommandTable& table) {
    TDlg::SetupCommands(table);
    table.On(88, &TMsgDlg::CmYes);
    table.On(89, &TMsgDlg::CmNo);
}

void TMsgDlg::SetupWindow() {
    SetItemText(231, text_);
    SetCaption(caption_);
    TDlg::SetupWindow(); // the size follows the text
}

void TMsgDlg::CmYes() {
    EndDialog(IdYes);
}

void TMsgDlg::CmNo() {
    EndDialog(IdNo);
}

// --- TGenDlg --------------------------------------------------------------------------------

TGenDlg::TGenDlg(TWindow* parent, std::string resourceName, int maxLength, std::string* text1,
                 std::string* text2, std::string* text3, std::string* text4, std::string* text5,
                 std::string* text6, std::string* text7)
    : TDlg(parent, std::move(resourceName)), texts_{text1, text2, text3, text4, text5, text6, text7},
      maxLength_(maxLength) {}

void TGenDlg::SetupWindow() {
    // Text i belongs to control 211 + i, so the seven texts use 211 to 217. A null pointer leaves
    // its control as the resource has it. One place of maxLength_ is held back: 20 allows 19
    // characters.
    for (int i = 0; i < 7; ++i)
        if (texts_[i]) {
            SetTextLimit(211 + i, maxLength_ - 1);
            SetItemText(211 + i, ToEdit(*texts_[i], maxLength_ - 1));
        }
    TDlg::SetupWindow();
}

bool TGenDlg::CanClose() {
    // Checked before the first copy, so that one bad number does not leave some texts updated and
    // others old.
    if (!NumberFieldsValid()) return false;
    for (int i = 0; i < 7; ++i)
        if (texts_[i]) *texts_[i] = FromEdit(GetItemText(211 + i), maxLength_ - 1);
    return true;
}

// --- TGenBoolDlg ----------------------------------------------------------------------------

TGenBoolDlg::TGenBoolDlg(TWindow* parent, std::string resourceName, bool* flag1, bool* flag2, int maxLength,
                         std::string* text1, std::string* text2, std::string* text3, std::string* text4,
                         std::string* text5, std::string* text6)
    : TGenDlg(parent, std::move(resourceName), maxLength, text1, text2, text3, text4, text5, text6),
      flag1_(flag1), flag2_(flag2) {}

void TGenBoolDlg::SetupWindow() {
    if (flag1_) SetCheck(271, *flag1_);
    if (flag2_) SetCheck(272, *flag2_);
    TGenDlg::SetupWindow();
}

bool TGenBoolDlg::CanClose() {
    // TGenDlg::CanClose makes the same check, but only after the flags would have been written;
    // without this line a refused close would already have changed them.
    if (!NumberFieldsValid()) return false;
    if (flag1_) *flag1_ = IsChecked(271);
    if (flag2_) *flag2_ = IsChecked(272);
    return TGenDlg::CanClose();
}

// --- TRadBtDlg ------------------------------------------------------------------------------

TRadBtDlg::TRadBtDlg(TWindow* parent, std::string resourceName, int* choice, int maxLength,
                     std::string* text1, std::string* text2, std::string* text3, std::string* text4,
                     std::string* text5)
    : TDlg(parent, std::move(resourceName)), texts_{text1, text2, text3, text4, text5}, maxLength_(maxLength),
      choice_(choice), count_(choice ? *choice : 0) {}

void TRadBtDlg::SetupWindow() {
    for (int i = 0; i < 5; ++i)
        if (texts_[i]) {
            SetTextLimit(211 + i, maxLength_ - 1);
            SetItemText(211 + i, ToEdit(*texts_[i], maxLength_ - 1));
        }
    // The first button is chosen at every set-up, whatever *choice_ holds, because on entry that
    // value is the number of buttons and not a selection.
    SetCheck(251, true);
    TDlg::SetupWindow();
}

bool TRadBtDlg::CanClose() {
    if (!NumberFieldsValid()) return false;
    for (int i = 0; i < 5; ++i)
        if (texts_[i]) *texts_[i] = FromEdit(GetItemText(211 + i), maxLength_ - 1);
    // The number of buttons was copied into count_ at construction, so writing the answer to
    // *choice_ does not alter the loop's bound. With 3 on entry, buttons 251 to 253 are read, and
    // 252 checked gives 2. If none is checked, *choice_ keeps its value.
    if (choice_)
        for (int i = 1; i <= count_; ++i)
            if (IsChecked(250 + i)) *choice_ = i;
    return true;
}

// --- TInpDlg --------------------------------------------------------------------------------

TInpDlg::TInpDlg(TWindow* parent, std::string caption, std::string prompt, std::string* text, int size)
    : TDlg(parent, "ONEINPUT"), caption_(std::move(caption)), prompt_(std::move(prompt)), text_(text),
      size_(size) {}

void TInpDlg::SetupWindow() {
    SetCaption(caption_);
    SetItemText(231, LimitUtf8(prompt_, 50));
    // The limit is two below size_ here, and CanClose cuts to the same length; TGenDlg and
    // TRadBtDlg take off only one.
    SetTextLimit(211, size_ - 2);
    if (text_) SetItemText(211, ToEdit(*text_, size_ - 2));
    SetFocusItem(211);
    TDlg::SetupWindow();
}

bool TInpDlg::CanClose() {
    if (!NumberFieldsValid()) return false;
    if (text_) *text_ = FromEdit(GetItemText(211), size_ - 2);
    return true;
}

// --- TInp2Dlg -------------------------------------------------------------------------------

TInp2Dlg::TInp2Dlg(TWindow* parent, std::string caption, std::string resourceName, std::string label1,
                   std::string label2, std::string* value1, std::string* value2, int size, std::string label3,
                   std::string* value3)
    : TDlg(parent, std::move(resourceName)), caption_(std::move(caption)),
      labels_{std::move(label1), std::move(label2), std::move(label3)}, values_{value1, value2, value3},
      size_(size) {}

void TInp2Dlg::SetupWindow() {
    SetCaption(caption_);
    for (int i = 0; i < 3; ++i) {
        // A null value skips the whole row, label included, so a third label given without a third
        // value is not set.
        if (!values_[i]) continue;
        SetItemText(231 + i, LimitUtf8(labels_[i], 50));
        SetTextLimit(211 + i, size_ - 2);
        SetItemText(211 + i, ToEdit(*values_[i], size_ - 2));
    }
    SetFocusItem(211);
    TDlg::SetupWindow();
}

bool TInp2Dlg::CanClose() {
    if (!NumberFieldsValid()) return false;
    // The same three slots as in SetupWindow: value i comes from control 211 + i, and null ones
    // are skipped.
    for (int i = 0; i < 3; ++i)
        if (values_[i]) *values_[i] = FromEdit(GetItemText(211 + i), size_ - 2);
    return true;
}

// --- PromptInt ------------------------------------------------------------------------------

int PromptInt(TWindow* parent, std::string caption, std::string prompt, int32_t lowest, int32_t highest,
              int32_t& value) {
    // TInpDlg takes two off this size, leaving 48 characters, more than any 32-bit integer needs.
    constexpr int bufferSize = 50;
    std::string text = std::to_string(value);
    TInpDlg dialog(parent, std::move(caption), std::move(prompt), &text, bufferSize);
    // Makes the dialog refuse to close on text that is not an integer, so the parse below gets a
    // well-formed number.
    dialog.AddNumberField(211, TNumberKind::Integer);
    // Cancelling leaves value untouched.
    if (dialog.Execute() != IdOk) return PromptCancelled;
    // The number is stored before the range is tested, and both bounds are allowed. With limits 1
    // and 10, typing 25 returns CodeOutOfRange and leaves 25 in value, so callers must look at the
    // result before using it.
    value = ParseInt32(text);
    return value < lowest || value > highest ? CodeOutOfRange : 0;
}

} // namespace kv
