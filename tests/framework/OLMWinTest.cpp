// The window-kind base: settings file, document header and style block, help texts,
// notepad, colour slots, number format, picture size, bitmap copy and the key poll.
#include <gtest/gtest.h>

#include "support/ScriptedMessages.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <filesystem>
#include <fstream>

#include "Fixtures.h"
#include "framework/ColWin.h"
#include "framework/CommandIds.h"
#include "framework/NoteWin.h"
#include "framework/OLMWin.h"
#include "framework/TextWin.h"
#include "kernel/Codepage.h"
#include "kernel/NumberText.h"
#include "platform/Clipboard.h"
#include "platform/DcTypes.h"
#include "platform/DeviceContext.h"
#include "platform/FileIO.h"
#include "platform/Interaction.h"
#include "platform/KeyPoll.h"
#include "platform/PaintDc.h"
#include "platform/Resources.h"
#include "platform/SettingsDirectory.h"
#include "platform/SystemMetrics.h"

using namespace kv;
using kvtest::Bytes;
using kvtest::Fixture;

namespace {

using kvtest::CountMessages;
using kvtest::Script;
using kvtest::WriteFileBytes;

// Every size computed from the screen is exact on any machine.
class TFixedScreen {
public:
    // The description is shared by the whole process, so a test holds one of these objects for as
    // long as it computes sizes from the screen.
    TFixedScreen() { SetScreenDescription(TScreenDescription{}); } // 1280 x 1024, 96 ppi
    // Clears the description again, so the next test does not inherit this screen.
    ~TFixedScreen() { ClearScreenDescription(); }
};

// The hyperbolic kind's values of tools/golden_framework.py's settings file.
constexpr int32_t GoldenKind = KindHyperbolic;
// Passed to the writing and the reading window alike, because a settings file is accepted only by
// a window of its own kind.
constexpr int32_t GoldenVersion = 3;
// The escape ends at the n, which is no hex digit, so the name holds the single byte 0xE2. The
// string is not valid UTF-8 and has to come back from the file byte for byte.
const char* const GoldenDocName = "/home/ana/figuras/tri\xe2ngulo.kvh"; // the path's own bytes

// A window kind with a document of its own: the header and style block, then the notes.
class TTestKindWin : public TOLMWin {
public:
    // The defaults, plane kind and version 7, are those of header_style.bin. A file of version 8
    // is therefore the nearest one this window finds too new.
    TTestKindWin(std::string settingsName, int32_t kind = KindPlane, int32_t version = 7)
        : TOLMWin(nullptr, "janela de teste") {
        SetDocumentKind(kind, version);
        SetSettingsName(std::move(settingsName));
        SetUntitledName("sem nome1.kv2");
        auto data = std::make_unique<TOpenSaveData>();
        data->filter = "Documentos (*.KV2)|*.kv2|";
        data->defaultExt = "kv2";
        SetFileData(std::move(data));
    }
    // The overrides below only count their calls. The tests read the counters to tell whether the
    // base class got as far as clearing, reading or replacing the document.
    void ClearDocument() override { ++clears; }
    int ReadBody(TDocumentModel& into) override {
        // The result is the version found in the header, or 0 when the header was refused. A
        // well-formed header of version 8 gives 8 here, so the comparison with FormatVersion() is
        // what turns it away.
        int32_t v = OpenDocumentForRead(into);
        if (v <= 0 || v > FormatVersion()) return CodeCannotOpen;
        // Counted once the header is accepted and before the notes are read, so bodies stays 0 for
        // a refused header.
        ++bodies;
        return ReadNotes(into);
    }
    // The notes follow the header and style block in the same file, so they are written only if
    // opening it succeeded.
    bool WriteBody() override { return OpenDocumentForWrite(FileName()) && WriteNotes(); }
    void NewDocument() override { ++news; }
    void NumberFormatChanged() override { ++formatChanges; }
    // The arrays as the script fills them.
    void StoreKindSettings() override {
        // Off by default, which leaves the arrays alone for the tests that do not compare them.
        if (!fillArrays) return;
        TKindSettings& s = KindSettings();
        // Starts at 12 to keep the entries below it, where the base class has values of its own:
        // intsA[0], for example, is the animation delay.
        for (int i = 12; i < 21; ++i)
            s.intsA[i] = 100 + i;
        for (int i = 0; i < 21; ++i) {
            s.intsB[i] = -i;
            s.intsC[i] = i * 1000;
            // Quarters are exact in binary while the thirds and sevenths below mostly are not, so
            // the stored reals cover both exact and rounded values.
            s.realsA[i] = i / 4.0L;
            // The cast makes this a division of reals. Entry 3 gives exactly 1, which the
            // read-back test compares without a tolerance.
            s.realsB[i] = Real(i) / 3.0L;
            // The integer is negated before the cast, so entry 0 is plain zero and not negative
            // zero, which would have another sign bit in the file.
            s.realsC[i] = Real(-i) / 7.0L;
            s.bytesA[i] = static_cast<uint8_t>(i);
            // Runs from 255 down to 235, so values above 127 show that the bytes are kept
            // unsigned.
            s.bytesB[i] = static_cast<uint8_t>(255 - i);
            s.bytesC[i] = static_cast<uint8_t>(i % 2);
        }
    }
    void TakeKindSettings() override { ++takes; }
    // Paints a red 5 x 5 square in the corner, which the copy test finds again at pixel (2, 2).
    // Without a device context it reports failure and draws nothing.
    bool RenderToBitmap(TDeviceContext* dc) override {
        if (dc) dc->FillRect({0, 0, 5, 5}, TBrush::Solid(Rgb(255, 0, 0)));
        return dc != nullptr;
    }
    void SetDocName(std::string name) { SetDocumentName(std::move(name)); }
    void SetPictureForTest(TBitmap picture) { SetPicture(std::move(picture), true); }
    void SetPrintLayoutDirect(const TPrintLayout& p) { Model().printLayout = p; }

