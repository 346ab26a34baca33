#include "platform/FontWarmUp.h"

#include <fontconfig/fontconfig.h>

namespace kv {

namespace {
TFontWarmUp* active = nullptr;
} // namespace

// The library's current configuration is made once for the process, safely across threads:
// Qt's font database later takes the same one.
TFontWarmUp::TFontWarmUp() : thread_([] { FcInit(); }) {
    active = this;
}

TFontWarmUp::~TFontWarmUp() {
    if (thread_.joinable()) thread_.join();
    if (active == this) active = nullptr;
}

void TFontWarmUp::Await() {
    if (active && active->thread_.joinable()) active->thread_.join();
}

} // namespace kv
