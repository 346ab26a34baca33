#pragma once
// What the faces dialog reaches the solid window through: the window's figure, the
// step builders of its construction module, its undo, its labels, the colour picker
// and the repaint of the outline the dialog's selection draws.

#include "solidview/dialogs/FaceDlg.h"

namespace kv {

class TFigrRWin;

class TFaceWinHost : public TFaceHost {
public:
    explicit TFaceWinHost(TFigrRWin& window) : w_(window) {}
    TFigureModel& Figure() override;
    int16_t AddOrDeleteFace(const TFaceRec& face, int index, const std::string& labels) override;
    int16_t ToggleFaceTransparency(int face) override;
    int16_t SubdivideFace(int face, int variant) override;
    bool UndoStep(int16_t type) override;
    int HistoryCount() override;
    const TStep* LastStep() override;
    void ShowCode(int16_t code) override;
    void ToggleAllLabels() override;
    void SelectionChanged() override;
    void OpenColourPicker(int16_t* colour) override;
    void HideColourPicker() override;
    void DialogClosed() override;
    TLogFont ListFont() override;

private:
    TFigrRWin& w_;
};

} // namespace kv
