#include "plane/exec/TilingLines.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <vector>

#include "engine/model/Lookups.h"
#include "view/Hyperbolic.h"

namespace kv {

namespace {

// A point of the figure in the disk.
TVec2 InDisk(const TFigureModel& m, int16_t i) {
    TVec2 v = m.points[i];
    if (m.hypModel == THypModel::HalfPlane) HalfPlaneToDisk(v);
    return v;
}

// The carrier of the line through A and B as OnTilingLine tests it: a straight line
// through A along d (diameter), or the circle about c with radius r; neither when no
// point but A and B themselves can lie on it.
struct TCarrier {
    enum { None, Straight, Circle } kind = None;
    TVec2 a, d, c;
    Real len = 0, r = 0;
};

TCarrier CarrierOf(TVec2 A, TVec2 B) {
    TCarrier k;
    const Real cross = A.x * B.y - A.y * B.x;
    const Real scale = fabsl(A.x - B.x) + fabsl(A.y - B.y);
    if (fabsl(cross) < SameLineTolerance * scale) {
        k.d = B - A;
        k.len = sqrtl(k.d.x * k.d.x + k.d.y * k.d.y);
        k.a = A;
        if (k.len > 0) k.kind = TCarrier::Straight;
        return k;
    }
    // Centre c with c.A = (|A|^2 + 1) / 2 and c.B = (|B|^2 + 1) / 2.
    const Real ka = (A.x * A.x + A.y * A.y + 1) / 2, kb = (B.x * B.x + B.y * B.y + 1) / 2;
    k.c = TVec2((ka * B.y - kb * A.y) / cross, (A.x * kb - B.x * ka) / cross);
    k.r = sqrtl(k.c.x * k.c.x + k.c.y * k.c.y - 1);
    k.kind = TCarrier::Circle;
    return k;
}

// The extended test alone, the reference of the merge by scan.
bool OnCarrierExtended(const TCarrier& k, TVec2 X) {
    if (k.kind == TCarrier::Straight)
        return fabsl(k.d.x * (X.y - k.a.y) - k.d.y * (X.x - k.a.x)) / k.len < SameLineTolerance;
    if (k.kind != TCarrier::Circle) return false;
    // The square root of the sum of squares differs from hypotl by a few units in the
    // last place: on a circle of moderate size, a point well off it by the one is off
    // by the other as well.
    const Real dx = X.x - k.c.x, dy = X.y - k.c.y;
    if (k.r < 1e6L && fabsl(sqrtl(dx * dx + dy * dy) - k.r) > 2 * SameLineTolerance) return false;
    return fabsl(hypotl(dx, dy) - k.r) < SameLineTolerance;
}

// The same answer, taken in doubles where they settle it.
bool OnCarrier(const TCarrier& k, TVec2 X) {
    if (k.kind == TCarrier::Circle) {
        // Settled in doubles when their distance lies farther from the tolerance than
        // they can be off (a bound far above their rounding on these magnitudes): the
        // extended test, which refuses a point off by the tolerance or more, answers the
        // same. Infinite or undefined values are settled by neither comparison.
        const double x = static_cast<double>(X.x), y = static_cast<double>(X.y);
        const double cx = static_cast<double>(k.c.x), cy = static_cast<double>(k.c.y);
        const double r = static_cast<double>(k.r);
        const double off = std::fabs(std::sqrt((x - cx) * (x - cx) + (y - cy) * (y - cy)) - r);
        const double slack =
            0x1p-40 * (1 + std::fabs(x) + std::fabs(y) + std::fabs(cx) + std::fabs(cy) + std::fabs(r) + off);
        constexpr double tolerance = static_cast<double>(SameLineTolerance);
        if (off > tolerance + slack) return false;
        if (off < tolerance - slack) return true;
    }
    return OnCarrierExtended(k, X);
}

// The line records by where their carriers run. Records whose carriers nearly
// coincide (the edges of one line of the tiling) form a group, walked once: the group's
// first carrier is walked across a grid over the disk in steps of half a cell, and the
// group is listed in the cells it crosses. A point within the tolerance of a member's
// carrier lies within the tolerance plus the group's spread of the first carrier, far
// below a cell, so in a cell next to one the group is listed in. The groups listed
// about a point are kept when the point is near enough their first carrier; with the
// records that end at the point (which lie on their own line whatever the carrier),
// they are every record whose line can pass through it. A point beyond the rim's
// neighbourhood, and a record whose carrier cannot be walked, are answered by every
// record.
class TCarrierIndex {
public:
    void Build(const TFigureModel& m, const std::vector<TSegmentRec>& records,
               const std::vector<TCarrier>& carriers) {
        const int count = static_cast<int>(records.size());
        carriers_ = &carriers;
        everywhere_.clear();
        // The records at each point.
        endStart_.assign(static_cast<size_t>(m.LastPoint()) + 2, 0);
        for (const TSegmentRec& r : records)
            for (int16_t p : {r.points[0], r.LastPoint()})
                if (p >= 0 && p <= m.LastPoint()) ++endStart_[static_cast<size_t>(p) + 1];
        for (size_t i = 1; i < endStart_.size(); ++i)
            endStart_[i] += endStart_[i - 1];
        endRecords_.resize(static_cast<size_t>(endStart_.back()));
        std::vector<int> at(endStart_.begin(), endStart_.end() - 1);
        std::vector<TKey> keys;
        for (int k = 0; k < count; ++k) {
            const TSegmentRec& r = records[static_cast<size_t>(k)];
            for (int16_t p : {r.points[0], r.LastPoint()})
                if (p >= 0 && p <= m.LastPoint())
                    endRecords_[static_cast<size_t>(at[static_cast<size_t>(p)]++)] = k;
            const TCarrier& c = carriers[static_cast<size_t>(k)];
            switch (Walkable(c)) {
            case TWalk::Nothing:
                break; // only its ends lie on it
            case TWalk::Never:
                everywhere_.push_back(k);
                break;
            case TWalk::Yes:
                keys.push_back(KeyOf(c, k));
                break;
            }
        }
        // Groups: runs of equal keys, each member within MaxSpread of the first.
        std::sort(keys.begin(), keys.end());
        groupFirst_.clear();
        groupSpread_.clear();
        members_.clear();
        memberStart_.clear();
        for (size_t i = 0; i < keys.size(); ++i) {
            const int k = keys[i].record;
            const bool sameKey = i > 0 && keys[i].kind == keys[i - 1].kind && keys[i].u == keys[i - 1].u &&
                                 keys[i].v == keys[i - 1].v;
            Real spread = 0;
            if (!sameKey || !((spread = Spread((*carriers_)[static_cast<size_t>(groupFirst_.back())],
                                               (*carriers_)[static_cast<size_t>(k)])) <= MaxSpread)) {
                groupFirst_.push_back(k);
                groupSpread_.push_back(0);
                memberStart_.push_back(static_cast<int>(members_.size()));
                spread = 0;
            }
            groupSpread_.back() = std::max(groupSpread_.back(), spread);
            members_.push_back(k);
        }
        memberStart_.push_back(static_cast<int>(members_.size()));
        // Each group's members ascending.
        for (size_t g = 0; g + 1 < memberStart_.size(); ++g)
            std::sort(members_.begin() + memberStart_[g], members_.begin() + memberStart_[g + 1]);
        // Each group's first carrier in doubles, for the test of a query point.
        reaches_.resize(groupFirst_.size());
        for (size_t g = 0; g < groupFirst_.size(); ++g)
            reaches_[g] = ReachOf((*carriers_)[static_cast<size_t>(groupFirst_[g])], groupSpread_[g]);
        // The groups by cell (a counting sort over the walked entries).
        entries_.clear();
        for (size_t g = 0; g < groupFirst_.size(); ++g) {
            lastCell_ = -1;
            Walk((*carriers_)[static_cast<size_t>(groupFirst_[g])], static_cast<int>(g));
        }
        start_.assign(Cells + 1, 0);
        for (const TEntry& e : entries_)
            ++start_[static_cast<size_t>(e.cell) + 1];
        for (int c = 0; c < Cells; ++c)
            start_[static_cast<size_t>(c) + 1] += start_[static_cast<size_t>(c)];
        groupsByCell_.resize(entries_.size());
        at.assign(start_.begin(), start_.end() - 1);
        for (const TEntry& e : entries_)
            groupsByCell_[static_cast<size_t>(at[static_cast<size_t>(e.cell)]++)] = e.group;
        seen_.assign(groupFirst_.size(), -1);
        listed_.assign(static_cast<size_t>(count), -1);
        query_ = 0;
    }

