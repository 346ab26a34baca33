// Text labels: the label block against an independent writer and under damage, the
// hit test against an independent point-in-parallelogram test, the label dialog and
// the window's label operations, drawing for the screen, the printer, a metafile and
// PiCTeX, and dragging with the mouse.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QWidget>
#include <cmath>
#include <filesystem>
#include <random>

#include "LabelTestWin.h"
#include "framework/Palette.h"
#include "kernel/BinaryIO.h"
#include "platform/DcRecording.h"
#include "platform/FontDialog.h"
#include "platform/Interaction.h"
#include "support/Files.h"
#include "support/Mutate.h"
#include "support/ScriptedMessages.h"
#include "view/Labels.h"
#include "view/Pictex.h"
#include "view/ViewState.h"

using namespace kv;
using kvtest::Script;
using kvtest::TLabelTestWin;

namespace {

constexpr int SimButton = 88, NaoButton = 89; // the buttons of "YNMBOX"

std::vector<uint8_t> ReadData(const char* name) {
    return kvtest::DataFile(name, "tools/golden_labels.py");
}

// tools/golden_labels.py, field by field.
struct TGolden {
    // The rows of Golden fill these fields by position, so the order here must stay that of the
    // table. yBottom comes before yTop.
    int16_t number;
    uint8_t transparent;
    const char* text;
    uint32_t colour;
    Real xLeft, xRight, yBottom, yTop;
    int32_t height, escapement, orientation, weight;
    uint8_t italic, charSet, pitchAndFamily;
    const char* face;
    int16_t pointSize, attachment;
    uint8_t shown;
    int16_t displayForm;
};

// Texts are single-byte characters, not UTF-8: \xe2 is one byte for a circumflexed a. The thirds
// in the last row have no finite binary form, so they compare equal only if the block keeps every
// bit of the coordinate.
const TGolden Golden[] = {
    {0, 0,   "\xe2ngulo", 0x000000FF, 0.5L, 2.5L,    -0.25L, 0.25L, -16, 450,
     0, 400, 0,           0,          34,   "Arial", 12,     -1,    1,   0},
    {1, 1, "quadro", 0x00008000, -3, -1, 3, 3.5L, -13, 0, 0, 700, 0, 0, 18, "Times New Roman", 10, -2, 1, 0},
    {2, 0, "P-Q", 0x00FF0000, 0.1L, 1.3L, -0.4L, 0.2L, -20, 0, 0, 400, 1, 2, 18, "Symbol", 15, 2, 0, 3},
    {3, 7,  "x\xb2 + y\xb2 = r\xb2", 0x00123456, -1.0L / 3, 2.0L / 3, -1.25L, -0.25L, -11, 2700, 2700, 400, 0,
     0, 49, "Courier New",           8,          7877,      1,        0},
};

// Compares with exact equality, coordinates included, because the block must lose nothing. A wrong
// count ends the helper before Golden could be indexed past its end. With allShown the stored flag
// is replaced by 1 in the expectation, which is what reading as TextLabels gives; the other kind
// must give the flag of the table.
void ExpectGolden(const TLabelList& list, bool allShown) {
    ASSERT_EQ(list.size(), std::size(Golden));
    for (size_t i = 0; i < list.size(); ++i) {
        SCOPED_TRACE(i);
        const TTextLabel& l = list[i];
        const TGolden& g = Golden[i];
        EXPECT_EQ(l.number, g.number);
        EXPECT_EQ(l.transparent, g.transparent);
        EXPECT_EQ(l.Text(), g.text);
        EXPECT_EQ(l.colour, g.colour);
        EXPECT_EQ(l.xLeft, g.xLeft);
        EXPECT_EQ(l.xRight, g.xRight);
        EXPECT_EQ(l.yBottom, g.yBottom);
        EXPECT_EQ(l.yTop, g.yTop);
        EXPECT_EQ(l.font.height, g.height);
        EXPECT_EQ(l.font.escapement, g.escapement);
        EXPECT_EQ(l.font.orientation, g.orientation);
        EXPECT_EQ(l.font.weight, g.weight);
        EXPECT_EQ(l.font.italic, g.italic);
        EXPECT_EQ(l.font.charSet, g.charSet);
        EXPECT_EQ(l.font.pitchAndFamily, g.pitchAndFamily);
        EXPECT_EQ(l.font.Face(), g.face);
        EXPECT_EQ(l.pointSize, g.pointSize);
        EXPECT_EQ(l.attachment, g.attachment);
        EXPECT_EQ(l.shown, allShown ? 1 : g.shown);
        EXPECT_EQ(l.displayForm, g.displayForm);
    }
}

// The box is left as TTextLabel sets it, so a test that clicks, drags or prints the label gives it
// coordinates first. The shown flag has to be 1 here, since hidden labels are passed over by the
// hit test.
TTextLabel MakeLabel(const char* text, int16_t attachment = AttachFigure) {
    TTextLabel l;
    l.SetText(text);
    l.attachment = attachment;
    l.shown = 1;
    l.pointSize = 12;
    l.font.height = -16;
    l.font.SetFace("Arial");
    return l;
}

// A window on the offscreen display, 520 x 420 pixels of view.
void Open(TLabelTestWin& w) {
    // The order matters: the resize reaches the client area only when events are processed, and
    // SyncView then takes the view from that size. PixelToWorldX and PixelOfX give usable answers
    // in the tests only after this, so labels placed by pixel are made after Open.
    w.MoveWindow({40, 40, 520, 420});
    ASSERT_TRUE(w.Create());
    w.Show();
    QCoreApplication::processEvents(); // the client area takes its size
    w.SyncView();
}

// A label in world form whose box covers the pixels (x, y) .. (x + 60, y + 20).
TTextLabel LabelAtPixels(const TLabelTestWin& w, const char* text, int x, int y) {
    // Needs an opened window, as the conversion uses its current view. World y grows upward and
    // pixel y downward, so the bottom edge comes from the larger pixel row, y + 20. The label
    // stays attached to the figure, which makes these absolute coordinates.
    TTextLabel l = MakeLabel(text);
    l.xLeft = w.PixelToWorldX(x);
    l.yTop = w.PixelToWorldY(y);
    l.xRight = w.PixelToWorldX(x + 60);
    l.yBottom = w.PixelToWorldY(y + 20);
    return l;
}

} // namespace

// --- the block ---------------------------------------------------------------------------

