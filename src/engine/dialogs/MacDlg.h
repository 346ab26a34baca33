#pragma once
// TMacDlg ("definição de macro"): picks the range of construction steps that forms
// a macro, and its given and result points, from the window's history listing.
// Modal, for one use.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "framework/Dialogs.h"
#include "kernel/MessageCodes.h"

namespace kv {

class THistory;

inline constexpr int MacroListId = 293;
inline constexpr int MacroStartId = 1130, MacroStopId = 1131;
inline constexpr int MacroGivenId = 211, MacroResultId = 212;
// Characters of the given-points and result-points texts.
inline constexpr int MacroPointsTextChars = 254;

struct TMacroRange {
    int16_t first = 0, last = 0;
};

// What the dialog needs of its window.
class TMacroHost {
public:
    virtual ~TMacroHost() = default;
    virtual const THistory& MacroHistory() const = 0;
    virtual TMacroRange MacroRange() const = 0;
    virtual void SetMacroRange(TMacroRange range) = 0;
    // Message 400 + code.
    virtual void ShowError(int16_t code) = 0;
};

// The lines of a listing with CR LF (or LF) line ends; a final line end adds no line.
std::vector<std::string> SplitListingLines(std::string_view listing);
// The step number a listing line starts with ("07: ..."), -1 for a line that lists
// no step (headings, continuation lines, the texts after the steps).
int StepNumberOfLine(std::string_view line);
// The message a range refuses with, 0 when the steps first .. last may form a macro.
// When several steps are refused, the last one decides.
int16_t MacroRangeRefusal(const THistory& history, TMacroRange range);
// The caption "macro = passos first ... last".
std::string MacroCaption(TMacroRange range);

class TMacDlg : public TDlg {
public:
    // listing: the history listing (Windows-1252, CR LF). given, result: the point
    // texts (Windows-1252), stored back on OK; they must outlive the dialog.
    TMacDlg(TWindow* parent, TMacroHost& host, std::string_view listing, std::string* given,
            std::string* result);
    TMacroRange Range() const { return range_; }

protected:
    void SetupWindow() override;
    void SetupCommands(TCommandTable& table) override;
    bool CanClose() override;

private:
    // The step of the chosen listing line; -1 (after message 15) when none is chosen.
    int ChosenStep();
    void CmStart();
    void CmStop();

    TMacroHost& host_;
    std::vector<std::string> lines_;
    std::string* given_;
    std::string* result_;
    TMacroRange range_;
};

} // namespace kv
