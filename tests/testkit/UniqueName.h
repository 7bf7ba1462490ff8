#pragma once
// A name for a test's temporary file or folder that no other test process uses at the same
// time: the prefix, then random digits. The process id alone is not enough: under node every
// process has the same one.
#include <string>
#include <string_view>

namespace testkit {

std::string UniqueName(std::string_view prefix);

}  // namespace testkit
