#pragma once
// TOLMWinm: embedded pictures and metafile export of a graphic window.

#include <memory>
#include <string>

#include "view/OLMWint.h"

namespace kv {

class TOLMWinm : public TOLMWint {
public:
    TOLMWinm(TWindow* owner, std::string title, std::unique_ptr<TDocumentModel> model = nullptr);
    ~TOLMWinm() override;
};

} // namespace kv
