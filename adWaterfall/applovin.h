// The "applovin" adapter: an interstitial-only network started with an SDK key.
#pragma once

#include "adWaterfall/AdAdapter.h"

namespace medplay::ads {

class ApplovinAdapter : public AdAdapter {
  public:
    // Failed loads are retried after kFirstRetryMs, the wait doubling with each further failure
    // up to kMaxRetryMs, and back to the first wait after a load succeeds.
    static constexpr double kFirstRetryMs = 1000;
    static constexpr double kMaxRetryMs = 60000;

    ApplovinAdapter(engine::Engine& engine, int position,
                    std::unique_ptr<engine::ads::AdNetwork> network);
    ~ApplovinAdapter() override;

    void initialize(const std::string& intId, const std::string& bannerId) override;
    void showInterstitial() override;

    bool interstitialPending() const { return pending_; }
    // The wait before the next retry, were a load to fail now.
    double nextRetryMs() const;

  private:
    void onReport(const engine::ads::AdReport& r);
    void plainLoad();
    void scheduleRetry();

    std::string sdkKey_;
    std::string bannerId_;  // kept, never used: this network serves no banners
    bool pending_ = false;
    int failures_ = 0;
    engine::TimerId retry_;
};

}  // namespace medplay::ads
