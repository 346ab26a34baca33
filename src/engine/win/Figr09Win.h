#pragma once
// TFigr09Win: the object tables of a construction window, the step dispatch and the
// current-style box.
//
// The tables live in the figure model, allocated once by the window kind with its
// capacities. Executors are rows of the document's executor table (the engine's
// rows with the kind's laid over them, built once on first use) and run over an
// execution context made from the document's model and the window's generator and
// geometry hooks, which this level supplies.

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
    virtual void ReserveObjects(int points, int segments, int circles, int hypercycles, int horocycles);
    int16_t AddPoint(Real x, Real y, int16_t group, int16_t code) {
        return Figure().AddPoint(x, y, group, code);
    }
    virtual int16_t AddPoint3D(Real x, Real y, Real z, int16_t group, int16_t code);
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
    // The geometry of the window kind. Base: the defaults, with library polyhedra
    // handed to BuildPolyhedronFromTables.
    virtual TGeometryHooks& GeometryHooks() { return geometry_; }
    // Where the kind's triangle, quadrilateral and point-on-object steps put their
    // points. Base: nowhere.
    virtual TPlacementHooks& PlacementHooks() { return placements_; }
    // The window's evaluator, generator, geometry and placements, which its steps run
    // with (built on first use, when the kind's hooks are in place).
    TExecEnvironment& Environment() { return Document().Environment(); }
    // Builds a library solid (the solid window's work). Base: nothing, 0.
    virtual int16_t BuildPolyhedronFromTables(TExecContext& ctx, const TPolyhedronCall& call,
                                              std::string* description);

protected:
    void SetupWindow() override;
    void SetupCommands(TCommandTable& table) override;
    void CleanupWindow() override;
    // The kind's rows laid over the engine's. Base: none.
    virtual std::span<const TExecutorRow> KindExecutorRows() const { return {}; }

public:
    // What the kind's own steps hold, for the checks of stored steps. Base: none.
    virtual std::span<const TStepShape> KindStepShapes() const { return {}; }

private:
    class TWindowGeometry : public TGeometryHooks {
    public:
        explicit TWindowGeometry(TFigr09Win& window) : window_(window) {}
        int16_t BuildPolyhedronFromTables(TExecContext& ctx, const TPolyhedronCall& call,
                                          std::string* description) override {
            return window_.BuildPolyhedronFromTables(ctx, call, description);
        }

    private:
        TFigr09Win& window_;
    };

    // What the document's executor table and environment are made from.
    class TWindowExecutors : public TExecutorSupply {
    public:
        explicit TWindowExecutors(TFigr09Win& window) : window_(window) {}
        std::span<const TExecutorRow> KindRows() override { return window_.KindExecutorRows(); }
        TExecEnvironment Environment() override {
            return TExecEnvironment{window_.Expr(), window_.Random(), window_.GeometryHooks(),
                                    window_.PlacementHooks()};
        }

    private:
        TFigr09Win& window_;
    };

    TWindowGeometry geometry_{*this};
    TPlacementHooks placements_;
    TWindowExecutors executorSupply_{*this};
    std::array<std::string, 6> lineStyleNames_;
    TDlgPos styleBoxPos_;
};

} // namespace kv
