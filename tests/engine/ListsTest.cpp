// The lists of a construction window ("&Outros > &Listas") in its text windows:
// lines with their equations, circles, points with their groups and the history
// listing with its sections, against texts written out by hand.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/commands/OptionIds.h"
#include "engine/support/OptionsTestWin.h"
#include "framework/TextWin.h"
#include "kernel/Codepage.h"
#include "kernel/LabelCode.h"
#include "kernel/Paths.h"
#include "support/ScriptedMessages.h"

using namespace kv;
using kvtest::Script;
using kvtest::TOptionsTestWin;

namespace {

// A small figure put straight into the tables (no history):
// A(0,0) B(2,4) C(3,1) D(3,-2) E(-1,-1) F(5,1) G(1,2), groups 1 1 2 3 4 5 6.
// Lines AGB, BC, CD, AE, CF, EC and a hidden DA; circles about A through B and E
// (radius 5), about C through F (radius 2) and a hidden one about D.
void BuildFigure(TOptionsTestWin& w) {
    // Every index is asserted because the lists are compared in table order and the tests address
    // entries by number, such as point 3 for D.
    TFigureModel& f = w.Figure();
    const Real xy[][2] = {{0, 0}, {2, 4}, {3, 1}, {3, -2}, {-1, -1}, {5, 1}, {1, 2}};
    const int16_t groups[] = {1, 1, 2, 3, 4, 5, 6};
    for (int i = 0; i < 7; ++i)
        ASSERT_EQ(f.AddPoint(xy[i][0], xy[i][1], groups[i], static_cast<int16_t>(i)), i);
    const int16_t A = 0, B = 1, C = 2, D = 3, E = 4, F = 5, G = 6;
    const int16_t lines[][2] = {{A, B}, {B, C}, {C, D}, {A, E}, {C, F}, {E, C}, {D, A}};
    for (const auto& l : lines)
        ASSERT_GE(f.AddSegment(l[0], l[1]), 0);
    // G(1,2) lies on y = 2x between A(0,0) and B(2,4), so it goes in at position 1 and the line is
    // listed as AGB instead of AB.
    ASSERT_EQ(f.segments[0].InsertPoint(G, 1), 1);
    // Hiding DA leaves six of the seven lines to be listed, which is the count the caption test
    // expects.
    f.segments[6].shown = 0;
    ASSERT_EQ(f.AddCircle(A, B, 360), 0);
    ASSERT_EQ(f.circles[0].AddPoint(E), 1);
    // The radius is set by hand and differs from the distance AB, which is the root of 20, about
    // 4.47. A listed 5.00000 therefore comes from the stored size and not from the points.
    f.circleSizes[0].radius = 5;
    ASSERT_EQ(f.AddCircle(C, F, 360), 1);
    f.circleSizes[1].radius = 2;
    ASSERT_EQ(f.AddCircle(D, A, 360), 2);
    f.circles[2].shown = 0;
}

// Gives each test a fresh window holding the figure. The file name matters because the captions
// end in its last part, as in "6 retas (figura.geo)".
struct TListsFixture : ::testing::Test {
    void SetUp() override {
        Script().Clear();
        BuildFigure(w);
        w.SetFileData(std::make_unique<TOpenSaveData>());
        w.SetFileName("/tmp/pasta/figura.geo");
        // The hand-written numbers assume the window's default format.
        ASSERT_EQ(w.FormatNumber(1), "1.00000");
    }
    // Call this after the list command has run, since a window may not exist before its first
    // listing. The check is an EXPECT because gtest's ASSERT macros work only in functions
    // returning void.
    TTextWin& ListWindow(TListWindow which) {
        TTextWin* list = w.ListWindow(which);
        EXPECT_NE(list, nullptr);
        return *list;
    }
    std::string Name() const { return kv::FileNameWithoutDir(w.FileName()); }
    TOptionsTestWin w;
};

// The expected equations follow from the coordinates. BC falls from (2,4) to (3,1), so its slope
// is -3 and y + 3x = 10; CD has x = 3 at both ends and is written without y; CF is horizontal and
// keeps a zero x term.
TEST_F(TListsFixture, LineListShowsEquationsWhileTheAxesAreShown) {
    w.MutableAxesSettings().axesShown = true;
    ASSERT_TRUE(w.Command(CmLineListId));
    TTextWin& list = ListWindow(TListWindow::Lines);
    EXPECT_EQ(list.Buffer(), "AGB:   y - 2.00000x = 0.00000\r\n"
                             "BC:   y + 3.00000x = 10.00000\r\n"
                             "CD:   x = 3.00000\r\n"
                             "AE:   y - x = 0.00000\r\n"
                             "CF:   y - 0.00000x = 1.00000\r\n"
                             "EC:   y - 0.50000x = -0.50000\r\n");
    EXPECT_EQ(list.Caption(), "6 retas (" + Name() + ")");
    EXPECT_EQ(FileNameWithoutDir(list.FileName()), "retas.txt");
    EXPECT_TRUE(list.IsVisible());
    // Filling the list must not count as an edit, neither for the window nor for its edit control.
    EXPECT_FALSE(list.IsModified());
    EXPECT_FALSE(list.Control().IsModified());

    // The same window is filled again, so the reference taken above stays in use. The exact
    // comparison also shows that the new text replaces the old one instead of following it.
    w.MutableAxesSettings().axesShown = false;
    ASSERT_TRUE(w.Command(CmLineListId));
    EXPECT_EQ(list.Buffer(), "AGB\r\nBC\r\nCD\r\nAE\r\nCF\r\nEC\r\n");
}

TEST_F(TListsFixture, CircleListTakesTheCirclesInUse) {
    w.MutableAxesSettings().axesShown = true;
    ASSERT_TRUE(w.Command(CmCircleListId));
    TTextWin& list = ListWindow(TListWindow::Circles);
    // The buffer holds Windows-1252 text, so expected strings with accents are converted first.
    // The caption and file name below are compared as plain UTF-8 literals.
    EXPECT_EQ(list.Buffer(), Utf8ToCp1252("centro A; através de BE; raio 5.00000\r\n"
                                          "centro C; através de F; raio 2.00000\r\n"));
    EXPECT_EQ(list.Caption(), "2 círculos (" + Name() + ")");
    EXPECT_EQ(FileNameWithoutDir(list.FileName()), "círculos.txt");

    w.MutableAxesSettings().axesShown = false;
    ASSERT_TRUE(w.Command(CmCircleListId));
    EXPECT_EQ(list.Buffer(), Utf8ToCp1252("centro A; através de BE\r\ncentro C; através de F\r\n"));
}

TEST_F(TListsFixture, PointListGivesCoordinatesAndGroups) {
    // An undefined point stays in the table but drops out of the list, and the caption then gives
    // listed and total, "6/7 pontos". Once D is defined again the two counts agree and only "7
    // pontos" remains.
    w.Figure().defined[3] = 0; // D
    ASSERT_TRUE(w.Command(CmPointListId));
    TTextWin& list = ListWindow(TListWindow::Points);
    EXPECT_EQ(list.Buffer(), "A = (0.00000,0.00000) (unidade 1)\r\n"
                             "B = (2.00000,4.00000) (unidade 1)\r\n"
                             "C = (3.00000,1.00000) (unidade 2)\r\n"
                             "E = (-1.00000,-1.00000) (unidade 4)\r\n"
                             "F = (5.00000,1.00000) (unidade 5)\r\n"
                             "G = (1.00000,2.00000) (unidade 6)\r\n");
    EXPECT_EQ(list.Caption(), "6/7 pontos (" + Name() + ")");
    EXPECT_EQ(FileNameWithoutDir(list.FileName()), "pontos.txt");

    w.Figure().defined[3] = 1;
    ASSERT_TRUE(w.Command(CmPointListId));
    EXPECT_EQ(list.Caption(), "7 pontos (" + Name() + ")");
}

// In the hyperbolic window the axes setting decides whether coordinates appear, while the group is
// listed either way. The point lies at (0.25, 0.5), inside the unit circle.
TEST(Lists, HyperbolicPointListLeavesOutCoordinatesWhileTheAxesAreHidden) {
    TOptionsTestWin w(true);
    ASSERT_EQ(w.Figure().AddPoint(0.25L, 0.5L, 3, 0), 0);
    w.MutableAxesSettings().axesShown = false;
    ASSERT_TRUE(w.Command(CmPointListId));
    EXPECT_EQ(w.ListWindow(TListWindow::Points)->Buffer(), "A (unidade 3)\r\n");
    w.MutableAxesSettings().axesShown = true;
    ASSERT_TRUE(w.Command(CmPointListId));
    EXPECT_EQ(w.ListWindow(TListWindow::Points)->Buffer(), "A = (0.25000,0.50000) (unidade 3)\r\n");
}

TEST(Lists, EmptyTablesListNothing) {
    TOptionsTestWin w;
    // The commands still report that they were handled when there is nothing to list. Both a
    // window never created and one left hidden are accepted below.
    for (int id : {CmLineListId, CmCircleListId, CmPointListId})
        ASSERT_TRUE(w.Command(id));
    for (TListWindow which : {TListWindow::Lines, TListWindow::Circles, TListWindow::Points}) {
        const TTextWin* list = w.ListWindow(which);
        EXPECT_TRUE(list == nullptr || !list->IsVisible());
    }
}

// The shortest line, such as A's, takes 35 characters with its line end, so 3000 points need at
// least 105000 and are sure to pass the limit of 64000.
TEST(Lists, AListLongerThanTheWindowIsCutAt64000Characters) {
    TOptionsTestWin w;
    TFigureModel& f = w.Figure();
    for (int i = 0; i < 3000; ++i)
        ASSERT_GE(f.AddPoint(i, -i, 1, -1), 0);
    ASSERT_TRUE(w.Command(CmPointListId));
    const TTextWin* list = w.ListWindow(TListWindow::Points);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->Buffer().size(), 64000u);
    // Only 34 characters are compared: the first line up to and including its carriage return.
    EXPECT_EQ(list->Buffer().substr(0, 34), "A = (0.00000,0.00000) (unidade 1)\r");
    // Lines start while the text is shorter; the one that passes the limit is cut.
    const int listed = std::stoi(list->Caption());
    // The caption starts with the number of points listed, and stoi stops at the first character
    // that is not a digit. Lines stay below about 50 characters even for four-digit coordinates,
    // so more than 64000 / 50 = 1280 must fit, yet fewer than all 3000.
    EXPECT_GT(listed, 64000 / 50);
    EXPECT_LT(listed, 3000);
}

