#pragma once
// The whole-figure replay: the object tables are cleared by counts and flags and
// every step of the history runs again through the executor table. Given a listing
// sink it also writes the numbered history listing; in slow motion it shows the
// figure after each step and waits for a key. Runs on every undo, drag step and
// animation frame: after the first pass it allocates nothing.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/exec/Dispatch.h"
#include "engine/exec/ExecContext.h"
#include "engine/exec/StepChecks.h"

namespace kv {

// Lines stop being listed once the listing holds this many characters.
inline constexpr size_t ListingCapChars = 64000;
// A step's description in the listing is cut to this many characters.
inline constexpr size_t ListingLineChars = 255;

// What a key does while slow motion waits.
enum class TSlowMotionKey {
    Next,   // space: the next step
    Finish, // 'S' or 'Q' (either case; the key poll reports accelerators as 'S'):
            // slow motion ends and the remaining steps run without pause
    Ignore,
};
TSlowMotionKey SlowMotionKeyAction(int key);

// The window's side of slow motion.
class TSlowMotion {
public:
    virtual ~TSlowMotion() = default;
    // Shows the figure as it stands after the step at `position` in the history
    // (background, figure layer, points and labels).
    virtual void ShowStep(const TFigureModel& model, int position) = 0;
    // Waits for the next key.
    virtual int WaitKey() = 0;
};

// A step a replay could not make again: its number, type and the executor's code.
struct TReplayFailure {
    int16_t number = 0;
    int16_t type = 0;
    int16_t code = 0;
};

struct TReplayRequest {
    TListingSink* listing = nullptr;
    // Every step draws new random values ("Tornar aleatório").
    bool firstExecution = false;
    // Steps numbered up to the mark run but are not listed.
    int16_t initialMark = -1;
    // The position of the last step to run; -1 runs them all.
    int lastPosition = -1;
    TSlowMotion* slowMotion = nullptr;
    // False when the caller has just cleared the tables itself.
    bool resetTables = true;
    // Where the steps whose executor refused them are added; null on the replays of
    // drags and frames, which never allocate.
    std::vector<TReplayFailure>* failures = nullptr;
    // A history just read: the run stops before the first step that names an object
    // the figure does not hold yet (the steps' shapes are the kind's, then the
    // engine's); RefusedStep tells which.
    bool refuseAbsentObjects = false;
    std::span<const TStepShape> kindShapes = {};
};

// Digits of the step numbers in a listing whose last step has this number: 2 below
// 100, 4 from 1000 on, else 3.
int ListingNumberWidth(int lastNumber);

class TReplayer {
public:
    // Runs the steps with the environment's evaluator, generator and geometry.
    TReplayer(TFigureModel& model, const TExecutorTable& table, const TExecEnvironment& environment);
    TReplayer(const TReplayer&) = delete;
    TReplayer& operator=(const TReplayer&) = delete;

    // Clears the tables and runs the steps in order. Returns how many ran.
    int Replay(std::span<TStep> steps, const TReplayRequest& request = {});

    // Characters listed by the last pass.
    size_t ListedChars() const { return listed_; }
    // Whether the last pass left slow motion early.
    bool SlowMotionFinished() const { return slowFinished_; }
    // The position of the step the last pass stopped before because it names an
    // absent object; -1 when none did.
    int RefusedStep() const { return refused_; }

private:
    void ListStep(const TStep& step, int width, TListingSink& sink);

    TFigureModel& model_;
    const TExecutorTable& table_;
    TExecEnvironment env_;
    std::string description_;
    std::string line_;
    size_t listed_ = 0;
    bool slowFinished_ = false;
    int refused_ = -1;
};

} // namespace kv
