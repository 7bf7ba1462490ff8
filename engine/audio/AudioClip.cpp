#include "engine/audio/AudioClip.h"

#include <utility>

#include "engine/audio/AudioBackend.h"
#include "engine/data/Resources.h"

namespace engine {

AudioClip::AudioClip(std::string path, std::optional<float> duration)
    : path_(std::move(path)), duration_(duration) {}

std::optional<float> AudioClip::duration() const {
    // A given length wins, and an empty clip never reaches the backend.
    if (duration_ || empty()) return duration_;
    return AudioBackend::Current().Duration(*this);
}

std::filesystem::path AudioClip::File() const {
    if (empty()) return {};
    return Resources::Inside(Resources::AssetsRoot() / "Sounds", path_ + kExtension);
}

void FieldTraits<AudioClip>::Read(const Json& value, AudioClip& out, DataContext& context) {
    if (value.is_null()) {
        out = AudioClip();
        return;
    }
    std::string path;
    fields::ReadString(value, path, context);  // anything but a text is reported there
    // A value of the wrong type leaves the clip as it was.
    if (value.is_string()) out = AudioClip(std::move(path));
}

// Only the path is written, so a length given by hand is lost on a round trip.
Json FieldTraits<AudioClip>::Write(const AudioClip& value) {
    return value.empty() ? Json(nullptr) : Json(value.path());
}

}  // namespace engine
