/*
 * Ties the solid window to its dialogs and command modules. The host classes nested in THosts turn
 * the modules' narrow interfaces into calls on the window, and the modules take references to them
 * while the window is constructed. A dialog or command reaches the figure through its host; the
 * edits that become history here are written as a step inside a transaction, whose outcome code
 * decides whether the step stays. The rest sets the window up, renders it for printing and for a
 * metafile, turns picked colours into steps and carries settings between the document and the
 * kind's stored settings. The dialogs share one figure and one history, so a change made from one
 * of them is followed by a refresh of the lists it may have outdated.
 */
#include "solidview/FigrRWin.h"

#include <iterator>
#include <utility>

#include "engine/dialogs/DoUndoDlg.h"
#include "engine/dialogs/SlideDlg.h"
#include "engine/dialogs/ToolDlg.h"
#include "engine/exec/StepChecks.h"
#include "engine/exec/StepTransaction.h"
#include "engine/model/FigureModel.h"
#include "engine/model/StepTypes.h"
#include "engine/win/WindowCommandHost.h"
#include "framework/ColWin.h"
#include "framework/Dialogs.h"
#include "framework/Palette.h"
#include "kernel/Codepage.h"
#include "kernel/MessageCodes.h"
#include "kernel/Paths.h"
#include "kernel/StringIds.h"
#include "platform/CommandTable.h"
#include "platform/Resources.h"
#include "solid/model/SceneBox.h"
#include "solidview/SolidKindValue.h"
#include "solidview/SolidSettings.h"
#include "solidview/commands/CommandRoom.h"
#include "solidview/dialogs/FaceDlg.h"
#include "solidview/dialogs/ObjectColourSource.h"
#include "solidview/io/SolidDocumentIo.h"
#include "solidview/tools/SolidTools.h"

namespace kv {

namespace {

// The curved objects' dialog lists in this font slot of the window.
constexpr int CurvListFontSlot = 6;
// The message box with one ok button.
constexpr int ListMessageOkBox = 0;

// A step text field and the description a curved object gives.
constexpr int InterFieldChars = 40, InterDescriptionChars = 255;
// "cuidado!" and "apagar todos os itens?" before all highlighted segments go.
// The colour picker of new highlighted segments is titled "espessura".
// The line-plane intersection dialog's "encontrar" and "desfazer"; "sem mais espaço".
constexpr int16_t LinePlaneCommand = 9;
// The mirror dialog's "refletir" and "desfazer" in space.
constexpr int16_t SolidMirrorCommand = 43;
// The edits of the construction dialogs hold what a step's text field keeps.
constexpr int ConstructionFieldSize = StepTextFieldBytes;

// The help of each menu's "Ajuda" item (330 + index), then the measurements' and the
// macros'; a macro window shows the macros' help as its main help.
constexpr const char* SolidHelpSections[] = {"KV3FILEH", "KV3POINTH", "KV3LINEH", "KV3CURVH", "KV3UNITH",
                                             "KV3TRANH", "KV3EDITH",  "KV3BTNSH", "KV3VIEWH", "KV3ANIMH",
                                             "KV3MISCH", "KV3MEASH",  "KV3MACRH"};
// Zero-based place of "KV3MACRH", the thirteenth and last name above; a section inserted before it
// moves this number too.
constexpr int SolidMacroHelpSection = 12;

// The colour picker's change codes of the faces and curved-objects dialogs, and the
// colour step each becomes.
constexpr int32_t FaceColourCode = 4;
// This code and the next are answered from the "CURVS" dialog's selection: in ColorChanged() 5
// becomes a fill-colour step and 6 a line-colour step.
constexpr int32_t SurfaceFillColourCode = 5;
constexpr int32_t SurfaceLineColourCode = 6;

// The colour picker of a face is titled "face".
constexpr int FacePickerTitle = 242;
// The window's font slot of the faces dialog's list.
constexpr int FaceListFontSlot = 6;

} // namespace

// The window as its command modules and dialogs see it.
struct TFigrRWin::THosts {
    // One instance serves construction_, linear_ and transforms_ alike, so a changed answer here
    // reaches all three modules.
    class TConstructionWinHost final : public TWindowCommandHost<TFigrRWin, TConstructionHost> {
    public:
        using TWindowCommandHost::TWindowCommandHost;
        std::string FormatNumber(Real value) override { return w_.FormatNumber(value); }
        int32_t RandomValue() override;
        bool AskFields(const char* resource, std::span<std::string> texts, int integers,
                       bool* check) override;
        bool AskChoice(const char* resource, std::span<std::string> texts, int count, int& choice) override;
        bool AskLine(int caption, int prompt, std::string& text, int size) override;
        // The face list is refilled and its first entry selected, so the selection the user had is
        // not kept.
        void RefreshLinearDialog() override { w_.RefreshFaceDialog(); }
        void FigureChanged() override;
    };

    // One object answers four dialog interfaces; a method that more than one of them declares
    // needs only a single override here.
    class TDlgHosts final : public TCoordHost, public TSphHost, public TVolHost, public TSliceHost {
    public:
        explicit TDlgHosts(TFigrRWin& window) : w_(window) {}
        bool PointPlace(int p, TVec3& place) override;
        std::string PointLabel(int p) override;
        void SceneBox(TVec3& lo, TVec3& hi) override;
        std::string FormatNumber(Real value) override { return w_.FormatNumber(value); }
        int16_t Evaluate(std::string& text, Real& value) override;
        int16_t MovePointGroup(int p, TVec3 place) override { return w_.MovePointGroup(p, place); }
        void UpdateFacePlanesOfPoint(int p) override { w_.UpdateFacePlanesOfPoint(p); }
        int SliderRange() override;
        int SliderPage() override;
        void PointMoved() override;
        void ShowCode(int16_t code) override { w_.ShowCode(code); }
        int16_t AddSphereByCentre(const std::string& centre, const std::string& radius,
                                  const std::string& point, bool noPoint) override {
            return w_.AddSphereByCentre(centre, radius, point, noPoint);
        }
        void UndoSphere() override { w_.UndoRedo(StepTypeSphere); }
        bool VolumeText(std::string& text) override { return w_.VolumeText(text); }
        bool CutByEquation(const TCutRequest& r, const std::string& a, const std::string& b,
                           const std::string& c, const std::string& d) override {
            return w_.CutByEquation(r, a, b, c, d);
        }
        bool CutByThreePoints(const TCutRequest& r, const std::string& points) override {
            return w_.CutByThreePoints(r, points);
        }
        bool CutByPointAndLines(const TCutRequest& r, const std::string& point, const std::string& line,
                                const std::string& line2, bool parallel) override {
            return w_.CutByPointAndLines(r, point, line, line2, parallel);
        }
        bool UndoStep(int16_t type) override { return w_.UndoRedo(type); }

