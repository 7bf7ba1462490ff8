#pragma once
// The social network's SDK, as the game sees it: started once (with a callback when it is
// ready), told of every activation of the app, and asked for the deferred app link that
// brought the player here, if any. Callbacks arrive later, on the main thread.
//
// A run uses one service at a time: Current() is the local one (LocalSocialService) until
// Use() names another one; a world reset goes back to the local one.
#include <functional>
#include <string>

namespace engine {

class SocialService {
  public:
    struct AppLinkResult {
        std::string url;  // empty: no link
    };
    using AppLinkCallback = std::function<void(const AppLinkResult&)>;

    virtual ~SocialService() = default;

    virtual bool IsInitialized() const = 0;
    // `onInitComplete` runs once, when the SDK is ready.
    virtual void Init(std::function<void()> onInitComplete) = 0;
    virtual void ActivateApp() = 0;
    virtual void GetAppLink(AppLinkCallback callback) = 0;

    static SocialService& Current();
    // Makes `service` the current one (not owned); none goes back to the local one.
    static void Use(SocialService* service);
};

}  // namespace engine
