/*
 * Supports replay tests in two halves: one function seeds a second model with the point data a
 * replay starts from, the other checks the finished models against each other. Table sizes are
 * compared first, since the row loops index both models by the first one's last index. Rows that
 * are undefined or hidden in both models are compared only in part.
 */
#pragma once
// Comparing the tables two figure models hold, for the replay tests: the replay must
// rebuild them bit for bit.

#include <gtest/gtest.h>

#include <cstring>

#include "engine/model/FigureModel.h"

namespace kvtest {

using kv::MaxPoints;
using kv::TCircleRec;
using kv::TFigureModel;
using kv::TSegmentRec;

// Everything the replay rebuilds, compared field by field with exact equality.
inline void ExpectSameTables(const TFigureModel& a, const TFigureModel& b) {
    ASSERT_EQ(a.LastPoint(), b.LastPoint());
    ASSERT_EQ(a.LastSegment(), b.LastSegment());
    ASSERT_EQ(a.LastCircle(), b.LastCircle());
    EXPECT_EQ(a.GroupCounter(), b.GroupCounter());
    for (int i = 0; i <= a.LastPoint(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(a.defined[i], b.defined[i]);
        ASSERT_EQ(a.attrs[i].labelCode, b.attrs[i].labelCode);
        if (!a.defined[i]) continue;
        // Ten bytes are the value part of an x87 long double; the padding after them is
        // indeterminate and must stay out. Comparing bytes also tells 0 from -0, which == would
        // not.
        ASSERT_EQ(std::memcmp(&a.points[i].x, &b.points[i].x, 10), 0)
            << a.points[i].x << " " << b.points[i].x;
        ASSERT_EQ(std::memcmp(&a.points[i].y, &b.points[i].y, 10), 0)
            << a.points[i].y << " " << b.points[i].y;
        ASSERT_EQ(a.defs[i].group, b.defs[i].group);
        ASSERT_EQ(a.defs[i].parent, b.defs[i].parent);
        ASSERT_EQ(a.defs[i].secondParent, b.defs[i].secondParent);
    }
    for (int i = 0; i <= a.LastSegment(); ++i) {
        SCOPED_TRACE(i);
        const TSegmentRec &s = a.segments[i], &t = b.segments[i];
        ASSERT_EQ(s.shown, t.shown);
        if (!s.shown) continue;
        ASSERT_EQ(s.count, t.count);
        // The whole array is compared, including entries past count, so a replay must leave the
        // unused ones identical too.
        ASSERT_EQ(std::memcmp(s.points, t.points, sizeof s.points), 0);
        ASSERT_EQ(s.extendedFirst, t.extendedFirst);
        ASSERT_EQ(s.extendedLast, t.extendedLast);
        ASSERT_EQ(s.pen.colour, t.pen.colour);
        ASSERT_EQ(s.pen.width, t.pen.width);
        ASSERT_EQ(s.pen.style, t.pen.style);
    }
    for (int i = 0; i <= a.LastCircle(); ++i) {
        SCOPED_TRACE(i);
        const TCircleRec &c = a.circles[i], &d = b.circles[i];
        ASSERT_EQ(c.shown, d.shown);
        if (!c.shown) continue;
        ASSERT_EQ(c.centre, d.centre);
        ASSERT_EQ(c.count, d.count);
        ASSERT_EQ(std::memcmp(c.points, d.points, sizeof c.points), 0);
        ASSERT_EQ(std::memcmp(&a.circleSizes[i].radius, &b.circleSizes[i].radius, 10), 0);
    }
}

// What a document carries besides the history: coordinates and point parameters.
inline void CopyPointTables(const TFigureModel& from, TFigureModel& to) {
    // All slots are copied, not just those up to the last point. The defined flags, label codes
    // and last index are left out, so the replay has to rebuild them.
    for (int i = 0; i < MaxPoints; ++i) {
        to.points[i] = from.points[i];
        to.defs[i] = from.defs[i];
        to.attrs[i].labelShown = from.attrs[i].labelShown;
        to.attrs[i].mark = from.attrs[i].mark;
    }
}

} // namespace kvtest