    // Appends the records above `after` whose line may pass through point `point` (at
    // X in the disk), ascending and each once, to the end of `out`.
    void Near(int16_t point, TVec2 X, int after, int count, const std::vector<uint8_t>& placed,
              std::vector<int>& out) {
        const size_t from = out.size();
        int cx, cy;
        if (!(X.x * X.x + X.y * X.y <= QueryReach * QueryReach) ||
            !CellOf(static_cast<double>(X.x), static_cast<double>(X.y), cx, cy)) {
            for (int k = after + 1; k < count; ++k)
                if (!placed[static_cast<size_t>(k)]) out.push_back(k);
            return;
        }
        ++query_;
        // Each record once: a record listed in this query is marked.
        auto take = [&](int k) {
            if (k > after && !placed[static_cast<size_t>(k)] && listed_[static_cast<size_t>(k)] != query_) {
                listed_[static_cast<size_t>(k)] = query_;
                out.push_back(k);
            }
        };
        const double x = static_cast<double>(X.x), y = static_cast<double>(X.y);
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const size_t c = static_cast<size_t>((cy + dy) * Side + cx + dx);
                for (int e = start_[c]; e < start_[c + 1]; ++e) {
                    const int g = groupsByCell_[static_cast<size_t>(e)];
                    if (seen_[static_cast<size_t>(g)] == query_) continue;
                    seen_[static_cast<size_t>(g)] = query_;
                    if (!reaches_[static_cast<size_t>(g)].Near(x, y)) continue;
                    for (int i = memberStart_[static_cast<size_t>(g)];
                         i < memberStart_[static_cast<size_t>(g) + 1]; ++i)
                        take(members_[static_cast<size_t>(i)]);
                }
            }
        if (point >= 0 && static_cast<size_t>(point) + 1 < endStart_.size())
            for (int e = endStart_[static_cast<size_t>(point)]; e < endStart_[static_cast<size_t>(point) + 1];
                 ++e)
                take(endRecords_[static_cast<size_t>(e)]);
        for (int k : everywhere_)
            take(k);
        std::sort(out.begin() + static_cast<std::ptrdiff_t>(from), out.end());
    }

private:
    static constexpr double CellSize = 1.0 / 64;
    static constexpr int Side = 136;
    static constexpr int Cells = Side * Side;
    static constexpr double Reach = Side * CellSize / 2; // the grid covers [-Reach, Reach]^2
    // A point answered from the grid lies this close to the centre: its neighbouring
    // cells lie inside the grid.
    static constexpr Real QueryReach = 1 + CellSize;
    // A carrier is walked where it lies this close to the centre, beyond every point
    // within a cell of an answered one.
    static constexpr double WalkRadius = 1 + 3 * CellSize;
    static constexpr double Step = CellSize / 2;
    static constexpr int MaxSteps = 1 << 16;
    // A group's carriers lie this close to its first one near the disk; with the
    // tolerance, the rounding of the walk and half a step they stay within a cell.
    static constexpr Real MaxSpread = CellSize / 8;
    // Rounding of the distance to the first carrier, far above what long doubles lose.
    static constexpr Real Slack = 1e-12L;
    static_assert(QueryReach + 2 * CellSize < Reach && QueryReach + CellSize < WalkRadius);
    static_assert(SameLineTolerance + MaxSpread + Step / 2 < CellSize / 2);

