#include "engine/prefs/Preferences.h"

#include "engine/core/Log.h"
#include "engine/core/SafeFile.h"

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
    bool dirty = false;          // changed since the last commit
    std::string lastWriteFault;  // the fault of the last commit if it failed, else empty
    std::string notSaving;       // why the file is never written (it could not be read)
    bool changedWhileNotSaving = false;
    // The file as it was read, when it held values read as absent: kept beside the store
    // before the first commit drops them. Empty once kept (or when there is nothing to keep).
    std::string originalToKeep;
    fs::path temporaryFolder;  // made by OpenTemporary; removed by its maker only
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
        dirty = false;
        lastWriteFault.clear();
        notSaving.clear();
        changedWhileNotSaving = false;
        originalToKeep.clear();
        RemoveTemporaryFolder();
    }
    // At exit; logs nothing, the log may be gone already.
    ~Store() { RemoveTemporaryFolder(); }
};

Store& TheStore() {
    static Store store;
    return store;
}

// A store of four integers; anything bigger is not one.
constexpr std::size_t kMaxStoreBytes = 1 << 20;
// Past this depth a value is certainly not an integer; the parse stops there.
constexpr int kMaxDepth = 64;
// Numbers out of range are read as absent one by one; a file with more is damaged.
constexpr int kMaxOutOfRange = 64;

std::string BrokenStamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    char stamp[32] = "unknown-time";
    if (::localtime_r(&now, &local)) std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    return stamp;
}

