// The guessing window without a screen: the example it lays out from steps (locked
// against undo and the mouse's editing), the attempts counted by the translation
// command with the right and a wrong correspondence, F7 that is not counted, the
// kinds dialog that wants one kind at least, and the hint drawn once over the top layer.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/commands/OptionIds.h"
#include "plane/support/PlaneTestWin.h"
#include "platform/DcRecording.h"
#include "special/FigrGWin.h"
#include "special/GuessDlg.h"
#include "special/support/SpecialTestWin.h"
#include "support/ScriptedMessages.h"

using namespace kv;
using kvtest::Script;

namespace {

class TGuessTestWin : public TFigrGWin {
public:
    explicit TGuessTestWin(TGuessKinds kinds = GuessStartKinds, uint64_t seed = 17)
        : TFigrGWin(nullptr, "guess") {
        Script().Clear();
        kvtest::PrepareSpecialWin(*this, seed);
        SetEnabledKinds(kinds);
        GuessNewExample();
    }
    ~TGuessTestWin() override { Script().Clear(); }

    std::string Label(int point) const {
        std::string s;
        Figure().LabelOf(point, s);
        return s;
    }
    // "&Transf > &Transladar" by the vector from A to the blue vertex `to`.
    void Translate(int to) {
        Script()
            .AnswerDialog("VECBOX")
            .Type(211, "1.0")
            .Type(212, "A" + Label(to))
            .Type(213, "ABC")
            .Press(IdOk);
        Command(751);
        Script().Clear();
    }
    std::vector<TDcRecord> HintDrawing() {
        TRecordingDc dc;
        DrawTopLayer(dc, -1);
        return dc.Records();
    }
};

TGuessKinds GuessOnly(int kind) {
    TGuessKinds k{};
    k[static_cast<size_t>(kind)] = 1;
    return k;
}

int GuessTextCount(const std::vector<TDcRecord>& records, const std::string& text) {
    int n = 0;
    for (const TDcRecord& r : records)
        n += r.op == TDcOp::TextOut && r.text == text;
    return n;
}

TEST(GuessWin, TheExampleIsTwoFilledTrianglesThatCannotBeUndone) {
    TGuessTestWin w;
    const TFigureModel& f = w.Figure();
    ASSERT_EQ(f.LastPoint(), 5);
    EXPECT_EQ(w.Label(0) + w.Label(1) + w.Label(2), "ABC");
    for (int i = 3; i < 6; ++i) {
        ASSERT_EQ(w.Label(i).size(), 1u);
        EXPECT_GE(w.Label(i)[0], 'G');
    }
    EXPECT_EQ(f.LastSegment(), 5);
    ASSERT_EQ(f.fillRegions.Count(), 2);
    EXPECT_EQ(f.fillRegions.regions[0].colour, 4);
    EXPECT_EQ(f.fillRegions.regions[1].colour, 6);
    EXPECT_EQ(w.History().Count(), 15) << "six points, six segments, three renames";
    // The points are the example's, as the history's formulas give them.
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(f.points[i].x, w.Example().red[i].x, 1e-15L);
        EXPECT_NEAR(f.points[3 + i].y, w.Example().blue[i].y, 1e-15L);
    }
    EXPECT_FALSE(w.UndoRedo(0));
    EXPECT_EQ(f.LastPoint(), 5);
    EXPECT_EQ(w.Caption(), "transformar rubro em azul");
    EXPECT_FALSE(w.IsModified());
    EXPECT_TRUE(w.CanClose());
}

TEST(GuessWin, OnlyTheRightTranslationSolvesAndEveryAttemptCounts) {
    TGuessTestWin w(GuessOnly(0));
    ASSERT_EQ(w.Kind(), TGuessKind::Translation);
    // A onto the second blue vertex: a translation, the wrong correspondence.
    w.Translate(4);
    EXPECT_EQ(w.Attempts(), 1);
    EXPECT_FALSE(w.Solved());
    EXPECT_EQ(w.Caption(), "transformar rubro em azul (1 tente)");
    w.Translate(5);
    EXPECT_EQ(w.Caption(), "transformar rubro em azul (2 tentes)");
    EXPECT_EQ(w.Figure().fillRegions.regions[1].colour, 6);
    // F7 repeats the last transformation: not counted, not checked.
    const int16_t before = w.Figure().LastPoint();
    w.Command(352);
    EXPECT_GT(w.Figure().LastPoint(), before);
    EXPECT_EQ(w.Attempts(), 2);
    w.Translate(3);
    EXPECT_EQ(w.Attempts(), 3);
    EXPECT_TRUE(w.Solved());
    EXPECT_EQ(w.Caption(), "transformar rubro em azul : sucesso");
    EXPECT_EQ(w.Figure().fillRegions.regions[1].colour, 4) << "the target turns red";
    // F2: a new example, the count starts again.
    w.Command(CmGuessNewExampleId);
    EXPECT_EQ(w.Attempts(), 0);
    EXPECT_EQ(w.Figure().LastPoint(), 5);
    EXPECT_EQ(w.Caption(), "transformar rubro em azul");
}

