#include "app/window/SceneRenderer.h"

#include "app/window/GlApi.h"

#include <stb_image.h>

#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <numbers>

#include "app/window/SceneLighting.h"
#include "app/window/ShaderProgram.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/data/Resources.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBatch.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Model.h"
#include "engine/render/ParticleBurst.h"
#include "engine/render/SpritePop.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/RectTransform.h"

namespace {

// Shader bodies are written for both GL 3.3 core and GLES 3 / WebGL 2: only the version line
// in front of them (kGlslVersionLine) differs.

constexpr const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform mat3 uNormalMatrix;
uniform vec4 uColor;
out vec3 vNormal;
out vec4 vColor;
void main() {
    vNormal = uNormalMatrix * aNormal;
    vColor = uColor * aColor;
    gl_Position = uViewProjection * (uModel * vec4(aPosition, 1.0));
}
)";

// Half-Lambert light from one soft direction, over a sky-to-floor ambient: shapes read
// clearly and no side falls into black. Worked out for each pixel: at the vertices it cost
// no less on the software renderer (its pixels are shaded on every core, its vertices on
// one), and a flat rug's rounded rim turned into a dark band.
constexpr const char* kMeshFragment = R"(
precision highp float;
in vec3 vNormal;
in vec4 vColor;
uniform vec3 uLight;
uniform vec3 uLightColor;
uniform vec3 uSkyAmbient;
uniform vec3 uFloorAmbient;
out vec4 fragColor;
void main() {
    vec3 n = normalize(gl_FrontFacing ? vNormal : -vNormal);
    float wrap = dot(n, uLight) * 0.5 + 0.5;
    vec3 ambient = mix(uFloorAmbient, uSkyAmbient, n.y * 0.5 + 0.5);
    vec3 lit = vColor.rgb * (ambient + uLightColor * wrap * wrap);
    fragColor = vec4(min(lit, vec3(1.0)), vColor.a);
}
)";

// Pictures come in one buffer a frame, their corners already placed in view space.
constexpr const char* kSpriteVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uProjection;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uProjection * vec4(aPosition, 1.0);
}
)";

constexpr const char* kSpriteFragment = R"(
precision highp float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    vec4 texel = texture(uTexture, vUv) * vColor;
    if (texel.a < 0.004) discard;
    fragColor = texel;
}
)";

// What a primitive without a material is drawn in.
const glm::vec4 kNoMaterialColor{0.8f, 0.8f, 0.8f, 1.0f};
// Wall feet: a face is upright while its normal leans less than this far up or down, and a
// shape stands on the floor unless it reaches further than this below it.
constexpr float kUprightBelow = 0.5f;
constexpr float kFootSlack = 1e-4f;

// Blob shadows: a cool dark, so that they read as shade on any floor colour.
const glm::vec4 kShadowColor{0.12f, 0.1f, 0.16f, 1.0f};
// Shadows lie this far over the floor, so that the floor does not hide them.
constexpr float kShadowLift = 0.01f;
// Sprites are drawn this much nearer the camera than where they stand, so that a label
// floating just over a head is not cut by it.
constexpr float kSpriteDepthBias = 0.35f;

// Position and normal of each vertex, six floats.
struct MeshData {
    std::vector<float> vertices;
    std::vector<std::uint32_t> indices;

    // Returns the new vertex's index, which holds only while exactly six floats are added per
    // vertex: with 12 floats stored, the new one is index 1.
    std::uint32_t Vertex(glm::vec3 position, glm::vec3 normal) {
        vertices.insert(vertices.end(),
                        {position.x, position.y, position.z, normal.x, normal.y, normal.z});
        return static_cast<std::uint32_t>(vertices.size() / 6 - 1);
    }
    // A unit square around `center` facing `normal`; cross(u, v) is the normal. Triangles
    // wind counter-clockwise about their outward normal.
    void Face(glm::vec3 center, glm::vec3 normal, glm::vec3 u, glm::vec3 v) {
        // With the normal along x, u = y and v = z, the corners a, b, c are (0.5, -0.5, -0.5),
        // (0.5, 0.5, -0.5) and (0.5, 0.5, 0.5). The cross product of b - a and c - a points along
        // +x, so the triangle winds about its normal.
        const std::uint32_t a = Vertex(center - u * 0.5f - v * 0.5f, normal);
        const std::uint32_t b = Vertex(center + u * 0.5f - v * 0.5f, normal);
        const std::uint32_t c = Vertex(center + u * 0.5f + v * 0.5f, normal);
        const std::uint32_t d = Vertex(center - u * 0.5f + v * 0.5f, normal);
        indices.insert(indices.end(), {a, b, c, a, c, d});
    }
    // A shape turned around the y axis from its outline, bottom to top: (radius, height) and
    // the outline's normal (outwards, up).
    struct Outline {
        float radius;
        float y;
        glm::vec2 normal;
    };
    // Sets one ring of vertices for each outline point and joins neighbouring rings with two
    // triangles per segment. The winding is right only for an outline that runs from bottom to top
    // and, for caps, outwards below and inwards above, since Orient is not called here.
    void Lathe(const std::vector<Outline>& outline, int segments) {
        const auto first = static_cast<std::uint32_t>(vertices.size() / 6);
        for (const Outline& point : outline)
            for (int j = 0; j <= segments; ++j) {
                const float angle = 2.0f * std::numbers::pi_v<float> * static_cast<float>(j) /
                                    static_cast<float>(segments);
                const glm::vec2 around{std::cos(angle), std::sin(angle)};
                Vertex({point.radius * around.x, point.y, point.radius * around.y},
                       glm::normalize(glm::vec3(point.normal.x * around.x, point.normal.y,
                                                point.normal.x * around.y)));
            }
        // Each ring has segments + 1 vertices, the last on top of the first, so that joining j to
        // j + 1 closes the shape without wrapping the index. With 16 segments the next ring starts
        // 17 vertices on.
        const auto row = static_cast<std::uint32_t>(segments + 1);
        for (std::uint32_t i = 0; i + 1 < outline.size(); ++i)
            for (std::uint32_t j = 0; j < static_cast<std::uint32_t>(segments); ++j) {
                const std::uint32_t p00 = first + i * row + j;
                const std::uint32_t p01 = p00 + 1;
                const std::uint32_t p10 = p00 + row;
                const std::uint32_t p11 = p10 + 1;
                indices.insert(indices.end(), {p00, p10, p11, p00, p11, p01});
            }
    }
};

