#pragma once
// What every fuzz target shares: the engine and the game started once, quietly, over a
// private copy of the game's assets, so that a target can put its input where a file of the
// game would be and load it the way the game does.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

class FuzzWorld {
  public:
    // Starts everything on the first call; the copy's root afterwards.
    static const std::filesystem::path& Start();
    // Writes the input as the file at `relative` under the copy's root.
    static void Write(const std::filesystem::path& relative, const std::uint8_t* data,
                      std::size_t size);
    // After each input: every scene, template and static gone, as at a fresh start.
    static void Reset();
};
