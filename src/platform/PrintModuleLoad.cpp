#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <string>

#include "PrintModule.h"

namespace kv {

namespace {

// The folder of the running program, with its last slash ("" when unknown).
std::string ProgramFolder() {
    char path[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return {};
    const std::string exe(path, static_cast<size_t>(n));
    const size_t slash = exe.rfind('/');
    return slash == std::string::npos ? std::string() : exe.substr(0, slash + 1);
}

const TPrintModule* LoadPrintModule() {
    // Installed, the module lies at a fixed place from the program's folder; in the
    // build tree (the program and the test programs) where the build put it. An
    // installed program never loads code from the folder it was built in.
    const std::string folder = ProgramFolder();
    const bool inBuildTree = folder.starts_with(KORVANE_BUILD_ROOT);
    const std::string candidates[] = {folder + KORVANE_PRINT_MODULE_FROM_PROGRAM,
                                      inBuildTree ? KORVANE_PRINT_MODULE_BUILT : ""};
    std::string error;
    for (const std::string& path : candidates) {
        if (path.empty() || access(path.c_str(), R_OK) != 0) continue;
        void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            const char* why = dlerror();
            error = why ? why : path;
            continue;
        }
        // Kept loaded for the rest of the process: its objects' code lives there.
        if (auto entry = reinterpret_cast<decltype(&KorvanePrintModule)>(dlsym(handle, "KorvanePrintModule")))
            return entry();
        error = path + ": sem ponto de entrada";
    }
    std::fprintf(stderr, "korvane: o módulo de impressão não pôde ser carregado (%s)\n",
                 error.empty() ? "libkorvane_print.so não encontrado" : error.c_str());
    return nullptr;
}

} // namespace

const TPrintModule* PrintModule() {
    static const TPrintModule* module = LoadPrintModule();
    return module;
}

} // namespace kv
