#pragma once
// The codes a routine answers with (0 = success). The message shown for code n is
// string 400 + n; each code has one name here, after what its message says.

#include <cstdint>

namespace kv {

inline constexpr int16_t CodeCannotUnderstand = 1;      // "não posso entender"
inline constexpr int16_t CodeNotFound = 2;              // "não posso encontrar"
inline constexpr int16_t CodeLowMemory = 3;             // "pouca memória ... problema!"
inline constexpr int16_t CodeNoRoom = 4;                // "sem mais espaço"
inline constexpr int16_t CodeNoClipboardPicture = 5;    // "sem gráficos na área de transferência"
inline constexpr int16_t CodeInconsistent = 6;          // "dado inconsistente"
inline constexpr int16_t CodeNothingToDo = 9;           // "nada a fazer"
inline constexpr int16_t CodeNothingToShow = 10;        // "nada para mostrar"
inline constexpr int16_t CodeCannotOpen = 11;           // "não posso abrir arquivo"
inline constexpr int16_t CodeCannotSave = 12;           // "não posso salvar arquivo"
inline constexpr int16_t CodePositiveValue = 14;        // "valor positivo?"
inline constexpr int16_t CodeMakeSelection = 15;        // "faça uma seleção"
inline constexpr int16_t CodeOutOfRange = 17;           // "fora dos limites"
inline constexpr int16_t CodeNotEditable = 18;          // "isto não pode ser editado"
inline constexpr int16_t CodeTooLarge = 20;             // "muito grande"
inline constexpr int16_t CodeBitmapKept = 22;           // "imagem será apagada quando a janela for fechada"
inline constexpr int16_t CodeSelectTwo = 23;            // "selecionar dois"
inline constexpr int16_t CodeMissingData = 24;          // "faltando dados"
inline constexpr int16_t CodeNeedAtLeastOne = 25;       // "precisa de pelo menos um"
inline constexpr int16_t CodeNotAuthorized = 27;        // "não autorizado"
inline constexpr int16_t CodeUnprotected = 28;          // "desprotegido"
inline constexpr int16_t CodeProtected = 29;            // "protegido"
inline constexpr int16_t CodeDisagree = 30;             // "não concordam"
inline constexpr int16_t CodeSideNotShown = 35;         // "lado não mostrado"
inline constexpr int16_t CodeAlreadyLabelled = 102;     // "ponto já legendado"
inline constexpr int16_t CodeNeedsCircle = 103;         // "necessita de um círculo"
inline constexpr int16_t CodeCannotMove = 104;          // "este ponto não pode ser movido"
inline constexpr int16_t CodeNoSuchLine = 105;          // "não há tal reta"
inline constexpr int16_t CodeCannotUndo = 106;          // "isto não pode ser desfeito"
inline constexpr int16_t CodeMacroRenamesLabels = 110;  // "macro mudar as legendas"
inline constexpr int16_t CodeMacroTakesMouseData = 111; // "macro incluir dados do mouse"
inline constexpr int16_t CodeMacroDeletesLines = 112;   // "macro apagar todas as retas"
inline constexpr int16_t CodeMacroRandom = 113;         // "macro criar elementos aleatórios"
inline constexpr int16_t CodeTooFar = 114;              // "longe demais do observador"
inline constexpr int16_t CodeTooClose = 115;            // "próximo demais do observador"
inline constexpr int16_t CodeOutOfLabels = 116;         // "fora das legendas"
inline constexpr int16_t CodeTooManyLines = 117;        // "retas demais"
inline constexpr int16_t CodeLabelInUse = 118;          // "legenda em uso"
inline constexpr int16_t CodeNeedSphere = 119;          // "precisa de uma esfera"
inline constexpr int16_t CodeDuplicateLabel = 122;      // "duplicar legenda"
inline constexpr int16_t CodeNotCongruent = 123;        // "não congruentes"
inline constexpr int16_t CodeSegmentsDisagree = 124;    // "segmentos não coincidem"
inline constexpr int16_t CodeCoincident = 127;          // "pontos coincidentes"
inline constexpr int16_t CodeCollinear = 129;           // "pontos colineares"
inline constexpr int16_t CodeMacroUndefined = 132;      // "macro indefinida"
inline constexpr int16_t CodeSegmentNeeds = 133;        // "necessário para o segmento"
inline constexpr int16_t CodeCircleNeeds = 134;         // "necessário para a circunferência"
inline constexpr int16_t CodeNoSuchSegment = 135;       // "não há tal segmento"
inline constexpr int16_t CodeTooFewVertices = 136;      // "não há vértices suficientes"
inline constexpr int16_t CodeAlreadyDrawn = 137;        // "já desenhado"
inline constexpr int16_t CodeNoIntersection = 138;      // "sem interseção"
inline constexpr int16_t CodeTextTooLong = 139;         // "no máximo 76 caracteres"
inline constexpr int16_t CodeNoX = 140;                 // "sem ocorrências de X"
inline constexpr int16_t CodeNeedTwoMeasures = 141;     // "precisa de duas medidas"
inline constexpr int16_t CodeCalculationsTooLong = 142; // "alguns cálculos são muito longos"
inline constexpr int16_t CodeCoplanar = 143;            // "pontos coplanares"
inline constexpr int16_t CodeTooConcave = 144;          // "polígono côncavo demais"
inline constexpr int16_t CodeIncompatibleTile = 145;    // "ladrilho incompatível"
inline constexpr int16_t CodeTooFewCircles = 146;       // "não há círculos suficientes"
inline constexpr int16_t CodeTooManyCircles = 147;      // "muitas círculos"
inline constexpr int16_t CodeTooManySites = 148; // "mais de 24 pontos, o máximo de um diagrama Voronoi"
inline constexpr int16_t CodeNoTrianglePointOnSphere = 149; // "ponto no triângulo não disponível na esfera"
inline constexpr int16_t CodeEmptyField = 150;   // "campo vazio"

// Whether a code says the figure had no room for a step's objects: such a step would
// fail at every replay, so it is never committed.
constexpr bool IsRoomRefusal(int16_t code) {
    return code == CodeNoRoom || code == CodeOutOfLabels || code == CodeTooManyLines;
}

} // namespace kv
