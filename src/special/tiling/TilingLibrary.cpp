/*
 * Works out how a tiling patch repeats and how far the view may wander over it, and holds the
 * preset recipes. A type and an angle give a set of translation vectors; those vectors, added to
 * the patch's first point, span the safe box, and the same kind of vectors bring a drifting view
 * centre back towards the origin. The preset table is indexed directly by command number, with its
 * order checked at compile time. The check of hyperbolic groups at the end stands apart and shares
 * no data with the rest.
 */
#include "special/tiling/TilingLibrary.h"
#include "kernel/MessageCodes.h"

#include <algorithm>
#include <cmath>

namespace kv {

namespace {

constexpr Real RootThree = 1.732050807568877293527446341505872367L;
constexpr Real RootTwo = 1.414213562373095048801688724209698079L;

// Point indices the vectors of the patches read.
constexpr int PointA = 0, PointB = 1, PointC = 2, PointD = 3, PointP = 15;

// Six vectors, each the one before turned by a sixth of a turn.
int Hexad(TVec2 first, std::array<TVec2, MaxTilingVectors>& out) {
    out[0] = first;
    for (int k = 1; k < 6; ++k) {
        out[k] = out[k - 1];
        Vec2Rotate(&out[k], Pi80 / 3);
    }
    return 6;
}

// (s, 0), (s, s), and each further one the vector two places before turned by +90°.
int Octad(Real s, std::array<TVec2, MaxTilingVectors>& out) {
    // The result is the eight neighbours of a point in a square lattice of side s,
    // counter-clockwise: (s, 0), (s, s), (0, s), (-s, s) and their opposites.
    out[0] = TVec2(s, 0);
    out[1] = TVec2(s, s);
    for (int k = 2; k < 8; ++k)
        out[k] = TVec2(-out[k - 2].y, out[k - 2].x);
    return 8;
}

} // namespace

// The period cannot be read off the translation vectors. Type 13 gets six vectors that repeat
// every 60°, yet its period is 120°.
Real TilingPeriod(int32_t type) {
    switch (type) {
    case 11:
    case 20:
        return Pi80;
    case 12:
    case 17:
    case 18:
    case 19:
    case 21:
        return Pi80 / 3;
    case 13:
    case 14:
        return 2 * Pi80 / 3;
    case 15:
    case 16:
        return Pi80 / 2;
    default:
        return 0;
    }
}

Real ReduceTiltAngle(Real tilt, int32_t type) {
    const Real p = TilingPeriod(type);
    if (p <= 0 || !std::isfinite(tilt)) return 0;
    // floorl brings negative tilts into 0..p as well, and the upper half is then shifted down by
    // p. With p = 90°, a tilt of 100° gives 10°, 60° gives -30° and -10° stays -10°.
    const Real t1 = tilt - p * floorl(tilt / p);
    return t1 < p / 2 ? t1 : t1 - p;
}

int ComputeTilingVectors(int32_t type, Real angle, std::span<const TVec2> points,
                         std::array<TVec2, MaxTilingVectors>& out) {
    // Clearing first means a reused array keeps no vectors of an earlier type beyond the returned
    // count.
    out.fill(TVec2(0, 0));
    int count = 0;
    switch (type) {
    case 11: {
        const Real h = 2 + RootThree;
        const TVec2 v[] = {{2, 0}, {1, h}, {-1, h}, {-2, 0}, {-1, -h}, {1, -h}};
        std::copy(std::begin(v), std::end(v), out.begin());
        count = 6;
        break;
    }
    case 12:
    case 13:
        count = Hexad(TVec2(4, 0), out);
        break;
    case 14:
        count = Hexad(TVec2(6, 0), out);
        break;
    case 17:
        count = Hexad(TVec2(6 + 2 * RootThree, 0), out);
        break;
    case 18:
        count = Hexad(TVec2(0, 2 + 2 * RootThree), out);
        break;
    case 19:
        count = Hexad(TVec2(0, 4 + 2 * RootThree), out);
        break;
    case 21:
        // The patch was turned (and mirrored) as it was built: its own points give the
        // vector, which the step's angle must not turn again.
        if (points.size() <= PointP) return 0;
        return Hexad(points[PointP] - points[PointA], out);
    case 15:
        count = Octad(2 + 2 * RootTwo, out);
        break;
    case 16:
        count = Octad(2, out);
        break;
    case 20:
        count = Octad(2 + 2 * RootThree, out);
        break;
    case 22:
        if (points.size() <= PointD) return 0;
        // The two diagonals and their opposites. They come from the built points, so the return
        // below skips the rotation, as for type 21.
        out[0] = points[PointC] - points[PointA];
        out[1] = points[PointD] - points[PointB];
        out[2] = points[PointA] - points[PointC];
        out[3] = points[PointB] - points[PointD];
        return 4;
    default:
        return 0;
    }
    for (int k = 0; k < count; ++k)
        Vec2Rotate(&out[k], angle);
    return count;
}

TSafeBox SafeBoxOf(TVec2 a, std::span<const TVec2> vectors) {
    if (vectors.empty()) return {a.x, a.x, a.y, a.y};
    // The box starts from the first translated point, not from a itself, so that a is not counted
    // as one of the corners to enclose.
    TSafeBox box{a.x + vectors[0].x, a.x + vectors[0].x, a.y + vectors[0].y, a.y + vectors[0].y};
    for (const TVec2& v : vectors) {
        box.xmin = std::min(box.xmin, a.x + v.x);
        box.xmax = std::max(box.xmax, a.x + v.x);
        box.ymin = std::min(box.ymin, a.y + v.y);
        box.ymax = std::max(box.ymax, a.y + v.y);
    }
    return box;
}

void ComputeTilingTranslations(TTilingState& state, int32_t type, Real angle, std::span<const TVec2> points) {
    state.type = type;
    state.count = ComputeTilingVectors(type, angle, points, state.vectors);
    const TVec2 a = points.empty() ? TVec2(0, 0) : points[PointA];
    // Only the first count vectors are passed, which keeps the zeroed tail out of the box. A count
    // of 0 shrinks the box to the single point a, and no view fits strictly inside that.
    state.box = SafeBoxOf(a, std::span<const TVec2>(state.vectors.data(), static_cast<size_t>(state.count)));
}

TSafeBox ScaledBox(const TSafeBox& box, Real factor) {
    // Scaling the half-widths leaves the centre fixed: 0..10 with factor 1.4 becomes -2..12.
    const Real cx = (box.xmin + box.xmax) / 2, cy = (box.ymin + box.ymax) / 2;
    const Real hx = (box.xmax - box.xmin) / 2 * factor, hy = (box.ymax - box.ymin) / 2 * factor;
    return {cx - hx, cx + hx, cy - hy, cy + hy};
}

void RecentreView(TVec2& centre, std::span<const TVec2> vectors) {
    Real d = fabsl(centre.x) + fabsl(centre.y);
    for (const TVec2& v : vectors) {
        const Real moved = fabsl(centre.x + v.x) + fabsl(centre.y + v.y);
        // The comparison is strict, so a move that only ties is skipped. From (5, 1), the vector
        // (-4, 4) leaves the distance at 6 and is refused, while (-4, 0) gives (1, 1) at distance
        // 2 and is taken. Each vector is tried once per call, so a centre many translations away
        // comes only part of the way back.
        if (moved < d) {
            centre = centre + v;
            d = moved;
        }
    }
}

bool ViewInsideSafeBox(Real xmin, Real xmax, Real ymin, Real ymax, const TSafeBox& box) {
    return box.xmin < xmin && xmax < box.xmax && box.ymin < ymin && ymax < box.ymax;
}

// --- the presets -------------------------------------------------------------------------

namespace {

// A label is a letter, optionally followed by _0, so "GHIL_0K_0E_0" names six points, not twelve.
constexpr TTilingFill Fills640[] = {{"LMNOTS", 1},  {"CDEFUV", 1}, {"ABCVQR", 24},
                                    {"FGHSTU", 24}, {"OPQVUT", 7}, {"HIJKLS", 7}};
constexpr TTilingFill Fills641[] = {{"ABCDEFGH", 1}, {"FIJG", 4}};
constexpr TTilingFill Fills642[] = {{"ABCDEFGE_0F_0G_0H_0D_0", 1},
                                    {"OPSTUVI_0J_0K_0L_0M_0N_0", 1},
                                    {"JKLMN_0M_0", 24},
                                    {"GHIL_0K_0E_0", 24},
                                    {"XYG_0F_0J_0I_0", 24},
                                    {"ZA_0B_0C_0D_0H_0", 24},
                                    {"MNON_0", 7},
                                    {"IJM_0L_0", 7},
                                    {"F_0E_0K_0J_0", 7},
                                    {"VWXI_0", 7},
                                    {"YZH_0G_0", 7},
                                    {"QRSP", 7}};
constexpr TTilingFill Fills643[] = {{"ABIH", 3}, {"BCDI", 24}, {"DEFI", 3}, {"FGHI", 24}};
constexpr TTilingFill Fills644[] = {{"ABCDXWPQSTUV", 12}, {"EFHIJKLMNOWX", 12}, {"FGH", 7},
                                    {"DEX", 7},           {"OPW", 7},           {"SQR", 7}};
constexpr TTilingFill Fills645[] = {{"ABDMKL", 3}, {"EFGHJM", 3}, {"BCD", 24},
                                    {"DEM", 24},   {"JKM", 24},   {"HIJ", 24}};
constexpr TTilingFill Fills646[] = {{"ABQRST", 8}, {"FGHIJU", 8}, {"BCDQ", 24}, {"DEFU", 24},
                                    {"QUJR", 24},  {"KLSR", 24},  {"SMNT", 24}, {"TOPA", 24},
                                    {"DUQ", 7},    {"RJK", 7},    {"SLM", 7},   {"NOT", 7}};
constexpr TTilingFill Fills647[] = {{"TGHIJO", 3}, {"CDSPQR", 3}, {"BCR", 24}, {"QNR", 24}, {"PLQ", 24},
                                    {"POS", 24},   {"DES", 24},   {"PKL", 24}, {"SOT", 24}, {"JOK", 24},
                                    {"FGT", 24},   {"BAR", 24},   {"QMN", 24}, {"FET", 24}, {"QLM", 1},
                                    {"RAN", 1},    {"EST", 1},    {"KOP", 1}};
constexpr TTilingFill Fills649[] = {{"BONL", 3}, {"ABL", 24}, {"BCO", 24}, {"MNO", 24},
                                    {"NKL", 24}, {"GHMF", 7}, {"HIM", 5},  {"FMO", 5},
                                    {"JKN", 5},  {"CDE", 5},  {"IJNM", 1}, {"EFOC", 1}};
constexpr TTilingFill Fills650[] = {{"BCIJ", 3}, {"DEGH", 3}, {"ABJ", 24},
                                    {"CDH", 24}, {"CHI", 7},  {"EFG", 7}};
constexpr TTilingFill Fills651[] = {{"ABF", 1}, {"CDF", 1}, {"BCF", 7}, {"DEF", 7}};
constexpr TTilingFill Fills652[] = {{"ABCD", 4}, {"CEFD", 1}};

// Rows must stay in command order without gaps, because TilingPresetOf uses the command as an
// index. Presets 647 and 648 share type, vectors and fills, and differ only in the mirror flag and
// the title.
constexpr TTilingPreset Presets[] = {
    {640, 14, false, 801, 10, "QE", 6, "AM", "ABCDEFGHIJKLMNOPQRSTUV", Fills640},
    {641, 15, false, 802, 20, "HC", 20, "BE", "ABCDEFGHIJ", Fills641},
    {642, 17, false, 803, 12, "TJ", 10, "B_0P", "A-N_0", Fills642},
    {643, 16, false, 804, 16, "AC", 16, "AG", "ABCDEFGHI", Fills643},
    {644, 19, false, 805, 6, "TH", 10, "AQ", "ABCDEFGHIJKLMNOPQRSTUVWX", Fills644},
    {645, 12, false, 806, 16, "KE", 10, "AI", "ABCDEFGHIJKLM", Fills645},
    {646, 18, false, 807, 6, "NF", 10, "LA", "ABCDEFGHIJKLMNOPQRSTU", Fills646},
    {647, 21, true, 809, 12, "MB", 10, "MH", "ABCDEFGHIJKLMNOPQRST", Fills647},
    {648, 21, false, 808, 12, "MB", 10, "MH", "ABCDEFGHIJKLMNOPQRST", Fills647},
    {649, 20, false, 810, 10, "AD", 10, "AJ", "ABCDEFGHIJKLMNO", Fills649},
    {650, 11, false, 811, 22, "JB", 6, "AG", "ABCDEFGHIJ", Fills650},
    {651, 13, false, 812, 20, "FC", 14, "AE", "ABCDEF", Fills651},
    {652, 22, false, 800, 20, "DB", 12, "AF", "ABCDEF", Fills652},
};
static_assert(std::size(Presets) == PresetCount);

// Evaluated by the compiler, so a misplaced or incomplete row stops the build. The size tests on
// first and second count characters, not labels.
constexpr bool PresetsSound() {
    for (int i = 0; i < PresetCount; ++i) {
        const TTilingPreset& p = Presets[i];
        if (p.command != FirstPresetCommand + i || !IsTilingPatchType(p.type) || p.n < 1 || p.m < 1)
            return false;
        if (p.fills.empty() || p.patch.empty() || p.first.size() < 2 || p.second.size() < 2) return false;
    }
    return true;
}
static_assert(PresetsSound());

} // namespace

std::span<const TTilingPreset> TilingPresets() {
    return Presets;
}

const TTilingPreset* TilingPresetOf(int command) {
    if (command < FirstPresetCommand || command > LastPresetCommand) return nullptr;
    return &Presets[command - FirstPresetCommand];
}

int TilingRowFactor(int i) {
    const int f = i / 2 + 1;
    return i % 2 == 0 ? f : -f;
}

int TilingColumnFactor(int i) {
    // The factors for i = 1, 2, 3, 4 add up to 1, -1, 2, -2, the same sequence TilingRowFactor
    // gives directly.
    return i % 2 == 1 ? i : -i;
}

// The angle test is multiplied through by p q r to stay in exact integers. (2, 3, 6) gives 18 <=
// 18 and is refused as flat; (2, 3, 7) gives 21 against 20 and passes.
THyperbolicGroupCheck CheckHyperbolicGroup(int p, int q, int r) {
    for (int v : {p, q, r})
        if (v < 2 || v > 9) return {CodeOutOfRange, 0};
    // The angle sum pi (1/p + 1/q + 1/r) must stay below pi.
    if (q * r * (p - 1) <= p * (q + r)) return {CodeInconsistent, 0};
    const int s = q + r;
    // The size limits treat p apart from q and r, so the order of the arguments matters: (2, 9, 9)
    // is refused with s = 18, while (9, 2, 9) passes with s = 11.
    if ((p > 7 && s > 12) || (p == 7 && s > 13) || (p == 6 && s > 14) || (p < 6 && s > 15))
        return {CodeOutOfRange, 0};
    int16_t depth = 2;
    // Smaller groups get a greater depth. The first match wins: (3, 3, 4) has s = 7 and fits both
    // tests, but gets 4, not 3.
    if ((p == 2 && s < 13) || (p == 3 && s < 9))
        depth = 4;
    else if (p < 7 && s < 8)
        depth = 3;
    return {0, depth};
}

} // namespace kv