// Turns every triangle so that it winds counter-clockwise about its vertices' normals, as the
// hand-made faces do; the generated shapes below need not mind their order.
void Orient(MeshData& mesh, std::size_t firstIndex) {
    auto at = [&](std::uint32_t i) {
        return glm::vec3(mesh.vertices[i * 6], mesh.vertices[i * 6 + 1], mesh.vertices[i * 6 + 2]);
    };
    auto normal = [&](std::uint32_t i) {
        return glm::vec3(mesh.vertices[i * 6 + 3], mesh.vertices[i * 6 + 4],
                         mesh.vertices[i * 6 + 5]);
    };
    // Starts at firstIndex, so shapes already in the mesh are left as they are.
    for (std::size_t t = firstIndex; t + 2 < mesh.indices.size(); t += 3) {
        std::uint32_t* tri = &mesh.indices[t];
        const glm::vec3 face = glm::cross(at(tri[1]) - at(tri[0]), at(tri[2]) - at(tri[0]));
        // A face that points against the sum of its corner normals has two corners swapped. A
        // triangle without area gives 0 and stays as it is.
        if (glm::dot(face, normal(tri[0]) + normal(tri[1]) + normal(tri[2])) < 0)
            std::swap(tri[1], tri[2]);
    }
}

// A grid of (rows + 1) x (columns + 1) vertices from `place(u, v)` in 0..1, in triangles.
template <typename Place>
void Grid(MeshData& mesh, int rows, int columns, Place place) {
    // Vertices already in the mesh shift the indices of the new ones, so several grids can share a
    // mesh; RoundedBox adds its six faces this way.
    const auto first = static_cast<std::uint32_t>(mesh.vertices.size() / 6);
    const std::size_t firstIndex = mesh.indices.size();
    for (int i = 0; i <= rows; ++i)
        for (int j = 0; j <= columns; ++j) {
            const auto [position, normal] =
                place(static_cast<float>(i) / static_cast<float>(rows),
                      static_cast<float>(j) / static_cast<float>(columns));
            mesh.Vertex(position, normal);
        }
    const auto row = static_cast<std::uint32_t>(columns + 1);
    for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(rows); ++i)
        for (std::uint32_t j = 0; j < static_cast<std::uint32_t>(columns); ++j) {
            const std::uint32_t p00 = first + i * row + j;
            mesh.indices.insert(mesh.indices.end(),
                                {p00, p00 + row, p00 + row + 1, p00, p00 + row + 1, p00 + 1});
        }
    // `place` may turn either way as u and v grow, so the winding is settled from the normals
    // afterwards.
    Orient(mesh, firstIndex);
}

// A ring in the x-z plane (around y), `radius` to the middle of a tube `tube` thick, over
// the angles `from` to `to` (radians, from +x towards +z).
void Ring(MeshData& mesh, float radius, float tube, float from, float to, int segments,
          int tubeSegments) {
    constexpr float tau = 2.0f * std::numbers::pi_v<float>;
    // u runs along the ring and v around the tube. At b = 0 the normal points away from the ring's
    // centre and at a quarter turn straight up; the surface lies `tube` out from the centre line
    // along it. Radius 0.4 with tube 0.1 therefore reaches 0.5.
    Grid(mesh, segments, tubeSegments, [&](float u, float v) {
        const float a = from + (to - from) * u;
        const float b = tau * v;
        const glm::vec3 out{std::cos(a), 0.0f, std::sin(a)};
        const glm::vec3 normal = out * std::cos(b) + glm::vec3(0, 1, 0) * std::sin(b);
        return std::pair{out * radius + normal * tube, normal};
    });
}

// A box of side 1 with its edges rounded to `radius`: each face a grid whose rows crowd
// into the rounded strips, pushed out from the inner box along the way to the surface.
void RoundedBox(MeshData& mesh, float radius, int kCurve) {
    // With radius 0.15 and kCurve 2 the steps are -0.5, about -0.456 and -0.35, then the same
    // mirrored: six positions, so n is 5. The flat middle from -0.35 to 0.35 needs only one strip.
    std::vector<float> steps;  // across a face, from -0.5 to 0.5
    for (int k = 0; k <= kCurve; ++k)
        steps.push_back(
            -0.5f + radius * (1.0f - std::cos(static_cast<float>(k) / static_cast<float>(kCurve) *
                                              std::numbers::pi_v<float> * 0.5f)));
    for (int k = kCurve; k >= 0; --k)
        steps.push_back(-steps[static_cast<std::size_t>(k)]);
    const int n = static_cast<int>(steps.size()) - 1;
    const glm::vec3 inner(0.5f - radius);
    for (int axis = 0; axis < 3; ++axis)
        for (float side : {-0.5f, 0.5f})
            Grid(mesh, n, n, [&](float u, float v) {
                glm::vec3 q;
                q[axis] = side;
                // u is i / n in floating point; rounding u * n gets the exact index back, where
                // cutting it off could land one too low.
                q[(axis + 1) % 3] = steps[static_cast<std::size_t>(std::lround(u * n))];
                q[(axis + 2) % 3] = steps[static_cast<std::size_t>(std::lround(v * n))];
                // The nearest point of the inner box. q lies outside that box along `axis` by the
                // radius, so q - core is not zero and can be normalised as long as the radius is
                // positive.
                const glm::vec3 core = glm::clamp(q, -inner, inner);
                const glm::vec3 normal = glm::normalize(q - core);
                return std::pair{core + normal * radius, normal};
            });
}

// A hemisphere's outline from its equator (0) to its pole (1 up, -1 down), around centre y.
void Hemisphere(std::vector<MeshData::Outline>& outline, float centerY, bool upper, int steps) {
    // Heights always rise, as Lathe needs: the lower half runs from the pole at -90 degrees to the
    // equator, the upper half from the equator to the pole. Both ends are included, which gives
    // steps + 1 points.
    for (int i = 0; i <= steps; ++i) {
        const float t = static_cast<float>(upper ? i : steps - i) / static_cast<float>(steps);
        const float angle = t * std::numbers::pi_v<float> * 0.5f * (upper ? 1.0f : -1.0f);
        outline.push_back({0.5f * std::cos(angle),
                           centerY + 0.5f * std::sin(angle),
                           {std::cos(angle), std::sin(angle)}});
    }
}

