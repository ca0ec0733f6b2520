// The browser build's stand-in for <epoxy/gl.h>: WebGL2 is OpenGL ES 3.0, whose entry
// points emscripten links directly, so no loader is needed. The engine keeps to the subset
// of OpenGL 3.3 core that ES 3.0 also has, and its shaders to GLSL ES 3.00.
#pragma once

#include <GLES3/gl3.h>
#include <GLES2/gl2ext.h>
