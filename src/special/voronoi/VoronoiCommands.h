#pragma once
// The Voronoi window's own commands: the bisector thickness (150), greyed unless a
// background picture shows through the outlined cells, and the help box (354); and
// what a right click does with the site under the mouse.

#include <cstdint>

#include "engine/commands/CommandHost.h"
#include "engine/commands/CommandModule.h"
#include "framework/CommandIds.h"

namespace kv {

class TCommandTable;

inline constexpr int VoronoiHelpCaptionString = 790;
inline constexpr int VoronoiHelpFirstString = 791;
inline constexpr int VoronoiHelpSecondString = 792;
// The point table's last index from which a right click in empty space adds nothing.
inline constexpr int32_t VoronoiLastSiteIndex = 23;

class TVoronoiHost : public virtual TCommandHost {
public:
    // The current style thickness: the width of the outlined cells.
    virtual int16_t BisectorThickness() const = 0;
    // The window's prompt for a width in pixels: true when a different value was
    // stored in `field` (a negative entry was shown as 14 and refused).
    virtual bool PromptNonNegative(int16_t* field, int promptString) = 0;
    // A changed thickness: the whole picture is drawn again and the document marked.
    virtual void SetBisectorThickness(int16_t thickness) = 0;
    virtual bool HasBackgroundPicture() const = 0;
};

// What a right click does.
enum class TVoronoiClick { DeleteSite, AddSite, Full };

class TVoronoiCommands {
public:
    explicit TVoronoiCommands(TVoronoiHost& host) : host_(host) {}
    static void Register(TCommandTable& table, TModuleOf<TVoronoiCommands> of);

    void CmBisectorThickness();
    bool CanSetBisectorThickness() const { return host_.HasBackgroundPicture(); }
    void CmHelp();

    // `hitPoint` the point within reach of the click (-1: none), `lastIndex` the
    // point table's last index. A hit site is deleted even when every slot was used
    // once (deleted sites keep their slots); only an addition is refused then.
    static TVoronoiClick RightClick(int32_t hitPoint, int32_t lastIndex);

private:
    TVoronoiHost& host_;
};

} // namespace kv
