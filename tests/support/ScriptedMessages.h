#pragma once
// The scripted interaction the test main installs, and how often it showed the
// message of an error code (string 400 + code) in a message box.
#include <string>

#include "platform/CommandTable.h"
#include "platform/Interaction.h"
#include "platform/Resources.h"

namespace kvtest {

inline kv::TScriptedInteraction& Script() {
    return *kv::ScriptedInteraction();
}

inline int CountMessages(int code) {
    int n = 0;
    std::string text = kv::LoadString(400 + code);
    for (const kv::TInteractionRecord& r : Script().Records())
        n += r.kind == kv::TInteractionRecord::Kind::MessageBox && r.text == text;
    return n;
}

// The next one-line prompt ("ONEINPUT") answered with `text` and ok, or cancelled
// when text is null.
inline void AnswerPrompt(const char* text) {
    if (text)
        Script().AnswerDialog("ONEINPUT").Type(211, text).Press(kv::IdOk);
    else
        Script().AnswerDialog("ONEINPUT").Press(kv::IdCancel);
}

// How many message boxes were shown, whatever their text.
inline int CountMessageBoxes() {
    int n = 0;
    for (const kv::TInteractionRecord& r : Script().Records())
        n += r.kind == kv::TInteractionRecord::Kind::MessageBox;
    return n;
}

} // namespace kvtest