// How finely the round primitives are cut: around, from equator to pole, around a tube,
// and over a rounded edge.
struct Detail {
    int segments;
    int rings;
    int tube;
    int curve;
};

struct BuiltShape {
    MeshData data;
    // Whether the inside can never be seen; DrawMesh then culls back faces.
    bool closed = true;
};

// Every primitive at one level of detail, by PrimitiveMesh.
std::vector<BuiltShape> BuildShapes(const Detail& detail) {
    using engine::PrimitiveMesh;
    // Sized by Arc, which must stay the highest value of the enum, since Keep writes by index
    // without checking. A primitive that is not built here keeps an empty mesh, which DrawRenderer
    // skips.
    std::vector<BuiltShape> shapes(static_cast<std::size_t>(PrimitiveMesh::Arc) + 1);
    auto Keep = [&](PrimitiveMesh shape, MeshData&& data, bool closed) {
        shapes[static_cast<std::size_t>(shape)] = {std::move(data), closed};
    };
    const glm::vec3 x{1, 0, 0}, y{0, 1, 0}, z{0, 0, 1};
    const int kSegments = detail.segments;

    MeshData box;
    box.Face(x * 0.5f, x, y, z);
    box.Face(-x * 0.5f, -x, z, y);
    box.Face(y * 0.5f, y, z, x);
    box.Face(-y * 0.5f, -y, x, z);
    box.Face(z * 0.5f, z, x, y);
    box.Face(-z * 0.5f, -z, y, x);
    Keep(PrimitiveMesh::Box, std::move(box), true);

    MeshData sphere;
    std::vector<MeshData::Outline> round;
    // With 4 rings the outline has 4 + 5 = 9 points once the doubled equator is gone; 16 segments
    // make that 9 * 17 = 153 vertices.
    Hemisphere(round, 0.0f, false, detail.rings);
    round.pop_back();  // the equator once
    Hemisphere(round, 0.0f, true, detail.rings);
    sphere.Lathe(round, kSegments);
    Keep(PrimitiveMesh::Sphere, std::move(sphere), true);

    MeshData capsule;
    // Both equators stay here: one lies at -0.5, the other at 0.5, and the strip between them is
    // the capsule's straight side. The whole runs from -1 to 1.
    std::vector<MeshData::Outline> pill;
    Hemisphere(pill, -0.5f, false, detail.rings);
    Hemisphere(pill, 0.5f, true, detail.rings);
    capsule.Lathe(pill, kSegments);
    Keep(PrimitiveMesh::Capsule, std::move(capsule), true);

    MeshData cylinder;
    // The points at the rims come twice, with the cap's normal and with the side's, so the light
    // breaks sharply at the edge. The strip between two such points has no area.
    cylinder.Lathe({{0.0f, -1.0f, {0, -1}},
                    {0.5f, -1.0f, {0, -1}},
                    {0.5f, -1.0f, {1, 0}},
                    {0.5f, 1.0f, {1, 0}},
                    {0.5f, 1.0f, {0, 1}},
                    {0.0f, 1.0f, {0, 1}}},
                   kSegments);
    Keep(PrimitiveMesh::Cylinder, std::move(cylinder), true);

    MeshData plane;
    plane.Face({0, 0, 0}, y, z, x);
    Keep(PrimitiveMesh::Plane, std::move(plane), false);

    MeshData quad;
    quad.Face({0, 0, 0}, -z, y, x);
    Keep(PrimitiveMesh::Quad, std::move(quad), false);

    MeshData rounded;
    RoundedBox(rounded, 0.15f, detail.curve);
    Keep(PrimitiveMesh::RoundedBox, std::move(rounded), true);

    // The slope's normal: out by the height, up by the radius.
    const glm::vec2 slope = glm::normalize(glm::vec2(1.0f, 0.5f));
    MeshData cone;
    cone.Lathe(
        {{0.0f, -0.5f, {0, -1}}, {0.5f, -0.5f, {0, -1}}, {0.5f, -0.5f, slope}, {0.0f, 0.5f, slope}},
        kSegments);
    Keep(PrimitiveMesh::Cone, std::move(cone), true);

    constexpr float tau = 2.0f * std::numbers::pi_v<float>;
    MeshData torus;
    Ring(torus, 0.4f, 0.1f, 0.0f, tau, kSegments, detail.tube);
    Keep(PrimitiveMesh::Torus, std::move(torus), true);

    // The upper half of the ring, turned up into the x-y plane: (x, 0, z) -> (x, -z, 0)
    // keeps the winding, since it is a rotation.
    MeshData arc;
    // Angles from minus half a turn to 0 give z at or below 0, which the turn below makes y at or
    // above 0: an arch standing on its ends.
    Ring(arc, 0.4f, 0.1f, -tau * 0.5f, 0.0f, kSegments / 2, detail.tube);
    // A step of 3 meets the position and the normal of each six-float vertex in turn, so both are
    // rotated alike.
    for (std::size_t i = 0; i < arc.vertices.size(); i += 3) {
        const float yy = arc.vertices[i + 1];
        const float zz = arc.vertices[i + 2];
        arc.vertices[i + 1] = -zz;
        arc.vertices[i + 2] = yy;
    }
    // Its ends are open: drawn from both sides.
    Keep(PrimitiveMesh::Arc, std::move(arc), false);
    return shapes;
}

// Spreads the colour of each picture's edge into the clear pixels around it, so that
// filtering and mipmaps blend towards the edge's colour rather than towards black.
void BleedIntoClear(unsigned char* pixels, int width, int height) {
    // One flag per pixel: whether its colour can be used, at first wherever the alpha is above 0.
    std::vector<unsigned char> known(static_cast<std::size_t>(width * height));
    for (int i = 0; i < width * height; ++i)
        known[i] = pixels[i * 4 + 3] > 0;
    // Each pass reaches one pixel further, diagonals included, so colour spreads at most four
    // pixels.
    for (int pass = 0; pass < 4; ++pass) {
        // New pixels are marked in a copy, so they serve as sources only from the next pass on.
        // Otherwise colour would run on along the direction of the scan within a single pass.
        std::vector<unsigned char> next = known;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const int i = y * width + x;
                if (known[i]) continue;
                int sum[3] = {0, 0, 0};
                int count = 0;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int nx = x + dx;
                        const int ny = y + dy;
                        if (nx < 0 || ny < 0 || nx >= width || ny >= height) continue;
                        const int n = ny * width + nx;
                        if (!known[n]) continue;
                        for (int c = 0; c < 3; ++c)
                            sum[c] += pixels[n * 4 + c];
                        ++count;
                    }
                if (!count) continue;
                // The plain average of the known neighbours: reds of 200 and 100 give 150. Alpha
                // is not touched, so the pixel stays clear.
                for (int c = 0; c < 3; ++c)
                    pixels[i * 4 + c] = static_cast<unsigned char>(sum[c] / count);
                next[i] = 1;
            }
        known.swap(next);
    }
}

