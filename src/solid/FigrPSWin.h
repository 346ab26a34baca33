#pragma once
// TFigrPSWin: the level that carries the 3-D construction steps: the solid kind's
// executor rows over the engine's, the placement of new solids and the sight tests
// the steps and the 3-D view ask, and the altitude dialogs' command module.

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "solid/FigrPWin.h"
#include "solid/commands/AltitudeCommands.h"

namespace kv {

class TFigrPSWin : public TFigrPWin {
public:
    TFigrPSWin(TWindow* owner, std::string title, std::unique_ptr<TSolidModel> model = nullptr);
    ~TFigrPSWin() override;

    TVec3 PlaceNewSolid(TVec3 lo, TVec3 hi) const;
    // Colours the faces from `first` on by colour runs; how many (ApplyFaceColorRuns).
    int ApplyFaceColorRuns(int first, std::span<const int16_t> runs) {
        return kv::ApplyFaceColorRuns(Figure(), first, runs);
    }
    bool IntersectSegmentDisk(int disc, TVec3 a, TVec3 b, TVec3* at) const;
    bool IntersectLineCone(int object, TVec3 a, TVec3 b, int16_t* mask, TVec3* points, Real* shading) const;
    bool IntersectSegmentSphere(int object, TVec3 a, TVec3 b, int16_t* mask, TVec3* points) const;
    TVec3 FaceCentroid(const TFaceRec& face) const;
    int16_t ComputeDandelinSphere(TVec3 (&q)[5], Real& radius, Real& circleRadius, bool beyond) const;
    // The description of curved object i appended to the text, in the window's number
    // format; a limit n > 0 gives "sem mais espaço" for a text of n characters or more.
    void DescribeSurface(int i, std::string& text, int limit) const;

    // The feet of perpendiculars from the altitude dialogs (rows of the 3-D kinds' tables).
    TAltitudeCommands& Altitudes() { return altitudes_; }
    // The solid's steps in the kind's value: the solid rows laid over the engine's, the
    // shapes of its stored steps and the window's solid hooks (which build the library
    // solids).
    static void RegisterSteps(TConstructionKind& kind);

private:
    // The window's side of the module's host.
    class THosts;
    std::unique_ptr<THosts> hosts_;
    TAltitudeCommands altitudes_;
};

} // namespace kv
