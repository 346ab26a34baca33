#pragma once
// Mouse tools: what a mouse mode does with a press, the moves that follow it with
// the left button held, and the release. Each tool is a small state machine the
// window feeds with its mouse events; none runs a message loop of its own. A tool
// reaches its window through a narrow host interface, so that it runs without one.
//
// A window holds at most one current tool. Its left-button press looks the mouse
// mode up in its kind's tool rows (engine/tools/ToolTable.h: the kind's rows laid
// over the engine's common rows); the row's factory makes the tool and the tool's
// Press decides whether it holds the mouse. Moves and the release go to the held tool; Escape, a new document or
// a document read into the window cancel it. The right press is looked up the same
// way while no tool holds the mouse: the tool acts at once and is let go.

#include <cstdint>
#include <functional>
#include <memory>
#include <span>

#include "engine/exec/StepTransaction.h"
#include "kernel/Vec2.h"
#include "platform/DcTypes.h"

namespace kv {

class TDeviceContext;
class THistory;
class TFigureModel;

// One mouse event as a tool sees it: the client pixel and the world point under it.
// A right press that needs the point under the mouse looks it up once, by its
// mode's reach, and carries it on in `point` (-1 when none or not looked up).
struct TToolInput {
    TPoint pixel;
    TVec2 at;
    int16_t point = -1;
};

// What every tool may ask of its window.
class TMouseToolHost {
public:
    virtual ~TMouseToolHost() = default;
    // Pixel <-> world through the window's view.
    virtual TVec2 WorldAt(TPoint pixel) const = 0;
    virtual TPoint PixelAt(TVec2 at) const = 0;
    // The point under the mouse: the first defined point within the window's hit
    // tolerance of the world point, -1 when none.
    virtual int16_t PointUnder(TVec2 at) const = 0;
    // The open document: its figure, history and modified mark, and the site the
    // tools' step transactions commit to.
    virtual TStepSite& StepSite() = 0;
    TFigureModel& Figure() { return StepSite().Figure(); }
    THistory& History() { return StepSite().History(); }
    bool Modified() { return StepSite().Modified(); }
    void SetModified(bool on) { StepSite().SetModified(on); }
    // A transaction over the document for the steps a tool makes.
    TStepTransaction BeginSteps() { return TStepTransaction(StepSite()); }
    // Layer n and those above it are drawn again; the window is repainted.
    virtual void InvalidateLayer(int layer) = 0;
    // Message 400 + code.
    virtual void ShowCode(int16_t code) = 0;
};

// The layers of a construction window's picture.
inline constexpr int ToolLayerBackground = 0, ToolLayerFigure = 1, ToolLayerTop = 2;

// What a tool holds, for the window's queries and tests.
enum class TToolSubject : uint8_t {
    None,
    Point,       // a point dragged or turned, or the start point of a rubber band
    PointLabel,  // the label of a point
    Measure,     // a measurement text
    TextLabel,   // a free text label
    Picture,     // an embedded picture
    Coordinates, // the coordinates of a point, only shown
};

class TMouseTool {
public:
    virtual ~TMouseTool() = default;
    // The press that chose the tool: true when it holds the mouse until the release.
    virtual bool Press(const TToolInput& input) = 0;
    // A move with the left button held.
    virtual void Move(const TToolInput&) {}
    // The left button's release ends the tool.
    virtual void Release(const TToolInput&) {}
    // The right press, while no tool holds the mouse: it acts at once and holds
    // nothing. Most modes do nothing with it.
    virtual void PressRight(const TToolInput&) {}
    // Ends the tool without effect: what it changed since the press is as it was.
    virtual void Cancel() {}
    // Over the top layer while the tool runs (a preview, a box, a text).
    virtual void DrawOverlay(TDeviceContext&) {}
    virtual TToolSubject Subject() const = 0;
    // The index of what it holds (a point, a label, a measurement text, a picture's
    // position in its list); -1 when none.
    virtual int Held() const { return -1; }
};

// A row of a tool table: the mouse mode and the factory of its tool. THost is the
// interface the tools of the table need.
template <class THost> struct TToolRow {
    int16_t mode;
    std::unique_ptr<TMouseTool> (*make)(THost& host, int16_t mode);
};

// The row of the mode, or nullptr.
template <class THost>
const TToolRow<THost>* FindToolRow(std::span<const TToolRow<THost>> rows, int16_t mode) {
    for (const TToolRow<THost>& row : rows)
        if (row.mode == mode) return &row;
    return nullptr;
}

// Runs the host's pending step through a transaction and commits it so that it
// shows at once: kept on 0 and below (a remark), else given back with what it made
// and its code shown (4 when the history refused it). True when kept.
bool CommitToolStep(TMouseToolHost& host, bool firstExecution);

// The tool `inner` (its left press, moves and release; none: it takes no left
// press) whose right press is `right`'s: how a row gives a shared tool the kind's
// own right press.
std::unique_ptr<TMouseTool> WithRightPress(std::unique_ptr<TMouseTool> inner,
                                           std::function<void(const TToolInput&)> right);

// --- free points by the mouse ---
// The label of one more point: -1 with the refusal in `code` when the labels are
// used up (116) or the point table is full (4), in that order; else the label.
int16_t FreePointLabel(TFigureModel& f, int16_t& code);
// The same for a click that must make its point: the refusal is shown, -1.
int16_t FreePointLabelOrTell(TMouseToolHost& host);
// The free point labelled `label` (room and label checked) whose position waits in
// the next point slot: its step run and committed as a mouse step, through the
// window's transaction. Its index, or -1 (a refusal shown).
int16_t CommitFreePoint(TMouseToolHost& host, int16_t label);

} // namespace kv
