#include "engine/core/Object.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string_view>
#include <typeinfo>
#include <vector>

namespace engine {
namespace {

struct Slot {
    Object* object = nullptr;
    std::uint32_t generation = 0;
};

// Slot 0 stays empty so that a zero handle never resolves. Generations only grow, so a
// handle kept across a world reset still reads as absent.
struct SlotTable {
    std::vector<Slot> slots = std::vector<Slot>(1);
    std::vector<std::uint32_t> free;
};

SlotTable& Table() {
    static SlotTable table;
    return table;
}

}  // namespace

Object::Object() {
    SlotTable& table = Table();
    std::uint32_t index;
    if (!table.free.empty()) {
        index = table.free.back();
        table.free.pop_back();
    } else {
        index = static_cast<std::uint32_t>(table.slots.size());
        table.slots.push_back({});
    }
    Slot& slot = table.slots[index];
    slot.object = this;
    slot.generation++;
    handle_ = {index, slot.generation};
}

Object::~Object() {
    ReleaseHandle();
}

void Object::ReleaseHandle() {
    if (released_) return;
    released_ = true;
    SlotTable& table = Table();
    Slot& slot = table.slots[handle_.index];
    slot.object = nullptr;
    slot.generation++;
    table.free.push_back(handle_.index);
}

Object* Object::Resolve(ObjectHandle handle) {
    const SlotTable& table = Table();
    if (handle.index == 0 || handle.index >= table.slots.size()) return nullptr;
    const Slot& slot = table.slots[handle.index];
    return slot.generation == handle.generation ? slot.object : nullptr;
}

std::string Object::TypeName() const {
    return ReadableName(typeid(*this));
}

std::string Object::ReadableName(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && demangled ? demangled.get() : type.name();
    for (std::string_view noise : {"(anonymous namespace)::", "engine::"})
        for (auto at = name.find(noise); at != std::string::npos; at = name.find(noise))
            name.erase(at, noise.size());
    return name;
}

}  // namespace engine
