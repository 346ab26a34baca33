#pragma once
// Reads a reference table written by a script under tools/: one row per line,
// a name then numbers separated by tabs; '#' starts a comment line.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#define EXPECT_NEAR_L(a, b, tol) EXPECT_PRED_FORMAT3(::kvtest::NearL, a, b, tol)

namespace kvtest {

// EXPECT_NEAR compares in double precision; the kernel's results need the
// full 64-bit mantissa of the extended reals.
inline ::testing::AssertionResult NearL(const char* ea, const char* eb, const char*, long double a,
                                        long double b, long double tol) {
    if (fabsl(a - b) <= tol) return ::testing::AssertionSuccess();
    char text[200];
    std::snprintf(text, sizeof text, " = %.21Lg, %s = %.21Lg, difference %.3Lg > %.3Lg", a, eb, b,
                  fabsl(a - b), tol);
    return ::testing::AssertionFailure() << ea << text;
}

class RefTable {
public:
    explicit RefTable(const std::string& path) {
        std::ifstream in(path);
        ok_ = static_cast<bool>(in);
        std::string line;
        while (std::getline(in, line)) {
            if (line.empty() || line[0] == '#') continue;
            std::istringstream fields(line);
            std::string name, cell;
            std::getline(fields, name, '\t');
            std::vector<long double> values;
            while (std::getline(fields, cell, '\t'))
                values.push_back(std::strtold(cell.c_str(), nullptr));
            rows_[name] = values;
        }
    }
    bool ok() const { return ok_; }
    // The row's numbers; an empty list (and a test failure) when it is missing.
    const std::vector<long double>& Row(const std::string& name) const {
        static const std::vector<long double> none;
        auto it = rows_.find(name);
        if (it == rows_.end()) {
            ADD_FAILURE() << "reference row missing: " << name;
            return none;
        }
        return it->second;
    }

private:
    bool ok_ = false;
    std::map<std::string, std::vector<long double>> rows_;
};

inline const RefTable& SpaceSphereTable() {
    static const RefTable table(std::string(KORVANE_TEST_DATA) + "/space_sphere.tsv");
    return table;
}

} // namespace kvtest
