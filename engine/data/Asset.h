#pragma once
#include <string>

namespace engine {

// A settings asset: shared authored values with no behaviour, loaded once by resource
// path and kept for the whole run.
class Asset {
  public:
    virtual ~Asset() = default;
    std::string resourcePath;  // set by Resources when loaded
};

}  // namespace engine
