#pragma once
// The sign-in service of a run on this machine. An anonymous sign-in ends signInFrames
// frames after it starts, on the main thread, through the local services' queue, so that
// a run and its replay see it at the same frame. It ends as the settings asset
// "Settings/AuthSettings" says (signed in when the asset is missing): a signed-in
// anonymous user has no display name and a new 28-character user id.
//
// The user ids come from a generator of the service's own, seeded from the run's seed
// when the first sign-in of the run starts: the same seed signs in the same user, and
// nothing is drawn from the engine's shared generators. A world reset forgets it.
#include <optional>
#include <random>
#include <string>

#include "engine/services/AuthService.h"

namespace engine {

class LocalAuthService : public AuthService {
  public:
    static constexpr int signInFrames = 30;

    static LocalAuthService& Get();

    void SignInAnonymouslyAsync(SignInContinuation onMainThread) override;

    int signInCount() const { return signInCount_; }

  private:
    LocalAuthService();
    std::string NewUserId();

    std::optional<std::mt19937_64> generator_;
    int signInCount_ = 0;
};

}  // namespace engine
