#pragma once
// What the dialogs of the common construction commands need of their window: the
// figure they list and read, the window's texts of circles, the label font, undoing
// a step of one type, the modified flag, and the construction commands they run.
//
// Every command answers 0 or less on success, else the code of the message 400 +
// code, which the dialog shows; a command shows nothing itself.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "framework/Dialogs.h"
#include "kernel/LogFont.h"
#include "kernel/MessageCodes.h"

namespace kv {

class TExprEngine;
class TFigureModel;

// The objects a pen-attribute step changes.
enum class TPenTarget : int16_t { Circles = 0, Lines = 1 };

// The six texts of the circle-or-arc command: centre, a point on the circle, the
// radius formula, the arc's first point, its last point and the angle formula.
struct TArcTexts {
    std::string centre, through, radius, start, end, angle;
};

class TConstructionDlgHost {
public:
    virtual ~TConstructionDlgHost() = default;

    // --- what the dialogs read ---
    virtual TFigureModel& Figure() = 0;
    // The window's one-line text of a circle (centre, points, optionally radius and
    // equation) for lists, UTF-8; whether the circle is in use.
    virtual bool DescribeCircle(int circle, std::string& out, bool firstPointOnly, bool withMeasures,
                                bool withEquation) = 0;
    // The circle's short name, as a pen-attribute step lists it (Windows-1252).
    virtual void CircleName(int circle, std::string& out) = 0;
    // The font of the window's labels: lists and edits that show labels use it.
    virtual TLogFont LabelFont() = 0;
    // The type of the history's last step; -1 while it holds no step after step 0.
    virtual int16_t LastStepType() = 0;

    // --- what the dialogs change ---
    // Takes the last step back only when it has this type.
    virtual void UndoStep(int16_t stepType) = 0;
    virtual void MarkModified() = 0;
    // Message 400 + code.
    virtual void ShowError(int16_t code) = 0;
    // The colour picker on one of the window's colour slots, and its palette colour.
    virtual void OpenColourPicker(int slot) = 0;
    virtual void HideColourPicker() = 0;
    virtual int16_t SlotColour(int slot) = 0;

    // --- the commands ---
    virtual int16_t ApplyPenAttributes(TPenTarget target, std::string_view text,
                                       std::span<const int16_t> objects, int16_t width, int16_t style,
                                       int16_t colour) = 0;
    virtual int16_t CopySubfigure(std::string_view points, std::string_view factor, bool rotate) = 0;
    // mode: 0 open chain, 1 closed ring, 2 congruent circles.
    virtual int16_t DoCircleRing(std::string_view innerRadius, std::string_view outerRadius, int count,
                                 int mode) = 0;
    virtual int16_t DeleteCircle(int circle) = 0;
    virtual int16_t ConstructSoddyCircles(int a, int b, int c) = 0;
    virtual int16_t IntersectLineCircle(std::string_view line, int circle) = 0;
    virtual int16_t IntersectCircles(int a, int b) = 0;
    virtual int16_t CommonTangents(int a, int b, bool inner) = 0;
    virtual int16_t TangentsFromPoint(int circle, std::string_view point) = 0;
    // mode 1 circle through a point, 2 circle by radius, 3 arc to a point, 4 arc by angle.
    virtual int16_t MakeCircleOrArc(int mode, const TArcTexts& texts, bool clockwise) = 0;

    // --- measurements ---
    virtual TExprEngine& ExprEngine() = 0;
    // Appends a measurement text (formula in the figure's bytes, kind as the
    // evaluation gave it, shown).
    virtual void AddMeasure(std::string_view formula, int16_t kind) = 0;
    // After the measurement texts changed: invalidate the picture and repaint.
    virtual void RepaintFigure() = 0;
    // The window kind's help on measurements.
    virtual void ShowMeasureHelp() = 0;
};

// Control ids shared by the dialogs.
inline constexpr int CdlgFirstEditId = 211;
inline constexpr int CdlgDoId = 91;
inline constexpr int CdlgUndoId = 98;
inline constexpr int CdlgFirstListId = 293;
inline constexpr int CdlgSecondListId = 294;
inline constexpr int CdlgFirstCheckId = 271;
inline constexpr int CdlgSecondCheckId = 272;

// Formulas and labels are read in capitals; only ASCII letters change, so that the
// symbol codes kept inside formulas (pi, phi, root, square) survive.
std::string UpperCaseFormula(std::string_view formula);

// The common part of the dialogs: the window, the label font on the controls that
// show labels or formulas, choosing a list entry and showing a command's code.
class TConstructionDlg : public TDlg {
public:
    TConstructionDlg(TWindow* parent, TConstructionDlgHost& host, std::string resourceName,
                     TDlgPos* rememberedPos = nullptr);

protected:
    TConstructionDlgHost& Host() const { return host_; }
    // The list's chosen entry: -1 for an empty list, the only entry of a list of one
    // (selected or not), else the selected entry (-1 when none is).
    int ChosenEntry(int listId) const;
    void UseLabelFont(int id);
    // One line per circle of the window, in table order.
    void FillCircleList(int listId);
    // Shows a positive code; true when the command succeeded.
    bool Report(int16_t code);
    // The edit's text as figure bytes, at most `chars` characters, in capitals.
    std::string ReadLabels(int id, int chars) const;
    std::string ReadFormula(int id, int chars) const;

private:
    TConstructionDlgHost& host_;
};

} // namespace kv
