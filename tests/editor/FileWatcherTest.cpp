// The file watcher: a change is reported once, when the file has stood still for the settle
// time; a file still being written is not reported until it stops; our own writes are
// taken as seen; a file that goes away is a change too. Time is the test's own.
#include "engine/core/FileWatcher.h"

#include <gtest/gtest.h>

#include <fstream>

#include "tests/app/TempFolder.h"

namespace {

class FileWatcherTest : public ::testing::Test {
  protected:
    void SetUp() override { Write("one"); }
    void Write(const std::string& text) const {
        std::ofstream(file_, std::ios::trunc) << text;
        // A new time even where the clock is coarse: the watcher looks at time and size.
        std::filesystem::last_write_time(
            file_, std::filesystem::last_write_time(file_) + std::chrono::seconds(++writes_));
    }
    // Polls in steps of 0.05 s for `seconds`; how many times a change was reported.
    int Reports(engine::FileWatcher& watcher, double seconds) const {
        int reports = 0;
        for (double t = 0; t < seconds - 1e-9; t += 0.05)
            reports += watcher.Poll(0.05) ? 1 : 0;
        return reports;
    }

    apptest::TempFolder folder_;
    std::filesystem::path file_ = folder_.path() / "Level.json";
    mutable int writes_ = 0;
};

TEST_F(FileWatcherTest, AChangeIsReportedOnceWhenTheFileHasStoodStill) {
    engine::FileWatcher watcher(file_, 0.25, 0.25);
    EXPECT_EQ(Reports(watcher, 1.0), 0);  // nothing changed since it began watching
    Write("two");
    EXPECT_EQ(Reports(watcher, 0.25), 0);  // seen at the next look, not yet settled
    EXPECT_EQ(Reports(watcher, 0.3), 1);
    EXPECT_EQ(Reports(watcher, 2.0), 0);  // once
}

TEST_F(FileWatcherTest, AFileStillBeingWrittenIsReportedOnlyOnceItStops) {
    engine::FileWatcher watcher(file_, 0.25, 0.5);
    for (int i = 0; i < 8; ++i) {
        Write(std::string(static_cast<std::size_t>(i + 3), 'x'));
        EXPECT_EQ(Reports(watcher, 0.3), 0) << i;
    }
    EXPECT_EQ(Reports(watcher, 1.0), 1);
}

TEST_F(FileWatcherTest, OurOwnWriteTakenAsSeenIsNoChange) {
    engine::FileWatcher watcher(file_);
    Write("saved by the editor");
    watcher.Rebase();
    EXPECT_EQ(Reports(watcher, 2.0), 0);
    Write("changed by someone else");
    EXPECT_EQ(Reports(watcher, 2.0), 1);
}

TEST_F(FileWatcherTest, AFileThatGoesAwayOrComesBackIsAChange) {
    engine::FileWatcher watcher(file_);
    std::filesystem::remove(file_);
    EXPECT_EQ(Reports(watcher, 2.0), 1);
    Write("back");
    EXPECT_EQ(Reports(watcher, 2.0), 1);
}

}  // namespace
