#pragma once
// The bounce path's command ("Sal&tar ...", 806): the settings dialog, turning the
// path on and off, and the path as it is drawn now, rebuilt only when the figure,
// the view or the settings changed. What the path is (its points, impacts and start
// object) lives in the document; the module keeps the mirrors and the last drawing.

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/commands/CommandHost.h"
#include "engine/commands/CommandModule.h"
#include "kernel/Vec2.h"
#include "plane/model/BouncePath.h"

namespace kv {

class TCommandTable;
struct TPlaneModel;

class TBounceHost : public virtual TCommandHost {
public:
    // The document: its figure, its conics and the path's settings.
    virtual TPlaneModel& Model() = 0;
    // The view's half sizes (the last leg's reach) and the nearness of the bounce.
    virtual TVec2 ViewHalfSizes() const = 0;
    virtual Real NearPointTolerance() const = 0;
    // The path lies on the top layer.
    virtual void RedrawTopLayer() = 0;
};

class TBounceCommands {
public:
    static constexpr int CmBounceId = 806;
    explicit TBounceCommands(TBounceHost& host) : host_(host) {}
    static void Register(TCommandTable& table, TModuleOf<TBounceCommands> of);

    // The dialog BNCE: "ativar" through SetBouncePath, "desativar" hides the path.
    void CmBounce();
    // "ativar": the labels of the start and direction points and the number of
    // impacts. 0; 2 (fewer than two defined points), 122 (the same point twice),
    // 14 (no positive whole number), 17 (more than 1000). On success the start
    // object is taken, the path shown and the document marked modified.
    int16_t SetBouncePath(std::string_view points, std::string_view impacts);
    // "desativar".
    void HideBouncePath();
    bool Shown() const;
    TBounceKind StartKind() const;
    int16_t StartIndex() const;
    // A cleared or read document shows no path.
    void ClearBouncePath();
    // A document taken into the window: the last drawing belongs to the one before.
    void DropCachedPath() { cache_.Invalidate(); }
    // The path as it is drawn now, empty while it is off or its two points are not
    // both defined.
    const std::vector<TVec2>& CurrentPath();
    long Builds() const { return cache_.Builds(); }

private:
    TBounceHost& host_;
    TBounceScene scratch_;
    TBounceCache cache_;
};

} // namespace kv
