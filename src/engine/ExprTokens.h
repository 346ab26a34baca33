#pragma once
// Token codes, value kinds and the records of the expression language.
//
// Token codes are fixed numbers: the measurement hooks of the plane, solid and
// spherical windows and the macro remapping read them. Tokens live only during one
// evaluation and are never stored.

#include <cstdint>

#include "kernel/MessageCodes.h"
#include "kernel/Vec2.h"

namespace kv {

// --- token codes --------------------------------------------------------------
namespace tok {
inline constexpr int16_t MaskedNameFirst = 1; // 1..19: masked user-function names
inline constexpr int16_t MaskedNameLast = 19;
inline constexpr int16_t Time = 31;
inline constexpr int16_t Number = 35; // also the variable '#' before substitution
inline constexpr int16_t VarDollar = 36;
inline constexpr int16_t VarPercent = 37;
inline constexpr int16_t VarAmpersand = 38;
inline constexpr int16_t VarQuestion = 63;
inline constexpr int16_t VarAt = 64;
inline constexpr int16_t Open = 40;
inline constexpr int16_t Close = 41;
inline constexpr int16_t Times = 42;
inline constexpr int16_t Plus = 43;
inline constexpr int16_t Comma = 44;
inline constexpr int16_t Minus = 45;
inline constexpr int16_t Slash = 47;
inline constexpr int16_t Colon = 58;
inline constexpr int16_t Angle = 60; // "<": angle of three points
inline constexpr int16_t Power = 94;
inline constexpr int16_t Bar = 124; // "|": solid window only

inline constexpr int16_t ArcTan = 128;
inline constexpr int16_t Tan = 129;
inline constexpr int16_t Cos = 130;
inline constexpr int16_t Exp = 131;
inline constexpr int16_t Sq = 132;
inline constexpr int16_t Int = 133;
inline constexpr int16_t ArcCos = 137;
inline constexpr int16_t Ln = 138;
inline constexpr int16_t Abs = 139;
inline constexpr int16_t ArcSin = 140;
inline constexpr int16_t Sin = 142;
inline constexpr int16_t Sec = 143;
inline constexpr int16_t Csc = 144;
inline constexpr int16_t Cot = 145;
inline constexpr int16_t UnaryMinus = 146;
inline constexpr int16_t Sgn = 148;
inline constexpr int16_t Frac = 149;
inline constexpr int16_t Log = 150;
inline constexpr int16_t Slope = 170;
inline constexpr int16_t Eqn = 171;
inline constexpr int16_t Slice = 172;
inline constexpr int16_t SlopeOp = 180; // the comma of a SLOPE call
inline constexpr int16_t EqnOp = 181;   // the comma of an EQN call
inline constexpr int16_t SVol = 188;
inline constexpr int16_t CVol = 189;
inline constexpr int16_t Pie = 190; // also "[SECTOR]("
inline constexpr int16_t Cir = 191;
inline constexpr int16_t Vol = 192;
inline constexpr int16_t AngP = 193;
inline constexpr int16_t CoordX = 195; // "[X](" and [FCO]
inline constexpr int16_t CoordY = 196; // "[Y](" and [SCO]
inline constexpr int16_t CoordZ = 197; // "[Z](" and [TCO]
inline constexpr int16_t SinR = 200;
inline constexpr int16_t CosR = 201;
inline constexpr int16_t TanR = 202;
inline constexpr int16_t SecR = 203;
inline constexpr int16_t CscR = 204;
inline constexpr int16_t CotR = 205;
inline constexpr int16_t ArcSinR = 206;
inline constexpr int16_t ArcCosR = 207;
inline constexpr int16_t ArcTanR = 208;
inline constexpr int16_t Pi = 227;
inline constexpr int16_t Per = 228;
inline constexpr int16_t Phi = 232;
inline constexpr int16_t Arc = 234;
inline constexpr int16_t Range = 249;    // "->"
inline constexpr int16_t DoubleLt = 250; // "<<"
inline constexpr int16_t Sqrt = 251;
inline constexpr int16_t Square = 253; // rewritten as "^2"
inline constexpr int16_t Rad = 255;
inline constexpr int16_t LabelBase = 1000; // 1000 + label code

inline constexpr bool IsFunction(int code) {
    return code >= 128 && code <= 251;
}
inline constexpr bool IsLabel(int code) {
    return code >= LabelBase;
}

// Whether a measurement takes n points: `function` is its token, 0 for a bare list of
// labels; a dihedral angle ("ABC|DEF") is a bare list with a bar after its third point.
// The same in every window, each of which asks only about what it measures.
inline constexpr bool MeasurePointCountFits(int function, bool dihedral, int n) {
    if (dihedral) return n == 6;
    switch (function) {
    case CoordX:
    case CoordY:
    case CoordZ:
        return n == 1;
    case Cir:
    case AngP:
    case SVol:
        return n == 2;
    case Angle:
    case Arc:
    case CVol:
        return n == 3;
    case Pie:
        return n == 2 || n == 3;
    case Per:
        return n >= 3;
    case DoubleLt:
        return n >= 4;
    default:
        return n >= 1;
    }
}
} // namespace tok

// --- value kinds ------------------------------------------------------------------
namespace kind {
inline constexpr int16_t Number = 0;
inline constexpr int16_t Length = 1;
inline constexpr int16_t Area = 2;
inline constexpr int16_t Angle = 3;
inline constexpr int16_t Point = 4;
inline constexpr int16_t Dihedral = 5;
inline constexpr int16_t Line = 7;         // y = m x + b, value (m, b)
inline constexpr int16_t VerticalLine = 8; // x = c, value (c)
inline constexpr int16_t Mixed = 9;
inline constexpr int16_t VerticalSlope = 10;
inline constexpr int16_t SolidAngle = 11;
} // namespace kind

// --- error codes of the pipeline ------------------------------------------------
// Besides these, the pipeline answers with the message codes CodeCannotUnderstand (a bad
// character, keyword or comma), CodeInconsistent (a label range without ends),
// CodeNothingToDo, CodeOutOfRange (too long, too deep, too many points) and
// CodeEmptyField (nothing typed: said as such, by every caller alike).
namespace exprerr {
inline constexpr int16_t Syntax = 8;
inline constexpr int16_t Impossible = 36; // the tree's arithmetic failed
inline constexpr int16_t UndefinedPoint = 54;
inline constexpr int16_t Parentheses = 123;
} // namespace exprerr

// What a caller that takes any formula fault as "não posso entender" says for the
// positive code `result` of an evaluation: an empty formula keeps its own message.
inline int16_t FormulaFault(int16_t result) {
    return result == CodeEmptyField ? CodeEmptyField : CodeCannotUnderstand;
}

// A formula holds at most this many characters at every stage.
inline constexpr int MaxFormulaLength = 4000;
// Operator levels a tree may nest.
inline constexpr int MaxExprDepth = 2000;
// Longest run of digits and points read as one number.
inline constexpr int MaxNumberRun = 49;
// Labels one run of label characters may name.
inline constexpr int MaxLabelsPerRun = 255;

struct TKeyword {
    char name[10];
    int16_t code;
};
inline constexpr int KeywordCount = 38;
extern const TKeyword KeywordTable[KeywordCount];

struct TExprNode;

struct TExprToken {
    Real value[3] = {0, 0, 0};
    int16_t code = 0;
    int16_t kind = kind::Mixed;
    TExprNode* node = nullptr;
};

struct TExprNode {
    Real value[3] = {0, 0, 0};
    int16_t code = 0;
    int16_t kind = kind::Mixed;
    int16_t depth = 0; // operator levels below and including this node
    TExprNode* left = nullptr;
    TExprNode* right = nullptr;
};

struct TAnimVar {
    Real minimum = 0;
    Real value = 0.5L;
    Real maximum = 1;
};

} // namespace kv
