/*
 * Makes blank documents that keep the settings of the current one: each Blank creates its own
 * class and copies through TakeSettings.
 */
#include "view/ViewModel.h"

namespace kv {

void TViewModel::TakeSettings(const TViewModel& from) {
    TDocumentModel::TakeSettings(from);
    view = from.view;
    dashed = from.dashed;
    axes = from.axes;
}

std::unique_ptr<TDocumentModel> TViewModel::Blank() const {
    auto blank = std::make_unique<TViewModel>();
    blank->TakeSettings(*this);
    return blank;
}

// TakeSettings copies only the view level's part, so the new label list starts empty.
std::unique_ptr<TDocumentModel> TLabelModel::Blank() const {
    auto blank = std::make_unique<TLabelModel>();
    blank->TakeSettings(*this);
    return blank;
}

std::unique_ptr<TDocumentModel> TPictureModel::Blank() const {
    auto blank = std::make_unique<TPictureModel>();
    blank->TakeSettings(*this);
    return blank;
}

} // namespace kv
