#pragma once
// Position, rotation and scale of a scene object, and its place in the hierarchy.
// Axes: x right, y up, z forward (left-handed, as the content is authored); Euler
// angles are degrees, applied z, then x, then y.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

enum class Space { Self, World };

class Transform : public Component {
  public:
    glm::vec3 localPosition() const { return localPosition_; }
    void SetLocalPosition(glm::vec3 position) {
        localPosition_ = position;
        Touch();
    }
    glm::quat localRotation() const { return localRotation_; }
    void SetLocalRotation(glm::quat rotation) {
        localRotation_ = glm::normalize(rotation);
        Touch();
    }
    glm::vec3 localEulerAngles() const;
    void SetLocalEulerAngles(glm::vec3 degrees);
    glm::vec3 localScale() const { return localScale_; }
    void SetLocalScale(glm::vec3 scale) {
        localScale_ = scale;
        Touch();
    }

    glm::vec3 position() const;
    void SetPosition(glm::vec3 position);
    glm::quat rotation() const;
    void SetRotation(glm::quat rotation);
    glm::vec3 eulerAngles() const;
    void SetEulerAngles(glm::vec3 degrees);
    glm::vec3 lossyScale() const;

    glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }
    glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }

    glm::mat4 localToWorldMatrix() const;
    glm::mat4 worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }
    glm::vec3 TransformPoint(glm::vec3 local) const;
    glm::vec3 InverseTransformPoint(glm::vec3 world) const;

    void Translate(glm::vec3 offset, Space space = Space::Self);
    // Turns the forward axis towards the point, keeping `up` as near to up as it can.
    void LookAt(glm::vec3 target, glm::vec3 worldUp = {0, 1, 0});

    Transform* parent() const { return parent_; }
    // Moves under a new parent (none: a root of the object's scene). With
    // worldPositionStays the world position, rotation and scale are kept; otherwise
    // the local values are.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform& root();
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const { return children_.at(index); }
    const std::vector<Transform*>& children() const { return children_; }
    Transform* Find(std::string_view childName) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    bool IsChildOf(const Transform& ancestor) const;

    // Grows whenever this transform or one of its ancestors moves, turns, scales or
    // changes parent: systems that cache world poses compare it instead of matrices.
    std::uint64_t worldStamp() const {
        std::uint64_t stamp = stamp_;
        for (const Transform* t = parent_; t; t = t->parent_)
            stamp = stamp > t->stamp_ ? stamp : t->stamp_;
        return stamp;
    }

    // The transforms whose own position, rotation, scale or parent changed since the list
    // was last cleared, each once; a destroyed one leaves it. A system that keeps world
    // poses (the physics) looks at these and at their children instead of at everything.
    static const std::vector<Transform*>& changed() { return changed_; }
    static void ClearChanged();
    bool inChanged() const { return changedAt_ != kNotChanged; }

    ~Transform() override;

    static glm::quat FromEulerDegrees(glm::vec3 degrees);
    static glm::vec3 ToEulerDegrees(glm::quat rotation);

  private:
    friend class World;
    std::vector<Transform*>& Siblings();
    void Touch() {
        stamp_ = ++changes_;
        if (!inChanged()) {
            changedAt_ = static_cast<std::uint32_t>(changed_.size());
            changed_.push_back(this);
        }
    }
    static inline std::uint64_t changes_ = 0;
    static inline std::vector<Transform*> changed_;
    static constexpr std::uint32_t kNotChanged = ~std::uint32_t{0};
    std::uint32_t changedAt_ = kNotChanged;  // the place in changed_

    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};
    // Side by side: worldStamp() reads both up the hierarchy.
    Transform* parent_ = nullptr;
    std::uint64_t stamp_ = 0;
    std::vector<Transform*> children_;
    // The world matrix as of worldStamp() == cacheStamp_, without its last row: an affine
    // matrix's is always (0, 0, 0, 1).
    mutable glm::mat4x3 worldCache_{1.0f};
    mutable std::uint64_t cacheStamp_ = ~std::uint64_t{0};
};

}  // namespace engine

#include "engine/core/SceneObject.h"
