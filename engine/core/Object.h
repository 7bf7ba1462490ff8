#pragma once
// Base of everything a Ref<T> can point at: scene objects and components.
// Each object owns a slot in a global table; a handle is the slot index plus the
// slot's generation, so a handle to a destroyed object resolves to nothing.
#include <cstdint>
#include <string>
#include <typeinfo>
#include <vector>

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
    // Readable type name for log lines: the name the scene files use ("GridObject",
    // "UImanager"), never the C++ namespace.
    std::string TypeName() const;
    // The same for any type: demangled, every namespace taken off.
    static std::string ReadableName(const std::type_info& type);

    // The object a handle names, or none. Inline: every Ref read comes through here.
    static Object* Resolve(ObjectHandle handle) {
        if (handle.index >= slots_.size()) return nullptr;
        const Slot& slot = slots_[handle.index];
        return slot.generation == handle.generation ? slot.object : nullptr;
    }

  protected:
    // From here on every handle to this object reads as absent, though it still exists
    // (the world keeps destroyed objects readable until the next physics step).
    void ReleaseHandle();

  private:
    friend class World;
    struct Slot {
        Object* object = nullptr;
        std::uint32_t generation = 0;
    };
    // Slot 0 stays empty so that a zero handle never resolves. Generations only grow, so
    // a handle kept across a world reset still reads as absent.
    static std::vector<Slot> slots_;
    static std::vector<std::uint32_t> freeSlots_;

    ObjectHandle handle_;
    bool released_ = false;
};

inline std::vector<Object::Slot> Object::slots_(1);
inline std::vector<std::uint32_t> Object::freeSlots_;

}  // namespace engine
