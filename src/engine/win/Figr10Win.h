#pragma once
// TFigr10Win: replay, painting and the modeless children of a construction window.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/win/Figr09Win.h"

namespace kv {

class TFigr10Win : public TFigr09Win {
public:
    TFigr10Win(TWindow* owner, std::string title, std::unique_ptr<TDocumentModel> model = nullptr,
       int32_t tableSize = PlaneTableSize);
    ~TFigr10Win() override;
};

} // namespace kv
