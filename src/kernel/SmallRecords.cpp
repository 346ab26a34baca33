/*
 * Each maker overwrites the caller's record through r, which must not be null, and returns a copy.
 */
#include "kernel/SmallRecords.h"

namespace kv {

TRealRect MakeRealRect(TRealRect* r, Real xmin, Real xmax, Real ymin, Real ymax) {
    *r = TRealRect{xmin, xmax, ymin, ymax};
    return *r;
}

TShort3 MakeShort3(TShort3* r, int16_t a, int16_t b, int16_t c) {
    *r = TShort3{a, b, c};
    return *r;
}

} // namespace kv
