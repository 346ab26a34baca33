#pragma once
// Reads the reference tables that the mpmath scripts under tools/ write:
// "section <TAB> name <TAB> inputs ... <TAB> | <TAB> expected ...".

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iomanip>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "kernel/Vec2.h"
#include "kernel/Vec3.h"

namespace kvtest {

struct RefRow {
    std::string name;
    std::vector<long double> in, out;
    kv::TVec2 In(size_t i) const { return {in.at(i), in.at(i + 1)}; }
    kv::TVec2 Out(size_t i) const { return {out.at(i), out.at(i + 1)}; }
};

// The reference tables that several kernel test files read.
inline constexpr const char* PlaneTable = "plane.tsv";
inline constexpr const char* SphereTable = "sphere.tsv";
inline constexpr const char* SpaceSphereTable = "space_sphere.tsv";

// folder: the test folder whose data/ holds the table.
inline std::vector<RefRow> LoadRefTable(const std::string& file, const std::string& section,
                                        const std::string& folder = "kernel") {
    std::vector<RefRow> rows;
    std::ifstream in(std::string(KORVANE_SOURCE_DIR) + "/tests/" + folder + "/data/" + file);
    EXPECT_TRUE(in.good()) << "missing table " << file;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string field, sec;
        std::getline(fields, sec, '\t');
        if (sec != section) continue;
        RefRow row;
        std::getline(fields, row.name, '\t');
        bool expected = false;
        while (std::getline(fields, field, '\t')) {
            if (field == "|") {
                expected = true;
                continue;
            }
            (expected ? row.out : row.in).push_back(std::strtold(field.c_str(), nullptr));
        }
        rows.push_back(row);
    }
    EXPECT_FALSE(rows.empty()) << "no rows for " << section;
    return rows;
}

// Agreement within rel times the size of the expected value (at least 1).
inline ::testing::AssertionResult Near(long double got, long double want, long double rel = 1e-15L) {
    long double tol = rel * std::fmax(1.0L, std::fabs(want));
    if (std::fabs(got - want) <= tol) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << std::setprecision(21) << got << " differs from " << want << " by more than " << tol;
}
inline ::testing::AssertionResult Near(kv::TVec2 got, kv::TVec2 want, long double rel = 1e-15L) {
    auto x = Near(got.x, want.x, rel);
    if (!x) return x << " (x)";
    auto y = Near(got.y, want.y, rel);
    if (!y) return y << " (y)";
    return ::testing::AssertionSuccess();
}

inline ::testing::AssertionResult Near(kv::TVec3 got, kv::TVec3 want, long double rel = 1e-15L) {
    for (auto [g, w, axis] : {std::tuple{got.x, want.x, 'x'}, {got.y, want.y, 'y'}, {got.z, want.z, 'z'}}) {
        auto r = Near(g, w, rel);
        if (!r) return r << " (" << axis << ")";
    }
    return ::testing::AssertionSuccess();
}

// EXPECT_TRUE(Near(...)) that also names the two compared expressions.
#define EXPECT_NEAR_XL(got, want, rel) EXPECT_TRUE(::kvtest::Near(got, want, rel)) << #got << " vs " << #want

inline bool Finite(kv::TVec2 p) {
    return std::isfinite(p.x) && std::isfinite(p.y);
}
inline bool Finite(kv::TVec3 p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

// The three table values from index i as a space vector.
inline kv::TVec3 At(const std::vector<long double>& values, size_t i) {
    return {values.at(i), values.at(i + 1), values.at(i + 2)};
}

// Each coordinate as Near() with rel = tol.
inline void ExpectNear3(kv::TVec3 got, kv::TVec3 want, long double tol = 1e-17L) {
    EXPECT_NEAR_XL(got.x, want.x, tol);
    EXPECT_NEAR_XL(got.y, want.y, tol);
    EXPECT_NEAR_XL(got.z, want.z, tol);
}

inline kv::TVec3 Unit(kv::TVec3 v) {
    kv::Vec3Normalize(v);
    return v;
}

} // namespace kvtest
