#pragma once
// Keeps one interstitial advert loaded and shows it when the scene loader says one is due.
// The first controller created is the one for the whole run: it survives every scene load,
// starts the ad network and loads the first advert; a later one removes itself. After an
// advert is closed, or fails to show, the next one is loaded. A failed load is not retried:
// the run goes on without adverts.
#include "engine/core/Component.h"
#include "engine/core/Statics.h"
#include "engine/services/AdService.h"

namespace com::bramvik::ad {

class AdController : public engine::Component {
  public:
    // Adverts come from the network's test unit; off only for the store build.
    bool _useTestAdId = true;

    // The controller of the run, or none.
    static AdController* Instance() { return Instance_.get().get(); }
    // The loaded advert, 0 while none is.
    engine::AdService::AdId interstitial() const { return interstitial_; }

    // Shows the loaded advert if the network says it can be shown now; otherwise nothing
    // (no load is started).
    void ShowAd();

    void Awake() override;

  private:
    void LoadInterstitialAd();
    void OnInterstitialLoaded(engine::AdService::AdId ad, const engine::AdService::Error* error);
    void HandleOnAdClosed();
    void HandleOnAdFailedToShow(const engine::AdService::Error& error);

    static inline engine::Static<engine::Ref<AdController>> Instance_;
    engine::AdService::AdId interstitial_ = 0;
};

}  // namespace com::bramvik::ad
