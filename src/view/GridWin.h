#pragma once
// TGridWin: the axes and grid of a graphic window with their commands, the grid
// and view dialogs, and PiCTeX export. The drawing and the dialogs' field logic
// live in AxesGrid, GridDialogs and Pictex; this level owns their state, keeps the
// derived sizes in step with the view and answers the menu.

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "framework/CommandIds.h"
#include "framework/Dialogs.h"
#include "kernel/MessageCodes.h"
#include "view/AxesGrid.h"
#include "view/GridDialogs.h"
#include "view/OLMWing.h"
#include "view/Pictex.h"
#include "view/TeXDlg.h"

namespace kv {

// Commands of this level.
inline constexpr int CmAxisWidthId = 100;
inline constexpr int CmAxisPrintWidthId = 101;
inline constexpr int CmResetViewId = 103;
inline constexpr int CmViewDialogId = 104;
inline constexpr int CmZoomOutId = 106;
inline constexpr int CmZoomInId = 107;
inline constexpr int CmToggleAxesId = 109;
inline constexpr int CmSolidArrowsId = 110;
inline constexpr int CmPreviousViewId = 111;
inline constexpr int CmEqualScalesId = 117;
inline constexpr int CmGridPrintWidthId = 151;
inline constexpr int CmOpaqueLabelsId = 220;
inline constexpr int CmDashedLineColorId = 72;
inline constexpr int CmPiCharacterId = 73;
inline constexpr int CmGridDialogId = 320;

// Prompts and captions of this level.
inline constexpr int PrintWidthPromptString = 15; // "espessura impressa"
inline constexpr int DashedLineColorString = 91;  // "cor da reta tracejada"
inline constexpr int PiCharacterTitleString = 320;
inline constexpr int PiCharacterPromptString = 321;
inline constexpr int TeXFilterString = 98;
inline constexpr int PictexSavedString = 89; // "salvo em arquivo PiCTeX"
inline constexpr int SuccessCaptionString = 88;

class TGridWin : public TOLMWing {
public:
    TGridWin(TWindow* owner, std::string title, std::unique_ptr<TDocumentModel> model = nullptr);
    ~TGridWin() override;

    // --- axes and grid settings ---
    const TAxesGridSettings& AxesSettings() const { return ViewModel().axes; }
    // For changes a caller reports itself (AxesChanged, or a repaint).
    TAxesGridSettings& MutableAxesSettings() { return ViewModel().axes; }
    // Takes settings as a whole (a document read): the dashed-line options go to the
    // pens, the derived sizes follow the view and an open grid dialog shows them.
    void SetAxesSettings(const TAxesGridSettings& settings);
    // After a setting that changes the picture: derived sizes, document modified,
    // the axes-changed flag, redraw.
    virtual void AxesChanged();
    // The axes and grid layer on the device, or into the PiCTeX export while one runs.
    void DrawAxesAndGrid(TDeviceContext& dc);
    // One prompt ("entrada") for a width in pixels: a negative number shows 14 and
    // changes nothing; true when a different value was stored.
    bool PromptNonNegative(int16_t* field, int promptString);

    // --- the dialogs ---
    TGridDlg* GridDialog() const { return gridDlg_.get(); }
    TViewDlg* ViewDialog() const { return viewDlg_.get(); }
    virtual void SetViewFromDialog(Real cx, Real cy, Real halfWidth, Real halfHeight, bool cornerFlag);
    using TOLMWing::SetViewFromDialog;

