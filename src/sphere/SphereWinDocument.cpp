// The spherical window's document: its state into the document's values before a
// save, the body written and read through the window-free reader and writer
// (sphere/io), and the values taken back after a read, with the camera set up for
// the document's observer.

#include <algorithm>

#include "engine/ExprEngine.h"
#include "engine/dialogs/SlideDlg.h"
#include "engine/dialogs/ToolDlg.h"
#include "sphere/FigrSWin.h"
#include "sphere/io/SphereDocument.h"

namespace kv {

void TFigrSWin::StoreWindowValues() {
    TSphereWindowValues& v = SphereModel().windowValues;
    StoreEngineWindowValues(v);
    v.mouseMode = MouseMode();
    v.labelPlacement = kept_.labelPlacement;
    for (size_t i = 0; i < std::size(DocumentDisplayChars); ++i)
        v.symbols[i] = Expr().DisplayCharCode(DocumentDisplayChars[i]);
    v.symbols[7] = AxesSettings().piChar;
    // Graph settings a document brought along stay with it, graph window or not.
    if (GraphWindow()) v.graphStored = true;
    v.notesStored = HasNotepad();
}

void TFigrSWin::TakeWindowValues() {
    const TSphereWindowValues& v = SphereModel().windowValues;
    TakeEngineWindowValues(v);
    kept_.labelPlacement = v.labelPlacement;
}

void TFigrSWin::StoreDocumentValues() {
    StoreWindowValues();
    StoreNotes();
    if (SphereModel().windowValues.graphStored) StoreGraphWindowSettings();
}

std::span<const TStepShape> TFigrSWin::KindStepShapes() const {
    return SphereStepShapes();
}

void TFigrSWin::EngineDocumentTaken() {
    // The graph window showed the figure just replaced.
    CloseGraphWindow();
    TakeWindowValues();
    SetupCamera();
    TFigrQWin::EngineDocumentTaken();
    ReopenDocumentDialogs();
}

void TFigrSWin::ShowWidget() {
    TFigrQWin::ShowWidget();
    if (documentDialogsPending_) ReopenDocumentDialogs();
}

void TFigrSWin::ReopenDocumentDialogs() {
    // A document read while the window is set up (opened from the launcher with a
    // file): its dialogs wait for the window to be on the screen.
    documentDialogsPending_ = IsCreated() && !IsVisible();
    if (documentDialogsPending_ || !IsCreated()) return;
    const TSphereWindowValues& v = SphereModel().windowValues;
    for (int i = 0; i < 3; ++i) {
        if (v.slidersOpen[static_cast<size_t>(i)]) ShowVariableSlider(i);
        if (v.lateSlidersOpen[static_cast<size_t>(i)]) ShowVariableSlider(3 + i);
    }
    if (v.toolbarOpen) ShowToolbar();
}

} // namespace kv
