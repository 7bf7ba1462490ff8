#include "engine/prefs/Preferences.h"

#include "engine/core/AtomicFile.h"
#include "engine/core/Log.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif
#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <stdio.h>  // renameat2, RENAME_NOREPLACE (glibc, _GNU_SOURCE)
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdint>
#include <ctime>
#include <functional>
#include <mutex>
#include <system_error>
#include <vector>

namespace engine {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

struct Store {
    std::mutex mutex;
    fs::path file;  // empty: in memory, writes nothing
    std::map<std::string, int, std::less<>> values;
    std::string lastWriteFault;  // the fault of the last write if it failed, else empty
    fs::path temporaryFolder;    // made by OpenTemporary; removed by its maker only
    pid_t temporaryOwner = 0;

    void RemoveTemporaryFolder() {
        if (!temporaryFolder.empty() && temporaryOwner == ::getpid()) {
            std::error_code ec;
            fs::remove_all(temporaryFolder, ec);
        }
        temporaryFolder.clear();
        temporaryOwner = 0;
    }
    void Reset() {
        values.clear();
        file.clear();
        lastWriteFault.clear();
        RemoveTemporaryFolder();
    }
    // At exit; logs nothing, the log may be gone already.
    ~Store() { RemoveTemporaryFolder(); }
};

Store& TheStore() {
    static Store store;
    return store;
}

std::string ErrnoText(int error) {
    return std::error_code(error, std::generic_category()).message();
}

std::string TemporaryPrefix(const fs::path& file) {
    return file.filename().string() + ".tmp-";
}

fs::path TemporaryFile(const fs::path& file) {
    return file.parent_path() / (TemporaryPrefix(file) + std::to_string(::getpid()));
}

// In the browser the files live in memory; the page keeps the store's folder in IndexedDB
// and copies it there when asked (Module.moodgridKeepStore, when the page has it).
void KeepInBrowser() {
#ifdef __EMSCRIPTEN__
    EM_ASM({
        if (Module["moodgridKeepStore"]) Module["moodgridKeepStore"]();
    });
#endif
}

// Writes `text` to a temporary file beside `file`, flushes it and renames it over `file`, then
// flushes the folder. Empty on success, else what went wrong (and the temporary file is gone).
std::string WriteAtomically(const fs::path& file, const std::string& text) {
    const fs::path temporary = TemporaryFile(file);
    if (std::string fault = engine::AtomicFile::WriteFlushed(temporary, text); !fault.empty())
        return fault;
    std::string fault = engine::AtomicFile::Replace(temporary, file);
    if (fault.empty()) KeepInBrowser();
    return fault;
}

// Rewrites the whole file with the values in memory; logs a failure (once while it repeats).
void Save(Store& store) {
    if (store.file.empty()) return;
    Json document = Json::object();
    for (const auto& [key, value] : store.values)
        document[key] = value;
    const std::string fault = WriteAtomically(store.file, document.dump(2) + "\n");
    if (fault.empty()) {
        if (!store.lastWriteFault.empty())
            Log::Info("prefs: saved {} again; it holds every value", store.file.string());
        store.lastWriteFault.clear();
        return;
    }
    if (fault != store.lastWriteFault)
        Log::Error("prefs: could not save {} ({}); the values are kept in memory",
                   store.file.string(), fault);
    store.lastWriteFault = fault;
}

// Removes temporary files that writes of this process or of dead processes left beside `file`.
void RemoveLeftovers(const fs::path& file) {
    const std::string prefix = TemporaryPrefix(file);
    std::error_code ec;
    std::vector<fs::path> leftovers;
    for (fs::directory_iterator it(file.parent_path(), ec), end; !ec && it != end;
         it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) continue;
        const char* first = name.data() + prefix.size();
        const char* last = name.data() + name.size();
        long pid = 0;
        auto [end_of_number, error] = std::from_chars(first, last, pid);
        if (error != std::errc() || end_of_number != last || pid <= 0) continue;
        const bool writerGone =
            pid == ::getpid() || (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH);
        std::error_code statError;
        if (writerGone && it->symlink_status(statError).type() == fs::file_type::regular)
            leftovers.push_back(it->path());
    }
    for (const fs::path& leftover : leftovers)
        fs::remove(leftover, ec);
}

