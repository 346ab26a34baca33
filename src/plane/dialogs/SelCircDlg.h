#pragma once
// TSelCircDlg: choose one circle of the plane window from a list. A list position
// is a circle index; "ok" closes only on a choice, which goes to the caller's index.

#include <cstdint>
#include <string>

#include "framework/Dialogs.h"
#include "framework/StyleSlots.h" // TableFontSlot

namespace kv {

class TFigr10Win;

inline constexpr int SelCircListId = 293;

class TSelCircDlg : public TDlg {
public:
    TSelCircDlg(TFigr10Win& window, std::string resourceName, int16_t* circle);

protected:
    // One line per circle, in circle order, in the table font.
    void SetupWindow() override;
    // An empty list refuses; a one-line list gives circle 0; otherwise the selected
    // line, and nothing selected keeps the dialog open.
    bool CanClose() override;

private:
    TFigr10Win& window_;
    int16_t* circle_;
};

} // namespace kv
