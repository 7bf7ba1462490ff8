/*
 * Keeps the live namings as a linked stack: the constructor puts its object on top and the
 * destructor restores the one before, so they must end in reverse order of creation.
 */
#include "engine/data/ReferenceNaming.h"

namespace engine {
namespace {

ReferenceNaming* innermost = nullptr;

}  // namespace

ReferenceNaming::ReferenceNaming(Name name) : name_(std::move(name)), outer_(innermost) {
    innermost = this;
}

ReferenceNaming::~ReferenceNaming() {
    innermost = outer_;
}

const ReferenceNaming::Name* ReferenceNaming::Current() {
    return innermost ? &innermost->name_ : nullptr;
}

}  // namespace engine