TEST(LabelBlock, GoldenReadsAndWritesBackByteForByte) {
    const std::vector<uint8_t> golden = ReadData("label_block.bin");
    // The block is a two-byte count followed by four records of fixed size, with nothing after
    // them.
    ASSERT_EQ(golden.size(), 2 + 4 * TextLabelBytes);
    TLabelList list;
    TBinaryReader r(golden);
    // Read as measurement texts because that kind keeps the stored shown flags. Read as text
    // labels, the hidden third label would become shown and the bytes written back would differ
    // from the golden ones.
    ASSERT_EQ(ReadLabelBlock(r, TLabelBlockKind::MeasurementTexts, &list), 0);
    EXPECT_TRUE(r.AtEnd());
    ExpectGolden(list, false);
    TBinaryWriter w;
    WriteLabelBlock(w, list);
    EXPECT_EQ(w.Data(), golden);
}

// The reader's argument: text labels are all shown once read, measurement texts keep
// the stored flags (the golden's third label is stored hidden).
TEST(LabelBlock, TextLabelsAreShownMeasurementTextsKeepTheirFlag) {
    const std::vector<uint8_t> golden = ReadData("label_block.bin");
    TLabelList texts, measures;
    TBinaryReader r1(golden), r2(golden);
    ASSERT_EQ(ReadLabelBlock(r1, TLabelBlockKind::TextLabels, &texts), 0);
    ASSERT_EQ(ReadLabelBlock(r2, TLabelBlockKind::MeasurementTexts, &measures), 0);
    ExpectGolden(texts, true);
    EXPECT_EQ(measures[2].shown, 0);
}

