#pragma once
// The solid window's "&Linear" commands that add to the figure's faces: segments and
// faces typed as runs of labels. Every face goes in through the construction module's
// face step, so a refused one is given back with its code shown. The module reaches its
// window through the construction host.

#include <cstdint>
#include <string_view>

#include "solidview/commands/ConstructionCommands.h"

namespace kv {

// "não posso encontrar": nothing new in the list.
inline constexpr int16_t LinearCodeNothingNew = 2;
// A run longer than a face record holds.
inline constexpr int16_t LinearCodeRunTooLong = 17;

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

private:
    TConstructionHost& host_;
    TConstructionCommands& construction_;
};

} // namespace kv
