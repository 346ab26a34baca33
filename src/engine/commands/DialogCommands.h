#pragma once
// The dialog commands: what the "desenhar" of a do/undo dialog runs, by dialog type.
//
// A kind's value (engine/kind/ConstructionKind.h) holds one table of rows, dialog
// type -> the module function that does it. A module lists its rows in its own
// RegisterDialogs, as it lists its menu commands in Register; the table is built once
// per kind and shared by its windows, so a row holds how to find the module of the
// window the dialog belongs to.
//
//   void TLineCommands::RegisterDialogs(TDialogCommandTable& table, TModuleOf<TLineCommands> of) {
//       TModuleDialogs<TLineCommands> d(table, of);
//       d.On(1, [](TLineCommands& m, const TDialogArgs& a) { return m.DoAngle(a.texts[0], a.texts[1]); });
//   }

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/commands/CommandModule.h"

namespace kv {

class TCommandTarget;

// The texts and options a dialog command hands over.
struct TDialogArgs {
    std::array<std::string, 5> texts;
    int option = 0; // the radio choice
    int extra = 0;  // a number of the dialog
};

// The dialog types the engine asks of a kind outside its dialogs: a point from typed
// coordinates (the circle commands' paste), in the plane and in space.
inline constexpr int16_t DialogPointByXY = 13;
inline constexpr int16_t DialogPointByXYZ = 31;

class TDialogCommandTable {
public:
    // 0 or the operation's code (positive: to be shown; negative: failed silently).
    using TRun = std::function<int16_t(TCommandTarget&, const TDialogArgs&)>;

    // A row for a type the table holds already replaces it: a kind lays its rows over
    // the engine's.
    void On(int type, TRun run) {
        for (auto& row : rows_)
            if (row.first == type) {
                row.second = std::move(run);
                return;
            }
        rows_.emplace_back(type, std::move(run));
    }
    // The type's row, null when the table has none.
    const TRun* Find(int type) const {
        for (const auto& row : rows_)
            if (row.first == type) return &row.second;
        return nullptr;
    }

private:
    std::vector<std::pair<int, TRun>> rows_;
};

// A module's rows: each runs `run(module, args)` on the module of the window.
template <class M> class TModuleDialogs {
public:
    TModuleDialogs(TDialogCommandTable& table, TModuleOf<M> of) : table_(table), of_(of) {}

    template <class F> void On(int type, F run) {
        table_.On(type, [of = of_, run](TCommandTarget& t, const TDialogArgs& a) -> int16_t {
            return run(of(t), a);
        });
    }

private:
    TDialogCommandTable& table_;
    TModuleOf<M> of_;
};

} // namespace kv