    enum class TWalk { Nothing, Never, Yes };
    // A group's first carrier in doubles and how near a point must come to it for the
    // group to be kept: the tolerance, the group's spread and Slack, widened by far
    // more than doubles lose on these magnitudes, so that every group the extended
    // distance would keep is kept. A circle's test compares the squared distance from
    // its centre with the squares of the band's edges, widened again for the squaring.
    struct TReach {
        bool straight = false;
        double x = 0, y = 0;   // the circle's centre, or a point of the straight line
        double ux = 0, uy = 0; // the straight line's unit direction
        double reach = 0;
        double inner = 0, outer = 0; // the circle's band, squared
        bool Near(double px, double py) const {
            if (straight) return std::fabs(ux * (py - y) - uy * (px - x)) < reach;
            const double d = (px - x) * (px - x) + (py - y) * (py - y);
            return d > inner && d < outer;
        }
    };
    static TReach ReachOf(const TCarrier& c, Real spread) {
        TReach g;
        Real size = 0;
        if (c.kind == TCarrier::Straight) {
            g.straight = true;
            g.x = static_cast<double>(c.a.x);
            g.y = static_cast<double>(c.a.y);
            g.ux = static_cast<double>(c.d.x / c.len);
            g.uy = static_cast<double>(c.d.y / c.len);
            size = fabsl(c.a.x) + fabsl(c.a.y);
        } else {
            g.x = static_cast<double>(c.c.x);
            g.y = static_cast<double>(c.c.y);
            size = fabsl(c.c.x) + fabsl(c.c.y) + c.r;
        }
        const Real reach = (SameLineTolerance + spread + Slack) * (1 + 0x1p-40L) + 0x1p-40L * (4 + size);
        g.reach = static_cast<double>(reach);
        if (!g.straight) {
            const Real in = c.r - reach, out = c.r + reach;
            g.inner = in > 0 ? static_cast<double>(in * in * (1 - 0x1p-40L)) : -1;
            g.outer = static_cast<double>(out * out * (1 + 0x1p-40L));
        }
        return g;
    }
    struct TEntry {
        int cell, group;
    };
    // Near-identical carriers have equal keys (the kind, and the direction and offset
    // of a straight line or the centre of a circle, rounded).
    struct TKey {
        int kind;
        int64_t u, v;
        int record;
        bool operator<(const TKey& o) const {
            if (kind != o.kind) return kind < o.kind;
            if (u != o.u) return u < o.u;
            if (v != o.v) return v < o.v;
            return record < o.record;
        }
    };

