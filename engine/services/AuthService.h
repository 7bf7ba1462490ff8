#pragma once
// The app platform's authentication service, as the game sees it: an anonymous sign-in
// that ends later, cancelled, faulted (with the fault's text) or with the signed-in user.
// The result is handed to the given continuation on the main thread.
//
// A run uses one service at a time: DefaultInstance() is the local one (LocalAuthService)
// until Use() names another one; a world reset goes back to the local one.
#include <functional>
#include <string>

namespace engine {

class AuthService {
  public:
    struct User {
        std::string displayName;
        std::string userId;
    };
    struct SignInResult {
        bool isCanceled = false;
        bool isFaulted = false;
        std::string exception;  // the fault's full text; may be empty
        User user;              // when neither cancelled nor faulted
    };
    using SignInContinuation = std::function<void(const SignInResult&)>;

    virtual ~AuthService() = default;

    virtual void SignInAnonymouslyAsync(SignInContinuation onMainThread) = 0;

    static AuthService& DefaultInstance();
    // Makes `service` the default one (not owned); none goes back to the local one.
    static void Use(AuthService* service);
};

}  // namespace engine
