#include "engine/core/Ref.h"

#include <cxxabi.h>
#include <fmt/format.h>

#include <cstdlib>
#include <memory>

namespace engine {

void ThrowMissingReference(const char* field, const char* typeName) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(typeName, nullptr, nullptr, &status), std::free);
    std::string type = status == 0 && demangled ? demangled.get() : typeName;
    if (type.rfind("engine::", 0) == 0) type.erase(0, 8);
    if (field) throw MissingReference(fmt::format("the field '{}' ({}) is absent", field, type));
    throw MissingReference(fmt::format("a reference to {} is absent", type));
}

}  // namespace engine
