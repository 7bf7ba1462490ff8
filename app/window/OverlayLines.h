#pragma once
// A drawing layer of coloured lines and point markers over the scene, in world space: what
// an editor shows of things that have no mesh (a grid's points, an area's bounds). It knows
// nothing of what the lines stand for; its owner fills it each frame and draws it through
// the camera the scene was drawn with. Needs a current GL context for its whole life.
#include <glm/glm.hpp>

#include <vector>

class OverlayLines {
  public:
    OverlayLines();
    ~OverlayLines();
    OverlayLines(const OverlayLines&) = delete;
    OverlayLines& operator=(const OverlayLines&) = delete;

    void Clear();
    void AddLine(glm::vec3 from, glm::vec3 to, glm::vec4 color);
    // A marker: three crossed lines and a small wire cube of `size` (full width).
    void AddMarker(glm::vec3 at, float size, glm::vec4 color);
    // The edges of a box of full size `size`, centred on `center`, turned by `rotation`.
    void AddWireBox(glm::vec3 center, glm::vec3 size, glm::vec4 color,
                    glm::mat3 rotation = glm::mat3(1.0f));
    // Three great circles of a sphere.
    void AddWireSphere(glm::vec3 center, float radius, glm::vec4 color);

    std::size_t lineCount() const { return vertices_.size() / 2; }

    // Draws every line over what is in the viewport (no depth test: markers under a floor
    // still show), with `viewProjection` of the scene's camera.
    void Draw(const glm::mat4& viewProjection, glm::ivec2 size, glm::ivec2 offset);

  private:
    struct Vertex {
        glm::vec3 position;
        glm::vec4 color;
    };
    std::vector<Vertex> vertices_;
    unsigned program_ = 0;
    unsigned array_ = 0;
    unsigned buffer_ = 0;
    int viewProjection_ = -1;
};
