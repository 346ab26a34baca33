// The solid window's "&Outros" commands over the whole figure: the face and
// curved-object lists in the engine's list windows, the Euler counts, the colours of all
// faces, condensing a figure into a short history (made apart and taken only whole) and
// the measurements dialog over every label.

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "engine/model/History.h"
#include "engine/model/StepTypes.h"
#include "framework/TextWin.h"
#include "kernel/Codepage.h"
#include "platform/DcRecording.h"
#include "platform/Resources.h"
#include "solid/exec/SolidExec.h"
#include "support/ScriptedMessages.h"
#include "support/SolidWinRig.h"
#include "support/TestKind.h"

using namespace kv;
using kvtest::Script;
using kvtest::TSolidRigWin;

namespace {

constexpr int SolidListsFaceListId = 813, SolidListsSurfaceListId = 814, SolidListsEulerId = 825;
constexpr int SolidListsCondenseId = 853, SolidListsTransparentId = 616, SolidListsWhiteId = 617;

// The lines of a list text (CR LF after each).
std::vector<std::string> SolidListLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(text.substr(start, end - start));
    EXPECT_EQ(start, text.size()) << "a list ends with CR LF";
    return lines;
}

// The box of "&Unidades > &Poliedro > Pa&ralelepípedo ..." with the dialog's lengths.
void SolidListsBox(TSolidRigWin& w) {
    Script().AnswerDialog("BLOCK").Press(IdOk);
    ASSERT_EQ(w.Construction().Box(), 0);
    Script().Clear();
}

// The regular tetrahedron of "&Unidades > &Poliedro > &Tetraedro ..." (edges 1).
void SolidListsTetrahedron(TSolidRigWin& w) {
    Script().AnswerDialog("GENTET").Press(IdOk);
    ASSERT_EQ(w.Construction().Tetrahedron(), 0);
    Script().Clear();
}

class SolidLists : public ::testing::Test {
protected:
    void TearDown() override { Script().Clear(); }
};

TEST_F(SolidLists, ACubesFaceListHasSixLinesOfFourLabels) {
    TSolidRigWin w("/tmp/pasta/cubo.kv3");
    w.Cleared();
    // Nothing to list: no window is shown.
    w.Command(SolidListsFaceListId);
    const TTextWin* none = w.ListWindow(TListWindow::Lines);
    EXPECT_TRUE(none == nullptr || !none->IsVisible());
    ASSERT_EQ(w.AddLibrarySolidStep(kvtest::SolidRigCubeType, "2", -1, false), 0);
    ASSERT_TRUE(w.CommandIfEnabled(SolidListsFaceListId));
    const TTextWin* list = w.ListWindow(TListWindow::Lines);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->Caption(), "6 faces (cubo.kv3)");
    const std::vector<std::string> lines = SolidListLines(list->Buffer());
    ASSERT_EQ(lines.size(), 6u);
    std::set<std::set<int16_t>> faces;
    for (const std::string& line : lines) {
        std::array<int16_t, 32> points{};
        ASSERT_EQ(w.Figure().ParseDefinedLabels(line, points.data(), 8), 4) << line;
        faces.insert(std::set<int16_t>(points.begin(), points.begin() + 4));
    }
    // Six different faces over the eight vertices.
    EXPECT_EQ(faces.size(), 6u);
    EXPECT_EQ(Script().Records().size(), 0u);
}

TEST_F(SolidLists, AHiddenFaceIsNotListed) {
    TSolidRigWin w("cubo.kv3");
    w.Cleared();
    ASSERT_EQ(w.AddLibrarySolidStep(kvtest::SolidRigCubeType, "2", -1, false), 0);
    w.Figure().faces[2].shown = 0;
    EXPECT_EQ(w.SolidLists().FaceList(), 5);
    EXPECT_EQ(w.ListWindow(TListWindow::Lines)->Caption(), "5 faces (cubo.kv3)");
}

