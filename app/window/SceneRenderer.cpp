#include "app/window/SceneRenderer.h"

#include "app/window/GlApi.h"

#include <stb_image.h>

#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <numbers>
#include <stdexcept>

#include "app/window/SceneLighting.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/data/Resources.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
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
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform mat3 uNormalMatrix;
out vec3 vNormal;
void main() {
    vNormal = uNormalMatrix * aNormal;
    gl_Position = uViewProjection * (uModel * vec4(aPosition, 1.0));
}
)";

// Half-Lambert light from one soft direction, over a sky-to-floor ambient: shapes read
// clearly and no side falls into black.
constexpr const char* kMeshFragment = R"(
precision highp float;
in vec3 vNormal;
uniform vec4 uColor;
uniform vec3 uLight;
uniform vec3 uLightColor;
uniform vec3 uSkyAmbient;
uniform vec3 uFloorAmbient;
out vec4 fragColor;
void main() {
    vec3 n = normalize(gl_FrontFacing ? vNormal : -vNormal);
    float wrap = dot(n, uLight) * 0.5 + 0.5;
    vec3 ambient = mix(uFloorAmbient, uSkyAmbient, n.y * 0.5 + 0.5);
    vec3 lit = uColor.rgb * (ambient + uLightColor * wrap * wrap);
    fragColor = vec4(min(lit, vec3(1.0)), uColor.a);
}
)";

constexpr const char* kSpriteVertex = R"(
layout(location = 0) in vec2 aCorner;
uniform mat4 uProjection;
uniform vec3 uCenter;
uniform vec3 uAxisX;
uniform vec3 uAxisY;
out vec2 vUv;
void main() {
    vec3 p = uCenter + uAxisX * aCorner.x + uAxisY * aCorner.y;
    vUv = vec2(aCorner.x + 0.5, 0.5 - aCorner.y);
    gl_Position = uProjection * vec4(p, 1.0);
}
)";

constexpr const char* kSpriteFragment = R"(
precision highp float;
in vec2 vUv;
uniform sampler2D uTexture;
uniform vec4 uColor;
out vec4 fragColor;
void main() {
    vec4 texel = texture(uTexture, vUv) * uColor;
    if (texel.a < 0.004) discard;
    fragColor = texel;
}
)";

// Sprites are drawn this much nearer the camera than where they stand, so that a label
// floating just over a head is not cut by it.
constexpr float kSpriteDepthBias = 0.35f;

unsigned Compile(GLenum stage, const char* body) {
    const GLuint shader = glCreateShader(stage);
    const char* sources[] = {kGlslVersionLine, body};
    glShaderSource(shader, 2, sources, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        glDeleteShader(shader);
        throw std::runtime_error(std::string("a shader does not compile: ") + log);
    }
    return shader;
}

unsigned Link(const char* vertex, const char* fragment) {
    const GLuint program = glCreateProgram();
    const GLuint vs = Compile(GL_VERTEX_SHADER, vertex);
    const GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment);
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        glDeleteProgram(program);
        throw std::runtime_error(std::string("a shader program does not link: ") + log);
    }
    return program;
}

// Position and normal of each vertex, six floats.
struct MeshData {
    std::vector<float> vertices;
    std::vector<std::uint32_t> indices;

