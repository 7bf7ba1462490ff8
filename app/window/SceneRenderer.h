#pragma once
// Draws the world as the main camera sees it, with OpenGL 3.3: the primitive meshes and the
// parts of models lit by the scene's light (SceneLighting), soft shadows on the floor,
// see-through materials after the solid ones (back to front), sprites, particles and pops
// as pictures. It draws the transforms as they are: whatever moves them (animations,
// tweens) has done so before. Needs a current GL context for its whole life.
//
// On a software renderer each draw has a cost of its own besides its triangles, so: a
// MeshBatch's renderers are one merged mesh (kept until the batch's parts change), every
// picture of a frame goes into one vertex buffer and pictures in a row that share a texture
// are one draw, and GL state is only set when it changes.
#include <glm/glm.hpp>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace engine {
class BlobShadow;
class MeshBatch;
class MeshRenderer;
class Model;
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
    // rest is cleared to a dark bar colour. With an eye, through it instead of the main
    // camera (an editor's own framing).
    struct Eye {
        glm::mat4 view{1.0f};
        glm::mat4 projection{1.0f};
        glm::vec4 background{0.96f, 0.94f, 0.9f, 1.0f};
    };
    void Draw(glm::ivec2 size, glm::ivec2 offset = glm::ivec2(0), const Eye* eye = nullptr);

    // The picture at assets/Sprites/PATH.png, or none when there is no such file (one
    // warning per path) or `path` is empty.
    const SpriteTexture* Sprite(const std::string& path);
    // A white pixel, for what has a colour and no picture.
    unsigned WhiteTexture() const { return white_; }

    // Draw calls of the last Draw (a run of pictures drawn together counts once).
    int drawCount() const { return drawCount_; }
    // Merged meshes of batches rebuilt since the renderer was made.
    int batchBuilds() const { return batchBuilds_; }

  private:
    struct Mesh {
        unsigned vertexArray = 0;
        unsigned vertexBuffer = 0;
        unsigned indexBuffer = 0;
        int indexCount = 0;
        bool closed = true;  // a solid shape, whose back faces are never seen
        float extent = 1;    // how far it reaches from its origin, at most, in its own units
    };
    // A solid mesh to draw this frame.
    struct Solid {
        const Mesh* mesh = nullptr;
        glm::mat4 model{1.0f};
        glm::vec4 color{1.0f};
        float size = 0;  // its extent in the world
    };
    // Something drawn with blending, sorted back to front before drawing.
    struct Blended {
        int order = 0;               // higher draws over lower
        float depth = 0;             // along the camera's forward axis
        const Mesh* mesh = nullptr;  // a mesh (with model and color), or a sprite when none
        glm::mat4 model{1.0f};
        glm::vec4 color{1.0f};
        unsigned texture = 0;
        glm::vec3 center{0.0f};  // sprites: view space
        glm::vec3 axisX{1, 0, 0};
        glm::vec3 axisY{0, 1, 0};
    };
    // A primitive as built, before upload.
    struct Shape {
        std::vector<float> vertices;
        std::vector<std::uint32_t> indices;
        bool closed = true;
    };
    // A batch's merged mesh, in the batch object's space, and what it was built from.
    struct BatchMesh {
        Mesh mesh;
        std::uint64_t version = 0;
        std::uint64_t generation = 0;
        std::uint64_t seen = 0;  // the frame it was last drawn in
        bool transparent = false;
    };
    // Vertices being gathered: position, normal, colour (10 floats).
    struct ColoredVertices {
        std::vector<float> vertices;
        std::vector<std::uint32_t> indices;
    };
    // Wall feet, as MeshBatch describes them.
    struct Foot {
        float shade = 0;
        float height = 1;
    };
    // What was last set, so that the same state is not set again (unknown: ~0).
    struct GlState {
        unsigned program = ~0u;
        unsigned vertexArray = ~0u;
        unsigned texture = ~0u;
        int culling = -1;
        int frontFace = -1;
        glm::vec4 color{-1.0f};
    };

    void BuildMeshes();
    void BuildShadowTexture();
    // Draws a renderer's mesh or its model's parts; see-through ones wait in blended_.
    void DrawRenderer(const engine::MeshRenderer& renderer, const glm::mat4& view);
    // Draws a batch's parts as one mesh, rebuilt when they changed.
    void DrawBatch(engine::MeshBatch& batch, const glm::mat4& view);
    void BuildBatch(const engine::MeshBatch& batch, BatchMesh& into);
    // Queues a mesh with its world matrix: solid now, see-through with the pictures.
    void Queue(const Mesh& mesh, const glm::mat4& model, const glm::vec4& color, bool transparent,
               float largestScale, const glm::mat4& view);
    // Appends a primitive's vertices, posed by outer * inner (a batch part's pose, a model
    // part's pose) and coloured. A two-sided one gets its triangles again turned the other
    // way, so that it can be drawn with back faces culled; with a foot its upright faces
    // darken towards y = 0 unless it reaches below it.
    void AppendShape(ColoredVertices& into, const Shape& shape, const glm::mat4& outer,
                     const glm::mat4& inner, const glm::vec4& color, bool twoSided,
                     const Foot* foot) const;
    void AddShadow(const engine::BlobShadow& shadow, const glm::mat4& view, const glm::vec4& color);
    // Vertices of position and normal (6 floats), or with a colour too (10 floats).
    static Mesh MakeMesh(const std::vector<float>& vertices,
                         const std::vector<std::uint32_t>& indices, bool closed, bool colored);
    static void DeleteMesh(const Mesh& mesh);
    // Gathered vertices as a mesh drawn with back faces culled.
    static Mesh UploadColored(const ColoredVertices& gathered);
    // The model's parts as one mesh, made on first use.
    const Mesh* ModelMesh(const engine::Model& model);
    void DrawMesh(const Mesh& mesh, const glm::mat4& model, const glm::vec4& color);
    // The pictures from blended_[first] on that share its texture, up to the next mesh.
    std::size_t DrawSprites(std::size_t first);
    void CollectSprites(const glm::mat4& view);
    // Puts the sorted pictures' corners into the frame's sprite buffer.
    void UploadSprites();
    void UseProgram(unsigned program);
    void BindVertexArray(unsigned vertexArray);
    void BindTexture(unsigned texture);
    void SetCulling(bool on);
    void SetFrontFace(unsigned face);
    SpriteTexture LoadSprite(const std::string& path);

    unsigned meshProgram_ = 0;
    unsigned spriteProgram_ = 0;

    // Primitives at three levels of detail (fine, middle, coarse), by PrimitiveMesh.
    static constexpr int kDetails = 3;
    // Shapes whose largest side is under this many world units are drawn at the middle
    // detail, and under the second at the coarse one: a head is a few dozen pixels across.
    static constexpr float kMiddleBelow = 1.0f;
    static constexpr float kCoarseBelow = 0.3f;
    static int DetailFor(glm::vec3 size);
    std::vector<Mesh> meshes_[kDetails];
    std::vector<Shape> shapes_[kDetails];
    std::map<const engine::Model*, Mesh> models_;
    std::map<const engine::MeshBatch*, BatchMesh> batches_;
    std::uint64_t frame_ = 0;
    int batchBuilds_ = 0;
    GlState state_;
    // The frame's pictures: view-space position, texture coordinate and colour (9 floats).
    std::vector<float> spriteVertices_;
    std::vector<int> spriteFirst_;  // by blended_ item: its first vertex, or -1 for a mesh
    std::uint64_t modelsGeneration_ = 0;
    unsigned spriteArray_ = 0;
    unsigned spriteBuffer_ = 0;
    unsigned white_ = 0;
    unsigned shadowTexture_ = 0;  // a soft round spot, darkest in its middle
    std::map<std::string, SpriteTexture> sprites_;
    std::vector<Blended> blended_;
    std::vector<Solid> solids_;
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
    int spriteTexture_ = -1;
};
