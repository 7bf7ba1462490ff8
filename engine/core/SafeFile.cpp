/*
 * Reads files under a size limit and replaces or creates them through POSIX calls, reporting
 * problems as text instead of throwing its own errors. Reading opens first and then judges the
 * open descriptor. Replacing resolves links, writes and flushes a temporary file, lets the caller
 * check it, renames it and flushes the folder; that order is what keeps the old file whole until
 * the new one is complete. An empty string means success in the writing functions.
 */
#include "engine/core/SafeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <system_error>

namespace engine {
namespace {

namespace fs = std::filesystem;

std::string FileKind(mode_t mode) {
    if (S_ISDIR(mode)) return "is a folder";
    if (S_ISFIFO(mode)) return "is a FIFO";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "is a device";
    if (S_ISSOCK(mode)) return "is a socket";
    return "is not a regular file";
}

// Returns an empty string once all bytes are written and flushed. The descriptor stays open on
// success and on failure, so the caller closes it.
std::string WriteAll(int fd, const std::string& bytes) {
    const char* data = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        // A write may take fewer bytes than asked: if 60 of 100 go out, the next round sends 40
        // from offset 60.
        const ssize_t written = ::write(fd, data, left);
        if (written < 0) {
            if (errno == EINTR) continue;
            return SafeFile::ErrnoText(errno);
        }
        data += written;
        left -= static_cast<std::size_t>(written);
    }
    // Disk errors can surface only at the flush, so success is not reported before it.
    if (::fsync(fd) != 0) return "cannot flush: " + SafeFile::ErrnoText(errno);
    return {};
}

}  // namespace

std::string SafeFile::ErrnoText(int error) {
    return std::error_code(error, std::generic_category()).message();
}

std::string SafeFile::TemporaryPrefix(const fs::path& file) {
    return file.filename().string() + ".tmp-";
}

SafeFile::ReadResult SafeFile::Read(const fs::path& file, std::size_t maxBytes,
                                    std::string& bytes) {
    bytes.clear();
    // Non-blocking, so that opening a FIFO returns at once; the kind is checked before a read.
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        if (errno == ENOENT) return {Status::Missing, {}};
        if (errno == EISDIR) return {Status::Refused, "is a folder"};
        return {Status::Refused, "cannot be read: " + ErrnoText(errno)};
    }
    // Refusals after the open go through here, so the descriptor is closed and the caller gets no
    // partial content.
    auto refuse = [&](std::string fault) {
        ::close(fd);
        bytes.clear();
        return ReadResult{Status::Refused, std::move(fault)};
    };
    struct stat info {};
    // Asks about the open descriptor, not the path, so the file checked is the one read even if
    // the path is replaced meanwhile.
    if (::fstat(fd, &info) != 0) return refuse("cannot be read: " + ErrnoText(errno));
    if (!S_ISREG(info.st_mode)) return refuse(FileKind(info.st_mode));
    // Checked before the reserve, so a huge file costs no memory. A file of exactly `maxBytes` is
    // accepted.
    if (static_cast<std::uint64_t>(info.st_size) > maxBytes)
        return refuse("is larger than " + std::to_string(maxBytes) + " bytes");
    bytes.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) continue;
            return refuse("cannot be read: " + ErrnoText(errno));
        }
        if (got == 0) break;
        if (bytes.size() + static_cast<std::size_t>(got) > maxBytes)  // it grew while read
            return refuse("is larger than " + std::to_string(maxBytes) + " bytes");
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fd);
    return {Status::Read, {}};
}

fs::path SafeFile::WriteTarget(const fs::path& file) {
    fs::path target = file;
    // A bounded walk: a loop of links ends in a write that fails, never in a hang.
    for (int hop = 0; hop < 40; ++hop) {
        std::error_code ec;
        // A path that does not exist is no link either, so a new file's path comes back unchanged.
        if (!fs::is_symlink(fs::symlink_status(target, ec))) return target;
        const fs::path next = fs::read_symlink(target, ec);
        if (ec) return target;
        // A relative link counts from the folder that holds it: "/a/save" pointing to "../b/save"
        // gives "/b/save".
        target = next.is_absolute() ? next : (target.parent_path() / next).lexically_normal();
    }
    return target;
}

