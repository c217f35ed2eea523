#pragma once
// The command line: every option with its help text.
#include "app/Options.h"

namespace Baizen {

/// Fills options; returns -1 to go on, or the exit status to stop with
/// (0 after --help, 2 after a bad option, with a message on stderr).
int parseCommandLine(int argc, char** argv, Options& options);

} // namespace Baizen
