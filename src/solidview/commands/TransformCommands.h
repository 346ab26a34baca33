#pragma once
// The solid window's transformations in space ("&Transf"): translation by a vector and
// along a plane's normal, dilation, rotation about an axis, reflection in a plane and
// their repetition, with the normal of a plane ("&Linear > &Altitudes"). Each builder
// checks the labels it is given, builds its step and runs it through one step
// transaction: a refused step is given back with everything it made and its code shown.
// The module reaches its window through the construction host.

#include <cstdint>
#include <string>

#include "engine/commands/CommandModule.h"
#include "engine/commands/DialogCommands.h"
#include "framework/CommandIds.h"
#include "kernel/MessageCodes.h"
#include "solidview/commands/ConstructionCommands.h"
#include "solidview/commands/LinearCommands.h"

namespace kv {

// The rotation axes of "&Transf > &Rotacionar ...", as the dialog numbers them.
enum class TRotationAxis : int16_t {
    TwoVertices = 1,       // "dois vértices do vetor"
    TriangleNormal = 2,    // "perpendicular ao circuncentro do triângulo"
    TetrahedronToEdge = 3, // tetrahedron's circumcentre to the first two vertices' midpoint
    TetrahedronToVertex = 4,
};

// The menu commands of the transformations.
inline constexpr int CmSpacePerpendicularTranslateId = 757;
inline constexpr int CmPlaneNormalId = 672;
// "&Transf > &Espelho ...".

class TSpaceTransformCommands {
public:
    explicit TSpaceTransformCommands(TConstructionHost& host) : host_(host) {}

    // The menu commands: each asks its dialog with the figure's labels proposed, then
    // runs the builder below; 12 when cancelled or when the figure has too few points.
    int16_t CmTranslate();              // 751
    int16_t CmPerpendicularTranslate(); // 757
    int16_t CmDilate();                 // 754
    int16_t CmRotate();                 // 752
    int16_t CmPlaneNormal();            // 672

    // Each answers 0 when its step was committed, else the code (a positive one shown).
    // The vertices to transform are a label list; the texts of numbers are formulas.
    int16_t Translate(const std::string& multiple, const std::string& vector, const std::string& vertices);
    int16_t PerpendicularTranslate(const std::string& plane, const std::string& distance,
                                   const std::string& vertices);
    // 12, nothing done, when the centre names no point.
    int16_t Dilate(const std::string& vertices, const std::string& centre, const std::string& factor);
    int16_t Rotate(const std::string& vertices, const std::string& degrees, const std::string& axis,
                   TRotationAxis choice);
    // The code goes back to the mirror dialog, which shows it.
    int16_t Reflect(const std::string& plane, const std::string& vertices);
    // The normal BD of the plane ABC: BC x BA (`scaled` false) or of the given length.
    int16_t PlaneNormal(const std::string& plane, bool scaled, const std::string& length);
    // "&Transf > Repetir último": the last transformation applied again to the images
    // it made. 12 when the last step is no transformation; a repetition the executor
    // refuses is dropped and its code shown.
    int16_t RepeatLast();
    // Whether the last step is a transformation "Repetir último" repeats.
    bool CanRepeat();
    // "&Transf", the plane normal and "Repetir último", each greyed below the points
    // it asks for; the dilation and the rotation need a face.
    static void Register(TCommandTable& table, TModuleOf<TSpaceTransformCommands> of);
    // The dialog commands it answers, as rows of its kind's table.
    static void RegisterDialogs(TDialogCommandTable& table, TModuleOf<TSpaceTransformCommands> of);

private:
    // Runs the pending step: 0 committed, else its code (a positive one shown).
    int16_t Run();
    // The first n defined points of the text when it names exactly n.
    bool NamesExactly(const std::string& text, int n, int16_t* points) {
        return kv::NamesExactly(host_.Figure(), text, n, points);
    }

    TConstructionHost& host_;
};

} // namespace kv
