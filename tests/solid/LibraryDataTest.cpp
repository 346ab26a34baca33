// The reader of the library solids' source text: every one of the 116 files reads
// with the counts, faces by size and volume that index.tsv lists, and agrees with the
// landed library list (step type, name string, chiral and colour flags); damaged
// texts are refused with the code that names the damage and leave the record empty.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/exec/Dispatch.h"
#include "kernel/CoordValueTable.h"
#include "kernel/MessageCodes.h"
#include "kernel/Vec3.h"
#include "platform/Resources.h"
#include "solid/model/LibraryData.h"
#include "solid/model/LibraryTables.h"
#include "support/LibrarySolids.h"

using namespace kv;
using kvtest::AllLibrarySolids;
using kvtest::LibraryDataDir;
using kvtest::LibraryDataText;
using kvtest::LibraryTsvFields;

namespace {

// Volume by the divergence theorem over the face table: positive only when every
// face runs counter-clockwise seen from outside.
long double LibraryDataVolume(const TLibrarySolid& s) {
    long double six = 0;
    size_t k = 2;
    for (int f = 0; f < s.nf; ++f) {
        const int n = s.faceTable[k];
        const TVec3 a = s.vertices[s.faceTable[k + 1] - 1];
        for (int j = 1; j + 1 < n; ++j)
            six +=
                Vec3Triple(a, s.vertices[s.faceTable[k + 1 + j] - 1], s.vertices[s.faceTable[k + 2 + j] - 1]);
        k += n + 1;
    }
    return six / 6;
}

// "3:4 4:1" -> {3: 4, 4: 1}, from the face table.
std::string LibraryDataFacesBySize(const TLibrarySolid& s) {
    std::map<int, int> sizes;
    for (size_t k = 2; k < s.faceTable.size(); k += s.faceTable[k] + 1)
        ++sizes[s.faceTable[k]];
    std::string out;
    for (auto [size, count] : sizes)
        out += (out.empty() ? "" : " ") + std::to_string(size) + ":" + std::to_string(count);
    return out;
}

TEST(LibraryData, EverySolidReadsAsItsIndexRowSays) {
    std::ifstream index(LibraryDataDir + "index.tsv");
    ASSERT_TRUE(index.good());
    std::string line;
    std::getline(index, line); // column names
    int rows = 0;
    while (std::getline(index, line)) {
        const auto c = LibraryTsvFields(line);
        ASSERT_EQ(c.size(), 14u) << line;
        SCOPED_TRACE(c[13]);
        TLibrarySolid s;
        ASSERT_EQ(ReadLibrarySolid(LibraryDataText(LibraryDataDir + "solids/" + c[13]), s), 0);
        EXPECT_EQ(s.index, rows);
        EXPECT_EQ(s.index, std::stoi(c[0]));
        EXPECT_EQ(s.type, std::stoi(c[1]));
        EXPECT_EQ(s.nameId, std::stoi(c[2]));
        EXPECT_EQ(s.name, c[3]);
        EXPECT_EQ(s.johnson, std::stoi(c[5]));
        EXPECT_EQ(s.nv, std::stoi(c[6]));
        EXPECT_EQ(s.ne, std::stoi(c[7]));
        EXPECT_EQ(s.nf, std::stoi(c[8]));
        EXPECT_EQ(LibraryDataFacesBySize(s), c[9]);
        ASSERT_EQ(s.vertices.size(), static_cast<size_t>(s.nv));
        ASSERT_EQ(s.vertexTable.size(), static_cast<size_t>(1 + 3 * s.nv));
        EXPECT_EQ(s.faceTable[0], s.nv);
        EXPECT_EQ(s.faceTable[1], s.nf);
        const long double volume = std::stold(c[10]);
        EXPECT_NEAR(LibraryDataVolume(s), volume, 1e-12L * volume);
        EXPECT_NEAR(s.volume, volume, 1e-12L * volume);

        // The library list the dispatcher and the menu use is the same solid's.
        const TPolyhedronEntry* entry = FindPolyhedron(s.type);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->nameId, s.nameId);
        EXPECT_EQ((entry->flags & PolyhedronChiral) != 0, s.chiral);
        EXPECT_EQ((entry->flags & PolyhedronNoColours) != 0, !s.colourRuns);
        ++rows;
    }
    EXPECT_EQ(rows, PolyhedronCount);
}

