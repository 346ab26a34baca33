#pragma once
// TCoordDlg ("XYZSLIDE"): the coordinates of one movable point of the solid window.
// Typed formulas move it with its point group; the scroll bar slides the chosen
// coordinate between two limits that "fixar L" and "fixar R" set. A drag of the scroll
// bar sends more notifications than the screen shows frames: each notification only
// keeps the newest position, and the move (replay and repaint) runs once per batch of
// them, from a zero-time timer that fires when the queued events are through, and at
// the end of the scroll, so that the point ends where the bar ends.

#include <array>
#include <cstdint>
#include <string>

#include "framework/Dialogs.h"
#include "kernel/Vec3.h"

namespace kv {

inline constexpr const char* CoordDlgResource = "XYZSLIDE";
// Controls.
inline constexpr int CoordFirstEditId = 211; // x, y, z
inline constexpr int CoordFirstAxisId = 251; // "x", "y", "z"
inline constexpr int CoordScrollId = 295;
inline constexpr int CoordFixLowId = 804;   // "fixar L"
inline constexpr int CoordFixHighId = 805;  // "fixar R"
inline constexpr int CoordApplyId = 91;     // "aplicar", the default button (Enter)
inline constexpr int CoordNoActionId = 724; // hidden, does nothing
// Characters an edit takes.
inline constexpr int CoordEditChars = 29;
// The caption: "coordenadas de" and the point's label.
inline constexpr int CoordCaptionString = 737;

// What the dialog needs of its window.
class TCoordHost {
public:
    virtual ~TCoordHost() = default;
    // Point p's place and label; false for a point that is not there.
    virtual bool PointPlace(int p, TVec3& place) = 0;
    virtual std::string PointLabel(int p) = 0;
    // The scene box's corners.
    virtual void SceneBox(TVec3& lo, TVec3& hi) = 0;
    virtual std::string FormatNumber(Real value) = 0;
    // 0 and the value, or the formula's error code (a measurement counts as a number).
    virtual int16_t Evaluate(std::string& text, Real& value) = 0;
    // Moves p with its group and replays: 0, or 2 for a point that cannot be moved.
    virtual int16_t MovePointGroup(int p, TVec3 place) = 0;
    virtual void UpdateFacePlanesOfPoint(int p) = 0;
    // The scroll bar's range R and page.
    virtual int SliderRange() = 0;
    virtual int SliderPage() = 0;
    // After a move by the scroll bar: the point-moved mark, the stale layer, a repaint.
    virtual void PointMoved() = 0;
    virtual void ShowCode(int16_t code) = 0;
};

class TCoordDlg : public TDlg {
public:
    struct TRange {
        Real lower = 0, current = 0, upper = 0;
    };

    TCoordDlg(TWindow* parent, TCoordHost& host, std::string resourceName = CoordDlgResource,
              TDlgPos* rememberedPos = nullptr);

    // Shows point p: caption, coordinates, ranges over the scene box, the scroll bar.
    void SetPoint(int p);
    int Point() const { return point_; }
    const TRange& Range(int axis) const { return ranges_[static_cast<size_t>(axis)]; }
    int ActiveAxis() const { return axis_; }
    // The typed coordinates evaluated and the point moved: 0 or the code.
    int16_t ApplyEdits();
    // A scroll position waiting for its timer; the move it asks for, run now.
    bool ScrollPending() const { return scrollPending_; }
    void TakeScroll();

protected:
    void SetupWindow() override;
    void SetupCommands(TCommandTable& table) override;
    // "fechar" hides the dialog.
    void CmCancel() override;
    // The default command 1 does nothing; Enter reaches the hidden button 91.
    void CmOk() override {}
    void EvControlChanged(int id) override;
    void EvScrollEnded(int id) override;
    void EvTimer(int id) override;

private:
    void SyncScroll();
    void ShowCoordinates();
    void CmApply();
    void CmFixLow();
    void CmFixHigh();
    void CmAxis(int id);
    void CmNothing() {}

    TCoordHost& host_;
    int point_ = 0;
    std::array<TRange, 3> ranges_{};
    // The texts the edits were last given, to tell a typed formula from a shown value.
    std::array<std::string, 3> shown_;
    int axis_ = 0;
    int range_ = 100;
    bool scrollPending_ = false;
    static constexpr int ScrollTimer = 0x4B58;
};

} // namespace kv
