#include "app/editor/EditHistory.h"

void EditHistory::Record(Action action) {
    actions_.resize(done_);
    if (saved_ > done_) saved_ = kNever;  // the saved state can no longer be reached
    actions_.push_back(std::move(action));
    done_ = actions_.size();
}

bool EditHistory::Undo() {
    if (!canUndo()) return false;
    actions_[--done_].revert();
    return true;
}

bool EditHistory::Redo() {
    if (!canRedo()) return false;
    actions_[done_++].apply();
    return true;
}

void EditHistory::Clear() {
    actions_.clear();
    done_ = saved_ = 0;
}