// A model part's pose relative to the model's origin.
glm::mat4 PartPose(const engine::Model::Part& part) {
    glm::mat4 pose = glm::translate(glm::mat4(1.0f), part.position);
    pose *= glm::mat4_cast(engine::Transform::FromEulerDegrees(part.rotation));
    return glm::scale(pose, part.scale);
}

float Largest(glm::vec3 scale) {
    return std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)});
}

// How much of the light a wall's face keeps `height` above its foot: `shade` less at the
// floor, all of it from `fade` up.
float FootLight(float shade, float fade, float height) {
    return 1.0f - shade * (1.0f - glm::smoothstep(0.0f, fade, height));
}

// Makes a texture from tightly packed RGBA rows and leaves it bound; the caller owns the name.
// Clamping keeps filtering at one edge from picking up the opposite one.
unsigned Upload(const unsigned char* pixels, int width, int height, bool mipmaps) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    if (mipmaps) {
        glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    } else {
        // GL's default minifying filter expects mipmaps, and a texture without them would count as
        // incomplete.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    }
    return texture;
}

}  // namespace

SceneRenderer::SceneRenderer() {
    meshProgram_ = ShaderProgram::Link(kMeshVertex, kMeshFragment);
    meshModel_ = glGetUniformLocation(meshProgram_, "uModel");
    meshViewProjection_ = glGetUniformLocation(meshProgram_, "uViewProjection");
    meshNormalMatrix_ = glGetUniformLocation(meshProgram_, "uNormalMatrix");
    meshColor_ = glGetUniformLocation(meshProgram_, "uColor");
    meshLight_ = glGetUniformLocation(meshProgram_, "uLight");
    meshLightColor_ = glGetUniformLocation(meshProgram_, "uLightColor");
    meshSkyAmbient_ = glGetUniformLocation(meshProgram_, "uSkyAmbient");
    meshFloorAmbient_ = glGetUniformLocation(meshProgram_, "uFloorAmbient");

    spriteProgram_ = ShaderProgram::Link(kSpriteVertex, kSpriteFragment);
    spriteProjection_ = glGetUniformLocation(spriteProgram_, "uProjection");
    spriteTexture_ = glGetUniformLocation(spriteProgram_, "uTexture");

    BuildMeshes();

    glGenVertexArrays(1, &spriteArray_);
    glBindVertexArray(spriteArray_);
    glGenBuffers(1, &spriteBuffer_);
    glBindBuffer(GL_ARRAY_BUFFER, spriteBuffer_);
    constexpr GLsizei kStride = 9 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, kStride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, kStride,
                          reinterpret_cast<const void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, kStride,
                          reinterpret_cast<const void*>(5 * sizeof(float)));
    glBindVertexArray(0);

    const unsigned char pixel[] = {255, 255, 255, 255};
    white_ = Upload(pixel, 1, 1, false);
    BuildShadowTexture();
}

// White pixels whose alpha falls off from the middle as (1 - r * r) squared: nearly 255 at the
// centre, 143 at half the radius, 0 from the rim outwards. The colour comes from the draw call.
// Clamping at 0 before squaring keeps the corners clear, where r is above 1 and the square would
// turn positive again.
void SceneRenderer::BuildShadowTexture() {
    constexpr int kSize = 64;
    std::vector<unsigned char> pixels(kSize * kSize * 4, 255);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const float dx = (static_cast<float>(x) + 0.5f) / kSize * 2.0f - 1.0f;
            const float dy = (static_cast<float>(y) + 0.5f) / kSize * 2.0f - 1.0f;
            const float fall = std::max(0.0f, 1.0f - (dx * dx + dy * dy));
            pixels[(y * kSize + x) * 4 + 3] = static_cast<unsigned char>(255.0f * fall * fall);
        }
    shadowTexture_ = Upload(pixels.data(), kSize, kSize, true);
}

SceneRenderer::~SceneRenderer() {
    for (const std::vector<Mesh>& level : meshes_)
        for (const Mesh& mesh : level)
            DeleteMesh(mesh);
    for (const auto& [model, mesh] : models_)
        DeleteMesh(mesh);
    for (const auto& [batch, built] : batches_)
        DeleteMesh(built.mesh);
    for (const auto& [path, texture] : sprites_)
        if (texture.id) glDeleteTextures(1, &texture.id);
    glDeleteTextures(1, &white_);
    glDeleteTextures(1, &shadowTexture_);
    glDeleteVertexArrays(1, &spriteArray_);
    glDeleteBuffers(1, &spriteBuffer_);
    glDeleteProgram(meshProgram_);
    glDeleteProgram(spriteProgram_);
}

// Every primitive is one unit across, as engine::PrimitiveMesh describes them.
void SceneRenderer::BuildMeshes() {
    // Fine shapes for what is large on screen, middle ones for heads and bodies, coarse ones
    // for eyes, buttons and the like: each vertex costs on a software renderer.
    const Detail details[kDetails] = {{16, 4, 6, 2}, {12, 3, 4, 2}, {8, 2, 4, 1}};
    for (int level = 0; level < kDetails; ++level) {
        for (BuiltShape& built : BuildShapes(details[level])) {
            meshes_[level].push_back(
                MakeMesh(built.data.vertices, built.data.indices, built.closed, false));
            shapes_[level].push_back(
                {std::move(built.data.vertices), std::move(built.data.indices), built.closed});
        }
    }
}

