#include "app/Figr.h"

#include <csignal>
#include <cstdio>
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

std::vector<std::string> DocumentsOfCommandLine(int argc, const char* const* argv) {
    std::vector<std::string> documents;
    if (argc <= 1) return documents;
    if (argc > 2) {
        for (int i = 1; i < argc; ++i) {
            std::string name = AbsoluteAgainstWorkingDirectory(argv[i]);
            std::error_code error;
            if (!std::filesystem::is_regular_file(name, error)) {
                documents.clear();
                break;
            }
            documents.push_back(std::move(name));
        }
        if (!documents.empty()) return documents;
    }
    // The whole command line, however long: a cut name would be another file's.
    documents.push_back(AbsoluteAgainstWorkingDirectory(JoinArguments(argc, argv)));
    return documents;
}

void PrepareProcess() {
    // A write past the file-size limit (ulimit -f) then fails like a full disk:
    // the save says it could not be done, and the program with every window stays.
    std::signal(SIGXFSZ, SIG_IGN);
}

int HandOverToFirstCopy(const TInstanceChannel& channel, std::vector<std::string>& documents, int answerMs) {
    // A first copy takes the documents one message each; a second copy
    // without documents only brings it forward.
    size_t handed = 0;
    THandOverResult result = THandOverResult::NoFirstCopy;
    if (documents.empty()) {
        result = channel.SendToFirstInstance("", answerMs);
    } else {
        for (; handed < documents.size(); ++handed) {
            result = channel.SendToFirstInstance(documents[handed], answerMs);
            if (result != THandOverResult::Delivered) break;
        }
    }
    if (result == THandOverResult::Delivered) return 0;
    // A first copy runs: a second launcher beside it would only confuse, and one
    // that opened the document too would write over the other's saves. Say why
    // the rest did not open, and end.
    switch (result) {
    case THandOverResult::TooLong:
        std::fprintf(stderr,
                     "korvane: lista de arquivos longa demais (mais de %zu bytes); nada mais foi aberto.\n",
                     HandOverMaxBytes);
        return 1;
    case THandOverResult::Withdrawn:
        std::fprintf(stderr, "korvane: o Korvane já aberto não respondeu; o pedido foi retirado e nada mais "
                             "foi aberto.\n");
        return 1;
    case THandOverResult::Unconfirmed:
        std::fprintf(stderr,
                     "korvane: o Korvane já aberto não confirmou o pedido; ele ainda pode atendê-lo.\n");
        return 1;
    case THandOverResult::Delivered:
    case THandOverResult::NoFirstCopy:
        break;
    }
    // Whatever the first copy did not take (it ended meanwhile) opens here.
    documents.erase(documents.begin(), documents.begin() + static_cast<std::ptrdiff_t>(handed));
    return -1;
}

int OwlMain(int argc, char** argv) {
    PrepareProcess();
    std::vector<std::string> documents = DocumentsOfCommandLine(argc, argv);
    {
        TInstanceChannel channel(SingleInstanceKey);
        if (int code = HandOverToFirstCopy(channel, documents); code >= 0) return code;
    }
    SeedRandomFromClock();
    TFigr app(argc, argv);
    PendingStartupFiles = std::move(documents);
    return app.Run();
}

} // namespace kv
