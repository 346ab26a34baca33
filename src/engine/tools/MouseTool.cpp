#include "engine/tools/MouseTool.h"

namespace kv {

namespace {
// The history had no room for the step.
constexpr int16_t ToolNoRoomCode = 4;
} // namespace

bool CommitToolStep(TMouseToolHost& host, bool firstExecution) {
    TStepTransaction txn = host.BeginSteps();
    const int16_t code = txn.Run(firstExecution);
    // A refused step would fail again at every replay: it is not kept.
    if (txn.Commit(TCommitPolicy::RedrawAtOnce)) return true;
    host.ShowCode(code > 0 ? code : ToolNoRoomCode);
    return false;
}

} // namespace kv
