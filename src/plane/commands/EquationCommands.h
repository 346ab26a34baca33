#pragma once
// Lines and circles from typed equations (Euclidean windows): "&Reta > &Equação ..."
// (831, the modeless EQNLN) and "&Circunferência > Equaçã&o ..." (832, EQNCI), and
// the creators that turn the dialogs' texts into steps.

#include <array>
#include <cstdint>
#include <string>

#include "engine/commands/CommandModule.h"
#include "plane/dialogs/EqnDlg.h"

namespace kv {

class TCommandTable;

class TEquationCommands : public TEquationDlgHost {
public:
    // What a creator returns besides the executor's codes (0: committed).
    static constexpr int16_t NothingToDo = -1;

    explicit TEquationCommands(TEquationHost& host) : host_(host) {}
    static void Register(TCommandTable& table, TModuleOf<TEquationCommands> of);
    TEquationHost& Host() const override { return host_; }

    // The dialogs; nothing in hyperbolic windows.
    void CmLineByEquation();
    void CmCircleByEquation();

    // Builds, runs and finishes a line step from its four expressions (Windows-1252
    // formula bytes). An empty expression does nothing (NothingToDo); an expression
    // with a comma, or four whose stored form (each followed by a comma) would pass
    // the step's 120 characters, cannot be stored and is refused with 1. A refusal
    // or a failing executor shows its code and leaves nothing behind.
    int16_t CreateLine(const std::array<std::string, 4>& expressions, int form, int16_t colour) override;
    // The same for a circle from three expressions of at most 40 characters each.
    int16_t CreateCircle(const std::array<std::string, 3>& expressions, int form, int16_t colour) override;

private:
    TStep& BeginEquationStep(int16_t type, int form, int16_t colour);
    int16_t RunAndFinish();
    int16_t Refuse();

    TEquationHost& host_;
};

} // namespace kv
