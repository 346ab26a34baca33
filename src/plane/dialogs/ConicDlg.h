#pragma once
// The two modeless conic lists of a Euclidean plane window: "CONIC3PT" (foci and a
// point, or directrix, focus and eccentricity) and "CONIC5PT" (five points). Both
// edit the document's lists in place and hold no copy; "fechar" hides them. They
// reach the window through the conics module's host.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/commands/CommandHost.h"
#include "engine/dialogs/ConstructionDlgHost.h"
#include "engine/model/Lookups.h" // CodeDuplicateLabel
#include "framework/StyleSlots.h" // TableFontSlot
#include "kernel/LogFont.h"
#include "kernel/MessageCodes.h"

namespace kv {

class TDlg;
struct TPlaneModel;

// What the dialogs and the conics module need of the window.
class TConicHost : public virtual TCommandHost {
public:
    // The document: its figure and its two conic lists.
    virtual TPlaneModel& Model() = 0;
    virtual bool IsHyperbolic() const = 0;
    // What the construction dialogs share (labels, formulas, the colour picker,
    // taking back a step, the modified mark).
    virtual TConstructionDlgHost& DialogHost() = 0;
    // The font of the lists, and a colour slot's palette colour.
    virtual TLogFont TableFont() = 0;
    virtual int16_t SlotColour(int slot) = 0;
    // The lists changed: the figure layer is drawn again.
    virtual void ConicsChanged() = 0;
    // The modeless dialog of the resource: opened (made by `make` the first time),
    // or the one made so far (nullptr: none).
    virtual void ShowDialog(const char* resource, const std::function<std::unique_ptr<TDlg>()>& make) = 0;
    virtual TDlg* Dialog(const char* resource) const = 0;
};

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

// What both lists share: the window, choosing an entry, deleting one or all.
class TConicListDlg : public TConstructionDlg {
public:
    TConicListDlg(TConicHost& host, std::string resourceName);
    // The list again from the window's (after the document changed).
    void Refill() { FillList(); }

protected:
    void SetupWindow() override;
    void SetupCommands(TCommandTable& table) override;
    // "fechar" and closing hide the dialog and the colour picker.
    void CmCancel() override;

    TConicHost& ConicHost() const { return host_; }
    TPlaneModel& Model() const;
    TFigureModel& Figure() const;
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

    TConicHost& host_;
};

class TConicDlg : public TConicListDlg {
public:
    explicit TConicDlg(TConicHost& host);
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
    explicit TConicRecDlg(TConicHost& host);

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

} // namespace kv