    private:
        TFigrRWin& w_;
    };

    // The cutting module works on the document itself through SolidModel(); CutShown() is where
    // the window and its dialogs catch up with the result.
    class TCutWinHost final : public TWindowCommandHost<TFigrRWin, TCutHost> {
    public:
        using TWindowCommandHost::TWindowCommandHost;
        TSolidModel& SolidModel() override { return w_.SolidViewModel(); }
        void CutShown() override;
    };

    // The highlighted segments are a list of the view model, and edits through this host write no
    // history step. What a step would otherwise bring about, such as the modified mark,
    // HighlightsChanged() has to do itself.
    class THLWinHost final : public THLHost {
    public:
        explicit THLWinHost(TFigrRWin& window) : w_(window) {}
        THighlightList& Highlights() override { return w_.Highlights(); }
        bool SegmentPoints(const std::string& text, int16_t& a, int16_t& b) override;
        std::string Label(int point) override;
        std::string ColourName(int index) override { return w_.ColorName(index); }
        void HighlightsChanged() override;
        bool ConfirmClearAll() override;
        void OpenColourPicker(int16_t* colour) override;
        void HideColourPicker() override { w_.HideColorWindow(); }
        void ShowCode(int16_t code) override { w_.ShowCode(code); }

    private:
        TFigrRWin& w_;
    };

    class TInterWinHost final : public TInterHost {
    public:
        explicit TInterWinHost(TFigrRWin& window) : w_(window) {}
        int LastSurface() override { return w_.Figure().LastSurface(); }
        // The index is read unchecked, so the caller must pass one that IsSurfaceIndex() would
        // accept.
        int16_t SurfaceKind(int index) override { return w_.Figure().surfaces[index].kind; }
        std::string SurfaceText(int index) override;
        int16_t LineSurfaceStep(int16_t type, const std::string& segment, int surface) override;
        bool IntersectSphereConeStep(int sphere, int other) override {
            return w_.DialogCommands().IntersectSphereConeStep(sphere, other);
        }
        bool IntersectSphereDiscStep(int sphere, int disc) override {
            return w_.DialogCommands().IntersectSphereDiscStep(sphere, disc);
        }
        bool IntersectSpheresStep(int a, int b) override {
            return w_.DialogCommands().IntersectSpheresStep(a, b);
        }
        void RefreshObjectDialogs() override { w_.RefreshObjectDialogs(); }
        bool UndoStep(int16_t type) override { return w_.UndoRedo(type); }
        void ShowCode(int16_t code) override { w_.ShowCode(code); }

    private:
        TFigrRWin& w_;
    };

    class TCurvWinHost final : public TCurvHost {
    public:
        explicit TCurvWinHost(TFigrRWin& window) : w_(window) {}
        const TFigureModel& Figure() override { return w_.Figure(); }
        int16_t DisplayMode() override { return w_.DisplayMode(); }
        std::string SurfaceText(int index, int chars) override;
        bool DeleteSurface(int index) override { return w_.DeleteSurfaceStep(index); }
        bool RestoreSurface(int index) override { return w_.RestoreSurface(index); }
        bool ToggleSurfaceTransparency(int index) override;
        void ToggleAllLabels() override;
        void OpenColourPicker(int titleString, int16_t* colour, int32_t code) override;
        void HideColourPicker() override { w_.HideColorWindow(); }
        void RefreshColourPicker() override;
        void HighlightSurface(int index) override;
        // -1 stands for no object: HighlightedSurface() then answers -1 and the repaint leaves the
        // highlight out.
        void DialogClosed() override { HighlightSurface(-1); }
        TLogFont ListFont() override;

    private:
        TFigrRWin& w_;
    };

    // What the tools of the plane need comes from the window's own figure tool host through
    // Base(); only the actions of the solid window are added here.
    class TSolidMouseHost final : public TSolidToolHost {
    public:
        explicit TSolidMouseHost(TFigrRWin& window) : w_(window) {}
        TFigureToolHost& Base() override { return w_.FigureToolHost(); }
        void ShowCoordDialog(int point) override { w_.ShowCoordDialog(point); }
        void EditTypedPointAt(TPoint pixel) override { w_.EditTypedPointAt(pixel); }
        void RecentreViewAt(TPoint pixel) override { w_.RecentreViewAt(pixel); }

    private:
        TFigrRWin& w_;
    };

    // The rebuild calls are made in order: MayRebuildDocument() asks about saving and checks the
    // protection, BlankDocument() gives a model to fill, and TakeRebuiltDocument() clears the
    // window's document and takes the filled one's points and steps.
    class TListWinHost final : public TWindowCommandHost<TFigrRWin, TSolidListHost> {
    public:
        using TWindowCommandHost::TWindowCommandHost;
        TEdgeList& Edges() override { return w_.SolidViewModel().edges; }
        void DescribeSurface(int i, std::string& out) override { w_.DescribeSurface(i, out, 0); }
        std::string DocumentName() override;
        void ShowList(TListWindow which, std::string_view text, const std::string& title,
                      const std::string& fileName) override {
            w_.ShowListWindow(which, text, title, fileName);
        }
        void ShowMessage(const std::string& caption, const std::string& text) override;
        bool MayRebuildDocument() override { return w_.MayRebuildDocument(); }
        std::unique_ptr<TSolidModel> BlankDocument() override { return w_.BlankDocument(); }
        const TExecutorTable& Executors() override { return w_.Executors(); }
        void TakeRebuiltDocument(TSolidModel& made) override { w_.TakeRebuiltDocument(made); }
    };