std::string SafeFile::FlushFolder(const fs::path& folder) {
    // A bare file name has an empty parent path, which stands for the current folder.
    const fs::path name = folder.empty() ? fs::path(".") : folder;
    const int fd = ::open(name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return "cannot open the folder " + name.string() + ": " + ErrnoText(errno);
    std::string fault;
    // Some filesystems cannot fsync a folder (EINVAL); there is nothing more to do there.
    if (::fsync(fd) != 0 && errno != EINVAL)
        fault = "cannot flush the folder " + name.string() + ": " + ErrnoText(errno);
    ::close(fd);
    return fault;
}

std::string SafeFile::WriteAtomically(const fs::path& file, const std::string& bytes,
                                      const std::function<std::string(const fs::path&)>& check) {
    // Renaming over a link would replace the link itself, so its target is found first.
    const fs::path target = WriteTarget(file);
    mode_t mode = 0644;
    struct stat existing {};
    if (::stat(target.c_str(), &existing) == 0) {
        if (!S_ISREG(existing.st_mode)) return target.string() + " " + FileKind(existing.st_mode);
        // Root passes every access check, so the mode bits are looked at too.
        if ((existing.st_mode & 0222) == 0 || ::access(target.c_str(), W_OK) != 0)
            return target.string() + " is read-only";
        // The replacement is a new file, so it has to be given the old one's permissions.
        mode = existing.st_mode & 07777;
    }
    // It sits in the target's folder because a rename cannot cross filesystems. The process id
    // keeps two running processes from sharing one temporary file.
    const fs::path temporary =
        target.parent_path() / (TemporaryPrefix(target) + std::to_string(::getpid()));
    // The message is built before this runs, so the unlink cannot disturb the errno it reports.
    auto fail = [&](const std::string& what) {
        ::unlink(temporary.c_str());
        return what;
    };
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
    if (fd < 0) return fail("cannot create " + temporary.string() + ": " + ErrnoText(errno));
    ::fchmod(fd, mode);  // the umask must not narrow a store the player widened
    const std::string fault = WriteAll(fd, bytes);
    if (!fault.empty()) {
        ::close(fd);
        return fail("cannot write " + temporary.string() + ": " + fault);
    }
    // Some filesystems report a failed write only at close, so this still stops the rename.
    if (::close(fd) != 0)
        return fail("cannot close " + temporary.string() + ": " + ErrnoText(errno));
    if (check)
        if (std::string refused = check(temporary); !refused.empty()) return fail(refused);
    // The rename swaps the name in one step, so a reader opening the target finds either the old
    // file or the new one.
    if (::rename(temporary.c_str(), target.c_str()) != 0)
        return fail("cannot rename " + temporary.string() + " over " + target.string() + ": " +
                    ErrnoText(errno));
    return FlushFolder(target.parent_path());
}

std::string SafeFile::WriteNew(const fs::path& file, const std::string& bytes) {
    // O_EXCL makes the open fail if the name is taken, even by a link, so nothing existing is
    // overwritten.
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return "cannot create " + file.string() + ": " + ErrnoText(errno);
    std::string fault = WriteAll(fd, bytes);
    // The close runs in either case, but an earlier write fault is kept as the cause.
    if (::close(fd) != 0 && fault.empty()) fault = ErrnoText(errno);
    // This call created the file, so removing a partly written one loses nothing older.
    if (!fault.empty()) {
        ::unlink(file.c_str());
        return "cannot write " + file.string() + ": " + fault;
    }
    return FlushFolder(file.parent_path());
}

}  // namespace engine
