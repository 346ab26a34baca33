#pragma once
// TFigr09Win: the object tables of a construction window, the step dispatch and the
// current-style box.
//
// The tables live in the figure model, allocated once by the window kind with its
// capacities. Executors are rows of the document's executor table (the engine's
// rows with the kind's laid over them, built once on first use) and run over an
// execution context made from the document's model, the window's generator and the
// geometry hooks the kind's value hands over, which this level supplies.

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "engine/exec/Dispatch.h"
#include "engine/exec/ExecContext.h"
#include "engine/exec/StepChecks.h"
#include "engine/win/FigrWin.h"
#include "framework/Dialogs.h"

namespace kv {

class TFigr09Win;

// Commands and strings of the current-style box.
inline constexpr int CmCurrentStyleId = 879;
inline constexpr int StyleBoxCaptionString = 232; // "atributos"
inline constexpr const char* StyleBoxResource = "CTSDLG";

// "CTSDLG": the current drawing style. Modeless, created when the window is set up;
// construction commands copy its pen into their steps.
class TCTSDlg : public TDlg {
public:
    static constexpr int WidthListId = 295, ColourId = 208, StyleId = 701, StyleNameId = 231;

    explicit TCTSDlg(TFigr09Win& window);
    const TPenAttr& Pen() const { return pen_; }
    // The colour picker edits this.
    int16_t* ColourIndex() { return &pen_.colour; }

protected:
    void SetupWindow() override;
    void SetupCommands(TCommandTable& table) override;
    void EvControlChanged(int id) override;
    void CmCancel() override;

private:
    void CmColour();
    void CmStyle();
    void ShowStyleName();

    TFigr09Win& window_;
    TPenAttr pen_{0, 1, 0};
};

class TFigr09Win : public TFigrWin {
public:
    TFigr09Win(TWindow* owner, std::string title, const TFigureCapacities& capacities = TFigureCapacities{},
               std::unique_ptr<TEngineModel> model = nullptr);
    ~TFigr09Win() override;

    // --- tables ---
    // Claims (positive) or gives back (negative) slots; never fails.
    void ReserveObjects(int points, int segments, int circles, int hypercycles, int horocycles) {
        Figure().ReserveObjects(points, segments, circles, hypercycles, horocycles);
    }
    int16_t AddPoint(Real x, Real y, int16_t group, int16_t code) {
        return Figure().AddPoint(x, y, group, code);
    }
    // n points and n segments; 0 and nothing reserved when they do not fit.
    int AddPolygon(int n, int16_t group, int stride) { return Figure().AddPolygon(n, group, stride); }
    void HyperbolicSegmentCurve(int segment, int16_t a, int16_t b) {
        Figure().HyperbolicSegmentCurve(segment, a, b);
    }
    bool SphericalSegmentCurve(int segment, int16_t a, int16_t b) {
        return Figure().SphericalSegmentCurve(segment, a, b);
    }
    void HypercycleCurve(int n, int16_t segment, int16_t point) {
        Figure().HypercycleCurve(n, segment, point);
    }
    void HorocycleCurve(int n, int16_t a, int16_t b, int16_t c) { Figure().HorocycleCurve(n, a, b, c); }
    // Names for lists and step texts; appended; nothing for an index outside its table.
    void CircleName(int n, std::string& out) const { Figure().CircleName(n, out); }
    void SegmentName(int n, std::string& out) const { Figure().SegmentName(n, out); }
    void HypercycleName(int n, std::string& out) const { Figure().HypercycleName(n, out); }
    void HorocycleName(int n, std::string& out) const { Figure().HorocycleName(n, out); }
    // The six line-style names (strings 173 to 178).
    const std::string& LineStyleName(int style) const;

    // --- the current style ---
    const TPenAttr& CurrentStyle() const { return Figure().currentStyle; }
    void SetCurrentStyle(const TStep& step, int k) { Figure().SetCurrentStyle(step, k); }
    // The style box's pen, which new steps take (colour, width, style).
    TPenAttr StyleBoxPen() const;
    TCTSDlg* StyleBox() { return Dialogs().Find<TCTSDlg>(StyleBoxResource); }
    // Shows the style box ("&Editar > Atri&butos ...").
    void CmCurrentStyle();

    // --- dispatch ---
    // The document's executor table, built on first use.
    const TExecutorTable& Executors() { return Document().Executors(); }
    // Runs a step's executor over the document's model and the window's generator.
    int16_t ExecuteStepOf(TStep& step, std::string* description, TListingSink* listing = nullptr) {
        return Document().ExecuteStep(step, description, listing);
    }
    // The window's evaluator, generator, geometry and placements, which its steps run
    // with (built on first use, when the kind's value is in place).
    TExecEnvironment& Environment() { return Document().Environment(); }
    // The geometry of the window kind and where its triangle, quadrilateral and
    // point-on-object steps put their points: the kind's hooks, or the defaults.
    TGeometryHooks& GeometryHooks() { return Environment().geometry; }
    TPlacementHooks& PlacementHooks() { return Environment().placements; }

protected:
    void SetupWindow() override;
    void SetupCommands(TCommandTable& table) override;
    void CleanupWindow() override;

private:
    // What the document's executor table and environment are made from: the kind's
    // value.
    class TWindowExecutors : public TExecutorSupply {
    public:
        explicit TWindowExecutors(TFigr09Win& window) : window_(window) {}
        std::span<const TExecutorRow> KindRows() override;
        TExecEnvironment Environment() override;

    private:
        TFigr09Win& window_;
    };

    // A window of no kind's steps: hooks that place nothing and build no solid.
    TGeometryHooks geometry_;
    TPlacementHooks placements_;
    TWindowExecutors executorSupply_{*this};
    std::array<std::string, 6> lineStyleNames_;
    TDlgPos styleBoxPos_;
};

} // namespace kv