    // The switch and the counters are public so that a test can set and read them directly.
    bool fillArrays = false;
    int clears = 0, bodies = 0, news = 0, formatChanges = 0, takes = 0;
};

// The window state the golden settings file holds.
void MakeGoldenState(TTestKindWin& w) {
    TDocStyleBlock style = kvtest::GoldenStyle();
    ApplyStyleBlock(style, &w.Fonts(), &w.Colors());
    TPrintLayout layout;
    // 1.25 is exact in binary, so the margin has no rounding of its own to disturb the byte
    // comparison.
    layout.top = 1.25L;
    layout.frame = 1;
    w.SetPrintLayoutDirect(layout);
    w.SetColorChangesCount(true);
    w.SetAnimationDelay(50);
    w.SetDocName(GoldenDocName);
    // Makes StoreKindSettings fill the kind's arrays when the window closes.
    w.fillArrays = true;
}

std::string SettingsFile(const std::string& name) {
    return KindSettingsPath(name);
}

// A file that cannot be read gives an empty vector, so the size checks in the tests fail instead
// of an empty optional being dereferenced.
Bytes FileBytes(const std::string& path) {
    std::optional<std::vector<uint8_t>> b = kv::ReadFileBytes(path);
    return b ? *b : Bytes{};
}

// --- settings file ------------------------------------------------------------------------

TEST(OLMWinSettings, WrittenOnCloseEqualsTheGoldenFileAndReadBack) {
    TFixedScreen screen;
    const std::string name = "golden_kind.ini";
    // Removes what an earlier run may have left, so the bytes compared below were written by this
    // one.
    std::filesystem::remove(SettingsFile(name));
    {
        TTestKindWin w(name, GoldenKind, GoldenVersion);
        // Create is where the settings are read, so reading has to be switched off before it.
        // Writing stays on.
        w.SetReadSettings(false);
        ASSERT_TRUE(w.Create());
        w.MoveWindow({40, 50, 800, 600});
        MakeGoldenState(w);
        // Everything set above must come before this call, since the file takes the state the
        // window has when it closes.
        w.Destroy(); // closing writes the file
    }
    Bytes written = FileBytes(SettingsFile(name));
    Bytes golden = Fixture("olmwin_settings.bin");
    // Both sizes are asserted before the ranges below are cut, because iterators 1836 bytes from
    // the beginning need vectors at least that long.
    ASSERT_EQ(written.size(), KindSettingsBytes);
    ASSERT_EQ(golden.size(), KindSettingsBytes);
    // The document name's bytes after its terminator have no defined content.
    Bytes a(written.begin(), written.begin() + 1803 + 33), b(golden.begin(), golden.begin() + 1803 + 33);
    EXPECT_EQ(a, b) << "first difference at byte " << kvtest::FirstDifference(a, b);

    // A second window with the same name, kind and version reads the file in its Create. Its
    // values can only have come from the disk.
    TTestKindWin r(name, GoldenKind, GoldenVersion);
    ASSERT_TRUE(r.Create());
    EXPECT_TRUE(r.SettingsWereRead());
    // The kind's hook for taking its arrays runs once for a file that was accepted.
    EXPECT_EQ(r.takes, 1);
    EXPECT_EQ(r.SettingsReadCode(), 0);
    EXPECT_EQ(r.AnimationDelay(), 50);
    EXPECT_EQ(r.DocumentName(), GoldenDocName);
    // 24 is the last index of the 25-colour palette, so the top of the range survives the round
    // trip.
    EXPECT_EQ(r.Colors().indices[14], 24);
    EXPECT_EQ(r.Fonts().colors[9], 0x123456u);
    EXPECT_NEAR(double(r.PrintLayout().top), 1.25, 1e-12);
    EXPECT_EQ(r.StoredPlacement().x, 40);
    EXPECT_EQ(r.StoredPlacement().width, 800);
    // The last entry, 20 * 1000, shows that the array is read to its end.
    EXPECT_EQ(r.KindSettings().intsC[20], 20000);
    EXPECT_EQ(r.KindSettings().realsB[3], 1.0L);
    EXPECT_EQ(r.KindSettings().bytesB[0], 255);
    EXPECT_EQ(r.NormalGeometry(), (TWindowRect{40, 50, 800, 600}));
    // Turned off before r goes out of scope, so this window does not write the file again.
    r.SetWriteSettings(false);
}

TEST(OLMWinSettings, FileOfAnotherKindLeavesTheDefaults) {
    TFixedScreen screen;
    const std::string name = "shared_name.ini";
    // The file itself is sound. Only its kind differs from that of the window which shares its
    // name.
    WriteFileBytes(SettingsFile(name), Fixture("olmwin_settings.bin")); // hyperbolic kind
    TTestKindWin w(name, KindPlane, 7);
    w.SetWriteSettings(false);
    // Never created, so it has read no file and supplies the constructor's colours and fonts for
    // comparison.
    TTestKindWin defaults("", KindPlane, 7);
    ASSERT_TRUE(w.Create());
    EXPECT_FALSE(w.SettingsWereRead());
    EXPECT_EQ(w.SettingsReadCode(), CodeCannotOpen); // refused, and said so
    // The hook must not run for a refused file, or a kind would take arrays that were never filled
    // for it.
    EXPECT_EQ(w.takes, 0);
    EXPECT_EQ(w.AnimationDelay(), 0);
    EXPECT_EQ(w.Colors().indices, defaults.Colors().indices);
    EXPECT_EQ(w.Fonts().colors, defaults.Fonts().colors);
    EXPECT_EQ(w.PrintLayout().top, 1.0L);
    EXPECT_TRUE(w.DocumentName().empty());
}

TEST(OLMWinSettings, ReadOffKeepsDefaultsButStillWrites) {
    TFixedScreen screen;
    const std::string name = "read_off.ini";
    // The fixture's delay is 50, so the 7 found at the end can only come from the write on
    // closing.
    WriteFileBytes(SettingsFile(name), Fixture("olmwin_settings.bin"));
    {
        TTestKindWin w(name, GoldenKind, GoldenVersion);
        w.SetReadSettings(false);
        ASSERT_TRUE(w.Create());
        EXPECT_FALSE(w.SettingsWereRead());
        EXPECT_EQ(w.AnimationDelay(), 0);
        w.SetAnimationDelay(7);
        w.Destroy();
    }
    // Loaded straight from the disk without a window, which keeps the check of the writing apart
    // from a window's own reading.
    TKindSettings s;
    ASSERT_EQ(LoadKindSettings(name, GoldenKind, &s), 0);
    EXPECT_EQ(s.intsA[0], 7);
    EXPECT_EQ(s.intsA[1], 10);
}

TEST(OLMWinSettings, EmptySettingsNameDoesNoIo) {
    TFixedScreen screen;
    QDir dir(QString::fromStdString(SettingsDirectory()));
    // The listing holds files and subdirectories, so creating either one would show when it is
    // compared after the window has closed.
    QStringList before = dir.entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
    {
        TTestKindWin w("");
        ASSERT_TRUE(w.Create());
        EXPECT_FALSE(w.SettingsWereRead());
        // An explicit request to write is refused as well, not just the automatic write on
        // closing.
        EXPECT_FALSE(w.WriteSettings());
        w.Destroy();
    }
    EXPECT_EQ(dir.entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot), before);
}

// --- document header and style block ------------------------------------------------------

class OLMWinDocument : public ::testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running, so no test writes to a directory
    // that was not created.
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }
    std::string Path(const std::string& name) const {
        return dir_.filePath(QString::fromStdString(name)).toStdString();
    }

    // The directory and its files are removed when the fixture is destroyed, after each test.
    QTemporaryDir dir_;
    // A member rather than a local, so the fixed screen is in force for the whole test body.
    TFixedScreen screen_;
};

