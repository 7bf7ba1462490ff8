#pragma once
// The pause menu of the in-game screen. Pause shows its panel and holds the game: game time
// stands still (time scale 0) and every sound is held through the listener; Resume hides
// the panel and gives both back as they were. The input gate is left alone, so a drag in
// progress stays as it is; while the panel shows no press reaches the level (the input
// gate asks showing()). Restart gives the game back and reloads the level through the
// scene loader; the sound switch is kept in the store.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Statics.h"

namespace engine {
class SceneObject;
class Text;
}  // namespace engine

namespace com::bramvik::game {

class PauseMenu : public engine::Component {
  public:
    engine::Ref<engine::SceneObject> panel;
    engine::Ref<engine::Text> soundLabel;  // says what the switch is now
    std::string soundOnText = "Sound: on";
    std::string soundOffText = "Sound: off";

    // Whether a pause menu holds the game now.
    static bool showing() { return static_cast<bool>(shown_.get()); }

    // For the buttons.
    void Pause();
    void Resume();
    void Restart();
    void ToggleSound();

    void Awake() override;
    // Going with the scenes while shown gives the game back.
    void OnDestroy() override;

  private:
    void ShowSoundSwitch();

    float heldTimeScale_ = 1;
    bool heldAudio_ = false;
    bool holding_ = false;  // this menu holds the game
    static inline engine::Static<engine::Ref<PauseMenu>> shown_;
};

}  // namespace com::bramvik::game
