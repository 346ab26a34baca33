#pragma once
// The headless plane window with steps of any shape (references beyond the sixth,
// style triples, the variant flag), the history listing, and the hyperbolic
// measures of the tests taken from textbook closed forms rather than the kernel.

#include <cmath>
#include <string>
#include <vector>

#include "kernel/Codepage.h"
#include "kernel/RefTable.h"
#include "plane/support/PlaneTestWin.h"
#include "view/Hyperbolic.h"

namespace kvtest {

class TPlaneStepWin : public TPlaneTestWin {
public:
    using TPlaneTestWin::TPlaneTestWin;

    // Runs the step as a first execution, with its description (in UTF-8) when asked, and
    // commits it: the executor's code (the step is dropped on a code, the reserved
    // slots stay).
    int16_t Run(const kv::TStep& step, std::string* description = nullptr) {
        History().BeginStep(step);
        const bool old = FirstExecution();
        SetFirstExecution(true);
        const int16_t code = ExecuteStepOf(History().Pending(), description);
        SetFirstExecution(old);
        if (description) *description = kv::Cp1252ToUtf8(*description);
        if (code != 0) {
            History().DropPending();
            return code;
        }
        return CommitStep();
    }
    // The history listing: a replay of every step into fresh tables, with descriptions
    // (points put straight into the tables do not come back).
    std::string Listing() {
        std::string text;
        ReplayHistory(&text, 0);
        return text;
    }
    void Replay() { ReplayHistory(nullptr, 0); }
};

// A step with references at any place: pairs of (index, value).
inline kv::TStep MakeStep(int16_t type, std::initializer_list<std::pair<int, int16_t>> refs,
                          std::string_view text1 = {}, std::string_view text2 = {},
                          std::string_view text3 = {}) {
    kv::TStep s(type);
    for (const auto& [k, v] : refs)
        s.refs[k] = v;
    s.SetTexts(text1, text2, text3);
    return s;
}
// References 0.. in order.
inline kv::TStep MakeStep(int16_t type, std::initializer_list<int16_t> refs, std::string_view text1 = {},
                          std::string_view text2 = {}, std::string_view text3 = {}) {
    kv::TStep s(type);
    int k = 0;
    for (int16_t v : refs)
        s.refs[k++] = v;
    s.SetTexts(text1, text2, text3);
    return s;
}

// --- independent hyperbolic measures ---------------------------------------------------

// cosh of the distance: disk 1 + 2|p-q|^2 / ((1-|p|^2)(1-|q|^2)); half-plane
// 1 + |p-q|^2 / (2 p.y q.y).
inline kv::Real CoshDistance(bool halfPlane, kv::TVec2 p, kv::TVec2 q) {
    const kv::Real dx = p.x - q.x, dy = p.y - q.y, d2 = dx * dx + dy * dy;
    if (halfPlane) return 1 + d2 / (2 * p.y * q.y);
    return 1 + 2 * d2 / ((1 - p.x * p.x - p.y * p.y) * (1 - q.x * q.x - q.y * q.y));
}
inline kv::Real Distance(bool halfPlane, kv::TVec2 p, kv::TVec2 q) {
    return acoshl(CoshDistance(halfPlane, p, q));
}
// The angle at V of the triangle PVQ, from the hyperbolic law of cosines.
inline kv::Real AngleAt(bool halfPlane, kv::TVec2 p, kv::TVec2 v, kv::TVec2 q) {
    const kv::Real a = Distance(halfPlane, v, p), b = Distance(halfPlane, v, q);
    const kv::Real c = CoshDistance(halfPlane, p, q);
    const kv::Real cosine = (coshl(a) * coshl(b) - c) / (sinhl(a) * sinhl(b));
    return acosl(std::clamp(cosine, kv::Real{-1}, kv::Real{1}));
}
// Whether three points lie on one geodesic: the largest distance is the sum of the
// other two.
inline kv::Real CollinearDefect(bool halfPlane, kv::TVec2 a, kv::TVec2 b, kv::TVec2 c) {
    const kv::Real ab = Distance(halfPlane, a, b), bc = Distance(halfPlane, b, c),
                   ca = Distance(halfPlane, c, a);
    return std::max({ab, bc, ca}) * 2 - (ab + bc + ca);
}

// Rows of tools/ref_plane_constructions.py.
inline std::vector<RefRow> PlaneRefRows(const std::string& section) {
    return LoadRefTable("plane_constructions.tsv", section, "plane");
}

// Plane vector arithmetic of the tests.
inline kv::Real Dist(kv::TVec2 a, kv::TVec2 b) {
    return hypotl(a.x - b.x, a.y - b.y);
}
inline kv::Real Dot(kv::TVec2 a, kv::TVec2 b) {
    return a.x * b.x + a.y * b.y;
}
inline kv::Real Cross(kv::TVec2 a, kv::TVec2 b) {
    return a.x * b.y - a.y * b.x;
}
// Disk points carried to the half-plane by the Cayley map when asked.
inline kv::TVec2 InModel(bool halfPlane, kv::TVec2 p) {
    if (halfPlane) kv::DiskToHalfPlane(p);
    return p;
}

} // namespace kvtest
