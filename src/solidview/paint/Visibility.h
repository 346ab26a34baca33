#pragma once
// Whether the observer sees a point of space, or a face or a curved object lies
// between them: every hidden-line decision of the 3-D view comes down to this test.
// The face test is an integer nonzero-winding test of the pixel against the face's
// stored screen polygon, inside the drawing area; a curved object answers with the
// solid model's sight tests. Nothing nearer to the eye than its near plane is seen,
// and a face that reaches past the near plane is cut there before it is projected.
//
// A frame that asks many questions builds a TVisibilityGrid first: the faces and the
// curved objects by the cells of the drawing area their screen boxes cover, so that a
// question tries only its own cell's; its answers are the plain loop's.

#include <cstdint>
#include <span>
#include <vector>

#include "solidview/paint/ViewContext.h"

namespace kv {

// --- the near plane ------------------------------------------------------------------------

// Whether p lies on the far side of the near plane (where it can be projected).
bool InFrontOfEye(const TCameraState& camera, TVec3 p);
// Cuts the segment AB to its part beyond the near plane; false (A, B unchanged) when
// nothing of it is there.
bool ClipToNearPlane(const TCameraState& camera, TVec3& a, TVec3& b);
// The closed polygon's part beyond the near plane (Sutherland-Hodgman on one plane):
// its corner count, at most n + 1, written to `out`.
int CutPolygonAtNearPlane(const TCameraState& camera, const TVec3* in, int n, TVec3* out);

// The pixel box (padded against rounding) of curved object k's enclosing box; false
// when a corner of that box is not beyond the near plane, so that its projection
// says nothing.
bool SurfacePixelBox(const TSolidViewContext& ctx, int k, TRect& box);

// --- the tests -------------------------------------------------------------------------------

// Integer nonzero-winding test of (x, y) against the closed polygon of n pixels.
bool PixelInPolygonNonzero(int32_t x, int32_t y, const TPoint* polygon, int n);

// Whether face f hides the point q (already moved towards the eye) whose pixel is
// (x, y): a shown, opaque face of at least three vertices with the eye and q
// strictly on opposite sides of its plane, whose screen polygon holds the pixel
// inside the drawing area.
bool FaceHidesPoint(const TSolidViewContext& ctx, int f, TVec3 q, int32_t x, int32_t y);
// Whether curved object k (a cylinder, frustum, cone, sphere part or disc in use and
// opaque) crosses the way from q to the eye.
bool SurfaceHidesPoint(const TSolidViewContext& ctx, int k, TVec3 q);
// Whether the observer sees p: always in display mode 2 when p is beyond the near
// plane, never when it is not.
bool IsPointVisible(const TSolidViewContext& ctx, TVec3 p);
// The same for a point the caller already found beyond the near plane: a curve's
// samples are sorted by that first and ask it only once.
bool IsPointBeyondNearPlaneVisible(const TSolidViewContext& ctx, TVec3 p);

// The visible flags of points 0..last point: all set in mode 2, and in mode 1 with
// labels visible in the dotted mode; otherwise each point's own answer.
void UpdateAllPointVisibility(const TSolidViewContext& ctx, TFigureModel& figure);

// --- the screen grid of one frame ------------------------------------------------------

class TVisibilityGrid {
public:
    // Sorts the faces and curved objects that can hide anything into the cells their
    // screen boxes cover; one whose box reaches behind or near the eye goes in every
    // cell. Valid while the figure, camera and view stay as they were.
    void Build(const TSolidViewContext& ctx);

    // The candidates for pixel (x, y); outside the drawing area no face, every object.
    std::span<const int16_t> FacesAt(int32_t x, int32_t y) const;
    std::span<const int16_t> SurfacesAt(int32_t x, int32_t y) const;

    int CellsX() const { return cellsX_; }
    int CellsY() const { return cellsY_; }

    // Whether the last Build was for what ctx shows now: the same camera, view and area,
    // and the faces, curved objects and their points as they stood then (by a
    // fingerprint of what Build read), so that a drawing can take the grid the points'
    // visible flags were judged with instead of building its own.
    bool BuiltFor(const TSolidViewContext& ctx) const;

