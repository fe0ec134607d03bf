/*
 * Start launches one endless coroutine that waits, picks the address, sends a request and switches
 * the overlay by its result. The loop awaits each request before it waits again, so probes of one
 * checker never overlap.
 */
#include "game/foundation/internet_checker.h"

#include "engine/core/debug.h"
#include "engine/net/web_request.h"
#include "game/foundation/controller.h"
#include "game/screens/overlays/ui_internet_error_screen.h"

namespace game {

void InternetChecker::Fields(engine::FieldVisitor& v) {
  MonoBehaviour::Fields(v);
  v.Field("probeUrl", probeUrl);
  v.Field("checkDelay", checkDelay);
}

// Worked out anew for each probe, so a changed probeUrl counts from the next round.
std::string InternetChecker::ProbeAddress() const {
  return probeUrl.empty() ? ConnectionCheckSettings::Endpoint() : probeUrl;
}

void InternetChecker::Start() {
  StartCoroutine(Watch());
}

engine::Routine InternetChecker::Watch() {
  for (;;) {
    co_await engine::WaitForSeconds{checkDelay};
    std::string address = ProbeAddress();
    if (address.empty()) {
      // Nothing to probe is no proof of being offline: the overlay is left alone.
      if (!warned_no_address_)
        engine::Debug::LogWarning("[InternetChecker] No probe address is set; not checking");
      warned_no_address_ = true;
      // Goes back to the wait at the top, so a missing address does not spin the loop.
      continue;
    }
    auto request = engine::WebRequest::Get(address);
    request->SetTimeout(ProbeTimeoutSeconds);
    request->SendWebRequest();
    co_await *request;
    // Any result other than these two hides the overlay.
    const bool failed = request->result() == engine::WebRequestResult::ConnectionError ||
                        request->result() == engine::WebRequestResult::ProtocolError;
    if (failed)
      UIInternetErrorScreen::Instance().Activate();
    else
      UIInternetErrorScreen::Instance().Deactivate();
  }
}

}  // namespace game
