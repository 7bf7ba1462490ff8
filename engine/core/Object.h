#pragma once
// Base of everything a Ref<T> can point at: scene objects and components.
// Each object owns a slot in a global table; a handle is the slot index plus the
// slot's generation, so a handle to a destroyed object resolves to nothing.
#include <cstdint>
#include <string>
#include <typeinfo>

namespace engine {

struct ObjectHandle {
    std::uint32_t index = 0;  // 0 is "none"
    std::uint32_t generation = 0;
    friend bool operator==(const ObjectHandle&, const ObjectHandle&) = default;
};

class Object {
  public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectHandle handle() const { return handle_; }
    // Readable type name for log lines ("GridObject", "com::bramvik::game::UImanager").
    std::string TypeName() const;
    // The same for any type: demangled, without the engine's own namespace.
    static std::string ReadableName(const std::type_info& type);

    static Object* Resolve(ObjectHandle handle);

  protected:
    // From here on every handle to this object reads as absent, though it still exists
    // (the world keeps destroyed objects readable until the next physics step).
    void ReleaseHandle();

  private:
    friend class World;
    ObjectHandle handle_;
    bool released_ = false;
};

}  // namespace engine
