/*
 * Derives world position, rotation and scale by combining local values up the parent chain, and
 * converts world values back into local ones. The world setters work in the parent's space and end
 * in the local setters, whose Touch() takes a fresh stamp and lists the transform as changed.
 * Matrices are cached against that stamp, so a move of an ancestor invalidates its descendants
 * without visiting them. SetParent() leaves the relinking to World, which may run component
 * callbacks.
 */
#include "engine/core/Transform.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/euler_angles.hpp>

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace engine {
namespace {

float Wrap360(float degrees) {
    float wrapped = std::fmod(degrees, 360.0f);
    if (wrapped < 0) wrapped += 360.0f;
    // A tiny negative angle would otherwise read as almost a full turn: -0.0001 becomes 359.9999
    // above, then 0 here.
    if (wrapped >= 359.9995f) wrapped = 0;
    return wrapped;
}

}  // namespace

Transform::~Transform() {
    if (!inChanged()) return;
    // Removal in constant time: the last entry takes this one's place and learns its new index, so
    // the list's order is not stable.
    Transform* last = changed_.back();
    changed_[changedAt_] = last;
    last->changedAt_ = changedAt_;
    changed_.pop_back();
}

void Transform::ClearChanged() {
    // Each index must be reset along with the list, or Touch() would take the transform as still
    // listed and never add it again.
    for (Transform* transform : changed_)
        transform->changedAt_ = kNotChanged;
    changed_.clear();
}

glm::quat Transform::FromEulerDegrees(glm::vec3 degrees) {
    const glm::vec3 r = glm::radians(degrees);
    return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
           glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

glm::vec3 Transform::ToEulerDegrees(glm::quat rotation) {
    float y = 0, x = 0, z = 0;
    glm::extractEulerAngleYXZ(glm::mat4_cast(glm::normalize(rotation)), y, x, z);
    return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}

glm::vec3 Transform::localEulerAngles() const {
    return ToEulerDegrees(localRotation_);
}
void Transform::SetLocalEulerAngles(glm::vec3 degrees) {
    SetLocalRotation(FromEulerDegrees(degrees));
}

glm::mat4 Transform::localToWorldMatrix() const {
    const std::uint64_t stamp = worldStamp();
    // Stamps come from one growing counter, so an equal maximum over the chain means that nothing
    // in it was touched since the matrix was built.
    if (stamp != cacheStamp_) {
        const glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) *
                                glm::mat4_cast(localRotation_) *
                                glm::scale(glm::mat4(1.0f), localScale_);
        worldCache_ = glm::mat4x3(parent_ ? parent_->localToWorldMatrix() * local : local);
        cacheStamp_ = stamp;
    }
    glm::mat4 world(worldCache_);
    world[0][3] = world[1][3] = world[2][3] = 0;
    world[3][3] = 1;
    return world;
}

glm::vec3 Transform::position() const {
    return parent_ ? glm::vec3(localToWorldMatrix()[3]) : localPosition_;
}

void Transform::SetPosition(glm::vec3 position) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(position) : position);
}

glm::quat Transform::rotation() const {
    return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
}

void Transform::SetRotation(glm::quat rotation) {
    SetLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * rotation : rotation);
}

glm::vec3 Transform::eulerAngles() const {
    return ToEulerDegrees(rotation());
}
void Transform::SetEulerAngles(glm::vec3 degrees) {
    SetRotation(FromEulerDegrees(degrees));
}

// Multiplies the scales axis by axis and ignores rotations between the levels, so under a rotated,
// unevenly scaled parent it only approximates the matrix's scale.
glm::vec3 Transform::lossyScale() const {
    return parent_ ? parent_->lossyScale() * localScale_ : localScale_;
}

glm::vec3 Transform::TransformPoint(glm::vec3 local) const {
    return glm::vec3(localToWorldMatrix() * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(glm::vec3 world) const {
    return glm::vec3(worldToLocalMatrix() * glm::vec4(world, 1.0f));
}

void Transform::Translate(glm::vec3 offset, Space space) {
    // A Self offset is turned by the world rotation but not scaled, so its length stays in world
    // units.
    SetPosition(position() + (space == Space::Self ? rotation() * offset : offset));
}

void Transform::LookAt(glm::vec3 target, glm::vec3 worldUp) {
    const glm::vec3 direction = target - position();
    // A target within about 1e-6 units gives no usable direction; the rotation is left as it is.
    if (glm::dot(direction, direction) < 1e-12f) return;
    glm::vec3 up = worldUp;
    // With up parallel to the direction the cross product vanishes and the roll is undefined, so
    // looking straight up or down uses z as up.
    if (glm::length(glm::cross(glm::normalize(direction), glm::normalize(up))) < 1e-6f)
        up = glm::vec3(0, 0, 1);
    SetRotation(glm::quatLookAtLH(glm::normalize(direction), up));
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    if (parent && (parent == this || parent->IsChildOf(*this))) return;  // would make a loop
    // Read before Reparent() changes parent_, since all three depend on the old chain.
    const glm::vec3 worldPosition = position();
    const glm::quat worldRotation = rotation();
    const glm::vec3 worldScale = lossyScale();
    World::Get().Reparent(gameObject(), parent);
    if (worldPositionStays) {
        SetPosition(worldPosition);
        SetRotation(worldRotation);
        const glm::vec3 parentScale = parent_ ? parent_->lossyScale() : glm::vec3(1.0f);
        // World scale 6 under a parent scale of 2 gives local 3; an axis the parent flattens to 0
        // gets 0 instead of a division by zero.
        SetLocalScale(glm::vec3(parentScale.x != 0 ? worldScale.x / parentScale.x : 0,
                                parentScale.y != 0 ? worldScale.y / parentScale.y : 0,
                                parentScale.z != 0 ? worldScale.z / parentScale.z : 0));
    }
    // Reparent() writes parent_ directly, so without this a move that keeps the local values would
    // leave the old world matrix cached.
    Touch();
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_)
        t = t->parent_;
    return *t;
}

Transform* Transform::Find(std::string_view childName) const {
    for (Transform* child : children_)
        if (child->gameObject().name == childName) return child;
    return nullptr;
}

std::vector<Transform*>& Transform::Siblings() {
    return parent_ ? parent_->children_ : World::Get().RootList(gameObject());
}

int Transform::GetSiblingIndex() const {
    auto& siblings = const_cast<Transform*>(this)->Siblings();
    return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void Transform::SetSiblingIndex(int index) {
    auto& siblings = Siblings();
    siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    // Clamped after the removal, when the list is one shorter: with three siblings, index 5
    // becomes 2, the end.
    index = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + index, this);
    World::Get().SiblingsReordered(gameObject());
}

void Transform::SetAsLastSibling() {
    SetSiblingIndex(static_cast<int>(Siblings().size()));
}

// A transform counts as a child of itself here.
bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &ancestor) return true;
    return false;
}

}  // namespace engine
