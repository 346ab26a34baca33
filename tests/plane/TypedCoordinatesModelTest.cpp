// A hyperbolic figure built by typed coordinates is one figure whatever model shows
// it: the other model draws the same points with the same measurements, and a saved
// document opens whole, in the model it was saved in. Older documents (steps without
// their model, no model in the file) open as they always did.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cmath>
#include <complex>
#include <ostream>
#include <string>
#include <vector>

#include "engine/ExprTokens.h"
#include "engine/model/StepTypes.h"
#include "kernel/BinaryIO.h"
#include "plane/support/PlaneTestWin.h"
#include "support/Files.h"
#include "support/ScriptedMessages.h"

using namespace kv;
using kvtest::TPlaneTestWin;

namespace {

using TComplexXL = std::complex<long double>;

// The figure of each model: three typed points, the triangle ABCA and its measures.
struct TTypedFigure {
    const char* name;
    bool halfPlane;
    const char* texts[3][2];
    TVec2 points[3]; // the values of the texts
};
constexpr TTypedFigure TypedFigures[] = {
    // The half-plane figure as it was typed when the fault was found.
    {"half-plane", true, {{"0", "1"}, {"1.5", "1"}, {"0", "3"}}, {{0, 1}, {1.5L, 1}, {0, 3}}},
    {"disk", false, {{"0", "0"}, {"1/2", "0"}, {"0", "-0.25"}}, {{0, 0}, {0.5L, 0}, {0, -0.25L}}},
};

void PrintTo(const TTypedFigure& fig, std::ostream* os) {
    *os << fig.name;
}

// Cayley maps written out from their definition: w = (z + i) / (1 + i z) and back.
TVec2 ClosedDiskToHalf(TVec2 p) {
    const TComplexXL i(0, 1), z(p.x, p.y), w = (z + i) / (1.0L + i * z);
    return {w.real(), w.imag()};
}
TVec2 ClosedHalfToDisk(TVec2 p) {
    const TComplexXL i(0, 1), w(p.x, p.y), z = (w - i) / (1.0L - i * w);
    return {z.real(), z.imag()};
}
TVec2 InModel(TVec2 typed, bool typedHalf, bool shownHalf) {
    if (typedHalf == shownHalf) return typed;
    return shownHalf ? ClosedDiskToHalf(typed) : ClosedHalfToDisk(typed);
}

// Distance by the model's own formula.
Real ClosedDistance(bool halfPlane, TVec2 p, TVec2 q) {
    const Real e2 = (p.x - q.x) * (p.x - q.x) + (p.y - q.y) * (p.y - q.y);
    if (halfPlane) return acoshl(1 + e2 / (2 * p.y * q.y));
    return acoshl(1 + 2 * e2 / ((1 - p.x * p.x - p.y * p.y) * (1 - q.x * q.x - q.y * q.y)));
}

// The measures of the triangle from its sides: the three sides, the angle at A
// (law of cosines) and the area (the angle defect).
struct TTriangleMeasures {
    Real ab, bc, ca, angleA, area;
};
TTriangleMeasures ClosedMeasures(const TTypedFigure& fig) {
    const TVec2* p = fig.points;
    TTriangleMeasures m;
    m.ab = ClosedDistance(fig.halfPlane, p[0], p[1]);
    m.bc = ClosedDistance(fig.halfPlane, p[1], p[2]);
    m.ca = ClosedDistance(fig.halfPlane, p[2], p[0]);
    const auto angle = [](Real adjacent1, Real adjacent2, Real opposite) {
        return acosl((coshl(adjacent1) * coshl(adjacent2) - coshl(opposite)) /
                     (sinhl(adjacent1) * sinhl(adjacent2)));
    };
    const Real a = angle(m.ab, m.ca, m.bc), b = angle(m.ab, m.bc, m.ca), c = angle(m.bc, m.ca, m.ab);
    m.angleA = a * 180 / Pi80;
    m.area = Pi80 - a - b - c;
    return m;
}

const char* const MeasureFormulas[] = {"AB", "BC", "CA", "<BAC", "ABC"};

// Builds the figure as the user does: the coordinates typed in the dialog's way, the
// segments ABCA, and one measurement text per formula.
void BuildTypedFigure(TPlaneTestWin& w, const TTypedFigure& fig) {
    for (const auto& t : fig.texts)
        ASSERT_EQ(w.Attachments().PointByXY(t[0], t[1]), 0) << t[0] << "," << t[1];
    for (int16_t a : {0, 1, 2})
        ASSERT_EQ(w.RunStep(111, {a, int16_t((a + 1) % 3), 0, 0, 0}), 0);
    for (const char* f : MeasureFormulas)
        w.AddMeasure(f, 0, true);
}

// Every point defined where the typed one lies in the model shown, and the measures
// (by formula and as the measurement texts show them) those of the closed forms.
void ExpectSameFigure(TPlaneTestWin& w, const TTypedFigure& fig) {
    const TFigureModel& f = w.Figure();
    ASSERT_EQ(f.LastPoint(), 2);
    ASSERT_EQ(f.LastSegment(), 2);
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(w.IsDefined(i)) << i;
        const TVec2 want = InModel(fig.points[i], fig.halfPlane, w.IsHalfPlane());
        EXPECT_NEAR(double(f.points[i].x), double(want.x), 1e-15) << i;
        EXPECT_NEAR(double(f.points[i].y), double(want.y), 1e-15) << i;
    }
    const TTriangleMeasures m = ClosedMeasures(fig);
    const Real expected[] = {m.ab, m.bc, m.ca, m.angleA, m.area};
    const int16_t kinds[] = {kind::Length, kind::Length, kind::Length, kind::Angle, kind::Area};
    for (size_t k = 0; k < std::size(MeasureFormulas); ++k) {
        std::string formula = MeasureFormulas[k];
        TVec3 v;
        EXPECT_EQ(w.Evaluate(formula, v), -kinds[k]) << MeasureFormulas[k];
        EXPECT_NEAR(double(v.x), double(expected[k]), 1e-12 * std::max(1.0, double(expected[k])))
            << MeasureFormulas[k];
    }
    ASSERT_EQ(f.measures.size(), std::size(MeasureFormulas));
    for (size_t k = 0; k < f.measures.size(); ++k) {
        std::string shown;
        EXPECT_EQ(w.FormatMeasurement(f.measures[k].Text(), shown), -kinds[k]) << MeasureFormulas[k];
    }
}

