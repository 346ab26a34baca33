#pragma once
// The solid window's commands that open its modeless dialogs: the sphere by centre and
// radius, the volume, the plane cut, the highlighted segments, the two intersection
// dialogs, the curved objects and the faces, and "&Editar > C&oordenadas ...", which
// asks for a point and edits it where it was made. Each dialog is offered only when
// the figure has what it works on. The module decides; its host makes the dialogs,
// which stand on the window's own hosts.

#include <string>

#include "engine/commands/CommandHost.h"
#include "engine/commands/CommandModule.h"
#include "framework/CommandIds.h"

namespace kv {

// "&Curvo > &Esfera > &Raio-centro ...", "&Outros > &Volume ...", "&Linear > &Cortar
// plano ...", "&Ver > Atributos do &segmento ...", "&Ponto > &Interseção de reta e >
// &Superfície curva ...", "&Curvo > &Interseções ...", "&Editar > Elementos &curvos
// ...", "&Editar > C&oordenadas ..." and "&Editar > Elementos &lineares ...".
inline constexpr int CmVolumeDialogId = 785;
inline constexpr int CmSliceDialogId = 851;
inline constexpr int CmHighlightDialogId = 860;
inline constexpr int CmSegIntDialogId = 800;
inline constexpr int CmSurfIntDialogId = 777;
inline constexpr int CmCurvDialogId = 888;
inline constexpr int CmEditPointCoordinatesId = 886;
inline constexpr int CmFaceDialogId = 885;

class TWindowDialogHost : public virtual TCommandHost {
public:
    // Each dialog is made on first use and shown; a dialog made already keeps its
    // texts. The sphere dialog starts with the newest point as its centre, the volume
    // dialog with the first four defined points, the cut dialog with the range of
    // the defined labels and the newest point, the segment's intersection dialog with
    // the first two defined points.
    virtual void OpenSphereDialog() = 0;
    virtual void OpenVolumeDialog() = 0;
    virtual void OpenSliceDialog() = 0;
    virtual void OpenHighlightDialog() = 0;
    virtual void OpenSegmentIntersectionDialog() = 0;
    virtual void OpenSurfaceIntersectionDialog() = 0;
    // Shown again, its list is filled anew and its object highlighted again.
    virtual void OpenCurvedObjectsDialog() = 0;
    // The face it chooses is outlined over the figure.
    virtual void OpenFacesDialog() = 0;
    // The coordinates dialog set to point p.
    virtual void ShowCoordDialog(int point) = 0;
    // The editor of the texts that typed point p's coordinates (it shows its own code).
    virtual int16_t EditTypedPoint(int point) = 0;
};

class TWindowDialogs {
public:
    explicit TWindowDialogs(TWindowDialogHost& host) : host_(host) {}

    // "&Editar > C&oordenadas ...": asks the point (the newest one proposed), then
    // as EditCoordinatesOf.
    void EditCoordinates();
    // A point with a negative group (a point typed by its coordinates) goes to the
    // coordinate editor, any other to the coordinates dialog; 2, shown, when the
    // label names no point.
    int16_t EditCoordinatesOf(const std::string& label);
    static void Register(TCommandTable& table, TModuleOf<TWindowDialogs> of);

private:
    TWindowDialogHost& host_;
};

} // namespace kv
