#pragma once
// A keyframed animation, a settings asset designers write: tracks that each drive one
// property (local position, rotation, scale or colour) of an object below the animated one,
// named by its path of child names ("Figure/Head"; empty: the animated object itself).
//
// Keys hold absolute values, in time order. Between two keys the value moves from the first
// to the second along the second key's easing curve; before the first key it holds the
// first value, after the last the last. Rotations are Euler degrees, blended per axis, so
// that a key may turn by more than half a turn. A looping clip starts again after `length`
// seconds (none given: the time of its last key); one that does not loop holds its end.
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <string>
#include <vector>

#include "engine/data/Asset.h"
#include "engine/tween/Ease.h"

namespace engine {

class AnimationClip : public Asset {
  public:
    enum class Property { Position, Rotation, Scale, Color };

    struct Key {
        float time = 0;            // seconds from the clip's start
        glm::vec3 value{0.0f};     // position, Euler degrees or scale
        glm::vec4 color{1.0f};     // colour tracks
        Ease ease = Ease::Linear;  // the curve from the previous key to this one
    };

    struct Track {
        std::string path;
        Property property = Property::Position;
        std::vector<Key> keys;
    };

    bool loop = true;
    float length = 0;  // seconds; 0: the time of the last key
    std::vector<Track> tracks;

    // The clip's length in seconds (`length`, or the last key's time).
    float Length() const;
    // Where in the clip a state that has played for `seconds` is.
    float ClipTime(float seconds) const;
    // The track's value at clip time `time`: xyz for positions, rotations and scales, rgba
    // for colours. A track without keys gives zero.
    static glm::vec4 Sample(const Track& track, float time);
};

}  // namespace engine
