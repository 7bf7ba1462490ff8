#pragma once
// The advert unit ids of the build, authored in the settings asset at
// "Settings/AdSettings": the ad network's test unit, which always serves test adverts,
// and the unit that pays.
#include <string>

#include "engine/data/Asset.h"

namespace com::bramvik::ad {

class AdSettings : public engine::Asset {
  public:
    std::string testInterstitialUnitId;
    std::string productionInterstitialUnitId;

    // The asset at "Settings/AdSettings", or none when it is missing or of another type.
    static AdSettings* Default();
};

}  // namespace com::bramvik::ad
