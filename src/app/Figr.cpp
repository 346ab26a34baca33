#include "app/Figr.h"

#include <filesystem>
#include <system_error>

#include "app/FigrFrame.h"
#include "kernel/Random.h"
#include "kernel/Text.h"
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
        if (channel.SendToFirstInstance(AbsoluteAgainstWorkingDirectory(commandLine))) return 0;
    }
    SeedRandomFromClock();
    TFigr app(argc, argv);
    PendingStartupFile = commandLine;
    return app.Run();
}

} // namespace kv