TEST(LabelBlock, CountsAndShortBlocks) {
    const std::vector<uint8_t> golden = ReadData("label_block.bin");
    // Copies the first keep bytes and overwrites the count, low byte first: 5 becomes 05 00 and -3
    // becomes FD FF. keep must be at least 2 for the count to fit, so the case with a single byte
    // is spelled out without this helper.
    auto withCount = [&](int16_t count, size_t keep) {
        std::vector<uint8_t> b(golden.begin(), golden.begin() + static_cast<long>(keep));
        b[0] = static_cast<uint8_t>(count);
        b[1] = static_cast<uint8_t>(static_cast<uint16_t>(count) >> 8);
        return b;
    };
    struct {
        const char* what;
        std::vector<uint8_t> bytes;
        int16_t code;
        size_t size;
    } cases[] = {
        {"count beyond the records", withCount(5, golden.size()), CodeCannotOpen, 0},
        {"largest count", withCount(INT16_MAX, golden.size()), CodeCannotOpen, 0},
        {"last record cut short", withCount(4, golden.size() - 1), CodeCannotOpen, 0},
        {"no count at all", {0x01}, CodeCannotOpen, 0},
        {"zero", withCount(0, 2), 0, 0},
        {"negative count: none", withCount(-3, golden.size()), 0, 0},
        {"fewer than present", withCount(2, golden.size()), 0, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Three labels are put in beforehand, a number that none of the accepted cases gives. An
        // accepted block must replace them, so a count of zero or below empties the list, and a
        // refused one must leave all three.
        TLabelList list(3, MakeLabel("kept"));
        TBinaryReader r(c.bytes);
        EXPECT_EQ(ReadLabelBlock(r, TLabelBlockKind::TextLabels, &list), c.code);
        if (c.code != 0) {
            ASSERT_EQ(list.size(), 3u) << "a refused block leaves the list as it was";
            EXPECT_EQ(list[0].Text(), "kept");
        } else {
            // A count of 2 in a block of four records is accepted and gives two labels; the bytes
            // left over are no error.
            EXPECT_EQ(list.size(), c.size);
        }
    }
}

// Damaged copies give 11 with the list untouched, or a list every later use can take.
TEST(LabelBlock, MutatedCopiesAreRefusedOrSound) {
    const std::vector<uint8_t> golden = ReadData("label_block.bin");
    // The fixed seed gives the same damaged copies on every run, so a failure can be repeated.
    std::mt19937 rng(1824);
    int refused = 0;
    for (int i = 0; i < 1500; ++i) {
        std::vector<uint8_t> bytes = kvtest::Mutate(golden, rng);
        TLabelList list(1, MakeLabel("before"));
        TBinaryReader r(bytes);
        const int16_t code = ReadLabelBlock(r, TLabelBlockKind::TextLabels, &list);
        ASSERT_TRUE(code == 0 || code == CodeCannotOpen);
        if (code != 0) {
            ++refused;
            ASSERT_EQ(list.size(), 1u);
            ASSERT_EQ(list[0].Text(), "before");
            continue;
        }
        for (const TTextLabel& l : list) {
            // These are the bounds later code depends on. The text must be shorter than its field,
            // and the attachment must lie between AttachViewFrame and 7877, the highest value the
            // golden block uses. The point size is checked only after clamping, so a record may
            // carry any 16-bit size and its users have to clamp it to 1..1638 themselves.
            ASSERT_LT(l.Text().size(), size_t(TextLabelTextBytes));
            ASSERT_GE(l.attachment, AttachViewFrame);
            ASSERT_LT(l.attachment, 7878);
            ASSERT_TRUE(std::isfinite(l.xLeft) && std::isfinite(l.yTop));
            const int16_t p = ClampedPointSize(l.pointSize);
            ASSERT_TRUE(p >= 1 && p <= 1638);
        }
    }
    // Guards the test itself: if nearly all damaged copies were accepted, the checks on refusal
    // would hardly have run.
    EXPECT_GT(refused, 100);
}

// A whole document through the window: a refused label block changes nothing of the
// window's labels; a sound one replaces them.
TEST(LabelBlock, RefusedDocumentLeavesTheWindowsLabels) {
    QTemporaryDir dir;
    TLabelTestWin writer;
    Open(writer);
    writer.Labels() = {MakeLabel("um"), MakeLabel("dois")};
    RenumberLabels(writer.Labels());
    const std::string path = dir.filePath("doc.kv2").toStdString();
    writer.SetFileName(path);
    ASSERT_TRUE(writer.WriteBody());
    ASSERT_TRUE(writer.CloseFile());
    std::vector<uint8_t> good = kvtest::ReadFileBytes(path);
    // WriteBody writes the labels last, so the block is the tail of the file: a two-byte count and
    // two records. Everything before this offset is kept intact below, so that damage reaches only
    // the label block and the header still opens.
    const size_t blockAt = good.size() - (2 + 2 * TextLabelBytes);

    TLabelTestWin w;
    Open(w);
    w.Labels() = {MakeLabel("fica")};
    std::mt19937 rng(7);
    int refused = 0, read = 0;
    for (int i = 0; i < 80; ++i) {
        std::vector<uint8_t> block(good.begin() + static_cast<long>(blockAt), good.end());
        std::vector<uint8_t> bytes(good.begin(), good.begin() + static_cast<long>(blockAt));
        if (i == 0) {
            // The stored count is 2, bytes 02 00, so changing the low byte to 3 promises a record
            // the file does not have. This first round is a certain refusal, whatever the random
            // damage of the later ones does.
            block[0] = 3; // one label more than present
        } else {
            block = kvtest::Mutate(block, rng);
        }
        bytes.insert(bytes.end(), block.begin(), block.end());
        kvtest::WriteFileBytes(path, bytes);
        w.SetFileName(path);
        if (w.ReadDocument() == 0) {
            ++read;
            for (const TTextLabel& l : w.Labels())
                ASSERT_EQ(l.shown, 1);
            // A document that was read has replaced the labels, so the known one is put back for
            // the next round to compare with.
            w.Labels() = {MakeLabel("fica")};
            continue;
        }
        ++refused;
        ASSERT_EQ(w.Labels().size(), 1u);
        ASSERT_EQ(w.Labels()[0].Text(), "fica");
        if (i == 0) {
            EXPECT_EQ(refused, 1);
        }
    }
    EXPECT_GT(refused, 10);
}

// The golden labels saved in the test window's document and opened again come back
// byte for byte.
TEST(LabelBlock, DocumentRoundTripKeepsTheBlock) {
    QTemporaryDir dir;
    const std::vector<uint8_t> golden = ReadData("label_block.bin");
    TLabelTestWin first;
    Open(first);
    TBinaryReader r(golden);
    // Loaded as measurement texts so that the third label stays hidden in the window and is saved
    // that way. The text-label kind would show it, and the saved tail could not match the golden
    // bytes.
    ASSERT_EQ(ReadLabelBlock(r, TLabelBlockKind::MeasurementTexts, &first.Labels()), 0);
    const std::string a = dir.filePath("a.kv2").toStdString(), b = dir.filePath("b.kv2").toStdString();
    first.SetFileName(a);
    ASSERT_TRUE(first.WriteBody());
    ASSERT_TRUE(first.CloseFile());
    const kvtest::Bytes saved = kvtest::ReadFileBytes(a);
    // There must be a header before the block. It also keeps the iterator of the next comparison
    // inside the file, as it steps back from the end by the size of the block.
    ASSERT_GT(saved.size(), golden.size());
    EXPECT_TRUE(std::equal(golden.begin(), golden.end(), saved.end() - static_cast<long>(golden.size())));

    TLabelTestWin second;
    Open(second);
    second.SetFileName(a);
    ASSERT_EQ(second.ReadDocument(), 0);
    ExpectGolden(second.Labels(), true);
    // ReadDocument goes through ReadBody, which reads text labels and so shows them all. Without
    // hiding this one again the second file would differ from the golden block in its flag.
    second.Labels()[2].shown = 0; // as the golden stores it
    second.SetFileName(b);
    ASSERT_TRUE(second.WriteBody());
    ASSERT_TRUE(second.CloseFile());
    const kvtest::Bytes again = kvtest::ReadFileBytes(b);
    ASSERT_EQ(again.size(), saved.size());
    EXPECT_TRUE(std::equal(golden.begin(), golden.end(), again.end() - static_cast<long>(golden.size())));
}

// --- hit test ----------------------------------------------------------------------------

namespace {

struct TP {
    double x, y;
};

// Twice the signed area of the triangle o, a, b. For (0, 0), (1, 0), (0, 1) it is 1, and swapping
// a and b gives -1.
double Cross(TP o, TP a, TP b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Inside triangle abc (or on it) by barycentric weights.
bool InTriangle(TP p, TP a, TP b, TP c) {
    // Dividing by the signed area of abc cancels its sign, so the corners may run either way
    // round. The three weights add up to 1, and a point is outside as soon as one is negative. The
    // corners must not lie on one line, which would make the divisor zero.
    const double d = Cross(a, b, c);
    const double l1 = Cross(p, b, c) / d, l2 = Cross(a, p, c) / d, l3 = 1 - l1 - l2;
    return l1 >= 0 && l2 >= 0 && l3 >= 0;
}

// Distance to the endless line through a and b, not to the segment, so a and b must differ. Used
// as a margin it also skips points near the extension of an edge, which costs a few samples but
// never gives a wrong verdict.
double DistanceToLine(TP p, TP a, TP b) {
    return std::fabs(Cross(a, b, p)) / std::hypot(b.x - a.x, b.y - a.y);
}

} // namespace

// The box of a w x h label turned by the angle about its top-left corner (text turns
// counter-clockwise on the screen, where y grows downward), tested as two triangles.
TEST(LabelHitTest, MatchesAParallelogramAtEveryAngle) {
    TWorldView view;
    view.SetArea(TViewArea{0, 0, 500, 500, false});
    view.Sync();
    const int w = 120, h = 30;
    for (int degrees : {0, 90, 45, 370, 200, -30}) {
        SCOPED_TRACE(degrees);
        TTextLabel l = MakeLabel("texto");
        l.xLeft = 0; // the pixel (250, 250)
        l.yTop = 0;
        // The stored box is the unturned one, 120 pixels wide and 30 high, measured in world
        // units. The height is negated because world y grows upward. The turn is held only in the
        // font's escapement.
        l.xRight = w * view.State().unitsPerPixelX;
        l.yBottom = -h * view.State().unitsPerPixelY;
        l.font.escapement = LabelEscapementFor(degrees);
        const TLabelList list{l};
        const double t = degrees * M_PI / 180;
        // In pixels the text runs along (cos t, -sin t) and its height along (sin t, cos t). At 90
        // degrees, b is (250, 130), d is (280, 250) and c is (280, 130): the text climbs, and its
        // lower side faces right. 370 degrees goes straight into the sine and cosine, while the
        // label's field holds 10 degrees.
        const TP a{250, 250}, b{250 + w * std::cos(t), 250 - w * std::sin(t)};
        const TP d{250 + h * std::sin(t), 250 + h * std::cos(t)}, c{b.x + d.x - a.x, b.y + d.y - a.y};
        int inside = 0;
        // The far corner lies about 124 pixels from (250, 250), so a grid from 100 to 400 contains
        // the box at every angle and has points outside it on all sides.
        for (int y = 100; y < 400; y += 3)
            for (int x = 100; x < 400; x += 3) {
                const TP p{double(x), double(y)};
                const double margin = std::min({DistanceToLine(p, a, b), DistanceToLine(p, b, c),
                                                DistanceToLine(p, c, d), DistanceToLine(p, d, a)});
                if (margin < 2) continue; // rounded corners of the pixel box
                const bool expected = InTriangle(p, a, b, c) || InTriangle(p, a, c, d);
                const TLabelHit hit = HitTestLabelList(list, 0, {x, y}, view, [](int16_t) {
                    return TVec2{0, 0};
                });
                ASSERT_EQ(hit.index >= 0, expected) << x << ", " << y;
                inside += expected;
            }
        // Shows that the grid really sampled the interior. Less the margin of 2 pixels the box is
        // 116 by 26, which is 3016 pixels, and one pixel in nine is tested, so about 335 points
        // are expected.
        EXPECT_GT(inside, 300);
    }
}

TEST(LabelHitTest, AngleFieldKeepsTenthsModuloAFullTurn) {
    // The angle is reduced first and then multiplied by ten: 370 leaves 10 and gives 100. The
    // remainder keeps the sign, so -30 gives -300 and not 3300. For INT64_MAX the remainder is 7
    // and the field 70; multiplying first would overflow.
    EXPECT_EQ(LabelEscapementFor(370), 100);
    EXPECT_EQ(LabelEscapementFor(90), 900);
    EXPECT_EQ(LabelEscapementFor(720), 0);
    EXPECT_EQ(LabelEscapementFor(-30), -300);
    EXPECT_EQ(LabelEscapementFor(INT64_MAX), (INT64_MAX % 360) * 10);
    EXPECT_EQ(LabelDegreesShown(100), 10);
    EXPECT_EQ(LabelDegreesShown(455), 45); // halves round towards zero
}

// Hidden labels are not hit; the search starts at the label given; boxes of any stored
// size give a plain answer.
TEST(LabelHitTest, HiddenStartAndHugeBoxes) {
    TWorldView view;
    view.SetArea(TViewArea{0, 0, 500, 500, false});
    view.Sync();
    TTextLabel a = MakeLabel("a");
    a.xLeft = -1, a.yTop = 1, a.xRight = 1, a.yBottom = -1;
    TTextLabel hidden = a;
    hidden.shown = 0;
    TTextLabel huge = a;
    // The width is far beyond what an int pixel coordinate can hold, so the hit test must not turn
    // the box edges into pixels unchecked. The box still starts at (-1, 1) and runs right and
    // down, which is why the pixel (10, 10), above and to the left of it, misses even this label.
    huge.xRight = 1e4000L;
    huge.yBottom = -1e4000L;
    const TLabelList list{hidden, a, huge};
    auto none = [](int16_t) { return TVec2{0, 0}; };
    // Pixel (250, 250) is the world origin and lies in all three boxes. The hidden label at index
    // 0 is passed over and the first shown one wins. Starting at 2 leaves out both smaller boxes,
    // and the answer is still an index into the whole list.
    EXPECT_EQ(HitTestLabelList(list, 0, {250, 250}, view, none).index, 1);
    EXPECT_EQ(HitTestLabelList(list, 2, {250, 250}, view, none).index, 2);
    EXPECT_EQ(HitTestLabelList(list, 2, {249, 250}, view, none).index, 2);
    EXPECT_EQ(HitTestLabelList(list, 0, {10, 10}, view, none).index, -1);
}

// --- the window's operations -------------------------------------------------------------

// A click on empty space with labels starts from the last label; OK adds a copy there.
TEST(LabelWindow, EmptyClickCopiesTheLastLabel) {
    TLabelTestWin w;
    Open(w);
    TTextLabel last = LabelAtPixels(w, "\xfaltimo", 20, 20);
    last.transparent = 1;
    last.colour = 0x00336699;
    last.font.SetFace("Times New Roman");
    last.pointSize = 17;
    w.Labels() = {LabelAtPixels(w, "primeiro", 20, 100), last};
    RenumberLabels(w.Labels());
    // Cleared after the setup, so that the flag checked at the end can only come from EditLabel.
    w.SetModified(false);
    // The answer has to be queued before EditLabel, which runs the dialog to its end and returns
    // with the list already changed.
    Script().AnswerDialog("NEWTEXT").Press(IdOk);
    w.EditLabel({300, 200});
    ASSERT_EQ(w.Labels().size(), 3u);
    const TInteractionRecord* shown = Script().Last();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->caption, "editar texto");
    // The dialog works in UTF-8, where u with an acute accent is the two bytes C3 BA; the label
    // stores the single byte FA. Both directions are covered, here and in the text of the copy.
    EXPECT_EQ(shown->Control(TextDlgTextId)->text, "\xc3\xbaltimo");
    EXPECT_FALSE(shown->Control(TextDlgOpaqueId)->checked);
    EXPECT_TRUE(shown->Control(TextDlgFigureId)->checked);
    const TTextLabel& copy = w.Labels()[2];
    EXPECT_EQ(copy.Text(), "\xfaltimo");
    EXPECT_EQ(copy.transparent, 1);
    EXPECT_EQ(copy.colour, 0x00336699u);
    EXPECT_EQ(copy.font.Face(), "Times New Roman");
    EXPECT_EQ(copy.pointSize, 17);
    EXPECT_EQ(copy.number, 2);
    EXPECT_EQ(copy.attachment, AttachFigure);
    EXPECT_EQ(copy.shown, 1);
    // Only the anchor is set by the click. It is the same conversion of the same pixel, so exact
    // equality is right.
    EXPECT_EQ(copy.xLeft, w.PixelToWorldX(300));
    EXPECT_EQ(copy.yTop, w.PixelToWorldY(200));
    EXPECT_TRUE(w.IsModified());
}

// A window's first label: empty text, "fundo opaco" checked, the font of slot 4.
TEST(LabelWindow, FirstLabelStartsOpaqueWithTheLabelFont) {
    TLabelTestWin w;
    Open(w);
    Script().AnswerDialog("NEWTEXT").Type(TextDlgTextId, "olá").Press(IdOk);
    w.EditLabel({100, 120});
    const TInteractionRecord* shown = Script().Last();
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->Control(TextDlgOpaqueId)->checked);
    EXPECT_FALSE(shown->Control(TextDlgDashesId)->checked);
    EXPECT_EQ(shown->Control(TextDlgDashCodeId)->text, "150");
    ASSERT_EQ(w.Labels().size(), 1u);
    const TTextLabel& l = w.Labels()[0];
    EXPECT_EQ(l.Text(), "ol\xe1");
    EXPECT_EQ(l.transparent, 0);
    EXPECT_EQ(l.number, 0);
    // Font and point size are stored separately in the label, and both must come from the same
    // slot.
    EXPECT_EQ(l.font, w.Fonts().logFonts[LabelFontSlot]);
    EXPECT_EQ(l.pointSize, w.Fonts().pointSizes[LabelFontSlot]);
}

