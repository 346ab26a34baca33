#pragma once
// TMacWin: macros of a construction window.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/win/Figr11Win.h"

namespace kv {

class TMacWin : public TFigr11Win {
public:
    TMacWin(TWindow* owner, std::string title, std::unique_ptr<TDocumentModel> model = nullptr,
       int32_t tableSize = PlaneTableSize);
    ~TMacWin() override;
};

} // namespace kv
