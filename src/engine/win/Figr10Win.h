#pragma once
// TFigr10Win: replay, painting and the modeless children of a construction window.
// Here: the whole-figure replay (with its listing and slow motion), the table reset
// it starts with and the commit forwarders of the commands; the rest comes with the
// command levels.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/exec/Replay.h"
#include "engine/win/Figr09Win.h"

namespace kv {

class TFigr10Win : public TFigr09Win {
public:
    TFigr10Win(TWindow* owner, std::string title, const TFigureCapacities& capacities = TFigureCapacities{},
               std::unique_ptr<TEngineModel> model = nullptr);
    ~TFigr10Win() override;

    // Clears the tables before the history is replayed; returns the point slots
    // cleared. Base: the figure model's reset (kinds with more tables add theirs).
    virtual int16_t ResetObjectTables();
    // Rebuilds the figure from the history. With a listing, the numbered listing of
    // the steps after the initial-history mark replaces `*listing`.
    void ReplayHistory(std::string* listing, int replayFlag) override;
    // The same for the steps up to position `lastPosition` (-1: all), so that a
    // prefix runs without cutting the list; in slow motion the figure is shown after
    // each step and a key awaited (space: on; S or Q: the rest without pause).
    // Returns how many steps ran.
    int ReplayHistoryUpTo(std::string* listing, int replayFlag, int lastPosition, bool slowMotion = false);
    // Whether the last slow replay was left early.
    bool SlowMotionFinished() const { return replayer_ && replayer_->SlowMotionFinished(); }

    // Draws the figure's lines and curves. Base: nothing (the painting level fills it).
    virtual void DrawFigureLayer(TDeviceContext& dc);

    // Commits the pending step and fits the view to the figure; false when refused.
    bool CommitAndFitView();
    // Commits a step built by the mouse or a dialog and repaints at once.
    virtual bool CommitAndRedraw();

protected:
    // Slow motion: shows the figure after the step at `position` — background,
    // figure layer, points and labels — on the top layer and on the screen.
    virtual void ShowReplayStep(int position);
    // Slow motion: waits for a key of this window (the key poll).
    virtual int WaitReplayKey();

private:
    class TStringListing : public TListingSink {
    public:
        void Line(std::string_view line) override { text->append(line); }
        std::string* text = nullptr;
    };
    class TWindowSlowMotion : public TSlowMotion {
    public:
        explicit TWindowSlowMotion(TFigr10Win& window) : window_(window) {}
        void ShowStep(const TFigureModel&, int position) override { window_.ShowReplayStep(position); }
        int WaitKey() override { return window_.WaitReplayKey(); }

    private:
        TFigr10Win& window_;
    };

    TReplayer& Replayer();

    std::unique_ptr<TReplayer> replayer_;
    const TFigureModel* replayerFigure_ = nullptr;
    TStringListing listing_;
    TWindowSlowMotion slowMotion_{*this};
};

} // namespace kv
