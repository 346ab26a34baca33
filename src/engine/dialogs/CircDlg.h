#pragma once
// The modeless dialogs of the circle commands. TCircDlg lists the window's circles
// in one or two lists (293, 294) shown in the window's label font; its kinds delete
// a circle ("DELCIRC"), draw Soddy circles ("SODDY"), intersect a line or a circle
// with a circle ("INTLC", "INTCC"), draw common tangents ("TANCC") and tangents from
// a point ("TANBOX"). TArcDlg ("CENRAD") draws a circle or an arc about a centre.
//
// The window creates each on first use, keeps it, and calls FillCircleLists after
// constructions; "fechar" only hides a dialog. "desfazer" takes back the last step
// when it has the dialog's type; the tangent and arc dialogs remember the types of
// the steps they made, the last one first.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/dialogs/ConstructionDlgHost.h"

namespace kv {

class TCircDlg : public TConstructionDlg {
public:
    // lists: 1 or 2.
    TCircDlg(TWindow* parent, TConstructionDlgHost& host, std::string resourceName, int lists,
             TDlgPos* rememberedPos = nullptr);

    // Lists the circles again, keeping the selections that still exist.
    void FillCircleLists();
    // The circle chosen in list 0 or 1, -1 for none.
    int SelectedCircle(int list = 0) const;

protected:
    void SetupWindow() override;
    void CmCancel() override;
    // A chosen circle must be in use; else "não posso encontrar".
    bool CheckShown(int circle);
    // The circle of list 0 or 1 a command works on: -1, the message shown, when none
    // is chosen ("faça uma seleção") or, with `mustBeShown`, when it is not in use.
    int CircleToWorkOn(int list = 0, bool mustBeShown = true);
    // Enables "desfazer" from the history; refreshed after each change.
    virtual void RefreshUndo() {}

private:
    int lists_;
};

// "apagar círculo".
class TDelCircDlg : public TCircDlg {
public:
    TDelCircDlg(TWindow* parent, TConstructionDlgHost& host, TDlgPos* rememberedPos = nullptr);

protected:
    void SetupCommands(TCommandTable& table) override;

private:
    void CmDelete();
    void CmUndo();
};

// "circunferências de Soddy": three circles chosen in a multiple-selection list.
class TSoddyDlg : public TCircDlg {
public:
    TSoddyDlg(TWindow* parent, TConstructionDlgHost& host, TDlgPos* rememberedPos = nullptr);

protected:
    void SetupCommands(TCommandTable& table) override;

private:
    void CmDraw();
    void CmUndo();
};

// "interseção reta-circ": the line by two labels (edit 211) and a circle.
class TLCIntDlg : public TCircDlg {
public:
    TLCIntDlg(TWindow* parent, TConstructionDlgHost& host, TDlgPos* rememberedPos = nullptr);

protected:
    void SetupWindow() override;
    void SetupCommands(TCommandTable& table) override;

private:
    void CmMark();
    void CmUndo();
};

// "interseção circ-circ" or, with tangents, "tangentes comuns" (check box 271
// "internas").
class TCircCircDlg : public TCircDlg {
public:
    TCircCircDlg(TWindow* parent, TConstructionDlgHost& host, bool tangents,
                 TDlgPos* rememberedPos = nullptr);
    int16_t StepType() const { return stepType_; }

protected:
    void SetupWindow() override;
    void SetupCommands(TCommandTable& table) override;

private:
    void CmMark();
    void CmUndo();
    bool tangents_;
    int16_t stepType_;
};

// "tangentes": tangents from the point of edit 211 to a circle.
class TTanDlg : public TCircDlg {
public:
    TTanDlg(TWindow* parent, TConstructionDlgHost& host, TDlgPos* rememberedPos = nullptr);
    // Types of the steps made here, the last one at the back.
    const std::vector<int16_t>& Made() const { return made_; }

protected:
    void SetupWindow() override;
    void SetupCommands(TCommandTable& table) override;
    void RefreshUndo() override;

private:
    void CmDraw();
    void CmUndo();
    std::vector<int16_t> made_;
};

// Control ids of "CENRAD".
inline constexpr int ArcCentreId = 211;
inline constexpr int ArcThroughId = 212;
inline constexpr int ArcRadiusId = 213;
inline constexpr int ArcStartId = 214;
inline constexpr int ArcEndId = 215;
inline constexpr int ArcAngleId = 216;
inline constexpr int ArcFirstModeId = 251; // 251..254: modes 1..4
inline constexpr int ArcClockwiseId = 271;

// "desenhar circunferência ou arco".
class TArcDlg : public TConstructionDlg {
public:
    TArcDlg(TWindow* parent, TConstructionDlgHost& host, TDlgPos* rememberedPos = nullptr);
    // 1..4 for the checked choice.
    int Mode() const;
    const std::vector<int16_t>& Made() const { return made_; }

protected:
    void SetupWindow() override;
    void SetupCommands(TCommandTable& table) override;
    void CmCancel() override;

private:
    void CmDraw();
    void CmUndo();
    void CmMode(int id);
    std::vector<int16_t> made_;
};

} // namespace kv
