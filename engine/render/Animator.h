#pragma once
// Plays named animation states. Each state names the clip it plays (an AnimationClip asset);
// while a state plays, its clip poses the objects below the Animator's object every frame:
// their local position, rotation, scale and colour, as the clip's tracks say. What a clip
// does not drive stays as it was. A state without a clip only keeps its name and its time.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {

class AnimationClip;
class MeshRenderer;
class SpriteRenderer;
class Transform;

class Animator : public Component {
  public:
    struct State {
        std::string name;
        AnimationClip* clip = nullptr;
    };

    std::vector<State> states;
    std::string defaultState;  // played at Start; none named: the first state

    // Plays the state from its start. Asking for the state already playing changes nothing;
    // an unknown state is warned about and changes nothing.
    void Play(const std::string& stateName);

    const std::string& currentState() const { return currentState_; }
    // Seconds of scaled time since the current state began.
    float stateTime() const { return stateTime_; }
    // How many times a state was started.
    int playCount() const { return playCount_; }
    bool HasState(const std::string& stateName) const;

    void Start() override;
    void Update() override;

  private:
    // What one track of the playing clip drives, found when the state starts.
    struct Target {
        Ref<Transform> transform;
        Ref<MeshRenderer> mesh;
        Ref<SpriteRenderer> sprite;
    };

    const State* FindState(const std::string& stateName) const;
    void FindTargets();
    // Poses the targets as the playing clip has them at the current state time; tracks of
    // one key only when the state starts.
    void Apply(bool fromStart);

    std::string currentState_;
    const AnimationClip* clip_ = nullptr;
    std::vector<Target> targets_;  // one per track of clip_
    float stateTime_ = 0;
    int playCount_ = 0;
};

}  // namespace engine
