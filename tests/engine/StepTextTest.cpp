// Step descriptions rendered from templates of 16-bit codes, against a small figure
// kept here: edge cases of the codes, the templates of a few step types, indices
// from step data that point outside their tables, and texts too long for their room.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "engine/model/StepText.h"
#include "kernel/Codepage.h"
#include "kernel/LabelCode.h"
#include "kernel/StringIds.h"

namespace kv {
namespace {

// A label that doesn't parse fails the running test, with the label as the message. Up to four
// codes are accepted, but only the first is returned, so each label given here should stand for a
// single point.
int TokenCode(const char* label) {
    int16_t codes[4];
    EXPECT_EQ(ParseLabelToken(label, codes, 4), 0) << label;
    return codes[0];
}

// A figure as a description sees it: labelled points, a current step, the string
// table (a few words of its own over the program's) and the window's settings. It
// throws on an index outside its tables, so a renderer that asks for one fails.
class TDescribedFigure : public TStepTextSource {
public:
    // Style names and words are copied into strings the figure owns, because LineStyleName and
    // StringText hand out views that must stay valid while a text is rendered.
    TDescribedFigure() {
        for (int k = 0; k < LineStyleCount; ++k)
            styleNames[k] = std::string(strings.Get(StringLineStyleFirst + k));
        // Words are stored in code page 1252, the encoding the renderer writes. Render turns the
        // result back into UTF-8, so the expected texts can be plain literals.
        for (auto [id, word] : std::initializer_list<std::pair<int, const char*>>{{163, "comprimento"},
                                                                                  {168, "através de"},
                                                                                  {169, "raio"},
                                                                                  {171, "centro"},
                                                                                  {181, "polígono regular"},
                                                                                  {189, "segmento"},
                                                                                  {199, "graus"},
                                                                                  {201, "círculo"},
                                                                                  {203, "interceptar"},
                                                                                  {221, "transladar"}})
            words[id] = Utf8ToCp1252(word);
    }

    // Labels, coordinates and parameters grow together, so an index valid in one table is valid in
    // all three. A null label is stored as code -1, which marks a free slot that still takes up an
    // index.
    int AddPoint(const char* label, Real x = 0, Real y = 0, Real z = 0) {
        labels.push_back(label ? TokenCode(label) : -1);
        coordinates.push_back({x, y, z});
        parameters.push_back(0);
        return static_cast<int>(labels.size()) - 1;
    }
    void AddPoints(std::initializer_list<const char*> list) {
        for (const char* label : list)
            AddPoint(label);
    }

    const TStep& CurrentStep() const override { return step; }
    int LastPointIndex() const override { return static_cast<int>(labels.size()) - 1; }
    int PointLabelCode(int i) const override { return labels.at(static_cast<size_t>(i)); }
    Real PointParameter(int i) const override { return parameters.at(static_cast<size_t>(i)); }
    // Three numbers are copied even when dimension is 2, so xyz needs room for three. The returned
    // dimension tells the caller how many of them count.
    int PointCoordinates(int i, Real* xyz) const override {
        const auto& c = coordinates.at(static_cast<size_t>(i));
        std::copy(c.begin(), c.end(), xyz);
        return dimension;
    }
    // The range starts inverted, above the highest code and below the lowest, so the first label
    // in use sets both ends. Free slots are skipped. With no label at all highest stays -1 and the
    // answer is false.
    bool DefinedLabelRange(int& lowest, int& highest) const override {
        lowest = LabelCodeCount;
        highest = -1;
        for (int code : labels) {
            if (code < 0) continue;
            lowest = std::min(lowest, code);
            highest = std::max(highest, code);
        }
        return highest >= 0;
    }
    TStepNumberFormat NumberFormat() const override { return format; }
    // The figure's own words win over the program's string with the same id; other ids fall
    // through to the program's table.
    std::string_view StringText(int id) const override {
        auto it = words.find(id);
        return it != words.end() ? std::string_view(it->second) : strings.Get(id);
    }
    // A negative k becomes a huge size_t in the cast, so at() throws for it just as it does for an
    // index past the end.
    std::string_view LineStyleName(int k) const override { return styleNames.at(static_cast<size_t>(k)); }

