#pragma once
// What the window document targets share: a scratch folder that also holds the settings
// files, an application whose questions are answered by script, and whole-file writes.

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "platform/Application.h"
#include "platform/Interaction.h"

// Makes the folder, points the settings there and starts the application (never destroyed:
// the windows live as long as the process). Returns the folder.
inline std::string StartDocumentFuzzing(int* argc, char*** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    char pattern[] = "/tmp/korvane-fuzz-XXXXXX";
    const char* made = mkdtemp(pattern);
    FUZZ_CHECK(made != nullptr);
    setenv("KORVANE_CONFIG_DIR", made, 1);
    new kv::TApplication(*argc, *argv);
    kv::SetInteraction(std::make_unique<kv::TScriptedInteraction>());
    return made;
}

inline void WriteFuzzFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline std::vector<uint8_t> ReadFuzzFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}
