#pragma once
// The rising coin: each time it is enabled (its pool spawned it) it rises by a fixed
// offset, shrinks to nothing, counts one coin on the scene's CoinCounter and deactivates
// itself, back into its pool. Disabled on the way, it counts nothing.
#include "engine/core/Component.h"
#include "engine/tween/Tween.h"

class CoinCounter;
class GameVariables;
struct EffectSetting;

class ProductivityFX : public engine::Component {
  public:
    bool loseFX = false;  // the slow rise instead of the fast one

    const engine::Tween& tweenObj() const { return tweenObj_; }
    const engine::Tween& tweenObj2() const { return tweenObj2_; }
    const EffectSetting* effectSetting() const { return effectSetting_; }
    CoinCounter* sceneCoinCounter() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    void AssignCoinCounter();
    void Rise();
    void ScaleDown();
    void TriggerEndEvent();
    static void Kill(engine::Tween& tween);

    engine::Tween tweenObj_;
    engine::Tween tweenObj2_;
    GameVariables* gameVariables = nullptr;
    const EffectSetting* effectSetting_ = nullptr;
    engine::Ref<CoinCounter> sceneCoinCounter_;
};
