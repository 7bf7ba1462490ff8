#pragma once
// The advert network, as the game sees it: full-screen interstitial adverts loaded for a
// unit id, shown and disposed of. Every notice (loaded, failed to load, closed, failed to
// show) is delivered later, on the main thread, from the frame loop: never inside the call
// that asked for it.
//
// A run uses one service at a time: Current() is the local stand-in (LocalAdService) until
// Use() names another one; a world reset goes back to the local one.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

class AdService {
  public:
    // An advert the service loaded, valid until Destroy; 0 is none.
    using AdId = std::uint64_t;
    // Why something failed, in the network's words.
    struct Error {
        std::string message;
    };
    // What a load asks for; a default one asks for any advert, with no targeting.
    struct Request {};
    // Called once with the loaded advert, or with none and the error (which may be absent).
    using LoadCallback = std::function<void(AdId ad, const Error* error)>;

    virtual ~AdService() = default;

    // The network's name, for log lines.
    virtual std::string_view networkName() const = 0;
    virtual void Initialize(std::function<void()> onComplete) = 0;
    virtual void LoadInterstitial(const std::string& unitId, const Request& request,
                                  LoadCallback onResult) = 0;
    // True only when the advert is loaded and can be shown now.
    virtual bool CanShowAd(AdId ad) const = 0;
    // Covers the screen with the advert; the closed or the failed-to-show notice follows.
    virtual void Show(AdId ad) = 0;
    // The advert's full-screen-content-closed and -failed notices; a new listener replaces
    // the one before.
    virtual void OnAdClosed(AdId ad, std::function<void()> listener) = 0;
    virtual void OnAdFailedToShow(AdId ad, std::function<void(const Error&)> listener) = 0;
    // Releases the advert; its notices that have not arrived yet never will.
    virtual void Destroy(AdId ad) = 0;
    // An advert covers the screen: world input must leave the touches alone.
    virtual bool isShowing() const = 0;

    static AdService& Current();
    // Makes `service` the current one (not owned); none goes back to the local one.
    static void Use(AdService* service);
};

}  // namespace engine
