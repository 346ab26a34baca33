#pragma once
// TFigrTWin: the Euclidean tilings window. A tiling is an ordinary plane figure: one
// starting-patch step, coloured fill regions on the patch and two rows of translation
// steps (the "&Unidades" presets, tiling/TilingLibrary.h). The window keeps the tiling's
// translation vectors and safe box, so that panning and zooming jump back by a
// translation, which shows the same picture, before the view would leave the tiles.

#include <cstdint>
#include <string>
#include <string_view>

#include "plane/FigrEWin.h"
#include "special/tiling/TilingLibrary.h"

namespace kv {

inline constexpr int CmTiltId = 890;
inline constexpr int TiltCaptionString = 799; // "ângulo de inclinação"
inline constexpr Real TilingPanStep = 0.005L;

class TFigrTWin : public TFigrEWin {
public:
    TFigrTWin(TWindow* owner, std::string title);
    ~TFigrTWin() override;

    const TTilingState& Tiling() const { return tiling_; }
    void SetTilt(Real radians) { tiling_.tilt = radians; }

    // A new document holding the patch of `type` turned by the reduced tilt; the
    // vectors and the box follow. 0 or the executor's (or the commit's) code, shown.
    int16_t SetTilingType(int16_t type, bool mirror);
    // One preset of "&Unidades" (640..652): 0 or the code that stopped it.
    int16_t LibraryTiling(int command);
    void CmLibraryTiling(int command) { LibraryTiling(command); }
    // A polygon region on the labelled points in a palette colour, at the front of the
    // fill list.
    void AddFillRegion(std::string_view labels, int16_t colour);
    // The two rows of translations of a preset, then the title, the view, the labels
    // and the markers. Stops at the first step that fails (shown, nothing more made).
    int16_t BuildTilingByTranslations(const TTilingPreset& preset);
    // "&Unidades > &Inclinação ...": the tilt of the next preset.
    void AskTilt();
    // A document taken here (a row of TilingKind()): a tiling step 0 gives the type,
    // vectors and box again; any other figure pans and zooms as in the plane window.
    void FindDocumentTiling();

    // Within the safe box: a view that would leave it jumps by a translation vector
    // (pan) or stays as it was (zoom out). Without a tiling as the plane window.
    int16_t Pan(Real dx, Real dy) override;
    int16_t Zoom(bool out) override;

protected:
    // The plane window's set-up, then the 4-4-4-4 preset.
    void SetupWindow() override;
    void SetupCommands(TCommandTable& table) override;

private:
    // The quadrilateral's vectors and box follow its (maybe dragged) corners.
    void RefreshQuadrilateral();
    // The view centred at c with these half-sizes, synchronised.
    void PlaceView(TVec2 c, Real halfWidth, Real halfHeight);
    // The view strictly inside the safe box scaled about its centre.
    bool ViewInside(Real scale = 1) const;
    // One translation step from point a to b by `factor`; 0 or the code (shown).
    int16_t Translate(int16_t a, int16_t b, int factor, std::string_view objects, bool previousImages);
    // The two points a label pair names, false when either is missing.
    bool PairPoints(std::string_view labels, int16_t& a, int16_t& b);
    void FitViewToSafeBox();
    TTilingState tiling_;
};

} // namespace kv
