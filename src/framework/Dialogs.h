#pragma once
// The program's dialog base and its generic dialogs.
//
// TDlg places every dialog: at the position its owner remembers between showings,
// or beside the parent window with a little randomness so that successive dialogs
// do not sit exactly on top of each other; never off the screen.
//
// The generic dialogs bind caller buffers. Text buffers hold Windows-1252 bytes,
// as figures and files keep their texts; captions, prompts and labels are UTF-8
// interface texts. A buffer belongs to the caller and must outlive the dialog;
// cancelling a dialog leaves every buffer as it was.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "kernel/Vec2.h"
#include "platform/Dialog.h"

namespace kv {

// A dialog position that an owner keeps between showings; (-1, -1) until the
// dialog has been shown once. Negative coordinates are never used.
struct TDlgPos {
    int x = -1, y = -1;
};

// Where a dialog goes when no usable position is remembered.
struct TDlgPlacementInput {
    int width = 0, height = 0; // the dialog
    TWindowRect parent;        // the parent's screen rectangle
    bool hasParent = true;
    int screenWidth = 0, screenHeight = 0;
    int captionMenuHeight = 0; // a caption plus a menu bar
};

// Pixels between a dialog and the window beside which it stands.
inline constexpr int DialogGap = 8;

// The top-left corner right or left beside the parent, level with its client
// area, or over the parent when neither side has room; centred on the screen
// without a parent. Jittered by up to 10 pixels each way, then kept on the
// screen. `random` gives 31-bit integers.
std::array<int, 2> AutoDialogPosition(const TDlgPlacementInput& in, const std::function<int32_t()>& random);
// The top-left corner of a second dialog of width x height beside the first one, level
// with it, where the screen has room on the right; otherwise right under it. Kept on
// the screen.
std::array<int, 2> BesideDialogPosition(const TWindowRect& first, int width, int height, int screenWidth,
                                        int screenHeight);
// The corner moved as little as needed for a w x h window to lie on the screen
// (at the top-left corner when it is larger than the screen).
std::array<int, 2> ClampToScreen(int x, int y, int width, int height, int screenWidth, int screenHeight);

// Number fields read their whole text as a number: blanks around it, an
// optional sign, digits, and for reals a decimal point or, as a Brazilian user
// types it, a decimal comma, and an exponent. Anything else is not a number.
std::optional<Real> ParseRealField(std::string_view text);
// Integers saturate at the 32-bit limits, as the range checks that follow expect.
std::optional<int32_t> ParseIntegerField(std::string_view text);

enum class TNumberKind { Integer, Real };

class TDlg : public TDialog {
public:
    TDlg(TWindow* parent, std::string resourceName, TDlgPos* rememberedPos = nullptr);

    // Edits that must hold a number when the dialog ends with OK: any other text
    // gives message 401 ("não posso entender") and the dialog stays open with
    // that edit focused, so that nothing is read from it partially.
    void AddNumberField(int id, TNumberKind kind);
    // The first number field (in the order added) whose text is not a number; 0 when all are.
    int FirstBadNumberField() const;

