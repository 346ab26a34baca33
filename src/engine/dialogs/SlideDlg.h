#pragma once
// TSlideDlg: the modeless slider of one animation variable. "PARAM1" serves
// # $ @ & % ? (a slider over [min, max] in N steps, typed values, new limits, the
// animation buttons and a copy of a point at its current place); "PARAMT" serves
// TIME (typed values and the animation buttons). The window creates one on first
// use per variable and keeps it; "fechar" only hides it.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/ExprTokens.h"
#include "framework/Dialogs.h"
#include "kernel/MessageCodes.h"

namespace kv {

struct TAnimSettings;

inline constexpr const char* SlideResource = "PARAM1";
inline constexpr const char* SlideTimeResource = "PARAMT";
// Controls.
inline constexpr int SlideValueId = 211;
inline constexpr int SlideLabelId = 212;
inline constexpr int SlideScrollId = 295;
inline constexpr int SlideFixLowId = 804;
inline constexpr int SlideFixHighId = 805;
inline constexpr int SlideBounceId = 738; // "autorev"; "auto" for TIME
inline constexpr int SlideWrapId = 739;   // "autocic"; "tempo" (real time) for TIME
inline constexpr int SlideCopyPointId = 91;
inline constexpr int SlideUndoId = 98;
// Characters the value and the label edits take.
inline constexpr int SlideValueChars = 29;
inline constexpr int SlideLabelChars = 19;
// Captions: "valor corrente de " + the variable's name; "corrente [tempo]".
inline constexpr int SlideCaptionString = 84;
inline constexpr int SlideTimeCaptionString = 90;

// What the slider needs of its window.
class TSlideHost {
public:
    virtual ~TSlideHost() = default;
    virtual TAnimVar& AnimVar(int variable) = 0;
    virtual TAnimSettings& AnimSettings() = 0;
    // The window's number of decimals.
    virtual int Decimals() = 0;
    // Evaluates a formula (Windows-1252): 0 or minus the value kind with the first
    // component in `value`, else a positive error code.
    virtual int16_t Evaluate(std::string& text, Real& value) = 0;
    virtual void ClearTraceMarks() = 0;
    virtual void ClearGraphMarks() = 0;
    virtual void ReplayHistory() = 0;
    virtual void RedrawGraph() = 0;
    virtual void ProjectPoints() = 0;
    virtual void RecordTraceMarks() = 0;
    virtual void RecordGraphMark() = 0;
    virtual void AfterParameterStep() = 0;
    // Invalidates the cached layers and repaints the window.
    virtual void RepaintFigure() = 0;
    virtual void MarkModified() = 0;
    // The graph window's axes follow variable i (-1: none).
    virtual void UpdateGraphRange(int variable) = 0;
    // Runs the animation loop for the variable.
    virtual void Animate(int variable, bool bounce) = 0;
    // A new point at the current place of the labelled point (Windows-1252, as
    // typed); false when no point has that label.
    virtual bool CopyPoint(std::string_view label) = 0;
    // Undoes the last step only when it has this type.
    virtual void UndoStep(int16_t stepType) = 0;
    // Message 400 + code.
    virtual void ShowError(int16_t code) = 0;
};

class TSlideDlg : public TDlg {
public:
    // variable: 0..5 with "PARAM1", 6 (TIME) with "PARAMT".
    TSlideDlg(TWindow* parent, TSlideHost& host, std::string resourceName, int variable,
              TDlgPos* rememberedPos = nullptr);

    int Variable() const { return variable_; }
    bool IsTime() const;
    // Scroll range 0..N and the position of the current value (not for TIME).
    void SetupScroll();
    // The current value into the value edit, the slider to match.
    void ShowValue();
    bool FirstChange() const { return firstChange_; }

protected:
    void SetupWindow() override;
    void SetupCommands(TCommandTable& table) override;
    // The default action takes the typed value.
    void CmOk() override;
    // "fechar": hides the dialog.
    void CmCancel() override;
    void EvControlChanged(int id) override;
    // The end of a scroll: the next movement starts a new change.
    void EvScrollEnded(int id) override;

private:
    void Scrolled();
    // After a slider or typed change: the flag, the marks, the window's hook, a repaint.
    void ParameterChanged();
    // The value edit's text evaluated; false when it is no number.
    bool TypedValue(Real& value, int16_t& code);
    void CmFixLow();
    void CmFixHigh();
    void FixLimit(bool high);
    void CmBounce();
    void CmWrap();
    void RunAnimation(bool bounce);
    void CmCopyPoint();
    void CmUndo();
    std::string FormattedValue() const;
    int32_t Frames() const;

    TSlideHost& host_;
    int variable_;
    bool firstChange_ = true;
};

} // namespace kv
