#pragma once
// How the local sign-in service answers, authored in the settings asset at
// "Settings/AuthSettings": it signs the player in, or its sign-ins fail or are cancelled,
// so that what the game does in each case can be seen in a run.
#include "engine/data/Asset.h"

namespace engine {

enum class SignInOutcome { Succeed, Fail, Cancel };

class AuthSettings : public Asset {
  public:
    SignInOutcome signInOutcome = SignInOutcome::Succeed;

    // The asset at "Settings/AuthSettings", or none when it is missing or of another type.
    static AuthSettings* Default();
};

}  // namespace engine
