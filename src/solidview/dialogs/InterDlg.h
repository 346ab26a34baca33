#pragma once
// The intersection dialogs of the solid window, on one base TInterDlg that lists the
// curved objects ("não aplicável" for a kind the dialog does not take) and undoes its
// own last intersection: TSegIntDlg ("SEGSURF") meets a line with a curved object,
// TSurfIntDlg ("SURFINT") a sphere with another curved object.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "framework/Dialogs.h"
#include "kernel/MessageCodes.h"

namespace kv {

inline constexpr const char* SegIntDlgResource = "SEGSURF";
inline constexpr const char* SurfIntDlgResource = "SURFINT";
inline constexpr int InterListId = 293;
inline constexpr int InterSegmentId = 211;
inline constexpr int InterDoId = 91;   // "marcar", "fazer"
inline constexpr int InterUndoId = 98; // "desfazer"
inline constexpr int InterSegmentChars = 19;
inline constexpr int InterKindCount = 11;

class TInterHost {
public:
    virtual ~TInterHost() = default;
    // The last curved object's index (-1 for none), an object's kind and description.
    virtual int LastSurface() = 0;
    virtual int16_t SurfaceKind(int index) = 0;
    virtual std::string SurfaceText(int index) = 0;
    // Builds, runs and commits the step of the segment's line with the object: 0, or
    // the code (shown) with nothing left of the step.
    virtual int16_t LineSurfaceStep(int16_t type, const std::string& segment, int surface) = 0;
    // The sphere intersections: true when made (a refusal shows its own code).
    virtual bool IntersectSphereConeStep(int sphere, int other) = 0;
    virtual bool IntersectSphereDiscStep(int sphere, int disc) = 0;
    virtual bool IntersectSpheresStep(int a, int b) = 0;
    virtual void RefreshObjectDialogs() = 0;
    virtual bool UndoStep(int16_t type) = 0;
    virtual void ShowCode(int16_t code) = 0;
};

class TInterDlg : public TDlg {
public:
    void FillList();
    void CmUndo();
    virtual void CmDo() = 0;
    // The types the dialog made, the newest last.
    const std::vector<int16_t>& UndoTypes() const { return undo_; }

protected:
    TInterDlg(TWindow* parent, TInterHost& host, const char* resource,
              std::array<bool, InterKindCount> allowed);
    void SetupWindow() override;
    void SetupCommands(TCommandTable& table) override;
    void CmCancel() override;
    void CmOk() override {}
    bool Allowed(int16_t kind) const { return kind >= 0 && kind < InterKindCount && allowed_[kind]; }

    TInterHost& host_;
    std::vector<int16_t> undo_;

private:
    std::array<bool, InterKindCount> allowed_;
};

class TSegIntDlg : public TInterDlg {
public:
    TSegIntDlg(TWindow* parent, TInterHost& host, std::string segment);
    // "marcar": 0 or the code shown.
    void CmDo() override;

protected:
    void SetupWindow() override;

private:
    std::string segment_;
};

class TSurfIntDlg : public TInterDlg {
public:
    TSurfIntDlg(TWindow* parent, TInterHost& host);
    void CmDo() override;
};

} // namespace kv
