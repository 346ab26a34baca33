#pragma once
// TOLMWing: the level that gives a graphic window a world coordinate system. It owns
// the window's TWorldView, keeps the view's area in step with the drawing area (the
// client area on the screen, the printed area while printing), and adds what a
// window does after a view change: its own sync hook, invalidating, marking the
// document modified. The view changes higher levels override are virtual here.
//
// It also keeps the pen settings the item pens read (metafile recording, the
// high-resolution factor, the "&Colorir" option) and answers the zoom-factor, pan
// step and pan commands.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "framework/OLMWin.h"
#include "view/Pens.h"
#include "view/ViewModel.h"
#include "view/ViewState.h"

namespace kv {

// Commands of this level.
inline constexpr int CmZoomFactorId = 108;
inline constexpr int CmPanPercentId = 321;
inline constexpr int CmPanLeftId = 322;
inline constexpr int CmPanRightId = 323;
inline constexpr int CmPanDownId = 324;
inline constexpr int CmPanUpId = 325;
inline constexpr int CmColorDashedId = 71;

// Prompts of this level.
inline constexpr int ZoomFactorPromptString = 17;
inline constexpr int PanPercentPromptString = 18;

// How pens are widened while a metafile is recorded.
struct TMetafileOptions {
    bool recording = false;
    int16_t highResolutionFactor = 1; // 1, or 9 for high resolution
};

class TOLMWing : public TOLMWin {
public:
    TOLMWing(TWindow* owner, std::string title, std::unique_ptr<TDocumentModel> model = nullptr);
    ~TOLMWing() override;

    // --- the model's view, dashed-line option and axes ---
    TViewModel& ViewModel() { return static_cast<TViewModel&>(Model()); }
    const TViewModel& ViewModel() const { return static_cast<const TViewModel&>(Model()); }

    // --- the view ---
    const TWorldView& View() const { return ModelView(); }
    const TViewState& ViewState() const { return ModelView().State(); }
    // For levels that change settings of the view that need no window work
    // (tick intervals, point size, flags).
    TWorldView& MutableView() { return ModelView(); }

    // --- transforms and drawing (the view's, on the current drawing area) ---
    Real WorldToPixelX(Real x) const { return ModelView().WorldToPixelX(x); }
    Real WorldToPixelY(Real y) const { return ModelView().WorldToPixelY(y); }
    int32_t PixelOfX(Real x) const { return ModelView().PixelOfX(x); }
    int32_t PixelOfY(Real y) const { return ModelView().PixelOfY(y); }
    bool PixelOfXChecked(Real x, int32_t* pixel) const { return ModelView().PixelOfXChecked(x, pixel); }
    bool PixelOfYChecked(Real y, int32_t* pixel) const { return ModelView().PixelOfYChecked(y, pixel); }
    int WorldToPixel(TVec2 point, TPoint* pixel) const { return ModelView().WorldToPixel(point, pixel); }
    bool IsPixelInArea(int32_t px, int32_t py) const { return ModelView().IsPixelInArea(px, py); }
    Real PixelToWorldX(Real px) const { return ModelView().PixelToWorldX(px); }
    Real PixelToWorldY(Real py) const { return ModelView().PixelToWorldY(py); }
    TRect WorldRectToPixels(Real xLeft, Real xRight, Real yBottom, Real yTop) const {
        return ModelView().WorldRectToPixels(xLeft, xRight, yBottom, yTop);
    }
    TRealRect PixelRectToWorld(const TRect& pixels) const { return ModelView().PixelRectToWorld(pixels); }
    bool IsInView(TVec2 point) const { return ModelView().IsInView(point); }
    int ClipToView(TVec2& p, TVec2& q) const { return ModelView().ClipToView(p, q); }
    int DrawSegment(TDeviceContext& dc, TVec2 p, TVec2 q, bool clip) const {
        return ModelView().DrawSegment(dc, p, q, clip);
    }

