// Tests of engine/prefs: the player's preferences store. Every test works in a fresh temporary
// folder and never touches the player's real store.
#include "engine/prefs/Preferences.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <climits>
#include <filesystem>
#include <fstream>
#include <map>
#include <new>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace engine {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps the bytes as they are on disk, so damaged files can be compared exactly. A
// file that cannot be opened reads as an empty string and raises no failure, so tests that care
// about existence check it on their own.
std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Replaces the whole content. The stream is flushed and closed when the function returns, so an
// Open right after it sees all the bytes. It makes no parent folder and reports no error.
void WriteBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Names in `folder` that start with `prefix`.
std::vector<std::string> NamesStartingWith(const fs::path& folder, const std::string& prefix) {
    // Looks at one level of the folder and counts folders as well as files. The order of
    // directory_iterator is unspecified, so a caller that expects several names must sort them. An
    // empty prefix matches every entry.
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        std::string name = entry.path().filename().string();
        // rfind from position 0 can match at the very start and nowhere else, which makes this a
        // starts-with test.
        if (name.rfind(prefix, 0) == 0) names.push_back(name);
    }
    return names;
}

// A fresh temporary folder for one test, with the store closed and the log captured around it.
class StoreFolder {
  public:
    // GoogleTest builds a new fixture object for each test, so this constructor and the destructor
    // bracket one test and no values pass from one test to the next.
    StoreFolder() {
        // mkdtemp replaces the six X characters in place, so it needs a writable buffer that ends
        // with them. The finished name is then read back from the same string.
        std::string pattern = (fs::temp_directory_path() / "moodgrid-prefs-test-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "cannot make a temporary folder";
        folder_ = pattern;
        // Closing comes before the capture starts, so whatever closing an earlier store logs stays
        // out of the error counts that the tests check.
        Preferences::Close();
        Log::StartCapture();
    }
    ~StoreFolder() {
        Log::StopCapture();
        // Close commits pending changes, so it must run while the folder still exists. The folder
        // goes last, and remove_all reports trouble through the error code instead of throwing
        // from a destructor.
        Preferences::Close();
        std::error_code ec;
        fs::remove_all(folder_, ec);
    }
    const fs::path& Folder() const { return folder_; }
    fs::path File() const { return folder_ / "prefs.json"; }

    // Closes and opens the same file again, as a new run of the game would.
    void Reopen() {
        // Close commits what is still pending, which is why tests may call this without a Commit
        // of their own. A failed ASSERT_TRUE leaves this helper and not the calling test, which
        // then carries on.
        Preferences::Close();
        ASSERT_TRUE(Preferences::Open(File()));
    }

  private:
    fs::path folder_;
};

// Test bodies are classes derived from the fixture, so protected inheritance lets them call
// File(), Folder() and Reopen() directly.
class PreferencesTest : public ::testing::Test, protected StoreFolder {};

// ---- get, set, delete, reopen ----------------------------------------------------------------

struct ValueCase {
    // Becomes the end of the generated test name, so it must be unique within the suite and made
    // of letters and digits. That is why it is separate from the key, which may be empty or hold
    // quotes.
    const char* name;
    std::string key;
    int value;
};

class SetIntTest : public ::testing::TestWithParam<ValueCase>, protected StoreFolder {};

TEST_P(SetIntTest, ValueIsReadBackAndSurvivesAReopen) {
    const ValueCase& c = GetParam();
    ASSERT_TRUE(Preferences::Open(File()));
    EXPECT_FALSE(Preferences::HasKey(c.key));
    // 77 is the value of no case in the list, so getting 77 means the key is absent and getting
    // anything else means a stored value was found.
    EXPECT_EQ(Preferences::GetInt(c.key, 77), 77);

    Preferences::SetInt(c.key, c.value);
    EXPECT_TRUE(Preferences::HasKey(c.key));
    EXPECT_EQ(Preferences::GetInt(c.key, 77), c.value);

    Reopen();
    EXPECT_TRUE(Preferences::HasKey(c.key));
    EXPECT_EQ(Preferences::GetInt(c.key, 77), c.value);
    // Comparing the whole map also catches extra keys, such as an escaped key that comes back in a
    // second spelling.
    EXPECT_EQ(Preferences::All(), (std::map<std::string, int>{{c.key, c.value}}));
    EXPECT_EQ(Log::CapturedCount(LogLevel::Error), 0u);
}

// The values cover both ends of int and zero, which must not be taken for absent. The keys cover
// the empty string, characters that JSON has to escape (quote, backslash, newline) and multi-byte
// UTF-8. The Unicode literal is split because a hex escape takes every hex digit after it: joined,
// \xa7 and the letter e would be read as one escape.
INSTANTIATE_TEST_SUITE_P(
    Values, SetIntTest,
    ::testing::Values(ValueCase{"Coins", "Coins", 12}, ValueCase{"Level", "CurrentLevel", 3},
                      ValueCase{"Negative", "CurrentXP", -5}, ValueCase{"Zero", "Zero", 0},
                      ValueCase{"Largest", "PREFS_ADCOUNTER", INT_MAX},
                      ValueCase{"Smallest", "Lowest", INT_MIN}, ValueCase{"EmptyKey", "", 7},
                      ValueCase{"QuotedKey", "a \"quoted\"\\key\n", 8},
                      ValueCase{"Unicode",
                                "pi\xc3\xa8\xc3\xa7"
                                "e",
                                9}),
    [](const ::testing::TestParamInfo<ValueCase>& info) { return std::string(info.param.name); });

struct DefaultCase {
    const char* name;
    int defaultValue;
};

class GetIntDefaultTest : public ::testing::TestWithParam<DefaultCase>, protected StoreFolder {};

TEST_P(GetIntDefaultTest, MissingKeyGivesTheDefault) {
    ASSERT_TRUE(Preferences::Open(File()));
    // Another key is present, so the lookup misses because of its name and not because the store
    // is empty.
    Preferences::SetInt("Other", 5);
    EXPECT_EQ(Preferences::GetInt("Coins", GetParam().defaultValue), GetParam().defaultValue);
    // Asking for a missing key must not create it with the default, as operator[] of a map would.
    EXPECT_FALSE(Preferences::HasKey("Coins"));
}

INSTANTIATE_TEST_SUITE_P(Defaults, GetIntDefaultTest,
                         ::testing::Values(DefaultCase{"Zero", 0}, DefaultCase{"Positive", 42},
                                           DefaultCase{"Negative", -1},
                                           DefaultCase{"Largest", INT_MAX},
                                           DefaultCase{"Smallest", INT_MIN}),
                         [](const ::testing::TestParamInfo<DefaultCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(PreferencesTest, GetIntDefaultsToZero) {
    ASSERT_TRUE(Preferences::Open(File()));
    EXPECT_EQ(Preferences::GetInt("Coins"), 0);
}

TEST_F(PreferencesTest, SetIntReplacesTheValue) {
    ASSERT_TRUE(Preferences::Open(File()));
    Preferences::SetInt("Coins", 1);
    Preferences::SetInt("Coins", 2);
    EXPECT_EQ(Preferences::GetInt("Coins"), 2);
    Reopen();
    EXPECT_EQ(Preferences::GetInt("Coins"), 2);
}

// The three spellings are three keys with their own values, in memory and in the file. The fourth
// spelling, which was not set, must not match any of them.
TEST_F(PreferencesTest, KeysAreCaseSensitive) {
    ASSERT_TRUE(Preferences::Open(File()));
    Preferences::SetInt("Coins", 1);
    Preferences::SetInt("coins", 2);
    Preferences::SetInt("COINS", 3);
    Reopen();
    EXPECT_EQ(Preferences::All(),
              (std::map<std::string, int>{{"COINS", 3}, {"Coins", 1}, {"coins", 2}}));
    EXPECT_FALSE(Preferences::HasKey("CoInS"));
}

// No commit runs between the set and the delete, so "Coins" is gone before the first write.
// Removing a key that is already in the file is the subject of the next test.
TEST_F(PreferencesTest, DeleteKeyRemovesItForGood) {
    ASSERT_TRUE(Preferences::Open(File()));
    Preferences::SetInt("Coins", 12);
    Preferences::SetInt("CurrentLevel", 3);
    Preferences::DeleteKey("Coins");
    EXPECT_FALSE(Preferences::HasKey("Coins"));
    EXPECT_EQ(Preferences::GetInt("Coins", -1), -1);
    Reopen();
    EXPECT_FALSE(Preferences::HasKey("Coins"));
    EXPECT_EQ(Preferences::All(), (std::map<std::string, int>{{"CurrentLevel", 3}}));
}

TEST_F(PreferencesTest, DeletingTheLastKeyLeavesAnEmptyObject) {
    ASSERT_TRUE(Preferences::Open(File()));
    Preferences::SetInt("Coins", 12);
    Preferences::Commit();
    // The first commit put "Coins" in the file, so the second has to rewrite it as an empty
    // object. Skipping the write because nothing is left to save would bring the key back on the
    // next open.
    Preferences::DeleteKey("Coins");
    Preferences::Commit();
    EXPECT_EQ(nlohmann::json::parse(ReadBytes(File())), nlohmann::json::object());
    Reopen();
    EXPECT_TRUE(Preferences::All().empty());
    EXPECT_EQ(Log::CapturedCount(LogLevel::Error), 0u);
}

// The file is deleted behind the store's back and serves as a probe: it reappears if and only if a
// commit really writes. Setting 12 over 12 and deleting an unknown key must leave nothing to
// commit.
TEST_F(PreferencesTest, ChangesThatChangeNothingWriteNothing) {
    ASSERT_TRUE(Preferences::Open(File()));
    Preferences::SetInt("Coins", 12);
    Preferences::Commit();
    ASSERT_TRUE(fs::exists(File()));
    fs::remove(File());  // a write would bring it back
    Preferences::SetInt("Coins", 12);
    Preferences::DeleteKey("NotThere");
    Preferences::Commit();
    EXPECT_FALSE(fs::exists(File()));
    // The counter-check: a real change from 12 to 13 does write, so the missing file above cannot
    // come from a store that has stopped saving.
    Preferences::SetInt("Coins", 13);
    Preferences::Commit();
    EXPECT_TRUE(fs::exists(File()));
}

TEST_F(PreferencesTest, FileIsOneJsonObjectOfIntegers) {
    ASSERT_TRUE(Preferences::Open(File()));
    Preferences::SetInt("Coins", 12);
    Preferences::SetInt("CurrentLevel", 3);
    Preferences::Commit();
    // Both sides are parsed before they are compared, so spacing and key order in the file are
    // free to change.
    EXPECT_EQ(nlohmann::json::parse(ReadBytes(File())),
              nlohmann::json::parse(R"({"Coins": 12, "CurrentLevel": 3})"));
    EXPECT_TRUE(NamesStartingWith(Folder(), "prefs.json.tmp").empty());
}

TEST_F(PreferencesTest, ReadsAFileWrittenByHand) {
    WriteBytes(File(), R"({"Coins": 12, "CurrentLevel": 3, "CurrentXP": -40})");
    ASSERT_TRUE(Preferences::Open(File()));
    EXPECT_EQ(Preferences::All(),
              (std::map<std::string, int>{{"Coins", 12}, {"CurrentLevel", 3}, {"CurrentXP", -40}}));
    EXPECT_EQ(Log::CapturedCount(LogLevel::Error), 0u);
}

TEST_F(PreferencesTest, MissingFileIsAnEmptyStoreAndTheFolderIsMade) {
    // Two missing levels, so Open has to make the whole chain of folders and not just the last
    // one.
    const fs::path file = Folder() / "a" / "b" / "prefs.json";
    ASSERT_TRUE(Preferences::Open(file));
    EXPECT_EQ(Preferences::Path(), file);
    EXPECT_TRUE(Preferences::All().empty());
    EXPECT_TRUE(fs::is_directory(file.parent_path()));
    EXPECT_FALSE(fs::exists(file));  // made on the first commit only
    EXPECT_EQ(Log::CapturedCount(LogLevel::Error), 0u);
    Preferences::SetInt("Coins", 1);
    EXPECT_FALSE(fs::exists(file));
    Preferences::Commit();
    EXPECT_TRUE(fs::exists(file));
}

TEST_F(PreferencesTest, OpenFailsWhenTheFolderCannotBeMade) {
    // A plain file in the middle of the path makes it impossible to create folders below it,
    // whatever the permissions, so this also fails for root.
    WriteBytes(Folder() / "blocker", "a file, not a folder");
    const fs::path file = Folder() / "blocker" / "sub" / "prefs.json";
    EXPECT_FALSE(Preferences::Open(file));
    EXPECT_EQ(Log::CapturedCount(LogLevel::Error), 1u);
    EXPECT_TRUE(Log::CapturedContains((Folder() / "blocker").string()));
    // After a failed Open there is no path, and the store behaves like the in-memory one that
    // Close leaves behind.
    EXPECT_TRUE(Preferences::Path().empty());
    Preferences::SetInt("Coins", 3);  // the game goes on in memory
    EXPECT_EQ(Preferences::GetInt("Coins"), 3);
}

TEST_F(PreferencesTest, OpenReplacesTheValuesOfTheStoreBefore) {
    ASSERT_TRUE(Preferences::Open(Folder() / "one.json"));
    Preferences::SetInt("Coins", 1);
    // Open on top of an open store first saves the old one. Nothing here calls Commit or Close,
    // yet the third Open finds "Coins" equal to 1 in one.json.
    ASSERT_TRUE(Preferences::Open(Folder() / "two.json"));
    EXPECT_FALSE(Preferences::HasKey("Coins"));
    Preferences::SetInt("Level", 2);
    ASSERT_TRUE(Preferences::Open(Folder() / "one.json"));
    EXPECT_EQ(Preferences::All(), (std::map<std::string, int>{{"Coins", 1}}));
}

TEST_F(PreferencesTest, CloseGoesBackToAnInMemoryStoreThatWritesNothing) {
    ASSERT_TRUE(Preferences::Open(File()));
    Preferences::SetInt("Coins", 12);
    Preferences::Close();
    EXPECT_TRUE(Preferences::Path().empty());
    EXPECT_TRUE(Preferences::All().empty());
    Preferences::SetInt("Level", 4);
    EXPECT_EQ(Preferences::GetInt("Level"), 4);
    Preferences::DeleteKey("Level");
    EXPECT_FALSE(Preferences::HasKey("Level"));
    // Still held when Reopen runs, and dropped by it: values set while no file is open must not
    // leak into the file opened next.
    Preferences::SetInt("Level", 5);
    Reopen();
    EXPECT_EQ(Preferences::All(), (std::map<std::string, int>{{"Coins", 12}}));
    // The empty prefix lists the whole folder, so this also shows that the in-memory phase left no
    // other file there.
    EXPECT_EQ(NamesStartingWith(Folder(), ""), std::vector<std::string>{"prefs.json"});
}

TEST_F(PreferencesTest, OpenTemporaryGivesAFreshStoreInANewFolderRemovedOnClose) {
    Preferences::OpenTemporary();
    const fs::path first = Preferences::Path();
    ASSERT_FALSE(first.empty());
    EXPECT_TRUE(fs::is_directory(first.parent_path()));
    EXPECT_TRUE(Preferences::All().empty());
    Preferences::SetInt("Coins", 12);
    Preferences::Commit();
    EXPECT_TRUE(fs::exists(first));

    // A second call replaces the first temporary store: its values are gone, its folder is deleted
    // and the new store gets a folder of its own.
    Preferences::OpenTemporary();
    const fs::path second = Preferences::Path();
    EXPECT_NE(first.parent_path(), second.parent_path());
    EXPECT_FALSE(Preferences::HasKey("Coins"));
    EXPECT_FALSE(fs::exists(first.parent_path()));  // the first one is cleaned up

    Preferences::Close();
    EXPECT_FALSE(fs::exists(second.parent_path()));
    EXPECT_EQ(Log::CapturedCount(LogLevel::Error), 0u);
}

TEST_F(PreferencesTest, NonUtf8KeyIsRefusedWithAnError) {
    ASSERT_TRUE(Preferences::Open(File()));
    Preferences::SetInt("Coins", 1);
    // The byte 0xff cannot occur in UTF-8, and nlohmann::json by default throws when it has to
    // write such a string. The key is therefore refused at SetInt, before it can spoil the commits
    // of the other values.
    Preferences::SetInt("bad\xff", 2);
    EXPECT_EQ(Log::CapturedCount(LogLevel::Error), 1u);
    EXPECT_FALSE(Preferences::HasKey("bad\xff"));
    Preferences::SetInt("Coins", 2);  // later writes still work
    Reopen();
    EXPECT_EQ(Preferences::All(), (std::map<std::string, int>{{"Coins", 2}}));
}

// ---- failed writes -------------------------------------------------------------------------

TEST_F(PreferencesTest, FailedWriteLogsOneErrorAndKeepsTheValueInMemory) {
    ASSERT_TRUE(Preferences::Open(File()));
    Preferences::SetInt("Coins", 1);
    Preferences::Commit();
    EXPECT_EQ(Preferences::SaveFault(), "");
    // A folder where the temporary file goes makes every write fail, even for root.
    const fs::path blocker = Folder() / ("prefs.json.tmp-" + std::to_string(::getpid()));
    // The name has to match the one the store picks for its own process: with process id 4242 it
    // is prefs.json.tmp-4242. If that naming changes, the commits below succeed and this test must
    // change with it.
    fs::create_directory(blocker);

    Preferences::SetInt("Coins", 2);
    Preferences::Commit();
    EXPECT_EQ(Log::CapturedCount(LogLevel::Error), 1u);
    EXPECT_TRUE(Log::CapturedContains(File().string()));
    EXPECT_EQ(Preferences::GetInt("Coins"), 2);
    // Never reported as success while the values are only in memory.
    EXPECT_NE(Preferences::SaveFault().find("could not save " + File().string()), std::string::npos)
        << Preferences::SaveFault();
    Preferences::SetInt("Level", 3);  // the same fault again: no flood of lines
    Preferences::Commit();
    Preferences::DeleteKey("Coins");
    Preferences::Commit();
    EXPECT_EQ(Log::CapturedCount(LogLevel::Error), 1u);
    // The file still holds the last commit that worked, although memory has since seen "Coins" set
    // to 2 and deleted and "Level" added.
    EXPECT_EQ(nlohmann::json::parse(ReadBytes(File())), nlohmann::json::parse(R"({"Coins": 1})"));

    fs::remove(blocker);
    // One commit writes the complete state and not just the latest change, so the deletion of
    // "Coins" made during the fault reaches the file too. It also clears SaveFault.
    Preferences::SetInt("Level", 4);  // the next commit saves everything held in memory
    Preferences::Commit();
    EXPECT_EQ(Log::CapturedCount(LogLevel::Error), 1u);
    EXPECT_EQ(Preferences::SaveFault(), "");
    Reopen();
    EXPECT_EQ(Preferences::All(), (std::map<std::string, int>{{"Level", 4}}));
}

// ---- leftovers of killed writes ------------------------------------------------------------

TEST_F(PreferencesTest, LeftoverTemporaryFilesAreRemovedOnOpen) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "no processes to fork or kill under node";
#endif
    WriteBytes(File(), R"({"Coins": 5})");
    // A child that exits at once supplies a process id that was real and now belongs to nobody.
    // _exit ends it without running the exit handlers or the rest of the test program copied by
    // fork.
    pid_t dead = ::fork();
    if (dead == 0) ::_exit(0);
    ASSERT_GT(dead, 0);
    // The child must be reaped first: until then it is a zombie that still holds its process id
    // and can look alive.
    ASSERT_EQ(::waitpid(dead, nullptr, 0), dead);
    WriteBytes(Folder() / ("prefs.json.tmp-" + std::to_string(dead)), R"({"Coins": 6, "Le)");
    // A leftover can carry this process's own id when the system has reused the number. Nothing is
    // being written during Open, so it is stale as well.
    WriteBytes(Folder() / ("prefs.json.tmp-" + std::to_string(::getpid())), "garbage");
    // The ending is not a process id, so the store cannot claim this file as its own and has to
    // leave it.
    WriteBytes(Folder() / "prefs.json.tmp-notapid", "someone else's");

    ASSERT_TRUE(Preferences::Open(File()));
    EXPECT_EQ(Preferences::All(), (std::map<std::string, int>{{"Coins", 5}}));
    EXPECT_EQ(NamesStartingWith(Folder(), "prefs.json.tmp"),
              std::vector<std::string>{"prefs.json.tmp-notapid"});
    EXPECT_EQ(Log::CapturedCount(LogLevel::Error), 0u);
}

// What the writing child tells the parent, in memory both share.
struct ChildProgress {
    // Turns 1 when the child is about to enter its loop. The parent waits for this before it
    // starts timing the kill, so the random pause is not spent on process start-up.
    std::atomic<int> running;
    std::atomic<int> started;  // the counter value whose writes have begun
    std::atomic<int> done;     // the counter value whose writes have all returned
};

// Runs in the forked child on the store that the parent opened before the fork. It raises started
// before the changes and done after the commit, so at any moment of a kill the saved counter lies
// between the two. Killed with started 8 and done 7, the file may hold 7 or 8.
[[noreturn]] void WriteForever(ChildProgress& progress, int from) {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);  // never outlive a test that dies
    progress.running = 1;
    // The bound keeps 2 * n inside int: the largest n is 1073741822, which doubles to 2147483644,
    // just below INT_MAX.
    for (int n = from + 1; n < INT_MAX / 2; ++n) {
        progress.started = n;
        Preferences::SetInt("Counter", n);
        Preferences::SetInt("Twice", 2 * n);
        Preferences::Commit();  // one frame's changes: one commit
        progress.done = n;
    }
    ::_exit(0);
}

TEST_F(PreferencesTest, KilledWritesLeaveTheOldOrTheNewValuesNeverABrokenFile) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "no processes to fork or kill under node";
#endif
    // The mapping is shared, so the parent sees what the child stores and can still read it after
    // the kill. Ordinary memory would be copied at the fork and the parent would see no change.
    void* shared = ::mmap(nullptr, sizeof(ChildProgress), PROT_READ | PROT_WRITE,
                          MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(shared, MAP_FAILED);
    auto* progress = new (shared) ChildProgress{};

    // The seed is printed with any failure so that the sequence of pauses can be repeated. The
    // scheduling of the two processes still differs from run to run.
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> pause(0, 3000);  // microseconds

    constexpr int kRounds = 50;
    int seen = 0;        // "Counter" as the last round left it
    int seenTwice = -1;  // "Twice" as the last round left it (-1: absent)
    int killedMidWrite = 0;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        ASSERT_TRUE(Preferences::Open(File()));
        // Reset before the fork, or the parent could mistake the last round's numbers for the new
        // child's. With started and done both equal to seen, a child killed before its first write
        // must leave exactly the old counter.
        progress->running = 0;
        progress->started = seen;
        progress->done = seen;
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // Does not return, so the child never reaches the parent's checks below.
        if (child == 0) WriteForever(*progress, seen);

        // A limit against hanging if the child never gets going. Rounds 4, 9, 14 and so on up to
        // 49, ten of the fifty, wait until done passes seen; the others wait just for running.
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        // Every fifth round waits for one whole write, so the counter surely moves on.
        while ((round % 5 == 4 ? progress->done <= seen : progress->running == 0) &&
               std::chrono::steady_clock::now() < giveUp)
            std::this_thread::yield();
        // A pause of 0 to 3 milliseconds lets the kill land at a different point of the write loop
        // from round to round.
        std::this_thread::sleep_for(std::chrono::microseconds(pause(random)));
        ASSERT_EQ(::kill(child, SIGKILL), 0);
        int status = 0;
        // The child has to be gone and reaped before its files are inspected, both so that nothing
        // changes underneath and so that its process id no longer counts as alive. Any end other
        // than SIGKILL makes the round meaningless.
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

        // Adds 1 if a temporary file was left, the sign of a kill in the middle of a write. It has
        // to be counted before the next Open, which removes such files.
        killedMidWrite += !NamesStartingWith(Folder(), "prefs.json.tmp-").empty();
        // The parent's copy of the store has no pending changes, so closing it writes nothing and
        // the child's values stay on disk for the Open below to read.
        Preferences::Close();
        Log::StartCapture();
        ASSERT_TRUE(Preferences::Open(File()));
        ASSERT_EQ(Log::CapturedCount(LogLevel::Error), 0u);
        ASSERT_TRUE(NamesStartingWith(Folder(), "prefs.json.broken").empty());
        EXPECT_TRUE(NamesStartingWith(Folder(), "prefs.json.tmp").empty());

        const int value = Preferences::GetInt("Counter", 0);
        EXPECT_GE(value, seen);
        // A commit that has returned must survive the kill, and a value whose write had not begun
        // cannot appear. With done 7 and started 8, a counter of 6 or 9 fails.
        EXPECT_GE(value, progress->done.load());
        EXPECT_LE(value, progress->started.load());
        // "Twice" is committed with "Counter": a kill keeps both or neither.
        const int twice = Preferences::GetInt("Twice", -1);
        // Either the child wrote the pair, or nothing was saved this round and both values are the
        // old ones. Before the first write the counter reads 0 and "Twice" reads -1, which passes
        // by the second half alone. Counter 8 with Twice 14 after 7 and 14 fails both halves: a
        // torn commit.
        const bool allowed = twice == 2 * value || (value == seen && twice == seenTwice);
        EXPECT_TRUE(allowed) << "Counter " << value << " Twice " << twice << " after Counter "
                             << seen << " Twice " << seenTwice;
        seen = value;
        seenTwice = twice;
    }
    // Without this the loop could pass while every child died before saving anything.
    EXPECT_GT(seen, 0) << "the child never wrote";
    // Both numbers go into the test report for information. The count of kills in mid-write
    // depends on timing, so it is not checked.
    RecordProperty("final_counter", seen);
    RecordProperty("rounds_killed_mid_write", killedMidWrite);
    ::munmap(shared, sizeof(ChildProgress));
}

