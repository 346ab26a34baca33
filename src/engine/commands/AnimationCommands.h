#pragma once
// Animation and sliders as a command module: the animation loop of one variable
// (and those linked with it), the modeless slider of each variable, the sliders'
// steps, the linked variables and the points of the temporary trace.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/commands/CommandHost.h"
#include "engine/commands/CommandModule.h"
#include "engine/dialogs/SlideDlg.h"
#include "engine/exec/Macro.h"
#include "engine/exec/StepTransaction.h"
#include "engine/model/Animation.h"
#include "kernel/MessageCodes.h"
#include "platform/CommandTable.h"

namespace kv {

class TDialogTable;
class TExprEngine;

// What the animation commands need of their window besides the figure, the step
// transactions, the layers, codes and the dialogs' parent.
class TAnimationHost : public TCommandHost {
public:
    // --- the figure ---
    virtual TExprEngine& Expr() = 0;
    virtual TMacroPointList& TracedPoints() = 0;

    // --- a frame ---
    virtual void ReplayHistory() = 0;
    virtual void ProjectPoints() = 0;
    virtual void RenderFrame() = 0;
    virtual int PollKey() = 0;
    virtual bool OnScreen() const = 0;
    virtual bool AnimationRunning() const = 0;
    // Around the loop: the focus, the loop's title (string id) and the running flag;
    // then the title, the menu and the picture as they belong.
    virtual void BeginAnimationLoop(int titleString) = 0;
    virtual void EndAnimationLoop() = 0;

    // --- what follows a moved variable ---
    virtual void ClearTraceMarks() = 0;
    virtual void RecordTraceMarks() = 0;
    virtual void ClearGraphMarks() = 0;
    virtual void RecordGraphMark() = 0;
    virtual void RedrawGraph() = 0;
    virtual void UpdateGraphRange(int variable) = 0;
    virtual void AfterParameterStep() = 0;

    // --- the window ---
    // The window's way of showing a slider (the level's operation).
    virtual void ShowVariableSlider(int variable) = 0;
    virtual void UndoStep(int16_t stepType) = 0;
    virtual int Decimals() const = 0;
    // The sliders live in the window's dialog table.
    virtual TDialogTable& Dialogs() = 0;
    // The open document's animation settings (its window values keep them), asked at
    // each use; null: the module keeps its own.
    virtual TAnimSettings* DocumentAnimSettings() { return nullptr; }
};

class TAnimationCommands {
public:
    static constexpr int CmFirstSliderId = 691; // 691..696: # $ @ & % ?, 697: TIME
    static constexpr int CmLastSliderId = 697;
    static constexpr int CmScrollStepsId = 1169;
    static constexpr int CmLinkVariablesId = 1170;
    static constexpr int CmTracedPointsId = 1133;

    explicit TAnimationCommands(TAnimationHost& host);
    TAnimationCommands(const TAnimationCommands&) = delete;
    TAnimationCommands& operator=(const TAnimationCommands&) = delete;

    // Registers the commands in a window class's table; `of` finds the module of the
    // window the table serves.
    static void Register(TCommandTable& table, TModuleOf<TAnimationCommands> of);

    // The settings the module reads and changes: the open document's (its window
    // values keep them), or the module's own.
    TAnimSettings& Settings() {
        TAnimSettings* kept = host_.DocumentAnimSettings();
        return kept ? *kept : own_;
    }
    const TAnimSettings& Settings() const { return const_cast<TAnimationCommands*>(this)->Settings(); }
    // Real time and pacing read its clock; tests give a fake one and turn pacing off.
    TAnimator& Animator() { return animator_; }

    // Moves the variable (and those linked with it) frame by frame until S, an
    // accelerator or the window's closing. Refused (Stopped at once) for a variable
    // outside 0..6 or while an animation runs.
    TAnimEnd Animate(int variable, bool bounce);
    // The parameter-changed flag, set by sliders and typed values: true once per change.
    bool TakeParameterChange();

