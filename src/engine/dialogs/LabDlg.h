#pragma once
// TLabDlg ("estilo da legenda"): the marker style and the label visibility of a
// list of points. Modal, for one use; "aplicar" applies and keeps it open.

#include <cstdint>
#include <string_view>

#include "framework/Dialogs.h"

namespace kv {

class TFigureModel;

inline constexpr int LabelStyleListId = 211;
inline constexpr int LabelStyleFirstMarkId = 251; // 251 .. 255: marks 0 .. 4
inline constexpr int LabelStyleMarkCount = 5;
inline constexpr int LabelStyleShownId = 271;
inline constexpr int LabelStyleApplyId = 91;
// Characters of the label list.
inline constexpr int LabelStyleListChars = 255;
// Points one list may name.
inline constexpr int LabelStyleMaxPoints = 8000;

// What the dialog needs of its window.
class TLabelHost {
public:
    virtual ~TLabelHost() = default;
    virtual TFigureModel& LabelFigure() = 0;
    virtual void SetModified() = 0;
    // Invalidates the cached figure layer and repaints.
    virtual void RedrawFigure() = 0;
};

// Gives every point of the list (Windows-1252 labels) the shown flag and the mark;
// returns how many of them are defined.
int ApplyLabelStyle(TFigureModel& model, std::string_view list, bool shown, int16_t mark);

class TLabDlg : public TDlg {
public:
    TLabDlg(TWindow* parent, TLabelHost& host);

protected:
    void SetupWindow() override;
    void SetupCommands(TCommandTable& table) override;

private:
    void CmApply();
    TLabelHost& host_;
};

} // namespace kv
