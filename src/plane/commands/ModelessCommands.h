#pragma once
// The plane commands that open a modeless do/undo dialog of the window: a point by
// coordinates (XYINPUT), parallels (PARA), the common perpendicular (COMMPERP),
// attaching a figure (GLUE2), a point on a polygon (POLYPT), and the hypercycle
// (EQUIDIST) and horocycle (HOROCYC) of the hyperbolic plane; and the Poincaré
// connection's circle dialog (POINCARE). A dialog is made the first time its
// command opens it and only shown again later.

#include <cstdint>
#include <string>

#include "engine/commands/CommandHost.h"
#include "engine/commands/CommandModule.h"
#include "framework/CommandIds.h"

namespace kv {

class TCommandTable;
class TFigureModel;

class TModelessHost : public virtual TCommandHost {
public:
    virtual bool IsHyperbolic() const = 0;
    // Whether the tables and the labels have room for so many new points and lines.
    virtual bool HasRoomFor(int points, int segments) const = 0;
    virtual bool AxesShown() const = 0;
    // The axes switched on and drawn, and the menu updated.
    virtual void ShowAxes() = 0;
    // Whether the dialog of this resource was made already.
    virtual bool DialogMade(const char* resource) const = 0;
    // The Poincaré connection's circle dialog (POINCARE), made at first use.
    virtual void ShowPoincareDialog() = 0;
};

class TModelessCommands {
public:
    // The commands; (H) hyperbolic only.
    static constexpr int CmParallelsId = 775, CmCommonPerpendicularId = 665, CmAttachFigureId = 809,
                         CmPointOnPolygonId = 891, CmHypercycleId = 835, CmHorocycleId = 836,
                         CmPoincareId = 889;
    // The first "do" of the point on a polygon puts the point at this typed parameter.
    static constexpr const char* PolygonPointDefaultParameter = "1.75";

    explicit TModelessCommands(TModelessHost& host) : host_(host) {}
    static void Register(TCommandTable& table, TModuleOf<TModelessCommands> of);

    // Point by coordinates: the first opening shows the axes.
    void CmPointByCoordinates();
    // Parallels through a point: nothing without a line and a point off it, or
    // without room for the points and lines the step makes.
    void CmParallels();
    // (H) The common perpendicular of two lines.
    void CmCommonPerpendicular();
    // A copy of a figure attached along sides (Euclidean).
    void CmAttachFigure();
    // A point on the polygon of the last three points.
    void CmPointOnPolygon();
    // (H) Hypercycle and horocycle of a line and a point; nothing with a full table.
    void CmHypercycle();
    void CmHorocycle();
    // The arc orthogonal to a chosen circle through two points.
    void CmPoincare() { host_.ShowPoincareDialog(); }

private:
    TModelessHost& host_;
};

} // namespace kv
