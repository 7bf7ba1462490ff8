#pragma once
// What a scene file said of each object it made: its id in the file and, for a template
// placement's root, the template. The loader writes it down; the saver reads it, so that a
// saved file keeps its ids and its placements stay placements. Objects made otherwise
// (copies at run time, objects added in the editor) have none.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>

#include "engine/core/Statics.h"

namespace engine {

class Object;

class ObjectOrigin {
  public:
    std::string id;            // empty: none in the file
    std::string templatePath;  // empty: not a placement's root

    static void SetId(const Object& object, std::string id);
    static void SetTemplate(const Object& object, std::string templatePath);
    // The origin of the object, or none.
    static const ObjectOrigin* Of(const Object& object);

    // Every record, to be put back after a reset of the statics that leaves loaded objects
    // standing (leaving play in the editor), so that a later save still knows them.
    using Records = std::unordered_map<std::uint64_t, ObjectOrigin>;
    static Records All() { return origins_; }
    static void PutBack(Records records) { origins_ = std::move(records); }

  private:
    static std::uint64_t Key(const Object& object);
    // By handle: a handle is never reused, so a destroyed object's entry can never be read
    // for another object.
    static inline Static<Records> origins_;
};

}  // namespace engine
