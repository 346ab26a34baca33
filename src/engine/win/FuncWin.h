#pragma once
// TFuncWin: the construction windows' expression evaluator and measurement texts.
//
// From this level on the window's document model is a TEngineModel: the figure
// (points, objects, measurement texts), the history and the engine's lists. The
// point tables of the levels below are bound to the figure's tables, so there is
// one copy of every point; they follow the model when a document replaces it.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/ExprEngine.h"
#include "engine/UserFunctions.h"
#include "engine/model/EngineModel.h"
#include "view/FillWin.h"

namespace kv {

class TFuncWin : public TFillWin {
public:
    // `capacities` size the figure's tables when no model is given; a given model
    // keeps its own.
    TFuncWin(TWindow* owner, std::string title, const TFigureCapacities& capacities = TFigureCapacities{},
             std::unique_ptr<TEngineModel> model = nullptr);
    ~TFuncWin() override;

    // --- the model ---
    TEngineModel& EngineModel() { return static_cast<TEngineModel&>(Model()); }
    const TEngineModel& EngineModel() const { return static_cast<const TEngineModel&>(Model()); }
    TFigureModel& Figure() { return *EngineModel().figure; }
    const TFigureModel& Figure() const { return *EngineModel().figure; }
    THistory& History() { return EngineModel().history; }
    const THistory& History() const { return EngineModel().history; }
    // The measurement texts.
    std::vector<TTextLabel>& Measures() { return Figure().measures; }
    const std::vector<TTextLabel>& Measures() const { return Figure().measures; }

    // --- the expression language ---
    TExprEngine& Expr() { return expr_; }
    // 0 or minus the value kind on success, else a positive code (value 0, 0, 0).
    int16_t Evaluate(std::string& text, TVec3& value) { return expr_.Evaluate(text, value); }
    int16_t Evaluate(char* text, TVec3& value) { return expr_.Evaluate(text, value); }
    // The value text shown after a measurement's formula.
    int16_t FormatMeasurement(std::string_view formula, std::string& out) {
        return expr_.FormatMeasurement(formula, out);
    }
    void MarkUnaryMinus() { expr_.MarkUnaryMinus(); }

    // --- virtual operations ---
    // The evaluator's hooks: the SLICE groups, the measurement tokens (base: only
    // the unary minus signs) and the document's user functions.
    virtual int16_t EvalSectionTokens(TExprEngine& engine);
    virtual int16_t EvalMeasureTokens(TExprEngine& engine);
    virtual int16_t ExpandUserFunctions(char* text, int limit);
    // Rebuilds the figure from the history; `replayFlag` is the replay flag while it
    // runs. Base: nothing (the replay level gives it its work).
    virtual void ReplayHistory(std::string* listing, int replayFlag);
    // Projected coordinates of one point (-1: all) in 3-D windows. Base: nothing.
    virtual void ProjectPoints(int index);

    // Converts the figure's points and keeps the figure's model flag with the window's.
    void SetHalfPlane(bool on, int32_t count = -1) override;
    // A document model replaced the window's one: the model flag follows it.
    void ModelReplaced() override;

private:
    // The evaluator's view of the window.
    class THooks : public TExprHooks {
    public:
        explicit THooks(TFuncWin& window) : window_(window) {}
        int16_t EvalSectionTokens(TExprEngine& engine) override { return window_.EvalSectionTokens(engine); }
        int16_t EvalMeasureTokens(TExprEngine& engine) override { return window_.EvalMeasureTokens(engine); }
        std::string FormatNumber(Real value) const override { return window_.FormatNumber(value); }
        int16_t ExpandUserFunctions(char* text, int limit) override {
            return window_.ExpandUserFunctions(text, limit);
        }
        // The values the open document keeps (its window values), when it keeps them.
        bool* DocumentShowUnits() override;
        TAnimVar* DocumentAnimVar(int i) override;
        int16_t* DocumentDisplayChar(int which) override;

    private:
        TFuncWin& window_;
    };

    THooks hooks_{*this};
    TExprEngine expr_;
    TUserFunctionExpander expander_;
};

} // namespace kv
