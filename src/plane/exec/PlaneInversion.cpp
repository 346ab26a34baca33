// Inversion in a circle: images of the selected points, of the lines (circles through
// the centre O, or rays on the same line when O lies on them) and of the circles
// (lines through the images when O lies on them, else circles). The formulas are
// Euclidean and work on the model coordinates in either window.
//
// Every source object occupies the same number of new slots whatever case applies at
// a replay: a line through O two points and two lines, a line not through O one point
// and one circle, a circle through O two points and two lines, another circle one
// point and one circle. Cases that make fewer reserve the rest (except a line or
// circle with too few images, which makes nothing; the step's stored counts then
// restore the tables at its end).

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/exec/ModelStepText.h"
#include "engine/exec/Transform.h"
#include "engine/model/DescriptionCodes.h"
#include "kernel/MessageCodes.h"
#include "kernel/PlaneConstruct.h"
#include "plane/exec/PlaneExec.h"

namespace kv {

namespace {

constexpr Real DegreesPerRadian = 180 / Pi80;
constexpr Real NearZero = static_cast<Real>(1e-16);

constexpr int StringInvert = 227;   // "inverter"
constexpr int StringInCircle = 228; // "no círculo"

constexpr TPenAttr BlackPen{0, 0, 0};
constexpr TPenAttr BlackPenOnePixel{0, 1, 0};

bool IsPointSlot(int p) {
    return p >= 0 && p < MaxPoints;
}

// Counter-clockwise angle at c from p to q, in [0, 2 pi).
Real TurnCcw(TVec2 c, TVec2 p, TVec2 q) {
    const TVec2 u = p - c, w = q - c;
    Real t = atan2l(Vec2Cross(u, w), Vec2Dot(&u, &w));
    if (t < 0) t += TwoPi80;
    return t;
}

TVec2 RotatedAbout(TVec2 c, TVec2 p, Real radians) {
    TVec2 v = p - c;
    Vec2Rotate(&v, radians);
    return c + v;
}

// The arc angle (radians) of an arc that starts at s, runs through m and ends at e.
Real ArcThrough(TVec2 centre, TVec2 s, TVec2 m, TVec2 e) {
    const Real toEnd = TurnCcw(centre, s, e);
    return TurnCcw(centre, s, m) <= toEnd ? toEnd : toEnd - TwoPi80;
}

} // namespace

TVec2 ArcMidpointTowards(TVec2 c, TVec2 x, TVec2 o) {
    const TVec2 u = x - c, w = o - c;
    const Real t = atan2l(Vec2Cross(u, w), Vec2Dot(&u, &w));
    return RotatedAbout(c, x, t / 2);
}

namespace {

class TInversion {
public:
    TInversion(TExecContext& ctx, int16_t o, int16_t p, bool reuse)
        : ctx_(ctx), m_(ctx.model), work_(ctx.Geometry().Images()), o_(o), reuse_(reuse) {
        O_ = m_.points[o];
        const TVec2 r = m_.points[p] - O_;
        k_ = Vec2Dot(&r, &r);
        lastLine_ = m_.LastSegment();
        lastCircle_ = m_.LastCircle();
    }

    // Whether the worst case of this execution fits into the tables.
    bool Fits() const {
        int points = 0, lines = 0, circles = 0;
        for (int i = 0; i <= m_.LastPoint(); ++i)
            points += m_.selected[i] != 0;
        for (int i = 0; i <= lastLine_; ++i) {
            if (!m_.segments[i].shown) continue;
            if (m_.segments[i].IndexOf(o_) >= 0) {
                points += 2;
                lines += 2;
            } else {
                points += 1;
                circles += 1;
            }
        }
        for (int c = 0; c <= lastCircle_; ++c) {
            if (!Qualifies(c)) continue;
            if (m_.circles[c].IndexOf(o_) > 0) {
                points += 2;
                lines += 2;
            } else {
                points += 1;
                circles += 1;
            }
        }
        return m_.LastPoint() + points <= MaxPoints - 1 &&
               m_.LastSegment() + lines <= std::min(ImageLineLimit - 1, m_.SegmentCap()) &&
               m_.LastCircle() + circles <= std::min(ImageCircleLimit - 1, m_.CircleCap());
    }

