#pragma once
// Starts the social network's SDK, reports every activation of the app to it (at creation
// and at each resume), and asks it for the deferred app link that brought the player here.
// A link is read as a URL and its query looked at for "request_ids"; nothing follows from
// it, and nothing in it is ever run or opened.
#include "engine/core/Component.h"
#include "engine/services/SocialService.h"

namespace com::bramvik::game {

class FaceBookManager : public engine::Component {
  public:
    void Awake() override;
    void OnApplicationPause(bool pauseStatus) override;

    // Whether the link holds the social network's game requests; false for an absent,
    // empty or malformed link.
    static bool DeepLinkCallback(const engine::SocialService::AppLinkResult& result);

  private:
    static void ActivateOrInit();
};

}  // namespace com::bramvik::game
