#pragma once
// The player's preferences: a few named integers kept between runs ("Coins", "CurrentLevel",
// "CurrentXP", "PREFS_ADCOUNTER"), like a phone's player preferences.
//
// There is one current store per process. Before any Open (and after Close) it is an empty
// in-memory store that writes nothing. Once a file is open, a value set is seen at once, and
// every change made since the last commit is written by the next Commit (the world commits at
// the end of every frame, and Close commits what is left): one atomic replacement of the
// whole file (a temporary file in the same folder is written and fsynced, renamed over the
// old one and the folder fsynced), so a kill at any moment leaves either all of a frame's
// changes or none. A store that is a symbolic link is written through to its target; a
// read-only store is never replaced (the commit fails).
//
// The file is one JSON object of integers, e.g. {"Coins": 12, "CurrentLevel": 3}.
// - A file that is not JSON or not an object is reported once on the log (error level), moved
//   aside to "<file>.broken-<YYYYMMDD-HHMMSS>" (then "-1", "-2", ... if that name is taken;
//   nothing is ever overwritten), and the store starts empty.
// - A value that is not an integer of the game's range (a text, 1.5, 1e309) is reported and
//   read as absent; the other values are kept. Before the first commit that would drop it,
//   the original file is kept beside the store under such a "broken" name.
// - A store that cannot be read (no permission, a folder or a FIFO in its place) is reported
//   and left alone: never moved aside, never written; the run goes on without saving
//   (NotSavingReason says why).
// A commit that fails logs an error naming the file (once while the same fault repeats) and
// keeps the values in memory; the next commit that can be written saves them all.
// SaveFault says, at any moment, whether values set in this run are not on disk.
//
// Keys are case-sensitive strings; they must be valid UTF-8 (JSON text), a key that is not
// is refused with an error. The functions may be called from any thread.
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace engine {

class Preferences {
  public:
    // Makes `file` the current store (committing the one before): loads its values (a missing
    // file is an empty store; the file itself is created on the first commit) and clears temporary
    // files left in its folder by writes that were killed. Makes the folder if needed; returns
    // false, logs an error and leaves the in-memory store when the folder cannot be made (or `file`
    // is empty).
    static bool Open(const std::filesystem::path& file);
    // A fresh, empty store in a new temporary folder (headless runs, tests). The folder is
    // removed when the store is closed, another one is opened, or the process exits.
    static void OpenTemporary();
    // Back to an empty in-memory store that writes nothing (the state before any Open).
    static void Close();
    // Writes every change since the last commit in one atomic replacement; nothing when
    // nothing changed. Called by the world at the end of each frame.
    static void Commit();
    // Empty while everything set so far is on disk (or the store is in memory); otherwise why
    // it is not ("could not save ...: ..."). Changes that are only waiting for the next commit
    // do not count.
    static std::string SaveFault();
    // Why the open store is never written (it could not be read), or empty.
    static std::string NotSavingReason();

    static int GetInt(std::string_view key, int defaultValue = 0);
    static void SetInt(std::string_view key, int value);
    static void DeleteKey(std::string_view key);
    static bool HasKey(std::string_view key);
    // Every stored integer by key.
    static std::map<std::string, int> All();

    // The current store's file; empty when in memory.
    static std::filesystem::path Path();
    // Where the player's store lives: $XDG_DATA_HOME/moodgrid/prefs.json (when XDG_DATA_HOME
    // is set to an absolute path), else $HOME/.local/share/moodgrid/prefs.json (HOME from the
    // environment, else from the user database). Empty when no home folder can be found.
    static std::filesystem::path PlayerStorePath();
};

}  // namespace engine
