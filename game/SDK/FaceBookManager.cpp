/*
 * Initialises the social SDK or, if it is ready, reports an activation, both on creation and on
 * resume.
 */
#include "game/SDK/FaceBookManager.h"

#include <optional>

#include "engine/services/AppLinkUrl.h"

using engine::SocialService;

namespace com::bramvik::game {

void FaceBookManager::Awake() {
    ActivateOrInit();
    // Asked for at once, without waiting for the SDK to be ready.
    SocialService::Current().GetAppLink(&FaceBookManager::DeepLinkCallback);
}

void FaceBookManager::OnApplicationPause(bool pauseStatus) {
    // False means the app is coming back; going into the pause reports nothing.
    if (!pauseStatus) ActivateOrInit();
}

void FaceBookManager::ActivateOrInit() {
    SocialService& social = SocialService::Current();
    if (social.IsInitialized()) {
        social.ActivateApp();
        return;
    }
    // The callback captures nothing and fetches the service again, so it does not depend on this
    // component still existing.
    social.Init([] { SocialService::Current().ActivateApp(); });
}

bool FaceBookManager::DeepLinkCallback(const SocialService::AppLinkResult& result) {
    if (result.url.empty()) return false;
    const std::optional<engine::AppLinkUrl> link = engine::AppLinkUrl::Parse(result.url);
    // A failed parse leaves the optional empty, and the left side then stops the query from being
    // read.
    return link && link->QueryHas("request_ids");
}

}  // namespace com::bramvik::game
