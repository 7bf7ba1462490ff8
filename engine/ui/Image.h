#pragma once
// A picture in a rect: a sprite, tinted. A filled image shows only the part fillAmount says
// (a timer ring, a progress bar); a simple one shows all of it.
#include <algorithm>
#include <string>

#include "engine/ui/Graphic.h"

namespace engine {

enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

class Image : public Graphic {
  public:
    std::string sprite;  // path under assets/Sprites without ".png"; empty: a plain rect of colour
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    bool keepProportions = false;  // fit the sprite inside the rect rather than stretch it

    // 0..1, read and written clamped (a tween may overshoot).
    float fillAmount() const { return Clamp01(fillAmount_); }
    void SetFillAmount(float amount) { fillAmount_ = Clamp01(amount); }

  private:
    friend void RegisterUi();
    static float Clamp01(float amount) { return amount > 0.0f ? std::min(amount, 1.0f) : 0.0f; }

    float fillAmount_ = 1.0f;
};

}  // namespace engine
