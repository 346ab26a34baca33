#pragma once
// Reading the tables the reference scripts under tools/ write: tab-separated fields,
// bytes outside printable ASCII as \xNN, values compared to 1e-15 relative.

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "kernel/Vec2.h"

namespace kv::test {

inline std::string Unescape(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '\\' || i + 1 >= s.size()) {
            out.push_back(s[i]);
        } else if (s[i + 1] == '\\') {
            out.push_back('\\');
            ++i;
        } else if (s[i + 1] == 'x' && i + 3 < s.size()) {
            out.push_back(static_cast<char>(std::stoi(s.substr(i + 2, 2), nullptr, 16)));
            i += 3;
        }
    }
    return out;
}

inline std::vector<std::string> SplitTabs(const std::string& line) {
    std::vector<std::string> fields;
    std::string field;
    std::istringstream in(line);
    while (std::getline(in, field, '\t'))
        fields.push_back(field);
    if (!line.empty() && line.back() == '\t') fields.emplace_back();
    return fields;
}

inline bool CloseTo(Real a, Real b) {
    return fabsl(a - b) <= 1e-15L * std::max(fabsl(a), fabsl(b));
}

} // namespace kv::test
