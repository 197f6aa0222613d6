#pragma once

#include "CommandLine.h"

// The game in the page's canvas: SDL window (WebGL 2), input, the OpenGL renderer and Web Audio,
// one frame per browser frame from Emscripten's main loop. Returns at once; the browser calls the
// frames. Under --autoplay, frames are fixed 1/60 s steps, several per browser frame, so a level
// check plays exactly as the desktop's headless one and prints the same lines.
void StartWebRun(const CommandLine& cl);
