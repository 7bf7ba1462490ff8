#pragma once
// The OpenGL the window draws with: desktop OpenGL 3.3 core, or in the browser OpenGL ES 3.0
// (WebGL 2). The drawing code uses only what both have; the shaders differ in their first
// line alone.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>
#endif

// The version line in front of every shader (ImGui's too).
#ifdef __EMSCRIPTEN__
inline constexpr const char* kGlslVersionLine = "#version 300 es\n";
#else
inline constexpr const char* kGlslVersionLine = "#version 330 core\n";
#endif
