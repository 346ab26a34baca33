#pragma once
// TFigr11Win: the common construction commands and their menu enablers. Here: the
// step-count synchronisation of executors whose object counts vary.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/win/Figr10Win.h"

namespace kv {

class TFigr11Win : public TFigr10Win {
public:
    TFigr11Win(TWindow* owner, std::string title, const TFigureCapacities& capacities = TFigureCapacities{},
               std::unique_ptr<TEngineModel> model = nullptr);
    ~TFigr11Win() override;

    // The first execution stores the last point, segment and circle indices in the
    // step; a replay reserves or gives back slots until the tables reach them.
    void SyncStepCounts(TStep& step);
};

} // namespace kv
