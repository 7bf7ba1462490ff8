// Kills the game at random moments around level ends, over and over on one store, and checks
// after every kill that nothing the player earned was lost.
//
// Each trial plays a level with a fixed seed, twice from the same store: first in a reference
// run, which notes the frame in which the level index advanced and the coins counted then,
// then in a run that is killed (SIGKILL) at a random moment from well before the level's end
// to well after the index advanced. After the kill the store must load as it
// is (never damaged, never moved aside), "CurrentLevel" and "Coins" must never go back, and
// a level index that advanced must come with every coin the level had counted when it
// advanced (the reference's counter then). The next trial goes on from what the kill left.
//
// MOODGRID_CRASH_TRIALS sets the number of trials (a few by default; `make crash-safety`
// runs hundreds).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/runner/HeadlessRunner.h"
#include "app/runner/RunnerOptions.h"
#include "autoplay/Autoplayer.h"
#include "engine/core/Log.h"
#include "engine/prefs/Preferences.h"
#include "game/GameLogic/CoinCounter.h"
#include "tests/app/TempFolder.h"

namespace {

namespace fs = std::filesystem;

constexpr std::uint64_t kSeed = 20261224;
constexpr const char* kLevelKey = "CurrentLevel";
constexpr const char* kCoinsKey = "Coins";

// What a playing child tells the parent, in memory both share.
struct Progress {
    std::atomic<int> frame;       // the frame about to be stepped
    std::atomic<int> winFrame;    // the first frame after the one in which the index advanced
    std::atomic<int> coinsAtWin;  // the coin counter's total in that frame
    std::atomic<int> holdAfter;   // the child waits before any later frame (-1: never)
};

// The autoplayer, watching the game between frames: once the level index has advanced, the
// coins the level's counter holds then are what the player has earned up to the advance.
class WatchedAutoplayer : public FrameInputSource {
  public:
    WatchedAutoplayer(Progress& progress, int startLevel)
        : player_(2), progress_(progress), startLevel_(startLevel) {}
    void WriteFrame(int index) override {
        if (progress_.winFrame < 0 && engine::Preferences::GetInt(kLevelKey) > startLevel_) {
            const CoinCounter* counter = engine::Component::FindObjectOfType<CoinCounter>();
            progress_.coinsAtWin = counter ? counter->currentCoinCount() : -1;
            progress_.winFrame = index;
        }
        progress_.frame = index;
        // A loaded machine can delay the kill by many milliseconds, long enough to play
        // another whole level: the child holds here until the kill lands.
        while (progress_.holdAfter >= 0 && index > progress_.holdAfter)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        player_.WriteFrame(index);
    }
    bool Finished() const override { return player_.Finished(); }

  private:
    Autoplayer player_;
    Progress& progress_;
    int startLevel_;
};

// Plays one level on `store` in a child process; the parent may kill it, once it is past
// frame `holdAfter` (where it then waits), or at any moment before.
pid_t PlayOneLevel(const fs::path& store, int startLevel, Progress& progress, int holdAfter = -1) {
    progress.holdAfter = holdAfter;
    progress.frame = -1;
    progress.winFrame = -1;
    progress.coinsAtWin = -1;
    const pid_t child = ::fork();
    if (child != 0) return child;
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);  // never outlive a test that dies
    engine::Log::Silence();
    const std::string seed = std::to_string(kSeed);
    const std::string prefs = store.string();
    const char* argv[] = {"moodgrid",   "--headless", "--autoplay", "--levels",
                          "1",          "--frames",   "6000",       "--seed",
                          seed.c_str(), "--prefs",    prefs.c_str()};
    RunnerOptions::ParseResult parsed =
        RunnerOptions::Parse(static_cast<int>(std::size(argv)), argv);
    if (!parsed.options) ::_exit(3);
    WatchedAutoplayer input(progress, startLevel);
    HeadlessRunner runner;
    runner.SetInputSource(&input);
    std::ostringstream out, err;
    ::_exit(runner.Run(*parsed.options, out, err));
}

int Trials() {
    if (const char* given = std::getenv("MOODGRID_CRASH_TRIALS"))
        if (int n = std::atoi(given); n > 0) return n;
    return 12;
}

struct Stored {
    int level;
    int coins;
};

