/*
 * Builds solids, sphere objects and intersection circles as steps of the figure's history,
 * starting from texts typed in dialogs. The menu commands only open a dialog with starting texts;
 * when it is carried out, the table filled by RegisterDialogs sends its texts to the matching
 * operation. An operation turns labels and counts into the step's references, refuses what it can
 * before anything is reserved, opens a transaction, fills a step and hands it to RunStep. The
 * refreshes of view and dialogs come after a run that answered 0, because they read the figure the
 * step has changed. The host holds the figure and the history, so the module itself keeps no state
 * between calls.
 */
#include "solidview/commands/SolidDialogCommands.h"

#include <cmath>
#include <functional>
#include <optional>
#include <vector>

#include "engine/commands/CommandModule.h"
#include "engine/dialogs/DoUndoDlg.h"
#include "engine/exec/StepTransaction.h"
#include "engine/model/FigureModel.h"
#include "engine/model/History.h"
#include "engine/model/Lookups.h"
#include "engine/model/StepTypes.h"
#include "framework/Dialogs.h"
#include "kernel/Capacities.h"
#include "kernel/ConvexHull.h"
#include "kernel/LabelCode.h"
#include "kernel/Random.h"
#include "solidview/commands/CommandRoom.h"
#include "solidview/commands/ViewCommands.h"

