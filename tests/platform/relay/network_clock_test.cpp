#include "platform/relay/network_clock.h"

#include <gtest/gtest.h>

namespace relay {
namespace {

TEST(NetworkClock, FollowsTheServerWithTheShortestRoundTrip) {
  NetworkClock clock;
  // Server is 100 s ahead; round trips of 40, 4 and 20 ms (the answer in the middle).
  clock.AddSample(1.000, 101.020, 1.040);
  clock.AddSample(2.000, 102.002, 2.004);
  clock.AddSample(3.000, 103.010, 3.020);
  EXPECT_NEAR(clock.offset(), 100.0, 1e-9);
  EXPECT_NEAR(clock.roundTrip(), 0.004, 1e-9);
  EXPECT_NEAR(clock.Now(4.0), 104.0, 1e-9);
}

TEST(NetworkClock, NeverStepsBackwards) {
  NetworkClock clock;
  clock.AddSample(0.0, 10.05, 0.1);  // offset about 10, wide
  const double before = clock.Now(1.0);
  clock.AddSample(1.0, 10.95, 1.002);  // a tighter answer: offset about 9.95
  double last = before;
  for (double t = 1.0; t < 1.2; t += 0.001) {
    const double now = clock.Now(t);
    EXPECT_GE(now, last);
    last = now;
  }
  EXPECT_NEAR(clock.Now(2.0), 2.0 + clock.offset(), 1e-9) << "caught up after holding still";
}

// Our clock stops while the app is paused; the server's keeps running. The first answer after
// the pause no longer fits the old ones: the estimate moves forward to it at once.
TEST(NetworkClock, ConvergesAfterAPause) {
  NetworkClock clock;
  for (int i = 0; i < 8; ++i) {
    const double t = i * 1.0;
    clock.AddSample(t, t + 50.0005, t + 0.001);
  }
  EXPECT_NEAR(clock.Now(8.0), 58.0, 0.001);
  // Paused for 30 s of server time: our clock still reads 8.
  clock.AddSample(8.0, 88.0105, 8.02);
  const double afterPause = clock.Now(8.02);
  EXPECT_NEAR(afterPause, 88.02, 0.011);
  for (int i = 1; i <= 4; ++i) {
    const double t = 8.0 + i;
    clock.AddSample(t, t + 80.0005, t + 0.001);
  }
  EXPECT_NEAR(clock.Now(13.0), 93.0, 0.001);
  EXPECT_GE(clock.Now(13.0), afterPause);
}

}  // namespace
}  // namespace relay
