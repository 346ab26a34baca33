#pragma once
// Lines and circles from typed equations (Euclidean windows): "&Reta > &Equação ..."
// (831, the modeless EQNLN) and "&Circunferência > Equaçã&o ..." (832, EQNCI), and
// the creators that turn the dialogs' texts into steps.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/commands/CommandHost.h"
#include "engine/commands/CommandModule.h"
#include "kernel/LogFont.h"
#include "kernel/PenAttr.h"

namespace kv {

class TCommandTable;
class TDlg;
class TRandom;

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

class TEquationCommands {
public:
    // What a creator returns besides the executor's codes (0: committed).
    static constexpr int16_t NothingToDo = -1;

    explicit TEquationCommands(TEquationHost& host) : host_(host) {}
    static void Register(TCommandTable& table, TModuleOf<TEquationCommands> of);
    TEquationHost& Host() const { return host_; }

    // The dialogs; nothing in hyperbolic windows.
    void CmLineByEquation();
    void CmCircleByEquation();

    // Builds, runs and finishes a line step from its four expressions (Windows-1252
    // formula bytes). An empty expression does nothing (NothingToDo); an expression
    // with a comma, or four whose stored form (each followed by a comma) would pass
    // the step's 120 characters, cannot be stored and is refused with 1. A refusal
    // or a failing executor shows its code and leaves nothing behind.
    int16_t CreateLine(const std::array<std::string, 4>& expressions, int form, int16_t colour);
    // The same for a circle from three expressions of at most 40 characters each.
    int16_t CreateCircle(const std::array<std::string, 3>& expressions, int form, int16_t colour);

private:
    TStep& BeginEquationStep(int16_t type, int form, int16_t colour);
    int16_t RunAndFinish();
    int16_t Refuse();

    TEquationHost& host_;
};

} // namespace kv
