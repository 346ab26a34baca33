// The plane window's document: the body read into a fresh model and written from
// the window's one (plane/io), and what the window does when it takes a document.

#include <algorithm>
#include <memory>
#include <utility>

#include "engine/dialogs/SlideDlg.h"
#include "engine/dialogs/ToolDlg.h"
#include "engine/exec/StepChecks.h"
#include "framework/WinPlacement.h"
#include "plane/ConicDlg.h"
#include "plane/FigrEWin.h"
#include "plane/io/PlaneDocumentIo.h"
#include "plane/model/PlaneReplay.h"

namespace kv {

namespace {
constexpr int CannotOpen = 11;
} // namespace

void TFigrEWin::StoreWindowValues() {
    TPlaneModel& m = PlaneModel();
    TPlaneWindowValues& v = m.windowValues;
    const TPlaneSettings kept = CurrentPlaneSettings();
    const TCommandState& state = CommandState();
    v.decimals = Decimals();
    v.mouseMode = kept.mouseMode;
    v.labelPlacement = kept.labelPlacement;
    v.axisScaleWord = kept.axisScaleWord;
    v.fillMode = state.fillMode;
    v.printThickness = PrintLineThickness();
    v.showUnits = Expr().ShowUnits();
    v.autoExtend = AutoExtend();
    v.rightButtonDeletes = MouseDeleteAllowed();
    v.positiveAngles = state.positiveAngles;
    v.copyAttributes = state.copyAttributes;
    v.fillCopy = state.fillCopy;
    v.monitorTraces = state.monitorTraces;
    v.counterClockwise = state.counterClockwise;
    for (size_t i = 0; i < 3; ++i) {
        v.slidersOpen[i] = SliderShown(static_cast<int>(i));
        v.lateSlidersOpen[i] = SliderShown(static_cast<int>(3 + i));
    }
    v.toolbarOpen = Toolbar() && Toolbar()->IsVisible();
    const std::array<int16_t, PlaneSymbolCount> symbols = CurrentSymbols();
    std::copy_n(symbols.begin(), v.symbols.size(), v.symbols.begin());
    v.speed = AnimSettings().speed;
    v.framesPerRange = AnimSettings().framesPerRange;
    v.pageSize = AnimSettings().pageSize;
    for (size_t i = 0; i < v.animVars.size(); ++i)
        v.animVars[i] = Expr().AnimVar(static_cast<int>(i));
    const TAnimVar& time = Expr().AnimVar(TExprEngine::TimeVar);
    v.time = time.value;
    v.timeMax = time.maximum;
    v.measureDialogX = MeasureDialogPos().x;
    v.measureDialogY = MeasureDialogPos().y;
    v.heading = FigureDescription();
    // Graph settings a document brought along stay with it, graph window or not.
    if (GraphWindow()) m.graphStored = true;
    m.notesStored = HasNotepad();
    // A picture is named as it will be found again; without one the name read stays.
    m.pictureNamed = BackgroundPicture() != nullptr;
    if (BackgroundPicture()) {
        const std::string picture =
            PictureFromFile() && PictureFileData() ? PictureFileData()->fileName : BitmapNameFor(FileName());
        m.bitmapName = StoredBackgroundName(FileName(), picture);
    }
}

void TFigrEWin::TakeWindowValues() {
    const TPlaneWindowValues& v = PlaneModel().windowValues;
    MeasureDialogPos() = {v.measureDialogX, v.measureDialogY};
    SetDecimals(v.decimals);
    NumberFormatState().fieldWidth = static_cast<int16_t>(v.decimals + 2);
    SetMouseMode(v.mouseMode);
    SetPrintLineThickness(v.printThickness);
    kept_.labelPlacement = v.labelPlacement;
    kept_.axisScaleWord = v.axisScaleWord;
    kept_.squareChar = v.symbols[0];
    kept_.piChar = v.symbols[1];
    kept_.goldenChar = v.symbols[2];
    kept_.radicalChar = v.symbols[3];
    kept_.degreeChar = v.symbols[4];
    kept_.divideChar = v.symbols[5];
    kept_.integralChar = v.symbols[6];
    kept_.axisPiChar = v.symbols[7];
    TExprEngine& expr = Expr();
    expr.SetDisplayCharCode(TExprEngine::SquareChar, v.symbols[0]);
    expr.SetDisplayCharCode(TExprEngine::PiChar, v.symbols[1]);
    expr.SetDisplayCharCode(TExprEngine::PhiChar, v.symbols[2]);
    expr.SetDisplayCharCode(TExprEngine::SqrtChar, v.symbols[3]);
    expr.SetDisplayCharCode(TExprEngine::DegreeChar, v.symbols[4]);
    expr.SetDisplayCharCode(TExprEngine::SpareChar1, v.symbols[5]);
    expr.SetDisplayCharCode(TExprEngine::SpareChar2, v.symbols[6]);
    expr.SetShowUnits(v.showUnits);
    SetMouseDeleteAllowed(v.rightButtonDeletes);
    TCommandState& state = CommandState();
    state.fillMode = v.fillMode;
    SetAutoExtend(v.autoExtend);
    state.positiveAngles = v.positiveAngles;
    state.copyAttributes = v.copyAttributes;
    state.fillCopy = v.fillCopy;
    state.monitorTraces = v.monitorTraces;
    state.counterClockwise = v.counterClockwise;
    TAnimSettings& anim = AnimSettings();
    anim.speed = v.speed;
    anim.framesPerRange = v.framesPerRange;
    anim.pageSize = v.pageSize;
    for (size_t i = 0; i < v.animVars.size(); ++i)
        expr.AnimVar(static_cast<int>(i)) = v.animVars[i];
    TAnimVar& time = expr.AnimVar(TExprEngine::TimeVar);
    time.value = v.time;
    time.maximum = v.timeMax;
    SetFigureDescription(v.heading);
}

std::array<int16_t, PlaneSymbolCount> TFigrEWin::CurrentSymbols() {
    const TPlaneSettings kept = CurrentPlaneSettings();
    std::array<int16_t, PlaneSymbolCount> s{};
    s[0] = kept.squareChar;
    s[1] = kept.piChar;
    s[2] = kept.goldenChar;
    s[3] = kept.radicalChar;
    s[4] = kept.degreeChar;
    s[5] = kept.divideChar;
    s[6] = kept.integralChar;
    s[7] = kept.axisPiChar;
    return s;
}

bool TFigrEWin::SliderShown(int variable) {
    const TSlideDlg* slider = VariableSlider(variable);
    return slider && slider->IsVisible() && !slider->IsHidden();
}

TPlaneDocValues TFigrEWin::PlaneValues() {
    StoreWindowValues();
    return PlaneHeadOf(PlaneModel());
}

bool TFigrEWin::WriteBody() {
    StoreWindowValues();
    StoreNotes();
    if (PlaneModel().graphStored) StoreGraphWindowSettings();
    if (!OpenDocumentForWrite(FileName())) return false;
    // A body that cannot be written whole leaves the old file as it was.
    if (!WritePlaneDocument(*OutFile(), PlaneModel())) {
        DiscardFile();
        return false;
    }
    return CloseFile();
}

int TFigrEWin::ReadBody(TDocumentModel& into) {
    auto& m = static_cast<TPlaneModel&>(into);
    // Nothing of a later format is read.
    const int32_t version = OpenDocumentForRead(into);
    if (version <= 0 || version > FormatVersion()) return CannotOpen;
    // Without symbol characters of its own a document keeps the window's.
    const std::array<int16_t, PlaneSymbolCount> symbols = CurrentSymbols();
    std::copy_n(symbols.begin(), m.windowValues.symbols.size(), m.windowValues.symbols.begin());
    int skipped = 0;
    if (ReadPlaneDocument(*InFile(), m, &skipped) != 0) return CannotOpen;
    // Every stored step is one this kind can take before anything of the file is.
    const TFigureCapacities caps = m.figure->Capacities();
    if (FirstUnfitStep(m.history.Steps(), Executors(), KindStepShapes(), caps) >= 0 ||
        FirstUnfitStep(m.history.RedoSteps(), Executors(), KindStepShapes(), caps) >= 0)
        return CannotOpen;
    CountSkippedUserFunctions(skipped);
    const TScreenInfo screen = TScreenInfo::Current();
    PlaceMeasureDialog(&m.windowValues.measureDialogX, m.windowValues.measureDialogY, screen.width,
                       screen.height);
    return 0;
}

int TFigrEWin::CompleteModel(TDocumentModel& model) {
    if (const int code = TFigrDWin::CompleteModel(model); code != 0) return code;
    ReplayPlaneModel(static_cast<TPlaneModel&>(model), Executors());
    return 0;
}

int TFigrEWin::CheckDocumentFile() {
    if (const int code = TFigrDWin::CheckDocumentFile(); code != 0) return code;
    // The whole body is read into a scratch model: a file refused later would
    // already have cleared the window.
    std::unique_ptr<TDocumentModel> scratch;
    return ReadModel(FileName(), &scratch) > 0 ? CannotOpen : 0;
}

void TFigrEWin::ClearDocument() {
    TFigrDWin::ClearDocument();
    TPlaneModel& m = PlaneModel();
    m.marks.clear();
    m.conics.clear();
    m.conics5.clear();
    m.bitmapName.clear();
    m.pictureNamed = false;
    m.graphStored = false;
    m.windowValues.measureDialogX = -1;
    m.windowValues.measureDialogY = 0;
    MeasureDialogPos() = {-1, 0};
    RefreshConicDialogs(*this);
    ClearBouncePath();
}

void TFigrEWin::EngineDocumentTaken() {
    // The graph window showed the figure just replaced.
    CloseGraphWindow();
    TakeWindowValues();
    RefreshConicDialogs(*this);
    bounce_.cache.Invalidate();
    TFigrDWin::EngineDocumentTaken();
    ReopenDocumentDialogs();
    if (PlaneModel().pictureNamed) LoadDocumentBackground();
}

void TFigrEWin::LoadDocumentBackground() {
    TOpenSaveData* data = PictureFileData();
    if (!data) return;
    const std::string path = BackgroundFileFor(FileName(), PlaneModel().bitmapName);
    // Only a plain file beside the document: never a link, a device or a pipe.
    if (path.empty() || !IsPlainFile(path)) return;
    const std::string previous = data->fileName;
    data->fileName = path;
    // A picture that cannot be read leaves the document without one.
    if (LoadBackgroundBitmap() != 0) data->fileName = previous;
}

void TFigrEWin::ReopenDocumentDialogs() {
    // A document read while the window is set up: its dialogs wait for the window
    // to be on the screen, to stand beside it and above it.
    documentDialogsPending_ = IsCreated() && !IsVisible();
    if (documentDialogsPending_) return;
    const TPlaneWindowValues& v = PlaneModel().windowValues;
    for (int i = 0; i < 3; ++i) {
        if (v.slidersOpen[static_cast<size_t>(i)]) ShowVariableSlider(i);
        if (v.lateSlidersOpen[static_cast<size_t>(i)]) ShowVariableSlider(3 + i);
    }
    if (v.toolbarOpen) ShowToolbar();
}

} // namespace kv