TEST_F(OLMWinDocument, RefusedHeadersChangeNothing) {
    Bytes good = Fixture("header_style.bin"); // plane kind, version 7
    // A notes block is a 16-bit length, low byte first, then the text. The length counts the
    // terminating zero, so "a" has length 2.
    good.insert(good.end(), {2, 0, 'a', 0});  // notes "a"
    Bytes fonts11 = good;
    // The font count stands at offset 60 of the header. The rest of the file stays as it was, so
    // the count alone is the reason for refusing it.
    kvtest::PutI32(fonts11, 60, 11);
    Bytes palette26 = good;
    kvtest::PutI32(palette26, 32, 26);
    // 26 colours of 3 bytes make 78, inserted behind the 80-byte header and the 778-byte style
    // block where palette bytes belong. The file length thus agrees with the count, and only the
    // count is too large.
    palette26.insert(palette26.begin() + 80 + 778, 78, 7);
    Bytes version8 = good;
    // The version stands at offset 4. 8 is one more than this window's 7.
    kvtest::PutI32(version8, 4, 8);

    for (const auto& [label, bytes] :
         {std::pair{"font count 11", fonts11}, std::pair{"palette 26", palette26},
          std::pair{"newer version", version8}}) {
        SCOPED_TRACE(label);
        std::string path = Path("refused.kv2");
        WriteFileBytes(path, bytes);
        TTestKindWin w("");
        ASSERT_TRUE(w.Create());
        // Copies, not references, taken before the file is touched. The program palette is shared
        // by all windows, so it is recorded along with the window's own state.
        TFontSlots fonts = w.Fonts();
        TColorSlots colors = w.Colors();
        TWinPlacement placement = w.StoredPlacement();
        TPalette25 palette = ProgramPalette();
        std::string before = w.FileName();

        // Directly: the reader returns 0 and closes the file.
        std::unique_ptr<TDocumentModel> into = w.Model().Blank();
        // The reader takes the path from the model it fills, not from the window's file name.
        into->sourceFile = path;
        // A newer version is no damage to the header, so the reader reports 8 and leaves the
        // refusal to ReadBody. The label is a char pointer, hence the std::string for a comparison
        // by content.
        EXPECT_EQ(w.OpenDocumentForRead(*into), std::string(label) == "newer version" ? 8 : 0);
        // After the newer version the file is still open and has to be dropped before Open is
        // tried.
        if (w.HasOpenFile()) w.DiscardFile();

        // Through the Open command: message 11 and nothing of the window changed.
        Script().Clear();
        // The answer is queued before the command, since the dialog takes it while Open is
        // running.
        Script().AnswerFile(path);
        w.Open();
        EXPECT_EQ(CountMessages(CodeCannotOpen), 1);
        // The current document may be cleared only once the new one has been read, so a refusal
        // must come before any clearing.
        EXPECT_EQ(w.clears, 0);
        EXPECT_EQ(w.FileName(), before);
        EXPECT_FALSE(w.HasOpenFile());
        if (std::string(label) != "newer version") {
            EXPECT_EQ(w.Fonts().colors, fonts.colors);
            EXPECT_EQ(w.Fonts().pointSizes, fonts.pointSizes);
            EXPECT_EQ(w.Colors().indices, colors.indices);
            EXPECT_EQ(w.StoredPlacement().x, placement.x);
            EXPECT_EQ(ProgramPalette().red, palette.red);
        }
    }
}

TEST_F(OLMWinDocument, GoodDocumentIsReadAndPlaced) {
    Bytes bytes = Fixture("header_style.bin");
    // A placement on any screen (the fixture's is saved maximised).
    kvtest::PutI32(bytes, 16, 300);
    // Width at offset 16 and height at 20 become 300 x 200. The position at offsets 8 and 12 stays
    // 40, 50.
    kvtest::PutI32(bytes, 20, 200);
    bytes.insert(bytes.end(), {6, 0, 'n', 'o', 't', 'a', 's', 0});
    std::string path = Path("good.kv2");
    WriteFileBytes(path, bytes);
    TTestKindWin w("");
    // Has to be set before Create, which makes the notepad only for windows that have asked for
    // one.
    w.SetHasNotepad(true);
    ASSERT_TRUE(w.Create());
    Script().AnswerFile(path);
    w.Open();
    EXPECT_EQ(w.bodies, 1);
    EXPECT_EQ(w.clears, 1);
    EXPECT_TRUE(w.IsNamed());
    EXPECT_EQ(w.DocumentName(), path);
    EXPECT_EQ(w.Fonts().colors[5], 0x00FF00u);
    EXPECT_EQ(w.Colors().indices[14], 24);
    EXPECT_NEAR(double(w.PrintLayout().top), 1.25, 1e-12);
    // The maximised flag is dropped.
    EXPECT_EQ(w.NormalGeometry(), (TWindowRect{40, 50, 300, 200}));
    // The flag is cleared in the stored placement too, so it cannot come back with the next save.
    EXPECT_EQ(w.StoredPlacement().maximized, 0);
    ASSERT_NE(w.Notepad(), nullptr);
    EXPECT_EQ(w.Notepad()->Buffer(), "notas");
    EXPECT_NE(w.Notepad()->Caption().find("good.kv2"), std::string::npos);
}

// The file checked is the file read: one that changes on disk between the check of its
// header and the reading of its body (here replaced by a document with other notes, a
// newer version or another kind) is read as it was checked, from the one read.
TEST_F(OLMWinDocument, AFileChangedAfterItsCheckIsReadAsChecked) {
    Bytes checked = Fixture("header_style.bin");
    checked.insert(checked.end(), {6, 0, 'n', 'o', 't', 'a', 's', 0});
    Bytes otherNotes = Fixture("header_style.bin");
    otherNotes.insert(otherNotes.end(), {6, 0, 'o', 'u', 't', 'r', 'a', 0});
    Bytes newer = checked;
    // Read from the disk on its own, this file would be refused for its version and the next one
    // for its kind. Reading them without an error shows that the replacement was never looked at.
    kvtest::PutI32(newer, 4, 8);
    Bytes otherKind = checked;
    kvtest::PutI32(otherKind, 0, KindHyperbolic);
    for (const auto& [label, replacement] :
         {std::pair{"other notes", otherNotes}, std::pair{"newer version", newer},
          std::pair{"other kind", otherKind}}) {
        SCOPED_TRACE(label);
        const std::string path = Path("mudado.kv2");
        WriteFileBytes(path, checked);
        TTestKindWin w("");
        w.SetHasNotepad(true);
        ASSERT_TRUE(w.Create());
        w.SetFileName(path);
        // Created before the check, so the reading done by the check is counted too.
        TFileReadCounter reads(path);
        ASSERT_EQ(w.CheckDocumentFile(), 0);
        // The change falls between the two calls that must agree on one content.
        WriteFileBytes(path, replacement);
        EXPECT_EQ(w.ReadDocument(), 0);
        w.DiscardFile();
        // One read serves both calls. A second one would have picked up the replacement.
        EXPECT_EQ(reads.Reads(), 1);
        EXPECT_EQ(w.ReadFormatVersion(), 7);
        ASSERT_NE(w.Notepad(), nullptr);
        EXPECT_EQ(w.Notepad()->Buffer(), "notas");
    }
}

// The colour picker edits a slot of the document: once another document is open it
// edits that document's slot, never the one that went.
TEST_F(OLMWinDocument, ColourPickerFollowsItsSlotIntoTheDocumentRead) {
    Bytes bytes = Fixture("header_style.bin");
    // Length 1 with just the terminator is an empty text, the smallest notes block that is
    // accepted.
    bytes.insert(bytes.end(), {1, 0, 0});
    std::string path = Path("cores.kv2");
    WriteFileBytes(path, bytes);
    TTestKindWin w("");
    ASSERT_TRUE(w.Create());
    // Opened while the old document is in place, so the picker has to outlive the change of
    // document.
    w.EditColorSlot(3);
    ASSERT_TRUE(w.IsColorWindowOpen());
    EXPECT_EQ(w.OpenByName(path), 0);
    EXPECT_EQ(w.Colors().indices[3], 4); // the document's
    // Compares addresses, not values: the picker writes through this pointer, so it must point
    // into the colours the window uses now.
    EXPECT_EQ(w.ColorWindow()->EditedIndex(), &w.Colors().indices[3]);
    EXPECT_EQ(w.ColorWindow()->Caption(), w.Colors().titles[3]);
}

