#include "app/Figr.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "app/FigrFrame.h"
#include "kernel/Utilities.h"
#include "platform/Application.h"
#include "platform/InstanceChannel.h"
#include "platform/Resources.h"

namespace kv {

void TFigr::InitMainWindow() {
    // String 999 names the icon every window of the program shows.
    SetApplicationIcon(LoadString(999));
    auto* frame = new TFigrFrame(nullptr, "Korvane");
    frame->ListenForOtherInstances(SingleInstanceKey);
    SetMainWindow(frame);
}

std::string AbsoluteAgainstWorkingDirectory(const std::string& name) {
    if (name.empty()) return name;
    std::filesystem::path path(name);
    if (path.is_absolute()) return name;
    std::error_code error;
    std::filesystem::path cwd = std::filesystem::current_path(error);
    if (error) return name;
    return (cwd / path).string();
}

int OwlMain(int argc, char** argv) {
    // The whole command line, however long: a cut name would be another file's.
    std::string commandLine = JoinArguments(argc, argv);
    {
        TInstanceChannel channel(SingleInstanceKey);
        switch (channel.SendToFirstInstance(AbsoluteAgainstWorkingDirectory(commandLine))) {
        case THandOverResult::Delivered:
            return 0;
        case THandOverResult::TooLong:
            // A first copy runs: a second launcher would only confuse. Say why
            // nothing opened and end.
            std::fprintf(stderr,
                         "korvane: lista de arquivos longa demais (mais de %zu bytes); nada foi aberto.\n",
                         HandOverMaxBytes);
            return 1;
        case THandOverResult::NoFirstCopy:
        case THandOverResult::NotAcknowledged:
            break;
        }
    }
    SeedRandomFromClock();
    TFigr app(argc, argv);
    PendingStartupFile = commandLine;
    return app.Run();
}

} // namespace kv
