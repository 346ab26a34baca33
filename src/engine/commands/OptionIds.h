#pragma once

#include "framework/CommandIds.h"
#include "kernel/MessageCodes.h"
#include "kernel/StringIds.h"
#include <cstddef>
#include <cstdint>
// Command ids and strings of the mouse modes, options, labels, lists and data
// commands of the construction windows.

namespace kv {

inline constexpr int CmToolbarId = 1149;
inline constexpr int CmAllowMouseDeleteId = 750;
inline constexpr int CmNegativeAnglesId = 618;
inline constexpr int CmCounterClockwiseId = 619;
inline constexpr int CmCopyAttributesId = 827;
inline constexpr int CmFillCopyId = 828;
inline constexpr int CmCollectDataId = 718;

inline constexpr int CmLabelStyleId = 783;
inline constexpr int CmPointSizeId = 737;
inline constexpr int CmLabelFontId = 60;
inline constexpr int CmAxisLabelFontId = 65;
inline constexpr int CmPointMarksId = 826;
inline constexpr int CmLabelsOnOffId = 823;
inline constexpr int CmLabelsOnTopId = 927;
inline constexpr int CmLabelsBesideId = 928;
inline constexpr int CmSwapLabelsId = 1112;

inline constexpr int CmHeaderId = 887;
inline constexpr int CmAsciiCodesId = 807;
inline constexpr int CmFunctionsId = 965;
inline constexpr int CmDefineMacroId = 1121;

inline constexpr int CmLineListId = 746;
inline constexpr int CmCircleListId = 787;
inline constexpr int CmPointListId = 811;
inline constexpr int CmHistoryListId = 748;
inline constexpr int CmZeroDataId = 52;
inline constexpr int CmDataTableId = 749;
inline constexpr int CmColumnWidthId = 728;

// The swap dialog's command.
inline constexpr int SwapCommandType = 12;

// Strings.
inline constexpr int StringPoints = 103;            // "pontos"
inline constexpr int StringPointSizeCaption = 104;  // "tamanho do ponto é um inteiro positivo"
inline constexpr int StringDescriptionPrompt = 107; // "descrição da figura"
inline constexpr int StringHeaderCaption = 108;     // "história inicial"
inline constexpr int StringDeleteData = 109;        // "apagar dado"
inline constexpr int StringParameterValues = 112;   // "valores correntes do parâmetro"
inline constexpr int StringUserFunctions = 113;     // "funções definidas pelo usuário"
inline constexpr int StringTraces = 114;            // "traços"
inline constexpr int StringLines = 238;             // "retas"
inline constexpr int StringCircles = 239;           // "círculos"
inline constexpr int StringUnit = 293;              // "unidade"
inline constexpr int StringCurrentMeasures = 787;   // "medidas correntes"
inline constexpr int StringColumnWidth = 794;       // "largura da coluna"
inline constexpr int StringCharacters = 795;        // "caracteres"

// Protection mask of the history listing and the macro definition.
inline constexpr int HistoryProtectionMask = 2;
// Characters the lists hold.
inline constexpr size_t ListTextLimit = 64000;
// The label offset of "Do lado", in pixels each way.
inline constexpr int16_t LabelOffsetBeside = 10;
// Point marks run 0 .. 4.
inline constexpr int16_t LastPointMark = 4;
// The ASCII dialog's edits: degree, pi, radical, square, golden ratio.
inline constexpr int AsciiFirstEditId = 211;
inline constexpr int AsciiCodeCount = 5;

// Commands the construction windows check in the menu.
inline constexpr int CmShowUnitsId = 735;
inline constexpr int CmSaveLabelsId = 1158;
inline constexpr int CmMonitorTracesId = 1132;

// Strings of the label and prompt commands.
inline constexpr int NewLabelCaptionString = 111;   // "nova legenda para o vértice"
inline constexpr int NewLabelPromptString = 138;    // "mudar para"
inline constexpr int AttachTextPromptString = 1200; // "ligar texto a"
inline constexpr int UntitledFigureString = 110;    // "sem título"

// Font and colour slots of the construction windows.
inline constexpr int PointLabelFontSlot = 0;
inline constexpr int MeasureFontSlot = 2;
inline constexpr int SubscriptFontSlot = 3;
inline constexpr int PointColorSlot = 1;
inline constexpr int MeasureColorSlot = 13;

} // namespace kv