TEST_F(OLMWinDocument, PlacementOffTheScreenIsReplaced) {
    Bytes bytes = Fixture("header_style.bin");
    // On the 1280-pixel screen x becomes 481, so a width of 800 would end at 1281, one pixel past
    // the edge.
    kvtest::PutI32(bytes, 8, ScreenWidth() - 799); // x + width beyond the screen
    bytes.insert(bytes.end(), {1, 0, 0});
    std::string path = Path("off.kv2");
    WriteFileBytes(path, bytes);
    TTestKindWin w("");
    ASSERT_TRUE(w.Create());
    Script().AnswerFile(path);
    w.Open();
    ASSERT_EQ(w.bodies, 1);
    TWindowRect r = w.NormalGeometry();
    EXPECT_LT(r.x, 80);
    EXPECT_EQ(r.width, ScreenWidth() / 2);
    // The height is taken from the screen's width as well. Both sides are 640, which still fits
    // the 1024 lines of the fixed screen.
    EXPECT_EQ(r.height, ScreenWidth() / 2);
}

// A placement no window can take, from a settings file or a document printed with
// others, is never applied: the window keeps its own.
TEST_F(OLMWinDocument, PlacementBeyondAnyScreenIsNeverApplied) {
    // The two ends of the 32-bit range would overflow a sum such as x + width. The third value,
    // 1048577, is one more than 2^20 and would not.
    for (int32_t v : {INT32_MAX, INT32_MIN, (1 << 20) + 1}) {
        SCOPED_TRACE(v);
        Bytes settings = Fixture("olmwin_settings.bin"); // hyperbolic kind
        Bytes document = Fixture("header_style.bin");    // plane kind
        document.insert(document.end(), {1, 0, 0});
        // x, y, width and height stand at the same offsets in the settings file and in the
        // document header, so one loop spoils both.
        for (size_t at : {8u, 12u, 16u, 20u}) {
            kvtest::PutI32(settings, at, v);
            kvtest::PutI32(document, at, v);
        }
        const std::string name = "placement.ini";
        WriteFileBytes(SettingsFile(name), settings);
        TTestKindWin fromSettings(name, GoldenKind, GoldenVersion);
        fromSettings.SetWriteSettings(false);
        ASSERT_TRUE(fromSettings.Create());
        EXPECT_FALSE(fromSettings.SettingsWereRead());
        // A bad placement makes the whole settings file refused, while the document below is still
        // read and only its placement is ignored.
        EXPECT_EQ(fromSettings.SettingsReadCode(), CodeCannotOpen);
        EXPECT_LT(fromSettings.NormalGeometry().width, ScreenWidth());

        std::string path = Path("placement.kv2");
        WriteFileBytes(path, document);
        TTestKindWin w("");
        ASSERT_TRUE(w.Create());
        // Taken after Create, so it is the geometry the window chose for itself.
        TWindowRect before = w.NormalGeometry();
        EXPECT_EQ(w.OpenByName(path), 0);
        EXPECT_EQ(w.bodies, 1);
        EXPECT_EQ(w.NormalGeometry(), before);
    }
}

// A kind whose body is the protection (mask, then the block when protected) and the notes.
class TGuardedWin : public TTestKindWin {
public:
    // The notepad is needed by the snapshot below, which reads its buffer without a check for
    // null.
    TGuardedWin() : TTestKindWin("") { SetHasNotepad(true); }
    int ReadBody(TDocumentModel& into) override {
        // Only a refused header is turned away here. The damaged files of the test below all have
        // a sound one, so they fail later, in the body.
        if (OpenDocumentForRead(into) <= 0) return CodeCannotOpen;
        TBinaryReader& r = *InFile();
        into.protection.mask = r.I16();
        // A mask of 0 means that no block follows and the next bytes are the notes already.
        // ReadBody and WriteBody must agree on this, or the notes would be read from the wrong
        // place.
        if (into.protection.mask != 0 && ReadProtectionBlock(r, &into.protection) != 0) return CodeCannotOpen;
        // Catches a file that ends before the mask, where no block read would report the failure.
        if (!r.Ok()) return CodeCannotOpen;
        ++bodies;
        // Everything goes into the model passed in and not into the window, which is why a failure
        // this late can still leave the open document alone.
        return ReadNotes(into);
    }
    bool WriteBody() override {
        if (!OpenDocumentForWrite(FileName())) return false;
        OutFile()->I16(Protection().mask);
        // Written under the same condition and in the same order as ReadBody expects it.
        if (Protection().mask != 0) WriteProtectionBlock(*OutFile(), Protection());
        return WriteNotes();
    }
};

// Everything of the open document a refused file must leave alone.
struct TOpenDocument {
    std::string caption, fileName, docName, notes;
    bool named, modified;
    TFontSlots fonts;
    TColorSlots colors;
    TPrintLayout layout;
    TWinPlacement placement;
    TProtectionBlock protection;
    TPalette25 palette;
    // Kept as a bare address and not owned. The comparison asks whether it is still the same
    // picture object, not one that looks alike.
    const TBitmap* picture;

    explicit TOpenDocument(TGuardedWin& w)
        : caption(w.Caption()), fileName(w.FileName()), docName(w.DocumentName()),
          notes(w.Notepad()->Buffer()), named(w.IsNamed()), modified(w.IsModified()), fonts(w.Fonts()),
          colors(w.Colors()), layout(w.PrintLayout()), placement(w.StoredPlacement()),
          protection(w.Protection()), palette(ProgramPalette()), picture(w.BackgroundPicture()) {}

    void ExpectSame(TGuardedWin& w) const {
        EXPECT_EQ(w.Caption(), caption);
        EXPECT_EQ(w.FileName(), fileName);
        EXPECT_EQ(w.DocumentName(), docName);
        EXPECT_EQ(w.Notepad()->Buffer(), notes);
        EXPECT_EQ(w.IsNamed(), named);
        EXPECT_EQ(w.IsModified(), modified);
        // The fonts are compared slot by slot with a helper, and the slot number is printed when
        // one differs.
        for (int i = 0; i < FontSlotCount; ++i)
            EXPECT_TRUE(kvtest::SameFont(w.Fonts().logFonts[i], fonts.logFonts[i])) << i;
        EXPECT_EQ(w.Fonts().pointSizes, fonts.pointSizes);
        EXPECT_EQ(w.Fonts().colors, fonts.colors);
        EXPECT_EQ(w.Colors().indices, colors.indices);
        EXPECT_EQ(w.PrintLayout().left, layout.left);
        EXPECT_EQ(w.PrintLayout().top, layout.top);
        EXPECT_EQ(w.PrintLayout().frame, layout.frame);
        EXPECT_EQ(w.StoredPlacement().x, placement.x);
        EXPECT_EQ(w.StoredPlacement().width, placement.width);
        const TProtectionBlock& p = w.Protection();
        EXPECT_EQ(p.mask, protection.mask);
        EXPECT_EQ(p.unlocked, protection.unlocked);
        EXPECT_EQ(p.passwordSlot, protection.passwordSlot);
        EXPECT_EQ(p.author, protection.author);
        EXPECT_EQ(p.homePage, protection.homePage);
        // The palette belongs to the program and not to the window, so a refused file could change
        // it without any window value showing it.
        EXPECT_EQ(ProgramPalette().red, palette.red);
        EXPECT_EQ(ProgramPalette().green, palette.green);
        EXPECT_EQ(w.BackgroundPicture(), picture);
    }
};

