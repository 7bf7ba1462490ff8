/*
 * Runs a cycle of load, show and reload around one advert id, where 0 means none is loaded. Awake
 * claims the static instance and starts the first load; the load's callback stores the id and
 * hooks the close and failure events, and each of those starts the next load. The callbacks may
 * come after the controller is gone, so they hold a reference that is checked before use instead
 * of a bare this.
 */
#include "game/Utils/AdController.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "game/Utils/AdSettings.h"

using engine::AdService;

namespace com::bramvik::ad {

void AdController::Awake() {
    if (AdController* first = Instance(); first && first != this) {
        engine::Log::Error("there was an another AdController on {}", gameObject().name);
        // Leaving before Instance_ is assigned keeps the first controller in charge and does not
        // start the network again.
        Destroy(*this);
        return;
    }
    Instance_ = this;
    engine::World::Get().DontDestroyOnLoad(gameObject());
    AdService::Current().Initialize([] {});
    // Asked for at once, without waiting for the network to be ready.
    LoadInterstitialAd();
}

void AdController::LoadInterstitialAd() {
    AdService& service = AdService::Current();
    if (interstitial_ != 0) service.Destroy(interstitial_);
    // Zeroed before the new request, so ShowAd does nothing while a load is under way and the
    // destroyed id is not used again.
    interstitial_ = 0;
    const AdService::Request request;
    const AdSettings* settings = AdSettings::Default();
    if (!settings)
        throw engine::MissingReference("the settings asset Settings/AdSettings is absent");
    const std::string& unitId =
        _useTestAdId ? settings->testInterstitialUnitId : settings->productionInterstitialUnitId;
    const engine::Ref<AdController> self(this);
    service.LoadInterstitial(unitId, request,
                             [self](AdService::AdId ad, const AdService::Error* error) {
                                 if (AdController* controller = self.get())
                                     controller->OnInterstitialLoaded(ad, error);
                             });
}

void AdController::OnInterstitialLoaded(AdService::AdId ad, const AdService::Error* error) {
    AdService& service = AdService::Current();
    // A zero id counts as a failure even without an error, and is then logged as "unknown".
    if (ad == 0 || error) {
        engine::Log::Warning("{} failed to load: {}", service.networkName(),
                             error ? error->message : "unknown");
        return;
    }
    interstitial_ = ad;
    const engine::Ref<AdController> self(this);
    service.OnAdClosed(ad, [self] {
        if (AdController* controller = self.get()) controller->HandleOnAdClosed();
    });
    service.OnAdFailedToShow(ad, [self](const AdService::Error& failure) {
        if (AdController* controller = self.get()) controller->HandleOnAdFailedToShow(failure);
    });
}

void AdController::HandleOnAdClosed() {
    LoadInterstitialAd();
}

void AdController::HandleOnAdFailedToShow(const AdService::Error& error) {
    engine::Log::Warning("{} failed to show: {}", AdService::Current().networkName(),
                         error.message);
    LoadInterstitialAd();
}

void AdController::ShowAd() {
    // Logged on each call, even when no advert can be shown.
    engine::Log::Info("Showing Ad");
    AdService& service = AdService::Current();
    if (interstitial_ != 0 && service.CanShowAd(interstitial_)) service.Show(interstitial_);
}

}  // namespace com::bramvik::ad
