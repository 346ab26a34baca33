#pragma once
// The 3-D view's dialog commands and step builders: what the shared construction
// dialog's "do" runs in the solid and spherical windows (a point by coordinates; a
// point, a meridian, a latitude circle and a great circle on a sphere; the polar tiling;
// the regular and random prisms and pyramids and the antiprism; the attached copy and
// the polygon hinged on an edge), the modeless dialogs the solid window opens for them,
// the sphere by centre and the move of a point group. Every step runs through one
// transaction: a step that fails is given back with everything it reserved, never
// committed. Each operation answers 0 or its code; the dialog commands leave showing
// it to the dialog, the others show it themselves.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/commands/CommandHost.h"
#include "engine/commands/CommandModule.h"
#include "engine/commands/DialogCommands.h"
#include "kernel/MessageCodes.h"
#include "kernel/Vec3.h"

namespace kv {

class TFigureModel;
class THistory;
class TRandom;
class TStepTransaction;
class TCommandEnabler;
class TCommandTable;
class TCommandTarget;

// The dialog types of the 3-D windows' dialogs (the rows of RegisterDialogs).
inline constexpr int16_t DialogAttach3D = 34;
inline constexpr int16_t DialogHinge = 35;
inline constexpr int16_t DialogGreatCircle = 44;
inline constexpr int16_t DialogMeridian = 45;
inline constexpr int16_t DialogLatitudeCircle = 46;
inline constexpr int16_t DialogPointOnSphere = 47;
inline constexpr int16_t DialogRegularPrism = 48;
inline constexpr int16_t DialogRegularPyramid = 49;
inline constexpr int16_t DialogRandomPrism = 50;
inline constexpr int16_t DialogRandomPyramid = 51;
inline constexpr int16_t DialogAntiprism = 52;
inline constexpr int16_t DialogPolarTiling = 53;

// Curved-object kinds the commands look for.
inline constexpr int16_t SurfaceKindCone = 2;
inline constexpr int16_t SurfaceKindSphere = 3;

// A modeless construction dialog as a command opens it.
struct TSolidDialogRequest {
    const char* resource = "";
    int16_t command = 0;
    int16_t undoType = 0;
    std::array<std::string, 5> texts;
    // A second "do" with unchanged texts builds again.
    bool repeat = false;
};

class TSolidDialogHost : public virtual TCommandHost {
public:
    // The window's seeded generator.
    virtual TRandom& Random() = 0;
    // After a commit: the scene (box, camera, every point projected) and the figure
    // layer follow the new step.
    virtual void StepShown() = 0;
    virtual void RefreshLinearDialog() = 0;
    virtual void ShowDialog(const TSolidDialogRequest& request) = 0;
    virtual std::string FormatNumber(Real value) = 0;
    // After points moved: the history replayed as a drag replays it, the scene redrawn
    // without refitting the view.
    virtual void ReplayMoved() = 0;
};

// --- window-free helpers ---------------------------------------------------------------
// The first k curved objects in use of the kind, in index order, into out (k entries);
// true when k were found.
bool FindSurfacesOfKind(const TFigureModel& figure, int k, int16_t kind, int16_t* out);
// v turned a little at random: 0.05 (cos f cos l, cos f sin l, sin f) added for a
// latitude f and longitude l drawn from the generator, then normalised.
void JitterDirection(TVec3& v, TRandom& random);
// The volume of the convex hull of the listed points (the text upper-cased, its labels
// selected): false with fewer than four selected points, else true with `volume`.
bool SelectionHullVolume(TFigureModel& figure, std::string& text, Real& volume);
// Whether every text fits a step's text field (40 characters): a longer formula would
// be cut there and change its value.
bool FitsStepFields(std::initializer_list<std::string_view> texts);

class TSolidDialogCommands {
public:
    explicit TSolidDialogCommands(TSolidDialogHost& host) : host_(host) {}

    // The solid window's menu commands that open the dialogs, with their enablers.
    static void Register(TCommandTable& table, TModuleOf<TSolidDialogCommands> of);
    // The dialog commands it answers, as rows of its kind's table.
    static void RegisterDialogs(TDialogCommandTable& table, TModuleOf<TSolidDialogCommands> of);