    static TWalk Walkable(const TCarrier& c) {
        if (c.kind == TCarrier::None) return TWalk::Nothing;
        if (c.kind == TCarrier::Straight) {
            const Real t = c.a.x * c.d.x + c.a.y * c.d.y;
            return std::isfinite(t) && std::isfinite(c.d.x) && std::isfinite(c.d.y) ? TWalk::Yes
                                                                                    : TWalk::Never;
        }
        // A centre that is not finite or no radius: nothing but the ends lies on it.
        if (!std::isfinite(c.c.x) || !std::isfinite(c.c.y) || std::isnan(c.r)) return TWalk::Nothing;
        // A circle this large is walked too coarsely.
        return c.r <= 1e6L ? TWalk::Yes : TWalk::Never;
    }

    static int64_t Round(Real x) { return static_cast<int64_t>(llroundl(x * 1e9L)); }

    static TKey KeyOf(const TCarrier& c, int k) {
        if (c.kind == TCarrier::Straight) {
            TVec2 u = c.d * (1 / c.len);
            if (u.x < 0 || (u.x == 0 && u.y < 0)) u = u * static_cast<Real>(-1);
            return {1, Round(u.y), Round(u.x * c.a.y - u.y * c.a.x), k};
        }
        return {2, Round(c.c.x), Round(c.c.y), k};
    }

