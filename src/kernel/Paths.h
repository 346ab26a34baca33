#pragma once
// File paths: folders and file names.

#include <string>
#include <string_view>

namespace kv {

// Appends the directory separator ('/' on this system) to a non-empty path that lacks it.
void EnsureTrailingBackslash(std::string& path);
// File name and extension without the folders.
std::string FileNameWithoutDir(std::string_view path);

} // namespace kv
