#pragma once
// TVolDlg ("VOLUME"): the volume of the convex hull of the listed vertices; "calcular"
// (and Enter) writes it in the caption and in the dialog's body (a window manager may
// cut a long caption short), code 1 with fewer than four defined points.

#include <cstdint>
#include <string>

#include "framework/Dialogs.h"
#include "kernel/MessageCodes.h"

namespace kv {

inline constexpr const char* VolDlgResource = "VOLUME";
inline constexpr int VolVerticesId = 211;
inline constexpr int VolComputeId = 91; // "calcular"
inline constexpr int VolResultId = 231; // the last volume computed
// Characters the vertex list takes.
inline constexpr int VolTextChars = 999;

class TVolHost {
public:
    virtual ~TVolHost() = default;
    // The hull's volume of the listed points as "volume = " and the number, in text;
    // false with fewer than four defined points.
    virtual bool VolumeText(std::string& text) = 0;
    virtual void ShowCode(int16_t code) = 0;
};

class TVolDlg : public TDlg {
public:
    // `vertices`: the text shown when the dialog is first set up.
    TVolDlg(TWindow* parent, TVolHost& host, std::string vertices);

    void CmCompute();

protected:
    void SetupWindow() override;
    void SetupCommands(TCommandTable& table) override;
    void CmCancel() override;
    void CmOk() override { CmCompute(); }

private:
    TVolHost& host_;
    std::string vertices_;
};

} // namespace kv
