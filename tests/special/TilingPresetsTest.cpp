#include <gtest/gtest.h>

#include <cstdio>

#include "special/support/TilingTestWin.h"

using namespace kv;

TEST(TilingProbe, Counts) {
    for (const TTilingPreset& p : TilingPresets()) {
        kvtest::TTilingTestWin w;
        const int16_t code = w.LibraryTiling(p.command);
        const TFigureModel& f = w.Figure();
        std::printf("%d code %d steps %d points %d segs %d fills %d replay %d\n", p.command, code,
                    static_cast<int>(w.History().Count()), f.LastPoint() + 1, f.LastSegment() + 1,
                    f.fillRegions.Count(), w.ReplaysCleanly());
    }
}

TEST(TilingProbe, Square) {
    kvtest::TTilingTestWin w;
    ASSERT_EQ(w.SetTilingType(16, false), 0);
    const TTilingPreset& p = *TilingPresetOf(643);
    for (const TTilingFill& fill : p.fills)
        w.AddFillRegion(fill.labels, fill.colour);
    TTilingPreset one = p;
    one.n = 2;
    one.m = 1;
    w.BuildTilingByTranslations(one);
    const TFigureModel& f = w.Figure();
    std::printf("points %d segs %d\n", f.LastPoint() + 1, f.LastSegment() + 1);
    for (int i = 0; i <= f.LastPoint(); ++i)
        std::printf("pt %d (%g, %g)\n", i, (double)f.points[i].x, (double)f.points[i].y);
    for (const TStep& st : w.History().Steps())
        std::printf("step %d refs %d %d text %s | %s variant %d\n", st.type, st.refs[0], st.refs[1],
                    std::string(st.FieldText(0)).c_str(), std::string(st.FieldText(1)).c_str(), st.variant);
    for (int s = 0; s <= f.LastSegment(); ++s) {
        std::printf("seg %d shown %d:", s, f.segments[s].shown);
        for (int k = 0; k < f.segments[s].count; ++k)
            std::printf(" %d", f.segments[s].points[k]);
        std::printf("\n");
    }
}