class TypedCoordinatesModel : public ::testing::TestWithParam<TTypedFigure> {
protected:
    void SetUp() override { kvtest::Script().Clear(); }
    std::string Path(const char* name) const { return dir_.filePath(name).toStdString(); }
    static void Save(TPlaneTestWin& w, const std::string& path) {
        w.SetFileName(path);
        ASSERT_TRUE(w.WriteBody());
    }
    static int Open(TPlaneTestWin& w, const std::string& path) {
        w.SetFileName(path);
        const int code = w.ReadDocument();
        w.DiscardFile();
        return code;
    }
    // Where the plane body begins in a hyperbolic document: after the common header
    // and style block of a fresh window.
    size_t BodyOffset() const {
        TPlaneTestWin fresh(true);
        const std::string path = Path("header.kvh");
        EXPECT_TRUE(fresh.OpenDocumentForWrite(path));
        EXPECT_TRUE(fresh.CloseFile());
        return kvtest::ReadFileBytes(path).size();
    }
    // Settings word 29 of a saved body (int16, little-endian, offset 2 * 29).
    int16_t HalfPlaneWord(const std::vector<uint8_t>& file) const {
        const size_t at = BodyOffset() + 2 * 29;
        return static_cast<int16_t>(file.at(at) | (file.at(at + 1) << 8));
    }

    QTemporaryDir dir_;
};

TEST_P(TypedCoordinatesModel, TheStepKeepsTheModelItWasTypedIn) {
    const TTypedFigure& fig = GetParam();
    TPlaneTestWin w(true, fig.halfPlane);
    BuildTypedFigure(w, fig);
    for (int s = 0; s < 3; ++s) {
        const TStep& step = w.History()[s];
        ASSERT_EQ(step.type, StepTypePointByCoordinates);
        EXPECT_EQ(step.refs[0], fig.halfPlane ? 1 : 0) << s;
        for (int r = 1; r < StepRefCount; ++r)
            EXPECT_EQ(step.refs[r], -1) << s << " " << r;
    }
    // A Euclidean window's step keeps nothing: its bytes are what they were.
    TPlaneTestWin plane;
    ASSERT_EQ(plane.Attachments().PointByXY("3", "4"), 0);
    for (int r = 0; r < StepRefCount; ++r)
        EXPECT_EQ(plane.History()[0].refs[r], -1) << r;
}

TEST_P(TypedCoordinatesModel, TheOtherModelShowsTheSameFigure) {
    const TTypedFigure& fig = GetParam();
    TPlaneTestWin w(true, fig.halfPlane);
    BuildTypedFigure(w, fig);
    ExpectSameFigure(w, fig);
    w.CmHalfPlane();
    ASSERT_NE(w.IsHalfPlane(), fig.halfPlane);
    ExpectSameFigure(w, fig);
    // Undone back to the last typed point and made again in the other model, the
    // step is still the typed point.
    for (int k = 0; k < 4; ++k)
        ASSERT_TRUE(w.UndoRedo(0)) << k;
    ASSERT_EQ(w.Figure().LastPoint(), 1);
    for (int k = 0; k < 4; ++k)
        ASSERT_TRUE(w.UndoRedo(-1)) << k;
    ExpectSameFigure(w, fig);
    w.CmHalfPlane();
    ASSERT_EQ(w.IsHalfPlane(), fig.halfPlane);
    ExpectSameFigure(w, fig);
}