    void Run() {
        TFigureModel& m = m_;
        const int last = m.LastPoint();
        for (int i = 0; i <= last; ++i)
            if (m.selected[i]) Vec2Invert(O_, k_, &work_.copy[i]);
        CreateImagePoints(ctx_, 148, reuse_);
        work_.lines.Build(m, lastLine_);
        for (int i = 0; i <= lastLine_ && !stopped_; ++i) {
            if (!m.segments[i].shown) continue;
            if (m.LastSegment() + 1 >= ImageLineLimit) break;
            if (!InvertLineThroughCentre(i)) InvertLine(i);
        }
        for (int c = 0; c <= lastCircle_ && !stopped_; ++c) {
            if (!Qualifies(c)) continue;
            if (m.LastCircle() + 1 >= ImageCircleLimit) break;
            if (!InvertCircleThroughCentre(c)) InvertCircle(c);
        }
    }

private:
    TVec2 Inverted(TVec2 p) const {
        Vec2Invert(O_, k_, &p);
        return p;
    }
    // The image of a selected point with an image, -1 otherwise.
    int16_t ImageOf(int16_t p) const {
        return IsPointSlot(p) && m_.selected[p] ? work_.imageOf[p] : int16_t{-1};
    }
    TVec2 At(int16_t p) const { return m_.points[p]; }
    // The images of points[from .. to-1] that have one, in order; `source` becomes the
    // last point with an image, -1 when none has one. Their count.
    int ImagesOfRun(const int16_t* points, int from, int to, int16_t* images, int16_t& source) const {
        int n = 0;
        source = -1;
        for (int k = from; k < to; ++k)
            if (const int16_t img = ImageOf(points[k]); img >= 0) {
                images[n++] = img;
                source = points[k];
            }
        return n;
    }

    // A circle is inverted when it is shown and its centre and first listed point are
    // selected; O, never selected itself, counts as selected there, so that a circle
    // drawn about a selected centre through O is inverted too.
    bool Qualifies(int c) const {
        const TCircleRec& r = m_.circles[c];
        if (!r.shown || r.count < 1 || !IsPointSlot(r.centre) || !m_.selected[r.centre]) return false;
        const int16_t first = r.points[0];
        return first == o_ || (IsPointSlot(first) && m_.selected[first]);
    }

    // A new point (group -1, next label): its index, or -1 with the inversion stopped
    // when the table is full.
    int16_t AddPoint(TVec2 p) {
        if (m_.AddPoint(p.x, p.y, -1, -1) < 0) {
            stopped_ = true;
            return -1;
        }
        return m_.LastPoint();
    }
    void Reserve(int points, int lines) {
        if (!m_.ReserveObjects(points, lines, 0, 0, 0)) stopped_ = true;
    }

    // A shown line record over the listed points; -1 when the table is full.
    int16_t AddLine(const int16_t* list, int n, bool bothWays, TPenAttr pen) {
        const int16_t index = m_.AddSegment(list[0], list[n - 1]);
        if (index < 0) {
            stopped_ = true;
            return -1;
        }
        TSegmentRec& r = m_.segments[index];
        std::copy_n(list, n, r.points);
        std::fill(r.points + n, std::end(r.points), int16_t{-1});
        r.count = static_cast<int16_t>(n);
        r.extendedLast = 1;
        r.extendedFirst = bothWays ? 1 : 0;
        r.shown = 1;
        r.pen = pen;
        if (m_.IsHyperbolic()) m_.HyperbolicSegmentCurve(index, list[0], list[n - 1]);
        return index;
    }

    // Sorts the listed images by their distance from O: a ray away from O lists them
    // from the image of the source point farthest from O outwards.
    void SortFromCentre(int16_t* list, int n) const {
        auto dist = [&](int16_t p) {
            const TVec2 d = At(p) - O_;
            return Vec2Dot(&d, &d);
        };
        for (int i = 1; i < n; ++i)
            for (int j = i; j > 0 && dist(list[j]) < dist(list[j - 1]); --j)
                std::swap(list[j], list[j - 1]);
    }
    // Sorts the listed points along the direction d.
    void SortAlong(int16_t* list, int n, TVec2 d) const {
        auto along = [&](int16_t p) {
            const TVec2 v = At(p);
            return Vec2Dot(&v, &d);
        };
        for (int i = 1; i < n; ++i)
            for (int j = i; j > 0 && along(list[j]) < along(list[j - 1]); --j)
                std::swap(list[j], list[j - 1]);
    }