// Uploads vertices and indices and records their layout in a vertex array. A vertex is six floats,
// or ten when `colored`, with the colour after the normal; the arrays passed in must match. The
// result holds names only, so copies share the same GL objects and just one of them may go to
// DeleteMesh.
SceneRenderer::Mesh SceneRenderer::MakeMesh(const std::vector<float>& vertices,
                                            const std::vector<std::uint32_t>& indices, bool closed,
                                            bool colored) {
    Mesh mesh;
    mesh.closed = closed;
    mesh.indexCount = static_cast<int>(indices.size());
    glGenVertexArrays(1, &mesh.vertexArray);
    glBindVertexArray(mesh.vertexArray);
    glGenBuffers(1, &mesh.vertexBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, mesh.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)),
                 vertices.data(), GL_STATIC_DRAW);
    glGenBuffers(1, &mesh.indexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)), indices.data(),
                 GL_STATIC_DRAW);
    const GLsizei stride = (colored ? 10 : 6) * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(3 * sizeof(float)));
    // Without colours of its own a mesh takes the constant white of attribute 2.
    if (colored) {
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(6 * sizeof(float)));
    }
    // Unbound first of all: the vertex array remembers the index buffer, and a later bind of
    // another one would otherwise change this mesh.
    glBindVertexArray(0);
    return mesh;
}

int SceneRenderer::DetailFor(glm::vec3 size) {
    const float largest = std::max({std::abs(size.x), std::abs(size.y), std::abs(size.z)});
    return largest < kCoarseBelow ? 2 : largest < kMiddleBelow ? 1 : 0;
}

void SceneRenderer::AppendShape(ColoredVertices& into, const Shape& shape, const glm::mat4& outer,
                                const glm::mat4& inner, const glm::vec4& color, bool twoSided,
                                const Foot* foot) const {
    const glm::mat4 pose = outer * inner;
    const glm::mat3 outerNormals = glm::transpose(glm::inverse(glm::mat3(outer)));
    const glm::mat3 innerNormals = glm::transpose(glm::inverse(glm::mat3(inner)));
    const std::size_t count = shape.vertices.size() / 6;
    std::vector<glm::vec3> positions(count), normals(count);
    float lowest = std::numeric_limits<float>::infinity();
    for (std::size_t v = 0; v < count; ++v) {
        const float* source = &shape.vertices[v * 6];
        positions[v] = glm::vec3(pose * glm::vec4(source[0], source[1], source[2], 1.0f));
        // Normalised after the model's own pose, as a model's mesh is; left at its length
        // after the batch's, as the world matrix leaves a lone renderer's, so that the
        // pixels in between blend the normals as they would drawn alone.
        glm::vec3 normal = innerNormals * glm::vec3(source[3], source[4], source[5]);
        const float length = glm::length(normal);
        if (length > 0) normal /= length;
        normals[v] = outerNormals * normal;
        lowest = std::min(lowest, positions[v].y);
    }
    // Only what stands on the floor has a foot: a slab reaching under it stays even.
    const bool standing = foot && foot->shade > 0 && lowest >= -kFootSlack;
    const bool mirrored = glm::determinant(glm::mat3(pose)) < 0;
    auto emit = [&](float side) {
        const auto first = static_cast<std::uint32_t>(into.vertices.size() / 10);
        for (std::size_t v = 0; v < count; ++v) {
            glm::vec4 shaded = color;
            if (standing && std::abs(glm::normalize(normals[v]).y) < kUprightBelow)
                shaded = glm::vec4(
                    glm::vec3(shaded) * FootLight(foot->shade, foot->height, positions[v].y),
                    shaded.w);
            const glm::vec3 normal = normals[v] * side;
            into.vertices.insert(into.vertices.end(),
                                 {positions[v].x, positions[v].y, positions[v].z, normal.x,
                                  normal.y, normal.z, shaded.x, shaded.y, shaded.z, shaded.w});
        }
        // A mirrored pose, or the back of a two-sided shape, turns the triangles over, so
        // that all wind alike about their normals.
        const bool flip = mirrored != (side < 0);
        for (std::size_t i = 0; i + 2 < shape.indices.size(); i += 3) {
            into.indices.push_back(first + shape.indices[i]);
            into.indices.push_back(first + shape.indices[i + (flip ? 2 : 1)]);
            into.indices.push_back(first + shape.indices[i + (flip ? 1 : 2)]);
        }
    };
    emit(1.0f);
    if (twoSided) emit(-1.0f);
}

SceneRenderer::Mesh SceneRenderer::UploadColored(const ColoredVertices& gathered) {
    Mesh mesh = MakeMesh(gathered.vertices, gathered.indices, true, true);
    mesh.extent = 0;
    for (std::size_t i = 0; i + 2 < gathered.vertices.size(); i += 10)
        mesh.extent =
            std::max({mesh.extent, std::abs(gathered.vertices[i]),
                      std::abs(gathered.vertices[i + 1]), std::abs(gathered.vertices[i + 2])});
    return mesh;
}

const SceneRenderer::Mesh* SceneRenderer::ModelMesh(const engine::Model& model) {
    // Assets reloaded: the pointers may name new models.
    if (modelsGeneration_ != engine::Resources::generation()) {
        for (auto& [key, mesh] : models_)
            DeleteMesh(mesh);
        models_.clear();
        modelsGeneration_ = engine::Resources::generation();
    }
    if (auto found = models_.find(&model); found != models_.end()) return &found->second;

    // All parts in one mesh, each posed and coloured, so that a model is one draw.
    ColoredVertices gathered;
    for (const engine::Model::Part& part : model.parts) {
        const auto shape = static_cast<std::size_t>(part.shape);
        const std::vector<Shape>& shapes = shapes_[DetailFor(part.scale)];
        if (shape >= shapes.size()) continue;
        AppendShape(gathered, shapes[shape], glm::mat4(1.0f), PartPose(part), part.color,
                    !shapes[shape].closed, nullptr);
    }
    return &models_.emplace(&model, UploadColored(gathered)).first->second;
}

// The mesh's names are dead afterwards, so the caller must drop the entry too, as ModelMesh does
// by clearing the map.
void SceneRenderer::DeleteMesh(const Mesh& mesh) {
    glDeleteVertexArrays(1, &mesh.vertexArray);
    glDeleteBuffers(1, &mesh.vertexBuffer);
    glDeleteBuffers(1, &mesh.indexBuffer);
}

