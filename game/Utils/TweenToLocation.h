#pragma once
// Authored moves for hooks and controls: each move tweens a transform to another
// transform's position or to a fixed vector, in world or local space, with its own
// duration, delay and easing, firing a hook as it starts moving and another on arrival.
// The component keeps no handle on its tweens: a move cannot be stopped through it, and
// two moves on one transform both act.
#include <glm/vec3.hpp>

#include <vector>

#include "engine/core/Component.h"
#include "engine/events/Hook.h"
#include "engine/tween/Ease.h"

class TweenToLocation : public engine::Component {
  public:
    enum class Space { WorldSpace = 0, Local = 1 };

    struct TweenData {
        enum class TweenTargetType { Transform = 0, Vector = 1 };

        // "Override the passenger in the main class"
        bool overridePassenger = false;
        engine::Ref<engine::Transform> passenger;
        TweenTargetType Type = TweenTargetType::Transform;
        engine::Ref<engine::Transform> target;
        glm::vec3 positionVector{0.0f};
        float duration = 0;
        float delay = 0;
        Space space = Space::Local;
        engine::Ease ease = engine::Ease::Unset;
        engine::Hook startEvent;
        engine::Hook endEvent;

        // Starts this move carrying objectToMove, or the move's own passenger when it
        // overrides it.
        void PlayTween(engine::Transform* objectToMove) const;

      private:
        friend class TweenToLocation;
        void Tween(engine::Transform& p) const;
        // Where the move goes, fixed at the call: a target moving later is not followed.
        glm::vec3 Destination() const;
        engine::Transform& Passenger(engine::Transform* otherwise) const;
    };

    engine::Ref<engine::Transform> ObjectToMove;
    std::vector<TweenData> tweenDatas;
    int testerIndex = 0;  // read by nothing

    // Starts move i (0 to the number of moves minus 1).
    void TweenTo(int i);
    // Starts every move in the same frame; each waits its own delay, so they run side by
    // side.
    void TweenAll();
};
