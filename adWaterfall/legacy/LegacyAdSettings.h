// Identifiers read by the older single-network ad modules; start-up sets none of them.
#pragma once

#include <string>

namespace medplay::legacy_ads {

struct LegacyAdSettings {
    std::string ADBUDDIZ_ANDROID_ID;
    std::string ADBUDDIZ_IOS_ID;
    std::string BANNERS_APP_ID;
    std::string INTERSTITIALS_APP_ID;  // read, never used
    std::string FUSE_INT_ID;
};

enum class MobilePlatform { Android, Ios };

}  // namespace medplay::legacy_ads