// Opens the store as the next run would: it must load as it is.
Stored OpenAndRead(const fs::path& store) {
    engine::Log::StartCapture();
    EXPECT_TRUE(engine::Preferences::Open(store));
    EXPECT_EQ(engine::Log::CapturedCount(engine::LogLevel::Error), 0u)
        << engine::Log::Captured().at(0).text;
    const Stored stored{engine::Preferences::GetInt(kLevelKey),
                        engine::Preferences::GetInt(kCoinsKey)};
    engine::Preferences::Close();
    engine::Log::StopCapture();
    return stored;
}

TEST(CrashSafety, KillsAroundLevelEndsNeverLoseWhatWasEarned) {
    apptest::TempFolder folder;
    const fs::path store = folder.path() / "prefs.json";
    const fs::path reference = folder.path() / "reference.json";
    void* shared = ::mmap(nullptr, sizeof(Progress), PROT_READ | PROT_WRITE,
                          MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(shared, MAP_FAILED);
    auto* progress = new (shared) Progress{};

    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("kill times drawn with seed " + std::to_string(seed));
    std::mt19937 random(seed);
    // From about two seconds of play before the index advances to well after it: the
    // level's end, the coin save a frame later, the win delay, the advance, the win screen
    // and the next level's load (the autoplayer plays on into the next level, so the run
    // does not end at the win).
    std::uniform_int_distribution<int> frameOffset(-120, 40);
    std::uniform_int_distribution<int> pause(0, 400);  // microseconds into the frame

    Stored before{0, 0};
    int killed = 0, advancedAfterKill = 0;
    const int trials = Trials();
    for (int trial = 0; trial < trials; ++trial) {
        SCOPED_TRACE("trial " + std::to_string(trial) + " from level " +
                     std::to_string(before.level) + " with " + std::to_string(before.coins) +
                     " coins");
        // The reference: the same level from the same store, played whole.
        fs::remove(reference);
        if (fs::exists(store)) fs::copy_file(store, reference);
        const pid_t whole = PlayOneLevel(reference, before.level, *progress);
        ASSERT_GT(whole, 0);
        int status = 0;
        ASSERT_EQ(::waitpid(whole, &status, 0), whole);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
        const int winFrame = progress->winFrame;
        const int coinsAtWin = progress->coinsAtWin;
        if (winFrame < 0) {
            // Past the levels this build can play: the same store goes round again from the
            // first level, with its coins.
            ASSERT_GT(before.level, 0) << "the reference run won no level";
            engine::Preferences::Open(store);
            engine::Preferences::SetInt(kLevelKey, 0);
            engine::Preferences::Close();
            before.level = 0;
            continue;
        }
        ASSERT_GE(coinsAtWin, 0) << "the won level had no coin counter";

        // The same, killed.
        const int killFrame = std::max(0, winFrame + frameOffset(random));
        const pid_t child = PlayOneLevel(store, before.level, *progress, killFrame);
        ASSERT_GT(child, 0);
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        bool exited = false;
        while (progress->frame < killFrame && std::chrono::steady_clock::now() < giveUp) {
            if (::waitpid(child, &status, WNOHANG) == child) {
                exited = true;
                break;
            }
        }
        if (!exited) {
            std::this_thread::sleep_for(std::chrono::microseconds(pause(random)));
            ::kill(child, SIGKILL);
            ASSERT_EQ(::waitpid(child, &status, 0), child);
            killed += WIFSIGNALED(status);
        }

        const Stored after = OpenAndRead(store);
        EXPECT_GE(after.level, before.level) << "the level index went back";
        EXPECT_GE(after.coins, before.coins) << "coins were lost";
        if (after.level > before.level) {
            EXPECT_EQ(after.level, before.level + 1);
            EXPECT_GE(after.coins, coinsAtWin)
                << "the level advanced without the coins it counted (killed at frame "
                << progress->frame << ", the index advanced in frame " << winFrame - 1 << ")";
            advancedAfterKill += WIFSIGNALED(status);
        }
        if (::testing::Test::HasFailure()) break;
        before = after;
    }
    RecordProperty("trials", trials);
    RecordProperty("killed", killed);
    RecordProperty("advanced_before_the_kill", advancedAfterKill);
    RecordProperty("final_level", before.level);
    RecordProperty("final_coins", before.coins);
    std::printf(
        "crash safety: %d trials, %d killed (%d after the level advanced), level %d, "
        "%d coins\n",
        trials, killed, advancedAfterKill, before.level, before.coins);
    EXPECT_GT(killed, 0);
    ::munmap(shared, sizeof(Progress));
}

}  // namespace