enum class ReadResult { Missing, Loaded, Broken };

// Reads `file` into `values`; on Broken, `fault` says what is wrong with it.
ReadResult ReadStore(const fs::path& file, std::map<std::string, int, std::less<>>& values,
                     std::string& fault) {
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return ReadResult::Missing;
        fault = "cannot be read: " + ErrnoText(errno);
        return ReadResult::Broken;
    }
    std::string bytes;
    char buffer[4096];
    for (;;) {
        ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) continue;
            fault = "cannot be read: " + ErrnoText(errno);
            ::close(fd);
            return ReadResult::Broken;
        }
        if (got == 0) break;
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fd);

    Json document;
    try {
        document = Json::parse(bytes);
    } catch (const Json::parse_error& error) {
        std::string what = error.what();  // "[json.exception.parse_error.101] parse error at ..."
        if (auto cut = what.find("] "); cut != std::string::npos) what.erase(0, cut + 2);
        fault = "not JSON: " + what;
        return ReadResult::Broken;
    }
    if (!document.is_object()) {
        fault = std::string("not a JSON object of integers but ") + document.type_name();
        return ReadResult::Broken;
    }
    std::map<std::string, int, std::less<>> read;
    for (const auto& [key, value] : document.items()) {
        bool fits = false;
        if (value.is_number_unsigned())
            fits = value.get<std::uint64_t>() <= static_cast<std::uint64_t>(INT_MAX);
        else if (value.is_number_integer())
            fits = value.get<std::int64_t>() >= INT_MIN && value.get<std::int64_t>() <= INT_MAX;
        if (!fits) {
            std::string shown = value.dump();
            if (shown.size() > 40) shown = shown.substr(0, 37) + "...";
            fault = "the value of \"" + key + "\" is not an integer of the game's range: " + shown;
            return ReadResult::Broken;
        }
        read.emplace(key, value.get<int>());
    }
    values = std::move(read);
    return ReadResult::Loaded;
}

// rename(2) that fails with EEXIST rather than replace `to`; ENOSYS where the C library
// cannot (the browser's has no renameat2), and the caller checks first itself.
int RenameNoReplace(const fs::path& from, const fs::path& to) {
#ifdef __EMSCRIPTEN__
    (void)from;
    (void)to;
    errno = ENOSYS;
    return -1;
#else
    return ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE);
#endif
}

// Renames `file` to "<file>.broken-<stamp>" (or with "-1", "-2", ...), never over another
// file. Returns the new name, or empty with `fault` set.
fs::path MoveAside(const fs::path& file, std::string& fault) {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    char stamp[32] = "unknown-time";
    if (::localtime_r(&now, &local)) std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const std::string base = file.string() + ".broken-" + stamp;
    for (int n = 0; n < 10000; ++n) {
        const std::string name = n == 0 ? base : base + "-" + std::to_string(n);
        if (RenameNoReplace(file, name) == 0) {
            engine::AtomicFile::FlushFolder(file.parent_path());
            return name;
        }
        if (errno == EEXIST) continue;
        if (errno == EINVAL || errno == ENOSYS) {  // no RENAME_NOREPLACE on this filesystem
            struct stat existing;
            if (::lstat(name.c_str(), &existing) == 0) continue;
            if (::rename(file.c_str(), name.c_str()) == 0) {
                engine::AtomicFile::FlushFolder(file.parent_path());
                return name;
            }
        }
        fault = ErrnoText(errno);
        return {};
    }
    fault = "every name " + base + "-N is taken";
    return {};
}

bool IsJsonText(std::string_view key) {
    try {
        (void)Json(std::string(key)).dump();
        return true;
    } catch (const Json::type_error&) {
        return false;
    }
}

}  // namespace

