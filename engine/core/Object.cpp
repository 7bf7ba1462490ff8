#include "engine/core/Object.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string_view>
#include <typeinfo>
#include <vector>

namespace engine {

Object::Object() {
    std::uint32_t index;
    if (!freeSlots_.empty()) {
        index = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(slots_.size());
        slots_.push_back({});
    }
    Slot& slot = slots_[index];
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
    Slot& slot = slots_[handle_.index];
    slot.object = nullptr;
    slot.generation++;
    freeSlots_.push_back(handle_.index);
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
