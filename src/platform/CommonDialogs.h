#pragma once
// The open and save file dialogs (the font dialog: FontDialog.h). They pass through the interaction interface
// (Interaction.h), so tests answer them from a script.
//
// File filters are written as "description|pattern|description|pattern|", a
// pattern possibly holding several wildcards separated by ';' ("*.kv2;*.kvh").
// Patterns match case-insensitively ("*.kv2" also shows "FIG.KV2").

#include <string>
#include <string_view>
#include <vector>

#include "platform/Interaction.h"

namespace kv {

class TWindow;

// What an open or save dialog starts from and gives back.
struct TOpenSaveData {
    std::string filter;     // "description|pattern|..."
    std::string defaultExt; // without the dot; added to a chosen name that has no extension
    std::string fileName;   // the initial name, then the chosen path
    std::string title;      // the dialog's caption ("" for the usual one)
    int filterIndex = 1;    // 1-based filter shown first, then the one last used
};

std::vector<TFileFilter> ParseFileFilter(std::string_view filter);
// Wildcards '*' and '?', compared without regard to case (ASCII letters).
bool MatchesPattern(std::string_view fileName, std::string_view pattern);
bool MatchesFilter(std::string_view fileName, const TFileFilter& filter);
// The path with ".ext" added when its last component has no extension (and ext is not empty).
std::string WithDefaultExtension(std::string path, std::string_view ext);

// Run the dialog; on OK the data holds the chosen path (with the default
// extension) and the filter index; on cancel the data is unchanged. True for OK.
// The save dialog never asks about overwriting: the caller asks its own question.
bool RunOpenFileDialog(TWindow* parent, TOpenSaveData& data);
bool RunSaveFileDialog(TWindow* parent, TOpenSaveData& data);

} // namespace kv
