#include "engine/render/ParticleBurst.h"

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace engine {

// Uniform over the cap of directions within `spread` of the up axis: the cosine of the angle
// from the axis is drawn evenly between cos(spread) and 1, the turn around the axis evenly
// over a full circle.
glm::vec3 ParticleBurst::RandomDirection() const {
    const glm::vec3 axis = glm::normalize(transform().up());
    // Two unit vectors square to the axis and to each other.
    const glm::vec3 helper = std::abs(axis.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
    const glm::vec3 side = glm::normalize(glm::cross(helper, axis));
    const glm::vec3 other = glm::cross(axis, side);

    const float maxAngle = glm::radians(std::clamp(spread, 0.0f, 180.0f));
    const float cosAngle = Random::Range(std::cos(maxAngle), 1.0f);
    const float sinAngle = std::sqrt(std::max(0.0f, 1.0f - cosAngle * cosAngle));
    const float turn = Random::Range(0.0f, 2.0f * std::numbers::pi_v<float>);
    return axis * cosAngle + (side * std::cos(turn) + other * std::sin(turn)) * sinAngle;
}

void ParticleBurst::Play() {
    const glm::vec3 origin = transform().position();
    for (int i = 0; i < count; ++i) {
        Particle particle;
        particle.position = origin;
        particle.velocity = RandomDirection() * speed;
        if (!colors.empty())
            particle.color =
                colors[static_cast<std::size_t>(Random::Range(0, static_cast<int>(colors.size())))];
        particle.size = size;
        particles_.push_back(particle);
    }
}

void ParticleBurst::Update() {
    const float delta = Time::deltaTime();
    for (Particle& particle : particles_) {
        particle.age += delta;
        particle.velocity.y -= gravity * delta;
        particle.position += particle.velocity * delta;
    }
    std::erase_if(particles_,
                  [this](const Particle& particle) { return particle.age >= lifetime; });
}

void ParticleBurst::OnDisable() {
    particles_.clear();
}

}  // namespace engine
