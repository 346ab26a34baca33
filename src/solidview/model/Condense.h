#pragma once
// Condensing a solid figure: its shown faces become a short history that builds them
// again from fixed points, in a model of its own. The points on those faces are
// renumbered 0, 1, ... in point order with their coordinates and display records; the
// history is one step 423 that defines them, then for each face in order a step 380
// that adds it, a step 381 when its colour is not white and a step 384 when it is
// transparent. Nothing of the source figure changes: a window swaps the new history in
// only when every step of it succeeded.

#include <cstdint>
#include <functional>
#include <string>

namespace kv {

class TExecutorTable;
class TFigureModel;
struct TSolidModel;

// Builds the condensed history of `from` in `into`, a blank model whose figure and
// history are empty, running every step through `table` as a first execution.
// `colourName` gives a palette colour's name (Windows-1252) for the colour steps.
// 0 when every step succeeded; else the code of the first step that failed (`into` is
// then to be thrown away). A figure without shown faces condenses to the point step
// alone, which defines no point.
int16_t BuildCondensedHistory(const TFigureModel& from, TSolidModel& into, const TExecutorTable& table,
                              const std::function<std::string(int16_t)>& colourName);

} // namespace kv
