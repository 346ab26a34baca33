// The help texts describe the windows as they work: none of them tells the user that a
// feature waits for a later version. Every file under resources/help is built in.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/Resources.h"

namespace kv {
namespace {

std::vector<std::string> HelpNames() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(KORVANE_SOURCE_DIR "/resources/help"))
        if (entry.path().extension() == ".txt") names.push_back(entry.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::string AsciiLower(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

TEST(HelpTexts, NoneCallsAFeatureMissing) {
    const char* const missing[] = {
        "nesta versão",    "nessa versão",       "próxima versão", "ainda não está disponível",
        "ainda não estão", "ainda não é criado", "ainda não age",  "ainda não calcula",
        "not yet",         "not available",
    };
    const std::vector<std::string> names = HelpNames();
    ASSERT_GT(names.size(), 40u);
    for (const std::string& name : names) {
        const std::optional<std::string> text = FindHelpText(name);
        ASSERT_TRUE(text.has_value()) << name << " is not built in";
        EXPECT_FALSE(text->empty()) << name;
        const std::string lower = AsciiLower(*text);
        for (const char* phrase : missing)
            EXPECT_EQ(lower.find(phrase), std::string::npos) << name << ": \"" << phrase << "\"";
    }
}

} // namespace
} // namespace kv
