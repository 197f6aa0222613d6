#pragma once

#include <string>

namespace e2e {

struct ProgramRun {
    int exitCode;        // -1 when the program did not exit normally
    std::string output;  // stdout and stderr together
};

// Runs the game built beside the tests with `arguments` (as a shell command line would pass them).
ProgramRun RunCellbreak(const std::string& arguments);

}  // namespace e2e
