/*
 * Plays the advert network inside the engine, with an overlay built from its own UI objects. A
 * load is answered through ServiceQueue some frames later and only then gets an advert id; Show
 * puts the overlay up for that id, and the close button leads to Close, which hides it and queues
 * the closed notice. Everything hangs on ads_, the loaded adverts by id, and showing_, the id on
 * screen or 0. Queued notices look their advert up again on delivery, so destroying it silences
 * them.
 */
#include "engine/services/LocalAdService.h"

#include <utility>

#include "engine/core/SceneObject.h"
#include "engine/core/Statics.h"
#include "engine/core/World.h"
#include "engine/services/ServiceQueue.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

// Over everything the game draws.
constexpr int kOverlaySortingOrder = 32767;

RectTransform& AddRect(SceneObject& object, glm::vec2 anchorMin, glm::vec2 anchorMax,
                       glm::vec2 pivot, glm::vec2 position, glm::vec2 size) {
    auto& rect = object.AddComponent<RectTransform>();
    rect.anchorMin = anchorMin;
    rect.anchorMax = anchorMax;
    rect.pivot = pivot;
    rect.anchoredPosition = position;
    rect.sizeDelta = size;
    return rect;
}

}  // namespace

LocalAdService& LocalAdService::Get() {
    static LocalAdService service;
    return service;
}

LocalAdService::LocalAdService() {
    // The single instance outlives world resets, so it has to empty itself on each one.
    Statics::OnReset([this] { Reset(); });
}

void LocalAdService::Reset() {
    ads_.clear();
    requestedUnitIds_.clear();
    // Ids start at 1 because 0 stands for no advert.
    nextAd_ = 1;
    showing_ = 0;
    shownCount_ = 0;
    loadsToFail_ = 0;
    loadFailure_.reset();
    showsToFail_ = 0;
    // The objects went with the world's scenes.
    overlay_ = nullptr;
    title_ = nullptr;
    closeButton_ = nullptr;
}

void LocalAdService::Queue(int framesFromNow, std::function<void()> deliver) {
    ServiceQueue::Get().Post(framesFromNow, "advert notice", std::move(deliver));
}

void LocalAdService::Initialize(std::function<void()> onComplete) {
    if (onComplete) Queue(1, std::move(onComplete));
}

void LocalAdService::LoadInterstitial(const std::string& unitId, const Request&,
                                      LoadCallback onResult) {
    requestedUnitIds_.push_back(unitId);
    std::optional<Error> failure;
    bool fails = false;
    // Failure is decided when the load is asked for, not when it is answered, so a later
    // FailNextLoads doesn't touch loads already queued.
    if (loadsToFail_ > 0) {
        loadsToFail_--;
        fails = true;
        if (loadFailure_) failure = Error{*loadFailure_};
    }
    Queue(loadFrames, [this, unitId, onResult = std::move(onResult), fails, failure] {
        if (fails) {
            // The error lives in the queued notice, so the pointer is good only during the
            // callback. It is null when FailNextLoads was given no message.
            if (onResult) onResult(0, failure ? &*failure : nullptr);
            return;
        }
        const AdId ad = nextAd_++;
        ads_[ad] = Ad{unitId};
        if (onResult) onResult(ad, nullptr);
    });
}

bool LocalAdService::CanShowAd(AdId ad) const {
    const auto found = ads_.find(ad);
    // The shown flag is never cleared, so each advert can be shown once, and only while no other
    // covers the screen.
    return found != ads_.end() && !found->second.shown && showing_ == 0;
}

void LocalAdService::NotifyFailedToShow(AdId ad, std::string message) {
    Queue(1, [this, ad, message = std::move(message)] {
        const auto found = ads_.find(ad);
        if (found == ads_.end() || !found->second.failedToShow) return;
        // Called through a copy, because the listener may destroy its advert and with it the
        // stored function.
        const std::function<void(const Error&)> listener = found->second.failedToShow;
        listener(Error{message});
    });
}

void LocalAdService::Show(AdId ad) {
    if (!ads_.contains(ad)) return;
    // Forced failures come before the readiness check, so a show that would have failed anyway
    // uses one up too. An unknown id returned above and uses none.
    if (showsToFail_ > 0) {
        showsToFail_--;
        NotifyFailedToShow(ad, "the interstitial could not be shown");
        return;
    }
    if (!CanShowAd(ad)) {
        NotifyFailedToShow(ad, "the interstitial is not ready to be shown");
        return;
    }
    Ad& shown = ads_[ad];
    shown.shown = true;
    showing_ = ad;
    shownCount_++;
    // Overlay must come before title_ is used: the first call is what creates the title.
    SceneObject& overlay = Overlay();
    title_->text = "Advert: " + shown.unitId;
    overlay.SetActive(true);
}

