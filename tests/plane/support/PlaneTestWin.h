#pragma once
// A plane window without a screen: TFigrEWin of either geometry and model, never
// reading or writing its settings file, with helpers that put points, lines and
// circles straight into its tables and that run steps through the engine.
//
// The view is the default one (-5..5 on a 500 x 500 area, 0.02 units a pixel), so
// the finders reach 5 pixels = 0.1 units.

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>

#include "plane/Figr2Win.h"
#include "support/KindOver.h"

namespace kvtest {

class TPlaneTestWin : public kv::TFigrEWin {
public:
    explicit TPlaneTestWin(bool hyperbolic = false, bool halfPlane = false)
        : TFigrEWin(nullptr, "plano de teste", hyperbolic, halfPlane, false) {
        SetReadSettings(false);
        SetWriteSettings(false);
        MoveWindow({0, 0, 500, 500});
        SyncView();
        SetKind(KindOver<TPlaneTestWin>(Kind(), [](kv::TConstructionKind& k) {
            k.rebuildGivenBackFigure = [](kv::TCommandTarget& t) {
                static_cast<TPlaneTestWin&>(t).RebuildWithPlacedObjects();
            };
        }));
    }

    // A defined free point; its index.
    int16_t Point(kv::Real x, kv::Real y) {
        Placed([x, y](kv::TFigureModel& f) { f.AddPoint(x, y, 0, -1); });
        return Figure().AddPoint(x, y, 0, -1);
    }
    // Undefined objects held in reserve.
    void Reserve(int points, int segments = 0, int circles = 0) {
        Placed([=](kv::TFigureModel& f) { f.ReserveObjects(points, segments, circles, 0, 0); });
        Figure().ReserveObjects(points, segments, circles, 0, 0);
    }
    // A shown line record a-b (extensions as asked); in hyperbolic windows with its
    // model curve.
    int16_t Line(int16_t a, int16_t b, bool extendedFirst = false, bool extendedLast = false) {
        Placed([=, this](kv::TFigureModel&) { PlaceLine(a, b, extendedFirst, extendedLast); });
        return PlaceLine(a, b, extendedFirst, extendedLast);
    }
    int16_t Circle(int16_t centre, int16_t through, kv::Real degrees = 360) {
        Placed([=, this](kv::TFigureModel&) { PlaceCircle(centre, through, degrees); });
        return PlaceCircle(centre, through, degrees);
    }

    // The objects placed by hand stand between the steps made before and after them: a
    // given-back step rebuilds the figure from the history with them in their places
    // (the window's row).
    void RebuildWithPlacedObjects() {
        if (placed_.empty()) {
            ReplayHistory(nullptr, 0);
            return;
        }
        Figure().ResetObjectTables();
        auto steps = History().Steps();
        size_t next = 0;
        for (size_t i = 0; i <= steps.size(); ++i) {
            for (; next < placed_.size() && placed_[next].first == i; ++next)
                placed_[next].second(Figure());
            if (i < steps.size()) Document().Execute(steps[i], false);
        }
    }

private:
    void Placed(std::function<void(kv::TFigureModel&)> place) {
        placed_.emplace_back(History().Steps().size(), std::move(place));
    }
    std::vector<std::pair<size_t, std::function<void(kv::TFigureModel&)>>> placed_;

    int16_t PlaceLine(int16_t a, int16_t b, bool extendedFirst, bool extendedLast) {
        kv::TFigureModel& f = Figure();
        const int16_t s = f.AddSegment(a, b);
        f.segments[s].shown = 1;
        f.segments[s].extendedFirst = extendedFirst;
        f.segments[s].extendedLast = extendedLast;
        if (f.IsHyperbolic()) f.HyperbolicSegmentCurve(s, a, b);
        return s;
    }
    int16_t PlaceCircle(int16_t centre, int16_t through, kv::Real degrees) {
        kv::TFigureModel& f = Figure();
        const int16_t c = f.AddCircle(centre, through, degrees);
        f.circles[c].shown = 1;
        f.circles[c].curved = 1;
        return c;
    }

public:
    // Builds the step, runs its executor as a first execution and commits it: the
    // executor's code (0 committed).
    int16_t RunStep(int16_t type, std::initializer_list<int16_t> refs, std::string_view text1 = {},
                    std::string_view text2 = {}, std::string_view text3 = {}) {
        kv::TStep& step = History().BeginStep(type, refs);
        if (!text1.empty() || !text2.empty() || !text3.empty()) step.SetTexts(text1, text2, text3);
        const int16_t code = RunPendingStep(true);
        if (code != 0) {
            History().DropPending();
            return code;
        }
        return CommitStep();
    }

    // Where a world point lies on the window, and a mouse event there.
    kv::TPoint PixelOf(kv::TVec2 p) const {
        kv::TPoint q;
        WorldToPixel(p, &q);
        return q;
    }
    static kv::TMouseInfo Info(kv::TPoint p, kv::TMouseButton button, bool left, bool right = false) {
        kv::TMouseInfo m;
        m.x = p.x;
        m.y = p.y;
        m.button = button;
        m.leftDown = left;
        m.rightDown = right;
        return m;
    }

    kv::TObjectHits LinesAt(kv::Real x, kv::Real y) const {
        kv::TObjectHits h;
        FindLinesAt({x, y}, h);
        return h;
    }
    kv::TObjectHits CirclesAt(kv::Real x, kv::Real y) const {
        kv::TObjectHits h;
        FindCirclesAt({x, y}, h);
        return h;
    }
};

} // namespace kvtest
