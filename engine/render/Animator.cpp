#include "engine/render/Animator.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace engine {

bool Animator::HasState(const std::string& stateName) const {
    return std::find(states.begin(), states.end(), stateName) != states.end();
}

void Animator::Play(const std::string& stateName) {
    if (!HasState(stateName)) {
        Log::Warning("Animator on '{}' has no state '{}'", name(), stateName);
        return;
    }
    if (stateName == currentState_) return;
    currentState_ = stateName;
    stateTime_ = 0;
    playCount_++;
}

void Animator::Start() {
    // Something may have asked for a state before the first frame; that one stays.
    if (!currentState_.empty()) return;
    if (!defaultState.empty())
        Play(defaultState);
    else if (!states.empty())
        Play(states.front());
}

void Animator::Update() {
    if (!currentState_.empty()) stateTime_ += Time::deltaTime();
}

}  // namespace engine
