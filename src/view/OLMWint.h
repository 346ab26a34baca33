#pragma once
// TOLMWint: free text labels of a graphic window.

#include <memory>
#include <string>

#include "view/GridWin.h"

namespace kv {

class TOLMWint : public TGridWin {
public:
    TOLMWint(TWindow* owner, std::string title, std::unique_ptr<TDocumentModel> model = nullptr);
    ~TOLMWint() override;
};

} // namespace kv
