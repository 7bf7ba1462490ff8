#include "app/editor/EditHistory.h"

void EditHistory::Do(Action action) {
    action.apply();
    if (!sealed_ && canUndo() && !action.mergeKey.empty() && done_ == actions_.size() &&
        actions_[done_ - 1].mergeKey == action.mergeKey && saved_ != done_) {
        actions_[done_ - 1].apply = std::move(action.apply);  // the first one's revert stays
        return;
    }
    actions_.resize(done_);
    if (saved_ > done_) saved_ = kNever;  // the saved state can no longer be reached
    actions_.push_back(std::move(action));
    done_ = actions_.size();
    sealed_ = false;
}

void EditHistory::Record(Action action) {
    actions_.resize(done_);
    if (saved_ > done_) saved_ = kNever;
    actions_.push_back(std::move(action));
    done_ = actions_.size();
    sealed_ = true;
}

bool EditHistory::Undo() {
    if (!canUndo()) return false;
    sealed_ = true;
    actions_[--done_].revert();
    return true;
}

bool EditHistory::Redo() {
    if (!canRedo()) return false;
    sealed_ = true;
    actions_[done_++].apply();
    return true;
}

void EditHistory::Clear() {
    actions_.clear();
    done_ = saved_ = 0;
    sealed_ = true;
}
