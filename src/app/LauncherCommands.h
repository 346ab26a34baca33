#pragma once
// Command ids of the launcher frame's menu "FIGRMENU" (resources/launcher.kvr):
// the one place the code names them.

namespace kv {

inline constexpr int CmIdOpenLast = 48;
inline constexpr int CmIdAbout = 355;
// One per window kind.
inline constexpr int CmIdPlane = 402;
inline constexpr int CmIdSolid = 403;
inline constexpr int CmIdVoronoi = 404;
inline constexpr int CmIdGuess = 405;
inline constexpr int CmIdTiling = 406;
inline constexpr int CmIdKites = 407;
inline constexpr int CmIdRhombs = 408;
inline constexpr int CmIdRgbDemo = 409;
inline constexpr int CmIdHyperbolic = 410;
inline constexpr int CmIdHypTiling = 411;
inline constexpr int CmIdSphere = 412;
inline constexpr int CmIdSphTiling = 413;

} // namespace kv
