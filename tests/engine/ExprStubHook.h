#pragma once
// A measurement hook for tests, the same as tools/ref_expr.py's: labels stand at
// given points; a run of one label is the point (kind 4), of two labels their
// distance (kind 1, in the first and second component); a longer run gives 1, an
// unknown label 54, a label range ("->") 6.

#include <cmath>
#include <map>

#include "engine/ExprEngine.h"

namespace kv::test {

class TStubMeasureHook : public TExprHooks {
public:
    // A..E at the reference script's points.
    TStubMeasureHook() {
        points[0] = {1, 2};
        points[1] = {4, 6};
        points[2] = {-3, 0.5L};
        points[3] = {0, -2.25L};
        points[4] = {2.5L, 2.5L};
    }
    std::map<int, TVec2> points; // label code -> point

    int16_t EvalMeasureTokens(TExprEngine& engine) override {
        TExprToken* t = engine.Tokens();
        for (int i = 0; i <= engine.LastToken(); ++i) {
            if (t[i].code == tok::Range) return 6;
            if (!tok::IsLabel(t[i].code)) continue;
            int end = i;
            while (end <= engine.LastToken() && tok::IsLabel(t[end].code))
                ++end;
            int count = end - i;
            for (int k = i; k < end; ++k)
                if (!points.count(t[k].code - tok::LabelBase)) return 54;
            if (count > 2) return 1;
            TVec2 a = points[t[i].code - tok::LabelBase];
            TExprToken number;
            number.code = tok::Number;
            if (count == 1) {
                number.value[0] = a.x;
                number.value[1] = a.y;
                number.kind = kind::Point;
            } else {
                TVec2 b = points[t[i + 1].code - tok::LabelBase];
                Real dx = b.x - a.x, dy = b.y - a.y;
                Real d = sqrtl(dx * dx + dy * dy);
                number.value[0] = number.value[1] = d;
                number.kind = kind::Length;
            }
            t[i] = number;
            engine.DeleteTokens(i + 1, end - 1);
        }
        engine.MarkUnaryMinus();
        return 0;
    }
};

} // namespace kv::test
