/*
 * Moves bodies as non-rotating point masses: no fixtures are created here, so Box2D integrates
 * motion but finds no contacts. Add creates a Box2D body and lists its owner, Remove undoes both,
 * and Step copies the fields and transforms in, integrates once and adds the differences back. A
 * non-null body_ marks membership, and bodyIndex_ is then the owner's slot in the shared list. The
 * Box2D world is built on first use and dropped on reset.
 */
#include "engine/physics/Physics2D.h"

#include <box2d/box2d.h>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/Statics.h"
#include "engine/core/World.h"
#include "engine/data/TypeRegistry.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {
namespace {

// Lengths, velocities, accelerations and forces all scale by this one factor, while masses and
// times do not: gravity of -9.81 units becomes -0.981 m per second squared.
constexpr float kScale = Physics2D::metresPerUnit;
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;
const glm::vec2 kDefaultGravity{0.0f, -9.81f};

b2Vec2 ToWorld(glm::vec2 units) {
    return b2Vec2(units.x * kScale, units.y * kScale);
}

glm::vec2 ToUnits(b2Vec2 metres) {
    return glm::vec2(metres.x / kScale, metres.y / kScale);
}

struct State {
    std::unique_ptr<b2World> world;
    std::vector<Rigidbody2D*> bodies;  // in the order they joined (order of removal aside)
    glm::vec2 gravity = kDefaultGravity;

    // Builds the world with the gravity stored by then, so a SetGravity call made before any body
    // joins still counts.
    b2World& Box2D() {
        if (!world) {
            world = std::make_unique<b2World>(ToWorld(gravity));
            world->SetAllowSleeping(false);
        }
        return *world;
    }
};

// Never destroyed: bodies that outlive static destruction can still leave it.
State& TheState() {
    static State* state = new State();
    return *state;
}

// With no fixtures to derive mass from, it has to be set by hand; zero inertia suits bodies whose
// rotation is fixed.
void SetMass(b2Body& body, float mass) {
    b2MassData data;  // b2Vec2 leaves itself uninitialised, even under {}
    data.mass = mass;
    data.center.SetZero();
    data.I = 0;
    body.SetMassData(&data);
}

// What Install puts into the world's fixed step: the 2D step, then the step it found.
struct ChainedStep {
    std::function<void(float)> next;
    void operator()(float dt) const {
        Physics2D::Step(dt);
        if (next) next(dt);
    }
};

}  // namespace

glm::vec2 Physics2D::gravity() {
    return TheState().gravity;
}

void Physics2D::SetGravity(glm::vec2 gravity) {
    State& state = TheState();
    state.gravity = gravity;
    if (state.world) state.world->SetGravity(ToWorld(gravity));
}

void Physics2D::Add(Rigidbody2D& body) {
    if (body.body_) return;
    State& state = TheState();
    b2BodyDef definition;
    definition.type = b2_dynamicBody;
    definition.fixedRotation = true;
    definition.allowSleep = false;
    const glm::vec3 position = body.transform().position();
    definition.position = ToWorld(glm::vec2(position));
    body.body_ = state.Box2D().CreateBody(&definition);
    SetMass(*body.body_, body.EffectiveMass());
    // Must be read before the push, while the size still equals the new slot.
    body.bodyIndex_ = state.bodies.size();
    state.bodies.push_back(&body);
}

void Physics2D::Remove(Rigidbody2D& body) {
    if (!body.body_) return;
    State& state = TheState();
    state.Box2D().DestroyBody(body.body_);
    body.body_ = nullptr;
    // Fills the gap with the last body, so removal takes constant time but changes the order. With
    // four bodies, removing slot 1 moves slot 3 there; removing the last one just assigns it to
    // itself.
    Rigidbody2D* last = state.bodies.back();
    state.bodies[body.bodyIndex_] = last;
    last->bodyIndex_ = body.bodyIndex_;
    state.bodies.pop_back();
}

void Physics2D::Step(float dt) {
    State& state = TheState();
    if (state.bodies.empty()) return;
    // Where each body stood and how fast it went, in metres, as handed to Box2D: the
    // results go back as changes, so a body that did not move is not nudged by rounding.
    struct Before {
        b2Vec2 position;
        b2Vec2 velocity;
    };
    std::vector<Before> before;
    before.reserve(state.bodies.size());
    for (Rigidbody2D* body : state.bodies) {
        b2Body& b = *body->body_;
        b.SetTransform(ToWorld(glm::vec2(body->transform().position())), 0.0f);
        b.SetLinearVelocity(ToWorld(body->velocity));
        b.SetGravityScale(body->gravityScale);
        b.SetLinearDamping(body->linearDrag > 0 ? body->linearDrag : 0.0f);
        if (b.GetMass() != body->EffectiveMass()) SetMass(b, body->EffectiveMass());
        // A force of 10 on a Box2D mass of 2 goes in as 1, gives 0.5 m per second squared, and
        // comes back as 5 units per second squared.
        if (body->pendingForce_ != glm::vec2(0.0f))
            b.ApplyForceToCenter(ToWorld(body->pendingForce_), true);
        // Read back from Box2D after the setters, so both sides of the later subtraction have had
        // the same rounding.
        before.push_back({b.GetPosition(), b.GetLinearVelocity()});
    }
    state.Box2D().Step(dt, kVelocityIterations, kPositionIterations);
    for (std::size_t i = 0; i < state.bodies.size(); ++i) {
        Rigidbody2D& body = *state.bodies[i];
        const b2Body& b = *body.body_;
        const glm::vec2 moved = ToUnits(b.GetPosition() - before[i].position);
        // An unmoved body's transform is not written at all; a moved one keeps its z, since the
        // change added there is zero.
        if (moved != glm::vec2(0.0f)) {
            Transform& transform = body.transform();
            transform.SetPosition(transform.position() + glm::vec3(moved, 0.0f));
        }
        body.velocity += ToUnits(b.GetLinearVelocity() - before[i].velocity);
        // A force acts for one step only; callers must add it again to sustain it.
        body.pendingForce_ = glm::vec2(0.0f);
    }
}

std::size_t Physics2D::bodyCount() {
    return TheState().bodies.size();
}

void Physics2D::Clear() {
    State& state = TheState();
    // Cleared before the world frees the bodies, so a later Remove returns at once and a later Add
    // can join again.
    for (Rigidbody2D* body : state.bodies)
        body->body_ = nullptr;
    state.bodies.clear();
    state.world.reset();  // takes its bodies with it
    state.gravity = kDefaultGravity;
}

void Physics2D::Install() {
    std::function<void(float)>& step = World::Get().physicsStep;
    // Wraps only when the outermost step is not already ours, or a second call would run the 2D
    // step twice per frame step. If the step has since been replaced, it is wrapped again, while
    // the reset hook below stays registered once.
    if (!step.target<ChainedStep>()) step = ChainedStep{std::move(step)};
    static bool resetRegistered = false;
    if (resetRegistered) return;
    resetRegistered = true;
    Statics::OnReset([] { Clear(); });
}

void RegisterPhysics2D() {
    TypeRegistry::RegisterEnum<ForceMode2D>(
        "ForceMode2D", {{"Force", ForceMode2D::Force}, {"Impulse", ForceMode2D::Impulse}});
    TypeRegistry::RegisterComponent<Rigidbody2D>("Rigidbody2D")
        .Field("gravityScale", &Rigidbody2D::gravityScale)
        .Field("mass", &Rigidbody2D::mass)
        .Field("linearDrag", &Rigidbody2D::linearDrag)
        .Field("velocity", &Rigidbody2D::velocity);
}

}  // namespace engine