    // One side of O on a line or arc through O: the images of the selected sources
    // (n of them, in `images`), `source` the single one's source, `neighbour` the
    // source point next to O on that side (lines), `extended` whether the source runs
    // to infinity on that side (lines). Makes at most one ray; always takes one point
    // slot and one line slot.
    void RayOfPart(int16_t* images, int n, int16_t source, int16_t neighbour, bool extended, bool onArc,
                   TVec2 arcCentre, TPenAttr pen) {
        if (n == 0) {
            Reserve(1, 1);
            return;
        }
        SortFromCentre(images, n);
        int16_t list[MaxPointsOnSegment + 1];
        int count = 0;
        if (n == 1 && !extended) {
            // A second point farther out on the image: the inverse of a point between
            // the source and O.
            // (On a line: halfway to the source point next to O, whose image lies
            // beyond every other image on that side.)
            const TVec2 next = m_.IsPointIndex(neighbour) ? At(neighbour) : At(source);
            const TVec2 between =
                onArc ? ArcMidpointTowards(arcCentre, At(source), O_) : Vec2Midpoint(&O_, &next);
            const int16_t aux = AddPoint(Inverted(between));
            if (aux < 0) return;
            list[count++] = images[0];
            list[count++] = aux;
        } else {
            Reserve(1, 0);
            if (extended) list[count++] = o_;
            for (int i = 0; i < n && count < MaxPointsOnSegment; ++i)
                list[count++] = images[i];
        }
        if (count >= 2)
            AddLine(list, count, false, pen);
        else
            Reserve(0, 1);
    }

    // A line record listing O: each side gives a ray on the same line.
    bool InvertLineThroughCentre(int i) {
        const TSegmentRec& line = m_.segments[i];
        const int at = line.IndexOf(o_);
        if (at < 0) return false;
        const int count = std::clamp<int>(line.count, 0, MaxPointsOnSegment);
        const TPenAttr pen = work_.keepPens ? line.pen : BlackPen;
        const TSegmentRec copy = line; // the table may not move, but keep the record still
        int16_t images[MaxPointsOnSegment];
        // Before O.
        int16_t source = -1;
        int n = ImagesOfRun(copy.points, 0, at, images, source);
        const int16_t before = at > 0 ? copy.points[at - 1] : o_;
        RayOfPart(images, n, source, before, copy.extendedFirst != 0, false, {}, pen);
        if (stopped_) return true;
        // After O.
        n = ImagesOfRun(copy.points, at + 1, count, images, source);
        const int16_t after = at + 1 < count ? copy.points[at + 1] : o_;
        RayOfPart(images, n, source, after, copy.extendedLast != 0, false, {}, pen);
        return true;
    }

    // A line not through O: a circle (or arc) through O.
    void InvertLine(int i) {
        const TSegmentRec& line = m_.segments[i];
        const int count = std::clamp<int>(line.count, 0, MaxPointsOnSegment);
        const bool first = line.extendedFirst != 0, lastWay = line.extendedLast != 0;
        const int withO = (first ? 1 : 0) + (lastWay && !first ? 1 : 0);
        int16_t images[MaxPointsOnCircle];
        int n = 0;
        for (int k = 0; k < count && n < MaxPointsOnCircle - withO; ++k)
            if (const int16_t img = ImageOf(line.points[k]); img >= 0) images[n++] = img;
        if (n < 2 || work_.lines.SharesTwo(images, n)) return;
        TVec2 centre;
        const bool curved = Vec2Circumcenter(O_, At(images[0]), At(images[1]), &centre) != 0;
        const int16_t c = AddPoint(centre);
        if (c < 0) return;
        TCircleRec rec(c, -1, -1, -1, 360);
        if (first) rec.points[rec.count++] = o_;
        for (int k = 0; k < n; ++k)
            rec.points[rec.count++] = images[k];
        if (lastWay && !first) rec.points[rec.count++] = o_;
        const TVec2 a = At(images[0]), b = At(images[n - 1]);
        Real arc = TwoPi80;
        if (!first && !lastWay) {
            // The arc from the first image to the last one that leaves O out.
            const Real toLast = TurnCcw(centre, a, b);
            arc = TurnCcw(centre, a, O_) < toLast ? toLast - TwoPi80 : toLast;
        } else if (lastWay && !first) {
            // A ray: on through the images to O, the image of its far end.
            arc = ArcThrough(centre, a, b, O_);
        } else if (first && !lastWay) {
            arc = ArcThrough(centre, O_, a, b);
        }
        rec.SetArcAngle(arc * DegreesPerRadian);
        rec.curved = curved ? 1 : 0;
        rec.pen = BlackPen;
        AddCircleRecord(rec);
    }

