/*
 * Puts a queue of delayed packets between the caller and another transport. Send() and the packets
 * received from the inner transport both go through Schedule(), which draws their fate; Poll()
 * releases the ones whose time has come, outgoing to the inner transport and incoming to the
 * caller. Connection events skip the queue, so they can overtake data that arrived earlier.
 */
#include "platform/relay/lossy_transport.h"

#include <algorithm>

namespace relay {

LossyTransport::LossyTransport(std::unique_ptr<Transport> inner, LossyDef def,
                               std::function<double()> clockMs)
    : inner_(std::move(inner)), def_(def), clockMs_(std::move(clockMs)), random_(def.seed) {}

void LossyTransport::Schedule(bool outgoing, bool reliable, std::vector<std::uint8_t> data) {
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  // The draw lies in [0, 1), so a rate of 0 never drops and a rate of 1 always does.
  if (unit(random_) < def_.dropRate) {
    ++dropped_;
    return;
  }
  const int copies = unit(random_) < def_.duplicateRate ? 2 : 1;
  if (copies == 2) ++duplicated_;
  // The distribution needs its upper bound at or above the lower one: 50 and 20 become 50 and 50.
  std::uniform_real_distribution<double> delay(def_.minDelayMs,
                                               std::max(def_.minDelayMs, def_.maxDelayMs));
  for (int i = 0; i < copies; ++i) {
    // Each copy draws its own delay: a packet delayed by 80 ms is overtaken by one sent 10 ms
    // later with a delay of 20.
    delayed_.push_back({clockMs_() + delay(random_), order_++, outgoing, reliable, data});
  }
}

void LossyTransport::Send(std::vector<std::uint8_t> frame, bool reliable) {
  Schedule(true, reliable, std::move(frame));
}

void LossyTransport::Poll(std::vector<TransportEvent>& events) {
  const double now = clockMs_();
  std::vector<TransportEvent> innerEvents;
  // Release what is due, in due-time order, before servicing the link below.
  std::sort(delayed_.begin(), delayed_.end(), [](const Delayed& a, const Delayed& b) {
    // std::sort is not stable, so equal due times need the counter to keep their scheduling order.
    return a.dueMs != b.dueMs ? a.dueMs < b.dueMs : a.order < b.order;
  });
  std::vector<Delayed> later;
  std::vector<TransportEvent> incoming;
  for (Delayed& d : delayed_) {
    if (d.dueMs > now) {
      later.push_back(std::move(d));
    } else if (d.outgoing) {
      inner_->Send(std::move(d.data), d.reliable);
    } else {
      incoming.push_back({TransportEvent::Type::Received, std::move(d.data), false});
    }
  }
  delayed_ = std::move(later);
  for (TransportEvent& e : incoming) events.push_back(std::move(e));

  inner_->Poll(innerEvents);
  for (TransportEvent& e : innerEvents) {
    if (e.type == TransportEvent::Type::Received) {
      Schedule(false, true, std::move(e.data));
    } else {
      events.push_back(std::move(e));
    }
  }
  // Packets with no delay arrive in this same poll.
  if (def_.maxDelayMs <= 0) {
    std::vector<Delayed> keep;
    for (Delayed& d : delayed_) {
      // Schedule() read the clock again; a packet stamped later than `now` waits for the next
      // poll.
      if (!d.outgoing && d.dueMs <= now) {
        events.push_back({TransportEvent::Type::Received, std::move(d.data), false});
      } else {
        keep.push_back(std::move(d));
      }
    }
    delayed_ = std::move(keep);
  }
}

}  // namespace relay
