#pragma once

// The signals a terminal, a closed session or a service manager sends to end a program (SIGTERM,
// SIGINT, SIGHUP, SIGQUIT) ask the game to quit the way closing its window does: the frame loop
// ends after its frame, the quit notification saves progress. A second such signal ends the
// program at once. SIGXFSZ is ignored, so a write beyond the file-size limit fails with EFBIG and
// is reported like any other failed save instead of killing the game without a word.
void InstallQuitSignals();

// The signal that asked the game to quit, or 0 when none came.
int QuitSignalReceived();

// "SIGTERM", "SIGINT", ... for the one line that says why the game ended.
const char* QuitSignalName(int signal);
