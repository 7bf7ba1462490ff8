/*
 * Writes and renames through POSIX calls, turning the first fault into a message. WriteFlushed has
 * to succeed before Replace is called, because the rename counts on the new bytes being on disk
 * already. Replace ends in FlushFolder, since the rename itself is recorded in the folder.
 */
#include "engine/core/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <system_error>

namespace engine {
namespace {

std::string ErrnoText(int error) {
    return std::error_code(error, std::generic_category()).message();
}

}  // namespace

std::string AtomicFile::WriteFlushed(const std::filesystem::path& file, const std::string& text) {
    // The error number comes in as an argument, so it is read before unlink can change errno.
    auto fail = [&](const std::string& what, int error) {
        ::unlink(file.c_str());
        return what + ": " + ErrnoText(error);
    };
    int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return fail("cannot create " + file.string(), errno);
    const char* data = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        ssize_t written = ::write(fd, data, left);
        if (written < 0) {
            // A signal came before anything was written; the same bytes are tried again.
            if (errno == EINTR) continue;
            int error = errno;
            ::close(fd);
            return fail("cannot write " + file.string(), error);
        }
        // A write may take fewer bytes than asked: if 4 of 10 go out, data moves on by 4 and 6 are
        // left.
        data += written;
        left -= static_cast<std::size_t>(written);
    }
    if (::fsync(fd) != 0) {
        // Saved first, since close may set errno too.
        int error = errno;
        ::close(fd);
        return fail("cannot flush " + file.string(), error);
    }
    if (::close(fd) != 0) return fail("cannot close " + file.string(), errno);
    return {};
}

std::string AtomicFile::Replace(const std::filesystem::path& temporary,
                                const std::filesystem::path& file) {
    if (::rename(temporary.c_str(), file.c_str()) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        return "cannot rename " + temporary.string() + " over " + file.string() + ": " +
               ErrnoText(error);
    }
    // A bare file name has an empty parent path and stands for the current folder. A fault from
    // here on leaves the new file in place, as the rename is already done.
    return FlushFolder(file.parent_path().empty() ? "." : file.parent_path());
}

std::string AtomicFile::FlushFolder(const std::filesystem::path& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return "cannot open the folder " + folder.string() + ": " + ErrnoText(errno);
    std::string fault;
    // Some filesystems cannot fsync a folder (EINVAL); there is nothing more to do there.
    if (::fsync(fd) != 0 && errno != EINVAL)
        fault = "cannot flush the folder " + folder.string() + ": " + ErrnoText(errno);
    ::close(fd);
    return fault;
}

}  // namespace engine
