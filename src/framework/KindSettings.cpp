#include "framework/KindSettings.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <optional>
#include <vector>

#include "kernel/MessageCodes.h"
#include "platform/FileIO.h"
#include "platform/SettingsDirectory.h"

namespace kv {
namespace {

// A settings file may carry up to 25 palette bytes per channel after the style block.
constexpr size_t MaxSettingsFileBytes = KindSettingsBytes + 3 * PaletteColorCount;

} // namespace

void WriteKindSettings(TBinaryWriter& w, const TKindSettings& s) {
    WriteDocHeader(w, s.header);
    WriteStyleBlock(w, s.header, s.style);
    for (const auto* ints : {&s.intsA, &s.intsB, &s.intsC})
        for (int32_t v : *ints)
            w.I32(v);
    for (const auto* reals : {&s.realsA, &s.realsB, &s.realsC})
        for (Real v : *reals)
            w.Real10(v);
    for (const auto* bytes : {&s.bytesA, &s.bytesB, &s.bytesC})
        w.Bytes(bytes->data(), bytes->size());
    w.FixedText(s.documentName, SettingsDocNameBytes);
}

uint16_t ReadKindSettings(TBinaryReader& r, int32_t kind, TKindSettings* out) {
    TKindSettings s;
    if (uint16_t code = ReadHeaderAndStyle(r, kind, &s.header, &s.style)) return code;
    for (auto* ints : {&s.intsA, &s.intsB, &s.intsC})
        for (int32_t& v : *ints)
            v = r.I32();
    // The subclasses compute with these and hand some to the toolkit as doubles: a
    // NaN, an infinity or a value no double holds means a damaged file.
    for (auto* reals : {&s.realsA, &s.realsB, &s.realsC})
        for (Real& v : *reals)
            v = r.RealForDouble();
    for (auto* bytes : {&s.bytesA, &s.bytesB, &s.bytesC})
        r.Bytes(bytes->data(), bytes->size());
    char name[SettingsDocNameBytes];
    r.Bytes(name, sizeof name);
    if (!r.Ok() || std::memchr(name, 0, sizeof name) == nullptr) return CodeCannotOpen;
    s.documentName = name;
    *out = std::move(s);
    return 0;
}

void StoreBaseSettings(TKindSettings* s, int32_t animationDelay,
                       const std::array<int16_t, ItemColorCount>& itemColors) {
    s->intsA[0] = animationDelay;
    s->intsA[1] = ItemColorCount;
    for (int i = 0; i < ItemColorCount; ++i)
        s->intsA[2 + i] = itemColors[i];
}

void TakeBaseSettings(const TKindSettings& s, int32_t* animationDelay,
                      std::array<int16_t, ItemColorCount>* itemColors) {
    *animationDelay = s.intsA[0];
    int n = std::clamp<int32_t>(s.intsA[1], 0, ItemColorCount);
    for (int i = 0; i < n; ++i)
        (*itemColors)[i] = static_cast<int16_t>(s.intsA[2 + i]);
}

std::string KindSettingsPath(std::string_view settingsName) {
    if (settingsName.empty()) return {};
    return SettingsDirectory() + std::string(settingsName);
}

uint16_t SaveKindSettings(std::string_view settingsName, const TKindSettings& settings) {
    std::string path = KindSettingsPath(settingsName);
    if (path.empty()) return CodeCannotSave;
    TBinaryWriter w;
    WriteKindSettings(w, settings);
    // Replaced in one step: a write that fails half-way leaves the old file.
    return WriteFileAtomically(path, w.Data()) ? 0 : CodeCannotSave;
}

uint16_t LoadKindSettings(std::string_view settingsName, int32_t kind, TKindSettings* settings) {
    std::string path = KindSettingsPath(settingsName);
    // Only a regular file is a settings file (a folder or a named pipe is none);
    // bytes beyond the longest settings file are never read.
    std::optional<std::vector<uint8_t>> bytes = ReadFilePrefix(path, MaxSettingsFileBytes);
    if (!bytes) return CodeNotFound;
    TBinaryReader r(*bytes);
    return ReadKindSettings(r, kind, settings);
}

void WriteNotesBlock(TBinaryWriter& w, std::string_view notes) {
    // The notes end at their first zero byte, as the notepad holds them.
    notes = notes.substr(0, std::min(notes.find('\0'), NotesMaxChars));
    w.Text16(notes);
}

uint16_t ReadNotesBlock(TBinaryReader& r, std::string* notes) {
    std::string text;
    if (!r.Text16(&text, NotesMaxLength)) return CodeCannotOpen;
    text.resize(std::strlen(text.c_str()));
    *notes = std::move(text);
    return 0;
}

} // namespace kv
