#pragma once
// Appends a marker text to the names of every descendant of its object on an active
// object, or takes every occurrence of it out again. It acts only when asked (an editor
// button or a hook).
#include <string>

#include "engine/core/Component.h"

class ChildrenPrefixer : public engine::Component {
  public:
    std::string prefix = "_PREFIX";

    void AddPrefix() { PrefixAction(false); }
    void RemovePrefix() { PrefixAction(true); }

  private:
    void PrefixAction(bool remove);
};