    // A bound on how much a point's distance from the carrier (as OnCarrier measures
    // it) differs between two carriers of one kind at points within QueryReach of the
    // centre (triangle inequality on the terms).
    static Real Spread(const TCarrier& a, const TCarrier& b) {
        if (a.kind != b.kind) return HUGE_VALL;
        if (a.kind == TCarrier::Straight) {
            const TVec2 ua = a.d * (1 / a.len), ub = b.d * (1 / b.len);
            const Real turn = hypotl(ua.x - ub.x, ua.y - ub.y), turnBack = hypotl(ua.x + ub.x, ua.y + ub.y);
            const Real sign = turn <= turnBack ? 1 : -1;
            const Real oa = ua.x * a.a.y - ua.y * a.a.x, ob = sign * (ub.x * b.a.y - ub.y * b.a.x);
            return std::min(turn, turnBack) * QueryReach + fabsl(oa - ob) + Slack;
        }
        // The centres lie within the key's rounding of each other: no overflow.
        const Real dx = a.c.x - b.c.x, dy = a.c.y - b.c.y;
        return sqrtl(dx * dx + dy * dy) + fabsl(a.r - b.r);
    }

    static bool CellOf(double x, double y, int& cx, int& cy) {
        if (!(std::fabs(x) < Reach && std::fabs(y) < Reach)) return false;
        // x + Reach is not negative here, and the cell size a power of two: the cell
        // is the whole part of the scaled place.
        static_assert(CellSize == 1.0 / 64);
        cx = std::min(static_cast<int>((x + Reach) * 64), Side - 1);
        cy = std::min(static_cast<int>((y + Reach) * 64), Side - 1);
        return true;
    }

    // Lists group g in the cell of (x, y) when it lies in the grid (once for a run of
    // points in one cell).
    void List(double x, double y, int g) {
        int cx, cy;
        if (!CellOf(x, y, cx, cy)) return;
        const int cell = cy * Side + cx;
        if (cell != lastCell_) entries_.push_back({cell, g});
        lastCell_ = cell;
    }

    // Lists group g along the carrier within WalkRadius of the centre, in steps of at
    // most half a cell (doubles hold the places far below a cell).
    void Walk(const TCarrier& carrier, int g) {
        if (carrier.kind == TCarrier::Straight) {
            const double len = static_cast<double>(carrier.len);
            const double ux = static_cast<double>(carrier.d.x) / len,
                         uy = static_cast<double>(carrier.d.y) / len;
            const double ax = static_cast<double>(carrier.a.x), ay = static_cast<double>(carrier.a.y);
            // From the foot of the centre's perpendicular both ways.
            const double t0 = -(ax * ux + ay * uy);
            const int n = static_cast<int>(WalkRadius / Step) + 1;
            for (int s = -n; s <= n; ++s) {
                const double t = t0 + s * Step;
                List(ax + t * ux, ay + t * uy, g);
            }
            return;
        }
        const double cx = static_cast<double>(carrier.c.x), cy = static_cast<double>(carrier.c.y);
        const double r = static_cast<double>(carrier.r), D = std::hypot(cx, cy);
        // The arc within WalkRadius of the centre: the directions from c within alpha
        // of the direction to the centre.
        double alpha = static_cast<double>(PiDouble);
        if (D > 0) {
            const double cosAlpha = (D * D + r * r - WalkRadius * WalkRadius) / (2 * D * r);
            if (cosAlpha >= 1) return;
            if (cosAlpha > -1) alpha = std::acos(cosAlpha);
        }
        // Half a step more than asked, for the rounding of the angles.
        const double steps = std::ceil(2 * alpha * r / (Step * 0.75));
        const int n = std::max(1, static_cast<int>(std::min<double>(steps, MaxSteps)));
        const double start = (D > 0 ? std::atan2(-cy, -cx) : 0) - alpha, turn = 2 * alpha / n;
        double ux = std::cos(start), uy = std::sin(start);
        const double ct = std::cos(turn), st = std::sin(turn);
        for (int s = 0; s <= n; ++s) {
            List(cx + r * ux, cy + r * uy, g);
            const double nx = ux * ct - uy * st, ny = ux * st + uy * ct;
            ux = nx;
            uy = ny;
        }
    }

