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

// Names of letters, digits and '_' (1 to 9 of them).
bool IsValidUserFunctionName(std::string_view name);
// Bytes a typed formula may hold: printable characters of the formula language and
// its stored symbols (pi, phi, square root, square). Control bytes never pass: the
// expansion of user functions uses 1..19 to mask names.
bool IsUserFunctionBodyByte(unsigned char c);

// The text-label block is the view layer's (view/Labels.h: WriteLabelBlock, ReadLabelBlock).

// --- graph settings ------------------------------------------------------------------

inline constexpr size_t GraphSettingsFixedBytes = 390; // before the measurement texts
inline constexpr int16_t GraphMarkerModeMin = -1;
inline constexpr int16_t GraphMarkerModeMax = 5;

// The document's copy of the graph window's state. Member defaults are the constant
// ones; the placement and the values the graph window borrows from its construction
// window come from DefaultGraphPlacement and TGraphLook.
struct TGraphSettings {
    int16_t gridFlags = 15; // all four quadrants
    int16_t tickLabelFlags = 0;
    int16_t gridColour = 0; // colour slot 10, a palette index
    int16_t markerMode = 0; // -1..5
    Real tickIntervalX = 1, tickIntervalY = 1;
    TWinPlacement placement;
    uint8_t resetMark = 1; // set by every reset; carried by documents, read by nobody
    uint8_t cornerMode = 1;
    // The plotted pair: indices of the horizontal and the vertical measurement text.
    int16_t horizontalChoice = 0, verticalChoice = 1;
    Real xmin = -5, xmax = 5, ymin = -5, ymax = 5;
    TVec2 centre{0, 0};
    Real halfWidth = 5, halfHeight = 5;
    Real aspect = 1;
    TLogFont font;
    int32_t fontPointSize = 0;
    TColorRef fontColour = 0;     // not part of the block: the window's own after a read
    int16_t backgroundColour = 0; // colour slot 0, a palette index
    Real zoomFactor = 1.01L;
    TPrintLayout printLayout;
    uint8_t traceStored = 0;
    TTrace trace;
    uint8_t measurementsStored = 0;
    std::vector<TTextLabel> measurements;
};

// What the graph settings borrow from their construction window.
struct TGraphLook {
    int16_t gridColour = 0;       // its colour slot 10
    int16_t backgroundColour = 0; // its colour slot 0
    TLogFont font;                // its first font record
    int32_t fontPointSize = 0;
    TColorRef fontColour = 0;
    Real zoomFactor = 1.01L;
    TPrintLayout printLayout;
};
TGraphLook GraphLookOf(const TFontSlots& fonts, const TColorSlots& colors, Real zoomFactor,
                       const TPrintLayout& printLayout);

// x half the screen width, y the caption-and-menu height + 160, width and height three
// quarters of half the screen width, not maximised.
TWinPlacement DefaultGraphPlacement(const TScreenInfo& screen);
// The defaults of a cleared document: every field but the placement, which only the
// window's set-up computes; the measurement texts are dropped.
void ResetGraphSettings(TGraphSettings* settings, const TGraphLook& look);
// The settings of a new window: ResetGraphSettings and the placement.
TGraphSettings MakeGraphSettings(const TGraphLook& look, const TWinPlacement& placement);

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
// Puts the plotted pair back to 0 and 1 when either index is outside a list of
// `count` measurement texts (what the graph window is seeded with); true when it did.
bool FitPlottedPair(TGraphSettings* settings, size_t count);

} // namespace kv
