/*
 * Turns a formula text into a number, point or line by running a fixed chain of steps over one
 * shared token array. RunPipeline copies the text in upper case, makes one token per byte and
 * rewrites the tokens until numbers, operators, functions and brackets are left; the hooks work on
 * them between number reading and product insertion. BuildTree then links the tokens into a tree,
 * which EvalTree computes from the leaves up. lastToken_ marks the live end of the array. The
 * order of the steps matters, since later ones rely on what earlier ones replaced or checked.
 */
#include "engine/ExprEngine.h"

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <locale.h>

#include "engine/ExprArith.h"
#include "engine/ExprText.h"
#include "kernel/LabelCode.h"
#include "kernel/NumberText.h"
#include "kernel/Text.h"

namespace kv {

// Names are in upper case because the lookup runs on the copy that RunPipeline has already folded.
// SQR and SQRT share one code for the root; SQ is the square.
const TKeyword KeywordTable[KeywordCount] = {
    {"SIN", tok::Sin},         {"COS", tok::Cos},         {"TAN", tok::Tan},       {"LN", tok::Ln},
    {"EXP", tok::Exp},         {"ARCSIN", tok::ArcSin},   {"ARCCOS", tok::ArcCos}, {"ARCTAN", tok::ArcTan},
    {"ABS", tok::Abs},         {"SEC", tok::Sec},         {"CSC", tok::Csc},       {"COT", tok::Cot},
    {"LOG", tok::Log},         {"PI", tok::Pi},           {"SQ", tok::Sq},         {"SQR", tok::Sqrt},
    {"SQRT", tok::Sqrt},       {"INT", tok::Int},         {"FRAC", tok::Frac},     {"SGN", tok::Sgn},
    {"SLOPE", tok::Slope},     {"EQN", tok::Eqn},         {"SLICE", tok::Slice},   {"PHI", tok::Phi},
    {"TIME", tok::Time},       {"RAD", tok::Rad},         {"FCO", tok::CoordX},    {"SCO", tok::CoordY},
    {"TCO", tok::CoordZ},      {"SINR", tok::SinR},       {"COSR", tok::CosR},     {"TANR", tok::TanR},
    {"SECR", tok::SecR},       {"CSCR", tok::CscR},       {"COTR", tok::CotR},     {"ARCSINR", tok::ArcSinR},
    {"ARCCOSR", tok::ArcCosR}, {"ARCTANR", tok::ArcTanR},
};

// --- default hooks -----------------------------------------------------------------

int16_t TExprHooks::EvalSectionTokens(TExprEngine&) {
    return 0;
}

int16_t TExprHooks::EvalMeasureTokens(TExprEngine& engine) {
    // A derived class that replaces this pass has to mark the minus signs itself: a leading minus
    // left binary has no left operand, and InsertImplicitProducts refuses it.
    engine.MarkUnaryMinus();
    return 0;
}

std::string TExprHooks::FormatNumber(Real value) const {
    return FormatReal(value, 7, 5);
}

int16_t TExprHooks::ExpandUserFunctions(char*, int) {
    return 0;
}

namespace {

// One shared instance stands in when no hooks are given, so the pipeline calls through hooks_
// without testing for null.
TExprHooks& DefaultHooks() {
    static TExprHooks hooks;
    return hooks;
}

// The symbols a formula may hold above 127, as documents and the measurement
// dialog store them: pi, phi, square root, square.
bool IsFormulaSymbol(unsigned char c) {
    return c < 128 || c == tok::Pi || c == tok::Phi || c == tok::Sqrt || c == tok::Square;
}

bool HasOnlyFormulaBytes(const char* text) {
    for (const char* p = text; *p != '\0'; ++p)
        if (!IsFormulaSymbol(static_cast<unsigned char>(*p))) return false;
    return true;
}

// The code of a keyword of the table, or -1.
int KeywordCode(std::string_view name) {
    static const auto names = [] {
        std::array<std::string_view, KeywordCount> n{};
        for (int i = 0; i < KeywordCount; ++i)
            n[static_cast<size_t>(i)] = KeywordTable[i].name;
        return n;
    }();
    for (int i = 0; i < KeywordCount; ++i)
        if (names[static_cast<size_t>(i)] == name) return KeywordTable[i].code;
    return -1;
}

// The animation variable a character names (TIME is 6), or -1.
int AnimVarOfCode(int code) {
    static constexpr int16_t codes[TExprEngine::AnimVarCount] = {
        '#', tok::VarDollar, tok::VarAt, tok::VarAmpersand, tok::VarPercent, tok::VarQuestion, tok::Time};
    for (int i = 0; i < TExprEngine::AnimVarCount; ++i)
        if (codes[i] == code) return i;
    return -1;
}

// Pi and pi/180 are the double values, as the program has always held them.
bool ConstantOfCode(int code, Real& value) {
    if (code == tok::Pi)
        value = PiDouble;
    else if (code == tok::Phi)
        value = GoldenRatio;
    else if (code == tok::Rad)
        value = DegToRad;
    else
        return false;
    return true;
}

// The comma counts as an operator so that the syntax check accepts it between two operands;
// CheckTwoArgFunctions turns it into SlopeOp or EqnOp afterwards.
bool IsBinaryOperator(int c) {
    switch (c) {
    case tok::Times:
    case tok::Plus:
    case tok::Comma:
    case tok::Minus:
    case tok::Slash:
    case tok::Colon:
    case tok::Power:
    case tok::SlopeOp:
    case tok::EqnOp:
        return true;
    default:
        return false;
    }
}
// Code 0 is the caller's mark for "no token here": the start of the formula for this test, its end
// for EndsOperand.
bool MayPrecedeOperand(int c) {
    return IsBinaryOperator(c) || c == 0 || c == tok::Open || c == tok::UnaryMinus;
}
bool MayStartOperand(int c) {
    return (c >= 128 && c <= 255) || c == tok::Number || c == tok::Open;
}
bool IsOperandEnd(int c) {
    return c == tok::Number || c == tok::Close;
}
bool EndsOperand(int n) {
    return n == 0 || n == tok::Close || IsBinaryOperator(n);
}

bool IsDigit(int c) {
    return c >= '0' && c <= '9';
}
bool IsUpperLetter(int c) {
    return c >= 'A' && c <= 'Z';
}
// Tokens before label substitution that end or begin a factor of an implicit product.
bool IsFactorEnd(int c) {
    return IsDigit(c) || c == '.' || c == tok::Number || c == tok::Close;
}
bool IsFactorStart(int c) {
    return IsDigit(c) || c == '.' || c == tok::Number || c == tok::Open || tok::IsFunction(c);
}

// Created once and kept for the life of the program. Reading under the "C" locale makes '.' the
// decimal point whatever locale the user has set.
locale_t CNumericLocale() {
    static locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return c;
}

// The decimal text read as an extended real, correctly rounded. Whole numbers of up
// to 19 digits are exact in the 64-bit mantissa and need no conversion routine.
Real ReadDecimal(const char* digits, size_t n) {
    // The largest 19-digit number, 9999999999999999999, is below 2^64 (about 1.8e19), so the loop
    // cannot overflow. The text must end in a zero byte, as strchr and strtold_l both look for it.
    if (n <= 19 && std::strchr(digits, '.') == nullptr) {
        uint64_t v = 0;
        for (size_t i = 0; i < n; ++i)
            v = v * 10 + static_cast<uint64_t>(digits[i] - '0');
        return static_cast<Real>(v);
    }
    return strtold_l(digits, nullptr, CNumericLocale());
}

bool IsFinite(const Real v[3]) {
    return std::isfinite(v[0]) && std::isfinite(v[1]) && std::isfinite(v[2]);
}

} // namespace

// --- construction and settings -----------------------------------------------------

TExprEngine::TExprEngine(int dimension, TExprHooks* hooks) {
    for (int c = 'A'; c <= 'Z'; ++c)
        allowed_[static_cast<size_t>(c)] = 1;
    for (int c = 'a'; c <= 'z'; ++c)
        allowed_[static_cast<size_t>(c)] = 1;
    for (int c = '0'; c <= '9'; ++c)
        allowed_[static_cast<size_t>(c)] = 1;
    for (unsigned char c : std::string_view("*+,-/:^\"'_()<.#$%&?@"))
        allowed_[c] = 1;
    allowed_[tok::Time] = 1;
    // SlopeOp and EqnOp are left out because only CheckTwoArgFunctions may create them; a formula
    // text must not bring them in directly.
    for (int c = 128; c <= 255; ++c)
        allowed_[static_cast<size_t>(c)] = c != tok::SlopeOp && c != tok::EqnOp;
    SetDimension(dimension);
    SetHooks(hooks);
}

std::array<TAnimVar, TExprEngine::AnimVarCount> TExprEngine::DefaultAnimVars() {
    std::array<TAnimVar, AnimVarCount> vars{};
    vars[0].value = 2.0L / 3.0L;
    vars[1].value = 1.0L / 3.0L;
    vars[TimeVar].value = 0;
    return vars;
}

void TExprEngine::SetDimension(int dimension) {
    dimension_ = dimension;
    // The solid model's level reads "|" in its measurements.
    allowed_[tok::Bar] = dimension == 3;
}

void TExprEngine::SetHooks(TExprHooks* hooks) {
    hooks_ = hooks ? hooks : &DefaultHooks();
}

const char* TExprEngine::AnimVarName(int i) {
    static const char* const names[] = {"#", "$", "@", "&", "%", "?"};
    return i >= 0 && i < 6 ? names[i] : "";
}

// --- token array ----------------------------------------------------------------------

void TExprEngine::EnsureTokenRoom(size_t count) {
    // The array grows but does not shrink, so entries past lastToken_ may be left over from
    // earlier use and must not be read.
    if (tokens_.size() < count) tokens_.resize(count);
}

void TExprEngine::DeleteTokens(int first, int last) {
    if (first < 0) first = 0;
    if (last > lastToken_) last = lastToken_;
    // An empty range is a normal call: the label and number steps pass first = last + 1 when a run
    // already fits its tokens.
    if (first > last) return;
    int removed = last - first + 1;
    std::copy(tokens_.begin() + last + 1, tokens_.begin() + lastToken_ + 1, tokens_.begin() + first);
    lastToken_ -= removed;
}

// Puts a product sign after token i and moves the later tokens up by one, from the back because
// source and target overlap. The resize may move the whole array, so no reference to a token may
// be held across this call.
void TExprEngine::OpenTokenSlot(int i) {
    EnsureTokenRoom(static_cast<size_t>(lastToken_) + 2);
    std::copy_backward(tokens_.begin() + i + 1, tokens_.begin() + lastToken_ + 1,
                       tokens_.begin() + lastToken_ + 2);
    ++lastToken_;
    tokens_[static_cast<size_t>(i) + 1] = TExprToken{{0, 0, 0}, tok::Times, kind::Mixed, nullptr};
}

void TExprEngine::EndMeasurements() {
    MarkUnaryMinus();
    // A lone number in brackets has no operator to become the root, and BuildTree would take the
    // '(' at index 0 as the root and give 0. The last token is deleted first so that index 0 still
    // names the '('.
    if (lastToken_ == 2 && tokens_[0].code == tok::Open && tokens_[1].code == tok::Number &&
        tokens_[2].code == tok::Close) {
        DeleteTokens(2, 2);
        DeleteTokens(0, 0);
    }
}

// Going from left to right lets a minus see how the one before it was marked. In 2--3 the first
// follows a number and stays binary, and the second follows a minus and becomes unary. A minus
// after a power sign or a comma is not marked, so a negative exponent needs brackets: 2^(-3).
void TExprEngine::MarkUnaryMinus() {
    for (int i = 0; i <= lastToken_; ++i) {
        if (tokens_[i].code != tok::Minus) continue;
        int p = i == 0 ? 0 : tokens_[i - 1].code;
        if (i == 0 || p == tok::Open || p == tok::Times || p == tok::Plus || p == tok::Minus ||
            p == tok::Slash || p == tok::Colon || p == tok::UnaryMinus)
            tokens_[i].code = tok::UnaryMinus;
    }
}

// --- the pipeline ----------------------------------------------------------------------

int16_t TExprEngine::Evaluate(std::string& text, TVec3& value) {
    // Blanks are removed from the string itself, because the later pass over the bare buffer could
    // not correct the string's size. The caller's text is changed.
    RemoveBlanks(text);
    return Evaluate(text.data(), value);
}

int16_t TExprEngine::Evaluate(char* text, TVec3& value) {
    value = TVec3();
    int16_t result = RunPipeline(text, value);
    // Tokens and the tree live only during one evaluation.
    lastToken_ = -1;
    root_ = nullptr;
    // A result above 0 is an error and comes with a zero value; otherwise it is the negated kind
    // of the value.
    if (result > 0) value = TVec3();
    return result;
}

// Keeps only the first component and reports success as 0, so the kind is lost: a point yields its
// x alone. On failure the number is 0.
int16_t TExprEngine::EvalNumber(std::string& text, Real& number) {
    TVec3 value;
    int16_t result = Evaluate(text, value);
    number = value.x;
    return result > 0 ? result : 0;
}

int16_t TExprEngine::RunPipeline(char* text, TVec3& value) {
    root_ = nullptr;
    lastToken_ = -1;
    // Tokenize repeats this test for text that becomes empty on the way.
    if (text[0] == '\0') return CodeEmptyField;
    // A stray byte (an accented letter, a code of the keyword table) must not read as
    // a function: above 127 only the stored symbols are taken.
    if (!HasOnlyFormulaBytes(text)) return CodeCannotUnderstand;
    RemoveBlanks(text);
    if (dimension_ == 2 && std::strchr(text, '|')) return CodeCannotUnderstand;

    size_t length = std::strlen(text);
    // The length is checked before the copy, which goes into a buffer of fixed size and includes
    // the closing zero.
    if (length > static_cast<size_t>(MaxFormulaLength)) return CodeOutOfRange;
    for (size_t i = 0; i <= length; ++i) {
        char c = text[i];
        copy_[i] = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    }
    if (!InsertSubscriptMarks(copy_.data(), copy_.size())) return CodeOutOfRange;

    int16_t result = hooks_->ExpandUserFunctions(copy_.data(), MaxFormulaLength);
    if (result != 0) return result;
    // The expansion hook has written into the buffer, so the end is set again and the bytes are
    // checked again. This must come before ReplaceBracketKeywords, which puts in keyword codes
    // that the check would refuse.
    copy_[MaxFormulaLength] = '\0';
    if (!HasOnlyFormulaBytes(copy_.data())) return CodeCannotUnderstand;

    PreTokenize(copy_.data());
    while (StripOuterParens(copy_.data())) {
    }
    if ((result = ReplaceBracketKeywords()) != 0) return result;
    if ((result = Tokenize()) != 0) return result;

    // The depth may not fall below 0 even for a moment: ")2(" has equal counts but fails at its
    // first token. BuildTree relies on each ')' having its '('.
    int depth = 0;
    for (int i = 0; i <= lastToken_; ++i) {
        if (tokens_[i].code == tok::Open) ++depth;
        if (tokens_[i].code == tok::Close && --depth < 0) return exprerr::Parentheses;
    }
    if (depth != 0) return exprerr::Parentheses;

    // Variables and constants become numbers.
    for (int i = 0; i <= lastToken_; ++i) {
        TExprToken& t = tokens_[i];
        int var = AnimVarOfCode(t.code);
        Real constant = 0;
        if (var < 0 && !ConstantOfCode(t.code, constant)) continue;
        // Done before SubstituteLabels, whose test for a neighbouring factor recognises number
        // tokens but not variable or constant codes.
        t.code = tok::Number;
        t.kind = kind::Number;
        t.value[0] = var >= 0 ? AnimVar(var).value : constant;
    }

    // Labels come first, since ReadNumbers would turn digits inside a label run into separate
    // numbers. The hooks then get label codes and finished numbers, before product signs are put
    // between neighbours. The syntax check needs the minus signs already marked, and BuildTree
    // needs the commas already replaced.
    if ((result = SubstituteLabels()) != 0) return result;
    if ((result = ReadNumbers()) != 0) return result;
    if ((result = hooks_->EvalSectionTokens(*this)) != 0) return result;
    if ((result = hooks_->EvalMeasureTokens(*this)) != 0) return result;
    if ((result = InsertImplicitProducts()) != 0) return result;
    if ((result = CheckTwoArgFunctions()) != 0) return result;
    if ((result = BuildTree()) != 0) return result;
    if (!EvalTree(root_)) return exprerr::Impossible;
    value = TVec3(root_->value[0], root_->value[1], root_->value[2]);
    return static_cast<int16_t>(-root_->kind);
}

int16_t TExprEngine::ReplaceBracketKeywords() {
    char* text = copy_.data();
    size_t length = std::strlen(text);
    // The square sign becomes "^2": the text grows by one per sign, within the limit.
    size_t squares = static_cast<size_t>(std::count(text, text + length, static_cast<char>(tok::Square)));
    if (squares > 0) {
        if (length + squares > static_cast<size_t>(MaxFormulaLength)) return CodeOutOfRange;
        size_t to = length + squares;
        text[to] = '\0';
        // Filling from the end keeps unread characters from being overwritten. For a 3 followed by
        // the square sign, the sign becomes '2' at index 2 and '^' at index 1, and then the 3 is
        // copied to index 0.
        for (size_t i = length; i-- > 0;) {
            if (text[i] == static_cast<char>(tok::Square)) {
                text[--to] = '2';
                text[--to] = '^';
            } else {
                text[--to] = text[i];
            }
        }
        length += squares;
    }
    // [NAME] of the keyword table becomes its code byte.
    size_t to = 0;
    // This pass can write forward over its own input, because a bracketed name shrinks to one byte
    // and "to" never passes i. "2[SIN]30" goes from eight bytes to four. An unknown or empty name
    // fails, as does a '[' with no ']' after it.
    for (size_t i = 0; i < length;) {
        if (text[i] != '[') {
            text[to++] = text[i++];
            continue;
        }
        const char* close = static_cast<const char*>(std::memchr(text + i + 1, ']', length - i - 1));
        if (!close) return CodeCannotUnderstand;
        std::string_view name(text + i + 1, static_cast<size_t>(close - (text + i + 1)));
        int code = KeywordCode(name);
        if (code < 0) return CodeCannotUnderstand;
        text[to++] = static_cast<char>(code);
        i = static_cast<size_t>(close - text) + 1;
    }
    text[to] = '\0';
    copyLength_ = static_cast<int>(to);
    return 0;
}

int16_t TExprEngine::Tokenize() {
    // copyLength_ comes from ReplaceBracketKeywords, so that step must have run on the same text.
    int n = copyLength_;
    if (n == 0) return CodeEmptyField;
    // Room for an implicit product after every character.
    EnsureTokenRoom(2 * static_cast<size_t>(n));
    // All-zero bytes are zero reals and no node.
    std::memset(static_cast<void*>(tokens_.data()), 0, static_cast<size_t>(n) * sizeof(TExprToken));
    for (int i = 0; i < n; ++i) {
        unsigned char c = static_cast<unsigned char>(copy_[static_cast<size_t>(i)]);
        if (!allowed_[c]) return CodeCannotUnderstand;
        tokens_[i].code = static_cast<int16_t>(c);
        tokens_[i].kind = kind::Mixed;
    }
    lastToken_ = n - 1;
    return 0;
}

int16_t TExprEngine::SubstituteLabels() {
    char run[MaxFormulaLength + 1];
    int16_t codes[MaxLabelsPerRun];
    for (int i = 0; i <= lastToken_; ++i) {
        if (!IsUpperLetter(tokens_[i].code)) continue;
        int end = i;
        size_t length = 0;
        while (end <= lastToken_ && tokens_[end].code < 128 &&
               IsLabelChar(static_cast<char>(tokens_[end].code)))
            run[length++] = static_cast<char>(tokens_[end++].code);
        // The parser's result is the index of the last label found, so one more is the count and a
        // negative result means none.
        int16_t last = ParseLabelToken(std::string_view(run, length), codes, MaxLabelsPerRun);
        int count = last < 0 ? 0 : last + 1; // a run that is no label list is dropped
        // ... unless it stands beside a number or a bracket: there it was a factor, and
        // without it the text would silently be another value ("1e99999" is not 1).
        if (count == 0 && (IsFactorEnd(i > 0 ? tokens_[i - 1].code : 0) ||
                           IsFactorStart(end <= lastToken_ ? tokens_[end].code : 0)))
            return CodeCannotUnderstand;
        for (int k = 0; k < count; ++k)
            tokens_[i + k] =
                TExprToken{{0, 0, 0}, static_cast<int16_t>(tok::LabelBase + codes[k]), kind::Mixed, nullptr};
        // The labels take the first places of the run and the rest is removed: two labels from a
        // run of five tokens at i fill i and i + 1, and i + 2 to i + 4 go.
        DeleteTokens(i + count, end - 1);
        // Leaves i on the last label. With no labels it steps back by one, so that the loop looks
        // at the token which has moved into place i.
        i += count - 1;
    }
    return 0;
}

int16_t TExprEngine::ReadNumbers() {
    for (int i = 0; i <= lastToken_; ++i) {
        int c = tokens_[i].code;
        if (!IsDigit(c) && c != '.') continue;
        int end = i;
        while (end <= lastToken_ && (IsDigit(tokens_[end].code) || tokens_[end].code == '.'))
            ++end;
        // The limit keeps the digits within the fixed buffer below.
        if (end - i > MaxNumberRun) return CodeCannotUnderstand;
        // A second point ends the value: 1.2.3 reads 1.2.
        char digits[MaxNumberRun + 1];
        size_t n = 0;
        bool point = false;
        for (int k = i; k < end; ++k) {
            char d = static_cast<char>(tokens_[k].code);
            if (d == '.') {
                if (point) break;
                point = true;
            }
            digits[n++] = d;
        }
        digits[n] = '\0';
        // The first token of the run takes the value and the others are deleted, so 12.5 shrinks
        // from four tokens to one.
        tokens_[i] = TExprToken{{ReadDecimal(digits, n), 0, 0}, tok::Number, kind::Number, nullptr};
        DeleteTokens(i + 1, end - 1);
    }
    return 0;
}

// Inserts product signs and checks each token against both neighbours in a single pass. An
// inserted sign is a plain Times with no higher rank than a written one: 6/2(3) becomes 6/2*3 and
// gives 9, not 1.
int16_t TExprEngine::InsertImplicitProducts() {
    if (lastToken_ < 0) return CodeNothingToDo;
    for (int i = 0; i <= lastToken_; ++i) {
        int t = tokens_[i].code;
        int p = i > 0 ? tokens_[i - 1].code : 0;
        int n = i < lastToken_ ? tokens_[i + 1].code : 0;
        if (IsOperandEnd(t) && (n == tok::Number || n == tok::Open || tok::IsFunction(n))) {
            OpenTokenSlot(i);
            // The current token must now be judged against the new sign; the sign itself is
            // checked on the next turn.
            n = tok::Times;
        }
        bool accepted = false;
        // Empty brackets fail here, since ')' cannot start an operand.
        if (t == tok::Open)
            accepted = MayStartOperand(n) && (tok::IsFunction(p) || MayPrecedeOperand(p));
        else if (t == tok::Close)
            accepted = IsOperandEnd(p) && EndsOperand(n);
        else if (t == tok::Number) // a function may take a bare number: [SIN]30
            accepted = (MayPrecedeOperand(p) || tok::IsFunction(p)) && EndsOperand(n);
        else if (IsBinaryOperator(t))
            accepted = IsOperandEnd(p) && MayStartOperand(n);
        else if (tok::IsFunction(t))
            accepted = (p == tok::Number || MayPrecedeOperand(p)) && MayStartOperand(n);
        if (!accepted) return exprerr::Syntax;
    }
    return 0;
}

int16_t TExprEngine::CheckTwoArgFunctions() {
    if (lastToken_ < 0) return CodeNothingToDo;
    int open = -1;
    for (int i = 0; i <= lastToken_; ++i) {
        if (tokens_[i].code == tok::Open) open = i;
        if (tokens_[i].code != tok::Comma) continue;
        // A comma is accepted only if the last '(' before it directly follows SLOPE or EQN.
        int function = open >= 1 ? tokens_[open - 1].code : 0;
        if (function != tok::Slope && function != tok::Eqn) return CodeCannotUnderstand;
        // The comma becomes the operator between the two arguments and the function token goes. In
        // SLOPE(a,b) the comma at 3 moves to 2 and the '(' from 1 to 0, so both indices step back;
        // otherwise the loop would skip the token after the comma.
        tokens_[i].code = function == tok::Slope ? tok::SlopeOp : tok::EqnOp;
        DeleteTokens(open - 1, open - 1);
        --open;
        --i;
    }
    return 0;
}

// --- tree building ---------------------------------------------------------------------

void TExprEngine::Unlink(int i) {
    // Only the links change; the tokens stay where they are. The removed entry keeps its own
    // links.
    next_[static_cast<size_t>(prev_[i])] = next_[i];
    prev_[static_cast<size_t>(next_[i])] = prev_[i];
}

// Makes the operator's list neighbours its operands and takes them out of the list, so each node
// gets at most one parent. The limits before and after keep it from reaching past the current
// brackets.
void TExprEngine::ReduceOperator(int t, int before, int after) {
    TExprNode& node = *tokens_[t].node;
    int right = next_[t];
    if (right != after) {
        node.right = tokens_[right].node;
        Unlink(right);
    }
    if (IsBinaryOperator(node.code)) {
        int left = prev_[t];
        if (left != before) {
            node.left = tokens_[left].node;
            Unlink(left);
        }
    }
    int below = std::max(node.left ? node.left->depth : 0, node.right ? node.right->depth : 0);
    node.depth = static_cast<int16_t>(below + 1);
    // The token now counts as a finished operand, so no later pass reduces it again; its node
    // keeps the operator code for EvalNode. The last operator reduced is the root of the whole
    // tree.
    tokens_[t].code = tok::Number;
    root_ = &node;
}

// Each pass binds more loosely than the one before: functions, then unary minus and power, then
// products and quotients, then sums. The second runs from right to left, so 2^3^2 means 2^(3^2)
// and -2^2 means -(2^2), which is -4. The others run from left to right: 8/4/2 is 1.
void TExprEngine::ReduceRange(int before, int after) {
    for (int t = next_[before]; t != after; t = next_[t]) {
        int c = tokens_[t].code;
        if (tok::IsFunction(c) && c != tok::UnaryMinus) ReduceOperator(t, before, after);
    }
    for (int t = prev_[after]; t != before; t = prev_[t]) {
        int c = tokens_[t].code;
        if (c == tok::UnaryMinus || c == tok::Power) ReduceOperator(t, before, after);
    }
    for (int t = next_[before]; t != after; t = next_[t]) {
        int c = tokens_[t].code;
        if (c == tok::Times || c == tok::Slash || c == tok::Colon) ReduceOperator(t, before, after);
    }
    for (int t = next_[before]; t != after; t = next_[t]) {
        int c = tokens_[t].code;
        if (c == tok::Plus || c == tok::Minus) ReduceOperator(t, before, after);
    }
}

// Needs at least one token, which CheckTwoArgFunctions has made sure of. The nodes get their room
// before any pointer to them is taken, because a later resize would leave those pointers dangling.
int16_t TExprEngine::BuildTree() {
    const int n = lastToken_ + 1;
    const size_t room = static_cast<size_t>(n) + 2;
    if (nodes_.size() < room) nodes_.resize(room);
    if (next_.size() < room) next_.resize(room), prev_.resize(room);
    for (int i = 0; i < n; ++i) {
        TExprToken& t = tokens_[i];
        TExprNode& node = nodes_[i];
        // Only number leaves carry a value; every other node computes its own.
        if (t.code == tok::Number) std::copy(t.value, t.value + 3, node.value);
        node.code = t.code;
        node.kind = t.kind;
        node.depth = 0;
        node.left = node.right = nullptr;
        t.node = &node;
        next_[i] = i + 1;
        prev_[i] = i - 1;
    }
    // Head and tail exist only in the link arrays and have no token, so loops must compare against
    // them before reading a code.
    const int head = n, tail = n + 1;
    next_[head] = 0;
    prev_[0] = head;
    next_[n - 1] = tail;
    prev_[tail] = n - 1;
    root_ = &nodes_[0];

    // Innermost parentheses first: the last '(' before the first ')'. Everything
    // before that ')' holds no other ')', so the next one lies after it.
    int from = next_[head];
    for (;;) {
        int close = from;
        while (close != tail && tokens_[close].code != tok::Close)
            close = next_[close];
        int open = close == tail ? head : prev_[close];
        while (open != head && tokens_[open].code != tok::Open)
            open = prev_[open];
        if (close == tail || open == head) {
            ReduceRange(head, tail);
            break;
        }
        // The contents shrink to one finished operand, which stands alone once both brackets are
        // unlinked. In 2*(3+4) the plus is reduced first, the list becomes 2, *, +, and the final
        // call makes the product the root.
        ReduceRange(open, close);
        from = next_[close];
        Unlink(open);
        Unlink(close);
    }

    // Depth counts nested operators and functions; brackets add nothing to it.
    int deepest = 0;
    for (int i = 0; i < n; ++i)
        deepest = std::max<int>(deepest, nodes_[i].depth);
    return deepest > MaxExprDepth ? CodeOutOfRange : 0;
}

// --- evaluation ---------------------------------------------------------------------------

bool TExprEngine::EvalTree(TExprNode* root) {
    if (!root) return true;
    // Parents before children in `stack_`'s first pass; evaluated in reverse, every node
    // comes after its operands. No recursion: nesting depth costs no call stack.
    size_t count = 0;
    // A node has at most one parent, so one entry per node is enough.
    if (stack_.size() < nodes_.size()) stack_.resize(nodes_.size());
    stack_[count++] = root;
    for (size_t i = 0; i < count; ++i) {
        TExprNode* node = stack_[i];
        if (node->left && count < stack_.size()) stack_[count++] = node->left;
        if (node->right && count < stack_.size()) stack_[count++] = node->right;
    }
    for (size_t i = count; i-- > 0;)
        if (!EvalNode(*stack_[i])) return false;
    return true;
}

bool TExprEngine::EvalNode(TExprNode& node) {
    if (node.code == tok::Number) return IsFinite(node.value);
    static const Real zero[3] = {0, 0, 0};
    // An absent operand reads as the plain number 0.
    const Real* L = node.left ? node.left->value : zero;
    const Real* R = node.right ? node.right->value : zero;
    const int lk = node.left ? node.left->kind : kind::Number;
    const int rk = node.right ? node.right->kind : kind::Number;
    Real v[3] = {0, 0, 0};
    int k = node.kind;
    bool ok = true;
    auto unary = [&](Real x, int16_t resultKind) {
        v[0] = x;
        k = resultKind;
    };
    // For functions that can refuse their argument. The scale applies to the result and turns
    // radians into degrees for the arc functions.
    auto guarded = [&](bool (*f)(Real, Real&), Real x, Real scale, int16_t resultKind) {
        ok = f(x, v[0]);
        v[0] *= scale;
        k = resultKind;
    };
    switch (node.code) {
    case tok::Plus:
    case tok::Minus: {
        Real sign = node.code == tok::Plus ? 1 : -1;
        for (int i = 0; i < 3; ++i)
            v[i] = L[i] + sign * R[i];
        // Equal kinds are kept: angle plus angle is an angle, angle plus number is mixed.
        k = lk == rk ? lk : kind::Mixed;
        break;
    }
    case tok::Times:
        // A point can be scaled from either side, but a product of two points fails.
        if (rk == kind::Point) {
            ok = lk != kind::Point;
            for (int i = 0; i < 3; ++i)
                v[i] = R[i] * L[0];
            k = kind::Point;
        } else if (lk == kind::Point) {
            for (int i = 0; i < 3; ++i)
                v[i] = L[i] * R[0];
            k = kind::Point;
        } else {
            ok = SafeMul(L[0], R[0], v[0]);
            // A plain number leaves the other kind unchanged, so 2 times an angle is an angle.
            k = lk == kind::Number ? rk : rk == kind::Number ? lk : kind::Mixed;
        }
        break;
    case tok::Slash:
    case tok::Colon: {
        // Multiplies by the reciprocal, which lets one guarded division serve all three components
        // of a point. Dividing by a point or by a value below Eps in size fails. Angle by angle
        // gives a number.
        Real q = 0;
        ok = rk != kind::Point && SafeDiv(1, R[0], q);
        if (!ok) break;
        if (lk == kind::Point) {
            for (int i = 0; i < 3; ++i)
                v[i] = L[i] * q;
            k = kind::Point;
        } else {
            ok = SafeMul(L[0], q, v[0]);
            k = rk == kind::Number ? lk : lk == rk ? kind::Number : kind::Mixed;
        }
        break;
    }
    case tok::Power:
        ok = lk != kind::Point && rk != kind::Point && SafePow(L[0], R[0], v[0]);
        k = kind::Number;
        break;
    case tok::UnaryMinus:
        for (int i = 0; i < 3; ++i)
            v[i] = -R[i];
        k = rk;
        break;
    // The functions without a final R work in degrees, so [SIN]30 takes the sine of 30 * pi/180
    // and gives 0.5; those with R use radians.
    case tok::ArcTan:
        unary(atanl(R[0]) * RadToDeg, kind::Angle);
        break;
    case tok::Tan:
        guarded(SafeTan, R[0] * DegToRad, 1, kind::Number);
        break;
    case tok::Cos:
        unary(cosl(R[0] * DegToRad), kind::Number);
        break;
    case tok::Exp:
        guarded(SafeExp, R[0], 1, kind::Number);
        break;
    case tok::Sq:
        unary(R[0] * R[0], kind::Mixed);
        break;
    case tok::Int:
        // Rounds down, also below zero: -1.5 gives -2, and FRAC gives 0.5, so the two add up to
        // the argument.
        unary(floorl(R[0]), kind::Number);
        break;
    case tok::ArcCos:
        guarded(SafeArcCos, R[0], RadToDeg, kind::Angle);
        break;
    case tok::Ln:
        ok = R[0] >= Eps;
        unary(ok ? logl(R[0]) : 0, kind::Number);
        break;
    case tok::Abs:
        unary(fabsl(R[0]), kind::Number);
        break;
    case tok::ArcSin:
        guarded(SafeArcSin, R[0], RadToDeg, kind::Angle);
        break;
    case tok::Sin:
        unary(sinl(R[0] * DegToRad), kind::Number);
        break;
    case tok::Sec:
        guarded(SafeSec, R[0] * DegToRad, 1, kind::Number);
        break;
    case tok::Csc:
        guarded(SafeCsc, R[0] * DegToRad, 1, kind::Number);
        break;
    case tok::Cot:
        guarded(SafeCot, R[0] * DegToRad, 1, kind::Number);
        break;
    case tok::Sgn:
        // Zero counts as positive and gives 1.
        unary(R[0] >= 0 ? 1 : -1, kind::Number);
        break;
    case tok::Frac:
        unary(R[0] - floorl(R[0]), kind::Number);
        break;
    case tok::Log:
        ok = R[0] >= Eps;
        unary(ok ? log10l(R[0]) : 0, kind::Number);
        break;
    case tok::SlopeOp:
    case tok::EqnOp: {
        Real slope = 0, intercept = 0;
        // Each operand is a point with x and y in its first two components. (0, 1) and (2, 5) give
        // slope 2 and intercept 1. For a vertical line v[0] holds its x instead of a slope, so a
        // reader must look at the kind first.
        bool slanted = LineSlopeIntercept(L[0], L[1], R[0], R[1], slope, intercept) != 0;
        v[0] = fabsl(slope) < Eps ? 0 : slope;
        if (slanted) v[1] = intercept;
        if (node.code == tok::SlopeOp)
            k = slanted ? kind::Number : kind::VerticalSlope;
        else
            k = slanted ? kind::Line : kind::VerticalLine;
        break;
    }
    case tok::SinR:
        unary(sinl(R[0]), kind::Number);
        break;
    case tok::CosR:
        unary(cosl(R[0]), kind::Number);
        break;
    case tok::TanR:
        guarded(SafeTan, R[0], 1, kind::Number);
        break;
    case tok::SecR:
        guarded(SafeSec, R[0], 1, kind::Number);
        break;
    case tok::CscR:
        guarded(SafeCsc, R[0], 1, kind::Number);
        break;
    case tok::CotR:
        guarded(SafeCot, R[0], 1, kind::Number);
        break;
    case tok::ArcSinR:
        guarded(SafeArcSin, R[0], 1, kind::Angle);
        break;
    case tok::ArcCosR:
        guarded(SafeArcCos, R[0], 1, kind::Angle);
        break;
    case tok::ArcTanR:
        unary(atanl(R[0]), kind::Angle);
        break;
    case tok::Sqrt:
        // A negative argument fails; the choice below keeps sqrtl from being called with it.
        ok = R[0] >= 0;
        unary(ok ? sqrtl(R[0]) : 0, kind::Mixed);
        break;
    default:
        break; // other codes give (0, 0, 0) and keep their kind
    }
    if (!ok) return false;
    // Unguarded steps (sums, squares, scaled points, lines) may still overflow: no
    // infinity or NaN ever reaches the figure.
    if (!IsFinite(v)) return false;
    std::copy(v, v + 3, node.value);
    node.kind = static_cast<int16_t>(k);
    return true;
}

} // namespace kv
