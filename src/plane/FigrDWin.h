#pragma once
// TFigrDWin: the drag tool's flags, the default views of the hyperbolic models, the
// document reset of the plane window and its view changes, the mouse (PlaneMouse.cpp,
// the tools themselves in plane/tools), and the modules of the unit figures, the
// point editing and the attached copies (plane/commands).

#include <cstdint>
#include <memory>
#include <string>

#include "engine/win/WindowToolHost.h"
#include "kernel/MessageCodes.h"
#include "plane/FigrC2Win.h"
#include "plane/commands/AttachCommands.h"
#include "plane/commands/PointCreatorCommands.h"
#include "plane/commands/UnitFigureCommands.h"
#include "plane/tools/PlaneTools.h"

namespace kv {

class TFigrDWin : public TFigrC2Win {
public:
    TFigrDWin(TWindow* owner, std::string title, bool hyperbolic);
    ~TFigrDWin() override;

    bool Dragging() const { return dragging_; }
    void SetDragging(bool on) { dragging_ = on; }
    bool RebuildLinesWhileDragging() const { return rebuildLines_; }
    void SetRebuildLinesWhileDragging(bool on) { rebuildLines_ = on; }

    // The model's default view (no push on the view stack).
    void SetDefaultHyperbolicView();

    // --- the mouse (PlaneMouse.cpp; the tools themselves in plane/tools) ---
    // Whether a tool that changes the figure or the texts is under way (the
    // coordinates only shown do not count).
    bool MouseToolActive() const {
        return CurrentMouseTool() && CurrentMouseTool()->Subject() != TToolSubject::Coordinates;
    }

    // The drawing modes' pick or add at the position (plane/tools' PickOrAddPoint
    // with the point within PickPixels): 1000 + that point's index; else a point on
    // the objects under the mouse or a free point, and 0; 116 without a free label,
    // 4 with a full point table. Outside the hyperbolic model nothing happens (0).
    int16_t PickOrAddPoint(TVec2 at);
    // An intersection of the two objects under the mouse, or a movable point on the
    // one object: -1 when nothing was hit or the point could not be made (nothing
    // stays), else the code of what was built (0 success).
    int16_t PointOnObjectsAt(TVec2 at);
    // The x and y expressions of the coordinates step that made point i, edited in
    // "XYEDIT": 0 edited or cancelled, 18 not made by coordinates, the evaluator's
    // code when an expression does not evaluate (nothing changes then).
    virtual int16_t EditPointCoordinates(int point);
    // Points a kind keeps as they are: the mouse neither edits nor deletes them.
    virtual bool KeepsPoint(int) const { return false; }
    // The rotation centre: the point within 5 pixels, else the position itself.
    void SetRotationCentreAt(TVec2 at);
    // Where dragging point i to the world position q puts it on its object, and its
    // new parameter there; false when it stays (or it is on no object).
    bool ConstrainedTarget(int point, TVec2 q, TVec2& at, Real& parameter) const;
    // The dragged point is drawn in the moving colour (slot 2) with its label shown
    // while it moves (the plane window's default); off, it keeps its look.
    void SetDragHighlight(bool on) { dragHighlight_ = on; }
    bool DragHighlight() const { return dragHighlight_; }
    // The rubber band's preview from s to q in the drawing mode: the line item of
    // the geometry (extended for rays and lines) or the circle about s through q.
    void DrawBandPreview(TDeviceContext& dc, int16_t mode, TVec2 s, TVec2 q);

