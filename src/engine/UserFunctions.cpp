#include "engine/UserFunctions.h"

#include <algorithm>
#include <cstring>

#include "engine/ExprEngine.h"
#include "engine/ExprTokens.h"

namespace kv {

namespace {

char Upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool IsLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (Upper(a[i]) != Upper(b[i])) return false;
    return true;
}

// Names read inside square brackets besides the keyword table: the coordinate
// and measurement functions.
constexpr std::string_view BracketFunctionNames[] = {"X",   "Y",   "Z",    "PER", "PIE",  "SECTOR",
                                                     "CIR", "VOL", "ANGP", "ARC", "SVOL", "CVOL"};

// Where "[" + name + "]" first stands in text[0..length), or -1.
int FindCall(const char* text, int length, std::string_view name) {
    const int n = static_cast<int>(name.size());
    for (int p = 0; p + n + 1 < length; ++p) {
        if (text[p] != '[' || text[p + n + 1] != ']') continue;
        bool same = true;
        for (int k = 0; k < n && same; ++k)
            same = Upper(text[p + 1 + k]) == Upper(name[static_cast<size_t>(k)]);
        if (same) return p;
    }
    return -1;
}

// The ")" that matches the "(" at `open`, or -1 when the text ends first.
int MatchingClose(const char* text, int length, int open) {
    int depth = 0;
    for (int i = open; i < length; ++i) {
        if (text[i] == '(') ++depth;
        if (text[i] == ')' && --depth == 0) return i;
    }
    return -1;
}

} // namespace

bool IsReservedFunctionName(std::string_view name) {
    for (const TKeyword& k : KeywordTable)
        if (SameName(name, k.name)) return true;
    for (std::string_view reserved : BracketFunctionNames)
        if (SameName(name, reserved)) return true;
    return false;
}

bool IsFunctionNameSpelling(std::string_view name) {
    if (name.empty() || name.size() > static_cast<size_t>(UserFuncNameMax)) return false;
    return std::all_of(name.begin(), name.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
}

bool IsCallableUserFunction(const TUserFunc& function) {
    return IsValidUserFunctionName(function.Name()) && !IsReservedFunctionName(function.Name());
}

// --- the list ---------------------------------------------------------------------------

int TUserFunctionList::Find(std::string_view name) const {
    return FindOther(name, -1);
}

int TUserFunctionList::FindOther(std::string_view name, int except) const {
    for (int i = 0; i < Count(); ++i)
        if (i != except && SameName((*this)[i].Name(), name)) return i;
    return -1;
}

void TUserFunctionList::Append(std::string_view name, std::string_view body) {
    TUserFunc f;
    f.SetName(name);
    f.SetBody(body);
    functions.push_back(f);
}

void TUserFunctionList::Remove(int index) {
    if (index < 0 || index >= Count()) return;
    functions.erase(functions.begin() + index);
}

std::string TUserFunctionList::Line(int i) const {
    const TUserFunc& f = (*this)[i];
    std::string line(f.Name());
    line += "(X) = ";
    line += f.Body();
    return line;
}

// --- substitution and expansion -----------------------------------------------------------

int SubstituteArgument(std::string_view body, std::string_view argument, char* out, int limit) {
    int n = 0;
    bool inBrackets = false;
    char previous = '\0';
    for (char raw : body) {
        const char c = Upper(raw);
        // Formulas lose their blanks before expansion; a body's must go too.
        if (c == ' ') continue;
        if (c == 'X' && !inBrackets) {
            if (n + static_cast<int>(argument.size()) > limit) return -1;
            std::memcpy(out + n, argument.data(), argument.size());
            n += static_cast<int>(argument.size());
            if (!argument.empty()) previous = argument.back();
            continue;
        }
        // The marks a typed formula gets before expansion: the body was not there then.
        const bool mark =
            !inBrackets && IsDigit(c) && (IsLetter(previous) || previous == '\'' || previous == '"');
        if (n + 1 + (mark ? 1 : 0) > limit) return -1;
        if (mark) out[n++] = '_';
        out[n++] = c;
        if (c == '[') inBrackets = true;
        if (c == ']') inBrackets = false;
        previous = c;
    }
    out[n] = '\0';
    return n;
}

std::string SubstituteArgument(std::string_view body, std::string_view argument) {
    // Each body character gives at most the argument or two characters.
    const size_t room = body.size() * std::max<size_t>(argument.size(), 2);
    std::string out(room + 1, '\0');
    int n = SubstituteArgument(body, argument, out.data(), static_cast<int>(room));
    out.resize(n > 0 ? static_cast<size_t>(n) : 0);
    return out;
}

int16_t TUserFunctionExpander::Expand(std::span<const TUserFunc> functions, char* text, int limit) {
    if (functions.empty() || limit < 0) return 0;
    if (replacement_.size() < static_cast<size_t>(limit) + 1)
        replacement_.resize(static_cast<size_t>(limit) + 1);
    int length = static_cast<int>(std::strlen(text));
    // Every replacement that does not grow the text removes a call, but bodies can
    // trade calls for calls; a cap on the work keeps any set of bodies finite.
    int replacements = 0;
    for (size_t f = functions.size(); f-- > 0;) {
        const TUserFunc& function = functions[f];
        const std::string_view name = function.Name();
        bool callable = false;
        while (length < limit) {
            const int at = FindCall(text, length, name);
            if (at < 0) break;
            // Checked only once a call is there: most formulas call nothing.
            if (!callable && !(callable = IsCallableUserFunction(function))) break;
            const int open = at + static_cast<int>(name.size()) + 2;
            if (open >= length || text[open] != '(') break;
            const int close = MatchingClose(text, length, open);
            if (close < 0) break;
            if (++replacements > limit) return FuncTooLong;
            // The argument keeps its own parentheses: [F](1+2) of X*X is ((1+2)*(1+2)).
            const std::string_view argument(text + open, static_cast<size_t>(close - open + 1));
            const int room = limit - length - 2;
            if (room < 0) return FuncTooLong;
            char* r = replacement_.data();
            int bodyLength = SubstituteArgument(function.Body(), argument, r + 1, room);
            if (bodyLength < 0) return FuncTooLong;
            const int replacementLength = bodyLength + 2;
            r[0] = '(';
            r[replacementLength - 1] = ')';
            const int callLength = close - at + 1;
            std::memmove(text + at + replacementLength, text + close + 1,
                         static_cast<size_t>(length - close));
            std::memcpy(text + at, r, static_cast<size_t>(replacementLength));
            length += replacementLength - callLength;
        }
    }
    return 0;
}

bool IsValidUserFunctionName(std::string_view name) {
    if (name.empty() || name.size() >= UserFuncNameBytes) return false;
    for (char ch : name) {
        unsigned char c = static_cast<unsigned char>(ch);
        bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        if (!letter && !(c >= '0' && c <= '9') && c != '_') return false;
    }
    return true;
}

bool IsUserFunctionBodyByte(unsigned char c) {
    // The tokeniser's own table (in its solid form, which also reads '|'); blanks,
    // keyword brackets and the '>' of "->" are taken before it runs. Above 127 only
    // the stored symbols are formula text.
    static const TExprEngine language(3);
    if (c < 32) return false;
    if (c == ' ' || c == '[' || c == ']' || c == '>') return true;
    if (c >= 128 && c != tok::Pi && c != tok::Phi && c != tok::Sqrt && c != tok::Square) return false;
    return language.IsAllowedChar(c);
}

} // namespace kv
