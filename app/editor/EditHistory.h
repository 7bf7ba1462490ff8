#pragma once
// The editor's undo and redo: every edit is an action that knows how to do and undo
// itself, and the editor changes the scene only through one. Edits with the same merge
// key in a row (the steps of one drag) merge into one action: undo goes back to before
// the first, redo on to after the last.
#include <functional>
#include <string>
#include <vector>

class EditHistory {
  public:
    struct Action {
        std::string label;  // what the edit did, as the menu says it ("Move Pizza")
        std::function<void()> apply;
        std::function<void()> revert;
        std::string mergeKey;  // empty: never merged
    };

    // Applies the action and keeps it; whatever had been undone is dropped.
    void Do(Action action);
    // Keeps an action whose change has already been made (its apply runs on redo only).
    void Record(Action action);
    // Ends the merging of the last action (a drag let go).
    void Seal() { sealed_ = true; }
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
    bool sealed_ = true;
};
