// The Voronoi window without a screen: its document kind, the right button that adds
// and deletes sites (also after every slot was used once), the left button that
// drags a site whatever the mouse mode, and the view's corners.

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "framework/CommandIds.h"
#include "framework/Palette.h"
#include "plane/support/PlaneListsEdit.h"
#include "plane/support/PlaneTestWin.h"
#include "platform/Bitmap.h"
#include "platform/Clipboard.h"
#include "platform/PaintDc.h"
#include "platform/Resources.h"
#include "special/FigrVWin.h"
#include "support/Files.h"
#include "support/ScriptedMessages.h"

using namespace kv;

namespace {

class TVoronoiTestWin : public TFigrVWin {
public:
    TVoronoiTestWin() : TFigrVWin(nullptr, "sem nome1.vor") {
        kvtest::Script().Clear();
        SetReadSettings(false);
        SetWriteSettings(false);
        MoveWindow({0, 0, 500, 500});
        SyncView();
    }
    ~TVoronoiTestWin() override { kvtest::Script().Clear(); }

    TPoint PixelAt(TVec2 p) const {
        TPoint q;
        WorldToPixel(p, &q);
        return q;
    }
    static TMouseInfo VorMouse(TPoint p, TMouseButton button, bool left, bool right) {
        return kvtest::TPlaneTestWin::Info(p, button, left, right);
    }
    void RightClick(TVec2 p) { EvRButtonDown(VorMouse(PixelAt(p), TMouseButton::Right, false, true)); }
    void Drag(TVec2 from, TVec2 to) {
        EvLButtonDown(VorMouse(PixelAt(from), TMouseButton::Left, true, false));
        EvMouseMove(VorMouse(PixelAt(0.5L * (from + to)), TMouseButton::None, true, false));
        EvMouseMove(VorMouse(PixelAt(to), TMouseButton::None, true, false));
        EvLButtonUp(VorMouse(PixelAt(to), TMouseButton::Left, false, false));
    }
    int Sites() {
        TVoronoiSites sites;
        TVoronoiCell cells[VoronoiMaxSites];
        ComputeCells(sites, cells);
        return sites.count;
    }
};

TEST(VoronoiWin, DocumentsArePlaneDocumentsOfTheirOwnKind) {
    TVoronoiTestWin w;
    EXPECT_EQ(w.DocumentKind(), 1936);
    EXPECT_FALSE(w.IsHyperbolic());
}

TEST(VoronoiWin, RightClicksAddAndDeleteSites) {
    TVoronoiTestWin w;
    w.RightClick({1, 1});
    ASSERT_EQ(w.Figure().LastPoint(), 0);
    EXPECT_TRUE(w.Figure().IsPointDefined(0));
    EXPECT_EQ(w.Figure().attrs[0].labelShown, 0) << "a site shows no label";
    EXPECT_EQ(w.Figure().attrs[0].mark, 1);
    w.RightClick({-2, 3});
    EXPECT_EQ(w.Sites(), 2);
    // On a site: it goes, its slot stays.
    w.RightClick({1, 1});
    EXPECT_FALSE(w.Figure().IsPointDefined(0));
    EXPECT_EQ(w.Figure().LastPoint(), 1);
    EXPECT_EQ(w.Sites(), 1);
    EXPECT_EQ(kvtest::CountMessageBoxes(), 0);
}

TEST(VoronoiWin, AfterEverySlotWasUsedASiteCanStillBeDeleted) {
    TVoronoiTestWin w;
    for (int i = 0; i < VoronoiMaxSites; ++i)
        w.RightClick({-4.0L + 0.35L * i, (i % 2) ? 1.0L : -1.0L});
    ASSERT_EQ(w.Figure().LastPoint(), VoronoiMaxSites - 1);
    w.RightClick({-4.0L, -1.0L}); // the first site
    EXPECT_FALSE(w.Figure().IsPointDefined(0));
    EXPECT_EQ(w.Sites(), VoronoiMaxSites - 1);
    EXPECT_EQ(kvtest::CountMessages(4), 0);
    // Empty space: no room, although a site was deleted.
    w.RightClick({3, 3});
    EXPECT_EQ(kvtest::CountMessages(4), 1);
    EXPECT_EQ(w.Figure().LastPoint(), VoronoiMaxSites - 1);
}

TEST(VoronoiWin, TheLeftButtonDragsASite) {
    TVoronoiTestWin w;
    w.RightClick({1, 1});
    w.RightClick({-2, -2});
    w.Drag({1, 1}, {2, 3});
    EXPECT_NEAR(static_cast<double>(w.Figure().points[0].x), 2.0, 0.05);
    EXPECT_NEAR(static_cast<double>(w.Figure().points[0].y), 3.0, 0.05);
}

TEST(VoronoiWin, TheCornersFollowTheView) {
    TVoronoiTestWin w;
    const TViewState& s = w.ViewState();
    EXPECT_EQ(w.Corners()[0], (TVec2{s.xmin, s.ymax}));
    EXPECT_EQ(w.Corners()[1], (TVec2{s.xmax, s.ymax}));
    EXPECT_EQ(w.Corners()[2], (TVec2{s.xmax, s.ymin}));
    EXPECT_EQ(w.Corners()[3], (TVec2{s.xmin, s.ymin}));
}

} // namespace