    // ===== modules, the handlers this level names, and overrides =====
    // The unit figures of the Euclidean menu and the point editing of "&Editar"
    // (commands/UnitFigureCommands.h); attaching copies and points by coordinates
    // (commands/AttachCommands.h).
    TUnitFigureCommands& UnitFigures() { return unitFigures_; }
    // The handlers this level names.
    void CmGrid() { unitFigures_.CmGrid(); }
    void CmRandomTrapezium() { unitFigures_.CmRandomTrapezium(); }
    void CmRandomParallelogram() { unitFigures_.CmRandomParallelogram(); }
    void CmRandomIsoscelesTrapezium() { unitFigures_.CmRandomIsoscelesTrapezium(); }
    void CmRandomRectangle() { unitFigures_.CmRandomRectangle(); }
    bool GetPointText(std::string& x, std::string& y, std::string& label) {
        return unitFigures_.GetPointText(x, y, label);
    }
    int16_t MovePointTo(std::string& x, std::string& y, const std::string& label) {
        return unitFigures_.MovePointTo(x, y, label);
    }
    // What the plane's tools reach the window through (the plane's tool rows, and a
    // kind's own tools).
    TPlaneToolHost& PlaneTools() { return planeToolHost_; }
    // The plane's dialog commands (rows of PlaneKind(), plane/PlaneKinds.h).
    TAttachCommands& Attachments() { return attach_; }
    TPointCreatorCommands& PointCreators() { return pointCreators_; }
    // Ctrl+W: the model's default view (hyperbolic windows), the view fitted to the
    // figure, the measurement texts back in place and the trace marks cleared.
    void RestorePlaneView();
    // The engine's reset, then the model's view, the file version and the lists.
    void ClearDocument() override;
    // Commits the pending step and paints at once.
    int16_t SetViewByCentre(Real cx, Real cy, Real halfWidth) override;
    bool PreviousView() override;
    // The left button hands the click to the fill dialog when it wants clicks;
    // otherwise the mouse mode's tool takes it (a look-up in the plane's tool rows,
    // then the engine's). Moves with the button down drive the tool, the release
    // ends it; each move replays the figure and repaints once.
    void EvLButtonDown(const TMouseInfo& mouse) override;
    // The right press goes to the mode's tool (the plane's rows, then the engine's).
    void EvRButtonDown(const TMouseInfo& mouse) override;

protected:
    void SetupCommands(TCommandTable& table) override;

private:
    // After points moved outside a step: one replay, the layers, the trace and graph
    // marks, one repaint with the point highlighted, a data sample.
    void FollowMovedPoints(int point);

    // What the plane's tools reach the window through: the engine's answers, and the
    // plane's.
    class TPlaneHost : public TWindowToolHost<TFigrDWin, TPlaneToolHost> {
    public:
        using TWindowToolHost::TWindowToolHost;
        bool IsHyperbolic() const override { return w_.IsHyperbolic(); }
        THypModel HypModel() const override { return w_.HypModel(); }
        bool IsOutsideDomain(TVec2 at, int point) const override { return w_.IsOutsideDomain(at, point); }
        const TViewState& View() const override { return w_.ViewState(); }
        void PanView(TVec2 centre) override;
        TVec2 RotationCentre() const override { return w_.RotationCentre(); }
        void SetDragging(bool on) override { w_.SetDragging(on); }
        void SetDraggedPoint(int point) override;
        bool DragShowsLabel() const override { return w_.dragHighlight_; }
        bool RebuildLinesWhileDragging() const override { return w_.RebuildLinesWhileDragging(); }
        bool ConstrainedTarget(int point, TVec2 q, TVec2& at, Real& parameter) const override {
            return w_.ConstrainedTarget(point, q, at, parameter);
        }
        void FollowMovedPoints(int point) override { w_.FollowMovedPoints(point); }
        void RedrawGraph() override { w_.RedrawGraph(); }
        bool OrderedPointMode() const override { return w_.OrderedPointMode(); }
        void RoundPoints(int point) override { w_.RoundPoints(point); }
        void Activate() override { w_.SetFocus(); }
        void DrawBandPreview(TDeviceContext& dc, int16_t mode, TVec2 s, TVec2 q) override {
            w_.DrawBandPreview(dc, mode, s, q);
        }
        void ToggleLabelAt(TPoint pixel) override { w_.ToggleLabelAt(pixel); }
        void RecentreViewAt(TPoint pixel) override { w_.RecentreViewAt(pixel); }
        void SetRotationCentreAt(TVec2 at) override { w_.SetRotationCentreAt(at); }
        int16_t PointOnObjectsAt(TVec2 at) override { return w_.PointOnObjectsAt(at); }
        int16_t EditPointCoordinates(int point) override { return w_.EditPointCoordinates(point); }
        bool KeepsPoint(int point) const override { return w_.KeepsPoint(point); }
    };

    TPlaneHost planeToolHost_{*this};
    bool dragHighlight_ = true;

private:
    // The window's side of the modules' hosts.
    class THosts;
    std::unique_ptr<THosts> hosts_;
    TUnitFigureCommands unitFigures_;
    TAttachCommands attach_;
    TPointCreatorCommands pointCreators_;

    bool dragging_ = false;
    bool rebuildLines_ = false;
};

} // namespace kv
