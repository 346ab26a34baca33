#pragma once
// TFigr09Win: the object tables of a construction window and the basic step executors.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/win/FigrWin.h"

namespace kv {

class TFigr09Win : public TFigrWin {
public:
    TFigr09Win(TWindow* owner, std::string title, std::unique_ptr<TDocumentModel> model = nullptr,
       int32_t tableSize = PlaneTableSize);
    ~TFigr09Win() override;
};

} // namespace kv
