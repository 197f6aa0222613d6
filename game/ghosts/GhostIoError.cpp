/*
 * Maps each failed step to its fixed log text.
 */
#include "game/ghosts/GhostIoError.h"

const char* GhostIoError::FailureText(Stage stage) {
    switch (stage) {
        case Stage::Create: return "\n Cannot create file.";
        case Stage::Write: return "\n Cannot write to file.";
        case Stage::Open: return "\n Cannot open file.";
        case Stage::Read: return "\n Cannot read from file.";
    }
    // Reached only by a value outside the enumerators, such as a cast integer.
    return "\n Cannot read from file.";
}
