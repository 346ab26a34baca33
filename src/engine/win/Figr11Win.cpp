/*
 * Joins a construction window to its command modules and modeless dialogs. The window owns one
 * THosts, a set of small adapters that turn requests from modules and dialogs into calls on the
 * window. A command arrives through the tables filled by SetupCommands and RegisterDialogs, goes
 * to a module and comes back through that module's host; for some tasks a function supplied by the
 * window's kind takes the module's place. Modeless dialogs sit in a table under their resource
 * names, so showing, finding and refreshing must use the same key. The last part covers saving,
 * clearing and reopening a document, with documentDialogsPending_ carrying dialogs over until the
 * window is visible.
 */
#include "engine/win/Figr11Win.h"

#include <cmath>
#include <string>
#include <utility>

#include "engine/commands/OptionIds.h"
#include "engine/dialogs/AttrDlg.h"
#include "engine/dialogs/CircDlg.h"
#include "engine/dialogs/ConstructionDlgHost.h"
#include "engine/dialogs/CopyDlg.h"
#include "engine/dialogs/FillDlg.h"
#include "engine/dialogs/FuncDlg.h"
#include "engine/dialogs/RingDlg.h"
#include "engine/dialogs/SlideDlg.h"
#include "engine/win/GraphWin.h"
#include "engine/win/WindowCommandHost.h"
#include "framework/CommandIds.h"
#include "framework/NoteWin.h"
#include "framework/TextWin.h"
#include "kernel/Codepage.h"
#include "kernel/Paths.h"
#include "platform/Clipboard.h"
#include "platform/Resources.h"

namespace kv {

namespace {
// Arguments for InvalidateBuffer: a moved view names the base layer, a rebuilt figure or changed
// fills the figure layer, and a repaint asked for by a construction dialog the top layer.
constexpr int Figr11FigureLayer = 1;
constexpr int Figr11BaseLayer = 0;
constexpr int Figr11TopLayer = 2;
constexpr int SlowReplayStatusKind = 10; // string 610
constexpr int HistoryFeature = 2;        // the protection mask of the history
} // namespace

namespace {
// A construction window of no kind (the engine's own windows and tests): the common rows.
const TConstructionKind& EngineKind() {
    return KindOfLevelRows<&TFigr11Win::RegisterDialogs>();
}
} // namespace

// The window as its command modules and dialogs see it.
struct TFigr11Win::THosts {
    // Binds a module's host interface to this window. The derived hosts inherit the constructor
    // that takes the window and reach it through w_.
    template <class Host> using TBase = TWindowCommandHost<TFigr11Win, Host>;

    class TLines : public TBase<TLineHost> {
    public:
        using TWindowCommandHost::TWindowCommandHost;
        int16_t PointNeeded(int point) override { return w_.PointNeeded(point); }
        bool MouseDeleteAllowed() override { return w_.MouseDeleteAllowed(); }
        // The linear dialog is refreshed first, then projection starts at the new point, since the
        // earlier points have not moved. Where everything may have changed, the code passes -1
        // instead.
        void ShowNewPoint(int16_t point) override {
            w_.RefreshLinearDialog();
            w_.ProjectPoints(point);
        }
    };

    class TCircles : public TBase<TCircleHost> {
    public:
        using TWindowCommandHost::TWindowCommandHost;
        TRandom& Random() override { return w_.Random(); }
        std::optional<std::string> ClipboardText() override { return Clipboard::Text(); }
        // The kind's point from typed coordinates.
        int16_t PointByXY(const std::string& x, const std::string& y) override {
            // The typed coordinates take the same path as a dialog's entry: they are packed as
            // dialog texts and sent through DialogCommand, so the row registered for the window's
            // kind decides how the point is made. The texts stay unparsed here, and the command's
            // code is returned as it is.
            TDialogArgs args;
            args.texts[0] = x;
            args.texts[1] = y;
            return w_.DialogCommand(DialogPointByXY, args);
        }
        int16_t PointByXYZ(const std::string& x, const std::string& y, const std::string& z) override {
            TDialogArgs args;
            // All five texts are assigned, the last two empty, because this command reads no more
            // than the three coordinates given here.
            args.texts = {x, y, z, "", ""};
            args.option = 2;
            return w_.DialogCommand(DialogPointByXYZ, args);
        }
        void ProjectPoints(int from) override { w_.ProjectPoints(from); }
        void ShowCircleDialog(TCircleDialog which) override { THosts::ShowCircleDialog(w_, which); }
        void RunPenDialog(TPenDialog which) override {
            // The pen dialogs are temporaries that live just for Execute. They are not in the
            // dialog table, so nothing typed in them carries over to the next call. Any value
            // other than Circles gets the line dialog.
            if (which == TPenDialog::Circles)
                TCircAttrDlg(&w_, w_.ConstructionDlgHost()).Execute();
            else
                TLineAttrDlg(&w_, w_.ConstructionDlgHost()).Execute();
        }
    };