    // --- pens ---
    // What the pens depend on now; painting takes one per layer (PenContext).
    TPenContext MakePenContext() const;
    // The context taken at the start of the current layer paint.
    const TPenContext& PenContext() const { return penContext_; }
    TPen CreateItemPen(TPenAttr attr) const { return kv::CreateItemPen(penContext_, attr); }
    TPen CreateItemPenFrom(int16_t color, int16_t width, int16_t style) const {
        return kv::CreateItemPenFrom(penContext_, color, width, style);
    }
    TPen CreatePenRGB(TColorRef color, int16_t width, TPenStyle style = TPenStyle::Solid) const {
        return kv::CreatePenRGB(penContext_, color, width, style);
    }
    const TMetafileOptions& MetafileOptions() const { return metafile_; }
    // The pens made from now on follow these at once (a metafile is drawn outside a layer paint).
    void SetRecordingMetafile(bool on) {
        metafile_.recording = on;
        penContext_ = MakePenContext();
    }
    void SetHighResolutionFactor(int16_t factor) {
        metafile_.highResolutionFactor = factor;
        penContext_ = MakePenContext();
    }
    const TDashedLineOptions& DashedLines() const { return ModelDashed(); }
    void SetColorizeDashedLines(bool on) { ModelDashed().colorize = on; }
    void SetDashedLineColor(int16_t color) { ModelDashed().color = color; }

    // --- view stack: 1 push, -1 pop into the view, 0 clear; the menu follows ---
    void ViewHistory(int operation);

    // --- virtual operations ---
    // Pops the newest saved view (not a change of the document); false when there is none.
    virtual bool PreviousView();
    // The view's area from the drawing area (the client area unless printing),
    // then the corners or the half-sizes and the scales.
    virtual void SyncView();
    // One zoom step out (by the zoom factor) or in; the code of the view change.
    virtual int16_t Zoom(bool out);
    // Each pushes the view, changes it, syncs, invalidates and marks the document
    // modified; 17 (nothing changes) when the new view would not be sound.
    virtual int16_t SetViewByCentre(Real cx, Real cy, Real halfWidth);
    virtual int16_t SetViewBox(Real cx, Real cy, Real halfWidth, Real halfHeight, bool cornerFlag);
    virtual void ResetView();
    virtual void PixelToWorld(TPoint pixel, TVec2* point) const;
    // A typed number: 0 and the value, or an error code (value untouched).
    virtual int16_t EvalNumber(std::string_view text, Real* value);
    virtual void ToggleAxes();
    // By fractions of the view's width and height.
    virtual int16_t Pan(Real dx, Real dy);
    virtual void SetViewFromDialog();
    virtual void DrawTickLabel(TDeviceContext& dc, Real value, TVec2 at, bool xAxis);
    // Whether a point may not stand at `point`. Base: false.
    virtual bool IsOutsideDomain(TVec2 point) const;
    // The same for point `index` moved there (a drag): a kind whose domain depends on
    // the point overrides this one; by default the point does not matter.
    virtual bool IsOutsideDomain(TVec2 point, int) const { return IsOutsideDomain(point); }
    virtual void ArrowsChanged();
    virtual void DrawAxes3D(TDeviceContext& dc);

    void AreaChanged() override;
    void RestoreScreenArea() override;
    Real PrintWidth() const override;
    void DrawLayer(int level, TDeviceContext& dc) override;
    void EvSize(int width, int height) override;

    // --- commands ---
    void CmZoomFactor();
    void CmPanPercent();
    void CmPanLeft() { Pan(-ModelView().State().panStep, 0); }
    void CmPanRight() { Pan(ModelView().State().panStep, 0); }
    void CmPanDown() { Pan(0, -ModelView().State().panStep); }
    void CmPanUp() { Pan(0, ModelView().State().panStep); }
    void CmColorDashed();
    void CeColorDashed(TCommandEnabler& ce) { ce.SetCheck(ModelDashed().colorize); }

protected:
    // A printout's drawing: the view follows the printed area, the scales and the
    // fonts follow the printer, and `draw` paints clipped to the area (the clip and
    // the fonts are put back after). False without a context.
    bool RenderClippedForPrint(TDeviceContext* dc, const std::function<void(TDeviceContext&)>& draw);
    void SetupCommands(TCommandTable& table) override;
    void CleanupWindow() override;

private:
    // The view's area from the window's drawing area.
    void TakeArea();
    // A zoom or pan step through SetViewBox or SetViewByCentre.
    int16_t ApplyRequest(const TViewRequest& request);
    // After a view change: sync, repaint and (unless asked not to) mark modified.
    void ViewChanged(bool modifies);
    // The one-line prompt of a positive number; the code shown, 0 when stored,
    // 12 when cancelled.
    int16_t PromptNumber(int promptString, const std::string& shown, int16_t (TWorldView::*store)(Real));

    TWorldView& ModelView() { return ViewModel().view; }
    const TWorldView& ModelView() const { return ViewModel().view; }
    TDashedLineOptions& ModelDashed() { return ViewModel().dashed; }
    const TDashedLineOptions& ModelDashed() const { return ViewModel().dashed; }
    TPenContext penContext_;
    TMetafileOptions metafile_;
};

} // namespace kv