// ---- damaged files -------------------------------------------------------------------------

struct DamagedCase {
    const char* name;
    std::string bytes;
    std::string fault;  // a fragment the error line names
};

class DamagedStoreTest : public ::testing::TestWithParam<DamagedCase>, protected StoreFolder {};

TEST_P(DamagedStoreTest, IsMovedAsideWithOneErrorAndTheStoreStartsEmpty) {
    const DamagedCase& c = GetParam();
    WriteBytes(File(), c.bytes);

    ASSERT_TRUE(Preferences::Open(File()));
    EXPECT_EQ(Log::CapturedCount(LogLevel::Error), 1u);
    EXPECT_TRUE(Log::CapturedContains(File().string()));
    EXPECT_TRUE(Log::CapturedContains(c.fault)) << Log::Captured().at(0).text;
    EXPECT_TRUE(Preferences::All().empty());
    EXPECT_FALSE(fs::exists(File()));

    const std::vector<std::string> aside = NamesStartingWith(Folder(), "prefs.json.broken-");
    ASSERT_EQ(aside.size(), 1u);
    // The damaged file is kept byte for byte under its new name, and the error line gives that
    // name so the player's data can be found again.
    EXPECT_EQ(ReadBytes(Folder() / aside[0]), c.bytes);
    EXPECT_TRUE(Log::CapturedContains(aside[0]));

    // The game goes on with a new, sound store.
    Preferences::SetInt("Coins", 1);
    Reopen();
    EXPECT_EQ(Preferences::All(), (std::map<std::string, int>{{"Coins", 1}}));
    // The count is still one after the reopen: the damage was dealt with at the first Open and the
    // new file loads without complaint.
    EXPECT_EQ(Log::CapturedCount(LogLevel::Error), 1u);
}