    class TOptions : public TBase<TOptionHost> {
    public:
        using TWindowCommandHost::TWindowCommandHost;
        TCommandState& CommandState() override { return w_.CommandState(); }
        TExprEngine& Evaluator() override { return w_.Expr(); }
        int16_t MouseMode() override { return w_.MouseMode(); }
        void SetMouseMode(int16_t mode) override { w_.SetMouseMode(mode); }
        void ShowToolbar() override { w_.ShowToolbar(); }
        void ShowToolbarMode() override {
            // The toolbar pointer is null until ShowToolbar has made it. A toolbar that is out of
            // sight is left alone, as ShowToolbar calls ShowMode itself when it comes back.
            if (TToolDlg* toolbar = w_.Toolbar(); toolbar && toolbar->IsVisible()) toolbar->ShowMode();
        }
        void FollowMonitorTraces(bool on) override {
            // The graph window has a command state of its own, so the setting is copied into it.
            // Without a graph window there is nothing to copy to.
            if (w_.graph_) w_.graph_->CommandState().monitorTraces = on;
        }
        int16_t PointSize() override { return w_.ViewState().pointSize; }
        void SetPointSize(int16_t size) override { w_.MutableView().SetPointSize(size); }
        bool ChooseFont(int slot) override { return w_.ChooseFontSlot(slot); }
        bool AxesShown() override { return w_.AxesSettings().axesShown; }
        void ShowAllLabels(int mode) override { w_.ShowAllLabels(mode); }
        std::string FigureDescription() override { return w_.FigureDescription(); }
        void SetFigureDescription(std::string text) override { w_.SetFigureDescription(std::move(text)); }
        void UndoRedo(int kind) override { w_.UndoRedo(kind); }
        void ShowFunctionDialog() override;
        void ExportPictex() override {
            // The export calls this back with its own device context. Traces are drawn before the
            // figure, so the figure comes later in the output and lies over them.
            w_.ExportPictex(true, [this](TDeviceContext& dc) {
                w_.DrawTraces(dc);
                w_.DrawFigure(dc);
            });
        }
    };

    class TLists : public TBase<TListHost> {
    public:
        using TWindowCommandHost::TWindowCommandHost;
        TEngineModel& EngineModel() override { return w_.EngineModel(); }
        TExprEngine& Evaluator() override { return w_.Expr(); }
        TCommandState& CommandState() override { return w_.CommandState(); }
        std::vector<TDataSample>& DataSamples() override { return w_.DataSamples(); }
        bool AxesShown() override { return w_.AxesSettings().axesShown; }
        std::string FormatNumber(Real value) override { return w_.FormatNumber(value); }
        int Decimals() override { return w_.Decimals(); }
        std::string DocumentName() override { return FileNameWithoutDir(w_.FileName()); }
        std::string FigureDescription() override { return w_.FigureDescription(); }
        // A macro defined anew renames a macro window.
        void MarkModified() override {
            w_.SetModified(true);
            w_.SetTitle();
        }
        bool DescribeCircle(int circle, std::string& out, bool firstPointOnly, bool withMeasures,
                            bool withEquation) override {
            return w_.DescribeCircle(circle, out, firstPointOnly, withMeasures, withEquation);
        }
        void PointCoordsText(int point, std::string& out) override {
            w_.PointCoordsText(point, out, true, false, false);
        }
        // Listing and rebuilding share one replay: given a string, ReplayHistory has somewhere to
        // write the listing, while callers that just want the figure recomputed pass null.
        void ReplayListing(std::string& listing, int replayFlag) override {
            w_.ReplayHistory(&listing, replayFlag);
        }
        bool CheckProtection(int mask) override { return w_.CheckProtection(mask); }
        bool AskYes(std::string_view caption, std::string_view text) override {
            // The question also offers No and Cancel; both count as a refusal, as does anything
            // else but IdYes.
            return w_.AskYesNoCancel(caption, text, 1) == IdYes;
        }
        void ShowList(TListWindow which, std::string_view text, const std::string& title,
                      const std::string& fileName) override {
            THosts::ShowList(w_, which, text, title, fileName);
        }
    };

    class TUnits : public TBase<TUnitHost> {
    public:
        using TWindowCommandHost::TWindowCommandHost;
        TExecEnvironment& Environment() override { return w_.Environment(); }
        bool FirstExecution() override { return w_.FirstExecution(); }
        void SetFirstExecution(bool on) override { w_.SetFirstExecution(on); }
        void Replay(int replayFlag) override { w_.ReplayHistory(nullptr, replayFlag); }
        void ResetMeasurePositions() override { w_.ResetMeasurePositions(); }
        void Activate() override { w_.SetFocus(); }
        bool CopyAttributes() override { return w_.CommandState().copyAttributes; }
        bool FillCopy() override { return w_.CommandState().fillCopy; }
        TVec2 WorldAt(TPoint pixel) override {
            TVec2 at;
            w_.PixelToWorld(pixel, &at);
            return at;
        }
        // World distance between pixel columns 0 and 1. If they map to -5.00 and -4.98, the width
        // is 0.02. The absolute value keeps it positive even when the axis runs from right to
        // left. It measures the horizontal scale alone.
        Real PixelWidth() override { return fabsl(w_.PixelToWorldX(1) - w_.PixelToWorldX(0)); }
        // The unit commands ask their host for a polygon so that the kind can step in. Without a
        // function from the kind the request goes back to the module's own method, which must not
        // ask this host again, or the two would call each other without end.
        void NewRegularPolygon() override {
            if (const auto own = w_.Kind().newRegularPolygon)
                own(w_);
            else
                w_.units_.NewRegularPolygon();
        }
        // The same choice as for the regular polygon, with the same condition on the module's
        // fallback method.
        void ShowMirrorDialog() override {
            if (const auto row = w_.Kind().showMirrorDialog)
                row(w_);
            else
                w_.units_.ShowMirrorDialog();
        }
        void RestoreFigureView() override { w_.RestoreFigureView(); }
        void TransformationDone() override { w_.TransformationDone(); }
        void CopyFillToImages() override { w_.CopyFillToImages(); }
        void AddFillPointAt(TPoint pixel) override { w_.AddFillPointAt(pixel); }
        void ShowCopyDialog(const std::string& range) override;
        void ShowFillDialog() override;
        // Tests whether the dialog has been made; the hidden flag is not looked at. Code that
        // needs to know whether clicks belong to the dialog asks FillDialogWantsClicks.
        bool FillDialogOpen() override { return w_.FillDialog() != nullptr; }
        bool FillDialogWantsClicks() override {
            const TFillDlg* fill = w_.FillDialog();
            return fill && fill->WantsMouseClicks();
        }
        void AddFillPointLabel(const std::string& label) override {
            // Without a fill dialog the label is dropped, so callers need no test of their own.
            if (TFillDlg* fill = w_.FillDialog()) fill->AddPointLabel(label);
        }
        void RefreshFillList() override {
            // A dialog can be in the table without its window, for instance after a failed Create.
            // The list is a control of that window, so it can be filled only once the dialog is
            // created.
            if (TFillDlg* fill = w_.FillDialog(); fill && fill->IsCreated()) fill->FillRegionList();
        }
    };