TEST_F(OLMWinDocument, ADamagedBodyLeavesTheOpenDocumentExactlyAsItWas) {
    // The good document: its own fonts, colours, layout, protection and notes.
    Bytes header = Fixture("header_style.bin"); // plane kind, version 7
    kvtest::PutI32(header, 16, 300);            // a placement on any screen
    kvtest::PutI32(header, 20, 200);
    TBinaryWriter body;
    TProtectionBlock protection;
    protection.SetPassword("segredo");
    protection.author = "Ana";
    protection.homePage = "ana.example";
    // Two flags make the mask non-zero, so the protection block has to follow it.
    body.I16(ProtectSaving | ShowAuthorCard);
    WriteProtectionBlock(body, protection);
    WriteNotesBlock(body, "notas boas");
    Bytes good = header;
    good.insert(good.end(), body.Data().begin(), body.Data().end());
    WriteFileBytes(Path("boa.kv2"), good);

    // 80 + 778 = 858, where the body starts when the header announces no palette bytes.
    const size_t styleEnd = DocHeaderBytes + StyleBlockBytes;
    const size_t protectionAt = styleEnd + 2; // after the mask
    // The notes promise 11 bytes, ten letters and the terminator. Cutting three leaves eight, so
    // the reading fails at the very last block, after all the rest was accepted.
    Bytes notesCut(good.begin(), good.end() - 3);
    Bytes protectionZero = good;
    // The first two bytes of the block are the length of its first text.
    protectionZero[protectionAt] = 0; // a text length of 0
    protectionZero[protectionAt + 1] = 0;
    // Palette bytes in a sound header, then a body cut short: the palette too stays.
    Bytes paletteThenCut = notesCut;
    kvtest::PutI32(paletteThenCut, 32, 3);
    // Three colours of 3 bytes each, all with the value 7, stand where the palette is expected. If
    // they were applied before the body proved sound, the program palette would show them.
    paletteThenCut.insert(paletteThenCut.begin() + styleEnd, 9, 7);
    Bytes noBody(good.begin(), good.begin() + styleEnd);

    for (const auto& [label, bytes] :
         {std::pair{"notes cut short", notesCut}, std::pair{"protection text of length 0", protectionZero},
          std::pair{"palette bytes, then cut short", paletteThenCut}, std::pair{"no body", noBody}}) {
        SCOPED_TRACE(label);
        WriteFileBytes(Path("danificado.kv2"), bytes);
        TGuardedWin w;
        ASSERT_TRUE(w.Create());
        Script().AnswerFile(Path("boa.kv2"));
        w.Open();
        // These assertions make sure the good document is really open. Otherwise the comparison
        // would pass on a window that never held it.
        ASSERT_EQ(w.bodies, 1);
        ASSERT_EQ(w.Notepad()->Buffer(), "notas boas");
        ASSERT_EQ(w.Caption(), "boa.kv2+");
        ASSERT_EQ(w.Protection().author, "Ana");
        // The value now differs from the one in boa.kv2, so restoring the document by reading its
        // file again would not pass for leaving it untouched.
        w.Colors().indices[2] = 11; // changed since it was opened
        TBitmap picture(4, 4);
        w.SetPictureForTest(picture);
        // Taken after the colour and the picture were changed, so both belong to the state that
        // must survive.
        const TOpenDocument before(w);

        // Through the Open command: the code is shown and nothing changed.
        Script().Clear();
        Script().AnswerFile(Path("danificado.kv2"));
        w.Open();
        EXPECT_EQ(CountMessages(CodeCannotOpen), 1);
        // The one clearing is that of the good document. The refused file must not add another.
        EXPECT_EQ(w.clears, 1);
        EXPECT_FALSE(w.HasOpenFile());
        before.ExpectSame(w);

        // Without dialogs, on a modified document: still nothing changed.
        w.SetModified(true);
        // A new snapshot, because the modified mark has changed since the first one.
        const TOpenDocument modified(w);
        // This way of opening hands the code back to its caller instead of showing a message.
        EXPECT_EQ(w.OpenByName(Path("danificado.kv2")), CodeCannotOpen);
        modified.ExpectSame(w);
    }
}

TEST_F(OLMWinDocument, SaveWritesHeaderStyleAndNotes) {
    std::string path = Path("saved.kv2");
    TTestKindWin w("");
    w.SetHasNotepad(true);
    ASSERT_TRUE(w.Create());
    w.Notepad()->SetBuffer("linha");
    // Brings the buffer into the editor before the window is saved.
    w.Notepad()->ShowText();
    // The document has no name yet, so Save asks for one and takes this answer.
    Script().AnswerFile(path);
    ASSERT_TRUE(w.Save());
    Bytes bytes = FileBytes(path);
    // Header, style block, the 16-bit length, then "linha" with its terminator: 866 bytes. A
    // palette would add to this, so its count below is 0.
    ASSERT_EQ(bytes.size(), 80u + 778u + 2u + 6u);
    TBinaryReader r(bytes);
    TDocHeader h;
    TDocStyleBlock s;
    ASSERT_EQ(ReadHeaderAndStyle(r, KindPlane, &h, &s), 0);
    EXPECT_EQ(h.version, 7);
    EXPECT_EQ(h.paletteCount, 0);
    std::string notes;
    EXPECT_EQ(ReadNotesBlock(r, &notes), 0);
    EXPECT_EQ(notes, "linha");
}

TEST_F(OLMWinDocument, AWindowWithoutNotepadKeepsTheNotesItsDocumentBrought) {
    Bytes bytes = Fixture("header_style.bin");
    bytes.insert(bytes.end(), {6, 0, 'n', 'o', 't', 'a', 's', 0}); // notes "notas"
    const std::string path = Path("notas.kv2");
    WriteFileBytes(path, bytes);
    TTestKindWin w(""); // no note window
    ASSERT_TRUE(w.Create());
    ASSERT_EQ(w.OpenByName(path), 0);
    const std::string copy = Path("copia.kv2");
    Script().AnswerFile(copy);
    // Save As asks for a new name, so the notes must pass from the model into a second file with
    // no note window between them.
    w.Command(CmSaveAsId);
    const Bytes saved = FileBytes(copy);
    TBinaryReader r(saved);
    TDocHeader h;
    TDocStyleBlock style;
    ASSERT_EQ(ReadHeaderAndStyle(r, KindPlane, &h, &style), 0);
    std::string notes;
    EXPECT_EQ(ReadNotesBlock(r, &notes), 0);
    EXPECT_EQ(notes, "notas");
}

TEST_F(OLMWinDocument, NotesTypedAfterASaveAreNotDroppedWithoutTheQuestion) {
    TTestKindWin w("");
    w.SetHasNotepad(true);
    ASSERT_TRUE(w.Create());
    w.Command(CmNotepadId);
    Script().AnswerFile(Path("notas.kv2"));
    ASSERT_TRUE(w.Save());
    ASSERT_FALSE(w.IsModified());
    // The notepad stays open; the user goes on writing in it.
    w.Notepad()->Control().ReplaceSelection("mais notas");
    Script().AnswerDialog("YNCMBOX").Press(IdCancel);
    // True means the command was handled, even though the user cancelled it and nothing was
    // replaced.
    EXPECT_TRUE(w.Command(CmNewId));
    EXPECT_EQ(w.news, 0);
    ASSERT_NE(Script().Last(), nullptr);
    EXPECT_EQ(Script().Last()->name, "YNCMBOX");
    // Opening another document asks as well.
    Script().AnswerDialog("YNCMBOX").Press(IdCancel);
    w.Open();
    EXPECT_EQ(w.bodies, 0);
    EXPECT_EQ(Script().Last()->name, "YNCMBOX");
}