    // A circle record listing O: a line (full circle) or rays (arc).
    bool InvertCircleThroughCentre(int c) {
        const TCircleRec circle = m_.circles[c];
        const int count = std::clamp<int>(circle.count, 0, MaxPointsOnCircle);
        int at = -1;
        for (int k = 0; k < count; ++k)
            if (circle.points[k] == o_) {
                at = k;
                break;
            }
        if (at < 0) return false;
        const TVec2 C = At(circle.centre);
        const TPenAttr pen = work_.keepPens ? circle.pen : BlackPen;
        int16_t images[MaxPointsOnCircle];
        int16_t source = -1;
        int n = 0;
        if (circle.full) {
            n = ImagesOfRun(circle.points, 0, count, images, source);
            int16_t list[MaxPointsOnSegment + 1];
            int total = 0;
            if (n >= 2) {
                Reserve(2, 0);
                std::copy_n(images, std::min(n, MaxPointsOnSegment), list);
                total = std::min(n, MaxPointsOnSegment);
            } else if (n == 1) {
                const int16_t aux = AddPoint(Inverted(ArcMidpointTowards(C, At(source), O_)));
                if (aux < 0) return true;
                Reserve(1, 0);
                list[0] = images[0];
                list[1] = aux;
                total = 2;
            } else {
                const TVec2 side1 = Inverted(RotatedAbout(C, O_, Pi80 / 2));
                const TVec2 side2 = Inverted(RotatedAbout(C, O_, -Pi80 / 2));
                const int16_t a = AddPoint(side1);
                if (a < 0) return true;
                const int16_t b = AddPoint(side2);
                if (b < 0) return true;
                list[0] = a;
                list[1] = b;
                total = 2;
            }
            if (stopped_) return true;
            // Along the image line, perpendicular to O - C.
            SortAlong(list, total, TVec2(-(O_ - C).y, (O_ - C).x));
            if (AddLine(list, total, true, pen) < 0) return true;
            Reserve(0, 1);
            return true;
        }
        // An arc: each side of O in the list gives a ray.
        n = ImagesOfRun(circle.points, 0, at, images, source);
        RayOfPart(images, n, source, -1, false, true, C, pen);
        if (stopped_) return true;
        n = ImagesOfRun(circle.points, at + 1, count, images, source);
        RayOfPart(images, n, source, -1, false, true, C, pen);
        return true;
    }

    // A circle not through O: the circle through the images about the image centre.
    void InvertCircle(int c) {
        const TCircleRec circle = m_.circles[c];
        const int count = std::clamp<int>(circle.count, 0, MaxPointsOnCircle);
        const TVec2 C = At(circle.centre), F = At(circle.points[0]);
        const TVec2 cf = C - F, co = C - O_;
        const Real rho2 = Vec2Dot(&cf, &cf);
        Real delta2 = Vec2Dot(&co, &co);
        if (delta2 < NearZero) delta2 = 0;
        const Real den = delta2 - rho2;
        const Real f = fabsl(den) < NearZero ? FarAway : k_ / den;
        TCircleRec rec = circle;
        rec.count = 0;
        for (int k = 0; k < count; ++k)
            if (const int16_t img = ImageOf(circle.points[k]); img >= 0) rec.points[rec.count++] = img;
        if (rec.count == 0) return;
        std::fill(rec.points + rec.count, std::end(rec.points), int16_t{-1});
        const int16_t centre = AddPoint(O_ + f * (C - O_));
        if (centre < 0) return;
        rec.centre = centre;
        rec.pen = work_.keepPens ? circle.pen : BlackPenOnePixel;
        if (fabsl(360 - circle.arcAngle) > NearZero && rec.count >= 2) {
            // The arc through the image of its midpoint, between the images of its ends.
            const Real angle = circle.arcAngle / DegreesPerRadian;
            const TVec2 mid = Inverted(RotatedAbout(C, F, angle / 2));
            const TVec2 end = Inverted(RotatedAbout(C, F, angle));
            const TVec2 u = At(rec.points[0]) - mid, w = end - mid;
            const Real alpha = atan2l(Vec2Cross(u, w), Vec2Dot(&u, &w));
            const Real arc = TwoPi80 - 2 * fabsl(alpha);
            rec.SetArcAngle((alpha > 0 ? -arc : arc) * DegreesPerRadian);
        }
        AddCircleRecord(rec);
    }

