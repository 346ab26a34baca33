#pragma once
// Fixed capacities of a figure's tables. Documents, macros and settings files
// are checked against these before anything is stored.

namespace kv {

inline constexpr int MaxPoints = 7878;   // every label code has one slot
inline constexpr int MaxSegments = 9001; // segments, lines and rays
inline constexpr int MaxCircles = 1001;
inline constexpr int MaxPolygons = 101;
inline constexpr int MaxHypercycles = 26;
inline constexpr int MaxHorocycles = 26;
inline constexpr int MaxFaces = 1001;
inline constexpr int MaxSurfaces = 301; // curved objects of the solid and spherical windows
inline constexpr int MaxEdges = 3000;
inline constexpr int MaxFillRegions = 32767;  // a document counts them in 16 bits
inline constexpr int MaxPenrosePoints = 6000; // the Penrose window's smaller point table

inline constexpr int MaxPointsOnSegment = 50;
inline constexpr int MaxPointsOnCircle = 50;
inline constexpr int MaxFaceVertices = 24; // a face record has one more slot for the closing copy

} // namespace kv
