// A recording as a replay reads it.
#include <string>

#include "app/replay/Recording.h"
#include "fuzz/FuzzWorld.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzWorld::Start();
    const std::string text(reinterpret_cast<const char*>(data), size);
    Recording::Parse(text, "fuzz.json");
    return 0;
}
