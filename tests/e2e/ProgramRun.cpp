/*
 * Runs the game binary through the shell and drains its merged output before pclose waits for the
 * exit status; a pipe that fails to open or a child killed by a signal gives -1.
 */
#include "e2e/ProgramRun.h"

#include <sys/wait.h>

#include <cstdio>

namespace e2e {

ProgramRun RunCellbreak(const std::string& arguments, const std::string& environment) {
    const std::string command = environment + " " + CELLBREAK_BINARY + " " + arguments + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ProgramRun run{-1, {}};
    if (!pipe) return run;
    char buffer[4096];
    while (std::size_t n = fread(buffer, 1, sizeof buffer, pipe)) run.output.append(buffer, n);
    const int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

}  // namespace e2e
