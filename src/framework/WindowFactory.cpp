/*
 * Keeps one constructor per window kind and a list of receivers, each tied to a kind and a figure
 * type. Build calls the kind's constructor, and hand-overs look up their receiver through
 * FindReceiver. A receiver may be set before its kind is registered, but lookups ignore it until
 * then.
 */
#include "framework/WindowFactory.h"

#include "framework/OLMWin.h"

#include <algorithm>
#include <utility>

namespace kv {

void TWindowFactory::Register(TWindowKind kind, TKindConstructor constructor) {
    constructors_[static_cast<size_t>(kind)] = std::move(constructor);
    // A kind that is gone takes nothing more.
    if (!IsRegistered(kind))
        std::erase_if(receivers_, [kind](const TReceiverRow& row) { return row.kind == kind; });
}

bool TWindowFactory::IsRegistered(TWindowKind kind) const {
    return static_cast<bool>(constructors_[static_cast<size_t>(kind)]);
}

TWindow* TWindowFactory::Build(TWindowKind kind, TWindow* parent, const std::string& title,
                               const TKindWindowSetup& setup) const {
    const TKindConstructor& constructor = constructors_[static_cast<size_t>(kind)];
    // Calling an empty std::function would throw, hence the test.
    return constructor ? constructor(parent, title, setup) : nullptr;
}

void ApplyKindSetup(TOLMWin& window, const TKindWindowSetup& setup) {
    window.SetHasNotepad(setup.hasNotepad);
    window.SetOpenLast(setup.openLast);
    window.SetReadSettings(setup.readSettings);
    window.SetStartupDocumentName(setup.startupFile);
}

void TWindowFactory::SetReceiver(TWindowKind kind, std::type_index type, TReceiver receiver) {
    // Removing the old row first keeps one row per kind and type, and makes an empty receiver a
    // plain removal.
    std::erase_if(receivers_, [&](const TReceiverRow& row) { return row.kind == kind && row.type == type; });
    if (receiver) receivers_.push_back({kind, type, std::move(receiver)});
}

// The result points into receivers_, so a later change to that vector can invalidate it.
const TWindowFactory::TReceiver* TWindowFactory::FindReceiver(TWindowKind kind, std::type_index type) const {
    if (!IsRegistered(kind)) return nullptr;
    for (const TReceiverRow& row : receivers_)
        if (row.kind == kind && row.type == type) return &row.take;
    return nullptr;
}

} // namespace kv
