// A document read into an open plane window takes the old one's place whole: every
// part of the window that shows or edits a value of the document (the open document
// object, the point tables, the number format, the print thickness, the mouse mode,
// the animation settings, the evaluator's variables and signs, a colour picker left
// open) must reach the new document afterwards, never the one that was freed. Under
// the sanitizers a part still aimed at the old model fails here.

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <memory>
#include <string>

#include "framework/ColWin.h"
#include "plane/support/PlaneStepRecipes.h"
#include "plane/support/PlaneTestWin.h"
#include "platform/Bitmap.h"
#include "platform/PaintDc.h"
#include "view/GridWin.h"

using namespace kv;
using kvtest::RecipeFreePoint;
using kvtest::TPlaneTestWin;

namespace {

// The values the read document brings, each unlike a new window's.
constexpr Real SwapPointX = 1.25L, SwapPointY = -0.75L;
constexpr int16_t SwapDecimals = 3;
constexpr int16_t SwapThickness = 2;
constexpr int16_t SwapMouseMode = MouseModeCircles;
constexpr int32_t SwapFramesPerRange = 40;
constexpr Real SwapVariable = 0.125L;
constexpr int16_t SwapPiSign = 112;
constexpr int SwapSlot = 1;
constexpr int16_t SwapSlotColour = 9;

// Saves a document that holds one point and the values above; its path.
std::string SaveSwapDocument(const std::string& path) {
    TPlaneTestWin w;
    RecipeFreePoint(w, SwapPointX, SwapPointY);
    w.SetDecimals(SwapDecimals);
    w.SetPrintLineThickness(SwapThickness);
    w.SetMouseMode(SwapMouseMode);
    w.Animation().Settings().framesPerRange = SwapFramesPerRange;
    w.Expr().AnimVar(0).value = SwapVariable;
    w.Expr().SetDisplayCharCode(TExprEngine::PiChar, SwapPiSign);
    w.Colors().indices[SwapSlot] = SwapSlotColour;
    w.SetFileName(path);
    EXPECT_TRUE(w.WriteBody());
    return path;
}

// Paints the picker and clicks the middle of the swatch of palette colour 2 (the second
// of the first row, below the current colour's).
void ClickSwatchTwo(TColWin& picker) {
    picker.MoveWindow({0, 0, 160, 160});
    TBitmap screen(200, 200);
    picker.Paint(*MakeBitmapDc(screen));
    TMouseInfo m;
    m.x = 2 * picker.CellWidth() + picker.CellWidth() / 2;
    m.y = 3 * picker.CellHeight() + picker.CellHeight() / 2;
    m.button = TMouseButton::Left;
    m.leftDown = true;
    ASSERT_EQ(picker.ColorAt(m.x, m.y), 2);
    picker.EvLButtonDown(m);
}

class DocumentSwap : public ::testing::Test {
protected:
    void SetUp() override { path_ = SaveSwapDocument(dir_.filePath("troca.kv2").toStdString()); }
    QTemporaryDir dir_;
    std::string path_;
};

} // namespace

// Read over a window that shows another figure: each part reads the new document.
TEST_F(DocumentSwap, EveryPartReadsTheDocumentReadIn) {
    TPlaneTestWin w;
    ASSERT_TRUE(w.Create());
    RecipeFreePoint(w, -2, 2);
    RecipeFreePoint(w, 3, 3);
    ASSERT_EQ(w.OpenByName(path_), 0);

    EXPECT_EQ(&w.Document().Model(), &w.EngineModel());
    EXPECT_EQ(&w.Document().Figure(), &w.Figure());
    EXPECT_EQ(w.Document().Figure().LastPoint(), 0);
    EXPECT_TRUE(w.IsDefined(0));
    EXPECT_FALSE(w.IsDefined(1));
    EXPECT_EQ(w.PlanePoints()[0].x, SwapPointX);
    EXPECT_EQ(w.PlanePoints()[0].y, SwapPointY);
    EXPECT_EQ(w.Decimals(), SwapDecimals);
    EXPECT_EQ(w.PrintLineThickness(), SwapThickness);
    EXPECT_EQ(w.MouseMode(), SwapMouseMode);
    EXPECT_EQ(w.Animation().Settings().framesPerRange, SwapFramesPerRange);
    EXPECT_EQ(w.Expr().AnimVar(0).value, SwapVariable);
    EXPECT_EQ(w.Expr().DisplayCharCode(TExprEngine::PiChar), SwapPiSign);
    EXPECT_EQ(w.Colors().indices[SwapSlot], SwapSlotColour);
}

