#pragma once
// The application object and the program's entry.

#include <string>

#include "platform/Application.h"

namespace kv {

class TFigr : public TApplication {
public:
    using TApplication::TApplication;

protected:
    // The launcher frame, titled "Korvane", listening for second copies.
    void InitMainWindow() override;
};

// A relative name is made absolute against the working directory, so that a
// first copy running elsewhere finds the same file; "" stays "".
std::string AbsoluteAgainstWorkingDirectory(const std::string& name);

// The entry: hands the command line over to a first copy of the program when
// one runs (and returns 0 without a window), else runs the application.
int OwlMain(int argc, char** argv);

} // namespace kv