TEST_F(SolidLists, TheCurvedObjectListDescribesEachObjectInUse) {
    TSolidRigWin w("amostra.kv3");
    w.Cleared();
    EXPECT_FALSE(w.QueryCommand(SolidListsSurfaceListId).Enabled());
    kvtest::SolidSampleFigure(w);
    ASSERT_TRUE(w.CommandIfEnabled(SolidListsSurfaceListId));
    const TTextWin* list = w.ListWindow(TListWindow::Circles);
    ASSERT_NE(list, nullptr);
    const int objects = w.Figure().LastSurface() + 1;
    ASSERT_GE(objects, 2);
    EXPECT_EQ(list->Caption(), std::to_string(objects) + " curvas e superfícies (amostra.kv3)");
    const std::vector<std::string> lines = SolidListLines(list->Buffer());
    ASSERT_EQ(lines.size(), static_cast<size_t>(objects));
    for (int i = 0; i < objects; ++i) {
        std::string description;
        w.DescribeSurface(i, description, 0);
        EXPECT_FALSE(description.empty());
        EXPECT_EQ(lines[static_cast<size_t>(i)], description);
    }
    // An object out of use is left out.
    w.Figure().surfaces[0].inUse = 0;
    EXPECT_EQ(w.SolidLists().SurfaceList(), objects - 1);
}

// V, E and F' with the face word: "face" for exactly one face, "faces" otherwise.
TEST_F(SolidLists, EulerCountsWithTheirFaceWord) {
    struct Case {
        const char* name;
        void (*build)(TSolidRigWin&);
        TEulerCounts counts;
        const char* faceWord;
    };
    const Case cases[] = {
        {"tetrahedron", SolidListsTetrahedron, {4, 6, 4}, "faces"},
        {"cube",
         [](TSolidRigWin& w) {
             ASSERT_EQ(w.AddLibrarySolidStep(kvtest::SolidRigCubeType, "2", -1, false), 0);
         },
         {8, 12, 6},
         "faces"},
        {"box", SolidListsBox, {8, 12, 6}, "faces"},
        {"one triangle",
         [](TSolidRigWin& w) {
             w.FreePoint("0", "0", "0");
             w.FreePoint("1", "0", "0");
             w.FreePoint("0", "1", "0");
             ASSERT_EQ(w.Linear().SegmentsFromText("ABC"), 0);
         },
         {3, 3, 1},
         "face"},
        {"a segment and a free point",
         [](TSolidRigWin& w) {
             w.FreePoint("0", "0", "0");
             w.FreePoint("1", "0", "0");
             w.FreePoint("0", "1", "0");
             ASSERT_EQ(w.Linear().SegmentsFromText("AB"), 0);
         },
         {3, 1, 0},
         "faces"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TSolidRigWin w;
        w.Cleared();
        c.build(w);
        Script().Clear();
        ASSERT_TRUE(w.CommandIfEnabled(SolidListsEulerId));
        ASSERT_EQ(Script().Records().size(), 1u);
        const TInteractionRecord& box = Script().Records()[0];
        EXPECT_EQ(box.name, "OKMBOX");
        EXPECT_EQ(box.caption, "Euler dados");
        const TControlValue* text = box.Control(231);
        ASSERT_NE(text, nullptr);
        const TEulerCounts& n = c.counts;
        EXPECT_EQ(text->text, std::to_string(n.vertices) + " vértices\r\n" + std::to_string(n.edges) +
                                  " arestas\r\n" + std::to_string(n.faces) + " " + c.faceWord + "\r\n");
        Script().Clear();
    }
}

// 616 and 617: one step without references, every face transparent, or white and opaque.
TEST_F(SolidLists, AllFacesTransparentAndAllFacesWhiteAreOneStepEach) {
    TSolidRigWin w;
    w.Cleared();
    EXPECT_FALSE(w.QueryCommand(SolidListsTransparentId).Enabled());
    EXPECT_FALSE(w.QueryCommand(SolidListsWhiteId).Enabled());
    ASSERT_EQ(w.AddLibrarySolidStep(kvtest::SolidRigCubeType, "2", -1, false), 0);
    TStep red(381, {1, 4});
    ASSERT_EQ(w.RunStep(red), 0);
    w.SetModified(false);
    const int before = w.History().Count();
    struct Case {
        int id;
        int16_t type;
        uint8_t transparent;
    };
    for (const Case c : {Case{SolidListsTransparentId, 386, 1}, Case{SolidListsWhiteId, 383, 0}}) {
        SCOPED_TRACE(c.id);
        const int steps = w.History().Count();
        ASSERT_TRUE(w.CommandIfEnabled(c.id));
        ASSERT_EQ(w.History().Count(), steps + 1);
        const TStep& step = *w.History().Last();
        EXPECT_EQ(step.type, c.type);
        for (int16_t r : step.refs)
            EXPECT_EQ(r, -1);
        EXPECT_TRUE(w.IsModified());
        for (int f = 0; f <= w.Figure().LastFace(); ++f)
            EXPECT_EQ(w.Figure().faces[f].transparent, c.transparent) << f;
    }
    // White made every face white again, the red one too.
    for (int f = 0; f <= w.Figure().LastFace(); ++f)
        EXPECT_EQ(w.Figure().faces[f].colour, 1) << f;
    EXPECT_EQ(w.History().Count(), before + 2);
    // A replay gives the same.
    w.ReplayHistory(nullptr, 1);
    for (int f = 0; f <= w.Figure().LastFace(); ++f) {
        EXPECT_EQ(w.Figure().faces[f].colour, 1);
        EXPECT_EQ(w.Figure().faces[f].transparent, 0);
    }
}

// The recorded drawing of the whole picture.
std::vector<TDcRecord> SolidListsDrawing(TSolidRigWin& w) {
    TRecordingDc dc;
    w.DrawWholePicture(dc);
    return dc.Records();
}

void SolidListsExpectSameDrawing(const std::vector<TDcRecord>& a, const std::vector<TDcRecord>& b) {
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(a[i].op, b[i].op);
        EXPECT_EQ(a[i].points, b[i].points);
        EXPECT_EQ(a[i].text, b[i].text);
        EXPECT_EQ(a[i].brush, b[i].brush);
        EXPECT_EQ(a[i].state.pen, b[i].state.pen);
        EXPECT_EQ(a[i].state.brush, b[i].state.brush);
        EXPECT_EQ(a[i].state.textColor, b[i].state.textColor);
    }
}