// The compiled tables are the data's: the same codes and faces, the type the list
// dispatches, and codes that decode to the exact coordinates to the double's rounding.
TEST(LibraryData, CompiledTablesAreTheData) {
    const auto solids = AllLibrarySolids();
    ASSERT_EQ(solids.size(), static_cast<size_t>(PolyhedronCount));
    for (const TLibrarySolid& s : solids) {
        SCOPED_TRACE(s.index);
        const TLibrarySolidTables& t = LibrarySolidTables[s.index];
        EXPECT_EQ(PolyLibCodes[s.index], s.type);
        EXPECT_TRUE(std::vector<int16_t>(t.vertices.begin(), t.vertices.end()) == s.vertexTable);
        EXPECT_TRUE(std::vector<int16_t>(t.faces.begin(), t.faces.end()) == s.faceTable);
        for (int v = 0; v < s.nv; ++v) {
            const long double xyz[3] = {s.vertices[v].x, s.vertices[v].y, s.vertices[v].z};
            for (int k = 0; k < 3; ++k) {
                const long double decoded = CoordValue(t.vertices[1 + 3 * v + k]);
                EXPECT_NEAR(decoded, xyz[k], 2.3e-16L * std::max(1.0L, std::fabs(xyz[k])))
                    << "vertex " << v + 1;
            }
        }
        // The scale value is a half-size of the placement box: positive.
        EXPECT_GT(CoordValue(t.vertices[0]), 0);
    }
}

struct TLibraryRunsCase {
    int index;
    std::vector<int16_t> runs; // without the closing pair; empty for none
};

// Colour runs: one colour per face size (pentagons "rubro" 4, hexagons "branco" 1,
// triangles "amarelo" 3, squares "azul claro" 11, octagons "kiwi" 5, decagons "roxo" 13),
// one run per star face with parallel star faces alike, none for the regular solids
// and the rhombic dodecahedron.
TEST(LibraryData, ColourRunsFollowTheFaces) {
    const TLibraryRunsCase cases[] = {
        {0, {}},
        {1, {}},
        {4, {}},
        {115, {}},
        {5, {12, 4, 20, 1}},        // truncated icosahedron
        {22, {4, 3, 1, 11}},        // square pyramid
        {11, {8, 3, 6, 5}},         // truncated cube
        {12, {20, 3, 12, 13}},      // truncated dodecahedron
        {14, {12, 11, 8, 1, 6, 5}}, // truncated cuboctahedron
    };
    for (const TLibraryRunsCase& c : cases) {
        SCOPED_TRACE(c.index);
        const TSolidColorRuns runs = LibrarySolidTables[c.index].colourRuns;
        if (c.runs.empty()) {
            EXPECT_TRUE(runs.empty());
            continue;
        }
        ASSERT_EQ(runs.size(), c.runs.size() + 2);
        EXPECT_TRUE(std::vector<int16_t>(runs.begin(), runs.end() - 2) == c.runs);
        EXPECT_EQ(runs[runs.size() - 2], 0);
    }
    // Every run table covers its solid's faces exactly, with palette colours.
    for (int i = 0; i < PolyhedronCount; ++i) {
        const TSolidColorRuns runs = LibrarySolidTables[i].colourRuns;
        if (runs.empty()) continue;
        int covered = 0;
        size_t k = 0;
        for (; k + 1 < runs.size() && runs[k] > 0; k += 2) {
            covered += runs[k];
            EXPECT_GE(runs[k + 1], 0) << i;
            EXPECT_LE(runs[k + 1], 24) << i;
        }
        EXPECT_EQ(k + 2, runs.size()) << i;
        EXPECT_EQ(covered, LibrarySolidTables[i].faces[1]) << i;
    }
}

// A star solid's runs colour whole star faces (the data keeps each star face's
// triangles together), and two star faces share a colour exactly when they are parallel.
TEST(LibraryData, StarFacesGetOneColourPerDirection) {
    const struct {
        int index;
        int group; // triangles per star face
    } cases[] = {{18, 5}, {19, 9}, {20, 5}, {21, 5}, {114, 3}};
    const auto solids = AllLibrarySolids();
    ASSERT_EQ(solids.size(), static_cast<size_t>(PolyhedronCount));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        const TLibrarySolid& s = solids[c.index];
        const TSolidColorRuns runs = LibrarySolidTables[c.index].colourRuns;
        const int starFaces = s.nf / c.group;
        ASSERT_EQ(runs.size(), static_cast<size_t>(2 * starFaces + 2));
        std::vector<TVec3> normals;
        for (int f = 0; f < starFaces; ++f) {
            EXPECT_EQ(runs[2 * f], c.group);
            // The first triangle of star face f: its entry in the face table.
            const int16_t* tri = &s.faceTable[2 + 4 * c.group * f];
            ASSERT_EQ(tri[0], 3);
            TVec3 n = Vec3Cross(s.vertices[tri[2] - 1] - s.vertices[tri[1] - 1],
                                s.vertices[tri[3] - 1] - s.vertices[tri[1] - 1]);
            ASSERT_TRUE(Vec3Normalize(n));
            normals.push_back(n);
        }
        for (int a = 0; a < starFaces; ++a)
            for (int b = a + 1; b < starFaces; ++b) {
                const bool parallel = std::fabs(std::fabs(Vec3Dot(normals[a], normals[b])) - 1) < 1e-12L;
                EXPECT_EQ(runs[2 * a + 1] == runs[2 * b + 1], parallel) << a << " " << b;
            }
    }
}

