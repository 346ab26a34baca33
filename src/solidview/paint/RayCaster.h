#pragma once
// The ray-traced picture of a 3-D window: one ray from the observer through each
// pixel of the drawing area finds the nearest opaque face or solid curved object and
// takes its palette colour at a brightness that follows the angle between ray and
// surface (the light sits at the eye). Nothing else is modelled.
//
// Prepare() does per frame what every ray shares: the faces' planes and pixel
// polygons, the curved objects' frames and squared radii, the ray direction as an
// affine function of the pixel, and 16 x 16 pixel tiles that list the faces and
// objects whose screen boxes reach them. A tile lists its faces nearest first by a
// lower bound of their depth over the tile, so that a ray stops at the first face
// that cannot come before its hit. The hit is the one the plain loop over every face
// in index order finds with long double depths (nearest, the lower index at equal
// depth): a first pass in double takes a face only where the error bounds of its
// depth and brightness make every comparison and truncation sure, and leaves the
// rest (grazing rays, near ties, curved objects) to long double. CastRay() is const
// and thread-safe given a scratch of its own, so rows can be shared among threads:
// every pixel depends on its own ray alone, and the picture is the same whatever
// the number of threads.
// Buffers keep their capacity: after the first frame of a scene nothing allocates.

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#include "kernel/PlaneConstruct.h"
#include "solidview/paint/ViewContext.h"

namespace kv {

// A pixel's answer: palette colour 0..24 and brightness (100 for the background).
struct TRayHit {
    int16_t colour = 0;
    int16_t brightness = 100;
    friend bool operator==(const TRayHit&, const TRayHit&) = default;
};

// What one thread needs while it casts: the polygon test's copy of a face, and while it
// renders a row, which pixels of the row's part of a tile each face of the tile's list
// covers (bit k: the tile's column k), worked out when a pixel first asks (the entry's
// stamp is then the part's number).
struct TRayScratch {
    std::array<TPointPx, MaxFaceVertices * 2 + 1> polygon{};
    std::vector<uint32_t> stamp;
    std::vector<uint32_t> cover;
    uint32_t part = 0;
};

// Which of the pixels (x0 + k, y), 0 <= k < count <= 32, lie inside the closed pixel
// polygon pts[0..n-1] (n >= 3) by PointInPolygonPx's even-odd rule: bit k for x0 + k.
// The products are taken in 64 bits: the polygon's box and the pixels must lie within
// 2^31 of one another each way.
uint32_t PolygonRowCover(const TPointPx* pts, int32_t n, int32_t x0, int32_t y, int count);

// How dark each palette colour prints on a monochrome printer (black never lit, white 0).
extern const std::array<int16_t, PaletteColorCount> RayDarkness;

inline constexpr int RayTileSize = 16;

class TRayCaster {
public:
    // Everything the rays of this frame share; the context's models must stay as they
    // are until the frame is done.
    void Prepare(const TSolidViewContext& ctx);

    // The nearest hit of the ray through pixel (x, y) of the device.
    TRayHit CastRay(int32_t x, int32_t y, TRayScratch& scratch) const;
    // Whether pixel (x, y) lies in face f's pixel polygon (even-odd; false for a face
    // that takes no part).
    bool PixelInFace(int32_t x, int32_t y, int f, TRayScratch& scratch) const;
    // The device colour of a hit at the pixel `column`, `row` counted from the drawing
    // area's corner: the palette colour scaled by the brightness, or on a monochrome
    // printer its ordered dither.
    TColorRef PixelColour(TRayHit hit, int column, int row) const;
    // Row `row` of the drawing area (0 at its top), `Width()` pixels.
    void RenderRow(int row, TColorRef* out, TRayScratch& scratch) const;
    // Gives `scratch` room for this frame's rows, so that RenderRow need not.
    void FitScratch(TRayScratch& scratch) const;
    TColorRef BackgroundColour() const;

