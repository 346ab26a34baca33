#pragma once
// The solid window's "&Linear" commands that add to the figure's faces: segments and
// faces typed as runs of labels; and the point where a line meets a plane. Every face goes in through the
// construction module's face step, so a refused one is given back with its code shown. The module reaches its
// window through the construction host.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/commands/CommandModule.h"
#include "engine/commands/DialogCommands.h"
#include "framework/CommandIds.h"
#include "kernel/MessageCodes.h"
#include "solidview/commands/ConstructionCommands.h"

namespace kv {

class TFigureModel;

// "&Linear > &Segmento ou face ..." and "&Ponto > &Interseção de reta e > &Plano ...":
// the engine's commands, which call the window's EnterSegments and
// ShowLineIntersectionDialog.

// The first n (at most 5) defined points the text names, when it names exactly n.
bool NamesExactly(TFigureModel& figure, std::string_view text, int n, int16_t* points);

class TLinearCommands {
public:
    TLinearCommands(TConstructionHost& host, TConstructionCommands& construction)
        : host_(host), construction_(construction) {}

    // "&Linear > &Segmento ou face ...": asks the list, then as SegmentsFromText; the
    // code is shown. 12 when cancelled.
    int16_t EnterSegments();
    // Every run of two or more consecutive defined points of the label list (sublists
    // parted by "/") becomes a segment (two points) or a face, unless a face with the
    // same vertices is there already. 0 when at least one was added; 2 when none was;
    // 17, with nothing added, when a run is longer than a face holds; a refused step's
    // code (what was added before it stays).
    int16_t SegmentsFromText(std::string_view text);
    // The intersection dialog's "do": the point where the line of the segment's two
    // points meets the plane of three; 6 unless the texts name exactly two and three
    // defined points. The code goes back to the dialog, which shows it.
    int16_t IntersectLinePlane(const std::string& segment, const std::string& plane);
    // The enablers of the two: a segment needs two points, a plane of the figure a face.
    static void Register(TCommandTable& table, TModuleOf<TLinearCommands> of);
    // The dialog commands it answers, as rows of its kind's table.
    static void RegisterDialogs(TDialogCommandTable& table, TModuleOf<TLinearCommands> of);

private:
    TConstructionHost& host_;
    TConstructionCommands& construction_;
};

} // namespace kv
