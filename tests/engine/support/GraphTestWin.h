#pragma once
// TEST DOUBLE: the engine's test window with what the graph-window and animation
// command tests look at — the graph window it owns, the reseed flag, the sliders
// asked for — and formulas over the animation variables as measurement texts.

#include <string>
#include <string_view>
#include <vector>

#include "engine/support/EngineTestWin.h"
#include "engine/win/GraphWin.h"

namespace kvtest {

class TGraphSourceWin : public TEngineTestWin {
public:
    // The sliders asked for are recorded instead of shown.
    TGraphSourceWin() {
        TestKind().showVariableSlider = [](kv::TCommandTarget& t, int variable) {
            static_cast<TGraphSourceWin&>(t).slidersAsked.push_back(variable);
        };
    }

    // Appends measurement texts (Windows-1252 formulas), shown.
    void AddFormulas(std::initializer_list<std::string_view> formulas) {
        for (std::string_view f : formulas)
            AddMeasure(f, 0, true);
    }
    kv::TGraphWin* Graph() { return graph_.get(); }
    bool ReseedFlag() const { return graphReseed_; }
    kv::TAnimVar& Var(int i) { return Expr().AnimVar(i); }

    // The sliders the window was asked for (the engine's own: Animation().ShowSlider).
    std::vector<int> slidersAsked;
};

} // namespace kvtest