namespace {

// "Copiar bitmap" of a window of six sites: away from the bisectors, the axes and
// the sites' marks every pixel has its nearest site's colour.
// The figure layer of a window of sites allocates nothing, its first drawing too: the
// cells' room and the fill's scratch come with the window. Each drawing is on a device
// context of its own, made (and its saved-state stack grown) before the count.
TEST(VoronoiWinPicture, DrawingTheCellsAllocatesNothingFromTheFirstDrawingOn) {
    TVoronoiTestWin w;
    for (TVec2 p : {TVec2{-2, -1}, TVec2{1, -2}, TVec2{2, 2}, TVec2{-1, 2}, TVec2{0, 0}, TVec2{3, -3}})
        w.RightClick(p);
    ASSERT_EQ(w.Sites(), 6);
    TBitmap picture(500, 500);
    for (int drawing = 0; drawing < 3; ++drawing) {
        SCOPED_TRACE(drawing);
        std::unique_ptr<TDeviceContext> dc = MakeBitmapDc(picture);
        const int saved = dc->SaveDC();
        for (int i = 0; i < 3; ++i)
            dc->SaveDC();
        dc->RestoreDC(saved);
        kvtest::StartCountingAllocations();
        w.DrawFigureLayer(*dc);
        EXPECT_EQ(kvtest::StopCountingAllocations(), 0);
    }
}

TEST(VoronoiWinPicture, PixelsTakeTheColourOfTheirNearestSite) {
    TVoronoiTestWin w;
    ASSERT_TRUE(w.Create());
    w.Show();
    const TVec2 at[] = {{-3, -2}, {2, -1}, {0.5L, 3}, {-1, 1}, {3, 2.5L}, {-3.5L, 3.5L}};
    for (TVec2 p : at)
        w.RightClick(p);
    ASSERT_EQ(w.Figure().LastPoint(), 5);
    // The picture copies the layers as the last frame left them.
    w.RenderFrame();
    kvtest::Script().Clear();
    w.Command(CmCopyBitmapId);
    const TBitmap* b = w.CopiedBitmap();
    ASSERT_NE(b, nullptr);
    const Real unit = w.ViewState().unitsPerPixelX;
    int checked = 0;
    for (int py = 8; py < b->Height() - 8; py += 3)
        for (int px = 8; px < b->Width() - 8; px += 3) {
            const TVec2 x{w.PixelToWorldX(px), w.PixelToWorldY(py)};
            int nearest = 0, second = -1;
            auto d2 = [&](int i) {
                const TVec2 v = x - w.Figure().points[i];
                return v.x * v.x + v.y * v.y;
            };
            for (int i = 1; i < 6; ++i)
                if (d2(i) < d2(nearest)) nearest = i;
            for (int i = 0; i < 6; ++i)
                if (i != nearest && (second < 0 || d2(i) < d2(second))) second = i;
            const TVec2 gap = w.Figure().points[second] - w.Figure().points[nearest];
            const Real toBisector =
                (d2(second) - d2(nearest)) / (2 * std::sqrt(gap.x * gap.x + gap.y * gap.y));
            if (toBisector < 2 * unit) continue;
            if (std::fabs(x.x) < 20 * unit || std::fabs(x.y) < 20 * unit) continue; // the axes and ticks
            if (std::sqrt(d2(nearest)) < 8 * unit) continue;                        // the mark
            ++checked;
            ASSERT_EQ(b->Pixel(px, py), PaletteColor(nearest + 1)) << px << " " << py << " site " << nearest;
        }
    EXPECT_GT(checked, 1000);
    w.Destroy();
}

} // namespace

