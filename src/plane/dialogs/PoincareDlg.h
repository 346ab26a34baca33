#pragma once
// "POINCARE": joins two points by the arc orthogonal to a chosen circle, the line of
// the Poincaré disk inside that circle. Modeless, kept in the plane window's slot and
// hidden by "fechar".

#include <cstdint>
#include <string_view>

#include "engine/dialogs/CircDlg.h"

namespace kv {

class TFigureModel;

// What the dialog needs of its window.
class TPoincareHost {
public:
    virtual ~TPoincareHost() = default;
    virtual TWindow* DialogParent() = 0;
    virtual TConstructionDlgHost& DialogHost() = 0;
    virtual const TFigureModel& Figure() const = 0;
    // The arc orthogonal to the circle through the two labelled points: 0 or the code.
    virtual int16_t ConnectInPoincareDisk(int circle, std::string_view labels) = 0;
    // Every open list of objects shows the new arc.
    virtual void RefreshObjectDialogs() = 0;
};

// Control ids of "POINCARE" besides the circle list (293).
inline constexpr int PoincarePointsId = 211;
inline constexpr int PoincareConnectId = 91;
inline constexpr int PoincareUndoId = 98;

class TPoincareDlg : public TCircDlg {
public:
    explicit TPoincareDlg(TPoincareHost& host);

protected:
    void SetupWindow() override;
    void SetupCommands(TCommandTable& table) override;

private:
    // "marcar".
    void CmConnect();
    // "desfazer": the last step, only when it is a connection.
    void CmUndo();

    TPoincareHost& host_;
};

} // namespace kv
