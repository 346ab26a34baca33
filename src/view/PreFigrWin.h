#pragma once
// TPreFigrWin: point tables and the geometry flags (hyperbolic, half-plane, spherical).

#include <memory>
#include <string>

#include "view/OLMWinm.h"

namespace kv {

class TPreFigrWin : public TOLMWinm {
public:
    TPreFigrWin(TWindow* owner, std::string title, std::unique_ptr<TDocumentModel> model = nullptr);
    ~TPreFigrWin() override;
};

} // namespace kv