namespace {

// Where a pixel of the window's drawing area lies among the sites: its nearest site,
// and the two smallest distances in pixels from it to the lines that can bound that
// site's cell: its bisectors with the other sites (mapped to pixels, which need not be
// square) and the four edges of the area. Where the second is well beyond the first,
// the first is the distance to the cell's border.
struct TVorPlace {
    int site = -1;
    Real nearest = 0, next = 0;
};

TVec2 VorPixelOf(const TFigrVWin& w, TVec2 world) {
    const TViewState& s = w.ViewState();
    return {(world.x - s.xmin) * s.pixelsPerUnitX + w.AreaLeft(),
            (s.ymax - world.y) * s.pixelsPerUnitY + w.AreaTop()};
}

TVorPlace VorPlaceAmong(const TFigrVWin& w, const std::vector<TVec2>& sites, int px, int py) {
    const TVec2 x{w.PixelToWorldX(px), w.PixelToWorldY(py)};
    auto d2 = [&](size_t i) {
        const TVec2 v = x - sites[i];
        return v.x * v.x + v.y * v.y;
    };
    TVorPlace p;
    for (size_t i = 0; i < sites.size(); ++i)
        if (p.site < 0 || d2(i) < d2(static_cast<size_t>(p.site))) p.site = static_cast<int>(i);
    const Real left = w.AreaLeft(), top = w.AreaTop();
    std::vector<Real> gaps{px - left, py - top, left + w.AreaWidth() - 1 - px, top + w.AreaHeight() - 1 - py};
    const TVec2 own = sites[static_cast<size_t>(p.site)];
    const TVec2 at{Real(px), Real(py)};
    for (size_t j = 0; j < sites.size(); ++j) {
        if (static_cast<int>(j) == p.site) continue;
        const TVec2 m = 0.5L * (own + sites[j]);
        const TVec2 along{-(sites[j].y - own.y), sites[j].x - own.x};
        const TVec2 a = VorPixelOf(w, m), b = VorPixelOf(w, m + along);
        const TVec2 d = b - a;
        gaps.push_back(std::fabs(d.x * (at.y - a.y) - d.y * (at.x - a.x)) / std::sqrt(d.x * d.x + d.y * d.y));
    }
    std::sort(gaps.begin(), gaps.end());
    p.nearest = gaps[0];
    p.next = gaps[1];
    return p;
}

std::vector<TVec2> VorSitesOf(const TFigrVWin& w) {
    std::vector<TVec2> out;
    for (int i = 0; i <= w.Figure().LastPoint(); ++i)
        if (w.Figure().defined[i]) out.push_back(w.Figure().points[i]);
    return out;
}

const TVec2 VorFiveSites[] = {{-3, -2}, {2, -1}, {0.5L, 3}, {-1, 1}, {3, 2.5L}};

// What the constructor and the set-up choose for the Voronoi window, beyond the
// plane window's choices.
TEST(VoronoiWinSettings, TheWindowsOwnChoices) {
    TVoronoiTestWin w;
    ASSERT_TRUE(w.Create());
    const struct {
        const char* what;
        std::string got, want;
    } rows[] = {
        {"document kind", std::to_string(w.DocumentKind()), "1936"},
        {"colour of points and labels", std::to_string(w.Colors().indices[PointColorSlot]), "0"},
        {"opaque labels", std::to_string(w.AxesSettings().opaqueLabels), "0"},
        {"dragged point highlighted", std::to_string(w.DragHighlight()), "0"},
        {"settings file", w.SettingsName(), "voronoi.ini"},
        {"file filter", w.FileData()->filter, "Arquivos Voronoi (*.VOR)|*.vor"},
        {"default extension", w.FileData()->defaultExt, "vor"},
        {"help text", w.MainHelpName(), ""},
        {"bisector thickness", std::to_string(w.Figure().currentStyle.width), "2"},
        {"menu bar items", std::to_string(w.MenuBar().size()), "5"},
    };
    for (const auto& r : rows)
        EXPECT_EQ(r.got, r.want) << r.what;
    w.Destroy();
}

// While a site is dragged it keeps its colour and its hidden label; the plane
// window's highlight, switched on, shows both.
TEST(VoronoiWinSettings, ADraggedSiteKeepsItsLook) {
    for (bool highlight : {false, true}) {
        SCOPED_TRACE(highlight);
        TVoronoiTestWin w;
        w.RightClick({1, 1});
        w.RightClick({-2, -2});
        w.SetDragHighlight(highlight);
        w.EvLButtonDown(TVoronoiTestWin::VorMouse(w.PixelAt({1, 1}), TMouseButton::Left, true, false));
        w.EvMouseMove(TVoronoiTestWin::VorMouse(w.PixelAt({1.5L, 2}), TMouseButton::None, true, false));
        EXPECT_EQ(w.DraggedPoint(), highlight ? 0 : -1);
        EXPECT_EQ(w.Figure().attrs[0].labelShown, highlight ? 1 : 0);
        w.EvLButtonUp(TVoronoiTestWin::VorMouse(w.PixelAt({1.5L, 2}), TMouseButton::Left, false, false));
        EXPECT_EQ(w.Figure().attrs[0].labelShown, 0) << "the label's setting comes back";
        EXPECT_EQ(w.DraggedPoint(), -1);
    }
}

// Over a background picture each cell is a band of the bisector thickness inside its
// border, in the site's colour, so that two neighbours' bands lie side by side; the
// picture shows through everywhere else. Command 150 sets the band's width.
TEST(VoronoiWinPicture, OverAPictureTheCellsAreBandsInsideTheirBorders) {
    TVoronoiTestWin w;
    ASSERT_TRUE(w.Create());
    w.Show();
    for (TVec2 p : VorFiveSites)
        w.RightClick(p);
    EXPECT_FALSE(w.QueryCommand(CmThicknessId).Enabled()) << "greyed without a picture";
    const TColorRef paper = Rgb(90, 160, 70);
    Clipboard::SetBitmap(TBitmap(480, 460, paper));
    ASSERT_TRUE(w.CommandIfEnabled(CmPasteBackgroundId));
    ASSERT_NE(w.BackgroundPicture(), nullptr);
    ASSERT_TRUE(w.QueryCommand(CmThicknessId).Enabled());
    constexpr int Band = 4;
    kvtest::Script().Clear();
    kvtest::AnswerPrompt("4");
    ASSERT_TRUE(w.CommandIfEnabled(CmThicknessId));
    ASSERT_EQ(w.Figure().currentStyle.width, Band);
    w.RenderFrame();
    kvtest::Script().Clear();
    w.Command(CmCopyBitmapId);
    const TBitmap* b = w.CopiedBitmap();
    ASSERT_NE(b, nullptr);
    const std::vector<TVec2> sites = VorSitesOf(w);
    const Real unit = w.ViewState().unitsPerPixelX;
    int inBand = 0, throughPicture = 0;
    for (int py = 0; py < 440; ++py)
        for (int px = 0; px < 470; ++px) {
            const TVec2 x{w.PixelToWorldX(px), w.PixelToWorldY(py)};
            if (std::fabs(x.x) < 20 * unit || std::fabs(x.y) < 20 * unit) continue; // the axes and ticks
            const TVorPlace at = VorPlaceAmong(w, sites, px, py);
            const TVec2 toSite = x - sites[static_cast<size_t>(at.site)];
            if (std::sqrt(toSite.x * toSite.x + toSite.y * toSite.y) < 8 * unit) continue; // the mark
            const Real gap = at.nearest;
            // Within a pixel of a border the rounding of the cells' corners decides;
            // near a corner two borders share the band.
            if (gap >= 1 && gap <= Band - 1 && at.next > Band + 1) {
                ++inBand;
                ASSERT_EQ(b->Pixel(px, py), PaletteColor(at.site + 1))
                    << px << " " << py << " site " << at.site;
            } else if (gap > Band + 1.5L) {
                ++throughPicture;
                ASSERT_EQ(b->Pixel(px, py), paper) << px << " " << py;
            }
        }
    EXPECT_GT(inBand, 500);
    EXPECT_GT(throughPicture, 10000);
    w.Destroy();
}

// A printed page: the cells are the screen's in the printer's frame (the printed
// area lies at an offset on the page), nothing outside that area; over a picture
// the bands are the print thickness + 1 wide and the picture lies at the area's corner
// at its own size.
TEST(VoronoiWinPicture, APrintoutHasTheCellsOfTheScreenInItsOwnFrame) {
    for (bool picture : {false, true}) {
        SCOPED_TRACE(picture);
        TVoronoiTestWin w;
        for (TVec2 p : VorFiveSites)
            w.RightClick(p);
        const TColorRef paper = Rgb(90, 160, 70);
        if (picture) {
            Clipboard::SetBitmap(TBitmap(200, 150, paper));
            ASSERT_TRUE(w.CommandIfEnabled(CmPasteBackgroundId));
        }
        // The band of a printout: the print thickness + 1 (its pen is centred on
        // corners rounded to whole pixels, so the test keeps a pixel and a half away
        // from the band's inner edge).
        constexpr int Band = 5;
        w.SetPrintLineThickness(Band - 1);
        constexpr int Left = 40, Top = 30, Width = 320, Height = 260;
        w.SetPrinting(true);
        w.SetArea(Width, Height, Left, Top);
        w.CreateAreaRegion();
        w.AreaChanged();
        TBitmap page(Left + Width + 30, Top + Height + 30);
        {
            auto dc = MakeBitmapDc(page);
            EXPECT_TRUE(w.RenderForPrint(dc.get()));
        }
        ASSERT_EQ(w.OutlineThickness(), Band);
        const std::vector<TVec2> sites = VorSitesOf(w);
        const Real unit = w.ViewState().unitsPerPixelX;
        int cells = 0, bands = 0, pictures = 0;
        for (int py = 0; py < page.Height(); ++py)
            for (int px = 0; px < page.Width(); ++px) {
                const bool inArea = px >= Left && px < Left + Width && py >= Top && py < Top + Height;
                if (!inArea) {
                    ASSERT_EQ(page.Pixel(px, py), Rgb(255, 255, 255)) << px << " " << py;
                    continue;
                }
                const TVec2 x{w.PixelToWorldX(px), w.PixelToWorldY(py)};
                if (std::fabs(x.x) < 25 * unit || std::fabs(x.y) < 25 * unit) continue;
                const TVorPlace at = VorPlaceAmong(w, sites, px, py);
                const TVec2 toSite = x - sites[static_cast<size_t>(at.site)];
                if (std::sqrt(toSite.x * toSite.x + toSite.y * toSite.y) < 12 * unit) continue;
                const Real gap = at.nearest;
                if (!picture) {
                    if (gap < 1.5L) continue;
                    ++cells;
                    ASSERT_EQ(page.Pixel(px, py), PaletteColor(at.site + 1)) << px << " " << py;
                } else if (gap >= 1 && gap <= Band - 1.5L && at.next > Band + 1) {
                    ++bands;
                    ASSERT_EQ(page.Pixel(px, py), PaletteColor(at.site + 1)) << px << " " << py;
                } else if (gap > Band + 1.5L) {
                    const bool onPicture = px < Left + 200 && py < Top + 150;
                    pictures += onPicture;
                    ASSERT_EQ(page.Pixel(px, py), onPicture ? paper : Rgb(255, 255, 255)) << px << " " << py;
                }
            }
        w.SetPrinting(false);
        EXPECT_GT(picture ? bands : cells, picture ? 300 : 40000);
        if (picture) {
            EXPECT_GT(pictures, 10000);
        }
    }
}

// Sites added and deleted by the right button, undone and redone, with entries in every
// list a plane document keeps: the lists follow the point table, and the saved
// document opens again with the same history, sites and lists.
TEST(VoronoiWinDocument, AfterRandomEditsWithUndoAndRedoTheSavedDocumentOpensTheSame) {
    QTemporaryDir dir;
    const std::string path = dir.filePath("r.vor").toStdString();
    const std::string again = dir.filePath("de novo.vor").toStdString();
    for (unsigned seed = 1; seed <= 8; ++seed) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        TVoronoiTestWin w;
        std::mt19937 rng(seed);
        std::uniform_int_distribution<int> coordinate(-3, 3);
        for (int edit = 0; edit < 50; ++edit) {
            if (kvtest::RandomBelow(rng, 3) == 0) {
                // A site, or a click on one that deletes it; few enough for any document.
                if (w.Figure().LastPoint() < 16) w.RightClick({Real(coordinate(rng)), Real(coordinate(rng))});
            } else {
                kvtest::RandomPlaneEdit(w, rng, 0);
            }
            ASSERT_TRUE(kvtest::PlaneListsWithinTable(w.PlaneModel())) << "edit " << edit;
        }
        w.SetFileName(path);
        ASSERT_TRUE(w.WriteBody());
        const kvtest::Bytes saved = kvtest::ReadFileBytes(path);
        TVoronoiTestWin reader;
        reader.SetFileName(path);
        ASSERT_EQ(reader.ReadDocument(), 0);
        reader.DiscardFile();
        kvtest::ExpectSameHistoryAndPoints(w, reader);
        reader.SetFileName(again);
        ASSERT_TRUE(reader.WriteBody());
        EXPECT_EQ(kvtest::ReadFileBytes(again), saved);
    }
}