    class TReplay : public TBase<TReplayCommandsHost> {
    public:
        using TWindowCommandHost::TWindowCommandHost;
        bool HistoryUnlocked() override { return w_.CheckProtection(HistoryFeature); }
        void SetSlowMotion(bool on) override { w_.CommandState().slowMotion = on; }
        void BeginReplayTitle() override {
            // The caption has to be saved before SetStatusTitle replaces it. One caption is held,
            // so each begin must be matched by EndReplayTitle before the next one; a second begin
            // would save the status title instead.
            title_ = w_.Caption();
            w_.SetStatusTitle(SlowReplayStatusKind, 0, 0);
            w_.SetFocus();
        }
        void EndReplayTitle() override { w_.SetCaption(title_); }
        void ReplaySlowly() override {
            w_.ReplayHistoryUpTo(nullptr, 1, -1, true);
            // Left early, the last picture shows a step before the end: what the
            // window derives from the figure follows the whole of it again.
            w_.ProjectTakenFigure();
        }

    private:
        // The caption from before the slow replay, valid between BeginReplayTitle and
        // EndReplayTitle.
        std::string title_;
    };

    // The construction dialogs' view of the window.
    class TDialogs : public TConstructionDlgHost {
    public:
        explicit TDialogs(TFigr11Win& window) : w_(window) {}
        TFigureModel& Figure() override { return w_.Figure(); }
        bool DescribeCircle(int circle, std::string& out, bool firstPointOnly, bool withMeasures,
                            bool withEquation) override {
            return w_.DescribeCircle(circle, out, firstPointOnly, withMeasures, withEquation);
        }
        void CircleName(int circle, std::string& out) override { w_.CircleName(circle, out); }
        TLogFont LabelFont() override { return w_.Fonts().logFonts[PointLabelFontSlot]; }
        int16_t LastStepType() override {
            const THistory& h = w_.History();
            // The first history entry does not count as a step. With one entry or none the answer
            // is -1, meaning there is no last step; with three entries it is the type of entry 2.
            // The test also keeps the index from going below zero on an empty history.
            return h.Count() > 1 ? h[h.Count() - 1].type : int16_t{-1};
        }
        void UndoStep(int16_t stepType) override { w_.UndoRedo(stepType); }
        void MarkModified() override { w_.SetModified(true); }
        void ShowError(int16_t code) override { w_.ShowCode(code); }
        void OpenColourPicker(int slot) override { w_.EditColorSlot(slot); }
        void HideColourPicker() override { w_.HideColorWindow(); }
        int16_t SlotColour(int slot) override {
            const auto& indices = w_.Colors().indices;
            // The sign is tested before the cast to size_t, which would turn a negative slot into
            // a huge index. A slot outside the table yields colour 0 rather than an error.
            return slot >= 0 && slot < static_cast<int>(indices.size()) ? indices[static_cast<size_t>(slot)]
                                                                        : int16_t{0};
        }
        int16_t ApplyPenAttributes(TPenTarget target, std::string_view text, std::span<const int16_t> objects,
                                   int16_t width, int16_t style, int16_t colour) override {
            return w_.ApplyPenAttributes(target, text, objects, width, style, colour);
        }
        int16_t CopySubfigure(std::string_view points, std::string_view factor, bool rotate) override {
            return w_.CopySubfigure(points, factor, rotate);
        }
        int16_t DoCircleRing(std::string_view inner, std::string_view outer, int count, int mode) override {
            // The circle commands take whole strings, so the views are copied here and need to
            // stay valid only for this call.
            return w_.CircleCommands().DoCircleRing(std::string(inner), std::string(outer), count, mode);
        }
        int16_t DeleteCircle(int circle) override { return w_.DeleteCircle(circle); }
        int16_t ConstructSoddyCircles(int a, int b, int c) override {
            return w_.ConstructSoddyCircles(a, b, c);
        }
        int16_t IntersectLineCircle(std::string_view line, int circle) override {
            return w_.IntersectLineCircle(line, circle);
        }
        int16_t IntersectCircles(int a, int b) override { return w_.IntersectCircles(a, b); }
        int16_t CommonTangents(int a, int b, bool inner) override { return w_.CommonTangents(a, b, inner); }
        int16_t TangentsFromPoint(int circle, std::string_view point) override {
            return w_.TangentsFromPoint(circle, point);
        }
        int16_t MakeCircleOrArc(int mode, const TArcTexts& texts, bool option) override {
            return w_.MakeCircleOrArc(mode, texts, option);
        }
        TExprEngine& ExprEngine() override { return w_.Expr(); }
        void AddMeasure(std::string_view formula, int16_t kind) override {
            w_.AddMeasure(formula, kind, true);
        }
        void RepaintFigure() override {
            // Just the top layer is redrawn, because the dialogs ask for this when their display
            // changes and not the figure's geometry.
            w_.InvalidateBuffer(Figr11TopLayer);
            w_.Invalidate();
        }
        void ShowMeasureHelp() override { w_.ShowHelpText(w_.MeasureHelpName()); }

