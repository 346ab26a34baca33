#pragma once
// The construction engine's blocks inside plane, solid and spherical documents: the
// history (the step list), the user-function list and the saved settings of the graph
// window with its measurement texts.
//
// Every reader fills fresh storage and returns 0 or 11 ("não posso abrir arquivo"); on
// 11 the output is left as it was, so the caller swaps the new lists into its model
// only after the whole block was read. Counts are checked against the bytes present
// before anything is kept: a block that ends early refuses the document.
//
// Link slots of the stored records are written as zero and ignored when read.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/UserFunctions.h"
#include "engine/model/GraphSettings.h"
#include "framework/DocHeader.h"
#include "framework/StyleSlots.h"
#include "framework/WinPlacement.h"
#include "kernel/BinaryIO.h"
#include "kernel/LogFont.h"
#include "kernel/MessageCodes.h"
#include "kernel/Records.h"
#include "kernel/Vec2.h"
#include "platform/DcTypes.h"

namespace kv {

struct TEngineModel;

// --- history ---------------------------------------------------------------------------

// The count and every step in list order; each step is written with its list position
// as its number, so that the count (the last number + 1) always matches the steps.
// False and nothing written when the list is longer than a 16-bit count can say.
bool WriteHistoryBlock(TBinaryWriter& w, std::span<const TStep> steps);
// The steps in file order, numbered 0, 1, 2 ... in that order whatever the file held
// (undo and the initial-history mark rely on it). A count of 0 or less reads nothing.
uint16_t ReadHistoryBlock(TBinaryReader& r, std::vector<TStep>* steps);
// The history block as a document's history: 0, or 11 with m's history unchanged when
// the block is damaged or holds more steps than a history takes. The save-labels
// option stays the model's.
uint16_t ReadHistoryInto(TBinaryReader& r, TEngineModel& m);

// --- user functions ----------------------------------------------------------------------

bool WriteUserFunctionBlock(TBinaryWriter& w, std::span<const TUserFunc> functions);
// The functions in file order. A function whose name is empty or holds anything but
// letters, digits and '_', or whose body holds a byte no formula may hold, is left
// out and counted in *skipped (the window then shows CodeCannotUnderstand once).
// Every record is still read, so the block's length does not change.
uint16_t ReadUserFunctionBlock(TBinaryReader& r, std::vector<TUserFunc>* functions, int* skipped = nullptr);
// The block as the document's functions: 0, or 11 with m's functions unchanged. The
// functions left out are added to *skipped when it is given.
uint16_t ReadUserFunctionsInto(TBinaryReader& r, TEngineModel& m, int* skipped = nullptr);

// The text-label block is the view layer's (view/Labels.h: WriteLabelBlock, ReadLabelBlock).

// --- graph settings ------------------------------------------------------------------

// The settings themselves are engine/model/GraphSettings.h.
void WriteGraphSettingsBlock(TBinaryWriter& w, const TGraphSettings& settings);
// Reads the fixed part and the measurement texts (marked shown). A value that would
// hang, divide by zero or index outside a list (tick interval 0 or less, zero
// half-sizes, collapsed corners, zoom factor 1 or less, marker mode, a plotted pair
// outside a stored list of two or more texts,
// palette indices, an unusable placement, a trace that points nowhere, a real that is
// not a number) takes its value from `defaults`; *repaired counts those fields. Only
// a block cut short or a damaged text refuses the document.
uint16_t ReadGraphSettingsBlock(TBinaryReader& r, const TGraphSettings& defaults, TGraphSettings* settings,
                                int* repaired = nullptr);

// The tail every construction document's body ends with (the plane's conics of five
// points aside): the graph window's settings when stored, read over `graphBase` (a
// repaired field takes its value from it), then the notes when stored. With
// `freshLook` (the plane and the solid) the base first becomes a new document's graph
// in that look, which a document without graph settings gets; without it (the
// sphere) the base is used as given and such a document keeps `graph`. False when
// either block refuses the document; `graph` and `notes` are then as they were.
bool ReadGraphAndNotes(TBinaryReader& r, bool graphStored, bool notesStored, TGraphSettings graphBase,
                       const TGraphLook* freshLook, TGraphSettings& graph, std::string& notes);
void WriteGraphAndNotes(TBinaryWriter& w, bool graphStored, bool notesStored, const TGraphSettings& graph,
                        std::string_view notes);

} // namespace kv
