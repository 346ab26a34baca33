#pragma once
// TFigrWin: points and labels of a construction window, its history and step dispatch.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/win/FuncWin.h"

namespace kv {

class TFigrWin : public TFuncWin {
public:
    TFigrWin(TWindow* owner, std::string title, std::unique_ptr<TDocumentModel> model = nullptr,
       int32_t tableSize = PlaneTableSize);
    ~TFigrWin() override;
};

} // namespace kv
