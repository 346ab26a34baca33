#pragma once
// The figure model as the source that step descriptions read: executors render
// their templates through it.

#include "engine/model/FigureModel.h"
#include "engine/model/StepText.h"
#include "kernel/StringIds.h"

namespace kv {

// The string texts the executors and the listing render, shared by every window.
TStepStrings& ExecStrings();

class TModelStepTextSource : public TStepTextSource {
public:
    TModelStepTextSource(const TFigureModel& model, const TStep& step, TStepStrings& strings,
                         TStepNumberFormat format = {})
        : model_(model), step_(step), strings_(strings), format_(format) {}

    const TStep& CurrentStep() const override { return step_; }
    int LastPointIndex() const override { return model_.LastPoint(); }
    int PointLabelCode(int i) const override { return model_.IsPointIndex(i) ? model_.LabelCodeOf(i) : -1; }
    Real PointParameter(int i) const override {
        return model_.IsPointIndex(i) ? model_.defs[i].parameter : 0;
    }
    // Three coordinates in 3-D windows, else two; none for an invalid index.
    int PointCoordinates(int i, Real* xyz) const override;
    bool DefinedLabelRange(int& lowest, int& highest) const override {
        return model_.DefinedLabelCodes(lowest, highest) > 0;
    }
    TStepNumberFormat NumberFormat() const override { return format_; }
    std::string_view StringText(int id) const override { return strings_.Get(id); }
    std::string_view LineStyleName(int k) const override { return strings_.Get(StringLineStyleFirst + k); }

private:
    const TFigureModel& model_;
    const TStep& step_;
    TStepStrings& strings_;
    TStepNumberFormat format_;
};

} // namespace kv
