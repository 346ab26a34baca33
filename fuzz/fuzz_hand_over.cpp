// The hand-over framing as the first copy sees a sender's bytes: a complete
// message is the sender's bytes unchanged, and re-encoding it gives the frame.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "platform/HandOver.h"

using namespace kv;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text;
    size_t frameBytes = 0;
    THandOverFrame state = DecodeHandOver(std::span(data, size), &text, &frameBytes);
    if (state != THandOverFrame::Complete) return 0;
    FUZZ_CHECK(text.size() <= HandOverMaxBytes && frameBytes == HandOverHeaderBytes + text.size());
    FUZZ_CHECK(frameBytes <= size);
    std::vector<uint8_t> frame = EncodeHandOver(text);
    FUZZ_CHECK(frame == std::vector<uint8_t>(data, data + frameBytes));
    return 0;
}