// GarbageBytes passes its length, 13, because the literal starts with a zero byte that would
// otherwise end it. A lone 1e309 is well-formed JSON, so it is reported as not an object. The
// nested case is 100 levels deep against a limit of 64. FarTooBig holds 2 << 20, or 2097152,
// spaces inside a valid object, so its size is the one thing wrong with it.
INSTANTIATE_TEST_SUITE_P(
    Faults, DamagedStoreTest,
    ::testing::Values(
        DamagedCase{"GarbageBytes", std::string("\x00\xff\x13garbage{{\x80", 13), "not JSON"},
        DamagedCase{"EmptyFile", "", "not JSON"},
        DamagedCase{"Truncated", R"({"Coins": 12, "Curr)", "not JSON"},
        DamagedCase{"TrailingBytes", R"({"Coins": 12} x)", "not JSON"},
        DamagedCase{"JsonArray", "[1, 2, 3]", "not a JSON object"},
        DamagedCase{"JsonNumber", "12", "not a JSON object"},
        DamagedCase{"JsonNull", "null", "not a JSON object"},
        DamagedCase{"NumberOutOfRangeAlone", "1e309", "not a JSON object"},
        DamagedCase{"NestedPastTheLimit", std::string(100, '[') + std::string(100, ']'),
                    "nested deeper than 64 levels"},
        DamagedCase{"FarTooBig", "{\"Coins\": 1" + std::string(2 << 20, ' ') + "}",
                    "is larger than"}),
    [](const ::testing::TestParamInfo<DamagedCase>& info) { return std::string(info.param.name); });

