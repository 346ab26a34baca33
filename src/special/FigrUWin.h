#pragma once
// TFigrUWin: the hyperbolic tilings window. A hyperbolic plane window in the disk
// whose "&Tess" lays down the tiling of a (p, q, r) triangle group as one step; the
// rest (drawing, fills, dragging, printing, saving) is the plane window's.

#include <array>
#include <cstdint>
#include <string>

#include "plane/FigrEWin.h"
#include "special/tiling/TriangleGroups.h"

namespace kv {

inline constexpr int CmHyperbolicTessId = 653;
inline constexpr int HyperbolicTitleString = 248; // "mosaico hiperbólico"

class TFigrUWin : public TFigrEWin {
public:
    TFigrUWin(TWindow* owner, std::string title);
    ~TFigrUWin() override;

    // The group the dialog offers: the last one chosen, (5, 4, 3) at first.
    const std::array<int16_t, 3>& Group() const { return group_; }
    // "&Tess": the dialog HTESS, then the tiling.
    void HyperbolicTilingDialog();
    // The tiling of the group (p, q, r) in place of the document: 0, or the code
    // (17 out of range or too large, 6 not hyperbolic, or the step's), shown.
    int16_t BuildHyperbolicTiling(int p, int q, int r);
    // Code 8: every fill takes the colour of slot 5.
    void ColorChanged(int32_t code) override;

protected:
    void SetupCommands(TCommandTable& table) override;
    void SetupWindow() override;

private:
    std::array<int16_t, 3> group_{5, 4, 3};
};

} // namespace kv
