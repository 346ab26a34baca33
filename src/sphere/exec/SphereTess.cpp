// The tessellations of the sphere by reflection triangle groups: the dihedral ones
// computed, those of the regular solids from their tables of exact coordinates.

#include "sphere/exec/SphereTess.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "engine/exec/BasicSteps.h"
#include "engine/model/DescriptionCodes.h"
#include "engine/model/FillRegions.h"
#include "kernel/Capacities.h"
#include "kernel/CoordValueTable.h"
#include "sphere/exec/SphereExec.h"
#include "sphere/exec/SphereTessTables.h"

namespace kv {

namespace {

// The three tables of a group of the regular solids.
struct TTessTables {
    const int16_t* head;
    const int16_t* vertices;
    const int16_t* lines;
};

const TTessTables* TablesOf(int kind) {
    static constexpr TTessTables tables[] = {
        {Tess233Head, Tess233Vertices, Tess233Lines},
        {Tess234Head, Tess234Vertices, Tess234Lines},
        {Tess235Head, Tess235Vertices, Tess235Lines},
    };
    return kind >= TessKind233 && kind <= TessKind235 ? &tables[kind - TessKind233] : nullptr;
}

// A mirror: a whole great circle listing the points on it in order, its record from
// the first and the last of them. A replay keeps the pen the line had.
void TessLine(TFigureModel& m, const int16_t* points, int k, bool fresh) {
    k = std::min(k, static_cast<int>(MaxPointsOnSegment));
    const int next = m.LastSegment() + 1;
    if (k < 2 || next > m.SegmentCap()) return;
    const TPenAttr pen = m.segments[next].pen;
    const int16_t s = m.AddSegment(points[0], points[k - 1]);
    TSegmentRec& line = m.segments[s];
    if (!fresh) line.pen = pen;
    line.count = static_cast<int16_t>(k);
    std::copy(points, points + k, line.points);
    line.extendedFirst = line.extendedLast = 1;
    line.shown = 1;
    m.SphericalSegmentCurve(s, points[0], points[k - 1]);
}

// A filled triangle at the front of the fill list, solid, in the fill colour.
void TessFill(TExecContext& ctx, int16_t a, int16_t b, int16_t c) {
    const TGeometryHooks::TFillTarget target = ctx.Geometry().FillTarget();
    TFillRegionList& list = target.regions ? *target.regions : ctx.model.fillRegions;
    TFillRegion region;
    region.points[0] = a;
    region.points[1] = b;
    region.points[2] = c;
    region.circle = -1;
    region.colour = target.colour;
    region.hatch = 0;
    list.InsertAt(region, 0);
}

void TessDescribe(const TExecContext& ctx, std::string* out) {
    const int16_t t[] = {'A', 'B', 'C', '.', '.', '.',       DescLastLabelsUpTo,
                         3,   3,   ' ', '=', ' ', DescText1, DescEnd};
    DescribeStep(ctx, out, t);
}

} // namespace

bool TessCountsOf(const TStep& step, TTessCounts& counts) {
    const int kind = step.refs[0], p = step.refs[1], q = step.refs[2], r = step.refs[3];
    if (kind == TessKindDihedral) {
        if (p != 2 || q != 2 || r < TessDihedralLeast || r > TessDihedralMost) return false;
        counts = {2 * r + 2, r + 1, 2 * r};
        return true;
    }
    const TTessTables* tables = TablesOf(kind);
    if (!tables || p != 2 || q != 3 || r != kind + 2) return false;
    counts = {tables->head[0], tables->head[1], tables->head[2]};
    return true;
}

void BuildDihedralTess(TExecContext& ctx, int n, bool fresh) {
    TFigureModel& m = ctx.model;
    n = std::clamp(n, TessDihedralLeast, TessDihedralMost);
    if (fresh) {
        AddSpherePoint(ctx, TVec3{0, 0, 1}, -1);
        AddSpherePoint(ctx, TVec3{0, 0, -1}, -1);
        for (int i = 0; i < 2 * n; ++i) {
            const Real a = i * Pi80 / n;
            AddSpherePoint(ctx, TVec3{cosl(a), sinl(a), 0}, -1);
        }
    }
    // The equator lists its points in order (as many as a line holds), each meridian
    // the north pole, an equator point, the south pole and the opposite one.
    int16_t equator[MaxPointsOnSegment];
    const int onEquator = std::min(2 * n, static_cast<int>(MaxPointsOnSegment));
    for (int i = 0; i < onEquator; ++i)
        equator[i] = static_cast<int16_t>(2 + i);
    TessLine(m, equator, onEquator, fresh);
    for (int i = 0; i < n; ++i) {
        const int16_t meridian[] = {0, static_cast<int16_t>(n + i + 2), 1, static_cast<int16_t>(i + 2)};
        TessLine(m, meridian, 4, fresh);
    }
    if (!fresh) return;
    for (int j = 0; j < 2 * n; ++j) {
        const int16_t pole = j % 2 == 0 ? 0 : 1;
        const int16_t next = static_cast<int16_t>(j + 1 == 2 * n ? 2 : j + 3);
        TessFill(ctx, pole, static_cast<int16_t>(j + 2), next);
    }
}

void BuildTableTess(TExecContext& ctx, const int16_t* vertices, const int16_t* head, const int16_t* lines,
                    bool fresh) {
    TFigureModel& m = ctx.model;
    const int P = head[0], L = head[1], F = head[2];
    if (fresh) {
        Real xyz[3];
        for (int i = 0; i < P; ++i) {
            CoordValues(vertices + 3 * i, 3, xyz);
            AddSpherePoint(ctx, TVec3{xyz[0], xyz[1], xyz[2]}, -1);
        }
    }
    const int16_t* line = lines;
    for (int l = 0; l < L; ++l) {
        TessLine(m, line + 1, line[0], fresh);
        line += 1 + line[0];
    }
    if (!fresh) return;
    for (int f = 0; f < F; ++f)
        TessFill(ctx, head[3 + 3 * f], head[4 + 3 * f], head[5 + 3 * f]);
}

int16_t StepSphericalTess(TExecContext& ctx, std::string* description) {
    TFigureModel& m = ctx.model;
    TStep& s = ctx.step;
    TTessCounts counts;
    if (!TessCountsOf(s, counts)) return CodeInconsistent;
    const bool figureEmpty = m.LastPoint() < 0 && m.LastSegment() < 0;
    // A step that holds its counts was built once: its fills are in the list (a
    // document keeps them), so it is never built again, not even by a redraw of the
    // random figures.
    const bool fresh = ctx.firstExecution && s.refs[4] < 0 && s.refs[5] < 0;
    if (fresh) {
        if (!figureEmpty) return CodeInconsistent;
        const TGeometryHooks::TFillTarget target = ctx.Geometry().FillTarget();
        if (s.refs[0] == TessKindDihedral)
            BuildDihedralTess(ctx, s.refs[3], true);
        else
            BuildTableTess(ctx, TablesOf(s.refs[0])->vertices, TablesOf(s.refs[0])->head,
                           TablesOf(s.refs[0])->lines, true);
        for (int i = 0; i <= m.LastPoint(); ++i) {
            m.attrs[i].labelShown = 0;
            m.attrs[i].mark = PointMarkNone;
        }
        s.refs[4] = m.LastPoint();
        s.refs[5] = m.LastSegment();
        if (target.regions) ctx.Geometry().FillRegionsChanged();
        TessDescribe(ctx, description);
        return 0;
    }
    // The stored counts come from a document or a macro: taken only when they are the
    // group's, and only by a step that opens its figure.
    if (s.refs[4] != counts.points - 1 || s.refs[5] != counts.lines - 1) return CodeInconsistent;
    if (!figureEmpty) return SphereReserveAndFail(m, CodeInconsistent, counts.points, counts.lines, 0);
    for (int16_t i = 0; i < counts.points; ++i) {
        const TVec3 p = m.points3[i];
        ctx.Geometry().AddPoint3D(ctx, p.x, p.y, p.z, -1, i);
    }
    if (s.refs[0] == TessKindDihedral)
        BuildDihedralTess(ctx, s.refs[3], false);
    else
        BuildTableTess(ctx, TablesOf(s.refs[0])->vertices, TablesOf(s.refs[0])->head,
                       TablesOf(s.refs[0])->lines, false);
    TessDescribe(ctx, description);
    return 0;
}

std::span<const TExecutorRow> SphereWholeFigureRows() {
    static const TExecutorRow rows[] = {
        {31, ExecLevelFigrSWin, StepSphericalTess},
        // The engine's chain, its geometry answered by the sphere's hooks.
        {169, ExecLevelFigrSWin, StepCircleChain},
    };
    return rows;
}

} // namespace kv
