#pragma once
// Compiles and links the window's shader programs, each source behind the version line of
// the OpenGL in use (GlApi.h).
class ShaderProgram {
  public:
    // The linked program; throws std::runtime_error with the driver's log when a stage does
    // not compile or the program does not link.
    static unsigned Link(const char* vertex, const char* fragment);
};
