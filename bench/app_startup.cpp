// Time from starting the program to its first window on the screen, paired in one run with
// the smallest Qt Widgets program that shows a window of a size it sets. Needs an X display (e.g. Xvfb): the
// benchmark watches the root window and stops the clock when a new top-level window is mapped;
// the process is then killed. Its peak memory, processor time and page faults so far are reported
// beside the time.

#include <benchmark/benchmark.h>
#include <xcb/xcb.h>

#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

struct TFreeDeleter {
    void operator()(void* p) const { std::free(p); }
};

struct TStart {
    double seconds = -1;
    double cpuSeconds = 0;
    long peakKiB = 0;
    long pageFaults = 0;
};

// Starts `path` with a fresh settings folder and waits (at most 10 s) for it to map a window.
TStart TimeToFirstWindow(xcb_connection_t* c, const char* path, const std::string& configDir) {
    TStart result;
    auto start = std::chrono::steady_clock::now();
    pid_t pid = fork();
    if (pid == 0) {
        setenv("KORVANE_CONFIG_DIR", configDir.c_str(), 1);
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        execl(path, path, static_cast<char*>(nullptr));
        _exit(127);
    }
    if (pid < 0) return result;
    pollfd fd{xcb_get_file_descriptor(c), POLLIN, 0};
    auto deadline = start + std::chrono::seconds(10);
    while (result.seconds < 0 && std::chrono::steady_clock::now() < deadline) {
        while (std::unique_ptr<xcb_generic_event_t, TFreeDeleter> ev{xcb_poll_for_event(c)}) {
            if ((ev->response_type & 0x7f) != XCB_MAP_NOTIFY) continue;
            auto* map = reinterpret_cast<xcb_map_notify_event_t*>(ev.get());
            if (map->override_redirect) continue;
            result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            break;
        }
        if (result.seconds < 0) poll(&fd, 1, 5);
    }
    kill(pid, SIGKILL);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    result.peakKiB = usage.ru_maxrss;
    result.pageFaults = usage.ru_minflt + usage.ru_majflt;
    result.cpuSeconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                        static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
    // Windows of the killed process go away; drop their events before the next start.
    while (std::unique_ptr<xcb_generic_event_t, TFreeDeleter> ev{xcb_poll_for_event(c)}) {
    }
    return result;
}

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t h = v.size() / 2;
    return v.size() % 2 ? v[h] : (v[h - 1] + v[h]) / 2;
}

// Each iteration starts the peer and the program once, alternating which goes first, so that
// both meet the same machine load; the iteration's time is the program's. The ratio is that of
// the two medians. The peer sets its window's size, as the launcher does; the second row
// (unsized_peer:1) pairs the program with a peer that leaves the size to Qt.
void BM_StartToFirstWindow(benchmark::State& state) {
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("no X display (run under Xvfb)");
        return;
    }
    // KORVANE_STARTUP_PROGRAM times another build of the program (a before/after pair).
    const char* other = std::getenv("KORVANE_STARTUP_PROGRAM");
    const char* program = other && *other ? other : KORVANE_APP_PATH;
    const char* peer = state.range(0) ? KORVANE_HELLO_PATH : KORVANE_HELLO_SIZED_PATH;
    int screenNumber = 0;
    xcb_connection_t* c = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(c)) {
        state.SkipWithError("cannot connect to the X display");
        xcb_disconnect(c);
        return;
    }
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, screen->root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(c);
    char dir[] = "/tmp/korvane-startup-XXXXXX";
    std::string configDir = mkdtemp(dir) ? dir : "/tmp";
    struct TTotals {
        std::vector<double> seconds;
        long peak = 0;
        double cpu = 0, faults = 0;
        void Add(const TStart& s) {
            seconds.push_back(s.seconds);
            peak = std::max(peak, s.peakKiB);
            cpu += s.cpuSeconds;
            faults += static_cast<double>(s.pageFaults);
        }
    } ours, theirs;
    bool peerFirst = true;
    for (auto _ : state) {
        TStart p, s;
        if (peerFirst) {
            p = TimeToFirstWindow(c, peer, configDir);
            s = TimeToFirstWindow(c, program, configDir);
        } else {
            s = TimeToFirstWindow(c, program, configDir);
            p = TimeToFirstWindow(c, peer, configDir);
        }
        peerFirst = !peerFirst;
        if (s.seconds < 0 || p.seconds < 0) {
            state.SkipWithError("no window within 10 s");
            break;
        }
        state.SetIterationTime(s.seconds);
        ours.Add(s);
        theirs.Add(p);
    }
    if (!ours.seconds.empty()) {
        const double runs = static_cast<double>(ours.seconds.size());
        const double oursMs = Median(ours.seconds) * 1e3, theirsMs = Median(theirs.seconds) * 1e3;
        state.counters["ours_ms"] = oursMs;
        state.counters["peer_ms"] = theirsMs;
        state.counters["ratio"] = theirsMs > 0 ? oursMs / theirsMs : 0;
        state.counters["peak_MiB"] = static_cast<double>(ours.peak) / 1024.0;
        state.counters["peer_peak_MiB"] = static_cast<double>(theirs.peak) / 1024.0;
        state.counters["peak_ratio"] =
            theirs.peak > 0 ? static_cast<double>(ours.peak) / static_cast<double>(theirs.peak) : 0;
        // Processor time of a start (all its threads, up to the kill): steadier than the
        // wall time on a busy machine.
        state.counters["cpu_ms"] = ours.cpu * 1e3 / runs;
        state.counters["peer_cpu_ms"] = theirs.cpu * 1e3 / runs;
        state.counters["page_faults"] = ours.faults / runs;
    }
    xcb_disconnect(c);
    std::string rm = "rm -rf '" + configDir + "'";
    if (configDir != "/tmp") (void)std::system(rm.c_str());
}

} // namespace

BENCHMARK(BM_StartToFirstWindow)
    ->ArgName("unsized_peer")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond);
