#pragma once
// Draws the world as the main camera sees it, with OpenGL 3.3: the primitive meshes lit by one
// soft light, see-through materials after the solid ones (back to front), sprites, particles
// and pops as pictures facing the camera. Needs a current GL context for its whole life.
//
// Animated figures are posed here: the engine only says which state an Animator plays and
// for how long, and everything drawn under the Animator's object sways or hops with it.
#include <glm/glm.hpp>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace engine {
class Transform;
}  // namespace engine

class SceneRenderer {
  public:
    // A picture from assets/Sprites, uploaded once.
    struct SpriteTexture {
        unsigned id = 0;
        int width = 0;
        int height = 0;
    };

    SceneRenderer();
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Clears the drawable to the main camera's background and draws what it sees. Without
    // a main camera the screen is only cleared.
    // Draws into the part of the drawable at `offset` of `size` (the game's frame); the
    // rest is cleared to a dark bar colour.
    void Draw(glm::ivec2 size, glm::ivec2 offset = glm::ivec2(0));

    // The picture at assets/Sprites/PATH.png, or none when there is no such file (one
    // warning per path) or `path` is empty.
    const SpriteTexture* Sprite(const std::string& path);
    // A white pixel, for what has a colour and no picture.
    unsigned WhiteTexture() const { return white_; }

    // Meshes and sprites drawn in the last Draw.
    int drawCount() const { return drawCount_; }

  private:
    struct Mesh {
        unsigned vertexArray = 0;
        unsigned vertexBuffer = 0;
        unsigned indexBuffer = 0;
        int indexCount = 0;
        bool closed = true;  // a solid shape, whose back faces are never seen
    };
    // Something drawn with blending, sorted back to front before drawing.
    struct Blended {
        int order = 0;    // higher draws over lower
        float depth = 0;  // along the camera's forward axis
        int mesh = -1;    // a mesh (with model and color), or a sprite when -1
        glm::mat4 model{1.0f};
        glm::vec4 color{1.0f};
        unsigned texture = 0;
        glm::vec3 center{0.0f};  // sprites: view space
        glm::vec3 axisX{1, 0, 0};
        glm::vec3 axisY{0, 1, 0};
    };

    void BuildMeshes();
    static Mesh MakeMesh(const std::vector<float>& vertices,
                         const std::vector<std::uint32_t>& indices, bool closed);
    void DrawMesh(const Mesh& mesh, const glm::mat4& model, const glm::vec4& color);
    void DrawSprite(const Blended& sprite);
    void CollectSprites(const glm::mat4& view);
    SpriteTexture LoadSprite(const std::string& path);
    // The extra pose an Animator above `transform` gives it (identity when none).
    static glm::mat4 PoseOf(const engine::Transform& transform);

    unsigned meshProgram_ = 0;
    unsigned spriteProgram_ = 0;
    std::vector<Mesh> meshes_;  // by PrimitiveMesh
    unsigned spriteArray_ = 0;
    unsigned spriteBuffer_ = 0;
    unsigned white_ = 0;
    std::map<std::string, SpriteTexture> sprites_;
    std::vector<Blended> blended_;
    glm::mat4 viewProjection_{1.0f};
    glm::mat4 projection_{1.0f};
    int drawCount_ = 0;

    // Uniform locations.
    int meshModel_ = -1;
    int meshViewProjection_ = -1;
    int meshNormalMatrix_ = -1;
    int meshColor_ = -1;
    int meshLight_ = -1;
    int meshLightColor_ = -1;
    int meshSkyAmbient_ = -1;
    int meshFloorAmbient_ = -1;
    int spriteProjection_ = -1;
    int spriteCenter_ = -1;
    int spriteAxisX_ = -1;
    int spriteAxisY_ = -1;
    int spriteColor_ = -1;
    int spriteTexture_ = -1;
};
