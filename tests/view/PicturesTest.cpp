// Embedded pictures: the document block against golden files from an independent
// writer, damaged blocks, pasting, the picture dialog, dragging, and the metafile
// export read back by the system's EMF reader (libemf2svg).
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QRegularExpression>
#include <QString>
#include <QTemporaryDir>
#include <random>
#include <set>

#include "PictureTestWin.h"
#include "platform/Clipboard.h"
#include "platform/EmfPicture.h"
#include "platform/Interaction.h"
#include "platform/PaintDc.h"
#include "support/Files.h"
#include "support/Mutate.h"
#include "support/ScriptedMessages.h"
#include "view/Pictures.h"

using namespace kv;
using kvtest::Bytes;
using kvtest::CountMessages;
using kvtest::Script;
using kvtest::TPictureTestWin;

namespace {

// Goes with each golden file name to DataFile. The trailing underscore keeps it apart from the
// Script() function brought in from kvtest.
constexpr const char* Script_ = "tools/golden_pictures.py";

// Two scales live side by side here. Metafile frames use the physical one, 1280 / 320 = 4 pixels
// per millimetre, so 25 mm are 100 pixels. The dialog's centimetres use the logical 96 per inch,
// so the same 100 pixels read as 2.65 cm and not 2.5.
TScreenDescription FixedScreen() {
    TScreenDescription s;
    s.widthPixels = 1280, s.heightPixels = 1024, s.logPixelsX = 96, s.logPixelsY = 96;
    s.widthMm = 320, s.heightMm = 256, s.bitsPerPixel = 32;
    return s;
}

// The reference screen for every test here: 4 pixels per millimetre.
class Pictures : public ::testing::Test {
protected:
    // The screen description is shared by the whole process, so it is set for each test and
    // cleared in TearDown. The script starts empty because tests count messages and look at the
    // last record.
    void SetUp() override {
        SetScreenDescription(FixedScreen());
        Script().Clear();
    }
    void TearDown() override { ClearScreenDescription(); }
};

// A window on the screen's area of 500 x 400 pixels, view [-5, 5] x [-4, 4].
void Place(TPictureTestWin& w) {
    w.MoveWindow({20, 20, 500, 400});
    ASSERT_TRUE(w.Create());
    w.Show();
    // Lets the shown window handle its pending events before SyncView and the size checks below.
    QCoreApplication::processEvents();
    w.SyncView();
    // These are minimum sizes only. A test that needs the real edge reads AreaWidth() instead of
    // assuming 500.
    ASSERT_GE(w.AreaWidth(), 300);
    ASSERT_GE(w.AreaHeight(), 250);
    ASSERT_EQ(w.SetViewBox(0, 0, 5, 5, false), 0);
    // Setting up the view must not count as an edit: tests read IsModified() as the effect of
    // their own actions.
    w.SetModified(false);
}

// Writes the list to memory, so that two lists can be compared as bytes, with every stored field
// included.
Bytes Block(const std::vector<TPictureNode>& pictures) {
    TBinaryWriter w;
    WritePictureBlock(w, pictures);
    return w.Data();
}

// Checks with EXPECT because the ASSERT macros of gtest return without a value and do not compile
// in a function that returns a list.
std::vector<TPictureNode> GoldenPictures() {
    Bytes golden = kvtest::DataFile("pictures_current.bin", Script_);
    TBinaryReader r(golden);
    std::vector<TPictureNode> list;
    EXPECT_EQ(ReadPictureBlock(r, &list), 0);
    return list;
}

} // namespace

// --- the block ------------------------------------------------------------------------------

TEST_F(Pictures, GoldenBlocksReadInBothFormsAndWriteBackByteForByte) {
    const Bytes emf = kvtest::DataFile("minimal.emf", Script_);
    const Bytes current = kvtest::DataFile("pictures_current.bin", Script_);
    const Bytes older = kvtest::DataFile("pictures_older.bin", Script_);
    // The reals are long double and are compared exactly. The 0.1L matters: it has no finite
    // binary form, so a value that had passed through a double on the way would differ.
    struct Expected {
        Real xl, xr, yb, yt;
        bool transparent;
        int32_t attachment;
    } expected[] = {{-1.5L, 2.25L, -0.75L, 1.125L, false, 1}, {0.1L, 5, -5, -2, true, -1}};
    for (bool currentForm : {true, false}) {
        SCOPED_TRACE(currentForm ? "current form" : "older form");
        TBinaryReader r(currentForm ? current : older);
        std::vector<TPictureNode> list;
        ASSERT_EQ(ReadPictureBlock(r, &list), 0);
        // The reader must stop exactly behind the block, since other data could follow it in a
        // document.
        EXPECT_TRUE(r.AtEnd());
        ASSERT_EQ(list.size(), 2u);
        for (size_t i = 0; i < 2; ++i) {
            const TPictureNode& p = list[i];
            EXPECT_EQ(p.sequenceId, static_cast<int32_t>(i));
            EXPECT_EQ(p.xLeft, expected[i].xl);
            EXPECT_EQ(p.xRight, expected[i].xr);
            EXPECT_EQ(p.yBottom, expected[i].yb);
            EXPECT_EQ(p.yTop, expected[i].yt);
            EXPECT_EQ(p.transparent, expected[i].transparent);
            // The older form knows no attachments.
            EXPECT_EQ(p.attachment, currentForm ? expected[i].attachment : -1);
            EXPECT_EQ(p.metafile.Bytes(), emf);
            // Frames are in hundredths of a millimetre: 2500 by 1250 is 25 by 12.5 mm, or 100 by
            // 50 pixels on the reference screen. Many pixel values in the tests below rest on this
            // size.
            EXPECT_EQ(p.metafile.Header().frame, (TRect{0, 0, 2500, 1250}));
        }
        // Written, always in the current form.
        if (!currentForm) list[0].attachment = 1;
        // The older form loses nothing but the first picture's attachment. With the 1 put back
        // above, both lists must give the same bytes; the second picture is unattached in either
        // form.
        const Bytes written = Block(list);
        EXPECT_EQ(written, current) << "first difference at " << kvtest::FirstDifference(written, current);
    }
}

