#pragma once
// TFillWin: region fills and arcs on screen, printer, metafile and PiCTeX.

#include <memory>
#include <string>

#include "view/PreFigrWin.h"

namespace kv {

class TFillWin : public TPreFigrWin {
public:
    TFillWin(TWindow* owner, std::string title, std::unique_ptr<TDocumentModel> model = nullptr);
    ~TFillWin() override;
};

} // namespace kv