    // The openers live apart from the dialogs' hosts: a menu command lands here, and the dialog it
    // makes is given the matching host from hosts_.
    class TOpeners final : public TWindowCommandHost<TFigrRWin, TWindowDialogHost> {
    public:
        using TWindowCommandHost::TWindowCommandHost;
        void OpenSphereDialog() override;
        void OpenVolumeDialog() override;
        void OpenSliceDialog() override;
        void OpenHighlightDialog() override;
        void OpenSegmentIntersectionDialog() override;
        void OpenSurfaceIntersectionDialog() override;
        void OpenCurvedObjectsDialog() override;
        void OpenFacesDialog() override;
        void ShowCoordDialog(int point) override { w_.ShowCoordDialog(point); }
        int16_t EditTypedPoint(int point) override { return w_.EditPointXYZ(point); }
    };

    // The faces dialog's host: the window's figure, the step builders of its
    // construction module, its undo, its labels, the colour picker and the repaint of
    // the outline the dialog's selection draws.
    class TFaceWinHost final : public TFaceHost {
    public:
        explicit TFaceWinHost(TFigrRWin& window) : w_(window) {}
        TFigureModel& Figure() override { return w_.Figure(); }
        int16_t AddOrDeleteFace(const TFaceRec& face, int index, const std::string& labels) override {
            return w_.AddOrDeleteFaceStep(face, index, labels);
        }
        // The first argument tells the two families of objects apart: 0 for a face here, 1 for a
        // curved object in ToggleSurfaceTransparency().
        int16_t ToggleFaceTransparency(int face) override { return w_.ToggleTransparencyStep(0, face); }
        int16_t SubdivideFace(int face, int variant) override { return w_.SubdivideFaceStep(face, variant); }
        bool UndoStep(int16_t type) override { return w_.UndoRedo(type); }
        int HistoryCount() override { return w_.History().Count(); }
        // Null for an empty history; otherwise a pointer to the history's own step, with 5 steps
        // the one at index 4. Use it before the history changes, since it is not a copy.
        const TStep* LastStep() override {
            const THistory& h = w_.History();
            return h.Count() > 0 ? &h[h.Count() - 1] : nullptr;
        }
        void ShowCode(int16_t code) override { w_.ShowCode(code); }
        void ToggleAllLabels() override {
            w_.ShowAllLabels(0);
            w_.InvalidateBuffer(TFigrRWin::LayerFigure);
            w_.Invalidate();
        }
        // The chosen face's outline is drawn by SolidTopLayer(), so only the top layer goes stale
        // and the figure layer beneath it can stay as it is.
        void SelectionChanged() override {
            w_.InvalidateBuffer(TFigrRWin::LayerTop);
            w_.Invalidate();
            // The picker shows the colour of the face now chosen.
            if (w_.IsColorWindowOpen()) {
                w_.ColorWindow()->InvalidateBuffer(0);
                w_.ColorWindow()->Invalidate();
            }
        }
        void OpenColourPicker(int16_t* colour) override {
            w_.OpenColorWindow(LoadString(FacePickerTitle), colour, FaceColourChangeCode);
        }
        void HideColourPicker() override { w_.HideColorWindow(); }
        // The outline is drawn only while the dialog is visible, so closing it has to repaint the
        // top layer or the outline would stay on the figure.
        void DialogClosed() override {
            w_.InvalidateBuffer(TFigrRWin::LayerTop);
            w_.Invalidate();
            w_.SetFocus();
        }
        TLogFont ListFont() override { return w_.Fonts().logFonts[FaceListFontSlot]; }

    private:
        TFigrRWin& w_;
    };

    // This runs while the window is still being constructed, before its command modules exist. The
    // hosts may therefore only store the reference here and must not call the window yet.
    explicit THosts(TFigrRWin& w)
        : construction(w), dialogs(w), cut(w), highlights(w), intersections(w), curves(w), mouse(w), lists(w),
          openers(w), faces(w) {}

