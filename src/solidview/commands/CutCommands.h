#pragma once

#include "kernel/MessageCodes.h"
// The solid window's plane cuts: by an equation, through three vertices, or through a
// point perpendicular to a line or parallel to two lines. Each cut is checked for room
// before any step exists (the new points of the cut counted in 64 bits), runs through
// one transaction and, with "descartar lado com vértice", is followed by the step that
// takes away the side holding that vertex; a discarding step that fails leaves the cut.

#include <cstdint>
#include <string>

#include "engine/commands/CommandHost.h"
#include "solidview/dialogs/SliceDlg.h"

namespace kv {

class TFigureModel;
class THistory;
class TStepTransaction;
struct TSolidModel;

// The plane text "a,b,c,d," fills two step text fields at most.
inline constexpr size_t CutPlaneTextMax = 80;

class TCutHost : public virtual TCommandHost {
public:
    virtual TSolidModel& SolidModel() = 0;
    // After a cut: the object dialogs and the faces dialog follow the figure.
    virtual void CutShown() = 0;
};

class TCutCommands {
public:
    explicit TCutCommands(TCutHost& host) : host_(host) {}

    // Each answers 0 when the cut was made (its discarding step may still have been
    // refused and shown), else the code, shown when positive; nothing is left of a
    // refused cut.
    int16_t CutByEquation(const TCutRequest& r, const std::string& a, const std::string& b,
                          const std::string& c, const std::string& d);
    int16_t CutByThreePoints(const TCutRequest& r, const std::string& points);
    // `parallel`: through the point parallel to both lines, else perpendicular to the
    // first.
    int16_t CutByPointAndLines(const TCutRequest& r, const std::string& point, const std::string& line,
                               const std::string& line2, bool parallel);

private:
    // Builds the pending cut from the prepared step, runs it and the discarding step.
    int16_t Cut(const TCutRequest& r, int16_t type, const int16_t* refs, int refCount, uint8_t variant,
                const std::string& plane);

    TCutHost& host_;
};

} // namespace kv
