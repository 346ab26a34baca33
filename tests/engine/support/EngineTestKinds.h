#pragma once
// The windows the engine's parameterised fixtures run on: the engine's test double
// and the real plane window. The fixtures hold a TMacWin and reach the rest through
// the free helpers of EngineTestWin.h (AddPointStep, Probe).

#include <algorithm>
#include <functional>
#include <memory>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/support/EngineTestWin.h"
#include "plane/PlaneKinds.h"
#include "plane/support/PlaneTestWin.h"

namespace kvtest {

// The Euclidean plane window with the probe: the test's point step laid over the
// plane rows (in place of the plane's own 121), replays counted, the polyhedra its
// hooks hand to the window recorded.
class TPlaneEngineTestWin : public TPlaneTestWin, public TEngineProbe {
public:
    TPlaneEngineTestWin() : TPlaneTestWin(false) {}

    void ReplayHistory(std::string* listing, int replayFlag) override {
        ++replays;
        TPlaneTestWin::ReplayHistory(listing, replayFlag);
    }
    int16_t BuildPolyhedronFromTables(kv::TExecContext&, const kv::TPolyhedronCall& call,
                                      std::string*) override {
        lastPolyhedron = call;
        ++polyhedra;
        return 0;
    }

protected:
    std::span<const kv::TExecutorRow> KindExecutorRows() const override {
        static const std::vector<kv::TExecutorRow> rows = [] {
            std::vector<kv::TExecutorRow> all;
            for (const kv::TExecutorRow& row : kv::PlaneExecutorRows())
                if (row.type != TestPointStepType) all.push_back(row);
            all.push_back({TestPointStepType, kv::ExecLevelFigrC2Win, &ExecTestPoint});
            return all;
        }();
        return rows;
    }
};

// What the fixtures are given: a window maker and its name.
struct TEngineWindowKind {
    const char* name;
    std::function<std::unique_ptr<kv::TMacWin>()> make;
};

inline constexpr std::string_view PlaneKindName = "PlaneWindow";

inline const TEngineWindowKind EngineTestKinds[] = {
    {"EngineTestWin", [] { return std::make_unique<TEngineTestWin>(); }},
    {PlaneKindName.data(), [] { return std::make_unique<TPlaneEngineTestWin>(); }},
};

// Test parameters print as their name.
inline void PrintTo(const TEngineWindowKind& kind, std::ostream* out) {
    *out << kind.name;
}

inline bool IsPlaneKind(const TEngineWindowKind& kind) {
    return kind.name == PlaneKindName;
}

} // namespace kvtest