    // The modules and dialogs keep references to these members. They sit in one heap object owned
    // by hosts_, so their addresses hold for as long as the window keeps it.
    TConstructionWinHost construction;
    TDlgHosts dialogs;
    TCutWinHost cut;
    THLWinHost highlights;
    TInterWinHost intersections;
    TCurvWinHost curves;
    TSolidMouseHost mouse;
    TListWinHost lists;
    TOpeners openers;
    TFaceWinHost faces;
};

// Members are initialised in the order the class declares them, not in the order written here, so
// hosts_ has to be declared before the modules that take its parts. linear_ is given construction_
// as well and so belongs after it.
TFigrRWin::TFigrRWin(TWindow* owner, std::string title, bool macroWindow)
    : TFigrQWin(owner, std::move(title), false, std::make_unique<TSolidDocModel>()),
      hosts_(std::make_unique<THosts>(*this)), solidLists_(hosts_->lists), cuts_(hosts_->cut),
      construction_(hosts_->construction), linear_(hosts_->construction, construction_),
      transforms_(hosts_->construction), windowDialogs_(hosts_->openers), madeAsMacroWindow_(macroWindow) {
    // A derived window may set another kind in its own constructor, which runs after this one;
    // TFigrRMWin does so.
    SetKind(SolidKind());
    for (int i = 0; i < static_cast<int>(std::size(SolidHelpSections)); ++i)
        SetHelpSectionName(i, SolidHelpSections[i]);
    // A document read before the window is shown opens its dialogs with the window.
    SetUncreatedDialogs(TUncreatedDialogs::Wait);
}

// Defaulted here and not in the class, because the unique_ptr can delete THosts only where its
// definition is complete.
TFigrRWin::~TFigrRWin() = default;

void TFigrRWin::SetupWindow() {
    TFigrQWin::SetupWindow();
    // The window starts from a cleared document. This has to come before the start-up document is
    // opened, or it would wipe what was just read.
    ClearDocument();
    // Relies on the section names the constructor has set: section 12 becomes the main help of a
    // macro window, which also opens no start-up document.
    if (IsMacroWindow()) SetMainHelpName(HelpSectionName(SolidMacroHelpSection));
    // The framework's set-up has put the window at its saved place; it stays there
    // unless a document opens with a placement of its own.
    if (!IsMacroWindow()) OpenStartupDocument();
    // The toolbar waits until a start-up document has had its chance to change the window.
    if (ToolbarWanted()) ShowToolbar();
    UpdateMenu(1);
    // From here on the title follows the document's events.
    SetTitle();
}

// --- printing and the metafile picture --------------------------------------------------------

bool TFigrRWin::RenderForPrint(TDeviceContext* dc) {
    // No context is a failure, while an empty figure counts as printed with nothing drawn on the
    // page.
    if (!dc) return false;
    if (History().Count() == 0) return true;
    return RenderClippedForPrint(dc, [this](TDeviceContext& d) {
        // The points' pixels on the printed area, in tables of the printout's own.
        TOffScreenScope offScreen(*this);
        // The scope has to stand first: the projection fills whatever tables the figure holds at
        // that moment, and without the loan it would overwrite the screen's pixels and visible
        // flags with the page's.
        ProjectPoints(-1);
        DrawWholePicture(d);
    });
}

// Draws the whole picture into the metafile's context and gives the same context back. The
// figure's point tables, its busy flag and the display mode are changed for the drawing only, and
// all are as before on return.
TDeviceContext& TFigrRWin::DrawToMetafile(TDeviceContext& dc) {
    // The area is the metafile's already: only the scales follow it (synchronising
    // the view would take the client area back).
    MutableView().Sync();
    // Lives to the end of the function, so the screen's tables come back only after the drawing
    // has read the metafile's.
    TOffScreenScope offScreen(*this);
    ProjectPoints(-1);
    if (DrawInBlack()) PaintBackground(dc);
    // A metafile holds lines, not a picture of pixels: a ray-traced view goes in as
    // its hidden lines dotted. Nothing is polled or shown in the caption meanwhile.
    TSolidViewOptions& view = ViewOptions();
    // The mode and the busy flag are put back by hand at the end, so a return added in between has
    // to restore both. With a ray-traced view the drawing sees SolidModeDotted, and the document
    // is back at SolidModeRayTraced afterwards; other modes are drawn as they are.
    const int16_t mode = view.mode;
    if (mode == SolidModeRayTraced) view.mode = SolidModeDotted;
    TFigureModel& f = Figure();
    // The former value is kept instead of assuming false, so a picture made while the figure is
    // already busy leaves it busy.
    const bool busy = f.busy;
    f.busy = true;
    DrawWholePicture(dc);
    f.busy = busy;
    view.mode = mode;
    return dc;
}

void TFigrRWin::Paint(TDeviceContext& dc) {
    // During a printout the figure's point tables may be lent to the printed area, so a paint of
    // the screen would draw with the page's pixels.
    if (IsPrinting()) return;
    PaintWindowContents(dc);
    // Drawn straight over the finished contents at each paint, with no layer holding it. That is
    // why a change of the highlighted object needs Invalidate() alone and no buffer made stale.
    DrawCurvedHighlight(dc);
}

// --- colours picked for the dialogs -----------------------------------------------------------

void TFigrRWin::ColorChanged(int32_t code) {
    // Codes other than these three go to the level below, such as the 0 the highlighted segments'
    // picker is opened with.
    if (code != FaceColourCode && code != SurfaceFillColourCode && code != SurfaceLineColourCode) {
        TFigrQWin::ColorChanged(code);
        return;
    }
    const bool face = code == FaceColourCode;
    const TDlg* dlg = Dialogs().Find(face ? "FACES" : "CURVS");
    // The object to colour is the dialog's current selection, so without a dialog in sight there
    // is nothing the colour could apply to and it is dropped.
    if (!dlg || !dlg->IsVisible() || dlg->IsHidden()) return;
    // Both dialogs are found by name as plain TDlg objects; the cast asks for the interface that
    // tells the selected object and the picked colour, and gives null for a dialog without it.
    const auto* source = dynamic_cast<const TObjectColourSource*>(dlg);
    if (!source) return;
    const int object = source->SelectedObject();
    const int16_t colour = source->PickedColour(code);
    const TFigureModel& f = Figure();
    // Everything is checked before a step is begun, so a bad value leaves the history untouched.
    // An object index of -1, for nothing selected, stops here, and a colour must lie from 0 to
    // PaletteColorCount - 1.
    if (!(face ? f.IsFaceIndex(object) : f.IsSurfaceIndex(object)) || colour < 0 ||
        colour >= PaletteColorCount)
        return;
    // Code 5 with object 2 and colour 7, for example, gives a StepTypeSurfaceFillColor step with
    // refs[0] = 2 and refs[1] = 7.
    const int16_t type = face                            ? StepTypeFaceColor
                         : code == SurfaceFillColourCode ? StepTypeSurfaceFillColor
                                                         : StepTypeSurfaceLineColor;
    // Opened before the step is begun, so that the step falls under it and can be given back if
    // its executor refuses.
    TStepTransaction txn = BeginSteps();
    TStep& step = History().BeginStep(type);
    step.refs[0] = static_cast<int16_t>(object);
    step.refs[1] = colour;
    // Only a face's step carries texts, the face's labels and the colour's name; the step of a
    // curved object is told by its two numbers alone.
    if (face) {
        std::string labels;
        FaceLabelsText(labels, object, StepTextFieldBytes - 1);
        // Converted before it is cut, because the limit counts the stored bytes: an accented
        // letter such as "ã" is two bytes in UTF-8 but one in code page 1252. Cutting afterwards
        // can neither split a letter nor shorten the name too early.
        std::string name = Utf8ToCp1252(ColorName(colour));
        if (name.size() > StepTextFieldBytes - 1) name.resize(StepTextFieldBytes - 1);
        step.SetTexts(labels, name, "");
    }
    // Only a step its executor carried out becomes history; a refused one is given
    // back whole and its code shown.
    txn.RunAndCommit(TCommitPolicy::Redraw);
}

// --- the document ----------------------------------------------------------------------------

void TFigrRWin::DocumentTaken() {
    // A faces dialog left open still lists the former figure's faces, so it is refilled from the
    // new one before the document's own dialogs are opened.
    RefreshFaceDialog();
    ReopenDocumentDialogs();
}

// --- the coordinates and sphere dialogs ---------------------------------------------------------

TSphDlg* TFigrRWin::SphereDialog() {
    // Null while no such dialog exists, as with the other finders below, so the result needs a
    // test before use.
    return Dialogs().Find<TSphDlg>(SphDlgResource);
}

// The starting texts are worked out inside the factory, from the figure as it stands when the
// dialog is made: the last point's label as the centre, radius 1.00 and no point on the sphere.
void TFigrRWin::THosts::TOpeners::OpenSphereDialog() {
    w_.Dialogs().Open(SphDlgResource, [this] {
        std::string centre;
        w_.Figure().LabelOf(w_.Figure().LastPoint(), centre);
        return std::make_unique<TSphDlg>(&w_, w_.hosts_->dialogs, centre, "1.00", "");
    });
}

TVolDlg* TFigrRWin::VolumeDialog() {
    return Dialogs().Find<TVolDlg>(VolDlgResource);
}

void TFigrRWin::THosts::TOpeners::OpenVolumeDialog() {
    w_.Dialogs().Open(VolDlgResource, [this] {
        std::string vertices;
        // Four labels are asked for because a volume needs at least four points. The result is not
        // tested: with fewer points the dialog still opens and the user types the vertices.
        w_.DefinedLabelsText(vertices, 4);
        return std::make_unique<TVolDlg>(&w_, w_.hosts_->dialogs, vertices);
    });
}

TSliceDlg* TFigrRWin::SliceDialog() {
    return Dialogs().Find<TSliceDlg>(SliceDlgResource);
}

void TFigrRWin::THosts::TOpeners::OpenSliceDialog() {
    w_.Dialogs().Open(SliceDlgResource, [this] {
        std::string solids, vertex;
        // The solid to cut is proposed as the range of the defined labels, and the vertex as the
        // label of the last point.
        w_.DefinedLabelRange(solids);
        w_.Figure().LabelOf(w_.Figure().LastPoint(), vertex);
        return std::make_unique<TSliceDlg>(&w_, w_.hosts_->dialogs, solids, vertex);
    });
}

THLDlg* TFigrRWin::HighlightDialog() {
    return Dialogs().Find<THLDlg>(HLDlgResource);
}

void TFigrRWin::THosts::TOpeners::OpenHighlightDialog() {
    w_.Dialogs().Open(HLDlgResource, [this] { return std::make_unique<THLDlg>(&w_, w_.hosts_->highlights); });
}

// Turns a typed text such as "ab" into the two points labelled A and B. It must yield exactly two
// defined points; otherwise the answer is false and a and b keep their values.
bool TFigrRWin::THosts::THLWinHost::SegmentPoints(const std::string& text, int16_t& a, int16_t& b) {
    int16_t p[3] = {-1, -1, -1};
    if (w_.Figure().ParseDefinedLabels(UpperCaseCp1252(text), p, 2) != 2) return false;
    a = p[0];
    b = p[1];
    return true;
}

std::string TFigrRWin::THosts::THLWinHost::Label(int point) {
    std::string out;
    w_.Figure().LabelOf(point, out);
    return out;
}

// The segments are drawn with the figure, so its layer has to be made anew. The modified mark is
// set here because no step is committed that would stand for the change.
void TFigrRWin::THosts::THLWinHost::HighlightsChanged() {
    w_.InvalidateBuffer(LayerFigure);
    w_.Invalidate();
    w_.SetModified(true);
}

// Only a plain yes clears the list; no and cancel both leave it alone.
bool TFigrRWin::THosts::THLWinHost::ConfirmClearAll() {
    return w_.AskYesNoCancel(LoadString(StringCaution), LoadString(StringDeleteAllItems), 1) == IdYes;
}

// Opened with code 0, which is none of the face or curved-object codes, so picking a colour here
// adds no colour step in ColorChanged().
void TFigrRWin::THosts::THLWinHost::OpenColourPicker(int16_t* colour) {
    w_.OpenColorWindow(LoadString(StringWidth), colour, 0);
}

TSegIntDlg* TFigrRWin::SegIntDialog() {
    return Dialogs().Find<TSegIntDlg>(SegIntDlgResource);
}

TSurfIntDlg* TFigrRWin::SurfIntDialog() {
    return Dialogs().Find<TSurfIntDlg>(SurfIntDlgResource);
}

// Proposes the labels of two defined points as the segment; the objects to meet it are read
// through the shared intersections host.
void TFigrRWin::THosts::TOpeners::OpenSegmentIntersectionDialog() {
    w_.Dialogs().Open(SegIntDlgResource, [this] {
        std::string segment;
        w_.DefinedLabelsText(segment, 2);
        return std::make_unique<TSegIntDlg>(&w_, w_.hosts_->intersections, segment);
    });
}

void TFigrRWin::THosts::TOpeners::OpenSurfaceIntersectionDialog() {
    w_.Dialogs().Open(SurfIntDlgResource,
                      [this] { return std::make_unique<TSurfIntDlg>(&w_, w_.hosts_->intersections); });
}

std::string TFigrRWin::THosts::TInterWinHost::SurfaceText(int index) {
    std::string text;
    w_.DescribeSurface(index, text, InterDescriptionChars);
    return text;
}

// Adds the step that intersects the line through two labelled points with a curved object, and
// answers 0 or the code of what went wrong. The step copies the object's points and, for some
// types, its kind instead of its index.
int16_t TFigrRWin::THosts::TInterWinHost::LineSurfaceStep(int16_t type, const std::string& segment,
                                                          int surface) {
    TFigureModel& f = w_.Figure();
    const std::string labels = UpperCaseCp1252(segment);
    int16_t p[3] = {-1, -1, -1};
    // Refused before a step is begun, so the code has to be shown here; nothing needs to be given
    // back.
    if (f.ParseDefinedLabels(labels, p, 2) != 2 || !f.IsSurfaceIndex(surface)) {
        w_.ShowCode(CodeNotFound);
        return CodeNotFound;
    }
    // A reference into the figure, read only before the step runs, because running it may change
    // the figure's objects.
    const TSurfaceRec& s = f.surfaces[surface];
    TStepTransaction txn = w_.BeginSteps();
    // refs[0] and refs[1] take the segment's points and refs[2] to refs[5] the object's four:
    // points 0 and 1 with an object on 4, 5, 6, 7 give 0, 1, 4, 5, 6, 7. For a disc the kind then
    // takes the place of the fourth point in refs[5]; for the cylinder type it goes into refs[6]
    // and all four points stay.
    TStep& step =
        w_.History().BeginStep(type, {p[0], p[1], s.points[0], s.points[1], s.points[2], s.points[3]});
    // The disc and the cylinders, frustums and cones name their kind.
    if (type == StepTypeIntersectLineDisc) step.refs[5] = s.kind;
    if (type == StepTypeIntersectLineCylinder) step.refs[6] = s.kind;
    std::string description;
    // A shorter limit than SurfaceText() uses, since this description is stored in a step's text
    // field and not merely listed.
    w_.DescribeSurface(surface, description, InterFieldChars);
    step.SetTexts(labels.substr(0, InterFieldChars), description, "");
    // Only a step its executor made is kept; a refused one gives back its points.
    const int16_t code = txn.RunAndCommit(TCommitPolicy::Redraw);
    // Only a step that was kept can have changed what the object dialogs list.
    if (code == 0) w_.RefreshObjectDialogs();
    return code;
}

void TFigrRWin::THosts::TOpeners::OpenFacesDialog() {
    w_.Dialogs().Open(FaceDlgResource, [this] { return std::make_unique<TFaceDlg>(&w_, w_.hosts_->faces); });
    // The dialog may open with a face already selected, and its outline belongs to the top layer,
    // so that layer is drawn again now that the dialog is up.
    w_.InvalidateBuffer(LayerTop);
    w_.Invalidate();
}

// The window shows the cut as it shows any committed step, then the object and face lists are
// refilled, as the cut may have changed both.
void TFigrRWin::THosts::TCutWinHost::CutShown() {
    w_.ShowCommittedStep(TCommitPolicy::Redraw);
    w_.RefreshObjectDialogs();
    w_.RefreshFaceDialog();
}

TCoordDlg* TFigrRWin::CoordDialog() {
    return Dialogs().Find<TCoordDlg>(CoordDlgResource);
}

// Made first, given its point, and only then opened, so that it never appears with another point's
// coordinates. By the time of Open() the dialog exists, which is why the factory there has nothing
// to make.
void TFigrRWin::ShowCoordDialog(int point) {
    Dialogs().Make(CoordDlgResource, [this] { return std::make_unique<TCoordDlg>(this, hosts_->dialogs); });
    if (TCoordDlg* dlg = CoordDialog()) dlg->SetPoint(point);
    Dialogs().Open(CoordDlgResource, [] { return nullptr; });
}

// For an undefined point the answer is false and place is left as it was.
bool TFigrRWin::THosts::TDlgHosts::PointPlace(int p, TVec3& place) {
    const TFigureModel& f = w_.Figure();
    if (!f.IsPointDefined(p)) return false;
    place = f.points3[p];
    return true;
}

std::string TFigrRWin::THosts::TDlgHosts::PointLabel(int p) {
    std::string out;
    w_.Figure().LabelOf(p, out);
    return out;
}

// The box the camera holds from its last computation; nothing is computed anew here, so a point
// just moved may lie outside it.
void TFigrRWin::THosts::TDlgHosts::SceneBox(TVec3& lo, TVec3& hi) {
    lo = w_.Camera().sceneMin;
    hi = w_.Camera().sceneMax;
}

// The evaluator works on a vector, of which a single number takes x. Only positive codes count as
// errors: 3 is passed on as 3, while 0 and -1 both come back as 0. The value is written either
// way, so the code has to be tested first.
int16_t TFigrRWin::THosts::TDlgHosts::Evaluate(std::string& text, Real& value) {
    TVec3 v;
    const int16_t code = w_.Evaluate(text, v);
    value = v.x;
    return code > 0 ? code : int16_t{0};
}

// The dialogs' sliders share the animation's settings, so changing the frames per range or the
// page size there changes the sliders as well.
int TFigrRWin::THosts::TDlgHosts::SliderRange() {
    return w_.AnimSettings().framesPerRange;
}

int TFigrRWin::THosts::TDlgHosts::SliderPage() {
    return w_.AnimSettings().pageSize;
}

// Called after a dialog has moved a point: marks the change, runs the work that follows a
// parameter step and repaints. The mark has to be set before AfterParameterStep(), or the move
// would not count as a change there.
void TFigrRWin::THosts::TDlgHosts::PointMoved() {
    // The moved point gives a data sample when data are collected.
    w_.AnimSettings().parameterChanged = true;
    w_.AfterParameterStep();
    // Without traces only the figure layer is out of date; with traces the background layer is the
    // one made stale.
    w_.InvalidateBuffer(w_.Traces().Empty() ? LayerFigure : LayerBackground);
    w_.Invalidate();
}

// --- construction commands -------------------------------------------------------------------

void TFigrRWin::SetupCommands(TCommandTable& table) {
    // The level below fills the table first, and this window's modules are added to it.
    TFigrQWin::SetupCommands(table);
    namespace cmd = SolidCommandId;
    // The accessors in this function capture nothing and find the module from the target at the
    // time of the command. Their static_cast is unchecked, so this table must serve no target but
    // a TFigrRWin.
    TConstructionCommands::Register(table, [](TCommandTarget& t) -> TConstructionCommands& {
        return static_cast<TFigrRWin&>(t).construction_;
    });
    // The modeless construction dialogs and the random tetrahedron.
    TSolidDialogCommands::Register(table, [](TCommandTarget& t) -> TSolidDialogCommands& {
        return static_cast<TFigrRWin&>(t).DialogCommands();
    });
    // The window's modeless dialogs and the coordinate editing.
    TWindowDialogs::Register(table, [](TCommandTarget& t) -> TWindowDialogs& {
        return static_cast<TFigrRWin&>(t).windowDialogs_;
    });
    TDisplayCommands::RegisterAssumeConvex(
        table, [](TCommandTarget& t) -> TDisplayCommands& { return static_cast<TFigrRWin&>(t).Display(); });
    TLinearCommands::Register(
        table, [](TCommandTarget& t) -> TLinearCommands& { return static_cast<TFigrRWin&>(t).linear_; });
    TSpaceTransformCommands::Register(table, [](TCommandTarget& t) -> TSpaceTransformCommands& {
        return static_cast<TFigrRWin&>(t).transforms_;
    });
    // "A&nim > &Unidade de rotação" (the animation itself lives with the 3-D view).
    TRotationAnimation::Register(table, [](TCommandTarget& t) -> TRotationAnimation& {
        return static_cast<TFigrRWin&>(t).Rotation();
    });
    // "&Outros": lists, condensing, Euler counts, the colours of all faces.
    TSolidListCommands::Register(table, [](TCommandTarget& t) -> TSolidListCommands& {
        return static_cast<TFigrRWin&>(t).solidLists_;
    });
}

void TFigrRWin::ShowLinePlaneDialog() {
    TFigureModel& f = Figure();
    // The intersection makes a new point, so there must be a free index. The last usable one is
    // MaxPoints - 1, and once LastPoint() stands there the dialog is not opened at all.
    if (f.LastPoint() >= MaxPoints - 1) {
        ShowCode(CodeNoRoom);
        return;
    }
    std::string segment, plane;
    // A plane needs three points; with fewer defined the command ends without a message.
    if (!f.DefinedLabelsText(plane, 3)) return;
    f.LabelOf(f.LastPoint(), segment);
    f.LabelOf(f.LastPoint() - 1, segment);
    // The factory borrows the local texts by reference, so it must not be kept beyond this call.
    Dialogs().Open("INTSP", [&] {
        return std::make_unique<TDoUndoDlg>(this, DoUndoHost(), "INTSP", LinePlaneCommand,
                                            StepTypeIntersectLinePlane, segment, plane, "", "");
    });
}

void TFigrRWin::ShowPlaneMirrorDialog() {
    std::string plane, vertices;
    // Ends quietly without three defined points for the mirror plane. The vertices to reflect are
    // proposed as the range of the defined labels.
    if (!Figure().DefinedLabelsText(plane, 3)) return;
    Figure().DefinedLabelRange(vertices);
    Dialogs().Open("MIRRA", [&] {
        return std::make_unique<TDoUndoDlg>(this, DoUndoHost(), "MIRRA", SolidMirrorCommand,
                                            StepTypeReflect3D, plane, vertices, "", "");
    });
}

void TFigrRWin::RestoreSceneView() {
    // The box comes first, because the refit asked for in the next call fits the view to it.
    ComputeSceneBox();
    RedrawScene(true);
}

int32_t TFigrRWin::THosts::TConstructionWinHost::RandomValue() {
    return w_.Random().Next31();
}

// Runs a modal dialog that edits the caller's strings through pointers and answers true for ok
// only. Slots without a text stay null. With a check box the dialog takes at most six texts,
// without one seven.
bool TFigrRWin::THosts::TConstructionWinHost::AskFields(const char* resource, std::span<std::string> texts,
                                                        int integers, bool* check) {
    std::string* t[7] = {};
    for (size_t i = 0; i < texts.size() && i < 7; ++i)
        t[i] = &texts[i];
    std::unique_ptr<TGenDlg> dlg;
    if (check)
        dlg = std::make_unique<TGenBoolDlg>(&w_, resource, check, nullptr, ConstructionFieldSize, t[0], t[1],
                                            t[2], t[3], t[4], t[5]);
    else
        dlg = std::make_unique<TGenDlg>(&w_, resource, ConstructionFieldSize, t[0], t[1], t[2], t[3], t[4],
                                        t[5], t[6]);
    // Makes the first fields accept integers only: with integers = 2 these are the controls 211
    // and 212. It has to be done before the dialog runs.
    for (int i = 0; i < integers; ++i)
        dlg->AddNumberField(211 + i, TNumberKind::Integer);
    return dlg->Execute() == IdOk;
}

namespace {

// A radio dialog that starts on a given choice.
class TChoiceDlg : public TRadBtDlg {
public:
    // Takes up to five texts and passes null for the ones the caller did not give. The starting
    // choice is a parameter of its own, because *choice is already used for something else on the
    // way in, as AskChoice() shows.
    TChoiceDlg(TWindow* parent, const char* resource, int* choice, int start, std::span<std::string> texts)
        : TRadBtDlg(parent, resource, choice, ConstructionFieldSize, TextAt(texts, 0), TextAt(texts, 1),
                    TextAt(texts, 2), TextAt(texts, 3), TextAt(texts, 4)),
          start_(start) {}

protected:
    // The buttons exist only after the base set-up, so the check comes second and overrides its
    // choice. Button identifiers start at 250: a start of 2 checks control 252.
    void SetupWindow() override {
        TRadBtDlg::SetupWindow();
        SetCheck(250 + start_, true);
    }

private:
    static std::string* TextAt(std::span<std::string> texts, size_t i) {
        return i < texts.size() ? &texts[i] : nullptr;
    }
    int start_;
};

} // namespace

bool TFigrRWin::THosts::TConstructionWinHost::AskChoice(const char* resource, std::span<std::string> texts,
                                                        int count, int& choice) {
    // The variable serves both ways: it carries the number of choices into the dialog and the
    // chosen one out of it. After a cancel it is thrown away, and the caller's choice stays as it
    // was.
    int chosen = count;
    TChoiceDlg dlg(&w_, resource, &chosen, choice, texts);
    if (dlg.Execute() != IdOk) return false;
    choice = chosen;
    return true;
}

bool TFigrRWin::THosts::TConstructionWinHost::AskLine(int caption, int prompt, std::string& text, int size) {
    // The text is passed by address, so the caller's string is both what the dialog starts from
    // and where the entry goes; size bounds its length.
    TInpDlg dlg(&w_, LoadString(caption), LoadString(prompt), &text, size);
    return dlg.Execute() == IdOk;
}

void TFigrRWin::THosts::TConstructionWinHost::FigureChanged() {
    w_.InvalidateBuffer(LayerFigure);
    w_.Invalidate();
}

// Raises a solid over a base drawn in the plane: variant 0 asks for a solid that is no prism,
// another value for a prism. Answers 0, or the positive code that was shown, in which case the
// view is neither fitted nor repainted.
int16_t TFigrRWin::BuildSolidOnPlaneBase(int variant, int n, const int16_t* base,
                                         std::span<const TVec2> points, std::span<const TPointAttr> attrs,
                                         TVec3 offset) {
    TSolidOnBase solid;
    solid.prism = variant != 0;
    // A negative n gives an empty base; without the max the end of the range would lie before its
    // start. The indices are copied, while points and attrs are only borrowed and must stay alive
    // during the call.
    solid.base.assign(base, base + std::max(n, 0));
    solid.points = points;
    solid.attrs = attrs;
    solid.apexOffset = offset;
    const int16_t code = construction_.SolidOnPlaneBase(solid);
    if (code > 0) {
        ShowCode(code);
        return code;
    }
    // The window was shown just before: its area is taken again before the painting.
    SyncView();
    FitViewToFigure(true);
    Invalidate();
    return 0;
}

// --- settings --------------------------------------------------------------------------------

void TFigrRWin::StoreKindSettings() {
    // Gathers the values from the document, the view state and the window into one record and
    // stores it. A field added here needs its counterpart in TakeKindSettings(), or it is stored
    // and never applied.
    TFigrQWin::StoreKindSettings();
    const TSolidDocModel& m = SolidDocModel();
    TSolidSettings s;
    StoreCommonSettings(s);
    s.displayMode = m.view.mode;
    s.dashedColor = m.dashed.color;
    s.majorTick = m.axes.majorTickLength;
    s.minorTick = m.axes.minorTickLength;
    s.labelsInDotted = m.view.labelsInDotted;
    s.labelPosition = m.windowValues.labelPosition;
    s.highResolution = HighResolution();
    s.observer = m.camera.observer;
    s.zoomFactor = ViewState().zoomFactor;
    s.rotationStep = m.options.rotationStep;
    StoreSolidSettings(s, KindSettings());
}

// The reverse of StoreKindSettings(): the record is filled from the stored settings first and then
// spread over the document's parts, so it overwrites the observer, the zoom and the display mode
// in use.
void TFigrRWin::TakeKindSettings() {
    TFigrQWin::TakeKindSettings();
    TSolidSettings s;
    TakeSolidSettings(KindSettings(), s);
    TSolidDocModel& m = SolidDocModel();
    TakeCommonSettings(s);
    m.view.mode = s.displayMode;
    m.dashed.color = s.dashedColor;
    m.axes.majorTickLength = s.majorTick;
    m.axes.minorTickLength = s.minorTick;
    m.view.labelsInDotted = s.labelsInDotted;
    m.windowValues.labelPosition = s.labelPosition;
    // The command switches the state over, so it runs only where the two differ: stored on and now
    // off gives one call, while on and on gives none, as a call would turn it off.
    if (s.highResolution != HighResolution()) CmHighResolution();
    m.camera.observer = s.observer;
    MutableView().SetZoomFactor(s.zoomFactor);
    m.options.rotationStep = s.rotationStep;
}

// --- the curved objects' dialog -------------------------------------------------------------

void TFigrRWin::THosts::TOpeners::OpenCurvedObjectsDialog() {
    // Noted before Open(), because afterwards the dialog exists in either case and a new one could
    // not be told from one shown again.
    const bool made = w_.CurvDialog() != nullptr;
    // The handler casts without a check, so this resource name must stand for no other dialog
    // class.
    w_.Dialogs().OnRefresh(CurvDlgResource, [](TDlg& dlg) {
        auto& curves = static_cast<TCurvDlg&>(dlg);
        curves.FillList();
        curves.SelectionChanged(false);
    });
    w_.Dialogs().Open(CurvDlgResource, [this] { return std::make_unique<TCurvDlg>(&w_, w_.hosts_->curves); });
    // Shown again: its object highlighted again.
    if (TCurvDlg* dlg = w_.CurvDialog(); made && dlg) {
        // The list is filled before the selection is taken up, as the objects may have changed
        // while the dialog was hidden.
        dlg->FillList();
        dlg->SelectionChanged();
    }
}

std::string TFigrRWin::THosts::TCurvWinHost::SurfaceText(int index, int chars) {
    std::string text;
    w_.DescribeSurface(index, text, chars);
    return text;
}

// Answers true when the history was changed. An index out of range and a deleted object are
// refused without a code shown here.
bool TFigrRWin::THosts::TCurvWinHost::ToggleSurfaceTransparency(int index) {
    const TFigureModel& f = w_.Figure();
    if (!f.IsSurfaceIndex(index) || !f.surfaces[index].inUse) return false;
    // Transparent already: the step that made it so goes, rather than a second one
    // piling up on it.
    if (f.surfaces[index].transparent) return w_.RemoveSurfaceTransparency(index);
    // The step builder answers 0 for success, which becomes true here.
    return w_.ToggleTransparencyStep(1, index) == 0;
}

void TFigrRWin::THosts::TCurvWinHost::ToggleAllLabels() {
    w_.ShowAllLabels(0);
    w_.Invalidate();
}

void TFigrRWin::THosts::TCurvWinHost::OpenColourPicker(int titleString, int16_t* colour, int32_t code) {
    w_.OpenColorWindow(LoadString(titleString), colour, code);
}

void TFigrRWin::THosts::TCurvWinHost::RefreshColourPicker() {
    // Without an open picker there is no window to repaint, so ColorWindow() is not touched.
    if (!w_.IsColorWindowOpen()) return;
    w_.ColorWindow()->InvalidateBuffer(0);
    w_.ColorWindow()->Invalidate();
}

// The index is stored as it comes; HighlightedSurface() checks it when drawing, so an object
// deleted meanwhile is simply not highlighted. Choosing the same one again causes no repaint.
void TFigrRWin::THosts::TCurvWinHost::HighlightSurface(int index) {
    if (w_.curvHighlight_ == index) return;
    w_.curvHighlight_ = index;
    w_.Invalidate();
}

TLogFont TFigrRWin::THosts::TCurvWinHost::ListFont() {
    return w_.Fonts().logFonts[CurvListFontSlot];
}

// --- the lists' host -------------------------------------------------------------------------

std::string TFigrRWin::THosts::TListWinHost::DocumentName() {
    return FileNameWithoutDir(w_.FileName());
}

void TFigrRWin::THosts::TListWinHost::ShowMessage(const std::string& caption, const std::string& text) {
    // A box with a single button has only one answer, so the result is not looked at.
    w_.AskYesNoCancel(caption, text, ListMessageOkBox);
}

// --- the mouse ------------------------------------------------------------------------------

TSolidToolHost& TFigrRWin::SolidTools() {
    // The host belongs to hosts_, so the reference is good only during the window's life.
    return hosts_->mouse;
}

} // namespace kv
