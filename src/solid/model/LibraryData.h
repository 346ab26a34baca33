#pragma once
// The source text of one library solid (tools/polyhedra/solids/*.txt): header lines
// "key value", then nv "v x y z" lines, nf "f n a b ..." lines, "scale_code s", nv
// "c cx cy cz" lines and "end". The library's compiled tables are generated from these
// files; this reader lets the build check the tables and the built solids against
// them. The text is untrusted: every count, size, vertex number and code is checked
// before it is stored, and a refused text leaves the record empty.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "kernel/MessageCodes.h"
#include "kernel/Vec3.h"

namespace kv {

struct TLibrarySolid {
    int index = -1;  // library index 0..PolyhedronCount-1
    int type = 0;    // step type
    int nameId = 0;  // name string id
    int johnson = 0; // 0 when the solid has no number
    bool chiral = false;
    bool convex = false;
    bool colourRuns = false; // whether the solid's faces get colour runs
    int nv = 0;
    int nf = 0;
    int ne = 0;
    Real volume = 0;
    Real area = 0;
    Real radius = 0;
    std::string name; // the name string as the string table holds it (UTF-8)
    std::vector<TVec3> vertices;
    // The face table as the builder takes it: nv, nf, then per face its vertex count
    // and its 1-based vertex numbers.
    std::vector<int16_t> faceTable;
    // The vertex table as the builder takes it: the scale code, then the x, y and z
    // codes of each vertex.
    std::vector<int16_t> vertexTable;
};

// 0 and the record filled, or one of the LibraryCode* codes and the record reset.
int16_t ReadLibrarySolid(std::string_view text, TLibrarySolid& solid);

} // namespace kv