TEST_F(Pictures, NoPicturesIsAZeroCount) {
    // The count takes two bytes and nothing follows it when it is zero.
    EXPECT_EQ(Block({}), (Bytes{0, 0}));
    const Bytes zero{0, 0};
    TBinaryReader r(zero);
    // Starts with pictures in the list, so that the empty result proves that reading replaces the
    // list and does not append to it.
    std::vector<TPictureNode> list(GoldenPictures());
    ASSERT_EQ(ReadPictureBlock(r, &list), 0);
    EXPECT_TRUE(list.empty());
}

// Damaged blocks are refused whole and the list handed in stays as it was.
TEST_F(Pictures, UntrustedSizesAndMetafilesAreRefused) {
    const Bytes current = kvtest::DataFile("pictures_current.bin", Script_);
    // The count takes 2 bytes and the fixed part of the first picture 81, which puts its size
    // field at 83 and its metafile at 87. The offsets hold for the current form only.
    const size_t sizeAt = 2 + 40 + 1 + 40; // n of the first picture
    const size_t emfAt = sizeAt + 4;
    // Changes four bytes of a copy, lowest byte first, so that 112 becomes 70 00 00 00 in hex.
    // Each such case differs from a good block in one field, and a refusal can then be put down to
    // that field.
    auto withU32 = [&](size_t at, uint32_t v) {
        Bytes b = current;
        for (int i = 0; i < 4; ++i)
            b[at + i] = static_cast<uint8_t>(v >> (8 * i));
        return b;
    };
    // The sign of the count tells the two forms apart: negative for the current one, positive for
    // the older one. The value -32768 is a case of its own because its positive counterpart does
    // not fit in 16 bits, so a reader has to widen it before negating.
    auto withI16 = [&](int16_t count) {
        Bytes b = current;
        b[0] = static_cast<uint8_t>(count), b[1] = static_cast<uint8_t>(static_cast<uint16_t>(count) >> 8);
        return b;
    };
    Bytes notFinite = current;
    // Reals are stored as 10 bytes, lowest first. An exponent of all ones with only the top
    // mantissa bit set is infinity. The original -1.5 has zeros in its lower seven bytes, so
    // changing these three is enough.
    notFinite[2 + 9] = 0x7f, notFinite[2 + 8] = 0xff, notFinite[2 + 7] = 0x80; // x-left: infinity
    Bytes longerThanHeader = withU32(sizeAt, 112);                             // header says 108
    // The four extra bytes make the larger size true for the block and keep the second picture in
    // its place. What remains wrong is the disagreement between 112 and the 108 in the metafile's
    // header.
    longerThanHeader.insert(longerThanHeader.begin() + static_cast<long>(emfAt + 108), 4, 0);
    // Inside the metafile, offset 40 holds the signature and offset 48 the total size in bytes.
    // The smallest header is 88 bytes long, so a size of 87 is the largest one that must fail for
    // being too short. As a signed number 0xffffff00 is -256.
    struct {
        const char* what;
        Bytes bytes;
    } cases[] = {
        {"more pictures than bytes", withI16(-3)},
        {"the largest count", withI16(-32768)},
        {"an older-form count beyond the bytes", withI16(32767)},
        {"size below the header", withU32(sizeAt, 87)},
        {"size zero", withU32(sizeAt, 0)},
        {"size beyond the bytes left", withU32(sizeAt, 5000)},
        {"size 2^31 - 1", withU32(sizeAt, 0x7fffffff)},
        {"negative size", withU32(sizeAt, 0xffffff00u)},
        {"not a metafile", withU32(emfAt + 40, 0x12345678)},
        {"header's total other than the size", withU32(emfAt + 48, 100)},
        {"size other than the header's total", longerThanHeader},
        {"a rectangle that is not finite", notFinite},
        {"cut inside the second picture", Bytes(current.begin(), current.end() - 30)},
        {"count only", Bytes(current.begin(), current.begin() + 2)},
        {"nothing", Bytes{}},
    };
    for (const auto& c : cases) {
        TBinaryReader r(c.bytes);
        std::vector<TPictureNode> list(1);
        // A marker no block contains. It shows up a reader that clears the list or appends to it
        // before it has checked the whole block.
        list[0].sequenceId = 77;
        EXPECT_EQ(ReadPictureBlock(r, &list), CodeCannotOpen) << c.what;
        ASSERT_EQ(list.size(), 1u) << c.what;
        EXPECT_EQ(list[0].sequenceId, 77) << c.what;
    }
}

TEST_F(Pictures, MutatedBlocksGiveElevenOrASoundList) {
    const Bytes current = kvtest::DataFile("pictures_current.bin", Script_);
    const Bytes older = kvtest::DataFile("pictures_older.bin", Script_);
    // A fixed seed gives the same damage in each run, so a failing round can be repeated.
    std::mt19937 rng(18);
    int refused = 0, read = 0;
    for (int i = 0; i < 600; ++i) {
        // Odd rounds damage the current form and even rounds the older one, 300 of each.
        const Bytes b = kvtest::Mutate(i % 2 ? current : older, rng);
        TBinaryReader r(b);
        std::vector<TPictureNode> list;
        const int code = ReadPictureBlock(r, &list);
        if (code != 0) {
            EXPECT_EQ(code, CodeCannotOpen);
            EXPECT_TRUE(list.empty());
            ++refused;
            continue;
        }
        ++read;
        for (const TPictureNode& p : list) {
            ASSERT_TRUE(p.metafile.IsValid());
            // Holds for each accepted picture: the size in the header equals the bytes kept, so
            // code that walks the records by that size stays inside the buffer.
            EXPECT_EQ(p.metafile.Header().totalBytes, p.metafile.Bytes().size());
            // What was read draws or is refused by the player, never more.
            TBitmap target(60, 40);
            std::unique_ptr<TDeviceContext> dc = MakeBitmapDc(target);
            // Accepting the block does not promise that every record in the metafile can be
            // played. The player may still refuse with 11, but no other code may come out.
            const uint16_t played = p.metafile.Play(*dc, {0, 0, 60, 40});
            EXPECT_TRUE(played == 0 || played == 11);
        }
        // A list that was read writes a block that reads back the same.
        const Bytes written = Block(list);
        TBinaryReader again(written);
        std::vector<TPictureNode> back;
        ASSERT_EQ(ReadPictureBlock(again, &back), 0);
        EXPECT_EQ(back.size(), list.size());
    }
    // Both branches must have run often enough. Without these floors the test would also pass if
    // every block were refused, or if the damage never reached a field that matters.
    EXPECT_GT(refused, 100);
    EXPECT_GT(read, 20);
}

