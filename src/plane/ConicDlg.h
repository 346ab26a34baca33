#pragma once
// The two modeless conic lists of a Euclidean plane window: "CONIC3PT" (foci and a
// point, or directrix, focus and eccentricity) and "CONIC5PT" (five points). Both
// edit the window's lists in place and hold no copy; "fechar" hides them.

#include <cstdint>
#include <functional>
#include <string>

#include "engine/dialogs/ConstructionDlgHost.h"
#include "engine/model/Lookups.h" // CodeDuplicateLabel
#include "framework/StyleSlots.h"  // TableFontSlot

namespace kv {

class TFigrEWin;

// Control ids of both dialogs.
inline constexpr int ConicEllipseId = 251;
inline constexpr int ConicEccentricityId = 252;
inline constexpr int ConicHyperbolaId = 253;
inline constexpr int ConicPairId = 211; // also the five labels of "CONIC5PT"
inline constexpr int ConicThirdId = 212;
inline constexpr int ConicCoordinateId = 213;
inline constexpr int ConicFormulaId = 214;
inline constexpr int ConicPairLabelId = 231;
inline constexpr int ConicThirdLabelId = 232;
inline constexpr int ConicListId = 293;
inline constexpr int ConicDrawId = 771;
inline constexpr int Conic5DrawId = 91;
inline constexpr int ConicMarkPointId = 91;
inline constexpr int ConicDeleteId = 52;
inline constexpr int ConicDeleteAllId = 54;
inline constexpr int ConicColourId = 204;
inline constexpr int ConicUndoId = 98;
// The step that places a point on a conic; "desfazer" takes back only that.
inline constexpr int16_t StepTypePointOnConic = 203;
inline constexpr int16_t CodeNoVertices = 136; // "não há vértices suficientes"

// What both lists share: the window, choosing an entry, deleting one or all.
class TConicListDlg : public TConstructionDlg {
public:
    TConicListDlg(TFigrEWin& window, std::string resourceName);
    // The list again from the window's (after the document changed).
    void Refill() { FillList(); }

protected:
    void SetupWindow() override;
    void SetupCommands(TCommandTable& table) override;
    // "fechar" and closing hide the dialog and the colour picker.
    void CmCancel() override;

    TFigrEWin& Window() const { return window_; }
    virtual int Count() const = 0;
    virtual void Erase(int index) = 0;
    virtual void EraseAll() = 0;
    virtual void FillList() = 0;
    // A list changed: the figure layer is drawn again and the document modified.
    void ListChanged();
    // The entry to act on: none for an empty list, the only one of a list of one,
    // else the selection (message 15 when there is none).
    int SelectedIndex();

private:
    void CmDelete();
    void CmDeleteAll();
    void CmColour();

    TFigrEWin& window_;
};

class TConicDlg : public TConicListDlg {
public:
    explicit TConicDlg(TFigrEWin& window);
    // What "marcar ponto na coordenada" runs for the chosen conic and the typed
    // coordinate: 0 or the code to show.
    using TPointCreator = std::function<int16_t(int conic, const std::string& coordinate)>;
    void SetPointCreator(TPointCreator creator) { pointCreator_ = std::move(creator); }
    // 0 ellipse, 1 directrix, 2 hyperbola, from the radio buttons.
    int16_t Kind() const;

protected:
    void SetupWindow() override;
    void SetupCommands(TCommandTable& table) override;
    int Count() const override;
    void Erase(int index) override;
    void EraseAll() override;
    void FillList() override;

private:
    void CmDraw();
    void CmKind();
    void CmMarkPoint();
    void CmUndo();
    void ShowKindTexts();

    TPointCreator pointCreator_;
};

class TConicRecDlg : public TConicListDlg {
public:
    explicit TConicRecDlg(TFigrEWin& window);

protected:
    void SetupWindow() override;
    void SetupCommands(TCommandTable& table) override;
    int Count() const override;
    void Erase(int index) override;
    void EraseAll() override;
    void FillList() override;

private:
    void CmDraw();
};

// "marcar ponto na coordenada": a point on the window's three-point conic number
// `conic` (0 the newest) at the typed coordinate, as a committed step 203; the view
// is refitted after it. 0, 6 when there is no such conic, or the step's code (then
// nothing is left behind). Shows nothing itself.
int16_t CreatePointOnConicStep(TFigrEWin& window, int conic, const std::string& coordinate);

// Shows the window's dialog, making it at first use (Euclidean windows only).
void ShowConicDialog(TFigrEWin& window);
void ShowConic5Dialog(TFigrEWin& window);
// The window's dialogs; nullptr until first opened.
TConicDlg* ConicDialog(const TFigrEWin& window);
TConicRecDlg* Conic5Dialog(const TFigrEWin& window);
// Commands "Cônicas com &3 pontos  ..." and "Cônicas com &5 pontos ...", greyed in
// hyperbolic windows.
void SetupConicCommands(TCommandTable& table);
// The open dialogs list the window's conics again.
void RefreshConicDialogs(TFigrEWin& window);

} // namespace kv
