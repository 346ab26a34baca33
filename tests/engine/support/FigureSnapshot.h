#pragma once
// Everything a step can leave behind, written out as text lines so that two states
// of a figure compare with the first difference shown: the end of every table and
// the entries up to it, the label map, the fill regions, the style and counters the
// executors set, the history and the modified marks. Also a filler that makes one
// table full, for the tests that run a failing step against each table in turn.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/model/FigureModel.h"
#include "engine/model/History.h"

namespace kvtest {

namespace snapshot_detail {

inline void Add(std::vector<std::string>& out, const char* format, auto... values) {
    char line[256];
    std::snprintf(line, sizeof line, format, values...);
    out.emplace_back(line);
}

template <size_t N> std::string List(const int16_t (&values)[N], int count) {
    std::string s;
    for (int k = 0; k < count && k < static_cast<int>(N); ++k)
        s += std::to_string(values[k]) + ' ';
    return s;
}

inline void AddSegments(std::vector<std::string>& out, const char* name,
                        const kv::TObjectTable<kv::TSegmentRec>& t, int last) {
    for (int i = 0; i <= last; ++i) {
        const kv::TSegmentRec& s = t[i];
        Add(out, "%s %d: shown %d ext %d %d pen %d %d %d points %s", name, i, s.shown, s.extendedFirst,
            s.extendedLast, s.pen.colour, s.pen.width, s.pen.style, List(s.points, s.count).c_str());
    }
}

} // namespace snapshot_detail

// The figure's state as lines of text; %La keeps every bit of the reals.
inline std::vector<std::string> FigureLines(const kv::TFigureModel& f) {
    using namespace snapshot_detail;
    using TTable = kv::TFigureModel::TTable;
    std::vector<std::string> out;
    for (int t = 0; t < kv::TFigureModel::TableCount; ++t)
        Add(out, "table %d ends at %d", t, f.LastOf(static_cast<TTable>(t)));
    Add(out, "style %d %d %d group %d random %d measures %d", f.currentStyle.colour, f.currentStyle.width,
        f.currentStyle.style, f.GroupCounter(), f.randomFigureFlag, static_cast<int>(f.measures.size()));
    for (int i = 0; i <= f.LastPoint(); ++i) {
        Add(out, "point %d: defined %d label %d at %La %La def %d %d %d %d", i, f.defined[i],
            f.attrs[i].labelCode, f.points[i].x, f.points[i].y, f.defs[i].group, f.defs[i].parent,
            f.defs[i].secondParent, f.defs[i].polygon);
        if (!f.points3.empty())
            Add(out, "point %d: space %La %La %La", i, f.points3[i].x, f.points3[i].y, f.points3[i].z);
    }
    for (int code = 0; code < kv::MaxPoints; ++code)
        if (f.PointOfLabel(code) >= 0) Add(out, "label %d: point %d", code, f.PointOfLabel(code));
    AddSegments(out, "segment", f.segments, f.LastSegment());
    AddSegments(out, "hypercycle", f.hypercycles, f.LastHypercycle());
    AddSegments(out, "horocycle", f.horocycles, f.LastHorocycle());
    for (int i = 0; i <= f.LastCircle(); ++i) {
        const kv::TCircleRec& c = f.circles[i];
        Add(out, "circle %d: shown %d centre %d arc %La full %d curved %d pen %d %d %d points %s", i, c.shown,
            c.centre, c.arcAngle, c.full, c.curved, c.pen.colour, c.pen.width, c.pen.style,
            List(c.points, c.count).c_str());
    }
    for (int i = 0; i <= f.LastFace(); ++i) {
        const kv::TFaceRec& face = f.faces[i];
        Add(out, "face %d: shown %d colour %d vertices %s", i, face.shown, face.colour,
            List(face.vertices, face.count + 1).c_str());
    }
    for (int i = 0; i <= f.LastSurface(); ++i) {
        const kv::TSurfaceRec& s = f.surfaces[i];
        Add(out, "surface %d: kind %d points %s params %La %La", i, s.kind, List(s.points, 4).c_str(),
            s.params[0], s.params[1]);
    }
    for (const kv::TFillRegion& r : f.fillRegions.regions)
        Add(out, "fill %d: circle %d colour %d hatch %d points %s", r.number, r.circle, r.colour, r.hatch,
            List(r.points, r.PointCount()).c_str());
    return out;
}

inline std::vector<std::string> HistoryLines(const kv::THistory& h, bool windowModified) {
    using namespace snapshot_detail;
    std::vector<std::string> out;
    Add(out, "history %d pending %d redo %d modified %d transformation %d window modified %d", h.Count(),
        h.HasPending(), static_cast<int>(h.RedoSteps().size()), h.modified, h.transformationFlag,
        windowModified);
    for (const kv::TStep& s : h.Steps())
        Add(out, "step %d: type %d", s.number, s.type);
    return out;
}

// The first line where two states differ, or nothing.
inline ::testing::AssertionResult SameLines(const std::vector<std::string>& before,
                                            const std::vector<std::string>& after) {
    const size_t n = std::min(before.size(), after.size());
    for (size_t i = 0; i < n; ++i)
        if (before[i] != after[i])
            return ::testing::AssertionFailure() << "before: " << before[i] << "\n after: " << after[i];
    if (before.size() != after.size())
        return ::testing::AssertionFailure()
               << "before " << before.size() << " lines, after " << after.size()
               << (after.size() > n ? ", first new: " + after[n] : std::string());
    return ::testing::AssertionSuccess();
}

// Claims every free entry of one table (hidden objects, undefined points with the
// next labels, empty faces and regions), as a figure that has run out of room.
inline void FillTable(kv::TFigureModel& f, kv::TFigureModel::TTable table) {
    using TTable = kv::TFigureModel::TTable;
    const int room = f.CapOf(table) - f.LastOf(table);
    switch (table) {
    case TTable::Points:
        f.ReserveObjects(room, 0, 0, 0, 0);
        break;
    case TTable::Segments:
        f.ReserveObjects(0, room, 0, 0, 0);
        break;
    case TTable::Circles:
        f.ReserveObjects(0, 0, room, 0, 0);
        break;
    case TTable::Hypercycles:
        f.ReserveObjects(0, 0, 0, room, 0);
        break;
    case TTable::Horocycles:
        f.ReserveObjects(0, 0, 0, 0, room);
        break;
    case TTable::Faces:
        for (int k = 0; k < room; ++k)
            f.AddFace(kv::TFaceRec{});
        break;
    case TTable::Surfaces:
        for (int k = 0; k < room; ++k)
            f.AddSurface(kv::TSurfaceRec{});
        break;
    case TTable::FillRegions:
        f.fillRegions.regions.resize(f.fillRegions.regions.size() + static_cast<size_t>(std::max(room, 0)));
        f.fillRegions.Renumber();
        break;
    case TTable::Count:
        break;
    }
}

inline const char* TableName(kv::TFigureModel::TTable table) {
    static const char* const names[] = {"points",     "segments", "circles",  "hypercycles",
                                        "horocycles", "faces",    "surfaces", "fill regions"};
    static_assert(std::size(names) == kv::TFigureModel::TableCount);
    return names[static_cast<size_t>(table)];
}

} // namespace kvtest
