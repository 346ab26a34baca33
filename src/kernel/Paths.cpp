/*
 * Works on paths split by '/'; an empty path stays empty, since a lone slash would name the root.
 */
#include "kernel/Paths.h"

namespace kv {

void EnsureTrailingBackslash(std::string& path) {
    if (!path.empty() && path.back() != '/') path += '/';
}

std::string FileNameWithoutDir(std::string_view path) {
    size_t slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

} // namespace kv
