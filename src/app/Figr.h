#pragma once
// The application object and the program's entry.

#include <string>
#include <vector>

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

// The documents a command line names. A desktop passes each chosen file as an
// argument of its own; when there are several and every one is an existing
// file, each is a document. Otherwise the arguments are joined with single
// spaces into one name (a name with spaces typed without quotes), as always.
// Names are made absolute; no argument gives an empty list.
std::vector<std::string> DocumentsOfCommandLine(int argc, const char* const* argv);

// The entry: hands the command line over to a first copy of the program when
// one runs (and returns 0 without a window), else runs the application.
int OwlMain(int argc, char** argv);

} // namespace kv