// --- the window's documents -----------------------------------------------------------------

// A document with both blocks: the labels come back with the pictures and a second
// save writes the same bytes.
TEST_F(Pictures, DocumentKeepsLabelsAndPicturesByteForByte) {
    QTemporaryDir dir;
    const std::string path = dir.filePath("ambos.kv2").toStdString();
    TPictureTestWin writer;
    Place(writer);
    // Pictures() gives access to the window's own list, so the golden pictures get in without the
    // clipboard or the mouse.
    writer.Pictures() = GoldenPictures();
    for (const char* text : {"primeiro", "segundo"}) {
        TTextLabel label;
        label.SetText(text);
        label.shown = 1;
        label.pointSize = 10;
        label.font.height = -13;
        label.font.SetFace("Arial");
        label.xLeft = 0.5L;
        label.yTop = -1.25L;
        // The first label hangs on the figure and the second on object 1, so both kinds of
        // attachment go through the file.
        label.attachment = text[0] == 'p' ? AttachFigure : 1;
        // Taken before the push, so the labels are numbered 0 and 1 in list order.
        label.number = static_cast<int16_t>(writer.Labels().size());
        writer.Labels().push_back(label);
    }
    writer.SetFileName(path);
    ASSERT_TRUE(writer.WriteBody());
    // WriteBody leaves the document open. It has to be closed before its bytes are read back from
    // the disk.
    ASSERT_TRUE(writer.CloseFile());
    const Bytes saved = kvtest::ReadFileBytes(path);

    TPictureTestWin reader;
    Place(reader);
    reader.SetFileName(path);
    // The fixture's ReadBody takes the labels first and then the pictures, in the order WriteBody
    // wrote them. Swapping the order on one side only would break this read.
    ASSERT_EQ(reader.ReadDocument(), 0);
    ASSERT_EQ(reader.Labels().size(), 2u);
    EXPECT_EQ(reader.Labels()[1].Text(), "segundo");
    EXPECT_EQ(reader.Labels()[1].attachment, 1);
    EXPECT_EQ(reader.Pictures().size(), 2u);
    // The second save goes to another name, so the bytes compared come from a new file and not
    // from the first one left as it was.
    reader.SetFileName(dir.filePath("de_novo.kv2").toStdString());
    ASSERT_TRUE(reader.WriteBody());
    ASSERT_TRUE(reader.CloseFile());
    EXPECT_EQ(kvtest::ReadFileBytes(dir.filePath("de_novo.kv2").toStdString()), saved);
}

TEST_F(Pictures, DocumentKeepsItsPicturesAndARefusedOneChangesNothing) {
    QTemporaryDir dir;
    const std::string path = dir.filePath("figura.kv2").toStdString();
    TPictureTestWin writer;
    Place(writer);
    writer.Pictures() = GoldenPictures();
    writer.SetFileName(path);
    ASSERT_TRUE(writer.WriteBody());
    ASSERT_TRUE(writer.CloseFile());
    const Bytes saved = kvtest::ReadFileBytes(path);
    const Bytes golden = kvtest::DataFile("pictures_current.bin", Script_);
    ASSERT_GE(saved.size(), golden.size());
    // The picture block is the last thing WriteBody writes, so the file's tail must be the golden
    // block. The damage loop below relies on this when it cuts the file by the golden block's
    // length.
    EXPECT_TRUE(std::equal(golden.begin(), golden.end(), saved.end() - static_cast<long>(golden.size())))
        << "the block ends the test document";

    TPictureTestWin reader;
    Place(reader);
    reader.SetFileName(path);
    ASSERT_EQ(reader.ReadDocument(), 0);
    ASSERT_EQ(reader.Pictures().size(), 2u);
    reader.SetFileName(dir.filePath("again.kv2").toStdString());
    ASSERT_TRUE(reader.WriteBody());
    ASSERT_TRUE(reader.CloseFile());
    EXPECT_EQ(kvtest::ReadFileBytes(dir.filePath("again.kv2").toStdString()), saved);

    // Damaged copies: refused with 11 and the window's pictures untouched, or read whole.
    std::mt19937 rng(1818);
    const std::string damaged = dir.filePath("damaged.kv2").toStdString();
    int refused = 0;
    for (int i = 0; i < 200; ++i) {
        Bytes b = saved;
        // Damage only the picture block: the header has tests of its own.
        Bytes tail(b.end() - static_cast<long>(golden.size()), b.end());
        // Mutate may change the length, so the tail is cut out, damaged and joined again instead
        // of being changed in place.
        tail = kvtest::Mutate(tail, rng);
        b.resize(saved.size() - golden.size());
        b.insert(b.end(), tail.begin(), tail.end());
        kvtest::WriteFileBytes(damaged, b);
        reader.SetFileName(damaged);
        const int code = reader.ReadDocument();
        if (code != 0) {
            EXPECT_EQ(code, CodeCannotOpen);
            ASSERT_EQ(reader.Pictures().size(), 2u);
            // Comparing the written bytes covers every stored field. A refused document must leave
            // no trace of a half-read list in the window.
            EXPECT_EQ(Block(reader.Pictures()), golden);
            ++refused;
        } else {
            // The next round starts again from the saved pictures.
            reader.SetFileName(path);
            ASSERT_EQ(reader.ReadDocument(), 0);
        }
    }
    // Makes sure the refusing branch was really tried and that the damage was not mostly harmless.
    EXPECT_GT(refused, 50);
}

