#pragma once
// The modal dialog "PICTEX" of a PiCTeX export: the picture's width, the box
// number, the kind of TeX source and the white space left at segment ends.

#include <cstdint>

#include "framework/Dialogs.h"
#include "kernel/Vec2.h"

namespace kv {

// Control ids of "PICTEX".
inline constexpr int TeXWidthId = 211, TeXBoxId = 212, TeXProportionId = 213;
inline constexpr int TeXProportionLabelId = 231;
inline constexpr int TeXModeFirstId = 251; // 251 .. 254: modes 0 .. 3

// What the dialog edits. A negative proportion on entry means the export has no
// white space at segment ends: the field shows "0.0" and is disabled.
struct TTeXOptions {
    int16_t mode = 0;
    Real width = 8; // centimetres
    int boxNumber = 1;
    Real proportion = 0;
};

// The options read from the fields, in the order mode, box number, width,
// proportion; the first check that fails gives its code (17 out of range, 14 a
// negative proportion) and nothing is stored.
int16_t ReadTeXFields(int mode, int32_t boxNumber, Real width, Real proportion, bool proportionEnabled,
                      TTeXOptions* options);

class TTeXDlg : public TDlg {
public:
    TTeXDlg(TWindow* parent, TTeXOptions* options);

protected:
    void SetupWindow() override;
    bool CanClose() override;

private:
    TTeXOptions* options_;
};

} // namespace kv
