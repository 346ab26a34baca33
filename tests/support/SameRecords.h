#pragma once
// Drawings compared as the recording device context took them: each primitive with
// its points, box, text and brush, and the pen, brush, text colour, font and clip
// it was drawn with.

#include <gtest/gtest.h>

#include <vector>

#include "platform/DcRecording.h"

namespace kvtest {

inline bool SameRecord(const kv::TDcRecord& a, const kv::TDcRecord& b) {
    return a.op == b.op && a.points == b.points && a.box == b.box && a.text == b.text && a.brush == b.brush &&
           a.state.pen == b.state.pen && a.state.brush == b.state.brush &&
           a.state.textColor == b.state.textColor && a.state.font == b.state.font &&
           a.state.clip.has_value() == b.state.clip.has_value() &&
           (!a.state.clip || a.state.clip->Bounds() == b.state.clip->Bounds());
}

inline bool SameRecords(const std::vector<kv::TDcRecord>& a, const std::vector<kv::TDcRecord>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (!SameRecord(a[i], b[i])) return false;
    return true;
}

// The records of `own` stand in `sheet` from `from` on, one for one.
inline void ExpectSameRecords(const std::vector<kv::TDcRecord>& sheet, size_t from,
                              const std::vector<kv::TDcRecord>& own, const char* what) {
    ASSERT_LE(from + own.size(), sheet.size()) << what;
    size_t differing = 0;
    for (size_t i = 0; i < own.size(); ++i)
        if (!SameRecord(sheet[from + i], own[i]) && differing++ == 0)
            ADD_FAILURE() << what << ": record " << i << " of " << own.size() << " differs (op "
                          << int(own[i].op) << " against " << int(sheet[from + i].op) << ")";
    EXPECT_EQ(differing, 0u) << what;
}

} // namespace kvtest