// Emptying an edited label's text deletes it; the rest are numbered from 0 again.
TEST(LabelWindow, EmptiedTextDeletesAndRenumbers) {
    TLabelTestWin w;
    Open(w);
    w.Labels() = {LabelAtPixels(w, "a", 20, 20), LabelAtPixels(w, "b", 20, 100),
                  LabelAtPixels(w, "c", 20, 180)};
    RenumberLabels(w.Labels());
    Script().AnswerDialog("NEWTEXT").Type(TextDlgTextId, "").Press(IdOk);
    // Pixel (40, 110) lies in the box of "b", which covers columns 20 to 80 and rows 100 to 120;
    // the other two boxes are 80 rows away.
    w.EditLabel({40, 110});
    EXPECT_EQ(Script().Last()->Control(TextDlgTextId)->text, "");
    ASSERT_EQ(w.Labels().size(), 2u);
    EXPECT_EQ(w.Labels()[0].Text(), "a");
    EXPECT_EQ(w.Labels()[1].Text(), "c");
    EXPECT_EQ(w.Labels()[0].number, 0);
    EXPECT_EQ(w.Labels()[1].number, 1);
}

// Editing a hit label: the dialog shows it; the angle, the dashes, the box and the
// attachment are taken on OK; cancel changes nothing.
TEST(LabelWindow, EditTakesTheDialogsFields) {
    TLabelTestWin w;
    Open(w);
    w.Labels() = {LabelAtPixels(w, "a-b", 50, 60)};
    TTextLabel& stored = w.Labels()[0];
    stored.font.escapement = 450;
    // A copy, not a reference, because the entry is changed by the edits below and restored from
    // it. Later lines fetch the label from the window's list again.
    const TTextLabel before = stored;

    Script().AnswerDialog("NEWTEXT").Type(TextDlgTextId, "mudou").Press(IdCancel);
    // The click still hits the label turned by 45 degrees. It is 10 right of and 5 below the
    // corner, which is about 3.5 pixels along the text and 10.6 across it, inside the box of 60 by
    // 20.
    w.EditLabel({60, 65});
    EXPECT_EQ(w.Labels()[0].Text(), "a-b");

    w.Labels()[0] = before;
    w.Labels()[0].font.escapement = 0;
    Script()
        .AnswerDialog("NEWTEXT")
        .Click(TextDlgDashesId)
        .Type(TextDlgAngleId, "370")
        .Click(TextDlgOpaqueId)
        .Click(TextDlgObjectId)
        .Select(TextDlgObjectListId, 1)
        .Press(IdOk);
    w.EditLabel({60, 65});
    const TInteractionRecord* shown = Script().Last();
    // The field keeps the plain hyphen. The dash is exchanged only in the label that is stored on
    // OK.
    EXPECT_EQ(shown->Control(TextDlgTextId)->text, "a-b");
    ASSERT_EQ(w.Labels().size(), 1u);
    const TTextLabel& l = w.Labels()[0];
    // The hyphen became the character 0x96, which is 150, the default in the dash code field. The
    // literal is split because a hexadecimal escape takes every hex digit that follows, and the b
    // would become part of it.
    EXPECT_EQ(l.Text(), "a\x96"
                        "b");
    EXPECT_EQ(l.font.escapement, 100);
    EXPECT_EQ(l.transparent, 1);
    // The object list is filled with A, B, C at indices 0, 1, 2, so selecting row 1 attaches to B.
    EXPECT_EQ(l.attachment, 1);
    // Attached to B = (-2, 1): the anchor is kept relative to it, the box absolute.
    EXPECT_NEAR(double(l.xLeft + TLabelTestWin::Points[1].x), double(before.xLeft), 1e-15);
    EXPECT_NEAR(double(l.yTop + TLabelTestWin::Points[1].y), double(before.yTop), 1e-15);
    EXPECT_EQ(l.xRight, before.xRight);

    // The object label shows "outro" with its point selected; "quadro" re-anchors it.
    Script().AnswerDialog("NEWTEXT").Click(TextDlgFrameId).Press(IdOk);
    w.EditLabel({60, 65});
    shown = Script().Last();
    EXPECT_EQ(shown->Control(TextDlgObjectListId)->selection, 1); // the label's point
    // 100 tenths are shown as 10 degrees; the 370 typed earlier is not kept.
    EXPECT_EQ(shown->Control(TextDlgAngleId)->text, "10");
    EXPECT_EQ(w.Labels()[0].attachment, AttachViewFrame);
    // A label on the view frame keeps its anchor relative to the centre of the view, so adding the
    // centre gives the old place. The tolerance allows for the rounding of going from world to B
    // and then to the frame.
    EXPECT_NEAR(double(w.Labels()[0].xLeft + w.ViewState().centre.x), double(before.xLeft), 1e-15);
}

