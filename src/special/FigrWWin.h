#pragma once
// TFigrWWin: the spherical tilings window. A spherical window whose "&Tess" lays down
// the tiling of a reflection group of the sphere, (2,2,n) or (2,3,3), (2,3,4),
// (2,3,5), as one step; the rest (drawing, fills, dragging, printing) is the
// spherical window's. A dragged vertex turns the whole tiling as one.

#include <array>
#include <cstdint>
#include <string>

#include "sphere/FigrSWin.h"

namespace kv {

// "&Tess > (2,2,&n) ...", "(2,3,&3)", "(2,3,&4)", "(2,3,&5)": the kinds 0..3 in order.
inline constexpr int CmSphericalTessFirstId = 654;
inline constexpr int SphericalTitleString = 254; // "mosaico esférico"

class TFigrWWin : public TFigrSWin {
public:
    TFigrWWin(TWindow* owner, std::string title);
    ~TFigrWWin() override;

    // The last group chosen, (2, 3, 4) at first.
    const std::array<int16_t, 3>& Group() const { return group_; }
    // "&Tess": kind 0 asks for n, kinds 1..3 take their group; then the tiling.
    void SphericalTilingChoice(int kind);
    // The tiling of the kind (0 with n, the dihedral group (2,2,n)) in place of the
    // document: 0, or the code (17 for n outside 3..50, or the step's), shown.
    int16_t BuildSphericalTiling(int kind, int n);
    // Code 8: every fill takes the colour of slot 5.
    void ColorChanged(int32_t code) override;
    // Never asks to save: nothing in this window saves or opens a document.
    bool CanClose() override { return true; }
    bool QuerySave() override { return true; }

protected:
    void SetupCommands(TCommandTable& table) override;

private:
    void CmTess(int id) { SphericalTilingChoice(id - CmSphericalTessFirstId); }

    std::array<int16_t, 3> group_{2, 3, 4};
};

} // namespace kv
