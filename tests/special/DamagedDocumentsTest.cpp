// Damaged documents of every kind that keeps them: a sound golden body with one byte
// changed at many places, and each real of it made a huge finite value (the 80-bit
// format reaches about 1e4932), a value whose square overflows, a tiny one, an infinity
// or a NaN, a pseudo-denormal and an unnormal. Each file is either refused at open,
// the window keeping its figure, or it opens, saves, opens again to the same figure and
// saves again to the same bytes: what the program opens it can save and open again.
// A save whose bytes the reader would refuse is refused before anything is written.

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/win/Figr10Win.h"
#include "kernel/BinaryIO.h"
#include "kernel/MessageCodes.h"
#include "plane/support/PlaneTestWin.h"
#include "solidview/support/SolidWinRig.h"
#include "special/PenrWin.h"
#include "sphere/support/SphereTestWin.h"
#include "support/Files.h"
#include "support/ScriptedMessages.h"

using namespace kv;

namespace {

// A kind's window and the golden body (under the sources) its damaged files come from.
struct TDamageKind {
    const char* name;
    const char* extension;
    const char* body;
    std::function<std::unique_ptr<TOLMWin>()> make;
    // False for the half-plane: its documents keep the disk's coordinates, and the way
    // there and back may change a last bit.
    bool exact = true;
};

template <class W> std::unique_ptr<TOLMWin> DamageWindow(std::unique_ptr<W> w) {
    w->SetReadSettings(false);
    w->SetWriteSettings(false);
    return w;
}

std::unique_ptr<TOLMWin> DamagePenroseWindow() {
    auto w = std::make_unique<TPenrWin>(nullptr, "sem nome1.kit", TPenroseKind::Kites);
    w->SetReadSettings(false);
    w->SetWriteSettings(false);
    w->MoveWindow({0, 0, 600, 500});
    EXPECT_TRUE(w->Create());
    w->MoveWindow({0, 0, 600, 500});
    w->SyncView();
    return w;
}

const TDamageKind DamageKinds[] = {
    {"euclidean", ".kv2", "tests/plane/data/document/damage_base.body",
     [] { return DamageWindow(std::make_unique<kvtest::TPlaneTestWin>(false)); }},
    {"disk", ".kvh", "tests/plane/data/document/hyperbolic.body",
     [] { return DamageWindow(std::make_unique<kvtest::TPlaneTestWin>(true)); }},
    {"half_plane", ".kvh", "tests/plane/data/document/hyperbolic.body",
     [] { return DamageWindow(std::make_unique<kvtest::TPlaneTestWin>(true, true)); }, false},
    {"solid", ".kv3", "tests/solidview/data/document/cube.body",
     [] {
         auto w = std::make_unique<kvtest::TSolidRigWin>();
         w->Cleared();
         return DamageWindow(std::move(w));
     }},
    {"sphere", ".kvs", "tests/sphere/data/document/figure.body",
     [] { return DamageWindow(std::make_unique<kvtest::TSphereTestWin>()); }},
    {"kites", ".kit", "tests/special/data/penrose/kites.body", DamagePenroseWindow},
};

void PrintTo(const TDamageKind& kind, std::ostream* os) {
    *os << kind.name;
}

// Offsets of the 10-byte reals of a body: every place whose bytes read as a normal
// number between 2^-16 and 2^16 (a chance match of other bytes is one more place).
std::vector<size_t> RealsOf(const kvtest::Bytes& body) {
    std::vector<size_t> at;
    for (size_t i = 0; i + ExtendedBytes <= body.size(); ++i) {
        const int exponent = (body[i + 8] | (body[i + 9] << 8)) & 0x7fff;
        if ((body[i + 7] & 0x80) == 0 || exponent < 0x3fff - 16 || exponent > 0x3fff + 16) continue;
        at.push_back(i);
        i += ExtendedBytes - 1;
    }
    return at;
}

// One damaged real: its bytes 7 (top of the mantissa, with the integer bit), 8 and 9
// (exponent and sign) as `change` leaves them.
struct TRealDamage {
    const char* name;
    void (*change)(uint8_t* b);
};

const TRealDamage RealDamages[] = {
    // About 1.2e4931, as one changed exponent byte makes of a coordinate.
    {"huge", [](uint8_t* b) { b[9] = static_cast<uint8_t>((b[9] & 0x80) | 0x7f), b[8] = 0xf0; }},
    // About 1e2500: its square is beyond the format.
    {"square_overflows", [](uint8_t* b) { b[9] = static_cast<uint8_t>((b[9] & 0x80) | 0x60); }},
    {"tiny", [](uint8_t* b) { b[9] &= 0x80, b[8] = 0x01; }},
    {"infinite_or_nan", [](uint8_t* b) { b[9] |= 0x7f, b[8] = 0xff; }},
    {"nan", [](uint8_t* b) { b[9] |= 0x7f, b[8] = 0xff, b[7] = 0xc0; }},
    // Exponent 0 with the integer bit: the FPU reads it as a number.
    {"pseudo_denormal", [](uint8_t* b) { b[9] &= 0x80, b[8] = 0x00; }},
    // An exponent without the integer bit: no number at all.
    {"unnormal", [](uint8_t* b) { b[7] &= 0x7f; }},
    {"negated", [](uint8_t* b) { b[9] ^= 0x80; }},
};

// Damaged bodies, each with a name that tells the place: every real changed each way,
// and one byte changed at places spread over the whole body.
struct TDamagedBody {
    std::string name;
    kvtest::Bytes body;
};

std::vector<TDamagedBody> DamagedBodies(const kvtest::Bytes& sound) {
    std::vector<TDamagedBody> out;
    std::vector<size_t> reals = RealsOf(sound);
    // At most a dozen reals, spread over the body.
    if (reals.size() > 12) {
        std::vector<size_t> some;
        for (size_t k = 0; k < 12; ++k)
            some.push_back(reals[k * reals.size() / 12]);
        reals = some;
    }
    for (size_t at : reals) {
        for (const TRealDamage& d : RealDamages) {
            kvtest::Bytes b = sound;
            d.change(&b[at]);
            out.push_back({std::string(d.name) + " real at " + std::to_string(at), b});
        }
    }
    const size_t places = 48;
    for (size_t k = 0; k < places; ++k) {
        const size_t at = k * sound.size() / places + k % 7;
        if (at >= sound.size()) continue;
        kvtest::Bytes b = sound;
        b[at] = static_cast<uint8_t>(k % 2 ? b[at] ^ 0xff : 0x7f);
        out.push_back({"byte " + std::to_string(at), b});
    }
    return out;
}

// What a refused file must leave of the window: its document as a save would write it,
// its figure's size, title, file name and modified mark.
kvtest::Bytes DamageState(TOLMWin& w, const std::string& scratch) {
    TBinaryWriter out;
    out.U8(w.IsModified() ? 1 : 0);
    for (const std::string& s : {w.Caption(), w.FileName()})
        out.Text16(s);
    if (auto* c = dynamic_cast<TFigr10Win*>(&w)) {
        const std::vector<uint8_t> content = c->SavedContent();
        out.Bytes(content.data(), content.size());
        out.I32(c->History().Count());
        out.I16(c->Figure().LastPoint());
    } else {
        const std::string name = w.FileName();
        w.SetFileName(scratch);
        EXPECT_TRUE(w.WriteBody());
        w.SetFileName(name);
        const kvtest::Bytes saved = kvtest::ReadFileBytes(scratch);
        out.Bytes(saved.data(), saved.size());
    }
    return out.Data();
}

// Opens as the open command does: the look at the header, then the reader.
int DamageOpen(TOLMWin& w, const std::string& path) {
    w.SetFileName(path);
    int code = w.CheckDocumentFile();
    if (code == 0) code = w.ReadDocument();
    w.DiscardFile();
    return code;
}

kvtest::Bytes DamageSave(TOLMWin& w, const std::string& path) {
    w.SetFileName(path);
    EXPECT_TRUE(w.WriteBody());
    return kvtest::ReadFileBytes(path);
}

// The figures of two construction windows are the same: history, points, which are
// defined and where they lie (exactly; the half-plane within its conversions' rounding).
void ExpectSameDamageFigure(TOLMWin& a, TOLMWin& b, bool exact = true) {
    auto* x = dynamic_cast<TFigr10Win*>(&a);
    auto* y = dynamic_cast<TFigr10Win*>(&b);
    if (!x || !y) return;
    ASSERT_EQ(x->History().Count(), y->History().Count());
    const TFigureModel& f = x->Figure();
    const TFigureModel& g = y->Figure();
    ASSERT_EQ(f.LastPoint(), g.LastPoint());
    for (int i = 0; i <= f.LastPoint(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(f.defined[i], g.defined[i]);
        if (f.IsThreeDimensional()) {
            const TVec3 p = f.points3[i], q = g.points3[i];
            EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
            EXPECT_TRUE(p.x == q.x && p.y == q.y && p.z == q.z);
        } else {
            EXPECT_TRUE(std::isfinite(f.points[i].x) && std::isfinite(f.points[i].y));
            const Real slack =
                exact ? 0 : 1e-15L * std::max<Real>(1, std::fabs(f.points[i].x) + std::fabs(f.points[i].y));
            EXPECT_LE(std::fabs(f.points[i].x - g.points[i].x), slack);
            EXPECT_LE(std::fabs(f.points[i].y - g.points[i].y), slack);
        }
    }
}

class DamagedDocuments : public ::testing::TestWithParam<TDamageKind> {
protected:
    void SetUp() override { kvtest::Script().Clear(); }
    std::string Path(const std::string& name) const {
        return dir_.filePath(QString::fromStdString(name + GetParam().extension)).toStdString();
    }
    // The kind's header and style block, as a fresh window writes them.
    kvtest::Bytes Header() {
        std::unique_ptr<TOLMWin> w = GetParam().make();
        const std::string path = Path("header");
        EXPECT_TRUE(w->OpenDocumentForWrite(path));
        EXPECT_TRUE(w->CloseFile());
        return kvtest::ReadFileBytes(path);
    }
    kvtest::Bytes SoundBody() {
        return kvtest::ReadFileBytes(std::string(KORVANE_SOURCE_DIR) + "/" + GetParam().body);
    }
    QTemporaryDir dir_;
};

TEST_P(DamagedDocuments, AreRefusedOrSaveAndOpenAgainToTheSameFigure) {
    const kvtest::Bytes header = Header();
    const kvtest::Bytes sound = SoundBody();
    ASSERT_GT(sound.size(), 100u);
    const std::string base = Path("base"), damaged = Path("damaged"), saved = Path("saved"),
                      scratch = Path("scratch");
    kvtest::Bytes file = header;
    file.insert(file.end(), sound.begin(), sound.end());
    kvtest::WriteFileBytes(base, file);

    std::unique_ptr<TOLMWin> w = GetParam().make();
    std::unique_ptr<TOLMWin> reopened = GetParam().make();
    ASSERT_EQ(DamageOpen(*w, base), 0) << "the sound document";
    w->SetModified(true);
    const kvtest::Bytes before = DamageState(*w, scratch);
    int refused = 0, opened = 0;
    for (const TDamagedBody& d : DamagedBodies(sound)) {
        SCOPED_TRACE(d.name);
        file = header;
        file.insert(file.end(), d.body.begin(), d.body.end());
        kvtest::WriteFileBytes(damaged, file);
        const int code = DamageOpen(*w, damaged);
        if (code != 0) {
            ++refused;
            EXPECT_EQ(code, CodeCannotOpen);
            w->SetFileName(base);
            EXPECT_EQ(DamageState(*w, scratch), before);
            continue;
        }
        ++opened;
        const kvtest::Bytes first = DamageSave(*w, saved);
        ASSERT_EQ(DamageOpen(*reopened, saved), 0);
        ExpectSameDamageFigure(*w, *reopened, GetParam().exact);
        // Under the same name: the solid's documents hold their own path.
        const kvtest::Bytes second = DamageSave(*reopened, saved);
        EXPECT_EQ(second.size(), first.size());
        if (GetParam().exact)
            EXPECT_EQ(kvtest::FirstDifference(second, first), first.size()) << "header " << header.size();
        // The next file meets the sound document with unsaved changes again.
        ASSERT_EQ(DamageOpen(*w, base), 0);
        w->SetModified(true);
    }
    // Both ways are taken: the table tests something of each.
    EXPECT_GT(refused, 0);
    EXPECT_GT(opened, 0);
}

INSTANTIATE_TEST_SUITE_P(Kinds, DamagedDocuments, ::testing::ValuesIn(DamageKinds),
                         [](const ::testing::TestParamInfo<TDamageKind>& info) { return info.param.name; });

// A damaged hyperbolic document: one changed byte puts a free point at about -6e4931,
// where the steps built on it overflow. It opens without them, and
// what the user does next is saved and opens again.
TEST(DamagedHyperbolicDocument, OpensSavesAndOpensAgainWithTheUsersStep) {
    QTemporaryDir dir;
    const std::string path = dir.filePath("h.kvh").toStdString();
    kvtest::TPlaneTestWin w(true);
    ASSERT_TRUE(w.OpenDocumentForWrite(path));
    ASSERT_TRUE(w.CloseFile());
    kvtest::Bytes file = kvtest::ReadFileBytes(path);
    kvtest::Bytes body =
        kvtest::ReadFileBytes(std::string(KORVANE_SOURCE_DIR) + "/tests/plane/data/document/hyperbolic.body");
    // A's x, -1/2, is the first -1/2 of the body (the point table).
    uint8_t half[ExtendedBytes];
    PackExtended(-0.5L, half);
    const auto at = std::search(body.begin(), body.end(), half, half + ExtendedBytes);
    ASSERT_NE(at, body.end());
    at[9] = 0xff; // exponent 0x7ffe: -2^16383
    file.insert(file.end(), body.begin(), body.end());
    kvtest::WriteFileBytes(path, file);

    const int boxes = kvtest::CountMessageBoxes();
    ASSERT_EQ(DamageOpen(w, path), 0);
    EXPECT_EQ(kvtest::CountMessageBoxes(), boxes + 1) << "the steps not made again are told";
    const TFigureModel& f = w.Figure();
    EXPECT_TRUE(f.IsPointDefined(0));
    EXPECT_LT(f.points[0].x, -1e4931L);
    for (int i = 0; i <= f.LastPoint(); ++i)
        EXPECT_TRUE(std::isfinite(f.points[i].x) && std::isfinite(f.points[i].y)) << i;
    // The user's own step after opening: a segment between two sound points.
    ASSERT_EQ(w.RunStep(111, {2, 4, 0, 0, -1}), 0);
    const int steps = w.History().Count();
    const std::string saved = dir.filePath("salvo.kvh").toStdString();
    const kvtest::Bytes first = DamageSave(w, saved);
    kvtest::TPlaneTestWin reopened(true);
    ASSERT_EQ(DamageOpen(reopened, saved), 0);
    EXPECT_EQ(reopened.History().Count(), steps);
    ExpectSameDamageFigure(w, reopened);
    EXPECT_EQ(DamageSave(reopened, dir.filePath("again.kvh").toStdString()), first);
}

// A figure the reader would refuse (a point at no number, as no step leaves one): the
// save is refused before anything is written, with the save-failure message, and the
// old file keeps its bytes; the window keeps its name and its changes.
TEST(DamagedSave, ARefusedSaveKeepsTheOldFile) {
    QTemporaryDir dir;
    for (bool hyperbolic : {false, true}) {
        SCOPED_TRACE(hyperbolic);
        const std::string path = dir.filePath(hyperbolic ? "old.kvh" : "old.kv2").toStdString();
        kvtest::TPlaneTestWin w(hyperbolic);
        ASSERT_EQ(w.RunStep(53, {-1, -1, -1, 0, 0, -1}, "0.3", "0.4", "0.5"), 0);
        kvtest::Script().AnswerFile(path);
        w.CmSaveAs();
        ASSERT_FALSE(w.IsModified());
        const kvtest::Bytes old = kvtest::ReadFileBytes(path);
        ASSERT_EQ(w.RunStep(111, {0, 1, 0, 0, -1}), 0);
        w.SetModified(true);
        w.Figure().points[1].x = std::numeric_limits<Real>::quiet_NaN();

        const int refusals = kvtest::CountMessages(CodeCannotSave);
        w.CmSave();
        EXPECT_EQ(kvtest::CountMessages(CodeCannotSave), refusals + 1);
        EXPECT_EQ(kvtest::ReadFileBytes(path), old);
        EXPECT_TRUE(w.IsModified());
        EXPECT_EQ(w.FileName(), path);
        // Nothing beside it either: no temporary copy is left.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), hyperbolic ? 2 : 1);
    }
}

} // namespace
