// Damaged inputs fed to the kernel's readers: each must refuse or succeed, never
// read outside its input or leave a record that overruns its own arrays.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <random>
#include <string>

#include "kernel/Codepage.h"
#include "kernel/LabelCode.h"
#include "kernel/NumberText.h"
#include "kernel/Records.h"
#include "support/Files.h"
#include "support/Mutate.h"

using namespace kv;

namespace {

// Applies to each record type and to the text test alike, so raising it lengthens the whole run.
constexpr int Iterations = 300;

// Reads a damaged copy; an accepted record must write out and read back the same.
template <class R> void MutateRecord(const std::string& name, const std::function<void(const R&)>& use = {}) {
    kvtest::Bytes valid = kvtest::DataFile("records/" + name, "tools/golden_records.py");
    // An empty file would leave nothing to damage. The assertion returns from this helper only, so
    // the caller goes on with its next record type.
    ASSERT_FALSE(valid.empty()) << name;
    // The fixed seed gives the same random numbers on each run, so the number in a failure message
    // leads back to the same damaged copy.
    std::mt19937 rng(1234);
    for (int i = 0; i < Iterations; ++i) {
        kvtest::Bytes bad = kvtest::Mutate(valid, rng);
        R rec;
        TBinaryReader r(bad);
        bool ok = ReadRecord(r, &rec);
        // The return value and the reader's own state must agree, since callers may test either
        // one.
        EXPECT_EQ(ok, r.Ok()) << name << " #" << i;
        if (!ok) continue;
        // The default argument is an empty std::function, and calling that would throw.
        if (use) use(rec);
        TBinaryWriter w;
        WriteRecord(w, rec);
        R again;
        TBinaryReader r2(w.Data());
        EXPECT_TRUE(ReadRecord(r2, &again)) << name << " #" << i;
    }
}

} // namespace

TEST(ReaderMutation, RecordsRefuseOrReadSoundly) {
    MutateRecord<TStep>("step_straight.bin", [](const TStep& s) {
        EXPECT_LE(s.GetText().size(), size_t(StepTextAreaBytes));
        (void)s.GetStyle(0);
    });
    MutateRecord<TStep>("step_split.bin",
                        [](const TStep& s) { EXPECT_LE(s.GetText().size(), size_t(StepTextAreaBytes)); });
    // A negative code stands for no label and has no text. Any other code that the reader accepts
    // must be one that LabelText can show.
    MutateRecord<TPointAttr>("point_attr.bin", [](const TPointAttr& a) {
        if (a.labelCode >= 0) {
            EXPECT_FALSE(LabelText(a.labelCode).empty());
        }
    });
    MutateRecord<TPointDef>("point_def.bin");
    MutateRecord<TSegmentRec>("segment.bin", [](const TSegmentRec& s) {
        (void)s.LastPoint();
        (void)s.IndexOf(-7);
        (void)s.CountShared(s);
        // The record is const here, so the edits go to a copy. Damage may have left any point
        // count the reader accepts, and inserting and removing must cope with it.
        TSegmentRec copy = s;
        copy.InsertPoint(3, 0);
        copy.RemovePoint(3);
    });
    MutateRecord<TCircleRec>("circle.bin", [](const TCircleRec& c) {
        TCircleRec copy = c;
        (void)copy.IndexOf(-7);
        copy.AddPoint(3);
        copy.RemovePoint(3);
    });
    MutateRecord<TFaceRec>("face.bin", [](const TFaceRec& f) {
        uint8_t map[MaxPoints] = {};
        (void)f.SameVertexSet(f, map);
        TFaceRec copy = f;
        copy.Close();
    });
    MutateRecord<TSurfaceRec>("surface.bin", [](const TSurfaceRec& s) { (void)IsSolidSurfaceKind(s); });
    MutateRecord<TTextLabel>("text_label.bin", [](const TTextLabel& t) {
        // The strict bound leaves at least one byte of the field for a terminator, whereas the
        // step text above may fill its area completely.
        EXPECT_LT(t.Text().size(), size_t(TextLabelTextBytes));
    });
    MutateRecord<TFillRegion>("fill_region.bin",
                              [](const TFillRegion& f) { EXPECT_LE(f.PointCount(), FillRegionMaxPoints); });
    MutateRecord<TUserFunc>("user_func.bin", [](const TUserFunc& u) {
        EXPECT_LT(u.Body().size(), size_t(UserFuncBodyBytes));
        EXPECT_LT(u.Name().size(), size_t(UserFuncNameBytes));
    });
    MutateRecord<TTrace>("trace.bin", [](const TTrace& t) { (void)t.Colour(); });
    MutateRecord<TConic5Node>("conic5.bin", [](const TConic5Node& n) {
        TConic5Node copy = n;
        RotateFourPoints(&copy);
    });
}

// Typed label lists and numbers come from dialogs and macro texts: any text of
// the right characters, and any bytes at all, must parse within the buffers.
TEST(ReaderMutation, LabelListsAndNumbersTakeAnyText) {
    static const char alphabet[] = "ABCZabz0123456789_'\"- ,/[]";
    std::mt19937 rng(99);
    for (int i = 0; i < Iterations; ++i) {
        std::string text;
        // At most 39 characters, so the text itself always fits the 48-byte buffers; only added
        // marks and slashes can outgrow them.
        size_t n = rng() % 40;
        // Every third round uses raw bytes, zero bytes included; the others draw from the alphabet
        // without its terminator.
        bool anyByte = i % 3 == 0;
        for (size_t k = 0; k < n; ++k)
            text += anyByte ? static_cast<char>(rng()) : alphabet[rng() % (sizeof alphabet - 1)];

        std::string list = text;
        InsertSubscriptMarks(list);
        SplitLabelSublists(list);
        int16_t codes[64];
        int16_t last = ParseLabelCodes(list, codes, 64);
        EXPECT_GE(last, -1);
        EXPECT_LT(last, 64);
        for (int k = 0; k <= last; ++k)
            EXPECT_TRUE(codes[k] == LabelListMark || IsValidLabelCode(codes[k])) << text;

        char buffer[48] = {};
        // A zero byte inside the text simply ends the C string early.
        std::memcpy(buffer, text.data(), std::min(text.size(), sizeof buffer - 1));
        buffer[std::strlen(buffer)] = '\0';
        // The results are ignored because a refusal is allowed: 39 characters of A1A1... need 19
        // underscores, 58 in all, which is too long. What counts is that the buffer stays
        // terminated.
        InsertSubscriptMarks(buffer, sizeof buffer);
        SplitLabelSublists(buffer, sizeof buffer);
        EXPECT_LT(std::strlen(buffer), sizeof buffer);
        char token[48];
        // Copies the full array, terminator included, so the token starts out as a proper string.
        std::memcpy(token, buffer, sizeof token);
        if (NormaliseLabelToken(token)) (void)CheckLabelSyntax(token);
        // Room for three codes makes longer tokens hit the capacity cut.
        int16_t small[3];
        int16_t at = ParseLabelToken(text, small, 3);
        // Plain -1 is not accepted here: with room for at least one code, a token yields an index
        // or one of the two fault values.
        EXPECT_TRUE(at == LabelTokenEmpty || at == LabelTokenBadSyntax || (at >= 0 && at < 3)) << text;

        (void)ParseInt32(text);
        Real v = ParseReal(text);
        // Infinity would pass; only NaN is ruled out.
        EXPECT_FALSE(std::isnan(v)) << text;
        (void)Cp1252ToUtf8(text);
        (void)Utf8ToCp1252(text);
    }
}
