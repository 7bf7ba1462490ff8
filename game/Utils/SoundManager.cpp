/*
 * Keeps one manager in charge and serves sounds from its pool. Awake settles which manager that is
 * and collects the sources already in the scene; PlaySound then reuses an idle source or adds one,
 * and the group operations walk the same list.
 */
#include "game/Utils/SoundManager.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace {

// What a new scene object is called when nobody names it.
constexpr const char* kDefaultObjectName = "New Game Object";

}  // namespace

void SoundManager::Awake() {
    // Returning here keeps a second manager from gathering sources or replacing the instance.
    if (Instance()) {
        engine::Log::Error("there was an anaother sound manager on {}", gameObject().name);
        Destroy(*this);
        return;
    }
    // Sources set up in the scene join the pool: one per direct child, grandchildren aside.
    for (engine::Transform* child : transform().children())
        if (auto* source = child->gameObject().GetComponent<engine::AudioSource>())
            _audioSources.emplace_back(source);
    instance_ = engine::Ref<SoundManager>(this);
    engine::World::Get().DontDestroyOnLoad(gameObject());
}

void SoundManager::OnDestroy() {
    // A rejected duplicate is destroyed too, so the instance is cleared only by the manager that
    // holds it.
    if (Instance() == this) instance_ = nullptr;
}

engine::AudioSource& SoundManager::PlaySound(const engine::AudioClip& audioClip, float volume,
                                             bool isLooping, float delay) {
    engine::AudioSource& source = GetAvailableSoundSource();
    // A reused source still carries the settings of its last sound, so all three are set before it
    // starts.
    source.volume = volume;
    source.loop = isLooping;
    source.clip = audioClip;
    if (delay < 0) delay = 0;
    if (delay > 0)
        source.PlayDelayed(delay);
    else
        source.Play();
    return source;
}

void SoundManager::StopSound(engine::AudioSource* audioS) {
    engine::Ref<engine::AudioSource>(audioS).Require().Stop();
}

void SoundManager::PauseSound(engine::AudioSource* audioS) {
    engine::Ref<engine::AudioSource>(audioS).Require().Pause();
}

void SoundManager::StopLoopingSounds() {
    // Goes by the loop flag as it stands now, not as it was when the sound began.
    for (const auto& source : _audioSources)
        if (source && source->loop) source->Stop();
}

void SoundManager::StopNonLoopingSounds() {
    for (const auto& source : _audioSources)
        if (source && !source->loop) source->Stop();
}

void SoundManager::StopAllSounds() {
    for (const auto& source : _audioSources)
        if (source) source->Stop();
}

void SoundManager::PauseAllSounds() {
    for (const auto& source : _audioSources)
        if (source) source->Pause();
}

void SoundManager::UnPauseAllSounds() {
    for (const auto& source : _audioSources)
        if (source) source->UnPause();
}

engine::AudioSource& SoundManager::GetAvailableSoundSource() {
    // A source destroyed from outside reads as absent and is passed over.
    for (const auto& source : _audioSources)
        if (source && !source->isPlaying()) return *source;
    // The new child hangs under the manager, so it stays in the hierarchy that is kept across
    // loads. The returned reference is to the source itself, not to the list entry, and stays
    // valid when the list grows.
    engine::SceneObject& child =
        engine::World::Get().CreateObject(kDefaultObjectName, &transform());
    auto& source = child.AddComponent<engine::AudioSource>();
    _audioSources.emplace_back(source);
    return source;
}
