#pragma once
// The library solids' source data (tools/polyhedra) for the tests: file texts, the
// index's rows and every solid read.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "solid/model/LibraryData.h"

namespace kvtest {

inline const std::string LibraryDataDir = std::string(KORVANE_SOURCE_DIR) + "/tools/polyhedra/";

inline std::string LibraryDataText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

inline std::vector<std::string> LibraryTsvFields(const std::string& line) {
    std::vector<std::string> out;
    std::string field;
    std::istringstream in(line);
    while (std::getline(in, field, '\t'))
        out.push_back(field);
    return out;
}

// The rows of index.tsv without its column names.
inline std::vector<std::vector<std::string>> LibraryIndexRows() {
    std::vector<std::vector<std::string>> rows;
    std::ifstream index(LibraryDataDir + "index.tsv");
    std::string line;
    std::getline(index, line);
    while (std::getline(index, line))
        rows.push_back(LibraryTsvFields(line));
    return rows;
}

// Every library solid of the index, read from its file, in index order.
inline std::vector<kv::TLibrarySolid> AllLibrarySolids() {
    std::vector<kv::TLibrarySolid> out;
    for (const auto& row : LibraryIndexRows()) {
        kv::TLibrarySolid s;
        EXPECT_EQ(kv::ReadLibrarySolid(LibraryDataText(LibraryDataDir + "solids/" + row.back()), s), 0)
            << row.back();
        out.push_back(s);
    }
    return out;
}

} // namespace kvtest
