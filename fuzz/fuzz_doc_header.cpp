// The document header with its style block, followed by the notes block. The
// kind is taken from the input itself, so that every kind's path is reached.
// An accepted header and style block write out and read back to the same bytes.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "framework/DocHeader.h"
#include "framework/KindSettings.h"

using namespace kv;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TBinaryReader peek(data, size);
    int32_t kind = peek.I32();
    TBinaryReader r(data, size);
    TDocHeader h;
    TDocStyleBlock s;
    uint16_t code = ReadHeaderAndStyle(r, kind, &h, &s, 7);
    FUZZ_CHECK(code == 0 || code == CodeCannotOpen);
    if (code != 0) return 0;
    TPrintLayout layout = h.PrintLayout();
    FUZZ_CHECK(std::isfinite(layout.scale) && std::isfinite(layout.width) && std::isfinite(layout.left));
    (void)IsUsablePlacement(h.Placement());

    TBinaryWriter w;
    WriteDocHeader(w, h);
    WriteStyleBlock(w, h, s);
    FUZZ_CHECK(w.Size() == r.Position());
    TBinaryReader back(w.Data());
    TDocHeader h2;
    TDocStyleBlock s2;
    FUZZ_CHECK(ReadHeaderAndStyle(back, kind, &h2, &s2, 7) == 0 && back.AtEnd());
    TBinaryWriter w2;
    WriteDocHeader(w2, h2);
    WriteStyleBlock(w2, h2, s2);
    FUZZ_CHECK(w2.Data() == w.Data());

    std::string notes;
    uint16_t notesCode = ReadNotesBlock(r, &notes);
    FUZZ_CHECK(notesCode == 0 || notesCode == CodeCannotOpen);
    if (notesCode == 0) FUZZ_CHECK(notes.size() <= NotesMaxChars);
    return 0;
}
