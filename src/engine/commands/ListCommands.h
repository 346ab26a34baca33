#pragma once
// The texts that describe a construction window's figure: the lists of lines,
// circles and points, the history listing, the macro definition that shows it, and
// the data collected from the measurement texts with their table.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/commands/CommandHost.h"
#include "engine/commands/CommandModule.h"
#include "engine/dialogs/MacDlg.h"
#include "engine/model/CommandState.h"
#include "engine/model/DataSamples.h"

namespace kv {

class TExprEngine;
struct TEngineModel;

// What the list commands need of their window beyond the common host.
class TListHost : public TCommandHost {
public:
    virtual TEngineModel& EngineModel() = 0;
    virtual TExprEngine& Evaluator() = 0;
    virtual TCommandState& CommandState() = 0;
    // The samples the data collection keeps (the window's, cleared with the document).
    virtual std::vector<TDataSample>& DataSamples() = 0;
    virtual bool AxesShown() = 0;
    // A number in the window's format, and its count of decimals.
    virtual std::string FormatNumber(Real value) = 0;
    virtual int Decimals() = 0;
    // The document's file name without its folder.
    virtual std::string DocumentName() = 0;
    virtual std::string FigureDescription() = 0;
    // The window kind's text of a circle (UTF-8), appended; whether it is in use.
    virtual bool DescribeCircle(int circle, std::string& out, bool firstPointOnly, bool withMeasures,
                                bool withEquation) = 0;
    // The point's coordinates "(x,y)" in the window's format, appended.
    virtual void PointCoordsText(int point, std::string& out) = 0;
    // Replays the history writing its numbered listing into `listing`.
    virtual void ReplayListing(std::string& listing, int replayFlag) = 0;
    // The password question for a protected feature; true when it may be used.
    virtual bool CheckProtection(int mask) = 0;
    // "sim" to the question.
    virtual bool AskYes(std::string_view caption, std::string_view text) = 0;
    // Puts a text into a list window with its title and file name and shows it.
    virtual void ShowList(TListWindow which, std::string_view text, const std::string& title,
                          const std::string& fileName) = 0;
};

class TListCommands {
public:
    explicit TListCommands(TListHost& host) : host_(host), macroHost_(*this) {}

    static void Register(TCommandTable& table, TModuleOf<TListCommands> of);

    // The text of the history listing (Windows-1252, CR LF): description, numbered
    // steps, variables, user functions, traces and measurements.
    std::string HistoryListingText(int replayFlag);
    // What the macro definition shows of the macro (rebuilt by it).
    const std::string& MacroCaptionText() const { return macroCaption_; }

    // Data collection: a sample of the selected measurement texts joins the list
    // unless one equal to it is there. 1 when stored, else 0.
    int CollectDataSample();
    // The column headings of the data table, one per collected value.
    std::vector<std::string> DataColumnHeadings();

    // The commands.
    void CmLineList();
    void CmCircleList();
    void CmPointList();
    void CmHistoryList();
    void CmDefineMacro();
    void CmZeroData();
    void CmDataTable();
    void CmColumnWidth();

private:
    // The macro dialog's view of the history and the chosen range.
    class TModuleMacroHost : public TMacroHost {
    public:
        explicit TModuleMacroHost(TListCommands& module) : m_(module) {}
        const THistory& MacroHistory() const override { return m_.host_.History(); }
        TMacroRange MacroRange() const override;
        void SetMacroRange(TMacroRange range) override { chosen = range; }
        void ShowError(int16_t code) override { m_.host_.ShowCode(code); }
        TMacroRange chosen;

    private:
        TListCommands& m_;
    };

    TListHost& host_;
    TModuleMacroHost macroHost_;
    std::string macroCaption_;
};

} // namespace kv
