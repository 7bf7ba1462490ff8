#pragma once
// The game's shared tuning values, authored once in the settings asset at
// "Settings/DefaultSettings" and found by that path, so no component needs a reference.
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/LayerMask.h"
#include "engine/data/Asset.h"
#include "engine/tween/Ease.h"

// One tweened effect: where it ends, how long it takes, and its curve.
struct EffectSetting {
    glm::vec3 effectEndValue{0.0f};
    float effectDuration = 0.3f;
    engine::Ease effectEase = engine::Ease::Unset;  // unset: the tweens' default curve
};

struct EffectSettingFloat {
    float effectEndValue = 0;
    float effectDuration = 0.3f;
    engine::Ease effectEase = engine::Ease::Unset;
};

class GameVariables : public engine::Asset {
  public:
    engine::LayerMask draggablesMask;
    engine::LayerMask negatingStatusMask;
    float winScreenDelay = 1;
    float characterUpdateDelay = 0.05f;
    float aspectRatioReference = 0.5625f;
    float maximumZoom = 20;
    EffectSetting riseFXSlow;
    EffectSetting riseFXFast;
    EffectSetting scaleOutFX;
    float counterFrequencySlow = 0;
    float counterFrequencyFast = 0;
    EffectSettingFloat sliderTweenEffect;
    glm::vec4 lowProductivityColor{0.0f};
    glm::vec4 medProductivityColor{0.0f};
    glm::vec4 highProductivityColor{0.0f};
    bool fromLoader = false;

    // The asset at "Settings/DefaultSettings", or none when it is missing or of another
    // type. Kept from one call to the next (it is asked on every trigger call) and looked
    // up again only once the loaded assets change or while it is missing.
    static GameVariables* Default();
};
