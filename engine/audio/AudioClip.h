#pragma once
// A sound: a file under assets/Sounds, named by its path without ".ogg" ("pickup",
// "UI/click"). A clip is only a name; the audio backend loads the file the first time it
// is played or asked for its length. In data a clip is written as its path, or null.
#include <filesystem>
#include <optional>
#include <string>

#include "engine/data/FieldTraits.h"

namespace engine {

class AudioClip {
  public:
    static constexpr const char* kExtension = ".ogg";  // of every sound file

    AudioClip() = default;
    // A length given here is taken as is; otherwise the backend finds it in the file.
    explicit AudioClip(std::string path, std::optional<float> duration = std::nullopt);

    const std::string& path() const { return path_; }
    bool empty() const { return path_.empty(); }
    // Seconds, when known: the length given when the clip was made, or else the length of
    // its file as the current backend reads it. None when the file cannot be read.
    std::optional<float> duration() const;
    // assets/Sounds/PATH.ogg, or empty when the path is empty or would leave the folder.
    std::filesystem::path File() const;

    friend bool operator==(const AudioClip&, const AudioClip&) = default;

  private:
    std::string path_;
    std::optional<float> duration_;
};

template <>
struct FieldTraits<AudioClip> {
    static void Read(const Json& value, AudioClip& out, DataContext& context);
    static Json Write(const AudioClip& value);
    static void Remap(AudioClip&, const ObjectMap&) {}
};

}  // namespace engine
