#pragma once
// The modal pen-attribute dialogs of the construction windows: "CIRCATT" applies a
// width, a line style and the colour of the window's colour slot 7 to the circles
// chosen in a multiple-selection list, "LINEATT" to the lines through consecutive
// points of a typed label list. "estilo" steps through the six styles, "cor" opens
// the colour picker on slot 7, "desfazer" takes back the last pen-attribute step.

#include <cstdint>
#include <string_view>

#include "engine/dialogs/ConstructionDlgHost.h"

namespace kv {

// Control ids of both dialogs.
inline constexpr int AttrWidthId = 211;
inline constexpr int AttrLinesId = 212;
inline constexpr int AttrStyleNameId = 231;
inline constexpr int AttrStyleId = 701;
inline constexpr int AttrColourId = 207;
inline constexpr int AttrColourSlot = 7;
inline constexpr int AttrStyleCount = 6;
// The widest pen a step takes, as the trace editor bounds it.
inline constexpr int16_t MaxPenWidth = 128;
// Lines one list may name.
inline constexpr int MaxAttrLines = 37;

// The typed width: at most 8 characters read as an integer. 0 and the width, or the
// code: 1 for no number, 14 for a negative one, 17 above MaxPenWidth.
int16_t ReadPenWidth(std::string_view text, int16_t& width);

class TAttrDlg : public TConstructionDlg {
public:
    TAttrDlg(TWindow* parent, TConstructionDlgHost& host, std::string resourceName);
    // 0 solid .. 5 invisible.
    int Style() const { return style_; }

protected:
    void SetupWindow() override;
    void SetupCommands(TCommandTable& table) override;
    void CmCancel() override;
    // Reads the width; false after the message.
    bool ReadWidth(int16_t& width);
    void Apply(TPenTarget target, std::string_view text, const int16_t* objects, int count, int16_t width);

private:
    void CmStyle();
    void CmColour();
    void CmUndo();
    void ShowStyle();
    int style_ = 0;
};

class TCircAttrDlg : public TAttrDlg {
public:
    TCircAttrDlg(TWindow* parent, TConstructionDlgHost& host);

protected:
    void SetupWindow() override;
    void SetupCommands(TCommandTable& table) override;

private:
    void CmApply();
};

class TLineAttrDlg : public TAttrDlg {
public:
    TLineAttrDlg(TWindow* parent, TConstructionDlgHost& host);

protected:
    void SetupWindow() override;
    void SetupCommands(TCommandTable& table) override;

private:
    void CmApply();
};

} // namespace kv