    int32_t Left() const { return left_; }
    int32_t Top() const { return top_; }
    int Width() const { return width_; }
    int Height() const { return height_; }

private:
    struct TFacePart {
        int16_t face;
        int16_t colour;
        TVec3 normal;
        Real d;
        int32_t xmin, ymin, xmax, ymax;
        int32_t first, count; // pixel polygon in polygons_
        Real eyeValue = 0;    // normal . observer - d, the same for every ray
        bool narrow = false;  // box under 2^31 pixels each way: the polygon test fits 64 bits
    };
    // What the rays' first pass over a face reads, in double: its unit normal, the
    // eye-side plane value, and a bound of how far normal . D in double may lie from
    // the long double one; its pixel box and polygon as in TFacePart.
    struct TFaceInDouble {
        double nx, ny, nz, eyeValue, slack;
        int32_t xmin, ymin, xmax, ymax;
        int32_t first, count;
        bool narrow;
    };
    struct TRayInDouble {
        double x, y, z;
    };
    // A face of a tile's list: its position in faces_ and a bound its depth along
    // every ray of the tile is not below (-infinity where none is known).
    struct TTileFace {
        double nearest;
        int32_t item;
        uint8_t x0, y0, x1, y1; // the face's box in the tile, counted from its corner
    };
    struct TObjectPart {
        int16_t index;
        int16_t kind; // 0 cylinder, 1 cone or frustum, 3 sphere part, 6 disc
        int16_t colour;
        TVec3 centre;
        TVec3 frame[3];
        Real r = 0, r2 = 0, H = 0, h0 = 0;
        // Constant along every ray of the frame (the rays start at the eye).
        Real x0 = 0, y0 = 0, z0 = 0, c = 0;
        bool whole = true;                     // a sphere without a cut
        TVec3 axis;                            // sphere: pole - centre
        Real capLimit = 0;                     // sphere: r2 |axis|^2
        Real eyeHeight = 0;                    // sphere: (O - centre) . axis
        TVec3 toCentre;                        // sphere and disc: centre - O
        Real normalLength = 0, planeValue = 0; // disc: |N|, N . (centre - O)
    };

    // The ray through the pixel (x, y) counted from the area's corner, inside the area:
    // origin + x step x + y step y, its two first terms and its last kept per column
    // and per row.
    TVec3 Direction(int32_t x, int32_t y) const {
        return columnRays_[static_cast<size_t>(x)] + rowRays_[static_cast<size_t>(y)];
    }
    // The hit of the ray through (x, y) (inside the area) with every depth in long
    // double: for the rays whose first pass cannot decide.
    TRayHit CastRayExactly(int32_t x, int32_t y, size_t tile) const;
    // CastRay for a pixel of tile `tile`.
    // With `covers` (RenderRow's scratch for the current part of the row), the polygon
    // tests come from its covers.
    TRayHit CastRayInTile(int32_t x, int32_t y, size_t tile, TRayScratch* covers = nullptr) const;
    // The face the plain loop would hit (-1: none) and its normal . D in double, told
    // by depths in double where their error bounds keep every comparison sure; false
    // when one is not.
    bool NearestFaceInDouble(int32_t x, int32_t y, size_t tile, int32_t& nearest, double& nearestNd,
                             TRayScratch* covers) const;
    // The ray parameter and brightness value of object o, false when it is not hit.
    bool HitObject(const TObjectPart& o, const TVec3& D, Real k, Real& t, Real& value) const;
    int TileOf(int32_t x, int32_t y) const;
    // A bound face f's depth along every ray of a tile is not below, given the rays
    // through the tile's four corner pixels.
    double NearestInTile(const TFacePart& f, const TVec3* corners) const;