    std::uint32_t Vertex(glm::vec3 position, glm::vec3 normal) {
        vertices.insert(vertices.end(),
                        {position.x, position.y, position.z, normal.x, normal.y, normal.z});
        return static_cast<std::uint32_t>(vertices.size() / 6 - 1);
    }
    // A unit square around `center` facing `normal`; cross(u, v) is the normal. Triangles
    // wind counter-clockwise about their outward normal.
    void Face(glm::vec3 center, glm::vec3 normal, glm::vec3 u, glm::vec3 v) {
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

// A hemisphere's outline from its equator (0) to its pole (1 up, -1 down), around centre y.
void Hemisphere(std::vector<MeshData::Outline>& outline, float centerY, bool upper, int steps) {
    for (int i = 0; i <= steps; ++i) {
        const float t = static_cast<float>(upper ? i : steps - i) / static_cast<float>(steps);
        const float angle = t * std::numbers::pi_v<float> * 0.5f * (upper ? 1.0f : -1.0f);
        outline.push_back({0.5f * std::cos(angle),
                           centerY + 0.5f * std::sin(angle),
                           {std::cos(angle), std::sin(angle)}});
    }
}

// Spreads the colour of each picture's edge into the clear pixels around it, so that
// filtering and mipmaps blend towards the edge's colour rather than towards black.
void BleedIntoClear(unsigned char* pixels, int width, int height) {
    std::vector<unsigned char> known(static_cast<std::size_t>(width * height));
    for (int i = 0; i < width * height; ++i)
        known[i] = pixels[i * 4 + 3] > 0;
    for (int pass = 0; pass < 4; ++pass) {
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
                for (int c = 0; c < 3; ++c)
                    pixels[i * 4 + c] = static_cast<unsigned char>(sum[c] / count);
                next[i] = 1;
            }
        known.swap(next);
    }
}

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
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    }
    return texture;
}

}  // namespace

SceneRenderer::SceneRenderer() {
    meshProgram_ = Link(kMeshVertex, kMeshFragment);
    meshModel_ = glGetUniformLocation(meshProgram_, "uModel");
    meshViewProjection_ = glGetUniformLocation(meshProgram_, "uViewProjection");
    meshNormalMatrix_ = glGetUniformLocation(meshProgram_, "uNormalMatrix");
    meshColor_ = glGetUniformLocation(meshProgram_, "uColor");
    meshLight_ = glGetUniformLocation(meshProgram_, "uLight");
    meshLightColor_ = glGetUniformLocation(meshProgram_, "uLightColor");
    meshSkyAmbient_ = glGetUniformLocation(meshProgram_, "uSkyAmbient");
    meshFloorAmbient_ = glGetUniformLocation(meshProgram_, "uFloorAmbient");

    spriteProgram_ = Link(kSpriteVertex, kSpriteFragment);
    spriteProjection_ = glGetUniformLocation(spriteProgram_, "uProjection");
    spriteCenter_ = glGetUniformLocation(spriteProgram_, "uCenter");
    spriteAxisX_ = glGetUniformLocation(spriteProgram_, "uAxisX");
    spriteAxisY_ = glGetUniformLocation(spriteProgram_, "uAxisY");
    spriteColor_ = glGetUniformLocation(spriteProgram_, "uColor");
    spriteTexture_ = glGetUniformLocation(spriteProgram_, "uTexture");

    BuildMeshes();

    const float corners[] = {-0.5f, -0.5f, 0.5f, -0.5f, 0.5f,  0.5f,
                             -0.5f, -0.5f, 0.5f, 0.5f,  -0.5f, 0.5f};
    glGenVertexArrays(1, &spriteArray_);
    glBindVertexArray(spriteArray_);
    glGenBuffers(1, &spriteBuffer_);
    glBindBuffer(GL_ARRAY_BUFFER, spriteBuffer_);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
    glBindVertexArray(0);

    const unsigned char pixel[] = {255, 255, 255, 255};
    white_ = Upload(pixel, 1, 1, false);
}

SceneRenderer::~SceneRenderer() {
    for (const Mesh& mesh : meshes_) {
        glDeleteVertexArrays(1, &mesh.vertexArray);
        glDeleteBuffers(1, &mesh.vertexBuffer);
        glDeleteBuffers(1, &mesh.indexBuffer);
    }
    for (const auto& [path, texture] : sprites_)
        if (texture.id) glDeleteTextures(1, &texture.id);
    glDeleteTextures(1, &white_);
    glDeleteVertexArrays(1, &spriteArray_);
    glDeleteBuffers(1, &spriteBuffer_);
    glDeleteProgram(meshProgram_);
    glDeleteProgram(spriteProgram_);
}