    void SetRememberedPos(TDlgPos* pos) { rememberedPos_ = pos; }
    TDlgPos* RememberedPos() const { return rememberedPos_; }
    // Modeless dialogs hide instead of closing; the owner tests the flag before refreshing.
    virtual void Hide();
    bool IsHidden() const { return hidden_; }
    void ClearHidden() { hidden_ = false; }

protected:
    void SetupWindow() override;   // placement
    void CleanupWindow() override; // remembers the position
    // The close check's first step: false (after the message) when a number field holds no number.
    bool NumberFieldsValid();

private:
    std::vector<std::pair<int, TNumberKind>> numberFields_;
    TDlgPos* rememberedPos_;
    bool hidden_ = false;
};

// A message box of our own: "OKMBOX" (ok), "YNMBOX" (sim, não) or "YNCMBOX"
// (sim, não, cancelar). Ends with IdOk, IdYes, IdNo or IdCancel.
class TMsgDlg : public TDlg {
public:
    TMsgDlg(TWindow* parent, std::string resourceName, std::string caption, std::string text);

protected:
    void SetupCommands(TCommandTable& table) override;
    void SetupWindow() override;

private:
    void CmYes();
    void CmNo();
    std::string caption_, text_;
};

// Up to seven edits (211..217) bound to text buffers of one maximum length
// (buffer size with the terminator: at most maxLength - 1 characters).
class TGenDlg : public TDlg {
public:
    TGenDlg(TWindow* parent, std::string resourceName, int maxLength, std::string* text1,
            std::string* text2 = nullptr, std::string* text3 = nullptr, std::string* text4 = nullptr,
            std::string* text5 = nullptr, std::string* text6 = nullptr, std::string* text7 = nullptr);

protected:
    void SetupWindow() override;
    bool CanClose() override; // reads the edits back

    std::array<std::string*, 7> texts_;
    int maxLength_;
};

// TGenDlg with two check boxes (271, 272) bound to caller booleans; six edits at most.
class TGenBoolDlg : public TGenDlg {
public:
    TGenBoolDlg(TWindow* parent, std::string resourceName, bool* flag1, bool* flag2, int maxLength,
                std::string* text1, std::string* text2 = nullptr, std::string* text3 = nullptr,
                std::string* text4 = nullptr, std::string* text5 = nullptr, std::string* text6 = nullptr);

protected:
    void SetupWindow() override;
    bool CanClose() override;

private:
    bool* flag1_;
    bool* flag2_;
};

// Up to five edits (211..215) and a group of radio buttons 251, 252, ...; `choice`
// holds the number of buttons on entry and the chosen one (1-based) on exit.
class TRadBtDlg : public TDlg {
public:
    TRadBtDlg(TWindow* parent, std::string resourceName, int* choice, int maxLength,
              std::string* text1 = nullptr, std::string* text2 = nullptr, std::string* text3 = nullptr,
              std::string* text4 = nullptr, std::string* text5 = nullptr);

protected:
    void SetupWindow() override;
    bool CanClose() override;

private:
    std::array<std::string*, 5> texts_;
    int maxLength_;
    int* choice_;
    int count_;
};

// The one-line prompt "ONEINPUT": the prompt (at most 50 characters) above one
// edit that takes at most size - 2 characters.
class TInpDlg : public TDlg {
public:
    TInpDlg(TWindow* parent, std::string caption, std::string prompt, std::string* text, int size);

protected:
    void SetupWindow() override;
    bool CanClose() override;

private:
    std::string caption_, prompt_;
    std::string* text_;
    int size_;
};

// The two-line prompt ("TWOINPUT") and its three-line form ("THREEINPUT"): labels
// 231..233 and edits 211..213; the third pair is used only when value3 is given.
class TInp2Dlg : public TDlg {
public:
    TInp2Dlg(TWindow* parent, std::string caption, std::string resourceName, std::string label1,
             std::string label2, std::string* value1, std::string* value2, int size, std::string label3 = {},
             std::string* value3 = nullptr);

protected:
    void SetupWindow() override;
    bool CanClose() override;

private:
    std::string caption_;
    std::array<std::string, 3> labels_;
    std::array<std::string*, 3> values_;
    int size_;
};

// Codes of PromptInt, besides CodeOutOfRange.
inline constexpr int PromptCancelled = 12;

// Asks for an integer in the one-line prompt, starting from `value`. 12 when the
// dialog did not end with ok (value untouched); otherwise value = the typed text's
// leading integer (0 for none, saturated at 32 bits), also when out of range, and
// CodeOutOfRange (17) when it lies outside [lowest, highest], else 0.
int PromptInt(TWindow* parent, std::string caption, std::string prompt, int32_t lowest, int32_t highest,
              int32_t& value);

} // namespace kv