// "outro" without a selection among several objects keeps the dialog open.
TEST(LabelWindow, OtherWithoutSelectionStaysOpen) {
    TLabelTestWin w;
    Open(w);
    Script().AnswerDialog("NEWTEXT").Type(TextDlgTextId, "x").Click(TextDlgObjectId).Press(IdOk);
    w.EditLabel({100, 100});
    const TInteractionRecord* dialog = nullptr;
    // Looked up by name, since the refusal also puts a message on record and the dialog need not
    // be the last entry.
    for (const TInteractionRecord& r : Script().Records())
        if (r.name == "NEWTEXT") dialog = &r;
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->refusedCloses, 1);
    EXPECT_EQ(kvtest::CountMessages(CodeMakeSelection), 1);
    EXPECT_TRUE(w.Labels().empty());
}

// Without objects the attach list and "outro" are greyed.
TEST(LabelWindow, NoObjectsGreysTheAttachList) {
    TLabelTestWin w;
    Open(w);
    w.SetHasObjects(false);
    Script().AnswerDialog("NEWTEXT").Type(TextDlgTextId, "x").Press(IdOk);
    w.EditLabel({100, 100});
    ASSERT_EQ(w.Labels().size(), 1u);
    // EditLabel's own dialog is out of reach from here, so a second one is made on the stored
    // label and its controls are queried after it has run.
    TTextDlg probe(w, &w.Labels()[0], nullptr);
    Script().AnswerDialog("NEWTEXT").Press(IdCancel);
    probe.Execute();
    EXPECT_FALSE(probe.IsItemEnabled(TextDlgObjectId));
    EXPECT_FALSE(probe.IsItemEnabled(TextDlgObjectListId));
}

