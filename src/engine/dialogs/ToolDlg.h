#pragma once
// TToolDlg: the floating toolbar ("barra de ferramentas") that chooses the mouse
// mode of a construction window. "TOOLS2" serves the plane, hyperbolic and
// spherical windows, "TOOLS3" the solid windows. The window creates it on first
// use, keeps it and shows it again; "fechar" only hides it.

#include <cstdint>
#include <span>
#include <string>

#include "framework/Dialogs.h"
#include "view/MouseModes.h"

namespace kv {

enum class TFigureGeometry;

// What the toolbar needs of its window.
class TToolHost {
public:
    virtual ~TToolHost() = default;
    virtual int16_t MouseMode() const = 0;
    virtual void SetMouseMode(int16_t mode) = 0;
    // Buttons of modes this window kind does not have; they stay hidden.
    virtual std::span<const int> HiddenToolButtons() const { return {}; }
    // The menu's check marks follow the mode and whether the toolbar shows.
    virtual void UpdateMenuChecks() = 0;
};

// The buttons a window of this geometry hides: the spherical window has no rays,
// the hyperbolic window no coordinate mode.
std::span<const int> HiddenToolButtonsOf(TFigureGeometry geometry);

class TToolDlg : public TDlg {
public:
    TToolDlg(TWindow* parent, TToolHost& host, std::string resourceName, TDlgPos* rememberedPos = nullptr);
    // Checks the button of the window's current mode (none for a mode outside the toolbar).
    void ShowMode();
    // The mode whose button is checked, 0 when none is.
    int16_t CheckedMode() const;

protected:
    void SetupWindow() override;
    void SetupCommands(TCommandTable& table) override;
    // "fechar": hides the toolbar.
    void CmCancel() override;

private:
    void ModeClicked();
    TToolHost& host_;
};

} // namespace kv
