#pragma once
// The camera the rooms are seen through, and the maths that turns touches into world rays.
//
// Screen points are pixels from the bottom left corner (0..Screen::width(), 0..Screen::height());
// viewport points are the same in 0..1. The z of a screen or viewport point is the depth in
// front of the camera, along its forward axis.
//
// View space is the camera's own frame, unscaled: x right, y up, z forward (left-handed, the
// camera looks down +z). ProjectionMatrix maps it to clip space with x, y and z all in -1..1
// after the divide (near plane at -1, far at +1) and w = depth for perspective; that is the
// OpenGL convention, so a GL front end can draw with ProjectionMatrix() * ViewMatrix() as is.
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/physics/Ray.h"

namespace engine {

class Camera : public Component {
  public:
    bool orthographic = true;    // the game looks at its rooms from above, without perspective
    float orthographicSize = 5;  // half the view height in world units
    float fieldOfView = 60;      // vertical, in degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    glm::vec4 backgroundColor{0.0f, 0.0f, 0.0f, 1.0f};

    ~Camera() override;

    // The first enabled camera on an active object tagged "MainCamera", in scene order, or none.
    static Camera* main();

    // Screen width over height.
    static float aspect();

    glm::vec3 ScreenToWorldPoint(glm::vec3 screen) const;
    glm::vec3 ViewportToWorldPoint(glm::vec3 viewport) const;
    glm::vec3 WorldToScreenPoint(glm::vec3 world) const;
    glm::vec3 WorldToViewportPoint(glm::vec3 world) const;
    static glm::vec3 ScreenToViewportPoint(glm::vec3 screen);
    static glm::vec3 ViewportToScreenPoint(glm::vec3 viewport);

    // Orthographic: from the near plane under the pixel, along forward. Perspective: from the
    // camera's position through the pixel. The direction has unit length.
    Ray ScreenPointToRay(glm::vec2 screen) const;
    Ray ViewportPointToRay(glm::vec2 viewport) const;

    // World to view space (see above), and view space to clip space.
    glm::mat4 ViewMatrix() const;
    glm::mat4 ProjectionMatrix() const;

    void OnEnable() override;
    void OnDisable() override;

  private:
    // Half the extent of the view, in view-space units per unit of depth (perspective) or in
    // world units (orthographic).
    glm::vec2 HalfExtent() const;
    // The view-space point at the viewport point and depth.
    glm::vec3 ViewportToView(glm::vec3 viewport) const;
};

}  // namespace engine
