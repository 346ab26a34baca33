#pragma once
// The state the commands of a construction window share, and the window's list
// windows, which several command modules fill. The state lives in the open
// document's window values, where the document stores most of it.

#include <cstdint>

namespace kv {

// Fill modes: the raster operation of fill regions.
inline constexpr int16_t FillModeOpaque = 901;
inline constexpr int16_t FillModeNotXor = 902;
inline constexpr int16_t FillModeXor = 903;

// The five list windows.
enum class TListWindow { Data = 0, History = 1, Points = 2, Lines = 3, Circles = 4 };

// The state the commands of a construction window share.
struct TCommandState {
    int16_t fillMode = FillModeOpaque;
    bool positiveAngles = true;    // "Ângulos &negativos" is off while set
    bool counterClockwise = false; // "Ân&gulos CCL"
    bool dataCollection = false;   // "&Coletar"
    bool slowMotion = false;       // only while the slow replay runs
    bool newPointLabel = true;     // copied into the label-shown byte of new points
    int16_t columnWidth = 20;      // characters per column of the data table
    bool allowMouseDelete = false; // "&Permitir que se apague ao redesenhar"
    bool copyAttributes = false;   // "Atribuir à &cópia"
    bool fillCopy = true;          // "&Preencher a cópia": on in a new window
    bool monitorTraces = false;    // "&Monitorar traços"
};

} // namespace kv