TEST_F(PreferencesTest, EachDamagedFileGetsItsOwnNameNeverOverwritingAnEarlierOne) {
    // Three different contents, set aside back to back, so a repeated name would lose one of them
    // and show in the comparison. They are sorted on both sides because the folder lists its names
    // in no fixed order.
    const std::vector<std::string> damages = {"first {", "[\"second\"]", "\"third\""};
    for (const std::string& bytes : damages) {
        WriteBytes(File(), bytes);
        ASSERT_TRUE(Preferences::Open(File()));
    }
    EXPECT_EQ(Log::CapturedCount(LogLevel::Error), damages.size());
    std::vector<std::string> kept;
    for (const std::string& name : NamesStartingWith(Folder(), "prefs.json.broken-"))
        kept.push_back(ReadBytes(Folder() / name));
    std::sort(kept.begin(), kept.end());
    std::vector<std::string> expected = damages;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(kept, expected);
}

// ---- values of the wrong type ---------------------------------------------------------------

struct WrongValueCase {
    const char* name;
    std::string bytes;
    std::map<std::string, int> kept;
    std::string fault;  // a fragment of the one error line
};

class WrongValueTest : public ::testing::TestWithParam<WrongValueCase>, protected StoreFolder {};

// Unlike a damaged file, one that parses but holds a bad value stays in place at Open. The copy of
// the original is made when the first commit is about to write a file without that value.
TEST_P(WrongValueTest, ReadsAsAbsentKeepsTheRestAndKeepsTheOriginalBeforeDroppingIt) {
    const WrongValueCase& c = GetParam();
    WriteBytes(File(), c.bytes);

    ASSERT_TRUE(Preferences::Open(File()));
    EXPECT_EQ(Log::CapturedCount(LogLevel::Error), 1u);
    EXPECT_TRUE(Log::CapturedContains(c.fault)) << Log::Captured().at(0).text;
    EXPECT_TRUE(Log::CapturedContains(File().string()));
    EXPECT_EQ(Preferences::All(), c.kept);
    // Nothing is moved or written until a commit would drop the value.
    EXPECT_EQ(ReadBytes(File()), c.bytes);
    EXPECT_TRUE(NamesStartingWith(Folder(), "prefs.json.broken-").empty());

    // "CurrentXP" appears in none of the cases, so setting it is a real change and forces the
    // commit to write.
    Preferences::SetInt("CurrentXP", 5);
    Preferences::Commit();
    const std::vector<std::string> kept = NamesStartingWith(Folder(), "prefs.json.broken-");
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(ReadBytes(Folder() / kept[0]), c.bytes);
    EXPECT_EQ(Preferences::SaveFault(), "");

    std::map<std::string, int> after = c.kept;
    after["CurrentXP"] = 5;
    Reopen();
    EXPECT_EQ(Preferences::All(), after);
    // The file rewritten by the first commit holds nothing but integers, so after the reopen there
    // is no original left to protect.
    Preferences::SetInt("CurrentXP", 6);  // kept once: later commits keep nothing more
    Preferences::Commit();
    EXPECT_EQ(NamesStartingWith(Folder(), "prefs.json.broken-").size(), 1u);
}

