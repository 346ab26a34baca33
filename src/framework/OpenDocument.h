#pragma once
// TOpenDocument: the document a window shows, owning its model. A read builds a new
// model and the document swaps it in whole; the window and its parts reach the model
// through the document at each use and keep nothing of it across a swap. A window
// level whose document does more (the construction windows' steps and replay)
// puts a document of its own in place, made over the same model.

#include <memory>

#include "framework/DocumentModel.h"

namespace kv {

class TOpenDocument {
public:
    explicit TOpenDocument(std::unique_ptr<TDocumentModel> model);
    virtual ~TOpenDocument();
    TOpenDocument(const TOpenDocument&) = delete;
    TOpenDocument& operator=(const TOpenDocument&) = delete;

    TDocumentModel& Model() { return *model_; }
    const TDocumentModel& Model() const { return *model_; }
    // Puts `model` in place of the document's and hands the old one back.
    std::unique_ptr<TDocumentModel> SwapModel(std::unique_ptr<TDocumentModel> model);
    // Gives the model up to a document that takes this one's place.
    std::unique_ptr<TDocumentModel> ReleaseModel() { return std::move(model_); }

protected:
    // After a swap: what the document derived from the model it had goes. Base: nothing.
    virtual void ModelSwapped() {}

private:
    std::unique_ptr<TDocumentModel> model_;
};

} // namespace kv