    const std::vector<TCarrier>* carriers_ = nullptr;
    std::vector<int> groupFirst_, memberStart_, members_;
    std::vector<Real> groupSpread_;
    std::vector<TEntry> entries_;
    std::vector<int> start_, groupsByCell_, everywhere_;
    std::vector<int> endStart_, endRecords_;
    std::vector<TReach> reaches_;
    std::vector<int> seen_, listed_;
    int query_ = 0;
    int lastCell_ = -1;
};

// Whether record k's line (its carrier, of its ends a and b) passes through both ends
// of line record `built`, as OnTilingLine decides; if so puts k's ends on it.
template <class Candidates>
bool JoinRecord(TFigureModel& m, const TSegmentRec& record, const TCarrier& carrier, int built) {
    const int16_t a = record.points[0], b = record.LastPoint();
    auto on = [&](int16_t p) { return p == a || p == b || Candidates::On(carrier, InDisk(m, p)); };
    // The last point first: the candidates were found near the first.
    if (!on(m.segments[built].LastPoint()) || !on(m.segments[built].points[0])) return false;
    for (int16_t p : {a, b}) {
        bool listed = false;
        for (int j = 0; j < m.segments[built].count; ++j)
            listed = listed || m.segments[built].points[j] == p;
        if (!listed) InsertPointInLine(m, p, built);
    }
    return true;
}

// The merge over the records: `nearby(old, built, k, out)` appends the candidates after
// record k for the line being built, ascending.
// Its lists are kept from one merge to the next (a thread's own): a tiling's records
// take megabytes, which the allocator would otherwise hand back to the system and
// fault in again on every merge.
template <class Candidates> void MergeRecords(TFigureModel& m, Candidates& candidates) {
    const int count = m.LastSegment() + 1;
    if (count <= 0) return;
    struct TMergeLists {
        std::vector<TSegmentRec> old;
        std::vector<uint8_t> placed;
        std::vector<TCarrier> carriers;
        std::vector<int> pending, fresh, merged;
    };
    thread_local TMergeLists lists;
    std::vector<TSegmentRec>& old = lists.old;
    old.assign(&m.segments[0], &m.segments[0] + count);
    std::vector<uint8_t>& placed = lists.placed;
    placed.assign(static_cast<size_t>(count), 0);
    std::vector<TCarrier>& carriers = lists.carriers;
    carriers.resize(static_cast<size_t>(count));
    for (size_t k = 0; k < carriers.size(); ++k)
        carriers[k] = CarrierOf(InDisk(m, old[k].points[0]), InDisk(m, old[k].LastPoint()));
    std::vector<int>&pending = lists.pending, &fresh = lists.fresh, &merged = lists.merged;
    candidates.Start(m, old, carriers);
    int built = 0;
    for (int next = 0; next < count;) {
        placed[static_cast<size_t>(next)] = 1;
        m.segments[built] = old[static_cast<size_t>(next)];
        // Points are put in order along the line by its model curve.
        m.HyperbolicSegmentCurve(built, old[static_cast<size_t>(next)].points[0],
                                 old[static_cast<size_t>(next)].LastPoint());
        int16_t first = m.segments[built].points[0];
        pending.clear();
        candidates.Near(m, first, next, count, placed, pending);
        for (size_t at = 0; at < pending.size(); ++at) {
            const int k = pending[at];
            if (placed[static_cast<size_t>(k)]) continue;
            if (!JoinRecord<Candidates>(m, old[static_cast<size_t>(k)], carriers[static_cast<size_t>(k)],
                                        built))
                continue;
            placed[static_cast<size_t>(k)] = 1;
            // A new first point: the later records near it are candidates as well,
            // joined in order to those still to come.
            if (m.segments[built].points[0] != first) {
                first = m.segments[built].points[0];
                fresh.clear();
                candidates.Near(m, first, k, count, placed, fresh);
                merged.clear();
                std::set_union(pending.begin() + static_cast<std::ptrdiff_t>(at) + 1, pending.end(),
                               fresh.begin(), fresh.end(), std::back_inserter(merged));
                pending.swap(merged);
                at = static_cast<size_t>(-1);
            }
        }
        // The curve through the line's ends, unless they are still the first record's.
        const TSegmentRec& line = m.segments[built];
        if (line.points[0] != old[static_cast<size_t>(next)].points[0] ||
            line.LastPoint() != old[static_cast<size_t>(next)].LastPoint())
            m.HyperbolicSegmentCurve(built, line.points[0], line.LastPoint());
        ++built;
        while (next < count && placed[static_cast<size_t>(next)])
            ++next;
    }
    m.ReserveObjects(0, built - count, 0, 0, 0);
}

struct TEveryRecord {
    static bool On(const TCarrier& carrier, TVec2 X) { return OnCarrierExtended(carrier, X); }
    void Start(const TFigureModel&, const std::vector<TSegmentRec>&, const std::vector<TCarrier>&) {}
    void Near(const TFigureModel&, int16_t, int after, int count, const std::vector<uint8_t>&,
              std::vector<int>& out) const {
        for (int k = after + 1; k < count; ++k)
            out.push_back(k);
    }
};

struct TIndexedRecords {
    static bool On(const TCarrier& carrier, TVec2 X) { return OnCarrier(carrier, X); }
    TCarrierIndex index;
    void Start(const TFigureModel& m, const std::vector<TSegmentRec>& old,
               const std::vector<TCarrier>& carriers) {
        index.Build(m, old, carriers);
    }
    void Near(const TFigureModel& m, int16_t point, int after, int count, const std::vector<uint8_t>& placed,
              std::vector<int>& out) {
        index.Near(point, InDisk(m, point), after, count, placed, out);
    }
};

// The tiling's pattern without coordinates: each vertex with its kind and its
// neighbours in turning order (slot j and j + 1 span a triangle), grown fan by fan as
// the tiling step grows it. A triangle's third vertex is found through the fans of its
// other two, so a vertex is made once however many fans reach it.
class TTilingPattern {
public:
    explicit TTilingPattern(const int16_t orders[3]) {
        for (int k = 0; k < 3; ++k)
            degree_[k] = 2 * orders[k];
    }

