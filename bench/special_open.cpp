// Opening a document as the open dialog does, in a window of its kind: the largest
// golden body of each construction kind behind the header of a fresh window, read,
// checked, replayed and taken by the window. The time is what the user waits for
// between choosing the file and seeing the figure.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "AppMain.h"
#include "plane/FigrEWin.h"
#include "solidview/FigrRWin.h"
#include "sphere/FigrSWin.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteAll(const std::string& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::string Scratch(const char* name) {
    const char* dir = std::getenv("TMPDIR");
    return std::string(dir && *dir ? dir : "/tmp") + "/korvane_bench_open_" + name;
}

// Each window kind opened the way the open dialog opens it.
template <class W> class TBenchWin : public W {
public:
    template <class... A> explicit TBenchWin(A&&... args) : W(nullptr, std::forward<A>(args)...) {
        this->SetReadSettings(false);
        this->SetWriteSettings(false);
        this->MoveWindow({0, 0, 800, 600});
        this->SyncView();
    }
    // The file: this window's own header and style block, then the golden body.
    std::string Prepare(const char* name, const char* body) {
        const std::string path = Scratch(name);
        if (!this->OpenDocumentForWrite(path) || !this->CloseFile()) return {};
        Bytes bytes = ReadAll(path);
        const Bytes tail = ReadAll(std::string(KORVANE_SOURCE_DIR) + "/tests/" + body);
        if (tail.empty()) return {};
        bytes.insert(bytes.end(), tail.begin(), tail.end());
        WriteAll(path, bytes);
        return path;
    }
    using W::Open;
    int Open(const std::string& path) {
        this->SetFileName(path);
        bool ours = false;
        return this->LoadChosenDocument(&ours);
    }
};

template <class W, class... A>
void OpenDocument(benchmark::State& state, const char* name, const char* body, bool whole, A... args) {
    TBenchWin<W> w(args...);
    // A body stored after its own header is a whole file already.
    std::string path = Scratch(name);
    if (whole) {
        WriteAll(path, ReadAll(std::string(KORVANE_SOURCE_DIR) + "/tests/" + body));
    } else {
        path = w.Prepare(name, body);
    }
    if (path.empty() || w.Open(path) != 0) {
        state.SkipWithError("the golden document does not open");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(w.Open(path));
    std::remove(path.c_str());
}

void BM_OpenEuclidean(benchmark::State& state) {
    OpenDocument<kv::TFigrEWin>(state, "e.kv2", "plane/data/document/intersections.body", false,
                                std::string("bench.kv2"), false, false, false);
}
BENCHMARK(BM_OpenEuclidean)->Unit(benchmark::kMicrosecond);

void BM_OpenHyperbolic(benchmark::State& state) {
    OpenDocument<kv::TFigrEWin>(state, "h.kvh", "plane/data/document/figure.body", false,
                                std::string("bench.kvh"), true, false, false);
}
BENCHMARK(BM_OpenHyperbolic)->Unit(benchmark::kMicrosecond);

void BM_OpenSolid(benchmark::State& state) {
    OpenDocument<kv::TFigrRWin>(state, "s.kv3", "solidview/data/document/cube.kv3", true,
                                std::string("bench.kv3"));
}
BENCHMARK(BM_OpenSolid)->Unit(benchmark::kMicrosecond);

void BM_OpenSphere(benchmark::State& state) {
    OpenDocument<kv::TFigrSWin>(state, "f.kvs", "sphere/data/document/graph_notes.body", false,
                                std::string("bench.kvs"));
}
BENCHMARK(BM_OpenSphere)->Unit(benchmark::kMicrosecond);

} // namespace

KORVANE_BENCHMARK_MAIN_WITH_APP()