// "fonte": the font dialog starts from the label's font, size × 10 and colour.
TEST(LabelWindow, FontButtonTakesFontSizeAndColour) {
    TLabelTestWin w;
    Open(w);
    TTextLabel l = MakeLabel("f");
    l.pointSize = -32768; // from a damaged file: kept to the dialog's range
    l.colour = 0x00010203;
    TFontChoice answer;
    answer.font = l.font;
    answer.font.SetFace("Courier New");
    answer.pointSizeTenths = 245;
    answer.color = 0x00AA0000;
    Script().AnswerDialog("NEWTEXT").Press(TextDlgFontId).Press(IdOk);
    // Queued next to the label dialog's answer because the font dialog opens while the label
    // dialog is still running. Both answers must be in place before Execute.
    Script().AnswerFont(answer);
    w.SetModified(false);
    TTextDlg dialog(w, &l, nullptr);
    EXPECT_EQ(dialog.Execute(), IdOk);
    const TInteractionRecord* font = nullptr;
    for (const TInteractionRecord& r : Script().Records())
        if (r.kind == TInteractionRecord::Kind::Font) font = &r;
    ASSERT_NE(font, nullptr);
    // A size of -32768 is raised to the smallest allowed, 1 point, and passed on in tenths of a
    // point as 10. Clamping before the multiplication keeps the product in range.
    EXPECT_EQ(font->font->pointSizeTenths, 10);
    EXPECT_EQ(font->font->color, 0x00010203u);
    EXPECT_TRUE(font->font->allowEffects);
    EXPECT_EQ(l.font.Face(), "Courier New");
    // The label stores whole points, so the 24.5 chosen in the dialog becomes 24.
    EXPECT_EQ(l.pointSize, 24);
    EXPECT_EQ(l.colour, 0x00AA0000u);
    EXPECT_TRUE(w.IsModified()); // fonts belong to the document

    // Fonts outside the document: an earlier change still counts after the font
    // dialog, also when the label dialog is then cancelled.
    w.Fonts().fontsBelongToDocument = 0;
    w.SetModified(true);
    Script().AnswerDialog("NEWTEXT").Press(TextDlgFontId).Press(IdCancel);
    Script().AnswerFont(answer);
    TTextDlg again(w, &l, nullptr);
    EXPECT_EQ(again.Execute(), IdCancel);
    EXPECT_TRUE(w.IsModified());
}

// One zoom step in: a frame label's anchor offsets × 1/1.01; the others stay.
TEST(LabelWindow, FrameLabelFollowsTheFrame) {
    TLabelTestWin w;
    Open(w);
    TTextLabel frame = MakeLabel("quadro", AttachViewFrame);
    frame.xLeft = 3;
    frame.yTop = -2;
    TTextLabel fixed = MakeLabel("fixo");
    fixed.xLeft = 3;
    fixed.yTop = -2;
    w.Labels() = {frame, fixed};
    ASSERT_EQ(w.Zoom(false), 0);
    EXPECT_NEAR(double(w.Labels()[0].xLeft), 3 / 1.01, 1e-15);
    EXPECT_NEAR(double(w.Labels()[0].yTop), -2 / 1.01, 1e-15);
    EXPECT_EQ(w.Labels()[1].xLeft, 3);
    ASSERT_TRUE(w.PreviousView());
    EXPECT_NEAR(double(w.Labels()[0].xLeft), 3, 1e-15);
    // Taken while the anchor is back at 3 and -2, so these are the reference for all ratios below.
    // Each view change multiplies the offset by new half extent over old, and the intermediate
    // views cancel: after the reset only the last half width over this one remains.
    const Real halfWidth = w.ViewState().halfWidth, halfHeight = w.ViewState().halfHeight;
    ASSERT_EQ(w.SetViewBox(1, 1, 10, 2.5L, true), 0);
    // x follows the half width and y the half height, each with its own ratio, so the label keeps
    // its relative place in the frame even when the two axes are scaled differently.
    EXPECT_NEAR(double(w.Labels()[0].xLeft), double(3 * w.ViewState().halfWidth / halfWidth), 1e-15);
    EXPECT_NEAR(double(w.Labels()[0].yTop), double(-2 * w.ViewState().halfHeight / halfHeight), 1e-15);
    w.ResetView();
    EXPECT_NEAR(double(w.Labels()[0].xLeft), 3 * double(w.ViewState().halfWidth / halfWidth), 1e-15);
}

// "apagar todo texto?" answered "sim" clears; "não" keeps them.
TEST(LabelWindow, ClearAllAsksFirst) {
    for (int answer : {NaoButton, SimButton}) {
        SCOPED_TRACE(answer);
        TLabelTestWin w;
        Open(w);
        w.Labels() = {MakeLabel("a"), MakeLabel("b")};
        w.SetModified(false);
        Script().AnswerDialog("YNMBOX").Press(answer);
        EXPECT_TRUE(w.ChooseMenuItem(CmClearLabelsId));
        const TInteractionRecord* asked = Script().Last();
        ASSERT_NE(asked, nullptr);
        EXPECT_EQ(asked->caption, "cuidado!");
        EXPECT_EQ(asked->Control(231)->text, "apagar todo texto?");
        // The command counts as handled with either answer; only the list and the modified flag
        // tell them apart. Keeping the labels must not mark the document as changed.
        EXPECT_EQ(w.Labels().empty(), answer == SimButton);
        EXPECT_EQ(w.IsModified(), answer == SimButton);
    }
    TLabelTestWin empty;
    TCommandEnabler ce(CmClearLabelsId, true);
    empty.CeClearLabels(ce);
    EXPECT_FALSE(ce.Enabled());
}

