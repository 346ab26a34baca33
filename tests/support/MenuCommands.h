#pragma once
// The commands of a menu bar, each with the path of captions that leads to it
// (" > File > Open"), for the sweeps that run every item of a window's menus.
#include <string>
#include <vector>

#include "platform/Resources.h"

namespace kvtest {

struct TItem {
    int id;
    std::string path;
};

inline void Collect(const std::vector<kv::TMenuItem>& items, const std::string& path, std::vector<TItem>& out) {
    for (const kv::TMenuItem& i : items) {
        if (i.kind == kv::TMenuItem::Kind::Popup)
            Collect(i.items, path + " > " + i.text, out);
        else if (i.kind == kv::TMenuItem::Kind::Command && i.id > 0)
            out.push_back({i.id, path + " > " + i.text});
    }
}

} // namespace kvtest
