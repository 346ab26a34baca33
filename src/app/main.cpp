// Program entry: seeds the random generator, builds the application object and
// runs it. The application's main window is the launcher frame.
#include <memory>
#include <string>

#include "kernel/Utilities.h"
#include "platform/Application.h"
#include "platform/FrameWindow.h"

namespace kv {

class TFigr : public TApplication {
public:
    using TApplication::TApplication;

protected:
    void InitMainWindow() override {
        auto frame = std::make_unique<TFrameWindow>(nullptr, "Korvane");
        frame->AssignMenu("FIGRMENU");
        frame->AssignAccelerators("FIGRMENU");
        frame->SetNormalGeometry({100, 20, 320, 200});
        SetMainWindow(frame.release());
    }
};

} // namespace kv

int main(int argc, char** argv) {
    std::string startupFile = kv::JoinArguments(argc, argv);
    (void)startupFile; // opened by the launcher frame once it exists
    kv::SeedRandomFromClock();
    kv::TFigr app(argc, argv);
    return app.Run();
}