namespace kv {

namespace {

// Length of the random offset, meant to be small beside a unit vector: it turns one by at most
// asin 0.05, about 2.9 degrees.
constexpr Real JitterSize = 0.05L;
// A step's text field holds 40 characters before its terminator.
constexpr size_t StepFieldChars = StepTextFieldBytes - 1;
// The entries the label lists of the hinge and the attached copy are parsed into.
constexpr int HingeListCapacity = 9;
// Capacities handed to ParseLabelList; the arrays that receive the lists are declared one entry
// larger.
constexpr int AttachSourceCapacity = 200;
constexpr int AttachTargetCapacity = 99;
// The attached copy's "remover": the target face is hidden under the copy.
constexpr int AttachHideFace = 1;
// BeginStep takes the first six references, 0 to 5, so this seventh one is assigned after the step
// exists.
constexpr int AttachHiddenFaceRef = 6;
// The random tetrahedron is the random pyramid on three sides, base choice 2.
constexpr const char* RandomTetrahedronSides = "3";
// Counted as the dialog's radio button, from 1; DoPrismPyramid subtracts 1, so the step stores 1.
constexpr int RandomTetrahedronBase = 2;

// Text that does not parse as an integer counts as 0, so an unreadable side count meets the same
// room check as a typed 0 and needs no code of its own.
int TypedInteger(const std::string& text) {
    const std::optional<int32_t> n = ParseIntegerField(text);
    return n ? *n : 0;
}

} // namespace

// --- window-free helpers ---------------------------------------------------------------

bool FindSurfacesOfKind(const TFigureModel& f, int k, int16_t kind, int16_t* out) {
    // The search ends as soon as k are found, so out never gets more than k entries. On false, the
    // entries found so far are already written and the rest of out is untouched.
    int found = 0;
    for (int i = 0; i <= f.LastSurface() && found < k; ++i)
        if (f.surfaces[i].inUse && f.surfaces[i].kind == kind) out[found++] = static_cast<int16_t>(i);
    return found == k;
}

// The offset is a unit direction scaled by JitterSize, so a unit v cannot be cancelled to zero
// before it is normalised. The latitude is drawn before the longitude; swapping the two draws
// would give other results from the same seed.
void JitterDirection(TVec3& v, TRandom& random) {
    // Maps a draw from 0..1 to a latitude from -pi/2 to pi/2: 0.5 gives 0 and 0.75 gives pi/4.
    const Real phi = (2 * random.Uniform(0, 1) - 1) * Pi80 / 2;
    const Real lambda = random.Uniform(0, 1) * 2 * Pi80;
    v = v + JitterSize * TVec3(cosl(phi) * cosl(lambda), cosl(phi) * sinl(lambda), sinl(phi));
    Vec3Normalize(v);
}

// Works through the figure's own selection, which stays changed afterwards, and hands the
// upper-cased text back to the caller.
bool SelectionHullVolume(TFigureModel& f, std::string& text, Real& volume) {
    text = UpperCaseCp1252(text);
    f.SelectLabels(text);
    std::vector<TVec3> points;
    // A selected point that is not defined has no usable coordinates and is passed over, so the
    // count tested below is of defined points only.
    for (int i = 0; i <= f.LastPoint(); ++i)
        if (f.selected[i] && f.defined[i]) points.push_back(f.points3[i]);
    // Fewer than four points enclose no volume; the caller's volume is left as it was.
    if (points.size() < 4) return false;
    // The hull's own tie-breaking draws come from a generator of their own, so that the
    // volume does not depend on what was drawn before.
    TRandom draws(1);
    // The hull takes its draws through the lambda from the local generator, so the window's own
    // random sequence does not advance when a volume is measured.
    ConvexHullVolume(points.data(), static_cast<int16_t>(points.size()), volume,
                     [&draws] { return draws.Next31(); });
    return true;
}

// Counts bytes, one per character in the single-byte code page: 40 pass and 41 fail. One text that
// is too long refuses the whole set.
bool FitsStepFields(std::initializer_list<std::string_view> texts) {
    for (const std::string_view t : texts)
        if (t.size() > StepFieldChars) return false;
    return true;
}

// --- the module ---------------------------------------------------------------------------

int16_t TSolidDialogCommands::RunStep(TStepTransaction& txn, bool first) {
    // The transaction belongs to the caller and must still be alive here. Callers touch the new
    // points or refresh the view only after a 0, since after any other code the step and what it
    // made are gone.
    return txn.RunAndCommit(TCommitPolicy::Quiet, first);
}

std::string TSolidDialogCommands::Label(int point) {
    std::string out;
    host_.Figure().LabelOf(point, out);
    return out;
}

int16_t TSolidDialogCommands::DoPointByXYZ(const std::string& x, const std::string& y, const std::string& z,
                                           const std::string& groupLabel, int b) {
    TFigureModel& f = host_.Figure();
    // Both refusals come before the transaction opens, so a full table or a formula that is too
    // long leaves history and figure untouched.
    if (const int16_t code = CheckCommandRoom(f, SolidCommandId::PointByXYZ)) return code;
    if (!FitsStepFields({x, y, z})) return CodeOutOfRange;
    int16_t group = 0;
    if (b == 2) {
        // A negative group marks a point whose formulas are evaluated again at every replay;
        // MovePointGroup also reads a negative group as the whole figure.
        group = -1;
    } else if (b == 3) {
        // A label that is not found leaves the group at 0, so the point is still made, but on its
        // own.
        const int16_t p = f.FindLabel(groupLabel);
        if (p >= 0) group = f.defs[p].group;
    }
    // The transaction is opened before the step is begun, so that a failing run also gives back
    // the step BeginStep reserved. The other operations keep the same order.
    TStepTransaction txn = host_.BeginSteps();
    TStep& step = host_.History().BeginStep(StepTypePointByCoordinates3D, {group, -1, -1, -1, -1, -1});
    step.SetTexts(x, y, z);
    if (const int16_t code = RunStep(txn, true)) return code;
    // After a successful run the last point is the one this step made; before the run the same
    // index would name an older point.
    f.attrs[f.LastPoint()].mark = PointMarkFilledDot;
    host_.FitViewToFigure();
    return 0;
}

int16_t TSolidDialogCommands::DoPointOnSphere(const std::array<std::string, 5>& t) {
    TFigureModel& f = host_.Figure();
    if (const int16_t code = CheckCommandRoom(f, SolidCommandId::LatLongPoint)) return code;
    if (!FitsStepFields({t[3], t[4]})) return CodeOutOfRange;
    // Labels are looked up but not tested here; an index for a missing label goes into the step,
    // and the code returned is the one its run gives.
    const int16_t centre = f.FindLabel(t[0]), pole = f.FindLabel(t[1]), zero = f.FindLabel(t[2]);
    TStepTransaction txn = host_.BeginSteps();
    // The step wants centre, zero point, pole, while the dialog's fields run centre, pole, zero
    // point. Storing them in field order would swap the pole with the point of longitude 0.
    TStep& step = host_.History().BeginStep(StepTypeLatLongPoint, {centre, zero, pole, -1, -1, -1});
    step.SetTexts(t[3], t[4], "");
    if (const int16_t code = RunStep(txn, false)) return code;
    TPointAttr& attr = f.attrs[f.LastPoint()];
    attr.labelShown = 1;
    attr.mark = PointMarkFilledDot;
    host_.StepShown();
    return 0;
}

int16_t TSolidDialogCommands::DoMeridian(const std::string& centre, const std::string& pole,
                                         const std::string& zero, const std::string& longitude) {
    TFigureModel& f = host_.Figure();
    if (const int16_t code = CheckCommandRoom(f, SolidCommandId::Meridian)) return code;
    if (!FitsStepFields({longitude})) return CodeOutOfRange;
    TStepTransaction txn = host_.BeginSteps();
    // The pole and the zero point change places here too, as in DoPointOnSphere, so both steps
    // read their references alike.
    TStep& step = host_.History().BeginStep(
        StepTypeMeridian, {f.FindLabel(centre), f.FindLabel(zero), f.FindLabel(pole), -1, -1, -1});
    step.SetTexts(longitude, "", "");
    if (const int16_t code = RunStep(txn, false)) return code;
    host_.StepShown();
    host_.RefreshObjectDialogs();
    return 0;
}

int16_t TSolidDialogCommands::DoLatitudeCircle(const std::string& centre, const std::string& pole,
                                               const std::string& latitude) {
    TFigureModel& f = host_.Figure();
    if (const int16_t code = CheckCommandRoom(f, SolidCommandId::LatitudeCircle)) return code;
    if (!FitsStepFields({latitude})) return CodeOutOfRange;
    TStepTransaction txn = host_.BeginSteps();
    // With no zero point needed, the pole stands in the second reference, not in the third as for
    // a meridian.
    TStep& step = host_.History().BeginStep(StepTypeLatitudeCircle,
                                            {f.FindLabel(centre), f.FindLabel(pole), -1, -1, -1, -1});
    step.SetTexts(latitude, "", "");
    if (const int16_t code = RunStep(txn, false)) return code;
    host_.StepShown();
    host_.RefreshObjectDialogs();
    return 0;
}

int16_t TSolidDialogCommands::DoGreatCircle(const std::string& centre, const std::string& a,
                                            const std::string& b, int option) {
    TFigureModel& f = host_.Figure();
    if (const int16_t code = CheckCommandRoom(f, SolidCommandId::GreatCircle)) return code;
    // No text goes into this step, so there is no field length to check; the option travels as a
    // reference.
    TStepTransaction txn = host_.BeginSteps();
    // -1 the smaller arc, 0 the larger, 1 the whole circle.
    host_.History().BeginStep(StepTypeGreatCircle, {f.FindLabel(centre), f.FindLabel(a), f.FindLabel(b),
                                                    static_cast<int16_t>(option - 2), -1, -1});
    if (const int16_t code = RunStep(txn, false)) return code;
    host_.StepShown();
    host_.RefreshObjectDialogs();
    return 0;
}

int16_t TSolidDialogCommands::DoPolarTiling(const std::string& levels, const std::string& sectors,
                                            const std::string& radius, int) {
    TFigureModel& f = host_.Figure();
    // Both counts are read before the room check, because the space a tiling needs depends on
    // them.
    const int m = TypedInteger(levels), n = TypedInteger(sectors);
    if (const int16_t code = CheckCommandRoom(f, SolidCommandId::PolarTiling, m, n)) return code;
    if (!FitsStepFields({radius})) return CodeOutOfRange;
    // The room check bounds m and n far below what the products need.
    const int points = (m - 1) * n + 2;
    TStepTransaction txn = host_.BeginSteps();
    TStep& step =
        host_.History().BeginStep(StepTypePolarTiling, {1, static_cast<int16_t>(m), static_cast<int16_t>(n),
                                                        0, 1, static_cast<int16_t>(points)});
    // The number of cells: 12 levels of 20 sectors give 240. The points are fewer, 11 inner
    // circles of 20 plus the two poles, 222 in all.
    step.reals[0] = static_cast<Real>(m) * n;
    step.SetTexts(radius, "", "");
    // Taken before the run, since LastPoint grows with it; the loop below then reaches the new
    // points alone and leaves the labels of older ones as they were.
    const int first = f.LastPoint() + 1;
    if (const int16_t code = RunStep(txn, true)) return code;
    // A tiling's points would bury the sphere in labels.
    for (int i = first; i <= f.LastPoint(); ++i) {
        f.attrs[i].labelShown = 0;
        f.attrs[i].mark = PointMarkNone;
    }
    host_.FitViewToFigure();
    host_.RefreshLinearDialog();
    return 0;
}

// One body serves both solids: pyramid chooses the command number for the room check and the step
// type, and the option counts only for a pyramid.
int16_t TSolidDialogCommands::DoRegularPrismPyramid(const std::string& sides, const std::string& edge,
                                                    const std::string& height, int pyramid, int option) {
    TFigureModel& f = host_.Figure();
    const int n = TypedInteger(sides);
    const int command = pyramid ? SolidCommandId::Pyramid : SolidCommandId::Prism;
    if (const int16_t code = CheckCommandRoom(f, command, n)) return code;
    if (!FitsStepFields({edge, height})) return CodeOutOfRange;
    TStepTransaction txn = host_.BeginSteps();
    TStep& step = host_.History().BeginStep(pyramid ? StepTypePyramid : StepTypePrism,
                                            {static_cast<int16_t>(n), -1, -1, -1, -1, -1});
    step.SetTexts(edge, height, "");
    // How the third text is read: option 1 leaves both marks unset and means the height, 2 sets
    // the variant for the lateral edge, 3 sets the second reference for the face height. At most
    // one mark is set.
    if (pyramid && option == 2) step.variant = 1;
    if (pyramid && option == 3) step.refs[1] = 1;
    if (const int16_t code = RunStep(txn, true)) return code;
    host_.RefreshLinearDialog();
    host_.FitViewToFigure();
    return 0;
}

int16_t TSolidDialogCommands::DoPrismPyramid(const std::string& sides, int option, int pyramid) {
    TFigureModel& f = host_.Figure();
    const int n = TypedInteger(sides);
    const int command = pyramid ? SolidCommandId::RandomPyramid : SolidCommandId::RandomPrism;
    if (const int16_t code = CheckCommandRoom(f, command, n)) return code;
    TStepTransaction txn = host_.BeginSteps();
    // Prism and pyramid share one step type and differ in the variant. The base choice is stored
    // from 0, so the radio buttons 1, 2, 3 become 0, 1, 2.
    TStep& step = host_.History().BeginStep(
        StepTypeRandomPrismOrPyramid,
        {static_cast<int16_t>(n), static_cast<int16_t>(option - 1), -1, -1, -1, -1});
    step.variant = pyramid ? 1 : 0;
    if (const int16_t code = RunStep(txn, true)) return code;
    host_.RefreshLinearDialog();
    host_.FitViewToFigure();
    return 0;
}

int16_t TSolidDialogCommands::DoAntiprism(const std::string& sides, const std::string& edge,
                                          const std::string& height) {
    TFigureModel& f = host_.Figure();
    const int n = TypedInteger(sides);
    if (const int16_t code = CheckCommandRoom(f, SolidCommandId::Antiprism, n)) return code;
    if (!FitsStepFields({edge, height})) return CodeOutOfRange;
    TStepTransaction txn = host_.BeginSteps();
    TStep& step = host_.History().BeginStep(StepTypeAntiprism, {static_cast<int16_t>(n), -1, -1, -1, -1, -1});
    step.SetTexts(edge, height, "");
    if (const int16_t code = RunStep(txn, true)) return code;
    host_.RefreshLinearDialog();
    host_.FitViewToFigure();
    return 0;
}

int16_t TSolidDialogCommands::DoHinge(const std::string& sides, const std::string& plane,
                                      const std::string& angle) {
    TFigureModel& f = host_.Figure();
    const int n = TypedInteger(sides);
    // The room code is kept, not returned at once: a side count out of range is reported first,
    // then a bad plane, and lack of room only when the plane is good.
    const int16_t room = CheckCommandRoom(f, SolidCommandId::Hinge, n);
    if (room == CodeOutOfRange) return room;
    int16_t p[HingeListCapacity + 1];
    const int16_t last = f.ParseLabelList(UpperCaseCp1252(plane), p, HingeListCapacity);
    // The parser answers the last index, so less than 2 means fewer than three entries. That test
    // must come first, because it keeps the others from reading entries that were not filled.
    if (last < 2 || !f.IsPointDefined(p[0]) || !f.IsPointDefined(p[1]) || !f.IsPointDefined(p[2]))
        return CodeNotFound;
    if (room) return room;
    if (!FitsStepFields({angle})) return CodeOutOfRange;
    TStepTransaction txn = host_.BeginSteps();
    TStep& step =
        host_.History().BeginStep(StepTypeDihedralAngle, {p[0], p[1], p[2], static_cast<int16_t>(n), -1, -1});
    step.SetTexts(angle, "", "");
    if (const int16_t code = RunStep(txn, true)) return code;
    host_.FitViewToFigure();
    host_.RefreshLinearDialog();
    return 0;
}

int16_t TSolidDialogCommands::DoAttach(const std::string& vertices, const std::string& source,
                                       const std::string& targets, int choice) {
    TFigureModel& f = host_.Figure();
    // A label list is cut to the step's field (the dialog takes no longer one); only a
    // formula, whose value a cut would change, is refused.
    const std::string selection = UpperCaseCp1252(vertices).substr(0, StepFieldChars);
    // Both lists are parsed once, before the first copy is made, so points added by earlier copies
    // cannot change which points the later targets mean.
    int16_t s[AttachSourceCapacity + 1];
    int16_t t[AttachTargetCapacity + 1];
    const int16_t sLast = f.ParseLabelList(UpperCaseCp1252(source), s, AttachSourceCapacity);
    const int16_t tLast = f.ParseLabelList(UpperCaseCp1252(targets), t, AttachTargetCapacity);
    const auto triple = [&f](const int16_t* list) {
        return f.IsPointDefined(list[0]) && f.IsPointDefined(list[1]) && f.IsPointDefined(list[2]);
    };
    // Checks the source triangle and the first target before anything is built; later targets are
    // checked as the loop reaches them.
    if (sLast < 2 || tLast < 2 || !triple(s) || !triple(t)) return CodeNotFound;
    int16_t code = 0;
    bool committed = false;
    // Each sublist names one target triangle: its first three points.
    for (int i = 0; i <= tLast;) {
        // Finds the end of the sublist starting at i. With A B C mark D E F, tLast is 6: the first
        // sublist is 0 to 2, i moves past the mark to 4, the second ends at 6 and i = 8 ends the
        // loop.
        int end = i;
        while (end <= tLast && t[end] != LabelListMark)
            ++end;
        // A sublist with fewer than three entries is passed over without a code; entries after the
        // third are ignored.
        if (end - i >= 3) {
            if (!triple(t + i)) {
                code = CodeNotFound;
                break;
            }
            // Each copy has a transaction of its own. If the third target fails, the first two
            // copies stay, the loop ends and the code of the third is returned.
            TStepTransaction txn = host_.BeginSteps();
            TStep& step =
                host_.History().BeginStep(StepTypeAttachCopy, {s[0], s[1], s[2], t[i], t[i + 1], t[i + 2]});
            // Stays -1 when the choice is to keep the target face; otherwise it is whatever the
            // lookup finds for the three target points.
            step.refs[AttachHiddenFaceRef] =
                choice == AttachHideFace ? FindFaceByVertices(f, t + i, 3) : int16_t{-1};
            step.SetTexts(selection, "", "");
            code = RunStep(txn, true);
            if (code) break;
            committed = true;
            host_.RefreshLinearDialog();
        }
        i = end + 1;
    }
    // Done once after the loop, and also when a later target failed, because the copies already
    // committed must be shown.
    if (committed) {
        host_.StepShown();
        host_.FitViewToFigure();
    }
    return code;
}

int16_t TSolidDialogCommands::AddSphereByCentre(const std::string& centre, const std::string& radius,
                                                const std::string& point, bool noPoint) {
    TFigureModel& f = host_.Figure();
    const int16_t c = f.FindLabel(centre);
    const int16_t e = noPoint ? int16_t{-1} : f.FindLabel(point);
    // Without a point on the sphere the step makes one above the centre.
    int16_t code = CheckCommandRoom(f, SolidCommandId::SphereByCentre, e < 0 ? 1 : 0);
    // Overrides a room code, so a missing centre is reported ahead of a full table. The radius
    // length is looked at only when neither applies.
    if (c < 0) code = CodeNotFound;
    if (!code && !FitsStepFields({radius})) code = CodeOutOfRange;
    if (!code) {
        TStepTransaction txn = host_.BeginSteps();
        // The third reference is 1 when the step has to make the point on the sphere itself,
        // matching the one extra point asked of the room check.
        TStep& step = host_.History().BeginStep(StepTypeSphere,
                                                {c, e, static_cast<int16_t>(e < 0 ? 1 : 0), -1, -1, -1});
        step.SetTexts(radius, "", "");
        code = RunStep(txn, false);
        if (!code) {
            host_.StepShown();
            host_.RefreshObjectDialogs();
        }
    }
    // Refusals from the checks and from the run meet here, so a positive code is shown exactly
    // once; a negative one is returned without a message.
    if (code > 0) host_.ShowCode(code);
    return code;
}

// Writes the coordinates directly, with no step and no transaction, then lets the replay bring
// dependent objects after them.
int16_t TSolidDialogCommands::MovePointGroup(int p, TVec3 x) {
    TFigureModel& f = host_.Figure();
    if (!f.IsPointDefined(p)) return CodeNotFound;
    const int16_t g = f.defs[p].group;
    // Taken before the loop, which moves p as well. With p going from (1,0,0) to (3,0,0) the shift
    // is (2,0,0), and a group member at (0,1,0) lands on (2,1,0).
    const TVec3 delta = x - f.points3[p];
    if (g == 0) {
        f.points3[p] = x;
    } else {
        // A negative group takes in every defined point whatever its own group; a positive one
        // takes only its members.
        for (int i = 0; i <= f.LastPoint(); ++i)
            if (f.defined[i] && (g < 0 || f.defs[i].group == g)) f.points3[i] = f.points3[i] + delta;
    }
    host_.ReplayMoved();
    return 0;
}

// --- the step builders --------------------------------------------------------------------------

int16_t TSolidDialogCommands::FinishBuilder(int16_t code) {
    // Positive codes are shown, 0 redraws the figure, and a negative code passes through silently.
    // The code comes back unchanged so that callers can still test it.
    if (code > 0)
        host_.ShowCode(code);
    else if (code == 0)
        host_.StepShown();
    return code;
}

bool TSolidDialogCommands::RunIntersection(TStepTransaction& txn) {
    // The step is shown before the view is fitted, so the fit already counts the new circle; a
    // refused step leaves the view where it was.
    const int16_t code = FinishBuilder(RunStep(txn, false));
    if (code == 0) host_.FitViewToFigure();
    return code == 0;
}

std::string TSolidDialogCommands::SurfaceLabels(int index, int n) {
    const TFigureModel& f = host_.Figure();
    std::string out;
    // The labels run together in one text, so this relies on LabelOf adding to out rather than
    // replacing it.
    for (int k = 0; k < n; ++k)
        f.LabelOf(f.surfaces[index].points[k], out);
    return out;
}

bool TSolidDialogCommands::IntersectSphereConeStep(int sphere, int other) {
    const TFigureModel& f = host_.Figure();
    // A bad index is refused before the surface records are read; FinishBuilder shows the code,
    // and comparing its answer with 0 turns the refusal into false.
    if (!f.IsSurfaceIndex(sphere) || !f.IsSurfaceIndex(other)) return FinishBuilder(CodeNotFound) == 0;
    const TSurfaceRec& s = f.surfaces[sphere];
    const TSurfaceRec& o = f.surfaces[other];
    const std::string second = "(" + SurfaceLabels(other, 2) + ";" + host_.FormatNumber(o.params[0]) + ")";
    TStepTransaction txn = host_.BeginSteps();
    // All six references are taken by points, two of the sphere and four of the other object, so
    // the kind goes into the seventh below.
    TStep& step =
        host_.History().BeginStep(StepTypeIntersectSphereCylinder, {s.points[0], s.points[1], o.points[0],
                                                                    o.points[1], o.points[2], o.points[3]});
    step.refs[6] = o.kind;
    // The second text is cut to the field instead of refused: the step's references already name
    // the object, unlike a typed formula that would change value.
    step.SetTexts(SurfaceLabels(sphere, 2), second.substr(0, StepFieldChars), "");
    return RunIntersection(txn);
}

bool TSolidDialogCommands::IntersectSphereDiscStep(int sphere, int disc) {
    const TFigureModel& f = host_.Figure();
    if (!f.IsSurfaceIndex(sphere) || !f.IsSurfaceIndex(disc)) return FinishBuilder(CodeNotFound) == 0;
    const TSurfaceRec& s = f.surfaces[sphere];
    const TSurfaceRec& d = f.surfaces[disc];
    const std::string second = "(" + SurfaceLabels(disc, 2) + ";" + host_.FormatNumber(d.params[0]) + ")";
    TStepTransaction txn = host_.BeginSteps();
    // A disc gives three points, so its kind fits in the sixth reference, not the seventh as for a
    // cylinder or cone.
    TStep& step =
        host_.History().BeginStep(StepTypeIntersectSphereDisc,
                                  {s.points[0], s.points[1], d.points[0], d.points[1], d.points[2], d.kind});
    step.reals[0] = s.params[1];
    step.SetTexts(SurfaceLabels(sphere, 2), second.substr(0, StepFieldChars), "");
    return RunIntersection(txn);
}

bool TSolidDialogCommands::IntersectSpheresStep(int a, int b) {
    const TFigureModel& f = host_.Figure();
    if (!f.IsSurfaceIndex(a) || !f.IsSurfaceIndex(b)) return FinishBuilder(CodeNotFound) == 0;
    const TSurfaceRec& sa = f.surfaces[a];
    const TSurfaceRec& sb = f.surfaces[b];
    TStepTransaction txn = host_.BeginSteps();
    TStep& step = host_.History().BeginStep(StepTypeIntersectSpheres,
                                            {sa.points[0], sa.points[1], sb.points[0], sb.points[1], -1, -1});
    // Each sphere's second parameter goes into the real with the same position as its points: a in
    // reals 0, b in reals 1.
    step.reals[0] = sa.params[1];
    step.reals[1] = sb.params[1];
    step.SetTexts(SurfaceLabels(a, 2), SurfaceLabels(b, 2), "");
    return RunIntersection(txn);
}

// --- the menu commands ---------------------------------------------------------------------

void TSolidDialogCommands::SphereLabels(std::string& centre, std::string& pole) {
    const TFigureModel& f = host_.Figure();
    for (int i = 0; i <= f.LastSurface(); ++i) {
        const TSurfaceRec& s = f.surfaces[i];
        // Hidden spheres are passed over, so the dialog proposes one the user can see. The lowest
        // index wins when several are shown.
        if (s.inUse && s.shown && s.kind == SurfaceKindSphere) {
            centre = Label(s.points[0]);
            pole = Label(s.points[1]);
            return;
        }
    }
    // With no sphere shown, the newest point is proposed as centre and the one before it as pole;
    // the enablers ask for at least two points, so both exist.
    centre = Label(f.LastPoint());
    pole = Label(f.LastPoint() - 1);
}

void TSolidDialogCommands::CmPrism() {
    // The texts stand in the order in which the dialog's row in RegisterDialogs reads them: sides,
    // edge, height. The closing true lets a second "do" with the same texts build another solid.
    host_.ShowDialog({"PRISM", DialogRegularPrism, StepTypePrism, {"7", "1.00", "2.00"}, true});
}

void TSolidDialogCommands::CmPyramid() {
    host_.ShowDialog({"PYRAM", DialogRegularPyramid, StepTypePyramid, {"7", "1.00", "2.00"}, true});
}

void TSolidDialogCommands::CmAntiprism() {
    host_.ShowDialog({"ANTIP", DialogAntiprism, StepTypeAntiprism, {"7", "1.00", "2.00"}, true});
}

void TSolidDialogCommands::CmRandomPrism() {
    host_.ShowDialog({"RNDPRI", DialogRandomPrism, StepTypeRandomPrismOrPyramid, {"7"}, true});
}

void TSolidDialogCommands::CmRandomPyramid() {
    host_.ShowDialog({"RNDPYR", DialogRandomPyramid, StepTypeRandomPrismOrPyramid, {"7"}, true});
}

void TSolidDialogCommands::CmPolarTiling() {
    host_.ShowDialog({"SPHPOLY", DialogPolarTiling, StepTypePolarTiling, {"12", "20", "1.0"}, true});
}

void TSolidDialogCommands::CmAttach() {
    TFigureModel& f = host_.Figure();
    std::string range, first;
    f.DefinedLabelRange(range);
    // Without three defined labels there is no triangle to propose, and the dialog is not opened.
    // The same three serve as source and as target until the user types others.
    if (!f.DefinedLabelsText(first, 3)) return;
    host_.ShowDialog({"GLUE3", DialogAttach3D, StepTypeAttachCopy, {range, first, first}});
}

void TSolidDialogCommands::CmHinge() {
    std::string first;
    // Returns before the draw below, so a command that opens no dialog takes nothing from the
    // window's generator.
    if (!host_.Figure().DefinedLabelsText(first, 3)) return;
    // A triangle, a square or a pentagon to start with.
    const int sides = 3 + static_cast<int>(host_.Random().Next31() % 3);
    host_.ShowDialog({"HINGE", DialogHinge, StepTypeDihedralAngle, {std::to_string(sides), first, "90.0"}});
}

void TSolidDialogCommands::CmLatLongPoint() {
    std::string centre, pole;
    SphereLabels(centre, pole);
    host_.ShowDialog(
        {"LATLONG", DialogPointOnSphere, StepTypeLatLongPoint, {centre, pole, Label(0), "43.0", "-71.0"}});
}

void TSolidDialogCommands::CmMeridian() {
    std::string centre, pole;
    SphereLabels(centre, pole);
    host_.ShowDialog({"MERI", DialogMeridian, StepTypeMeridian, {centre, pole, Label(0), "-71.0"}});
}

void TSolidDialogCommands::CmLatitudeCircle() {
    std::string centre, pole;
    SphereLabels(centre, pole);
    host_.ShowDialog({"LATI", DialogLatitudeCircle, StepTypeLatitudeCircle, {centre, pole, "43.0"}});
}

void TSolidDialogCommands::CmGreatCircle() {
    const int n = host_.Figure().LastPoint();
    // The three newest points, newest first. The enabler asks for three points, which keeps n - 2
    // from going below 0.
    host_.ShowDialog(
        {"GREAT", DialogGreatCircle, StepTypeGreatCircle, {Label(n), Label(n - 1), Label(n - 2)}});
}

int16_t TSolidDialogCommands::CmRandomTetrahedron() {
    // Runs the operation directly, so there is no dialog to show a refusal and the code has to be
    // shown here.
    const int16_t code = DoPrismPyramid(RandomTetrahedronSides, RandomTetrahedronBase, 1);
    if (code > 0) host_.ShowCode(code);
    return code;
}

// Each row unpacks the dialog's texts by position, so the order of a row's arguments must follow
// the fields of its dialog. The operations' codes go back to the dialog, which shows them.
void TSolidDialogCommands::RegisterDialogs(TDialogCommandTable& table, TModuleOf<TSolidDialogCommands> of) {
    TModuleDialogs<TSolidDialogCommands> d(table, of);
    // clang-format off
    using M = TSolidDialogCommands;
    using A = TDialogArgs;
    d.On(DialogPointByXYZ, [](M& m, const A& a) { return m.DoPointByXYZ(a.texts[0], a.texts[1], a.texts[2], a.texts[3], a.option); });
    // The plane's attach dialog, where a 3-D window answers it, copies onto no target.
    d.On(15, [](M& m, const A& a) { return m.DoAttach(a.texts[0], a.texts[1], std::string(), 1); });
    d.On(DialogAttach3D, [](M& m, const A& a) { return m.DoAttach(a.texts[0], a.texts[1], a.texts[2], a.option); });
    d.On(DialogHinge, [](M& m, const A& a) { return m.DoHinge(a.texts[0], a.texts[1], a.texts[2]); });
    d.On(DialogGreatCircle, [](M& m, const A& a) { return m.DoGreatCircle(a.texts[0], a.texts[1], a.texts[2], a.option); });
    d.On(DialogMeridian, [](M& m, const A& a) { return m.DoMeridian(a.texts[0], a.texts[1], a.texts[2], a.texts[3]); });
    d.On(DialogLatitudeCircle, [](M& m, const A& a) { return m.DoLatitudeCircle(a.texts[0], a.texts[1], a.texts[2]); });
    d.On(DialogPointOnSphere, [](M& m, const A& a) { return m.DoPointOnSphere(a.texts); });
    // Prism and pyramid rows call the same operation and differ in the flag, 0 or 1. The prism
    // passes option 0, which the operation ignores for a prism.
    d.On(DialogRegularPrism, [](M& m, const A& a) { return m.DoRegularPrismPyramid(a.texts[0], a.texts[1], a.texts[2], 0, 0); });
    d.On(DialogRegularPyramid, [](M& m, const A& a) { return m.DoRegularPrismPyramid(a.texts[0], a.texts[1], a.texts[2], 1, a.option); });
    d.On(DialogRandomPrism, [](M& m, const A& a) { return m.DoPrismPyramid(a.texts[0], a.option, 0); });
    d.On(DialogRandomPyramid, [](M& m, const A& a) { return m.DoPrismPyramid(a.texts[0], a.option, 1); });
    d.On(DialogAntiprism, [](M& m, const A& a) { return m.DoAntiprism(a.texts[0], a.texts[1], a.texts[2]); });
    d.On(DialogPolarTiling, [](M& m, const A& a) { return m.DoPolarTiling(a.texts[0], a.texts[1], a.texts[2], a.option); });
    // clang-format on
}

// Ties each menu number to its command, then adds enablers to those that need existing points or
// faces. The commands for free-standing solids get no enabler here.
void TSolidDialogCommands::Register(TCommandTable& table, TModuleOf<TSolidDialogCommands> of) {
    TModuleCommands<TSolidDialogCommands> m(table, of);
    m.On(SolidCommandId::Prism, &TSolidDialogCommands::CmPrism);
    m.On(SolidCommandId::Pyramid, &TSolidDialogCommands::CmPyramid);
    m.On(SolidCommandId::Antiprism, &TSolidDialogCommands::CmAntiprism);
    m.On(SolidCommandId::RandomPrism, &TSolidDialogCommands::CmRandomPrism);
    m.On(SolidCommandId::RandomPyramid, &TSolidDialogCommands::CmRandomPyramid);
    m.On(SolidCommandId::PolarTiling, &TSolidDialogCommands::CmPolarTiling);
    m.On(SolidCommandId::Attach, &TSolidDialogCommands::CmAttach);
    m.On(SolidCommandId::Hinge, &TSolidDialogCommands::CmHinge);
    m.On(SolidCommandId::LatLongPoint, &TSolidDialogCommands::CmLatLongPoint);
    m.On(SolidCommandId::Meridian, &TSolidDialogCommands::CmMeridian);
    m.On(SolidCommandId::LatitudeCircle, &TSolidDialogCommands::CmLatitudeCircle);
    m.On(SolidCommandId::GreatCircle, &TSolidDialogCommands::CmGreatCircle);
    m.On(SolidCommandId::RandomTetrahedron, &TSolidDialogCommands::CmRandomTetrahedron);
    // Points counted as the last index + 1; "at least two faces" as the last face index.
    const auto points = [&table, of](int id, int needed) {
        // The enabler runs long after this call, so it keeps its own copies of of and needed;
        // table is used by reference only while registering. For needed = 3 the last index must be
        // at least 2.
        table.Enabler(id, TCommandTable::TEnabler([of, needed](TCommandTarget& t, TCommandEnabler& ce) {
                          ce.Enable(of(t).host_.Figure().LastPoint() >= needed - 1);
                      }));
    };
    points(SolidCommandId::LatLongPoint, 3);
    points(SolidCommandId::Meridian, 3);
    points(SolidCommandId::LatitudeCircle, 2);
    points(SolidCommandId::GreatCircle, 3);
    table.Enabler(SolidCommandId::Attach,
                  TCommandTable::TEnabler([of](TCommandTarget& t, TCommandEnabler& ce) {
                      ce.Enable(of(t).host_.Figure().LastFace() > 0);
                  }));
    table.Enabler(SolidCommandId::Hinge,
                  TCommandTable::TEnabler([of](TCommandTarget& t, TCommandEnabler& ce) {
                      const TFigureModel& f = of(t).host_.Figure();
                      // Three points for the plane and at least one face, where the attached copy
                      // asks for two faces.
                      ce.Enable(f.LastPoint() >= 2 && f.LastFace() >= 0);
                  }));
}

} // namespace kv
