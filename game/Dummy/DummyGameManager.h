#pragma once
// A stand-in for a level: it puts the game on its home screen when it starts (or straight
// into play after a restart), starts play on a click, and offers actions for buttons that
// end the level as won or lost and show an XP award from the middle of the screen. With
// it the screens, level progression, analytics and the loader's reloads can be exercised
// without a level. Its placeholder shows while playing.
#include "engine/core/Component.h"

namespace engine {
class RectTransform;
class SceneObject;
}  // namespace engine

namespace com::bramvik::dummy {

class DummyGameManager : public engine::Component {
  public:
    engine::Ref<engine::RectTransform> xpButton;  // authored, never read
    engine::Ref<engine::SceneObject> dummyInGame;

    // For buttons.
    void OnIncreaseXP(int _xp);
    void OnWin();
    void OnLose();

    void Start() override;
    // A click on the home screen starts play: the pointer's button, not the input gate.
    void Update() override;

  private:
    void StartGame();
};

}  // namespace com::bramvik::dummy
