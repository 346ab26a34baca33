/*
 * Parses the text of one library solid into a record, line by line, and refuses it at the first
 * error. The reader trims lines, skips blank ones and comments, and hands the rest to a parser
 * that dispatches on the first token. The parser keeps a bit set of the keys seen and running
 * counts, which enforce the order the data needs: nv before vertices, nv and nf before faces, nv
 * and the scale before codes. After the end mark a final check compares the counts with the
 * header, and any refusal resets the whole record.
 */
#include "solid/model/LibraryData.h"

#include <charconv>
#include <cmath>

#include "engine/exec/Dispatch.h"
#include "kernel/Capacities.h"
#include "kernel/CoordValueTable.h"
#include "kernel/MessageCodes.h"

namespace kv {

namespace {

// Larger than any library coordinate or measure with unit edge by far; a value beyond
// it is a damaged file, not a solid.
constexpr Real LibraryValueLimit = 1e6L;

std::string_view TrimLibraryText(std::string_view s) {
    // Dropping the carriage return lets files with either line ending read the same.
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// Splits at blanks; at most `room` tokens are kept, and `count` tells how many there were.
int SplitLibraryLine(std::string_view line, std::string_view* tokens, int room) {
    int count = 0;
    size_t k = 0;
    while (k < line.size()) {
        while (k < line.size() && (line[k] == ' ' || line[k] == '\t'))
            ++k;
        if (k >= line.size()) break;
        size_t end = k;
        while (end < line.size() && line[end] != ' ' && line[end] != '\t')
            ++end;
        // Counting goes on past the room, so an overlong line shows up in the count without
        // writing beyond the array.
        if (count < room) tokens[count] = line.substr(k, end - k);
        ++count;
        k = end;
    }
    return count;
}

// The whole token must be consumed: "12x", an empty token, a leading plus sign and a number too
// large for long are all refused.
bool ParseLibraryInt(std::string_view s, long& value) {
    const char* end = s.data() + s.size();
    auto [ptr, ec] = std::from_chars(s.data(), end, value);
    return ec == std::errc() && ptr == end;
}

bool ParseLibraryReal(std::string_view s, Real& value) {
    const char* end = s.data() + s.size();
    auto [ptr, ec] = std::from_chars(s.data(), end, value);
    // from_chars also accepts "inf" and "nan", and a NaN would slip through the later limit test
    // because its comparisons are false.
    return ec == std::errc() && ptr == end && std::isfinite(value);
}

// The header keys the reader keeps; each may occur once.
enum LibraryKey : unsigned {
    KeyIndex = 1u << 0,
    KeyType = 1u << 1,
    KeyString = 1u << 2,
    KeyJohnson = 1u << 3,
    KeyChiral = 1u << 4,
    KeyConvex = 1u << 5,
    KeyColourRuns = 1u << 6,
    KeyNv = 1u << 7,
    KeyNf = 1u << 8,
    KeyNe = 1u << 9,
    KeyVolume = 1u << 10,
    KeyArea = 1u << 11,
    KeyRadius = 1u << 12,
    KeyName = 1u << 13,
    KeyScale = 1u << 14,
};
// The other keys (johnson, chiral, convex, colour_runs, area, radius) may be absent, and their
// fields then keep the defaults of the record.
constexpr unsigned LibraryRequiredKeys =
    KeyIndex | KeyType | KeyString | KeyNv | KeyNf | KeyNe | KeyVolume | KeyName | KeyScale;

// Both bounds are inclusive.
struct TIntKey {
    std::string_view key;
    unsigned bit;
    long low;
    long high;
};

// Integer header keys with their ranges.
constexpr TIntKey LibraryIntKeys[] = {
    {"index", KeyIndex, 0, PolyhedronCount - 1},
    {"type", KeyType, 1, 32767},
    {"string", KeyString, PolyhedronNameBase, PolyhedronNameBase + PolyhedronCount - 1},
    {"johnson", KeyJohnson, 0, 92},
    {"chiral", KeyChiral, 0, 1},
    {"convex", KeyConvex, 0, 1},
    {"colour_runs", KeyColourRuns, 0, 1},
    {"nv", KeyNv, 4, MaxPoints},
    {"nf", KeyNf, 4, MaxFaces},
    {"ne", KeyNe, 6, MaxEdges},
};

// Holds the state of one text: the record is filled in place through a reference, so it must
// outlive the parser, and a parser serves one text only.
class TLibraryParser {
public:
    explicit TLibraryParser(TLibrarySolid& solid) : s_(solid) {}

    int16_t Line(std::string_view line) {
        // The longest valid line is a face: "f", its size and MaxFaceVertices numbers, which makes
        // MaxFaceVertices + 2 tokens. Longer lines are caught by comparing n.
        std::string_view tok[MaxFaceVertices + 3];
        const int n = SplitLibraryLine(line, tok, MaxFaceVertices + 3);
        if (n == 0) return 0;
        const std::string_view key = tok[0];
        if (key == "v") return Vertex(tok, n);
        if (key == "f") return Face(tok, n);
        if (key == "c") return Codes(tok, n);
        if (key == "scale_code") return Scale(tok, n);
        if (key == "end") {
            ended_ = true;
            return 0;
        }
        return Header(key, line, tok, n);
    }

    // Checks what no single line can show. The sizes of all faces must add up to twice the edge
    // count: a cube has 6 faces of 4 vertices, 24 in all, for 12 edges. The end mark is demanded
    // so that a cut-off text is not taken for a complete one.
    int16_t Finish() {
        if (!ended_ || (seen_ & LibraryRequiredKeys) != LibraryRequiredKeys) return CodeMissingData;
        if (vertexCount_ != s_.nv || faceCount_ != s_.nf || codeCount_ != s_.nv) return CodeInconsistent;
        if (s_.nameId != PolyhedronNameBase + s_.index) return CodeInconsistent;
        // A closed surface has every edge in two faces.
        if (sideSum_ != 2L * s_.ne) return CodeInconsistent;
        if (s_.volume <= 0) return CodeOutOfRange;
        return 0;
    }

private:
    int16_t Header(std::string_view key, std::string_view line, const std::string_view* tok, int n) {
        for (const TIntKey& k : LibraryIntKeys) {
            if (key != k.key) continue;
            if (n != 2) return CodeCannotUnderstand;
            long v = 0;
            if (!ParseLibraryInt(tok[1], v)) return CodeCannotUnderstand;
            // The range is tested on the long, before the value is narrowed to int in Store.
            if (v < k.low || v > k.high) return CodeOutOfRange;
            // Once only: the vertex and face lines are checked against nv and nf as they come.
            if (int16_t code = Mark(k.bit)) return code;
            Store(k.bit, static_cast<int>(v));
            return 0;
        }
        Real* real = key == "volume"   ? &s_.volume
                     : key == "area"   ? &s_.area
                     : key == "radius" ? &s_.radius
                                       : nullptr;
        if (real) {
            // The value goes straight into the record before its limit and its uniqueness are
            // tested; that does no harm because the caller resets the record on any error.
            if (n != 2 || !ParseLibraryReal(tok[1], *real)) return CodeCannotUnderstand;
            if (std::fabs(*real) > LibraryValueLimit) return CodeOutOfRange;
            return Mark(key == "volume" ? KeyVolume : key == "area" ? KeyArea : KeyRadius);
        }
        if (key == "name") {
            if (n < 2) return CodeCannotUnderstand;
            if (int16_t code = Mark(KeyName)) return code;
            // Taken from the line rather than from the tokens, so blanks inside the name survive.
            // The first "name" found is the key itself, since the line is already trimmed.
            s_.name = std::string(TrimLibraryText(line.substr(line.find("name") + 4)));
            return 0;
        }
        // Descriptive keys (english, family, frame, note, ...) and comments.
        return 0;
    }

    // Returns 0 the first time a key is seen and an error for a repeat, so callers can pass the
    // result on directly.
    int16_t Mark(unsigned bit) {
        if (seen_ & bit) return CodeInconsistent;
        seen_ |= bit;
        return 0;
    }

    void Store(unsigned bit, int v) {
        switch (bit) {
        case KeyIndex:
            s_.index = v;
            break;
        case KeyType:
            s_.type = v;
            break;
        case KeyString:
            s_.nameId = v;
            break;
        case KeyJohnson:
            s_.johnson = v;
            break;
        case KeyChiral:
            s_.chiral = v != 0;
            break;
        case KeyConvex:
            s_.convex = v != 0;
            break;
        case KeyColourRuns:
            s_.colourRuns = v != 0;
            break;
        case KeyNv:
            s_.nv = v;
            break;
        case KeyNf:
            s_.nf = v;
            break;
        case KeyNe:
            s_.ne = v;
            break;
        default:
            break;
        }
    }

    int16_t Vertex(const std::string_view* tok, int n) {
        // Without nv the count test below would have no bound.
        if (!(seen_ & KeyNv)) return CodeMissingData;
        if (n != 4) return CodeCannotUnderstand;
        // A surplus line is refused at once, so the vector never grows past nv.
        if (vertexCount_ >= s_.nv) return CodeInconsistent;
        Real c[3];
        for (int k = 0; k < 3; ++k) {
            if (!ParseLibraryReal(tok[k + 1], c[k])) return CodeCannotUnderstand;
            if (std::fabs(c[k]) > LibraryValueLimit) return CodeOutOfRange;
        }
        if (s_.vertices.empty()) s_.vertices.reserve(static_cast<size_t>(s_.nv));
        s_.vertices.push_back(TVec3(c[0], c[1], c[2]));
        ++vertexCount_;
        return 0;
    }

    int16_t Face(const std::string_view* tok, int n) {
        if (!(seen_ & KeyNv) || !(seen_ & KeyNf)) return CodeMissingData;
        if (n < 2) return CodeCannotUnderstand;
        long size = 0;
        if (!ParseLibraryInt(tok[1], size)) return CodeCannotUnderstand;
        if (size < 3 || size > MaxFaceVertices) return CodeOutOfRange;
        // Must come before the loop: it guarantees that tok[k + 2] exists for each of the size
        // vertex numbers.
        if (n != size + 2) return CodeInconsistent;
        if (faceCount_ >= s_.nf) return CodeInconsistent;
        // The first face line writes the table's head. With nv = 4 and nf = 4, "f 3 1 2 3" gives
        // 4, 4, 3, 1, 2, 3.
        if (s_.faceTable.empty()) {
            s_.faceTable.push_back(static_cast<int16_t>(s_.nv));
            s_.faceTable.push_back(static_cast<int16_t>(s_.nf));
        }
        // Index of this face's first vertex number, one past the size pushed next. For the first
        // face the table holds 2 entries, the size lands at 2 and first is 3. The duplicate search
        // starts there so that it never compares with sizes or other faces.
        const size_t first = s_.faceTable.size() + 1;
        s_.faceTable.push_back(static_cast<int16_t>(size));
        for (int k = 0; k < size; ++k) {
            long v = 0;
            if (!ParseLibraryInt(tok[k + 2], v)) return CodeCannotUnderstand;
            if (v < 1 || v > s_.nv) return CodeOutOfRange;
            // A vertex twice in one face makes a degenerate side.
            for (size_t j = first; j < s_.faceTable.size(); ++j)
                if (s_.faceTable[j] == v) return CodeInconsistent;
            s_.faceTable.push_back(static_cast<int16_t>(v));
        }
        ++faceCount_;
        // Each vertex of a face starts one side, so the face size is also its number of sides.
        sideSum_ += size;
        return 0;
    }

    int16_t Scale(const std::string_view* tok, int n) {
        if (n != 2) return CodeCannotUnderstand;
        long v = 0;
        if (!ParseLibraryInt(tok[1], v)) return CodeCannotUnderstand;
        // The scale is a length: a positive entry.
        if (v < 1 || v >= CoordValueCount) return CodeOutOfRange;
        if (int16_t code = Mark(KeyScale)) return code;
        // The scale must be entry 0. The table is still empty here, because code lines are refused
        // until the scale has been seen.
        s_.vertexTable.insert(s_.vertexTable.begin(), static_cast<int16_t>(v));
        return 0;
    }

    int16_t Codes(const std::string_view* tok, int n) {
        if (!(seen_ & KeyNv) || !(seen_ & KeyScale)) return CodeMissingData;
        if (n != 4) return CodeCannotUnderstand;
        if (codeCount_ >= s_.nv) return CodeInconsistent;
        for (int k = 1; k <= 3; ++k) {
            long v = 0;
            if (!ParseLibraryInt(tok[k], v)) return CodeCannotUnderstand;
            // Unlike the scale, a code may be zero or negative; only its magnitude must stay below
            // CoordValueCount.
            if (v <= -CoordValueCount || v >= CoordValueCount) return CodeOutOfRange;
            s_.vertexTable.push_back(static_cast<int16_t>(v));
        }
        ++codeCount_;
        return 0;
    }

    TLibrarySolid& s_;
    unsigned seen_ = 0;
    int vertexCount_ = 0;
    int faceCount_ = 0;
    int codeCount_ = 0;
    // Sum of the face sizes, compared with the edge count in Finish.
    long sideSum_ = 0;
    bool ended_ = false;
};

} // namespace

// The record is cleared first, so nothing from an earlier solid can mix with this one, even when
// optional keys are missing.
int16_t ReadLibrarySolid(std::string_view text, TLibrarySolid& solid) {
    solid = TLibrarySolid();
    TLibraryParser parser(solid);
    int16_t code = 0;
    while (!text.empty()) {
        const size_t eol = text.find('\n');
        // The last line may lack a newline: eol is then npos, substr takes the rest, and the next
        // statement empties the text so the loop ends.
        const std::string_view line = TrimLibraryText(text.substr(0, eol));
        text.remove_prefix(eol == std::string_view::npos ? text.size() : eol + 1);
        if (line.empty() || line.front() == '#') continue;
        // Nothing after the end mark belongs to the solid.
        if (line == "end" || line.starts_with("end ") || line.starts_with("end\t")) {
            code = parser.Line(line);
            break;
        }
        if ((code = parser.Line(line)) != 0) break;
    }
    // Also reached when the text ran out without an end mark, which Finish then refuses.
    if (code == 0) code = parser.Finish();
    if (code != 0) solid = TLibrarySolid();
    return code;
}

} // namespace kv
