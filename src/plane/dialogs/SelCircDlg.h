#pragma once
// TSelCircDlg: choose one circle of the plane window from a list. A list position
// is a circle index; "ok" closes only on a choice, which goes to the caller's index.

#include <cstdint>
#include <string>

#include "framework/Dialogs.h"
#include "kernel/LogFont.h"

namespace kv {

class TFigureModel;

// What the dialog needs of its window.
class TSelCircHost {
public:
    virtual ~TSelCircHost() = default;
    virtual TWindow* DialogParent() = 0;
    virtual const TFigureModel& Figure() const = 0;
    // The font of the list.
    virtual TLogFont TableFont() = 0;
    // The list's line of a circle (UTF-8); false when the circle is not in use.
    virtual bool DescribeCircle(int circle, std::string& out, bool firstPointOnly, bool withMeasures,
                                bool withEquation) = 0;
};

inline constexpr int SelCircListId = 293;

class TSelCircDlg : public TDlg {
public:
    TSelCircDlg(TSelCircHost& host, std::string resourceName, int16_t* circle);

protected:
    // One line per circle, in circle order, in the table font.
    void SetupWindow() override;
    // An empty list refuses; a one-line list gives circle 0; otherwise the selected
    // line, and nothing selected keeps the dialog open.
    bool CanClose() override;

private:
    TSelCircHost& host_;
    int16_t* circle_;
};

} // namespace kv