// The tetrahedron's file with one line replaced (or, when `to` is empty, removed).
std::string DamagedTetrahedron(const std::string& from, const std::string& to) {
    std::string text = LibraryDataText(LibraryDataDir + "solids/000-tetrahedron.txt");
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

struct TLibraryDamage {
    const char* what;
    const char* from;
    const char* to;
    int16_t code;
};

TEST(LibraryData, DamagedTextIsRefusedWithItsCode) {
    const TLibraryDamage cases[] = {
        {"vertex count beyond the point table", "nv 4\n", "nv 7879\n", CodeOutOfRange},
        {"vertex count too small for a solid", "nv 4\n", "nv 3\n", CodeOutOfRange},
        {"vertex count larger than the v lines", "nv 4\n", "nv 5\n", CodeInconsistent},
        {"face count beyond the face table", "nf 4\n", "nf 1002\n", CodeOutOfRange},
        {"negative face count", "nf 4\n", "nf -4\n", CodeOutOfRange},
        {"count that is not a number", "nf 4\n", "nf four\n", CodeCannotUnderstand},
        {"count with trailing junk", "nf 4\n", "nf 4x\n", CodeCannotUnderstand},
        {"count with overflow", "nv 4\n", "nv 99999999999999999999999\n", CodeCannotUnderstand},
        {"index beyond the library", "index 0\n", "index 116\n", CodeOutOfRange},
        {"name string of another index", "\nstring 1000\n", "\nstring 1001\n", CodeInconsistent},
        {"index given twice", "type 316\n", "type 316\nindex 0\n", CodeInconsistent},
        {"no vertex count before the v lines", "nv 4\n", "", CodeMissingData},
        {"no name", "name tetraedro regular\n", "", CodeMissingData},
        {"no end mark", "end\n", "", CodeMissingData},
        {"no scale code", "scale_code 27\n", "", CodeMissingData},
        {"one v line too many", "f 3 1 3 2\n", "v 0 0 0\nf 3 1 3 2\n", CodeInconsistent},
        {"v line with two coordinates",
         "v -0.3535533905932737622004221810524245196424 -0.3535533905932737622004221810524245196424 0.",
         "v -0.3 0.", CodeCannotUnderstand},
        {"coordinate not a number", "v -0.3535533905932737622004221810524245196424 ", "v nan ",
         CodeCannotUnderstand},
        {"coordinate far outside any solid", "v -0.3535533905932737622004221810524245196424 ", "v -1e400 ",
         CodeOutOfRange},
        {"face of two vertices", "f 3 1 4 3\n", "f 2 1 4\n", CodeOutOfRange},
        {"face beyond the face record", "f 3 1 4 3\n", "f 25 1 4 3\n", CodeOutOfRange},
        {"face count larger than its numbers", "f 3 1 4 3\n", "f 4 1 4 3\n", CodeInconsistent},
        {"face count smaller than its numbers", "f 3 1 4 3\n", "f 3 1 4 3 2\n", CodeInconsistent},
        {"vertex number 0", "f 3 1 4 3\n", "f 3 0 4 3\n", CodeOutOfRange},
        {"vertex number past nv", "f 3 1 4 3\n", "f 3 1 4 5\n", CodeOutOfRange},
        {"vertex number past 16 bits", "f 3 1 4 3\n", "f 3 1 4 65539\n", CodeOutOfRange},
        {"negative vertex number", "f 3 1 4 3\n", "f 3 1 4 -3\n", CodeOutOfRange},
        {"vertex twice in a face", "f 3 1 4 3\n", "f 3 1 4 1\n", CodeInconsistent},
        {"one f line missing", "f 3 1 4 3\n", "", CodeInconsistent},
        {"one f line too many", "f 3 2 3 4\n", "f 3 2 3 4\nf 3 1 2 3\n", CodeInconsistent},
        {"edge count not half the sides", "ne 6\n", "ne 7\n", CodeInconsistent},
        {"scale code zero", "scale_code 27\n", "scale_code 0\n", CodeOutOfRange},
        {"scale code past the value table", "scale_code 27\n", "scale_code 469\n", CodeOutOfRange},
        {"coordinate code past the table", "c 77 77 77\n", "c 77 469 77\n", CodeOutOfRange},
        {"negative code past the table", "c 77 77 77\n", "c 77 -469 77\n", CodeOutOfRange},
        {"one c line missing", "c 77 77 77\n", "", CodeInconsistent},
        {"one c line too many", "end\n", "c 1 1 1\nend\n", CodeInconsistent},
        {"c line of two codes", "c 77 77 77\n", "c 77 77\n", CodeCannotUnderstand},
        {"non-positive volume", "volume 0.1178511301977579207334741\n", "volume -1\n", CodeOutOfRange},
    };
    for (const TLibraryDamage& d : cases) {
        SCOPED_TRACE(d.what);
        TLibrarySolid s;
        s.index = 7;
        s.vertices.push_back(TVec3(1, 2, 3));
        EXPECT_EQ(ReadLibrarySolid(DamagedTetrahedron(d.from, d.to), s), d.code);
        // A refused text leaves nothing half-read behind.
        EXPECT_EQ(s.index, -1);
        EXPECT_TRUE(s.vertices.empty());
        EXPECT_TRUE(s.faceTable.empty());
        EXPECT_TRUE(s.vertexTable.empty());
    }
}

TEST(LibraryData, HarmlessVariationsStillRead) {
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"Windows line ends",
         [] {
             std::string t = DamagedTetrahedron("", "");
             std::string out;
             for (char ch : t)
                 out += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
             return out;
         }()},
        {"no line end after the end mark", DamagedTetrahedron("end\n", "end")},
        {"anything after the end mark", DamagedTetrahedron("end\n", "end\nv 1 2 3\nnonsense\n")},
        {"unknown descriptive key", DamagedTetrahedron("edge 1\n", "edge 1\nremark whatever it says\n")},
        {"blank lines and comments in the body",
         DamagedTetrahedron("f 3 1 4 3\n", "\n# a comment\nf 3 1 4 3\n")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TLibrarySolid s;
        ASSERT_EQ(ReadLibrarySolid(c.text, s), 0);
        EXPECT_EQ(s.index, 0);
        EXPECT_EQ(s.nv, 4);
        EXPECT_EQ(s.vertices.size(), 4u);
        // nv, nf, then four triangles of four numbers.
        EXPECT_EQ(s.faceTable.size(), 2u + 4 * 4);
        EXPECT_EQ(s.vertexTable,
                  (std::vector<int16_t>{27, -77, -77, 77, 77, 77, 77, 77, -77, -77, -77, 77, -77}));
        EXPECT_NEAR(LibraryDataVolume(s), std::sqrt(2.0L) / 12, 1e-17L);
    }
}

