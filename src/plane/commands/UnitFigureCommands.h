#pragma once
// The unit figures of the Euclidean menu ("&Unidades > &Grade ..." and the random
// quadrilaterals of "&Unidades > &Aleatório"), and the point editing of "&Editar":
// moving points to typed coordinates (GRIDEDIT) in Euclidean windows, and the centre
// vertex of the disk model.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/commands/CommandHost.h"
#include "engine/commands/CommandModule.h"
#include "kernel/PenAttr.h"
#include "kernel/Vec3.h"

namespace kv {

class TCommandTable;

class TUnitFigureHost : public virtual TCommandHost {
public:
    virtual bool IsHyperbolic() const = 0;
    virtual bool IsHalfPlane() const = 0;
    // A formula's value: the evaluator's code (above 0 an error; -4 a point) and value.
    virtual int16_t Evaluate(std::string& text, TVec3& value) = 0;
    // A number in the window's format (with the blanks of its width).
    virtual std::string FormatNumber(Real value) const = 0;
    // The figure rebuilt from its history after points were moved outside a step.
    virtual void Replay() = 0;
    // After a point moved to typed coordinates: the layers, the trace and graph
    // marks, the repaint and the modified mark.
    virtual void PointMoved() = 0;
    // After the whole figure moved (the centre vertex): the figure layer and the
    // modified mark.
    virtual void FigureMoved() = 0;
    // The axes switched on and drawn, then the GRIDEDIT dialog over this window.
    virtual void EditCoordinatesOnAxes() = 0;
};

class TUnitFigureCommands {
public:
    explicit TUnitFigureCommands(TUnitFigureHost& host) : host_(host) {}
    static void Register(TCommandTable& table, TModuleOf<TUnitFigureCommands> of);

    // Columns and rows 2..50 (17 otherwise); 2 when the points do not fit, 117 when
    // the row and column lines do not; a failing step leaves the tables as they were.
    void CmGrid();
    // The random quadrilaterals: refused with 116 or 117 before anything is built
    // when four points or four lines do not fit; a step whose executor fails is
    // dropped with what it reserved.
    void CmRandomTrapezium() { RandomQuadrilateral(57); }
    void CmRandomParallelogram() { RandomQuadrilateral(59); }
    void CmRandomIsoscelesTrapezium() { RandomQuadrilateral(71); }
    void CmRandomRectangle() { RandomQuadrilateral(72); }

    // The point labelled `label` (figure bytes): its label as the window writes it
    // and its coordinates in the window's number format. False (nothing written)
    // when no defined point has that label.
    bool GetPointText(std::string& x, std::string& y, std::string& label);
    // Moves the labelled point to the values of the two formulas: a point of group 0
    // alone, a point of a positive group with its whole group. 104 for a point of a
    // negative group, 1 when a formula gives no finite number, 2 when no defined
    // point has the label: nothing changes then. On success x and y are rewritten
    // with the point's new coordinates and 0 is returned.
    int16_t MovePointTo(std::string& x, std::string& y, const std::string& label);

    // Euclidean: the axes, then GRIDEDIT; the disk: the centre vertex; the
    // half-plane: nothing.
    void CmEditCoordinates();
    // Asks for the points and runs CentreVertex on them.
    void CmCentreVertex();
    // Disk model: the hyperbolic motion that takes the first listed defined point to
    // the centre, then the turn that puts the second on the positive x axis, applied
    // to every point; the figure is rebuilt. No step is recorded. False when nothing
    // moved (no defined point listed, the first already at the centre, or not the disk).
    bool CentreVertex(std::string_view labels);

private:
    void RandomQuadrilateral(int16_t type);
    int16_t FormulaValue(const std::string& text, Real& value);
    std::string NumberText(Real value) const;

    TUnitFigureHost& host_;
};

} // namespace kv