TEST(GuessWin, TheExamplePointsRefuseEditing) {
    TGuessTestWin w;
    for (int i = 0; i < GuessExamplePoints; ++i)
        EXPECT_EQ(w.EditPointCoordinates(i), 18) << i;
    EXPECT_EQ(Script().Records().size(), 0u) << "no dialog";
    // The right button on a red vertex in a drawing mode: 18, and the point stays.
    w.SetMouseDeleteAllowed(true);
    TPoint at;
    w.WorldToPixel(w.Figure().points[0], &at);
    w.EvRButtonDown(kvtest::TPlaneTestWin::Info(at, TMouseButton::Right, false, true));
    EXPECT_EQ(kvtest::CountMessages(18), 1);
    EXPECT_TRUE(w.Figure().IsPointDefined(0));
    EXPECT_EQ(w.History().Count(), 15);
}

TEST(GuessWin, KindsDialogWantsOneKindAndAppliesOnOk) {
    struct Case {
        const char* name;
        bool tickDilationOnly;
        int endWith;
        TGuessKinds after;
    } cases[] = {
        {"dilation only, ok", true, IdOk, GuessOnly(4)},
        {"dilation only, cancelled", true, IdCancel, GuessStartKinds},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TGuessTestWin w;
        Script().AnswerDialog("GUESS").Click(270).Click(271).Click(272).Click(274).Press(c.endWith);
        w.Command(CmGuessKindsId);
        EXPECT_EQ(w.EnabledKinds(), c.after);
    }
    // Nothing ticked: 25, the dialog stays open until a kind is ticked again.
    TGuessTestWin w;
    Script().AnswerDialog("GUESS").Click(270).Click(271).Click(272).Press(IdOk).Click(273).Press(IdOk);
    w.Command(CmGuessKindsId);
    EXPECT_EQ(kvtest::CountMessages(CodeNeedAtLeastOne), 1);
    EXPECT_EQ(w.EnabledKinds(), GuessOnly(3));
    // The next example is a glide.
    w.Command(CmGuessNewExampleId);
    EXPECT_EQ(w.Kind(), TGuessKind::Glide);
}

