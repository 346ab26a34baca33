#pragma once
// The expression language of the construction windows: a formula text becomes a
// value of three extended reals and a value kind. The engine needs no window: the
// window answers through TExprHooks (measurements of its figure, plane sections,
// number format, user functions). Its work buffers grow to the largest formula seen
// and are reused, so that evaluation inside replays and drags allocates nothing.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/ExprTokens.h"
#include "kernel/Vec3.h"

namespace kv {

class TExprEngine;

// What a window adds to the evaluation. The defaults suit a window without a
// figure: no measurements, no sections, the default number format, no user functions.
class TExprHooks {
public:
    virtual ~TExprHooks() = default;
    // Replaces the SLICE groups of the token array by number tokens; runs first.
    // 0 or an error code.
    virtual int16_t EvalSectionTokens(TExprEngine& engine);
    // Replaces every measurement group, "<" group and run of label tokens by one
    // number token (value and kind of the measurement), deleting what it consumed,
    // and ends with engine.MarkUnaryMinus(). 0 or an error code (6 bad range,
    // 17 too many points, 54 undefined point, 1 wrong number of points).
    // The default only marks the unary minus signs.
    virtual int16_t EvalMeasureTokens(TExprEngine& engine);
    // The window's number format (field width 7, 5 decimals by default).
    virtual std::string FormatNumber(Real value) const;
    // Expands the calls of user functions in the zero-terminated text in place; the
    // text may grow to `limit` characters (the buffer holds limit + 1 bytes).
    // 0, or 17 when it would grow beyond. The default expands nothing.
    virtual int16_t ExpandUserFunctions(char* text, int limit);
    // Where the open document keeps the evaluator's values, asked at each use: the
    // units shown, animation variable `i` (0..6) and the sign `which` (a DisplayChar).
    // Null (the default): the evaluator's own.
    virtual bool* DocumentShowUnits() { return nullptr; }
    virtual TAnimVar* DocumentAnimVar(int) { return nullptr; }
    virtual int16_t* DocumentDisplayChar(int) { return nullptr; }
};

class TExprEngine {
public:
    // dimension: 2 in plane, hyperbolic and graph windows, 3 in solid and spherical ones
    // (where '|' is an allowed character).
    explicit TExprEngine(int dimension = 2, TExprHooks* hooks = nullptr);
    TExprEngine(const TExprEngine&) = delete;
    TExprEngine& operator=(const TExprEngine&) = delete;

    // Evaluates the formula: 0 or minus the value kind on success, else a positive
    // error code with value (0, 0, 0). Blanks are removed from the caller's text.
    int16_t Evaluate(char* text, TVec3& value);
    int16_t Evaluate(std::string& text, TVec3& value);
    // The first component of the value; 0 for any successful result, else the code.
    int16_t EvalNumber(std::string& text, Real& number);
    // The value text shown after a formula (" = 2.00000 [comprimento]", " : y = ...",
    // " = indefinido"), in Windows-1252 bytes; returns what Evaluate returned.
    int16_t FormatMeasurement(std::string_view formula, std::string& out);

