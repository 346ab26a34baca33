/*
 * Converts between label codes and their text, and turns typed label lists into runs of codes.
 * Output takes a code apart with remainders and divisions in two small writers that the display
 * and TeX forms share. Input runs the other way: a list is first cut into tokens ended by '/',
 * then ParseLabelCodes adds subscript marks and has ParseLabelToken normalise, check and decode
 * each token. That order matters, because the decoder reads ahead on the strength of the syntax
 * test. No state outlives a call.
 */
#include "kernel/LabelCode.h"

#include <cstring>

namespace kv {

namespace {

// Plain range tests keep this to ASCII whatever the locale, so bytes of accented letters fail.
bool IsUpper(char c) {
    return c >= 'A' && c <= 'Z';
}
bool IsLetter(char c) {
    return IsUpper(c) || (c >= 'a' && c <= 'z');
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
bool IsQuote(char c) {
    return c == '\'' || c == '"';
}

// Writes the letter and its primes; returns the number of characters written.
size_t WriteLetterAndPrimes(int code, char* out) {
    size_t n = 0;
    // The prime stride 2626 is a multiple of 26, so the remainder gives the letter for primed
    // codes too: A'_12 is 2626 + 26 * 13 = 2964, and 2964 % 26 is 0.
    out[n++] = static_cast<char>('A' + code % LabelLetters);
    int primes = code / LabelPrimeStride;
    if (primes == 1) out[n++] = '\'';
    if (primes == 2) out[n++] = '"';
    return n;
}

// The subscript digits; returns their count (0 without a subscript).
size_t WriteSubscript(int code, char* out) {
    // Dividing out the letter leaves 101 * primes + group. For 2964 that is 114, and 114 % 101 =
    // 13 means subscript 12, since group 0 is kept for labels without one.
    int group = (code / LabelLetters) % LabelSubscriptGroups;
    if (group == 0) return 0;
    int subscript = group - 1;
    size_t n = 0;
    if (subscript >= 10) out[n++] = static_cast<char>('0' + subscript / 10);
    out[n++] = static_cast<char>('0' + subscript % 10);
    return n;
}

// Copies `token` into `buffer` (MaxLabelTokenLength + 1 bytes), zero-terminated.
bool CopyToken(std::string_view token, char* buffer) {
    if (token.size() > MaxLabelTokenLength) return false;
    std::memcpy(buffer, token.data(), token.size());
    buffer[token.size()] = '\0';
    return true;
}

} // namespace

bool LabelParts(int code, char* letter, char* letterAndPrimes, char* subscript) {
    letter[0] = letterAndPrimes[0] = subscript[0] = '\0';
    if (!IsValidLabelCode(code)) return false;
    letter[0] = static_cast<char>('A' + code % LabelLetters);
    letter[1] = '\0';
    letterAndPrimes[WriteLetterAndPrimes(code, letterAndPrimes)] = '\0';
    subscript[WriteSubscript(code, subscript)] = '\0';
    return true;
}

int LabelText(int code, char* out) {
    out[0] = '\0';
    if (!IsValidLabelCode(code)) return 0;
    size_t n = WriteLetterAndPrimes(code, out);
    // A subscript has at most two digits and gets no zero from the writer, hence the copy by
    // count.
    char digits[3];
    size_t d = WriteSubscript(code, digits);
    if (d > 0) {
        out[n++] = '_';
        std::memcpy(out + n, digits, d);
        n += d;
    }
    out[n] = '\0';
    return 1;
}

std::string LabelText(int code) {
    char buffer[LabelTextBytes];
    LabelText(code, buffer);
    return buffer;
}

void LabelTeXText(int code, char* out) {
    out[0] = '\0';
    if (!IsValidLabelCode(code)) return;
    size_t n = WriteLetterAndPrimes(code, out);
    char digits[3];
    size_t d = WriteSubscript(code, digits);
    if (d > 0) {
        out[n++] = '_';
        // Without braces TeX would lower only the first of two digits. The longest text, Z"_{99},
        // takes seven characters and the zero, which is exactly LabelTextBytes.
        out[n++] = '{';
        std::memcpy(out + n, digits, d);
        n += d;
        out[n++] = '}';
    }
    out[n] = '\0';
}

std::string LabelTeXText(int code) {
    char buffer[LabelTextBytes];
    LabelTeXText(code, buffer);
    return buffer;
}

// Characters refused here act as separators in SplitLabelSublists. '/' is one of them, so a list
// that is already split passes through unchanged.
bool IsLabelListChar(char c) {
    return IsLetter(c) || IsDigit(c) || IsQuote(c) || c == '-' || c == '_';
}

bool IsLabelChar(char c) {
    return IsUpper(c) || IsDigit(c) || IsQuote(c) || c == '_';
}

namespace {

// Walks a text and tells, for each character, whether a subscript mark goes in front.
struct TSubscriptMarker {
    bool inBrackets = false;
    char previous = '\0';
    bool MarkBefore(char c) {
        bool mark = !inBrackets && IsDigit(c) && (IsLetter(previous) || IsQuote(previous));
        if (c == '[') inBrackets = true;
        if (c == ']') inBrackets = false;
        previous = c;
        return mark;
    }
};

} // namespace

void InsertSubscriptMarks(std::string& text) {
    TSubscriptMarker marker;
    size_t extra = 0;
    for (char c : text)
        extra += marker.MarkBefore(c) ? 1 : 0;
    if (extra == 0) return;
    std::string result;
    result.reserve(text.size() + extra);
    marker = TSubscriptMarker{};
    for (char c : text) {
        if (marker.MarkBefore(c)) result.push_back('_');
        result.push_back(c);
    }
    text.swap(result);
}

bool InsertSubscriptMarks(char* text, size_t capacity) {
    size_t length = std::strlen(text);
    TSubscriptMarker marker;
    size_t extra = 0;
    for (size_t i = 0; i < length; ++i)
        extra += marker.MarkBefore(text[i]) ? 1 : 0;
    if (extra == 0) return true;
    // Tested before the first write; the + 1 is for the terminating zero.
    if (length + extra + 1 > capacity) return false;
    // Fill from the back so that nothing is overwritten before it is moved; the marks
    // are decided front to back first.
    bool marks[MaxLabelTokenLength + 1];
    bool* flags = length <= MaxLabelTokenLength ? marks : nullptr;
    if (flags) {
        marker = TSubscriptMarker{};
        for (size_t i = 0; i < length; ++i)
            flags[i] = marker.MarkBefore(text[i]);
        size_t to = length + extra;
        text[to] = '\0';
        // For A1B2 (length 4, extra 2) the zero goes to 6, then '2' to 5, its mark to 4, 'B' to 3,
        // '1' to 2, its mark to 1, and 'A' stays at 0.
        for (size_t i = length; i-- > 0;) {
            text[--to] = text[i];
            if (flags[i]) text[--to] = '_';
        }
        return true;
    }
    // Long texts: rebuild through a string (rare; formulas stay far below the limit).
    std::string copy(text, length);
    // Calls the std::string overload. The result has length + extra characters, already found to
    // fit, so the copy back stays inside the buffer.
    InsertSubscriptMarks(copy);
    std::memcpy(text, copy.c_str(), copy.size() + 1);
    return true;
}

void SplitLabelSublists(std::string& text) {
    size_t to = 0;
    bool inToken = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (IsLabelListChar(c)) {
            text[to++] = c;
            inToken = true;
        } else if (inToken) {
            // Only the first separator of a run gets here, so several in a row leave one '/' and
            // those at the start of the text leave none.
            text[to++] = '/'; // to <= i here: the separator's own slot takes the '/'
            inToken = false;
        }
    }
    text.resize(to);
    // A token that runs to the end has no separator whose slot its '/' could take, so this is the
    // one case where the text may grow.
    if (inToken) text.push_back('/');
}

bool SplitLabelSublists(char* text, size_t capacity) {
    size_t length = std::strlen(text);
    bool endsInToken = length > 0 && IsLabelListChar(text[length - 1]);
    // Room for the added '/' and the zero, reckoned as if no separator had been dropped on the
    // way.
    if (endsInToken && length + 2 > capacity) return false;
    size_t to = 0;
    bool inToken = false;
    for (size_t i = 0; i < length; ++i) {
        char c = text[i];
        if (IsLabelListChar(c)) {
            text[to++] = c;
            inToken = true;
        } else if (inToken) {
            text[to++] = '/';
            inToken = false;
        }
    }
    if (inToken) text[to++] = '/';
    text[to] = '\0';
    return true;
}

// Reads at `from` and writes at `to`. Each character read adds at most one to the output, so the
// writing never overtakes the reading and no second buffer is needed.
bool NormaliseLabelToken(char* token) {
    size_t to = 0;
    bool haveLabel = false; // a letter opened the current label
    int primes = 0;         // primes of the current label so far
    long underscore = -1;   // output position of the current label's '_'
    int digits = 0;         // subscript digits written after it
    for (size_t from = 0; token[from] != '\0'; ++from) {
        char c = token[from];
        if (IsLetter(c)) {
            haveLabel = true;
            primes = 0;
            underscore = -1;
            digits = 0;
            token[to++] = c;
            continue;
        }
        if (!IsQuote(c)) {
            if (c == '_' && haveLabel && underscore < 0) {
                underscore = static_cast<long>(to);
                digits = 0;
            } else if (IsDigit(c) && underscore >= 0) {
                ++digits;
            } else {
                haveLabel = false; // '-' and anything else end the label
                underscore = -1;
            }
            token[to++] = c;
            continue;
        }
        // A prime: directly after the letter (or its primes), or after the one or two
        // digits of its subscript, in which case it moves in front of the '_'.
        if (!haveLabel || to == 0) return false;
        char last = token[to - 1];
        bool afterLetterPart = IsLetter(last) || IsQuote(last);
        bool afterSubscript = underscore >= 0 && IsDigit(last) && digits >= 1 && digits <= 2;
        if (!afterLetterPart && !afterSubscript) return false;
        if (afterLetterPart && underscore >= 0) return false;
        int total = primes + (c == '"' ? 2 : 1);
        if (total > 2) return false;
        // For A_3' the prime arrives with to = 3 and underscore = 1. "_3" moves one place right,
        // the prime lands at 1, and the token reads A'_3.
        size_t spot = afterSubscript ? static_cast<size_t>(underscore) : to;
        if (primes == 1) {
            // The earlier prime sits just before `spot` in both cases, so it is replaced and the
            // length stays the same.
            token[spot - 1] = '"'; // two apostrophes are one double prime
        } else {
            if (afterSubscript) {
                std::memmove(token + spot + 1, token + spot, to - spot);
                // The '_' has moved too; a second prime must find it at its new place.
                ++underscore;
            }
            token[spot] = total == 2 ? '"' : '\'';
            ++to;
        }
        primes = total;
    }
    token[to] = '\0';
    return true;
}

// Judges each character mainly by the one before it. After '_' only a digit passes, after '-' only
// a capital, and neither may end the token. Run NormaliseLabelToken first, since a quote mark
// behind a digit is refused here.
bool CheckLabelSyntax(const char* token) {
    if (!IsUpper(token[0])) return false;
    int digits = 0;
    char previous = '\0';
    for (size_t i = 0; token[i] != '\0'; ++i) {
        char c = token[i];
        bool last = token[i + 1] == '\0';
        if (IsUpper(c)) {
            if (previous == '_') return false;
        } else if (IsDigit(c)) {
            if (previous != '_' && !IsDigit(previous)) return false;
            if (++digits > 2) return false;
        } else if (IsQuote(c)) {
            if (!IsUpper(previous) && !IsQuote(previous)) return false;
        } else if (c == '-') {
            if (previous == '-' || previous == '_' || last) return false;
        } else if (c == '_') {
            if (previous == '-' || previous == '_' || IsDigit(previous) || last) return false;
        } else {
            return false;
        }
        // The count is per subscript: A_12B_34 passes, A_123 does not.
        if (!IsDigit(c)) digits = 0;
        previous = c;
    }
    return true;
}

int16_t ParseLabelToken(std::string_view token, int16_t* out, int capacity) {
    if (token.empty()) return LabelTokenEmpty;
    char buffer[MaxLabelTokenLength + 1];
    if (!CopyToken(token, buffer)) return LabelTokenBadSyntax;
    if (!NormaliseLabelToken(buffer) || !CheckLabelSyntax(buffer)) return LabelTokenBadSyntax;

    // Codes in token order, a range mark between the ends of a range. The syntax check
    // guarantees that every '-' stands between two labels.
    int count = 0;
    bool rangePending = false;
    // Stores a label's code or, with a range pending, fills in the codes from the last one stored
    // up to and including the new one. A-C gives 0, 1, 2 and C-A gives 2, 1, 0.
    auto emit = [&](int code) {
        if (!rangePending) {
            if (count < capacity) out[count++] = static_cast<int16_t>(code);
            return;
        }
        rangePending = false;
        if (count == 0) return; // the start did not fit: nothing more fits either
        // Steps run through the codes, not the subscripts: P_1-P_3 goes from 67 to 119 and yields
        // 53 codes, with Q_1 right after P_1.
        int step = code >= out[count - 1] ? 1 : -1;
        for (int c = out[count - 1]; c != code && count < capacity;) {
            c += step;
            out[count++] = static_cast<int16_t>(c);
        }
    };
    int code = -1;
    for (size_t i = 0; buffer[i] != '\0'; ++i) {
        char c = buffer[i];
        if (IsUpper(c)) {
            // A new letter closes the label before it, as in AB. At the start and after '-' code
            // is -1 and there is nothing to store.
            if (code >= 0) emit(code);
            code = c - 'A';
        } else if (c == '\'') {
            // Primes and subscript are added to the letter: A'_3 is 0 + 2626 + 26 * 4 = 2730.
            code += LabelPrimeStride;
        } else if (c == '"') {
            code += 2 * LabelPrimeStride;
        } else if (c == '_') {
            // The syntax check guarantees a digit here. A leading zero makes no difference, so
            // A_05 and A_5 get the same code.
            int subscript = buffer[i + 1] - '0';
            ++i;
            if (IsDigit(buffer[i + 1])) subscript = subscript * 10 + (buffer[++i] - '0');
            code += LabelLetters * (1 + subscript);
        } else if (c == '-') {
            // The start is stored at once because the next emit reads it back from the end of
            // `out`. This also lets A-B-D run on from B.
            emit(code);
            code = -1;
            rangePending = true;
        }
        if (code >= LabelCodeCount) return LabelTokenBadSyntax; // more than two primes
    }
    if (code >= 0) emit(code);
    return static_cast<int16_t>(count - 1);
}

int16_t ParseLabelCodes(std::string_view text, int16_t* out, int capacity) {
    // Each token is copied with its subscript marks; the marks depend on the whole text
    // (square brackets), so the marker runs over every character.
    char token[MaxLabelTokenLength + 1];
    size_t length = 0;
    bool tooLong = false;
    TSubscriptMarker marker;
    int count = 0;
    for (char c : text) {
        // Leaving here when `out` is full means that ParseLabelToken is called with room for at
        // least one code.
        if (count >= capacity) break;
        // Runs for '/' as well, which becomes the previous character, so a digit that opens a
        // token gets no mark.
        bool mark = marker.MarkBefore(c);
        if (c != '/') {
            // A mark and its digit are stored together or not at all. tooLong then holds up to the
            // next '/', so a shortened token is not parsed as if it were complete.
            if (length + (mark ? 2 : 1) > MaxLabelTokenLength) {
                tooLong = true;
            } else {
                if (mark) token[length++] = '_';
                token[length++] = c;
            }
            continue;
        }
        int16_t last = tooLong
                           ? LabelTokenBadSyntax
                           : ParseLabelToken(std::string_view(token, length), out + count, capacity - count);
        length = 0;
        tooLong = false;
        // A negative result leaves count alone, so codes that a failing token had already written
        // are overwritten or lie past the returned index.
        if (last >= 0) {
            count += last + 1;
            // The mark is dropped when the codes filled the buffer. With room, AB/C3/ gives 0, 1,
            // mark, 106, mark, and the function returns 4.
            if (count < capacity) out[count++] = LabelListMark;
        }
    }
    return static_cast<int16_t>(count - 1);
}

} // namespace kv
