// The protection block of a document: five bounded texts that write out and
// read back unchanged.

#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "framework/DocHeader.h"
#include "framework/Protection.h"

using namespace kv;

// Reads arbitrary bytes as a protection block, then carries an accepted block through length
// checks, a write and a second read.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TBinaryReader r(data, size);
    TProtectionBlock b;
    uint16_t code = ReadProtectionBlock(r, &b);
    FUZZ_CHECK(code == 0 || code == CodeCannotOpen);
    if (code != 0) return 0;
    // Strictly below the limit: a text of exactly ProtectionTextBytes characters fails.
    for (const std::string* t : {&b.passwordSlot, &b.author, &b.date, &b.email, &b.homePage})
        FUZZ_CHECK(t->size() < ProtectionTextBytes);
    (void)b.Allows(ProtectSaving);

    TBinaryWriter w;
    WriteProtectionBlock(w, b);
    TBinaryReader back(w.Data());
    TProtectionBlock again;
    // AtEnd catches a writer that emits more bytes than the reader consumes.
    FUZZ_CHECK(ReadProtectionBlock(back, &again) == 0 && back.AtEnd());
    // Compared with the parsed block, not the input, whose bytes may differ from those written.
    FUZZ_CHECK(again.passwordSlot == b.passwordSlot && again.author == b.author && again.date == b.date &&
               again.email == b.email && again.homePage == b.homePage);
    return 0;
}
