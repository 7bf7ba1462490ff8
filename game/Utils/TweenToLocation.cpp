/*
 * Turns authored move data into engine tweens. TweenTo and TweenAll settle who is carried, the
 * move's own passenger or the component's shared one, and hand it to Tween, which reads the
 * destination once and then sets easing, delay and hooks on the new tween.
 */
#include "game/Utils/TweenToLocation.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/Tweens.h"

engine::Transform& TweenToLocation::TweenData::Passenger(engine::Transform* otherwise) const {
    if (overridePassenger) return *passenger;
    return *engine::Ref<engine::Transform>(otherwise);
}

void TweenToLocation::TweenData::PlayTween(engine::Transform* objectToMove) const {
    Tween(Passenger(objectToMove));
}

glm::vec3 TweenToLocation::TweenData::Destination() const {
    if (Type == TweenTargetType::Vector) return positionVector;
    return space == Space::Local ? target->localPosition() : target->position();
}

void TweenToLocation::TweenData::Tween(engine::Transform& p) const {
    const glm::vec3 destination = Destination();
    engine::Tween tween = space == Space::Local
                              ? engine::Tweens::LocalMove(p, destination, duration)
                              : engine::Tweens::Move(p, destination, duration);
    tween.SetEase(ease).SetDelay(delay);
    // Each callback holds its own copy of the hook, so it does not reach back into this move
    // record when it fires.
    tween.OnStart([hook = startEvent] { hook.Invoke(); });
    tween.OnComplete([hook = endEvent] { hook.Invoke(); });
}

void TweenToLocation::TweenTo(int i) {
    // The negative test comes before the cast, which would turn -1 into a huge unsigned number.
    // With no moves, every index is refused.
    if (i < 0 || static_cast<std::size_t>(i) >= tweenDatas.size()) {
        engine::Log::Error("TweenToLocation on '{}': there is no move {} (it has {})", name(), i,
                           tweenDatas.size());
        return;
    }
    const TweenData& move = tweenDatas[static_cast<std::size_t>(i)];
    move.Tween(move.Passenger(ObjectToMove.get()));
}

void TweenToLocation::TweenAll() {
    for (const TweenData& move : tweenDatas)
        move.Tween(move.Passenger(ObjectToMove.get()));
}
