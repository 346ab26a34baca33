/*
 * Carries out the solid window's commands that create polyhedra, curved solids and special
 * spheres, and the face and object edits its dialogs ask for. A command typically checks the room
 * in the tables, asks for its values, checks what was typed, records a step in the history and
 * runs it; only then does the figure change. Formulas travel in the step as text, while points
 * travel as indices. A refusal is shown and returned as a code, a cancelled dialog returns
 * CodeCannotSave without a message, and 0 means success. After a success the open dialogs that
 * list the new objects are refreshed.
 */
#include "solidview/commands/ConstructionCommands.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <memory>
#include <optional>
#include <vector>

#include "engine/model/FigureModel.h"
#include "engine/model/History.h"
#include "engine/model/Lookups.h"
#include "engine/model/StepTypes.h"
#include "framework/Dialogs.h"
#include "kernel/Capacities.h"
#include "kernel/ConvexHull.h"
#include "kernel/LabelCode.h"
#include "kernel/StringIds.h"
#include "solid/exec/SolidExec.h"
#include "solidview/commands/CommandRoom.h"

namespace kv {

namespace {

namespace cmd = SolidCommandId;

// A formula longer than this would be cut by its step field and change its value.
constexpr size_t FormulaChars = StepTextFieldBytes - 1;
// The tetrahedron's six edge formulas share the step's text area.
constexpr size_t JoinedFormulaChars = StepTextMax;
// The one-line prompts hold at most this many characters; the hull's list more.
constexpr int LineFieldSize = 41;
constexpr int HullFieldSize = 256;
// Label lists of the sphere commands: at most 99 entries.
constexpr int SphereListEntries = 99;
// Margin of the vertex-type bounds.
constexpr Real VertexTypeMargin = static_cast<Real>(1e-13);

// Strings of the one-line prompts.
constexpr int StringCircumsphere = 723; // "esfera circunscrita ao tetraedro"
constexpr int StringInsphere = 724;     // "esfera inscrita no tetraedro"
constexpr int StringNewDisc = 725;
constexpr int StringNewSphere = 726;
constexpr int StringNewHemisphere = 727;

constexpr int16_t SurfaceKindCone = 2;

// Counts bytes. Callers refuse a text that is too long, since a cut formula could still be valid
// and give another value.
bool FitsField(const std::string& text, size_t chars = FormulaChars) {
    return text.size() <= chars;
}

// An index that is no point gives an empty text, so a dialog's default can be asked for even in a
// figure with too few points.
std::string LabelOrEmpty(const TFigureModel& f, int point) {
    std::string label;
    if (f.IsPointIndex(point)) f.LabelOf(point, label);
    return label;
}

// The cast to unsigned char is needed: toupper is undefined for the negative values an accented
// letter can have in a signed char.
std::string Upper(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// A text that is no integer counts as 0, which the callers' lower bounds then refuse.
int IntegerOf(const std::string& text) {
    const std::optional<int32_t> v = ParseIntegerField(text);
    return v ? *v : 0;
}

// How each curved solid asks and builds. Fields name what the dialog holds in order:
// 'r'/'h'/'R' formulas with their defaults, 'a' the label of point N - 1, 'b' that of
// point N. The one-line ones ask through ONEINPUT with a caption string.
struct TCurvedRow {
    int command;
    const char* resource; // null: the one-line prompt
    int caption;
    const char* fields; // 'a', 'b', or 'f' for a formula
    // Runs parallel to `fields`; the entries beside 'a' and 'b' stay unused, as labels are
    // suggested from the figure.
    const char* defaults[4];
    int16_t type;
    int16_t shape; // reference 0 of the cylinder step, -1 for none
    // Also decides, in CurvedSolid, whether the view is fitted after the step.
    bool axis;     // placed on the typed points (N > 0 needed)
    bool first;    // the first-execution flag
    bool check;    // "aresta lateral"
};

// Register makes a menu command of each row, so a new solid needs its row here and one in the room
// table; without the latter the room check passes and the point count put in the step is 0.
// CurvedSolid has space for four fields, of which at most two labels and three formulas. A row
// without a resource must have the single field "f", since the one-line prompt fills only the
// first text.
constexpr TCurvedRow CurvedRows[] = {
    {cmd::UnitCylinder, "CYLI", 0, "ff", {"1.00", "2.00"}, StepTypeCylinder, 0, false, true, false},
    {cmd::Cylinder, "CYLIN", 0, "afb", {"", "3.00", ""}, StepTypeCylinder, 0, true, false, false},
    {cmd::UnitFrustum, "FRUS", 0, "fff", {"2.00", "3.00", "1.00"}, StepTypeCylinder, 1, false, true, false},
    {cmd::Frustum, "FRUST", 0, "afbf", {"", "1.00", "", "2.00"}, StepTypeCylinder, 1, true, false, false},
    {cmd::UnitCone, "CONE", 0, "ff", {"1.00", "2.00"}, StepTypeCylinder, 2, false, true, true},
    {cmd::Cone, "CONEY", 0, "afb", {"", "2.00", ""}, StepTypeCylinder, 2, true, false, false},
    {cmd::Disc, "DISK", 0, "afb", {"", "1.00", ""}, StepTypeDisc, -1, true, true, false},
    {cmd::UnitDisc, nullptr, StringNewDisc, "f", {"1.00"}, StepTypeDisc, -1, false, true, false},
    {cmd::SphericalSegment,
     "SPHSEG",
     0,
     "abf",
     {"", "", "0.5"},
     StepTypeSphericalSegment,
     -1,
     true,
     false,
     false},
    {cmd::UnitSphere, nullptr, StringNewSphere, "f", {"1.00"}, StepTypeSphere, -1, false, true, false},
    {cmd::UnitHemisphere,
     nullptr,
     StringNewHemisphere,
     "f",
     {"1.0"},
     StepTypeHemisphere,
     -1,
     false,
     true,
     false},
};

const TCurvedRow* FindCurvedRow(int command) {
    for (const TCurvedRow& row : CurvedRows)
        if (row.command == command) return &row;
    return nullptr;
}

} // namespace

// Radius of the circle through the neighbours of a vertex, for edges of length 1. Two neighbours
// on the same p-gon lie 2 cos(pi/p) apart, so these chords are the sides of a polygon inscribed in
// that circle.
Real VertexFigureRadius(int n, const int* p) {
    if (n == 5) {
        // With five faces the caller's angle test leaves only 3,3,3,3 with a fifth face of 3, 4 or
        // 5 sides, so the sum 15, 16 or 17 tells them apart. Five triangles give a regular
        // pentagon of side 1, radius 0.5 / sin 36° = 0.8507.
        const int sum = p[0] + p[1] + p[2] + p[3] + p[4];
        if (sum == 15) return static_cast<Real>(0.5) / sinl(Pi80 / 5);
        if (sum == 16) return static_cast<Real>(0.9281913779855716L);
        return static_cast<Real>(0.9727328505655959L);
    }
    // With three faces the fourth side stays 0 and the formula for a quadrilateral becomes that
    // for a triangle.
    Real c[4] = {};
    for (int i = 0; i < n && i < 4; ++i)
        c[i] = 2 * cosl(Pi80 / p[i]);
    const Real sum = c[0] + c[1] + c[2] + c[3];
    const Real d = (sum - 2 * c[0]) * (sum - 2 * c[1]) * (sum - 2 * c[2]) * (sum - 2 * c[3]);
    // Sides that do not close into a polygon make d zero or negative; this keeps the division and
    // the root below valid.
    if (d < VertexTypeMargin) return 1;
    // Circumradius of a cyclic quadrilateral. For a cube's corner 4,4,4 the three sides are
    // 1.4142, the product above the line is 8 and d is 12, giving 0.8165.
    return sqrtl((c[0] * c[1] + c[2] * c[3]) * (c[0] * c[2] + c[1] * c[3]) * (c[0] * c[3] + c[1] * c[2]) / d);
}

// Register uses this to enable menu items; a command not named here asks for no points.
int TConstructionCommands::PointsNeeded(int command) {
    switch (command) {
    case cmd::ConvexHull:
    case cmd::Circumsphere:
    case cmd::Insphere:
        return 4;
    case cmd::DandelinSphere:
        return 6;
    case cmd::SphereInCone:
    case cmd::Cylinder:
    case cmd::Frustum:
    case cmd::Cone:
    case cmd::Disc:
    case cmd::SphericalSegment:
        return 2;
    default:
        return 0;
    }
}

// Returns the code it shows, so that a caller can refuse in one statement. It is meant for
// refusals made before a step is begun, as it does not touch the history.
int16_t TConstructionCommands::Refuse(int16_t code) {
    host_.ShowCode(code);
    return code;
}

// Runs what the caller has just put in the history, so BeginStep and the filling of the step must
// come first. The menu is updated after a failure too.
int16_t TConstructionCommands::Run(bool first, TCommitPolicy policy) {
    const int16_t code = host_.BeginSteps().RunAndCommit(policy, first);
    host_.UpdateMenu(1);
    return code;
}

// --- polyhedra ------------------------------------------------------------------------------

int16_t TConstructionCommands::Box() {
    // Checked before the dialog opens, so nobody fills in values for a box the tables cannot hold.
    if (const int16_t code = CheckCommandRoom(host_.Figure(), cmd::Box)) return Refuse(code);
    std::string texts[3] = {"3.0", "2.0", "6.0"};
    if (!host_.AskFields("BLOCK", texts, 0, nullptr)) return CodeCannotSave;
    for (const std::string& t : texts)
        if (!FitsField(t)) return Refuse(CodeOutOfRange);
    host_.History().BeginStep(StepTypeBox).SetTexts(texts[0], texts[1], texts[2]);
    const int16_t code = Run(true, TCommitPolicy::FitView);
    if (code == 0) host_.RefreshLinearDialog();
    return code;
}

int16_t TConstructionCommands::Tetrahedron() {
    if (const int16_t code = CheckCommandRoom(host_.Figure(), cmd::Tetrahedron)) return Refuse(code);
    std::string texts[6] = {"1.0", "1.0", "1.0", "1.0", "1.0", "1.0"};
    if (!host_.AskFields("GENTET", texts, 0, nullptr)) return CodeCannotSave;
    // The six defaults of "1.0" make 24 characters, commas included; the limit applies to this
    // joined text and not to each formula.
    std::string joined;
    // Each formula ends at its comma, the last one too.
    for (const std::string& t : texts)
        joined += t + ",";
    // Six formulas cut at the end of the area would change the last ones.
    if (!FitsField(joined, JoinedFormulaChars)) return Refuse(CodeOutOfRange);
    host_.History().BeginStep(StepTypeTetrahedron).SetText(joined);
    const int16_t code = Run(true, TCommitPolicy::FitView);
    if (code == 0) host_.RefreshLinearDialog();
    return code;
}

int16_t TConstructionCommands::ConvexHull() {
    std::string text;
    // With no default list to offer, the command ends quietly: no prompt, no message and code 0.
    if (!host_.Figure().DefinedLabelsText(text, 4)) return 0;
    if (!host_.AskLine(StringVolume, StringVertices, text, HullFieldSize)) return CodeCannotSave;
    return HullOf(text);
}

int16_t TConstructionCommands::HullOf(const std::string& labels) {
    TFigureModel& f = host_.Figure();
    // Selection is a mark per point, so a label typed twice still gives one vertex. It also means
    // the command replaces or extends the figure's current selection marks.
    f.SelectLabels(Upper(labels));
    std::vector<int16_t> chosen;
    for (int i = 0; i <= f.LastPoint(); ++i)
        if (f.selected[i] && f.IsPointDefined(i)) chosen.push_back(static_cast<int16_t>(i));
    if (chosen.size() < 4) return Refuse(CodeTooFewVertices);
    // Runs parallel to `chosen`: the hull answers with positions in this array, which are turned
    // back into point indices below.
    std::vector<TVec3> at;
    for (const int16_t p : chosen)
        at.push_back(f.points3[p]);
    int16_t count = 0;
    const std::unique_ptr<TFaceRec[]> hull = ConvexHull3D(at.data(), static_cast<int16_t>(at.size()), count,
                                                          [this] { return host_.RandomValue(); });
    // Points on one plane bound no solid: their two faces would be one polygon twice.
    Real volume = 0;
    ConvexHullVolume(at.data(), static_cast<int16_t>(at.size()), volume,
                     [this] { return host_.RandomValue(); });
    // Written as a negated comparison so that a volume that is not a number is refused as well.
    if (!hull || count <= 0 || !(volume > 0)) return Refuse(CodeInconsistent);

    // The faces the figure lacks, as point indices, from the last to the first.
    std::vector<TFaceRec> fresh;
    for (int k = count - 1; k >= 0; --k) {
        TFaceRec face;
        int16_t v[MaxFaceVertices];
        const int n = std::min<int>(hull[k].count, MaxFaceVertices);
        for (int i = 0; i < n; ++i)
            v[i] = chosen[static_cast<size_t>(hull[k].vertices[i])];
        face.SetVertices(n, v);
        if (FindEqualFace(f, face, f.LastPoint(), f.LastFace()) < 0) fresh.push_back(face);
    }
    // All faces of the hull are already in the figure.
    if (fresh.empty()) return Refuse(CodeNothingToDo);
    // Asks for room for the missing faces together, before the first step: a hull of 6 faces with
    // 2 already present needs room for 4.
    if (const int16_t code = CheckCommandRoom(f, cmd::ConvexHull, static_cast<int64_t>(fresh.size())))
        return Refuse(code);
    int16_t code = 0;
    for (const TFaceRec& face : fresh) {
        TStep& step = host_.History().BeginStep(StepTypeAddOrDeleteFace);
        // Variant 1 adds a face. The vertices fill the references from the front and their count
        // takes the last one, the layout AddOrDeleteFace uses too.
        step.variant = 1;
        std::string text;
        for (int i = 0; i < face.count; ++i) {
            step.refs[i] = face.vertices[i];
            f.AppendLabel(text, face.vertices[i]);
        }
        step.refs[StepRefCount - 1] = face.count;
        // Only the list of labels may be cut here; the references above hold the whole face.
        step.SetText(text.substr(0, FormulaChars));
        // A face the executor refuses is not kept: it would fail at every replay.
        if ((code = Run(true, TCommitPolicy::Redraw)) != 0) break;
    }
    // Reached after a failure as well, because the faces added before it stay in the figure.
    host_.FigureChanged();
    return code;
}

int16_t TConstructionCommands::VertexTypeSolid() {
    std::string faces = "5", sizes[5] = {"3", "3", "3", "3", "3"}, length = "1.00";
    std::string texts[7] = {faces, sizes[0], sizes[1], sizes[2], sizes[3], sizes[4], length};
    if (!host_.AskFields("ONEV", texts, 6, nullptr)) return CodeCannotSave;
    for (size_t i = 0; i < 5; ++i)
        sizes[i] = texts[i + 1];
    // The texts follow the dialog's order: number of faces, the five sizes, edge length. The
    // defaults describe five triangles about a vertex.
    return VertexTypeSolid(texts[0], sizes, texts[6]);
}

int16_t TConstructionCommands::VertexTypeSolid(const std::string& facesText,
                                               const std::string (&sizesText)[5], const std::string& length) {
    // The number of faces is not bounded yet, so the loops up to the checks also stop at the five
    // sizes there are. The first fault found is kept in `code` and later tests are skipped, except
    // the one for room.
    const int n = IntegerOf(facesText);
    int p[5] = {};
    for (int i = 0; i < 5; ++i)
        p[i] = IntegerOf(sizesText[i]);
    int16_t code = 0;
    if (n < 3 || n > 5) code = CodeOutOfRange;
    for (int i = 0; i < n && i < 5 && !code; ++i)
        if (p[i] < 3 || p[i] > 24) code = CodeOutOfRange;
    int largest = 0;
    int64_t total = 0;
    for (int i = 0; i < n && i < 5; ++i)
        total += p[i];
    if (!code) {
        Real s = 0;
        for (int i = 0; i < n; ++i) {
            s += static_cast<Real>(1) / p[i];
            // The strict comparison keeps the first of equal sizes.
            if (p[i] > p[largest]) largest = i;
        }
        // The angles about the vertex must leave room for a solid and close it.
        const Real half = static_cast<Real>(n) / 2;
        // A regular p-gon has the angle pi(1 - 2/p). The first test demands that the angles sum to
        // less than a full turn, the second that the largest is less than the others together. For
        // 4,4,4 s is 0.75, and 1.75 lies between 1.5 and 2; for 6,6,6 s is 0.5, and 1.5 is refused
        // because the hexagons lie flat.
        if (s + 1 < half + VertexTypeMargin ||
            s + 1 + VertexTypeMargin > half + static_cast<Real>(2) / p[largest])
            code = CodeInconsistent;
    }
    // Points of the faces about one vertex: the vertex itself, and the others with each neighbour
    // shared by two faces counted once. For 4,4,4 that is 12 - 6 + 1 = 7, a cube without its far
    // corner.
    const int64_t k = total - 2 * n + 1;
    // No room outweighs every other refusal.
    if (n >= 3 && n <= 5) {
        if (const int16_t room = CheckCommandRoom(host_.Figure(), cmd::VertexType, k, n)) code = room;
    }
    if (!code && !FitsField(length)) code = CodeOutOfRange;
    if (code) return Refuse(code);
    TStep& step = host_.History().BeginStep(StepTypeVertexTypeSolid);
    step.refs[0] = static_cast<int16_t>(n);
    int ordered[5] = {};
    for (int i = 0; i < n; ++i) {
        // Turns the cycle so that the largest face comes last, keeping the order of the faces
        // about the vertex. Sizes 8,8,3 have their largest at 0 and become 8,3,8.
        ordered[i] = p[(largest + 1 + i) % n];
        step.refs[i + 1] = static_cast<int16_t>(ordered[i]);
    }
    step.refs[10] = static_cast<int16_t>(k);
    // This radius is for edges of length 1; the real length goes along as a formula in the step's
    // text.
    step.reals[0] = VertexFigureRadius(n, ordered);
    step.SetTexts(length, "", "");
    const int16_t result = Run(true, TCommitPolicy::FitView);
    if (result == 0) host_.RefreshLinearDialog();
    return result;
}

int16_t TConstructionCommands::SpheresStacked(int kind) {
    std::string texts[2] = {"3", "1.00"};
    if (!host_.AskFields("SPHLATT", texts, 1, nullptr)) return CodeCannotSave;
    return SpheresStacked(kind, texts[0], texts[1]);
}

int16_t TConstructionCommands::SpheresStacked(int kind, const std::string& layers,
                                              const std::string& radius) {
    const int64_t h = IntegerOf(layers);
    // `kind` runs from 0 to 2 and is added to both the command and the step type, so the three
    // numbers of each must stay consecutive and in the same order.
    const int command = cmd::SquarePyramidOfSpheres + kind;
    int16_t code = CheckCommandRoom(host_.Figure(), command, h);
    // The room is judged first, so a count too large is reported as such; a single layer, zero or
    // a negative count gets this code.
    if (!code && h <= 1) code = CodeNothingToDo;
    if (!code && !FitsField(radius)) code = CodeOutOfRange;
    if (code) return Refuse(code);
    TRoomNeed need;
    // Three layers of the square pyramid are 9 + 4 + 1 = 14 spheres, so the step gets 28 points
    // and 14 surfaces. The room check above has already passed, so both counts fit the step's
    // 16-bit references.
    CommandRoomNeed(command, h, 0, need);
    TStep& step = host_.History().BeginStep(
        static_cast<int16_t>(StepTypeSquarePyramidOfSpheres + kind),
        {static_cast<int16_t>(h), static_cast<int16_t>(need.points), static_cast<int16_t>(need.surfaces)});
    step.SetTexts(radius, "", "");
    const int16_t result = Run(true, TCommitPolicy::FitView);
    if (result == 0) host_.RefreshObjectDialogs();
    return result;
}

// --- curved solids ------------------------------------------------------------------------

int16_t TConstructionCommands::CurvedSolid(int command) {
    // All curved solids share this path, steered by their row: suggest values, ask, sort the
    // answers into labels and formulas, then fill the step in the layout its type has.
    const TCurvedRow* row = FindCurvedRow(command);
    if (!row) return 0;
    TFigureModel& f = host_.Figure();
    int16_t code = CheckCommandRoom(f, command);
    // Indices start at 0, so a last point of 1 means the two points an axis needs.
    if (!code && row->axis && f.LastPoint() < 1) code = CodeNotFound;
    if (code) return Refuse(code);

    const size_t n = std::char_traits<char>::length(row->fields);
    std::string texts[4];
    for (size_t i = 0; i < n; ++i) {
        const char kind = row->fields[i];
        // The last two points of the figure are suggested as the ends of the axis.
        texts[i] = kind == 'a'   ? LabelOrEmpty(f, f.LastPoint() - 1)
                   : kind == 'b' ? LabelOrEmpty(f, f.LastPoint())
                                 : row->defaults[i];
    }
    // Stays false unless the row offers the check box, and ends up as the variant of the cylinder
    // step.
    bool slant = false;
    const bool asked = row->resource ? host_.AskFields(row->resource, std::span<std::string>(texts, n), 0,
                                                       row->check ? &slant : nullptr)
                                     : host_.AskLine(row->caption, StringRadiusWord, texts[0], LineFieldSize);
    if (!asked) return CodeCannotSave;

    // -1 marks an end with no typed point, as for a unit solid.
    int16_t ends[2] = {-1, -1};
    std::string formulas[3];
    int nextEnd = 0, nextFormula = 0;
    // Splits the answers by kind, keeping their order: a frustum's "afbf" filled with A, 1.00, B,
    // 2.00 gives the ends A and B and the formulas 1.00 and 2.00.
    for (size_t i = 0; i < n; ++i) {
        if (row->fields[i] == 'f') {
            if (!FitsField(texts[i])) return Refuse(CodeOutOfRange);
            formulas[nextFormula++] = texts[i];
        } else {
            ends[nextEnd++] = f.FindLabel(texts[i]);
        }
    }
    TStep* step = nullptr;
    if (row->type == StepTypeCylinder) {
        // What the step makes besides its curved objects: the rim points, and the axis
        // of a unit solid.
        TRoomNeed need;
        // The room table is the source of the point count: 4 for a unit cylinder, 2 for one on
        // typed points.
        CommandRoomNeed(command, 0, 0, need);
        step = &host_.History().BeginStep(StepTypeCylinder,
                                          {row->shape, ends[0], ends[1], static_cast<int16_t>(need.points)});
        // A frustum on two centres keeps its second radius in the third field.
        if (command == cmd::Frustum)
            step->SetTexts(formulas[0], "", formulas[1]);
        else
            step->SetTexts(formulas[0], formulas[1], formulas[2]);
        step->variant = slant ? 1 : 0;
    } else if (row->type == StepTypeDisc || row->type == StepTypeSphere) {
        TRoomNeed need;
        CommandRoomNeed(command, 0, 0, need);
        step = &host_.History().BeginStep(row->type, {ends[0], ends[1], static_cast<int16_t>(need.points)});
        step->SetTexts(formulas[0], "", "");
    } else {
        // Spherical segments and hemispheres take no point count in their step.
        step = &host_.History().BeginStep(row->type, {ends[0], ends[1]});
        step->SetTexts(formulas[0], "", "");
    }
    // Solids placed by the window are fitted into view; those on typed points stay
    // where the view already looks.
    const int16_t result =
        Run(row->first, row->axis && command != cmd::Disc ? TCommitPolicy::Redraw : TCommitPolicy::FitView);
    if (result == 0) host_.RefreshObjectDialogs();
    return result;
}

// --- special spheres ------------------------------------------------------------------------

int16_t TConstructionCommands::SpheresOfTetrahedra(bool inscribed) {
    std::string text;
    // As for the hull, without a default list there is neither a prompt nor a message.
    if (!host_.Figure().DefinedLabelsText(text, 4)) return 0;
    if (!host_.AskLine(inscribed ? StringInsphere : StringCircumsphere, StringMakeList, text, LineFieldSize))
        return CodeCannotSave;
    return SpheresOfTetrahedra(inscribed, text);
}

// The whole list is read and checked before the first step, so a malformed one leaves the figure
// alone. Then each group of four gets its own step.
int16_t TConstructionCommands::SpheresOfTetrahedra(bool inscribed, const std::string& text) {
    TFigureModel& f = host_.Figure();
    int16_t list[SphereListEntries + 1];
    const int last = f.ParseLabelList(text, list, SphereListEntries);
    // Every sublist names exactly four defined points: a sublist of three or five would
    // shift the groups after it.
    std::vector<std::array<int16_t, 4>> groups;
    std::array<int16_t, 4> group{};
    int inGroup = 0;
    bool wellFormed = last >= 0;
    for (int i = 0; i <= last && wellFormed; ++i) {
        // A mark closes a group. A group closed too early is still pushed, but the flag keeps it
        // from being used.
        if (list[i] == LabelListMark) {
            if (inGroup != 4) wellFormed = false;
            groups.push_back(group);
            inGroup = 0;
        } else if (inGroup == 4 || !f.IsPointDefined(list[i])) {
            wellFormed = false;
        } else {
            group[static_cast<size_t>(inGroup++)] = list[i];
        }
    }
    // Points left over after the last mark are an unfinished group.
    if (inGroup != 0 || groups.empty()) wellFormed = false;
    if (!wellFormed) return Refuse(CodeCannotUnderstand);
    const int command = inscribed ? cmd::Insphere : cmd::Circumsphere;
    int16_t code = 0;
    for (const auto& g : groups) {
        // Asked again for each sphere, because the one before has taken room. When it runs out, or
        // a step fails, the spheres already made stay.
        if ((code = CheckCommandRoom(f, command)) != 0) {
            host_.ShowCode(code);
            break;
        }
        host_.History().BeginStep(inscribed ? StepTypeInsphere : StepTypeCircumsphere,
                                  {g[0], g[1], g[2], g[3]});
        if ((code = Run(true, TCommitPolicy::Redraw)) != 0) break;
        host_.RefreshObjectDialogs();
    }
    return code;
}

namespace {

// The first cone's base centre, apex and radius, or points 0 and 1 and radius 1.
void ConeDefaults(const TFigureModel& f, std::string& centre, std::string& apex, Real& radius) {
    // The first cone in table order wins, even when the figure has several.
    for (int i = 0; i <= f.LastSurface(); ++i) {
        const TSurfaceRec& s = f.surfaces[i];
        if (s.kind != SurfaceKindCone) continue;
        centre = LabelOrEmpty(f, s.points[0]);
        apex = LabelOrEmpty(f, s.points[1]);
        radius = s.params[0];
        return;
    }
    centre = LabelOrEmpty(f, 0);
    apex = LabelOrEmpty(f, 1);
    radius = 1;
}

} // namespace

int16_t TConstructionCommands::DandelinSphere() {
    TFigureModel& f = host_.Figure();
    if (const int16_t code = CheckCommandRoom(f, cmd::DandelinSphere)) return Refuse(code);
    std::string centre, apex;
    Real r = 1;
    ConeDefaults(f, centre, apex, r);
    // The dialog's order is plane, apex, radius, centre, whereas the step wants centre, apex and
    // then the three points of the plane; keep the two apart when changing either.
    std::string texts[4] = {"ABC", apex, host_.FormatNumber(r), centre};
    bool below = false;
    if (!host_.AskFields("DANDELIN", texts, 0, &below)) return CodeCannotSave;
    int16_t plane[4];
    // The plane needs three defined points; fewer are refused before a step is begun.
    if (f.ParseDefinedLabels(texts[0], plane, 3) < 3) return Refuse(CodeNotFound);
    if (!FitsField(texts[2])) return Refuse(CodeOutOfRange);
    TStep& step = host_.History().BeginStep(
        StepTypeDandelinSphere, {f.FindLabel(texts[3]), f.FindLabel(texts[1]), plane[0], plane[1], plane[2]});
    step.variant = below ? 1 : 0;
    step.SetTexts(texts[2], "", "");
    const int16_t code = Run(true, TCommitPolicy::Redraw);
    if (code == 0) host_.RefreshObjectDialogs();
    return code;
}

int16_t TConstructionCommands::SphereInCone() {
    TFigureModel& f = host_.Figure();
    if (const int16_t code = CheckCommandRoom(f, cmd::SphereInCone)) return Refuse(code);
    std::string centre, apex;
    Real r = 1;
    ConeDefaults(f, centre, apex, r);
    // Here the dialog asks for centre, radius and apex, so the radius is the middle text.
    std::string texts[3] = {centre, host_.FormatNumber(r), apex};
    if (!host_.AskFields("SPHCONE", texts, 0, nullptr)) return CodeCannotSave;
    if (!FitsField(texts[1])) return Refuse(CodeOutOfRange);
    TStep& step =
        host_.History().BeginStep(StepTypeSphereInCone, {f.FindLabel(texts[0]), f.FindLabel(texts[2])});
    step.SetTexts(texts[1], "", "");
    const int16_t code = Run(true, TCommitPolicy::Redraw);
    if (code == 0) host_.RefreshObjectDialogs();
    return code;
}

// --- builders of the faces and curved-objects dialogs -----------------------------------------

int16_t TConstructionCommands::AddOrDeleteFace(const TFaceRec& face, int index, const std::string& labels) {
    TStep& step = host_.History().BeginStep(StepTypeAddOrDeleteFace);
    // A negative index means the face is new and is described by its vertices; otherwise the step
    // deletes the face with that index and leaves the variant as BeginStep set it.
    if (index < 0) {
        step.variant = 1;
        for (int i = 0; i < face.count && i < MaxFaceVertices; ++i)
            step.refs[i] = face.vertices[i];
    } else {
        step.refs[0] = static_cast<int16_t>(index);
    }
    step.refs[StepRefCount - 1] = face.count;
    // The labels are cut to the whole text area, not to a single formula field as in HullOf.
    step.SetText(labels.substr(0, StepTextMax));
    return Run(false, TCommitPolicy::Redraw);
}

int16_t TConstructionCommands::SubdivideFace(int face, int variant) {
    std::string labels;
    // The limit keeps the label list within one text field of the step.
    host_.Figure().FaceLabelsText(labels, face, static_cast<int>(FormulaChars));
    TStep& step = host_.History().BeginStep(StepTypeSubdivideFace, {static_cast<int16_t>(face)});
    step.variant = static_cast<uint8_t>(variant);
    // Without "Salvar legendas" the new points are made anew rather than reused.
    if (!host_.History().saveLabels) step.refs[StepRefCount - 1] = 1;
    step.SetText(labels);
    return Run(false, TCommitPolicy::Redraw);
}

int16_t TConstructionCommands::DeleteSurface(int index) {
    const TFigureModel& f = host_.Figure();
    // A bad index is answered without a message, like a cancelled dialog.
    if (index < 0 || !f.IsSurfaceIndex(index)) return CodeCannotSave;
    const TSurfaceRec& s = f.surfaces[index];
    // The step describes the object by its kind, points and parameters rather than by its index in
    // the table.
    host_.History().BeginStep(StepTypeDeleteSurface,
                              {s.kind, s.points[0], s.points[1], s.points[2], s.points[3]},
                              {s.params[0], s.params[1], s.params[2], s.params[3]});
    return Run(false, TCommitPolicy::Redraw);
}

int16_t TConstructionCommands::ToggleTransparency(int kind, int item) {
    TStep& step = host_.History().BeginStep(StepTypeToggleTransparency, {static_cast<int16_t>(item)});
    // Any kind other than 0 is stored as 1.
    step.variant = kind ? 1 : 0;
    return Run(false, TCommitPolicy::Redraw);
}

// --- a solid on a plane base ----------------------------------------------------------------

int16_t TConstructionCommands::SolidOnPlaneBase(const TSolidOnBase& base) {
    // Refusals here are returned without being shown, unlike those of the menu commands, so
    // showing them is left to the caller.
    const int64_t n = static_cast<int64_t>(base.base.size());
    if (n < SolidMinSides || n > SolidMaxSides) return CodeOutOfRange;
    TFigureModel& f = host_.Figure();
    // A prism on a pentagon needs 10 points and 7 faces, a pyramid on it 6 and 6.
    if (const int16_t code = CheckCommandRoom(f, base.prism ? cmd::Prism : cmd::Pyramid, n)) return code;
    // Filled outside the history first, so that a base which cannot be turned into a step leaves
    // no trace there.
    TStep step;
    if (!SolidOnBaseStep(base, f, step)) return CodeOutOfRange;
    host_.History().BeginStep(step);
    // The base points are the plane window's: nothing is drawn at random.
    const int16_t code = Run(false, TCommitPolicy::FitView);
    if (code == 0) host_.RefreshLinearDialog();
    return code;
}

// Binds the menu ids to the methods; `of` leads from the command target to the module. The codes
// returned by the methods called through the lambdas here are dropped, as refusals have already
// been shown.
void TConstructionCommands::Register(TCommandTable& table, TModuleOf<TConstructionCommands> of) {
    namespace cmd = SolidCommandId;
    using C = TConstructionCommands;
    TModuleCommands<C> m(table, of);
    m.On(cmd::Box, &C::Box);
    m.On(cmd::Tetrahedron, &C::Tetrahedron);
    m.On(cmd::ConvexHull, &C::ConvexHull);
    m.On(cmd::VertexType, &C::VertexTypeSolid);
    m.OnCall(cmd::Circumsphere, [](C& c, int) { c.SpheresOfTetrahedra(false); });
    m.OnCall(cmd::Insphere, [](C& c, int) { c.SpheresOfTetrahedra(true); });
    m.On(cmd::DandelinSphere, &C::DandelinSphere);
    m.On(cmd::SphereInCone, &C::SphereInCone);
    // `kind` is captured by value, since the handlers run long after the loop has ended.
    for (int kind = 0; kind < 3; ++kind)
        m.OnCall(cmd::SquarePyramidOfSpheres + kind, [kind](C& c, int) { c.SpheresStacked(kind); });
    for (const TCurvedRow& row : CurvedRows)
        m.OnCall(row.command, [](C& c, int command) { c.CurvedSolid(command); });
    // The last index plus one is the number of points. A cone is thus enabled from two points on,
    // which agrees with the test in CurvedSolid; solids that need no points get no condition here.
    for (const int id :
         {cmd::ConvexHull, cmd::Circumsphere, cmd::Insphere, cmd::DandelinSphere, cmd::SphereInCone,
          cmd::Cylinder, cmd::Frustum, cmd::Cone, cmd::Disc, cmd::SphericalSegment})
        m.EnabledWhen(id, [id](C& c) { return c.host_.Figure().LastPoint() + 1 >= PointsNeeded(id); });
}

} // namespace kv