void LocalAdService::Close() {
    if (showing_ == 0) return;
    // HideOverlay sets showing_ to 0, so the id is kept first for the notice.
    const AdId closed = showing_;
    HideOverlay();
    Queue(1, [this, closed] {
        const auto found = ads_.find(closed);
        if (found == ads_.end() || !found->second.closed) return;
        const std::function<void()> listener = found->second.closed;
        listener();
    });
}

void LocalAdService::OnAdClosed(AdId ad, std::function<void()> listener) {
    // Listeners are read at delivery, so one set after Show or Close still gets a notice that is
    // waiting.
    if (auto found = ads_.find(ad); found != ads_.end()) found->second.closed = std::move(listener);
}

void LocalAdService::OnAdFailedToShow(AdId ad, std::function<void(const Error&)> listener) {
    if (auto found = ads_.find(ad); found != ads_.end())
        found->second.failedToShow = std::move(listener);
}

void LocalAdService::Destroy(AdId ad) {
    // Takes a showing advert off the screen without a closed notice, unlike Close.
    if (showing_ == ad) HideOverlay();
    ads_.erase(ad);
}

void LocalAdService::HideOverlay() {
    showing_ = 0;
    if (SceneObject* overlay = overlay_.get()) overlay->SetActive(false);
}

void LocalAdService::FailNextLoads(int count, std::optional<std::string> message) {
    loadsToFail_ = count;
    // Replaces the count and message of an earlier call; they don't add up.
    loadFailure_ = std::move(message);
}

void LocalAdService::FailNextShows(int count) {
    showsToFail_ = count;
}

std::string LocalAdService::title() const {
    // The hidden overlay keeps its last title, so showing_ decides whether there is one to report.
    if (showing_ == 0 || !title_) return {};
    return title_->text;
}

Rect LocalAdService::closeButtonRect() const {
    if (showing_ == 0 || !closeButton_) return {};
    return closeButton_->GetComponent<RectTransform>()->ScreenRect();
}

SceneObject& LocalAdService::Overlay() {
    // Built at the first show and reused for later adverts.
    if (SceneObject* overlay = overlay_.get()) return *overlay;
    SceneObject& overlay =
        World::Get().CreateObject("Interstitial", &ServiceQueue::Get().Pump().transform());
    // Stays inactive while it is built; Show turns it on once the title is set.
    overlay.SetActive(false);
    BuildOverlay(overlay);
    overlay_ = &overlay;
    return overlay;
}

// A full-screen canvas: an opaque backdrop that takes every press, the title in the
// middle and a close button in the top right corner.
void LocalAdService::BuildOverlay(SceneObject& overlay) {
    World& world = World::Get();
    AddRect(overlay, glm::vec2(0), glm::vec2(1), glm::vec2(0.5f), glm::vec2(0), glm::vec2(0));
    overlay.AddComponent<Canvas>().sortingOrder = kOverlaySortingOrder;

    SceneObject& backdrop = world.CreateObject("Backdrop", &overlay.transform());
    AddRect(backdrop, glm::vec2(0), glm::vec2(1), glm::vec2(0.5f), glm::vec2(0), glm::vec2(0));
    backdrop.AddComponent<Image>().color = {0.08f, 0.08f, 0.12f, 1.0f};

    SceneObject& title = world.CreateObject("Title", &overlay.transform());
    // Anchored across the full width, so the size is relative there: a parent 1080 wide gives a
    // title 1000 wide and 300 high.
    AddRect(title, glm::vec2(0, 0.5f), glm::vec2(1, 0.5f), glm::vec2(0.5f), glm::vec2(0),
            glm::vec2(-80, 300));
    Text& titleText = title.AddComponent<Text>();
    titleText.fontSize = 64;
    titleText.alignment = TextAlignment::MiddleCenter;
    // Lets presses on the title go through to the backdrop.
    titleText.raycastTarget = false;
    title_ = &titleText;

    SceneObject& close = world.CreateObject("Close", &overlay.transform());
    // Anchor and pivot share the top right corner, so the 200 by 120 button sits 40 units in from
    // both edges.
    AddRect(close, glm::vec2(1), glm::vec2(1), glm::vec2(1), glm::vec2(-40, -40),
            glm::vec2(200, 120));
    close.AddComponent<Image>().color = {0.9f, 0.9f, 0.9f, 1.0f};
    Button& button = close.AddComponent<Button>();
    button.onClick.AddListener([] { LocalAdService::Get().Close(); }, &button);
    closeButton_ = &button;

    SceneObject& label = world.CreateObject("Label", &close.transform());
    AddRect(label, glm::vec2(0), glm::vec2(1), glm::vec2(0.5f), glm::vec2(0), glm::vec2(0));
    Text& labelText = label.AddComponent<Text>();
    labelText.text = "Close";
    labelText.fontSize = 44;
    labelText.alignment = TextAlignment::MiddleCenter;
    labelText.color = {0.1f, 0.1f, 0.1f, 1.0f};
    // Without this the label, lying over the button, would take the presses meant for it.
    labelText.raycastTarget = false;
}

}  // namespace engine