    // --- the dialog commands (texts t1..t5 in field order, b the radio button 1..3) ---
    // XYZINPUT: 116 with the point table full; b = 2 re-evaluates the formulas at every
    // replay, b = 3 puts the point in the group of the point named by t4, else group 0.
    int16_t DoPointByXYZ(const std::string& x, const std::string& y, const std::string& z,
                         const std::string& groupLabel, int b);
    // LATLONG: centre, north pole, point of longitude 0, latitude, longitude.
    int16_t DoPointOnSphere(const std::array<std::string, 5>& texts);
    // MERI: centre, north pole, point of longitude 0, longitude.
    int16_t DoMeridian(const std::string& centre, const std::string& pole, const std::string& zero,
                       const std::string& longitude);
    // LATI: centre, north pole, latitude.
    int16_t DoLatitudeCircle(const std::string& centre, const std::string& pole, const std::string& latitude);
    // GREAT: centre and two points on the sphere; b 1 "menor", 2 "maior", 3 "completo".
    int16_t DoGreatCircle(const std::string& centre, const std::string& a, const std::string& b, int option);
    // SPHPOLY: levels, sectors, radius; 17 for fewer than 2 levels or 3 sectors or
    // without room.
    int16_t DoPolarTiling(const std::string& levels, const std::string& sectors, const std::string& radius,
                          int option);
    // PRISM and PYRAM: sides (3..24), edge, height; the pyramid's third text is its
    // height (b = 1), lateral edge (2) or face height (3). 4 for a side count out of
    // range or without room.
    int16_t DoRegularPrismPyramid(const std::string& sides, const std::string& edge,
                                  const std::string& height, int pyramid, int option);
    // RNDPRI and RNDPYR: sides; the base regular (b = 1), inscribed (2) or convex (3).
    int16_t DoPrismPyramid(const std::string& sides, int option, int pyramid);
    // ANTIP: sides, edge, height.
    int16_t DoAntiprism(const std::string& sides, const std::string& edge, const std::string& height);
    // HINGE: sides (3..24, else 17), the three points of the face's plane (else 2), the
    // dihedral angle.
    int16_t DoHinge(const std::string& sides, const std::string& plane, const std::string& angle);
    // GLUE3: what is copied, the source triangle, the target triangles (one per
    // sublist); choice 1 hides the target face under each copy, 2 keeps it.
    int16_t DoAttach(const std::string& vertices, const std::string& source, const std::string& targets,
                     int choice);

    // --- the sphere dialog and the coordinates dialog ---
    // A sphere about the centre label with the radius text (noPoint) or through the
    // point label; the code shown and answered: 2 without a centre (before 4), 4
    // without room, 17 for a radius longer than its field, or the step's.
    int16_t AddSphereByCentre(const std::string& centre, const std::string& radius, const std::string& point,
                              bool noPoint);
    // Point p moves to x with its point group: alone for group 0, with every point of a
    // positive group, with the whole figure for a negative one. 2 (nothing replayed)
    // when p is not a defined point.
    int16_t MovePointGroup(int p, TVec3 x);

    // --- the step builders of the intersection dialog ---
    // Each runs its step at once; a step that fails is given back with what it made and
    // its code shown.
    // Steps 376, 388, 375: the circle where a sphere meets a cylinder, frustum or cone,
    // the plane of a disc, or another sphere; true when made.
    bool IntersectSphereConeStep(int sphere, int other);
    bool IntersectSphereDiscStep(int sphere, int disc);
    bool IntersectSpheresStep(int a, int b);

    // --- the menu commands ---
    void CmPrism();
    void CmPyramid();
    void CmAntiprism();
    void CmRandomPrism();
    void CmRandomPyramid();
    void CmPolarTiling();
    void CmAttach();
    void CmHinge();
    void CmLatLongPoint();
    void CmMeridian();
    void CmLatitudeCircle();
    void CmGreatCircle();
    // The random tetrahedron: the random pyramid's dialog command on a triangle
    // inscribed in a circle, without its dialog; 0, or the code shown.
    int16_t CmRandomTetrahedron();

private:
    // Runs the pending step (with the first-execution flag when `first`) and commits it
    // when it succeeds: 0, or its code with everything it made given back.
    int16_t RunStep(TStepTransaction& txn, bool first);
    // A builder's ending: the code shown when the step was refused, the figure redrawn
    // when it was made.
    int16_t FinishBuilder(int16_t code);
    // An intersection's ending: the view fitted to the new circle; true when made.
    bool RunIntersection(TStepTransaction& txn);
    // The labels of a curved object's first n defining points.
    std::string SurfaceLabels(int index, int n);
    // The centre and north pole of the first shown sphere, else of points N and N-1.
    void SphereLabels(std::string& centre, std::string& pole);
    std::string Label(int point);
    void EnableWithPoints(TCommandEnabler& ce, int points);

    TSolidDialogHost& host_;
};

} // namespace kv
