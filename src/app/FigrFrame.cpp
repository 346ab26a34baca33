#include "app/FigrFrame.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "framework/CommandIds.h"
#include "framework/FileMsgWin.h"
#include "framework/PlacementIo.h"
#include "kernel/BinaryIO.h"
#include "platform/Application.h"
#include "platform/FileIO.h"
#include "platform/Resources.h"
#include "platform/SettingsDirectory.h"
#include "platform/SystemMetrics.h"

namespace kv {

std::vector<std::string> PendingStartupFiles;

namespace {

constexpr int FirstPaintTimer = 1;
constexpr int HandOverTimer = 2;
// Nothing longer is ever a settings file of the frame.
constexpr size_t SettingsReadLimit = 256;

// The name a file is known by however it was written: links, "." and ".."
// resolved as far as the file exists.
std::string CanonicalName(const std::string& name) {
    if (name.empty()) return name;
    std::error_code error;
    std::filesystem::path path = std::filesystem::weakly_canonical(name, error);
    return error ? name : path.string();
}

} // namespace

// --- settings file --------------------------------------------------------------------

std::vector<uint8_t> EncodeFrameSettings(const TFrameSettings& s) {
    TBinaryWriter w;
    WritePlacement(w, s.placement);
    w.U8(s.openLast);
    w.U8(s.useDefaults);
    return w.Data();
}

bool DecodeFrameSettings(const std::vector<uint8_t>& bytes, TFrameSettings* settings) {
    if (bytes.size() < static_cast<size_t>(FrameSettingsBytes)) return false;
    TBinaryReader r(bytes);
    TFrameSettings s;
    s.placement = ReadPlacement(r);
    s.placement.maximized = s.placement.maximized != 0;
    s.openLast = r.U8() != 0;
    s.useDefaults = r.U8() != 0;
    if (!r.Ok()) return false;
    *settings = s;
    return true;
}

// --- client area -------------------------------------------------------------------

TBackGrnd::TBackGrnd(TFigrFrame* owner) : TWindow(nullptr, ""), owner_(owner) {
    SetBackgroundColor(64, 128, 128);
}

void TBackGrnd::EvPaint() {
    // The frame draws nothing; it only wants to know when it is first painted.
    if (owner_) owner_->ClientPainted();
}

// --- frame ---------------------------------------------------------------------------

TFigrFrame::TFigrFrame(TWindow* parent, std::string title)
    : TFrameWindow(parent, std::move(title), new TBackGrnd(this)) {
    AssignMenu("FIGRMENU");
    AssignAccelerators("FIGRMENU");
    int32_t y = 20 + Random31() % 40;
    int32_t x = 100 + Random31() % 200;
    MakePlacement(&placement_, x, y, 200, 120, 0);
    RegisterBuiltInWindowKinds(kinds_);
    // The launcher's size is its own and its client only paints: its window need not wait
    // for the fonts its menu bar is measured with.
    SetMenuBarAfterMap(true);
}

TFigrFrame::~TFigrFrame() = default;

void TFigrFrame::ListenForOtherInstances(std::string key) {
    listenKey_ = std::move(key);
    if (IsCreated() && !listenKey_.empty()) {
        channel_ = std::make_unique<TInstanceChannel>(listenKey_);
        channel_->Listen([this](const std::string& text) { OnPreviousInstance(text); });
    }
}

void TFigrFrame::SetupCommands(TCommandTable& t) {
    TFrameWindow::SetupCommands(t);
    for (const TWindowKindRow& row : WindowKindRows()) {
        t.OnRange(row.command, row.command, &TFigrFrame::CmWindowKind);
        t.Enabler(row.command, &TFigrFrame::CeWindowKind);
    }
    t.On(CmIdOpenLast, &TFigrFrame::CmOpenLast);
    t.Enabler(CmIdOpenLast, &TFigrFrame::CeOpenLast);
    t.On(CmUseDefaultsId, &TFigrFrame::CmUseDefaults);
    t.Enabler(CmUseDefaultsId, &TFigrFrame::CeUseDefaults);
    t.On(CmIdAbout, &TFigrFrame::CmAbout);
    t.Enabler(CmIdAbout, &TFigrFrame::CeFrameworkWindow);
    t.On(CmHelpId, &TFigrFrame::CmHelp);
    t.Enabler(CmHelpId, &TFigrFrame::CeFrameworkWindow);
}

void TFigrFrame::SetupWindow() {
    TFrameWindow::SetupWindow();
    ReadFramePlacement();
}

TOLMWin* TFigrFrame::FrameworkWindow() {
    // A plain window-kind window that is never shown: it brings the about box and
    // the program help. Made on first use, so that the frame shows without waiting for it.
    if (!frameworkWindow_ && IsCreated()) {
        frameworkWindow_ = std::make_unique<TOLMWin>(this, "name.ext");
        frameworkWindow_->Create();
        frameworkWindow_->Hide();
    }
    return frameworkWindow_.get();
}

void TFigrFrame::ReadFramePlacement() {
    maximizeAtFirstPaint_ = 0;
    // A regular file only: a named pipe in its place must not hold up the start.
    std::optional<std::vector<uint8_t>> bytes =
        ReadFilePrefix(SettingsDirectory() + settingsName_, SettingsReadLimit);
    if (bytes) {
        TFrameSettings s;
        if (DecodeFrameSettings(*bytes, &s)) {
            placement_ = s.placement;
            openLast_ = s.openLast;
            useDefaults_ = s.useDefaults;
            maximizeAtFirstPaint_ = s.placement.maximized;
        }
    }
    // The launcher's placement is checked against the screen's size alone (TScreenInfo::Current
    // would measure a menu bar, reading the fonts before the window shows).
    const TScreenInfo screen{ScreenWidth(), ScreenHeight(), 0};
    placement_ = *CheckedPlacement(placement_, TPlacementUse::LauncherFrame, screen, ProgramRandom());
    SetNormalGeometry({placement_.x, placement_.y, placement_.width, placement_.height});
    RefreshOptionChecks();
    DragAcceptFiles(true);
    if (!listenKey_.empty() && IsCreated() && !IsListening()) ListenForOtherInstances(listenKey_);
}

void TFigrFrame::WriteFramePlacement() {
    TWindowRect normal = NormalGeometry();
    TFrameSettings s;
    MakePlacement(&s.placement, normal.x, normal.y, normal.width, normal.height, IsMaximized() ? 1 : 0);
    s.openLast = openLast_;
    s.useDefaults = useDefaults_;
    placement_ = s.placement;
    // Replaced in one step: a write that fails half-way leaves the old file.
    WriteFileAtomically(SettingsDirectory() + settingsName_, EncodeFrameSettings(s));
}

void TFigrFrame::CleanupWindow() {
    WriteFramePlacement();
    if (frameworkWindow_) {
        frameworkWindow_->ForgetOwner();
        frameworkWindow_->Destroy();
    }
    // A second copy started from now on becomes a first copy of its own.
    channel_.reset();
    TFrameWindow::CleanupWindow();
}

// --- first paint ---------------------------------------------------------------------

void TFigrFrame::ClientPainted() {
    if (paintSeen_) return;
    paintSeen_ = true;
    // Maximising and opening windows wait until the paint event is over.
    SetTimer(FirstPaintTimer, 0);
}

void TFigrFrame::Paint() {
    if (maximizeAtFirstPaint_) {
        maximizeAtFirstPaint_ = 0;
        Maximize();
    }
    std::vector<std::string> files;
    files.swap(PendingStartupFiles);
    for (const std::string& file : files)
        if (!file.empty()) OpenDocumentByExtension(file);
    // Resources are read as they are asked for; the rest are checked once the window
    // is up, and whatever is broken in them is said on the error output.
    for (const std::string& error : ResourceErrors())
        std::fprintf(stderr, "resource: %s\n", error.c_str());
}

void TFigrFrame::EvTimer(int id) {
    KillTimer(id);
    if (id == FirstPaintTimer) {
        Paint();
    } else if (id == HandOverTimer) {
        while (!handedOver_.empty()) {
            std::string file = std::move(handedOver_.front());
            handedOver_.pop_front();
            // A second window on a document would save over the first one's work.
            if (TFileMsgWin* window = WindowOfOpenDocument(file)) {
                LogForTests("forward " + file);
                if (window->IsMinimized()) window->Restore();
                window->BringToTop();
            } else {
                OpenDocumentByExtension(file);
            }
        }
    }
}

// --- files ----------------------------------------------------------------------------

void TFigrFrame::LogForTests(const std::string& line) const {
    const char* path = std::getenv("KORVANE_OPEN_LOG");
    if (!path || !*path) return;
    std::ofstream log(path, std::ios::app);
    if (log) log << line << '\n';
}

void TFigrFrame::OnPreviousInstance(const std::string& text) {
    if (text.empty()) return; // a second copy without a file changes nothing
    LogForTests("activate");
    if (IsMinimized()) Restore();
    BringToTop();
    if (text.size() > 1) {
        // The second copy is acknowledged at once; the file opens right after,
        // so a message box of the new window never keeps the second copy waiting.
        handedOver_.push_back(text);
        SetTimer(HandOverTimer, 0);
    }
}

TFileMsgWin* TFigrFrame::WindowOfOpenDocument(const std::string& name) const {
    const std::string wanted = CanonicalName(name);
    if (wanted.empty()) return nullptr;
    for (TFrameWindow* frame : TFrameWindow::AllFrames()) {
        auto* window = dynamic_cast<TFileMsgWin*>(frame);
        if (!window || !window->IsCreated() || !window->IsVisible() || window->IsHidden() ||
            !window->IsNamed())
            continue;
        if (CanonicalName(window->FileName()) == wanted) return window;
    }
    return nullptr;
}

void TFigrFrame::EvDropFiles(const std::vector<std::string>& paths) {
    for (const std::string& path : paths)
        OpenDocumentByExtension(path);
}

void TFigrFrame::OpenDocumentByExtension(const std::string& name) {
    LogForTests("open " + name);
    std::optional<TWindowKind> kind = DocumentKindOfName(name);
    if (!kind) return;
    BringToTop();
    OpenKindWindow(*kind, name);
}

// --- window kinds -------------------------------------------------------------------

int TFigrFrame::NewWindowCounter(TWindowKind kind) const {
    return counters_[static_cast<size_t>(kind)];
}

void TFigrFrame::CmWindowKind(int command) {
    if (const TWindowKindRow* row = RowOfCommand(command)) OpenKindWindow(row->kind, "");
}

TWindow* TFigrFrame::OpenKindWindow(TWindowKind kind, const std::string& startupFile) {
    const TWindowKindRow& row = RowOfKind(kind);
    int& counter = counters_[static_cast<size_t>(kind)];
    std::string title;
    switch (row.title) {
    case TTitleRule::Numbered:
        title = LoadString(29) + std::to_string(counter + 1) + row.extension;
        break;
    case TTitleRule::Unnumbered:
        title = LoadString(29) + row.extension;
        break;
    case TTitleRule::Guess:
        title = "guess";
        break;
    case TTitleRule::RgbDemo:
        title = LoadString(246);
        break;
    }
    TKindWindowSetup setup;
    setup.hasNotepad = row.notepad;
    setup.openLast = row.openLastOption && openLast_ != 0;
    setup.readSettings = row.readUnlessDefault && useDefaults_ == 0;
    // Only the kinds that open documents take a start-up file.
    if (row.opensDocuments) setup.startupFile = startupFile;
    setup.factory = &kinds_;
    TWindow* window = kinds_.Build(kind, this, title, setup);
    if (!window) return nullptr;
    if (row.counted) ++counter;
    // Windows live on their own from here: the frame owns those it is the parent
    // of; one without a parent is deleted after it is closed (or the program ends).
    if (!window->Parent()) SetDeleteWhenShutDown(window, true);
    window->Create();
    window->Show();
    return window;
}

void TFigrFrame::CeWindowKind(TCommandEnabler& e) {
    const TWindowKindRow* row = RowOfCommand(e.Id());
    e.Enable(row && kinds_.IsRegistered(row->kind));
}

// --- options --------------------------------------------------------------------------

void TFigrFrame::RefreshOptionChecks() {
    CheckMenuItem(CmUseDefaultsId, useDefaults_ != 0);
    CheckMenuItem(CmIdOpenLast, openLast_ != 0);
}

void TFigrFrame::CmOpenLast() {
    openLast_ = !openLast_;
    if (useDefaults_) useDefaults_ = 0;
    RefreshOptionChecks();
}

void TFigrFrame::CmUseDefaults() {
    useDefaults_ = !useDefaults_;
    if (openLast_) openLast_ = 0;
    RefreshOptionChecks();
}

void TFigrFrame::CeOpenLast(TCommandEnabler& e) {
    e.SetCheck(openLast_ != 0);
}

void TFigrFrame::CeUseDefaults(TCommandEnabler& e) {
    e.SetCheck(useDefaults_ != 0);
}

// --- about and help -----------------------------------------------------------------

// Both are shown by the hidden framework window, which the window-kind base brings.
void TFigrFrame::CmAbout() {
    if (TOLMWin* window = FrameworkWindow()) window->ShowAbout();
}

void TFigrFrame::CmHelp() {
    if (TOLMWin* window = FrameworkWindow()) window->ShowHelpText("PROGHELP");
}

void TFigrFrame::CeFrameworkWindow(TCommandEnabler& e) {
    e.Enable(IsCreated());
}

} // namespace kv
