#pragma once
// The advert network of a run on this machine: no network, the same result every run.
//  - A load takes loadFrames frames (half a second at 60 frames a second) and always
//    fills, unless the next loads were set to fail.
//  - Showing covers the screen with a full-screen interstitial: a canvas drawn over every
//    other one, whose backdrop takes every press, with a title and a close button. While
//    it shows, isShowing() is true, and world input leaves the touches alone.
//  - Pressing the close button, or calling Close(), closes it; the closed notice follows
//    on the next frame.
// Notices are delivered on the main thread through the local services' queue (ServiceQueue).
// A world reset forgets every advert, notice and setting.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/services/AdService.h"
#include "engine/ui/Rect.h"

namespace engine {

class Button;
class SceneObject;
class Text;

class LocalAdService : public AdService {
  public:
    static constexpr int loadFrames = 30;

    static LocalAdService& Get();

    std::string_view networkName() const override { return "LocalAds"; }
    void Initialize(std::function<void()> onComplete) override;
    void LoadInterstitial(const std::string& unitId, const Request& request,
                          LoadCallback onResult) override;
    bool CanShowAd(AdId ad) const override;
    void Show(AdId ad) override;
    void OnAdClosed(AdId ad, std::function<void()> listener) override;
    void OnAdFailedToShow(AdId ad, std::function<void(const Error&)> listener) override;
    void Destroy(AdId ad) override;
    bool isShowing() const override { return showing_ != 0; }

    // Closes the advert that shows, as its close button does; nothing when none shows.
    // For front ends and scripted players.
    void Close();
    // What the interstitial shows, and where its close button is, in screen pixels from
    // the bottom left; empty while nothing shows.
    std::string title() const;
    Rect closeButtonRect() const;

    // For tests: the next `count` loads fail with this message, or with no error object
    // at all when it is none; the next `count` shows fail.
    void FailNextLoads(int count, std::optional<std::string> message = "no fill");
    void FailNextShows(int count);
    // Every unit id a load was asked for since the reset, in order, and the adverts shown.
    const std::vector<std::string>& requestedUnitIds() const { return requestedUnitIds_; }
    int shownCount() const { return shownCount_; }

  private:
    struct Ad {
        std::string unitId;
        bool shown = false;
        std::function<void()> closed;
        std::function<void(const Error&)> failedToShow;
    };
    LocalAdService();
    void Reset();
    void Queue(int framesFromNow, std::function<void()> deliver);
    void NotifyFailedToShow(AdId ad, std::string message);
    SceneObject& Overlay();
    void BuildOverlay(SceneObject& overlay);
    void HideOverlay();

    std::map<AdId, Ad> ads_;
    std::vector<std::string> requestedUnitIds_;
    AdId nextAd_ = 1;
    AdId showing_ = 0;
    int shownCount_ = 0;
    int loadsToFail_ = 0;
    std::optional<std::string> loadFailure_;
    int showsToFail_ = 0;
    Ref<SceneObject> overlay_;
    Ref<Text> title_;
    Ref<Button> closeButton_;
};

}  // namespace engine
