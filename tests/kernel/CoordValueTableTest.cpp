#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "kernel/CoordValueTable.h"

using namespace kv;

TEST(CoordValueTable, EntriesMatchTheirClosedForms) {
    std::ifstream in(std::string(KORVANE_SOURCE_DIR) + "/tests/kernel/data/coord_values.tsv");
    ASSERT_TRUE(in) << "reference table missing";
    std::string line;
    int rows = 0;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream ss(line);
        int index;
        std::string text;
        ss >> index >> text;
        long double exact = std::strtold(text.c_str(), nullptr);
        double stored = static_cast<double>(CoordValueTable[index]);
        // Every entry is a double value: widening must be exact.
        EXPECT_EQ(static_cast<long double>(stored), CoordValueTable[index]) << index;
        double nearest = static_cast<double>(exact);
        double ulp = std::nextafter(nearest, INFINITY) - nearest;
        EXPECT_LE(std::fabs(stored - nearest), 4 * ulp) << "entry " << index;
        ++rows;
    }
    EXPECT_EQ(rows, 146); // every entry with a closed form
}

TEST(CoordValueTable, CodesAndSigns) {
    EXPECT_EQ(CoordValue(0), 0);
    EXPECT_EQ(CoordValue(-0), 0);
    EXPECT_EQ(CoordValue(23), 1);
    EXPECT_EQ(CoordValue(-23), -1);
    EXPECT_EQ(CoordValue(-1), -static_cast<long double>(M_SQRT2));
    EXPECT_NEAR(CoordValue(468), 6 + 3 * 1.7320508075688772935L, 1e-15L);
    EXPECT_EQ(CoordValue(-468), -CoordValue(468));
    EXPECT_EQ(CoordValueTable[29], CoordValueTable[31]);
    EXPECT_EQ(CoordValue(104), static_cast<long double>(6.04));

    const int16_t codes[] = {1, -23, 0, 438};
    long double values[4];
    CoordValues(codes, 4, values);
    EXPECT_EQ(values[1], -1);
    EXPECT_EQ(values[3], 2);
}

TEST(CoordValueTable, LargestEntryAndNonNegative) {
    int largest = 0;
    for (int i = 0; i < CoordValueCount; ++i) {
        if (!CoordValueKnown(i)) continue;
        EXPECT_GE(CoordValueTable[i], 0) << i;
        if (CoordValueTable[i] > CoordValueTable[largest]) largest = i;
    }
    EXPECT_EQ(largest, 457); // 7 + 6 sqrt3
}

TEST(CoordValueTable, EveryEntryIsKnownAndOnlyThose) {
    // The library solids' coordinates fill the entries no closed form names: no NaN is left.
    for (int i = 0; i < CoordValueCount; ++i)
        EXPECT_TRUE(CoordValueKnown(i)) << i;
    EXPECT_FALSE(CoordValueKnown(469));
    EXPECT_FALSE(CoordValueKnown(-1));
}

// Every entry is the double nearest to the library data's 40-digit value; the entries the
// tilings and the spherical tessellations use are closed forms, checked above, and the
// data must agree with them too.
TEST(CoordValueTable, EveryEntryIsTheLibraryDataValue) {
    std::ifstream in(std::string(KORVANE_SOURCE_DIR) + "/tools/polyhedra/coord_values.tsv");
    ASSERT_TRUE(in) << "library value table missing";
    std::string line;
    int rows = 0;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#' || line.rfind("index", 0) == 0) continue;
        std::istringstream ss(line);
        int index = -1;
        std::string text;
        ss >> index >> text;
        ASSERT_EQ(index, rows) << line;
        EXPECT_EQ(CoordValueTable[index], static_cast<long double>(std::strtod(text.c_str(), nullptr)))
            << index;
        ++rows;
    }
    EXPECT_EQ(rows, CoordValueCount);
    // Pairs the library's codes rely on being equal.
    EXPECT_EQ(CoordValueTable[281], CoordValueTable[289]);
    EXPECT_EQ(CoordValueTable[285], CoordValueTable[305]);
}
