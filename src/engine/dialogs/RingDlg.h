#pragma once
// "cadeia de circunferências": a chain or ring of 1 to 50 circles between an inner
// and an outer radius. "anel fechado" (271) closes the ring, so that the outer
// radius follows from the inner one; in hyperbolic and spherical windows
// "circunferências congruentes" (272) makes congruent circles about one centre and
// implies a closed ring without an inner radius.

#include <cstdint>

#include "engine/dialogs/ConstructionDlgHost.h"

namespace kv {

class TFigureModel;

inline constexpr int RingInnerId = 211;
inline constexpr int RingOuterId = 212;
inline constexpr int RingInnerLabelId = 231;
inline constexpr int RingOuterLabelId = 232;
inline constexpr int RingCountId = 295;
inline constexpr int RingClosedId = 271;
inline constexpr int RingCongruentId = 272;
inline constexpr int RingMaxCircles = 50;

// What "marcar" refuses before the command runs, for `count` circles (0 when none
// is chosen) and mode 0 (open), 1 (closed) or 2 (congruent): 0, 146 too few circles,
// 147 too many, 4 when the points or circles would not fit the figure's tables.
int16_t CheckCircleRing(const TFigureModel& model, int count, int mode);

class TRingDlg : public TConstructionDlg {
public:
    TRingDlg(TWindow* parent, TConstructionDlgHost& host, TDlgPos* rememberedPos = nullptr);
    // 0 open, 1 closed, 2 congruent.
    int Mode() const;
    // "desfazer" only while the last step is a ring.
    void RefreshUndo();

protected:
    void SetupWindow() override;
    void SetupCommands(TCommandTable& table) override;
    void CmCancel() override;

private:
    void CmMark();
    void CmUndo();
    void CmOption();
    bool CurvedWindow() const;
};

} // namespace kv