// A box with one red face and one transparent face; with `extras` also a free point
// and a curved object on two of its vertices. Unmodified.
void SolidListsCondensable(TSolidRigWin& w, bool extras) {
    w.Cleared();
    if (extras) w.FreePoint("9", "9", "9");
    SolidListsBox(w);
    if (extras) {
        TStep cylinder(kv::StepTypeCylinder, {0, 1, 2, 2});
        cylinder.SetTexts("0.5", "", "");
        ASSERT_EQ(w.RunStep(cylinder), 0);
    }
    ASSERT_EQ(w.RunStep(TStep(381, {1, 4})), 0);
    ASSERT_EQ(w.RunStep(TStep(384, {4})), 0);
    w.ReplayHistory(nullptr, 1);
    w.FitViewToFigure(true);
    w.SetModified(false);
}

// The step types of a history.
std::vector<int16_t> SolidListsTypes(const THistory& h) {
    std::vector<int16_t> types;
    for (const TStep& s : h.Steps())
        types.push_back(s.type);
    return types;
}

TEST_F(SolidLists, CondensingABoxGivesOnePointStepAndOneFaceStepPerFace) {
    TSolidRigWin w("caixa.kv3");
    SolidListsCondensable(w, false);
    const TFigureModel& f = w.Figure();
    ASSERT_EQ(f.LastFace(), 5);
    // The faces as they stand.
    struct TFaceSeen {
        std::string labels;
        int16_t colour;
        uint8_t transparent;
    };
    std::vector<TFaceSeen> faces;
    for (int i = 0; i <= f.LastFace(); ++i) {
        std::string labels;
        f.FaceLabelsText(labels, i, 0);
        faces.push_back({labels, f.faces[i].colour, f.faces[i].transparent});
    }
    const std::vector<TDcRecord> before = SolidListsDrawing(w);
    ASSERT_FALSE(before.empty());

    Script().Clear();
    ASSERT_TRUE(w.CommandIfEnabled(SolidListsCondenseId));
    EXPECT_EQ(Script().Records().size(), 0u) << "an unmodified document asks nothing";
    const THistory& h = w.History();
    std::vector<int16_t> expected = {423};
    for (const TFaceSeen& face : faces) {
        expected.push_back(380);
        if (face.colour != 1) expected.push_back(381);
        if (face.transparent) expected.push_back(384);
    }
    EXPECT_EQ(SolidListsTypes(h), expected);
    ASSERT_EQ(expected.size(), 9u);
    EXPECT_EQ(h[0].refs[0], 7);
    // The vertices are points 0 to 7.
    EXPECT_EQ(f.LastPoint(), 7);
    for (int p = 0; p <= 7; ++p)
        EXPECT_TRUE(f.IsPointDefined(p)) << p;
    ASSERT_EQ(f.LastFace(), 5);
    for (int i = 0; i <= 5; ++i) {
        std::string labels;
        f.FaceLabelsText(labels, i, 0);
        EXPECT_EQ(labels, faces[static_cast<size_t>(i)].labels) << i;
        EXPECT_EQ(f.faces[i].colour, faces[static_cast<size_t>(i)].colour) << i;
        EXPECT_EQ(f.faces[i].transparent, faces[static_cast<size_t>(i)].transparent) << i;
    }
    // The colour step names its colour; the labels stand in text 1.
    EXPECT_EQ(h[3].type, 381);
    EXPECT_EQ(h[3].FieldText(0), faces[1].labels);
    EXPECT_EQ(h[3].FieldText(1), Utf8ToCp1252(TSolidRigWin::ColorName(4)));
    EXPECT_TRUE(w.IsModified());
    SolidListsExpectSameDrawing(before, SolidListsDrawing(w));
    // The new history builds the same again.
    w.ReplayHistory(nullptr, 1);
    EXPECT_EQ(f.LastPoint(), 7);
    EXPECT_EQ(f.LastFace(), 5);
    SolidListsExpectSameDrawing(before, SolidListsDrawing(w));
}