// What the parts change after the read lands in the document read in, which a save
// writes.
TEST_F(DocumentSwap, EveryPartChangesTheDocumentReadIn) {
    TPlaneTestWin w;
    ASSERT_TRUE(w.Create());
    ASSERT_EQ(w.OpenByName(path_), 0);

    w.SetDecimals(4);
    w.SetPrintLineThickness(1);
    w.SetMouseMode(MouseModeSegments);
    w.Animation().Settings().framesPerRange = 25;
    w.Expr().AnimVar(0).value = 0.5L;
    w.Expr().SetDisplayCharCode(TExprEngine::PiChar, 227);
    const TWindowValues& v = w.DocumentValues();
    EXPECT_EQ(v.decimals, 4);
    EXPECT_EQ(v.printThickness, 1);
    EXPECT_EQ(v.mouseMode, MouseModeSegments);
    EXPECT_EQ(v.anim.framesPerRange, 25);
    EXPECT_EQ(v.animVars[0].value, 0.5L);
    EXPECT_EQ(v.symbols[1], 227); // pi is the documents' second sign
}

// A colour picker left open on a value of the document edits the same value of the
// document read in: a slot, and the dashed lines' colour of the view.
TEST_F(DocumentSwap, AnOpenColourPickerEditsTheDocumentReadIn) {
    struct TPickerCase {
        const char* name;
        bool dashedLines;
    };
    for (const TPickerCase& c : {TPickerCase{"colour slot", false}, TPickerCase{"dashed lines", true}}) {
        SCOPED_TRACE(c.name);
        TPlaneTestWin w;
        ASSERT_TRUE(w.Create());
        if (c.dashedLines)
            ASSERT_TRUE(w.Command(CmDashedLineColorId));
        else
            w.EditColorSlot(SwapSlot);
        ASSERT_TRUE(w.IsColorWindowOpen());
        ASSERT_EQ(w.OpenByName(path_), 0);

        ClickSwatchTwo(*w.ColorWindow());
        if (c.dashedLines) {
            EXPECT_EQ(w.AxesSettings().dashedLineColor, 2);
        } else {
            EXPECT_EQ(w.Colors().indices[SwapSlot], 2);
        }
    }
}

// Printing several documents lends each one's model to the window and takes its own
// back: afterwards every part reads the window's own document again.
TEST_F(DocumentSwap, AfterALentModelThePartsReadTheOwnDocument) {
    TPlaneTestWin w;
    ASSERT_TRUE(w.Create());
    RecipeFreePoint(w, -2, 2);
    w.SetDecimals(6);
    w.EditColorSlot(SwapSlot);
    std::unique_ptr<TDocumentModel> lent;
    ASSERT_EQ(w.ReadModel(path_, &lent), 0);
    { TOLMWin::TModelLoan loan(w, std::move(lent)); }

    EXPECT_EQ(&w.Document().Model(), &w.EngineModel());
    EXPECT_EQ(w.Document().Figure().LastPoint(), 0);
    EXPECT_EQ(w.PlanePoints()[0].x, -2);
    EXPECT_EQ(w.Decimals(), 6);
    ClickSwatchTwo(*w.ColorWindow());
    EXPECT_EQ(w.Colors().indices[SwapSlot], 2);
}
