/*
 * Gives each object a slot in the shared table and builds the short type names used in log lines.
 * Construction reuses a freed slot or adds one; release, whether early or from the destructor,
 * empties the slot and queues it. Both raise the generation, which is what makes older handles
 * stop matching.
 */
#include "engine/core/Object.h"

#include <cxxabi.h>

#include <cctype>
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
    // A new slot's first object gets generation 1, its release makes that 2 and the next object
    // gets 3.
    slot.generation++;
    handle_ = {index, slot.generation};
}

Object::~Object() {
    ReleaseHandle();
}

void Object::ReleaseHandle() {
    // The destructor comes here again after an early release, when the slot may already belong to
    // another object.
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
    std::string full = status == 0 && demangled ? demangled.get() : type.name();
    constexpr std::string_view anonymous = "(anonymous namespace)::";
    for (auto at = full.find(anonymous); at != std::string::npos; at = full.find(anonymous))
        full.erase(at, anonymous.size());
    // Every qualifier goes ("com::bramvik::game::UImanager" reads "UImanager"), so that a
    // line names a component as its scene does.
    std::string name;
    name.reserve(full.size());
    // "a::B<c::D>" becomes "B<D>": each "::" cuts back to the last word start, which the "<" moved
    // to 2.
    std::size_t word = 0;  // where the identifier being copied starts in `name`
    for (std::size_t i = 0; i < full.size(); ++i) {
        if (full.compare(i, 2, "::") == 0) {
            name.resize(word);
            ++i;
            continue;
        }
        const char c = full[i];
        name.push_back(c);
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') word = name.size();
    }
    return name;
}

}  // namespace engine
