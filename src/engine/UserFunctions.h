#pragma once
// User-defined functions of one argument: the document's list, the names a new
// function may take, and the textual expansion of calls ("[F](2)") that runs on
// every formula before it is tokenised.
//
// Inside a body, X is the argument everywhere outside square brackets, and nothing
// inside square brackets is touched: "[X](A)" stays the coordinate function and a
// call of a function whose name holds an X ("[MAX](X)") keeps its name. Expansion
// runs inside replays and drags, so it allocates nothing once its work buffer has
// grown to the limit.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "kernel/MessageCodes.h"
#include "kernel/Records.h"

namespace kv {

// Longest name and body, in characters.
inline constexpr int UserFuncNameMax = UserFuncNameBytes - 1; // 9
inline constexpr int UserFuncBodyMax = UserFuncBodyBytes - 1; // 60

// Message codes of the user functions.
inline constexpr int16_t FuncTooLong = 17; // expansion beyond the limit

// Names a function may not take because formulas already read them inside square
// brackets: the keywords, the coordinate functions X, Y, Z and the measurement
// functions (PER, PIE, SECTOR, CIR, VOL, ANGP, ARC, SVOL, CVOL). Case-insensitive.
bool IsReservedFunctionName(std::string_view name);
// A name the dialog accepts as typed (after upper-casing): 1 to 9 letters A-Z.
// Reserved names pass here.
bool IsFunctionNameSpelling(std::string_view name);
// Whether calls of this function are expanded: its name passes the document
// reader's rule and is not reserved. A reserved name (only a hand-made or very old
// file holds one) stays in the list but never shadows what the formula means.
bool IsCallableUserFunction(const TUserFunc& function);

// The document's functions in definition order; new ones are appended.
struct TUserFunctionList {
    std::vector<TUserFunc> functions;

    int Count() const { return static_cast<int>(functions.size()); }
    bool Empty() const { return functions.empty(); }
    const TUserFunc& operator[](int i) const { return functions[static_cast<size_t>(i)]; }
    TUserFunc& operator[](int i) { return functions[static_cast<size_t>(i)]; }
    // Index of the function with this name (case-insensitive), or -1.
    int Find(std::string_view name) const;
    // Index of another function than `except` with this name, or -1.
    int FindOther(std::string_view name, int except) const;
    void Append(std::string_view name, std::string_view body);
    void Remove(int index);
    void Clear() { functions.clear(); }
    // The list-box line of function i: the name, "(X) = " and the body.
    std::string Line(int i) const;
};

// Copies `body` into out (room for limit + 1 bytes) with every X outside square
// brackets replaced by `argument`, upper-casing the body's letters, dropping its
// blanks and putting the subscript marks a typed formula gets ("A1" reads as "A_1"),
// so that a call evaluates as the formula substituted by hand. The length written,
// or -1 when the result would pass `limit` characters (out then holds no result).
int SubstituteArgument(std::string_view body, std::string_view argument, char* out, int limit);
std::string SubstituteArgument(std::string_view body, std::string_view argument);

// Expands the calls of user functions in a zero-terminated text that has room for
// limit + 1 bytes. Functions are taken from the last to the first, so a body may
// call the functions listed before it. For each, the first "[NAME]" is looked up;
// when "(" follows and its ")" is found, the call becomes "(" + body + ")" with the
// argument, in its parentheses, for every X, and the function is looked up again.
// 0, or 17 when the text and a replacement together would pass the limit (the text
// is then left as it stood before that call).
class TUserFunctionExpander {
public:
    int16_t Expand(std::span<const TUserFunc> functions, char* text, int limit);
    int16_t Expand(const TUserFunctionList& list, char* text, int limit) {
        return Expand(std::span<const TUserFunc>(list.functions), text, limit);
    }

private:
    std::vector<char> replacement_; // grows to limit + 1 once
};

// Names of letters, digits and '_' (1 to 9 of them).
bool IsValidUserFunctionName(std::string_view name);
// Bytes a typed formula may hold: printable characters of the formula language and
// its stored symbols (pi, phi, square root, square). Control bytes never pass: the
// expansion of user functions uses 1..19 to mask names.
bool IsUserFunctionBodyByte(unsigned char c);

} // namespace kv
