#include "engine/data/DataContext.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"

namespace engine {

DataContext::Collector* DataContext::collector_ = nullptr;

DataContext::Scope::Scope(DataContext& context, std::string display, std::string pointer)
    : context_(context) {
    context_.path_.push_back({std::move(display), std::move(pointer)});
}

// Pops whatever is on top, so scopes must end in the reverse order of their creation, as nested
// locals do.
DataContext::Scope::~Scope() {
    context_.path_.pop_back();
}

std::string DataContext::DisplayPath() const {
    std::string path;
    for (const Segment& segment : path_) {
        if (segment.display.empty()) continue;
        if (!path.empty()) path += "/";
        path += segment.display;
    }
    return path;
}

int DataContext::LineBelow(const std::string& segment) const {
    std::string pointer;
    for (const Segment& each : path_)
        pointer += "/" + each.pointer;
    return document_.LineOf(pointer + "/" + segment);
}

void DataContext::Error(std::string_view message) {
    errors_++;
    std::string pointer;
    for (const Segment& segment : path_)
        pointer += "/" + segment.pointer;
    const int line = pointer.empty() ? 0 : document_.LineOf(pointer);
    const std::string where =
        line > 0 ? fmt::format("{}:{}", document_.name(), line) : document_.name();
    const std::string path = DisplayPath();
    const std::string text = path.empty() ? fmt::format("{}: {}", where, message)
                                          : fmt::format("{}: {}: {}", where, path, message);
    if (collector_) collector_->lines_.push_back(text);
    if (!collector_ || collector_->alsoLog_) Log::Error("{}", text);
}

DataContext::Collector::Collector(bool alsoLog) : alsoLog_(alsoLog), outer_(collector_) {
    collector_ = this;
}

DataContext::Collector::~Collector() {
    collector_ = outer_;
}

void DataContext::AddId(const std::string& id, Object& object) {
    if (!ids_.emplace(id, &object).second) Error(fmt::format("the id '{}' is used twice", id));
}

void DataContext::AddPath(const std::string& path, Object& object) {
    auto [at, added] = ids_.emplace(path, &object);
    // The null entry stays in the map, so a third child of that name fails to insert too and the
    // path remains ambiguous.
    if (!added) at->second = nullptr;  // ambiguous
}

void DataContext::DeferReference(std::string id, std::string expected,
                                 std::function<bool(Object&)> assign) {
    // The path is copied so that ResolveReferences can report an error at the place of the
    // reference after its scopes have closed.
    pending_.push_back({std::move(id), std::move(expected), std::move(assign), path_});
}

void DataContext::ResolveReferences() {
    std::vector<Pending> pending;
    // Swapping the queue out first lets an assign callback defer another reference without
    // disturbing this loop; the new one waits for the next call.
    pending.swap(pending_);
    const std::vector<Segment> saved = path_;
    for (Pending& reference : pending) {
        path_ = reference.path;
        auto found = ids_.find(reference.id);
        if (found == ids_.end())
            Error(fmt::format("no object or component has the id '{}'", reference.id));
        else if (!found->second)
            Error(fmt::format("'#{}' names more than one object (children of one name)",
                              reference.id));
        else if (!reference.assign(*found->second))
            Error(fmt::format("'#{}' is not a {}", reference.id, reference.expected));
    }
    path_ = saved;
}

}  // namespace engine
