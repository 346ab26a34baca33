#pragma once
// Plays an enhanced metafile onto one of our device contexts, its frame
// stretched into a destination rectangle. The bytes are untrusted (pasted
// pictures, documents): the record chain is checked whole before anything is
// drawn, and every count, offset and size inside a record is checked before
// use. Records the player does not know are skipped.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/DcTypes.h"

namespace kv {

class TDeviceContext;

// 0 when the records form a sound chain: a header first, every record at
// least 8 bytes long, a multiple of 4 and inside the data, and an end-of-file
// record; 11 otherwise.
uint16_t CheckEmfRecords(const uint8_t* data, size_t size);

// Keeps its buffers between pictures, so that redrawing the same pictures
// allocates little.
class TEmfPlayer {
public:
    TEmfPlayer();
    ~TEmfPlayer();
    TEmfPlayer(const TEmfPlayer&) = delete;
    TEmfPlayer& operator=(const TEmfPlayer&) = delete;

    // Draws the picture into dest (device pixels); the device context's state
    // is the same afterwards. 11 (nothing drawn) when CheckEmfRecords refuses.
    uint16_t Play(const uint8_t* data, size_t size, TDeviceContext& dc, const TRect& dest);

private:
    struct TImpl;
    std::unique_ptr<TImpl> impl_;
};

// Where a picture's frame (0.01 mm) lies in its reference device's pixels;
// the bounds when the frame or the device size is unusable. False when
// neither gives a positive size. Players and embedders map this box onto
// the destination.
struct TPictureBox {
    double left = 0, top = 0, width = 0, height = 0;
};
bool PictureBox(const TRect& bounds, const TRect& frame, TSize devicePixels, TSize deviceMm,
                TPictureBox* out);

// One-off playing with a player of its own.
uint16_t PlayEmf(const std::vector<uint8_t>& bytes, TDeviceContext& dc, const TRect& dest);

} // namespace kv
