/*
 * Drives the transforms and colours of objects from the clip of the current state. Play switches
 * state: it takes the clip, resets the time, resolves each track's path to an object once and
 * writes the first pose immediately. From then on Update adds the frame's time, and Apply samples
 * the clip and writes the values to those objects. Targets and tracks are matched by index, so the
 * two lists must keep the same order.
 */
#include "engine/render/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/render/AnimationClip.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {

namespace {

// The object at `path` (child names joined by '/') below `from`, or none.
Transform* FindPath(Transform& from, const std::string& path) {
    Transform* at = &from;
    std::size_t start = 0;
    // For "Figure/Head" the first pass looks up "Figure" and moves start to 7; the second looks up
    // "Head" and ends the loop. Empty names, as in a doubled slash, are skipped, an empty path
    // gives `from` itself, and a child that is not found ends the walk with null.
    while (at && start < path.size()) {
        const std::size_t slash = path.find('/', start);
        const std::size_t end = slash == std::string::npos ? path.size() : slash;
        if (end > start) at = at->Find(std::string_view(path).substr(start, end - start));
        start = end + 1;
    }
    return at;
}

}  // namespace

const Animator::State* Animator::FindState(const std::string& stateName) const {
    const auto found = std::find_if(states.begin(), states.end(),
                                    [&](const State& state) { return state.name == stateName; });
    return found == states.end() ? nullptr : &*found;
}

bool Animator::HasState(const std::string& stateName) const {
    return FindState(stateName) != nullptr;
}

void Animator::Play(const std::string& stateName) {
    const State* state = FindState(stateName);
    if (!state) {
        Log::Warning("Animator on '{}' has no state '{}'", name(), stateName);
        return;
    }
    if (stateName == currentState_) return;
    currentState_ = stateName;
    clip_ = state->clip;
    stateTime_ = 0;
    playCount_++;
    // Needs clip_ to be set already, and must come before Apply, which writes through targets_.
    FindTargets();
    Apply(true);
}

void Animator::FindTargets() {
    targets_.clear();
    if (!clip_) return;
    for (const AnimationClip::Track& track : clip_->tracks) {
        // Added before the lookup, so a path that is not found still takes its slot and later
        // tracks keep their index.
        Target& target = targets_.emplace_back();
        Transform* found = FindPath(transform(), track.path);
        if (!found) {
            Log::Warning("Animator on '{}': its clip '{}' names '{}', which is not below it",
                         name(), clip_->resourcePath, track.path);
            continue;
        }
        target.transform = found;
        if (track.property == AnimationClip::Property::Color) {
            target.mesh = found->gameObject().GetComponent<MeshRenderer>();
            target.sprite = found->gameObject().GetComponent<SpriteRenderer>();
        }
    }
}

void Animator::Apply(bool fromStart) {
    if (!clip_) return;
    const float time = clip_->ClipTime(stateTime_);
    for (std::size_t i = 0; i < targets_.size() && i < clip_->tracks.size(); ++i) {
        const AnimationClip::Track& track = clip_->tracks[i];
        // A track of one key holds its value: set once, when the state starts.
        if (track.keys.empty() || (track.keys.size() == 1 && !fromStart)) continue;
        Transform* target = targets_[i].transform.get();
        if (!target) continue;
        // Only what changes is written: a transform that is set is one the physics and the
        // renderer's caches look at again.
        const glm::vec4 value = AnimationClip::Sample(track, time);
        switch (track.property) {
            case AnimationClip::Property::Position:
                if (target->localPosition() != glm::vec3(value))
                    target->SetLocalPosition(glm::vec3(value));
                break;
            case AnimationClip::Property::Rotation: {
                const glm::quat rotation = Transform::FromEulerDegrees(glm::vec3(value));
                // A quaternion and its negative are the same rotation, hence the abs. The dot
                // product is the cosine of half the angle between the two, so a difference below
                // about 0.05 degrees is not written. It is measured from the object's present
                // rotation, so a slow turn adds up until it is.
                if (std::abs(glm::dot(target->localRotation(), rotation)) < 1.0f - 1e-7f)
                    target->SetLocalRotation(rotation);
                break;
            }
            case AnimationClip::Property::Scale:
                if (target->localScale() != glm::vec3(value))
                    target->SetLocalScale(glm::vec3(value));
                break;
            case AnimationClip::Property::Color:
                if (MeshRenderer* mesh = targets_[i].mesh.get())
                    if (Material* own = mesh->material()) own->color = value;
                if (SpriteRenderer* sprite = targets_[i].sprite.get()) sprite->color = value;
                break;
        }
    }
}

void Animator::Start() {
    // Something may have asked for a state before the first frame; that one stays.
    if (!currentState_.empty()) return;
    // A default name that matches no state only gets Play's warning; the first state is not tried
    // in its place.
    if (!defaultState.empty())
        Play(defaultState);
    else if (!states.empty())
        Play(states.front().name);
}

void Animator::Update() {
    if (currentState_.empty()) return;
    // Time also runs for a state without a clip; Apply then returns at once.
    stateTime_ += Time::deltaTime();
    Apply(false);
}

}  // namespace engine