// --- pasting --------------------------------------------------------------------------------

TEST_F(Pictures, PastedRectangleShrinksToTheAreaKeepingItsProportions) {
    // The width is fitted first and the height follows in proportion; then the height is fitted
    // and the width follows. For the corner case at (470, 390) there are 30 pixels to the right,
    // so 100 x 50 becomes 30 x 15. Only 10 remain below, so it becomes 20 x 10 and ends at (490,
    // 400). The tall picture gets 30 * 390 / 500 = 23.4, cut to 23 whole pixels.
    struct {
        TPoint at;
        TSize size;
        TRect expected;
    } cases[] = {
        {{10, 10}, {100, 50}, {10, 10, 110, 60}},      // room enough
        {{460, 10}, {100, 50}, {460, 10, 500, 30}},    // near the right edge: 40 wide, 20 high
        {{10, 380}, {100, 50}, {10, 380, 50, 400}},    // near the bottom: 20 high, 40 wide
        {{470, 390}, {100, 50}, {470, 390, 490, 400}}, // both: width first, then height
        {{10, 10}, {30, 500}, {10, 10, 33, 400}},      // a tall picture: 390 / 500 of 30
    };
    for (const auto& c : cases) {
        TRect r = PastedPictureRect(c.at, c.size, 500, 400);
        EXPECT_EQ(r, c.expected) << c.at.x << "," << c.at.y;
    }
    TEmfHeaderInfo h;
    h.frame = {0, 0, 2500, 1250};
    // At 25 hundredths of a millimetre per pixel, 2500 / 25 = 100 and 1250 / 25 = 50.
    EXPECT_EQ(PicturePixelSize(h, FixedScreen()), (TSize{100, 50}));
}

TEST_F(Pictures, PasteNearTheRightEdgeAndWithAnEmptyClipboard) {
    TPictureTestWin w;
    Place(w);
    // With nothing to paste, the user gets one message, and neither the list nor the modified flag
    // changes.
    Clipboard::Empty();
    w.EditPicture({100, 100});
    EXPECT_EQ(CountMessages(CodeNoClipboardPicture), 1);
    EXPECT_TRUE(w.Pictures().empty());
    EXPECT_FALSE(w.IsModified());

    Clipboard::SetMetafile(TEmfPicture(kvtest::DataFile("minimal.emf", Script_)));
    // Measured from the real right edge, so exactly 40 pixels are left whatever size the area got.
    const int32_t x = w.AreaWidth() - 40;
    w.EditPicture({x, 10});
    ASSERT_EQ(w.Pictures().size(), 1u);
    const TPictureNode& p = w.Pictures()[0];
    EXPECT_EQ(p.sequenceId, 0);
    EXPECT_TRUE(p.transparent);
    // A pasted picture starts transparent and unattached; -1 means no object, so its rectangle is
    // in plain world coordinates.
    EXPECT_EQ(p.attachment, -1);
    EXPECT_TRUE(w.IsModified());
    // The node keeps world coordinates. Converting them back checks the whole way from pixel to
    // world and back, and it must not lose a pixel.
    const TRect r = w.WorldRectToPixels(p.xLeft, p.xRight, p.yBottom, p.yTop);
    EXPECT_EQ(r, (TRect{x, 10, x + 40, 30})) << "100 x 50 pixels shrunk to 40 x 20";

    // This point misses the first picture. On a hit, EditPicture would open the dialog instead of
    // pasting.
    w.EditPicture({10, 200});
    ASSERT_EQ(w.Pictures().size(), 2u);
    EXPECT_EQ(w.Pictures()[1].sequenceId, 1);
}

// --- the picture dialog ---------------------------------------------------------------------

TEST_F(Pictures, DialogRules) {
    TWorldView view;
    view.SetArea(TViewArea{0, 0, 500, 400, false});
    view.Sync();
    const TViewState& v = view.State(); // [-5, 5] x [-4, 4], 0.02 units per pixel
    TPictureNode p;
    // At 0.02 units per pixel this picture is 100 x 50 pixels. Its left side and its top are the
    // fixed corner when it is resized.
    p.xLeft = -4, p.xRight = -2, p.yBottom = 1, p.yTop = 2;
    p.transparent = true;
    const std::vector<int32_t> objects{4, 7, 9};
    // The fields are: resize checked, width, height, attach checked, selected row, transparent.
    // Sizes are ignored unless resize is checked, so "0.05" does no harm in the first case. 2.54
    // cm are 96 pixels or 1.92 units, which moves the right side to -2.08 and the bottom to 0.08.
    // 20 cm are about 756 pixels or 15.1 units, beyond either side. Row 1 of {4, 7, 9} is object
    // 7, and a single object needs no selection.
    struct {
        const char* what;
        TPictureDialogFields f;
        std::vector<int32_t> objects;
        int16_t code;
        bool changed;
        int32_t attachment;
        Real xRight, yBottom;
    } cases[] = {
        {"nothing changed", {false, "0.05", "0.05", false, -1, true}, objects, 0, false, -1, 0, 0},
        {"transparency", {false, "", "", false, -1, false}, objects, 0, true, -1, 0, 0},
        {"width 0.05 cm", {true, "0.05", "1", false, -1, true}, objects, 6, false, -1, 0, 0},
        {"height 0.05 cm", {true, "1", "0.05", false, -1, true}, objects, 6, false, -1, 0, 0},
        {"no number", {true, "abc", "1", false, -1, true}, objects, 6, false, -1, 0, 0},
        {"one inch each way",
         {true, "2.54", "2.54", false, -1, true},
         objects,
         0,
         true,
         -1,
         -4 + 96 * 0.02L,
         2 - 96 * 0.02L},
        {"past the right side", {true, "20", "1", false, -1, true}, objects, 6, false, -1, 0, 0},
        {"past the bottom", {true, "1", "20", false, -1, true}, objects, 6, false, -1, 0, 0},
        {"attached to the selection", {false, "", "", true, 1, true}, objects, 0, true, 7, 0, 0},
        {"attached, nothing selected", {false, "", "", true, -1, true}, objects, 0, false, -1, 0, 0},
        {"the only object", {false, "", "", true, -1, true}, {5}, 0, true, 5, 0, 0},
        {"no objects", {false, "", "", true, 0, true}, {}, 0, false, -1, 0, 0},
    };
    for (const auto& c : cases) {
        const TPictureDialogResult r = ReadPictureDialog(c.f, p, v, 96, c.objects);
        EXPECT_EQ(r.code, c.code) << c.what;
        EXPECT_EQ(r.changed, c.changed) << c.what;
        // The attachment counts only when something changed, and the rectangle only when the size
        // did. The zeros in the table's last columns are therefore fillers and not expected
        // values.
        if (r.changed) {
            EXPECT_EQ(r.attachment, c.attachment) << c.what;
        }
        if (r.changed && r.sized) {
            EXPECT_NEAR(static_cast<double>(r.xRight), static_cast<double>(c.xRight), 1e-12) << c.what;
            EXPECT_NEAR(static_cast<double>(r.yBottom), static_cast<double>(c.yBottom), 1e-12) << c.what;
        }
    }
    // The fields as shown: 100 pixels at 96 per inch, both with the horizontal resolution.
    EXPECT_EQ(PictureCentimetres(100, 96), " 2.65");
}

