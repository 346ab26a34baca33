#include "engine/tools/MouseTool.h"
#include "kernel/MessageCodes.h"

namespace kv {

bool CommitToolStep(TMouseToolHost& host, bool firstExecution) {
    // A refused step would fail again at every replay: it is not kept.
    return host.BeginSteps().RunAndCommit(TCommitPolicy::RedrawAtOnce, firstExecution) == 0;
}

} // namespace kv