    // IsPointVisible's answer for p in the dotted and painted modes off the unit sphere
    // (`inFront`: the caller found p beyond the near plane already). Each step is first
    // taken in double and goes to the extended arithmetic only where double cannot be
    // sure of the answer: the near plane, the pixel, the side of a face's plane, and a
    // ball about each curved object that the sight line misses.
    bool PointVisible(const TSolidViewContext& ctx, const TVec3& p, bool inFront) const;

    // The visible flags of points 0..last of the figure (within its tables), each
    // PointVisible's answer for a point not yet placed against the near plane.
    void UpdateVisible(const TSolidViewContext& ctx, TFigureModel& figure, int last) const;

    // The pixel ProjectToPixel gives p's step towards the eye, worked out in double;
    // false where the rounding is too close to call (or p is out of double's reach).
    bool FastPixel(const TVec3& p, int32_t& x, int32_t& y) const;

private:
    struct TPointQuery;
    bool Prepare(TPointQuery& query) const;
    // PointVisible up to the faces: not seen for sure (the near plane), seen (nothing can
    // hide anything), or its pixel (x, y) found for the cell's faces and objects to judge.
    enum { LocatedHidden = 0, LocatedSeen = 1, LocatedInCell = 2 };
    int Locate(const TSolidViewContext& ctx, TPointQuery& query, bool inFront, int32_t& x, int32_t& y) const;
    // A pixel's cell (-1 outside the grid's area) and its place in the cell, packed as the
    // cell boxes are.
    struct TCellPlace {
        int cell = -1;
        uint32_t place = 0;
    };
    TCellPlace PlaceOf(int32_t x, int32_t y) const;
    // Whether a face or curved object hides the located point.
    bool Hides(const TSolidViewContext& ctx, TPointQuery& query, int32_t x, int32_t y,
               const TCellPlace& at) const;
    // Asks the memory for the entries of a cell (none: -1) ahead of their use.
    void FetchCell(int cell) const;
    // Whether a point of depth t (within tBound of the extended one), or p, lies beyond
    // the near plane (1) or not (-1) for sure; 0 where the extended test must say.
    int DepthSide(double t, double tBound) const;
    int DepthSide(const TVec3& p) const;
    bool FastPixel(const TPointQuery& query, int32_t& x, int32_t& y) const;
    // Whether a face of the cell of (x, y), which lies in the area, hides the query's
    // step towards the eye: FaceHidesPoint's answers, from what Build kept of the faces.
    bool AnyFaceHides(const TSolidViewContext& ctx, TPointQuery& query, int32_t x, int32_t y,
                      const TCellPlace& at) const;
    std::span<const int16_t> SurfacesIn(int cell) const;
    bool MissesBall(TPointQuery& query, int k) const;

    // What one frame asks first of a face that can hide, two faces to a cache line: its
    // plane in double, its sign turned so that the eye's side is positive; NaN where
    // every question goes to the extended test.
    struct alignas(32) TFacePlane {
        double plane[4] = {};
    };
    // Its screen polygon (cut at the near plane where needed) in `pixels_`; under three
    // corners it hides nothing.
    struct TFacePolygon {
        int32_t first = 0, count = 0;
    };
    // Fills the plane and polygon of face f, its n vertices valid, from the stored pixels
    // or (when a vertex lies behind the near plane) its part beyond the near plane.
    void SightOfFace(const TSolidViewContext& ctx, int f, int n, bool behind, TFacePlane& plane,
                     TFacePolygon& polygon, TRect& box);
    void SetUpFastCamera(const TSolidViewContext& ctx);

    int CellOf(int32_t x, int32_t y) const;
    // Compressed rows: cell c's entries are items[start[c] .. start[c + 1]).
    struct TBins {
        std::vector<int32_t> start;
        std::vector<int16_t> items;
    };
    // A face polygon's box within one cell, from the cell's corner and cut to it, in a
    // word: x0 <= px <= x1 and y0 <= py <= y1 kept as the bytes x0, 255 - x1, y0 and
    // 255 - y1 from the lowest, so that one "at most" a byte against the place's px,
    // 255 - px, py and 255 - py tests all four sides. A box that misses the cell starts
    // at 255, beyond every place in a cell.
    // Bit j set where boxes[j] (j < n <= 32) holds the place; reads the rest of a group
    // of four past n.
    static uint32_t BoxesHolding(const uint32_t* boxes, int n, uint32_t place);
    // Sorts ids[i] into the cells boxes[i] covers; with polygon boxes, cellBoxes gets
    // polygonBoxes[i] cut to the cell beside each entry.
    void Fill(TBins& bins, const std::vector<int16_t>& ids, const std::vector<TRect>& boxes,
              const std::vector<TRect>* polygonBoxes, std::vector<uint32_t>* cellBoxes);

