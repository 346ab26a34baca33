/*
 * Binds menu commands to the window's dialogs and keeps each disabled until the figure holds
 * enough to work on. Register walks one table, so a command's opener and its condition stand in
 * the same row. The coordinate command takes another path: a prompt gives a label, the figure
 * turns it into a point index, and the point's group decides which of two editors the host opens.
 * Nothing is stored here; the figure is read through the host at each call.
 */
#include "solidview/commands/WindowDialogs.h"

#include "engine/model/FigureModel.h"
#include "framework/CommandIds.h"
#include "kernel/Codepage.h"
#include "kernel/MessageCodes.h"

namespace kv {

namespace {

// "editar coordenadas para", "qual ponto?": a label of at most 10 characters.
constexpr int EditCoordinatesCaption = 731;
constexpr int EditCoordinatesPrompt = 732;
constexpr int EditCoordinatesFieldSize = 11;

} // namespace

void TWindowDialogs::EditCoordinates() {
    const TFigureModel& f = host_.Figure();
    std::string label;
    f.LabelOf(f.LastPoint(), label);
    if (PromptLine(host_, EditCoordinatesCaption, EditCoordinatesPrompt, label, EditCoordinatesFieldSize))
        EditCoordinatesOf(label);
}

int16_t TWindowDialogs::EditCoordinatesOf(const std::string& label) {
    TFigureModel& f = host_.Figure();
    // A typed "a" is looked up as "A". The test for a defined point must stay ahead of the index
    // into defs below.
    const int16_t p = f.FindLabel(UpperCaseCp1252(label));
    if (!f.IsPointDefined(p)) {
        host_.ShowCode(CodeNotFound);
        return CodeNotFound;
    }
    if (f.defs[p].group < 0) return host_.EditTypedPoint(p);
    host_.ShowCoordDialog(p);
    return 0;
}

void TWindowDialogs::Register(TCommandTable& table, TModuleOf<TWindowDialogs> of) {
    using C = TWindowDialogs;
    using H = TWindowDialogHost;
    TModuleCommands<C> m(table, of);
    // A dialog and the least the figure must hold for it: points, curved objects or faces.
    enum class TNeeds { Points, Surfaces, Faces };
    const struct {
        int id;
        void (H::*open)();
        TNeeds needs;
        int least;
    } dialogs[] = {
        {CmRadiusCentreId, &H::OpenSphereDialog, TNeeds::Points, 1},
        {CmVolumeDialogId, &H::OpenVolumeDialog, TNeeds::Points, 3},
        {CmSliceDialogId, &H::OpenSliceDialog, TNeeds::Points, 3},
        {CmHighlightDialogId, &H::OpenHighlightDialog, TNeeds::Points, 2},
        {CmSegIntDialogId, &H::OpenSegmentIntersectionDialog, TNeeds::Surfaces, 1},
        {CmSurfIntDialogId, &H::OpenSurfaceIntersectionDialog, TNeeds::Surfaces, 1},
        {CmCurvDialogId, &H::OpenCurvedObjectsDialog, TNeeds::Surfaces, 1},
        {CmFaceDialogId, &H::OpenFacesDialog, TNeeds::Faces, 1},
    };
    for (const auto& d : dialogs) {
        // The row's members are captured by value, since the array is gone by the time the command
        // runs.
        m.OnCall(d.id, [open = d.open](C& c, int) { (c.host_.*open)(); });
        m.EnabledWhen(d.id, [needs = d.needs, least = d.least](C& c) {
            // The last index plus one is the count, entries out of use included: LastPoint 2 gives
            // 3, enough for the volume dialog, and -1 gives 0.
            const TFigureModel& f = c.host_.Figure();
            const int count = needs == TNeeds::Points     ? f.LastPoint() + 1
                              : needs == TNeeds::Surfaces ? f.LastSurface() + 1
                                                          : f.LastFace() + 1;
            return count >= least;
        });
    }
    m.On(CmEditPointCoordinatesId, &C::EditCoordinates);
    m.EnabledWhen(CmEditPointCoordinatesId, [](C& c) { return c.host_.Figure().LastPoint() >= 0; });
}

} // namespace kv
