#pragma once
// Signs the player in anonymously, two seconds after it is first enabled, once a run: it
// keeps itself across scene loads. The outcome is logged on the main thread; the user id
// is kept nowhere, and nothing in the game depends on the sign-in.
#include "engine/core/Component.h"
#include "engine/routines/Routine.h"
#include "engine/services/AuthService.h"

namespace com::bramvik::game {

class FirebaseAuth_Bramvik : public engine::Component {
  public:
    static constexpr float signInDelaySeconds = 2;

    void Awake() override;
    void Start() override;

  private:
    engine::Routine SignIn();
    static void OnSignInComplete(const engine::AuthService::SignInResult& task);
};

}  // namespace com::bramvik::game
