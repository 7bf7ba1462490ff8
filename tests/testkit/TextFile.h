#pragma once
// A whole file's text, or empty when it cannot be read.
#include <filesystem>
#include <string>

namespace testkit {

std::string ReadTextFile(const std::filesystem::path& file);

}  // namespace testkit
