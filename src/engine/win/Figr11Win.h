#pragma once
// TFigr11Win: the common construction commands and their menu enablers.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/win/Figr10Win.h"

namespace kv {

class TFigr11Win : public TFigr10Win {
public:
    TFigr11Win(TWindow* owner, std::string title, std::unique_ptr<TDocumentModel> model = nullptr,
       int32_t tableSize = PlaneTableSize);
    ~TFigr11Win() override;
};

} // namespace kv
