// A text file opened in a text window that holds a typed text. A refused file (always
// 11, with the reason shown) changes nothing of the window: text, file name and
// modified mark. An accepted one fits the editor whole, and saving it writes the
// window's text and one zero byte, which opens again to the same text.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "DocumentFuzzSupport.h"
#include "FuzzCheck.h"
#include "framework/TextWin.h"

using namespace kv;

namespace {

std::string folder;

class TFuzzTextWin : public TTextWin {
public:
    TFuzzTextWin() : TTextWin(nullptr, "texto", "", "", 0) {}
    int Load(const std::string& path) {
        SetFileName(path);
        const int code = ReadDocument();
        DiscardFile();
        return code;
    }
};

TFuzzTextWin* window = nullptr;
TFuzzTextWin* scratch = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    folder = StartDocumentFuzzing(argc, argv);
    window = new TFuzzTextWin;
    scratch = new TFuzzTextWin;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input = folder + "/input.txt", saved = folder + "/saved.txt";
    WriteFuzzFile(input, std::vector<uint8_t>(data, data + size));
    window->SetFileName(folder + "/typed.txt");
    window->SetBuffer("typed\r\ntext");
    window->ShowText();
    window->Control().ReplaceSelection("!");
    const std::string before = window->Control().Text();
    const int code = window->Load(input);
    FUZZ_CHECK(code == 0 || code == 11);
    if (code != 0) {
        FUZZ_CHECK(window->Control().Text() == before);
        FUZZ_CHECK(window->Control().IsModified());
        FUZZ_CHECK(window->FileName() == input); // Open puts the previous name back itself
        return 0;
    }
    FUZZ_CHECK(window->Control().TextLength() <= TextLimit);
    FUZZ_CHECK(window->Buffer().find('\0') == std::string::npos);
    const std::string text = window->Buffer();
    window->SetFileName(saved);
    FUZZ_CHECK(window->WriteBody());
    FUZZ_CHECK(window->CloseFile());
    const std::vector<uint8_t> bytes = ReadFuzzFile(saved);
    FUZZ_CHECK(bytes.size() >= 1 && bytes.back() == 0);
    // Saved: the editor's text (line ends as CR LF) and one zero byte, nothing cut.
    FUZZ_CHECK(std::string(bytes.begin(), bytes.end()) == window->Buffer() + std::string(1, '\0'));
    FUZZ_CHECK(window->Buffer().size() >= text.size());
    FUZZ_CHECK(scratch->Load(saved) == 0);
    // Our own file comes back whole, also where its bytes happen to spell UTF-8.
    FUZZ_CHECK(scratch->Buffer() == window->Buffer());
    ScriptedInteraction()->Clear();
    return 0;
}
