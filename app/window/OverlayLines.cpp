#include "app/window/OverlayLines.h"

#include <glm/gtc/type_ptr.hpp>

#include <numbers>

#include "app/window/GlApi.h"
#include "app/window/ShaderProgram.h"

namespace {

constexpr const char* kVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProjection;
out vec4 vColor;
void main() {
    vColor = aColor;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

constexpr const char* kFragment = R"(
precision mediump float;
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

constexpr int kCircleSegments = 32;

}  // namespace

OverlayLines::OverlayLines() {
    program_ = ShaderProgram::Link(kVertex, kFragment);
    viewProjection_ = glGetUniformLocation(program_, "uViewProjection");
    glGenVertexArrays(1, &array_);
    glGenBuffers(1, &buffer_);
    glBindVertexArray(array_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, color)));
    glBindVertexArray(0);
}

OverlayLines::~OverlayLines() {
    glDeleteBuffers(1, &buffer_);
    glDeleteVertexArrays(1, &array_);
    glDeleteProgram(program_);
}

void OverlayLines::Clear() {
    vertices_.clear();
}

void OverlayLines::AddLine(glm::vec3 from, glm::vec3 to, glm::vec4 color) {
    vertices_.push_back({from, color});
    vertices_.push_back({to, color});
}

void OverlayLines::AddMarker(glm::vec3 at, float size, glm::vec4 color) {
    const float half = size / 2;
    for (int axis = 0; axis < 3; ++axis) {
        glm::vec3 offset(0.0f);
        offset[axis] = half;
        AddLine(at - offset, at + offset, color);
    }
    AddWireBox(at, glm::vec3(size * 0.6f), color);
}

void OverlayLines::AddWireBox(glm::vec3 center, glm::vec3 size, glm::vec4 color,
                              glm::mat3 rotation) {
    const glm::vec3 half = size / 2.0f;
    auto corner = [&](int i) {
        const glm::vec3 sign((i & 1) ? 1 : -1, (i & 2) ? 1 : -1, (i & 4) ? 1 : -1);
        return center + rotation * (sign * half);
    };
    // Corners differing in one bit share an edge.
    for (int i = 0; i < 8; ++i)
        for (int bit = 1; bit < 8; bit <<= 1)
            if (!(i & bit)) AddLine(corner(i), corner(i | bit), color);
}

void OverlayLines::AddWireSphere(glm::vec3 center, float radius, glm::vec4 color) {
    const float step = 2 * std::numbers::pi_v<float> / kCircleSegments;
    for (int plane = 0; plane < 3; ++plane) {
        auto at = [&](int i) {
            const float a = step * static_cast<float>(i);
            glm::vec3 offset(0.0f);
            offset[plane] = radius * std::cos(a);
            offset[(plane + 1) % 3] = radius * std::sin(a);
            return center + offset;
        };
        for (int i = 0; i < kCircleSegments; ++i)
            AddLine(at(i), at(i + 1), color);
    }
}

void OverlayLines::Draw(const glm::mat4& viewProjection, glm::ivec2 size, glm::ivec2 offset) {
    if (vertices_.empty()) return;
    glViewport(offset.x, offset.y, size.x, size.y);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(program_);
    glUniformMatrix4fv(viewProjection_, 1, GL_FALSE, glm::value_ptr(viewProjection));
    glBindVertexArray(array_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)),
                 vertices_.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(vertices_.size()));
    glBindVertexArray(0);
    glUseProgram(0);
    glDisable(GL_BLEND);
}