    TStep step{160};
    std::vector<int> labels;
    std::vector<std::array<Real, 3>> coordinates;
    std::vector<Real> parameters;
    int dimension = 2;
    TStepNumberFormat format;
    std::map<int, std::string> words;
    std::array<std::string, LineStyleCount> styleNames;
    // Mutable because StringText is const, while looking a string up may fill the table.
    mutable TStepStrings strings;
};

std::string Render(const TDescribedFigure& figure, std::initializer_list<int16_t> codes, int limit = 0,
                   std::span<const Real> record = {}) {
    // The output starts with unrelated text, so a renderer that appends to it, or leaves it alone
    // when the result should be empty, fails the comparison.
    std::string out = "passo impossível";
    StepText(figure, &out, std::span(codes.begin(), codes.size()), limit, record);
    return Cp1252ToUtf8(out);
}

// A style takes three consecutive refs from k on, each stored as its value less one. Colour 24,
// width 3 and style 5 are stored as 23, 2 and 4 and rendered as "vinho", "3" and "invisível".
void SetStyle(TStep& step, int k, int colour, int width, int style) {
    step.refs[k] = static_cast<int16_t>(colour - 1);
    step.refs[k + 1] = static_cast<int16_t>(width - 1);
    step.refs[k + 2] = static_cast<int16_t>(style - 1);
}

TEST(StepText, LabelsOfTheNewestPoints) {
    TDescribedFigure figure;
    figure.AddPoints({"A", "B", "C"});
    // Code 4 reads the next number as a count of newest labels; 32 and 61 stand for their own
    // characters, a space and an equals sign.
    EXPECT_EQ(Render(figure, {4, 3, 32, 61, 32}), "ABC = ");
}

TEST(StepText, StringAndStyleNote) {
    TDescribedFigure figure;
    figure.step.refs[3] = 4;
    figure.step.refs[4] = 0;
    figure.step.refs[5] = -1;
    // Code 5 takes a string id, and code 30 the index of the first style ref. The refs 4, 0 and -1
    // give colour 5, width 1 and style 0, since one is added to each.
    EXPECT_EQ(Render(figure, {5, 201, 32, 30, 3}), "círculo (cor kiwi, espessura 1, estilo sólido)");
}

TEST(StepText, TemplateBeginningWithZeroIsEmpty) {
    TDescribedFigure figure;
    figure.AddPoints({"A"});
    EXPECT_EQ(Render(figure, {0, 9, 65}), "");
    EXPECT_EQ(Render(figure, {-1, 9}), "");
    EXPECT_EQ(Render(figure, {}), "");
    // A negative code further on ends the text: the second 9 would otherwise add another "A".
    EXPECT_EQ(Render(figure, {9, -1, 9}), "A");
}

TEST(StepText, LastLabelsWithAtMostM) {
    TDescribedFigure figure;
    figure.AddPoints({"A", "B", "C", "D", "E", "F", "G"});
    // Code 25 takes n and m: of the last n labels it shows the first m, then dots if n is greater
    // than m. With n = 5 and m = 3 the last five are CDEFG, so CDE and the dots come out.
    EXPECT_EQ(Render(figure, {25, 5, 3}), "CDE...");
    EXPECT_EQ(Render(figure, {25, 3, 5}), "EFG");
    EXPECT_EQ(Render(figure, {25, 3, 3}), "EFG");
    EXPECT_EQ(Render(figure, {25, 9, 12}), "ABCDEFG"); // more than there are
    EXPECT_EQ(Render(figure, {4, 0}), "");
    EXPECT_EQ(Render(figure, {4, -3}), "");
}

// A limit counts one place more than the characters it lets through: with limit 10 a text of 9
// fits and one of 10 doesn't. The message that replaces a long text is cut by the same rule, to 9
// characters for limit 10 and to none for limit 1. Limit 0 means no limit.
TEST(StepText, LimitTurnsLongTextsIntoNoMoreRoom) {
    TDescribedFigure figure;
    struct Case {
        int length;
        int limit;
        const char* expected; // null: the text itself
    } cases[] = {
        {12, 10, "sem mais "}, {10, 10, "sem mais "},       {9, 10, nullptr}, {12, 0, nullptr},
        {40, 100, nullptr},    {40, 16, "sem mais espaço"}, {40, 1, ""},
    };
    for (const Case& c : cases) {
        std::vector<int16_t> codes(static_cast<size_t>(c.length), 66);
        std::string out;
        StepText(figure, &out, codes, c.limit);
        std::string expected = c.expected ? c.expected : std::string(static_cast<size_t>(c.length), 'B');
        EXPECT_EQ(Cp1252ToUtf8(out), expected) << c.length << " chars, limit " << c.limit;

        char buffer[128];
        // The buffer is longer than any text here, so only the limit can shorten the result. The
        // filler would show up in the comparison if the terminator were not written.
        std::memset(buffer, '#', sizeof buffer);
        StepText(figure, buffer, sizeof buffer, codes, c.limit);
        EXPECT_EQ(Cp1252ToUtf8(buffer), expected) << c.length << " chars, limit " << c.limit;
    }
}

TEST(StepText, TellingTemplates) {
    TDescribedFigure hyperbolic; // 30: a tiling of the hyperbolic plane
    hyperbolic.AddPoints({"A", "B", "P", "Q", "R"});
    hyperbolic.step.SetText("7,3");
    EXPECT_EQ(Render(hyperbolic, {65, 66, 67, 46, 46, 46, 4, 3, 32, 61, 32, 1}), "ABC...PQR = 7,3");

    TDescribedFigure polygon; // 55: a regular polygon
    polygon.AddPoints({"A", "B", "C", "D", "E"});
    polygon.step.SetText("2");
    SetStyle(polygon.step, 3, 1, 2, 3);
    EXPECT_EQ(Render(polygon, {4,  5, 32, 61, 32, 5,   181, 40, 23, 5,  59, 32,
                               23, 2, 59, 32, 5,  163, 32,  1,  41, 32, 30, 3}),
              "ABCDE = polígono regular(5; 2; comprimento 2) (cor branco, espessura 2, estilo "
              "risco-tracejado)");

    TDescribedFigure segment; // 64: a segment by length and angle
    segment.AddPoints({"Q", "A", "B"});
    segment.step.SetTexts("3", "45", "");
    SetStyle(segment.step, 3, 24, 3, 5);
    EXPECT_EQ(Render(segment, {4, 2, 32, 61, 32, 5, 189, 40, 1, 59, 32, 2, 32, 5, 199, 41, 32, 30, 3}),
              "AB = segmento(3; 45 graus) (cor vinho, espessura 3, estilo invisível)");

    TDescribedFigure circle; // 92: a circle by centre and radius
    circle.AddPoints({"A", "B", "C_1"});
    circle.step.refs[0] = 0;
    circle.step.SetText("2*AB");
    SetStyle(circle.step, 3, 0, 1, 0);
    // Code 10 prints the label of the point that refs[0] names, here point 0, "A", while 9 prints
    // the newest point's label, "C_1".
    EXPECT_EQ(Render(circle, {5, 201, 32, 5, 168, 32, 9, 32, 5, 171, 32, 10, 32, 5, 169, 32, 1, 32, 30, 3}),
              "círculo através de C_1 centro A raio 2*AB (cor preto, espessura 1, estilo sólido)");

    TDescribedFigure lines; // 103: intersection of two lines
    lines.AddPoints({"A", "B", "C", "D", "E"});
    for (int r = 0; r < 4; ++r)
        lines.step.refs[r] = static_cast<int16_t>(r);
    EXPECT_EQ(Render(lines, {9, 32, 61, 32, 10, 11, 32, 5, 203, 32, 12, 13}), "E = AB interceptar CD");

    TDescribedFigure translation; // 145: translation of seven points by a vector
    translation.AddPoints({"A", "B", "C", "D", "E", "F", "G", "P", "Q"});
    translation.AddPoints({"A'", "B'", "C'", "D'", "E'", "F'", "G'"});
    translation.step.refs[0] = 7;
    translation.step.refs[1] = 8;
    translation.step.SetTexts("1/2", "ABCDEFG", "");
    // Seven new points with room for five give A' to E' and the dots. Codes 1 and 2 print the
    // first and second step texts, and the refs 7 and 8 name P and Q. The two spaces after
    // "transladar" come from the doubled 32.
    EXPECT_EQ(Render(translation, {25, 7, 5, 32, 61, 32, 5, 221, 32, 32, 2, 32, 40, 1, 41, 42, 10, 11}),
              "A'B'C'D'E'... = transladar  ABCDEFG (1/2)*PQ");
}

TEST(StepText, CodesOfTheTable) {
    TDescribedFigure figure;
    figure.AddPoint("B", 1.5, -2);
    // The free slot lies third from the end, where code 7 looks, so 7 adds nothing between the "B"
    // of 16 and the "A_1" of 8.
    figure.AddPoint(nullptr); // a free slot
    figure.AddPoint("A_1", 0.125, 4);
    figure.AddPoint("Z");
    figure.parameters.back() = 0.25;
    // Codes 24 and 27 read the newest point, so Z gets the parameter and coordinates they print.
    // Code 26 goes by label code and not by order of adding: its range ends at A_1, although Z was
    // added later.
    figure.coordinates.back() = {1.5, -2, 3};
    figure.step.SetTexts("um", "dois", Utf8ToCp1252("três"));
    struct Case {
        std::initializer_list<int16_t> codes;
        const char* expected;
    } cases[] = {
        {{1, 32, 2, 32, 3}, "um dois três"},
        {{29}, "umdoistrês"},
        {{6, 2, 6, 0, 6, 1}, "A_1B"},
        {{16, 7, 8, 9}, "BA_1Z"},
        {{17}, "\r\n"},
        {{23, -32768, 32, 23, 0, 32, 23, 32767}, "-32768 0 32767"},
        {{21, 0, 32, 21, 24}, "preto vinho"},
        {{22, 0, 32, 22, 5}, "sólido invisível"},
        {{24}, "0.25000"},
        {{26}, "B-A_1"},
        {{27}, "(1.50000,-2.00000)"},
        {{32, 40, 41, 42, 43, 44, 45, 46, 48, 49, 50, 58, 59, 61, 62, 65, 66, 67, 91, 93, 120, 123, 124, 125},
         " ()*+,-.012:;=>ABC[]x{|}"},
        // Codes with no meaning are skipped, operands and all of the rest read on.
        {{18, 19, 20, 33, 47, 51, 57, 60, 63, 64, 68, 90, 92, 94, 119, 121, 126, 127, 255, 1000, 32767, 65},
         "A"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Render(figure, c.codes), c.expected) << *c.codes.begin();

    // The format is a least width and a number of decimals: 0.25 in width 9 gets five leading
    // spaces.
    figure.format = {9, 2};
    EXPECT_EQ(Render(figure, {24}), "     0.25");
    figure.dimension = 3;
    figure.format = {4, 1};
    EXPECT_EQ(Render(figure, {27}), "( 1.5,-2.0, 3.0)");
    const Real record[] = {2.5L, -1};
    // Code 31 prints the record value its operand names. In width 4, "-1.0" fills the field and
    // 2.5 gets a leading space, hence two spaces between them.
    EXPECT_EQ(Render(figure, {31, 1, 32, 31, 0}, 0, record), "-1.0  2.5");

    TDescribedFigure empty;
    // The dots depend on the operands alone: asking for 2 with room for 1 prints them even when
    // there are no labels.
    EXPECT_EQ(Render(empty, {24, 26, 27, 7, 8, 9, 16, 4, 3, 25, 2, 1}), "...");
}

TEST(StepText, PlaneEquationFromTheStepText) {
    TDescribedFigure figure;
    struct Case {
        const char* text;
        const char* expected;
    } cases[] = {
        {"1,2.5,-3,7", "1x + 2.5y + -3z = 7"},
        {"a,b,c,d,e", "ax + by + cz = d"},
        {"1,2", "1x + 2y + z = "},
        {"", "x + y + z = "},
    };
    for (const Case& c : cases) {
        // The text is split at commas into four parts that are pasted in unevaluated, so -3 gives
        // "+ -3z". Missing parts stay empty and a fifth is dropped.
        figure.step.SetText(c.text);
        EXPECT_EQ(Render(figure, {28}), c.expected) << c.text;
    }
}

// The figure's tables end where its data says; references, operands and style
// values come from step data that nothing checked.
TEST(StepText, IndicesOutsideTheirTablesRenderEmptyOrQuestionMark) {
    TDescribedFigure figure;
    figure.AddPoints({"A", "B", "C"});
    const int16_t refs[] = {-1, 3, 7878, 32767, -32768, 2};
    std::copy(std::begin(refs), std::end(refs), figure.step.refs);
    // 37 is the last start whose three values still fit in refs; from 38 or 39 the note is left
    // out altogether.
    SetStyle(figure.step, 37, 2, 1, 2);
    struct Case {
        std::initializer_list<int16_t> codes;
        const char* expected;
    } cases[] = {
        {{6, -1, 6, 3, 6, 7878, 6, 32767, 6, -32768, 6, 2}, "C"},
        {{10, 11, 12, 13, 14, 15}, "C"},
        {{21, 25, 21, -1, 21, 32767, 21, -32768}, "????"},
        {{22, 6, 22, -1, 22, 32767}, "???"},
        {{30, 38, 30, 39, 30, -1, 30, 32767, 30, -32768}, ""},
        {{30, 37}, "(cor magenta, espessura 1, estilo riscado)"},
        {{31, 0, 31, -1}, ""},
        // A template cut inside an operand stops there.
        {{65, 6}, "A"},
        {{65, 25, 3}, "A"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Render(figure, c.codes), c.expected) << *c.codes.begin();

    // Colour 25 and style 6 lie just past their tables, whose last entries are 24 and 5. The width
    // is a plain number and is printed whatever it is.
    SetStyle(figure.step, 3, 25, 5, 6);
    EXPECT_EQ(Render(figure, {30, 3}), "(cor ?, espessura 5, estilo ?)");
    // Width -32767 is stored as -32768, the lowest value a ref can hold, so adding the one back
    // must not wrap.
    SetStyle(figure.step, 3, -1, -32767, -1);
    EXPECT_EQ(Render(figure, {30, 3}), "(cor ?, espessura -32767, estilo ?)");

    TDescribedFigure empty;
    std::copy(std::begin(refs), std::end(refs), empty.step.refs);
    EXPECT_EQ(Render(empty, {7, 8, 9, 16, 6, 0, 10, 11, 15}), "");
}

// Every label of a full point table asked for at once: far more than the work text.
TEST(StepText, AllLabelsOfAFullTableBecomeNoMoreRoom) {
    TDescribedFigure figure;
    // Point i gets label code i directly, without parsing. The other two tables are then resized
    // to match, to keep the three equally long.
    for (int code = 0; code < LabelCodeCount; ++code)
        figure.labels.push_back(code);
    figure.coordinates.resize(figure.labels.size());
    figure.parameters.resize(figure.labels.size());
    for (auto codes :
         {std::initializer_list<int16_t>{4, 7877, 32, 61, 32, 1},
          std::initializer_list<int16_t>{25, 7877, 7877}, std::initializer_list<int16_t>{25, 32767, 32767}}) {
        EXPECT_EQ(Render(figure, codes), "sem mais espaço");
        EXPECT_EQ(Render(figure, codes, 256), "sem mais espaço");
        EXPECT_EQ(Render(figure, codes, 8), "sem mai");
        char line[256];
        StepText(figure, line, sizeof line, std::span(codes.begin(), codes.size()));
        EXPECT_EQ(Cp1252ToUtf8(line), "sem mais espaço");
    }
    // The newest labels that fit are kept.
    EXPECT_EQ(Render(figure, {4, 2}), "Y\"_99Z\"_99");
}

TEST(StepText, WorkTextHoldsTwoThousandCharacters) {
    TDescribedFigure figure;
    // A text of exactly the work size is kept whole; one more character replaces it all with the
    // message, and a larger limit doesn't raise that bound.
    std::vector<int16_t> codes(StepTextWorkChars, 65);
    std::string out;
    StepText(figure, &out, codes);
    EXPECT_EQ(out, std::string(StepTextWorkChars, 'A'));
    codes.push_back(66);
    StepText(figure, &out, codes);
    EXPECT_EQ(Cp1252ToUtf8(out), "sem mais espaço");
    StepText(figure, &out, codes, 5000);
    EXPECT_EQ(Cp1252ToUtf8(out), "sem mais espaço");

    // A number longer than the work text.
    const Real huge[] = {1e4000L};
    EXPECT_EQ(Render(figure, {31, 0}, 0, huge), "sem mais espaço");
    EXPECT_EQ(Render(figure, {31, 0}, 4001, huge), "sem mais espaço");
}

TEST(StepText, FixedBufferBoundsTheText) {
    TDescribedFigure figure;
    std::vector<int16_t> codes(25, 67);
    char buffer[32];
    std::memset(buffer, '#', sizeof buffer);
    StepText(figure, buffer, 20, codes); // no limit: the buffer is one
    EXPECT_EQ(Cp1252ToUtf8(buffer), "sem mais espaço");
    // The byte just past the stated size must keep its filler, which shows that nothing was
    // written beyond it.
    EXPECT_EQ(buffer[20], '#');
    std::memset(buffer, '#', sizeof buffer);
    // The smaller of buffer size and limit decides: size 10 leaves 9 characters and the
    // terminator.
    StepText(figure, buffer, 10, codes, 30); // a limit beyond the buffer
    EXPECT_EQ(Cp1252ToUtf8(buffer), "sem mais ");
    EXPECT_EQ(buffer[10], '#');
    codes.resize(19);
    StepText(figure, buffer, 20, codes);
    EXPECT_EQ(std::string(buffer), std::string(19, 'C'));

    // No buffer: nothing happens.
    StepText(figure, static_cast<std::string*>(nullptr), codes);
    StepText(figure, nullptr, 20, codes);
    StepText(figure, buffer, 0, codes);
    // The text of the previous call is still there, so a size of 0 writes nothing, not even a
    // terminator.
    EXPECT_EQ(std::string(buffer), std::string(19, 'C'));
}

TEST(StepText, StyleTextAlone) {
    TDescribedFigure figure;
    SetStyle(figure.step, 3, 5, 1, 0);
    std::string out = "old";
    StyleText(figure, &out, 3);
    EXPECT_EQ(Cp1252ToUtf8(out), "(cor kiwi, espessura 1, estilo sólido)");
    // A style that doesn't fit in refs clears the output instead of leaving the earlier note in
    // it.
    StyleText(figure, &out, 38);
    EXPECT_EQ(out, "");
    StyleText(figure, nullptr, 3);
}

// The history listing renders every step at every listing replay.
TEST(StepText, RenderingAgainAllocatesNothing) {
    TDescribedFigure figure;
    for (const char* label : {"A", "B", "C", "D", "E", "F", "G", "A_1", "B'"})
        figure.AddPoint(label, 1.25, -3);
    figure.parameters.back() = 0.5;
    figure.step.SetTexts("3", "45", "1,2,3,4");
    SetStyle(figure.step, 3, 4, 2, 1);
    figure.step.refs[0] = 1;
    figure.step.refs[1] = 2;
    const std::vector<std::vector<int16_t>> templates = {
        {4, 3, 32, 61, 32, 5, 201, 32, 30, 3},
        {25, 7, 5, 32, 61, 32, 5, 221, 32, 32, 2, 32, 40, 1, 41, 42, 10, 11},
        {9, 32, 5, 171, 32, 24, 32, 27, 32, 26, 32, 31, 0, 17, 28, 29, 21, 3, 22, 4},
        {4, 7877},
        std::vector<int16_t>(StepTextWorkChars + 10, 65),
    };
    const Real record[] = {7.5};
    // Both outputs live outside the lambda, so every pass reuses the room the string gained during
    // the warm-up. A string made inside it would allocate again for each long text.
    std::string out;
    char line[256];
    // Each template goes through the string output with and without a limit and through the fixed
    // buffer. The last two templates overrun the work text, so the path to the message is counted
    // too.
    auto run = [&] {
        for (const auto& codes : templates) {
            StepText(figure, &out, codes, 0, record);
            StepText(figure, &out, codes, 40, record);
            StepText(figure, line, sizeof line, codes, 0, record);
            StyleText(figure, &out, 3);
        }
    };
    run(); // warm-up: the string grows, the string table fills
    kvtest::StartCountingAllocations();
    for (int i = 0; i < 50; ++i)
        run();
    EXPECT_EQ(kvtest::StopCountingAllocations(), 0);
}

} // namespace
} // namespace kv
