#pragma once
// A test window's kind value: the value its levels gave it with rows of the test's own
// laid over it, as a special window's value lays its rows over the plane's. Made once
// per test window class W from the value the first such window was given (every window
// of a class is given the same one).

#include "engine/kind/ConstructionKind.h"

namespace kvtest {

template <class W, class Edit>
const kv::TConstructionKind& KindOver(const kv::TConstructionKind& given, Edit edit) {
    static const kv::TConstructionKind kind = [&] {
        kv::TConstructionKind k = given;
        edit(k);
        return k;
    }();
    return kind;
}

} // namespace kvtest
