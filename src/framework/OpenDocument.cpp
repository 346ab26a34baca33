/*
 * Replaces a document's model by exchanging pointers, then runs the ModelSwapped hook while the
 * old model is still alive.
 */
#include "framework/OpenDocument.h"

namespace kv {

TOpenDocument::TOpenDocument(std::unique_ptr<TDocumentModel> model) : model_(std::move(model)) {}

TOpenDocument::~TOpenDocument() = default;

std::unique_ptr<TDocumentModel> TOpenDocument::SwapModel(std::unique_ptr<TDocumentModel> model) {
    model_.swap(model);
    ModelSwapped();
    return model;
}

} // namespace kv
