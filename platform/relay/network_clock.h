#pragma once
// The room's shared time, estimated from time requests to the relay.
//
// Each answer gives the server's time at some instant between sending and receiving, so the
// offset between the server's clock and ours lies in [server - received, server - sent]. The
// estimate takes the answer with the shortest round trip among the recent ones. When a new
// answer's interval does not meet the current one (our clock stopped during a pause, or the
// server's jumped) the old answers are forgotten and the estimate moves to the new one.
// Readings never go backwards: a lower estimate holds the time still until it catches up.
#include <deque>
#include <limits>

namespace relay {

class NetworkClock {
 public:
  void AddSample(double clientSent, double serverTime, double clientReceived);
  // The network time for our clock's reading `clientNow`; never below an earlier reading.
  double Now(double clientNow);
  bool synchronized() const { return !samples_.empty(); }
  double offset() const { return offset_; }
  double roundTrip() const { return roundTrip_; }
  // Forgets everything (a new connection or session).
  void Reset();

 private:
  struct Sample {
    double low = 0;
    double high = 0;
  };
  static constexpr std::size_t kWindow = 8;
  std::deque<Sample> samples_;
  double offset_ = 0;
  double roundTrip_ = 0;
  double lastReading_ = -std::numeric_limits<double>::infinity();
};

}  // namespace relay
