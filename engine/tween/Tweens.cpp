/*
 * Turns requests to move, scale or drive a float into entries for the TweenRunner. Each one
 * becomes a getter and setter over a vec3, with single floats carried in x, plus a binding that
 * says whose destruction ends the tween. The id that Add returns is wrapped in a Tween handle.
 * Install has to run for the world's frame step to advance any of them.
 */
#include "engine/tween/Tweens.h"

#include <utility>

#include "engine/core/SceneObject.h"
#include "engine/core/Statics.h"
#include "engine/core/World.h"
#include "engine/tween/TweenRunner.h"

namespace engine {
namespace {

using Property = TweenRunner::Property;

// A transform tween ends with its object; errors name the object.
std::uint64_t AddOn(Transform& transform, Property property, glm::vec3 end, float duration) {
    // The transform is the target, while its object is both watched for pending destruction and
    // named in errors.
    const ObjectHandle object = transform.gameObject().handle();
    return TweenRunner::Get().Add({transform.handle(), object, object}, std::move(property), end,
                                  duration);
}

// A component owner also binds its scene object, so the tween ends as soon as that object's
// destruction is requested. Any other kind of owner is watched by its own handle alone, and no
// owner gives an empty binding.
TweenRunner::Binding OwnedBy(const Object* owner) {
    if (!owner) return {};
    ObjectHandle object;
    if (auto* sceneObject = dynamic_cast<const SceneObject*>(owner))
        object = sceneObject->handle();
    else if (auto* component = dynamic_cast<const Component*>(owner))
        object = component->gameObject().handle();
    return {owner->handle(), object, owner->handle()};
}

}  // namespace

Tween Tweens::Move(Transform& transform, glm::vec3 end, float duration) {
    // A raw pointer is enough here because the runner checks the transform's handle before it
    // calls the getter or setter.
    Transform* target = &transform;
    return Tween(AddOn(transform,
                       {[target] { return target->position(); },
                        [target](glm::vec3 value) { target->SetPosition(value); }},
                       end, duration));
}

Tween Tweens::LocalMove(Transform& transform, glm::vec3 end, float duration) {
    Transform* target = &transform;
    return Tween(AddOn(transform,
                       {[target] { return target->localPosition(); },
                        [target](glm::vec3 value) { target->SetLocalPosition(value); }},
                       end, duration));
}

// The chosen coordinate travels in x whatever the axis. With axis 1, position (1, 2, 3) and end
// 10, the start is (2, 0, 0); a value of (6, 0, 0) halfway along a linear curve writes back (1, 6,
// 3).
Tween Tweens::LocalMoveAxis(Transform& transform, int axis, float end, float duration) {
    Transform* target = &transform;
    return Tween(AddOn(transform,
                       {[target, axis] { return glm::vec3(target->localPosition()[axis], 0, 0); },
                        [target, axis](glm::vec3 value) {
                            glm::vec3 position = target->localPosition();
                            position[axis] = value.x;
                            target->SetLocalPosition(position);
                        }},
                       glm::vec3(end, 0, 0), duration));
}

Tween Tweens::LocalMoveX(Transform& transform, float end, float duration) {
    return LocalMoveAxis(transform, 0, end, duration);
}

Tween Tweens::LocalMoveY(Transform& transform, float end, float duration) {
    return LocalMoveAxis(transform, 1, end, duration);
}

Tween Tweens::LocalMoveZ(Transform& transform, float end, float duration) {
    return LocalMoveAxis(transform, 2, end, duration);
}

Tween Tweens::Scale(Transform& transform, glm::vec3 end, float duration) {
    Transform* target = &transform;
    return Tween(AddOn(transform,
                       {[target] { return target->localScale(); },
                        [target](glm::vec3 value) { target->SetLocalScale(value); }},
                       end, duration));
}

// The owner only supplies handles. Whatever else the getter and setter capture must outlive the
// tween, as the runner watches nothing but the owner.
Tween Tweens::To(std::function<float()> getter, std::function<void(float)> setter, float end,
                 float duration, const Object* owner) {
    Property property{[get = std::move(getter)] { return glm::vec3(get(), 0, 0); },
                      [set = std::move(setter)](glm::vec3 value) { set(value.x); }};
    return Tween(TweenRunner::Get().Add(OwnedBy(owner), std::move(property), glm::vec3(end, 0, 0),
                                        duration));
}

void Tweens::Install() {
    // Assigned on each call, whereas the reset below is registered once, so that repeated installs
    // don't pile up handlers.
    World::Get().tweenStep = [] { TweenRunner::Get().Advance(); };
    static bool resetRegistered = false;
    if (resetRegistered) return;
    resetRegistered = true;
    Statics::OnReset([] { TweenRunner::Get().KillAll(); });
}

// Leaves out a tween whose OnComplete is running, as it has already ended.
std::size_t Tweens::ActiveCount() {
    return TweenRunner::Get().activeCount();
}

// Targets stay at their last applied value and no OnComplete fires.
void Tweens::KillAll() {
    TweenRunner::Get().KillAll();
}

}  // namespace engine
