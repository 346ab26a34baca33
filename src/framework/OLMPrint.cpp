// Printing of the window kinds: placeholders until the print job is built.

#include "framework/OLMWin.h"

namespace kv {

void TOLMWin::Print() {}

void TOLMWin::CmPrint() {}

void TOLMWin::CmSimultaneousPrint() {}

void TOLMWin::CmPrinterSetup() {}

void TOLMWin::CmPrintFormat() {
    TFileMsgWin::CmPrintFormat();
}

bool TOLMWin::RenderForPrint(TDeviceContext* dc) {
    return dc != nullptr;
}

void TOLMWin::AreaChanged() {}

void TOLMWin::RestoreScreenArea() {}

void TOLMWin::MeasureDeviceScale(TDeviceContext&) {}

void TOLMWin::ScaleFonts(bool, int) {}

void TOLMWin::DrawPrintFrame(TDeviceContext&) {}

int TOLMWin::OpenByName(const std::string&) {
    return 0;
}

} // namespace kv
