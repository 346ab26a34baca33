/*
 * Lets the construction commands run without a window: one object serves as the solid rig, the
 * step site and the host, so the commands work on the rig's own figure and history. A test sets
 * the answers, `cancel` and `checked` first, runs a command, then reads the recorded resources,
 * codes and counters. Nothing is reset between commands, so the records pile up and an answer is
 * used again until the test changes it.
 */
#pragma once
// The solid rig as the construction host of the solid window's command modules:
// dialogs answer from `answers` (by resource, or "LINE" for the one-line prompt), or
// with their defaults; codes shown are recorded.

#include <map>
#include <span>
#include <string>
#include <vector>

#include "../../solid/support/SolidRig.h"
#include "solidview/commands/ConstructionCommands.h"

namespace kvtest {

struct TConstructionRig : TSolidRig, kv::TConstructionHost {
    kv::TFigureModel& Figure() override { return Fig(); }
    kv::THistory& History() override { return history; }
    kv::TStepSite& StepSite() override { return *this; }
    kv::TPenAttr StyleBoxPen() override { return {}; }
    void ShowCode(int16_t code) override { shown.push_back(code); }
    kv::TWindow* DialogParent() override { return nullptr; }
    void RedrawLayer(int) override {}
    void Repaint() override {}
    void MarkModified() override {}
    void UpdateMenu(int) override {}
    void ShowDoUndoDialog(const kv::TDoUndoRequest&) override {}
    std::string FormatNumber(kv::Real value) override { return std::to_string(static_cast<double>(value)); }
    int32_t RandomValue() override { return random.Next31(); }
    bool AskFields(const char* resource, std::span<std::string> texts, int, bool* check) override {
        // Recorded before `cancel` is looked at, so a cancelled dialog still counts as asked.
        asked.push_back(resource);
        if (cancel) return false;
        const auto it = answers.find(resource);
        // An empty answer keeps the default: {"", "5"} changes the second field alone. Answers
        // beyond the last field are ignored.
        if (it != answers.end())
            for (size_t i = 0; i < texts.size() && i < it->second.size(); ++i)
                if (!it->second[i].empty()) texts[i] = it->second[i];
        if (check) *check = checked;
        return true;
    }
    bool AskChoice(const char* resource, std::span<std::string> texts, int, int& choice) override {
        offeredChoice = choice;
        if (answeredChoice) choice = answeredChoice;
        return AskFields(resource, texts, 0, nullptr);
    }
    bool AskLine(int, int, std::string& text, int) override {
        asked.push_back("LINE");
        if (cancel) return false;
        // An entry under "LINE" must hold at least one text. Unlike in AskFields, an empty one
        // replaces the default.
        if (const auto it = answers.find("LINE"); it != answers.end()) text = it->second[0];
        return true;
    }
    void RefreshLinearDialog() override { ++linearRefreshed; }
    void RefreshObjectDialogs() override {}
    void FigureChanged() override {}
    void FitViewToFigure() override { ++fitted; }

    // Members are initialised in declaration order, so this constructor runs before the answers
    // and records below exist and must not make the host use them.
    kv::TConstructionCommands commands{*this};
    std::map<std::string, std::vector<std::string>> answers;
    std::vector<std::string> asked;
    std::vector<int16_t> shown;
    bool cancel = false;
    bool checked = false;
    int linearRefreshed = 0;
    int fitted = 0;
    // The choice a radio dialog offered, and the one answered (0: the offered one).
    int offeredChoice = 0;
    int answeredChoice = 0;
};

} // namespace kvtest