TEST(GuessWin, HintIsDrawnOnceOverTheTopLayer) {
    struct Case {
        int kind;
        const char* word;
        bool centre;
    } cases[] = {
        {0, "transladar", false},          {1, "refletir", false}, {2, "rotacionar", true},
        {3, "translação-reflexão", false}, {4, "dilatar", true},   {5, "rotacionar|dilatar", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        TGuessTestWin w(GuessOnly(c.kind));
        const std::vector<TDcRecord> plain = w.HintDrawing();
        EXPECT_EQ(GuessTextCount(plain, c.word), 0) << "no hint before F5";
        w.Command(CmGuessHintId);
        EXPECT_TRUE(w.HintRequested());
        const std::vector<TDcRecord> dc = w.HintDrawing();
        EXPECT_EQ(GuessTextCount(dc, c.word), 1);
        EXPECT_TRUE(w.HintRequested()) << "a drawing only reads";
        // The point marks are ellipses too: the disc is the one more.
        int discs = 0;
        for (const TDcRecord& r : dc)
            discs += r.op == TDcOp::Ellipse;
        for (const TDcRecord& r : plain)
            discs -= r.op == TDcOp::Ellipse;
        // A disc at a centre in view, else the text at the bottom left.
        const TViewState& v = w.ViewState();
        const TGuessHint hint = GuessHintOf(w.Kind(), w.Example().red, w.Example().blue,
                                            TGuessViewRect{v.xmin, v.xmax, v.ymin, v.ymax});
        ASSERT_EQ(hint.hasCentre, c.centre);
        const bool inView = c.centre && hint.centreFound && w.IsInView(hint.centre);
        EXPECT_EQ(discs, inView ? 1 : 0);
        EXPECT_EQ(GuessTextCount(dc, "centro não está na janela ... use PgDn"), c.centre && !inView ? 1 : 0);
        EXPECT_EQ(GuessTextCount(w.HintDrawing(), c.word), 1) << "drawn again the same";
        // The user's next move ends it.
        w.Command(CmLabelsBesideId);
        EXPECT_FALSE(w.HintRequested());
        EXPECT_EQ(GuessTextCount(w.HintDrawing(), c.word), 0) << "shown once";
    }
}

// The hint stays over the top layer, drawn as often as it is drawn, until the top
// layer's picture is thrown away; F5 again keeps it.
TEST(GuessWin, TheHintGoesWithTheTopLayersPicture) {
    struct Case {
        const char* move;
        void (*make)(TGuessTestWin&);
        bool ends;
    } cases[] = {
        {"F5 again", [](TGuessTestWin& w) { w.Command(CmGuessHintId); }, false},
        {"a drawing", [](TGuessTestWin& w) { w.HintDrawing(); }, false},
        {"the top layer asked again", [](TGuessTestWin& w) { w.InvalidateBuffer(TFigr10Win::LayerTop); },
         true},
        {"labels on top", [](TGuessTestWin& w) { w.Command(CmLabelsOnTopId); }, true},
        {"a pan", [](TGuessTestWin& w) { w.Command(CmPanRightId); }, true},
        {"a view of its own", [](TGuessTestWin& w) { ASSERT_EQ(w.SetViewByCentre(0, 0, 20), 0); }, true},
        {"a transformation tried", [](TGuessTestWin& w) { w.Translate(3); }, true},
        {"a new example", [](TGuessTestWin& w) { w.Command(CmGuessNewExampleId); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.move);
        TGuessTestWin w(GuessOnly(0));
        w.Command(CmGuessHintId);
        ASSERT_EQ(GuessTextCount(w.HintDrawing(), "transladar"), 1);
        c.make(w);
        EXPECT_EQ(w.HintRequested(), !c.ends);
        EXPECT_EQ(GuessTextCount(w.HintDrawing(), "transladar"), c.ends ? 0 : 1);
    }
}

// On the screen: painted, painted again over the kept layers, gone once the window
// is drawn at a new size.
TEST(GuessWin, TheHintStaysOnTheScreenUntilTheWindowIsDrawnAgain) {
    TGuessTestWin w(GuessOnly(0));
    auto paint = [&w] {
        TRecordingDc dc;
        w.Paint(dc);
    };
    paint();
    w.Command(CmGuessHintId);
    paint();
    EXPECT_TRUE(w.HintRequested());
    paint();
    EXPECT_TRUE(w.HintRequested()) << "a paint only reads";
    w.MoveWindow({0, 0, 480, 460});
    paint();
    EXPECT_FALSE(w.HintRequested());
}

TEST(GuessWin, HintTellsWhenTheCentreIsOutsideTheView) {
    TGuessTestWin w(GuessOnly(2));
    // A view far away from both triangles.
    ASSERT_EQ(w.SetViewByCentre(500, 500, 1), 0);
    w.RequestHint();
    EXPECT_EQ(GuessTextCount(w.HintDrawing(), "centro não está na janela ... use PgDn"), 1);
    // Far enough out the centre is in view: a disc instead of the text.
    ASSERT_EQ(w.SetViewByCentre(0, 0, 1000), 0);
    const std::vector<TDcRecord> plain = w.HintDrawing();
    w.RequestHint();
    const std::vector<TDcRecord> hinted = w.HintDrawing();
    EXPECT_EQ(GuessTextCount(hinted, "centro não está na janela ... use PgDn"), 0);
    int discs = 0;
    for (const TDcRecord& r : hinted)
        discs += r.op == TDcOp::Ellipse;
    for (const TDcRecord& r : plain)
        discs -= r.op == TDcOp::Ellipse;
    EXPECT_EQ(discs, 1);
}

// The labels of a new example, and labels put beside their points (Ctrl+Home), stand
// outside their own triangle, whose fill has their colour: every corner of each drawn
// label box lies outside it. "Labels on top" (Home) centres them on the points.
TEST(GuessWin, LabelsBesideStandOutsideTheirTriangle) {
    auto inside = [](const TPoint t[3], Real x, Real y) {
        Real s[3];
        for (int k = 0; k < 3; ++k) {
            const TPoint a = t[k], b = t[(k + 1) % 3];
            s[k] = (b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x);
        }
        return (s[0] > 0 && s[1] > 0 && s[2] > 0) || (s[0] < 0 && s[1] < 0 && s[2] < 0);
    };
    for (uint64_t seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(seed);
        TGuessTestWin w(GuessStartKinds, seed);
        if (seed % 2 == 0) {
            w.Command(CmLabelsOnTopId);
            w.Command(CmLabelsBesideId);
        }
        w.HintDrawing(); // a screen drawing stores the label boxes
        const TFigureModel& f = w.Figure();
        for (int t = 0; t < 2; ++t) {
            TPoint tri[3];
            for (int k = 0; k < 3; ++k)
                w.WorldToPixel(f.points[3 * t + k], &tri[k]);
            for (int k = 0; k < 3; ++k) {
                const TPointAttr& a = f.attrs[3 * t + k];
                if (!w.IsInView(f.points[3 * t + k])) continue;
                ASSERT_GT(a.boxWidth, 0);
                const Real left = tri[k].x + a.boxLeft, top = tri[k].y + a.boxTop;
                for (Real x : {left, left + a.boxWidth})
                    for (Real y : {top, top + a.boxHeight})
                        EXPECT_FALSE(inside(tri, x, y)) << "label of point " << 3 * t + k;
            }
        }
        // As far from the point as the plane puts a label beside it.
        const Real d = std::hypot(Real(f.attrs[0].offsetX), Real(f.attrs[0].offsetY));
        EXPECT_NEAR(static_cast<double>(d), 10 * std::sqrt(2.0), 1.0);
        w.Command(CmLabelsOnTopId);
        for (int i = 0; i < GuessExamplePoints; ++i) {
            EXPECT_EQ(f.attrs[i].offsetX, 0);
            EXPECT_EQ(f.attrs[i].offsetY, 0);
        }
    }
}

} // namespace
