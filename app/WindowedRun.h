#pragma once

#include <optional>
#include <string>

#include "CommandLine.h"

// The game in a window: SDL window and input, the OpenGL renderer and the real audio device. Runs
// frames of real elapsed time until the window is closed or --frames have run, then sends quit and
// writes --screenshot. Returns the exit code, or nullopt with `error` set to one line when no
// window or GL context can be had (the caller then runs headless). The audio device stays open
// for the caller to close once the scene's objects are gone.
std::optional<int> RunWindowed(const CommandLine& cl, std::string& error);
