#pragma once
// Writing a file so that a crash or a power cut leaves either the old file or the new one,
// never a broken one: write the new text to a temporary file beside it and flush it to disk
// (WriteFlushed), then rename it over the old file and flush the folder (Replace). A caller
// may check the temporary file in between. Each returns what went wrong, or empty.
#include <filesystem>
#include <string>

namespace engine {

class AtomicFile {
  public:
    // Creates or truncates `file`, writes `text`, flushes and closes it; on a fault the
    // file is removed.
    static std::string WriteFlushed(const std::filesystem::path& file, const std::string& text);
    // Renames `temporary` over `file` and flushes the folder; on a fault the temporary file
    // is removed.
    static std::string Replace(const std::filesystem::path& temporary,
                               const std::filesystem::path& file);
    // Makes what the folder holds (a rename) survive a power cut.
    static std::string FlushFolder(const std::filesystem::path& folder);
};

}  // namespace engine
