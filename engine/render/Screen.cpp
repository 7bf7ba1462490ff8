#include "engine/render/Screen.h"

#include <algorithm>

#include "engine/core/Statics.h"

namespace engine {
namespace {

// Made on first use, so that a read from another file's start-up code finds them ready.
Static<int>& Width() {
    static Static<int> width(Screen::defaultWidth);
    return width;
}

Static<int>& Height() {
    static Static<int> height(Screen::defaultHeight);
    return height;
}

}  // namespace

int Screen::width() {
    return Width();
}
int Screen::height() {
    return Height();
}

void Screen::SetSize(int w, int h) {
    Width() = std::max(w, 1);
    Height() = std::max(h, 1);
}

}  // namespace engine
