#pragma once
// The modeless grid dialog "SETGRID" (caption "grade") and view dialog "VIEWALL"
// (caption "ver") of a graphic window. "aplicar" applies and keeps the dialog
// open, "fechar" hides it until the window shows it again.
//
// The dialogs reach their window through TGridDialogHost. What they read and
// write is plain logic over text fields (GridFieldsFrom / ApplyGridFields,
// ViewFieldsFrom / ReadViewFields), so that it runs without a dialog.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "framework/Dialogs.h"
#include "kernel/MessageCodes.h"
#include "kernel/Vec2.h"

namespace kv {

struct TAxesGridSettings;
struct TViewState;
class TWorldView;

// Control ids of "SETGRID".
inline constexpr int GridTickSizeId = 211;
inline constexpr int GridIntervalXId = 212, GridDecimalsXId = 213, GridFrequencyXId = 214;
inline constexpr int GridIntervalYId = 215, GridDecimalsYId = 216, GridFrequencyYId = 217;
inline constexpr int GridSectorsId = 218;
inline constexpr int GridKindBothId = 251, GridKindXId = 252, GridKindYId = 253, GridKindPolarId = 254;
inline constexpr int GridLabelsOnAxesId = 255, GridLabelsOnFrameId = 256;
inline constexpr int GridAxesId = 271, GridTicksId = 272, GridArrowsId = 273, GridPointsId = 274;
inline constexpr int GridNamesId = 275;
inline constexpr int GridLabelsXId = 276, GridPiXId = 277, GridLabelsYId = 278, GridPiYId = 279;
inline constexpr int GridPolarId = 280, GridRectangularId = 281, GridDottedId = 286;
inline constexpr int GridQuadrantFirstId = 282; // 282 .. 285: quadrants I .. IV
inline constexpr int GridApplyId = 91;

// Control ids of "VIEWALL".
inline constexpr int ViewCentreModeId = 251, ViewCornerModeId = 252;
inline constexpr int ViewLeftId = 211, ViewRightId = 212, ViewBottomId = 213, ViewTopId = 214;
inline constexpr int ViewCentreXId = 215, ViewCentreYId = 216, ViewWidthId = 217;

// The window's number reader: 0 and the value, or an error code (a formula in
// expression windows; the plain number otherwise).
using TEvalNumber = std::function<int16_t(std::string_view text, Real* value)>;

// What the dialogs need of their window; the grid window level implements it.
class TGridDialogHost {
public:
    virtual ~TGridDialogHost() = default;
    virtual TAxesGridSettings& AxesSettings() = 0;
    virtual TWorldView& WorldView() = 0;
    virtual int16_t EvalNumber(std::string_view text, Real* value) = 0;
    // The window's number format.
    virtual std::string FormatNumber(Real value) const = 0;
    // After a setting that changes the picture: derived scales, document modified, redraw.
    virtual void AxesChanged() = 0;
    virtual void SetViewFromDialog(Real cx, Real cy, Real halfWidth, Real halfHeight, bool cornerFlag) = 0;
    // Message 400 + code.
    virtual void ShowError(int16_t code) = 0;
};

// --- grid dialog ----------------------------------------------------------------------------

struct TGridDialogFields {
    bool axesShown = false;
    int16_t axesKind = 0; // 0 when no kind is chosen
    bool tickMarks = false, arrows = false, gridPoints = false, axisNames = false;
    std::string tickSize; // percent of the screen width
    std::string intervalX, intervalY, decimalsX, decimalsY, frequencyX, frequencyY, sectors;
    bool labelsX = false, labelsY = false, piX = false, piY = false;
    bool labelsOnFrame = false;
    bool rectangular = false, polar = false, dotted = false;
    std::array<bool, 4> quadrants{};
};

TGridDialogFields GridFieldsFrom(const TAxesGridSettings& settings, const TViewState& view, int screenWidth);
// Stores every field that reads and lies in its range (others are left as they
// are, silently); true when the picture must change.
bool ApplyGridFields(const TGridDialogFields& fields, TAxesGridSettings& settings, TWorldView& view,
                     const TEvalNumber& eval, int screenWidth);

class TGridDlg : public TDlg {
public:
    TGridDlg(TWindow* parent, TGridDialogHost& host, TDlgPos* rememberedPos = nullptr);
    // Every control from the window's settings.
    void Refresh();
    TGridDialogFields ReadFields() const;
    void ShowFields(const TGridDialogFields& fields);

protected:
    void SetupWindow() override;
    void SetupCommands(TCommandTable& table) override;
    void CmCancel() override;

private:
    void CmApply();
    TGridDialogHost& host_;
};

// --- view dialog ----------------------------------------------------------------------------

struct TViewDialogFields {
    bool corners = false;
    std::string left, right, bottom, top;
    std::string centreX, centreY, width; // the full width
};

// What "aplicar" asks of the window.
struct TViewDialogRequest {
    int16_t code = 0;    // an error to show, nothing changes
    bool change = false; // SetViewFromDialog with the values below
    Real cx = 0, cy = 0, halfWidth = 0, halfHeight = 0;
    bool cornerFlag = false;
};

TViewDialogFields ViewFieldsFrom(const TViewState& view, const std::function<std::string(Real)>& format);
// Corners: right >= left + 1e-16 and top >= bottom + 1e-16, else 6. Centre: a
// width of at least 1e-16, else 14. A number that does not read gives the
// reader's code; one that reads as infinite or not a number gives 17.
TViewDialogRequest ReadViewFields(const TViewDialogFields& fields, const TViewState& view,
                                  const TEvalNumber& eval);

class TViewDlg : public TDlg {
public:
    TViewDlg(TWindow* parent, TGridDialogHost& host, TDlgPos* rememberedPos = nullptr);
    // The fields from the window's view, in its number format (after every view change).
    void Refresh();
    TViewDialogFields ReadFields() const;

protected:
    void SetupWindow() override;
    // "aplicar": applies and stays open.
    void CmOk() override;
    // "fechar": hides.
    void CmCancel() override;

private:
    TGridDialogHost& host_;
};

} // namespace kv