TEST(LibraryData, EmptyTextIsMissingData) {
    TLibrarySolid s;
    EXPECT_EQ(ReadLibrarySolid("", s), CodeMissingData);
    EXPECT_EQ(ReadLibrarySolid("# only a comment\n\n", s), CodeMissingData);
}

// The name strings 1000..1115 are the data's names, position by position: documents
// and the menu count on the positions, so the strings stay as they are even where one
// names another solid than the one its position builds (the counts decide the solid).
TEST(LibraryData, NameStringsAreTheDatasNamesByPosition) {
    const auto solids = AllLibrarySolids();
    ASSERT_EQ(solids.size(), static_cast<size_t>(PolyhedronCount));
    for (const TLibrarySolid& s : solids)
        EXPECT_EQ(LoadString(PolyhedronNameBase + s.index), s.name) << s.index;
    const struct {
        int index;
        const char* name;
        int nv;
        const char* faces; // what the position builds
    } kept[] = {
        {22, "pirâmide triangular", 5, "3:4 4:1"},                // the square pyramid
        {57, "girobicupula pentagonal alongada", 18, "3:8 4:12"}, // the triangular one; 60's name
        {60, "girobicupula pentagonal alongada", 30, "3:10 4:20 5:2"},
        {69, "birrotunda pentagonal alongada", 40, "3:40 5:12"}, // the gyroelongated one
        {92, "dodecaerdo truncado triaumentado", 75, "3:35 4:15 5:3 10:9"},
        {93, "rombicuboctaedro girado", 60, "3:20 4:30 5:12"}, // 93..104: rhombicosidodecahedra
        {104, "rombicuboctaedro tridiminuido", 45, "3:5 4:15 5:9 10:3"},
    };
    for (const auto& k : kept) {
        SCOPED_TRACE(k.index);
        EXPECT_EQ(LoadString(PolyhedronNameBase + k.index), k.name);
        EXPECT_EQ(solids[k.index].nv, k.nv);
        EXPECT_EQ(LibraryDataFacesBySize(solids[k.index]), k.faces);
    }
}

} // namespace