TEST_F(OLMWinDocument, NotesLongerThanTheNotepadAreRefused) {
    TTestKindWin w("");
    w.SetHasNotepad(true);
    ASSERT_TRUE(w.Create());
    w.Notepad()->SetBuffer("antes");
    // Two lengths beyond the notepad's limit, and 0, which is too short because even an empty text
    // counts its terminator.
    for (uint16_t n : {uint16_t(64002), uint16_t(65535), uint16_t(0)}) {
        TBinaryWriter out;
        out.U16(n);
        // At most 100 bytes follow, however large the announced length is. The template argument
        // is needed because n and 100 have different types.
        std::vector<uint8_t> text(std::min<int>(n, 100), 'x');
        out.Bytes(text.data(), text.size());
        std::string path = Path("notes.bin");
        WriteFileBytes(path, out.Data());
        // The file holds nothing but a notes block, so it is opened without the reading of a
        // document header.
        ASSERT_TRUE(w.OpenFileForRead(path));
        TDocumentModel into;
        // Filled beforehand so that a refused block which had emptied or partly replaced the notes
        // would show.
        into.notes = "antes";
        EXPECT_EQ(w.ReadNotes(into), CodeCannotOpen) << n;
        EXPECT_EQ(into.notes, "antes");
        EXPECT_EQ(w.Notepad()->Buffer(), "antes");
        // Closes the file before the next round writes to the same path.
        w.DiscardFile();
    }
}

// --- help ---------------------------------------------------------------------------------

TEST(OLMWinHelp, TextIsShownUpToTheMarks) {
    TFixedScreen screen;
    // The line that starts with the three question marks, and what follows it, must not be shown.
    AddHelpText("TESTHELP", "linha um\nárvore PROCURA aqui\n???notas do autor");
    // Longer than HelpTextMaxChars, so the text has to be cut.
    std::string longText(70000, 'y');
    AddHelpText("LONGHELP", longText);
    TTestKindWin w("");
    ASSERT_TRUE(w.Create());
    ASSERT_NE(w.HelpWindow(), nullptr);
    // The help window is made together with its owner but stays hidden until a text is asked for.
    EXPECT_TRUE(w.HelpWindow()->IsHidden());
    EXPECT_FALSE(w.HelpWindow()->IsVisible());
    EXPECT_EQ(w.HelpWindow()->Caption(), LoadString(297));

    w.ShowHelpText("TESTHELP", "PROCURA");
    std::string shown = w.HelpWindow()->Buffer();
    std::erase(shown, '\r'); // the editor's line ends
    // The buffer holds one byte per character, so the expected text is converted from the UTF-8 of
    // this source.
    EXPECT_EQ(shown, Utf8ToCp1252("linha um\nárvore PROCURA aqui\n"));
    EXPECT_TRUE(w.HelpWindow()->IsVisible());
    EXPECT_FALSE(w.HelpWindow()->IsHidden());
    EXPECT_EQ(w.HelpWindow()->SearchText(), "PROCURA");
    int start = 0, end = 0;
    w.HelpWindow()->Control().GetSelection(&start, &end);
    // Eight characters of the first line, one for the line break and seven for the start of the
    // second give 16. Neither the carriage return nor the second UTF-8 byte of the accented letter
    // is counted.
    EXPECT_EQ(start, 16);
    EXPECT_EQ(end, 23);

    w.ShowHelpText("LONGHELP");
    EXPECT_EQ(w.HelpWindow()->Buffer().size(), HelpTextMaxChars);

    w.ShowHelpText("NOSUCHHELP");
    // The messages were not cleared in this test, so a count of 1 also shows that the two texts
    // above raised none.
    EXPECT_EQ(CountMessages(CodeCannotOpen), 1);
}

// A help text shown after the user opened a file of theirs in the help window
// must not carry that file's name: saving it asks for a name.
TEST(OLMWinHelp, HelpTextAfterAUserFileIsUnnamedAndUnmodified) {
    TFixedScreen screen;
    AddHelpText("TESTHELP", "texto de ajuda");
    QTemporaryDir dir;
    const std::string userFile = (dir.path() + "/teste1.txt").toStdString();
    WriteFileBytes(userFile, Bytes{'m', 'e', 'u'});
    TTestKindWin w("");
    ASSERT_TRUE(w.Create());
    TTextWin* help = w.HelpWindow();
    Script().AnswerFile(userFile);
    help->Open();
    ASSERT_EQ(help->Buffer(), "meu");
    ASSERT_EQ(help->Caption(), "teste1.txt");
    // The help pointer is used again below, so closing this window must hide it and not destroy
    // it.
    help->CmClose();

    w.ShowHelpText("TESTHELP");
    EXPECT_EQ(help->Caption(), LoadString(297));
    // The placeholder name replaces the user's path. This is what keeps a later save from going to
    // the user's file.
    EXPECT_EQ(help->FileName(), LoadString(25));
    EXPECT_FALSE(help->IsNamed());
    EXPECT_FALSE(help->CanSave()); // nothing typed yet

    // An edit makes the text worth saving, so the command below gets as far as asking for a name.
    help->Control().ReplaceSelection("x");
    Script().Clear();
    // Cancelled, so nothing is written and the user's file can be compared with what it held
    // before.
    Script().AnswerFileCancel();
    help->CmSave();
    ASSERT_NE(Script().Last(), nullptr);
    EXPECT_EQ(Script().Last()->kind, TInteractionRecord::Kind::SaveFile);
    EXPECT_EQ(FileBytes(userFile), (Bytes{'m', 'e', 'u'}));
}

TEST(OLMWinHelp, HelpCommandsShowTheWindowsSections) {
    TFixedScreen screen;
    AddHelpText("MAINTEST", "principal");
    AddHelpText("SECTEST4", "unidades");
    TTestKindWin w("");
    w.SetMainHelpName("MAINTEST");
    // Section 4 belongs to command 334, which is sent below.
    w.SetHelpSectionName(4, "SECTEST4");
    ASSERT_TRUE(w.Create());
    EXPECT_TRUE(w.Command(CmHelpId));
    EXPECT_EQ(w.HelpWindow()->Buffer(), "principal");
    EXPECT_TRUE(w.Command(334));
    EXPECT_EQ(w.HelpWindow()->Buffer(), "unidades");
}

// --- notepad and colours ------------------------------------------------------------------

TEST(OLMWinNotepad, CreatedHiddenShownByCommand) {
    TFixedScreen screen;
    TTestKindWin plain("");
    ASSERT_TRUE(plain.Create());
    EXPECT_EQ(plain.Notepad(), nullptr);
    // Without a notepad the command is disabled, so the menu cannot ask for a window that does not
    // exist.
    EXPECT_FALSE(plain.QueryCommand(CmNotepadId).Enabled());

    TTestKindWin w("");
    w.SetHasNotepad(true);
    ASSERT_TRUE(w.Create());
    ASSERT_NE(w.Notepad(), nullptr);
    EXPECT_TRUE(w.Notepad()->IsHidden());
    EXPECT_FALSE(w.IsModified());
    EXPECT_TRUE(w.ChooseMenuItem(CmNotepadId));
    EXPECT_TRUE(w.Notepad()->IsVisible());
    EXPECT_FALSE(w.Notepad()->IsHidden());
    // Showing the notepad is enough to mark the document as modified, before anything is typed.
    EXPECT_TRUE(w.IsModified());
}