// Bad values are refused, not converted: 1.5 does not become 1 and true does not become 1.
// 2147483648 and -2147483649 lie one step outside int on either side and would wrap to the
// opposite end if simply narrowed.
INSTANTIATE_TEST_SUITE_P(
    Values, WrongValueTest,
    ::testing::Values(
        WrongValueCase{"Text",
                       R"({"Coins": 12, "CurrentLevel": "three"})",
                       {{"Coins", 12}},
                       "\"CurrentLevel\" is not an integer of the game's range (\"three\")"},
        WrongValueCase{
            "Fraction", R"({"Coins": 1.5, "CurrentLevel": 2})", {{"CurrentLevel", 2}}, "\"Coins\""},
        WrongValueCase{
            "Bool", R"({"Coins": true, "CurrentLevel": 2})", {{"CurrentLevel", 2}}, "\"Coins\""},
        WrongValueCase{"Nested",
                       R"({"Coins": {"gold": 1}, "CurrentLevel": 2})",
                       {{"CurrentLevel", 2}},
                       "(an object)"},
        WrongValueCase{"TooLarge",
                       R"({"Coins": 2147483648, "CurrentLevel": 2})",
                       {{"CurrentLevel", 2}},
                       "\"Coins\""},
        WrongValueCase{"TooSmall",
                       R"({"Coins": -2147483649, "CurrentLevel": 2})",
                       {{"CurrentLevel", 2}},
                       "\"Coins\""},
        // Out of even a double's range: the parser's own error, which used to stop every start.
        WrongValueCase{"OutOfEveryRange",
                       R"({"Coins": 1e309, "CurrentLevel": 2})",
                       {{"CurrentLevel", 2}},
                       "(\"1e309\")"}),
    [](const ::testing::TestParamInfo<WrongValueCase>& info) {
        return std::string(info.param.name);
    });

