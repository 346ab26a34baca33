/*
 * Keeps the toolbar's checked button and the host's mouse mode in step. A button's id is also its
 * mode number, so clicks pass the id straight to the host and ShowMode goes the other way. The
 * arrays behind the hidden-button spans are static, so the spans stay valid.
 */
#include "engine/dialogs/ToolDlg.h"

#include <algorithm>
#include <array>

#include "engine/model/FigureModel.h"
#include "platform/CommandTable.h"

namespace kv {

namespace {
constexpr std::array<int, 1> HyperbolicHidden{MouseModeCoordinates};
constexpr std::array<int, 1> SphericalHidden{MouseModeRays};
} // namespace

std::span<const int> HiddenToolButtonsOf(TFigureGeometry geometry) {
    switch (geometry) {
    case TFigureGeometry::Hyperbolic:
        return HyperbolicHidden;
    case TFigureGeometry::Spherical:
        return SphericalHidden;
    default:
        return {};
    }
}

TToolDlg::TToolDlg(TWindow* parent, TToolHost& host, std::string resourceName, TDlgPos* rememberedPos)
    : TDlg(parent, std::move(resourceName), rememberedPos), host_(host) {}

void TToolDlg::SetupWindow() {
    for (int id : host_.HiddenToolButtons())
        ShowItem(id, false);
    ShowMode();
    TDlg::SetupWindow();
}

void TToolDlg::SetupCommands(TCommandTable& table) {
    TDlg::SetupCommands(table);
    for (int id = FirstMouseMode; id <= LastMouseMode; ++id)
        table.On(id, &TToolDlg::ModeClicked);
}

void TToolDlg::ShowMode() {
    const int16_t mode = host_.MouseMode();
    // The dialog templates differ, so a mode within the range may still have no button here.
    if (mode >= FirstMouseMode && mode <= LastMouseMode && HasControl(mode)) {
        SetCheck(mode, true);
        return;
    }
    for (int id = FirstMouseMode; id <= LastMouseMode; ++id)
        SetCheck(id, false);
}

int16_t TToolDlg::CheckedMode() const {
    for (int16_t id = FirstMouseMode; id <= LastMouseMode; ++id)
        if (IsChecked(id)) return id;
    return 0;
}

void TToolDlg::ModeClicked() {
    // With nothing checked the mode stays as it was, but the menu is still refreshed.
    if (int16_t mode = CheckedMode()) host_.SetMouseMode(mode);
    host_.UpdateMenuChecks();
}

void TToolDlg::CmCancel() {
    // Hidden first, because the menu marks depend on whether the toolbar shows.
    Hide();
    host_.UpdateMenuChecks();
}

} // namespace kv