TEST(OLMWinColors, EditingASlotMarksModifiedOnlyWhenColourChangesCount) {
    TFixedScreen screen;
    TTestKindWin w("");
    ASSERT_TRUE(w.Create());
    w.SetColorChangesCount(false);
    // Command 201 opens the picker on slot 1, as the address checked below shows.
    EXPECT_TRUE(w.Command(201));
    EXPECT_TRUE(w.IsColorWindowOpen());
    ASSERT_NE(w.ColorWindow(), nullptr);
    EXPECT_EQ(w.ColorWindow()->EditedIndex(), &w.Colors().indices[1]);
    EXPECT_FALSE(w.IsModified());
    w.HideColorWindow();
    EXPECT_FALSE(w.IsColorWindowOpen());

    // The command toggles the option that was switched off above.
    EXPECT_TRUE(w.Command(CmColorChangesCountId)); // option [7] on again
    EXPECT_TRUE(w.ColorChangesCount());
    w.EditColorSlot(0);
    EXPECT_TRUE(w.IsModified());
    EXPECT_TRUE(w.IsColorWindowOpen());

    w.SetModified(false);
    // The option still counts colour changes, but slots that are not part of the document cannot
    // modify it.
    w.SetColorSlotsInDocument(false);
    w.EditColorSlot(3);
    EXPECT_FALSE(w.IsModified());
}

TEST(OLMWinColors, DeviceColours) {
    TTestKindWin w("");
    // Slot 0 holds the background's colour index. An item with that same index would be invisible,
    // so it is drawn with colour 0, or with colour 1 when the background is 0 itself.
    w.Colors().indices[0] = 0;
    EXPECT_EQ(w.ItemColor(0), PaletteColor(1)); // never the background's colour
    EXPECT_EQ(w.ItemColor(5), PaletteColor(5));
    w.Colors().indices[0] = 5;
    EXPECT_EQ(w.ItemColor(5), PaletteColor(0));
    // DeviceColor does not compare with the background, so 5 stays 5 although the background is 5
    // as well.
    EXPECT_EQ(w.DeviceColor(5, false), PaletteColor(5));
    EXPECT_EQ(w.DeviceColorIndex(24), 24);
    // Indices run from 0 to 24, and one outside that range falls back to 0.
    EXPECT_EQ(w.DeviceColorIndex(25), 0);
    EXPECT_EQ(w.DeviceColorIndex(0), 0);

    // The print layout has colorPrinter at 0 here, so each palette colour becomes its grey and
    // each index becomes 0.
    w.SetPrinting(true); // on a black-and-white printer
    for (int i = 0; i < PaletteColorCount; ++i) {
        EXPECT_EQ(w.DeviceColor(i, true), PaletteGrey(i)) << i;
        EXPECT_EQ(w.DeviceColorIndex(i), 0) << i;
    }
    // The background is still 5 in the slots, but it is not printed, so an item of that colour
    // needs no replacement.
    EXPECT_EQ(w.ItemColor(5), PaletteColor(5)); // the paper is white
    TPrintLayout layout = w.PrintLayout();
    // With a colour printer the same calls give the colours and indices unchanged.
    layout.colorPrinter = 1;
    w.SetPrintLayoutDirect(layout);
    EXPECT_EQ(w.DeviceColor(7, true), PaletteColor(7));
    EXPECT_EQ(w.DeviceColorIndex(7), 7);
    EXPECT_EQ(TOLMWin::ColorName(0), "preto");
}

// --- number format ------------------------------------------------------------------------

TEST(OLMWinNumberFormat, WidthRule) {
    struct TCase {
        // Wider than the 16-bit result, so that 99999 reaches the range check instead of being cut
        // to a number that might pass.
        long d, f;
        // When the dialog has no width field, the number passed for it is ignored: 30 with 3
        // decimals still gives 5.
        bool offersWidth, scientific;
        int expected; // -1: refused with 417
    } cases[] = {
        {3, 2, true, false, 5},      {3, 10, true, false, 10},  {3, 2, true, true, 12},
        {3, 15, true, true, 15},     {16, 20, true, false, -1}, {-1, 5, true, false, -1},
        {3, 99999, true, false, -1}, {3, 41, true, false, -1},  {3, 40, true, false, 40},
        {3, 30, false, false, 5},    {15, 0, true, true, 24},   {0, 0, false, false, 2},
    };
    for (const TCase& c : cases) {
        // An empty result means refused. The comparison below puts -1 in its place, so an
        // unexpected refusal fails the test without an exception.
        std::optional<int16_t> w = TOLMWin::NumberFormatWidth(c.d, c.f, c.offersWidth, c.scientific);
        if (c.expected < 0)
            EXPECT_FALSE(w.has_value()) << c.d << " " << c.f;
        else
            EXPECT_EQ(w.value_or(-1), c.expected) << c.d << " " << c.f;
    }
}

TEST(OLMWinNumberFormat, DialogVariantsAndRefusals) {
    TFixedScreen screen;
    TTestKindWin w("");
    struct TRun {
        // The three switches choose which fields are offered, and the dialog's name is made up of
        // the same letters.
        bool sn, fw, dp;
        const char* dialog;
        const char* decimals;
        const char* width;
        bool clickScientific;
        int decimalsAfter, widthAfter; // -1: refused, unchanged
    } runs[] = {
        {false, true, true, "FWDP", "3", "2", false, 3, 5},
        {true, true, true, "FWDPSN", "3", "2", true, 3, 12},
        {true, true, true, "FWDPSN", "16", "2", false, -1, -1},
        {false, true, true, "FWDP", "3", "99999", false, -1, -1},
        {false, false, true, "DP", "4", "", false, 4, 6},
        {true, false, true, "DPSN", "2", "", false, 2, 4},
        {false, true, false, "FW", "", "9", false, 5, 9},
    };
    for (const TRun& run : runs) {
        SCOPED_TRACE(run.dialog);
        // Set again for each run, since an accepted run changes them and a refused one is checked
        // against 5 and 7.
        w.SetDecimals(5);
        w.SetFieldWidth(7);
        w.SetScientificNotation(false);
        w.SetFormatControls(run.sn, run.fw, run.dp);
        Script().Clear();
        TDialogScript& d = Script().AnswerDialog(run.dialog);
        // Field 211 takes the decimals and 212 the width. An empty string marks a field the dialog
        // does not have, so nothing is typed.
        if (*run.decimals) d.Type(211, run.decimals);
        if (*run.width) d.Type(212, run.width);
        if (run.clickScientific) d.Click(271);
        d.Press(IdOk);
        int changes = w.formatChanges;
        EXPECT_TRUE(w.Command(CmNumberFormatId));
        ASSERT_NE(Script().Last(), nullptr);
        if (run.decimalsAfter < 0) {
            EXPECT_EQ(CountMessages(CodeOutOfRange), 1);
            EXPECT_EQ(w.Decimals(), 5);
            EXPECT_EQ(w.FieldWidth(), 7);
            EXPECT_EQ(w.formatChanges, changes);
        } else {
            EXPECT_EQ(w.Decimals(), run.decimalsAfter);
            // Without a width field the width follows from the decimals: 4 decimals give 6,
            // whatever the old width of 7 was. Without a decimals field the old 5 stay.
            EXPECT_EQ(w.FieldWidth(), run.widthAfter);
            EXPECT_EQ(w.ScientificNotation(), run.clickScientific);
            // The kind is told once for an accepted dialog, so it redraws its numbers with both
            // values already in place.
            EXPECT_EQ(w.formatChanges, changes + 1);
        }
    }
    w.SetDecimals(3);
    w.SetFieldWidth(8);
    EXPECT_EQ(w.FormatNumber(2.5L), FormatReal(2.5L, 8, 3));
}

// --- picture size, bitmap copy, options ----------------------------------------------------