TEST_F(Pictures, EditingThroughTheDialog) {
    TPictureTestWin w;
    Place(w);
    Clipboard::SetMetafile(TEmfPicture(kvtest::DataFile("minimal.emf", Script_)));
    w.EditPicture({50, 50}); // 100 x 50 pixels
    ASSERT_EQ(w.Pictures().size(), 1u);
    // A copy, not a reference: the edits below change the node in the list, and this one stays as
    // the state to compare with.
    const TPictureNode pasted = w.Pictures()[0];
    w.SetModified(false);

    // Width 0.05 cm is refused and the dialog stays open; cancelled, nothing changes.
    Script()
        .AnswerDialog("METADLG")
        .Click(TMetaDlg::SizeCheckId)
        .Type(TMetaDlg::WidthId, "0.05")
        .Press(IdOk)
        .Press(IdCancel);
    // (60, 60) lies inside the picture, which covers 50 to 150 by 50 to 100, so the dialog opens.
    // The first press of OK is refused and the script goes on to Cancel in the same dialog.
    w.EditPicture({60, 60});
    // Looks through all the records because the refusal also shows a message, so the dialog need
    // not be the last one.
    const TInteractionRecord* dialog = nullptr;
    for (const TInteractionRecord& r : Script().Records())
        if (r.name == "METADLG") dialog = &r;
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->caption, "editar gráfico");
    EXPECT_EQ(dialog->refusedCloses, 1);
    EXPECT_EQ(dialog->Control(TMetaDlg::HeightId)->text, PictureCentimetres(50, 96));
    EXPECT_EQ(CountMessages(CodeInconsistent), 1);
    EXPECT_FALSE(w.IsModified());
    // The right side is what a new width would have moved.
    EXPECT_EQ(w.Pictures()[0].xRight, pasted.xRight);

    // Attached to point B (-2, 0.5): stored relative to it, drawn where it was.
    Script()
        .AnswerDialog("METADLG")
        .Click(TMetaDlg::AttachCheckId)
        .Select(TMetaDlg::ObjectListId, 1)
        .Press(IdOk);
    w.EditPicture({60, 60});
    const TPictureNode& attached = w.Pictures()[0];
    EXPECT_EQ(attached.attachment, 1);
    // Stored coordinates are the world position minus the point's: x - (-2) adds 2 and y - 0.5
    // takes a half away.
    EXPECT_EQ(attached.xLeft, pasted.xLeft + 2);
    EXPECT_EQ(attached.yTop, pasted.yTop - 0.5L);
    // The original world rectangle still covers the same pixels, which shows that the view did not
    // move in the meantime.
    EXPECT_EQ(w.WorldRectToPixels(pasted.xLeft, pasted.xRight, pasted.yBottom, pasted.yTop),
              (TRect{50, 50, 150, 100}));
    TPoint offset;
    TSize size;
    // The stored rectangle is relative now, so the hit test has to add the position of point B to
    // find the picture where it was. The offset is counted from the picture's top left corner: 149
    // - 50 = 99 and 99 - 50 = 49.
    EXPECT_EQ(w.HitTestPictures({149, 99}, &offset, &size), 0);
    EXPECT_EQ(offset, (TPoint{99, 49}));
    EXPECT_EQ(size, (TSize{100, 50}));
    // The right side is exclusive: the picture covers the pixels 50 to 149. A miss gives -1, and
    // both outputs may be null.
    EXPECT_EQ(w.HitTestPictures({150, 99}, nullptr, nullptr), -1);
    EXPECT_TRUE(w.IsModified());

    // Copy leaves the picture and puts it on the clipboard; cut takes it away.
    Clipboard::Empty();
    Script().AnswerDialog("METADLG").Press(TMetaDlg::CopyId);
    w.EditPicture({60, 60});
    EXPECT_EQ(w.Pictures().size(), 1u);
    ASSERT_TRUE(Clipboard::HasMetafile());
    EXPECT_EQ(Clipboard::Metafile()->Bytes(), pasted.metafile.Bytes());
    // Emptied again so that the metafile found afterwards can only come from the cut and not from
    // the copy before it.
    Clipboard::Empty();
    Script().AnswerDialog("METADLG").Press(TMetaDlg::CutId);
    w.EditPicture({60, 60});
    EXPECT_TRUE(w.Pictures().empty());
    EXPECT_TRUE(Clipboard::HasMetafile());
}

