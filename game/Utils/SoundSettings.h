#pragma once
// The player's sound switch, kept in the preferences store. Off silences every sound and
// the music through the listener's volume; on gives them back. The component sits with the
// sound manager in the launch scene and applies the stored switch at creation, before the
// music starts; the pause menu turns it.
#include "engine/core/Component.h"

namespace com::bramvik::game {

class SoundSettings : public engine::Component {
  public:
    static bool IsOn();
    static void SetOn(bool on);
    // Sets the listener's volume from the store.
    static void Apply();

    void Awake() override;
};

}  // namespace com::bramvik::game
