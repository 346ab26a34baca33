#pragma once
// "POINCARE": joins two points by the arc orthogonal to a chosen circle, the line of
// the Poincaré disk inside that circle. Modeless, kept in the plane window's slot and
// hidden by "fechar".

#include <cstdint>

#include "engine/dialogs/CircDlg.h"

namespace kv {

class TFigr11Win;
class TFigrEWin;

// Control ids of "POINCARE" besides the circle list (293).
inline constexpr int PoincarePointsId = 211;
inline constexpr int PoincareConnectId = 91;
inline constexpr int PoincareUndoId = 98;
// The step the dialog makes and takes back.
inline constexpr int16_t StepTypePoincareArc = 118;

class TPoincareDlg : public TCircDlg {
public:
    explicit TPoincareDlg(TFigr11Win& window);

protected:
    void SetupWindow() override;
    void SetupCommands(TCommandTable& table) override;

private:
    // "marcar".
    void CmConnect();
    // "desfazer": the last step, only when it is a connection.
    void CmUndo();

    TFigr11Win& window_;
};

// "&Circunferência > &Poincaré ...": made on first use, then shown again.
void ShowPoincareDialog(TFigrEWin& window);
// The window's dialog, nullptr until first opened.
TPoincareDlg* PoincareDialog(const TFigrEWin& window);

} // namespace kv