// Points on no face, curved objects and the rest of the history are gone.
TEST_F(SolidLists, CondensingKeepsOnlyTheFacesAndTheirPoints) {
    TSolidRigWin w;
    SolidListsCondensable(w, true);
    ASSERT_GE(w.Figure().LastSurface(), 0);
    ASSERT_EQ(w.SolidLists().Condense(), 0);
    const TFigureModel& f = w.Figure();
    EXPECT_EQ(f.LastPoint(), 7);
    EXPECT_EQ(f.LastSurface(), -1);
    EXPECT_EQ(f.LastFace(), 5);
    EXPECT_EQ(SolidListsTypes(w.History()),
              (std::vector<int16_t>{423, 380, 380, 381, 380, 380, 380, 384, 380}));
    // The box's vertex labels follow the free point's A.
    std::string labels;
    w.Figure().LabelOf(0, labels);
    EXPECT_EQ(labels, "B");
}

// Without a shown face nothing is kept: the point step alone, defining no point.
TEST_F(SolidLists, AFigureWithoutFacesCondensesToAnEmptyOne) {
    TSolidRigWin w;
    w.Cleared();
    w.FreePoint("1", "2", "3");
    TStep sphere(kv::StepTypeSphere, {0, -1, 1});
    sphere.SetTexts("1", "", "");
    ASSERT_EQ(w.RunStep(sphere), 0);
    w.SetModified(false);
    ASSERT_EQ(w.SolidLists().Condense(), 0);
    EXPECT_EQ(SolidListsTypes(w.History()), std::vector<int16_t>{423});
    EXPECT_EQ(w.History()[0].refs[0], -1);
    EXPECT_EQ(w.Figure().LastPoint(), -1);
    EXPECT_EQ(w.Figure().LastSurface(), -1);
}

int16_t SolidListsFailingTransparency(TExecContext&, std::string*) {
    return 4;
}

// The solid window whose transparency step fails: condensing a figure with a
// transparent face cannot finish.
class TSolidListsFailingWin : public TSolidRigWin {
public:
    TSolidListsFailingWin() { SetKind(testKind_); }

private:
    // The test's rows, in the window's value (testKind_).
    static std::span<const TExecutorRow> TestRows() {
        static const std::vector<TExecutorRow> rows = [] {
            std::vector<TExecutorRow> all(SolidExecutorRows().begin(), SolidExecutorRows().end());
            all.push_back({384, ExecLevelFigrPSWin, &SolidListsFailingTransparency});
            return all;
        }();
        return rows;
    }

    TConstructionKind testKind_ = kvtest::TestKindOf(Kind(), TestRows());
};

// What the document holds, to compare.
struct TSolidListsDocument {
    std::vector<std::vector<char>> steps;
    std::vector<TVec3> points;
    int lastPoint, lastFace, lastSurface;
    bool modified;
    bool operator==(const TSolidListsDocument&) const = default;
};

