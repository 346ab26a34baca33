// The tile under a point against the pixels of the filled quadrilaterals.

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPolygonF>

#include <cmath>

#include "special/penrose/PenroseTiling.h"

namespace kv {
namespace {

const TPenroseMove Queen[] = {{0, 0, 0, 3, 0},  {2, 1, 1, 3, 0},  {6, 1, 0, 3, 0},  {7, 1, 0, 3, 0},
                              {3, 0, 0, 3, 0},  {4, 1, 0, 8, 0},  {17, 1, 0, 8, 0}, {16, 0, 0, 8, 0},
                              {21, 0, 0, 8, 0}, {18, 1, 0, 8, 0}, {15, 1, 1, 7, 0}, {19, 0, 1, 7, 0},
                              {8, 1, 0, 8, 0},  {1, 0, 0, 8, 0},  {9, 0, 1, 7, 0},  {0, 1, 1, 7, 0},
                              {14, 0, 1, 7, 0}, {10, 1, 1, 7, 0}, {11, 0, 0, 8, 0}, {13, 1, 0, 8, 0},
                              {46, 1, 0, 8, 0}, {36, 1, 1, 7, 0}, {50, 1, 0, 8, 0}, {51, 0, 0, 8, 0},
                              {39, 0, 1, 7, 0}, {57, 1, 0, 8, 0}, {58, 0, 0, 8, 0}};

// Pixels of a 400 x 400 area showing the world square [-4, 4] x [-4, 4], y upwards.
constexpr int Size = 400;
constexpr double Scale = Size / 8.0;
QPointF ToPixel(TVec2 w) {
    return {(static_cast<double>(w.x) + 4) * Scale, (4 - static_cast<double>(w.y)) * Scale};
}
TVec2 PixelCentre(int i, int j) {
    return TVec2((i + 0.5L) / Scale - 4, 4 - (j + 0.5L) / Scale);
}

// Distance in pixels from the pixel's centre to the nearest tile side.
double NearestSide(const TPenroseTiling& p, int i, int j) {
    const QPointF c(i + 0.5, j + 0.5);
    double best = 1e9;
    for (int t = 0; t <= p.LastTile(); ++t)
        for (int k = 0; k < 4; ++k) {
            const QPointF a = ToPixel(p.Vertex(p.Tile(t).v[k])),
                          b = ToPixel(p.Vertex(p.Tile(t).v[(k + 1) % 4]));
            const QPointF d = b - a;
            const double len2 = d.x() * d.x() + d.y() * d.y();
            double u = ((c - a).x() * d.x() + (c - a).y() * d.y()) / len2;
            u = std::clamp(u, 0.0, 1.0);
            const QPointF f = a + u * d;
            best = std::min(best, std::hypot(f.x() - c.x(), f.y() - c.y()));
        }
    return best;
}

TEST(PenroseHitTest, AgreesWithTheFilledQuadrilaterals) {
    for (TPenroseKind kind : {TPenroseKind::Kites, TPenroseKind::Rhombs}) {
        TPenroseTiling p(kind);
        ASSERT_TRUE(p.LoadMoves(18, Queen, kind == TPenroseKind::Kites ? 27 : 1));
        // Lower indices painted last, so each pixel shows the first tile that covers it.
        QImage img(Size, Size, QImage::Format_RGB32);
        img.fill(Qt::white);
        {
            QPainter painter(&img);
            painter.setRenderHint(QPainter::Antialiasing, false);
            painter.setPen(Qt::NoPen);
            for (int t = p.LastTile(); t >= 0; --t) {
                QPolygonF poly;
                for (int k = 0; k < 4; ++k)
                    poly << ToPixel(p.Vertex(p.Tile(t).v[k]));
                painter.setBrush(QColor(t, 0, 0));
                painter.drawPolygon(poly);
            }
        }
        int compared = 0;
        for (int j = 0; j < Size; j += 2)
            for (int i = 0; i < Size; i += 2) {
                // Pixels cut by a side are the rasteriser's choice.
                if (NearestSide(p, i, j) < 0.75) continue;
                const QRgb c = img.pixel(i, j);
                const int want = qGreen(c) == 255 ? -1 : qRed(c);
                ASSERT_EQ(p.TileAtPoint(PixelCentre(i, j)), want) << i << "," << j;
                ++compared;
            }
        EXPECT_GT(compared, 10000);
    }
}

// On a shared side, and at a shared corner, the lower index wins.
TEST(PenroseHitTest, TheLowerIndexWinsOnASharedSide) {
    TPenroseTiling p(TPenroseKind::Kites);
    ASSERT_TRUE(p.LoadMoves(18, Queen, 27));
    int shared = 0;
    for (int16_t e = 0; e <= p.LastEdge(); ++e) {
        const TPenroseEdge& x = p.Edge(e);
        if (x.side[0] < 0 || x.side[1] < 0) continue;
        ++shared;
        const TVec2 mid = 0.5L * (p.Vertex(x.first) + p.Vertex(x.second));
        EXPECT_EQ(p.TileAtPoint(mid), std::min(x.side[0], x.side[1])) << e;
    }
    EXPECT_GT(shared, 20);
    EXPECT_EQ(p.TileAtPoint(TVec2(100, 100)), -1);
}

} // namespace
} // namespace kv