void SceneRenderer::DrawRenderer(const engine::MeshRenderer& renderer, const glm::mat4& view) {
    const engine::Material* material = nullptr;
    for (const engine::Material* slot : renderer.drawnMaterials())
        if (slot) {
            material = slot;
            break;
        }
    const Mesh* mesh = nullptr;
    glm::vec4 color = material ? material->color : kNoMaterialColor;
    if (renderer.model) {
        // Parts in their own colours, times the material's (white when there is none).
        mesh = ModelMesh(*renderer.model);
        if (!material) color = glm::vec4(1.0f);
    } else {
        const auto index = static_cast<std::size_t>(renderer.mesh);
        const std::vector<Mesh>& meshes = meshes_[DetailFor(renderer.transform().lossyScale())];
        if (index < meshes.size()) mesh = &meshes[index];
    }
    if (!mesh || mesh->indexCount == 0) return;
    const glm::mat4 model = renderer.transform().localToWorldMatrix();
    // Shrunk to nothing (a clip hides a part so): nothing to draw.
    if (std::abs(glm::determinant(glm::mat3(model))) < 1e-12f) return;
    Queue(*mesh, model, color, material && material->transparent,
          Largest(renderer.transform().lossyScale()), view);
}

void SceneRenderer::Queue(const Mesh& mesh, const glm::mat4& model, const glm::vec4& color,
                          bool transparent, float largestScale, const glm::mat4& view) {
    if (transparent) {
        Blended item;
        item.mesh = &mesh;
        item.model = model;
        item.color = color;
        item.depth = (view * model[3]).z;
        blended_.push_back(item);
    } else {
        solids_.push_back({&mesh, model, color, largestScale * mesh.extent});
    }
}

void SceneRenderer::DrawBatch(engine::MeshBatch& batch, const glm::mat4& view) {
    batch.Refresh();
    BatchMesh& built = batches_[&batch];
    built.seen = frame_;
    if (built.version != batch.version() || built.generation != engine::Resources::generation())
        BuildBatch(batch, built);
    if (built.mesh.indexCount == 0) return;
    const glm::mat4 model = batch.transform().localToWorldMatrix();
    if (std::abs(glm::determinant(glm::mat3(model))) < 1e-12f) return;
    Queue(built.mesh, model, glm::vec4(1.0f), built.transparent,
          Largest(batch.transform().lossyScale()), view);
}

void SceneRenderer::BuildBatch(const engine::MeshBatch& batch, BatchMesh& into) {
    if (into.mesh.vertexArray) DeleteMesh(into.mesh);
    const Foot foot{batch.footShade, std::max(batch.footHeight, 1e-4f)};
    const glm::vec3 batchScale = batch.transform().lossyScale();
    ColoredVertices gathered;
    bool transparent = false;
    for (const engine::MeshBatch::Part& part : batch.parts()) {
        transparent = transparent || part.transparent;
        if (part.model) {
            const glm::vec4 tint = part.hasMaterial ? part.color : glm::vec4(1.0f);
            for (const engine::Model::Part& piece : part.model->parts) {
                const auto shape = static_cast<std::size_t>(piece.shape);
                const std::vector<Shape>& shapes = shapes_[DetailFor(piece.scale)];
                if (shape >= shapes.size()) continue;
                AppendShape(gathered, shapes[shape], part.pose, PartPose(piece), tint * piece.color,
                            !shapes[shape].closed, &foot);
            }
            continue;
        }
        const auto shape = static_cast<std::size_t>(part.mesh);
        const glm::vec3 size =
            batchScale * glm::vec3(glm::length(part.pose[0]), glm::length(part.pose[1]),
                                   glm::length(part.pose[2]));
        const std::vector<Shape>& shapes = shapes_[DetailFor(size)];
        if (shape >= shapes.size()) continue;
        AppendShape(gathered, shapes[shape], part.pose, glm::mat4(1.0f),
                    part.hasMaterial ? part.color : kNoMaterialColor, !shapes[shape].closed, &foot);
    }
    into.mesh = UploadColored(gathered);
    into.version = batch.version();
    into.generation = engine::Resources::generation();
    into.transparent = transparent;
    ++batchBuilds_;
}

// Queues a flat dark disc on the floor under the object: its x and z come from the object, its
// height from the shadow's floor. It has no mesh, so Draw sends it through the sprite program.
void SceneRenderer::AddShadow(const engine::BlobShadow& shadow, const glm::mat4& view,
                              const glm::vec4& color) {
    const float strength = shadow.Strength();
    // A shadow that has faded out fully costs no draw call.
    if (strength <= 0) return;
    const glm::vec3 at = shadow.transform().position();
    const float radius = shadow.Radius();
    const glm::mat3 viewRotation(view);
    Blended item;
    item.order = -100;  // under everything else that blends
    item.texture = shadowTexture_;
    item.color = glm::vec4(glm::vec3(color), color.w * strength);
    const glm::vec3 center =
        glm::vec3(view * glm::vec4(at.x, shadow.floorHeight + kShadowLift, at.z, 1.0f));
    item.center = center;
    item.depth = center.z;
    // The axes lie along the world's x and z, turned into view space, so the disc stays flat
    // whatever the camera's angle. They are twice the radius long because the square's corners are
    // at 0.5.
    item.axisX = viewRotation * glm::vec3(2.0f * radius, 0.0f, 0.0f);
    item.axisY = viewRotation * glm::vec3(0.0f, 0.0f, 2.0f * radius);
    blended_.push_back(item);
}

void SceneRenderer::UseProgram(unsigned program) {
    if (state_.program == program) return;
    state_.program = program;
    glUseProgram(program);
}

void SceneRenderer::BindVertexArray(unsigned vertexArray) {
    if (state_.vertexArray == vertexArray) return;
    state_.vertexArray = vertexArray;
    glBindVertexArray(vertexArray);
}

void SceneRenderer::BindTexture(unsigned texture) {
    if (state_.texture == texture) return;
    state_.texture = texture;
    glBindTexture(GL_TEXTURE_2D, texture);
}

void SceneRenderer::SetCulling(bool on) {
    if (state_.culling == static_cast<int>(on)) return;
    state_.culling = on;
    if (on)
        glEnable(GL_CULL_FACE);
    else
        glDisable(GL_CULL_FACE);
}

void SceneRenderer::SetFrontFace(unsigned face) {
    if (state_.frontFace == static_cast<int>(face)) return;
    state_.frontFace = static_cast<int>(face);
    glFrontFace(face);
}