TEST(LabelWindow, ToggleFollowsTheFirstLabel) {
    TLabelTestWin w;
    w.Labels() = {MakeLabel("a"), MakeLabel("b")};
    // The two labels start out of step on purpose. Flipping each one separately would leave 0 and
    // 1 after the first toggle; instead the first label decides and all take the opposite of its
    // state.
    w.Labels()[1].shown = 0;
    w.CmToggleLabels();
    EXPECT_EQ(w.Labels()[0].shown, 0);
    EXPECT_EQ(w.Labels()[1].shown, 0);
    w.CmToggleLabels();
    EXPECT_EQ(w.Labels()[0].shown, 1);
    EXPECT_EQ(w.Labels()[1].shown, 1);
}

// --- drawing -----------------------------------------------------------------------------

namespace {

// The pointers refer to records held by dc, so it must outlive the result and nothing more may be
// drawn on it while they are in use.
std::vector<const TDcRecord*> Texts(const TRecordingDc& dc) {
    std::vector<const TDcRecord*> out;
    for (const TDcRecord& r : dc.Records())
        if (r.op == TDcOp::TextOut) out.push_back(&r);
    return out;
}

} // namespace

// On the screen: opaque labels get a box in the background colour, at the anchor's
// pixel; the box drawn is stored; a label above the area is left out and keeps its box.
TEST(LabelDrawing, ScreenBoxesAndStoredExtent) {
    TLabelTestWin w;
    Open(w);
    TTextLabel opaque = MakeLabel("opaco");
    opaque.xLeft = w.PixelToWorldX(30);
    opaque.yTop = w.PixelToWorldY(40);
    opaque.colour = 0x000000FF;
    TTextLabel clear = opaque;
    clear.SetText("claro");
    clear.transparent = 1;
    clear.attachment = 0; // A = (1, 2)
    clear.xLeft = 0.5L;
    clear.yTop = 0.25L;
    TTextLabel above = MakeLabel("acima");
    above.yTop = w.ViewState().ymax + 1;
    // A marker value. A label that is skipped is not measured, so the 42 must still be there after
    // drawing.
    above.xRight = 42;
    TTextLabel turned = opaque;
    turned.SetText("girado");
    turned.font.escapement = 300;
    w.Labels() = {opaque, clear, above, turned};
    TRecordingDc dc;
    w.DrawLabels(dc, 0);
    const std::vector<const TDcRecord*> texts = Texts(dc);
    // Four labels but three texts, as the one above the area is missing; the turned label is
    // therefore at index 2.
    ASSERT_EQ(texts.size(), 3u);
    int boxes = 0;
    for (const TDcRecord& r : dc.Records())
        boxes += r.op == TDcOp::FillRect;
    EXPECT_EQ(boxes, 1) << "a turned label has only the text's own background";
    EXPECT_EQ(texts[2]->state.bkMode, TBkMode::Opaque);
    EXPECT_EQ(texts[2]->state.bkColor, PaletteColor(w.Colors().indices[0]));
    const TColorRef background = PaletteColor(w.Colors().indices[0]);
    // The box must come before its text, or it would paint over it.
    ASSERT_EQ(dc.Records().front().op, TDcOp::FillRect);
    EXPECT_EQ(dc.Records().front().brush.color, background);
    EXPECT_EQ(dc.Records().front().box.left, 30);
    EXPECT_EQ(dc.Records().front().box.top, 40);
    EXPECT_EQ(texts[0]->state.textColor, 0x000000FFu);
    EXPECT_EQ(texts[0]->state.bkMode, TBkMode::Opaque);
    EXPECT_EQ(texts[1]->state.bkMode, TBkMode::Transparent);
    EXPECT_EQ(texts[1]->points.empty() ? TPoint{} : texts[1]->points[0],
              (TPoint{w.PixelOfX(1.5L), w.PixelOfY(2.25L)}));
    // A second recording device with the same font gives the expected extent independently of the
    // drawing code. The stored right and bottom edges are the anchor pixel plus this extent,
    // turned back into world coordinates.
    TRecordingDc measure;
    measure.SelectFont(opaque.font);
    const TSize extent = measure.GetTextExtent("opaco");
    EXPECT_EQ(w.Labels()[0].xRight, w.PixelToWorldX(30 + extent.cx));
    EXPECT_EQ(w.Labels()[0].yBottom, w.PixelToWorldY(40 + extent.cy));
    EXPECT_EQ(w.Labels()[1].xLeft, 0.5L); // back in its attached form
    EXPECT_EQ(w.Labels()[2].xRight, 42);
}

// Printing: labels are centred on their stored box, sized for the printer; one whose
// middle lies outside the view is left out. In a metafile sizes are kept to 1..1638
// points before they are multiplied.
TEST(LabelDrawing, PrintedLabelsAndHugeSizes) {
    TLabelTestWin w;
    Open(w);
    TTextLabel inside = MakeLabel("dentro");
    inside.xLeft = -1, inside.xRight = 1, inside.yBottom = -1, inside.yTop = 1;
    // The sign of the size is ignored when printing: -10 is drawn as 10 points, as the font height
    // below shows.
    inside.pointSize = -10;
    TTextLabel right = inside;
    right.SetText("fora");
    right.xLeft = w.ViewState().xmax + 1;
    right.xRight = right.xLeft + 0.5L;
    right.pointSize = 10;
    inside.colour = 0x000000FF;
    w.Labels() = {inside, right};
    w.SetPrinting(true);
    TRecordingDc dc;
    w.DrawLabels(dc, 0);
    w.SetPrinting(false);
    const std::vector<const TDcRecord*> texts = Texts(dc);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0]->text, "dentro");
    // Points become device pixels at 72 points to the inch, rounded to the nearest: at 600 pixels
    // per inch, 10 points give 83. A negative height asks for the character height rather than
    // that of the whole cell.
    EXPECT_EQ(texts[0]->state.font.height, -MulDiv(10, w.DeviceVertPpi(), 72));
    EXPECT_EQ(texts[0]->state.textColor, 0u) << "black on a printer without colours";
    TRecordingDc measure;
    measure.SelectFont(texts[0]->state.font);
    const TSize extent = measure.GetTextExtent("dentro");
    // The middle of the stored box, from -1 to 1 both ways, is the world origin. The text starts
    // half its printed extent to the left of and above that pixel, so its size on the printer does
    // not shift its centre.
    EXPECT_EQ(texts[0]->points[0], (TPoint{w.PixelOfX(0) - extent.cx / 2, w.PixelOfY(0) - extent.cy / 2}));
    EXPECT_EQ(w.Labels()[1].xRight, right.xRight); // printing keeps the screen's box

    w.Labels()[0].pointSize = -32768;
    w.Labels()[0].xLeft = w.ViewState().xmin;
    w.Labels()[0].yTop = w.ViewState().ymax;
    w.SetRecordingMetafile(true);
    w.SetHighResolutionFactor(9);
    TRecordingDc meta;
    w.DrawLabels(meta, 0);
    w.SetRecordingMetafile(false);
    const std::vector<const TDcRecord*> recorded = Texts(meta);
    ASSERT_FALSE(recorded.empty());
    // The magnitude 32768 is cut to 1638 points and then multiplied by the factor 9, giving 14742.
    // The device resolution plays no part in the height here.
    EXPECT_EQ(recorded[0]->state.font.height, -1638 * 9);
    for (const TDcRecord& r : meta.Records())
        EXPECT_NE(r.op, TDcOp::FillRect) << "a metafile leaves out the opaque boxes";
}

