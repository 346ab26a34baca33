// The document windows share their file and undo keys: wherever a window's menu has
// one of these commands, the same chord reaches it, so a user who learnt Ctrl+S or
// Ctrl+Z in one window finds it in every other.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/Resources.h"

namespace kv {
namespace {

void CollectIds(const std::vector<TMenuItem>& items, std::set<int>& ids) {
    for (const TMenuItem& item : items) {
        if (item.kind == TMenuItem::Kind::Command) ids.insert(item.id);
        CollectIds(item.items, ids);
    }
}

const char* const DocumentMenus[] = {"FIG2MENU", "FIGHMENU",  "FIG3MENU",  "FIGSMENU",
                                     "VORMENU",  "TESSMENU",  "HTESSMENU", "STESSMENU",
                                     "KITEMENU", "RHOMBMENU", "GUESSMENU", "RGBMENU"};

TEST(SharedKeys, EveryWindowReachesItsFileAndUndoCommandsWithTheSameKeys) {
    const struct {
        const char* chord;
        int id;
    } shared[] = {
        {"Ctrl+O", 59},        {"Ctrl+S", 57}, {"Ctrl+Shift+S", 58}, {"Ctrl+P", 303},
        {"Ctrl+Shift+P", 304}, {"Ctrl+Z", 98}, {"Ctrl+Y", 94},
    };
    for (const char* name : DocumentMenus) {
        const TMenuTemplate* menu = FindMenuTemplate(name);
        const TAccelTemplate* accel = FindAccelTemplate(name);
        ASSERT_NE(menu, nullptr) << name;
        ASSERT_NE(accel, nullptr) << name;
        std::set<int> ids;
        CollectIds(menu->items, ids);
        std::map<std::string, int> bound;
        for (const TAccelEntry& entry : accel->entries)
            bound[KeyChordText(entry.key)] = entry.id;
        for (const auto& key : shared) {
            if (!ids.count(key.id)) continue;
            auto it = bound.find(key.chord);
            EXPECT_TRUE(it != bound.end() && it->second == key.id)
                << name << ": " << key.chord << " should reach " << key.id;
        }
    }
}

} // namespace
} // namespace kv
