#pragma once
// A one-shot burst of particles (the confetti of a won level, for one). Play() throws
// `count` particles out of the object's position, each in a random direction within
// `spread` degrees of the object's up axis, at `speed`; gravity pulls them down (world -y)
// and each dies when it is `lifetime` seconds old. Time is scaled game time. The component
// only simulates: a front end draws particles() as sprites (or as coloured squares when
// `sprite` is empty).
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

class ParticleBurst : public Component {
  public:
    struct Particle {
        glm::vec3 position{0.0f};
        glm::vec3 velocity{0.0f};
        glm::vec4 color{1.0f};
        float size = 0;
        float age = 0;  // seconds since it was thrown
    };

    int count = 30;
    float lifetime = 1.5f;          // seconds
    float speed = 5;                // world units a second, at the throw
    float spread = 45;              // degrees away from the up axis, at most
    float gravity = 9.81f;          // world units a second squared, downwards
    std::vector<glm::vec4> colors;  // each particle takes one at random; none: white
    std::string sprite;             // path under assets/Sprites; empty: coloured squares
    float size = 0.2f;              // world units

    // Throws a new burst; particles of an earlier one still flying go on.
    void Play();

    const std::vector<Particle>& particles() const { return particles_; }
    bool isPlaying() const { return !particles_.empty(); }

    void Update() override;
    // A switched-off burst shows nothing: its particles are gone.
    void OnDisable() override;

  private:
    glm::vec3 RandomDirection() const;

    std::vector<Particle> particles_;
};

}  // namespace engine
