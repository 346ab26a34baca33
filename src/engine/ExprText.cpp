/*
 * Rewrites formula texts before evaluation, renames point labels inside stored formulas, and
 * converts formulas for display, export and input. The keyword and parenthesis functions edit
 * zero-terminated buffers in place and rely on the output never being longer than what has been
 * read. Renaming builds a separate string and replaces the formula only when the result fits. The
 * output functions append to the caller's string and treat formula and value separately, because
 * the symbol bytes count only in the formula and the degree byte only in the value.
 */
#include "engine/ExprText.h"

#include <cstring>

#include "engine/ExprTokens.h"
#include "kernel/Codepage.h"
#include "kernel/LabelCode.h"

namespace kv {

// Follows the nesting depth to the ')' that closes the first '(' and strips only if the text ends
// right there. "(a)+(b)" stays as it is: the depth returns to 0 at index 2 and a '+' follows.
bool StripOuterParens(char* text) {
    if (text[0] != '(') return false;
    int depth = 0;
    size_t i = 0;
    for (; text[i] != '\0'; ++i) {
        if (text[i] == '(') ++depth;
        if (text[i] == ')' && --depth == 0) break;
    }
    if (text[i] == '\0' || text[i + 1] != '\0') return false; // unmatched, or matched early
    // The ranges overlap, hence memmove. For "(a+1)" i is 4, so three characters move to the front
    // and the terminator goes to index 3; "()" becomes an empty text.
    std::memmove(text, text + 1, i - 1);
    text[i - 1] = '\0';
    return true;
}

void ReplaceKeyword(char* text, std::string_view keyword, int code) {
    // Two bytes are written for each match, so a one-character keyword would let the writer
    // overtake the reader, and an empty one has no first character to compare.
    if (keyword.size() < 2) return;
    char* to = text;
    for (const char* from = text; *from != '\0';) {
        // strncmp stops at the terminator, so a keyword longer than the remaining text fails to
        // match without reading beyond it.
        if (*from == keyword[0] && std::strncmp(from, keyword.data(), keyword.size()) == 0) {
            *to++ = '(';
            *to++ = static_cast<char>(code);
            from += keyword.size();
        } else {
            *to++ = *from++;
        }
    }
    *to = '\0';
}

namespace {

struct TPreToken {
    const char* text;
    size_t length;
    int16_t code;
    bool withParen; // written as "(" and the code byte
};

// The measurement functions in the order they are rewritten, then "<<" and "->". No
// rewrite can make or break a match of another (every function starts at '[' and holds
// no other '[', and the two pairs share no character with them or each other), so one
// pass that tries them in this order at each position gives the same text as one pass
// per entry.
constexpr TPreToken PreTokens[] = {
    {"[SVOL](", 7, tok::SVol, true}, {"[CVOL](", 7, tok::CVol, true}, {"[X](", 4, tok::CoordX, true},
    {"[Y](", 4, tok::CoordY, true},  {"[Z](", 4, tok::CoordZ, true},  {"[ARC](", 6, tok::Arc, true},
    {"[PER](", 6, tok::Per, true},   {"[PIE](", 6, tok::Pie, true},   {"[CIR](", 6, tok::Cir, true},
    {"[VOL](", 6, tok::Vol, true},   {"[ANGP](", 7, tok::AngP, true}, {"[SECTOR](", 9, tok::Pie, true},
    {"<<", 2, tok::DoubleLt, false}, {"->", 2, tok::Range, false},
};

} // namespace

// The '(' that ends a function's spelling is written before its code byte, so the parentheses
// still balance: "[X](A)" becomes "(", the CoordX byte, "A)". Each match writes at most two bytes
// and fewer than it reads, which keeps the writer behind the reader.
void PreTokenize(char* text) {
    char* to = text;
    for (const char* from = text; *from != '\0';) {
        const TPreToken* match = nullptr;
        // A quick filter holding the first characters of all table entries; an entry that starts
        // with another character would never be tried unless it is added here.
        if (*from == '[' || *from == '<' || *from == '-')
            for (const TPreToken& p : PreTokens)
                if (from[0] == p.text[0] && from[1] == p.text[1] &&
                    std::strncmp(from, p.text, p.length) == 0) {
                    match = &p;
                    break;
                }
        if (!match) {
            *to++ = *from++;
            continue;
        }
        if (match->withParen) *to++ = '(';
        *to++ = static_cast<char>(match->code);
        from += match->length;
    }
    *to = '\0';
}

// --- renaming labels --------------------------------------------------------------

namespace {

// Changes ASCII letters only, whatever the locale, so bytes above 127 pass through untouched.
char Upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}
bool IsLetter(char c) {
    c = Upper(c);
    return c >= 'A' && c <= 'Z';
}

// The code of one label written as the evaluator reads it, or -1.
int CodeOfLabelText(std::string_view piece) {
    std::string text;
    for (char c : piece)
        text.push_back(Upper(c));
    // The marks must be in place before parsing, so that A1 is read as A_1.
    InsertSubscriptMarks(text);
    int16_t codes[MaxLabelsPerRun];
    // Accepts only a result of exactly 0; anything else becomes -1, which RewriteLabels takes as
    // "leave this piece as written".
    return ParseLabelToken(text, codes, MaxLabelsPerRun) == 0 ? codes[0] : -1;
}

// Rewrites every label of the formula whose code `map` changes; the label runs are
// found as the evaluator finds them: a run of label characters from a letter on,
// outside square brackets, and a run that is no label list stays as it is.
template <typename Map> TRenameResult RewriteLabels(std::string& formula, size_t maxLength, Map map) {
    // The new text grows here while formula stays intact, so both early returns at the end leave
    // the caller's text unchanged.
    std::string out;
    bool changed = false;
    bool inBrackets = false;
    size_t i = 0;
    const size_t n = formula.size();
    while (i < n) {
        char c = formula[i];
        // Letters between square brackets belong to function names such as [ARC] and must not be
        // taken for points.
        if (c == '[') inBrackets = true;
        if (c == ']') inBrackets = false;
        if (inBrackets || !IsLetter(c)) {
            out.push_back(c);
            ++i;
            continue;
        }
        size_t end = i;
        while (end < n && IsLabelChar(Upper(formula[end])))
            ++end;
        std::string run;
        for (size_t k = i; k < end; ++k)
            run.push_back(Upper(formula[k]));
        // Only the copy receives marks and may become longer than the source, so i and end keep
        // indexing the formula itself.
        InsertSubscriptMarks(run);
        int16_t codes[MaxLabelsPerRun];
        if (ParseLabelToken(run, codes, MaxLabelsPerRun) < 0) {
            out.append(formula, i, end - i);
            i = end;
            continue;
        }
        // One label per letter of the run.
        for (size_t start = i; start < end;) {
            // A piece is a letter with the non-letters after it: the run "AB1" splits into "A" and
            // "B1".
            size_t stop = start + 1;
            while (stop < end && !IsLetter(formula[stop]))
                ++stop;
            std::string_view piece(formula.data() + start, stop - start);
            int code = CodeOfLabelText(piece);
            // A negative code never reaches map; it equals its own replacement, so the piece is
            // copied unchanged.
            int replacement = code >= 0 ? map(code) : code;
            if (replacement != code) {
                // Only a replaced label takes the spelling of LabelText; the others keep their
                // original case and form.
                out += LabelText(replacement);
                changed = true;
            } else {
                out.append(piece);
            }
            start = stop;
        }
        i = end;
    }
    // Tested before the length, so a formula that is already too long but lacks the label reports
    // Unchanged.
    if (!changed) return TRenameResult::Unchanged;
    if (out.size() > maxLength) return TRenameResult::TooLong;
    formula.swap(out);
    return TRenameResult::Renamed;
}

} // namespace

