#pragma once
// TFigrGWin: the transformation-guessing game on the Euclidean plane window. It lays
// out a red triangle and its blue image under one transformation of the enabled kinds
// (guess/GuessModel.h), counts the user's transformations and tells when one of them
// maps A, B, C onto the blue vertices in order. F5 draws the hint over the top layer.
// The window keeps no documents; its settings file is the plane's.

#include <string>
#include <string_view>

#include "plane/FigrEWin.h"
#include "special/guess/GuessModel.h"

namespace kv {

// Commands of the game.
inline constexpr int CmGuessNewExampleId = 791;
inline constexpr int CmGuessKindsId = 502;
inline constexpr int CmGuessHintId = 501;
// Strings of the game.
inline constexpr int GuessTaskString = 784;    // "transformar rubro em azul"
inline constexpr int GuessTryString = 785;     // "tente"
inline constexpr int GuessSuccessString = 793; // "sucesso"
inline constexpr int GuessNoCentreString = 789;
// The example's points: the red triangle 0..2 and the blue one 3..5.
inline constexpr int GuessExamplePoints = 6;
// Palette colours of the two triangles ("rubro", "azul escuro").
inline constexpr int16_t GuessRedColour = 4;
inline constexpr int16_t GuessBlueColour = 6;

class TFigrGWin : public TFigrEWin {
public:
    TFigrGWin(TWindow* owner, std::string title);
    ~TFigrGWin() override;

    // F2: the figure and every construction go, a new example is drawn.
    void GuessNewExample();
    // F6: the kinds dialog; the choice applies from the next example on.
    void ChooseKinds();
    // F5: the hint over the top layer, until the top layer's picture is next thrown
    // away (a change of the figure, the view, the labels, a drag, a new size).
    void RequestHint();

    int Attempts() const { return attempts_; }
    TGuessKind Kind() const { return example_.kind; }
    const TGuessExample& Example() const { return example_; }
    const TGuessKinds& EnabledKinds() const { return kinds_; }
    void SetEnabledKinds(const TGuessKinds& kinds) { kinds_ = kinds; }
    bool HintRequested() const { return hintFlag_ != 0 && LayerRedrawRequests() == hintRedrawRequests_; }
    bool Solved() const { return solved_; }
    const std::string& GameTitle() const { return gameTitle_; }

    // Never asks to save.
    bool CanClose() override { return true; }
    // After a transformation (the kind's row): counts the attempt and checks it.
    void CountAttempt();
    // The example's points are given: 18, without a dialog.
    int16_t EditPointCoordinates(int point) override;
    bool KeepsPoint(int point) const override { return point >= 0 && point < GuessExamplePoints; }
    // The caption is the game's state.
    void SetTitle(bool saving = false, std::string_view suffix = {}) override;

    // The hint's drawing, for the top layer and for tests; it only reads.
    void GuessHint(TDeviceContext& dc);
    // Labels beside their points: each vertex's label moves out of its own triangle, on
    // the side away from the triangle's centroid, as far from the point as the plane
    // window puts it beside.
    void PlaceLabelsOutside();

protected:
    void SetupWindow() override;
    void SetupCommands(TCommandTable& table) override;

private:
    void SetGameTitle(std::string title);
    // Runs the pending step as a first execution and commits it; false when refused.
    bool RunExampleStep();

    TGuessExample example_;
    TGuessKinds kinds_ = GuessStartKinds;
    int16_t attempts_ = 0;
    uint8_t hintFlag_ = 0;
    // The layers' redraw requests when the hint was asked for.
    uint64_t hintRedrawRequests_ = 0;
    bool solved_ = false;
    std::string gameTitle_;
};

} // namespace kv
