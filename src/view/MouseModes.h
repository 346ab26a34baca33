#pragma once
// The mouse modes: the commands 120 to 128 of the "&Botões" menu and the mode toolbar.
// A window keeps its mode as the command number; documents and settings files store
// it as such, and the toolbar's radio buttons carry the same ids.

#include <cstdint>

namespace kv {

inline constexpr int16_t MouseModeSegments = 120;    // "&Segmentos (BE)"
inline constexpr int16_t MouseModeCircles = 121;     // "&Circunferências (BE)"
inline constexpr int16_t MouseModeDragPoints = 122;  // "&Arrastar vértices (BE)", solid "&Mover pontos (BE)"
inline constexpr int16_t MouseModeText = 123;        // "&Texto": labels and measurement texts
inline constexpr int16_t MouseModePaste = 124;       // "Co&lar": pictures
inline constexpr int16_t MouseModeCoordinates = 125; // "&XY coords (BE)", solid "&XYZ coords (BE)"
inline constexpr int16_t MouseModeRotation = 126;    // "R&otação"
inline constexpr int16_t MouseModeRays = 127;        // "S&emi-retas (BE)"
inline constexpr int16_t MouseModeLines = 128;       // "&Retas (BE)"

inline constexpr int16_t FirstMouseMode = 120;
inline constexpr int16_t LastMouseMode = 128;

} // namespace kv
