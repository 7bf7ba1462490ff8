#pragma once
// A sprite that pops up and fades (a coin, a happy face). Play() shows it at `startScale`;
// over the first half of `duration` it grows to `peakScale`, over the second half it fades
// from the colour's alpha to nothing, and then it is hidden again. Time is scaled game time.
// The component only keeps the state: a front end draws `sprite` at the object's position
// while visible(), at scale() times the object's scale, tinted by `color` with alpha().
#include <glm/vec4.hpp>

#include <string>

#include "engine/core/Component.h"

namespace engine {

class SpritePop : public Component {
  public:
    std::string sprite;     // path under assets/Sprites without ".png"
    float duration = 0.6f;  // seconds, the whole pop
    float startScale = 0.2f;
    float peakScale = 1;
    glm::vec4 color{1.0f};

    // Starts the pop from the beginning, also when one is showing.
    void Play();

    bool visible() const { return visible_; }
    float scale() const;
    float alpha() const;
    // How far the pop has got, 0 at Play to 1 at its end.
    float progress() const;

    void Update() override;
    // A switched-off pop is over.
    void OnDisable() override;

  private:
    bool visible_ = false;
    float elapsed_ = 0;
};

}  // namespace engine
