// Attributes of faces and curved objects: taking a curved object out of use, adding
// and hiding faces, colours and transparency, and cutting a face into triangles
// (types 379-387).

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/exec/BasicSteps.h"
#include "engine/model/DescriptionCodes.h"
#include "engine/model/Lookups.h"
#include "kernel/LabelCode.h"
#include "kernel/Vec3.h"
#include "solid/exec/SolidExec.h"
#include "solid/exec/SolidHooks.h"
#include "solid/exec/SolidImages.h"
#include "solid/exec/SurfaceSteps.h"
#include "solid/model/Faces.h"

namespace kv {

namespace {

// Descriptions of objects in these steps are cut here.
constexpr int AttributeTextLimit = 40;

bool IsPaletteColour(int16_t c) {
    return c >= 0 && c < PaletteColourCount;
}

// --- taking a curved object out of use (379) ---------------------------------------------------

// How many defining points identify an object of the kind, and whether its second
// parameter must match too (the parts of a sphere, the circles on one).
void DeleteLookup(int16_t kind, int& points, bool& param) {
    switch (kind) {
    case KindSphere:
        points = 2, param = true;
        break;
    case KindDisc:
    case KindLatitude:
    case KindMeridian:
    case KindGreatArc:
    case KindSpherePlaneCircle:
        points = 3, param = true;
        break;
    default:
        // The sphere-cylinder curve among them: its four defining points identify it.
        points = 4, param = false;
        break;
    }
}

int16_t StepDeleteSurface(TExecContext& ctx, std::string* description) {
    TFigureModel& m = ctx.model;
    TStep& s = ctx.step;
    TSolidStepCounts counts;
    if (const int16_t refused = OpenSurfaceStep(ctx, counts)) return refused;
    int points = 4;
    bool param = false;
    DeleteLookup(s.refs[0], points, param);
    const int16_t i = FindSurface(m, s.refs[0], s.refs + 1, points, param ? &s.reals[1] : nullptr);
    if (i < 0) return CodeNotFound;
    m.surfaces[i].inUse = 0;
    if (description) {
        std::string text;
        DescribeSurface(m, i, text, AttributeTextLimit);
        SetSurfaceStepText(s, 0, text);
        const int16_t d[] = {DescString, StringDelete, ' ', DescText1};
        DescribeStep(ctx, description, d);
    }
    return 0;
}

// --- adding and hiding faces (380) ---------------------------------------------------------------

int16_t StepAddOrDeleteFace(TExecContext& ctx, std::string* description) {
    TFigureModel& m = ctx.model;
    TStep& s = ctx.step;
    const int16_t n = s.refs[StepRefCount - 1];
    const bool add = s.variant != 0;
    if (add) {
        // A face has 2 (an edge) to 24 vertices, all of them points.
        if (n < 2 || n > MaxFaceVertices || !m.AllPointsDefined(n, s.refs)) return CodeNotFound;
        TSolidHooks* hooks = SolidHooksOf(ctx);
        if (!hooks) return CodeInconsistent;
        if (!SolidRoomFor(m, TSolidStepCounts{0, 1, 0})) return CodeNoRoom;
        TFaceRec face;
        face.SetVertices(n, s.refs);
        ComputeFacePlane(hooks->Model(), m.AddFace(face));
    } else {
        // The labels as typed, in any order; list marks are no points.
        std::array<int16_t, 2 * MaxFaceVertices + 2> parsed;
        const int last = m.ParseLabelList(s.FieldText(0), parsed.data(), 2 * MaxFaceVertices + 1);
        std::array<int16_t, MaxFaceVertices> vertices;
        int count = 0;
        for (int k = 0; k <= last && count < MaxFaceVertices; ++k)
            if (parsed[k] != LabelListMark && m.IsPointIndex(parsed[k])) vertices[count++] = parsed[k];
        const int16_t face = count >= 2 ? FindFaceByVertices(m, vertices.data(), count) : int16_t{-1};
        if (face < 0) return CodeNotFound;
        m.faces[face].shown = 0;
    }
    // apagar segmento AB; adicionar face ABC
    const int16_t d[] = {DescString, static_cast<int16_t>(add ? StringAdd : StringDelete),     ' ',
                         DescString, static_cast<int16_t>(n > 2 ? StringFace : StringSegment), ' ',
                         DescText1};
    DescribeStep(ctx, description, d);
    return 0;
}

// --- colours and transparency (381-386) -------------------------------------------------------

int16_t StepFaceColor(TExecContext& ctx, std::string* description) {
    TFigureModel& m = ctx.model;
    // The dialogs give a face of the table; anything else is left alone.
    const int16_t face = ctx.FaceRef(0), colour = ctx.Ref(1);
    if (face >= 0 && IsPaletteColour(colour)) m.faces[face].colour = colour;
    // face ABC cor vermelho
    const int16_t d[] = {DescString, StringFace,   ' ', DescText1, ' ',
                         DescString, StringColour, ' ', DescText2};
    DescribeStep(ctx, description, d);
    return 0;
}

// The object's description followed by the template, for the colour steps.
void DescribeSurfaceColour(const TExecContext& ctx, std::string* description, int16_t object,
                           std::span<const int16_t> codes) {
    if (!description) return;
    DescribeStep(ctx, description, codes);
    std::string text;
    DescribeSurface(ctx.model, object, text);
    description->insert(0, text);
}

int16_t StepSurfaceFillColor(TExecContext& ctx, std::string* description) {
    TFigureModel& m = ctx.model;
    const int16_t object = ctx.SurfaceRef(0), colour = ctx.Ref(1);
    if (object >= 0 && IsPaletteColour(colour)) m.surfaces[object].fillColour = colour;
    // <object> preencher vermelho
    const int16_t d[] = {' ', DescString, StringFillWith, DescColourName, colour};
    DescribeSurfaceColour(ctx, description, object, d);
    return 0;
}

int16_t StepSurfaceLineColor(TExecContext& ctx, std::string* description) {
    TFigureModel& m = ctx.model;
    const int16_t object = ctx.SurfaceRef(0), colour = ctx.Ref(1);
    if (object >= 0 && IsPaletteColour(colour)) m.surfaces[object].pen.colour = colour;
    // <object> traço vermelho
    const int16_t d[] = {' ', DescString, StringStroke, ' ', DescColourName, colour};
    DescribeSurfaceColour(ctx, description, object, d);
    return 0;
}

int16_t StepAllFacesWhite(TExecContext& ctx, std::string* description) {
    TFigureModel& m = ctx.model;
    for (int f = 0; f <= m.LastFace(); ++f) {
        m.faces[f].colour = 1;
        m.faces[f].transparent = 0;
    }
    const int16_t d[] = {DescString, StringAllFacesWhite};
    DescribeStep(ctx, description, d);
    return 0;
}

int16_t StepAllFacesTransparent(TExecContext& ctx, std::string* description) {
    TFigureModel& m = ctx.model;
    for (int f = 0; f <= m.LastFace(); ++f)
        m.faces[f].transparent = 1;
    const int16_t d[] = {DescString, StringAllFacesClear};
    DescribeStep(ctx, description, d);
    return 0;
}

int16_t StepToggleTransparency(TExecContext& ctx, std::string* description) {
    TFigureModel& m = ctx.model;
    TStep& s = ctx.step;
    const bool object = s.variant != 0;
    const int16_t i = object ? ctx.SurfaceRef(0) : ctx.FaceRef(0);
    uint8_t* transparent = nullptr;
    if (i >= 0) transparent = object ? &m.surfaces[i].transparent : &m.faces[i].transparent;
    if (transparent) *transparent = *transparent ? 0 : 1;
    if (description) {
        // transparente face(ABC), opaco superfície(<object>): the item's text stands in
        // text 1 while the template is rendered.
        std::string text;
        if (object)
            DescribeSurface(m, i, text);
        else if (i >= 0)
            m.FaceLabelsText(text, i, 0);
        if (text.size() > static_cast<size_t>(AttributeTextLimit)) text.resize(AttributeTextLimit);
        SetSurfaceStepText(s, 0, text);
        const bool now = transparent && *transparent;
        const int16_t d[] = {DescString,
                             static_cast<int16_t>(now ? StringTransparent : StringOpaque),
                             ' ',
                             DescString,
                             static_cast<int16_t>(object ? StringSurface : StringFace),
                             '(',
                             DescText1,
                             ')'};
        DescribeStep(ctx, description, d);
        SetSurfaceStepText(s, 0, "");
    }
    return 0;
}

// --- cutting a face into triangles (387) ---------------------------------------------------

int16_t StepSubdivideFace(TExecContext& ctx, std::string* description) {
    TFigureModel& m = ctx.model;
    TStep& s = ctx.step;
    const int16_t f = ctx.FaceRef(0);
    // The dialogs give a face of the table with at least three vertices.
    if (f < 0 || m.faces[f].count < 3 || m.faces[f].count > MaxFaceVertices) return 0;
    const int n = m.faces[f].count;
    const bool aboutCentre = s.variant != 0;
    const bool reuse = s.refs[StepRefCount - 1] < 0;
    TSolidHooks* hooks = SolidHooksOf(ctx);
    if (!hooks) return CodeInconsistent;
    // Every new vertex might be a new point.
    if (!SolidRoomFor(m, SubdivisionCounts(n, aboutCentre))) return CodeNoRoom;
    for (int k = 0; k < n; ++k)
        if (!m.IsPointIndex(m.faces[f].vertices[k])) return CodeNotFound;

    TSolidModel& model = hooks->Model();
    const TFaceRec original = m.faces[f];
    m.faces[f].shown = 0;
    // The vertices round the face, the first again at the end.
    std::array<int16_t, MaxFaceVertices + 1> v;
    for (int k = 0; k <= n; ++k)
        v[k] = original.vertices[k % n];
    const int16_t group = m.defs[v[0]].group;
    std::string labels;
    // A new vertex at X: an existing point there, or a new one.
    auto vertexAt = [&](TVec3 X) {
        int16_t p = reuse ? m.PointNear3D(X, m.samePointTolerance) : int16_t{-1};
        if (p < 0) p = AddSurfacePoint(ctx, X, group);
        if (description) m.AppendLabel(labels, p);
        return p;
    };
    // A triangle in the face's colours.
    auto triangle = [&](int16_t a, int16_t b, int16_t c) {
        TFaceRec t;
        t.SetVertices6(3, a, b, c, -1, -1, -1);
        t.colour = original.colour;
        t.pen.colour = original.pen.colour;
        ComputeFacePlane(model, m.AddFace(t));
    };
    if (aboutCentre) {
        const int16_t P = vertexAt(FaceCentroid(m, original));
        for (int k = 0; k < n; ++k)
            triangle(P, v[k], v[k + 1]);
    } else {
        // The polygon of the edge midpoints, then the corner triangles.
        TFaceRec inner = original;
        std::array<int16_t, MaxFaceVertices + 1> M{};
        for (int k = 0; k < n; ++k)
            M[k] = vertexAt(Vec3Midpoint(m.points3[v[k]], m.points3[v[k + 1]]));
        M[n] = M[0];
        for (int k = 0; k <= n; ++k)
            inner.vertices[k] = M[k];
        inner.shown = 1;
        ComputeFacePlane(model, m.AddFace(inner));
        for (int k = 0; k < n; ++k)
            triangle(M[k], M[k + 1], v[k + 1]);
    }
    if (description) {
        SetSurfaceStepText(s, 1, labels);
        // subdividir face ABCD; ponto médio: EFGH
        const int16_t d[] = {DescString, StringSubdivide,
                             ' ',        DescText1,
                             ';',        ' ',
                             DescString, static_cast<int16_t>(aboutCentre ? StringCentre : StringMidpoint),
                             ':',        ' ',
                             DescText2};
        DescribeStep(ctx, description, d);
    }
    return 0;
}

constexpr TExecutorRow AttributeRowList[] = {
    {379, ExecLevelFigrPSWin, &StepDeleteSurface},    {380, ExecLevelFigrPSWin, &StepAddOrDeleteFace},
    {381, ExecLevelFigrPSWin, &StepFaceColor},        {382, ExecLevelFigrPSWin, &StepSurfaceFillColor},
    {383, ExecLevelFigrPSWin, &StepAllFacesWhite},    {384, ExecLevelFigrPSWin, &StepToggleTransparency},
    {385, ExecLevelFigrPSWin, &StepSurfaceLineColor}, {386, ExecLevelFigrPSWin, &StepAllFacesTransparent},
    {387, ExecLevelFigrPSWin, &StepSubdivideFace},
};

// --- static checks ------------------------------------------------------------------------------

// 379: a kind, or an older step's object index.
bool DeleteSurfaceFits(const TStep& s, const TStepLimits& limits) {
    return s.refs[0] >= -1 && s.refs[0] < std::max<int>(limits.surfaces, LastSurfaceKind + 1);
}
// 380: an added face's vertices are points (a count outside 2..24 fails when run).
bool FaceStepFits(const TStep& s, const TStepLimits& limits) {
    const int16_t n = s.refs[StepRefCount - 1];
    if (s.variant == 0 || n < 0 || n > MaxFaceVertices) return true;
    for (int k = 0; k < n; ++k)
        if (s.refs[k] < -1 || s.refs[k] >= limits.points) return false;
    return true;
}
bool FaceIndexFits(const TStep& s, const TStepLimits& limits) {
    return s.refs[0] >= -1 && s.refs[0] < limits.faces;
}
bool FaceColourFits(const TStep& s, const TStepLimits& limits) {
    return FaceIndexFits(s, limits) && IsPaletteColour(s.refs[1]);
}
bool SurfaceColourFits(const TStep& s, const TStepLimits& limits) {
    return s.refs[0] >= -1 && s.refs[0] < limits.surfaces && IsPaletteColour(s.refs[1]);
}
bool TransparencyFits(const TStep& s, const TStepLimits& limits) {
    return s.refs[0] >= -1 && s.refs[0] < (s.variant != 0 ? limits.surfaces : limits.faces);
}

constexpr TStepShape AttributeShapeList[] = {
    {379, ".pppp", DeleteSurfaceFits}, {380, "", FaceStepFits},     {381, "", FaceColourFits},
    {382, "", SurfaceColourFits},      {384, "", TransparencyFits}, {385, "", SurfaceColourFits},
    {387, "", FaceIndexFits},
};

} // namespace

std::span<const TExecutorRow> AttributeRows() {
    return AttributeRowList;
}

std::span<const TStepShape> AttributeShapes() {
    return AttributeShapeList;
}

} // namespace kv
