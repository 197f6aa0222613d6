#pragma once

#include <optional>

#include "CommandLine.h"

// The start-up steps every platform's main takes in this order, before the first scene loads.

// Points the engine at the assets folder and checks every asset and the chosen scene. Returns the
// exit code (after one line on stderr) when the game cannot start from them.
std::optional<int> CheckGameAssets(const CommandLine& cl);

// Opens the log and the preferences in the data folder and applies the command line's choices
// about progress and randomness (--reset-progress, --seed, --level).
void OpenPlayerData(const CommandLine& cl);