bool Preferences::Open(const std::filesystem::path& requested) {
    Store& store = TheStore();
    std::lock_guard lock(store.mutex);
    store.Reset();
    if (requested.empty() || requested.filename().empty()) {
        Log::Error(
            "prefs: cannot open the store \"{}\": not a file name; the values stay in memory",
            requested.string());
        return false;
    }
    std::error_code ec;
    fs::path file = fs::absolute(requested, ec);
    if (ec) file = requested;
    file = file.lexically_normal();
    const fs::path folder = file.parent_path();
    fs::create_directories(folder, ec);
    if (ec) {
        Log::Error(
            "prefs: cannot make the folder {} for the store {}: {}; the values stay in memory",
            folder.string(), file.string(), ec.message());
        return false;
    }
    RemoveLeftovers(file);

    std::string fault;
    if (ReadStore(file, store.values, fault) == ReadResult::Broken) {
        store.values.clear();
        std::string moveFault;
        const fs::path aside = MoveAside(file, moveFault);
        if (!aside.empty())
            Log::Error("prefs: the store {} is damaged ({}); moved it to {} and starting empty",
                       file.string(), fault, aside.string());
        else
            Log::Error(
                "prefs: the store {} is damaged ({}); could not move it aside ({}); starting empty",
                file.string(), fault, moveFault);
    }
    store.file = file;
    return true;
}

void Preferences::OpenTemporary() {
    Store& store = TheStore();
    std::lock_guard lock(store.mutex);
    store.Reset();
    std::error_code ec;
    fs::path base = fs::temp_directory_path(ec);
    if (ec) base = "/tmp";
    std::string folder = (base / "moodgrid-prefs-XXXXXX").string();
    if (!::mkdtemp(folder.data())) {
        Log::Error("prefs: cannot make a temporary folder in {}: {}; the values stay in memory",
                   base.string(), ErrnoText(errno));
        return;
    }
    store.temporaryFolder = folder;
    store.temporaryOwner = ::getpid();
    store.file = store.temporaryFolder / "prefs.json";
}

void Preferences::Close() {
    Store& store = TheStore();
    std::lock_guard lock(store.mutex);
    store.Reset();
}

int Preferences::GetInt(std::string_view key, int defaultValue) {
    Store& store = TheStore();
    std::lock_guard lock(store.mutex);
    auto it = store.values.find(key);
    return it == store.values.end() ? defaultValue : it->second;
}

void Preferences::SetInt(std::string_view key, int value) {
    Store& store = TheStore();
    std::lock_guard lock(store.mutex);
    auto it = store.values.find(key);
    if (it != store.values.end()) {
        if (it->second == value) return;
        it->second = value;
    } else {
        if (!IsJsonText(key)) {
            Log::Error("prefs: refused the key \"{}\": it is not valid UTF-8 text", key);
            return;
        }
        store.values.emplace(std::string(key), value);
    }
    Save(store);
}

void Preferences::DeleteKey(std::string_view key) {
    Store& store = TheStore();
    std::lock_guard lock(store.mutex);
    auto it = store.values.find(key);
    if (it == store.values.end()) return;
    store.values.erase(it);
    Save(store);
}

bool Preferences::HasKey(std::string_view key) {
    Store& store = TheStore();
    std::lock_guard lock(store.mutex);
    return store.values.find(key) != store.values.end();
}

std::map<std::string, int> Preferences::All() {
    Store& store = TheStore();
    std::lock_guard lock(store.mutex);
    return {store.values.begin(), store.values.end()};
}

std::filesystem::path Preferences::Path() {
    Store& store = TheStore();
    std::lock_guard lock(store.mutex);
    return store.file;
}

std::filesystem::path Preferences::PlayerStorePath() {
    const fs::path store = fs::path("moodgrid") / "prefs.json";
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data) {
        // XDG base-directory rules: a relative path is invalid and is to be ignored.
        if (fs::path(data).is_absolute()) return fs::path(data) / store;
    }
    std::string home;
    if (const char* variable = std::getenv("HOME"); variable && *variable) home = variable;
    if (home.empty()) {
        long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
        std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
        passwd entry{};
        passwd* found = nullptr;
        if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
            found->pw_dir && *found->pw_dir)
            home = found->pw_dir;
    }
    if (home.empty()) return {};
    return fs::path(home) / ".local" / "share" / store;
}

}  // namespace engine