    int Add(int kind) {
        kind_.push_back(static_cast<uint8_t>(kind));
        offset_.push_back(static_cast<int>(slots_.size()));
        slots_.insert(slots_.end(), static_cast<size_t>(degree_[kind]), -1);
        known_.push_back(0);
        return static_cast<int>(kind_.size()) - 1;
    }
    int Vertices() const { return static_cast<int>(kind_.size()); }
    int Edges() const { return filled_ / 2; }

    // The triangles about the centre (a p vertex) with its neighbours alternately q and
    // r vertices; false if the pattern contradicts itself.
    bool Start(std::vector<int>& ring) {
        const int centre = Add(0);
        const int n = degree_[0];
        for (int j = 0; j < n; ++j)
            ring.push_back(Add(j % 2 == 0 ? 1 : 2));
        for (int j = 0; j < n; ++j) {
            Slot(centre, j) = ring[static_cast<size_t>(j)];
            ++filled_;
            ++known_[static_cast<size_t>(centre)];
        }
        for (int j = 0; j < n; ++j)
            if (!Triangle(centre, ring[static_cast<size_t>(j)], ring[static_cast<size_t>((j + 1) % n)]))
                return false;
        return true;
    }

    // Every triangle about v, the vertices it makes appended to `made`; false if the
    // pattern contradicts itself. Each run of unknown neighbours is closed from its
    // ends: the neighbour next to a known one is the one that vertex has next to v, and
    // only where neither end knows it is a new vertex made.
    bool Complete(int v, std::vector<int>& made) {
        const int n = Degree(v);
        if (known_[static_cast<size_t>(v)] == 0) return false;
        for (;;) {
            int gap = -1;
            for (int j = 0; j < n && gap < 0; ++j)
                if (Slot(v, j) < 0 && Slot(v, j - 1) >= 0) gap = j;
            if (gap < 0) break;
            int end = gap;
            while (Slot(v, end + 1) < 0)
                ++end;
            const int left = Slot(v, gap - 1), right = Slot(v, end + 1);
            const int pl = Pos(left, v), pr = Pos(right, v);
            if (pl < 0 || pr < 0) return false;
            bool ok = false;
            if (const int w = Slot(left, pl - 1); w >= 0) {
                ok = Triangle(v, left, w);
            } else if (const int x = Slot(right, pr + 1); x >= 0) {
                ok = Triangle(v, x, right);
            } else {
                const int kv = kind_[static_cast<size_t>(v)], kl = kind_[static_cast<size_t>(left)];
                if (kv == kl) return false;
                const int w2 = Add(3 - kv - kl);
                made.push_back(w2);
                ok = Triangle(v, left, w2);
            }
            if (!ok) return false;
        }
        // The last triangle of each run, between its new neighbours and the far end.
        for (int j = 0; j < n; ++j)
            if (!Triangle(v, Slot(v, j), Slot(v, j + 1))) return false;
        return true;
    }

private:
    int Degree(int v) const { return degree_[kind_[static_cast<size_t>(v)]]; }
    int& Slot(int v, int j) {
        const int n = Degree(v);
        if (j < 0 || j >= n) j = ((j % n) + n) % n;
        return slots_[static_cast<size_t>(offset_[static_cast<size_t>(v)] + j)];
    }
    int Pos(int v, int u) const {
        const int* slot = &slots_[static_cast<size_t>(offset_[static_cast<size_t>(v)])];
        for (int j = 0, n = Degree(v); j < n; ++j)
            if (slot[j] == u) return j;
        return -1;
    }
    // About a, b comes just before c; false if a's neighbours say otherwise.
    bool Place(int a, int b, int c) {
        const int pb = Pos(a, b), pc = Pos(a, c);
        if (pb >= 0 && pc >= 0) return (pb + 1) % Degree(a) == pc;
        int slot = 0, other = 0;
        if (pb >= 0) {
            slot = pb + 1;
            other = c;
        } else if (pc >= 0) {
            slot = pc - 1;
            other = b;
        } else if (known_[static_cast<size_t>(a)] == 0) {
            Slot(a, 0) = b;
            Slot(a, 1) = c;
            filled_ += 2;
            known_[static_cast<size_t>(a)] = 2;
            return true;
        } else {
            return false;
        }
        int& s = Slot(a, slot);
        if (s >= 0) return false;
        s = other;
        ++filled_;
        ++known_[static_cast<size_t>(a)];
        return true;
    }
    // The triangle a, b, c, counter-clockwise.
    bool Triangle(int a, int b, int c) { return Place(a, b, c) && Place(b, c, a) && Place(c, a, b); }

