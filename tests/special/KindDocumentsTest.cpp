// The one document life cycle of every construction kind. Two documents printed on
// one sheet each come out as they print alone in a window that opened them, with
// their own lines, circles and faces, number format and print thickness, whatever
// the printing window holds; printed smaller than on the screen, the texts keep the
// screen's layout; opening a document reads its file from disk once, its body once
// and rebuilds its figure once, in every kind that keeps documents; steps that cannot
// be made again are told, the document opens.

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/commands/OptionIds.h"
#include "engine/exec/StepTransaction.h"
#include "framework/OLMPrint.h"
#include "plane/support/PlaneTestWin.h"
#include "platform/DcRecording.h"
#include "platform/FileIO.h"
#include "solidview/FigrQWin.h"
#include "solidview/support/SolidWinRig.h"
#include "special/FigrVWin.h"
#include "special/PenrWin.h"
#include "special/support/TilingTestWin.h"
#include "sphere/support/SphereTestWin.h"
#include "support/NativeDialog.h"
#include "support/SameRecords.h"
#include "support/ScriptedMessages.h"
#include "view/MouseModes.h"

using namespace kv;

namespace {

int16_t Command(TFigr10Win& w, const TStep& step) {
    TStepTransaction txn = w.BeginSteps();
    w.History().BeginStep(step);
    txn.Run(true);
    return txn.Commit(TCommitPolicy::Quiet) ? int16_t{0} : txn.Code();
}

std::string Number(Real v) {
    return std::to_string(static_cast<double>(v));
}

// A plane triangle by its sides and a circle about its first vertex; `scale` sets the
// sides apart from document to document.
void PlaneFigure(TFigr11Win& window, int scale) {
    auto& w = static_cast<kvtest::TPlaneTestWin&>(window);
    const Real unit = w.IsHyperbolic() ? 0.3L : 1.0L;
    ASSERT_EQ(w.RunStep(53, {-1, -1, -1, 0, 0, -1}, Number(unit * scale), Number(unit * 1.3L * scale),
                        Number(unit * 1.6L * scale)),
              0);
    ASSERT_EQ(w.RunStep(91, {0, 2, -1, 2, 0, 0}), 0);
}

// A cube from the library with an edge of `scale`.
void SolidFigure(TFigr11Win& window, int scale) {
    auto& w = static_cast<kvtest::TSolidRigWin&>(window);
    ASSERT_EQ(w.AddLibrarySolidStep(kvtest::SolidRigCubeType, std::to_string(scale), -1, false), 0);
}

// A spherical triangle by its angles, a circle about its first vertex through the
// second and a side drawn again as a segment.
void SphereFigure(TFigr11Win& w, int scale) {
    TStep triangle(50, {});
    const std::string angle = std::to_string(70 + 10 * scale);
    triangle.SetTexts(angle, angle, angle);
    ASSERT_EQ(Command(w, triangle), 0);
    ASSERT_EQ(Command(w, TStep(91, {0, 1})), 0);
    ASSERT_EQ(Command(w, TStep(111, {1, 2})), 0);
}

struct TKindRow {
    const char* name;
    const char* extension;
    std::function<std::unique_ptr<TFigr11Win>()> make;
    void (*figure)(TFigr11Win&, int);
};

const TKindRow KindRows[] = {
    {"euclidean", ".kv2", [] { return std::make_unique<kvtest::TPlaneTestWin>(false); }, PlaneFigure},
    {"hyperbolic", ".kvh", [] { return std::make_unique<kvtest::TPlaneTestWin>(true); }, PlaneFigure},
    {"solid", ".kv3",
     [] {
         auto w = std::make_unique<kvtest::TSolidRigWin>();
         w->Cleared();
         return w;
     },
     SolidFigure},
    {"sphere", ".kvs", [] { return std::make_unique<kvtest::TSphereTestWin>(); }, SphereFigure},
};

std::vector<TDcRecord> PrintSheet(TFigr11Win& w, std::vector<std::string> names = {}) {
    // As the print command does: white paper for the window's own document.
    const int16_t paper = w.Colors().indices[0];
    w.Colors().indices[0] = 1;
    w.SetSimultaneousDocuments(std::move(names));
    TOLMPrintout printout("folha", &w);
    TRecordingDc dc;
    EXPECT_TRUE(printout.PrintPage(dc));
    EXPECT_EQ(printout.UnreadDocuments(), 0);
    w.SetSimultaneousDocuments({});
    w.RestoreScreenArea();
    w.Colors().indices[0] = paper;
    return dc.Records();
}

void PrintTo(const TKindRow& row, std::ostream* os) {
    *os << row.name;
}

class KindsOnOneSheet : public ::testing::TestWithParam<TKindRow> {
protected:
    // A document of the figure with this scale, with a measured number shown in
    // `decimals` decimals and a print thickness of its own, saved; its path.
    std::string Saved(const char* name, int scale, int16_t decimals) {
        std::unique_ptr<TFigr11Win> w = GetParam().make();
        GetParam().figure(*w, scale);
        // Each 3-D document is seen from an observer of its own.
        if (auto* view = dynamic_cast<TFigrQWin*>(w.get())) view->RotateObserverSideways(3 * scale);
        w->AddMeasure("2/3", -1, true);
        w->SetDecimals(decimals);
        w->SetFieldWidth(static_cast<int16_t>(decimals + 2));
        w->SetPrintLineThickness(static_cast<int16_t>(scale));
        const std::string path = dir_.filePath(QString(name) + GetParam().extension).toStdString();
        w->SetFileName(path);
        EXPECT_TRUE(w->WriteBody());
        return path;
    }
    QTemporaryDir dir_;
};

TEST_P(KindsOnOneSheet, EachDocumentPrintsAsItPrintsAlone) {
    const std::string a = Saved("a", 1, 2), b = Saved("b", 2, 4), own = Saved("proprio", 3, 7);

    std::vector<std::vector<TDcRecord>> alone;
    for (const std::string& path : {a, b}) {
        std::unique_ptr<TFigr11Win> w = GetParam().make();
        w->SetFileName(path);
        ASSERT_EQ(w->ReadDocument(), 0);
        alone.push_back(PrintSheet(*w));
    }
    std::unique_ptr<TFigr11Win> empty = GetParam().make();
    const std::vector<TDcRecord> nothing = PrintSheet(*empty);
    EXPECT_FALSE(kvtest::SameRecords(alone[0], nothing));
    EXPECT_FALSE(kvtest::SameRecords(alone[0], alone[1]));

    // Both on one sheet, from a window whose own document has other values.
    std::unique_ptr<TFigr11Win> w = GetParam().make();
    w->SetFileName(own);
    ASSERT_EQ(w->ReadDocument(), 0);
    const std::vector<TDcRecord> sheet = PrintSheet(*w, {a, b});
    EXPECT_EQ(sheet.size(), alone[0].size() + alone[1].size());
    kvtest::ExpectSameRecords(sheet, 0, alone[0], "first document");
    kvtest::ExpectSameRecords(sheet, alone[0].size(), alone[1], "second document");
    // The window keeps its own number format.
    EXPECT_EQ(w->Decimals(), 7);
}

INSTANTIATE_TEST_SUITE_P(Kinds, KindsOnOneSheet, ::testing::ValuesIn(KindRows),
                         [](const ::testing::TestParamInfo<TKindRow>& info) { return info.param.name; });

using KindsOnOneSheetShown = KindsOnOneSheet;

// The same with real windows, made, shown at 600 x 500 and painted as a user sees
// them before printing: what a window keeps from painting its own figure on the
// screen never stands in for a document lent to it.
TEST_P(KindsOnOneSheetShown, EachDocumentPrintsAsItPrintsAlone) {
    const std::string a = Saved("a", 1, 2), b = Saved("b", 2, 4), own = Saved("proprio", 3, 7);
    const auto shown = [](const std::string& path) {
        std::unique_ptr<TFigr11Win> w = GetParam().make();
        w->MoveWindow({40, 40, 600, 500});
        EXPECT_TRUE(w->Create());
        w->Show();
        kvtest::Settle(100);
        w->SetFileName(path);
        EXPECT_EQ(w->ReadDocument(), 0);
        w->Invalidate();
        kvtest::Settle(200);
        return w;
    };
    std::vector<std::vector<TDcRecord>> alone;
    for (const std::string& path : {a, b}) {
        std::unique_ptr<TFigr11Win> w = shown(path);
        alone.push_back(PrintSheet(*w));
    }
    EXPECT_FALSE(kvtest::SameRecords(alone[0], alone[1]));
    std::unique_ptr<TFigr11Win> w = shown(own);
    const std::vector<TDcRecord> sheet = PrintSheet(*w, {a, b});
    EXPECT_EQ(sheet.size(), alone[0].size() + alone[1].size());
    kvtest::ExpectSameRecords(sheet, 0, alone[0], "first document");
    kvtest::ExpectSameRecords(sheet, alone[0].size(), alone[1], "second document");
}

INSTANTIATE_TEST_SUITE_P(Kinds, KindsOnOneSheetShown, ::testing::ValuesIn(KindRows),
                         [](const ::testing::TestParamInfo<TKindRow>& info) { return info.param.name; });

using KindDocumentOpen = KindsOnOneSheet;

// Opened as the user opens it (the file is looked at, then read into a fresh model),
// a document's file is read from disk once, its body once and its figure rebuilt once,
// and it is the figure saved.
TEST_P(KindDocumentOpen, ReadsTheBodyOnceAndReplaysOnce) {
    const std::string path = Saved("a", 2, 3);
    std::unique_ptr<TFigr11Win> saved = GetParam().make();
    saved->SetFileName(path);
    ASSERT_EQ(saved->ReadDocument(), 0);

    std::unique_ptr<TFigr11Win> w = GetParam().make();
    const TFigr10Win::TDocumentCounts before = w->DocumentCounts();
    w->SetStartupDocumentName(path);
    {
        TFileReadCounter reads(path);
        ASSERT_EQ(w->OpenStartupDocument(), 0);
        EXPECT_EQ(reads.Reads(), 1);
    }
    EXPECT_EQ(w->DocumentCounts().bodyReads - before.bodyReads, 1);
    EXPECT_EQ(w->DocumentCounts().replays - before.replays, 1);
    EXPECT_EQ(w->Figure().LastPoint(), saved->Figure().LastPoint());
    EXPECT_EQ(w->Figure().LastSegment(), saved->Figure().LastSegment());
    EXPECT_EQ(w->Figure().LastCircle(), saved->Figure().LastCircle());
    EXPECT_GE(w->Figure().LastPoint(), 2);
    EXPECT_EQ(w->Decimals(), 3);
}

INSTANTIATE_TEST_SUITE_P(Kinds, KindDocumentOpen, ::testing::ValuesIn(KindRows),
                         [](const ::testing::TestParamInfo<TKindRow>& info) { return info.param.name; });

// The windows of every kind that keeps documents, as the user makes them (no settings
// file), with the document a new window of the kind saves.
struct TDocumentKindRow {
    const char* name;
    const char* extension;
    std::function<std::unique_ptr<TOLMWin>()> make;
};

template <class W> std::unique_ptr<TOLMWin> MadeWindow(std::unique_ptr<W> w) {
    w->SetReadSettings(false);
    w->SetWriteSettings(false);
    EXPECT_TRUE(w->Create());
    return w;
}

std::unique_ptr<TOLMWin> PenroseWindow(TPenroseKind kind) {
    return MadeWindow(std::make_unique<TPenrWin>(nullptr, "sem nome1", kind));
}

const TDocumentKindRow DocumentKindRows[] = {
    {"euclidean", ".kv2", [] { return MadeWindow(std::make_unique<kvtest::TPlaneTestWin>(false)); }},
    {"hyperbolic", ".kvh", [] { return MadeWindow(std::make_unique<kvtest::TPlaneTestWin>(true)); }},
    {"solid", ".kv3", [] { return MadeWindow(std::make_unique<kvtest::TSolidRigWin>()); }},
    {"sphere", ".kvs", [] { return MadeWindow(std::make_unique<kvtest::TSphereTestWin>()); }},
    {"voronoi", ".vor", [] { return MadeWindow(std::make_unique<TFigrVWin>(nullptr, "sem nome1.vor")); }},
    {"euclidean_tiling", ".kv2", [] { return MadeWindow(std::make_unique<kvtest::TTilingTestWin>()); }},
    {"hyperbolic_tiling", ".kvh", [] { return MadeWindow(std::make_unique<kvtest::THypTilingTestWin>()); }},
    {"spherical_tiling", ".kvs", [] { return MadeWindow(std::make_unique<kvtest::TSphTilingTestWin>()); }},
    {"kites", ".kit", [] { return PenroseWindow(TPenroseKind::Kites); }},
    {"rhombs", ".rho", [] { return PenroseWindow(TPenroseKind::Rhombs); }},
};

void PrintTo(const TDocumentKindRow& row, std::ostream* os) {
    *os << row.name;
}

class KindDocumentFileReads : public ::testing::TestWithParam<TDocumentKindRow> {
protected:
    QTemporaryDir dir_;
};

// Each way a user opens a document (Abrir, the start-up document, the last document)
// reads its file from disk once: the check of its header, the body and the replay all
// work from that one read.
TEST_P(KindDocumentFileReads, AnOpenReadsTheFileOnce) {
    const std::string path = dir_.filePath(QString("doc") + GetParam().extension).toStdString();
    {
        std::unique_ptr<TOLMWin> writer = GetParam().make();
        writer->SetFileName(path);
        ASSERT_TRUE(writer->WriteBody());
    }
    const std::function<int(TOLMWin&)> opens[] = {
        [&](TOLMWin& w) {
            kvtest::Script().AnswerFile(path);
            w.Open();
            return w.FileName() == path && !w.IsModified() ? 0 : -1;
        },
        [&](TOLMWin& w) {
            w.SetStartupDocumentName(path);
            return w.OpenStartupDocument();
        },
        [&](TOLMWin& w) {
            w.SetDocumentName(path);
            w.SetOpenLast(true);
            return w.OpenStartupDocument();
        },
    };
    for (size_t i = 0; i < std::size(opens); ++i) {
        SCOPED_TRACE(i);
        std::unique_ptr<TOLMWin> w = GetParam().make();
        kvtest::Script().Clear();
        TFileReadCounter reads(path);
        EXPECT_EQ(opens[i](*w), 0);
        EXPECT_EQ(kvtest::CountMessageBoxes(), 0);
        EXPECT_EQ(reads.Reads(), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, KindDocumentFileReads, ::testing::ValuesIn(DocumentKindRows),
                         [](const ::testing::TestParamInfo<TDocumentKindRow>& info) {
                             return info.param.name;
                         });

// A printer of 600 pixels an inch.
class T600DpiRecordingDc : public TRecordingDc {
public:
    int GetDeviceCaps(TDeviceCap cap) const override {
        if (cap == TDeviceCap::LogPixelsX || cap == TDeviceCap::LogPixelsY) return 600;
        return TRecordingDc::GetDeviceCaps(cap);
    }
};

struct TTextBox {
    std::string text;
    TRect box;
};

std::vector<TTextBox> TextBoxes(const std::vector<TDcRecord>& records) {
    std::vector<TTextBox> texts;
    for (const TDcRecord& r : records)
        if (r.op == TDcOp::TextOut) texts.push_back({r.text, r.box});
    return texts;
}

using PrintedTexts = KindsOnOneSheet;

// Printed on a picture smaller than the screen shows it, the point labels (beside
// their points) and the measurement texts keep the screen's layout: each text box is
// its box on the screen at the picture's scale, so a text clear of the figure on the
// screen stays clear of it on paper; and every text lies inside the printed picture.
TEST_P(PrintedTexts, KeepTheScreensLayoutOnASmallerPicture) {
    std::unique_ptr<TFigr11Win> w = GetParam().make();
    GetParam().figure(*w, 1);
    TFigureModel& f = w->Figure();
    for (int i = 0; i <= f.LastPoint(); ++i) {
        f.attrs[i].labelShown = 1;
        f.attrs[i].offsetX = f.attrs[i].offsetY = LabelOffsetBeside;
    }
    w->MeasureLineHeight();
    w->AddMeasure("2/3+1/7+5/11", -1, true);
    w->AddMeasure("1/9", -1, true);

    TRecordingDc screen;
    w->DrawFigure(screen);
    const std::vector<TTextBox> shown = TextBoxes(screen.Records());
    ASSERT_GE(shown.size(), 3u); // a label at least (the sphere hides some) and the two texts

    T600DpiRecordingDc printer;
    const int32_t screenWidth = w->AreaWidth();
    const TPrintArea area = ComputePrintArea(ReadPrintDevice(printer), w->PrintLayout(), w->PrintWidth(),
                                             screenWidth, w->AreaHeight());
    // The picture is smaller than on a screen of 96 pixels an inch.
    const double scale = double(area.width) / screenWidth;
    ASSERT_LT(scale, 600.0 / 96);
    w->Colors().indices[0] = 1;
    TOLMPrintout printout("folha", w.get());
    ASSERT_TRUE(printout.PrintPage(printer));
    w->RestoreScreenArea();
    const std::vector<TTextBox> printed = TextBoxes(printer.Records());

    ASSERT_EQ(printed.size(), shown.size());
    for (size_t i = 0; i < printed.size(); ++i) {
        SCOPED_TRACE(printed[i].text);
        EXPECT_EQ(printed[i].text, shown[i].text);
        const TRect& p = printed[i].box;
        const TRect& s = shown[i].box;
        // Within a screen pixel and a tenth of the text's own size at the picture's scale.
        const double slack = scale * (1 + 0.1 * std::max(s.right - s.left, s.bottom - s.top));
        EXPECT_NEAR(p.left - area.left, scale * s.left, slack);
        EXPECT_NEAR(p.top - area.top, scale * s.top, slack);
        EXPECT_NEAR(p.right - area.left, scale * s.right, slack);
        EXPECT_NEAR(p.bottom - area.top, scale * s.bottom, slack);
        EXPECT_GE(p.left, area.left);
        EXPECT_GE(p.top, area.top);
        EXPECT_LE(p.right, area.left + area.width);
        EXPECT_LE(p.bottom, area.top + area.height);
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, PrintedTexts, ::testing::ValuesIn(KindRows),
                         [](const ::testing::TestParamInfo<TKindRow>& info) { return info.param.name; });

// A triangle step whose texts do not evaluate ("0/0"), or whose texts name no label
// beside a number ("1e99999", which once read as 1 and opened silently as another
// triangle): the document opens with its history, the figure without the triangle,
// and the user is told which step it was.
TEST(KindDocumentSteps, StepsThatCannotBeMadeAgainAreToldAndTheDocumentOpens) {
    QTemporaryDir dir;
    for (const char* text : {"0/0", "1e99999"}) {
        kvtest::TPlaneTestWin writer;
        PlaneFigure(writer, 1);
        writer.History().Steps()[0].SetTexts(text, text, text);
        const std::string path = dir.filePath("passos.kv2").toStdString();
        writer.SetFileName(path);
        ASSERT_TRUE(writer.WriteBody());

        kvtest::TPlaneTestWin w;
        const int boxes = kvtest::CountMessageBoxes();
        w.SetFileName(path);
        ASSERT_EQ(w.ReadDocument(), 0) << text;
        EXPECT_EQ(w.History().Count(), 2) << text;
        EXPECT_FALSE(w.IsModified());
        const TFigureModel& f = w.Figure();
        bool whole = true;
        for (int16_t i = 0; i < 3; ++i)
            whole =
                whole && f.IsPointDefined(i) && std::isfinite(f.points[i].x) && std::isfinite(f.points[i].y);
        EXPECT_FALSE(whole) << text;
        ASSERT_EQ(kvtest::CountMessageBoxes(), boxes + 1) << text;
        // Both steps are named: the triangle and the circle about its vertex.
        const std::string& said = kvtest::Script().Records().back().text;
        EXPECT_NE(said.find("refeitos"), std::string::npos) << said;
        const std::string numbers = std::to_string(w.History().Steps()[0].number) + ", " +
                                    std::to_string(w.History().Steps()[1].number);
        EXPECT_NE(said.find(": " + numbers + "."), std::string::npos) << said;
    }
}

// The values a document keeps of the window (number format, options, animation,
// heading) are the open document's: what the window changes a save writes as it is,
// and a document read in its place brings its own, whatever the window held before.
struct TKeptValues {
    int16_t decimals;
    int16_t mouseMode;
    bool copyAttributes, showUnits;
    Real speed, hash;
    const char* heading;
};

using KindWindowValues = KindsOnOneSheet;

TEST_P(KindWindowValues, AreTheOpenDocumentsFromOneOpeningToTheNext) {
    const TKeptValues rows[] = {{3, MouseModeCircles, true, true, 0.25L, 0.125L, "primeira"},
                                {6, MouseModeDragPoints, false, false, 0.5L, 0.375L, "segunda"}};
    std::vector<std::string> paths;
    for (const TKeptValues& v : rows) {
        std::unique_ptr<TFigr11Win> w = GetParam().make();
        GetParam().figure(*w, 1);
        w->SetDecimals(v.decimals);
        w->SetMouseMode(v.mouseMode);
        w->CommandState().copyAttributes = v.copyAttributes;
        w->Expr().SetShowUnits(v.showUnits);
        w->AnimSettings().speed = v.speed;
        w->Expr().AnimVar(0).value = v.hash;
        w->SetFigureDescription(v.heading);
        paths.push_back(dir_.filePath(QString(v.heading) + GetParam().extension).toStdString());
        w->SetFileName(paths.back());
        ASSERT_TRUE(w->WriteBody());
    }
    std::unique_ptr<TFigr11Win> w = GetParam().make();
    for (size_t i : {0, 1, 0}) {
        const TKeptValues& v = rows[i];
        w->SetFileName(paths[i]);
        ASSERT_EQ(w->ReadDocument(), 0);
        EXPECT_EQ(w->Decimals(), v.decimals) << v.heading;
        EXPECT_EQ(w->FieldWidth(), v.decimals + 2) << v.heading;
        EXPECT_EQ(w->MouseMode(), v.mouseMode) << v.heading;
        EXPECT_EQ(w->CommandState().copyAttributes, v.copyAttributes) << v.heading;
        EXPECT_EQ(w->Expr().ShowUnits(), v.showUnits) << v.heading;
        EXPECT_EQ(w->AnimSettings().speed, v.speed) << v.heading;
        EXPECT_EQ(w->FigureDescription(), v.heading);
        // The evaluator finds the variable in the document just read.
        std::string formula = "#";
        Real hash = 0;
        ASSERT_EQ(w->Expr().EvalNumber(formula, hash), 0) << v.heading;
        EXPECT_EQ(hash, v.hash) << v.heading;
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, KindWindowValues, ::testing::ValuesIn(KindRows),
                         [](const ::testing::TestParamInfo<TKindRow>& info) { return info.param.name; });

using KindUnstoredValues = KindsOnOneSheet;

// What a kind's documents do not store stays the window's when one is read: the time's
// lower limit (no kind stores it), the solid's angle sense, monitored traces and print
// thickness, the sphere's angle sign.
TEST_P(KindUnstoredValues, StayTheWindowsWhenADocumentIsRead) {
    const std::string path = Saved("a", 1, 3);
    const std::string kind = GetParam().name;
    std::unique_ptr<TFigr11Win> w = GetParam().make();
    w->Expr().AnimVar(TExprEngine::TimeVar).minimum = -2;
    if (kind == "solid") {
        w->CommandState().counterClockwise = true;
        w->CommandState().monitorTraces = true;
        w->SetPrintLineThickness(4);
    }
    if (kind == "sphere") w->CommandState().positiveAngles = false;
    w->SetFileName(path);
    ASSERT_EQ(w->ReadDocument(), 0);
    EXPECT_EQ(w->Decimals(), 3); // what the file stores is the file's
    EXPECT_EQ(w->Expr().AnimVar(TExprEngine::TimeVar).minimum, -2);
    if (kind == "solid") {
        EXPECT_TRUE(w->CommandState().counterClockwise);
        EXPECT_TRUE(w->CommandState().monitorTraces);
        EXPECT_EQ(w->PrintLineThickness(), 4);
    }
    if (kind == "sphere") EXPECT_FALSE(w->CommandState().positiveAngles);
}

INSTANTIATE_TEST_SUITE_P(Kinds, KindUnstoredValues, ::testing::ValuesIn(KindRows),
                         [](const ::testing::TestParamInfo<TKindRow>& info) { return info.param.name; });

} // namespace