    // --- sliders ---
    // The key of variable 0..6's slider in the dialog table: the six variables share
    // one resource.
    static std::string SliderKey(int variable);
    TSlideDlg* Slider(int variable) const;
    // The slider of variable 0..6, made on first use and shown.
    void ShowSlider(int variable);
    // "vértice em": a new point (step 121) where the labelled point stands; false
    // when no point has that label.
    bool CopyPointAt(std::string_view label);

    // "Ajustar barras de rolagem": N and the medium step m as typed; 17 unless
    // 2 <= N <= 2147483647 and 1 <= m <= N (nothing changes then).
    int16_t SetScrollSteps(std::string_view shortSteps, std::string_view mediumSteps);
    // "Link do autopiloto": each variable is linked exactly when its name occurs.
    void SetLinkedVariables(std::string_view names);
    std::string LinkedVariableNames() const;
    // "Traço temporário": the valid point indices of the list, at most 20, ended by -1.
    void SetTracedPoints(std::string_view labels);

    // The commands.
    void CmVariableSlider(int command);
    void CmScrollSteps();
    void CmLinkVariables();
    void CmTracedPoints();

    TSlideHost& SlideHost() { return slideHost_; }

private:
    class TLoopHost : public TAnimHost {
    public:
        explicit TLoopHost(TAnimationHost& host) : h_(host) {}
        void BeginAnimation(int titleString) override {
            onScreen_ = h_.OnScreen();
            h_.BeginAnimationLoop(titleString);
        }
        void RedrawGraph() override { h_.RedrawGraph(); }
        void ReplayHistory() override { h_.ReplayHistory(); }
        void ProjectPoints() override { h_.ProjectPoints(); }
        void RenderFrame() override { h_.RenderFrame(); }
        int PollKey() override { return h_.PollKey(); }
        bool WindowClosing() override { return onScreen_ && !h_.OnScreen(); }
        void MarkModified() override { h_.MarkModified(); }
        void EndAnimation() override { h_.EndAnimationLoop(); }
        void UpdateGraphRange(int variable) override { h_.UpdateGraphRange(variable); }

    private:
        TAnimationHost& h_;
        bool onScreen_ = false;
    };
    class TSliderHost : public TSlideHost {
    public:
        explicit TSliderHost(TAnimationCommands& module) : m_(module) {}
        TAnimVar& AnimVar(int variable) override;
        TAnimSettings& AnimSettings() override { return m_.Settings(); }
        int Decimals() override { return m_.host_.Decimals(); }
        int16_t Evaluate(std::string& text, Real& value) override;
        void ClearTraceMarks() override { m_.host_.ClearTraceMarks(); }
        void ClearGraphMarks() override { m_.host_.ClearGraphMarks(); }
        void ReplayHistory() override { m_.host_.ReplayHistory(); }
        void RedrawGraph() override { m_.host_.RedrawGraph(); }
        void ProjectPoints() override { m_.host_.ProjectPoints(); }
        void RecordTraceMarks() override { m_.host_.RecordTraceMarks(); }
        void RecordGraphMark() override { m_.host_.RecordGraphMark(); }
        void AfterParameterStep() override { m_.host_.AfterParameterStep(); }
        void RepaintFigure() override { m_.host_.RedrawLayer(TCommandHost::BackgroundLayer); }
        void MarkModified() override { m_.host_.MarkModified(); }
        void UpdateGraphRange(int variable) override { m_.host_.UpdateGraphRange(variable); }
        void Animate(int variable, bool bounce) override { m_.Animate(variable, bounce); }
        bool CopyPoint(std::string_view label) override { return m_.CopyPointAt(label); }
        void UndoStep(int16_t stepType) override { m_.host_.UndoStep(stepType); }
        void ShowError(int16_t code) override { m_.host_.ShowCode(code); }

    private:
        TAnimationCommands& m_;
    };

    TAnimationHost& host_;
    TAnimSettings own_;
    TAnimator animator_;
    TLoopHost loopHost_{host_};
    TSliderHost slideHost_{*this};
};

} // namespace kv
