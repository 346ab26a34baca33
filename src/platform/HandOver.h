#pragma once
// The message a second copy of the program sends the first one: a 32-bit
// little-endian length, then the command line's bytes exactly as the system gave
// them. File names on this system are bytes, not text: a name that is not UTF-8
// must reach the first copy unchanged, or it would open another file.
//
// A request is acted on by exactly one copy, however late either side runs:
//   second copy: the message                  first copy: HandOverReady
//   second copy: HandOverGo                   first copy: acts, then HandOverDone
// The first copy acts only once it has read HandOverGo. A second copy that gives up
// before sending it closes the connection, and the first copy drops the message
// unread; once it has sent HandOverGo it never gives the request to anyone else.
// A first copy that drops a confirmed sender unserved (its deadline) says
// HandOverDropped, so that the sender may ask again. An older first copy answers
// the message with HandOverDone at once, which the sender takes as delivered.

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

// The single bytes of the exchange (see above).
inline constexpr uint8_t HandOverReady = 0x05;   // first copy: the message is whole; still wanted?
inline constexpr uint8_t HandOverGo = 0x47;      // second copy: yes, act on it
inline constexpr uint8_t HandOverDone = 0x06;    // first copy: taken
inline constexpr uint8_t HandOverDropped = 0x15; // first copy: not taken, ask again

// How long a second copy waits for each answer of a first copy that is busy (a
// loaded machine may stop a program for seconds) before it says so and ends.
inline constexpr int HandOverAnswerMs = 20000;

// The framed message; empty when the text is longer than HandOverMaxBytes.
std::vector<uint8_t> EncodeHandOver(std::string_view text);

enum class THandOverFrame {
    Incomplete, // wait for more bytes
    Refused,    // the length exceeds HandOverMaxBytes: drop the sender
    Complete,   // `text` holds the message; `frameBytes` were taken
};

// What became of a second copy's message.
enum class THandOverResult {
    Delivered,   // the first copy took it and acknowledged it
    NoFirstCopy, // nobody listens (or the first copy went away without taking it): this copy is the first
    TooLong,     // a first copy listens, but the text exceeds HandOverMaxBytes; nothing was sent
    Withdrawn,   // a first copy was reached but did not answer in time; it will drop the request
    Unconfirmed, // the request was confirmed but not acknowledged in time: the first copy may still act on it
};

// Looks at the bytes received so far from one sender.
THandOverFrame DecodeHandOver(std::span<const uint8_t> received, std::string* text, size_t* frameBytes);

} // namespace kv
