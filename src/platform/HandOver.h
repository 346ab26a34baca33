#pragma once
// The message a second copy of the program sends the first one: a 32-bit
// little-endian length, then the command line's bytes exactly as the system gave
// them. File names on this system are bytes, not text: a name that is not UTF-8
// must reach the first copy unchanged, or it would open another file.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kv {

// Longest command line passed over; longer ones are refused, never cut.
inline constexpr size_t HandOverMaxBytes = 64 * 1024;
inline constexpr size_t HandOverHeaderBytes = 4;

// The framed message; empty when the text is longer than HandOverMaxBytes.
std::vector<uint8_t> EncodeHandOver(std::string_view text);

enum class THandOverFrame {
    Incomplete, // wait for more bytes
    Refused,    // the length exceeds HandOverMaxBytes: drop the sender
    Complete,   // `text` holds the message; `frameBytes` were taken
};

// What became of a second copy's message.
enum class THandOverResult {
    Delivered,       // the first copy took it and acknowledged it
    NoFirstCopy,     // nobody listens: this copy is the first
    TooLong,         // a first copy listens, but the text exceeds HandOverMaxBytes; nothing was sent
    NotAcknowledged, // a first copy was reached but did not answer in time
};

// Looks at the bytes received so far from one sender.
THandOverFrame DecodeHandOver(std::span<const uint8_t> received, std::string* text, size_t* frameBytes);

} // namespace kv