TEST(LabelDrawing, PictexPutsEachLabelAtTheMiddleOfItsBox) {
    TLabelTestWin w;
    Open(w);
    w.SetDecimals(2);
    TTextLabel a = MakeLabel("a_1");
    a.xLeft = 1, a.xRight = 3, a.yBottom = 0, a.yTop = 1;
    TTextLabel b = MakeLabel("B", 0); // at A = (1, 2)
    // For an attached label only xLeft and yTop are relative to the point; xRight and yBottom are
    // absolute. With A = (1, 2) the box runs from 0.5 to 1.5 across and from 1 to 2.5 upward, so
    // its middle is (1.00, 1.75), as expected below.
    b.xLeft = -0.5L, b.xRight = 1.5L, b.yBottom = 1, b.yTop = 0.5L;
    w.Labels() = {a, b};
    TPictexWriter writer(w.View(), [&w](Real x) { return w.FormatNumber(x); });
    w.AttachPictex(&writer);
    TRecordingDc dc;
    w.DrawLabels(dc, 0);
    // Detached before the test ends, because the writer is destroyed before the window and the
    // window would be left with a dead pointer.
    w.AttachPictex(nullptr);
    // With a writer attached the labels go only into its text and nothing reaches the device.
    EXPECT_TRUE(dc.Records().empty());
    EXPECT_EQ(writer.Text(), "\\put {$a_1$} at 2.00 0.50\r\n\\put {$B$} at 1.00 1.75\r\n");
    EXPECT_EQ(w.Labels()[1].xLeft, -0.5L);
}

// --- dragging ----------------------------------------------------------------------------

namespace {

// button is the one whose state changes and held the set still down after the event, so a move
// passes NoButton with the left one held, and a release passes the left one with none held. Qt
// takes ownership of the posted event, and nothing is delivered until events are processed.
void PostMouse(QWidget* widget, QEvent::Type type, int x, int y, Qt::MouseButton button,
               Qt::MouseButtons held) {
    const QPointF local(x, y);
    QCoreApplication::postEvent(
        widget, new QMouseEvent(type, local, widget->mapToGlobal(local), button, held, Qt::NoModifier));
}

// Press at `from`, moves to `to` in three steps, release there: all queued before the
// press is delivered, as a fast user's drag arrives.
void QueueDrag(QWidget* widget, TPoint from, TPoint to) {
    PostMouse(widget, QEvent::MouseButtonPress, from.x, from.y, Qt::LeftButton, Qt::LeftButton);
    // Multiplying before dividing makes the last step land exactly on the target: from 110 to 210
    // the moves go to 143, 176 and 210.
    for (int i = 1; i <= 3; ++i)
        PostMouse(widget, QEvent::MouseMove, from.x + (to.x - from.x) * i / 3,
                  from.y + (to.y - from.y) * i / 3, Qt::NoButton, Qt::LeftButton);
    PostMouse(widget, QEvent::MouseButtonRelease, to.x, to.y, Qt::LeftButton, Qt::NoButton);
}

} // namespace

TEST(LabelDrag, MovesTheLabelOrPutsItBack) {
    TLabelTestWin w;
    Open(w);
    w.Labels() = {LabelAtPixels(w, "arrasta", 100, 100)};
    w.Labels()[0].attachment = 2; // C = (3, -1)
    // The label was made with world coordinates, so setting the attachment alone would shift it by
    // C. This call makes the anchor relative to the point, and it must follow the change of
    // attachment.
    w.LabelToAttached(w.Labels()[0]);
    w.SetModified(false);
    QueueDrag(w.ClientWidget(), {110, 105}, {210, 155});
    QCoreApplication::processEvents();
    // Converted on a copy, so the label in the window stays in attached form for the second drag.
    TTextLabel l = w.Labels()[0];
    w.LabelToWorld(l);
    // The press is 10 right of and 5 below the corner at (100, 100). That offset is kept, so a
    // release at (210, 155) puts the corner at (200, 150).
    EXPECT_EQ(w.PixelOfX(l.xLeft), 200);
    EXPECT_EQ(w.PixelOfY(l.yTop), 150);
    EXPECT_TRUE(w.IsModified());
    EXPECT_FALSE(w.DragBox().has_value());

    const TTextLabel before = w.Labels()[0];
    // Starts on the label's new place and ends left of the drawing area. The anchor must come back
    // bit for bit, not through a conversion to pixels and back.
    QueueDrag(w.ClientWidget(), {210, 155}, {-30, 155});
    QCoreApplication::processEvents();
    EXPECT_EQ(w.Labels()[0].xLeft, before.xLeft);
    EXPECT_EQ(w.Labels()[0].yTop, before.yTop);

    EXPECT_FALSE(w.DragLabel({5, 5})); // nothing there
}

// While the box follows the mouse it is drawn over the window as a parallelogram for
// a turned label.
TEST(LabelDrag, BoxCorners) {
    // A box 40 long and 10 high, turned by 900 tenths of a degree. The text direction now points
    // up, from y 100 to 60, and the height points right, from x 100 to 110. The corners go round
    // the outline from the anchor, along the text first, so they can be joined in order.
    TOLMWint::TDragBox box{{100, 100}, {40, 10}, 900};
    const std::array<TPoint, 4> c = TOLMWint::DragBoxCorners(box);
    EXPECT_EQ(c[0], (TPoint{100, 100}));
    EXPECT_EQ(c[1], (TPoint{100, 60}));
    EXPECT_EQ(c[2], (TPoint{110, 60}));
    EXPECT_EQ(c[3], (TPoint{110, 100}));
}
