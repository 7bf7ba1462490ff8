#pragma once
// Reading and writing the files a player or a designer can put anything in, without letting
// one of them hang, flood or break the game.
//
// Read takes regular files only (a FIFO or a device in the file's place is refused at once,
// never waited on) and at most a given size. WriteAtomically replaces a file so that a kill
// or a power cut at any moment leaves either the old or the new bytes: a temporary file
// beside the target is written and flushed, renamed over it and the folder flushed. A
// symbolic link is written through (its target is replaced, the link stays); a file that is
// read-only is never replaced. Every file the game writes goes through here.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>

namespace engine {

class SafeFile {
  public:
    enum class Status { Read, Missing, Refused };
    struct ReadResult {
        Status status = Status::Refused;
        std::string fault;  // why it was refused ("is a directory", "is larger than ...")
    };

    static ReadResult Read(const std::filesystem::path& file, std::size_t maxBytes,
                           std::string& bytes);
    // Empty on success, else what went wrong (and nothing was changed). When a `check` is
    // given it looks at the flushed temporary file before the rename; what it answers, when
    // not empty, is returned and the file is left as it was (a saver loads what it wrote).
    static std::string WriteAtomically(
        const std::filesystem::path& file, const std::string& bytes,
        const std::function<std::string(const std::filesystem::path& temporary)>& check = {});
    // Writes a new file that must not exist yet (a copy kept beside another), flushed.
    static std::string WriteNew(const std::filesystem::path& file, const std::string& bytes);
    // Makes a rename in the folder survive a power cut. Empty on success.
    static std::string FlushFolder(const std::filesystem::path& folder);
    // The file a write lands in: the final target when `file` is a symbolic link.
    static std::filesystem::path WriteTarget(const std::filesystem::path& file);
    // The prefix of the temporary files WriteAtomically leaves when killed ("name.tmp-").
    static std::string TemporaryPrefix(const std::filesystem::path& file);
    static std::string ErrnoText(int error);
};

}  // namespace engine