    private:
        TFigr11Win& w_;
    };

    // The toolbar's view of the window.
    class TTools : public TToolHost {
    public:
        explicit TTools(TFigr11Win& window) : w_(window) {}
        int16_t MouseMode() const override { return w_.MouseMode(); }
        // A toolbar click runs the option module's command, as a menu choice would, instead of
        // setting the mode on the window directly. TOptions::SetMouseMode is the host call that
        // reaches the window itself.
        void SetMouseMode(int16_t mode) override { w_.options_.CmMouseMode(mode); }
        std::span<const int> HiddenToolButtons() const override {
            // Which buttons are left out depends on the geometry of the current figure, so the
            // answer can change when another document is loaded.
            return HiddenToolButtonsOf(w_.Figure().Geometry());
        }
        void UpdateMenuChecks() override { w_.UpdateMenu(0); }

    private:
        TFigr11Win& w_;
    };

    // The function library's view of the window.
    class TFunctions : public TFuncDialogHost {
    public:
        explicit TFunctions(TFigr11Win& window) : w_(window) {}
        TUserFunctionList& UserFunctions() override { return w_.EngineModel().userFunctions; }
        TExprEngine& ExprEngine() override { return w_.Expr(); }
        void RebuildFigure() override {
            // A changed user function can move anything computed from it, so the whole history is
            // replayed. The order matters: the replay gives the new coordinates, the projection of
            // all points (-1) turns them into screen positions, and only then is the figure layer
            // marked for redrawing.
            w_.ReplayHistory(nullptr, 0);
            w_.ProjectPoints(-1);
            w_.InvalidateBuffer(Figr11FigureLayer);
            w_.Invalidate();
        }
        void MarkModified() override { w_.SetModified(true); }
        void ShowError(int16_t code) override { w_.ShowCode(code); }

    private:
        TFigr11Win& w_;
    };

    // The fill dialog's view of the window.
    class TFills : public TFillDialogHost {
    public:
        explicit TFills(TFigr11Win& window) : w_(window) {}
        TFigureModel& FillFigure() override { return w_.Figure(); }
        TFillRegionList& FillRegions() override { return w_.Figure().fillRegions; }
        int16_t ColourSlotColour(int slot) const override {
            // Same rule as SlotColour above: the range is checked before the cast, and a slot
            // outside it gives colour 0.
            return slot >= 0 && slot < ColorSlotCount ? w_.Colors().indices[static_cast<size_t>(slot)]
                                                      : int16_t{0};
        }
        void OpenColourPicker(int slot) override { w_.EditColorSlot(slot); }
        void HideColourPicker() override { w_.HideColorWindow(); }
        bool DescribeCircle(int circle, std::string& out, bool firstPointOnly, bool withMeasures,
                            bool withEquation) override {
            return w_.DescribeCircle(circle, out, firstPointOnly, withMeasures, withEquation);
        }
        void FillRegionsChanged() override {
            // Fill regions are edited in place through FillRegions, so the figure cannot notice by
            // itself and has to be told before the layer is redrawn. The document's modified mark
            // is separate and is set through MarkModified.
            w_.Figure().NoteChange();
            w_.InvalidateBuffer(Figr11FigureLayer);
            w_.Invalidate();
        }
        void MarkModified() override { w_.SetModified(true); }
        bool IsAnimating() const override { return w_.Figure().busy; }

    private:
        TFigr11Win& w_;
    };

    // The modeless dialogs, each made on first use and shown; a dialog already made
    // keeps its texts.
    static void ShowCircleDialog(TFigr11Win& w, TCircleDialog which);
    static void ShowList(TFigr11Win& w, TListWindow which, std::string_view text, const std::string& title,
                         const std::string& fileName);

    // The hosts are built while the window's own constructor is still running. They should
    // therefore do no more than keep the reference until a module or dialog calls them.
    explicit THosts(TFigr11Win& w)
        : lines(w), circles(w), options(w), lists(w), units(w), replay(w), dialogs(w), tools(w), functions(w),
          fills(w) {}

