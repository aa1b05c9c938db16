// Every flag is one atomic word, so the protocol holds no lock.
#include "main/shell/close_protocol.h"

namespace trelvik {

void CloseProtocol::handle_close_request() {
  if (state_.quitAllowed.load() || !state_.anyChanged.load()) {
    quit_app();
    return;
  }
  if (state_.modalShowing.load()) {
    // Any number of requests during one modal collapse into one.
    state_.closeDeferred.store(true);
    return;
  }
  hooks_.bring_forward();
  const uint64_t n = state_.closeCounter.fetch_add(1) + 1;
  state_.watchdogGeneration.store(n);
  hooks_.emit("close-requested");
  hooks_.start_thread([this, n] { watchdog(n); });
}

void CloseProtocol::quit_app() {
  state_.quitAllowed.store(true);
  hooks_.quit();
}

void CloseProtocol::clear_close_flags() {
  state_.modalShowing.store(false);
  if (state_.closeDeferred.exchange(false)) hooks_.run_on_main([this] { handle_close_request(); });
}

void CloseProtocol::close_ack() {
  // An acknowledgement of an older request that arrives after a newer one
  // asked must leave the newer watchdog armed.
  const uint64_t k = acks_.fetch_add(1) + 1;
  const uint64_t asked = state_.closeCounter.load();
  if (k > asked) {
    // A late answer to a request its watchdog already gave up on: the count
    // stays with the requests, so the next answer meets the next request.
    uint64_t now = k;
    acks_.compare_exchange_strong(now, asked);
    return;
  }
  uint64_t armed = state_.watchdogGeneration.load();
  while (armed != 0 && k >= armed && !state_.watchdogGeneration.compare_exchange_weak(armed, 0)) {
  }
}

void CloseProtocol::quit_now() {
  hooks_.run_on_main([this] { quit_app(); });
}

CommandResult quit_now_answer(CloseProtocol& protocol) {
  CommandResult result = CommandResult::of(nullptr);
  result.after_reply = [&protocol] { protocol.quit_now(); };
  return result;
}

bool CloseProtocol::session_may_end() {
  if (state_.quitAllowed.load() || !state_.anyChanged.load()) {
    quit_app();
    return true;
  }
  hooks_.run_on_main([this] { handle_close_request(); });
  return false;
}

void CloseProtocol::watchdog(uint64_t n) {
  hooks_.sleep(WATCHDOG_WAIT);
  // Acknowledged, or a later request armed a watchdog of its own.
  uint64_t expected = n;
  if (!state_.watchdogGeneration.compare_exchange_strong(expected, 0)) return;
  // Every request up to this one is settled now; without this, one request the
  // page never answered would put every later answer one behind.
  uint64_t answered = acks_.load();
  while (answered < n && !acks_.compare_exchange_weak(answered, n)) {
  }
  state_.modalShowing.store(true);
  bool quit = false;
  struct Release {
    CloseProtocol& self;
    const bool& quit;
    ~Release() {
      if (!quit) {
        self.clear_close_flags();
        return;
      }
      // Quitting anyway: a request made while the alert was open must not ask
      // the page again just before the run ends.
      self.state_.quitAllowed.store(true);
      self.state_.closeDeferred.store(false);
      self.state_.modalShowing.store(false);
    }
  } release{*this, quit};
  quit = hooks_.alert();
  if (quit) hooks_.run_on_main([this] { quit_app(); });
}

}  // namespace trelvik
