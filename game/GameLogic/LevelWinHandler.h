#pragma once
// Watches every character of the level: counts the satisfied ones when asked, shows the
// ratio on the satisfaction slider, and wins the level when all are satisfied.
#include "engine/core/Component.h"
#include "engine/core/Statics.h"
#include "engine/tween/Tween.h"

class CharacterBehaviour;
class GameVariables;
class LevelStarter;
namespace engine {
class Image;
class Scene;
class Slider;
class Text;
enum class LoadSceneMode;
}  // namespace engine

class LevelWinHandler : public engine::Component {
  public:
    engine::Ref<engine::Text> statusField;
    engine::Ref<engine::Image> sliderFillColor;
    engine::Ref<engine::Slider> slider;
    engine::Ref<LevelStarter> levelStarter;
    bool shouldWatch = false;
    bool shouldUpdate = false;

    // The level being played, counted from 1, for the screens.
    static inline engine::Static<int> currentLevelText{0};

    bool won() const { return won_; }
    const std::vector<engine::Ref<CharacterBehaviour>>& characterBehaviours() const {
        return characterBehaviours_;
    }

    void SetShouldWatch(bool value) { shouldWatch = value; }
    void SetShouldUpdate(bool value) { shouldUpdate = value; }
    void FindAndAssignStatuses();
    void FindAndAssignStatuses(engine::Scene& scene, engine::LoadSceneMode mode);
    void SetText(int satisfied, int total);
    void AdjustSlider(int satisfied, int total);
    void Prepare() { SetText(0, 0); }
    void PrepSlider();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

  private:
    void FindCharacters();

    bool won_ = false;
    bool triggeredWonEffects = false;
    std::vector<engine::Ref<CharacterBehaviour>> characterBehaviours_;
    GameVariables* gameVariables = nullptr;
    engine::Tween sliderTween;
    bool listening_ = false;
};
