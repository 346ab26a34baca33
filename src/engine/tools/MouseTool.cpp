#include "engine/tools/MouseTool.h"
#include "kernel/MessageCodes.h"

namespace kv {

namespace {} // namespace

bool CommitToolStep(TMouseToolHost& host, bool firstExecution) {
    TStepTransaction txn = host.BeginSteps();
    const int16_t code = txn.Run(firstExecution);
    // A refused step would fail again at every replay: it is not kept.
    if (txn.Commit(TCommitPolicy::RedrawAtOnce)) return true;
    host.ShowCode(code > 0 ? code : CodeNoRoom);
    return false;
}

} // namespace kv
