#pragma once
// The observer dialog "OBSKV" ("coordenadas observador"): the observer's position as
// three formulas; "aplicar" moves the observer there unless the place is too close to
// the scene or too far from it. Modeless: "fechar" hides it, and the view commands
// that move the observer show the new position in it.

#include <cstdint>
#include <string>

#include "framework/Dialogs.h"
#include "kernel/MessageCodes.h"
#include "kernel/Vec3.h"

namespace kv {

// Control ids of "OBSKV".
inline constexpr int ObsDlgFirstEditId = 211; // x, y, z: 211..213
inline constexpr int ObsDlgApplyId = 91;

class TObsDlgHost {
public:
    virtual ~TObsDlgHost() = default;
    virtual TVec3 Observer() = 0;
    virtual std::string FormatNumber(Real value) = 0;
    // 0 and the number's value, else the code.
    virtual int16_t EvalNumber(std::string& text, Real& value) = 0;
    virtual bool ObserverTooClose(TVec3 observer) = 0;
    virtual bool ObserverTooFar(TVec3 observer) = 0;
    // Puts the observer there, clears the trace marks and redraws with the view refitted.
    virtual void MoveObserver(TVec3 observer) = 0;
    virtual void ShowCode(int16_t code) = 0;
};

class TObsDlg : public TDlg {
public:
    TObsDlg(TWindow* parent, TObsDlgHost& host);

    // The observer's coordinates into the three edits.
    void ShowObserver();
    // "aplicar": 0 when the observer moved, else the code shown.
    int16_t Apply();

protected:
    void SetupWindow() override;
    void SetupCommands(TCommandTable& table) override;
    // Enter does nothing: only "aplicar" moves the observer.
    void CmOk() override {}

private:
    void CmApply() { Apply(); }

    TObsDlgHost& host_;
};

} // namespace kv
