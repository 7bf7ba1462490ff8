/*
 * Works out where the camera stands: with default values, a target at the origin and forward (0,
 * 0, 1) give (0, 0, -10).
 */
#include "engine/vcam/FollowBody.h"

namespace engine {

glm::vec3 FollowBody::CameraPosition(glm::vec3 targetPosition, glm::vec3 forward) const {
    if (followOffset == glm::vec3(0.0f)) return targetPosition - forward * cameraDistance;
    return targetPosition + followOffset;
}

}  // namespace engine
