// The history's bookkeeping: undo and redo walk the actions, a new one drops what was
// undone, and "unsaved" knows when the saved state is reached again, or never can be.
#include "app/editor/EditHistory.h"

#include <gtest/gtest.h>

namespace {

TEST(EditHistoryTest, UndoRedoAndTheSavedStateAreKeptInStep) {
    int value = 0;
    EditHistory history;
    auto set = [&](int from, int to) {
        value = to;
        history.Record({"Set " + std::to_string(to), [&value, to] { value = to; },
                        [&value, from] { value = from; }});
    };
    set(0, 1);
    set(1, 2);
    history.MarkSaved();
    EXPECT_FALSE(history.unsaved());
    ASSERT_TRUE(history.Undo());
    EXPECT_EQ(value, 1);
    EXPECT_TRUE(history.unsaved());
    EXPECT_EQ(history.nextRedo(), "Set 2");
    ASSERT_TRUE(history.Redo());
    EXPECT_EQ(value, 2);
    EXPECT_FALSE(history.unsaved());  // back where it was saved

    ASSERT_TRUE(history.Undo());
    set(1, 5);  // drops "Set 2": the saved state is gone for good
    EXPECT_FALSE(history.canRedo());
    EXPECT_TRUE(history.unsaved());
    ASSERT_TRUE(history.Undo());
    EXPECT_TRUE(history.unsaved());
    ASSERT_TRUE(history.Undo());
    EXPECT_EQ(value, 0);
    EXPECT_FALSE(history.Undo());
    EXPECT_EQ(history.nextUndo(), "");
    history.Clear();
    EXPECT_FALSE(history.unsaved());
    EXPECT_FALSE(history.canRedo());
}

}  // namespace