// A Voronoi document is a plane document under its own kind: saved, read into a new
// window and saved again it is the same file, with the same sites; a plane document
// and a Voronoi document do not open in each other's windows (11).
TEST(VoronoiWinDocument, ASavedDocumentReopensAndSavesTheSameFile) {
    QTemporaryDir dir;
    const std::string path = dir.filePath("sitios.vor").toStdString();
    const std::string again = dir.filePath("de novo.vor").toStdString();
    TVoronoiTestWin w;
    for (TVec2 p : VorFiveSites)
        w.RightClick(p);
    w.Drag({2, -1}, {2.5L, -1.5L});
    w.RightClick({-1, 1}); // deleted: its slot stays
    w.SetFileName(path);
    ASSERT_TRUE(w.WriteBody());
    const kvtest::Bytes saved = kvtest::ReadFileBytes(path);
    ASSERT_GE(saved.size(), 8u);
    auto le32 = [&](size_t at) {
        return static_cast<int32_t>(saved[at] | saved[at + 1] << 8 | saved[at + 2] << 16 |
                                    saved[at + 3] << 24);
    };
    EXPECT_EQ(le32(0), 1936) << "the document kind";
    EXPECT_EQ(le32(4), 14) << "the format version";

    TVoronoiTestWin reader;
    reader.SetFileName(path);
    ASSERT_EQ(reader.ReadDocument(), 0);
    reader.DiscardFile();
    ASSERT_EQ(reader.Figure().LastPoint(), w.Figure().LastPoint());
    for (int i = 0; i <= w.Figure().LastPoint(); ++i) {
        ASSERT_EQ(reader.Figure().defined[i], w.Figure().defined[i]) << i;
        if (w.Figure().defined[i]) {
            EXPECT_EQ(reader.Figure().points[i], w.Figure().points[i]) << i;
        }
    }
    EXPECT_FALSE(reader.Figure().defined[3]);
    EXPECT_EQ(reader.Figure().points[1], w.Figure().points[1]) << "the dragged site";
    reader.SetFileName(again);
    ASSERT_TRUE(reader.WriteBody());
    const kvtest::Bytes second = kvtest::ReadFileBytes(again);
    EXPECT_EQ(second.size(), saved.size());
    EXPECT_EQ(kvtest::FirstDifference(second, saved), saved.size());

    // Each kind refuses the other's documents and keeps its own figure.
    const std::string plane = dir.filePath("plano.kv2").toStdString();
    kvtest::TPlaneTestWin planeWin;
    planeWin.SetFileName(plane);
    ASSERT_TRUE(planeWin.WriteBody());
    kvtest::Script().Clear();
    reader.SetFileName(plane);
    EXPECT_EQ(reader.ReadDocument(), 11);
    reader.DiscardFile();
    EXPECT_EQ(VorSitesOf(reader).size(), 4u);
    planeWin.SetFileName(path);
    EXPECT_EQ(planeWin.ReadDocument(), 11);
    planeWin.DiscardFile();
    EXPECT_EQ(planeWin.Figure().LastPoint(), -1);
    kvtest::Script().Clear();
}

