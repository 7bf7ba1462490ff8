/*
 * Copies the finished frame out of GL, turns it the right way up, makes it opaque and writes it as
 * a PNG. It must run before the buffer swap, after which the back buffer's contents are undefined.
 */
#include "app/window/Screenshot.h"

#include <stb_image_write.h>

#include <cstring>
#include <system_error>
#include <vector>

#include "app/window/GlApi.h"
#include "engine/core/Log.h"

bool Screenshot::Save(const std::filesystem::path& file, glm::ivec2 size) {
    if (size.x <= 0 || size.y <= 0) {
        engine::Log::Error("screenshot {}: the window has no pixels", file.string());
        return false;
    }
    const std::size_t row = static_cast<std::size_t>(size.x) * 4;
    std::vector<unsigned char> pixels(row * static_cast<std::size_t>(size.y));
    glReadBuffer(GL_BACK);
    // Without padding each row is exactly `row` bytes, as the copy below and the stride given to
    // the PNG writer assume.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());

    // GL counts rows from the bottom, PNG from the top; and the picture is opaque.
    std::vector<unsigned char> flipped(pixels.size());
    for (int y = 0; y < size.y; ++y)
        std::memcpy(&flipped[static_cast<std::size_t>(size.y - 1 - y) * row],
                    &pixels[static_cast<std::size_t>(y) * row], row);
    for (std::size_t i = 3; i < flipped.size(); i += 4)
        flipped[i] = 255;

    // A folder that cannot be made is not reported here: the write below then fails and logs it.
    std::error_code ignored;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ignored);
    if (!stbi_write_png(file.string().c_str(), size.x, size.y, 4, flipped.data(),
                        static_cast<int>(row))) {
        engine::Log::Error("screenshot {}: cannot write the file", file.string());
        return false;
    }
    engine::Log::Info("screenshot: {} ({}x{})", file.string(), size.x, size.y);
    return true;
}
