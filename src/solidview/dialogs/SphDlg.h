#pragma once
// TSphDlg ("SPHERE"): a sphere about a centre, with a radius ("raio") or through a
// point on it ("pólo norte"); "desfazer" takes back the last sphere when the history
// ends in one.

#include <cstdint>
#include <string>

#include "framework/Dialogs.h"

namespace kv {

inline constexpr const char* SphDlgResource = "SPHERE";
inline constexpr int SphCentreId = 211;
inline constexpr int SphRadiusId = 212;
inline constexpr int SphPointId = 213;
inline constexpr int SphByRadiusId = 251; // "raio"
inline constexpr int SphByPointId = 252;  // "pólo norte"
inline constexpr int SphDrawId = 91;      // "desenhar"
inline constexpr int SphUndoId = 98;      // "desfazer"
// Characters a text takes.
inline constexpr int SphTextChars = 39;

class TSphHost {
public:
    virtual ~TSphHost() = default;
    // Builds the sphere and shows its own messages: 0 or the code.
    virtual int16_t AddSphereByCentre(const std::string& centre, const std::string& radius,
                                      const std::string& point, bool noPoint) = 0;
    // Undoes the last step only when it is a sphere by centre.
    virtual void UndoSphere() = 0;
};

class TSphDlg : public TDlg {
public:
    // The texts shown when the dialog is first set up.
    TSphDlg(TWindow* parent, TSphHost& host, std::string centre, std::string radius, std::string point,
            std::string resourceName = SphDlgResource, TDlgPos* rememberedPos = nullptr);

protected:
    void SetupWindow() override;
    void SetupCommands(TCommandTable& table) override;
    void CmCancel() override;
    void CmOk() override {}

private:
    void CmDraw();
    void CmUndo();

    TSphHost& host_;
    std::string centre_, radius_, point_;
};

} // namespace kv
