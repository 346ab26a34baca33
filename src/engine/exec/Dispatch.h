#pragma once
// From a step type to its executor. The dispatch is data: a constant list of the
// types that have an executor, with the executor's row name and the window levels
// that implement it, and a per-window table of executor functions built from the
// engine's common rows with the rows of a window kind laid over them.
//
// An executor runs the current step of its execution context; given a description
// it also writes the step's history line. It returns 0 or an error code (message
// 400 + code).

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "kernel/Records.h"

namespace kv {

struct TExecContext;
using TExecutor = int16_t (*)(TExecContext&, std::string* description);

// The window levels that implement executors, as bits of a mask.
enum TExecLevel : uint8_t {
    ExecLevelBase = 0, // the base version: does nothing and returns 0
    ExecLevelFigrWin = 1 << 0,
    ExecLevelFigr09Win = 1 << 1,
    ExecLevelFigrC1Win = 1 << 2, // plane
    ExecLevelFigrC2Win = 1 << 3, // plane
    ExecLevelFigr11Win = 1 << 4,
    ExecLevelFigrPSWin = 1 << 5, // solid, and the spherical window that stands on it
    ExecLevelFigrSWin = 1 << 6,  // spherical
};
using TExecLevelMask = uint8_t;

// Step types outside this range never have an executor.
inline constexpr int FirstExecutorType = 11;
inline constexpr int LastExecutorType = 592;

// One type of the dispatch list.
struct TDispatchEntry {
    int16_t type;
    const char* name; // the executor's row name
    // A virtual executor: its base version does nothing and returns 0, window levels
    // implement it. The others are functions of the engine's own levels.
    bool isVirtual;
    TExecLevelMask levels; // the levels that implement it
};

// The dispatch list without the library polyhedra, ordered by type.
std::span<const TDispatchEntry> DispatchList();
// The entry of a type; library polyhedra share one entry (type 0, row name
// PolyhedronRowName, implemented by TFigr09Win). Null for a type without executor.
const TDispatchEntry* FindDispatchEntry(int type);

// --- library polyhedra ----------------------------------------------------------------

inline constexpr const char* PolyhedronRowName = "BuildPolyhedronFromTables";
// The name of library solid i is string PolyhedronNameBase + i.
inline constexpr int PolyhedronNameBase = 1000;
inline constexpr int PolyhedronCount = 116;

inline constexpr uint8_t PolyhedronChiral = 1;    // the step's variant flag picks the mirror image
inline constexpr uint8_t PolyhedronNoColours = 2; // the library has no colour table for it

struct TPolyhedronEntry {
    int16_t type;
    int16_t nameId;
    uint8_t flags;
};

// Ordered by type.
std::span<const TPolyhedronEntry> PolyhedronList();
const TPolyhedronEntry* FindPolyhedron(int type);

// What a library polyhedron step hands to the builder.
struct TPolyhedronCall {
    int16_t index = -1;  // position in the library: the name id minus PolyhedronNameBase
    int16_t nameId = -1; // string id of the solid's name
    uint8_t mirror = 0;  // the step's variant flag for chiral solids, else 0
    bool coloured = false;
};

// False (call untouched) when the step's type is not a library polyhedron.
bool PolyhedronCallFor(const TStep& step, TPolyhedronCall& call);

// Makes a library solid's points, faces and colours from the library's tables (the
// solid window's job). It runs inside the step's execution: the context gives the
// step (text 1 the edge length, the colour real, the flag), the first-execution flag
// and the figure.
class TPolyhedronBuilder {
public:
    virtual ~TPolyhedronBuilder() = default;
    // The base version builds nothing and returns 0.
    virtual int16_t BuildPolyhedronFromTables(TExecContext& ctx, const TPolyhedronCall& call,
                                              std::string* description);
};

// --- executor tables -------------------------------------------------------------------

// An executor supplied by one level for one type.
struct TExecutorRow {
    int16_t type;
    TExecLevel level;
    TExecutor executor;
};

// Does nothing and returns 0: the base version of every virtual executor.
int16_t BaseExecutor(TExecContext& context, std::string* description);

// Every type with an executor has one row, indexed by type: no search at replay time.
class TExecutorTable {
public:
    struct TRow {
        const char* name = nullptr; // null: the type has no executor
        TExecutor executor = nullptr;
        TExecLevelMask implementers = 0;
        TExecLevel suppliedBy = ExecLevelBase; // who laid the executor in
        bool isVirtual = false;
    };

    // Every row of the dispatch list and every library polyhedron, each with the
    // base executor.
    TExecutorTable();
    // The engine's common rows with a window kind's rows laid over them.
    TExecutorTable(std::span<const TExecutorRow> common, std::span<const TExecutorRow> kind);

    // Lays rows over the table in order, a later row replacing an earlier one. A row
    // whose type has no executor, whose level does not implement that type or whose
    // executor is null is left out; false when any was.
    bool Overlay(std::span<const TExecutorRow> rows);

    // Null for a type without executor (anything outside 11..592 included).
    const TRow* Find(int type) const;

    // Runs the type's executor; a type without one does nothing and returns 0.
    int16_t Execute(int type, TExecContext& context, std::string* description) const;

private:
    TRow* Slot(int type);

    TRow rows_[LastExecutorType - FirstExecutorType + 1];
};

} // namespace kv
