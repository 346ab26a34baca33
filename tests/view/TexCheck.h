#pragma once
// Compiling exported PiCTeX with real TeX and LaTeX: a log line starting with "!"
// is an error TeX stopped at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace kvtest {

inline bool HaveProgram(const char* name) {
    std::string command = std::string("command -v ") + name + " >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

inline bool TexAvailable() {
    return HaveProgram("tex") && HaveProgram("latex");
}

struct TTexRun {
    const char* program;
    std::string document;
};

// The documents that include an export of the given mode as x.tex.
inline std::vector<TTexRun> TexRuns(int mode) {
    switch (mode) {
    case 0:
        return {{"tex", "\\input x.tex \\box1 \\bye\n"}};
    case 1:
        return {{"latex", "\\documentclass{article}\\begin{document}\\input x.tex \\box1 \\end{document}\n"}};
    case 2:
        return {{"tex", "\\input x.tex \\bye\n"}};
    default:
        return {{"tex", "\\input pictex \\input x.tex \\bye\n"},
                {"latex", "\\documentclass{article}\\usepackage{pictex}\\begin{document}\\input x.tex "
                          "\\end{document}\n"}};
    }
}

// Compiles `source` as x.tex inside the run's document; EXPECTs no error line in
// the log ("!" first), a zero exit status and a dvi file.
inline void ExpectTexCompiles(const std::string& tag, const TTexRun& run, const std::string& source) {
    namespace fs = std::filesystem;
    fs::path dir =
        fs::temp_directory_path() / ("kv-pictex-" + std::to_string(::getpid()) + "-" + tag + run.program);
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(dir / "x.tex", std::ios::binary) << source;
    std::ofstream(dir / "doc.tex", std::ios::binary) << run.document;
    std::string command = "cd '" + dir.string() + "' && " + run.program +
                          " -interaction=nonstopmode -halt-on-error doc.tex >/dev/null 2>&1";
    int status = std::system(command.c_str());
    std::ifstream logFile(dir / "doc.log");
    std::stringstream log;
    log << logFile.rdbuf();
    std::string errors;
    std::istringstream lines(log.str());
    for (std::string line; std::getline(lines, line);)
        if (!line.empty() && line[0] == '!') errors += line + "\n";
    EXPECT_EQ(errors, "") << tag << " with " << run.program << "\n" << log.str();
    EXPECT_EQ(status, 0) << tag << " with " << run.program;
    EXPECT_TRUE(fs::exists(dir / "doc.dvi")) << tag << " with " << run.program;
    if (!::testing::Test::HasFailure()) fs::remove_all(dir);
}

} // namespace kvtest
