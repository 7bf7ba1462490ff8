/*
 * Weighs an object's status against the two authored lists: a match in the compatible one
 * satisfies, a match in either makes the object count, and the caller's verdict picks the clip.
 */
#include "game/GameLogic/CharacterStatus.h"

#include <algorithm>

namespace {

// A null status matches nothing, even if a list holds a null entry.
bool Contains(const std::vector<NegatingStatus*>& list, const NegatingStatus* status) {
    return status && std::find(list.begin(), list.end(), status) != list.end();
}

}  // namespace

bool CharacterStatus::StatusIsCompatible(const NegatingStatus* negatingStatus) const {
    return Contains(compatibleStatuses, negatingStatus);
}

bool CharacterStatus::StatusInList(const NegatingStatus* negatingStatus) const {
    return Contains(compatibleStatuses, negatingStatus) ||
           Contains(incompatibleStatuses, negatingStatus);
}

const std::string& CharacterStatus::AnimationClipName(bool compatibility) const {
    return compatibility ? statusRemovedAnimationClip : statusAnimationClip;
}
