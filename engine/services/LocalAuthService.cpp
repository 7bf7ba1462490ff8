/*
 * Settles the outcome of a sign-in during the call and delivers it later through ServiceQueue. The
 * settings choose success, failure or cancellation; a success takes its id from a generator that
 * is made on first use and dropped on reset.
 */
#include "engine/services/LocalAuthService.h"

#include <string_view>
#include <utility>

#include "engine/core/Random.h"
#include "engine/core/Statics.h"
#include "engine/services/AuthSettings.h"
#include "engine/services/ServiceQueue.h"

namespace engine {
namespace {

// Sets the service's stream apart from the engine's two, which the same seed determines.
constexpr std::uint64_t kUserIdStreamSalt = 0x5349474e494e2d31ull;
constexpr int kUserIdLength = 28;
constexpr std::string_view kUserIdAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

}  // namespace

LocalAuthService& LocalAuthService::Get() {
    static LocalAuthService service;
    return service;
}

LocalAuthService::LocalAuthService() {
    Statics::OnReset([this] {
        generator_.reset();
        signInCount_ = 0;
    });
}

std::string LocalAuthService::NewUserId() {
    // Seeded by the first sign-in that succeeds; later ids continue the same stream until a reset.
    if (!generator_) generator_.emplace(Random::seed() ^ kUserIdStreamSalt);
    std::string id;
    // The remainder by 62 picks the character: a draw of 130 gives index 6, 'G'. The engine's raw
    // output is used because the standard fixes it, while the results of the standard
    // distributions vary between libraries.
    for (int i = 0; i < kUserIdLength; ++i)
        id += kUserIdAlphabet[(*generator_)() % kUserIdAlphabet.size()];
    return id;
}

void LocalAuthService::SignInAnonymouslyAsync(SignInContinuation onMainThread) {
    signInCount_++;
    const AuthSettings* settings = AuthSettings::Default();
    const SignInOutcome outcome = settings ? settings->signInOutcome : SignInOutcome::Succeed;
    SignInResult result;
    switch (outcome) {
        case SignInOutcome::Succeed:
            // Only this case draws from the generator, so failed and cancelled sign-ins do not
            // shift the ids that follow.
            result.user = User{"", NewUserId()};
            break;
        case SignInOutcome::Fail:
            result.isFaulted = true;
            result.exception =
                "AuthError: the sign-in service refused the request (signInOutcome is Fail in "
                "Settings/AuthSettings)";
            break;
        case SignInOutcome::Cancel:
            result.isCanceled = true;
            break;
    }
    ServiceQueue::Get().Post(signInFrames, "sign-in continuation",
                             [onMainThread = std::move(onMainThread), result = std::move(result)] {
                                 if (onMainThread) onMainThread(result);
                             });
}

}  // namespace engine
