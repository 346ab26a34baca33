#pragma once
// TEST DOUBLE for the triangle, point and circle commands: the stubbed plane window
// with the further executors these commands call.
//
// Besides the rows of TStubPlaneWin: the circle by radius (92), which puts its point
// at 2 pi n / 10000 about the centre (n in reference 1, radius 1); the arcs (93, 94);
// the Soddy circles (127), which claim nothing when their first execution fails; the
// regular polygon on a segment (149), which claims n - 2 points and n lines (n - 1
// when reference 3 names the existing side); the polar triangle (170).
// The point by typed coordinates (the kind's row of DialogPointByXY, which the paste
// of points runs) records its two texts and adds a point from them as plain numbers.

#include <cmath>
#include <cstdlib>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/support/StubPlaneWin.h"

namespace kvtest {

inline constexpr TStubRow CircleStubRows[] = {
    {92, 1, 0, 1}, {93, 0, 0, 1}, {94, 1, 0, 1}, {127, 0, 0, 0}, {149, 0, 0, 0}, {170, 3, 3, 0},
};

class TCircleStubWin : public TStubPlaneWin {
public:
    explicit TCircleStubWin(bool hyperbolic = false) : TStubPlaneWin(CircleStubRows, hyperbolic) {
        LayStubDialogs(TestKind().dialogs);
        SetAction(92, [this](kv::TExecContext& ctx) {
            kv::TFigureModel& m = ctx.model;
            const int16_t centre = ctx.DefinedPointRef(0);
            if (centre >= 0 && m.LastPoint() >= 0) {
                const kv::Real a = kv::TwoPi * ctx.step.refs[1] / 10000;
                m.points[m.LastPoint()] =
                    kv::TVec2(m.points[centre].x + std::cos(a), m.points[centre].y + std::sin(a));
            }
            return CodeOf(92);
        });
        SetAction(127, [this](kv::TExecContext& ctx) {
            const int16_t code = CodeOf(127);
            if (code == 0 || !ctx.firstExecution) Claim(ctx, 4, 0, 1);
            return code;
        });
        SetAction(149, [this](kv::TExecContext& ctx) {
            const int n = std::max<int>(ctx.step.refs[0], 3);
            Claim(ctx, n - 2, ctx.step.refs[3] >= 0 ? n - 1 : n, 0);
            return CodeOf(149);
        });
    }

    // Every later run of the type returns `code` (0: success again).
    void SetStubCode(int16_t type, int16_t code) {
        SetCode(type, code);
        codes_[type] = code;
    }
    void ClearStubCodes() {
        for (auto& [type, code] : codes_)
            SetCode(type, 0);
        codes_.clear();
    }
    // The runs of one type.
    std::vector<TStubRun> RunsOfType(int16_t type) const {
        std::vector<TStubRun> out;
        for (const TStubRun& r : Runs())
            if (r.step.type == type) out.push_back(r);
        return out;
    }

    std::vector<std::pair<std::string, std::string>> xyCalls;
    int16_t xyCode = 0;

    int16_t PointByXY(const std::string& x, const std::string& y) {
        xyCalls.emplace_back(x, y);
        if (xyCode) return xyCode;
        return AddPointStep(std::strtold(x.c_str(), nullptr), std::strtold(y.c_str(), nullptr));
    }

private:
    // The engine's rows with the point by coordinates laid over them.
    // Laid over the engine's rows in the test window's value.
    static void LayStubDialogs(kv::TDialogCommandTable& dialogs) {
        dialogs.On(kv::DialogPointByXY, [](kv::TCommandTarget& t, const kv::TDialogArgs& a) {
            return static_cast<TCircleStubWin&>(t).PointByXY(a.texts[0], a.texts[1]);
        });
    }
    int16_t CodeOf(int16_t type) const {
        auto it = codes_.find(type);
        return it == codes_.end() ? int16_t{0} : it->second;
    }
    // Claims as the rows do: points defined, on the x axis.
    static void Claim(kv::TExecContext& ctx, int points, int segments, int circles) {
        kv::TFigureModel& m = ctx.model;
        const int first = m.LastPoint() + 1;
        m.ReserveObjects(points, segments, circles, 0, 0);
        for (int i = first; i <= m.LastPoint(); ++i) {
            m.defined[i] = 1;
            m.points[i] = kv::TVec2(static_cast<kv::Real>(i), 0);
        }
    }

    std::map<int16_t, int16_t> codes_;
};

} // namespace kvtest
