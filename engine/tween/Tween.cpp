/*
 * Forwards what is asked of a tween handle to the one TweenRunner, passing the handle's id along.
 * No tween state is kept here, so copies of a handle steer the same tween, and the setters return
 * the handle itself so that calls chain.
 */
#include "engine/tween/Tween.h"

#include <utility>

#include "engine/tween/TweenRunner.h"

namespace engine {

Tween& Tween::SetEase(Ease ease) {
    TweenRunner::Get().SetEase(id_, ease);
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    TweenRunner::Get().SetDelay(id_, seconds);
    return *this;
}

Tween& Tween::OnStart(std::function<void()> callback) {
    TweenRunner::Get().SetOnStart(id_, std::move(callback));
    return *this;
}

Tween& Tween::OnUpdate(std::function<void()> callback) {
    TweenRunner::Get().SetOnUpdate(id_, std::move(callback));
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    TweenRunner::Get().SetOnComplete(id_, std::move(callback));
    return *this;
}

void Tween::Kill(bool complete) {
    TweenRunner::Get().Kill(id_, complete);
}

bool Tween::IsActive() const {
    return TweenRunner::Get().IsActive(id_);
}

}  // namespace engine