    // --- PiCTeX export ---
    // Asks for the file and the options, opens the file and writes the header; false
    // (nothing written) when the user cancels or the file cannot be opened (11).
    bool BeginPictex(bool whiteSpace);
    // The trailer, then the whole text to the file: "sucesso" when all of it reached
    // the disk, else 12.
    void EndPictex();
    // A whole export: BeginPictex, the shade symbol, the caller's drawing on a
    // memory context of the drawing area's size (every painter writes PiCTeX while
    // IsExportingPictex), EndPictex. False when the export did not start.
    bool ExportPictex(bool whiteSpace, const std::function<void(TDeviceContext&)>& draw);
    bool IsExportingPictex() const { return Pictex() != nullptr; }
    // The writer of the running export, nullptr otherwise.
    TPictexWriter* Pictex() const { return pictex_ ? pictex_.get() : attachedPictex_; }
    // Draws into a writer the caller keeps (an export whose text stays in memory),
    // until called with nullptr; no file is involved.
    void AttachPictex(TPictexWriter* writer) { attachedPictex_ = writer; }
    const TTeXOptions& PictexOptions() const { return texOptions_; }
    // The output mode a document brought (0..3).
    void SetPictexMode(int16_t mode) { texOptions_.mode = mode; }

    // --- overrides ---
    void SyncView() override;
    void ToggleAxes() override;
    void ArrowsChanged() override;
    void UpdateMenu(int redraw) override;
    void ColorChanged(int32_t code) override;

    // --- commands ---
    void CmToggleAxes() { ToggleAxes(); }
    void CmSolidArrows();
    void CmAxisWidth();
    void CmAxisPrintWidth();
    void CmGridWidth();
    void CmGridPrintWidth();
    void CmOpaqueLabels();
    void CmColorDashedLines();
    void CmDashedLineColor();
    void CmPiCharacter();
    void CmZoomOut() { Zoom(true); }
    void CmZoomIn() { Zoom(false); }
    void CmPreviousView() { PreviousView(); }
    void CmGridDialog();
    void CmViewDialog();
    void CmEqualScales();
    void CmResetView();
    void CeToggleAxes(TCommandEnabler& ce) { ce.SetCheck(ViewModel().axes.axesShown); }
    void CeSolidArrows(TCommandEnabler& ce) { ce.SetCheck(ViewModel().axes.solidArrows); }
    void CeOpaqueLabels(TCommandEnabler& ce) { ce.SetCheck(ViewModel().axes.opaqueLabels); }
    void CePreviousView(TCommandEnabler& ce) { ce.Enable(View().StackSize() > 0); }
    void CeEqualScales(TCommandEnabler& ce) { ce.Enable(ViewState().cornerMode); }

protected:
    void SetupCommands(TCommandTable& table) override;
    void CleanupWindow() override;

private:
    // What the dialogs see of the window.
    class THost : public TGridDialogHost {
    public:
        explicit THost(TGridWin& window) : window_(window) {}
        TAxesGridSettings& AxesSettings() override { return window_.ViewModel().axes; }
        TWorldView& WorldView() override { return window_.MutableView(); }
        int16_t EvalNumber(std::string_view text, Real* value) override {
            return window_.EvalNumber(text, value);
        }
        std::string FormatNumber(Real value) const override { return window_.FormatNumber(value); }
        void AxesChanged() override { window_.AxesChanged(); }
        void SetViewFromDialog(Real cx, Real cy, Real hw, Real hh, bool corner) override {
            window_.SetViewFromDialog(cx, cy, hw, hh, corner);
        }
        void ShowError(int16_t code) override { window_.ShowError(code); }

    private:
        TGridWin& window_;
    };

    // Redraws the layers that show the axes and grid.
    void RedrawAxes();
    // Refreshes an open view dialog when the view differs from what it shows.
    void RefreshViewDialog();
    // Writes the collected text; false when any of it failed to reach the file.
    bool WritePictexFile();

    TAxesGridBuffers buffers_;
    THost host_{*this};
    std::unique_ptr<TGridDlg> gridDlg_;
    std::unique_ptr<TViewDlg> viewDlg_;
    TDlgPos gridDlgPos_, viewDlgPos_;
    // The view the view dialog shows: a repaint does not overwrite what is typed.
    TViewState viewShown_;

    TTeXOptions texOptions_;
    TOpenSaveData texFile_;
    std::unique_ptr<TPictexWriter> pictex_;
    TPictexWriter* attachedPictex_ = nullptr;
    std::FILE* pictexFile_ = nullptr;
};

} // namespace kv
