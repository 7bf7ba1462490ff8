#pragma once
// The world's components by their exact type, so that finding components by type looks
// only at those that can match instead of walking every object. Which exact types match
// an asked type is found out once per pair, on the first component of that exact type.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

namespace engine {

class Component;

class ComponentIndex {
  public:
    // Whether a component is of the asked type (a dynamic_cast made by the asker).
    using TypeTest = bool (*)(const Component&);

    void Add(Component& component);
    void Remove(Component& component);
    void Clear();

    // Calls visit on every component of the asked type, list by list (unordered).
    template <typename Visitor>
    void Visit(const std::type_info& asked, TypeTest isA, Visitor&& visit) {
        for (const Members* members : Matching(asked, isA))
            for (Component* component : members->items)
                visit(*component);
    }

  private:
    struct Members {
        std::vector<Component*> items;  // unordered: a removal moves the last one in
    };
    struct Query {
        std::vector<Members*> matching;
        std::vector<Members*> undecided;  // empty when last asked: no component to test
        std::size_t seen = 0;             // exact types looked at so far
    };
    const std::vector<Members*>& Matching(const std::type_info& asked, TypeTest isA);

    std::vector<std::unique_ptr<Members>> lists_;  // one per exact type, first seen first
    Members* ListOf(const std::type_info& type);

    std::unordered_map<std::type_index, Members*> byType_;
    // The same by the address of the type's description, which hashes without reading
    // its name (one type may have more than one description across shared libraries,
    // hence the look-up by type behind it).
    std::unordered_map<const std::type_info*, Members*> byAddress_;
    std::unordered_map<std::type_index, Query> queries_;
};

}  // namespace engine
