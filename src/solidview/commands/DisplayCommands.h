#pragma once
// The 3-D view's display commands: the display mode ("&Ver > &Aparência": painted,
// hidden lines dotted or shown, ray traced), the highlights, the axes' names and
// arrows ("&Ver > &Eixos"), the labels in the dotted mode ("&Ver > &Legendas") and the
// assumed convexity of the solid window. Each changes one option of the document or
// of the axes and draws the figure again; the module reaches its window through
// TDisplayHost.

#include <cstdint>

#include "engine/commands/CommandHost.h"
#include "engine/commands/CommandModule.h"

namespace kv {

struct TAxesGridSettings;
struct TSolidOptions;
struct TSolidViewOptions;

// The commands, whose check marks the window's menu keeps.
inline constexpr int CmSolidModeDottedId = 815;
inline constexpr int CmSolidModePaintedId = 816;
inline constexpr int CmSolidModeShownId = 817;
inline constexpr int CmSolidModeRayTracedId = 854;
inline constexpr int CmSolidHighlightsId = 855;
inline constexpr int CmLabelsInDottedId = 770;
inline constexpr int CmAssumeConvexId = 822;
inline constexpr int CmAxisLabelsId = 116;
inline constexpr int CmAxisArrowsId = 118;

class TDisplayHost : public virtual TCommandHost {
public:
    // The display mode, highlights and labels of the document.
    virtual TSolidViewOptions& ViewOptions() = 0;
    // The solid model's options (the assumed convexity).
    virtual TSolidOptions& SolidOptions() = 0;
    virtual TAxesGridSettings& Axes() = 0;
    // The spherical window draws no arrows on its axes.
    virtual bool Spherical() = 0;
};

class TDisplayCommands {
public:
    explicit TDisplayCommands(TDisplayHost& host) : host_(host) {}

    // 0 painted, 1 hidden lines dotted, 2 hidden lines shown, 3 ray traced; choosing
    // the current mode again changes nothing.
    void SetDisplayMode(int16_t mode);
    // "R&ealces": the hidden-line modes draw every edge alike, so there the change
    // waits for another mode and leaves the document unmarked.
    void ToggleHighlights();
    // The axes' names and arrows are the window's settings, not the document's.
    void ToggleAxisLabels();
    void ToggleAxisArrows();
    void ToggleLabelsInDotted();
    void ToggleAssumeConvex();
    // The display mode, highlights, axes and labels of the 3-D view.
    static void Register(TCommandTable& table, TModuleOf<TDisplayCommands> of);
    // "&Ver > &Convexidade assumida": the solid window's alone.
    static void RegisterAssumeConvex(TCommandTable& table, TModuleOf<TDisplayCommands> of);

private:
    // The check marks, the figure layer and the repaint.
    void OptionToggled();

    TDisplayHost& host_;
};

} // namespace kv
