// What each plane step's references hold, checked before a document's or a macro's
// history is taken (see engine/exec/StepChecks.h).

#include "engine/exec/StepChecks.h"
#include "plane/exec/PlaneExec.h"
#include "plane/exec/PlaneRows.h"
#include "plane/exec/RandomDraws.h"

namespace kv {

namespace {

bool RegularPolygonFits(const TStep& s, const TStepLimits&) {
    return CountWithin(s, 0, MaxPoints);
}

bool RandomPolygonFits(const TStep& s, const TStepLimits&) {
    return CountWithin(s, 0, RandomPolygonMaxSides);
}

bool GridFits(const TStep& s, const TStepLimits&) {
    return CountWithin(s, 0, GridMaxCount) && CountWithin(s, 1, GridMaxCount);
}

// Circle arrays: circles along each side (one count for the triangular array).
bool RectArrayFits(const TStep& s, const TStepLimits&) {
    return CountWithin(s, 0, MaxPoints) && CountWithin(s, 1, MaxPoints);
}

bool TriArrayFits(const TStep& s, const TStepLimits&) {
    return CountWithin(s, 0, MaxPoints);
}

// The points to delete, up to the first negative reference.
bool DeletedPointsFit(const TStep& s, const TStepLimits& limits) {
    return PointListFits(s, 0, StepRefCount, limits);
}

// A polygon's vertices, up to the first negative reference.
bool PolygonVerticesFit(const TStep& s, const TStepLimits& limits) {
    return PointListFits(s, 0, MaxFaceVertices, limits);
}

// k pairs of points and the base point after the count.
bool VectorSumFits(const TStep& s, const TStepLimits& limits) {
    if (!CountWithin(s, 0, VectorSumMaxPairs)) return false;
    for (int k = 1; k <= 2 * s.refs[0] + 1; ++k)
        if (s.refs[k] < -1 || s.refs[k] >= limits.points) return false;
    return true;
}

constexpr TStepShape Shapes[] = {
    {55, "", RegularPolygonFits},
    {62, "", RandomPolygonFits},
    {66, "", GridFits},
    {81, "pps"},
    {82, "ppc"},
    {92, "p"},
    {93, "ppp"},
    {94, "pp"},
    {103, "ppppssp"},
    {104, "ppppscp"},
    {105, "ppppccp"},
    {106, ".ppp"},
    {107, "ppp"},
    {113, "ppp"},
    {114, "pp"},
    {115, "ppps"},
    {118, "cpp"},
    {119, "ppps"},
    {121, "l"},
    {124, "ppp"},
    {125, "ppp"},
    {126, "ppp"},
    {127, "ppp....ccc"},
    {128, "ppp"},
    {130, "sp"},
    {131, "ppp"},
    {132, "pppsss"},
    {133, "ppp....CCC"},
    {134, "pppsss"},
    {135, "pppc"},
    {136, "ppc"},
    {137, "ppcppc"},
    {138, "ppsp"},
    {139, "ss"},
    {141, "", DeletedPointsFit},
    {145, "pp"},
    {148, "pp"},
    {149, ".pps"},
    {150, "pp"},
    {155, "pppps"},
    {167, "", RectArrayFits},
    {168, "", TriArrayFits},
    {171, "sep"},
    {172, "cep"},
    {173, "eep"},
    {174, "hhp"},
    {175, "shp"},
    {176, "chp"},
    {177, "ehp"},
    {203, ".ppp"},
    {204, "", PolygonVerticesFit},
    {208, "", VectorSumFits},
};

} // namespace

std::span<const TStepShape> PlaneStepShapes() {
    return Shapes;
}

} // namespace kv
