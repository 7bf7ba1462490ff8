/*
 * Runs a pooled object through a chain of tweens: enabling starts the move, the move's completion
 * starts the shrink, and the shrink's completion adds the coin and deactivates the object. Rise
 * reads the settings pointer chosen in Awake, so Awake has to run first. Disabling the object
 * kills both tweens, which breaks the chain before the coin is counted.
 */
#include "game/ScriptedPFX/ProductivityFX.h"

#include "engine/core/MissingReference.h"
#include "engine/tween/Tweens.h"
#include "game/GameLogic/CoinCounter.h"
#include "game/GameLogic/GameVariables.h"

void ProductivityFX::Awake() {
    gameVariables = GameVariables::Default();
    if (!gameVariables)
        throw engine::MissingReference("the settings asset Settings/DefaultSettings is absent");
    effectSetting_ = loseFX ? &gameVariables->riseFXSlow : &gameVariables->riseFXFast;
    AssignCoinCounter();
}

CoinCounter* ProductivityFX::sceneCoinCounter() const {
    return sceneCoinCounter_.get();
}

void ProductivityFX::AssignCoinCounter() {
    sceneCoinCounter_ = FindObjectOfType<CoinCounter>();
    sceneCoinCounter_.SetFieldName("sceneCoinCounter");
}

void ProductivityFX::OnEnable() {
    // The scene is searched again only when the reference no longer resolves, so a reused coin
    // normally keeps its counter.
    if (!sceneCoinCounter_) AssignCoinCounter();
    Rise();
}

void ProductivityFX::OnDisable() {
    // Back in the pool before the end: no coin, and nothing keeps moving it.
    Kill(tweenObj_);
    Kill(tweenObj2_);
}

void ProductivityFX::Kill(engine::Tween& tween) {
    if (tween.IsActive()) tween.Kill(false);
    tween = engine::Tween();
}

void ProductivityFX::Rise() {
    if (!effectSetting_) throw engine::MissingReference("the rise settings are absent");
    engine::Transform& self = transform();
    self.SetLocalScale(glm::vec3(1.0f));  // undoes the last shrink
    Kill(tweenObj_);
    // The target is relative to the position at enabling, which must be set by then: from (0, 1,
    // 0) an offset of (0, 2, 0) ends at (0, 3, 0).
    tweenObj_ = engine::Tweens::Move(self, self.position() + effectSetting_->effectEndValue,
                                     effectSetting_->effectDuration)
                    .SetEase(effectSetting_->effectEase)
                    .OnComplete([this] { ScaleDown(); });
}

void ProductivityFX::ScaleDown() {
    const EffectSetting& shrink = gameVariables->scaleOutFX;
    Kill(tweenObj2_);
    tweenObj2_ = engine::Tweens::Scale(transform(), glm::vec3(0.0f), shrink.effectDuration)
                     .SetEase(shrink.effectEase)
                     .OnComplete([this] { TriggerEndEvent(); });
}

void ProductivityFX::TriggerEndEvent() {
    sceneCoinCounter_->PlusOne();
    gameObject().SetActive(false);
}