    // What a Build read, to tell whether a later context would build the same grid.
    struct TBuildKey {
        const TFigureModel* figure = nullptr;
        const TSolidModel* model = nullptr;
        TVec3 observer, view, right, up;
        Real d = 0, tolerance = 0;
        Real xmin = 0, xmax = 0, ymin = 0, ymax = 0;
        Real pixelsPerUnitX = 0, pixelsPerUnitY = 0;
        int32_t left = 0, top = 0, width = 0, height = 0;
        int lastFace = -1, lastSurface = -1, lastPoint = -1, points = 0;
        uint64_t fingerprint = 0;
        bool operator==(const TBuildKey&) const = default;
    };
    // The key without its fingerprint, which Fingerprint works out.
    static TBuildKey KeyOf(const TSolidViewContext& ctx);
    static uint64_t Fingerprint(const TSolidViewContext& ctx);
    TBuildKey key_;
    bool built_ = false;

    int32_t left_ = 0, top_ = 0, width_ = 0, height_ = 0;
    int32_t cellW_ = 1, cellH_ = 1;
    // Division of a 32-bit whole by a fixed d >= 2 as one multiplication by
    // m = ceil(2^64 / d): m n / 2^64 exceeds n / d by under n / 2^64 < 2^-32, less than
    // the 1/d that n / d's fraction stays short of a whole, so the whole part is exact.
    struct TDivider {
        uint64_t m = 0;
        void Set(uint32_t d) { m = UINT64_MAX / d + 1; }
        uint32_t operator()(uint32_t n) const {
            __extension__ using TWide = unsigned __int128;
            return static_cast<uint32_t>((static_cast<TWide>(m) * n) >> 64);
        }
    };
    TDivider byCellW_, byCellH_;
    // Cells of at most 255 pixels each way, whose places fit the cell boxes' bytes; in
    // larger ones every entry goes to the plane and polygon tests.
    bool cellBoxesUsable_ = true;
    int cellsX_ = 0, cellsY_ = 0;
    TBins faces_, surfaces_;
    std::vector<int16_t> allSurfaces_;
    std::vector<TFacePlane> planes_;     // by face
    std::vector<TFacePolygon> polygons_; // by face
    std::vector<Real> eyeValues_;        // by face: the eye's value on its plane

    // The camera and the view in double (usable: all of them within double's reach).
    struct TFastCamera {
        bool usable = false;
        double observer[3] = {}, view[3] = {}, right[3] = {}, up[3] = {};
        double d2 = 0, nearLimit = 0, tolerance = 0;
        double xmin = 0, pixelsPerUnitX = 0, left = 0, ymax = 0, pixelsPerUnitY = 0, top = 0;
    };
    TFastCamera camera_;
    // A ball about the part of a curved object that can hide, in double; `slack` widens
    // the margin of the test against it (a cone's apex height). None: radius < 0.
    struct TBall {
        double centre[3] = {};
        double radius = -1, slack = 0;
        // centre - eye, its squared length and its taxicab length
        double fromEye[3] = {};
        double eyeDistance2 = 0, eyeTaxicab = 0;
    };
    void BallOfSurface(const TSolidViewContext& ctx, int k, TBall& ball) const;
    std::vector<TBall> balls_;        // by curved object
    std::vector<uint32_t> cellBoxes_; // beside faces_.items, and a group of four more
    std::vector<TPoint> pixels_;
    // Scratch rows of Build, kept for the next frame.
    std::vector<int16_t> ids_;
    std::vector<TRect> boxes_;
    std::vector<TRect> faceBoxes_;
    std::vector<int8_t> vertexFront_; // by point: 1 beyond the near plane, -1 not, 0 not asked
    std::vector<int32_t> next_;
};

} // namespace kv
