// The spherical window's menu and keys against its commands: an item is either
// handled or greyed in the resource (for a command the window does not run yet), and
// a greyed item is really unhandled, so it comes to life by dropping the mark once
// its handler lands. Keys reach handled commands or greyed items only.

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/Resources.h"
#include "sphere/support/SphereTestWin.h"

using namespace kv;

namespace {

struct TSphereMenuItem {
    int id;
    std::string path;
    bool greyed;
};

void CollectSphereItems(const std::vector<TMenuItem>& items, const std::string& path,
                        std::vector<TSphereMenuItem>& out) {
    for (const TMenuItem& i : items) {
        if (i.kind == TMenuItem::Kind::Popup)
            CollectSphereItems(i.items, path + " > " + i.text, out);
        else if (i.kind == TMenuItem::Kind::Command)
            out.push_back({i.id, path + " > " + i.text, !i.enabled});
    }
}

TEST(SphereMenu, EveryItemIsHandledOrGreyedAndEveryGreyedItemIsUnhandled) {
    const TMenuTemplate* menu = FindMenuTemplate("FIGSMENU");
    ASSERT_NE(menu, nullptr);
    std::vector<TSphereMenuItem> items;
    CollectSphereItems(menu->items, "", items);
    ASSERT_GT(items.size(), 150u);
    kvtest::TSphereTestWin w;
    std::map<int, std::string> paths;
    std::set<int> greyed;
    std::string unhandled, greyedButHandled;
    for (const TSphereMenuItem& item : items) {
        EXPECT_TRUE(paths.emplace(item.id, item.path).second) << item.id << " twice: " << item.path;
        if (item.greyed) greyed.insert(item.id);
        const bool handled = w.HasHandler(item.id);
        if (!handled && !item.greyed) unhandled += " " + std::to_string(item.id);
        if (handled && item.greyed) greyedButHandled += " " + std::to_string(item.id);
    }
    EXPECT_TRUE(unhandled.empty()) << "neither handled nor greyed:" << unhandled;
    EXPECT_TRUE(greyedButHandled.empty()) << "greyed although handled:" << greyedButHandled;

    const TAccelTemplate* keys = FindAccelTemplate("FIGSMENU");
    ASSERT_NE(keys, nullptr);
    std::set<int> keyIds;
    for (const TAccelEntry& key : keys->entries) {
        EXPECT_TRUE(keyIds.insert(key.id).second) << "two keys for " << key.id;
        EXPECT_TRUE(paths.count(key.id)) << "key " << key.id << " has no menu item";
        EXPECT_TRUE(w.HasHandler(key.id) || greyed.count(key.id)) << "key " << key.id;
    }
}

// What the window shows greyed stays greyed when its menu is brought up to date, and
// the items the sphere does run are enabled in a fresh window that has a figure.
TEST(SphereMenu, GreyedItemsStayGreyedInTheWindow) {
    const TMenuTemplate* menu = FindMenuTemplate("FIGSMENU");
    ASSERT_NE(menu, nullptr);
    std::vector<TSphereMenuItem> items;
    CollectSphereItems(menu->items, "", items);
    kvtest::TSphereTestWin w;
    for (const TSphereMenuItem& item : items)
        if (item.greyed) {
            EXPECT_FALSE(w.QueryCommand(item.id).Enabled()) << item.path;
        }
    // Commands every window runs from the start.
    for (int id : {78, 330, 109, 200, 211, 214, 1149})
        EXPECT_TRUE(w.QueryCommand(id).Enabled()) << id;
}

} // namespace
