// Which documents a command line names: a desktop passes each chosen file as an
// argument of its own, a user may type a name with spaces without quotes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include <unistd.h>

#include "app/Figr.h"

namespace {

using kv::DocumentsOfCommandLine;
namespace fs = std::filesystem;

class CommandLine : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("kv-cmdline-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
        for (const char* name : {"a.kv2", "b.KVH", "my", "file.kv2"})
            std::ofstream(dir_ / name) << "x";
        fs::create_directories(dir_ / "folder.kv2");
        old_ = fs::current_path();
        fs::current_path(dir_);
    }
    void TearDown() override {
        fs::current_path(old_);
        fs::remove_all(dir_);
    }
    std::vector<std::string> Run(std::vector<const char*> args) {
        args.insert(args.begin(), "korvane");
        return DocumentsOfCommandLine(static_cast<int>(args.size()), args.data());
    }
    std::string At(const std::string& name) const { return (dir_ / name).string(); }

    fs::path dir_, old_;
};

TEST_F(CommandLine, Table) {
    struct Case {
        std::vector<const char*> args;
        std::vector<std::string> expected; // relative to the working folder
    } cases[] = {
        {{}, {}},
        {{"a.kv2"}, {"a.kv2"}},
        {{"missing.kv2"}, {"missing.kv2"}},
        // Several existing files: one document each, in order.
        {{"a.kv2", "b.KVH"}, {"a.kv2", "b.KVH"}},
        {{"b.KVH", "a.kv2", "file.kv2"}, {"b.KVH", "a.kv2", "file.kv2"}},
        // A name typed with a space: the words are no files of their own.
        {{"rel", "dir/doc.kv2"}, {"rel dir/doc.kv2"}},
        // One word missing: the whole line is one name, as typed.
        {{"a.kv2", "missing.kv2"}, {"a.kv2 missing.kv2"}},
        // A folder is no document.
        {{"a.kv2", "folder.kv2"}, {"a.kv2 folder.kv2"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> expected;
        for (const std::string& e : c.expected)
            expected.push_back(At(e));
        EXPECT_EQ(Run(c.args), expected) << (c.args.empty() ? "(none)" : c.args[0]);
    }
}

TEST_F(CommandLine, AbsoluteNamesStayAsGiven) {
    std::string a = At("a.kv2"), b = At("b.KVH");
    EXPECT_EQ(Run({a.c_str(), b.c_str()}), (std::vector<std::string>{a, b}));
}

} // namespace
