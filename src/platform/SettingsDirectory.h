#pragma once
#include <string>

namespace kv {

// The folder that holds every settings file, with a trailing '/':
// $KORVANE_CONFIG_DIR when set, otherwise ~/.config/korvane/. Created on demand.
std::string SettingsDirectory();

} // namespace kv