// Every primitive is one unit across: a box of side 1, a sphere of diameter 1, a capsule
// and a cylinder of radius 0.5 and height 2 along y, a plane of 1 x 1 facing up and a quad
// of 1 x 1 facing -z (towards a camera in front of it). All centred on the origin.
void SceneRenderer::BuildMeshes() {
    using engine::PrimitiveMesh;
    meshes_.resize(6);
    const glm::vec3 x{1, 0, 0}, y{0, 1, 0}, z{0, 0, 1};
    constexpr int kSegments = 40;

    MeshData box;
    box.Face(x * 0.5f, x, y, z);
    box.Face(-x * 0.5f, -x, z, y);
    box.Face(y * 0.5f, y, z, x);
    box.Face(-y * 0.5f, -y, x, z);
    box.Face(z * 0.5f, z, x, y);
    box.Face(-z * 0.5f, -z, y, x);
    meshes_[static_cast<int>(PrimitiveMesh::Box)] = MakeMesh(box.vertices, box.indices, true);

    MeshData sphere;
    std::vector<MeshData::Outline> round;
    Hemisphere(round, 0.0f, false, 12);
    round.pop_back();  // the equator once
    Hemisphere(round, 0.0f, true, 12);
    sphere.Lathe(round, kSegments);
    meshes_[static_cast<int>(PrimitiveMesh::Sphere)] =
        MakeMesh(sphere.vertices, sphere.indices, true);

    MeshData capsule;
    std::vector<MeshData::Outline> pill;
    Hemisphere(pill, -0.5f, false, 10);
    Hemisphere(pill, 0.5f, true, 10);
    capsule.Lathe(pill, kSegments);
    meshes_[static_cast<int>(PrimitiveMesh::Capsule)] =
        MakeMesh(capsule.vertices, capsule.indices, true);

    MeshData cylinder;
    cylinder.Lathe({{0.0f, -1.0f, {0, -1}},
                    {0.5f, -1.0f, {0, -1}},
                    {0.5f, -1.0f, {1, 0}},
                    {0.5f, 1.0f, {1, 0}},
                    {0.5f, 1.0f, {0, 1}},
                    {0.0f, 1.0f, {0, 1}}},
                   kSegments);
    meshes_[static_cast<int>(PrimitiveMesh::Cylinder)] =
        MakeMesh(cylinder.vertices, cylinder.indices, true);

    MeshData plane;
    plane.Face({0, 0, 0}, y, z, x);
    meshes_[static_cast<int>(PrimitiveMesh::Plane)] =
        MakeMesh(plane.vertices, plane.indices, false);

    MeshData quad;
    quad.Face({0, 0, 0}, -z, y, x);
    meshes_[static_cast<int>(PrimitiveMesh::Quad)] = MakeMesh(quad.vertices, quad.indices, false);
}

SceneRenderer::Mesh SceneRenderer::MakeMesh(const std::vector<float>& vertices,
                                            const std::vector<std::uint32_t>& indices,
                                            bool closed) {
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
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float),
                          reinterpret_cast<const void*>(3 * sizeof(float)));
    glBindVertexArray(0);
    return mesh;
}

// The pose of the nearest Animator above (or on) the object, about that object's origin:
// a happy hop with a squash on landing, or a slow sad breath with a slump forward.
glm::mat4 SceneRenderer::PoseOf(const engine::Transform& transform) {
    for (const engine::Transform* t = &transform; t; t = t->parent()) {
        const auto* animator = t->gameObject().GetComponent<engine::Animator>();
        if (!animator || !animator->isActiveAndEnabled()) continue;
        const std::string& state = animator->currentState();
        const float time = animator->stateTime();
        constexpr float tau = 2.0f * std::numbers::pi_v<float>;
        glm::mat4 local(1.0f);
        if (state == "Bounce") {
            const float phase = std::fmod(time * 1.6f, 1.0f);
            const float hop = std::sin(phase * std::numbers::pi_v<float>);
            const float squash = 1.0f - 0.08f * std::pow(1.0f - hop, 6.0f);
            local = glm::translate(local, {0.0f, 0.12f * hop, 0.0f});
            local = glm::scale(local, {2.0f - squash, squash, 2.0f - squash});
        } else if (state == "Droop") {
            const float breath = std::sin(time * tau * 0.45f);
            local = glm::rotate(local, glm::radians(6.0f), {1.0f, 0.0f, 0.0f});
            local = glm::scale(local, {1.0f, 0.97f + 0.025f * breath, 1.0f});
        } else {
            return glm::mat4(1.0f);
        }
        const glm::mat4 pivot = t->localToWorldMatrix();
        return pivot * local * glm::inverse(pivot);
    }
    return glm::mat4(1.0f);
}

