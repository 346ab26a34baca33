#pragma once
// Document kinds and settings files of the special windows, in one place for the
// window kinds of this folder.

#include <cstdint>

namespace kv {

inline constexpr int32_t DocKindVoronoi = 1936;
inline constexpr int32_t DocKindKites = 1945;
inline constexpr int32_t DocKindRhombs = 1947;
inline constexpr int32_t PenroseFormatVersion = 1;

inline constexpr const char* VoronoiSettingsFile = "voronoi.ini";
inline constexpr const char* GuessSettingsFile = "kvg.ini";
inline constexpr const char* TilingSettingsFile = "tess.ini"; // the three tiling windows share it
inline constexpr const char* KitesSettingsFile = "kite.ini";
inline constexpr const char* RhombsSettingsFile = "rhomb.ini";
inline constexpr const char* RgbDemoSettingsFile = "kvrgb.ini";

} // namespace kv