    int degree_[3] = {};
    std::vector<uint8_t> kind_;
    std::vector<int> offset_, slots_, known_;
    int filled_ = 0; // neighbour slots filled: two per edge
};

} // namespace

bool OnTilingLine(const TFigureModel& m, int16_t a, int16_t b, int16_t p) {
    if (p == a || p == b) return true;
    return OnCarrier(CarrierOf(InDisk(m, a), InDisk(m, b)), InDisk(m, p));
}

void MergeTilingLines(TFigureModel& m) {
    // The index's tables are kept too.
    thread_local TIndexedRecords indexed;
    MergeRecords(m, indexed);
}

void MergeTilingLinesByScan(TFigureModel& m) {
    TEveryRecord every;
    MergeRecords(m, every);
}

bool CountHyperbolicTiling(const int16_t orders[3], int generations, int pointLimit, int edgeLimit,
                           TTilingCount& count) {
    for (int k = 0; k < 3; ++k)
        if (orders[k] < 2 || orders[k] > MaxTriangleOrder) return false;
    const long p = orders[0], q = orders[1], r = orders[2];
    if (!(q * r + p * r + p * q < p * q * r)) return false;
    TTilingPattern pattern(orders);
    std::vector<int> layer, next;
    if (!pattern.Start(layer)) return false;
    auto over = [&] { return pattern.Vertices() > pointLimit || pattern.Edges() > edgeLimit; };
    for (int g = 0; g < generations && !over(); ++g) {
        next.clear();
        for (int v : layer) {
            if (!pattern.Complete(v, next)) return false;
            if (over()) break;
        }
        layer.swap(next);
    }
    count.points = pattern.Vertices();
    count.edges = pattern.Edges();
    return true;
}

} // namespace kv
