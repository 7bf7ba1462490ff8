// The app link the game can be opened with, as the social SDK's callback reads it.
#include <string_view>

#include "engine/services/AppLinkUrl.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (const auto link = engine::AppLinkUrl::Parse(text)) link->QueryHas("request_ids");
    return 0;
}
