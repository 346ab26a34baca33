#pragma once
// TFigrRWin: the solid-geometry window, the last level above the 3-D view. Its
// document is TSolidDocModel: the view level's document with the values a ".kv3"
// body stores of the engine's window state. A document is read into a fresh model,
// checked and replayed whole before the window takes it; a save goes through the
// framework's atomic writer.

#include <memory>
#include <string>

#include "solidview/FigrQWin.h"
#include "solidview/model/SolidDocModel.h"

namespace kv {

class TFigrRWin : public TFigrQWin {
public:
    // `macroWindow`: the window serves as the macro window of another solid window.
    TFigrRWin(TWindow* owner, std::string title, bool macroWindow = false);
    ~TFigrRWin() override;

    TSolidDocModel& SolidDocModel() { return static_cast<TSolidDocModel&>(Model()); }
    const TSolidDocModel& SolidDocModel() const { return static_cast<const TSolidDocModel&>(Model()); }
    bool MadeAsMacroWindow() const { return madeAsMacroWindow_; }

    // --- the document ---
    bool WriteBody() override;
    int ReadBody(TDocumentModel& into) override;
    // The window's values the document stores, copied into the model before a save.
    void StoreWindowValues();
    // The window's own slots of "korvane3.ini", each taken into its domain.
    void StoreKindSettings() override;
    void TakeKindSettings() override;

    // --- printing and the metafile picture ---
    // Nothing to draw (and success) while the history is empty; a ray-traced view
    // prints ray traced, band by band.
    bool RenderForPrint(TDeviceContext* dc) override;
    // A ray-traced view goes into a metafile as its dotted hidden-line picture.
    TDeviceContext& DrawToMetafile(TDeviceContext& dc) override;
    // The points go back to the window's pixels after a printout or a metafile.
    void RestoreScreenArea() override;
    // Nothing while the window prints: a paint then would draw the screen's layers with
    // the printed area's view, and a ray-traced layer would prepare the ray caster
    // anew while the printout's rows are being cast with it.
    void Paint(TDeviceContext& dc) override;

    // --- colours picked for the faces and curved-objects dialogs ---
    // Codes 4 (face), 5 (curved object's fill) and 6 (its line) become a colour step
    // on the object the dialog has chosen; other codes go to the engine.
    void ColorChanged(int32_t code) override;
    // "&Ver > &Convexidade assumida".
    void CmAssumeConvex();

protected:
    // Starts an empty document, then (unless a macro window) opens the start-up
    // document; shows the toolbar when the settings said it was open.
    void SetupWindow() override;
    // The solid rows' checks of every stored step, then the replay in the model with
    // the file's format version.
    int CompleteModel(TDocumentModel& model) override;
    // The whole body is read into a scratch model: a file refused later would
    // already have cleared the window.
    int CheckDocumentFile() override;
    void EngineDocumentTaken() override;
    // The dialogs of a document read while the window was set up open with it.
    void ShowWidget() override;
    void SetupCommands(TCommandTable& table) override;

private:
    void TakeWindowValues();
    bool SliderShown(int variable);
    void ReopenDocumentDialogs();

    bool madeAsMacroWindow_;
    bool toolbarWanted_ = false;
    bool documentDialogsPending_ = false;
};

} // namespace kv
