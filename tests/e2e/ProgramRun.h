#pragma once

#include <string>

namespace e2e {

struct ProgramRun {
    int exitCode;        // -1 when the program did not exit normally
    std::string output;  // stdout and stderr together
};

// Runs the game built beside the tests with `arguments` (as a shell command line would pass them)
// and `environment`, a list of NAME=value settings for the program alone.
ProgramRun RunCellbreak(const std::string& arguments, const std::string& environment = "");

}  // namespace e2e
