#pragma once
// Shared pieces of the hyperbolic plane tests: the reference table of
// tools/ref_hyperbolic.py, both models as test parameters, and random points.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "kernel/RefTable.h"
#include "view/Hyperbolic.h"

namespace kvtest {

inline std::vector<RefRow> HypRows(const std::string& section) {
    return LoadRefTable("hyperbolic.tsv", section, "view");
}

// Disk rows are section, their half-plane copies section_h.
struct TModelSection {
    kv::THypModel model;
    const char* suffix;
};
inline constexpr TModelSection BothModels[] = {{kv::THypModel::Disk, ""}, {kv::THypModel::HalfPlane, "_h"}};

inline const char* ModelName(kv::THypModel m) {
    return m == kv::THypModel::Disk ? "disk" : "half-plane";
}

inline kv::TVec2 ToModel(kv::THypModel m, kv::TVec2 diskPoint) {
    if (m == kv::THypModel::HalfPlane) kv::DiskToHalfPlane(diskPoint);
    return diskPoint;
}

// Points of the disk within radius 0.85 (at most about 2.5 from the centre),
// where none of the constructions is ill-conditioned.
class TRandomDisk {
public:
    explicit TRandomDisk(unsigned seed) : gen_(seed) {}
    kv::TVec2 Next() {
        std::uniform_real_distribution<long double> u(-0.85L, 0.85L);
        for (;;) {
            kv::TVec2 p(u(gen_), u(gen_));
            if (p.x * p.x + p.y * p.y < 0.85L * 0.85L) return p;
        }
    }
    kv::TVec2 Next(kv::THypModel m) { return ToModel(m, Next()); }
    long double Uniform(long double lo, long double hi) {
        return std::uniform_real_distribution<long double>(lo, hi)(gen_);
    }

private:
    std::mt19937_64 gen_;
};

} // namespace kvtest
