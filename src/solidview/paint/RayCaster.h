#pragma once
// The ray-traced picture of a 3-D window: one ray from the observer through each
// pixel of the drawing area finds the nearest opaque face or solid curved object and
// takes its palette colour at a brightness that follows the angle between ray and
// surface (the light sits at the eye). Nothing else is modelled.
//
// Prepare() does per frame what every ray shares: the faces' planes and pixel
// polygons, the curved objects' frames and squared radii, the ray direction as an
// affine function of the pixel, and 16 x 16 pixel tiles that list the faces and
// objects whose screen boxes reach them. It comes in steps that threads can share
// (TRayTracePool::PrepareAndRender does), with the same result. A tile lists its faces nearest first by a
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
#include <chrono>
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
    // Prepare() in steps: BeginPrepare() on one thread; then PrepareRays() and
    // PrepareFaces() over ranges that cover [0, FaceSlots()) once, on any threads; once
    // all of them are done PrepareBins() on one thread; then PrepareTileRow() for each
    // of the TileRows() rows of tiles, on any threads. A row of pixels can be rendered
    // once its row of tiles is done.
    void BeginPrepare(const TSolidViewContext& ctx);
    void PrepareRays();
    void PrepareFaces(const TSolidViewContext& ctx, int first, int end);
    void PrepareBins(const TSolidViewContext& ctx);
    void PrepareTileRow(int tileRow);
    int FaceSlots() const { return static_cast<int>(faces_.size()); }
    int TileRows() const { return tilesY_; }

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
    // Face f of the figure at faces_[f]; face -1 for one that takes no part (its box
    // is empty, so that no tile lists it).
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
    // Face f's pixel polygon from faces_[f].first, room for twice its corners (the
    // most a cut at the near plane can give).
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

// What one thread did in the last picture: its rows of pixels, the processor time it
// spent on the picture, the wall time of its pieces of the preparation, and how long
// after the picture's start it took its first piece of work.
struct TRayWorkerLoad {
    int rows = 0;
    double cpuMs = 0;
    double prepareMs = 0;
    double startMs = 0;
};

// The threads a window keeps for ray tracing, the calling thread one of them: it takes
// work as the others do, so that the picture starts at once, whenever the others wake.
// Pieces of work (ranges of faces, rows of tiles with their rows of pixels, rows of
// pixels) are handed out in order to whichever thread is free; each thread has its own
// scratch.
class TRayTracePool {
public:
    // `threads` in all, the calling thread among them (0: as many as the machine has).
    explicit TRayTracePool(int threads = 0);
    ~TRayTracePool();
    TRayTracePool(const TRayTracePool&) = delete;
    TRayTracePool& operator=(const TRayTracePool&) = delete;

    void SetThreadCount(int threads);
    int ThreadCount() const { return static_cast<int>(workers_.size()) + 1; }

    // The caster's picture into `pixels` (Width() x Height(), row by row). True when
    // every row was done; when stopped, finished rows stay and the rest is background.
    bool Render(const TRayCaster& caster, std::vector<TColorRef>& pixels, TRayProgress* progress) {
        return RenderBand(caster, 0, caster.Height(), pixels, progress);
    }
    // Rows `first` .. `first` + `count` - 1 of the picture (cut to the area) into
    // `pixels`, row `first` first: a large picture (a printed page) is cast band by
    // band into one small buffer. The progress counts the rows of the whole picture.
    bool RenderBand(const TRayCaster& caster, int first, int count, std::vector<TColorRef>& pixels,
                    TRayProgress* progress) {
        return Run(nullptr, caster, nullptr, first, count, pixels, progress);
    }
    // caster.Prepare(ctx), then RenderBand, the preparation shared among the threads
    // too. A stop leaves the caster prepared.
    bool PrepareAndRenderBand(TRayCaster& caster, const TSolidViewContext& ctx, int first, int count,
                              std::vector<TColorRef>& pixels, TRayProgress* progress) {
        return Run(&caster, caster, &ctx, first, count, pixels, progress);
    }
    bool PrepareAndRender(TRayCaster& caster, const TSolidViewContext& ctx, std::vector<TColorRef>& pixels,
                          TRayProgress* progress) {
        return PrepareAndRenderBand(caster, ctx, 0, INT32_MAX, pixels, progress);
    }
    // Thread by thread (the calling thread first), what the last picture took (for
    // measuring how evenly the threads share a picture).
    const std::vector<TRayWorkerLoad>& LastLoad() const { return load_; }
    // Of the last picture prepared with the pool: the wall time of the preparation's
    // steps that ran on one thread alone (the frame's beginning and the binning).
    double LastSerialPrepareMs() const { return serialMs_; }

private:
    using TClock = std::chrono::steady_clock;
    void Start(int threads);
    void Stop();
    void Work(int thread);
    bool Run(TRayCaster* preparing, const TRayCaster& caster, const TSolidViewContext* ctx, int first,
             int count, std::vector<TColorRef>& pixels, TRayProgress* progress);
    // Takes pieces of the current picture until none is left; thread 0 (the caller)
    // tells `progress`.
    void Share(int thread, TRayProgress* progress);

    std::vector<std::thread> workers_;
    std::vector<TRayScratch> scratch_;
    std::vector<TRayWorkerLoad> load_;
    double serialMs_ = 0;
    std::mutex mutex_;
    std::condition_variable wake_, finished_;
    // The job: changed only under the mutex while no other thread takes part in it.
    TRayCaster* preparing_ = nullptr; // with ctx_: the preparation is shared too
    const TSolidViewContext* ctx_ = nullptr;
    const TRayCaster* caster_ = nullptr;
    TColorRef* pixels_ = nullptr;
    int firstRow_ = 0, rowCount_ = 0;
    int firstJobs_ = 0; // the preparation's pieces before the binning
    // Rows of tiles groupFirst_ .. groupFirst_ + groups_ - 1, the band's rows by them.
    int groupFirst_ = 0, groups_ = 0;
    TClock::time_point start_{};
    std::vector<uint8_t> rowDone_;
    // tileRowReady_[g] == generation_: group g's row of tiles is ready in this picture;
    // groupNext_[g]: how many of its rows of pixels threads have taken.
    std::vector<uint64_t> tileRowReady_;
    std::vector<int32_t> groupNext_;
    uint64_t generation_ = 0;
    bool open_ = false; // a worker that wakes while the job is open takes part in it
    bool quit_ = false;
    bool stopped_ = false; // the progress said stop (the caller's own)
    TClock::time_point nextReport_{};
    std::atomic<int> joined_{0};
    std::atomic<int> nextFirstJob_{0}, firstJobsDone_{0};
    std::atomic<bool> binned_{false};
    std::atomic<int> nextGroup_{0};
    std::atomic<int> rowsDone_{0};
    std::atomic<bool> stop_{false};
};

} // namespace kv
