#pragma once
// TPenrWin: the Penrose tiling window (kites and darts, or rhombs) on the fill
// level. The tiling, its moves and options live in the document model
// (penrose/PenroseModel.h); this level draws them, runs the commands and turns
// clicks into attachments, recolourings and recentrings.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/CommandIds.h"
#include "kernel/Random.h"
#include "special/SpecialDocuments.h"
#include "special/penrose/PenroseModel.h"
#include "view/FillWin.h"

namespace kv {

// Commands of the window.
inline constexpr int CmAmmannFirstId = 950; // 950..954 the five families, 955 all, 956 none
inline constexpr int CmAmmannAllId = 955;
inline constexpr int CmAmmannNoneId = 956;
inline constexpr int CmHideTilesId = 945;
inline constexpr int CmBarsSolidId = 946;
inline constexpr int CmForcedTilesId = 947;
inline constexpr int CmCompatibilityId = 948;
inline constexpr int CmCurvesId = 949;
inline constexpr int CmColourModeFirstId = 960;     // 960..962
inline constexpr int CmPenroseButtonFirstId = 121;  // 121..124
inline constexpr int CmPenrosePatternFirstId = 930; // 930..941 the start patterns

// Colour slots beyond the background.
inline constexpr int PenroseKiteSlot = 1, PenroseDartSlot = 2, PenroseCurve1Slot = 3, PenroseCurve2Slot = 4,
                     PenroseBarsSlot = 5, PenroseRecolourSlot = 6;

class TPenrWin : public TFillWin {
public:
    TPenrWin(TWindow* owner, std::string title, TPenroseKind kind);
    ~TPenrWin() override;

    TPenroseModel& PenroseModel() { return static_cast<TPenroseModel&>(Model()); }
    const TPenroseModel& PenroseModel() const { return static_cast<const TPenroseModel&>(Model()); }
    TPenroseTiling& Tiling() { return *PenroseModel().tiling; }
    const TPenroseTiling& Tiling() const { return *PenroseModel().tiling; }
    TPenroseOptions& Options() { return PenroseModel().options; }
    const TPenroseOptions& Options() const { return PenroseModel().options; }
    TPenroseKind Kind() const { return kind_; }
    TRandom& Random() { return random_; }

    // --- operations ---
    // Replaces the tiling by a start pattern of the window's kind, fitted anew;
    // false (nothing changed) for a number the kind has no pattern of.
    bool LoadPattern(int number);
    // Fits the view to the vertices: anew (0.65 of the extent as half-size), or
    // keeping the view when every vertex lies in it.
    void CentreView(bool keep);
    int16_t TileAtPixel(TPoint pixel) const;
    void RecolourTileAt(TPoint pixel);
    void RecentreAt(TPoint pixel);
    // A click of the attach mode: button 0 a kite (72-degree rhomb), 1 a dart
    // (36-degree rhomb) on the edge under the pixel; the code of the action.
    int16_t AttachTileAtClick(int button, TPoint pixel);
    void ShowData();
    std::string DataText() const;
    // 0..4 toggles a family, 5 shows all, 6 none.
    void SetAmmannFamilies(int k);
    void SetButtonMode(int16_t mode);
    void SetColourMode(int16_t mode);
    // The document's own blocks as a save writes them.
    TPenroseDocValues DocumentValues() const;

    // --- commands ---
    void CmPenroseWindow() { CentreView(false); }
    void CmRotate();
    void CmAmmann(int id) { SetAmmannFamilies(id - CmAmmannFirstId); }
    void CmHideTiles();
    void CmCurves();
    void CmBarsSolid();
    void CmForcedTiles();
    void CmCompatibility();
    void CmColourMode(int id) { SetColourMode(static_cast<int16_t>(id - CmColourModeFirstId)); }
    void CmData() { ShowData(); }
    void CmButtonMode(int id) { SetButtonMode(static_cast<int16_t>(id)); }
    void CmUndo();
    void CmRedo();
    void CmPattern(int id);
    void CmPictex();
    void CeAmmann(TCommandEnabler& ce);
    void CeHideTiles(TCommandEnabler& ce) { ce.SetCheck(Options().hideTiles); }
    void CeCurves(TCommandEnabler& ce) { ce.SetCheck(Options().curves); }
    void CeBarsSolid(TCommandEnabler& ce) { ce.SetCheck(!Options().barsDotted); }
    void CeForcedTiles(TCommandEnabler& ce) { ce.SetCheck(Options().forced); }
    void CeCompatibility(TCommandEnabler& ce) { ce.SetCheck(Options().compatibility); }
    void CeColourMode(TCommandEnabler& ce);
    void CeButtonMode(TCommandEnabler& ce);
    void CeUndo(TCommandEnabler& ce) { ce.Enable(Tiling().CanUndo()); }
    void CeRedo(TCommandEnabler& ce) { ce.Enable(Tiling().CanRedo()); }

    // --- overrides ---
    void ClearDocument() override;
    int ReadBody(TDocumentModel& into) override;
    bool WriteBody() override;
    int ReadDocument() override;
    void ColorChanged(int32_t code) override;
    void DrawLayer(int level, TDeviceContext& dc) override;
    void RestoreScreenArea() override;
    bool RenderForPrint(TDeviceContext* dc) override;
    bool RenderToBitmap(TDeviceContext* dc) override;
    TDeviceContext& DrawToMetafile(TDeviceContext& dc) override;
    void EvLButtonDown(const TMouseInfo& mouse) override;
    void EvRButtonDown(const TMouseInfo& mouse) override;
    // The window first on the screen fits the tiling again, to the area it really has.
    void EvFirstShown() override;

protected:
    void SetupWindow() override;
    void SetupCommands(TCommandTable& table) override;
    void StoreKindSettings() override;
    void TakeKindSettings() override;
    void ModelReplaced() override;
    int CompleteModel(TDocumentModel& model) override;

private:
    // After an option that changes the picture: the figure layer again.
    void PictureChanged();
    // The rules of the next attachment follow the options and colour slots.
    void SyncRules();
    // Tiles, curves, edges and bars, in this order; then labels and pictures.
    void DrawAll(TDeviceContext& dc);
    void DrawOverlay(TDeviceContext& dc);
    // cornersKnown: screenCorners_ holds this drawing's corners already.
    void DrawTiles(TDeviceContext& dc, bool cornersKnown);
    void DrawCurves(TDeviceContext& dc);
    void DrawEdges(TDeviceContext& dc, bool cornersKnown);
    void DrawAmmannBars(TDeviceContext& dc);
    void OnButton(int button, const TMouseInfo& mouse);

    TPenroseKind kind_;
    TRandom random_;
    // The corners on the screen and the edges' ends' pixels of the drawing under way
    // (kept for the next drawing's buffers alone).
    std::vector<TScreenCorner> screenCorners_;
    std::vector<TPoint> vertexPixels_;
    std::vector<uint8_t> vertexInView_;
    bool fitOnFirstShow_ = false;
};

} // namespace kv
