// The faces dialog's host on the solid window.

#include "solidview/FaceWinHost.h"

#include "framework/ColWin.h"
#include "platform/Resources.h"
#include "solidview/FigrRWin.h"
#include "solidview/paint/Scene.h"

namespace kv {

namespace {

// The colour picker of a face is titled "face".
constexpr int FacePickerTitle = 242;
// The window's font slot of the list.
constexpr int FaceListFontSlot = 6;

} // namespace

// --- the host ------------------------------------------------------------------------------------

TFigureModel& TFaceWinHost::Figure() {
    return w_.Figure();
}

int16_t TFaceWinHost::AddOrDeleteFace(const TFaceRec& face, int index, const std::string& labels) {
    return w_.AddOrDeleteFaceStep(face, index, labels);
}

int16_t TFaceWinHost::ToggleFaceTransparency(int face) {
    return w_.ToggleTransparencyStep(0, face);
}

int16_t TFaceWinHost::SubdivideFace(int face, int variant) {
    return w_.SubdivideFaceStep(face, variant);
}

bool TFaceWinHost::UndoStep(int16_t type) {
    return w_.UndoRedo(type);
}

int TFaceWinHost::HistoryCount() {
    return w_.History().Count();
}

const TStep* TFaceWinHost::LastStep() {
    const THistory& h = w_.History();
    return h.Count() > 0 ? &h[h.Count() - 1] : nullptr;
}

void TFaceWinHost::ShowCode(int16_t code) {
    w_.ShowCode(code);
}

void TFaceWinHost::ToggleAllLabels() {
    w_.ShowAllLabels(0);
    w_.InvalidateBuffer(TFigrRWin::LayerFigure);
    w_.Invalidate();
}

void TFaceWinHost::SelectionChanged() {
    w_.InvalidateBuffer(TFigrRWin::LayerTop);
    w_.Invalidate();
    // The picker shows the colour of the face now chosen.
    if (w_.IsColorWindowOpen()) {
        w_.ColorWindow()->InvalidateBuffer(0);
        w_.ColorWindow()->Invalidate();
    }
}

void TFaceWinHost::OpenColourPicker(int16_t* colour) {
    w_.OpenColorWindow(LoadString(FacePickerTitle), colour, FaceColourChangeCode);
}

void TFaceWinHost::HideColourPicker() {
    w_.HideColorWindow();
}

void TFaceWinHost::DialogClosed() {
    w_.InvalidateBuffer(TFigrRWin::LayerTop);
    w_.Invalidate();
    w_.SetFocus();
}

TLogFont TFaceWinHost::ListFont() {
    return w_.Fonts().logFonts[FaceListFontSlot];
}

} // namespace kv
