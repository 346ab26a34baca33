#pragma once
// TFuncWin: the construction windows' expression evaluator and measurement texts.

#include <cstdint>
#include <memory>
#include <string>

#include "view/FillWin.h"

namespace kv {

class TFuncWin : public TFillWin {
public:
    TFuncWin(TWindow* owner, std::string title, std::unique_ptr<TDocumentModel> model = nullptr,
       int32_t tableSize = PlaneTableSize);
    ~TFuncWin() override;
};

} // namespace kv