// A document holding more points than the window has sites for: a plane document
// of free points under the Voronoi kind. 24 open; 25 are refused with the message
// that names the limit of 24 (not only "não posso abrir arquivo") and the open
// figure, its name and its modified mark stay.
TEST(VoronoiWinDocument, MoreThanTwentyFourSitesAreRefusedAndTheOpenFigureStays) {
    QTemporaryDir dir;
    for (int count : {24, 25}) {
        SCOPED_TRACE(count);
        kvtest::TPlaneTestWin plane;
        for (int i = 0; i < count; ++i)
            ASSERT_EQ(plane.PickOrAddPoint({-4.0L + 0.3L * i, (i % 2) ? 1.0L : -1.0L}), 0);
        ASSERT_EQ(plane.Figure().LastPoint(), count - 1);
        const std::string path = dir.filePath(QString("sitios%1.vor").arg(count)).toStdString();
        plane.SetFileName(path);
        ASSERT_TRUE(plane.WriteBody());
        kvtest::Bytes bytes = kvtest::ReadFileBytes(path);
        ASSERT_GE(bytes.size(), 4u);
        bytes[0] = 1936 & 0xff; // the same body under the Voronoi kind
        bytes[1] = 1936 >> 8;
        kvtest::WriteFileBytes(path, bytes);

        TVoronoiTestWin w;
        for (TVec2 p : VorFiveSites)
            w.RightClick(p);
        const std::vector<TVec2> before = VorSitesOf(w);
        const std::string name = w.FileName();
        kvtest::Script().AnswerDialog("YNCMBOX").Press(89); // "não": the sites may go
        kvtest::Script().AnswerFile(path);
        w.Command(CmOpenId);
        if (count == 24) {
            EXPECT_EQ(VorSitesOf(w).size(), 24u);
            EXPECT_EQ(w.FileName(), path);
            EXPECT_EQ(kvtest::CountMessageBoxes(), 0);
            continue;
        }
        EXPECT_EQ(kvtest::CountMessages(CodeTooManySites), 1);
        EXPECT_EQ(kvtest::CountMessageBoxes(), 1);
        EXPECT_NE(LoadString(400 + CodeTooManySites).find("24"), std::string::npos);
        EXPECT_EQ(VorSitesOf(w), before);
        EXPECT_EQ(w.FileName(), name);
        EXPECT_TRUE(w.IsModified()) << "closing still asks about the sites";
    }
}

} // namespace