// --- dragging -------------------------------------------------------------------------------

TEST_F(Pictures, DragMovesThePictureAndALetGoOutsideKeepsIt) {
    TPictureTestWin w;
    Place(w);
    Clipboard::SetMetafile(TEmfPicture(kvtest::DataFile("minimal.emf", Script_)));
    w.EditPicture({50, 50});
    // In this mode the test window passes a left press to DragPicture instead of EditPicture.
    w.SetMouseMode(MouseModeText);
    auto mouse = [](int x, int y) {
        TMouseInfo m;
        m.x = x, m.y = y;
        m.button = TMouseButton::Left;
        return m;
    };
    // The press is 10 pixels right of the corner and 5 below it. The drag keeps this offset, so
    // letting go at (210, 255) puts the corner at (200, 250).
    w.EvLButtonDown(mouse(60, 55));
    ASSERT_TRUE(w.IsDraggingPicture());
    // A stop on the way. Only the point of release decides where the picture ends up.
    w.EvMouseMove(mouse(160, 155));
    w.EvLButtonUp(mouse(210, 255));
    EXPECT_FALSE(w.IsDraggingPicture());
    const TPictureNode& p = w.Pictures()[0];
    EXPECT_EQ(w.WorldRectToPixels(p.xLeft, p.xRight, p.yBottom, p.yTop), (TRect{200, 250, 300, 300}));

    // Copied because p refers to the node in the list, and a comparison with itself would prove
    // nothing.
    const TPictureNode before = p;
    w.EvLButtonDown(mouse(210, 255));
    // The release is left of the area, so the stored position must stay as it was before the
    // press.
    w.EvLButtonUp(mouse(-30, 255));
    EXPECT_EQ(w.Pictures()[0].xLeft, before.xLeft);
    EXPECT_EQ(w.Pictures()[0].yTop, before.yTop);
    // A press beside every picture starts nothing.
    w.EvLButtonDown(mouse(5, 5));
    EXPECT_FALSE(w.IsDraggingPicture());
}

// --- export ---------------------------------------------------------------------------------

namespace {

struct TSvgFacts {
    double width = 0, height = 0;
    std::string svg;
};

// The space before the name keeps "width" from matching inside "stroke-width". Only the digits are
// captured, so a unit behind them does no harm. A missing attribute gives -1, which no real size
// can be.
double Attribute(const std::string& tag, const char* name) {
    QRegularExpression re(QString(" %1=\"([0-9.]+)").arg(name));
    QRegularExpressionMatch m = re.match(QString::fromStdString(tag));
    return m.hasMatch() ? m.captured(1).toDouble() : -1;
}

TSvgFacts Svg(const std::vector<uint8_t>& emf) {
    TSvgFacts f;
    EXPECT_TRUE(EmfToSvg(emf, &f.svg));
    const size_t open = f.svg.find("<svg");
    if (open == std::string::npos) return f;
    // Only the opening tag is searched, so the width of some element further inside cannot be
    // taken for the picture's.
    const std::string tag = f.svg.substr(open, f.svg.find('>', open) - open);
    f.width = Attribute(tag, "width");
    f.height = Attribute(tag, "height");
    return f;
}

// The widths of the pens the metafile creates (public record layout: type 38,
// index, style, width x, width y, colour).
std::set<int32_t> PenWidths(const std::vector<uint8_t>& emf) {
    std::set<int32_t> widths;
    TBinaryReader r(emf);
    while (r.Remaining() >= 8) {
        const size_t start = r.Position();
        const uint32_t type = r.U32(), size = r.U32();
        // Every record starts with its type and its size, and the size covers these 8 bytes. A
        // smaller one would keep the loop from moving past the header and a larger one would lead
        // outside the data, so either ends the walk.
        if (size < 8 || size > emf.size() - start) break;
        if (type == 38) {
            // Skips the index and the style to reach the x part of the width.
            r.U32(), r.U32();
            widths.insert(r.I32());
        }
        // The branch above has read a varying number of bytes. Starting a new reader and skipping
        // to start + size finds the next record whatever was read of this one.
        r = TBinaryReader(emf);
        r.Skip(start + size);
    }
    return widths;
}

// The colours of the solid brushes a metafile creates (EMR_CREATEBRUSHINDIRECT).
std::set<TColorRef> BrushColours(const std::vector<uint8_t>& emf) {
    std::set<TColorRef> colours;
    TBinaryReader r(emf);
    while (r.Remaining() >= 8) {
        const size_t start = r.Position();
        const uint32_t type = r.U32(), size = r.U32();
        if (size < 8 || size > emf.size() - start) break;
        // 24 bytes are the two header fields, the index, the style, the colour and the hatch. A
        // shorter record would let the reads below run into the next one.
        if (type == 39 && size >= 24) {
            r.U32();
            const uint32_t style = r.U32();
            const uint32_t colour = r.U32();
            // Style 0 is a solid brush; in other styles the colour does not stand for a filled
            // area.
            if (style == 0) colours.insert(colour);
        }
        r = TBinaryReader(emf);
        r.Skip(start + size);
    }
    return colours;
}

// One entry for each text element, in drawing order. An element without the attribute gives -1,
// which no expected size equals.
std::vector<double> FontSizes(const std::string& svg) {
    std::vector<double> sizes;
    QRegularExpression re("<text[^>]*>");
    auto it = re.globalMatch(QString::fromStdString(svg));
    while (it.hasNext())
        sizes.push_back(Attribute(it.next().captured(0).toStdString(), "font-size"));
    return sizes;
}

} // namespace

