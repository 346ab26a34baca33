#pragma once
// The unit figures and transformations of the construction windows: a segment of
// given length, regular and star polygons, quadrilaterals from typed data, random
// figures and polygons, copies of a subfigure, rotation, dilation, reflection and
// the repetition of the last transformation, new random values, and the fill
// regions (their dialog and their copies on the images of a transformation). The
// image stages of the transformation steps run here on the window's figure.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/commands/CommandHost.h"
#include "engine/commands/CommandModule.h"
#include "engine/commands/DialogCommands.h"
#include "kernel/Records.h"
#include "kernel/Vec2.h"
#include "platform/DcTypes.h"

namespace kv {

class TRandom;
struct TExecEnvironment;

// What the unit figures and transformations need of their window beyond the common host.
class TUnitHost : public TCommandHost {
public:
    // The evaluator, generator and geometry hooks the window's executors run with.
    virtual TExecEnvironment& Environment() = 0;
    virtual bool FirstExecution() = 0;
    virtual void SetFirstExecution(bool on) = 0;
    // The figure rebuilt from the history (1: as after a change of random values).
    virtual void Replay(int replayFlag) = 0;
    virtual void ResetMeasurePositions() = 0;
    // The window takes the keyboard focus again after a modal dialog.
    virtual void Activate() = 0;
    // "Atribuir à &cópia" and "&Preencher a cópia".
    virtual bool CopyAttributes() = 0;
    virtual bool FillCopy() = 0;
    // The world point under a pixel and the world width of one pixel.
    virtual TVec2 WorldAt(TPoint pixel) = 0;
    virtual Real PixelWidth() = 0;

    // The window kind's operations a unit command calls (a kind may change them).
    virtual void NewRegularPolygon() = 0;
    virtual void ShowMirrorDialog() = 0;
    virtual void RestoreFigureView() = 0;
    virtual void TransformationDone() = 0;
    virtual void CopyFillToImages() = 0;
    virtual void AddFillPointAt(TPoint pixel) = 0;

    // The window's dialogs: the modeless COPY dialog, shown with its point range, and
    // the modeless fill dialog (made on first use; a hidden one refreshes its lists).
    virtual void ShowCopyDialog(const std::string& range) = 0;
    virtual void ShowFillDialog() = 0;
    // Whether the fill dialog exists / wants the mouse's clicks; a label for its
    // polygon text; its list of regions refilled.
    virtual bool FillDialogOpen() = 0;
    virtual bool FillDialogWantsClicks() = 0;
    virtual void AddFillPointLabel(const std::string& label) = 0;
    virtual void RefreshFillList() = 0;
};

class TUnitCommands {
public:
    explicit TUnitCommands(TUnitHost& host) : host_(host) {}

    static void Register(TCommandTable& table, TModuleOf<TUnitCommands> of);
    // The dialog commands it answers, as rows of its kind's table.
    static void RegisterDialogs(TDialogCommandTable& table, TModuleOf<TUnitCommands> of);

    // REGPOLY: the regular polygon of the plane windows.
    void NewRegularPolygon();
    // MIRRA, opened with the first two defined points and the selection.
    void ShowMirrorDialog();
    // The fill dialog's mouse mode: the label of the point under the click goes to
    // its polygon text.
    void AddFillPointAt(TPoint pixel);
    // For the mouse: hands the click to the fill dialog when it wants clicks; true
    // when it took it.
    bool OfferClickToFillDialog(TPoint pixel);
    // The copy dialog's "do": copies the listed points' subfigure, rotated or dilated.
    int16_t CopySubfigure(std::string_view points, std::string_view factor, bool rotate);
    // The mirror dialog's "do": mirror text (two labels) and selection text.
    int16_t DoReflection(const std::string& mirror, const std::string& selection);
    // The regions on the images of the last image pass.
    void CopyFillToImages();
    // Deletes repeated polygon regions from position `from` on; returns how many.
    int RemoveDuplicateFillRegions(int from);

    // The image stages of the transformation steps, on the window's figure (over the
    // pending step when there is one).
    int CopyPointsForImages();
    void RotateDilateImages(int16_t centre, Real factor, Real radians);
    // The reflection in the line through points a and b, as the window's geometry
    // reflects.
    void ReflectImages(int16_t a, int16_t b);
    int16_t AddImagePoint(int16_t source, int16_t group, int16_t code, int16_t type, bool reuse);
    int16_t CreateImages(int16_t type, bool reuse, int excludedLine);

    // What the rotation and dilation remember between uses (the settings keep it).
    struct TTransformTexts {
        std::string rotation = "180.0";
        std::string dilation = "0.5";
    };
    TTransformTexts& TransformTexts() { return texts_; }

    // Image points always take the next free label (the hyperbolic tiling window).
    void SetAlwaysNextLabel(bool on);
    bool AlwaysNextLabel() const { return alwaysNextLabel_; }

    // The commands.
    void CmSegmentByLength();
    void CmRegularPolygon();
    void CmHyperbolicRegularPolygon();
    void CmStarPolygon();
    void CmQuadrilateral(int id);
    void CmRandomFigure(int id);
    void CmRandomPolygon(int id);
    void CmCopySubfigure();
    void CmRotate();
    void CmDilate();
    void CmMirror();
    void CmRepeatLast();
    void CmRandomize();
    void CmRandomizeMovablePoints();
    void CmRestoreFigureView();
    void CmFillRegions();

private:
    // The selection text the transformation dialogs start with.
    std::string TransformSelectionText();
    // The image options (pens of copies, always-next label) into the geometry hooks'
    // work tables, before every image pass a command runs.
    void SyncImageOptions();
    void RotateDilateDialog(std::string angle, std::string factor);
    // Step 55 of n sides (reference 1 `second`) after the limits of the polygon
    // dialogs; `refused` adds a dialog's own refusal (code 17).
    void RegularPolygonStep(int n, int16_t second, uint8_t variant, bool refused, std::string_view text1,
                            std::string_view text2);
    // Runs the pending unit figure (first execution) and commits and fits it, or gives
    // back what it made and shows the code.
    void CommitUnitFigure();
    // Random figures: committed whatever the executor returned, unless it had no room.
    void CommitRandomFigure();
    // The step the image stages run over.
    TStep& ImageStep();

    TUnitHost& host_;
    TTransformTexts texts_;
    bool alwaysNextLabel_ = false;
    TStep imageScratch_; // the step the image stages run over without a pending one
};

} // namespace kv