// ---- stores that cannot be read -----------------------------------------------------------

// Puts something that is not a readable file where the store is.
struct UnreadableCase {
    const char* name;
    // A plain function pointer is enough because the lambdas in the list capture nothing. It
    // receives the store's path and must create something there that is not a regular file.
    void (*make)(const fs::path& file);
    std::string fault;
};

class UnreadableStoreTest : public ::testing::TestWithParam<UnreadableCase>,
                            protected StoreFolder {};

TEST_P(UnreadableStoreTest, IsReportedNeverMovedNorWrittenAndTheRunSaysItDidNotSave) {
    const UnreadableCase& c = GetParam();
#ifdef __EMSCRIPTEN__
    if (std::string(c.name) == "Fifo") GTEST_SKIP() << "node makes no FIFOs";
#endif
    c.make(File());
    ASSERT_TRUE(Preferences::Open(File()));  // returns at once, a FIFO included
    EXPECT_EQ(Log::CapturedCount(LogLevel::Error), 1u);
    EXPECT_TRUE(Log::CapturedContains(c.fault)) << Log::Captured().at(0).text;
    EXPECT_TRUE(Log::CapturedContains("without saving"));
    EXPECT_NE(Preferences::NotSavingReason().find(File().string()), std::string::npos);
    EXPECT_TRUE(Preferences::All().empty());
    EXPECT_EQ(Preferences::SaveFault(), "");  // nothing lost yet

    Preferences::SetInt("Coins", 1);  // the game goes on, in memory
    Preferences::Commit();
    EXPECT_EQ(Preferences::GetInt("Coins"), 1);
    EXPECT_NE(Preferences::SaveFault().find("not saved"), std::string::npos);
    Preferences::Close();
    EXPECT_TRUE(NamesStartingWith(Folder(), "prefs.json.broken-").empty());
    EXPECT_EQ(NamesStartingWith(Folder(), "prefs.json"), std::vector<std::string>{"prefs.json"});
    EXPECT_FALSE(fs::is_regular_file(fs::symlink_status(File())));
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, UnreadableStoreTest,
    ::testing::Values(UnreadableCase{"Folder",
                                     [](const fs::path& file) { fs::create_directory(file); },
                                     "is a folder"},
                      UnreadableCase{"Fifo",
                                     [](const fs::path& file) { ::mkfifo(file.c_str(), 0644); },
                                     "is a FIFO"}),
    [](const ::testing::TestParamInfo<UnreadableCase>& info) {
        return std::string(info.param.name);
    });

