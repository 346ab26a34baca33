#pragma once
// What the window document targets share: a scratch folder that also holds the settings
// files, an application whose questions are answered by script, and whole-file writes.

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "framework/FileMsgWin.h"
#include "kernel/MessageCodes.h"
#include "framework/OLMWin.h"
#include "kernel/BinaryIO.h"
#include "platform/Application.h"
#include "platform/Interaction.h"

// Makes the folder (removed when the process ends), points the settings there and starts
// the application (never destroyed: the windows live as long as the process). Returns
// the folder.
inline std::string StartDocumentFuzzing(int* argc, char*** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // In memory where the machine has it: every save syncs its file to the disk, which
    // would take longer than reading it.
    char inMemory[] = "/dev/shm/korvane-fuzz-XXXXXX";
    char onDisk[] = "/tmp/korvane-fuzz-XXXXXX";
    const char* made = mkdtemp(inMemory);
    if (!made) made = mkdtemp(onDisk);
    FUZZ_CHECK(made != nullptr);
    static std::string folder = made;
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    });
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

// The header and style block the window writes before its body, written to `path`.
inline std::vector<uint8_t> OwnHeaderOf(kv::TOLMWin& window, const std::string& path) {
    FUZZ_CHECK(window.OpenDocumentForWrite(path));
    FUZZ_CHECK(window.CloseFile());
    return ReadFuzzFile(path);
}

// Opens the file as Arquivo > Abrir does: the check that looks at the header, then the
// reader. `checked` receives the check's code.
inline int OpenLikeTheOpenCommand(kv::TFileMsgWin& window, const std::string& path, int* checked = nullptr) {
    window.SetFileName(path);
    const int check = window.CheckDocumentFile();
    if (checked) *checked = check;
    const int code = check > 0 ? check : window.ReadDocument();
    window.DiscardFile();
    return code;
}

// Saves the window's document under `path` (it must be written) and returns its bytes.
inline std::vector<uint8_t> SaveFuzzDocument(kv::TFileMsgWin& window, const std::string& path) {
    window.SetFileName(path);
    FUZZ_CHECK(window.WriteBody());
    return ReadFuzzFile(path);
}

// The modified mark, title and file name, for the state a refused file must keep.
inline void AppendWindowMarks(kv::TBinaryWriter& out, const kv::TFileMsgWin& window) {
    out.U8(window.IsModified() ? 1 : 0);
    for (const std::string& s : {window.Caption(), window.FileName()}) {
        for (char c : s)
            out.U8(static_cast<uint8_t>(c));
        out.U8(0);
    }
}

// Writes the header and the input as the file at `path` and opens it in the window. Only
// 11 refuses a file (or 148, a Voronoi document with more sites than the window holds),
// the check never refuses a file the reader would take, and a refused
// file leaves `stateOf(window)` as it was (the file name goes back to the window's). True
// when the file was taken.
template <class Window, class StateOf>
bool OpenFuzzInput(Window& window, const std::string& path, const std::vector<uint8_t>& header,
                   const uint8_t* data, size_t size, StateOf stateOf) {
    std::vector<uint8_t> bytes = header;
    bytes.insert(bytes.end(), data, data + size);
    WriteFuzzFile(path, bytes);
    const std::vector<uint8_t> before = stateOf(window);
    const std::string previous = window.FileName();
    int checked = 0;
    const int code = OpenLikeTheOpenCommand(window, path, &checked);
    FUZZ_CHECK(code == 0 || code == 11 || code == kv::CodeTooManySites);
    FUZZ_CHECK(checked == 0 || code != 0);
    if (code == 0) return true;
    window.SetFileName(previous);
    FUZZ_CHECK(stateOf(window) == before);
    return false;
}

// A document the program writes opens again: what `window` holds is saved under `path`
// and opened in `scratch`.
inline void CheckReopens(kv::TFileMsgWin& window, kv::TFileMsgWin& scratch, const std::string& path) {
    SaveFuzzDocument(window, path);
    FUZZ_CHECK(OpenLikeTheOpenCommand(scratch, path) == 0);
}

// The same for a construction window, to the same history and point table, and so
// again after an undo (the lists kept beside the history follow the point table).
// `reopened` checks more of the document before the undo, while `scratch` holds it.
template <class Window, class Reopened>
void CheckReopensBeforeAndAfterUndo(Window& window, Window& scratch, const std::string& path,
                                    Reopened reopened) {
    for (bool undone : {false, true}) {
        if (undone && !window.UndoRedo(0)) return;
        CheckReopens(window, scratch, path);
        FUZZ_CHECK(scratch.History().Count() == window.History().Count());
        FUZZ_CHECK(scratch.Figure().LastPoint() == window.Figure().LastPoint());
        if (!undone) reopened();
    }
}
template <class Window>
void CheckReopensBeforeAndAfterUndo(Window& window, Window& scratch, const std::string& path) {
    CheckReopensBeforeAndAfterUndo(window, scratch, path, [] {});
}
