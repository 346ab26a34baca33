#pragma once
// Checks shared by the help suites of the window kinds: whether a help text fits the
// help window, and the menu texts as the user reads them, so that a section can be
// held to name every item of its menu.
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "framework/OLMWin.h"
#include "kernel/Codepage.h"
#include "platform/Resources.h"

namespace kvtest {

// Runs of blanks and line breaks count as one blank, so an item may be broken
// across lines of the text.
inline std::string Squeezed(const std::string& s) {
    std::string out;
    bool blank = false;
    for (char c : s) {
        if (c == ' ' || c == '\n' || c == '\r' || c == '\t') {
            blank = true;
            continue;
        }
        if (blank && !out.empty()) out += ' ';
        blank = false;
        out += c;
    }
    return out;
}

// The parts of a menu text as the user reads them: without the mnemonic marks ("&&"
// is a literal "&"), split at the tab before a right-aligned part.
inline std::vector<std::string> ShownParts(const std::string& text) {
    std::vector<std::string> parts(1);
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '&') {
            if (i + 1 < text.size() && text[i + 1] == '&') parts.back() += text[++i];
            continue;
        }
        if (text[i] == '\t') {
            parts.emplace_back();
            continue;
        }
        parts.back() += text[i];
    }
    return parts;
}

// What keeps a help text from showing whole in the help window, which shows
// Windows-1252 text in lines of at most 78 characters; "" when nothing does.
inline std::string HelpTextFault(const std::string& utf8) {
    const std::string bytes = kv::Utf8ToCp1252(utf8, '\x01');
    if (bytes.find('\x01') != std::string::npos) return "a character Windows-1252 lacks";
    if (bytes.find("???") != std::string::npos) return "a cut-off text";
    size_t start = 0, line = 1;
    while (start < bytes.size()) {
        size_t end = bytes.find('\n', start);
        if (end == std::string::npos) end = bytes.size();
        if (end - start > 78) return "line " + std::to_string(line) + " is too long";
        start = end + 1;
        ++line;
    }
    return "";
}

// A help-section item of a menu ("Aj&uda" of a popup: commands 330..342).
inline bool IsSectionHelp(const kv::TMenuItem& item) {
    return item.kind == kv::TMenuItem::Kind::Command && item.id >= kv::CmHelpSectionFirstId &&
           item.id <= kv::CmHelpSectionLastId;
}

// The help command of a menu-bar popup; 0 when it has none.
inline int SectionCommandOf(const kv::TMenuItem& popup) {
    for (const kv::TMenuItem& item : popup.items)
        if (IsSectionHelp(item)) return item.id;
    return 0;
}

// What the user reads on the items of a popup and its submenus, but its help item.
inline void CollectShownParts(const kv::TMenuItem& popup, std::vector<std::string>& into) {
    for (const kv::TMenuItem& item : popup.items) {
        if (item.kind == kv::TMenuItem::Kind::Separator || IsSectionHelp(item)) continue;
        for (const std::string& part : ShownParts(item.text))
            if (!part.empty()) into.push_back(Squeezed(part));
        if (item.kind == kv::TMenuItem::Kind::Popup) CollectShownParts(item, into);
    }
}

// The items of a popup (and its submenus) that a help text does not name, each in
// quotes after a blank; "" when it names them all.
inline std::string UnnamedParts(const kv::TMenuItem& popup, const std::string& text) {
    const std::string squeezed = Squeezed(text);
    std::vector<std::string> parts;
    CollectShownParts(popup, parts);
    std::string missing;
    for (const std::string& part : parts)
        if (squeezed.find(part) == std::string::npos) missing += " \"" + part + "\"";
    return missing;
}

// A window's help: its `count` sections are distinct, and they and its main text are
// shipped under the kind's prefix, long enough to say something and fitting the help
// window.
template <class TWin> void ExpectHelpSectionsShipped(TWin& w, int count, const std::string& prefix) {
    std::set<std::string> names;
    for (int i = 0; i < count; ++i)
        names.insert(w.HelpSectionName(i));
    EXPECT_EQ(names.size(), static_cast<size_t>(count)) << "two sections share a text";
    names.insert(w.MainHelpName());
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        EXPECT_EQ(name.rfind(prefix, 0), 0u);
        const std::optional<std::string> text = kv::FindHelpText(name);
        ASSERT_TRUE(text.has_value());
        EXPECT_GT(text->size(), 500u);
        EXPECT_EQ(HelpTextFault(*text), "");
    }
}

} // namespace kvtest