    // Appends the record; its radius entry is the distance from the centre to its
    // first listed point, which lists and the Soddy step read.
    void AddCircleRecord(const TCircleRec& rec) {
        const int16_t index = m_.AddCircle(rec.centre, rec.points[0], rec.arcAngle);
        if (index < 0) {
            stopped_ = true;
            return;
        }
        m_.circles[index] = rec;
        m_.circles[index].shown = 1;
        const TVec2 d = At(rec.points[0]) - At(rec.centre);
        m_.circleSizes[index].radius = sqrtl(Vec2Dot(&d, &d));
    }

    TExecContext& ctx_;
    TFigureModel& m_;
    TImageWork& work_;
    int16_t o_;
    TVec2 O_;
    Real k_ = 0;
    bool reuse_;
    int lastLine_ = -1;
    int lastCircle_ = -1;
    bool stopped_ = false;
};

// "<new points> = inverter <selection> no círculo OP"
constexpr int16_t InvertWords[] = {DescLastLabelsUpTo,
                                   0,
                                   5,
                                   ' ',
                                   '=',
                                   ' ',
                                   DescString,
                                   StringInvert,
                                   ' ',
                                   DescText3,
                                   ' ',
                                   DescString,
                                   StringInCircle,
                                   ' ',
                                   DescRef0,
                                   DescRef1,
                                   DescEnd};

void SetField(TStep& step, int field, std::string_view text) {
    char* f = step.textArea + field * StepTextFieldBytes;
    std::memset(f, 0, StepTextFieldBytes);
    if (!text.empty())
        std::memcpy(f, text.data(), std::min(text.size(), static_cast<size_t>(StepTextFieldBytes - 1)));
}

} // namespace

namespace {

int16_t StepInvert(TExecContext& ctx, std::string* description) {
    TFigureModel& m = ctx.model;
    TStep& s = ctx.step;
    const int16_t o = ctx.DefinedPointRef(0), p = ctx.DefinedPointRef(1);
    if (o < 0 || p < 0) {
        if (s.number >= 0)
            m.ReserveObjects(s.lastPoint - m.LastPoint(), s.lastSegment - m.LastSegment(),
                             s.lastCircle - m.LastCircle(), 0, 0);
        return CodeNotFound;
    }
    const std::string_view selection = s.FieldText(1);
    char copy[StepTextFieldBytes] = {};
    std::memcpy(copy, selection.data(), std::min(selection.size(), sizeof copy - 1));
    SetField(s, 2, copy);
    m.SelectLabels(s.FieldText(1));
    m.selected[o] = 0;
    const int lastPoint = m.LastPoint();
    ctx.Geometry().CopyPointsForImages(ctx);
    TInversion inversion(ctx, o, p, ctx.Ref(39) < 0);
    // Nothing is made unless the worst case fits: a half-made inversion could not
    // replay to the same tables.
    if (ctx.firstExecution && !inversion.Fits()) return CodeNoRoom;
    inversion.Run();
    SyncStepCounts(ctx);
    if (description) {
        int16_t codes[std::size(InvertWords)];
        std::copy(std::begin(InvertWords), std::end(InvertWords), codes);
        codes[1] = static_cast<int16_t>(std::clamp(m.LastPoint() - lastPoint, 0, MaxPoints - 1));
        DescribeStep(ctx, description, codes);
        SetField(s, 2, {});
    }
    return 0;
}

} // namespace

std::span<const TExecutorRow> PlaneInversionRows() {
    static constexpr TExecutorRow rows[] = {{148, ExecLevelFigrC2Win, &StepInvert}};
    return rows;
}

} // namespace kv
