#pragma once
// TFigr11Win: the common construction commands. The sections below are implemented
// in their own files: Figr11Win.cpp (life cycle, step counts), Figr11Lines.cpp,
// Figr11Circles.cpp, Figr11Options.cpp, Figr11Units.cpp, Figr11Anim.cpp.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/win/Figr10Win.h"

namespace kv {

class TGraphWin;
class TCircDlg;
class TTanDlg;
class TCircCircDlg;
class TDelCircDlg;
class TFillDlg;
class TLCIntDlg;
class TCopyDlg;
class TFuncDlg;
class TRingDlg;
class TSoddyDlg;

class TFigr11Win : public TFigr10Win {
public:
    TFigr11Win(TWindow* owner, std::string title, const TFigureCapacities& capacities = TFigureCapacities{},
               std::unique_ptr<TEngineModel> model = nullptr);
    ~TFigr11Win() override;

    // The first execution stores the last point, segment and circle indices in the
    // step; a replay reserves or gives back slots until the tables reach them.
    void SyncStepCounts(TStep& step);

    TGraphWin* GraphWindow() { return graph_.get(); }

    // A window without points needs no saving; the open graph window's changes count
    // as this window's.
    bool QuerySave() override;
    // The save question; then, when the window has points, the graph window closes
    // and the document is cleared under the window's default name.
    void NewDocument() override;

    // ===== line commands and the command protocol (Figr11Lines.cpp) =====
    // ===== end line commands =====

    // ===== triangle, point and circle commands (Figr11Circles.cpp) =====
    // ===== end triangle, point and circle commands =====

    // ===== mouse modes, options, labels, lists and data (Figr11Options.cpp) =====
    // ===== end options =====

    // ===== unit figures and transformations (Figr11Units.cpp) =====
    virtual void TransformationDone();
    virtual void RestoreFigureView();
    virtual void ShowMirrorDialog();
    virtual void NewRegularPolygon();
    virtual void AddFillPointAt(TPoint pixel);
    // The copy dialog's "do": copies the listed points' subfigure, rotated or dilated.
    int16_t CopySubfigure(std::string_view points, std::string_view factor, bool rotate);
    // ===== end unit figures =====

    // ===== animation, graph-window, measurement and replay commands (Figr11Anim.cpp) =====
    virtual void EditMeasurements();
    // ===== end animation commands =====

protected:
    void SetupCommands(TCommandTable& table) override;
    void SetupLineCommands(TCommandTable& table);
    void SetupCircleCommands(TCommandTable& table);
    void SetupOptionCommands(TCommandTable& table);
    void SetupUnitCommands(TCommandTable& table);
    void SetupAnimCommands(TCommandTable& table);

    // The modeless dialogs of this level, made on first use.
    std::unique_ptr<TDoUndoDlg> mirrorDlg_;          // MIRRA
    std::unique_ptr<TDoUndoDlg> attachDlg_;          // GLUEREG
    std::unique_ptr<TCircDlg> circleDlg_;            // CENRAD
    std::unique_ptr<TTanDlg> tangentDlg_;            // TANBOX
    std::unique_ptr<TCircCircDlg> commonTangentDlg_; // TANCC
    std::unique_ptr<TDelCircDlg> deleteCircleDlg_;   // DELCIRC
    std::unique_ptr<TFillDlg> fillDlg_;              // FILLDLG
    std::unique_ptr<TLCIntDlg> lineCircleDlg_;       // INTLC
    std::unique_ptr<TCircCircDlg> circleCircleDlg_;  // INTCC
    std::unique_ptr<TCopyDlg> copyDlg_;              // COPY
    std::unique_ptr<TFuncDlg> functionDlg_;          // FNLIB
    std::unique_ptr<TRingDlg> ringDlg_;              // CIRRING
    std::unique_ptr<TSoddyDlg> soddyDlg_;            // SODDY
    std::unique_ptr<TGraphWin> graph_;
    std::string rotationText_ = "180.0";
    std::string dilationText_ = "0.5";
    bool graphReseed_ = true;
    bool alwaysNextLabel_ = false; // image points always take the next free label
    int32_t measureSelection_ = -1;
};

} // namespace kv