TSolidListsDocument SolidListsDocumentOf(TSolidRigWin& w) {
    TSolidListsDocument d;
    for (const TStep& s : w.History().Steps()) {
        std::vector<char> bytes(reinterpret_cast<const char*>(&s.type),
                                reinterpret_cast<const char*>(&s.type) + sizeof s.type);
        bytes.insert(bytes.end(), reinterpret_cast<const char*>(s.refs),
                     reinterpret_cast<const char*>(s.refs) + sizeof s.refs);
        bytes.insert(bytes.end(), s.textArea, s.textArea + sizeof s.textArea);
        d.steps.push_back(bytes);
    }
    const TFigureModel& f = w.Figure();
    for (int i = 0; i <= f.LastPoint(); ++i)
        d.points.push_back(f.points3[i]);
    d.lastPoint = f.LastPoint();
    d.lastFace = f.LastFace();
    d.lastSurface = f.LastSurface();
    d.modified = w.IsModified();
    return d;
}

TEST_F(SolidLists, ACondensingWhoseStepFailsLeavesTheDocumentAsItWas) {
    TSolidListsFailingWin w;
    w.Cleared();
    w.FreePoint("9", "9", "9");
    SolidListsBox(w);
    // The transparent face is made without the failing step.
    w.Figure().faces[3].transparent = 1;
    w.SetModified(false);
    const TSolidListsDocument before = SolidListsDocumentOf(w);
    Script().Clear();
    EXPECT_EQ(w.SolidLists().Condense(), 4);
    EXPECT_EQ(kvtest::CountMessages(4), 1);
    EXPECT_EQ(SolidListsDocumentOf(w), before);
    EXPECT_EQ(w.Figure().faces[3].transparent, 1);
}

TEST_F(SolidLists, CondensingAsksToSaveAndForTheHistoryPassword) {
    TSolidRigWin w;
    w.Cleared();
    w.FreePoint("9", "9", "9");
    SolidListsBox(w);
    // Modified: the save question, cancelled.
    w.SetModified(true);
    TSolidListsDocument before = SolidListsDocumentOf(w);
    Script().AnswerMessage(IdCancel);
    EXPECT_EQ(w.SolidLists().Condense(), 12);
    EXPECT_EQ(SolidListsDocumentOf(w), before);
    // A protected history without its password.
    w.SetModified(false);
    w.Protection().SetPassword("segredo");
    w.Protection().mask = 2;
    w.Protection().unlocked = 0;
    before = SolidListsDocumentOf(w);
    Script().Clear();
    Script().AnswerDialog("ASKPW").Type(211, "errada").Press(IdOk);
    EXPECT_EQ(w.SolidLists().Condense(), 12);
    EXPECT_EQ(SolidListsDocumentOf(w), before);
    // With it, the figure is condensed.
    Script().Clear();
    Script().AnswerDialog("ASKPW").Type(211, "segredo").Press(IdOk);
    EXPECT_EQ(w.SolidLists().Condense(), 0);
    EXPECT_EQ(w.History()[0].type, 423);
    EXPECT_EQ(w.Figure().LastPoint(), 7);
    // The condensed document keeps its protection.
    EXPECT_EQ(w.Protection().mask, 2);
    EXPECT_TRUE(w.Protection().MatchesPassword("segredo"));
}

// The window that notes, when the scene is redrawn for the measurements dialog,
// whether every label is shown.
class TSolidListsMeasureWin : public TSolidRigWin {
public:
    void RedrawScene(bool refit) override {
        allShown = !refit;
        for (int p = 0; p <= Figure().LastPoint(); ++p)
            allShown = allShown && Figure().attrs[p].labelShown != 0;
        TSolidRigWin::RedrawScene(refit);
    }
    bool allShown = false;
};

// The measurements dialog shows every label while it is open and puts them back after.
TEST_F(SolidLists, TheMeasurementsDialogShowsEveryLabelAndPutsThemBack) {
    TSolidListsMeasureWin w;
    w.Cleared();
    ASSERT_EQ(w.AddLibrarySolidStep(kvtest::SolidRigCubeType, "2", -1, false), 0);
    for (int p = 0; p <= w.Figure().LastPoint(); p += 2)
        w.Figure().attrs[p].labelShown = 0;
    std::vector<uint8_t> shown;
    for (int p = 0; p <= w.Figure().LastPoint(); ++p)
        shown.push_back(w.Figure().attrs[p].labelShown);
    Script().AnswerDialog("MEAS").Press(IdCancel);
    w.EditMeasurements();
    ASSERT_FALSE(Script().Records().empty());
    EXPECT_EQ(Script().Records().back().name, "MEAS");
    EXPECT_TRUE(w.allShown);
    for (int p = 0; p <= w.Figure().LastPoint(); ++p)
        EXPECT_EQ(w.Figure().attrs[p].labelShown, shown[static_cast<size_t>(p)]) << p;
}

} // namespace
