#pragma once
// TFigrQWin: the 3-D view level that the solid and the spherical windows stand on.
// It looks at the solid model: the display mode and view options, the scene box and
// the observer, fitting the 2-D view to the scene, the visibility of points, the
// hidden-line drawing of the axes and the highlighted segments, and the upkeep of
// the scene after every replay and change of the figure. Its document is
// TSolidViewModel; the drawing lives in paint/, the commands in commands/.

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "solid/FigrPSWin.h"
#include "solidview/commands/ViewCommands.h"
#include "solidview/model/SolidViewModel.h"
#include "solidview/paint/Axes.h"
#include "solidview/paint/ViewContext.h"

namespace kv {

class TBinaryReader;
class TBinaryWriter;

// Commands whose check marks this level keeps.
inline constexpr int CmSolidModeDottedId = 815;
inline constexpr int CmSolidModePaintedId = 816;
inline constexpr int CmSolidModeShownId = 817;
inline constexpr int CmSolidModeRayTracedId = 854;
inline constexpr int CmSolidHighlightsId = 855;
inline constexpr int CmLabelsInDottedId = 770;
inline constexpr int CmAssumeConvexId = 822;
inline constexpr int CmFixedAxisLengthsId = 830;
inline constexpr int CmAxisLabelsId = 116;
inline constexpr int CmAxisArrowsId = 118;
// The mouse mode whose right button edits a point's coordinates.
inline constexpr int16_t MouseModeMovePoints3D = 122;

// What a variant of the level names: menu, help, files and document kind.
struct TSolidViewKindResources {
    const char* menu;
    const char* help;
    const char* kindName;
    const char* settingsFile;
    int32_t documentKind;
    int filterString;
    const char* extension;
};
const TSolidViewKindResources& SolidViewKindResources(bool spherical);

class TFigrQWin : public TFigrPSWin {
public:
    TFigrQWin(TWindow* owner, std::string title, bool spherical);
    ~TFigrQWin() override;

    TSolidViewModel& SolidViewModel() { return static_cast<TSolidViewModel&>(Model()); }
    const TSolidViewModel& SolidViewModel() const { return static_cast<const TSolidViewModel&>(Model()); }
    bool IsSphericalVariant() const { return spherical_; }
    TSolidViewOptions& ViewOptions() { return SolidViewModel().view; }
    int16_t DisplayMode() const { return SolidViewModel().view.mode; }
    THighlightList& Highlights() { return SolidViewModel().highlights; }

    // --- modules ---
    TSolidViewCommands& ViewCommands() { return commands_; }

    // --- the scene ---
    void ComputeSceneBox();
    void ExtendBoxBySurface(int surface, TVec3& lo, TVec3& hi) const;
    void CorrectObserver();
    void FitViewToScene();
    void ComputeAxisLengths();
    // The drawing context of this window now (its model, view, mode and pens).
    TSolidViewContext ViewContext() const;

    // --- visibility ---
    bool IsPointVisible(TVec3 p) const;
    virtual void UpdateAllPointVisibility();

    // --- highlighted segments ---
    void DrawHighlights(TDeviceContext& dc);
    void FreeHighlights() { Highlights().clear(); }
    void WriteHighlights(TBinaryWriter& out) const;
    int16_t ReadHighlights(TBinaryReader& in);

    // --- commands (forwarders to the view commands) ---
    int16_t EditPointXYZ(int point) { return commands_.EditPointXYZ(point); }
    virtual void EditClickedPoint(TPoint pixel) { commands_.EditClickedPoint(pixel); }
    void NewRegularPolygon() override { commands_.NewRegularPolygon(); }

    // --- overrides ---
    void UpdateMenu(int redraw) override;
    void ClearDocument() override;
    int16_t ResetObjectTables() override;
    void ReplayHistory(std::string* listing, int replayFlag) override;
    void FitViewToFigure(bool extend) override;
    void RedrawScene(bool refit) override;
    bool IsPointVisible(int point) const override;
    void DrawAxes3D(TDeviceContext& dc) override;
    void DrawFigureLayer(TDeviceContext& dc) override;
    void DrawTopLayer(TDeviceContext& dc, int point) override;
    void EvRButtonDown(const TMouseInfo& mouse) override;
    // This level reads no document body: a solid document is refused ("não posso
    // abrir arquivo") rather than opened as an empty figure; the solid window reads it.
    int ReadBody(TDocumentModel& model) override;

protected:
    // A kind above this level passes its own document (a model derived from the 3-D
    // view's, with the figure capacities of the variant).
    TFigrQWin(TWindow* owner, std::string title, std::unique_ptr<TSolidViewModel> model, bool spherical);

    // The regular-polygon face is greyed while the kind has no executor for its step.
    void SetupCommands(TCommandTable& table) override;
    void ShowCommittedStep(TCommitPolicy policy) override;
    // The left button of mode 122 moves points in space, which the solid window's
    // mouse gives; the plane's drag tool does not serve here.
    std::unique_ptr<TMouseTool> MakeKindTool(int16_t mode, bool& found) override;

private:
    // The scene after the figure changed: box, camera and projected points.
    void UpdateScene();
    TAxes3DLook AxesLook() const;

    class THost : public TSolidViewHost {
    public:
        explicit THost(TFigrQWin& window) : w_(window) {}
        TFigureModel& Figure() override { return w_.Figure(); }
        THistory& History() override { return w_.History(); }
        TStepTransaction BeginSteps() override { return w_.BeginSteps(); }
        void ShowCode(int16_t code) override { w_.ShowCode(code); }
        void UpdateMenu() override { w_.UpdateMenu(1); }
        int RandomValue() override;
        bool AskRegularPolygon(std::string& sides, std::string& length) override;
        bool AskCoordinates(std::array<std::string, 3>& texts) override;
        void ResetObjectTables() override { w_.ResetObjectTables(); }
        int16_t ReplayStep(TStep& step) override { return w_.ExecuteStepOf(step, nullptr); }
        void ReplayHistory() override { w_.ReplayHistory(nullptr, 1); }
        int16_t EvaluateText(std::string& text) override;
        void PointEdited(int point) override;
        void SetModified() override { w_.SetModified(true); }
        int16_t PointAtPixel(TPoint pixel) override;

    private:
        TFigrQWin& w_;
    };

    bool spherical_;
    THost host_{*this};
    TSolidViewCommands commands_{host_};
};

} // namespace kv