    // --- the window's settings ---
    int Dimension() const { return dimension_; }
    void SetDimension(int dimension);
    void SetHooks(TExprHooks* hooks);
    TExprHooks& Hooks() { return *hooks_; }
    bool ShowUnits() const { return const_cast<TExprEngine*>(this)->ShowUnitsPlace(); }
    void SetShowUnits(bool on) { ShowUnitsPlace() = on; }
    // Variables 0..5 are # $ @ & % ?, 6 is TIME.
    static constexpr int AnimVarCount = 7;
    static constexpr int TimeVar = 6;
    TAnimVar& AnimVar(int i) {
        TAnimVar* kept = hooks_->DocumentAnimVar(i);
        return kept ? *kept : ownAnimVars_[static_cast<size_t>(i)];
    }
    const TAnimVar& AnimVar(int i) const { return const_cast<TExprEngine*>(this)->AnimVar(i); }
    static const char* AnimVarName(int i); // "#", "$", "@", "&", "%", "?"; "" otherwise
    // Degree 248, pi 227, square 253, square root 251, phi 232, spare 246 and 244.
    enum DisplayChar { DegreeChar, PiChar, SquareChar, SqrtChar, PhiChar, SpareChar1, SpareChar2 };
    static constexpr int DisplayCharCount = 7;
    int16_t DisplayCharCode(DisplayChar which) const {
        return const_cast<TExprEngine*>(this)->DisplayCharPlace(which);
    }
    void SetDisplayCharCode(DisplayChar which, int16_t code) { DisplayCharPlace(which) = code; }
    // The evaluator's own values when it starts (those of a new window).
    static constexpr std::array<int16_t, DisplayCharCount> DefaultDisplayChars{248, 227, 253, 251,
                                                                               232, 246, 244};
    static std::array<TAnimVar, AnimVarCount> DefaultAnimVars();

    // --- the token array, for the hooks during one evaluation ---
    TExprToken* Tokens() { return tokens_.data(); }
    int LastToken() const { return lastToken_; }
    // Removes tokens first..last and moves the following ones down.
    void DeleteTokens(int first, int last);
    // Shifts the tokens after i up by one and puts '*' at i + 1.
    void OpenTokenSlot(int i);
    // Every '-' that starts the formula or follows '(', '*', '+', '-', '/', ':' or a
    // marked sign becomes the unary minus.
    void MarkUnaryMinus();
    // How a measurement hook ends once every measurement is a number: the unary minus
    // signs marked again, and a formula that is now "(", one number, ")" reduced to
    // that number.
    void EndMeasurements();

    // Character classes, as the tokeniser and the syntax check use them.
    bool IsAllowedChar(unsigned char c) const { return allowed_[c] != 0; }

private:
    int16_t RunPipeline(char* text, TVec3& value);
    int16_t ReplaceBracketKeywords();
    int16_t Tokenize();
    int16_t SubstituteLabels();
    int16_t ReadNumbers();
    int16_t InsertImplicitProducts();
    int16_t CheckTwoArgFunctions();
    int16_t BuildTree();
    bool EvalTree(TExprNode* root);
    bool EvalNode(TExprNode& node);
    void EnsureTokenRoom(size_t count);
    // Removes token i by relinking (tree building works on a linked list).
    void Unlink(int i);
    void ReduceOperator(int t, int before, int after);
    void ReduceRange(int before, int after);

    int dimension_ = 2;
    TExprHooks* hooks_ = nullptr;
    bool ownShowUnits_ = false;
    std::array<TAnimVar, AnimVarCount> ownAnimVars_ = DefaultAnimVars();
    std::array<int16_t, DisplayCharCount> ownDisplayChars_ = DefaultDisplayChars;
    // The values the hooks find in the open document, else the evaluator's own.
    bool& ShowUnitsPlace() {
        bool* kept = hooks_->DocumentShowUnits();
        return kept ? *kept : ownShowUnits_;
    }
    int16_t& DisplayCharPlace(DisplayChar which) {
        int16_t* kept = hooks_->DocumentDisplayChar(which);
        return kept ? *kept : ownDisplayChars_[static_cast<size_t>(which)];
    }
    std::array<uint8_t, 256> allowed_{};

    // Work buffers, reused from one evaluation to the next.
    std::array<char, MaxFormulaLength + 1> copy_{};
    int copyLength_ = 0;
    std::vector<TExprToken> tokens_;
    int lastToken_ = -1;
    std::vector<TExprNode> nodes_;
    std::vector<int> next_, prev_;  // linked list of live tokens while building
    std::vector<TExprNode*> stack_; // evaluation without recursion
    TExprNode* root_ = nullptr;
};

} // namespace kv
