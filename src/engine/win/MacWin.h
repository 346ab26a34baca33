#pragma once
// TMacWin: macros of a construction window. A document opened as a macro window
// lends a range of its steps, with its given and result points, to the construction
// window that opened it (its target): "&Aplicar" copies the range onto points the
// user names, "&Reaplicar" onto the previous application's results, "De&sfazer" takes
// the last application back. The window-free work is TMacroState's (exec/Macro.h);
// this level holds the target, the commands and the input dialog.
//
// A target knows its macro windows: when it goes, they lose their target and close,
// so no macro window ever holds a dangling target.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/exec/Macro.h"
#include "engine/win/Figr11Win.h"

namespace kv {

// Commands of this level.
inline constexpr int CmOpenMacroId = 1114;
inline constexpr int CmApplyMacroId = 1115;
inline constexpr int CmUndoApplyMacroId = 1117;
inline constexpr int CmReapplyMacroId = 1119;

// Strings of this level.
inline constexpr int ApplyMacroCaptionString = 106; // "aplicar"
inline constexpr int ApplyMacroPromptString = 284;  // "aos vértices"
inline constexpr int ApplyMacroInputChars = 256;

class TMacWin : public TFigr11Win {
public:
    TMacWin(TWindow* owner, std::string title, const TFigureCapacities& capacities = TFigureCapacities{},
            std::unique_ptr<TEngineModel> model = nullptr);
    ~TMacWin() override;

    // "A&brir macro": the kind's row (the top-level windows of the kinds open a macro
    // window of their geometry and attach it with BecomeMacroWindowOf); nothing when
    // the window's kind has none.
    void OpenMacroWindow();
    // Makes this window a macro window of `target` (before it is created): it then
    // never writes the settings file and reads it only when the target's
    // macro-defaults option is off.
    void BecomeMacroWindowOf(TMacWin& target);

    bool IsMacroWindow() const { return macroWindow_; }
    // The window the macro is applied to; null in an ordinary window and once the
    // target went away.
    TMacWin* Target() const { return target_; }
    // The macro windows this window is the target of.
    const std::vector<TMacWin*>& MacroWindows() const { return macroWindows_; }
    TMacroState& MacroState() { return macro_; }
    const TMacroState& MacroState() const { return macro_; }
    // The caption of the document's macro definition ("macro(A,B)-->(C)").
    std::string MacroCaption() const;

    // --- applying ---
    bool CanReapply() const;
    // Maps the given points to target points: 0, or 132, 6, 136 (shown by the
    // commands), or -1 when the user cancelled the input dialog. Unless reapplying,
    // the dialog asks for the target points (the defaults offered).
    int16_t MapGivenPoints(bool reapply);
    // Copies the range into the target, after MapGivenPoints; 0 or the code (the
    // target then as before). Repaints both windows on success.
    int16_t ApplyMacro();

    // --- commands ---
    void CmOpenMacro() { OpenMacroWindow(); }
    void CmApply() { ApplyCommand(false); }
    void CmReapply() { ApplyCommand(true); }
    void CmUndoApply();
    void CeOpenMacro(TCommandEnabler& ce);
    void CeApply(TCommandEnabler& ce);
    void CeReapply(TCommandEnabler& ce);
    void CeUndoApply(TCommandEnabler& ce);

    // --- overrides ---
    // A macro window rebuilds its caption after opening and is titled by it after saving.
    void Open() override;
    bool Save() override;
    // A macro window is titled by its macro's caption (but for a long operation's
    // prompt and the saving title), any other by its document.
    void SetTitle(bool saving = false, std::string_view suffix = {}) override;
    // Empties the history, the figure's tables and measurement texts, then the base;
    // the macro range becomes (0, 0). Applications marked against this document (as a
    // macro or as a target) can no longer be taken back.
    void ClearDocument() override;

protected:
    void SetupCommands(TCommandTable& table) override;
    // A macro window takes its own place beside the target, its caption and its help.
    void SetupWindow() override;
    // A commit may change what the title names (a macro's points): the title follows.
    void ShowCommittedStep(TCommitPolicy policy) override;
    void CleanupWindow() override;
    // Asks for the target points (ONEINPUT); false when cancelled.
    virtual bool AskTargetPoints(std::string& text);

private:
    // The application's view of a window: its figure, history, replayer and fills.
    static TMacroFigure FigureOf(TMacWin& window);
    void ApplyCommand(bool reapply);
    // Lets go of the target (and its list of macro windows).
    void DetachFromTarget();
    // The macro windows of this target lose it and close.
    void ReleaseMacroWindows();
    // Marks and map go: the applications they describe can no longer be taken back.
    void ForgetMacroApplications();
    void RepaintAfterMacro();

    TMacWin* target_ = nullptr;
    std::vector<TMacWin*> macroWindows_;
    bool macroWindow_ = false;
    TMacroState macro_;
};

} // namespace kv
