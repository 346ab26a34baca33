/*
 * Lets a test drive a construction dialog without a real window and then read what the dialog
 * asked for. A command first stores its arguments, then goes through Commit, which returns the
 * scripted code or adds a step to a real history. The args and texts fields are shared and
 * overwritten by later commands, while calls, pens and errors accumulate. The constructor adds no
 * points, so a test that needs them calls AddPoints first. Formulas are measured at the stub
 * hook's own points, not at those of the figure.
 */
#pragma once
// A construction window for dialog tests: a figure with points A..F, a history that
// starts with step 0, and commands that record their arguments and commit a step of
// their type unless a code is scripted.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ExprStubHook.h"
#include "engine/ExprEngine.h"
#include "engine/dialogs/ConstructionDlgHost.h"
#include "engine/model/FigureModel.h"
#include "engine/model/History.h"
#include "engine/model/StepTypes.h"

namespace kv::test {

// Differs from the 0 that SlotColour gives for other slots, so a test can tell that slot 7 was
// read.
inline constexpr int16_t ColourOfSlot7 = 12;
inline const char* const PiUtf8 = "\xcf\x80"; // π

// Text and objects are copied because the command receives them as views, which may not outlive
// the call.
struct TPenCall {
    TPenTarget target;
    std::string text;
    std::vector<int16_t> objects;
    int16_t width, style, colour;
};

// A window: a figure with points A..F and circles, a history starting with step 0,
// and commands that commit a step of their type unless a code is scripted.
struct TFakeWindow : TConstructionDlgHost, TUndoRedoHost {
    // Step 0 has to exist before any command, since LastStepType counts a history of one step as
    // having nothing to report. A constructor cannot use ASSERT_EQ, hence EXPECT_EQ.
    explicit TFakeWindow(const TFigureCapacities& caps = TFigureCapacities{}) : model(caps) {
        history.BeginStep(11);
        EXPECT_EQ(history.CommitStep(), 0);
        labelFont.height = -17;
        labelFont.SetFace("Times New Roman");
    }

    TFigureModel model;
    THistory history;
    // Must stay declared before the engine, which is built with its address.
    TStubMeasureHook hook;
    TExprEngine engine{2, &hook};
    TLogFont labelFont;
    std::vector<int16_t> errors;
    // Only IntersectCircles and CommonTangents add to this list; it shows which of them ran and in
    // what order.
    std::vector<std::string> calls;
    std::vector<TPenCall> pens;
    std::vector<int> args;
    std::vector<std::string> texts;
    TArcTexts arcTexts;
    // A positive code makes commands fail until the test resets it; 0 or a negative one lets them
    // commit.
    int16_t answer = 0;   // the next command's code
    int16_t stepType = 0; // the type a command commits when it must choose (tangents)
    int modified = 0, repaints = 0, pickerOpen = 0, pickerHidden = 0, help = 0;

    // Points A, B, C, D at the corners of a square, E and F on a diagonal.
    void AddPoints() {
        const Real xy[][2] = {{0, 0}, {4, 0}, {4, 4}, {0, 4}, {1, 1}, {2, 2}};
        for (const auto& p : xy)
            model.AddPoint(p[0], p[1], 0, -1);
    }
    // The scripted failure returns before BeginStep, so the history stays untouched although the
    // caller has already recorded its arguments.
    int16_t Commit(int16_t type) {
        if (answer > 0) return answer;
        history.BeginStep(type);
        return history.CommitStep();
    }

    TFigureModel& Figure() override { return model; }
    // Appends to the text instead of replacing it. The prefix "c" here and "k" in CircleName show
    // which of the two a dialog used. The index must be valid in model.circles.
    bool DescribeCircle(int circle, std::string& out, bool, bool, bool) override {
        out += "c" + std::to_string(circle);
        return model.circles[circle].shown != 0;
    }
    void CircleName(int circle, std::string& out) override { out += "k" + std::to_string(circle); }
    TLogFont LabelFont() override { return labelFont; }
    int16_t LastStepType() override { return history.Count() > 1 ? history.Last()->type : int16_t{-1}; }
    // The window passes itself as the undo host, and its RebuildAfterUndoRedo does nothing.
    void UndoStep(int16_t type) override { history.UndoRedo(type, model, *this); }
    void MarkModified() override { ++modified; }
    void ShowError(int16_t code) override { errors.push_back(code); }
    void OpenColourPicker(int slot) override {
        EXPECT_EQ(slot, 7);
        ++pickerOpen;
    }
    void HideColourPicker() override { ++pickerHidden; }
    int16_t SlotColour(int slot) override { return slot == 7 ? ColourOfSlot7 : 0; }
    void RebuildAfterUndoRedo() override {}

    int16_t ApplyPenAttributes(TPenTarget target, std::string_view text, std::span<const int16_t> objects,
                               int16_t width, int16_t style, int16_t colour) override {
        pens.push_back({target, std::string(text), {objects.begin(), objects.end()}, width, style, colour});
        return Commit(StepTypePenAttributes);
    }
    // The committed type follows the figure's dimension, so the same call gives a different step
    // in space.
    int16_t CopySubfigure(std::string_view points, std::string_view factor, bool rotate) override {
        texts = {std::string(points), std::string(factor)};
        args = {rotate};
        return Commit(model.IsThreeDimensional() ? StepTypeCopySubfigure3D : StepTypeCopySubfigure);
    }
    int16_t DoCircleRing(std::string_view inner, std::string_view outer, int count, int mode) override {
        texts = {std::string(inner), std::string(outer)};
        args = {count, mode};
        return Commit(StepTypeCircleChain);
    }
    int16_t DeleteCircle(int circle) override {
        args = {circle};
        return Commit(StepTypeDeleteCircle);
    }
    int16_t ConstructSoddyCircles(int a, int b, int c) override {
        args = {a, b, c};
        return Commit(StepTypeSoddyCircles);
    }
    int16_t IntersectLineCircle(std::string_view line, int circle) override {
        texts = {std::string(line)};
        args = {circle};
        return Commit(StepTypeIntersectLineCircle);
    }
    int16_t IntersectCircles(int a, int b) override {
        calls.push_back("intersect");
        args = {a, b};
        return Commit(StepTypeIntersectCircles);
    }
    int16_t CommonTangents(int a, int b, bool inner) override {
        calls.push_back("tangents");
        args = {a, b, inner};
        return Commit(StepTypeCommonTangents);
    }
    // The arguments do not decide the step type here: a test sets stepType beforehand, or a step
    // of type 0 is committed.
    int16_t TangentsFromPoint(int circle, std::string_view point) override {
        texts = {std::string(point)};
        args = {circle};
        return Commit(stepType);
    }
    int16_t MakeCircleOrArc(int mode, const TArcTexts& t, bool clockwise) override {
        arcTexts = t;
        args = {mode, clockwise};
        // Modes count from 1: mode 1 gives StepTypeCircleCentrePoint itself and mode 2 the value
        // after it, so this relies on those step types being consecutive.
        return Commit(static_cast<int16_t>(StepTypeCircleCentrePoint - 1 + mode));
    }
    TExprEngine& ExprEngine() override { return engine; }
    // Goes straight to the model and not through Commit, so a scripted answer does not stop it.
    void AddMeasure(std::string_view formula, int16_t kind) override {
        model.AddMeasure(formula, kind, true, TMeasureFrame{0, 10, -10, 0.01L, 0.5L});
    }
    void RepaintFigure() override { ++repaints; }
    void ShowMeasureHelp() override { ++help; }
};

} // namespace kv::test