TEST(OLMWinPicture, SizeTable) {
    // Centimetres become pixels by size / 2.54 * dots per inch, rounded to the nearest: 10 * 96 /
    // 2.54 = 377.95 gives 378, and 5 gives 189.
    EXPECT_EQ(TOLMWin::PictureSizePixels(10, 5, 96), (std::pair<int, int>(378, 189)));
    EXPECT_EQ(TOLMWin::PictureSizePixels(2.54L, 27, 100), (std::pair<int, int>(100, 1063)));
    // The limits themselves are accepted, 0.5 here and 27 above. Just outside them, at 0.4 and
    // 27.1, there is no size.
    EXPECT_EQ(TOLMWin::PictureSizePixels(0.5L, 0.5L, 96), (std::pair<int, int>(19, 19)));
    EXPECT_FALSE(TOLMWin::PictureSizePixels(0.4L, 5, 96));
    EXPECT_FALSE(TOLMWin::PictureSizePixels(10, 27.1L, 96));
}

TEST(OLMWinPicture, DialogSizesTheClientArea) {
    TFixedScreen screen;
    TTestKindWin w("");
    ASSERT_TRUE(w.Create());
    w.Show(); // the client area follows the frame once the window is on the screen
    // A size and position unlike those expected below, so the command has to change both.
    w.MoveWindow({100, 100, 300, 200});
    Script().AnswerDialog("TWOINPUT").Type(211, "10").Type(212, "5").Press(IdOk);
    EXPECT_TRUE(w.Command(CmPictureSizeId));
    const TInteractionRecord* r = Script().Last();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->caption, "tamanho do desenho");
    // The size asked for is that of the client area. The frame comes on top of it, and the window
    // moves to 10, 10.
    EXPECT_EQ(w.ClientRect().width, 378);
    EXPECT_EQ(w.ClientRect().height, 189);
    EXPECT_EQ(w.WindowRect().x, 10);
    EXPECT_EQ(w.WindowRect().y, 10);

    Script().AnswerDialog("TWOINPUT").Type(211, "0.4").Type(212, "5").Press(IdOk);
    EXPECT_TRUE(w.Command(CmPictureSizeId));
    EXPECT_EQ(CountMessages(CodeCannotUnderstand), 1);
    // A refused size leaves the window as the previous command made it.
    EXPECT_EQ(w.ClientRect().width, 378);
}

TEST(OLMWinPicture, CopyBitmapKeepsItAndSaysSo) {
    TFixedScreen screen;
    TTestKindWin w("");
    ASSERT_TRUE(w.Create());
    w.SetArea(30, 20);
    // Emptied first, so the bitmap found afterwards was put there by this command.
    Clipboard::Empty();
    EXPECT_TRUE(w.Command(CmCopyBitmapId));
    // The window keeps a bitmap of its own besides the one on the clipboard, which is what the
    // message reports.
    ASSERT_NE(w.CopiedBitmap(), nullptr);
    EXPECT_EQ(w.CopiedBitmap()->Width(), 30);
    EXPECT_EQ(w.CopiedBitmap()->Height(), 20);
    EXPECT_EQ(w.CopiedBitmap()->Pixel(2, 2), Rgb(255, 0, 0));
    EXPECT_TRUE(Clipboard::HasBitmap());
    EXPECT_EQ(CountMessages(CodeBitmapKept), 1);
}

TEST(OLMWinOptions, TogglesAndDelay) {
    TFixedScreen screen;
    TTestKindWin w("");
    EXPECT_FALSE(w.DrawInBlack());
    EXPECT_TRUE(w.Command(CmDrawInBlackId));
    EXPECT_TRUE(w.DrawInBlack());
    // An optional, so that a command with no check mark differs from one that is unchecked.
    EXPECT_EQ(w.QueryCommand(CmDrawInBlackId).Checked(), std::optional<bool>(true));
    EXPECT_TRUE(w.MacroWindowsUseDefaults());
    EXPECT_TRUE(w.Command(CmUseDefaultsId));
    EXPECT_FALSE(w.MacroWindowsUseDefaults());
    EXPECT_EQ(w.QueryCommand(CmUseDefaultsId).Checked(), std::optional<bool>(false));

    Script().AnswerDialog("ONEINPUT").Type(211, "250").Press(IdOk);
    EXPECT_TRUE(w.Command(CmAnimationDelayId));
    EXPECT_EQ(w.AnimationDelay(), 250);
    Script().AnswerDialog("ONEINPUT").Type(211, "-3").Press(IdOk);
    // A negative delay is refused and the last valid one stays, though the command still counts as
    // handled.
    EXPECT_TRUE(w.Command(CmAnimationDelayId));
    EXPECT_EQ(w.AnimationDelay(), 250);

    // New: the save question first; cancelling it keeps the document.
    w.SetModified(true);
    Script().AnswerDialog("YNCMBOX").Press(IdCancel);
    EXPECT_TRUE(w.Command(CmNewId));
    EXPECT_EQ(w.news, 0);
    EXPECT_TRUE(w.IsModified());
    // With nothing to save no question is asked, so no answer is queued for this command.
    w.SetModified(false);
    EXPECT_TRUE(w.Command(CmNewId));
    EXPECT_EQ(w.news, 1);
}

// --- key poll of long loops ---------------------------------------------------------------

TEST(OLMWinPollKey, AcceleratorEndsTheLoopAndRunsAfterwards) {
    TFixedScreen screen;
    TTestKindWin w("");
    ASSERT_TRUE(w.Create());
    // The poll compares keys with this table. A chord found in it is a command and not a character
    // for the loop.
    w.SetAccelerators({{TKeyChord{'N', ModCtrl}, CmNewId}});
    // 0 means that no key is waiting, so a loop can poll on every pass without being held up.
    EXPECT_EQ(w.PollKey(), 0);
    PushPolledKey({'s', 0}, &w);
    // Letters come back as capitals, so a loop has to test for one form only. Digits are
    // unchanged.
    EXPECT_EQ(w.PollKey(), 'S');
    PushPolledKey({'7', 0}, &w);
    EXPECT_EQ(w.PollKey(), '7');

    PushPolledKey({'N', ModCtrl}, &w);
    // The loop learns only that it has to stop. The command is kept aside, because running it here
    // would replace the document the loop is still working on.
    EXPECT_EQ(w.PollKey(), PollKeyStop);
    EXPECT_EQ(w.news, 0); // not inside the loop
    EXPECT_EQ(w.PendingCommand(), std::optional<int>(CmNewId));
    // A loop that polls once more before it stops still does not run it.
    EXPECT_EQ(w.PollKey(), 0);
    EXPECT_EQ(w.news, 0);
    // Back in the event loop, the command runs once.
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    // The command waits in the event queue, and a few rounds are enough to deliver it.
    EXPECT_EQ(w.news, 1);
    EXPECT_FALSE(w.PendingCommand());
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    // Further rounds must not run it again, since the pending command was cleared when it ran.
    EXPECT_EQ(w.news, 1);
}

} // namespace

// The first-paint mark lasts until the window first shows on the screen; painting,
// into a picture or anywhere, leaves it as it is.
TEST(OLMWinFirstShow, OnlyTheFirstShowEndsTheFirstPaintMark) {
    // Never created or shown, so painting into the bitmap is all that could end the mark before
    // the call below.
    TTestKindWin w("");
    w.MoveWindow({0, 0, 200, 150});
    TBitmap screen(200, 150);
    for (int i = 0; i < 2; ++i) {
        // Invalidated before each round, so the second painting starts from the same state as the
        // first.
        w.InvalidateBuffer(0);
        // The temporary device context lives until the end of this statement, which covers the
        // whole Paint call.
        w.Paint(*MakeBitmapDc(screen));
        EXPECT_TRUE(w.FirstPaint());
    }
    // Called directly, in place of the event that comes with the first real showing.
    w.EvFirstShown();
    EXPECT_FALSE(w.FirstPaint());
}
