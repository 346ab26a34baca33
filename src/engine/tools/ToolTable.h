#pragma once
// The tool rows of a construction kind: mouse mode -> how a window of the kind makes
// the mode's tool. A kind's value (engine/kind/ConstructionKind.h) holds one table; it
// starts with the engine's common rows and the kind lays its own over them (a row for
// a mode the table holds replaces it), so that a press looks one table up. The table is
// built once per kind and shared by its windows, so a row holds how to find the host
// of the window it makes the tool for.
//
//   table.Lay(PlaneToolRows(), [](TCommandTarget& t) -> TPlaneToolHost& {
//       return static_cast<TFigrDWin&>(t).PlaneTools();
//   });

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/tools/FigureTools.h"

namespace kv {

class TCommandTarget;

class TToolTable {
public:
    // The mode's tool for `window`, whose engine host is `base`; null when the row
    // declines the press.
    using TMake = std::function<std::unique_ptr<TMouseTool>(TCommandTarget& window, TFigureToolHost& base,
                                                            int16_t mode)>;

    // A table holding the common rows, which need the engine's host only.
    explicit TToolTable(std::span<const TToolRow<TFigureToolHost>> common) {
        for (const TToolRow<TFigureToolHost>& row : common)
            On(row.mode, [make = row.make](TCommandTarget&, TFigureToolHost& base, int16_t mode) {
                return make(base, mode);
            });
    }

    void On(int16_t mode, TMake make) {
        for (auto& row : rows_)
            if (row.first == mode) {
                row.second = std::move(make);
                return;
            }
        rows_.emplace_back(mode, std::move(make));
    }

    // A kind's rows over the host `of` finds in the window.
    template <class THost>
    void Lay(std::span<const TToolRow<THost>> rows, std::type_identity_t<THost& (*)(TCommandTarget&)> of) {
        for (const TToolRow<THost>& row : rows)
            On(row.mode, [of, make = row.make](TCommandTarget& window, TFigureToolHost&, int16_t mode) {
                return make(of(window), mode);
            });
    }

    // The mode's row, null when the table has none.
    const TMake* Find(int16_t mode) const {
        for (const auto& row : rows_)
            if (row.first == mode) return &row.second;
        return nullptr;
    }

    // The mode's tool for the window: none when the table has no row for the mode or
    // the row declines.
    std::unique_ptr<TMouseTool> Make(TCommandTarget& window, TFigureToolHost& base, int16_t mode) const {
        const TMake* make = Find(mode);
        return make ? (*make)(window, base, mode) : nullptr;
    }

private:
    std::vector<std::pair<int16_t, TMake>> rows_;
};

} // namespace kv
