/*
 * Pours the whole stream buffer into a string; an unopened file adds nothing.
 */
#include "tests/testkit/TextFile.h"

#include <fstream>
#include <sstream>

namespace testkit {

std::string ReadTextFile(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace testkit
