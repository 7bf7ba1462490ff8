#pragma once
#include <string>
#include <vector>

namespace engine {

class Transform;

// A loaded scene: a name and its ordered root objects.
class Scene {
  public:
    explicit Scene(std::string name, int handle) : name_(std::move(name)), handle_(handle) {}
    const std::string& name() const { return name_; }
    int handle() const { return handle_; }
    const std::vector<Transform*>& roots() const { return roots_; }

  private:
    friend class World;
    friend class Transform;
    std::string name_;
    int handle_;
    std::vector<Transform*> roots_;
};

}  // namespace engine