TEST_F(Pictures, ExportedMetafileHoldsTheFigureAtTheChosenResolution) {
    TPictureTestWin w;
    Place(w);
    // Nothing is written to this path. The name is set because it goes into the metafile's
    // description.
    w.SetFileName("/tmp/figura.kv2");
    const TWindowRect client = w.ClientRect();
    const int points = w.Fonts().pointSizes[0];
    // The menu command toggles, so the order matters: the first pass runs with the resolution off
    // and the second turns it on. It is still on after the loop and is switched back there.
    for (bool high : {false, true}) {
        SCOPED_TRACE(high ? "high resolution" : "screen resolution");
        const int factor = high ? 9 : 1;
        if (high) {
            EXPECT_TRUE(w.Command(CmHighResolutionId));
        }
        EXPECT_EQ(w.HighResolution(), high);
        EXPECT_EQ(w.FindMenuItem(CmHighResolutionId)->checked, high);
        const std::vector<uint8_t> emf = w.RecordMetafile();
        // Noted by the test window's DrawToMetafile, the only place where the state during
        // recording can be seen. The area is noted there too.
        EXPECT_TRUE(w.recordingSeen);
        EXPECT_FALSE(w.MetafileOptions().recording) << "cleared afterwards";
        // The window draws as if its area were 9 times as large in high resolution and gets its
        // own area back afterwards. A 500 pixel wide client would be drawn 4500 wide.
        EXPECT_EQ(w.areaSeen, (TSize{client.width * factor, client.height * factor}));
        EXPECT_EQ(w.AreaWidth(), client.width) << "the screen's area again";

        TEmfHeaderInfo h;
        ASSERT_TRUE(TEmfPicture::ReadHeader(emf, &h));
        // 4 pixels per millimetre: 25 hundredths per pixel.
        EXPECT_EQ(h.frame, (TRect{0, 0, client.width * factor * 25, client.height * factor * 25}));
        // The nulls are added as counted strings because a plain literal would end at the first
        // one. The program's name and the file name are each closed by a null, and one more ends
        // the list.
        EXPECT_EQ(h.description,
                  u"korvanet" + std::u16string(1, 0) + u"/tmp/figura.kv2" + std::u16string(2, 0));
        // Every pen of the figure is widened by the factor (the reader prints
        // cosmetic pens one unit wide, so the records are read here).
        EXPECT_EQ(PenWidths(emf), std::set<int32_t>{factor});

        const TSvgFacts svg = Svg(emf);
        // One mark for each part of the figure: the text, the tick labels of the axes and the blue
        // segment.
        EXPECT_NE(svg.svg.find(TPictureTestWin::Text), std::string::npos) << "the text";
        EXPECT_NE(svg.svg.find("CDATA[1.0]"), std::string::npos) << "a tick label";
        EXPECT_NE(svg.svg.find("#0000FF"), std::string::npos) << "the dashed segment";
        // Wider than a pixel a dashed pen draws solid.
        EXPECT_EQ(svg.svg.find("stroke-dasharray") != std::string::npos, !high);
        // Fonts for factor x 72 pixels per inch: the point size times the factor.
        const std::vector<double> sizes = FontSizes(svg.svg);
        // Other texts in the figure may have other sizes, so it is enough that the expected one is
        // among them.
        EXPECT_NE(std::find(sizes.begin(), sizes.end(), double(points * factor)), sizes.end());
        // The reader sizes its picture by what was drawn: with the background
        // painted ("Em co&r preta") and no tick labels running past the edges,
        // that is the whole frame.
        w.Command(CmDrawInBlackId);
        // Without the axes no label reaches over the edge. They come back below, and the second
        // toggle switches black drawing off, so the next pass starts from the same state.
        w.MutableAxesSettings().axesShown = false;
        const TSvgFacts filled = Svg(w.RecordMetafile());
        w.MutableAxesSettings().axesShown = true;
        w.Command(CmDrawInBlackId);
        // The reader's size comes out one less than the number of pixels: for a client 500 wide,
        // 499 on the screen scale and 4499 in high resolution.
        EXPECT_EQ(filled.width, client.width * factor - 1);
        EXPECT_EQ(filled.height, client.height * factor - 1);
    }
    w.Command(CmHighResolutionId);
    EXPECT_FALSE(w.HighResolution());
}

TEST_F(Pictures, OpaquePictureBoxOnlyWhenExportedInBlack) {
    TPictureTestWin w;
    Place(w);
    w.Colors().indices[0] = 7; // a background colour no other item uses
    const TColorRef background = PaletteColor(7);
    // Room for the number sign, six hex digits and the closing null. The form must match the
    // reader's upper case colours, since it is searched for as plain text.
    char colour[8];
    std::snprintf(colour, sizeof colour, "#%02X%02X%02X", RgbRed(background), RgbGreen(background),
                  RgbBlue(background));
    Clipboard::SetMetafile(TEmfPicture(kvtest::DataFile("minimal.emf", Script_)));
    w.EditPicture({50, 50});
    w.Pictures()[0].transparent = false;
    // Opaque tick labels would paint boxes in the background colour too and hide what is tested
    // here.
    w.MutableAxesSettings().opaqueLabels = false;
    EXPECT_EQ(Svg(w.RecordMetafile()).svg.find(colour), std::string::npos) << "no box in a colour metafile";
    // Black drawing makes the test window paint its background as well, so the colour found below
    // can come from either the background or the box.
    EXPECT_TRUE(w.Command(CmDrawInBlackId));
    EXPECT_NE(Svg(w.RecordMetafile()).svg.find(colour), std::string::npos) << "box and background";
    w.Pictures()[0].transparent = true;
    w.Command(CmDrawInBlackId);
    // On the screen an opaque picture covers what lies under it.
    w.Pictures()[0].transparent = false;
    // A bitmap of its own, on which only DrawPictures draws. The background colour can then come
    // from nowhere but the picture's box.
    TBitmap screen(w.AreaWidth(), w.AreaHeight());
    std::unique_ptr<TDeviceContext> dc = MakeBitmapDc(screen);
    w.DrawPictures(*dc);
    // (100, 75) is the middle of the picture, which covers 50 to 150 by 50 to 100.
    EXPECT_EQ(screen.Pixel(100, 75), background);
}