// --- the history listing ----------------------------------------------------------------------

struct THistoryFixture : ::testing::Test {
    // The six values differ from one another, so a parameter printed under the wrong sign shows up
    // in the listing. The first belongs to # and also moves B: with # = 1 it stands at (4,0).
    void SetUp() override {
        Script().Clear();
        w.SetFileData(std::make_unique<TOpenSaveData>());
        w.SetFileName("/tmp/pasta/figura.geo");
        w.SetFigureDescription(Utf8ToCp1252("triângulo de teste"));
        const Real values[] = {1, 0.5L, -2, 0, 0.25L, 3};
        for (int v = 0; v < 6; ++v)
            w.Expr().AnimVar(v).value = values[v];
        ASSERT_EQ(w.AddMovingPoint(0, 0, 0), 0);
        ASSERT_EQ(w.AddMovingPoint(3, 0, 1), 0); // B at (3 + #, 0)
        ASSERT_EQ(w.AddMovingPoint(0, 4, 0), 0);
    }
    TOptionsTestWin w;
};

// One entry or more goes into every optional section, and the whole text is compared, so the order
// of the sections and the blank lines between them are fixed too. AB reads 4.00000 because B is at
// 3 + 1.
TEST_F(THistoryFixture, ListsStepsVariablesFunctionsTracesAndMeasurements) {
    w.EngineModel().userFunctions.Append("DOBRO", "2*X");
    w.EngineModel().userFunctions.Append("META", "X/2");
    w.EngineModel().traces.Append(TTrace(TraceKindPath, true, 0, 1, 0, 1, 10, 0, 1));
    w.AddMeasure("AB", -1, true);
    w.AddMeasure("C", -4, true);
    // This measure is added with false as its last argument and must be missing from the listing,
    // unlike the two before it.
    w.AddMeasure("AC", -1, false);
    ASSERT_TRUE(w.Command(CmHistoryListId));
    const TTextWin* list = w.ListWindow(TListWindow::History);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->Buffer(), Utf8ToCp1252("triângulo de teste\r\n\r\n"
                                           "00: ponto A\r\n"
                                           "01: ponto B\r\n"
                                           "02: ponto C\r\n"
                                           "\r\n\r\n"
                                           "valores correntes do parâmetro:\r\n"
                                           "# = 1.00000\r\n"
                                           "$ = 0.50000\r\n"
                                           "@ = -2.00000\r\n"
                                           "& = 0.00000\r\n"
                                           "% = 0.25000\r\n"
                                           "? = 3.00000\r\n"
                                           "\r\n"
                                           "funções definidas pelo usuário:\r\n"
                                           "DOBRO(X) = 2*X\r\n"
                                           "META(X) = X/2\r\n"
                                           "\r\n"
                                           "traços:\r\n"
                                           "controle #; traço de B; cor preto\r\n"
                                           "\r\n"
                                           "medidas correntes:\r\n"
                                           "AB = 4.00000\r\n"
                                           "C = (0.00000,4.00000)\r\n"
                                           "\r\n"));
    EXPECT_EQ(list->Caption(), "história de figura.geo");
    EXPECT_EQ(FileNameWithoutDir(list->FileName()), "história.txt");
    EXPECT_TRUE(list->IsVisible());
}

