// User-defined functions: calls evaluate as the formula substituted by hand (values
// from tools/ref_userfunc.py over tools/ref_expr.py's evaluator), the order rule of
// the list, the limit, names that must not be expanded, and no allocation once warm.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "ExprStubHook.h"
#include "ReferenceTable.h"
#include "engine/UserFunctions.h"

namespace kv {
namespace {

// The stub figure of the expression tests plus a list of user functions.
class TFunctionHooks : public test::TStubMeasureHook {
public:
    TUserFunctionList list;
    TUserFunctionExpander expander;
    int16_t ExpandUserFunctions(char* text, int limit) override { return expander.Expand(list, text, limit); }
};

class UserFunctions : public ::testing::Test {
protected:
    TFunctionHooks hooks;
    TExprEngine engine{2, &hooks};

    void Define(std::initializer_list<std::pair<const char*, const char*>> functions) {
        hooks.list.Clear();
        for (auto [name, body] : functions)
            hooks.list.Append(name, body);
    }
    int16_t Eval(std::string text, TVec3* value = nullptr) {
        TVec3 v;
        int16_t r = engine.Evaluate(text, v);
        if (value) *value = v;
        return r;
    }
};

using test::CloseTo;
using test::SplitTabs;
using test::Unescape;

TEST_F(UserFunctions, CallsEvaluateLikeTheFormulaSubstitutedByHand) {
    std::ifstream in(std::string(KORVANE_TEST_DATA) + "/userfunc_cases.tsv");
    ASSERT_TRUE(in) << "missing userfunc_cases.tsv";
    engine.AnimVar(TExprEngine::TimeVar).value = 1.25L;
    engine.AnimVar(2).value = -0.75L; // @, as the reference script has it
    std::string line;
    int cases = 0, successes = 0;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> f = SplitTabs(line);
        ASSERT_EQ(f.size(), 6u) << line;
        hooks.list.Clear();
        std::istringstream definitions(Unescape(f[0]));
        for (std::string definition; std::getline(definitions, definition, ';');) {
            size_t eq = definition.find('=');
            ASSERT_NE(eq, std::string::npos) << line;
            hooks.list.Append(definition.substr(0, eq), definition.substr(eq + 1));
        }
        TVec3 v;
        int16_t r = Eval(Unescape(f[1]), &v);
        ++cases;
        EXPECT_EQ(r, std::stoi(f[2])) << f[0] << "  " << f[1];
        if (r != std::stoi(f[2]) || r > 0) continue;
        ++successes;
        Real want[3] = {strtold(f[3].c_str(), nullptr), strtold(f[4].c_str(), nullptr),
                        strtold(f[5].c_str(), nullptr)};
        EXPECT_TRUE(CloseTo(v.x, want[0]) && CloseTo(v.y, want[1]) && CloseTo(v.z, want[2]))
            << f[0] << "  " << f[1] << ": got " << static_cast<double>(v.x) << ", "
            << static_cast<double>(v.y);
    }
    EXPECT_GT(cases, 200);
    EXPECT_GT(successes, 150);
}

TEST(UserFunctionText, XIsTheArgumentOutsideSquareBracketsOnly) {
    struct {
        const char* body;
        const char* argument;
        const char* result;
    } cases[] = {
        {"X*X", "(1+2)", "(1+2)*(1+2)"},
        {"[X](A)*X", "(3)", "[X](A)*(3)"},       // the coordinate function keeps its letter
        {"[MAX](X)+X", "(2)", "[MAX]((2))+(2)"}, // so does a function whose name holds an X
        {"AX+1", "(2)", "A(2)+1"},               // point A times the argument
        {"x * [exp](x)", "#", "#*[EXP](#)"},     // upper case, no blanks
        {"A1+B2'3", "(1)", "A_1+B_2'_3"},        // the marks a typed formula gets
        {"[A1](X)", "(1)", "[A1]((1))"},         // none inside brackets
        {"X1", "(4)", "(4)1"},
        {"[X", "(4)", "[X"}, // an unclosed bracket protects the rest
        {"]X", "(4)", "](4)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SubstituteArgument(c.body, c.argument), c.result) << c.body;

    char out[8];
    EXPECT_EQ(SubstituteArgument("X+X", "(12)", out, 7), -1);
    EXPECT_EQ(SubstituteArgument("X+1", "(12)", out, 7), 6);
    EXPECT_STREQ(out, "(12)+1");
}

TEST_F(UserFunctions, OrderOfTheListDecidesWhichCallsExpand) {
    TVec3 v;
    // A body may call the functions listed before it ...
    Define({{"F", "X+1"}, {"G", "[F](X)*2"}});
    EXPECT_EQ(Eval("[G](3)", &v), 0);
    EXPECT_EQ(v.x, 8);
    // ... but a call of one listed after it is left in the text: an unknown keyword.
    Define({{"G", "[F](X)*2"}, {"F", "X+1"}});
    EXPECT_EQ(Eval("[G](3)"), CodeCannotUnderstand);
    EXPECT_EQ(Eval("[F](3)", &v), 0); // F alone still works
    EXPECT_EQ(v.x, 4);
}

TEST_F(UserFunctions, EdgeCasesOfCalls) {
    Define({{"F", "X*X"}});
    EXPECT_EQ(Eval("[F]2"), CodeCannotUnderstand);     // no parenthesis after the name
    EXPECT_EQ(Eval("[F](2"), CodeCannotUnderstand);    // no matching parenthesis
    EXPECT_EQ(Eval("[FOO](1)"), CodeCannotUnderstand); // no such function
    EXPECT_EQ(Eval("[F](2)+[G](1)"), CodeCannotUnderstand);
    // A function that calls itself grows until the limit.
    Define({{"F", "[F](X)+1"}});
    EXPECT_EQ(Eval("[F](1)"), CodeOutOfRange);
    Define({{"F", "[F](1)"}}); // without its argument too
    EXPECT_EQ(Eval("[F](123456789)"), CodeOutOfRange);
}

TEST(UserFunctionExpander, TooLongLeavesTheTextAsBeforeThatCall) {
    TUserFunctionList list;
    list.Append("F", "X");
    TUserFunctionExpander expander;
    char text[16];
    // The text (6) and the replacement "((1))" (5) together may not pass the limit.
    std::strcpy(text, "[F](1)");
    EXPECT_EQ(expander.Expand(list, text, 10), FuncTooLong);
    EXPECT_STREQ(text, "[F](1)");
    EXPECT_EQ(expander.Expand(list, text, 11), 0);
    EXPECT_STREQ(text, "((1))");
    // Two calls: the first is expanded, the second stops the expansion.
    list.functions[0].SetBody("X*X*X");
    std::strcpy(text, "[F](1)[F](2)");
    EXPECT_EQ(expander.Expand(list, text, 15), FuncTooLong);
    EXPECT_STREQ(text, "[F](1)[F](2)");
}

TEST(UserFunctionExpander, StaysInsideTheBufferForAnyBodiesAndTexts) {
    // Bodies and texts from the characters that steer the expansion, in a buffer of
    // exactly limit + 1 bytes on the heap (the sanitizer sees any byte beyond).
    const char alphabet[] = "[]()XFG+1";
    uint32_t seed = 12345;
    auto next = [&](uint32_t n) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % n;
    };
    auto randomText = [&](size_t maxLength) {
        std::string t;
        for (size_t n = next(static_cast<uint32_t>(maxLength)) + 1; n > 0; --n)
            t.push_back(alphabet[next(sizeof alphabet - 1)]);
        return t;
    };
    TUserFunctionExpander expander;
    int tooLong = 0, expanded = 0;
    for (int round = 0; round < 3000; ++round) {
        TUserFunctionList list;
        list.Append("F", randomText(12));
        list.Append("G", "[F](" + randomText(8) + ")");
        const int limit = 8 + static_cast<int>(next(40));
        std::string start = "[G](" + randomText(6) + ")" + randomText(6);
        if (static_cast<int>(start.size()) > limit) start.resize(static_cast<size_t>(limit));
        std::unique_ptr<char[]> text(new char[static_cast<size_t>(limit) + 1]);
        std::memcpy(text.get(), start.c_str(), start.size() + 1);
        const int16_t r = expander.Expand(list, text.get(), limit);
        EXPECT_TRUE(r == 0 || r == FuncTooLong);
        EXPECT_LE(std::strlen(text.get()), static_cast<size_t>(limit));
        tooLong += r == FuncTooLong;
        expanded += r == 0 && start != text.get();
    }
    EXPECT_GT(tooLong, 100); // both ends were reached often
    EXPECT_GT(expanded, 100);
}

TEST_F(UserFunctions, NamesHoldingXAreNotLimitedInNumber) {
    // Twenty functions whose names hold an X, each calling the one before it.
    hooks.list.Clear();
    std::string previous;
    for (char c = 'A'; c < 'A' + 20; ++c) {
        std::string name = std::string("FX") + c;
        hooks.list.Append(name, previous.empty() ? "X" : "[" + previous + "](X)+1");
        previous = name;
    }
    TVec3 v;
    EXPECT_EQ(Eval("[FXT](0)", &v), 0);
    EXPECT_EQ(v.x, 19);
}

TEST_F(UserFunctions, FunctionNameInsideAnotherBodyIsNotTheArgument) {
    // With a function AX, the body AX+1 still means point A times the argument.
    Define({{"AX", "X*10"}, {"F", "AX+1"}});
    TVec3 called, byHand;
    EXPECT_EQ(Eval("[F](2)", &called), -kind::Mixed);
    EXPECT_EQ(Eval("A*2+1", &byHand), -kind::Mixed);
    EXPECT_EQ(called.x, byHand.x);
    EXPECT_EQ(called.y, byHand.y);
    EXPECT_EQ(called.x, 3); // A is (1, 2)
}

TEST_F(UserFunctions, ReservedNamesFromAFileNeverShadowTheLanguage) {
    // The document reader lets these through; formulas keep their meaning.
    Define({{"SIN", "99"}, {"X", "99"}, {"PER", "99"}, {"f", "X+1"}, {"G_1", "X+2"}});
    TVec3 v;
    EXPECT_EQ(Eval("[SIN](30)", &v), 0);
    EXPECT_NEAR(static_cast<double>(v.x), 0.5, 1e-15);
    EXPECT_LE(Eval("[X](A)", &v), 0);
    EXPECT_NE(v.x, 99);
    EXPECT_FALSE(IsCallableUserFunction(hooks.list[2]));
    // A lower-case name from a file is called like any other; so is one with a digit.
    EXPECT_EQ(Eval("[F](1)", &v), 0);
    EXPECT_EQ(v.x, 2);
    EXPECT_EQ(Eval("[G_1](1)", &v), 0);
    EXPECT_EQ(v.x, 3);
}

TEST(UserFunctionNames, ReservedAndSpelling) {
    for (const char* name : {"SIN", "sqrt", "TIME", "PI", "FCO", "X", "y", "Z", "PER", "PIE", "SECTOR", "CIR",
                             "VOL", "ANGP", "ARC", "SVOL", "CVOL"})
        EXPECT_TRUE(IsReservedFunctionName(name)) << name;
    for (const char* name : {"F", "MAX", "XX", "SINE", "PERIMETER"})
        EXPECT_FALSE(IsReservedFunctionName(name)) << name;
    for (const char* name : {"F", "ABCDEFGHI", "XYZ"})
        EXPECT_TRUE(IsFunctionNameSpelling(name)) << name;
    for (const char* name : {"", "ABCDEFGHIJ", "F1", "F_", "F(", "[F", "F]", "F#", "f", "\xc9"})
        EXPECT_FALSE(IsFunctionNameSpelling(name)) << name;
}

TEST_F(UserFunctions, ExpansionAllocatesNothingOnceWarm) {
    Define({{"F", "X*X+1"}, {"MAX", "[F](X)-A"}, {"G", "[MAX](X)+[X](B)*X"}});
    const char* formulas[] = {"[G](2)+[F](3)", "[F]([F]([F](1)))", "[G](AB)", "[F]2"};
    char buffers[std::size(formulas)][64];
    auto run = [&] {
        for (size_t i = 0; i < std::size(formulas); ++i) {
            std::strcpy(buffers[i], formulas[i]);
            TVec3 v;
            engine.Evaluate(buffers[i], v);
        }
    };
    run();
    kvtest::StartCountingAllocations();
    for (int i = 0; i < 50; ++i)
        run();
    EXPECT_EQ(kvtest::StopCountingAllocations(), 0);
}

} // namespace
} // namespace kv
