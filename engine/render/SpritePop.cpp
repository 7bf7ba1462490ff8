#include "engine/render/SpritePop.h"

#include <algorithm>

#include "engine/core/Time.h"

namespace engine {

void SpritePop::Play() {
    visible_ = true;
    elapsed_ = 0;
}

float SpritePop::progress() const {
    if (duration <= 0) return 1;
    return std::clamp(elapsed_ / duration, 0.0f, 1.0f);
}

float SpritePop::scale() const {
    // Grows during the first half, eased out so that the pop is quick at first.
    const float grow = std::min(progress() * 2, 1.0f);
    const float eased = 1 - (1 - grow) * (1 - grow);
    return startScale + (peakScale - startScale) * eased;
}

float SpritePop::alpha() const {
    if (!visible_) return 0;
    const float fade = std::max(progress() * 2 - 1, 0.0f);
    return color.w * (1 - fade);
}

void SpritePop::Update() {
    if (!visible_) return;
    elapsed_ += Time::deltaTime();
    if (elapsed_ >= duration) visible_ = false;
}

void SpritePop::OnDisable() {
    visible_ = false;
}

}  // namespace engine