void SceneRenderer::DrawMesh(const Mesh& mesh, const glm::mat4& model, const glm::vec4& color) {
    const glm::mat3 linear(model);
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(linear));
    // A mirrored model turns its triangles over.
    SetFrontFace(glm::determinant(linear) < 0 ? GL_CCW : GL_CW);
    SetCulling(mesh.closed);
    glUniformMatrix4fv(meshModel_, 1, GL_FALSE, glm::value_ptr(model));
    glUniformMatrix3fv(meshNormalMatrix_, 1, GL_FALSE, glm::value_ptr(normalMatrix));
    if (color != state_.color) {
        state_.color = color;
        glUniform4fv(meshColor_, 1, glm::value_ptr(color));
    }
    BindVertexArray(mesh.vertexArray);
    glDrawElements(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr);
    ++drawCount_;
}

void SceneRenderer::UploadSprites() {
    spriteVertices_.clear();
    spriteFirst_.assign(blended_.size(), -1);
    for (std::size_t i = 0; i < blended_.size(); ++i) {
        const Blended& sprite = blended_[i];
        if (sprite.mesh) continue;
        spriteFirst_[i] = static_cast<int>(spriteVertices_.size() / 9);
        // Two triangles; (u, v) runs right and down over the picture.
        static constexpr float kCorners[6][2] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f},
                                                 {-0.5f, -0.5f}, {0.5f, 0.5f},  {-0.5f, 0.5f}};
        for (const auto& corner : kCorners) {
            const glm::vec3 p = sprite.center + sprite.axisX * corner[0] + sprite.axisY * corner[1];
            spriteVertices_.insert(
                spriteVertices_.end(),
                {p.x, p.y, p.z, corner[0] + 0.5f, 0.5f - corner[1], sprite.color.x, sprite.color.y,
                 sprite.color.z, sprite.color.w});
        }
    }
    if (spriteVertices_.empty()) return;
    glBindBuffer(GL_ARRAY_BUFFER, spriteBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(spriteVertices_.size() * sizeof(float)),
                 spriteVertices_.data(), GL_STREAM_DRAW);
}

std::size_t SceneRenderer::DrawSprites(std::size_t first) {
    const unsigned texture = blended_[first].texture;
    std::size_t end = first + 1;
    while (end < blended_.size() && !blended_[end].mesh && blended_[end].texture == texture)
        ++end;
    BindTexture(texture);
    glDrawArrays(GL_TRIANGLES, spriteFirst_[first], static_cast<GLsizei>((end - first) * 6));
    ++drawCount_;
    return end;
}

// Adds a blended item for each visible sprite, pop and particle, with its centre and axes in view
// space. Items whose picture cannot be loaded are left out.
void SceneRenderer::CollectSprites(const glm::mat4& view) {
    const glm::mat3 viewRotation(view);
    // A picture `height` tall at `world`, as wide as its proportions make it.
    auto add = [&](glm::vec3 world, glm::vec2 size, glm::vec4 color, unsigned texture, int order,
                   const engine::Transform* plane) {
        Blended sprite;
        sprite.order = order;
        sprite.color = color;
        sprite.texture = texture;
        const glm::vec3 center = glm::vec3(view * glm::vec4(world, 1.0f));
        // The sorting depth is taken before the bias; the bias only moves the picture in the depth
        // test.
        sprite.depth = center.z;
        sprite.center = center - glm::vec3(0.0f, 0.0f, kSpriteDepthBias);
        if (plane) {
            // The picture's face looks out along the object's forward axis, as a sign's does:
            // seen from in front, its right runs along the object's left.
            sprite.axisX = viewRotation * (-plane->right() * size.x);
            sprite.axisY = viewRotation * (plane->up() * size.y);
        } else {
            // The view's own x and y axes: without a plane the picture faces the camera squarely.
            sprite.axisX = {size.x, 0.0f, 0.0f};
            sprite.axisY = {0.0f, size.y, 0.0f};
        }
        blended_.push_back(sprite);
    };

    engine::World::Get().VisitComponents(false, [&](engine::Component& component) {
        if (!component.enabled()) return true;
        if (auto* sprite = dynamic_cast<engine::SpriteRenderer*>(&component)) {
            const SpriteTexture* texture = Sprite(sprite->sprite);
            if (!texture) return true;
            const engine::Transform& t = sprite->transform();
            const glm::vec3 scale = t.lossyScale();
            const float aspect =
                static_cast<float>(texture->width) / static_cast<float>(texture->height);
            // `size` is the height, and the width follows the picture: 128 by 64 pixels at size 1
            // are 2 wide and 1 tall, before the object's scale.
            add(t.position(), glm::vec2(sprite->size * aspect * scale.x, sprite->size * scale.y),
                sprite->color, texture->id, sprite->sortingOrder, &t);
        } else if (auto* pop = dynamic_cast<engine::SpritePop*>(&component)) {
            // A pop on a canvas belongs to the user interface, which draws it.
            if (!pop->visible() || pop->GetComponent<engine::RectTransform>()) return true;
            const SpriteTexture* texture = Sprite(pop->sprite);
            if (!texture) return true;
            const engine::Transform& t = pop->transform();
            // Only the scale along x is used, for both width and height, so a pop keeps its
            // proportions on an unevenly scaled object.
            const float size = pop->scale() * t.lossyScale().x;
            const float aspect =
                static_cast<float>(texture->width) / static_cast<float>(texture->height);
            add(t.position(), glm::vec2(size * aspect, size),
                glm::vec4(glm::vec3(pop->color), pop->alpha()), texture->id, 10, nullptr);
        } else if (auto* burst = dynamic_cast<engine::ParticleBurst*>(&component)) {
            // An empty sprite name means plain squares; a name that cannot be loaded hides the
            // burst.
            const SpriteTexture* texture = burst->sprite.empty() ? nullptr : Sprite(burst->sprite);
            if (!burst->sprite.empty() && !texture) return true;
            const unsigned id = texture ? texture->id : white_;
            for (const engine::ParticleBurst::Particle& particle : burst->particles()) {
                // Fades out over the last fifth of its life.
                const float left = burst->lifetime > 0 ? 1.0f - particle.age / burst->lifetime : 0;
                glm::vec4 color = particle.color;
                // With a lifetime of 2, a particle aged 1.6 has a fifth left and is still at full
                // strength; at 1.8 it is at half. A lifetime of 0 makes it invisible.
                color.w *= std::clamp(left * 5.0f, 0.0f, 1.0f);
                add(particle.position, glm::vec2(particle.size), color, id, 5, nullptr);
            }
        }
        return true;
    });
}

