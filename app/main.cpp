// moodgrid: the game's command-line front end.
#include <iostream>

#include "app/window/Window.h"
#include "engine/core/Log.h"

int main(int argc, char* argv[]) {
    engine::Log::ToStderr();
    return Window::Main(argc, argv, std::cout, std::cerr);
}
