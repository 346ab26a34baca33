/*
 * Routes modal questions to one program-wide object and implements the scripted object that
 * answers them from a queue. The Answer calls append entries. A message box, file or font request
 * takes the front entry only when its type fits, and otherwise ends as if the user had closed it,
 * leaving the queue as it was. An entry of another kind at the front therefore blocks those behind
 * it, so answers must be queued in the order the questions come. Each of these requests also adds
 * a record, answered or not.
 */
#include "platform/Interaction.h"

#include "platform/CommandTable.h"
#include "platform/FontDialog.h"

namespace kv {

namespace {
// Built on first use, so a call made while other globals are still being constructed already finds
// the Qt implementation.
std::unique_ptr<TInteraction>& Installed() {
    static std::unique_ptr<TInteraction> installed = std::make_unique<TQtInteraction>();
    return installed;
}
} // namespace

TInteraction& Interaction() {
    return *Installed();
}

std::unique_ptr<TInteraction> SetInteraction(std::unique_ptr<TInteraction> interaction) {
    std::unique_ptr<TInteraction> previous = std::move(Installed());
    // Null puts a fresh Qt implementation back, so the slot is filled again after the move above
    // and Interaction() can dereference it unchecked. Passing the returned object to a later call
    // restores the earlier state.
    Installed() = interaction ? std::move(interaction) : std::make_unique<TQtInteraction>();
    return previous;
}

TScriptedInteraction* ScriptedInteraction() {
    return dynamic_cast<TScriptedInteraction*>(Installed().get());
}

// --- scripted -----------------------------------------------------------------------------

TDialogScript& TDialogScript::Type(int id, std::string text) {
    steps_.push_back({TStep::Kind::Type, id, std::move(text)});
    return *this;
}

TDialogScript& TDialogScript::Click(int id) {
    steps_.push_back({TStep::Kind::Click, id, {}});
    return *this;
}

TDialogScript& TDialogScript::Select(int id, int index) {
    // The index travels in the step's value field, with the text left empty; Scroll stores its
    // position the same way.
    steps_.push_back({TStep::Kind::Select, id, {}, index});
    return *this;
}

TDialogScript& TDialogScript::Scroll(int id, int pos) {
    steps_.push_back({TStep::Kind::Scroll, id, {}, pos});
    return *this;
}

const TControlValue* TInteractionRecord::Control(int id) const {
    for (const TControlValue& c : controls)
        if (c.id == id) return &c;
    return nullptr;
}

void TScriptedInteraction::AnswerMessage(int result) {
    answers_.emplace_back(result);
}

// Returns the script inside the queued entry, so steps are chained on after queueing. Appending to
// a deque keeps references to its elements valid, so more answers may follow, but the reference
// ends when the entry is taken or Clear runs.
TDialogScript& TScriptedInteraction::AnswerDialog(std::string expectedName) {
    answers_.emplace_back(TDialogAnswer{std::move(expectedName), {}});
    return std::get<TDialogAnswer>(answers_.back()).script;
}

void TScriptedInteraction::Clear() {
    answers_.clear();
    records_.clear();
}

int TScriptedInteraction::MessageBox(TWindow*, const TMessageRequest& request) {
    TInteractionRecord record;
    record.kind = TInteractionRecord::Kind::MessageBox;
    record.caption = request.caption;
    record.text = request.text;
    record.buttons = request.buttons;
    record.icon = request.icon;
    if (!answers_.empty() && std::holds_alternative<int>(answers_.front())) {
        record.result = std::get<int>(answers_.front());
        answers_.pop_front();
    } else {
        // Unanswered: what closing the box would give.
        record.answered = false;
        switch (request.buttons) {
        case TMsgButtons::Ok:
            record.result = IdOk;
            break;
        case TMsgButtons::YesNo:
            record.result = IdNo;
            break;
        case TMsgButtons::OkCancel:
        case TMsgButtons::YesNoCancel:
            record.result = IdCancel;
            break;
        }
    }
    records_.push_back(record);
    return record.result;
}

} // namespace kv

namespace kv {

// --- common dialogs -------------------------------------------------------------------------

TFileDialogResult TInteraction::FileDialog(TWindow*, const TFileDialogRequest& request) {
    // The default result has ok false and no path; only the filter index is carried over, so a
    // cancelled dialog reports the filter it was given.
    TFileDialogResult result;
    result.filterIndex = request.filterIndex;
    return result;
}

bool TInteraction::FontDialog(TWindow*, TFontChoice&) {
    return false;
}

void TScriptedInteraction::AnswerFile(std::string path, int filterIndex) {
    answers_.emplace_back(TFileAnswer{true, std::move(path), filterIndex});
}

void TScriptedInteraction::AnswerFileCancel() {
    answers_.emplace_back(TFileAnswer{false, {}, 0});
}

void TScriptedInteraction::AnswerFont(const TFontChoice& choice) {
    // The choice is copied, so the caller may change or drop its own before the dialog comes up.
    answers_.emplace_back(TFontAnswer{true, std::make_shared<const TFontChoice>(choice)});
}

void TScriptedInteraction::AnswerFontCancel() {
    answers_.emplace_back(TFontAnswer{false, nullptr});
}

TFileDialogResult TScriptedInteraction::FileDialog(TWindow*, const TFileDialogRequest& request) {
    TInteractionRecord record;
    record.kind = request.save ? TInteractionRecord::Kind::SaveFile : TInteractionRecord::Kind::OpenFile;
    record.caption = request.caption;
    record.file = request;
    TFileDialogResult result;
    result.filterIndex = request.filterIndex;
    if (!answers_.empty() && std::holds_alternative<TFileAnswer>(answers_.front())) {
        // This refers into the queue, so everything needed is copied out before pop_front destroys
        // the entry.
        const TFileAnswer& a = std::get<TFileAnswer>(answers_.front());
        result.ok = a.ok;
        result.path = a.path;
        // Filters count from 1, which leaves 0 free for "keep": with 2 requested, an answer of 0
        // gives 2 and an answer of 3 gives 3.
        if (a.filterIndex > 0) result.filterIndex = a.filterIndex;
        answers_.pop_front();
    } else {
        record.answered = false; // unanswered: cancelled
    }
    record.result = result.ok ? IdOk : IdCancel;
    record.path = result.path;
    records_.push_back(record);
    return result;
}

bool TScriptedInteraction::FontDialog(TWindow*, TFontChoice& choice) {
    TInteractionRecord record;
    record.kind = TInteractionRecord::Kind::Font;
    record.caption = choice.title;
    // Copied before the answer overwrites the choice, so the record shows what was offered and not
    // what was picked.
    record.font = std::make_shared<const TFontChoice>(choice);
    bool ok = false;
    if (!answers_.empty() && std::holds_alternative<TFontAnswer>(answers_.front())) {
        const TFontAnswer& a = std::get<TFontAnswer>(answers_.front());
        ok = a.ok;
        if (ok) {
            // The title and the effects setting belong to the request, not to the user's pick, so
            // they are saved across the assignment of the whole struct.
            std::string title = choice.title;
            bool effects = choice.allowEffects;
            TColorRef color = choice.color;
            choice = *a.choice;
            choice.title = title;
            choice.allowEffects = effects;
            if (!effects) choice.color = color; // without effects the dialog offers no colour
        }
        answers_.pop_front();
    } else {
        record.answered = false;
    }
    record.result = ok ? IdOk : IdCancel;
    records_.push_back(record);
    return ok;
}

} // namespace kv
