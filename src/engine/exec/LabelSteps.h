#pragma once
// Renaming a point's label and swapping two labels: the executors of step types
// 120 and 123 and the window-free halves of the commands that build those steps.
// The measurement texts follow every change; a change that would make one of
// them pass 60 characters is refused and changes nothing.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/exec/ExecContext.h"
#include "kernel/MessageCodes.h"

namespace kv {

class TStepSite;

// Type 120, references: old label code, point, new label code. The point's own
// label is freed (whatever the step's old code says) and the point takes the new
// one. 2 when the point or the new code is not valid, 118 when another point
// carries the new code. Description: "relocar legenda" old "por" new.
int16_t ExecRenameStep(TExecContext& ctx, std::string* description);
// Type 123, references: point a, point b; they exchange their labels. 2 when
// either is not a point. Description: "trocar legendas" a's label "e" b's label.
int16_t ExecSwapStep(TExecContext& ctx, std::string* description);

// Builds a rename of the point's label to newCode, runs and commits it through a
// transaction over `site` and renames the label in the measurement texts. 0; -2 when
// the label stays the same; 1 for an invalid code; 2 for an invalid point; 118 when
// the label is in use; 142 when a measurement text would grow too long; 4 when the
// history is full. Nothing changes unless it is 0, and the caller tells the code.
int16_t RenamePoint(TStepSite& site, int16_t point, int16_t newCode);
// The same for swapping the labels of the points named by two texts: 2 when either
// label has no point, 1 when a text names several labels, 9 ("nada a fazer") when
// both name the same point, 142, 4.
int16_t SwapLabels(TStepSite& site, std::string_view textA, std::string_view textB);

} // namespace kv
