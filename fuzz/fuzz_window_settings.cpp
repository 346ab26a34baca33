// Any bytes as the settings file every window kind reads as it opens (plane, both
// hyperbolic models, solid, spherical, Voronoi, kites, rhombs, the three tilings, the
// guessing game, the colour demo), read and taken by a window that is already open, as
// its set-up does. A refused file (another kind, damaged) changes nothing of what the
// window would write; a taken one is written and read again, and the second reading
// writes the same bytes (the program never refuses a settings file it wrote).

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "DocumentFuzzSupport.h"
#include "FuzzCheck.h"
#include "framework/KindSettings.h"
#include "kernel/MessageCodes.h"
#include "plane/FigrEWin.h"
#include "solidview/FigrRWin.h"
#include "special/FigrGWin.h"
#include "special/FigrTWin.h"
#include "special/FigrUWin.h"
#include "special/FigrVWin.h"
#include "special/FigrWWin.h"
#include "special/PenrWin.h"
#include "special/RGBWin.h"
#include "sphere/FigrSWin.h"

using namespace kv;

namespace {

// A window of one kind with its settings hooks in reach.
class TSettingsProbe {
public:
    virtual ~TSettingsProbe() = default;
    virtual TOLMWin& Window() = 0;
    virtual void Take() = 0;
    virtual void Store() = 0;
};

template <class W> class TProbeWin final : public W, public TSettingsProbe {
public:
    template <class... Args> explicit TProbeWin(Args&&... args) : W(nullptr, std::forward<Args>(args)...) {
        // Opened with the defaults; each input is read afterwards.
        this->SetReadSettings(false);
        this->MoveWindow({10, 10, 600, 450});
        FUZZ_CHECK(this->Create());
        this->SetReadSettings(true);
        this->SetWriteSettings(true);
    }
    TOLMWin& Window() override { return *this; }
    void Take() override { this->TakeKindSettings(); }
    void Store() override { this->StoreKindSettings(); }
};

std::vector<std::unique_ptr<TSettingsProbe>>* probes = nullptr;

// What the window writes now: its values through its own hook, then the file. The
// file is the one it reads.
std::vector<uint8_t> Written(TSettingsProbe& p) {
    p.Store();
    FUZZ_CHECK(p.Window().WriteSettings());
    return ReadFuzzFile(KindSettingsPath(p.Window().SettingsName()));
}

// The set-up's reading: the file, then the kind's values.
bool ReadAndTake(TSettingsProbe& p) {
    if (!p.Window().ReadSettings()) return false;
    p.Take();
    return true;
}

void Run(TSettingsProbe& p, const uint8_t* data, size_t size) {
    const std::vector<uint8_t> before = Written(p);
    WriteFuzzFile(KindSettingsPath(p.Window().SettingsName()), std::vector<uint8_t>(data, data + size));
    if (!ReadAndTake(p)) {
        FUZZ_CHECK(p.Window().SettingsReadCode() == CodeCannotOpen);
        FUZZ_CHECK(Written(p) == before);
        return;
    }
    const std::vector<uint8_t> first = Written(p);
    FUZZ_CHECK(first.size() == KindSettingsBytes);
    FUZZ_CHECK(ReadAndTake(p));
    FUZZ_CHECK(Written(p) == first);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    StartDocumentFuzzing(argc, argv);
    probes = new std::vector<std::unique_ptr<TSettingsProbe>>;
    probes->push_back(std::make_unique<TProbeWin<TFigrEWin>>("plano", false, false, false));
    probes->push_back(std::make_unique<TProbeWin<TFigrEWin>>("disco", true, false, false));
    probes->push_back(std::make_unique<TProbeWin<TFigrEWin>>("semiplano", true, true, false));
    probes->push_back(std::make_unique<TProbeWin<TFigrRWin>>("espaco"));
    probes->push_back(std::make_unique<TProbeWin<TFigrSWin>>("esfera"));
    probes->push_back(std::make_unique<TProbeWin<TFigrVWin>>("voronoi"));
    probes->push_back(std::make_unique<TProbeWin<TPenrWin>>("pipas", TPenroseKind::Kites));
    probes->push_back(std::make_unique<TProbeWin<TPenrWin>>("losangos", TPenroseKind::Rhombs));
    probes->push_back(std::make_unique<TProbeWin<TFigrTWin>>("mosaico"));
    probes->push_back(std::make_unique<TProbeWin<TFigrUWin>>("mosaico hiperbolico"));
    probes->push_back(std::make_unique<TProbeWin<TFigrWWin>>("mosaico esferico"));
    probes->push_back(std::make_unique<TProbeWin<TFigrGWin>>("adivinhe"));
    probes->push_back(std::make_unique<TProbeWin<TRGBWin>>("rgb"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    for (const std::unique_ptr<TSettingsProbe>& p : *probes) {
        Run(*p, data, size);
        ScriptedInteraction()->Clear();
    }
    return 0;
}
