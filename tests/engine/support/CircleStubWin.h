#pragma once
// TEST DOUBLE for the triangle, point and circle commands: the engine's test window
// with the plane window's executors of those commands replaced by recording stubs.
//
// A stub records the step it ran (type, references, texts, variant, whether it was
// the first execution) and answers the code scripted for its type. On a code it
// reserves the points, segments and circles the plane executor would have made;
// otherwise it makes them: new points on a fixed diagonal (the circle by radius
// puts its point at 2 pi n / 10000 about the centre, n in reference 1, radius 1),
// segments from the step's first point to each new point, circles about the step's
// first point (or the first new point) through a new point. A regular polygon
// makes n - 2 points and n lines (n - 1 on an existing side); the Soddy step
// reserves nothing when its first execution fails.
// DoPointByXY records its two texts and adds a point from them as plain numbers.

#include <array>
#include <cmath>
#include <cstdlib>
#include <map>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "engine/support/EngineTestWin.h"

namespace kvtest {

struct TStubCall {
    int16_t type = 0;
    std::array<int16_t, kv::StepRefCount> refs{};
    std::string texts[3];
    uint8_t variant = 0;
    bool firstExecution = false;
};

// What a plane executor makes: points, segments, circles.
struct TStubMakes {
    int16_t type;
    int points, segments, circles;
};

inline constexpr TStubMakes StubMakes[] = {
    {92, 1, 0, 1},  {93, 0, 0, 1},  {94, 1, 0, 1},  {104, 2, 0, 0}, {105, 2, 0, 0}, {106, 1, 0, 0},
    {107, 1, 0, 0}, {118, 3, 0, 1}, {124, 1, 0, 0}, {125, 1, 0, 0}, {126, 1, 0, 0}, {127, 4, 0, 1},
    {128, 1, 0, 0}, {131, 1, 0, 1}, {132, 4, 0, 1}, {133, 3, 0, 3}, {134, 4, 0, 1}, {135, 2, 2, 0},
    {136, 1, 1, 0}, {137, 4, 2, 0}, {149, 2, 4, 0}, {170, 3, 3, 0}, {171, 2, 0, 0}, {172, 2, 0, 0},
    {173, 2, 0, 0}, {174, 2, 0, 0}, {175, 2, 0, 0}, {176, 2, 0, 0}, {177, 2, 0, 0}, {401, 1, 0, 0},
};

class TCircleStubWin : public TEngineTestWin {
public:
    explicit TCircleStubWin(bool hyperbolic = false) : TEngineTestWin(hyperbolic) { Active() = this; }
    ~TCircleStubWin() override {
        if (Active() == this) Active() = nullptr;
    }

    std::map<int16_t, int16_t> codes; // scripted code per step type
    std::vector<TStubCall> calls;
    std::vector<std::pair<std::string, std::string>> xyCalls;
    int16_t xyCode = 0;

    int16_t DoPointByXY(const std::string& x, const std::string& y) override {
        xyCalls.emplace_back(x, y);
        if (xyCode) return xyCode;
        return AddPointStep(std::strtold(x.c_str(), nullptr), std::strtold(y.c_str(), nullptr));
    }

    // The calls of one type.
    std::vector<TStubCall> CallsOf(int16_t type) const {
        std::vector<TStubCall> out;
        for (const TStubCall& c : calls)
            if (c.type == type) out.push_back(c);
        return out;
    }

    static TCircleStubWin*& Active() {
        static TCircleStubWin* active = nullptr;
        return active;
    }

protected:
    std::span<const kv::TExecutorRow> KindExecutorRows() const override {
        static const std::vector<kv::TExecutorRow> rows = [this] {
            std::vector<kv::TExecutorRow> v(TEngineTestWin::KindExecutorRows().begin(),
                                            TEngineTestWin::KindExecutorRows().end());
            // Each stub stands at a level that implements its type.
            const kv::TExecutorTable dispatch;
            for (const TStubMakes& m : StubMakes) {
                const kv::TExecutorTable::TRow* row = dispatch.Find(m.type);
                if (!row || !row->implementers) continue;
                const auto lowest = static_cast<kv::TExecLevel>(row->implementers & -row->implementers);
                v.push_back({m.type, lowest, &Stub});
            }
            return v;
        }();
        return rows;
    }

private:
    static int16_t Stub(kv::TExecContext& ctx, std::string*) {
        TCircleStubWin* w = Active();
        kv::TStep& s = ctx.step;
        TStubMakes makes{s.type, 0, 0, 0};
        for (const TStubMakes& m : StubMakes)
            if (m.type == s.type) makes = m;
        if (w) {
            TStubCall call;
            call.type = s.type;
            std::copy(std::begin(s.refs), std::end(s.refs), call.refs.begin());
            for (int f = 0; f < 3; ++f)
                call.texts[f] = std::string(s.FieldText(f));
            call.variant = s.variant;
            call.firstExecution = ctx.firstExecution;
            w->calls.push_back(call);
        }
        // A regular polygon makes n - 2 points and n lines, one less when AB exists.
        if (s.type == 149 && s.refs[0] >= 3) {
            makes.points = s.refs[0] - 2;
            makes.segments = s.refs[3] >= 0 ? s.refs[0] - 1 : s.refs[0];
        }
        kv::TFigureModel& m = ctx.model;
        const auto scripted = w ? w->codes.find(s.type) : decltype(w->codes)::iterator{};
        if (w && scripted != w->codes.end() && scripted->second != 0) {
            // The Soddy step reserves nothing on its first execution.
            if (!(s.type == 127 && ctx.firstExecution))
                m.ReserveObjects(makes.points, makes.segments, makes.circles, 0, 0);
            return scripted->second;
        }
        const int16_t given = ctx.DefinedPointRef(0);
        const int16_t first = static_cast<int16_t>(m.LastPoint() + 1);
        for (int i = 0; i < makes.points; ++i) {
            kv::TVec2 at(0.25L * (first + i), 0.5L);
            if (s.type == 92 && given >= 0) {
                const kv::Real a = kv::TwoPi * s.refs[1] / 10000;
                at = kv::TVec2(m.points[given].x + std::cos(a), m.points[given].y + std::sin(a));
            }
            if (m.AddPoint(at.x, at.y, -1, -1) < 0) return 4;
        }
        for (int i = 0; i < makes.segments; ++i)
            m.AddSegment(given >= 0 ? given : first,
                         static_cast<int16_t>(first + std::min(i, makes.points - 1)));
        for (int i = 0; i < makes.circles; ++i)
            m.AddCircle(given >= 0 ? given : first,
                        static_cast<int16_t>(first + std::min(i, makes.points - 1)), 360);
        return 0;
    }
};

} // namespace kvtest
