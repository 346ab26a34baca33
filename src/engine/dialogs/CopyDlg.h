#pragma once
// "copiar subfigura": copies the listed points (edit 211) with what joins them,
// enlarged by the factor of edit 212, rotated when check box 271 is checked. The
// window keeps the dialog; "fechar" hides it.

#include <cstdint>

#include "engine/dialogs/ConstructionDlgHost.h"

namespace kv {

inline constexpr int CopyPointsId = 211;
inline constexpr int CopyFactorId = 212;
inline constexpr int CopyRotateId = 271;

class TCopyDlg : public TConstructionDlg {
public:
    TCopyDlg(TWindow* parent, TConstructionDlgHost& host, TDlgPos* rememberedPos = nullptr);
    // 90 in plane windows, 390 in solid and spherical ones.
    int16_t StepType() const;

protected:
    void SetupWindow() override;
    void SetupCommands(TCommandTable& table) override;
    void CmCancel() override;

private:
    void CmCopy();
    void CmUndo();
};

} // namespace kv
