#pragma once
// Scenes opened for editing, and play started from them and stopped again: what a level
// editor and `moodgrid --edit` run on. A scene opened for editing is built without play
// (see World::Frame); Update runs one editor update. Play plays copies of the edited
// scenes, loaded as a scene load is; Stop throws everything play made or changed away
// and brings the edited scenes back exactly as they were.
#include <string_view>

#include "engine/data/JsonDocument.h"

namespace engine {

class Scene;

class EditMode {
  public:
    // Loads the scene by name for editing, in place of every loaded scene. Returns it, or
    // none when it is not in the build list.
    static Scene* Open(std::string_view name);
    // The same for a scene given as a parsed document (an editor's undo, a reload): built
    // for editing under `name`, in place of every loaded scene.
    static Scene* Open(std::string_view name, JsonDocument document);
    // One editor update (World::EditorFrame). Only while editing.
    static void Update();
    // From editing into play; nothing when already playing or not editing. With a host
    // scene (the game scene a level plays inside), the host is loaded first as a scene
    // load of its own and stays the active scene, and the copies are added to it.
    static void Play(std::string_view hostScene = {});
    // From play back to the edited scenes; nothing when not playing from edit mode.
    static void Stop();
    // Play runs on copies of edited scenes.
    static bool playing();
    // Leaves edit mode for good: unloads everything, the edited scenes included.
    static void Close();
};

}  // namespace engine