// Keeps `bytes` beside `file` as "<file>.broken-<stamp>[-N]", never over another file.
std::string KeepBeside(const fs::path& file, const std::string& bytes, fs::path& kept) {
    const std::string base = file.string() + ".broken-" + BrokenStamp();
    for (int n = 0; n < 10000; ++n) {
        const fs::path name = n == 0 ? base : base + "-" + std::to_string(n);
        std::error_code ec;
        if (fs::exists(fs::symlink_status(name, ec))) continue;
        const std::string fault = SafeFile::WriteNew(name, bytes);
        if (fault.empty()) kept = name;
        return fault;
    }
    return "every name " + base + "-N is taken";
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

// Rewrites the whole file with the values in memory; logs a failure (once while it repeats).
void Save(Store& store) {
    if (store.file.empty() || !store.dirty) return;
    if (!store.notSaving.empty()) {
        store.changedWhileNotSaving = true;
        return;
    }
    std::string fault;
    if (!store.originalToKeep.empty()) {
        fs::path kept;
        fault = KeepBeside(SafeFile::WriteTarget(store.file), store.originalToKeep, kept);
        if (fault.empty()) {
            Log::Info("prefs: kept the store as it was read in {}", kept.string());
            store.originalToKeep.clear();
        } else {
            fault = "cannot keep the original beside it: " + fault;
        }
    }
    if (fault.empty()) {
        Json document = Json::object();
        for (const auto& [key, value] : store.values)
            document[key] = value;
        fault = SafeFile::WriteAtomically(store.file, document.dump(2) + "\n");
    }
    if (fault.empty()) {
        KeepInBrowser();
        store.dirty = false;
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
void RemoveLeftovers(const fs::path& store) {
    const fs::path file = SafeFile::WriteTarget(store);
    const std::string prefix = SafeFile::TemporaryPrefix(file);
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

enum class ReadResult { Missing, Loaded, Broken, Unreadable };

// Builds the document, stopping past kMaxDepth, and keeps where a number out of range stood.
struct StoreParser : nlohmann::detail::json_sax_dom_parser<Json> {
    using Base = nlohmann::detail::json_sax_dom_parser<Json>;
    explicit StoreParser(Json& root) : Base(root, false) {}
    bool start_object(std::size_t size) { return ++depth <= kMaxDepth && Base::start_object(size); }
    bool start_array(std::size_t size) { return ++depth <= kMaxDepth && Base::start_array(size); }
    bool end_object() { return --depth, Base::end_object(); }
    bool end_array() { return --depth, Base::end_array(); }
    bool parse_error(std::size_t position, const std::string& token,
                     const nlohmann::detail::exception& error) {
        fault = error.what();  // "[json.exception.parse_error.101] parse error at ..."
        if (auto cut = fault.find("] "); cut != std::string::npos) fault.erase(0, cut + 2);
        outOfRange = error.id == 406;
        at = position;
        badToken = token;
        return false;
    }
    int depth = 0;
    std::string fault;
    bool outOfRange = false;
    std::size_t at = 0;
    std::string badToken;
};

// Parses the store's text. A number out of range (1e309) becomes the text "1e309", so that
// it reads as a wrong-typed value and the rest of the file is kept.
bool ParseStore(std::string text, Json& document, std::string& fault) {
    for (int tries = 0; tries <= kMaxOutOfRange; ++tries) {
        document = Json();
        StoreParser parser(document);
        const bool parsed = Json::sax_parse(text, &parser);
        if (parsed && parser.depth == 0) return true;
        if (parsed || parser.fault.empty()) {
            fault = "not JSON: nested deeper than " + std::to_string(kMaxDepth) + " levels";
            return false;
        }
        const std::size_t start =
            parser.outOfRange ? text.rfind(parser.badToken, parser.at) : std::string::npos;
        if (start == std::string::npos || parser.badToken.empty()) {
            fault = "not JSON: " + parser.fault;
            return false;
        }
        text.replace(start, parser.badToken.size(), "\"" + parser.badToken + "\"");
    }
    fault = "not JSON: more than " + std::to_string(kMaxOutOfRange) + " numbers out of range";
    return false;
}

std::string Shown(const Json& value) {
    if (value.is_structured()) return value.is_object() ? "an object" : "a list";
    std::string shown = value.dump();
    if (shown.size() > 40) shown = shown.substr(0, 37) + "...";
    return shown;
}

// Reads `file` into `values`; on Broken and Unreadable, `fault` says what is wrong with it.
// Values of the wrong type are logged and left out. `dropped` is the file's text when a
// commit would lose something of it (a damaged file, a value read as absent), else empty.
ReadResult ReadStore(const fs::path& file, std::map<std::string, int, std::less<>>& values,
                     std::string& fault, std::string& dropped) {
    std::string bytes;
    const SafeFile::ReadResult opened = SafeFile::Read(file, kMaxStoreBytes, bytes);
    dropped.clear();
    if (opened.status == SafeFile::Status::Missing) return ReadResult::Missing;
    if (opened.status == SafeFile::Status::Refused) {
        fault = opened.fault;
        // Too big to be a store: damaged, and moved aside whole.
        return fault.rfind("is larger", 0) == 0 ? ReadResult::Broken : ReadResult::Unreadable;
    }
    Json document;
    if (!ParseStore(bytes, document, fault) || !document.is_object()) {
        if (fault.empty())
            fault = std::string("not a JSON object of integers but ") + document.type_name();
        dropped = bytes;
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
            Log::Error(
                "prefs: in the store {}, the value of \"{}\" is not an integer of the game's "
                "range ({}); it reads as absent",
                file.string(), key, Shown(value));
            dropped = bytes;
            continue;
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
    const std::string base = file.string() + ".broken-" + BrokenStamp();
    for (int n = 0; n < 10000; ++n) {
        const std::string name = n == 0 ? base : base + "-" + std::to_string(n);
        if (RenameNoReplace(file, name) == 0) {
            SafeFile::FlushFolder(file.parent_path());
            return name;
        }
        if (errno == EEXIST) continue;
        if (errno == EINVAL || errno == ENOSYS) {  // no RENAME_NOREPLACE on this filesystem
            struct stat existing;
            if (::lstat(name.c_str(), &existing) == 0) continue;
            if (::rename(file.c_str(), name.c_str()) == 0) {
                SafeFile::FlushFolder(file.parent_path());
                return name;
            }
        }
        fault = SafeFile::ErrnoText(errno);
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
    Save(store);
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
    std::string original;
    const ReadResult result = ReadStore(file, store.values, fault, original);
    if (result == ReadResult::Broken) {
        store.values.clear();
        std::string moveFault;
        const fs::path aside = MoveAside(SafeFile::WriteTarget(file), moveFault);
        if (!aside.empty()) {
            Log::Error("prefs: the store {} is damaged ({}); moved it to {} and starting empty",
                       file.string(), fault, aside.string());
        } else {
            Log::Error(
                "prefs: the store {} is damaged ({}); could not move it aside ({}); starting empty",
                file.string(), fault, moveFault);
            store.originalToKeep = original;  // no commit replaces it before it is kept
        }
    } else if (result == ReadResult::Unreadable) {
        store.notSaving = "the store " + file.string() + " " + fault;
        Log::Error("prefs: {}; the game goes on without saving and leaves it as it is",
                   store.notSaving);
    } else {
        store.originalToKeep = original;
    }
    store.file = file;
    return true;
}

void Preferences::OpenTemporary() {
    Store& store = TheStore();
    std::lock_guard lock(store.mutex);
    Save(store);
    store.Reset();
    std::error_code ec;
    fs::path base = fs::temp_directory_path(ec);
    if (ec) base = "/tmp";
    std::string folder = (base / "moodgrid-prefs-XXXXXX").string();
    if (!::mkdtemp(folder.data())) {
        Log::Error("prefs: cannot make a temporary folder in {}: {}; the values stay in memory",
                   base.string(), SafeFile::ErrnoText(errno));
        return;
    }
    store.temporaryFolder = folder;
    store.temporaryOwner = ::getpid();
    store.file = store.temporaryFolder / "prefs.json";
}

void Preferences::Close() {
    Store& store = TheStore();
    std::lock_guard lock(store.mutex);
    Save(store);
    store.Reset();
}

void Preferences::Commit() {
    Store& store = TheStore();
    std::lock_guard lock(store.mutex);
    Save(store);
}

std::string Preferences::SaveFault() {
    Store& store = TheStore();
    std::lock_guard lock(store.mutex);
    if (store.file.empty()) return {};
    if (!store.notSaving.empty())
        return store.changedWhileNotSaving ? "not saved: " + store.notSaving : std::string();
    if (!store.lastWriteFault.empty())
        return "could not save " + store.file.string() + ": " + store.lastWriteFault;
    return {};
}

std::string Preferences::NotSavingReason() {
    Store& store = TheStore();
    std::lock_guard lock(store.mutex);
    return store.notSaving;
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
    store.dirty = true;
}

void Preferences::DeleteKey(std::string_view key) {
    Store& store = TheStore();
    std::lock_guard lock(store.mutex);
    auto it = store.values.find(key);
    if (it == store.values.end()) return;
    store.values.erase(it);
    store.dirty = true;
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