    TVec3 observer_;
    TVec3 rayOrigin_, rayStepX_, rayStepY_;
    Real directionScale_ = 0;   // bounds the sum of |component| of every ray direction
    double directionSlack_ = 0; // bounds how far a direction in double lies from its long double
    std::vector<TVec3> columnRays_, rowRays_;
    std::vector<TRayInDouble> columnRaysInDouble_, rowRaysInDouble_;
    Real base_ = 50, gain_ = 50;
    double baseInDouble_ = 50, gainInDouble_ = 50;
    int16_t background_ = 0;
    bool monochrome_ = false;
    // Colour c at brightness b (0..100) at c * 101 + b.
    std::array<TColorRef, PaletteColorCount * 101> shades_{};
    int32_t left_ = 0, top_ = 0;
    int width_ = 0, height_ = 0;
    std::vector<TFacePart> faces_;
    std::vector<TFaceInDouble> facesInDouble_;
    std::vector<TPointPx> polygons_;
    std::vector<TObjectPart> objects_;
    // Tiles: the candidates of tile t are tileFaces_[faceStart_[t] .. faceStart_[t + 1])
    // (nearest first), objectItems_[objectStart_[t] .. objectStart_[t + 1]) (positions
    // in objects_, in index order).
    int tilesX_ = 0, tilesY_ = 0;
    std::vector<int32_t> faceStart_, objectStart_;
    std::vector<int32_t> faceItems_, objectItems_;
    std::vector<TTileFace> tileFaces_;
    std::vector<int32_t> fill_;
};

// Told on the calling thread while a picture is rendered, at most ten times a second:
// the rows done so far; true stops the rendering.
class TRayProgress {
public:
    virtual ~TRayProgress() = default;
    virtual bool Progress(int rowsDone, int rows) = 0;
};

// What one worker did in the last picture: its rows and the processor time its thread
// spent on them.
struct TRayWorkerLoad {
    int rows = 0;
    double cpuMs = 0;
};

// The worker threads a window keeps for ray tracing. Rows are handed out in order to
// whichever worker is free; each worker has its own scratch.
class TRayTracePool {
public:
    // 0: as many threads as the machine has.
    explicit TRayTracePool(int threads = 0);
    ~TRayTracePool();
    TRayTracePool(const TRayTracePool&) = delete;
    TRayTracePool& operator=(const TRayTracePool&) = delete;

    void SetThreadCount(int threads);
    int ThreadCount() const { return static_cast<int>(workers_.size()); }

    // The caster's picture into `pixels` (Width() x Height(), row by row). True when
    // every row was done; when stopped, finished rows stay and the rest is background.
    bool Render(const TRayCaster& caster, std::vector<TColorRef>& pixels, TRayProgress* progress) {
        return RenderBand(caster, 0, caster.Height(), pixels, progress);
    }
    // Rows `first` .. `first` + `count` - 1 of the picture (cut to the area) into
    // `pixels`, row `first` first: a large picture (a printed page) is cast band by
    // band into one small buffer. The progress counts the rows of the whole picture.
    bool RenderBand(const TRayCaster& caster, int first, int count, std::vector<TColorRef>& pixels,
                    TRayProgress* progress);
    // Worker by worker, what the last Render or RenderBand took (for measuring how
    // evenly the threads share a picture).
    const std::vector<TRayWorkerLoad>& LastLoad() const { return load_; }

private:
    void Start(int threads);
    void Stop();
    void Work(int worker);

    std::vector<std::thread> workers_;
    std::vector<TRayScratch> scratch_;
    std::vector<TRayWorkerLoad> load_;
    std::mutex mutex_;
    std::condition_variable wake_, finished_;
    // The job: changed only under the mutex while no worker runs it.
    const TRayCaster* caster_ = nullptr;
    TColorRef* pixels_ = nullptr;
    int firstRow_ = 0, rowCount_ = 0;
    std::vector<uint8_t> rowDone_;
    uint64_t generation_ = 0;
    int busy_ = 0;
    bool quit_ = false;
    std::atomic<int> nextRow_{0};
    std::atomic<int> rowsDone_{0};
    std::atomic<bool> stop_{false};
};

} // namespace kv
