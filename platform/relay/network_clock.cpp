/*
 * Keeps a window of offset intervals and bases the estimate on the narrowest. AddSample() updates
 * offset_ and roundTrip_. Now() applies the offset but never goes below lastReading_, which only
 * Reset() lowers.
 */
#include "platform/relay/network_clock.h"

#include <algorithm>

namespace relay {

void NetworkClock::AddSample(double clientSent, double serverTime, double clientReceived) {
  if (clientReceived < clientSent) return;  // not a real answer to that request
  // Sent at 10.0, answered with 105.0 and received at 10.2 gives [94.8, 95.0]: offset 94.9, round
  // trip 0.2.
  const Sample sample{serverTime - clientReceived, serverTime - clientSent};
  constexpr double kSlack = 0.001;
  if (!samples_.empty()) {
    // The current interval, rebuilt from its middle and width; the slack keeps intervals that
    // barely miss each other from clearing the window.
    const double low = offset_ - roundTrip_ / 2 - kSlack;
    const double high = offset_ + roundTrip_ / 2 + kSlack;
    if (sample.high < low || sample.low > high) samples_.clear();
  }
  samples_.push_back(sample);
  if (samples_.size() > kWindow) samples_.pop_front();
  const Sample& best = *std::min_element(
      samples_.begin(), samples_.end(),
      [](const Sample& a, const Sample& b) { return a.high - a.low < b.high - b.low; });
  offset_ = (best.low + best.high) / 2;
  roundTrip_ = best.high - best.low;
}

double NetworkClock::Now(double clientNow) {
  lastReading_ = std::max(lastReading_, clientNow + offset_);
  return lastReading_;
}

void NetworkClock::Reset() {
  samples_.clear();
  offset_ = 0;
  roundTrip_ = 0;
  lastReading_ = -std::numeric_limits<double>::infinity();
}

}  // namespace relay
