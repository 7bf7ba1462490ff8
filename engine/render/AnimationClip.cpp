/*
 * Computes pose values in two steps: ClipTime turns played seconds into a time within the clip,
 * using Length, and Sample turns that time into one track's value.
 */
#include "engine/render/AnimationClip.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

glm::vec4 ValueOf(const AnimationClip::Track& track, const AnimationClip::Key& key) {
    return track.property == AnimationClip::Property::Color ? key.color : glm::vec4(key.value, 0);
}

}  // namespace

float AnimationClip::Length() const {
    if (length > 0) return length;
    float last = 0;
    for (const Track& track : tracks)
        if (!track.keys.empty()) last = std::max(last, track.keys.back().time);
    return last;
}

float AnimationClip::ClipTime(float seconds) const {
    const float whole = Length();
    if (whole <= 0) return 0;
    if (!loop) return std::min(seconds, whole);
    // With a length of 2, 5 seconds give 1. fmod keeps the sign of its input, so -0.5 stays
    // negative and is lifted to 1.5 below.
    const float wrapped = std::fmod(seconds, whole);
    return wrapped < 0 ? wrapped + whole : wrapped;
}

glm::vec4 AnimationClip::Sample(const Track& track, float time) {
    const std::vector<Key>& keys = track.keys;
    if (keys.empty()) return glm::vec4(0.0f);
    if (time <= keys.front().time) return ValueOf(track, keys.front());
    // The first key later than `time`.
    const auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                       [](float t, const Key& key) { return t < key.time; });
    if (next == keys.end()) return ValueOf(track, keys.back());
    // The early return for times up to the first key means `next` is not the first key here, so
    // the one before it exists. With linear keys at 1 and 3, time 1.5 gives t = 0.25.
    const Key& from = *(next - 1);
    const float span = next->time - from.time;
    const float t = span > 0 ? Evaluate(next->ease, (time - from.time) / span) : 1.0f;
    const glm::vec4 a = ValueOf(track, from);
    const glm::vec4 b = ValueOf(track, *next);
    return a + (b - a) * t;
}

}  // namespace engine