// With no functions, traces or measurements, the text has to end right after the last parameter
// value and its blank line, so no bare heading can follow.
TEST_F(THistoryFixture, EmptySectionsAreLeftOut) {
    ASSERT_TRUE(w.Command(CmHistoryListId));
    const std::string text = w.ListWindow(TListWindow::History)->Buffer();
    const std::string tail = Utf8ToCp1252("? = 3.00000\r\n\r\n");
    // Without this check a text shorter than the tail would make the unsigned subtraction below
    // wrap around, and substr would throw instead of giving a readable failure.
    ASSERT_GE(text.size(), tail.size());
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
}

// Cancelling the password dialog must leave the history unlisted, though the command still counts
// as handled.
TEST_F(THistoryFixture, AProtectedHistoryIsNotListedWithoutThePassword) {
    w.Protection().SetPassword("segredo");
    w.Protection().mask = HistoryProtectionMask;
    w.Protection().unlocked = 0;
    Script().AnswerDialog().Press(IdCancel);
    ASSERT_TRUE(w.Command(CmHistoryListId));
    const TTextWin* list = w.ListWindow(TListWindow::History);
    EXPECT_TRUE(list == nullptr || !list->IsVisible());
    // No scripted answer may be left over, which shows that the dialog really was asked and that
    // the listing did not stay away for another reason.
    EXPECT_EQ(Script().PendingAnswers(), 0u);
}

} // namespace