void SceneRenderer::DrawMesh(const Mesh& mesh, const glm::mat4& model, const glm::vec4& color) {
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(model)));
    // A mirrored model turns its triangles over.
    glFrontFace(glm::determinant(glm::mat3(model)) < 0 ? GL_CCW : GL_CW);
    if (mesh.closed)
        glEnable(GL_CULL_FACE);
    else
        glDisable(GL_CULL_FACE);
    glUniformMatrix4fv(meshModel_, 1, GL_FALSE, glm::value_ptr(model));
    glUniformMatrix3fv(meshNormalMatrix_, 1, GL_FALSE, glm::value_ptr(normalMatrix));
    glUniform4fv(meshColor_, 1, glm::value_ptr(color));
    glBindVertexArray(mesh.vertexArray);
    glDrawElements(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr);
    ++drawCount_;
}

void SceneRenderer::DrawSprite(const Blended& sprite) {
    glUniform3fv(spriteCenter_, 1, glm::value_ptr(sprite.center));
    glUniform3fv(spriteAxisX_, 1, glm::value_ptr(sprite.axisX));
    glUniform3fv(spriteAxisY_, 1, glm::value_ptr(sprite.axisY));
    glUniform4fv(spriteColor_, 1, glm::value_ptr(sprite.color));
    glBindTexture(GL_TEXTURE_2D, sprite.texture);
    glDrawArrays(GL_TRIANGLES, 0, 6);
    ++drawCount_;
}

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
        sprite.depth = center.z;
        sprite.center = center - glm::vec3(0.0f, 0.0f, kSpriteDepthBias);
        if (plane) {
            // The picture's face looks out along the object's forward axis, as a sign's does:
            // seen from in front, its right runs along the object's left.
            sprite.axisX = viewRotation * (-plane->right() * size.x);
            sprite.axisY = viewRotation * (plane->up() * size.y);
        } else {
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
            const glm::vec3 world = glm::vec3(PoseOf(t) * glm::vec4(t.position(), 1.0f));
            add(world, glm::vec2(sprite->size * aspect * scale.x, sprite->size * scale.y),
                sprite->color, texture->id, sprite->sortingOrder, &t);
        } else if (auto* pop = dynamic_cast<engine::SpritePop*>(&component)) {
            // A pop on a canvas belongs to the user interface, which draws it.
            if (!pop->visible() || pop->GetComponent<engine::RectTransform>()) return true;
            const SpriteTexture* texture = Sprite(pop->sprite);
            if (!texture) return true;
            const engine::Transform& t = pop->transform();
            const float size = pop->scale() * t.lossyScale().x;
            const float aspect =
                static_cast<float>(texture->width) / static_cast<float>(texture->height);
            add(t.position(), glm::vec2(size * aspect, size),
                glm::vec4(glm::vec3(pop->color), pop->alpha()), texture->id, 10, nullptr);
        } else if (auto* burst = dynamic_cast<engine::ParticleBurst*>(&component)) {
            const SpriteTexture* texture = burst->sprite.empty() ? nullptr : Sprite(burst->sprite);
            if (!burst->sprite.empty() && !texture) return true;
            const unsigned id = texture ? texture->id : white_;
            for (const engine::ParticleBurst::Particle& particle : burst->particles()) {
                // Fades out over the last fifth of its life.
                const float left = burst->lifetime > 0 ? 1.0f - particle.age / burst->lifetime : 0;
                glm::vec4 color = particle.color;
                color.w *= std::clamp(left * 5.0f, 0.0f, 1.0f);
                add(particle.position, glm::vec2(particle.size), color, id, 5, nullptr);
            }
        }
        return true;
    });
}

