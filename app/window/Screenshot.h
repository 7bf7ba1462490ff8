#pragma once
// Saves what the window has just drawn as a PNG.
#include <glm/vec2.hpp>

#include <filesystem>

class Screenshot {
  public:
    // Reads the back buffer of the current GL context (the frame drawn and not yet shown),
    // `size` pixels from the bottom left, and writes it to `file` (its folder is made).
    // Returns false, with an error on the log, when it cannot be written.
    static bool Save(const std::filesystem::path& file, glm::ivec2 size);
};