TEST_F(PreferencesTest, StoreWithoutReadPermissionIsLeftAlone) {
    // Permission bits do not stop root from reading, so the fault could not be produced.
    if (::geteuid() == 0) GTEST_SKIP() << "root reads every file";
    WriteBytes(File(), R"({"Coins": 12})");
    fs::permissions(File(), fs::perms::none);
    ASSERT_TRUE(Preferences::Open(File()));
    EXPECT_TRUE(Log::CapturedContains("Permission denied"));
    Preferences::SetInt("Coins", 1);
    // Close would normally commit the pending change. Here it must not, since the values in the
    // unread file would be lost.
    Preferences::Close();
    fs::permissions(File(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(ReadBytes(File()), R"({"Coins": 12})");
}

// ---- links, read-only stores, one commit per frame ----------------------------------------

TEST_F(PreferencesTest, StoreThatIsASymbolicLinkIsWrittenThroughToItsTarget) {
    fs::create_directory(Folder() / "real");
    const fs::path target = Folder() / "real" / "store.json";
    WriteBytes(target, R"({"Coins": 3})");
    // The link is relative, so it resolves from the folder that holds the link and not from the
    // working directory. Renaming a finished temporary file onto the link would replace the link
    // itself, so the store has to write at its target.
    fs::create_symlink(fs::path("real") / "store.json", File());

    ASSERT_TRUE(Preferences::Open(File()));
    EXPECT_EQ(Preferences::GetInt("Coins"), 3);
    Preferences::SetInt("Coins", 4);
    Preferences::Commit();
    EXPECT_TRUE(fs::is_symlink(File()));
    EXPECT_EQ(nlohmann::json::parse(ReadBytes(target)), nlohmann::json::parse(R"({"Coins": 4})"));
    EXPECT_EQ(Log::CapturedCount(LogLevel::Error), 0u);
}

TEST_F(PreferencesTest, ReadOnlyStoreIsNotOverwrittenAndTheFaultIsKept) {
    WriteBytes(File(), R"({"Coins": 3})");
    // On POSIX systems replacing a file by rename depends on the folder's permissions and not the
    // file's, so the store must honour the read-only mark itself.
    fs::permissions(File(), fs::perms::owner_read | fs::perms::group_read);
    ASSERT_TRUE(Preferences::Open(File()));
    Preferences::SetInt("Coins", 4);
    Preferences::Commit();
    EXPECT_EQ(ReadBytes(File()), R"({"Coins": 3})");
    EXPECT_TRUE(Log::CapturedContains("read-only"));
    EXPECT_NE(Preferences::SaveFault().find("read-only"), std::string::npos);
    Preferences::Close();  // the values stay unsaved; the file stays as it was
    EXPECT_EQ(ReadBytes(File()), R"({"Coins": 3})");
    fs::permissions(File(), fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(PreferencesTest, ChangesWaitForTheCommitAndAreSeenAtOnce) {
    ASSERT_TRUE(Preferences::Open(File()));
    Preferences::SetInt("Coins", 1);
    Preferences::SetInt("CurrentLevel", 2);
    EXPECT_EQ(Preferences::GetInt("CurrentLevel"), 2);  // read back before any write
    EXPECT_FALSE(fs::exists(File()));
    Preferences::Commit();
    EXPECT_EQ(nlohmann::json::parse(ReadBytes(File())),
              nlohmann::json::parse(R"({"Coins": 1, "CurrentLevel": 2})"));
    Preferences::SetInt("Coins", 5);
    // The 5 is not committed before this, so finding it after the next Open shows that Close saves
    // pending changes.
    Preferences::Close();  // what the last frame left is committed at the end
    ASSERT_TRUE(Preferences::Open(File()));
    EXPECT_EQ(Preferences::GetInt("Coins"), 5);
}

// ---- where the player's store lives --------------------------------------------------------

// Sets (or unsets) an environment variable for a scope, then restores it.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
        // The old value is copied into a string because the pointer from getenv may become invalid
        // once the variable is changed.
        if (const char* old = std::getenv(name)) old_ = old;
        // No value means the variable is unset, which is different from setting it to an empty
        // string; the path cases need both.
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }
    // A copy would restore the variable a second time when it is destroyed, possibly after
    // something else had set it.
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

  private:
    // Just the pointer is kept, so the name must outlive the object. The callers pass string
    // literals.
    const char* name_;
    std::optional<std::string> old_;
};

struct PathCase {
    const char* name;
    std::optional<std::string> dataHome;
    std::optional<std::string> home;
    fs::path expected;
};

// Needs no StoreFolder: the test computes a path and opens no store.
class PlayerStorePathTest : public ::testing::TestWithParam<PathCase> {};

TEST_P(PlayerStorePathTest, FollowsXdgDataHomeThenHome) {
    const PathCase& c = GetParam();
    // Both variables are set for every case, so the result does not depend on the environment of
    // the machine. They are restored in reverse order when the test ends.
    ScopedEnv dataHome("XDG_DATA_HOME", c.dataHome);
    ScopedEnv home("HOME", c.home);
    EXPECT_EQ(Preferences::PlayerStorePath(), c.expected);
}

// An absolute XDG_DATA_HOME wins, with or without HOME. Unset, empty and relative values all fall
// back to .local/share under HOME, so "rel/data" with /home/ann gives
// /home/ann/.local/share/moodgrid/prefs.json.
INSTANTIATE_TEST_SUITE_P(
    Environments, PlayerStorePathTest,
    ::testing::Values(
        PathCase{"XdgDataHome", "/xdg/data", "/home/ann", "/xdg/data/moodgrid/prefs.json"},
        PathCase{"XdgWithoutHome", "/xdg/data", std::nullopt, "/xdg/data/moodgrid/prefs.json"},
        PathCase{"NoXdg", std::nullopt, "/home/ann", "/home/ann/.local/share/moodgrid/prefs.json"},
        PathCase{"EmptyXdg", "", "/home/ann", "/home/ann/.local/share/moodgrid/prefs.json"},
        PathCase{"RelativeXdgIsIgnored", "rel/data", "/home/ann",
                 "/home/ann/.local/share/moodgrid/prefs.json"}),
    [](const ::testing::TestParamInfo<PathCase>& info) { return std::string(info.param.name); });

TEST(PlayerStorePath, EnvironmentIsRestoredAfterTheTest) {
    const char* before = std::getenv("XDG_DATA_HOME");
    // Copied before the scope below changes the variable. The optional keeps unset apart from
    // empty, so the last check also notices a variable that was unset before and is left empty.
    const std::optional<std::string> saved =
        before ? std::optional<std::string>(before) : std::nullopt;
    {
        ScopedEnv dataHome("XDG_DATA_HOME", "/elsewhere");
        EXPECT_EQ(Preferences::PlayerStorePath(), fs::path("/elsewhere/moodgrid/prefs.json"));
    }
    const char* after = std::getenv("XDG_DATA_HOME");
    EXPECT_EQ(after ? std::optional<std::string>(after) : std::nullopt, saved);
}

TEST(PlayerStorePath, WithoutAnyHomeVariableUsesTheUserDatabase) {
    ScopedEnv dataHome("XDG_DATA_HOME", std::nullopt);
    ScopedEnv home("HOME", std::nullopt);
    const fs::path path = Preferences::PlayerStorePath();
    // An empty path is accepted, as the user database may have no home for this user. Any other
    // answer depends on the machine, so the test checks its form: absolute and ending in
    // moodgrid/prefs.json.
    if (!path.empty()) {
        EXPECT_TRUE(path.is_absolute());
        EXPECT_EQ(path.filename(), "prefs.json");
        EXPECT_EQ(path.parent_path().filename(), "moodgrid");
    }
}

}  // namespace
}  // namespace engine
