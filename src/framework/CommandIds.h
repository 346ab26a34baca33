#pragma once
// Command ids that several windows use, one name each: the same number may stand for
// the same command in several menus, or for commands of different windows that never
// share a menu. An id one window alone uses stays beside that window.

namespace kv {

inline constexpr int CmUseDefaultsId = 49;     // "&Usar predefinições"
inline constexpr int CmPictexExportId = 70;    // "Arquivo &PiCTeX ..."
inline constexpr int CmRedoId = 94;            // "&Refazer"
inline constexpr int CmCopyId = 95;            // "&Copiar" / "&Duplicar ..."
inline constexpr int CmUndoId = 98;            // "&Desfazer"
inline constexpr int CmThicknessId = 150;      // "Espessura da li&nha ..." / "Espessura do &bissetor ..."
inline constexpr int CmRepeatId = 352;         // "Repetir últi&mo" / "Segui&nte"
inline constexpr int CmHelpId = 354;           // "&Ajuda", "Aju&da" ...
inline constexpr int CmAltitudeId = 670;       // "&Altitudes ..." / "às &Retas ..."
inline constexpr int CmRegularPolygonId = 707; // "P&olígono regular ..."
inline constexpr int CmTracesId = 740;         // "Traç&os ..." / "&Desenhar ..."
inline constexpr int CmTranslateId = 751;      // "&Transladar ..."
inline constexpr int CmRotateId = 752;         // "&Rotacionar ..."
inline constexpr int CmMirrorId = 753;         // "&Espelho ..."
inline constexpr int CmDilateId = 754;         // "&Dilatar ..."
inline constexpr int CmRadiusCentreId = 763;   // "&Raio-centro ..."
inline constexpr int CmRestoreViewId = 764;    // "Res&taurar" / "&Janela"
inline constexpr int CmSegmentsId = 771;       // "&Segmentos ..." / "&Segmento ou face ..."
inline constexpr int CmIntersectionId = 780;   // "&Reta-reta ..." / "&Plano ..."
inline constexpr int CmCoordinatesId = 789;    // "Coo&rdenadas ..." / "&Coordenadas (absoluta) ..."
inline constexpr int CmResetMeasuresId = 799;  // "&Posições iniciais" / "&Legendas iniciais"
inline constexpr int CmDataId = 825;           // "&Dados ..." / "&Relação de Euler ..."
inline constexpr int CmConic3Id = 1168;        // "Cônicas com &3 pontos ..."
inline constexpr int CmCoastersId = 7778;      // "Porta-copos" / "&Terwell"

} // namespace kv
