#pragma once
// A window kind for the launcher's tests: it records what the frame handed it,
// and may refuse to close.

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/FigrFrame.h"
#include "app/WindowKinds.h"
#include "platform/Application.h"
#include "platform/FrameWindow.h"
#include "platform/SettingsDirectory.h"
#include "support/Files.h"

namespace kvtest {

// The launcher as the application's main window, released at the end.
class TMainLauncherFrame {
public:
    TMainLauncherFrame() : frame_(new kv::TFigrFrame(nullptr, "Korvane")) {
        kv::TApplication::Current()->SetMainWindow(frame_);
        frame_->Create();
    }
    ~TMainLauncherFrame() { kv::TApplication::Current()->SetMainWindow(nullptr); }
    TMainLauncherFrame(const TMainLauncherFrame&) = delete;
    TMainLauncherFrame& operator=(const TMainLauncherFrame&) = delete;
    kv::TFigrFrame& operator*() const { return *frame_; }
    kv::TFigrFrame* operator->() const { return frame_; }

private:
    kv::TFigrFrame* frame_;
};

class TTestKindWin : public kv::TFrameWindow {
public:
    TTestKindWin(kv::TWindow* parent, std::string title, kv::TWindowKind kind, kv::TKindWindowSetup setup)
        : TFrameWindow(parent, std::move(title)), kind(kind), setup(std::move(setup)) {}
    bool CanClose() override {
        ++closeQuestions;
        return mayClose;
    }
    kv::TWindowKind kind;
    kv::TKindWindowSetup setup;
    bool mayClose = true;
    int closeQuestions = 0;
};

struct TOpened {
    kv::TWindowKind kind;
    std::string title;
    kv::TKindWindowSetup setup;
    TTestKindWin* window;
};

// Plugs the test kind into every kind of the frame's factory (or the given ones)
// and records each window built, in order.
inline void PlugTestKinds(kv::TFigrFrame& frame, std::vector<TOpened>& opened,
                          std::vector<kv::TWindowKind> kinds = {}) {
    frame.Kinds() = kv::TWindowFactory{};
    if (kinds.empty())
        for (int k = 0; k < kv::WindowKindCount; ++k)
            kinds.push_back(static_cast<kv::TWindowKind>(k));
    for (kv::TWindowKind kind : kinds)
        frame.Kinds().Register(kind,
                               [kind, &opened](kv::TWindow* parent, const std::string& title,
                                               const kv::TKindWindowSetup& setup) -> kv::TWindow* {
                                   auto* w = new TTestKindWin(parent, title, kind, setup);
                                   opened.push_back({kind, title, setup, w});
                                   return w;
                               });
}

inline std::string FrameSettingsPath() {
    return kv::SettingsDirectory() + "korvane32.ini";
}

inline void RemoveFrameSettings() {
    std::remove(FrameSettingsPath().c_str());
}

// A settings file laid out byte by byte here, not by the program's writer.
inline std::vector<uint8_t> SettingsBytes(int32_t x, int32_t y, int32_t w, int32_t h, uint8_t maximized,
                                          uint8_t openLast, uint8_t useDefaults) {
    std::vector<uint8_t> b;
    for (int32_t v : {x, y, w, h})
        for (int i = 0; i < 4; ++i)
            b.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
    b.push_back(maximized);
    b.push_back(openLast);
    b.push_back(useDefaults);
    return b;
}

} // namespace kvtest
