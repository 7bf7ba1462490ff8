/*
 * Files each component under its dynamic type and answers queries from those lists. Matching
 * remembers, per asked type, which lists fit, so a repeated query tests only new or so far empty
 * ones. Lists live as long as the index, which keeps the raw pointers to them in the maps and
 * queries valid.
 */
#include "engine/core/ComponentIndex.h"

#include "engine/core/Component.h"

namespace engine {

ComponentIndex::Members* ComponentIndex::ListOf(const std::type_info& type) {
    Members*& known = byAddress_[&type];
    if (known) return known;
    Members*& members = byType_[std::type_index(type)];
    if (!members) {
        lists_.push_back(std::make_unique<Members>());
        members = lists_.back().get();
    }
    known = members;
    return members;
}

void ComponentIndex::Add(Component& component) {
    Members* members = ListOf(typeid(component));
    component.typePlace_ = static_cast<std::uint32_t>(members->items.size());
    members->items.push_back(&component);
}

void ComponentIndex::Remove(Component& component) {
    std::vector<Component*>& items = ListOf(typeid(component))->items;
    const std::uint32_t at = component.typePlace_;
    // A component that is not at its recorded place is not listed, and nothing is removed.
    if (at >= items.size() || items[at] != &component) return;
    // The last one fills the gap and takes over its place: removing A from A, B, C leaves C, B
    // with C at 0.
    items[at] = items.back();
    items[at]->typePlace_ = at;
    items.pop_back();
}

// Empties the lists but keeps them, so remembered query results still hold.
void ComponentIndex::Clear() {
    for (auto& members : lists_)
        members->items.clear();
}

const std::vector<ComponentIndex::Members*>& ComponentIndex::Matching(const std::type_info& asked,
                                                                      TypeTest isA) {
    Query& query = queries_[std::type_index(asked)];
    for (; query.seen < lists_.size(); ++query.seen)
        query.undecided.push_back(lists_[query.seen].get());
    // A type is decided on any component of it; one with none yet waits.
    std::erase_if(query.undecided, [&](Members* members) {
        if (members->items.empty()) return false;
        if (isA(*members->items.front())) query.matching.push_back(members);
        return true;
    });
    return query.matching;
}

}  // namespace engine
