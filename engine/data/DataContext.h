#pragma once
// What reading one data file needs: where in the file we are (for error lines), the
// objects by id, and the references waiting for every object to exist.
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/data/JsonDocument.h"

namespace engine {

class Object;
class SceneObject;

// Old object -> its copy, for remapping references inside a copied tree.
using ObjectMap = std::unordered_map<const Object*, Object*>;

class DataContext {
  public:
    explicit DataContext(const JsonDocument& document) : document_(document) {}

    // Logs "<file>:<line>: <field path>: <message>" and counts it.
    void Error(std::string_view message);
    int errors() const { return errors_; }
    const std::string& fileName() const { return document_.name(); }
    std::string DisplayPath() const;
    // The line (from 1) of the value at the JSON pointer segment `segment` below the current
    // scope, or 0 when unknown.
    int LineBelow(const std::string& segment) const;

    // Field paths: a display segment ("Chef", "GridObject") and the JSON pointer
    // segment of the same value ("0", "components").
    class Scope {
      public:
        Scope(DataContext& context, std::string display, std::string pointer);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

      private:
        DataContext& context_;
    };
    // While one lives, the error lines of every context (in their "<file>:<line>: ..."
    // form) are kept in it as well; with `alsoLog` false they go nowhere else. The
    // innermost one keeps them. Main thread only, as all reading is.
    class Collector {
      public:
        explicit Collector(bool alsoLog);
        ~Collector();
        Collector(const Collector&) = delete;
        Collector& operator=(const Collector&) = delete;
        const std::vector<std::string>& lines() const { return lines_; }

      private:
        friend class DataContext;
        bool alsoLog_;
        Collector* outer_;
        std::vector<std::string> lines_;
    };

    // Ids name objects and components within the file.
    void AddId(const std::string& id, Object& object);
    // A path below an id ("chef/Label"). Two children of one name make their path
    // ambiguous: that is an error only where a reference uses it.
    void AddPath(const std::string& path, Object& object);
    // A reference to "#id", assigned once every object exists. `assign` returns false
    // when the object is of the wrong kind.
    void DeferReference(std::string id, std::string expected, std::function<bool(Object&)> assign);
    // Assigns the deferred references; dangling or mistyped ones are errors.
    void ResolveReferences();

  private:
    struct Segment {
        std::string display;
        std::string pointer;
    };
    struct Pending {
        std::string id;
        std::string expected;
        std::function<bool(Object&)> assign;
        std::vector<Segment> path;
    };

    const JsonDocument& document_;
    std::vector<Segment> path_;
    std::unordered_map<std::string, Object*> ids_;
    std::vector<Pending> pending_;
    int errors_ = 0;
    static Collector* collector_;
};

}  // namespace engine
