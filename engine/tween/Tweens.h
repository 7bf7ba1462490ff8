#pragma once
// Starting tweens. A tween advances once a frame on scaled game time (after routines,
// before LateUpdate), in creation order, from the frame after the one it was made in.
// It reads its start value at its first advance after its delay, so tweens made in the
// same frame on the same property chain in creation order. Destroying its target ends
// it quietly; deactivating does not. Callbacks run through SafeCall.
#include <glm/glm.hpp>

#include <cstddef>
#include <functional>

#include "engine/tween/Tween.h"

namespace engine {

class Object;
class Transform;

class Tweens {
  public:
    // World position.
    static Tween Move(Transform& transform, glm::vec3 end, float duration);
    static Tween LocalMove(Transform& transform, glm::vec3 end, float duration);
    // One local coordinate; the other two are read afresh at every step, so tweens on
    // different axes combine.
    static Tween LocalMoveX(Transform& transform, float end, float duration);
    static Tween LocalMoveY(Transform& transform, float end, float duration);
    static Tween LocalMoveZ(Transform& transform, float end, float duration);
    static Tween Scale(Transform& transform, glm::vec3 end, float duration);
    // Any float. With an owner, destroying the owner ends the tween quietly and errors
    // name it.
    static Tween To(std::function<float()> getter, std::function<void(float)> setter, float end,
                    float duration, const Object* owner = nullptr);

    // Plugs the runner into the frame and its reset into the statics; again is harmless.
    static void Install();
    static std::size_t ActiveCount();
    static void KillAll();

  private:
    static Tween LocalMoveAxis(Transform& transform, int axis, float end, float duration);
};

}  // namespace engine
