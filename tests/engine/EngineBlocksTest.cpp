// The engine's document blocks against the golden images of tools/golden_engine.py:
// read field by field, written back byte for byte, and damaged copies refused or
// opened with safe values.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "engine/io/EngineBlocks.h"
#include "support/Files.h"
#include "support/Mutate.h"

using namespace kv;
using kvtest::Bytes;

namespace {

// Passed along with each golden file name, so the images and the script that belongs to them stay
// paired in one place.
constexpr const char* BlocksGoldenScript = "tools/golden_engine.py";

Bytes GoldenBlock(const std::string& name) {
    return kvtest::DataFile("blocks/" + name, BlocksGoldenScript);
}

// The look the golden default block was written with.
TGraphLook GoldenLook() {
    TGraphLook look;
    look.gridColour = 0;
    look.backgroundColour = 1;
    look.font.height = -12;
    look.font.weight = 400;
    look.font.outPrecision = 3;
    look.font.clipPrecision = 2;
    look.font.quality = 1;
    look.font.pitchAndFamily = 18;
    look.font.SetFace("Times New Roman");
    look.fontPointSize = 9;
    // This colour is not stored in the graph block. After a read it can only come from the
    // defaults, which the field-by-field graph test checks at its end.
    look.fontColour = 0x00123456;
    look.zoomFactor = 1.01L;
    // Width -1 leaves the print size to the scale below, 50/127. A block with both width and scale
    // in use counts as damaged and gets this layout back.
    look.printLayout.width = -1;
    look.printLayout.left = 0.75L;
    look.printLayout.top = 1.25L;
    look.printLayout.scale = 50.0L / 127;
    look.printLayout.frame = 1;
    return look;
}

// With these numbers the default window comes out at x = 1024 / 2 = 512 and width = 3 * 512 / 4 =
// 384. Changing them also changes the expected bytes of the default block.
TScreenInfo GoldenScreen() {
    TScreenInfo screen;
    screen.width = 1024;
    screen.height = 768;
    screen.captionMenuHeight = 30;
    return screen;
}

// Plays two parts: it is the block a never-opened graph window saves, and it is the set of values
// a reader takes for fields it has to repair. A repaired field can therefore be compared directly
// with this result.
TGraphSettings GoldenDefaults() {
    return MakeGraphSettings(GoldenLook(), DefaultGraphPlacement(GoldenScreen()));
}

// Uses EXPECT rather than ASSERT because gtest's fatal assertions need a function returning void.
// A failed write is reported and the bytes written so far still go back to the caller, whose
// comparison then fails too.
Bytes WrittenHistory(const std::vector<TStep>& steps) {
    TBinaryWriter w;
    EXPECT_TRUE(WriteHistoryBlock(w, steps));
    return w.Data();
}

// --- history ---------------------------------------------------------------------------

TEST(EngineBlocksHistory, GoldenStepsReadFieldByFieldAndWriteBackByteForByte) {
    Bytes file = GoldenBlock("history.bin");
    TBinaryReader r(file);
    std::vector<TStep> steps;
    ASSERT_EQ(ReadHistoryBlock(r, &steps), 0);
    EXPECT_TRUE(r.AtEnd());
    ASSERT_EQ(steps.size(), 3u);

    EXPECT_EQ(steps[0].type, 111);
    EXPECT_EQ(steps[0].refs[3], 4);
    EXPECT_EQ(steps[0].refs[6], -1);
    EXPECT_EQ(steps[0].lastSegment, 0);
    EXPECT_EQ(steps[0].GetText(), "");

    EXPECT_EQ(steps[1].type, 101);
    // Reals are compared exactly, not within a tolerance. The L suffix matters: 1.0 / 3 computed
    // in double and then widened is a different number wherever long double is the wider type, and
    // the write-back would differ as well.
    EXPECT_EQ(steps[1].reals[0], 1.0L / 3);
    EXPECT_EQ(steps[1].reals[1], -2.5L);
    EXPECT_EQ(steps[1].reals[2], 7.0L / 1024);
    EXPECT_EQ(steps[1].variant, 1);
    EXPECT_EQ(steps[1].lastPoint, 2);
    EXPECT_EQ(steps[1].GetText(), "[SIN](#)*AB+01234567890123456789012345678901234567890123456789");

    EXPECT_EQ(steps[2].type, 92);
    EXPECT_EQ(steps[2].reals[5], 1e20L);
    EXPECT_EQ(steps[2].FieldText(0), "ABC");
    EXPECT_EQ(steps[2].FieldText(2), "1/2");
    EXPECT_EQ(steps[2].lastCircle, 0);
    for (size_t i = 0; i < steps.size(); ++i) {
        // The number always equals the index after a read, whatever the file holds, and the link
        // stays null because the list lives in the vector.
        EXPECT_EQ(steps[i].number, static_cast<int16_t>(i));
        EXPECT_EQ(steps[i].next, nullptr);
    }

    EXPECT_EQ(WrittenHistory(steps), file);
}

TEST(EngineBlocksHistory, EmptyHistoryIsTwoZeroBytes) {
    EXPECT_EQ(WrittenHistory({}), GoldenBlock("history_empty.bin"));
    Bytes file = GoldenBlock("history_empty.bin");
    TBinaryReader r(file);
    // Starts with two steps so that an empty result proves the reader replaces the old list
    // instead of appending to it or leaving it alone.
    std::vector<TStep> steps(2);
    ASSERT_EQ(ReadHistoryBlock(r, &steps), 0);
    EXPECT_TRUE(steps.empty());
}

TEST(EngineBlocksHistory, NegativeCountReadsNothing) {
    // The first two bytes are the count, 0xffff, which is -1 as a signed 16-bit number. The third
    // byte belongs to whatever follows and must stay unread, hence the position of 2 below. A
    // negative count is treated as an empty list, not as damage.
    Bytes file = {0xff, 0xff, 0x12};
    TBinaryReader r(file);
    std::vector<TStep> steps(1);
    ASSERT_EQ(ReadHistoryBlock(r, &steps), 0);
    EXPECT_TRUE(steps.empty());
    EXPECT_EQ(r.Position(), 2u);
}

// Undo and the initial-history mark count on numbers 0, 1, 2 ... in list order.
TEST(EngineBlocksHistory, StoredNumbersAreRenumberedInListOrder) {
    Bytes file = GoldenBlock("history_numbers.bin"); // numbers 5, 9, -1
    TBinaryReader r(file);
    std::vector<TStep> steps;
    ASSERT_EQ(ReadHistoryBlock(r, &steps), 0);
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_EQ(steps[0].number, 0);
    EXPECT_EQ(steps[1].number, 1);
    EXPECT_EQ(steps[2].number, 2);
    // Apart from the numbers the steps are the golden ones.
    EXPECT_EQ(WrittenHistory(steps), GoldenBlock("history.bin"));
}

// The writer ignores the number fields and stores each step's index. The list is passed as const,
// so callers need not renumber after inserting or removing steps before they save.
TEST(EngineBlocksHistory, WriterNumbersStepsByTheirPlace) {
    std::vector<TStep> steps(2);
    steps[0].number = 40;
    steps[1].number = -1;
    Bytes out = WrittenHistory(steps);
    // Two bytes of count, then one record of StepBytes per step. The number is the first field of
    // a record, low byte first, so step 0 has it at offsets 2 and 3 and step 1 at 2 + StepBytes
    // and 3 + StepBytes.
    ASSERT_EQ(out.size(), 2 + 2 * StepBytes);
    EXPECT_EQ(out[2], 0);
    EXPECT_EQ(out[3], 0);
    EXPECT_EQ(out[2 + StepBytes], 1);
    EXPECT_EQ(out[3 + StepBytes], 0);
}

// --- user functions ----------------------------------------------------------------------

TEST(EngineBlocksUserFunctions, GoldenListReadsAndWritesBackByteForByte) {
    Bytes file = GoldenBlock("user_functions.bin");
    TBinaryReader r(file);
    std::vector<TUserFunc> functions;
    // Starts at -1 so that the 0 expected below must have been set by the reader.
    int skipped = -1;
    ASSERT_EQ(ReadUserFunctionBlock(r, &functions, &skipped), 0);
    EXPECT_TRUE(r.AtEnd());
    EXPECT_EQ(skipped, 0);
    ASSERT_EQ(functions.size(), 3u);
    EXPECT_EQ(functions[0].Name(), "F");
    EXPECT_EQ(functions[0].Body(), "X*X+1");
    EXPECT_EQ(functions[1].Name(), "DIST_2");
    EXPECT_EQ(functions[1].Body(), "[SQRT](X)+[F](X)-3.5");
    EXPECT_EQ(functions[2].Name(), "MAX9");
    EXPECT_EQ(functions[2].Body(), "[ABS](X)\xe3"); // the stored pi sign

    TBinaryWriter w;
    ASSERT_TRUE(WriteUserFunctionBlock(w, functions));
    EXPECT_EQ(w.Data(), file);
}

TEST(EngineBlocksUserFunctions, BadNamesAndBodiesAreSkippedAndCounted) {
    Bytes file = GoldenBlock("user_functions_bad.bin");
    TBinaryReader r(file);
    std::vector<TUserFunc> functions;
    int skipped = 0;
    // A record with a bad name or body does not fail the read: the code stays 0 and the loss is
    // reported only through the skipped count. The block holds seven records here, two kept and
    // five skipped, and the kept ones stay in file order.
    ASSERT_EQ(ReadUserFunctionBlock(r, &functions, &skipped), 0);
    EXPECT_TRUE(r.AtEnd()) << "skipped records still belong to the block";
    EXPECT_EQ(skipped, 5);
    ASSERT_EQ(functions.size(), 2u);
    EXPECT_EQ(functions[0].Name(), "F");
    EXPECT_EQ(functions[1].Name(), "OK_1");
    EXPECT_EQ(CodeCannotUnderstand, 1);
}

TEST(EngineBlocksUserFunctions, NameAndBodyRules) {
    // Nine characters is the longest name accepted and ten is refused. Letters of either case,
    // digits and the underscore pass; empty names, spaces, operators, brackets and the byte 0xc9
    // do not.
    struct Case {
        const char* name;
        bool valid;
    } names[] = {{"F", true},    {"DIST_2", true}, {"abc", true}, {"123456789", true}, {"", false},
                 {"A B", false}, {"A-B", false},   {"A(", false}, {"\xc9", false},     {"1234567890", false}};
    for (const Case& c : names)
        EXPECT_EQ(IsValidUserFunctionName(c.name), c.valid) << c.name;

    // Going through a string_view leaves out the literal's closing zero, which is not a valid body
    // byte and is tested as refused below. Taking each character as unsigned char keeps bytes
    // above 127 from turning negative.
    for (unsigned char c : std::string_view("AZaz09 *+,-/:^\"'_()<>.#$%&?@[]|"))
        EXPECT_TRUE(IsUserFunctionBodyByte(c)) << int(c);
    // Being above 127 is not enough to be accepted: these four bytes pass, while neighbours such
    // as 233 and 255 are refused in the next loop. 227 is the 0xe3 at the end of the golden MAX9
    // body.
    for (int c : {227, 232, 251, 253})
        EXPECT_TRUE(IsUserFunctionBodyByte(static_cast<unsigned char>(c))) << c;
    for (int c :
         {0, 1, 19, 31, int('='), int('!'), int(';'), int('{'), int('~'), int('\\'), 128, 180, 181, 233, 255})
        EXPECT_FALSE(IsUserFunctionBodyByte(static_cast<unsigned char>(c))) << c;
}

// --- graph settings ------------------------------------------------------------------

TEST(EngineBlocksGraph, GoldenBlockReadsFieldByFieldAndWritesBackByteForByte) {
    Bytes file = GoldenBlock("graph.bin");
    TBinaryReader r(file);
    TGraphSettings s;
    int repaired = -1;
    ASSERT_EQ(ReadGraphSettingsBlock(r, GoldenDefaults(), &s, &repaired), 0);
    EXPECT_TRUE(r.AtEnd());
    EXPECT_EQ(repaired, 0);

    EXPECT_EQ(s.gridFlags, 15 | 64);
    EXPECT_EQ(s.tickLabelFlags, 3);
    EXPECT_EQ(s.gridColour, 7);
    EXPECT_EQ(s.markerMode, 4);
    // The file holds the interval less one, so 0.5 is stored as -0.5 and 1.25 as 0.25. Reader and
    // writer must apply opposite shifts or the write-back below breaks.
    EXPECT_EQ(s.tickIntervalX, 0.5L); // stored minus 1
    EXPECT_EQ(s.tickIntervalY, 1.25L);
    EXPECT_EQ(s.placement.x, 512);
    EXPECT_EQ(s.placement.y, 190);
    EXPECT_EQ(s.placement.width, 384);
    EXPECT_EQ(s.placement.height, 384);
    EXPECT_EQ(s.cornerMode, 0);
    EXPECT_EQ(s.horizontalChoice, 1);
    EXPECT_EQ(s.verticalChoice, 0);
    EXPECT_EQ(s.xmin, -4.5L);
    EXPECT_EQ(s.xmax, 5.5L);
    EXPECT_EQ(s.ymin, -0.25L);
    EXPECT_EQ(s.ymax, 7.75L);
    // Centre, half sizes and aspect are fields of their own but agree with the corners in this
    // block: (-4.5 + 5.5) / 2 = 0.5, (-0.25 + 7.75) / 2 = 3.75, half sizes 10 / 2 = 5 and 8 / 2 =
    // 4, aspect 5 / 4 = 1.25.
    EXPECT_EQ(s.centre.x, 0.5L);
    EXPECT_EQ(s.centre.y, 3.75L);
    EXPECT_EQ(s.halfWidth, 5);
    EXPECT_EQ(s.halfHeight, 4);
    EXPECT_EQ(s.aspect, 1.25L);
    EXPECT_EQ(s.font.Face(), "Times New Roman");
    EXPECT_EQ(s.fontPointSize, 9);
    EXPECT_EQ(s.backgroundColour, 1);
    EXPECT_EQ(s.zoomFactor, 1.01L);
    EXPECT_EQ(s.printLayout.width, -1);
    EXPECT_EQ(s.printLayout.left, 0.75L);
    EXPECT_EQ(s.printLayout.scale, 50.0L / 127);
    EXPECT_EQ(s.printLayout.frame, 1);
    EXPECT_EQ(s.traceStored, 1);
    EXPECT_EQ(s.trace.control, 2);
    EXPECT_EQ(s.trace.tracedPoint, 5);
    EXPECT_EQ(s.trace.steps, 200);
    EXPECT_EQ(s.trace.Colour(), 4);
    EXPECT_EQ(s.trace.Width(), 2);
    EXPECT_EQ(s.trace.start, -0.5L);
    EXPECT_EQ(s.measurementsStored, 1);
    ASSERT_EQ(s.measurements.size(), 2u);
    EXPECT_EQ(s.measurements[0].Text(), "AB");
    EXPECT_EQ(s.measurements[0].attachment, AttachViewFrame);
    EXPECT_EQ(s.measurements[1].Text(), "[ANG](ABC)");
    EXPECT_EQ(s.measurements[1].font.escapement, 900);
    EXPECT_EQ(s.measurements[1].yBottom, -1.0L / 3);
    EXPECT_EQ(s.measurements[1].displayForm, 2);
    // Not part of the block: the window's own.
    EXPECT_EQ(s.fontColour, GoldenLook().fontColour);

    TBinaryWriter w;
    WriteGraphSettingsBlock(w, s);
    EXPECT_EQ(w.Data(), file) << "first difference at " << kvtest::FirstDifference(w.Data(), file);
}

// The shown byte sits at offset 176 of a 179-byte text record, and the records begin at offset
// 392. For two texts that gives file offsets 568 and 747. The reader sets the field to 1 whatever
// the byte says.
TEST(EngineBlocksGraph, MeasurementTextsAreReadShown) {
    Bytes file = GoldenBlock("graph.bin");
    // Both texts hidden in the file.
    for (size_t at : {392 + 176, 392 + 179 + 176})
        file[at] = 0;
    TBinaryReader r(file);
    TGraphSettings s;
    ASSERT_EQ(ReadGraphSettingsBlock(r, GoldenDefaults(), &s), 0);
    ASSERT_EQ(s.measurements.size(), 2u);
    EXPECT_EQ(s.measurements[0].shown, 1);
    EXPECT_EQ(s.measurements[1].shown, 1);
}

// A document whose graph window was never opened saves the initial values.
TEST(EngineBlocksGraph, InitialSettingsWriteTheDefaultBlock) {
    TBinaryWriter w;
    WriteGraphSettingsBlock(w, GoldenDefaults());
    Bytes file = GoldenBlock("graph_default.bin");
    EXPECT_EQ(w.Data(), file) << "first difference at " << kvtest::FirstDifference(w.Data(), file);
}

TEST(EngineBlocksGraph, DefaultPlacementFollowsTheScreen) {
    TWinPlacement p = DefaultGraphPlacement(GoldenScreen());
    EXPECT_EQ(p.x, 512);
    EXPECT_EQ(p.y, 190);
    EXPECT_EQ(p.width, 384);
    EXPECT_EQ(p.height, 384);
    // Same screen height as the golden screen but a caption and menu 11 higher, 41 against 30,
    // which moves y down by the same 11, from 190 to 201. The odd width checks the rounding: 1366
    // / 2 = 683.
    TScreenInfo odd{1366, 768, 41};
    p = DefaultGraphPlacement(odd);
    EXPECT_EQ(p.x, 683);
    EXPECT_EQ(p.y, 201);
    EXPECT_EQ(p.width, 512); // 3 * 683 / 4 in whole numbers
}

// The borrowed defaults: grid colour from colour slot 10, background from slot 0, the
// first font record with its size and colour.
TEST(EngineBlocksGraph, LookComesFromTheConstructionWindow) {
    TFontSlots fonts;
    TColorSlots colors;
    // Gives each slot its own value, index plus 3, so a colour taken from the wrong slot is
    // noticed: slot 10 must yield 13 and slot 0 must yield 3. The second font and point size serve
    // the same end.
    for (int i = 0; i < ColorSlotCount; ++i)
        colors.indices[static_cast<size_t>(i)] = static_cast<int16_t>(i + 3);
    fonts.logFonts[0].SetFace("Arial");
    fonts.logFonts[1].SetFace("Symbol");
    fonts.pointSizes = {14, 10};
    fonts.colors[0] = 0x0000ff00;
    TPrintLayout layout;
    layout.left = 2;
    TGraphLook look = GraphLookOf(fonts, colors, 1.5L, layout);
    EXPECT_EQ(look.gridColour, 13);
    EXPECT_EQ(look.backgroundColour, 3);
    EXPECT_EQ(look.font.Face(), "Arial");
    EXPECT_EQ(look.fontPointSize, 14);
    EXPECT_EQ(look.fontColour, 0x0000ff00u);
    EXPECT_EQ(look.zoomFactor, 1.5L);
    EXPECT_EQ(look.printLayout.left, 2);
}

// The reset receives a look but no screen, so it has nothing to compute a new placement from and
// leaves the window where the user put it. Marker mode and texts return to their initial state and
// the reset mark is set.
TEST(EngineBlocksGraph, ResetKeepsThePlacementAndDropsTheTexts) {
    TGraphSettings s = GoldenDefaults();
    s.placement.x = 7;
    s.markerMode = 3;
    s.measurements.resize(2);
    s.resetMark = 0;
    ResetGraphSettings(&s, GoldenLook());
    EXPECT_EQ(s.placement.x, 7);
    EXPECT_EQ(s.markerMode, 0);
    EXPECT_TRUE(s.measurements.empty());
    EXPECT_EQ(s.resetMark, 1);
    EXPECT_EQ(s.backgroundColour, 1);
}

// Values that would hang the tick loop, divide by zero or index outside a list take
// their defaults; everything else of the block is kept and the figure still opens.
TEST(EngineBlocksGraph, HostileValuesTakeTheirDefaults) {
    Bytes file = GoldenBlock("graph_hostile.bin");
    TBinaryReader r(file);
    TGraphSettings d = GoldenDefaults();
    TGraphSettings s;
    int repaired = 0;
    ASSERT_EQ(ReadGraphSettingsBlock(r, d, &s, &repaired), 0);
    EXPECT_TRUE(r.AtEnd());
    // Repairs are counted by group, not by field: the four corners count once, and so do the two
    // plotted choices. With grid colour, marker mode, two tick intervals, placement, corner mode,
    // half width, aspect, background, zoom, print layout and trace that makes 14.
    EXPECT_EQ(repaired, 14);
    EXPECT_EQ(s.gridColour, d.gridColour); // 25: beyond the palette
    EXPECT_EQ(s.markerMode, 0);            // 6
    EXPECT_EQ(s.tickIntervalX, 1);         // 0
    EXPECT_EQ(s.tickIntervalY, 1);         // -3
    EXPECT_EQ(s.placement.width, 384);     // 0 wide
    EXPECT_EQ(s.cornerMode, 1);            // 2
    EXPECT_EQ(s.xmin, -5);                 // collapsed x range
    EXPECT_EQ(s.ymax, 5);                  // the corners go together
    EXPECT_EQ(s.halfWidth, 5);             // 0
    // Repairs do not spread to related fields. The half height keeps the file's 4 and the centre
    // its 3.75 although the corners went back to their defaults; nothing is recomputed from the
    // repaired values.
    EXPECT_EQ(s.halfHeight, 4);            // kept
    EXPECT_EQ(s.aspect, 1);                // -1
    EXPECT_EQ(s.backgroundColour, 1);      // -1
    EXPECT_EQ(s.zoomFactor, d.zoomFactor); // 1
    EXPECT_EQ(s.printLayout.width, -1);    // width and scale both in use
    EXPECT_EQ(s.traceStored, 0);           // its control point 9000 does not exist
    EXPECT_EQ(s.horizontalChoice, 0);      // 2 of two texts
    EXPECT_EQ(s.verticalChoice, 1);
    // Kept.
    EXPECT_EQ(s.gridFlags, 15 | 64);
    EXPECT_EQ(s.centre.y, 3.75L);
    EXPECT_EQ(s.measurements.size(), 2u);
}

TEST(EngineBlocksGraph, RealsThatAreNoNumbersTakeTheirDefaults) {
    Bytes file = GoldenBlock("graph_nan.bin");
    TBinaryReader r(file);
    TGraphSettings s;
    int repaired = 0;
    ASSERT_EQ(ReadGraphSettingsBlock(r, GoldenDefaults(), &s, &repaired), 0);
    EXPECT_EQ(repaired, 4);
    EXPECT_EQ(s.tickIntervalX, 1);
    EXPECT_EQ(s.tickIntervalY, 1.25L);
    EXPECT_EQ(s.centre.x, 0);
    EXPECT_EQ(s.centre.y, 0);
    EXPECT_EQ(s.halfHeight, 5);
    // 1.01 is the value in both the golden block and the defaults, so this line holds whether the
    // zoom factor was kept or replaced.
    EXPECT_EQ(s.zoomFactor, 1.01L);
}

// The choices are indexes into the list of texts. Choice 3 is the last valid one of four, so
// nothing changes and the result is false; with three texts it is out of range, the pair becomes 0
// and 1, and the result is true.
TEST(EngineBlocksGraph, PlottedPairFitsTheSeededList) {
    TGraphSettings s;
    s.horizontalChoice = 3;
    s.verticalChoice = 1;
    EXPECT_FALSE(FitPlottedPair(&s, 4));
    EXPECT_EQ(s.horizontalChoice, 3);
    EXPECT_TRUE(FitPlottedPair(&s, 3));
    EXPECT_EQ(s.horizontalChoice, 0);
    EXPECT_EQ(s.verticalChoice, 1);
}

// Link slots carry whatever memory held when the file was written: ignored when read,
// written as zero.
TEST(EngineBlocksBody, LinkSlotsInTheFileAreIgnored) {
    // Each offset picks a record after the first. History: count, one step, then 274 bytes in.
    // Functions: count, two records, then 71. Graph: 392 + 179 + 170 = 741, inside the second text
    // record.
    struct Case {
        const char* file;
        size_t link; // offset of one record's link slot
    } cases[] = {{"history.bin", 2 + StepBytes + 274},
                 {"user_functions.bin", 2 + 2 * UserFuncBytes + 71},
                 {"graph.bin", 392 + 179 + 170}};
    for (const Case& c : cases) {
        const Bytes golden = GoldenBlock(c.file);
        Bytes file = golden;
        for (size_t i = 0; i < 4; ++i)
            file[c.link + i] = static_cast<uint8_t>(0xde - i);
        TBinaryReader r(file);
        TBinaryWriter w;
        // The first letter of the file name selects the reader, with graph as the fallback, so a
        // new entry has to keep to these initials.
        if (c.file[0] == 'h') {
            std::vector<TStep> steps;
            ASSERT_EQ(ReadHistoryBlock(r, &steps), 0);
            WriteHistoryBlock(w, steps);
        } else if (c.file[0] == 'u') {
            std::vector<TUserFunc> functions;
            ASSERT_EQ(ReadUserFunctionBlock(r, &functions), 0);
            WriteUserFunctionBlock(w, functions);
        } else {
            TGraphSettings s;
            ASSERT_EQ(ReadGraphSettingsBlock(r, GoldenDefaults(), &s), 0);
            WriteGraphSettingsBlock(w, s);
        }
        EXPECT_EQ(w.Data(), golden) << c.file;
    }
}

// The blocks follow each other in a document body: each reader stops at its end.
TEST(EngineBlocksBody, BlocksReadOneAfterAnother) {
    Bytes file = GoldenBlock("body.bin");
    TBinaryReader r(file);
    std::vector<TStep> steps;
    std::vector<TUserFunc> functions;
    TGraphSettings graph;
    ASSERT_EQ(ReadHistoryBlock(r, &steps), 0);
    ASSERT_EQ(ReadUserFunctionBlock(r, &functions), 0);
    ASSERT_EQ(ReadGraphSettingsBlock(r, GoldenDefaults(), &graph), 0);
    EXPECT_TRUE(r.AtEnd());
    EXPECT_EQ(steps.size(), 3u);
    EXPECT_EQ(functions.size(), 3u);
    EXPECT_EQ(graph.measurements.size(), 2u);
}

// --- refused blocks ---------------------------------------------------------------------

enum class TBlock { History, Functions, Graph };

// Fills the outputs with recognisable values before reading, then tells through untouched whether
// they survived. This catches a reader that fills its outputs while parsing instead of only after
// the whole block has proved valid. The counters take part too, so a refused read must not report
// skips or repairs.
uint16_t ReadInto(TBlock block, const Bytes& file, bool* untouched) {
    TBinaryReader r(file);
    uint16_t code = 0;
    switch (block) {
    case TBlock::History: {
        std::vector<TStep> steps(1);
        steps[0].type = 777;
        code = ReadHistoryBlock(r, &steps);
        *untouched = steps.size() == 1 && steps[0].type == 777;
        break;
    }
    case TBlock::Functions: {
        std::vector<TUserFunc> functions(1);
        functions[0].SetName("OLD");
        int skipped = 99;
        code = ReadUserFunctionBlock(r, &functions, &skipped);
        *untouched = functions.size() == 1 && functions[0].Name() == "OLD" && skipped == 99;
        break;
    }
    case TBlock::Graph: {
        TGraphSettings s;
        s.markerMode = 5;
        int repaired = 99;
        code = ReadGraphSettingsBlock(r, GoldenDefaults(), &s, &repaired);
        *untouched = s.markerMode == 5 && s.measurements.empty() && repaired == 99;
        break;
    }
    }
    return code;
}

// Marks the line between refusing and repairing. Missing bytes, counts larger than the data and
// texts without an end refuse the block. A NaN refuses a history, whereas in a graph block it is
// replaced by a default.
TEST(EngineBlocksRefused, DamagedBlocksAreRefusedWith11AndChangeNothing) {
    struct Case {
        const char* file;
        TBlock block;
    } cases[] = {
        {"history_short.bin", TBlock::History},
        {"history_count_beyond.bin", TBlock::History},
        {"history_nan.bin", TBlock::History},
        {"history_unterminated.bin", TBlock::History},
        {"user_functions_short.bin", TBlock::Functions},
        {"user_functions_unterminated.bin", TBlock::Functions},
        {"graph_short.bin", TBlock::Graph},
        {"graph_labels_beyond.bin", TBlock::Graph},
        {"graph_label_unterminated.bin", TBlock::Graph},
        {"graph_face_unterminated.bin", TBlock::Graph},
    };
    for (const Case& c : cases) {
        bool untouched = false;
        EXPECT_EQ(ReadInto(c.block, GoldenBlock(c.file), &untouched), CodeCannotOpen) << c.file;
        EXPECT_TRUE(untouched) << c.file;
    }
}

TEST(EngineBlocksRefused, EveryCutOfAValidBlockIsRefused) {
    struct Case {
        const char* file;
        TBlock block;
    } cases[] = {{"history.bin", TBlock::History},
                 {"user_functions.bin", TBlock::Functions},
                 {"graph.bin", TBlock::Graph}};
    for (const Case& c : cases) {
        Bytes file = GoldenBlock(c.file);
        // Runs from an empty file up to one byte short of the full block. Even zero bytes are
        // refused, since an empty list still needs its two-byte count. ASSERT stops at the first
        // failing length, which the message names.
        for (size_t n = 0; n < file.size(); ++n) {
            bool untouched = false;
            Bytes cut(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(n));
            ASSERT_EQ(ReadInto(c.block, cut, &untouched), CodeCannotOpen) << c.file << " cut at " << n;
            ASSERT_TRUE(untouched);
        }
    }
}

TEST(EngineBlocksRefused, ListsBeyondACountAreNotWritten) {
    // One more than a signed 16-bit count can hold; stored in two bytes, 32768 would read as
    // -32768. The writer has to check before its first byte, so that a refusal leaves the output
    // empty and the same writer can be used again below.
    std::vector<TUserFunc> functions(32768);
    TBinaryWriter w;
    EXPECT_FALSE(WriteUserFunctionBlock(w, functions));
    EXPECT_EQ(w.Size(), 0u);
    functions.pop_back();
    EXPECT_TRUE(WriteUserFunctionBlock(w, functions));
    EXPECT_EQ(w.Size(), 2 + 32767 * UserFuncBytes);
}

// Damaged copies of every valid block: 0 with sound values, or 11 with nothing
// changed; never a sanitizer report.
TEST(EngineBlocksRefused, MutatedBlocksOpenSoundOrAreRefused) {
    // A fixed seed makes a failing round repeatable. The generator runs on across all files, so
    // reordering the list or changing the number of rounds gives the later files different damage.
    std::mt19937 rng(20261214);
    const char* files[] = {"history.bin", "user_functions.bin", "graph.bin", "graph_default.bin"};
    int refused = 0, opened = 0;
    for (const char* name : files) {
        const Bytes valid = GoldenBlock(name);
        for (int round = 0; round < 1500; ++round) {
            Bytes file = kvtest::Mutate(valid, rng);
            TBinaryReader r(file);
            uint16_t code = 0;
            if (name[0] == 'h') {
                std::vector<TStep> steps;
                code = ReadHistoryBlock(r, &steps);
                for (size_t i = 0; i < steps.size(); ++i)
                    ASSERT_EQ(steps[i].number, static_cast<int16_t>(i));
            } else if (name[0] == 'u') {
                std::vector<TUserFunc> functions;
                code = ReadUserFunctionBlock(r, &functions);
                // Whatever the damage, a function that reaches the list satisfies the name and
                // body rules, because records breaking them are skipped during the read.
                for (const TUserFunc& f : functions) {
                    ASSERT_TRUE(IsValidUserFunctionName(f.Name()));
                    for (char c : f.Body())
                        ASSERT_TRUE(IsUserFunctionBodyByte(static_cast<unsigned char>(c)));
                }
            } else {
                TGraphSettings s;
                code = ReadGraphSettingsBlock(r, GoldenDefaults(), &s);
                // The bounds hold only for an opened block. On a refusal the settings are still
                // the freshly constructed ones, which this test makes no claim about.
                if (code == 0) {
                    ASSERT_GT(s.tickIntervalX, 0);
                    ASSERT_GT(s.tickIntervalY, 0);
                    ASSERT_GT(s.halfWidth, 0);
                    ASSERT_GT(s.halfHeight, 0);
                    ASSERT_GT(s.aspect, 0);
                    ASSERT_GT(s.zoomFactor, 1);
                    ASSERT_LT(s.xmin, s.xmax);
                    ASSERT_LT(s.ymin, s.ymax);
                    // The ordered comparisons above already fail on a NaN, since any such
                    // comparison with it is false. The centre has no range to be compared with, so
                    // it needs an explicit check.
                    ASSERT_TRUE(std::isfinite(s.centre.x) && std::isfinite(s.centre.y));
                    ASSERT_GE(s.markerMode, -1);
                    ASSERT_LE(s.markerMode, 5);
                    ASSERT_GE(s.horizontalChoice, 0);
                    ASSERT_GE(s.verticalChoice, 0);
                    // With fewer than two texts the default pair 0 and 1 may point past the list,
                    // so the upper bound is checked only when both choices can exist.
                    if (s.measurements.size() >= 2) {
                        ASSERT_LT(static_cast<size_t>(s.horizontalChoice), s.measurements.size());
                        ASSERT_LT(static_cast<size_t>(s.verticalChoice), s.measurements.size());
                    }
                    ASSERT_TRUE(s.gridColour >= 0 && s.gridColour < PaletteColorCount);
                    ASSERT_TRUE(s.backgroundColour >= 0 && s.backgroundColour < PaletteColorCount);
                }
            }
            ASSERT_TRUE(code == 0 || code == CodeCannotOpen);
            (code == 0 ? opened : refused)++;
        }
    }
    // Guards against an empty test: if the damage were always refused, or never, one of the two
    // paths above would go unexercised without any other sign.
    EXPECT_GT(refused, 0);
    EXPECT_GT(opened, 0);
}

} // namespace