TRenameResult RenameLabelInFormula(std::string& formula, int oldCode, int newCode, size_t maxLength) {
    if (!IsValidLabelCode(oldCode) || !IsValidLabelCode(newCode)) return TRenameResult::Unchanged;
    return RewriteLabels(formula, maxLength, [&](int code) { return code == oldCode ? newCode : code; });
}

TRenameResult SwapLabelsInFormula(std::string& formula, int codeA, int codeB, size_t maxLength) {
    if (!IsValidLabelCode(codeA) || !IsValidLabelCode(codeB)) return TRenameResult::Unchanged;
    // Each label is decided from its original code, so "AB" becomes "BA"; two renames in a row
    // would merge both points into one.
    return RewriteLabels(formula, maxLength, [&](int code) {
        return code == codeA ? codeB : code == codeB ? codeA : code;
    });
}

} // namespace kv

namespace kv {

namespace {

// One table serves both directions, so a symbol shown by SymbolUtf8 is read back by Utf8ToFormula
// as the same byte.
struct TFormulaSymbol {
    unsigned char byte;
    const char* utf8;
};
constexpr TFormulaSymbol FormulaSymbols[] = {
    {static_cast<unsigned char>(tok::Pi), "\u03C0"},
    {static_cast<unsigned char>(tok::Phi), "\u03C6"},
    {static_cast<unsigned char>(tok::Sqrt), "\u221A"},
    {static_cast<unsigned char>(tok::Square), "\u00B2"},
};

} // namespace

namespace {

// Three bytes are the longest form written, enough up to U+FFFF and so for every Windows-1252
// character. U+00B0 takes the two-byte branch and gives C2 B0.
void AppendUtf8(char32_t c, std::string& out) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

const char* SymbolUtf8(unsigned char c) {
    for (const TFormulaSymbol& s : FormulaSymbols)
        if (c == s.byte) return s.utf8;
    return nullptr;
}

} // namespace

void AppendMeasureUtf8(std::string_view formula, std::string_view value, unsigned char degree,
                       std::string& out) {
    for (char ch : formula) {
        const auto c = static_cast<unsigned char>(ch);
        // Symbols are looked up before the code page, which would give their bytes another
        // meaning.
        if (const char* symbol = SymbolUtf8(c))
            out += symbol;
        else
            AppendUtf8(Cp1252ToUnicode(c), out);
    }
    for (char ch : value) {
        const auto c = static_cast<unsigned char>(ch);
        AppendUtf8(c == degree ? U'\u00B0' : Cp1252ToUnicode(c), out);
    }
}

// Pi, phi and the square root have no Windows-1252 character, so one byte becomes a word and the
// result can be longer than the input.
void AppendMeasureCp1252(std::string_view formula, std::string_view value, unsigned char degree,
                         std::string& out) {
    for (char ch : formula) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == static_cast<unsigned char>(tok::Pi))
            out += "pi";
        else if (c == static_cast<unsigned char>(tok::Phi))
            out += "phi";
        else if (c == static_cast<unsigned char>(tok::Sqrt))
            out += "raiz";
        else if (c == static_cast<unsigned char>(tok::Square))
            out += '\xB2';
        else
            out += ch;
    }
    for (char ch : value)
        out += static_cast<unsigned char>(ch) == degree ? '\xB0' : ch;
}