void SceneRenderer::Draw(glm::ivec2 size, glm::ivec2 offset, const Eye* eye) {
    drawCount_ = 0;
    glDepthMask(GL_TRUE);
    glDisable(GL_SCISSOR_TEST);
    if (offset != glm::ivec2(0)) {
        glClearColor(0.12f, 0.1f, 0.12f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glEnable(GL_SCISSOR_TEST);
        glScissor(offset.x, offset.y, size.x, size.y);
    }
    glViewport(offset.x, offset.y, size.x, size.y);

    engine::Camera* camera = eye ? nullptr : engine::Camera::main();
    // No camera: a warm paper colour rather than black.
    const glm::vec4 background = eye      ? eye->background
                                 : camera ? camera->backgroundColor
                                          : glm::vec4(0.96f, 0.94f, 0.9f, 1);
    glClearColor(background.x, background.y, background.z, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);  // the viewport keeps the drawing inside the frame
    if (!camera && !eye) return;

    const glm::mat4 view = eye ? eye->view : camera->ViewMatrix();
    projection_ = eye ? eye->projection : camera->ProjectionMatrix();
    viewProjection_ = projection_ * view;
    blended_.clear();
    solids_.clear();
    // Whatever drew before (the user interface) left its own state.
    state_ = GlState{};
    ++frame_;

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    UseProgram(meshProgram_);
    glVertexAttrib4f(2, 1.0f, 1.0f, 1.0f, 1.0f);
    glUniformMatrix4fv(meshViewProjection_, 1, GL_FALSE, glm::value_ptr(viewProjection_));
    const SceneLighting lighting = SceneLighting::Current();
    glUniform3fv(meshLight_, 1, glm::value_ptr(lighting.towardsLight));
    glUniform3fv(meshLightColor_, 1, glm::value_ptr(lighting.lightColor));
    glUniform3fv(meshSkyAmbient_, 1, glm::value_ptr(lighting.skyAmbient));
    glUniform3fv(meshFloorAmbient_, 1, glm::value_ptr(lighting.floorAmbient));

    // Solid meshes now; see-through ones and shadows wait to be sorted with the sprites. A
    // renderer under a batch is the batch's to draw.
    engine::World::Get().VisitComponents(false, [&](engine::Component& component) {
        if (!component.enabled()) return true;
        if (auto* batch = dynamic_cast<engine::MeshBatch*>(&component))
            DrawBatch(*batch, view);
        else if (auto* renderer = dynamic_cast<engine::MeshRenderer*>(&component)) {
            if (!engine::MeshBatch::Of(*renderer)) DrawRenderer(*renderer, view);
        } else if (auto* shadow = dynamic_cast<engine::BlobShadow*>(&component))
            AddShadow(*shadow, view, kShadowColor);
        return true;
    });
    // Batches gone or switched off since: their meshes go too.
    for (auto it = batches_.begin(); it != batches_.end();)
        if (it->second.seen != frame_) {
            DeleteMesh(it->second.mesh);
            it = batches_.erase(it);
        } else {
            ++it;
        }
    // Small things first: what they cover of the large ones (floors, walls) then fails the
    // depth test before it is shaded, which is most of the cost on a software renderer.
    std::stable_sort(solids_.begin(), solids_.end(),
                     [](const Solid& a, const Solid& b) { return a.size < b.size; });
    for (const Solid& solid : solids_)
        DrawMesh(*solid.mesh, solid.model, solid.color);

    CollectSprites(view);
    std::stable_sort(blended_.begin(), blended_.end(), [](const Blended& a, const Blended& b) {
        if (a.order != b.order) return a.order < b.order;
        return a.depth > b.depth;
    });

    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    UploadSprites();
    if (!spriteVertices_.empty()) {
        UseProgram(spriteProgram_);
        glActiveTexture(GL_TEXTURE0);
        glUniform1i(spriteTexture_, 0);
        glUniformMatrix4fv(spriteProjection_, 1, GL_FALSE, glm::value_ptr(projection_));
    }
    for (std::size_t i = 0; i < blended_.size();) {
        const Blended& item = blended_[i];
        if (item.mesh) {
            UseProgram(meshProgram_);
            DrawMesh(*item.mesh, item.model, item.color);
            ++i;
            continue;
        }
        // Pictures may face either way.
        UseProgram(spriteProgram_);
        SetCulling(false);
        BindVertexArray(spriteArray_);
        i = DrawSprites(i);
    }

    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
    glBindVertexArray(0);
    glUseProgram(0);
}

// Gives the cached picture, loading it on first use, or null for an empty path or a failed load.
const SceneRenderer::SpriteTexture* SceneRenderer::Sprite(const std::string& path) {
    if (path.empty()) return nullptr;
    auto found = sprites_.find(path);
    // A failure is stored as well, with id 0, so the disk is not asked again and the warning is
    // not repeated each frame.
    if (found == sprites_.end()) found = sprites_.emplace(path, LoadSprite(path)).first;
    return found->second.id ? &found->second : nullptr;
}

// Reads a PNG below the Sprites folder into a texture with mipmaps. When it cannot be read, the
// empty result has id 0, which Sprite turns into null.
SceneRenderer::SpriteTexture SceneRenderer::LoadSprite(const std::string& path) {
    const std::filesystem::path sprites = engine::Resources::AssetsRoot() / "Sprites";
    const std::filesystem::path file = engine::Resources::Inside(sprites, path + ".png");
    int width = 0, height = 0, channels = 0;
    // The 4 asks for RGBA whatever the file holds, as BleedIntoClear and Upload expect; `channels`
    // only receives the file's own number.
    unsigned char* pixels =
        file.empty() ? nullptr : stbi_load(file.string().c_str(), &width, &height, &channels, 4);
    if (!pixels) {
        engine::Log::Warning("sprite '{}': no picture at {}; it is not drawn", path,
                             (sprites / (path + ".png")).string());
        return {};
    }
    // Has to come before the upload, which makes the mipmaps from these pixels.
    BleedIntoClear(pixels, width, height);
    SpriteTexture texture{Upload(pixels, width, height, true), width, height};
    stbi_image_free(pixels);
    return texture;
}
