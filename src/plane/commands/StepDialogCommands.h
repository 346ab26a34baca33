#pragma once
// The plane commands that build one step from a modal dialog: random points on a
// segment or a circle, centroids, translation, glide reflection, inversion, the
// arrays of circles and the Brocard and Fermat points. Each asks for its operands,
// builds one step, runs it and commits it; a refused or failed step leaves the
// history and the tables as they were and its code is shown. Cancelling does nothing.

#include <cstdint>

#include "engine/commands/CommandHost.h"
#include "engine/commands/CommandModule.h"
#include "kernel/PenAttr.h"

namespace kv {

class TCommandTable;

class TStepDialogHost : public virtual TCommandHost {
public:
    virtual bool IsHyperbolic() const = 0;
    // SELCIRC: the circle chosen; false when cancelled.
    virtual bool ChooseCircle(int16_t& circle) = 0;
    // Before an image step: the image options go to the image pass.
    virtual void PrepareImages() = 0;
    // After a committed image step: the fill copied onto the images (the view is
    // then widened to the figure).
    virtual void CopyFillToImages() = 0;
    // What the window does after a transformation (and the focus back to it).
    virtual void TransformationDone() = 0;
    virtual void RedrawTopLayer() = 0;
    // The engine's triangle-centre command.
    virtual void ConstructTriangleCentres(int16_t stepType, int captionString) = 0;
};

class TStepDialogCommands {
public:
    explicit TStepDialogCommands(TStepDialogHost& host) : host_(host) {}
    static void Register(TCommandTable& table, TModuleOf<TStepDialogCommands> of);

    void CmRandomPointOnSegment();                          // 730, step 81
    void CmRandomPointOnCircle();                           // 731, step 82
    void CmPolygonCentroid() { CentroidCommand(2); }        // 765, step 108
    void CmVertexCentroid() { CentroidCommand(0); }         // 766, step 108
    void CmTranslate() { TranslateCommand(false); }         // 751, step 145
    void CmGlideReflect() { TranslateCommand(true); }       // 756, step 150
    void CmInvert();                                        // 802, step 148
    void CmRectCircleArray() { CircleArrayCommand(false); } // 663, step 167
    void CmTriCircleArray() { CircleArrayCommand(true); }   // 664, step 168
    void CmBrocardPoint();                                  // 732, step 126
    void CmFermatPoint();                                   // 725, step 125

private:
    // Runs the pending step as a first execution and commits it on 0. Otherwise the
    // step is dropped, whatever it reserved or made is given back and the code is
    // shown (a full history refuses the commit with 4). True when committed.
    bool CommitDialogStep();
    void CentroidCommand(int16_t variant);
    void TranslateCommand(bool glide);
    void CircleArrayCommand(bool triangular);

    TStepDialogHost& host_;
};

} // namespace kv
