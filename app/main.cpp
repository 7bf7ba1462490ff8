// moodgrid: the game's command-line front end.
#include <iostream>

#include "app/runner/RunSession.h"
#ifdef MOODGRID_EDITOR
#include "app/editor/ui/EditorWindow.h"
#endif
#include "app/window/Window.h"
#include "engine/core/Log.h"
#include "engine/data/Resources.h"

int main(int argc, char* argv[]) {
    engine::Log::ToStderr();
    // The installed game reads the assets installed beside it; a build, its source tree's.
    engine::Resources::SetAssetsRoot(RunSession::DefaultAssets());
#ifdef MOODGRID_EDITOR
    Window::UseEditor(&EditorWindow::Make);
#endif
    return Window::Main(argc, argv, std::cout, std::cerr);
}
