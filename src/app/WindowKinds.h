#pragma once
// The window kinds the launcher opens: one row per kind says everything the
// launcher knows of it (its command, extension, title, counter, which documents
// it opens and what it hands the new window); the constructor comes from the
// kind's own folder, which registers it with the factory (src/framework).

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "app/LauncherCommands.h"
#include "framework/WindowFactory.h"

namespace kv {

enum class TTitleRule {
    Numbered,   // "sem nome", the kind's counter + 1, the extension
    Unnumbered, // "sem nome" and the extension
    Guess,      // "guess"
    RgbDemo,    // string 246
};

struct TWindowKindRow {
    TWindowKind kind;
    int command;           // the launcher's menu command
    const char* extension; // of the title and of the documents it opens ("" none)
    TTitleRule title;
    bool counted;           // new windows are numbered by a counter of their own
    bool opensDocuments;    // documents with the extension open in this kind
    bool notepad;           // the window owns a notepad
    bool openLastOption;    // open-last follows the launcher's option (else off)
    bool readUnlessDefault; // reads its settings file unless use-defaults is on (else never)
};

// Every kind, in the launcher's menu order.
std::span<const TWindowKindRow> WindowKindRows();
const TWindowKindRow& RowOfKind(TWindowKind kind);
// nullptr for a command that opens no window kind.
const TWindowKindRow* RowOfCommand(int command);

// The window kind of a document name: the three characters after the last '.'
// of the file name (folders do not count), case-insensitive; nullopt for any other.
std::optional<TWindowKind> DocumentKindOfName(std::string_view name);

// Each window-kind folder exports one function that registers its kinds, e.g.
// `void RegisterPlaneWindowKinds(TWindowFactory&)` in src/plane; this calls them all.
void RegisterBuiltInWindowKinds(TWindowFactory& factory);

} // namespace kv
