#pragma once
// Plays named animation states on the object's skinned meshes. The engine keeps only which
// state plays and for how long; the front end poses the meshes from that.
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

class Animator : public Component {
  public:
    std::vector<std::string> states;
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
    std::string currentState_;
    float stateTime_ = 0;
    int playCount_ = 0;
};

}  // namespace engine
