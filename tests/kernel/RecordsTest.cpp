/*
 * Checks the kernel's fixed-size binary records against golden files and exercises the operations
 * of the record types in memory. A record built in code goes through CheckGolden, which writes it,
 * compares the bytes with the fixture, reads the fixture back and writes the result once more. The
 * refusal tests take the same fixtures, spoil a few bytes at fixed offsets and pass them to Reads,
 * which turns a typed ReadRecord call into a plain yes or no. Those offsets and several expected
 * values depend on the golden contents, so a change to a builder or a layout has to be carried
 * through the fixtures and the offset tables together.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "kernel/Records.h"
#include "support/Files.h"

using namespace kv;

namespace {

using kvtest::Bytes;
using kvtest::FirstDifference;

Bytes Fixture(const std::string& name) {
    return kvtest::DataFile("records/" + name, "tools/golden_records.py");
}

// A fresh writer for each call makes the result start at the record's first byte, so indices into
// it are offsets within the record.
template <class R> Bytes Write(const R& record) {
    TBinaryWriter w;
    WriteRecord(w, record);
    return w.Data();
}

// Our writer must produce the independent writer's bytes from the same values, and
// the bytes must read back and write out unchanged.
template <class R> R CheckGolden(const R& built, const std::string& name, size_t size) {
    Bytes golden = Fixture(name);
    // The checks in this function are EXPECT_ and not ASSERT_, because an ASSERT_ macro returns
    // without a value and this function has to return an R. The work therefore goes on after a
    // failure, and the caller may get a record that was not fully read.
    EXPECT_EQ(golden.size(), size) << name;
    Bytes ours = Write(built);
    EXPECT_EQ(ours.size(), size) << name;
    EXPECT_TRUE(ours == golden) << name << ": first difference at offset " << FirstDifference(ours, golden);
    R read;
    TBinaryReader r(golden);
    EXPECT_TRUE(ReadRecord(r, &read)) << name;
    // AtEnd catches a reader that consumes fewer bytes than the record has, which a successful
    // ReadRecord alone would not show.
    EXPECT_TRUE(r.Ok() && r.AtEnd()) << name;
    // Written from the record that was read, not from the built one, so a field that the reader
    // drops or alters shows up as a difference from the fixture.
    Bytes again = Write(read);
    EXPECT_TRUE(again == golden) << name << ": rewritten, first difference at "
                                 << FirstDifference(again, golden);
    return read;
}

// R cannot be deduced from the bytes, so callers name it: Reads<TStep> is then an ordinary
// function that fits std::function<bool(const Bytes&)> in the tables below.
template <class R> bool Reads(const Bytes& bytes) {
    R record;
    TBinaryReader r(bytes);
    bool ok = ReadRecord(r, &record);
    // The return value and the reader's own state must agree for refused input as well as for
    // accepted input, since callers may test either one.
    EXPECT_EQ(ok, r.Ok());
    return ok;
}

// Overwrites two bytes, low byte first: 7878 is 0x1EC6 and is stored as C6 1E, -2 is stored as FE
// FF. There is no range check, so at + 1 must lie inside b.
void PutI16(Bytes& b, size_t at, int16_t v) {
    b[at] = static_cast<uint8_t>(v);
    b[at + 1] = static_cast<uint8_t>(static_cast<uint16_t>(v) >> 8);
}

// With 40 characters to a field, 95 characters split into 40, 40 and 15. The alphabet has 26
// letters, so the second field starts with 'O' and the third with 'C', and a cut at the wrong
// place changes the text.
const std::string StepText95 = [] {
    std::string s;
    for (int i = 0; i < 95; ++i)
        s += static_cast<char>('A' + i % 26);
    return s;
}();

// The longest text the 123-byte area holds together with its closing zero. It runs across the
// places where the separate fields would otherwise end.
const std::string StepText122 = [] {
    std::string s;
    for (int i = 0; i < 122; ++i)
        s += static_cast<char>('0' + i % 10);
    return s;
}();

TStep GoldenSplitStep() {
    // A third and Pi80 have no exact short form, so a reader or writer that narrowed them on the
    // way would fail the byte comparison and the exact EXPECT_EQ on reals[2].
    TStep s(42, {}, {1.0L / 3, -2.5L, Pi80, 1e-16L, 0, 1739274941520500992.0L});
    s.number = 7;
    // Slots 0, 5, 10 and so on get -1; the others get a value of their own, such as 103 in slot 1
    // and 217 in slot 39, so exchanged or shifted slots are noticed.
    for (int i = 0; i < StepRefCount; ++i)
        s.refs[i] = static_cast<int16_t>(i % 5 ? 100 + 3 * i : -1);
    s.lastPoint = 12;
    s.lastSegment = 3;
    s.lastCircle = -1;
    s.variant = 1;
    s.SetText(StepText95);
    return s;
}

TTextLabel GoldenTextLabel() {
    TTextLabel t;
    t.number = 2;
    t.transparent = 1;
    // The hex escape ends after E1 because 'r' is not a hexadecimal digit. A following letter from
    // a to f would be taken into the escape.
    t.SetText("\xE1rea = [A]"); // Windows-1252, as the files hold it
    t.colour = 0x00FF8000;
    t.xLeft = -1.5L;
    t.xRight = 1.75L;
    t.yBottom = 1.0L / 3;
    t.yTop = Pi80;
    t.font.height = -16;
    t.font.escapement = 450;
    t.font.orientation = 450;
    t.font.weight = 700;
    t.font.italic = 1;
    t.font.outPrecision = 3;
    t.font.clipPrecision = 2;
    t.font.quality = 1;
    t.font.pitchAndFamily = 34;
    std::strcpy(t.font.faceName, "Arial");
    t.pointSize = 12;
    t.attachment = 5;
    t.shown = 1;
    t.displayForm = 3;
    return t;
}

TConic5Node GoldenConic5() {
    TConic5Node n;
    // Has to come first: it resets the points, colour, kind, shape, coefficients and rotation, and
    // would wipe the values set below.
    InitConic5Node(&n);
    // Distinct and out of order, so that neither the default 0 to 4 nor a sorted list could pass
    // for them.
    const int16_t points[5] = {3, 1, 4, 15, 9};
    std::copy(points, points + 5, n.points);
    n.colour = 4;
    n.kind = 0;
    n.shape[0] = TVec2(0, 0);
    n.shape[1] = TVec2(2, 0);
    n.shape[2] = TVec2(0, 1);
    n.shape[3] = TVec2(-1.0L / 3, Pi80);
    const Real coefficients[6] = {1, 0, 4, 0, 0, -4};
    std::copy(coefficients, coefficients + 6, n.coefficients);
    n.rotation = 0.523598775598298873077107230546583814L; // pi/6
    return n;
}

} // namespace

// --- golden images ------------------------------------------------------------------------

TEST(RecordsGolden, Step) {
    TStep read = CheckGolden(GoldenSplitStep(), "step_split.bin", StepBytes);
    EXPECT_EQ(read.GetText(), StepText95);
    EXPECT_EQ(read.reals[2], Pi80);
    EXPECT_EQ(read.refs[39], 100 + 3 * 39);
    // The link is not restored from the file; a step that has been read stands alone until someone
    // links it.
    EXPECT_EQ(read.next, nullptr);

    // One text of 122 characters written straight through the three fields.
    TStep straight(301);
    // Copied straight into the area because SetText cuts at 3 * 40 = 120 characters. The count of
    // 123 takes in the closing zero.
    std::memcpy(straight.textArea, StepText122.c_str(), 123);
    read = CheckGolden(straight, "step_straight.bin", StepBytes);
    EXPECT_EQ(read.GetText(), StepText122);
    EXPECT_EQ(read.number, -1);
}

TEST(RecordsGolden, PointRecords) {
    TPointAttr a(2678, 1, PointMarkDiagonalCross);
    a.boxLeft = -5;
    a.boxTop = -12;
    a.boxWidth = 17;
    a.boxHeight = 14;
    a.offsetX = 3;
    a.offsetY = -4;
    TPointAttr ra = CheckGolden(a, "point_attr.bin", PointAttrBytes);
    EXPECT_EQ(ra.mark, PointMarkDiagonalCross);
    EXPECT_EQ(ra.offsetY, -4);

    // A parent on a hypercycle is stored as a base plus its index: 10000 + 3 gives the 10003
    // checked below.
    TPointDef d(2, ParentHypercycleBase + 3, 7, -1, 5);
    d.parameter = 0.1L;
    TPointDef rd = CheckGolden(d, "point_def.bin", PointDefBytes);
    // Exact equality is intended. 0.1L is rounded to the precision of Real, so a stored value with
    // fewer bits would not compare equal.
    EXPECT_EQ(rd.parameter, 0.1L);
    EXPECT_EQ(rd.parent, 10003);
}

TEST(RecordsGolden, LinesCirclesFaces) {
    TSegmentRec s(5, 9, 3, 2, 1);
    // Builds the list 5, 9, 2, 11: point 2 goes in behind the second entry and 11 behind the
    // third. The golden bytes depend on this, so a failed insertion ends the test here.
    ASSERT_EQ(s.InsertPoint(2, 2), 2);
    ASSERT_EQ(s.InsertPoint(11, 3), 3);
    s.extendedLast = 1;
    TSegmentRec rs = CheckGolden(s, "segment.bin", SegmentRecBytes);
    EXPECT_EQ(rs.LastPoint(), 11);

    TCircleRec c(4, 1, 2, 3, 90.5L);
    c.work = TVec2(1.25L, -3.0L / 7);
    SetPenAttr(&c.pen, 5, 1, 2);
    TCircleRec rc = CheckGolden(c, "circle.bin", CircleRecBytes);
    EXPECT_EQ(rc.arcAngle, 90.5L);
    EXPECT_EQ(rc.work.y, -3.0L / 7);

    TFaceRec f;
    const int16_t v[3] = {7, 8, 9};
    // Comes before the colour and transparency, because SetVertices resets them to 1 and 0.
    ASSERT_TRUE(f.SetVertices(3, v));
    f.colour = 12;
    SetPenAttr(&f.pen, 0, 1, 0);
    f.transparent = 1;
    CheckGolden(f, "face.bin", FaceRecBytes);

    TSurfaceRec u(3, 10, 11, -1, -1, 1.5L, 1.047197551196597746154214461093167628L, 0, -2);
    u.fillColour = 6;
    SetPenAttr(&u.pen, 2, 1, 0);
    u.frame[0] = TVec3(1, 0, 0);
    u.frame[1] = TVec3(0, 0.5L, 0);
    u.frame[2] = TVec3(0, 0, -1);
    u.CutPoints[0] = 20;
    u.CutPoints[1] = 21;
    u.CutPoints[2] = 22;
    TSurfaceRec ru = CheckGolden(u, "surface.bin", SurfaceRecBytes);
    EXPECT_EQ(ru.frame[2].z, -1);
    // Never set in this test: 151 is the constructor's default, so this shows that the default is
    // stored and comes back.
    EXPECT_EQ(ru.ConicStepCount, 151);
}

TEST(RecordsGolden, DocumentLists) {
    TTextLabel rt = CheckGolden(GoldenTextLabel(), "text_label.bin", TextLabelBytes);
    EXPECT_EQ(rt.Text(), "\xE1rea = [A]");
    EXPECT_STREQ(rt.font.faceName, "Arial");
    EXPECT_EQ(rt.font.escapement, 450);
    EXPECT_EQ(rt.yTop, Pi80);

    // Three points are set and PointCount finds three, which relies on a new region having its
    // remaining slots at -1, the end mark of the list.
    TFillRegion f;
    f.number = 1;
    f.points[0] = 0;
    f.points[1] = 3;
    f.points[2] = 5;
    f.colour = 7;
    f.hatch = 4;
    TFillRegion rf = CheckGolden(f, "fill_region.bin", FillRegionBytes);
    EXPECT_EQ(rf.PointCount(), 3);

    TUserFunc u;
    u.SetBody("X*X+1");
    u.SetName("F");
    TUserFunc ru = CheckGolden(u, "user_func.bin", UserFuncBytes);
    EXPECT_EQ(ru.Body(), "X*X+1");
    EXPECT_EQ(ru.Name(), "F");

    // The last two arguments, colour 4 and width 2, share one 16-bit word as colour + 256 * width,
    // here 516. Colour() and Width() take it apart again.
    TTrace t(TraceKindPath, false, 12, 3, -1.5L, 2.25L, 100, 4, 2);
    TTrace rtr = CheckGolden(t, "trace.bin", TraceBytes);
    EXPECT_EQ(rtr.Colour(), 4);
    EXPECT_EQ(rtr.Width(), 2);
    EXPECT_EQ(rtr.end, 2.25L);

    TConic5Node rn = CheckGolden(GoldenConic5(), "conic5.bin", Conic5NodeBytes);
    EXPECT_EQ(rn.shape[3].y, Pi80);
}

// --- decisions on field meanings --------------------------------------------------------

TEST(RecordsLayout, PointMarkAtOffsetThree) {
    // The checks below pin the position and the numbers of the marks. Files store these numbers,
    // so renumbering the constants would change the meaning of existing files.
    Bytes b = Write(TPointAttr(1, 1, PointMarkUprightCross));
    ASSERT_EQ(b.size(), PointAttrBytes);
    EXPECT_EQ(b[3], 4);
    EXPECT_EQ(b[4], 0);
    EXPECT_EQ(PointMarkNone, 0);
    EXPECT_EQ(PointMarkFilledDot, 1);
    EXPECT_EQ(PointMarkColourDot, 2);
    EXPECT_EQ(PointMarkDiagonalCross, 3);
}

TEST(RecordsLayout, PointGroups) {
    EXPECT_EQ(TPointDef().group, PointGroupFree);
    EXPECT_EQ(PointGroupFree, 0);
    EXPECT_EQ(PointGroupFixed, -1);
    // A fixed constructed point and a step group read back as stored.
    for (int16_t group : {int16_t{-1}, int16_t{0}, int16_t{17}}) {
        // The -1 in the parent and reference slots means that nothing is named there and is
        // accepted on reading, so group is the one value that varies.
        TPointDef d(group, -1, -1, -1, -1);
        TPointDef back;
        Bytes b = Write(d);
        TBinaryReader r(b);
        ASSERT_TRUE(ReadRecord(r, &back));
        EXPECT_EQ(back.group, group);
    }
}

TEST(RecordsLayout, CircleCurvedByteFollowsShown) {
    // An angle of 360 sets the full-circle byte, while curved is cleared by hand. The three flags
    // then read 1, 1, 0, which tells shown and curved apart.
    TCircleRec c(0, 1, -1, -1, 360);
    c.curved = 0; // degenerated into a line
    Bytes b = Write(c);
    ASSERT_EQ(b.size(), CircleRecBytes);
    EXPECT_EQ(b[104], 1); // full circle
    EXPECT_EQ(b[115], 1); // shown
    EXPECT_EQ(b[116], 0); // curved
    // curved does not depend on the arc being complete: a 90-degree arc starts with it set too.
    EXPECT_EQ(TCircleRec(0, 1, -1, -1, 90).curved, 1);
}

// --- refused and tolerated file contents ---------------------------------------------------

TEST(RecordsRead, CorruptCountsIndicesAndTextsAreRefused) {
    // One way to spoil one fixture. spoil edits a private copy of the bytes, reads names the
    // record type to try, and what is the message if the spoiled bytes are still accepted.
    struct Case {
        const char* file;
        std::function<void(Bytes&)> spoil;
        std::function<bool(const Bytes&)> reads;
        const char* what;
    };
    // Returns a spoiler that stores v at the given offset. The inner lambda must capture by value,
    // since it runs long after at and v have gone out of scope.
    auto i16 = [](size_t at, int16_t v) { return [=](Bytes& b) { PutI16(b, at, v); }; };
    auto fill = [](size_t from, size_t n, uint8_t v) {
        return [=](Bytes& b) { std::fill(b.begin() + from, b.begin() + from + n, v); };
    };
    // Offsets count from the start of the record. The step's text area covers bytes 151 to 273, so
    // replacing byte 273 removes the last closing zero. Setting bytes 92 and 93 to 0xff makes the
    // exponent of a ten-byte real all ones, which is not a number. A fill region has 101 point
    // slots from byte 2, then the circle at 204, the colour at 206 and the hatch at 208. In the
    // trace, 25 + 256 puts 25 in the colour byte and 1 in the width byte.
    const Case cases[] = {
        {"step_split.bin", fill(151, 123, 'x'), Reads<TStep>, "step text runs through the area"},
        {"step_straight.bin", fill(273, 1, 'x'), Reads<TStep>, "123-character step text"},
        {"step_split.bin", fill(92, 2, 0xff), Reads<TStep>, "step real not a number"},
        {"point_attr.bin", i16(0, 7878), Reads<TPointAttr>, "label code too high"},
        {"point_attr.bin", i16(0, -2), Reads<TPointAttr>, "label code negative"},
        {"point_def.bin", i16(2, 9001), Reads<TPointDef>, "parent line index"},
        {"point_def.bin", i16(2, 10026), Reads<TPointDef>, "parent hypercycle"},
        {"point_def.bin", i16(2, 20026), Reads<TPointDef>, "parent horocycle"},
        {"point_def.bin", i16(4, 1001), Reads<TPointDef>, "second parent"},
        {"point_def.bin", i16(6, 7878), Reads<TPointDef>, "polygon / reference point"},
        {"point_def.bin", i16(8, -2), Reads<TPointDef>, "second reference point"},
        {"segment.bin", i16(0, 51), Reads<TSegmentRec>, "segment count"},
        {"segment.bin", i16(0, -1), Reads<TSegmentRec>, "segment count negative"},
        {"segment.bin", i16(8, -1), Reads<TSegmentRec>, "listed point missing"},
        {"circle.bin", i16(0, 51), Reads<TCircleRec>, "circle count"},
        {"circle.bin", i16(2, 7878), Reads<TCircleRec>, "circle centre"},
        {"face.bin", i16(0, 25), Reads<TFaceRec>, "face count"},
        {"face.bin", i16(3, 7878), Reads<TFaceRec>, "face vertex"},
        {"surface.bin", i16(0, 17), Reads<TSurfaceRec>, "surface kind"},
        {"surface.bin", i16(2, 5), Reads<TSurfaceRec>, "defining-point count"},
        {"surface.bin", i16(6, 7878), Reads<TSurfaceRec>, "defining point"},
        {"text_label.bin", fill(3, 61, 'x'), Reads<TTextLabel>, "label text of 61 characters"},
        {"text_label.bin", fill(136, 32, 'x'), Reads<TTextLabel>, "font name without its zero"},
        {"text_label.bin", i16(174, -3), Reads<TTextLabel>, "attachment below -2"},
        {"text_label.bin", i16(174, 7878), Reads<TTextLabel>, "attachment past the points"},
        {"fill_region.bin", i16(208, 7), Reads<TFillRegion>, "hatch"},
        {"fill_region.bin", i16(206, 25), Reads<TFillRegion>, "fill colour"},
        {"fill_region.bin", i16(204, 1001), Reads<TFillRegion>, "fill circle"},
        {"fill_region.bin", fill(2, 202, 0), Reads<TFillRegion>, "polygon without its -1"},
        {"fill_region.bin", i16(4, 7878), Reads<TFillRegion>, "polygon point"},
        {"fill_region.bin", i16(4, -5), Reads<TFillRegion>, "polygon point negative"},
        // A circle's region is held to the same list as a polygon's.
        {"fill_region.bin",
         [](Bytes& b) { PutI16(b, 204, 3), std::fill(b.begin() + 2, b.begin() + 204, 0x7f); },
         Reads<TFillRegion>, "circle region with 101 points past the tables"},
        {"fill_region.bin", [](Bytes& b) { PutI16(b, 204, 3), std::fill(b.begin() + 2, b.begin() + 204, 0); },
         Reads<TFillRegion>, "circle region without its -1"},
        {"fill_region.bin", [](Bytes& b) { PutI16(b, 204, 3), PutI16(b, 4, 7878); }, Reads<TFillRegion>,
         "circle region naming a point past the tables"},
        {"user_func.bin", fill(0, 61, 'X'), Reads<TUserFunc>, "function body of 61"},
        {"user_func.bin", fill(61, 10, 'F'), Reads<TUserFunc>, "function name of 10"},
        {"trace.bin", i16(2, 4), Reads<TTrace>, "trace kind"},
        {"trace.bin", i16(5, 7878), Reads<TTrace>, "control point"},
        {"trace.bin", [](Bytes& b) { b[4] = 1, PutI16(b, 5, 6); }, Reads<TTrace>, "control variable"},
        {"trace.bin", i16(9, -1), Reads<TTrace>, "step count"},
        {"trace.bin", i16(11, 25 + 256), Reads<TTrace>, "trace colour"},
        {"trace.bin", i16(7, -1), Reads<TTrace>, "traced point"},
        {"conic5.bin", i16(8, 7878), Reads<TConic5Node>, "conic point"},
        {"conic5.bin", i16(10, 25), Reads<TConic5Node>, "conic colour"},
    };
    for (const Case& c : cases) {
        // Loaded anew for each case, so that damage from one case cannot cause the refusal in the
        // next.
        Bytes b = Fixture(c.file);
        // The untouched fixture must be accepted first; otherwise the refusal below would say
        // nothing about the spoiled bytes.
        ASSERT_TRUE(c.reads(b)) << c.file;
        c.spoil(b);
        EXPECT_FALSE(c.reads(b)) << c.what;
    }
}

// One missing byte at the end must be enough for a refusal, even where the tail carries no
// information, as in the conic, whose bytes from 264 on are ignored but still have to be present.
TEST(RecordsRead, ShortInputFailsForEveryRecord) {
    const std::vector<std::pair<const char*, std::function<bool(const Bytes&)>>> files = {
        {"step_split.bin", Reads<TStep>},
        {"point_attr.bin", Reads<TPointAttr>},
        {"point_def.bin", Reads<TPointDef>},
        {"segment.bin", Reads<TSegmentRec>},
        {"circle.bin", Reads<TCircleRec>},
        {"face.bin", Reads<TFaceRec>},
        {"surface.bin", Reads<TSurfaceRec>},
        {"text_label.bin", Reads<TTextLabel>},
        {"fill_region.bin", Reads<TFillRegion>},
        {"user_func.bin", Reads<TUserFunc>},
        {"trace.bin", Reads<TTrace>},
        {"conic5.bin", Reads<TConic5Node>},
    };
    for (const auto& [file, reads] : files) {
        Bytes b = Fixture(file);
        b.pop_back();
        EXPECT_FALSE(reads(b)) << file;
    }
}

TEST(RecordsRead, HarmlessOddValuesAreAccepted) {
    // A trace with no steps draws one position.
    Bytes trace = Fixture("trace.bin");
    // Zero is the lowest accepted step count; the table of corrupt values above has -1 refused at
    // the same offset.
    PutI16(trace, 9, 0);
    EXPECT_TRUE(Reads<TTrace>(trace));
    // Kinds 2 and 3 do not use the traced point.
    PutI16(trace, 2, TraceKindFigure);
    // The same -1 is refused while the trace has its golden kind, so the check depends on the kind
    // set just before. The step count of 0 from above is still in place.
    PutI16(trace, 7, -1);
    EXPECT_TRUE(Reads<TTrace>(trace));

    // A circle's region with a sound list, empty or not, and a list of exactly 100 points.
    Bytes region = Fixture("fill_region.bin");
    // Naming circle 3 turns the golden polygon into a circle's region, and its list 0, 3, 5, -1
    // stays as it was.
    PutI16(region, 204, 3);
    EXPECT_TRUE(Reads<TFillRegion>(region));
    // An end mark in the first slot makes the list empty.
    PutI16(region, 2, -1);
    EXPECT_TRUE(Reads<TFillRegion>(region));
    // Fills bytes 2 to 201 with the points 0 to 99. The slot at byte 202 keeps the -1 of the
    // fixture, without which the list would be refused.
    for (int i = 0; i < FillRegionMaxPoints; ++i)
        PutI16(region, 2 + 2 * size_t(i), int16_t(i));
    EXPECT_TRUE(Reads<TFillRegion>(region));

    // A point's parameter that is not a number reads as 0 instead of refusing the file.
    Bytes def = Fixture("point_def.bin");
    // The parameter starts at byte 10 and runs to the end of the record. With each byte 0xff it is
    // not a number, which refuses a step but not a point definition.
    std::fill(def.begin() + 10, def.end(), 0xff);
    TPointDef d;
    TBinaryReader r(def);
    ASSERT_TRUE(ReadRecord(r, &d));
    EXPECT_EQ(d.parameter, 0);

    // The conic's computed and circle bytes and every link slot carry nothing.
    Bytes conic = Fixture("conic5.bin");
    std::fill(conic.begin() + 264, conic.end(), 0xab);
    TConic5Node n;
    TBinaryReader rc(conic);
    ASSERT_TRUE(ReadRecord(rc, &n));
    EXPECT_EQ(n.computed, 0);
    EXPECT_EQ(n.next, nullptr);
    // Equal to the untouched fixture, so the writer puts its own fixed contents into these bytes
    // and the 0xab filling is not carried along.
    EXPECT_TRUE(Write(n) == Fixture("conic5.bin"));

    Bytes label = Fixture("text_label.bin");
    // These four bytes are the link slot, directly in front of the attachment at 174.
    std::fill(label.begin() + 170, label.begin() + 174, 0xcd);
    TTextLabel t;
    TBinaryReader rt(label);
    ASSERT_TRUE(ReadRecord(rt, &t));
    EXPECT_EQ(t.next, nullptr);
    EXPECT_TRUE(Write(t) == Fixture("text_label.bin"));
}

// --- construction step ---------------------------------------------------------------------

TEST(Step, NewStep) {
    TStep s(17, {1, 2, 3, 4, 5, 6}, {0.5L, 1, 2, 3, 4, 5});
    EXPECT_EQ(s.number, -1);
    EXPECT_EQ(s.type, 17);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(s.refs[i], i + 1);
    for (int i = 6; i < StepRefCount; ++i)
        EXPECT_EQ(s.refs[i], -1) << i;
    EXPECT_EQ(s.reals[0], 0.5L);
    EXPECT_EQ(s.lastPoint, -1);
    EXPECT_EQ(s.lastSegment, -1);
    EXPECT_EQ(s.lastCircle, -1);
    EXPECT_EQ(s.variant, 0);
    EXPECT_EQ(s.GetText(), "");
    EXPECT_EQ(s.next, nullptr);
    // Shorter lists are allowed: missing references become -1 and missing reals 0.
    TStep partial(3, {9});
    EXPECT_EQ(partial.refs[0], 9);
    EXPECT_EQ(partial.refs[1], -1);
    EXPECT_EQ(partial.reals[5], 0);
}

TEST(Step, Texts) {
    TStep s(1);
    s.SetText(StepText95);
    EXPECT_EQ(s.GetText(), StepText95);
    EXPECT_EQ(s.FieldText(0), StepText95.substr(0, 40));
    EXPECT_EQ(s.FieldText(2), StepText95.substr(80));

    std::string long130(130, 'Q');
    // SetText spreads a text over the three fields and drops what does not fit: 130 characters
    // leave 3 * 40 = 120.
    s.SetText(long130);
    EXPECT_EQ(s.GetText(), std::string(120, 'Q'));

    // No stale tail: a shorter text after a longer one leaves nothing behind.
    s.SetText("AB");
    EXPECT_EQ(s.GetText(), "AB");
    for (int i = 2; i < StepTextAreaBytes; ++i)
        EXPECT_EQ(s.textArea[i], 0) << i;

    // SetTexts fills the fields one by one, and GetText joins them without a separator, so "1+1"
    // and "30" run together as "1+130".
    s.SetTexts("1+1", "30", "[SIN](X)");
    EXPECT_EQ(s.FieldText(1), "30");
    EXPECT_EQ(s.GetText(), "1+130[SIN](X)");
    // Unlike SetText, SetTexts does not spill into the next field: 50 characters are cut to 40.
    s.SetTexts(std::string(50, 'a'), "", "");
    EXPECT_EQ(s.GetText(), std::string(40, 'a'));

    // A field read up to its zero only: bytes after it do not count.
    s.SetText("ABC");
    s.textArea[10] = 'Z';
    EXPECT_EQ(s.GetText(), "ABC");

    char buffer[StepTextBufferBytes];
    std::memcpy(s.textArea, StepText122.c_str(), 123);
    // This form fills the caller's buffer, which needs room for the closing zero, and returns the
    // length without it.
    EXPECT_EQ(s.GetText(buffer), 122);
    EXPECT_EQ(std::string(buffer), StepText122);
}

TEST(Step, StyleTriple) {
    TStep s(11);
    TPenAttr pen;
    SetPenAttr(&pen, 0, 1, 0);
    // The three pen values go into consecutive reference slots, each one lower than its value
    // here: (0, 1, 0) is stored as (-1, 0, -1). A slot left at -1 therefore reads as 0, and
    // GetStyle adds the one back.
    ASSERT_TRUE(s.SetStyle(3, pen));
    EXPECT_EQ(s.refs[3], -1);
    EXPECT_EQ(s.refs[4], 0);
    EXPECT_EQ(s.refs[5], -1);
    TPenAttr back = s.GetStyle(3);
    EXPECT_EQ(back.colour, 0);
    EXPECT_EQ(back.width, 1);
    EXPECT_EQ(back.style, 0);
    // The triple needs three slots, so 37 is the last valid start: it uses 37, 38 and 39, while 38
    // would reach past the end.
    EXPECT_TRUE(s.SetStyle(37, pen));
    EXPECT_FALSE(s.SetStyle(38, pen));
    EXPECT_FALSE(s.SetStyle(-1, pen));
}

TEST(Step, CopyAndList) {
    TStep a = GoldenSplitStep();
    TStep b(5), c(6);
    a.next = &b;
    b.next = &c;
    EXPECT_EQ(LastStep(&a), &c);
    EXPECT_EQ(LastStep(&c), &c);
    // The cast gives the null a pointer type. An empty list has no last step, and the result is
    // null again.
    EXPECT_EQ(LastStep(static_cast<TStep*>(nullptr)), nullptr);

    TStep copy;
    // Copies the contents but not the link, so the copy does not become a second head of a's list.
    copy.CopyFrom(a);
    EXPECT_EQ(copy.next, nullptr);
    // With both links null, a difference in the bytes could come only from the contents.
    a.next = nullptr;
    EXPECT_TRUE(Write(copy) == Write(a));
}

// --- points, lines, circles, faces, surfaces -----------------------------------------------

TEST(PointDef, SetKeepsTheParameter) {
    TPointDef d(0, 3, -1, 4, 9);
    d.parameter = 0.25L;
    // Replaces the group and the four indices together and leaves the parameter alone, so a caller
    // that wants a new parameter must set it separately.
    d.Set(-1, 5, 2, -1, -1);
    EXPECT_EQ(d.parameter, 0.25L);
    EXPECT_EQ(d.group, -1);
    EXPECT_EQ(d.parent, 5);
    EXPECT_EQ(d.secondParent, 2);
}

TEST(SegmentRec, Operations) {
    TSegmentRec s(10, 20, 1, 2, 3);
    EXPECT_EQ(s.count, 2);
    EXPECT_EQ(s.shown, 1);
    EXPECT_EQ(s.extendedFirst + s.extendedLast, 0);
    EXPECT_EQ(s.pen.style, 3);
    EXPECT_EQ(s.LastPoint(), 20);
    // The second argument is how many entries stay in front, and the result is the new index or
    // -1. From 10, 20 the list becomes 10, 15, 20 and then 5, 10, 15, 20.
    EXPECT_EQ(s.InsertPoint(15, 1), 1); // after the first listed point
    EXPECT_EQ(s.InsertPoint(5, 0), 0);  // in front
    EXPECT_EQ(s.InsertPoint(7, 9), -1); // there is no ninth point
    EXPECT_EQ(s.IndexOf(5), 0);
    EXPECT_EQ(s.IndexOf(15), 2);
    EXPECT_EQ(s.IndexOf(99), -1);
    // RemovePoint answers 0 for a point that is not listed, -1 for a removal and 1 when it
    // refuses, as it does below for a line with just two points.
    EXPECT_EQ(s.RemovePoint(99), 0);
    EXPECT_EQ(s.RemovePoint(15), -1);
    EXPECT_EQ(s.count, 3);
    EXPECT_EQ(s.points[2], 20);

    TSegmentRec two(1, 2, 0, 0, 0);
    EXPECT_EQ(two.RemovePoint(1), 1);
    EXPECT_EQ(two.count, 2);
    EXPECT_EQ(two.points[0], 1);

    TSegmentRec other(20, 5, 0, 0, 0);
    // The order does not matter: 5, 10, 20 and 20, 5 share two points.
    EXPECT_EQ(s.CountShared(other), 2);
    EXPECT_EQ(s.CountShared(two), 0);
    TSegmentRec one(10, 30, 0, 0, 0);
    EXPECT_EQ(s.CountShared(one), 1);

    // A full line refuses instead of writing past its record.
    TSegmentRec full(0, 1, 0, 0, 0);
    // Starts with two points and appends at the end each time, so count reaches MaxPointsOnSegment
    // exactly when the loop ends.
    for (int16_t p = 2; p < MaxPointsOnSegment; ++p) {
        int at = full.count;
        ASSERT_EQ(full.InsertPoint(p, at), at);
    }
    ASSERT_EQ(full.count, MaxPointsOnSegment);
    // Comparing the whole written record shows that the refused insertion changed neither the
    // count nor a point nor a flag.
    Bytes before = Write(full);
    EXPECT_EQ(full.InsertPoint(99, 10), -1);
    EXPECT_TRUE(Write(full) == before);
}

TEST(SegmentRec, FirstTwoCommon) {
    const int16_t a[] = {4, 8, 15, 16, 23};
    const int16_t b[] = {16, 15, 4};
    int16_t out[2] = {-7, -7};
    // The result follows the order of the first list and stops at two: 4, 15 and 16 are shared,
    // and 4 and 15 are returned although the second list begins with 16.
    EXPECT_EQ(FirstTwoCommon(a, 5, b, 3, out), 2);
    EXPECT_EQ(out[0], 4);
    EXPECT_EQ(out[1], 15);
    const int16_t c[] = {8};
    // The marker shows that with a single match the second output slot is not written, so callers
    // must go by the returned count.
    out[1] = -7;
    EXPECT_EQ(FirstTwoCommon(a, 5, c, 1, out), 1);
    EXPECT_EQ(out[0], 8);
    EXPECT_EQ(out[1], -7);
    EXPECT_EQ(FirstTwoCommon(a, 5, c, 0, out), 0);
}

TEST(CircleRec, Operations) {
    TCircleRec c(0, 1, -1, 2, 360);
    EXPECT_EQ(c.count, 3); // the last defining point that is not -1
    EXPECT_EQ(c.full, 1);
    EXPECT_EQ(c.shown, 1);
    EXPECT_EQ(c.work.x, 0);
    EXPECT_EQ(c.pen.colour + c.pen.width + c.pen.style, 0);
    EXPECT_EQ(TCircleRec(0, 1, -1, -1, 0).count, 1);

    // This is 0.00001 short of 360 and does not count as full, while the next angle, 0.000009
    // short, does. The sign of the angle makes no difference.
    c.SetArcAngle(359.99999L);
    EXPECT_EQ(c.full, 0);
    c.SetArcAngle(-359.999991L);
    EXPECT_EQ(c.full, 1);

    // Positions on a circle count from 1, not from 0 as on a segment, and the gap at position 2 is
    // counted.
    EXPECT_EQ(c.IndexOf(2), 3);
    EXPECT_EQ(c.IndexOf(9), -1);
    EXPECT_EQ(c.RemovePoint(9), 0);
    // Here -1 is looked up like any other entry: removing it closes the gap, and point 2 moves
    // from position 3 to position 2.
    EXPECT_EQ(c.RemovePoint(-1), -1);
    EXPECT_EQ(c.count, 2);
    EXPECT_EQ(c.IndexOf(2), 2);

    TCircleRec single(0, 5, -1, -1, 90);
    // The last remaining point cannot be removed. The answer 1 stands for this refusal, as it does
    // for segments.
    EXPECT_EQ(single.RemovePoint(5), 1);
    EXPECT_EQ(single.count, 1);

    for (int16_t p = 2; p <= MaxPointsOnCircle; ++p)
        ASSERT_EQ(single.AddPoint(p), 1);
    ASSERT_EQ(single.count, MaxPointsOnCircle);
    EXPECT_EQ(single.AddPoint(99), 0);
    EXPECT_EQ(single.count, MaxPointsOnCircle);
    EXPECT_EQ(single.IndexOf(99), -1);
}

TEST(FaceRec, Operations) {
    TFaceRec f;
    const int16_t v[3] = {4, 5, 6};
    f.colour = 9;
    f.transparent = 1;
    // Closes the outline by repeating the first vertex behind the last, fills the remaining slots
    // with -1 and resets the appearance, which is why the colour and transparency set above are
    // gone.
    ASSERT_TRUE(f.SetVertices(3, v));
    EXPECT_EQ(f.vertices[3], f.vertices[0]);
    for (int i = 4; i < FaceSlots; ++i)
        EXPECT_EQ(f.vertices[i], -1);
    EXPECT_EQ(f.shown, 1);
    EXPECT_EQ(f.colour, 1);
    EXPECT_EQ(f.transparent, 0);
    EXPECT_EQ(f.IndexOf(6), 2);
    EXPECT_EQ(f.IndexOf(7), -1);

    // Four consecutive points from 10 on: 10, 11, 12, 13, closed with 10 again.
    ASSERT_TRUE(f.SetVertexRange(4, 10));
    EXPECT_EQ(f.vertices[3], 13);
    EXPECT_EQ(f.vertices[4], 10);
    ASSERT_TRUE(f.SetVertices6(2, 1, 2, -1, -1, -1, -1));
    EXPECT_EQ(f.vertices[2], 1);
    EXPECT_EQ(f.vertices[3], -1);

    // Full faces refuse more vertices and keep what they had.
    int16_t many[25];
    for (int i = 0; i < 25; ++i)
        many[i] = static_cast<int16_t>(i);
    // Twenty-four is the most a face takes, because the repeated first vertex needs slot 24.
    ASSERT_TRUE(f.SetVertices(24, many));
    EXPECT_EQ(f.vertices[24], 0);
    Bytes before = Write(f);
    EXPECT_FALSE(f.SetVertices(25, many));
    EXPECT_FALSE(f.SetVertexRange(25, 0));
    EXPECT_FALSE(f.SetVertices6(7, 1, 2, 3, 4, 5, 6));
    EXPECT_TRUE(Write(f) == before);
}

TEST(FaceRec, SameVertexSet) {
    std::vector<uint8_t> map(MaxPoints, 0);
    TFaceRec a, b, c;
    const int16_t va[] = {1, 2, 3}, vb[] = {3, 1, 2}, vc[] = {1, 2, 4};
    a.SetVertices(3, va);
    b.SetVertices(3, vb);
    c.SetVertices(3, vc);
    EXPECT_TRUE(a.SameVertexSet(b, map));
    // The map is indexed by point number and is not cleared by SameVertexSet. Without this the
    // marks left by the first comparison would be mixed into the next.
    std::fill(map.begin(), map.end(), 0);
    EXPECT_FALSE(a.SameVertexSet(c, map));
    // The map is the caller's: marks from an earlier comparison stay.
    EXPECT_EQ(map[1] + map[2] + map[3], 3);
    // With 4 already marked, the set 1, 2, 4 passes for 1, 2, 3. A caller that reuses a map
    // without clearing it gets this answer.
    map[4] = 1;
    EXPECT_TRUE(a.SameVertexSet(c, map));
    TFaceRec d;
    // Both of its vertices belong to a, but the numbers of vertices differ, so the faces are not
    // equal.
    d.SetVertices(2, va);
    EXPECT_FALSE(a.SameVertexSet(d, map));
}

TEST(SurfaceRec, Constructor) {
    struct Case {
        int16_t kind, classWord, cutPoints;
        bool solid;
    } cases[] = {
        {0, 1, 4, true},   {1, 1, 4, true},   {2, 1, 4, true},   {3, 1, 3, true},   {6, 2, 2, true},
        {7, 1, 0, false},  {9, 3, 0, false},  {10, 1, 0, false}, {11, 2, 2, false}, {12, 3, 2, false},
        {13, 1, 2, false}, {14, 1, 0, false}, {16, 1, 0, false},
    };
    for (const Case& c : cases) {
        // The points are 4, -1, 6, -1 and definingCount is 2: it counts the entries that are not
        // -1, unlike a circle's count, which is the position of the last one.
        TSurfaceRec s(c.kind, 4, -1, 6, -1, 1, 2, 3, 4);
        EXPECT_EQ(s.classWord, c.classWord) << c.kind;
        EXPECT_EQ(s.CutPointCount, c.cutPoints) << c.kind;
        EXPECT_EQ(IsSolidSurfaceKind(s), c.solid) << c.kind;
        EXPECT_EQ(s.definingCount, 2);
        EXPECT_EQ(s.ConicArcMode, 1);
        EXPECT_EQ(s.ConicStepCount, 151);
        EXPECT_EQ(s.CutOutlineFlag, 0);
        EXPECT_EQ(s.fillColour, 1);
        EXPECT_EQ(s.transparent, 0);
        EXPECT_EQ(s.inUse + s.shown, 2);
        EXPECT_EQ(s.params[3], 4);
    }
    TSurfaceRec blank;
    EXPECT_EQ(blank.frame[1].y, 0);
    EXPECT_EQ(blank.inUse, 0);
}

TEST(SmallRecords, ModelCurveCircleSizeTraceList) {
    TModelCurve m;
    EXPECT_EQ(m.kind, 0);
    EXPECT_EQ(m.points[2].y, 0);
    EXPECT_EQ(m.refs[2], -1);
    TCircleSize cs;
    EXPECT_EQ(cs.radius, 0);
    EXPECT_NEAR(static_cast<double>(cs.extent), 2 * M_PI, 1e-15);

    TTrace t(TraceKindFigureLabels, true, 5, 0, 0, 1, 50, 24, 128);
    // 24 + 128 * 256 is 32792, above the int16_t maximum of 32767, so the comparison goes through
    // uint16_t. Width() must likewise return 128 and not a negative number.
    EXPECT_EQ(static_cast<uint16_t>(t.pen), 24 + 128 * 256);
    EXPECT_EQ(t.Width(), 128);
    EXPECT_EQ(t.controlIsVariable, 1);

    // The second element, 3, is the count and the entries follow it. The result is an index into
    // the whole array, so 50 is found at 4.
    const int16_t list[] = {0, 3, 0, 40, 50, 60, 70};
    EXPECT_EQ(FindInCountedList(list, 50), 4);
    EXPECT_EQ(FindInCountedList(list, 70), -1); // beyond the count
    EXPECT_EQ(FindInCountedList(list, 3), -1);  // the count itself is no entry
}

TEST(Conic5, InitShapeAndRotation) {
    TConic5Node n = GoldenConic5();
    TConic5Node after;
    // Initialising resets the contents but must keep the link, or a node already in a list would
    // cut off those behind it.
    n.next = &after;
    InitConic5Node(&n);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(n.points[i], i);
    EXPECT_EQ(n.colour, 0);
    EXPECT_EQ(n.kind, Conic5KindNone);
    EXPECT_EQ(n.shape[3].y, 0);
    EXPECT_EQ(n.coefficients[5], 0);
    EXPECT_EQ(n.rotation, 0);
    EXPECT_EQ(n.next, &after);

    const Real shape[8] = {1, 0, 0, 2, -3, 4, 0.5L, -0.5L};
    // Set to a nonzero value first, so that the 0 expected below shows that SetConic5Shape resets
    // the rotation.
    n.rotation = 1;
    SetConic5Shape(&n, 2, shape);
    EXPECT_EQ(n.kind, 2);
    EXPECT_EQ(n.computed, 1);
    EXPECT_EQ(n.rotation, 0);
    EXPECT_EQ(n.shape[2].x, -3);

    // A quarter turn maps (x, y) to (-y, x); a sixth of a turn by its closed form.
    n.rotation = Pi80 / 2;
    // Turns the four shape points in place by n.rotation: (1, 0) becomes (0, 1) and (-3, 4)
    // becomes (-4, -3). The tolerance of 1e-18 needs extended precision, as the cosine of a
    // double's pi/2 is already about 6e-17.
    RotateFourPoints(&n);
    EXPECT_NEAR(static_cast<double>(n.shape[0].x), 0, 1e-18);
    EXPECT_NEAR(static_cast<double>(n.shape[0].y), 1, 1e-18);
    EXPECT_NEAR(static_cast<double>(n.shape[2].x), -4, 1e-17);
    EXPECT_NEAR(static_cast<double>(n.shape[2].y), -3, 1e-17);
    // The first point was turned by the call above, so it is set anew. (2, 0) turned by pi/6 gives
    // (2 cos, 2 sin), which is the square root of 3 and 1.
    n.shape[0] = TVec2(2, 0);
    n.rotation = Pi80 / 6;
    RotateFourPoints(&n);
    EXPECT_NEAR(static_cast<double>(n.shape[0].x), std::sqrt(3.0), 1e-15);
    EXPECT_NEAR(static_cast<double>(n.shape[0].y), 1, 1e-15);
}

TEST(TextRecords, TextsAreCut) {
    TTextLabel t;
    t.SetText(std::string(70, 'w'));
    EXPECT_EQ(t.Text(), std::string(60, 'w'));
    t.SetText("x");
    EXPECT_EQ(t.Text(), "x");
    // The last character place was 'w' before, so the shorter text must have cleared the rest of
    // the field.
    EXPECT_EQ(t.text[59], 0);
    TUserFunc u;
    u.SetName("LONGNAME123");
    // Nine characters and the closing zero fill the ten bytes of the name; the body likewise takes
    // 60 characters in 61 bytes.
    EXPECT_EQ(u.Name(), "LONGNAME1");
    u.SetBody(std::string(61, 'X'));
    EXPECT_EQ(u.Body().size(), 60u);
}
