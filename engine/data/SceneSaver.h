#pragma once
// Writes a loaded scene back as a scene file, as a designer would have written it: the
// file's leading comment as it was, each object with only what differs from a fresh one,
// template placements as placements (the template, the placement's own transform, and in
// "set" only the component fields that differ from the template's), the ids of the file
// kept and new ones made only for objects that something refers to.
//
// What the file format cannot say is refused, never written half right: a template's child
// removed, moved or given a component, a reference to an object outside the scene. A save
// never leaves a file that fails to load: the text goes to a temporary file beside the
// target, flushed, which is loaded back; only when it loads with no error is it renamed over
// the target (and the folder flushed).
#include <filesystem>
#include <string>

namespace engine {

class Scene;

class SceneSaver {
  public:
    struct Text {
        std::string text;   // the file's text; empty on a fault
        std::string fault;  // empty when the scene could be written
    };
    // The scene as a scene file's text, the comment (lines of "//") first. Given the text
    // of the file the scene was loaded from, the text starts from it: every top-level entry
    // that still reads as the file said it keeps its very text (and the comment, the
    // comments between kept entries and the layout around the list stay), and only the
    // entries that changed are written anew; an unedited scene gives the file's own text.
    static Text Write(const Scene& scene, const std::string& leadingComment,
                      const std::string& fileText = {});
    // Writes and checks as above; empty on success, else what went wrong (the target is
    // then as it was).
    static std::string Save(const Scene& scene, const std::filesystem::path& file,
                            const std::string& leadingComment, const std::string& fileText = {});
    // Loads the file into a scene of its own that nothing wakes, then drops it: empty when it
    // loaded with no error, else the first error ("Scenes/Level_1.json:12: Pizza/GridObject:
    // ..."; every error is on the log too).
    static std::string CheckLoads(const std::filesystem::path& file, const std::string& name);
    // The comment lines (and blank lines among them) before a file's first "{".
    static std::string LeadingComment(const std::string& fileText);
};

}  // namespace engine
