#pragma once
// The launcher frame: a small window whose menu opens the window kinds, each as
// a top-level window of its own. It keeps its placement and two options in its
// settings file, takes files from the command line, from drag and drop and from
// a second copy of the program, and opens each in the window kind of its
// extension.
//
// Test hook: when the environment variable KORVANE_OPEN_LOG names a file, the
// frame appends a line to it for every file name it is asked to open
// ("open <name>"), every hand-over from a second copy that brings it to the
// top ("activate"), and every handed-over file that was open already, whose
// window is brought forward instead ("forward <name>"). Tests that run the real
// program watch it through this file.

#include <array>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/WindowKinds.h"
#include "framework/OLMWin.h"
#include "framework/WinPlacement.h"
#include "platform/FrameWindow.h"
#include "platform/InstanceChannel.h"

namespace kv {

// The channel a second copy of the program hands its command line over.
inline constexpr const char* SingleInstanceKey = "kvprprev";

// The documents named on the command line, kept until the frame's first paint
// opens them in this order.
extern std::vector<std::string> PendingStartupFiles;

// --- the frame's settings file ----------------------------------------------------
inline constexpr const char* FrameSettingsName = "korvane32.ini";
inline constexpr int FrameSettingsBytes = 19;

struct TFrameSettings {
    TWinPlacement placement;
    uint8_t openLast = 0;
    uint8_t useDefaults = 1;
};
// x, y, width, height (int32), maximised, open-last, use-defaults (bytes).
std::vector<uint8_t> EncodeFrameSettings(const TFrameSettings& settings);
// False (nothing changed) when fewer than 19 bytes are given; extra bytes are ignored.
bool DecodeFrameSettings(const std::vector<uint8_t>& bytes, TFrameSettings* settings);

class TFigrFrame;

// The frame's client area: a plain window in the launcher's colour.
class TBackGrnd : public TWindow {
public:
    explicit TBackGrnd(TFigrFrame* owner);
    void EvPaint() override;

private:
    TFigrFrame* owner_;
};

class TFigrFrame : public TFrameWindow {
public:
    TFigrFrame(TWindow* parent, std::string title);
    ~TFigrFrame() override;

    // The window kinds this frame can open (the built-in ones at construction).
    TWindowFactory& Kinds() { return kinds_; }
    // Once set up, the frame listens on the channel for second copies of the program.
    void ListenForOtherInstances(std::string key);
    bool IsListening() const { return channel_ && channel_->IsListening(); }

    // --- set-up and destruction ---
    // Reads the settings file, checks and applies the placement, sets the check
    // marks, accepts dropped files and starts listening. Runs in SetupWindow.
    void ReadFramePlacement();
    // Writes the settings file (skipped silently when it cannot be created).
    void WriteFramePlacement();

    // --- files ---
    void OpenDocumentByExtension(const std::string& name);
    // A second copy's command line ("" when it had none). A document that is
    // open already in a window of this program brings that window forward.
    void OnPreviousInstance(const std::string& text);
    // The visible window holding the document `name` (its canonical name
    // compared), or nullptr.
    TFileMsgWin* WindowOfOpenDocument(const std::string& name) const;
    void EvDropFiles(const std::vector<std::string>& paths) override;
    // The work of the first paint: maximise when saved maximised, open the pending file.
    void Paint();

    // The opener of every kind: the window, or nullptr when its kind could not be built.
    TWindow* OpenKindWindow(TWindowKind kind, const std::string& startupFile);

    // --- state ---
    const TWinPlacement& Placement() const { return placement_; }
    bool OpenLast() const { return openLast_ != 0; }
    bool UseDefaults() const { return useDefaults_ != 0; }
    bool MaximizeAtFirstPaint() const { return maximizeAtFirstPaint_ != 0; }
    // The counter of new untitled windows of a kind (0 for kinds without one).
    int NewWindowCounter(TWindowKind kind) const;
    // The hidden framework window that shows the about box and the program help:
    // made when first wanted once the frame is set up (nullptr before that).
    TOLMWin* FrameworkWindow();

protected:
    void SetupCommands(TCommandTable& table) override;
    void SetupWindow() override;
    void CleanupWindow() override;
    void EvTimer(int id) override;

public:
    // Menu commands. Each window kind's command opens a new untitled window of it.
    void CmWindowKind(int command);
    void CmOpenLast();
    void CmUseDefaults();
    void CmAbout();
    void CmHelp();
    // Enablers.
    void CeWindowKind(TCommandEnabler& e);
    void CeOpenLast(TCommandEnabler& e);
    void CeUseDefaults(TCommandEnabler& e);
    void CeFrameworkWindow(TCommandEnabler& e);

private:
    friend class TBackGrnd;
    void ClientPainted();
    void RefreshOptionChecks();
    void LogForTests(const std::string& line) const;

    TWinPlacement placement_{};
    std::unique_ptr<TOLMWin> frameworkWindow_; // created hidden when first wanted
    uint8_t maximizeAtFirstPaint_ = 0;
    std::string settingsName_ = FrameSettingsName;
    uint8_t openLast_ = 0;
    uint8_t useDefaults_ = 1;
    // New untitled windows per kind (only counted kinds advance theirs).
    std::array<int, WindowKindCount> counters_{};

    TWindowFactory kinds_;
    std::string listenKey_;
    std::unique_ptr<TInstanceChannel> channel_;
    bool paintSeen_ = false;
    std::deque<std::string> handedOver_; // second copies' files, opened after the acknowledgement
};

} // namespace kv
