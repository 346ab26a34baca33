#pragma once
// The solid window's mouse tools, laid over the engine's common rows: the left
// button of mode 122 hands the point under the mouse to the coordinates dialog (a
// point typed by its coordinates cannot move that way: code 104), and mode 125 shows
// the coordinates of the point under the mouse while the button is held. Modes 123
// and 124 are the engine's text and picture tools. The right press of mode 122
// edits the formulas of a point typed by its coordinates (not while the figure
// turns), that of mode 125 recentres the view at the mouse.
//
// There is no drag tool: a point of the solid moves through the coordinates dialog,
// and the figure turns through the observer's commands, never under the mouse.

#include <cstdint>
#include <memory>
#include <span>

#include "engine/tools/FigureTools.h"
#include "kernel/MessageCodes.h"
#include "view/MouseModes.h"

namespace kv {

// What the solid window's tools ask of it beyond the engine's host.
class TSolidToolHost {
public:
    virtual ~TSolidToolHost() = default;
    virtual TFigureToolHost& Base() = 0;
    // The coordinates dialog, made on first use, set to the point and shown.
    virtual void ShowCoordDialog(int point) = 0;
    // The formulas of the point at the pixel made by coordinates edited, unless the
    // figure turns by the rotation animation.
    virtual void EditTypedPointAt(TPoint pixel) = 0;
    // The view's centre moves to the pixel.
    virtual void RecentreViewAt(TPoint pixel) = 0;
};

// Mode 122's press: the point under the mouse to the coordinates dialog. It acts at
// the press and holds nothing; so does its right press.
std::unique_ptr<TMouseTool> MakeCoordDialogPick(TSolidToolHost& host, int16_t mode);

// The solid window's rows.
std::span<const TToolRow<TSolidToolHost>> SolidToolRows();

} // namespace kv
