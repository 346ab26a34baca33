#pragma once
// The application object and the program's entry.

#include <string>
#include <vector>

#include "platform/Application.h"
#include "platform/InstanceChannel.h"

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

// Settings of the process the program needs before anything runs: a write
// beyond the file-size limit fails instead of ending the program.
void PrepareProcess();

// The second copy's side of the start: hands `documents` (or, without any, a
// wish to be brought forward) to a first copy, waiting up to `answerMs` for
// each of its answers. The exit code when this copy should end now (0 when the
// first copy took everything, 1 after saying on the error output why not), or
// -1 when no first copy runs: `documents` then holds what this copy opens.
int HandOverToFirstCopy(const TInstanceChannel& channel, std::vector<std::string>& documents,
                        int answerMs = HandOverAnswerMs);

// The entry: hands the command line over to a first copy of the program when
// one runs (and returns 0 without a window), else runs the application.
int OwlMain(int argc, char** argv);

} // namespace kv
