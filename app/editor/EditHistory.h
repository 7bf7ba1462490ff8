#pragma once
// The editor's undo and redo: every edit is an action that knows how to make its change
// again and how to take it back; the editor keeps each once its change is made.
#include <functional>
#include <string>
#include <vector>

class EditHistory {
  public:
    struct Action {
        std::string label;  // what the edit did, as the menu says it ("Move Pizza")
        std::function<void()> apply;
        std::function<void()> revert;
    };

    // Keeps an action whose change has already been made (its apply runs on redo only);
    // whatever had been undone is dropped.
    void Record(Action action);
    bool Undo();
    bool Redo();
    bool canUndo() const { return done_ > 0; }
    bool canRedo() const { return done_ < actions_.size(); }
    // The label of what Undo or Redo would do next, or empty.
    std::string nextUndo() const { return canUndo() ? actions_[done_ - 1].label : ""; }
    std::string nextRedo() const { return canRedo() ? actions_[done_].label : ""; }
    // Edits since the last MarkSaved (undoing back to it counts as none).
    bool unsaved() const { return done_ != saved_; }
    void MarkSaved() { saved_ = done_; }
    void Clear();

  private:
    std::vector<Action> actions_;
    std::size_t done_ = 0;   // actions_[0, done_) are applied
    std::size_t saved_ = 0;  // done_ at the last save
    static constexpr std::size_t kNever = ~std::size_t{0};
};