    // The first six hosts are handed to the window's command modules in its constructor. The other
    // four serve dialogs: construction dialogs, toolbar, function library and fill dialog, in that
    // order. Modules and dialogs hold references to them, so these objects must stay at one
    // address for the window's whole life.
    TLines lines;
    TCircles circles;
    TOptions options;
    TLists lists;
    TUnits units;
    TReplay replay;
    TDialogs dialogs;
    TTools tools;
    TFunctions functions;
    TFills fills;
};

// Each module receives a reference into hosts_, so hosts_ must exist first. C++ initialises
// members in the order of their declaration in the class, not in the order written here, so hosts_
// has to stay declared ahead of the modules.
TFigr11Win::TFigr11Win(TWindow* owner, std::string title, const TFigureCapacities& capacities,
                       std::unique_ptr<TEngineModel> model)
    : TFigr10Win(owner, std::move(title), capacities, std::move(model)),
      hosts_(std::make_unique<THosts>(*this)), lines_(hosts_->lines), circles_(hosts_->circles),
      options_(hosts_->options), lists_(hosts_->lists), units_(hosts_->units),
      replayCommands_(hosts_->replay) {
    // A default kind, so that Kind() has rows to answer with from the start. This file tests each
    // optional function of the kind for null before calling it.
    SetKind(EngineKind());
    // A step changes what the circle dialogs list and what the ring dialog can undo.
    for (const char* resource : {"TANBOX", "TANCC", "DELCIRC", "INTLC", "INTCC", "SODDY"})
        Dialogs().OnRefresh(resource, [](TDlg& dlg) {
            // The callback receives the general dialog type. The cast picks out dialogs with
            // circle lists, and any other dialog registered under these names is passed over.
            if (auto* circles = dynamic_cast<TCircDlg*>(&dlg)) circles->FillCircleLists();
        });
    Dialogs().OnRefresh("CIRRING", [](TDlg& dlg) {
        if (auto* ring = dynamic_cast<TRingDlg*>(&dlg)) ring->RefreshUndo();
    });
    // A new window shows its own defaults, not those of a document no window wrote.
    DocumentValues().TakeWindowDefaults();
}

void TFigr11Win::AddFillPointAt(TPoint pixel) {
    // Clicks for fill points arrive here from the unit host too. The kind's function has the first
    // say, otherwise the unit commands add the point, and their method must not come back through
    // the host.
    if (const auto own = Kind().addFillPointAt)
        own(*this, pixel);
    else
        units_.AddFillPointAt(pixel);
}

// The destructor body runs before any member of the window is destroyed. Clearing here means that
// dialogs closing down can still use their hosts; left to the ordinary order of destruction, they
// could outlive them.
TFigr11Win::~TFigr11Win() {
    // The dialogs hold this level's hosts.
    Dialogs().Clear();
}

// --- the modeless dialogs of this level ----------------------------------------------------

TDoUndoDlg* TFigr11Win::DivideDialog() const {
    // This and the following finders return null until the dialog has been made. Their keys must
    // match the ones under which the dialogs are stored, or an open dialog would not be found.
    return Dialogs().Find<TDoUndoDlg>("CDIVIS");
}
TDoUndoDlg* TFigr11Win::RelativeDialog(int k) const {
    // There is one dialog for each k, told apart by the number at the end of the key: k = 2 looks
    // for RELCOO2.
    return Dialogs().Find<TDoUndoDlg>("RELCOO" + std::to_string(k));
}
TDoUndoDlg* TFigr11Win::AttachDialog() const {
    return Dialogs().Find<TDoUndoDlg>("GLUEREG");
}
TArcDlg* TFigr11Win::ArcDialog() const {
    return Dialogs().Find<TArcDlg>("CENRAD");
}
TCircCircDlg* TFigr11Win::CommonTangentDialog() const {
    // Common tangents and circle intersections share one dialog class, so the key, not the type,
    // tells the two apart.
    return Dialogs().Find<TCircCircDlg>("TANCC");
}
TCircCircDlg* TFigr11Win::CircleCircleDialog() const {
    return Dialogs().Find<TCircCircDlg>("INTCC");
}
TLCIntDlg* TFigr11Win::LineCircleDialog() const {
    return Dialogs().Find<TLCIntDlg>("INTLC");
}
TTanDlg* TFigr11Win::TangentDialog() const {
    return Dialogs().Find<TTanDlg>("TANBOX");
}
TDelCircDlg* TFigr11Win::DeleteCircleDialog() const {
    return Dialogs().Find<TDelCircDlg>("DELCIRC");
}
TSoddyDlg* TFigr11Win::SoddyDialog() const {
    return Dialogs().Find<TSoddyDlg>("SODDY");
}
TRingDlg* TFigr11Win::RingDialog() const {
    return Dialogs().Find<TRingDlg>("CIRRING");
}
TFillDlg* TFigr11Win::FillDialog() const {
    return Dialogs().Find<TFillDlg>("FILLDLG");
}
TCopyDlg* TFigr11Win::CopyDialog() const {
    return Dialogs().Find<TCopyDlg>("COPY");
}
TDoUndoDlg* TFigr11Win::MirrorDialog() const {
    return Dialogs().Find<TDoUndoDlg>("MIRRA");
}

void TFigr11Win::RegisterDialogs(TDialogCommandTable& table) {
    TFigrWin::RegisterDialogs(table);
    // The table is filled without a window at hand, so each module registers a function that finds
    // it in the target when a command comes in. The unchecked cast requires that this table serve
    // only targets that are TFigr11Win or derived from it.
    TLineCommands::RegisterDialogs(
        table, [](TCommandTarget& t) -> TLineCommands& { return static_cast<TFigr11Win&>(t).lines_; });
    TCircleCommands::RegisterDialogs(
        table, [](TCommandTarget& t) -> TCircleCommands& { return static_cast<TFigr11Win&>(t).circles_; });
    TUnitCommands::RegisterDialogs(
        table, [](TCommandTarget& t) -> TUnitCommands& { return static_cast<TFigr11Win&>(t).units_; });
}

void TFigr11Win::SetupCommands(TCommandTable& table) {
    TFigr10Win::SetupCommands(table);
    // Segments and the line-intersection dialog: the kind's, or the line commands'.
    table.On(CmSegmentsId, TCommandTable::THandler([](TCommandTarget& t, int) {
                 // The kind is looked up when the command arrives, not when the table is filled,
                 // so a kind set later still takes effect.
                 auto& w = static_cast<TFigr11Win&>(t);
                 if (const auto row = w.Kind().enterSegments)
                     row(w);
                 else
                     w.lines_.CmSegments();
             }));
    table.On(CmIntersectionId, TCommandTable::THandler([](TCommandTarget& t, int) {
                 auto& w = static_cast<TFigr11Win&>(t);
                 if (const auto row = w.Kind().showLineIntersectionDialog)
                     row(w);
                 else
                     w.lines_.ShowIntersectionDialog();
             }));
    TLineCommands::Register(
        table, [](TCommandTarget& t) -> TLineCommands& { return static_cast<TFigr11Win&>(t).lines_; });
    TCircleCommands::Register(
        table, [](TCommandTarget& t) -> TCircleCommands& { return static_cast<TFigr11Win&>(t).circles_; });
    TOptionCommands::Register(
        table, [](TCommandTarget& t) -> TOptionCommands& { return static_cast<TFigr11Win&>(t).options_; });
    TListCommands::Register(
        table, [](TCommandTarget& t) -> TListCommands& { return static_cast<TFigr11Win&>(t).lists_; });
    TUnitCommands::Register(
        table, [](TCommandTarget& t) -> TUnitCommands& { return static_cast<TFigr11Win&>(t).units_; });
    // The animation commands are registered by the window itself and need no accessor to a module.
    SetupAnimCommands(table);
}

// --- the modeless dialogs of the modules ---------------------------------------------------------

void TFigr11Win::THosts::ShowCircleDialog(TFigr11Win& w, TCircleDialog which) {
    TConstructionDlgHost& host = w.ConstructionDlgHost();
    // The circle dialogs a window could not create are made again at the next request.
    const auto show = [&w](const char* key, const TDialogTable::TMake& make) {
        // Find comes before making, so the make function runs just for the first request, or for
        // the first one after a failed creation.
        TDlg* dlg = w.Dialogs().Find(key);
        if (!dlg) {
            dlg = w.Dialogs().Put(key, make());
            if (!dlg->Create()) {
                // The table owns the dialog, so dlg must not be used after Remove, hence the
                // immediate return. With the entry gone, the finders return null again and the
                // next request starts afresh.
                w.Dialogs().Remove(key);
                return;
            }
        }
        dlg->ClearHidden();
        dlg->Show();
    };
    switch (which) {
    case TCircleDialog::CircleOrArc:
        show("CENRAD", [&] { return std::make_unique<TArcDlg>(&w, host); });
        break;
    case TCircleDialog::Soddy:
        show("SODDY", [&] { return std::make_unique<TSoddyDlg>(&w, host); });
        break;
    case TCircleDialog::Ring:
        show("CIRRING", [&] { return std::make_unique<TRingDlg>(&w, host); });
        break;
    case TCircleDialog::CommonTangents:
        // The last argument sets the shared class to tangents; the circle intersection below
        // passes false.
        show("TANCC", [&] { return std::make_unique<TCircCircDlg>(&w, host, true); });
        break;
    case TCircleDialog::Tangents:
        show("TANBOX", [&] { return std::make_unique<TTanDlg>(&w, host); });
        break;
    case TCircleDialog::LineCircle:
        show("INTLC", [&] { return std::make_unique<TLCIntDlg>(&w, host); });
        break;
    case TCircleDialog::CircleCircle:
        show("INTCC", [&] { return std::make_unique<TCircCircDlg>(&w, host, false); });
        break;
    case TCircleDialog::DeleteCircle:
        show("DELCIRC", [&] { return std::make_unique<TDelCircDlg>(&w, host); });
        break;
    }
}

void TFigr11Win::THosts::TOptions::ShowFunctionDialog() {
    auto* dlg = static_cast<TFuncDlg*>(
        w_.Dialogs().Make("FNLIB", [&] { return std::make_unique<TFuncDlg>(&w_, w_.hosts_->functions); }));
    // Make hands back the stored dialog if there is one. After a failed creation the object stays
    // in the table, and the next request tries Create on it again.
    if (!dlg->IsCreated() && !dlg->Create()) return;
    // The dialog may have been made for earlier contents, so it is refreshed before it is shown.
    dlg->Refresh();
    dlg->Show();
    dlg->ClearHidden();
}

void TFigr11Win::THosts::TUnits::ShowCopyDialog(const std::string& range) {
    TDlg* dlg =
        w_.Dialogs().Make("COPY", [&] { return std::make_unique<TCopyDlg>(&w_, w_.ConstructionDlgHost()); });
    if (!dlg->IsCreated() && !dlg->Create()) return;
    // The range field is a control, so it can be set only after Create. It is overwritten at each
    // request, while the other fields keep what was typed.
    dlg->SetItemText(CopyPointsId, range);
    dlg->Show();
    dlg->ClearHidden();
}

void TFigr11Win::THosts::TUnits::ShowFillDialog() {
    auto* fill = static_cast<TFillDlg*>(
        w_.Dialogs().Make("FILLDLG", [&] { return std::make_unique<TFillDlg>(&w_, w_.hosts_->fills); }));
    // Three cases: a dialog without a window is created, a hidden one is refreshed because the
    // figure may have changed meanwhile, and one already on screen is left as it is, so a
    // selection in progress is not disturbed.
    if (!fill->IsCreated()) {
        if (!fill->Create()) return;
    } else if (fill->IsHidden()) {
        fill->Refresh();
    }
    fill->Show();
    fill->ClearHidden();
}

void TFigr11Win::THosts::ShowList(TFigr11Win& w, TListWindow which, std::string_view text,
                                  const std::string& title, const std::string& fileName) {
    // The list window, made now when the window's set-up has not made it.
    std::unique_ptr<TTextWin>& slot = w.listWindows_[static_cast<size_t>(which)];
    if (!slot) {
        const std::string name =
            LoadString(which == TListWindow::History ? StringHistory : StringData) + ".txt";
        slot = std::make_unique<TTextWin>(&w, name, name, "", w.Fonts().defaultTextSlot);
        // In a window not yet created just the object is made. Otherwise the list is created out
        // of sight, with both the window hidden and the flag set, and the end of this function
        // reverses both.
        if (w.IsCreated() && slot->Create()) {
            slot->Hide();
            slot->SetHiddenFlag(true);
        }
    }
    TTextWin& list = *slot;
    // A list is no file of the user's: saving it asks for a name.
    list.ShowUnnamedText(text);
    // Name and caption are set after the text, so they have the last word over what
    // ShowUnnamedText leaves. The modified mark is cleared last, because filling in the listing is
    // not an edit to be saved.
    list.SetFileName(fileName);
    list.SetCaption(title);
    list.ClearModified();
    list.Show();
    list.SetHiddenFlag(false);
}

void TFigr11Win::ShowListWindow(TListWindow which, std::string_view text, const std::string& title,
                                const std::string& fileName) {
    THosts::ShowList(*this, which, text, title, fileName);
}

TConstructionDlgHost& TFigr11Win::ConstructionDlgHost() {
    return hosts_->dialogs;
}

// --- the view and the toolbar --------------------------------------------------------------------

void TFigr11Win::ShowToolbar() {
    auto* toolbar = static_cast<TToolDlg*>(Dialogs().Make(ToolbarResource(), [&] {
        return std::make_unique<TToolDlg>(this, hosts_->tools, ToolbarResource());
    }));
    // If the toolbar cannot be created, the menu is left untouched. After success the mode is
    // shown first and the menu updated last, so that its checks see the visible toolbar.
    if (!toolbar->IsCreated() && !toolbar->Create()) return;
    toolbar->Show();
    toolbar->ClearHidden();
    toolbar->ShowMode();
    UpdateMenu(0);
}

void TFigr11Win::RecentreViewAt(TPoint pixel) {
    TVec2 at;
    PixelToWorld(pixel, &at);
    // The clicked point becomes the centre while the size of the view stays. In corner mode the
    // half sizes come from the corners: with xmin = -2 and xmax = 6 the half width is 4, so a
    // click at x = 3 gives a view from -1 to 7.
    const TViewState& s = ViewState();
    // SetViewBox pushes the old view and synchronises the new one.
    const int16_t code = s.cornerMode
                             ? SetViewBox(at.x, at.y, (s.xmax - s.xmin) / 2, (s.ymax - s.ymin) / 2, true)
                             : SetViewBox(at.x, at.y, s.halfWidth, s.halfHeight, false);
    // A refused view leaves the document as it was: no projection, no redraw and no modified mark.
    if (code != 0) return;
    ProjectPoints(-1);
    InvalidateBuffer(Figr11BaseLayer);
    SetModified(true);
    Invalidate();
}

// --- life cycle -------------------------------------------------------------------------------------

bool TFigr11Win::QuerySave() {
    // A window without points may still hold notes, texts or pictures: the modified
    // mark, not the point table, says whether there is work to lose.
    SyncModifiedWithSavedContent();
    TGraphWin* graph = graph_.get();
    const bool graphOpen = graph && !graph->IsHidden();
    // Changes in an open graph window count as changes of the document. They must be passed on
    // before the base class asks, so that one question covers both. A hidden graph window adds
    // nothing.
    if (graphOpen && graph->IsModified()) SetModified(true);
    if (!TFigr10Win::QuerySave()) return false;
    // Reached only when the user did not cancel. The graph's mark is cleared as well, or the next
    // query would raise the same changes again.
    if (graph) graph->SetModified(false);
    return true;
}

void TFigr11Win::NewDocument() {
    // Worked out before QuerySave, because saving can clear the modified mark. A window with notes
    // but no points would otherwise look empty after a save and would not be cleared.
    const bool holdsWork =
        Figure().LastPoint() >= 0 || IsModified() || (Notepad() && Notepad()->Control().IsModified());
    // The user is asked first, and a cancel keeps everything. A window that held nothing is then
    // left as it is, with its name and view.
    if (!QuerySave() || !holdsWork) return;
    if (graph_) {
        // Closed: the next opening seeds it from the cleared document.
        graph_->Hide();
        graph_->SetHiddenFlag(true);
        graphReseed_ = true;
    }
    ClearDocument();
    // As a window that has just opened: untitled, and the next save asks for a name.
    SetFileName(UntitledName());
    MarkUnnamed();
    SetTitle(false);
    InvalidateBuffer(LayerBackground);
    Invalidate();
    UpdateMenu(0);
}

void TFigr11Win::UpdateMenu(int redraw) {
    CheckMenu(CmMonitorTracesId, CommandState().monitorTraces);
    TFigr10Win::UpdateMenu(redraw);
}

void TFigr11Win::SyncStepCounts(TStep& step) {
    TExecContext ctx{Figure(), step, FirstExecution(), Environment(), nullptr};
    // The qualifier is needed: inside this method the plain name means the member itself, which
    // hides the free function of the same name.
    kv::SyncStepCounts(ctx);
}

void TFigr11Win::ReopenDocumentDialogs() {
    const TWindowValues& v = DocumentValues();
    const bool created = IsCreated();
    // A created window waits until it is visible. One not yet created waits only under Wait; under
    // Skip the next line returns with nothing pending, and under any other setting the dialogs are
    // opened at once.
    documentDialogsPending_ = created ? !IsVisible() : uncreatedDialogs_ == TUncreatedDialogs::Wait;
    if (documentDialogsPending_ || (!created && uncreatedDialogs_ == TUncreatedDialogs::Skip)) return;
    for (size_t i = 0; i < 3; ++i) {
        if (v.slidersOpen[i]) ShowVariableSlider(static_cast<int>(i));
        // The late sliders follow the first three in the numbering of variables: i = 1 opens
        // variable 4. RecordOpenDialogs uses the same offset, and the two must agree.
        if (v.lateSlidersOpen[i]) ShowVariableSlider(static_cast<int>(3 + i));
    }
    if (v.toolbarOpen) ShowToolbar();
}

void TFigr11Win::ShowWidget() {
    TFigr10Win::ShowWidget();
    // The base class has to show the window first. ReopenDocumentDialogs then finds it visible,
    // clears the pending flag and opens the dialogs, so this happens once for each document that
    // waited.
    if (documentDialogsPending_) ReopenDocumentDialogs();
}

void TFigr11Win::StoreDocumentValues() {
    // The facts go first because they can switch on the stored graph flag, which decides below
    // whether the graph window's settings are written. The flag pointers may be null, so they are
    // tested before use.
    StoreDocumentFacts();
    StoreNotes();
    const TEngineModel::TStoredBlocks stored = EngineModel().StoredBlocks();
    if (stored.graph && *stored.graph) StoreGraphWindowSettings();
}

void TFigr11Win::StoreDocumentFacts() {
    RecordOpenDialogs();
    if (const TEngineModel::TStoredBlocks stored = EngineModel().StoredBlocks();
        stored.graph && stored.notes) {
        // Graph settings a document brought along stay with it, graph window or not.
        if (GraphWindow()) *stored.graph = true;
        *stored.notes = HasNotepad();
    }
    TKindDocument* kind = KindDocument();
    if (!kind) return;
    TSaveFacts facts;
    facts.documentFile = FileName();
    if (BackgroundPicture()) {
        facts.picture = true;
        // A picture loaded from a file keeps that file's name. Any other gets a name derived from
        // the document's, which is why this needs the file name under which the document is being
        // saved.
        facts.pictureFile =
            PictureFromFile() && PictureFileData() ? PictureFileData()->fileName : BitmapNameFor(FileName());
    }
    kind->BeforeSave(EngineModel(), facts);
}

void TFigr11Win::RecordOpenDialogs() {
    TWindowValues& v = DocumentValues();
    // While the dialogs are still waiting for the window, none of them is visible, though the
    // document wants them. The recorded flags are then kept: with slidersOpen[1] true and no
    // slider on screen, it stays true, and a save before the first showing does not lose it.
    const bool keep = documentDialogsPending_;
    const auto shown = [this](int variable) {
        const TSlideDlg* slider = VariableSlider(variable);
        // A slider must exist, be visible and not carry the hidden flag to count as open.
        return slider && slider->IsVisible() && !slider->IsHidden();
    };
    for (size_t i = 0; i < 3; ++i) {
        v.slidersOpen[i] = (keep && v.slidersOpen[i]) || shown(static_cast<int>(i));
        v.lateSlidersOpen[i] = (keep && v.lateSlidersOpen[i]) || shown(static_cast<int>(3 + i));
    }
    v.toolbarOpen = (keep && v.toolbarOpen) || (Toolbar() && Toolbar()->IsVisible());
}

// --- a figure built whole by one step ---------------------------------------------------------

int16_t TFigr11Win::RunFigureBuildingStep(TStep& step, const std::string& title,
                                          const std::function<void()>& placeView) {
    step.SetText(title);
    if (const int16_t code = BeginSteps().RunAndCommit(TCommitPolicy::Quiet)) {
        // What the step made was given back; the cleared document stays.
        ShowCode(code);
        InvalidateBuffer(LayerBackground);
        Invalidate();
        return code;
    }
    // The title is in code page 1252 while file names here are UTF-8, so it is converted: byte E4,
    // an a with umlaut, becomes C3 A4. SetTitle comes after, since it builds on the file name.
    SetFileName(Cp1252ToUtf8(title));
    SetTitle(false);
    // The caller's function places the view only once the figure exists, so it can fit the view to
    // it. SyncView must follow, to bring the derived values in line with the new view.
    placeView();
    SyncView();
    UpdateMenu(1);
    InvalidateBuffer(LayerBackground);
    Invalidate();
    return 0;
}

void TFigr11Win::TransformationDone() {
    // A kind without this row needs nothing done after a transformation, and the call has no
    // effect. RestoreFigureView below works the same way.
    if (const auto row = Kind().transformationDone) row(*this);
}

void TFigr11Win::RestoreFigureView() {
    if (const auto row = Kind().restoreFigureView) row(*this);
}

void TFigr11Win::RecolourEveryFill(int16_t colour) {
    InvalidateBuffer(LayerFigure);
    // Each region's colour is overwritten and the old ones are not kept. The object dialogs are
    // refreshed afterwards so that they read the new colours.
    for (TFillRegion& region : Figure().fillRegions.regions)
        region.colour = colour;
    RefreshObjectDialogs();
    Invalidate();
}

} // namespace kv
