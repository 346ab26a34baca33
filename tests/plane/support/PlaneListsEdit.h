#pragma once
// Random edits of a plane window's figure (Euclidean, hyperbolic, Voronoi) for the
// property tests of its documents: the plane's steps made by the window's commands,
// mouse tools and dialogs (every type they make), undo and redo,
// and entries naming the figure's points in every list the plane keeps beside the
// history (temporary trace, macro points, marks, conics, five-point conics, bounce).

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "engine/support/ListsFollowTable.h"
#include "plane/FigrEWin.h"
#include "plane/model/Conics.h"
#include "plane/model/PlaneModel.h"
#include "plane/support/PlaneStepRecipes.h"

namespace kvtest {

// A step made as the user makes it: a free point while the figure has fewer than
// six, else one of the recipes of the window's kind, drawn from every step type its
// menus, mouse tools and dialogs make.
inline void RandomPlaneStep(kv::TFigrEWin& w, std::mt19937& rng) {
    kv::TFigureModel& f = w.Figure();
    if (f.LastPoint() < 5) {
        // Its place waits in its slot (inside the hyperbolic disk too).
        std::uniform_real_distribution<double> at(-0.6, 0.6);
        f.points[f.LastPoint() + 1] = {at(rng), at(rng)};
        RunAsCommand(w, kv::TStep(121, {w.FreeLabelCode()}));
        return;
    }
    const std::vector<const TPlaneRecipe*> recipes = PlaneRecipesFor(w.IsHyperbolic());
    recipes[static_cast<size_t>(RandomBelow(rng, static_cast<int>(recipes.size())))]->make(w);
}

// An entry naming points of the figure in one of the plane's own lists.
inline void RandomPlaneListEntry(kv::TPlaneModel& m, std::mt19937& rng) {
    const kv::TFigureModel& f = *m.figure;
    if (f.LastPoint() < 0) return;
    const auto point = [&] { return AnyPoint(f, rng); };
    switch (RandomBelow(rng, 4)) {
    case 0: {
        // An angle arc names three points; a tick two and no line record.
        const bool angle = RandomBelow(rng, 2) == 0;
        const int16_t third = angle ? point() : int16_t{-1};
        m.marks.push_back(kv::TPlaneMark{{point(), point(), third}, int16_t(angle ? 3 : 1), 1});
        break;
    }
    case 1: {
        kv::TPlaneConic conic;
        conic.points = {point(), point(), point()};
        m.conics.push_back(conic);
        break;
    }
    case 2: {
        kv::TConic5Node node;
        kv::InitConic5Node(&node);
        for (int16_t& p : node.points)
            p = point();
        m.conics5.push_back(node);
        break;
    }
    default:
        m.bounce.first = point();
        m.bounce.second = point();
        break;
    }
}

// No entry of the plane's lists names a point past the figure's last.
inline ::testing::AssertionResult PlaneListsWithinTable(const kv::TPlaneModel& m) {
    if (auto engine = EngineListsWithinTable(m); !engine) return engine;
    const int last = m.figure->LastPoint();
    const auto past = [last](int16_t p) { return p > last; };
    for (const kv::TPlaneMark& mark : m.marks)
        if (past(mark.refs[0]) || past(mark.refs[1]) ||
            (kv::MarkIsAngular(kv::MarkKindOf(mark)) && past(mark.refs[2])))
            return ::testing::AssertionFailure() << "a mark past " << last;
    for (const kv::TPlaneConic& c : m.conics)
        for (int16_t p : c.points)
            if (past(p)) return ::testing::AssertionFailure() << "a conic past " << last;
    for (const kv::TConic5Node& n : m.conics5)
        for (int16_t p : n.points)
            if (past(p)) return ::testing::AssertionFailure() << "a five-point conic past " << last;
    // 0 also stands for no bounce point.
    if (m.bounce.first > std::max(last, 0) || m.bounce.second > std::max(last, 0))
        return ::testing::AssertionFailure() << "the bounce path past " << last;
    return ::testing::AssertionSuccess();
}

// One random edit: a step while the figure has room under `pointCap` points, an undo
// or a redo, or a list entry.
inline void RandomPlaneEdit(kv::TFigrEWin& w, std::mt19937& rng, int pointCap) {
    switch (RandomBelow(rng, 6)) {
    case 0:
    case 1:
        if (w.Figure().LastPoint() + 4 < pointCap) RandomPlaneStep(w, rng);
        break;
    case 2:
    case 3:
        UndoOrRedo(w, rng);
        break;
    case 4:
        RandomEngineListEntry(w.EngineModel(), rng, true);
        break;
    default:
        RandomPlaneListEntry(w.PlaneModel(), rng);
        // As the conic dialogs do: a new conic's shape and value follow at once.
        kv::UpdateConicShapes(w.PlaneModel(), w.Expr());
        break;
    }
}

} // namespace kvtest