// Labels follow the same rule as pictures: a colour metafile leaves their opaque
// box out, "Em co&r preta" keeps it. The box is a region fill, which the SVG
// reader ignores, so the metafile's brushes are read.
TEST_F(Pictures, OpaqueLabelBoxOnlyWhenExportedInBlack) {
    TPictureTestWin w;
    Place(w);
    w.Colors().indices[0] = 7;
    // The figure draws its labels with step 2, so this entry colours their box. It differs from
    // the window's background 7, so painting that background in black drawing cannot be mistaken
    // for the box.
    w.Colors().indices[2] = 9; // the background of step 2, used by nothing else here
    const TColorRef background = PaletteColor(9);
    TTextLabel label;
    label.SetText("caixa");
    label.shown = 1;
    label.transparent = 0;
    label.pointSize = 12;
    label.font.height = -16;
    label.font.SetFace("Arial");
    label.xLeft = 1;
    label.yTop = 1;
    w.Labels().push_back(label);
    const std::vector<uint8_t> colourExport = w.RecordMetafile();
    // Shows that the label was drawn at all. Without it, a label missing from the export would
    // also pass the check for no box.
    EXPECT_NE(Svg(colourExport).svg.find("caixa"), std::string::npos) << "the label's text";
    EXPECT_EQ(BrushColours(colourExport).count(background), 0u) << "no box in a colour metafile";
    EXPECT_TRUE(w.Command(CmDrawInBlackId));
    EXPECT_EQ(BrushColours(w.RecordMetafile()).count(background), 1u) << "the box in black drawing";
    w.Command(CmDrawInBlackId);
    // The counter-check: black drawing stays the same and only the label changes, so the colour
    // must have come from its box.
    w.Labels()[0].transparent = 1;
    EXPECT_TRUE(w.Command(CmDrawInBlackId));
    EXPECT_EQ(BrushColours(w.RecordMetafile()).count(background), 0u) << "a transparent label has none";
    w.Command(CmDrawInBlackId);
}

TEST_F(Pictures, CopyLeavesAMetafileAndAPngOnTheClipboard) {
    TPictureTestWin w;
    Place(w);
    Clipboard::Empty();
    EXPECT_TRUE(w.ChooseMenuItem(CmCopyMetafileId));
    ASSERT_TRUE(Clipboard::HasMetafile());
    std::optional<TEmfPicture> copied = Clipboard::Metafile();
    ASSERT_TRUE(copied && copied->IsValid());
    // The program's name takes the first 8 characters of the description; a null and the file name
    // follow.
    EXPECT_EQ(copied->Header().description.substr(0, 8), u"korvanet");
    std::optional<TBitmap> png = Clipboard::Bitmap();
    ASSERT_TRUE(png.has_value());
    // The bitmap has the client's width in pixels.
    EXPECT_EQ(png->Width(), w.ClientRect().width);
    // One copy command records the metafile once, although it leaves two formats on the clipboard.
    EXPECT_EQ(w.metafileDraws, 1);
}

TEST_F(Pictures, SaveAsMetafile) {
    QTemporaryDir dir;
    TPictureTestWin w;
    Place(w);
    w.SetFileName(dir.filePath("figura.kv2").toStdString());
    // Beside the document and with its base name, which is what the dialog must propose on its
    // own.
    const std::string emfPath = dir.filePath("figura.emf").toStdString();

    // Cancelled: nothing.
    Script().AnswerFileCancel();
    w.Command(CmSaveMetafileId);
    ASSERT_NE(Script().Last(), nullptr);
    EXPECT_EQ(Script().Last()->kind, TInteractionRecord::Kind::SaveFile);
    EXPECT_EQ(Script().Last()->file.initialPath, emfPath) << "the document's name with .emf";
    EXPECT_EQ(Script().Last()->file.defaultExt, "emf");
    // The file is asked for before anything is drawn, so a cancelled dialog costs no recording.
    EXPECT_EQ(w.metafileDraws, 0);

    Script().AnswerFile(emfPath);
    w.Command(CmSaveMetafileId);
    TEmfHeaderInfo h;
    ASSERT_TRUE(TEmfPicture::ReadHeader(kvtest::ReadFileBytes(emfPath), &h));

    // An existing file: "não" keeps it.
    const Bytes first = kvtest::ReadFileBytes(emfPath);
    Script().AnswerFile(emfPath);
    // The file exists by now, so a second question follows the file dialog. Both answers are
    // queued before the command because both dialogs run inside it.
    Script().AnswerDialog("YNCMBOX").Press(IdNo);
    w.Command(CmSaveMetafileId);
    // Still the one drawing from the first save: the refusal comes before the figure is recorded
    // again.
    EXPECT_EQ(w.metafileDraws, 1);

    // A file that cannot be written says so.
    Script().AnswerFile(dir.filePath("missing/folder/x.emf").toStdString());
    // The folder does not exist, so opening the file fails, and the user must be told exactly
    // once.
    w.Command(CmSaveMetafileId);
    EXPECT_EQ(CountMessages(CodeCannotSave), 1);
}

// Only the last dot in the name itself starts an extension, so "a.b.c" keeps "a.b" and the dot in
// the folder "sem.ponto" is left alone. A dot at the start belongs to the name, and ".oculto" gets
// its extension added. An empty name gives just ".emf".
TEST_F(Pictures, DefaultMetafileName) {
    struct {
        const char* document;
        const char* expected;
    } cases[] = {
        {"/home/ana/figura.kv2", "/home/ana/figura.emf"},
        {"figura.long", "figura.emf"},
        {"/home/ana/sem.ponto/figura", "/home/ana/sem.ponto/figura.emf"},
        {"figura", "figura.emf"},
        {"/a/.oculto", "/a/.oculto.emf"},
        {"a.b.c", "a.b.emf"},
        {"", ".emf"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MetafileNameFor(c.document), c.expected) << c.document;
}