void SceneRenderer::Draw(glm::ivec2 size, glm::ivec2 offset) {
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

    engine::Camera* camera = engine::Camera::main();
    // No camera: a warm paper colour rather than black.
    const glm::vec4 background =
        camera ? camera->backgroundColor : glm::vec4(0.96f, 0.94f, 0.9f, 1);
    glClearColor(background.x, background.y, background.z, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);  // the viewport keeps the drawing inside the frame
    if (!camera) return;

    const glm::mat4 view = camera->ViewMatrix();
    projection_ = camera->ProjectionMatrix();
    viewProjection_ = projection_ * view;
    blended_.clear();

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    glUseProgram(meshProgram_);
    glUniformMatrix4fv(meshViewProjection_, 1, GL_FALSE, glm::value_ptr(viewProjection_));
    const SceneLighting lighting = SceneLighting::Current();
    glUniform3fv(meshLight_, 1, glm::value_ptr(lighting.towardsLight));
    glUniform3fv(meshLightColor_, 1, glm::value_ptr(lighting.lightColor));
    glUniform3fv(meshSkyAmbient_, 1, glm::value_ptr(lighting.skyAmbient));
    glUniform3fv(meshFloorAmbient_, 1, glm::value_ptr(lighting.floorAmbient));

    // Solid meshes now; see-through ones wait to be sorted with the sprites.
    engine::World::Get().VisitComponents(false, [&](engine::Component& component) {
        auto* renderer = dynamic_cast<engine::MeshRenderer*>(&component);
        if (!renderer || !renderer->enabled()) return true;
        const engine::Material* material = nullptr;
        for (const engine::Material* slot : renderer->drawnMaterials())
            if (slot) {
                material = slot;
                break;
            }
        const glm::vec4 color = material ? material->color : glm::vec4(0.8f, 0.8f, 0.8f, 1.0f);
        const engine::Transform& t = renderer->transform();
        const glm::mat4 model = PoseOf(t) * t.localToWorldMatrix();
        const int index = static_cast<int>(renderer->mesh);
        if (index < 0 || index >= static_cast<int>(meshes_.size())) return true;
        if (material && material->transparent) {
            Blended item;
            item.mesh = index;
            item.model = model;
            item.color = color;
            item.depth = (view * model[3]).z;
            blended_.push_back(item);
        } else {
            DrawMesh(meshes_[index], model, color);
        }
        return true;
    });

    CollectSprites(view);
    std::stable_sort(blended_.begin(), blended_.end(), [](const Blended& a, const Blended& b) {
        if (a.order != b.order) return a.order < b.order;
        return a.depth > b.depth;
    });

    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    unsigned program = 0;
    for (const Blended& item : blended_) {
        const unsigned wanted = item.mesh >= 0 ? meshProgram_ : spriteProgram_;
        if (wanted != program) {
            program = wanted;
            glUseProgram(program);
            if (program == spriteProgram_) {
                glDisable(GL_CULL_FACE);
                glActiveTexture(GL_TEXTURE0);
                glUniform1i(spriteTexture_, 0);
                glUniformMatrix4fv(spriteProjection_, 1, GL_FALSE, glm::value_ptr(projection_));
                glBindVertexArray(spriteArray_);
            }
        }
        if (item.mesh >= 0)
            DrawMesh(meshes_[item.mesh], item.model, item.color);
        else
            DrawSprite(item);
    }

    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
    glBindVertexArray(0);
    glUseProgram(0);
}

const SceneRenderer::SpriteTexture* SceneRenderer::Sprite(const std::string& path) {
    if (path.empty()) return nullptr;
    auto found = sprites_.find(path);
    if (found == sprites_.end()) found = sprites_.emplace(path, LoadSprite(path)).first;
    return found->second.id ? &found->second : nullptr;
}

SceneRenderer::SpriteTexture SceneRenderer::LoadSprite(const std::string& path) {
    const std::filesystem::path sprites = engine::Resources::AssetsRoot() / "Sprites";
    const std::filesystem::path file = engine::Resources::Inside(sprites, path + ".png");
    int width = 0, height = 0, channels = 0;
    unsigned char* pixels =
        file.empty() ? nullptr : stbi_load(file.string().c_str(), &width, &height, &channels, 4);
    if (!pixels) {
        engine::Log::Warning("sprite '{}': no picture at {}; it is not drawn", path,
                             (sprites / (path + ".png")).string());
        return {};
    }
    BleedIntoClear(pixels, width, height);
    SpriteTexture texture{Upload(pixels, width, height, true), width, height};
    stbi_image_free(pixels);
    return texture;
}
