// The engine library stays free of Qt: only the platform layer includes it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>

namespace {

// An include of a Qt header, or of a platform header that carries Qt types.
bool IncludesQt(const std::string& line) {
    // Captures the text between the quotes or angle brackets. Spaces are allowed around the hash
    // sign, and the anchor at the line start keeps an include inside a comment from matching.
    static const std::regex include(R"re(^\s*#\s*include\s*[<"]([^>"]+)[>"])re");
    std::smatch m;
    if (!std::regex_search(line, m, include)) return false;
    std::string path = m[1];
    // Without a slash find_last_of gives npos, and npos + 1 wraps to 0, so the whole path is the
    // name.
    std::string name = path.substr(path.find_last_of('/') + 1);
    // The test on Q is case-sensitive, which is what lets <queue> through.
    auto qtName = [](const std::string& s) { return s.rfind("Q", 0) == 0 || s.rfind("qt", 0) == 0; };
    // The search inside the name catches headers such as FontQt.h, where Qt is not at the front.
    return qtName(path) || qtName(name) || name.find("Qt") != std::string::npos;
}

TEST(EngineHeaders, TheDetectorKnowsQtIncludes) {
    EXPECT_TRUE(IncludesQt("#include <QString>"));
    EXPECT_TRUE(IncludesQt("  #  include <QtCore/qglobal.h>"));
    EXPECT_TRUE(IncludesQt("#include \"platform/QtBridge.h\""));
    EXPECT_TRUE(IncludesQt("#include \"platform/FontQt.h\""));
    EXPECT_TRUE(IncludesQt("#include <QtWidgets/qwidget.h>"));
    EXPECT_FALSE(IncludesQt("#include <queue>"));
    EXPECT_FALSE(IncludesQt("#include \"platform/Resources.h\""));
    EXPECT_FALSE(IncludesQt("#include <cmath>"));
    EXPECT_FALSE(IncludesQt("// Qt is not included here"));
}

TEST(EngineHeaders, NoFileUnderSrcEngineIncludesQt) {
    const std::filesystem::path root = std::filesystem::path(KORVANE_SOURCE_DIR) / "src" / "engine";
    // Must be fatal: the directory iterator below throws when the directory does not exist.
    ASSERT_TRUE(std::filesystem::is_directory(root));
    int files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file()) continue;
        ++files;
        std::ifstream in(entry.path());
        std::string line;
        int number = 0;
        while (std::getline(in, line)) {
            ++number;
            EXPECT_FALSE(IncludesQt(line)) << entry.path() << ":" << number << ": " << line;
        }
    }
    // An empty tree would otherwise pass without a single line having been checked.
    EXPECT_GT(files, 0);
}

} // namespace
