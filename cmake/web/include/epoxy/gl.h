// The web build draws with WebGL 2, which is OpenGL ES 3.0: the renderer's GL calls come from here.
#pragma once
#include <GLES3/gl3.h>
