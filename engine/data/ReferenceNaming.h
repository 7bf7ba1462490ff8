#pragma once
// While one lives, references are written as its function names them (without the "#"):
// a saver that knows the file's ids puts one in place around its writing. They nest, the
// innermost naming. Main thread only, as all writing is.
#include <functional>
#include <string>

namespace engine {

class Object;

class ReferenceNaming {
  public:
    using Name = std::function<std::string(const Object*)>;
    explicit ReferenceNaming(Name name);
    ~ReferenceNaming();
    ReferenceNaming(const ReferenceNaming&) = delete;
    ReferenceNaming& operator=(const ReferenceNaming&) = delete;

    // The innermost naming in place, or none.
    static const Name* Current();

  private:
    Name name_;
    ReferenceNaming* outer_;
};

}  // namespace engine
