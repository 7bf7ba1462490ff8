#pragma once
// A character's need: how it looks, how it moves, and which object statuses satisfy it.
// Membership in the lists is by asset identity, never by id.
#include <glm/vec4.hpp>

#include <string>
#include <vector>

#include "engine/data/Asset.h"

class NegatingStatus;

class CharacterStatus : public engine::Asset {
  public:
    std::string statusEmoji;  // sprite path under assets/Sprites
    std::string statusText;   // sprite path of the label picture
    bool applyTint = false;
    glm::vec4 tintOfStatus{1.0f};
    std::string statusAnimationClip;         // played while not satisfied
    std::string statusRemovedAnimationClip;  // played while satisfied
    std::string statusFeelingEffect;         // template path; nothing reads it yet
    std::vector<NegatingStatus*> compatibleStatuses;
    std::vector<NegatingStatus*> incompatibleStatuses;

    bool StatusIsCompatible(const NegatingStatus* negatingStatus) const;
    // Whether a character of this status reacts to the object at all.
    bool StatusInList(const NegatingStatus* negatingStatus) const;
    const std::string& AnimationClipName(bool compatibility) const;
};
