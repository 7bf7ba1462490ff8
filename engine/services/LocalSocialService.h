#pragma once
// The social network of a run on this machine. Initialising completes on the next frame;
// activations are counted; the deferred app link is the one the run was started with (the
// front ends take it from the command line), handed over as text on the next frame, and
// empty when there is none. A world reset forgets the link and the counts.
#include <string>

#include "engine/services/SocialService.h"

namespace engine {

class LocalSocialService : public SocialService {
  public:
    static LocalSocialService& Get();

    bool IsInitialized() const override { return initialized_; }
    void Init(std::function<void()> onInitComplete) override;
    void ActivateApp() override { activations_++; }
    void GetAppLink(AppLinkCallback callback) override;

    // The link the run was opened with; empty for none.
    void SetAppLink(std::string url) { appLink_ = std::move(url); }

    int activations() const { return activations_; }
    int initCount() const { return initCount_; }
    int appLinkRequests() const { return appLinkRequests_; }

  private:
    LocalSocialService();

    std::string appLink_;
    bool initialized_ = false;
    int initCount_ = 0;
    int activations_ = 0;
    int appLinkRequests_ = 0;
};

}  // namespace engine
