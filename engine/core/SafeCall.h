#pragma once
// Every place where the engine calls out to game code goes through SafeCall: an error
// thrown inside (a MissingReference, in practice) is written to the log with who failed
// and in which step, and the engine goes on with the next callback.
#include <exception>
#include <string_view>

namespace engine {

class Object;

void ReportFailure(const Object* who, std::string_view step, const std::exception& error);

template <typename Call>
bool SafeCall(const Object* who, std::string_view step, Call&& call) noexcept {
    try {
        call();
        return true;
    } catch (const std::exception& error) {
        ReportFailure(who, step, error);
        return false;
    }
}

}  // namespace engine