TEST_P(TypedCoordinatesModel, ADocumentOpensWholeInTheModelItWasSavedIn) {
    const TTypedFigure& fig = GetParam();
    for (bool shownWhenSaved : {false, true}) {
        SCOPED_TRACE(shownWhenSaved ? "saved in the half-plane" : "saved in the disk");
        TPlaneTestWin writer(true, fig.halfPlane);
        BuildTypedFigure(writer, fig);
        if (shownWhenSaved != fig.halfPlane) writer.CmHalfPlane();
        const std::string path = Path("typed.kvh");
        Save(writer, path);
        EXPECT_EQ(HalfPlaneWord(kvtest::ReadFileBytes(path)), shownWhenSaved ? 1 : 0);
        // A new window starts in the disk; so does one showing the other model, since
        // what the file says wins where it says the half-plane.
        for (bool readerHalf : {false, true}) {
            SCOPED_TRACE(readerHalf ? "read by a half-plane window" : "read by a disk window");
            kvtest::Script().Clear();
            TPlaneTestWin reader(true, readerHalf);
            ASSERT_EQ(Open(reader, path), 0);
            // Nothing to tell: every step was made again.
            EXPECT_EQ(kvtest::CountMessageBoxes(), 0);
            EXPECT_EQ(reader.IsHalfPlane(), shownWhenSaved || readerHalf);
            EXPECT_EQ(reader.Figure().hypModel,
                      reader.IsHalfPlane() ? THypModel::HalfPlane : THypModel::Disk);
            ExpectSameFigure(reader, fig);
            if (shownWhenSaved) {
                // The half-plane's own view and menu item.
                EXPECT_EQ(reader.ViewState().centre.y, HalfPlaneViewCentre.y);
                ASSERT_NE(reader.FindMenuItem(CmHalfPlaneId), nullptr);
                EXPECT_EQ(reader.FindMenuItem(CmHalfPlaneId)->text, LoadString(DiskItemString));
            }
        }
    }
}

TEST(TypedCoordinatesModelOlder, AnOlderHalfPlaneDocumentOpensAsItAlwaysDid) {
    // As older versions wrote it: coordinates steps without their model, and no
    // model in the file (the settings word written 0).
    QTemporaryDir dir;
    const std::string path = dir.filePath("older.kvh").toStdString();
    {
        TPlaneTestWin writer(true, true);
        for (const auto& t : TypedFigures[0].texts) {
            ASSERT_EQ(writer.RunStep(StepTypePointByCoordinates, {}, t[0], t[1]), 0);
        }
        for (int16_t a : {0, 1, 2})
            ASSERT_EQ(writer.RunStep(111, {a, int16_t((a + 1) % 3), 0, 0, 0}), 0);
        writer.SetFileName(path);
        ASSERT_TRUE(writer.WriteBody());
        TPlaneTestWin fresh(true);
        const std::string header = dir.filePath("header.kvh").toStdString();
        ASSERT_TRUE(fresh.OpenDocumentForWrite(header));
        ASSERT_TRUE(fresh.CloseFile());
        std::vector<uint8_t> bytes = kvtest::ReadFileBytes(path);
        const size_t at = kvtest::ReadFileBytes(header).size() + 2 * 29;
        ASSERT_EQ(bytes.at(at), 1);
        bytes[at] = 0;
        kvtest::WriteFileBytes(path, bytes);
    }
    // A disk window reads the typed texts in the disk, where they lie on or beyond
    // the boundary, and says so; the half-plane brings the figure back.
    kvtest::Script().Clear();
    TPlaneTestWin disk(true);
    disk.SetFileName(path);
    ASSERT_EQ(disk.ReadDocument(), 0);
    disk.DiscardFile();
    EXPECT_FALSE(disk.IsHalfPlane());
    EXPECT_EQ(kvtest::CountMessageBoxes(), 1);
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(disk.IsDefined(i)) << i;
    disk.CmHalfPlane();
    const TTypedFigure& fig = TypedFigures[0];
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(disk.IsDefined(i)) << i;
        EXPECT_EQ(disk.Figure().points[i].x, fig.points[i].x) << i;
        EXPECT_EQ(disk.Figure().points[i].y, fig.points[i].y) << i;
    }
    // A half-plane window reads it whole.
    kvtest::Script().Clear();
    TPlaneTestWin half(true, true);
    half.SetFileName(path);
    ASSERT_EQ(half.ReadDocument(), 0);
    half.DiscardFile();
    EXPECT_TRUE(half.IsHalfPlane());
    EXPECT_EQ(kvtest::CountMessageBoxes(), 0);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(half.IsDefined(i)) << i;
}

INSTANTIATE_TEST_SUITE_P(Models, TypedCoordinatesModel, ::testing::ValuesIn(TypedFigures),
                         [](const ::testing::TestParamInfo<TTypedFigure>& info) {
                             return std::string(info.param.halfPlane ? "HalfPlane" : "Disk");
                         });

} // namespace
