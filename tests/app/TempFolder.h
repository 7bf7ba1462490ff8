#pragma once
// A fresh folder under the system's temporary folder, removed with everything in it when
// the object goes.
#include <filesystem>
#include <string>

namespace apptest {

class TempFolder {
  public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // Writes `text` to the file at `relative`, making its folders.
    std::filesystem::path Write(const std::string& relative, const std::string& text) const;
    std::string Read(const std::string& relative) const;

  private:
    std::filesystem::path path_;
};

}  // namespace apptest