void AppendMeasureTex(std::string_view formula, std::string_view value, unsigned char degree,
                      std::string_view prefix, std::string& out) {
    // The words passed in end with a space or an empty group, which closes the control word: pi
    // followed by r gives "\pi r" with a backslash prefix, not "\pir".
    auto word = [&](std::string_view w) {
        out += prefix;
        out += w;
    };
    auto plain = [&](unsigned char c) {
        switch (c) {
        case '#':
        case '$':
        case '%':
        case '&':
        case '_':
        case '{':
        case '}':
            out += prefix;
            out += static_cast<char>(c);
            break;
        // Prefixing a backslash with another would give TeX's line break, so it is written as a
        // control word.
        case '\\':
            word("backslash ");
            break;
        case '~':
            word("sim ");
            break;
        case '^': // a power sign, not a superscript: "2^(-1)" keeps its parenthesis
            word("hat{}");
            break;
        default:
            // Control bytes below 32 are dropped; bytes above 127 go out as they are.
            if (c >= 32) out += static_cast<char>(c);
        }
    };
    for (char ch : formula) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == static_cast<unsigned char>(tok::Pi))
            word("pi ");
        else if (c == static_cast<unsigned char>(tok::Phi))
            word("varphi ");
        else if (c == static_cast<unsigned char>(tok::Sqrt))
            word("sqrt{}");
        else if (c == static_cast<unsigned char>(tok::Square))
            out += "{}^2"; // the empty group: a square after a square is no double superscript
        else
            plain(c);
    }
    for (char ch : value) {
        const auto c = static_cast<unsigned char>(ch);
        // Tested before plain, since the degree byte is the window's choice. The empty group gives
        // the superscript a base of its own.
        if (c == degree) {
            out += "{}^";
            word("circ ");
        } else {
            plain(c);
        }
    }
}

std::string FormulaToUtf8(std::string_view formula) {
    std::string out;
    AppendMeasureUtf8(formula, {}, 0, out);
    return out;
}

std::string Utf8ToFormula(std::string_view utf8) {
    std::string out;
    size_t from = 0;
    for (size_t i = 0; i < utf8.size();) {
        bool matched = false;
        for (const TFormulaSymbol& s : FormulaSymbols) {
            const std::string_view symbol(s.utf8);
            // substr shortens itself near the end, so a cut-off symbol just fails to compare.
            if (utf8.substr(i, symbol.size()) == symbol) {
                out += Utf8ToCp1252(utf8.substr(from, i - from));
                out += static_cast<char>(s.byte);
                i += symbol.size();
                from = i;
                matched = true;
                break;
            }
        }
        // Stepping by single bytes is sound: a symbol starts with a UTF-8 lead byte, so no match
        // can begin inside another character.
        if (!matched) ++i;
    }
    // Converts what follows the last symbol, or the whole text when there was none.
    out += Utf8ToCp1252(utf8.substr(from));
    return out;
}

} // namespace kv
