#pragma once
// The two small modeless dialogs of the Euclidean plane window that draw a line
// ("EQNLN", TEqnLnDlg) or a circle ("EQNCI", TEqnCiDlg) from typed equations; the
// creators that turn their texts into steps are the equations module's.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/commands/CommandHost.h"
#include "framework/Dialogs.h"
#include "kernel/LogFont.h"

namespace kv {

class TCommandTable;
class TRandom;

// What the dialogs and the equations module need of the window.
class TEquationHost : public virtual TCommandHost {
public:
    virtual bool IsHyperbolic() const = 0;
    // The window's generator: the steps keep where their figure's points fall.
    virtual TRandom& Random() = 0;
    // What the dialogs show and change: the font of their edits, a colour slot's
    // palette colour and its editor, taking back the last step of a type.
    virtual TLogFont TableFont() = 0;
    virtual int16_t SlotColour(int slot) = 0;
    virtual void EditColourSlot(int slot) = 0;
    virtual void HideColourPicker() = 0;
    virtual void UndoStep(int16_t stepType) = 0;
    // Opens the modeless dialog of the resource: made by `make` the first time,
    // shown again later.
    virtual void ShowDialog(const char* resource, const std::function<std::unique_ptr<TDlg>()>& make) = 0;
};

// What the dialogs' "desenhar" runs: the equations module's creators, which turn the
// typed texts into a committed step (0, a code, or a negative value for nothing done).
class TEquationDlgHost {
public:
    virtual ~TEquationDlgHost() = default;
    virtual TEquationHost& Host() const = 0;
    virtual int16_t CreateLine(const std::array<std::string, 4>& expressions, int form, int16_t colour) = 0;
    virtual int16_t CreateCircle(const std::array<std::string, 3>& expressions, int form, int16_t colour) = 0;
};

// Control ids of both dialogs.
inline constexpr int EqnFirstEditId = 211;  // 211-214 (211-213 in the circle dialog)
inline constexpr int EqnFirstLabelId = 231; // 231-234 (231-233)
inline constexpr int EqnFirstFormId = 251;  // radio buttons 251-253 (251-252)
inline constexpr int EqnColourId = 207;     // "cor"
inline constexpr int EqnDrawId = 91;        // "desenhar"
inline constexpr int EqnUndoId = 98;        // "desfazer"
// The window's colour slot whose colour new equation figures take.
inline constexpr int EqnColourSlot = 7;
// Menu commands of the plane window.
inline constexpr int CmLineByEquationId = 831;
inline constexpr int CmCircleByEquationId = 832;

// Line forms (reference 0 of the step): "ax + by = c", "y = k + m(x-h)",
// "(x,y) = (h,k) + t[a,b]"; circle forms: centre and radius, "xx + yy + ax + by = c".
inline constexpr int LineFormGeneral = 0, LineFormSlope = 1, LineFormParametric = 2;
inline constexpr int CircleFormCentreRadius = 0, CircleFormGeneral = 1;

// What both dialogs share: the form's radio buttons relabel the edits, "cor" edits
// colour slot 7, "desfazer" undoes the last step when it is the dialog's own, and
// closing or hiding the dialog closes the colour picker too.
class TEquationDlg : public TDlg {
public:
    // The form chosen by the radio buttons.
    int Form() const;
    void Hide() override;

protected:
    TEquationDlg(TEquationDlgHost& commands, const char* resourceName, int16_t stepType, int forms);
    void SetupWindow() override;
    void SetupCommands(TCommandTable& table) override;
    void CmCancel() override;
    virtual void UpdateLabels() = 0;
    virtual void CmDraw() = 0;

    TEquationDlgHost& commands_;

private:
    int16_t stepType_;
    int forms_;
};

class TEqnLnDlg : public TEquationDlg {
public:
    explicit TEqnLnDlg(TEquationDlgHost& commands);

protected:
    void UpdateLabels() override;
    void CmDraw() override;
};

class TEqnCiDlg : public TEquationDlg {
public:
    explicit TEqnCiDlg(TEquationDlgHost& commands);

protected:
    void UpdateLabels() override;
    void CmDraw() override;
};

} // namespace kv
